// Level colours by height: the background (clear) colour and the character tint blended from colour keys placed
// at heights, read from "YLevelColors.json" in the game assets folder (written with defaults when missing).
#pragma once

#include "vesk/Math/Color.h"

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <vector>

struct YLevelEntry
{
    float myYLevel = 0.0f;
    // sRGB, as authored.
    Orv::Color myColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// "YLevel" and "Color" elements 0 to 3 through bounds-checked access: a missing key or element raises the JSON
// library's out-of-range error, a non-number its type error.
void from_json(const nlohmann::json& aJson, YLevelEntry& aEntry);

class YLevelColors
{
public:
    // Reads "YLevelColors.json" from the game assets folder. JSON and file system errors propagate.
    YLevelColors();
    // Reads the given file, writing the default one there first when it is missing or empty.
    explicit YLevelColors(const std::filesystem::path& aFile);

    // The colour between the nearest keys below (or at) and above y; the ±100000 sentinels carry (0, 0, 0, 0).
    static Orv::Color Evaluate(const std::vector<YLevelEntry>& aList, float aY);

    // Evaluate on the list; an all-zero result gives the last non-zero one instead.
    Orv::Color GetBackgroundColor(float aY);
    Orv::Color GetCharacterColor(float aY);

    const std::vector<YLevelEntry>& GetBackground() const { return myBackground; }
    const std::vector<YLevelEntry>& GetCharacter() const { return myCharacter; }

    // The default document's text: both lists with white keys at 2000 and 4000, dumped at an indent of 4.
    static std::string GetDefaultFileText();

private:
    std::vector<YLevelEntry> myBackground;
    Orv::Color myLastBackground{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<YLevelEntry> myCharacter;
    Orv::Color myLastCharacter{0.0f, 0.0f, 0.0f, 0.0f};
};
