// The game's file helpers; see GameFiles.h.
#include "GameFiles.h"

#include "vesk/core/TextFile.h"
#include "vesk/settings/Settings.h"

#include "WinFS/AssetPath.h"

#include <fstream>
#include <system_error>

std::filesystem::path FindGameFile(const std::string& aName)
{
    return WinFS::ResolveOnDisk(std::filesystem::path(Orv::GetGameAssetsPath()) / aName);
}

bool IsMissingOrEmpty(const std::filesystem::path& aFile)
{
    return !std::filesystem::exists(aFile) || std::filesystem::file_size(aFile) == 0;
}

std::string ReadWholeFile(const std::filesystem::path& aFile)
{
    std::string text;
    Orv::TextFile::ReadTextFile(aFile, text);
    return text;
}

bool WriteWholeFile(const std::filesystem::path& aFile, const std::string& aText)
{
    std::filesystem::path temporary = aFile;
    temporary += ".tmp";
    bool written = false;
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (stream)
        {
            stream << aText;
            stream.flush();
            written = static_cast<bool>(stream);
        }
    }
    std::error_code error;
    if (written)
    {
        std::filesystem::rename(temporary, aFile, error);
        if (!error)
        {
            return true;
        }
    }
    // A temporary that is a folder of that name is not ours to remove.
    if (std::filesystem::is_regular_file(temporary, error))
    {
        std::filesystem::remove(temporary, error);
    }
    return false;
}
