// The fuzz targets' shared support; see FuzzSupport.h.
#include "FuzzSupport.h"

#include "vesk/core/Assert.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Orv::Fuzz
{
namespace
{
// Gives each fuzzing process a folder of its own, fills and empties it between inputs, cuts inputs
// into parts and swallows the two exception families readers may throw. The folder is made by the
// first ScratchFolder call, and the clearing and writing helpers all go through that call. The
// empty assert handler is installed during static initialisation.
void QuietAssert(const char*, const char*, int, void*)
{
}

std::filesystem::path MakeScratchFolder()
{
    std::error_code error;
    std::filesystem::path root = "/dev/shm";
    if (!std::filesystem::is_directory(root, error))
    {
        root = std::filesystem::temp_directory_path(error);
    }
    // The process id keeps parallel fuzzing processes apart. Ids are reused, so a folder left by
    // an earlier process is removed first.
    std::filesystem::path folder = root / ("orv-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return folder;
}

// Installed before any input runs.
const bool ASSERTS_QUIET = (SetAssertHandler(&QuietAssert, nullptr), true);
} // namespace

const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = MakeScratchFolder();
    return folder;
}

void ClearScratchFolder()
{
    std::error_code error;
    // If the folder cannot be opened, the error code overload gives an empty range and nothing is
    // removed.
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), error))
    {
        std::filesystem::remove_all(entry.path(), error);
    }
}

std::filesystem::path WriteScratchFile(const std::filesystem::path& aRelative, std::span<const uint8_t> aBytes)
{
    const std::filesystem::path path = ScratchFolder() / aRelative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    return path;
}

std::filesystem::path WriteScratchFile(const std::filesystem::path& aRelative, std::string_view aText)
{
    return WriteScratchFile(aRelative, std::span(reinterpret_cast<const uint8_t*>(aText.data()), aText.size()));
}

void ReadAllowingDocumentedErrors(const std::function<void()>& aRead)
{
    try
    {
        aRead();
    }
    catch (const nlohmann::json::exception&)
    {
    }
    catch (const std::filesystem::filesystem_error&)
    {
    }
}

std::vector<std::string_view> SplitAtNul(const uint8_t* aData, size_t aSize, size_t aMaxParts)
{
    std::vector<std::string_view> parts;
    const std::string_view input(reinterpret_cast<const char*>(aData), aSize);
    size_t start = 0;
    // One slot stays reserved for the rest: "a\0b\0c" with aMaxParts 2 gives "a" and "b\0c". There
    // is at least one part, even for empty input.
    while (parts.size() + 1 < aMaxParts)
    {
        const size_t end = input.find('\0', start);
        if (end == std::string_view::npos)
        {
            break;
        }
        parts.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    // The parts are views into aData, so they are valid only as long as that buffer.
    parts.push_back(input.substr(start));
    return parts;
}
} // namespace Orv::Fuzz
