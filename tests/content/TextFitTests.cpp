// Every text the game shows fits the box it is drawn in, measured with the shipped fonts the way the UI lays
// text out: the character-wise wrap never has to break a line (it would break inside a word), no line is
// dropped for lack of height, and the drawn glyphs stay inside the box. Lines are broken by hand with '\n' in the
// data instead. And every menu panel holds what it shows, its items at their selected sizes included, with no two
// of them touching.
#include "RunTree.h"

#include "vesk/UI/UIElementCommonData.h"
#include "vesk/UI/UILayout.h"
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

// A rectangle in reference pixels, y up.
struct Rect
{
    float myLeft = 0.0f;
    float myRight = 0.0f;
    float myBottom = 0.0f;
    float myTop = 0.0f;

    bool IsEmpty() const { return myRight <= myLeft || myTop <= myBottom; }
    // The gap between two rectangles: negative when they overlap, 0 when they touch.
    float GapTo(const Rect& aOther) const
    {
        return std::max(std::max(aOther.myLeft - myRight, myLeft - aOther.myRight),
                        std::max(aOther.myBottom - myTop, myBottom - aOther.myTop));
    }
    // How far this rectangle stays inside aOuter at its nearest edge: negative when it sticks out.
    float MarginIn(const Rect& aOuter) const
    {
        return std::min(std::min(myLeft - aOuter.myLeft, aOuter.myRight - myRight),
                        std::min(myBottom - aOuter.myBottom, aOuter.myTop - myTop));
    }
};

std::ostream& operator<<(std::ostream& aStream, const Rect& aRect)
{
    return aStream << "[" << aRect.myLeft << ".." << aRect.myRight << " x " << aRect.myBottom << ".." << aRect.myTop
                   << "]";
}

// The box an element is drawn in at the canvas's reference resolution, grown about its pivot as a selected
// element grows.
Rect BoxOf(const Orv::UIElementCommonData& aCommon, const Orv::Vector2<int>& aReference, float aGrowth = 1.0f)
{
    Orv::UIElementCommonData grown = aCommon;
    grown.mySize = {aCommon.mySize.x * aGrowth, aCommon.mySize.y * aGrowth};
    const Orv::UILayout layout = Orv::ComputeUILayout(grown, aReference, aReference);
    return {layout.myLeft, layout.myLeft + layout.myBoxWidth, layout.myTop - layout.myBoxHeight, layout.myTop};
}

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

// A selected item grows to 1.2 times its size, a slider being edited to 1.3 times; the handle of a slider
// reaches half its width past either end. The panel's frame takes its outer pixels.
constexpr float SELECTED_GROWTH = 1.2f;
constexpr float EDITED_SLIDER_GROWTH = 1.3f;
constexpr float PANEL_MARGIN = 12.0f;
constexpr float ITEM_GAP = 4.0f;

TEST_F(TextFitTest, MenuItemsStayInsideTheirPanelsAndClearOfEachOtherWhenSelected)
{
    std::map<std::string, Orv::Vector2<int>> textureSizes;
    const Json manifest = ReadJson(ORV_ART_MANIFEST_FILE);
    for (const Json& sheet : manifest.at("sheets"))
    {
        textureSizes[sheet.at("path").get<std::string>()] = {sheet.at("width").get<int>(),
                                                             sheet.at("height").get<int>()};
    }
    int panels = 0;
    for (const std::string& file : myTree->ListGameFiles(".canvas"))
    {
        const Json canvas = ReadJson(myTree->GetGameFolder() / file);
        const Json elements = canvas.value("uiElements", Json::array());
        Orv::Vector2<int> reference{1920, 1080};
        if (canvas.contains("referenceResolution"))
        {
            reference = {canvas["referenceResolution"][0].get<int>(), canvas["referenceResolution"][1].get<int>()};
        }
        // What each element shows at rest and, for the items that can be selected, at its selected size.
        struct Shown
        {
            std::string myName;
            Rect myAtRest;
            Rect mySelected;
            bool mySelectable = false;
        };
        std::map<int, std::vector<Shown>> groups;
        for (const Json& element : elements)
        {
            Orv::UIElementCommonData common;
            Orv::UIElementCommonData::FromJson(element, common);
            if (common.myGroupIndex < 0)
            {
                continue;
            }
            Shown shown;
            shown.myName = StemOf(file) + "/" + common.myName;
            const std::string type = element.value("type", "");
            const Json data = element.value("data", Json::object());
            if (type == "Text")
            {
                const ShownText text = FromElement(shown.myName, element, data);
                const Orv::InternalTextAndFontData* font =
                    text.myText.empty() ? nullptr : Font(text.myFont, text.myFontSize);
                if (font == nullptr)
                {
                    continue;
                }
                // As the UI draws it: the lines' widths placed by the alignment, the first line's ascent down to
                // the last line's descent placed by the vertical alignment.
                const Rect box = BoxOf(common, reference);
                const float scale = text.myFontScale;
                const std::vector<std::string> lines = Orv::TextLayout::SplitLines(text.myText);
                const float height = (static_cast<float>(lines.size()) - 1.0f) * font->myLineHeight * scale +
                                     (font->myAscent + font->myDescent) * scale;
                const int vertical = data.value("verticalAlign", 0);
                const float offset = vertical == 1   ? (box.myTop - box.myBottom - height) * 0.5f
                                     : vertical == 2 ? box.myTop - box.myBottom - height
                                                     : 0.0f;
                Rect ink{box.myRight, box.myLeft, box.myTop - offset - height, box.myTop - offset};
                for (const std::string& line : lines)
                {
                    const float width = Orv::TextLayout::MeasureWidth(*font, line, scale);
                    const float room = box.myRight - box.myLeft - width;
                    const float indent = text.myHorizontalAlign == 1   ? room * 0.5f
                                         : text.myHorizontalAlign == 2 ? room
                                                                       : 0.0f;
                    ink.myLeft = std::min(ink.myLeft, box.myLeft + indent);
                    ink.myRight = std::max(ink.myRight, box.myLeft + indent + width);
                }
                shown.myAtRest = ink;
                shown.mySelected = ink;
            }
            else if (type == "Slider")
            {
                const std::string handle = data.at("handle").value("sceneReference", "");
                const Orv::Vector2<int> pixels =
                    textureSizes.count(handle) ? textureSizes[handle] : Orv::Vector2<int>{1, 1};
                const auto withHandle = [&](const Rect& aBox) {
                    const float reach = 0.5f * (aBox.myTop - aBox.myBottom) * pixels.x / pixels.y;
                    return Rect{aBox.myLeft - reach, aBox.myRight + reach, aBox.myBottom, aBox.myTop};
                };
                shown.myAtRest = withHandle(BoxOf(common, reference));
                shown.mySelected = withHandle(BoxOf(common, reference, EDITED_SLIDER_GROWTH));
                shown.mySelectable = true;
            }
            else
            {
                shown.mySelectable = type == "Button" || type == "Toggle";
                shown.myAtRest = BoxOf(common, reference);
                shown.mySelected = BoxOf(common, reference, shown.mySelectable ? SELECTED_GROWTH : 1.0f);
            }
            groups[common.myGroupIndex].push_back(shown);
        }
        for (const auto& [index, members] : groups)
        {
            ASSERT_LT(static_cast<size_t>(index), elements.size()) << file;
            const Json& group = elements[static_cast<size_t>(index)];
            Orv::UIElementCommonData common;
            Orv::UIElementCommonData::FromJson(group, common);
            const bool isPanel = group.value("type", "") == "Image";
            panels += isPanel ? 1 : 0;
            const Rect panel = BoxOf(common, reference);
            for (const Shown& member : members)
            {
                if (isPanel)
                {
                    EXPECT_GE(member.mySelected.MarginIn(panel), PANEL_MARGIN)
                        << member.myName << " " << member.mySelected << " is not inside its panel " << panel;
                }
                for (const Shown& other : members)
                {
                    if (&other == &member)
                    {
                        continue;
                    }
                    EXPECT_GE(member.mySelected.GapTo(other.myAtRest), ITEM_GAP)
                        << member.myName << " " << member.mySelected << (member.mySelectable ? " selected" : "")
                        << " touches " << other.myName << " " << other.myAtRest;
                }
            }
        }
    }
    EXPECT_GE(panels, 5) << "the menu panels were not found";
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
            // The UI aligns by the measured width, which the drawn glyphs keep to.
            float indent = 0.0f;
            if (shown.myHorizontalAlign == 1)
            {
                indent = (shown.myBoxWidth - measured) * 0.5f;
            }
            else if (shown.myHorizontalAlign == 2)
            {
                indent = shown.myBoxWidth - measured;
            }
            EXPECT_LE(indent + drawn, shown.myBoxWidth)
                << shown.myWhere << ": \"" << line << "\" draws " << drawn << " wide";
        }
    }
}
} // namespace
} // namespace ContentCheck
