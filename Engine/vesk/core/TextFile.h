// Whole text files for the data readers. A folder is refused up front: its stream opens here and then throws when
// read, which no reader expects.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace Orv::TextFile
{
// The whole file as text; false, with the text empty, when it cannot be opened.
inline bool ReadOpenedFile(const std::filesystem::path& aPath, std::string& aText)
{
    aText.clear();
    std::ifstream in(aPath, std::ios::binary | std::ios::ate);
    if (!in.is_open())
    {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size > 0)
    {
        aText.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(aText.data(), size);
        aText.resize(static_cast<size_t>(in.gcount()));
    }
    return true;
}

// As ReadOpenedFile, but a folder is refused up front: it opens as a stream here and fails only when read.
inline bool ReadTextFile(const std::filesystem::path& aPath, std::string& aText)
{
    std::error_code error;
    if (std::filesystem::is_directory(aPath, error))
    {
        aText.clear();
        return false;
    }
    return ReadOpenedFile(aPath, aText);
}

// The same for a listed entry, whose type the listing already knows.
inline bool ReadTextFile(const std::filesystem::directory_entry& aEntry, std::string& aText)
{
    std::error_code error;
    if (aEntry.is_directory(error))
    {
        aText.clear();
        return false;
    }
    return ReadOpenedFile(aEntry.path(), aText);
}
} // namespace Orv::TextFile
