// Tests of the level colours: the default file, key selection, the two blends and the getters' cache.
#include "YLevelColors.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using Orv::Color;

namespace
{
std::string ReadFile(const std::filesystem::path& aPath)
{
    std::ifstream stream(aPath, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

void ExpectColor(const Color& aActual, const Color& aExpected, float aTolerance = 1e-5f)
{
    EXPECT_NEAR(aActual.r, aExpected.r, aTolerance);
    EXPECT_NEAR(aActual.g, aExpected.g, aTolerance);
    EXPECT_NEAR(aActual.b, aExpected.b, aTolerance);
    EXPECT_NEAR(aActual.a, aExpected.a, aTolerance);
}

YLevelEntry Key(float aY, Color aColor)
{
    return {aY, aColor};
}
} // namespace

TEST(YLevelColors, WritesTheDefaultFileWhenMissingOrEmpty)
{
    // Two white keys at 2000 and 4000 for each list, indented by four, keys in alphabetical order.
    const auto key = [](const char* aLevel) {
        return std::string("            {\n                \"Color\": [\n                    1.0,\n"
                           "                    1.0,\n                    1.0,\n                    1.0\n"
                           "                ],\n                \"YLevel\": ") +
               aLevel + "\n            }";
    };
    const std::string keys = key("2000.0") + ",\n" + key("4000.0") + "\n";
    const std::string expected = "{\n    \"Colors\": {\n        \"Background\": [\n" + keys +
                                 "        ],\n        \"Character\": [\n" + keys + "        ]\n    }\n}";
    Orv::Test::TempFolder folder;
    const std::filesystem::path file = folder.GetPath() / "YLevelColors.json";
    for (const bool empty : {false, true})
    {
        SCOPED_TRACE(empty ? "empty file" : "missing file");
        if (empty)
        {
            folder.Write("YLevelColors.json", "");
        }
        YLevelColors colors(file);
        const std::string text = ReadFile(file);
        EXPECT_EQ(text.size(), 919u);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(YLevelColors::GetDefaultFileText(), expected);
        EXPECT_EQ(text.back(), '}');
        EXPECT_LT(text.find("\"Background\""), text.find("\"Character\""));
        EXPECT_LT(text.find("\"Color\""), text.find("\"YLevel\""));
        EXPECT_NE(text.find("2000.0"), std::string::npos);
        ASSERT_EQ(colors.GetBackground().size(), 2u);
        EXPECT_EQ(colors.GetCharacter()[1].myYLevel, 4000.0f);
        EXPECT_FALSE(std::filesystem::exists(folder.GetPath() / "YLevelColors.json.tmp"));

        // Default keys: white between them, very nearly white beyond (the blend runs against the sentinel).
        ExpectColor(colors.GetBackgroundColor(3000.0f), Color(1, 1, 1, 1));
        const float beyond = std::sin(0.98958333f * 1.5707964f);
        ExpectColor(colors.GetCharacterColor(5000.0f), Color(beyond, beyond, beyond, beyond));
        EXPECT_NEAR(beyond, 0.99987f, 1e-5f);
    }
}

TEST(YLevelColors, ReadsAnAuthoredFileAndReportsBadEntries)
{
    Orv::Test::TempFolder folder;
    const auto file = folder.Write("YLevelColors.json", R"({"Colors":{"Background":[
        {"YLevel":1000,"Color":[0,0,1,1]},{"YLevel":-1000,"Color":[1,0,0,1]}],"Other":1}})");
    YLevelColors colors(file);
    EXPECT_EQ(colors.GetBackground().size(), 2u);
    EXPECT_TRUE(colors.GetCharacter().empty());
    // Nothing to blend: the character cache stays at its start value.
    ExpectColor(colors.GetCharacterColor(0.0f), Color(0, 0, 0, 0));

    const std::pair<const char*, int> broken[] = {
        {R"({"Colors":{"Background":[{"Color":[1,1,1,1]}]}})", 403},
        {R"({"Colors":{"Character":[{"YLevel":0,"Color":[1,1,1]}]}})", 401},
        {R"({"Colors":{"Background":[{"YLevel":"high","Color":[1,1,1,1]}]}})", 302},
    };
    for (const auto& [text, id] : broken)
    {
        SCOPED_TRACE(text);
        folder.Write("YLevelColors.json", text);
        try
        {
            YLevelColors failing(file);
            ADD_FAILURE() << "no exception";
        }
        catch (const nlohmann::json::exception& aError)
        {
            EXPECT_EQ(aError.id, id);
        }
    }
    // Numbers beyond the float range are clamped to it.
    folder.Write("YLevelColors.json", R"({"Colors":{"Background":[{"YLevel":1e39,"Color":[-1e300,0,1e39,1]}]}})");
    const YLevelColors clamped(file);
    ASSERT_EQ(clamped.GetBackground().size(), 1u);
    EXPECT_EQ(clamped.GetBackground()[0].myYLevel, FLT_MAX);
    EXPECT_EQ(clamped.GetBackground()[0].myColor, Color(-FLT_MAX, 0, FLT_MAX, 1));

    folder.Write("YLevelColors.json", "{ not json");
    EXPECT_THROW(YLevelColors{file}, nlohmann::json::parse_error);
}

TEST(YLevelColors, EvaluatePicksTheNearestKeysAndBlends)
{
    const std::vector<YLevelEntry> greys = {Key(0.0f, Color(0, 0, 0, 1)), Key(1000.0f, Color(1, 1, 1, 1))};
    // Black and white with alpha 1 have a dot product of 1: a linear blend.
    ExpectColor(YLevelColors::Evaluate(greys, 500.0f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    // A key exactly at y is the lower one.
    ExpectColor(YLevelColors::Evaluate(greys, 1000.0f), Color(1, 1, 1, 1));
    ExpectColor(YLevelColors::Evaluate(greys, 0.0f), Color(0, 0, 0, 1));

    const std::vector<YLevelEntry> shuffled = {Key(4000.0f, Color(0, 1, 0, 1)), Key(-1000.0f, Color(1, 0, 0, 1)),
                                               Key(1000.0f, Color(0, 0, 1, 1)), Key(2500.0f, Color(1, 1, 0, 1))};
    const std::vector<YLevelEntry> ordered = {shuffled[1], shuffled[2], shuffled[3], shuffled[0]};
    for (const float y : {-5000.0f, -1000.0f, 0.0f, 999.0f, 1700.0f, 3000.0f, 9000.0f})
    {
        SCOPED_TRACE(y);
        ExpectColor(YLevelColors::Evaluate(shuffled, y), YLevelColors::Evaluate(ordered, y));
    }
    // Red and blue are orthogonal: the spherical blend at the midpoint gives sin(pi/4) of each.
    const std::vector<YLevelEntry> redBlue = {Key(0.0f, Color(1, 0, 0, 0)), Key(100.0f, Color(0, 0, 1, 0))};
    ExpectColor(YLevelColors::Evaluate(redBlue, 50.0f), Color(0.70710677f, 0, 0.70710677f, 0));
    // Opposed colours flip the lower one before blending.
    const std::vector<YLevelEntry> opposed = {Key(0.0f, Color(-1, 0, 0, 0)), Key(100.0f, Color(1, 0, 0, 0))};
    ExpectColor(YLevelColors::Evaluate(opposed, 25.0f), Color(1, 0, 0, 0));

    // Beyond the sentinels nothing is found at all.
    ExpectColor(YLevelColors::Evaluate(greys, 200000.0f), Color(0, 0, 0, 0));
    // A key on a sentinel is never taken: nothing to blend, as with no keys at all.
    ExpectColor(YLevelColors::Evaluate({Key(100000.0f, Color(1, 1, 1, 1))}, 0.0f), Color(0, 0, 0, 0));
    ExpectColor(YLevelColors::Evaluate({}, 0.0f), Color(0, 0, 0, 0));
}

TEST(YLevelColors, GettersKeepTheLastNonZeroColour)
{
    // Black to white over 0 to 1000 behind, a constant red for characters; each list keeps its own last colour.
    Orv::Test::TempFolder folder;
    YLevelColors colors(folder.Write("YLevelColors.json", R"({"Colors":{
        "Background":[{"YLevel":0,"Color":[0,0,0,1]},{"YLevel":1000,"Color":[1,1,1,1]}],
        "Character":[{"YLevel":0,"Color":[1,0,0,1]},{"YLevel":1000,"Color":[1,0,0,1]}]}})"));
    // Nothing found and nothing kept yet: the start value.
    ExpectColor(colors.GetCharacterColor(-200000.0f), Color(0, 0, 0, 0));
    ExpectColor(colors.GetBackgroundColor(500.0f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    ExpectColor(colors.GetBackgroundColor(200000.0f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    ExpectColor(colors.GetBackgroundColor(250.0f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    ExpectColor(colors.GetBackgroundColor(-200000.0f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    ExpectColor(colors.GetCharacterColor(-200000.0f), Color(0, 0, 0, 0));
    ExpectColor(colors.GetCharacterColor(100.0f), Color(1, 0, 0, 1));
    ExpectColor(colors.GetCharacterColor(200000.0f), Color(1, 0, 0, 1));
    ExpectColor(colors.GetBackgroundColor(200000.0f), Color(0.25f, 0.25f, 0.25f, 1.0f));
}
