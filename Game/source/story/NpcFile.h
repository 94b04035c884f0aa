// "NPCS.json": the dialogue and animation settings of every NPC by id, in the game assets folder. The default
// document with its one "ExampleNPC" entry, loading it (or writing the default when the file is missing or
// empty), and reading one NPC's entry. Wrong shapes raise the JSON library's own exceptions.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// One NPC's entry as read. Frame numbers are as written, counted from 1.
struct NpcData
{
    float myTextCharTime = 0.0f;
    float myDialoguePauseTime = 0.0f;
    bool myRandomizeDialogueOrder = false;
    std::vector<std::string> myDialogues;
    std::vector<int> myIdleFrames;
    bool myIdleLoop = false;
    std::vector<int> myTalkFrames;
    bool myTalkLoop = false;
};

nlohmann::json MakeDefaultNpcDocument();
// The default document as the game writes it: an indent of 4, no line end after the closing brace.
std::string GetDefaultNpcFileText();

// The document in aFile. A missing or empty file gets the default document, written there whole (a failed write
// is not an error: the default is used either way). File status errors and JSON syntax errors propagate.
nlohmann::json LoadNpcDocument(const std::filesystem::path& aFile);

// Fills aData from the first entry of "Npcs" whose "NpcID" equals aId; false (aData untouched) when none does.
// Entries are read in order up to the match, so a broken entry before it raises its error and one after it is
// never looked at.
bool FindNpcData(const nlohmann::json& aDocument, const std::string& aId, NpcData& aData);

// The whole read from text: parse, then FindNpcData. The entry point for fuzzing the format; it raises only the
// JSON library's exceptions.
bool ParseNpcData(std::string_view aText, const std::string& aId, NpcData& aData);
