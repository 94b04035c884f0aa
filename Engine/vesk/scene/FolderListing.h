// Folder listings in a fixed order for the scene data readers (engine-internal).
#pragma once

#include <filesystem>
#include <vector>

namespace Orv
{
// The entries of aFolder sorted by file name ignoring ASCII case, the order Windows lists a folder in (exact
// order breaks ties), so that "the first one met" is the same on every file system. Errors raise
// std::filesystem::filesystem_error.
std::vector<std::filesystem::directory_entry> ListFolderInNameOrder(const std::filesystem::path& aFolder);
} // namespace Orv
