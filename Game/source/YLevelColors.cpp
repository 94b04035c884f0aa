// Level colours by height; see YLevelColors.h.
#include "YLevelColors.h"

#include "GameFiles.h"
#include "vesk/core/JsonNumber.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
// Turns a list of coloured heights into one colour for a given y. The constructor parses the JSON
// file, or builds and writes the default document, and fills a background and a character list.
// Each getter runs Evaluate on its list and remembers the last colour that was not all zero, which
// it returns when the blend yields nothing. These two bounds stand in for a missing neighbour, so
// keys at or beyond them are ignored.
constexpr float LOWER_SENTINEL = -100000.0f;
constexpr float UPPER_SENTINEL = 100000.0f;
// Just above 0.0005 in single precision: below it the two colours are treated as nearly orthogonal.
constexpr float LINEAR_BLEND_THRESHOLD = 5.000234e-4f;

nlohmann::json MakeDefaultDocument()
{
    const nlohmann::json white = nlohmann::json::array({1.0, 1.0, 1.0, 1.0});
    const nlohmann::json keys = nlohmann::json::array(
        {nlohmann::json{{"YLevel", 2000.0}, {"Color", white}}, nlohmann::json{{"YLevel", 4000.0}, {"Color", white}}});
    return nlohmann::json{{"Colors", {{"Background", keys}, {"Character", keys}}}};
}

// A missing list is not an error and comes back empty; a malformed entry throws out of the
// constructor.
std::vector<YLevelEntry> ReadList(const nlohmann::json& aColors, const char* aKey)
{
    std::vector<YLevelEntry> list;
    if (aColors.is_object() && aColors.contains(aKey))
    {
        for (const nlohmann::json& entry : aColors.at(aKey))
        {
            list.push_back(entry.get<YLevelEntry>());
        }
    }
    return list;
}

bool IsZero(const Orv::Color& aColor)
{
    return aColor == Orv::Color(0.0f, 0.0f, 0.0f, 0.0f);
}

float Dot(const Orv::Color& aLeft, const Orv::Color& aRight)
{
    return aLeft.r * aRight.r + aLeft.g * aRight.g + aLeft.b * aRight.b + aLeft.a * aRight.a;
}
} // namespace

void from_json(const nlohmann::json& aJson, YLevelEntry& aEntry)
{
    using Orv::JsonNumber::Float;
    aEntry.myYLevel = Float(aJson.at("YLevel"));
    const nlohmann::json& color = aJson.at("Color");
    aEntry.myColor = Orv::Color(Float(color.at(0)), Float(color.at(1)), Float(color.at(2)), Float(color.at(3)));
}

std::string YLevelColors::GetDefaultFileText()
{
    return MakeDefaultDocument().dump(4);
}

YLevelColors::YLevelColors() : YLevelColors(FindGameFile("YLevelColors.json"))
{
}

YLevelColors::YLevelColors(const std::filesystem::path& aFile)
{
    nlohmann::json document;
    if (!IsMissingOrEmpty(aFile))
    {
        document = nlohmann::json::parse(ReadWholeFile(aFile));
    }
    else
    {
        // Used as it is even when it cannot be written: the game runs on the defaults either way.
        document = MakeDefaultDocument();
        WriteDefaultFile(aFile, document.dump(4));
    }

    // A document without "Colors" leaves both lists empty, and the getters then return their
    // initial zero colour.
    if (document.is_object() && document.contains("Colors"))
    {
        const nlohmann::json& colors = document.at("Colors");
        myBackground = ReadList(colors, "Background");
        myCharacter = ReadList(colors, "Character");
    }
}

Orv::Color YLevelColors::Evaluate(const std::vector<YLevelEntry>& aList, float aY)
{
    float lower = LOWER_SENTINEL;
    float upper = UPPER_SENTINEL;
    Orv::Color lowerColor(0.0f, 0.0f, 0.0f, 0.0f);
    Orv::Color upperColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Narrows the interval around y one key at a time, so the list needs no sorting. Of two keys
    // at the same height the first one wins, because the test against the bounds is strict.
    for (const YLevelEntry& entry : aList)
    {
        if (!(entry.myYLevel > lower && entry.myYLevel < upper))
        {
            continue;
        }
        // A key exactly at y becomes the lower one.
        if (aY < entry.myYLevel)
        {
            upper = entry.myYLevel;
            upperColor = entry.myColor;
        }
        else
        {
            lower = entry.myYLevel;
            lowerColor = entry.myColor;
        }
    }

    // Runs from 0 at the upper key to 1 at the lower one. With keys at 2000 and 4000, y = 3000
    // gives -1000 / -2000 = 0.5. The divisor cannot be zero, since lower stays below upper.
    const float t = std::clamp((aY - upper) / (lower - upper), 0.0f, 1.0f);
    float d = Dot(lowerColor, upperColor);
    // Only a negative colour component can lead here. Flipping one end keeps d at or above zero
    // for the tests below.
    if (d < 0.0f)
    {
        lowerColor = lowerColor * -1.0f;
        d = -d;
    }
    if (d > LINEAR_BLEND_THRESHOLD)
    {
        return upperColor + (lowerColor - upperColor) * t;
    }
    // Here d lies between 0 and the threshold, so theta is close to a right angle and the division
    // by its sine is harmless. A sentinel end has d = 0: with the lowest white key at 2000, y =
    // 1000 gives t of about 0.0098 and a colour still about 0.9999 of white.
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    return (upperColor * std::sin((1.0f - t) * theta) + lowerColor * std::sin(t * theta)) * (1.0f / sinTheta);
}

Orv::Color YLevelColors::GetBackgroundColor(float aY)
{
    const Orv::Color color = Evaluate(myBackground, aY);
    // Opaque black, (0, 0, 0, 1), still counts as a colour, as all four components must be zero to
    // fall back.
    if (!IsZero(color))
    {
        myLastBackground = color;
    }
    return myLastBackground;
}

Orv::Color YLevelColors::GetCharacterColor(float aY)
{
    const Orv::Color color = Evaluate(myCharacter, aY);
    if (!IsZero(color))
    {
        myLastCharacter = color;
    }
    return myLastCharacter;
}
