// The game's own files in the game assets folder ("YLevelColors.json", "NPCS.json"): where one lies, whether it
// still has to be made, how to read it, and the one way the game writes a whole file.
#pragma once

#include <filesystem>
#include <string>

// The file of that name in the game assets folder, matched case-insensitively as Windows would; the literal
// name there when nothing matches, so a default can be written under it.
std::filesystem::path FindGameFile(const std::string& aName);

// A file that is missing, or exists but is empty, gets the default document. The throwing file system calls on
// purpose: a file that cannot even be examined is an error, not a missing one.
bool IsMissingOrEmpty(const std::filesystem::path& aFile);

// The whole file as text; empty when it cannot be opened or is a folder.
std::string ReadWholeFile(const std::filesystem::path& aFile);

// Writes the text to a temporary file beside aFile and renames it into place, so a failed or interrupted write
// never leaves a partial file: the earlier file stays whole. False (and no temporary file left) on failure, with
// what failed and why in aReason when it is given.
bool WriteWholeFile(const std::filesystem::path& aFile, const std::string& aText, std::string* aReason = nullptr);

// Writes the default document of a missing game file. A write that fails (a full disk, a folder in the way) is
// reported once with its reason; the game goes on with the default it holds in memory.
void WriteDefaultFile(const std::filesystem::path& aFile, const std::string& aText);
