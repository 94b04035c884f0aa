// Every text the game shows fits the box it is drawn in, measured with the shipped fonts the way the UI lays
// text out: the character-wise wrap never has to break a line (it would break inside a word), no line is
// dropped for lack of height, and the drawn glyphs (a space draws wider than it measures) stay inside the box.
// Lines are broken by hand with '\n' in the data instead.
#include "RunTree.h"

#include "vesk/text/FontAtlasBuilder.h"
#include "vesk/text/InternalTextAndFontData.h"
#include "vesk/text/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

namespace ContentCheck
{
namespace
{
using Json = nlohmann::json;

// Text drawn into a box: what the data gives, and where it came from for the failure message.
struct ShownText
{
    std::string myWhere;
    std::string myText;
    std::string myFont;
    int myFontSize = 0;
    float myFontScale = 1.0f;
    int myHorizontalAlign = 0;
    float myBoxWidth = 0.0f;
    float myBoxHeight = 0.0f;
};

// Strings the game writes into canvas texts at run time, at their longest.
struct RunTimeText
{
    const char* myCanvas;
    const char* myElement;
    const char* myText;
};
const RunTimeText RUN_TIME_TEXTS[] = {
    {"HardcoreOverlayCanvas", "DeathCounterText", "Deaths: 99999"},
    {"HardcoreOverlayCanvas", "TimeText", "Playtime: 99 h 59 m 59.99 s"},
    // Lines the story forces into the dialogue box.
    {"DialogueCanvas", "Text", "Ey! Art thou stealing my spikey stomping boots ? "},
    {"DialogueCanvas", "Text", "Fair enough..."},
    {"DialogueCanvas", "Text", "Stomp on thine enemies and think of me, won't you?"},
};

class TextFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myTree = std::make_unique<RunTree>(ORV_CONTENT_DIR, ORV_GENERATED_DIR);
        ASSERT_EQ(FT_Init_FreeType(&myLibrary), 0);
    }

    void TearDown() override { FT_Done_FreeType(myLibrary); }

    const Orv::InternalTextAndFontData* Font(const std::string& aPath, int aSize)
    {
        const std::string key = aPath + "@" + std::to_string(aSize);
        auto it = myFonts.find(key);
        if (it == myFonts.end())
        {
            auto font = std::make_unique<Orv::InternalTextAndFontData>();
            std::filesystem::path file = myTree->GetGameFolder() / aPath;
            if (!std::filesystem::exists(file))
            {
                file = myTree->GetEngineFolder() / aPath;
            }
            if (!Orv::FontAtlasBuilder::Build(myLibrary, file.string(), aSize, 0, *font))
            {
                font.reset();
            }
            it = myFonts.emplace(key, std::move(font)).first;
        }
        return it->second.get();
    }

    // One text element's data ("text", "fontSize", ...) with its element's box.
    static ShownText FromElement(const std::string& aWhere, const Json& aElement, const Json& aTextData)
    {
        ShownText shown;
        shown.myWhere = aWhere;
        shown.myText = aTextData.value("text", "");
        shown.myFont = aTextData.value("sceneReference", "");
        shown.myFontSize = aTextData.value("fontSize", 0);
        shown.myFontScale = aTextData.value("fontScale", 1.0f);
        shown.myHorizontalAlign = aTextData.value("horizontalAlign", 0);
        shown.myBoxWidth = aElement.at("size").at(0).get<float>();
        shown.myBoxHeight = aElement.at("size").at(1).get<float>();
        return shown;
    }

    // Every text of every canvas, plus the NPC lines and the run-time strings in the boxes that show them.
    std::vector<ShownText> AllShownTexts() const
    {
        std::vector<ShownText> texts;
        std::map<std::string, ShownText> boxes;
        for (const std::string& file : myTree->ListGameFiles(".canvas"))
        {
            const Json canvas = ReadJson(myTree->GetGameFolder() / file);
            for (const Json& element : canvas.value("uiElements", Json::array()))
            {
                const std::string type = element.value("type", "");
                const std::string where = StemOf(file) + "/" + element.value("name", "");
                if (type == "Text")
                {
                    texts.push_back(FromElement(where, element, element.at("data")));
                    boxes[where] = texts.back();
                }
                else if (type == "Button")
                {
                    texts.push_back(FromElement(where, element, element.at("data").at("text")));
                }
            }
        }
        for (const RunTimeText& text : RUN_TIME_TEXTS)
        {
            const auto box = boxes.find(std::string(text.myCanvas) + "/" + text.myElement);
            if (box == boxes.end())
            {
                ADD_FAILURE() << text.myCanvas << " has no text element " << text.myElement;
                continue;
            }
            ShownText shown = box->second;
            shown.myWhere += " showing \"" + std::string(text.myText) + "\"";
            shown.myText = text.myText;
            texts.push_back(shown);
        }
        const auto dialogue = boxes.find("DialogueCanvas/Text");
        if (dialogue != boxes.end() && myTree->IsGameFile("NPCS.json"))
        {
            const Json npcs = ReadJson(myTree->GetGameFolder() / "NPCS.json");
            for (const Json& npc : npcs.value("Npcs", Json::array()))
            {
                for (const Json& line : npc.value("dialogues", Json::array()))
                {
                    ShownText shown = dialogue->second;
                    shown.myWhere = "NPCS.json/" + npc.value("NpcID", "") + " in DialogueCanvas/Text";
                    shown.myText = line.get<std::string>();
                    texts.push_back(shown);
                }
            }
        }
        return texts;
    }

    std::unique_ptr<RunTree> myTree;
    FT_Library myLibrary = nullptr;
    std::map<std::string, std::unique_ptr<Orv::InternalTextAndFontData>> myFonts;
};

// The right edge of a line's drawn glyphs, in unscaled pixels from the pen start.
float DrawnRight(const Orv::InternalTextAndFontData& aFont, const std::string& aLine)
{
    Orv::TextLayout::GlyphQuads quads{};
    const size_t count = Orv::TextLayout::PlaceGlyphs(aFont, aLine, 1.0f, 0.0f, quads);
    float right = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        right = std::max(right, quads[i].myLeft + quads[i].myWidth);
    }
    return right;
}

TEST_F(TextFitTest, EveryShownTextFitsItsBoxWithoutBreakingAWord)
{
    const std::vector<ShownText> texts = AllShownTexts();
    ASSERT_GT(texts.size(), 50u) << "the canvases and NPC lines were not found";
    for (const ShownText& shown : texts)
    {
        if (shown.myText.empty())
        {
            continue;
        }
        const Orv::InternalTextAndFontData* font = Font(shown.myFont, shown.myFontSize);
        ASSERT_NE(font, nullptr) << shown.myWhere << ": font " << shown.myFont << " does not load";
        // Box and text scale together on screen, so the check runs in canvas units.
        const float scale = shown.myFontScale;
        const auto widthOf = [&](const std::string& aLine) {
            return Orv::TextLayout::MeasureWidth(*font, aLine, scale);
        };
        const std::string wrapped = Orv::TextLayout::Wrap(shown.myText, shown.myBoxWidth, shown.myBoxHeight,
                                                          font->myLineHeight * scale, widthOf);
        EXPECT_EQ(wrapped, shown.myText) << shown.myWhere << ": the box (" << shown.myBoxWidth << " x "
                                         << shown.myBoxHeight << ") breaks or drops lines";
        for (const std::string& line : Orv::TextLayout::SplitLines(shown.myText))
        {
            EXPECT_LE(line.size(), Orv::TextLayout::MAX_GLYPHS) << shown.myWhere << ": \"" << line << "\"";
            const float measured = widthOf(line);
            const float drawn = DrawnRight(*font, line) * scale;
            // The UI aligns by the measured width; right-aligned text may run past its box by its spaces.
            float indent = 0.0f;
            if (shown.myHorizontalAlign == 1)
            {
                indent = (shown.myBoxWidth - measured) * 0.5f;
            }
            if (shown.myHorizontalAlign != 2)
            {
                EXPECT_LE(indent + drawn, shown.myBoxWidth)
                    << shown.myWhere << ": \"" << line << "\" draws " << drawn << " wide";
            }
        }
    }
}
} // namespace
} // namespace ContentCheck
