// What every fuzz target shares: a scratch folder of its own for readers that take a path, inputs split into
// several files, the readers' documented exceptions told apart from findings, and assertion reports kept quiet
// (a report is a reader's failure path, not a finding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orv::Fuzz
{
// This process's scratch folder, in memory (/dev/shm) where there is one; removed at exit.
const std::filesystem::path& ScratchFolder();
// Empties the scratch folder, so each input starts from nothing.
void ClearScratchFolder();
// Writes aBytes as aRelative below the scratch folder, creating its parents; returns the full path.
std::filesystem::path WriteScratchFile(const std::filesystem::path& aRelative, std::span<const uint8_t> aBytes);
std::filesystem::path WriteScratchFile(const std::filesystem::path& aRelative, std::string_view aText);

// The input cut at NUL bytes, which no JSON text holds, into at most aMaxParts parts (the last keeps the rest).
std::vector<std::string_view> SplitAtNul(const uint8_t* aData, size_t aSize, size_t aMaxParts);

// Runs aRead. The JSON library's exceptions and filesystem errors are how the JSON readers report broken files;
// any other exception leaves here and libFuzzer reports it.
void ReadAllowingDocumentedErrors(const std::function<void()>& aRead);
} // namespace Orv::Fuzz
