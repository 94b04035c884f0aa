// The game's file helpers; see GameFiles.h.
#include "GameFiles.h"

#include "vesk/core/ReportOnce.h"
#include "vesk/core/TextFile.h"
#include "vesk/settings/Settings.h"

#include "WinFS/AssetPath.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

// Resolves, checks, reads and writes whole files in the game assets folder. WriteDefaultFile
// passes through WriteWholeFile, which fills a temporary file and renames it over the target only
// once the text is fully written; on failure the reason travels back as text and is reported
// there.
std::filesystem::path FindGameFile(const std::string& aName)
{
    return WinFS::ResolveOnDisk(std::filesystem::path(Orv::GetGameAssetsPath()) / aName);
}

bool IsMissingOrEmpty(const std::filesystem::path& aFile)
{
    // The existence test must come first, because file_size throws for a missing file.
    return !std::filesystem::exists(aFile) || std::filesystem::file_size(aFile) == 0;
}

std::string ReadWholeFile(const std::filesystem::path& aFile)
{
    std::string text;
    Orv::TextFile::ReadTextFile(aFile, text);
    return text;
}

bool WriteWholeFile(const std::filesystem::path& aFile, const std::string& aText, std::string* aReason)
{
    std::filesystem::path temporary = aFile;
    // Appended to the full name, so "NPCS.json" gives "NPCS.json.tmp" in the same folder.
    temporary += ".tmp";
    std::string reason;
    bool written = false;
    {
        // Cleared so that the reason below can't quote an error left by an earlier call.
        errno = 0;
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream)
        {
            reason = "cannot create " + temporary.string() + ": " + std::strerror(errno);
        }
        else
        {
            stream << aText;
            // Pushes out buffered text so that a full disk shows in the stream state read next.
            // The stream then closes with its scope, before the rename.
            stream.flush();
            written = static_cast<bool>(stream);
            if (!written)
            {
                reason = "cannot write " + temporary.string() + ": " + std::strerror(errno);
            }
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
        reason = "cannot rename " + temporary.string() + " to " + aFile.string() + ": " + error.message();
    }
    // A temporary that is a folder of that name is not ours to remove.
    if (std::filesystem::is_regular_file(temporary, error))
    {
        // Reusing the error code is harmless, as the rename's message is already copied into the
        // reason.
        std::filesystem::remove(temporary, error);
    }
    if (aReason != nullptr)
    {
        *aReason = reason;
    }
    return false;
}

void WriteDefaultFile(const std::filesystem::path& aFile, const std::string& aText)
{
    std::string reason;
    if (!WriteWholeFile(aFile, aText, &reason))
    {
        Orv::ReportOnce("Failed to write " + aFile.string() + " (" + reason +
                        "); its default content is used without being saved");
    }
}
