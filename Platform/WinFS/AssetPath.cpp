/*
 * Finds the file that a path with either kind of slash and any letter case means on this disk,
 * then tests or reads it. The text is first cleaned by ToGenericPath; ResolveOnDisk then walks it
 * component by component and lists a folder only when a name is missing as spelled. Exists,
 * IsRegularFile and ReadWholeFile resolve their argument first and ask the file system about the
 * result. Nothing is cached between calls, so each one sees the disk as it is then, and a
 * misspelled path pays for the folder listing every time.
 */
#include "WinFS/AssetPath.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <vector>

namespace WinFS
{
namespace
{
// Folds A to Z only and ignores the locale; the bytes of a non-ASCII UTF-8 letter pass through
// unchanged and so must match exactly.
char LowerAscii(char aChar)
{
    return (aChar >= 'A' && aChar <= 'Z') ? static_cast<char>(aChar - 'A' + 'a') : aChar;
}

bool EqualsIgnoringCase(std::string_view aLeft, std::string_view aRight)
{
    // Equal lengths also keep the index into aRight within range below.
    if (aLeft.size() != aRight.size())
    {
        return false;
    }
    for (size_t i = 0; i < aLeft.size(); ++i)
    {
        if (LowerAscii(aLeft[i]) != LowerAscii(aRight[i]))
        {
            return false;
        }
    }
    return true;
}

// The entry of aFolder whose name matches aName ignoring case; empty when none does or aFolder can't be read.
std::string FindCaseInsensitive(const std::filesystem::path& aFolder, const std::string& aName)
{
    std::error_code error;
    // A relative path starts with an empty resolved prefix, which means the working directory; an
    // iterator on an empty path would fail instead.
    const std::filesystem::path folder = aFolder.empty() ? std::filesystem::path(".") : aFolder;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
    {
        return {};
    }
    std::vector<std::string> matches;
    for (const std::filesystem::directory_entry& entry : it)
    {
        std::string name = entry.path().filename().string();
        if (EqualsIgnoringCase(name, aName))
        {
            matches.push_back(std::move(name));
        }
    }
    if (matches.empty())
    {
        return {};
    }
    // Directory order is unspecified, so taking the smallest name makes the choice repeatable:
    // with both "Foo.dds" and "foo.dds" on disk, "FOO.DDS" gives "Foo.dds", as capitals sort
    // first.
    return *std::min_element(matches.begin(), matches.end());
}
} // namespace

std::string ToGenericPath(std::string_view aPath)
{
    std::string result;
    result.reserve(aPath.size());
    for (const char c : aPath)
    {
        const char separator = c == '\\' ? '/' : c;
        // Compares the converted character, so mixed runs fold too: "a\/b" becomes "a/b".
        if (separator == '/' && !result.empty() && result.back() == '/')
        {
            continue;
        }
        result.push_back(separator);
    }
    return result;
}

std::filesystem::path ResolveOnDisk(const std::filesystem::path& aPath)
{
    const std::filesystem::path generic(ToGenericPath(aPath.string()));
    std::error_code error;
    // A path that is spelled correctly ends here after one lookup, without any folder being
    // listed.
    if (generic.empty() || std::filesystem::exists(generic, error))
    {
        return generic;
    }

    std::filesystem::path resolved = generic.root_path();
    bool matching = true;
    for (const std::filesystem::path& component : generic.relative_path())
    {
        const std::string name = component.string();
        // A trailing separator yields an empty component, and directory listings leave out "." and
        // "..", so none of these could be matched by name; they are appended as they stand.
        if (!matching || name.empty() || name == "." || name == "..")
        {
            resolved /= component;
            continue;
        }
        const std::filesystem::path exact = resolved / component;
        if (std::filesystem::exists(exact, error))
        {
            resolved = exact;
            continue;
        }
        const std::string match = FindCaseInsensitive(resolved, name);
        if (match.empty())
        {
            // Nothing can exist below a missing folder, so the remaining names skip the disk. If
            // only "data" exists, "Data/New/File.txt" becomes "data/New/File.txt".
            matching = false;
            resolved = exact;
        }
        else
        {
            resolved /= match;
        }
    }
    return resolved;
}

std::filesystem::path ResolveOnDisk(std::string_view aPath)
{
    // The explicit path selects the other overload; a bare std::string would convert equally well
    // to either parameter and be ambiguous.
    return ResolveOnDisk(std::filesystem::path(std::string(aPath)));
}

bool Exists(const std::filesystem::path& aPath, bool aAllowDirectory)
{
    std::error_code error;
    const std::filesystem::path resolved = ResolveOnDisk(aPath);
    // status follows symbolic links, so a link to a folder counts as a folder here.
    const std::filesystem::file_status status = std::filesystem::status(resolved, error);
    if (error || !std::filesystem::exists(status))
    {
        return false;
    }
    return aAllowDirectory || !std::filesystem::is_directory(status);
}

bool IsRegularFile(const std::filesystem::path& aPath)
{
    std::error_code error;
    return std::filesystem::is_regular_file(ResolveOnDisk(aPath), error);
}

bool ReadWholeFile(const std::filesystem::path& aPath, std::vector<uint8_t>& aBytes)
{
    aBytes.clear();
    const std::filesystem::path path = ResolveOnDisk(aPath);
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error); // fails for folders
    // read() takes a signed count, so a size beyond its range is refused before the cast. An empty
    // file passes and returns true with no bytes, so callers must go by the result, not by aBytes
    // being empty.
    if (error || size > static_cast<uintmax_t>(std::numeric_limits<std::streamsize>::max()))
    {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    aBytes.resize(static_cast<size_t>(size));
    // read() reports a failing stream buffer through the stream state, not by throwing.
    if (!file || !file.read(reinterpret_cast<char*>(aBytes.data()), static_cast<std::streamsize>(size)))
    {
        aBytes.clear();
        return false;
    }
    return true;
}
} // namespace WinFS
