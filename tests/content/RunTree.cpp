// The content check's run folder; see RunTree.h.
#include "RunTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace ContentCheck
{
RunTree::RunTree(const std::filesystem::path& aContent, const std::filesystem::path& aGenerated)
{
    // Order decides who wins: the second pass replaces links laid by the first. Only that pass
    // records clashes, because the folder starts without content's files.
    Lay(aContent, false);
    Lay(aGenerated, true);
}

void RunTree::Lay(const std::filesystem::path& aSource, bool aRecordClashes)
{
    if (!std::filesystem::is_directory(aSource))
    {
        // This failure doesn't stop the constructor, so the tree goes on with whatever the other
        // source holds.
        ADD_FAILURE() << "No such folder: " << aSource;
        return;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(aSource))
    {
        if (!entry.is_regular_file())
        {
            continue;
        }
        // The path below the source is kept, so game/Objects/Player.kvo in either source lands at
        // the same place under the root.
        const std::filesystem::path relative = entry.path().lexically_relative(aSource);
        const std::filesystem::path target = GetRoot() / relative;
        std::filesystem::create_directories(target.parent_path());
        if (std::filesystem::exists(target))
        {
            if (aRecordClashes)
            {
                myPathsInBoth.insert(relative.generic_string());
            }
            // Creating a link over an existing name fails, so the old one goes first. This removes
            // the link, not the file it points to.
            std::filesystem::remove(target);
        }
        // A relative link target would be resolved from the link's own folder, not the working
        // directory, hence the absolute path.
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), target);
    }
}

bool RunTree::ResolvesAsset(const std::string& aPath) const
{
    return !FindAsset(aPath).empty();
}

std::filesystem::path RunTree::FindAsset(const std::string& aPath) const
{
    if (aPath.empty())
    {
        return {};
    }
    for (const std::filesystem::path& folder : {GetGameFolder(), GetEngineFolder()})
    {
        // The check follows links, so a linked file counts as regular while a folder doesn't.
        if (std::filesystem::is_regular_file(folder / aPath))
        {
            return folder / aPath;
        }
    }
    return {};
}

bool RunTree::IsGameFile(const std::string& aPath) const
{
    return !aPath.empty() && std::filesystem::is_regular_file(GetGameFolder() / aPath);
}

std::vector<std::string> RunTree::ListGameFiles(const std::string& aExtension) const
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GetGameFolder()))
    {
        // The extension includes its dot, as in ".canvas", and case must match.
        if (entry.is_regular_file() && entry.path().extension() == aExtension)
        {
            files.push_back(entry.path().lexically_relative(GetGameFolder()).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting keeps results and failure messages
    // stable.
    std::sort(files.begin(), files.end());
    return files;
}

nlohmann::json ReadJson(const std::filesystem::path& aFile)
{
    std::ifstream in(aFile);
    if (!in)
    {
        ADD_FAILURE() << "Cannot open " << aFile;
        // The caller carries on with a null value, as it does after a parse error.
        return nlohmann::json();
    }
    try
    {
        return nlohmann::json::parse(in);
    }
    catch (const std::exception& exception)
    {
        ADD_FAILURE() << aFile << ": " << exception.what();
        return nlohmann::json();
    }
}

std::string StemOf(const std::string& aPath)
{
    return std::filesystem::path(aPath).stem().string();
}

bool IsGuidText(const std::string& aText)
{
    constexpr size_t GROUPS[] = {8, 4, 4, 4, 12};
    size_t at = 0;
    for (size_t group = 0; group < 5; ++group)
    {
        // Hyphens are expected at offsets 8, 13, 18 and 23.
        if (group > 0)
        {
            if (at >= aText.size() || aText[at] != '-')
            {
                return false;
            }
            ++at;
        }
        for (size_t i = 0; i < GROUPS[group]; ++i, ++at)
        {
            // The cast matters because isxdigit is undefined for negative char values.
            if (at >= aText.size() || !std::isxdigit(static_cast<unsigned char>(aText[at])))
            {
                return false;
            }
        }
    }
    // Rejects trailing text: 32 digits and 4 hyphens must end at exactly 36.
    return at == aText.size();
}

bool IsShortAscii(const std::string& aText)
{
    // Empty text passes; tabs, carriage returns and every byte of a multi-byte UTF-8 character
    // fail.
    return aText.size() <= 127 && std::all_of(aText.begin(), aText.end(), [](char aChar) {
               return (aChar >= 32 && aChar < 127) || aChar == '\n';
           });
}
} // namespace ContentCheck
