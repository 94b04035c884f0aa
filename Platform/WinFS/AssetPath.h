// The Windows file system's path rules on a case-sensitive, '/'-separated file system.
// Asset data names files with '\' separators and in any letter case, as Windows accepts them; every file open
// and existence test of an asset path goes through these two calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace WinFS
{
// Text only: '\' becomes '/', and runs of separators fold into one (a leading "//" stays "/").
std::string ToGenericPath(std::string_view aPath);

// The path as it opens here: each component that does not exist with the given spelling is matched against the
// folder's entries ignoring ASCII case (the given spelling wins, then the first match in sorted order). From the
// first component with no match on, the rest is kept as given, so files about to be created keep their names.
// Applies ToGenericPath first. Relative paths are resolved against the working directory and stay relative.
std::filesystem::path ResolveOnDisk(const std::filesystem::path& aPath);
std::filesystem::path ResolveOnDisk(std::string_view aPath);

// Existence test with the rules above; a folder counts when aAllowDirectory is set.
bool Exists(const std::filesystem::path& aPath, bool aAllowDirectory = true);
bool IsRegularFile(const std::filesystem::path& aPath);

// The whole file, found with the rules above. False, with aBytes empty, for a folder (whose stream opens here but
// throws when read) or a file that does not open or read completely.
bool ReadWholeFile(const std::filesystem::path& aPath, std::vector<uint8_t>& aBytes);
} // namespace WinFS
