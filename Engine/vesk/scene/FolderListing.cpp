#include "vesk/scene/FolderListing.h"

#include <algorithm>
#include <string>

namespace Orv
{
namespace
{
char LowerAscii(char aChar)
{
    return (aChar >= 'A' && aChar <= 'Z') ? static_cast<char>(aChar - 'A' + 'a') : aChar;
}

bool LessIgnoringCase(const std::string& aLeft, const std::string& aRight)
{
    return std::lexicographical_compare(aLeft.begin(), aLeft.end(), aRight.begin(), aRight.end(),
                                        [](char a, char b) { return LowerAscii(a) < LowerAscii(b); });
}
} // namespace

std::vector<std::filesystem::directory_entry> ListFolderInNameOrder(const std::filesystem::path& aFolder)
{
    std::vector<std::filesystem::directory_entry> entries;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(aFolder))
    {
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& aLeft, const auto& aRight) {
        const std::string left = aLeft.path().filename().string();
        const std::string right = aRight.path().filename().string();
        if (LessIgnoringCase(left, right))
        {
            return true;
        }
        return !LessIgnoringCase(right, left) && left < right;
    });
    return entries;
}
} // namespace Orv
