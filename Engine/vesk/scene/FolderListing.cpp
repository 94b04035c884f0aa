/*
 * Reads the direct entries of one folder, whose iteration order is unspecified, and sorts them by
 * lower-cased name before returning them. The sort keys are dropped at the end.
 */
#include "vesk/scene/FolderListing.h"

#include <algorithm>
#include <string>

namespace Orv
{
namespace
{
// Changes only A to Z, whatever the locale; bytes of non-ASCII characters pass through unchanged.
char LowerAscii(char aChar)
{
    return (aChar >= 'A' && aChar <= 'Z') ? static_cast<char>(aChar - 'A' + 'a') : aChar;
}
} // namespace

std::vector<std::filesystem::directory_entry> ListFolderInNameOrder(const std::filesystem::path& aFolder)
{
    // Each name and its lower-case form are made once, not in every comparison.
    struct Listed
    {
        std::string myLower;
        std::string myName;
        std::filesystem::directory_entry myEntry;
    };
    std::vector<Listed> listed;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(aFolder))
    {
        std::string name = entry.path().filename().string();
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
        listed.push_back({std::move(lower), std::move(name), entry});
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& aLeft, const Listed& aRight) {
        // "a" sorts before "B" because "a" < "b"; "A" and "a" tie in lower case, so the exact
        // names put "A" first.
        return aLeft.myLower != aRight.myLower ? aLeft.myLower < aRight.myLower : aLeft.myName < aRight.myName;
    });
    std::vector<std::filesystem::directory_entry> entries;
    entries.reserve(listed.size());
    for (Listed& item : listed)
    {
        entries.push_back(std::move(item.myEntry));
    }
    return entries;
}
} // namespace Orv
