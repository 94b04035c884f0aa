// Queue contents and read-back frames of UI drawing, on one headless engine for the whole binary.
#include "vesk/UI/CanvasRegistry.h"
#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UIDraw.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/RenderTarget.h"
#include "vesk/loaders/Texture.h"
#include "vesk/text/TextService.h"

#include "D3D11/D3D11TestSeams.h"

#include "support/GraphicsTestEngine.h"
#include "support/TargaFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using namespace Orv;
using nlohmann::json;
using Orv::Test::Drawer;

// GoogleTest takes ownership of the environment, sets it up before the first test and tears it
// down after the last. Registering it in a static initialiser puts it in place before the tests
// are run.
static auto* const gEngine = testing::AddGlobalTestEnvironment(new Orv::Test::GraphicsTestEngine());

namespace
{
using Rgba = std::array<uint8_t, 4>;
constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba GREEN{0, 255, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
constexpr int WIDTH = static_cast<int>(Orv::Test::GraphicsTestEngine::WIDTH);
constexpr int HEIGHT = static_cast<int>(Orv::Test::GraphicsTestEngine::HEIGHT);

// Starts each test with an empty texture cache and an empty 2D queue, and offers helpers to write
// textures, build a canvas from JSON and read back a drawn frame. Queue entries point into the
// elements of the canvas that was drawn. That canvas is local to the test and is gone by TearDown,
// so the entries must be dropped there and not drawn.
class UIDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearUITextureCache();
        Drawer().my2DQueue.clear();
    }
    void TearDown() override { Drawer().my2DQueue.clear(); }

    // A 32-bit Targa file, rows given top first.
    std::string WriteTga(const std::string& aName, int aWidth, int aHeight, const std::vector<Rgba>& aPixels) const
    {
        const Orv::Test::TargaFile file =
            Orv::Test::TargaFile::FromRgba(static_cast<uint16_t>(aWidth), static_cast<uint16_t>(aHeight), aPixels);
        return myFolder.Write(aName, file.Bytes()).string();
    }

    std::string Solid(const std::string& aName, const Rgba& aColor, int aWidth = 4, int aHeight = 4) const
    {
        // A texture of one colour samples the same everywhere, so filtering and wrapping cannot
        // change the pixels a test compares.
        return WriteTga(aName, aWidth, aHeight, std::vector<Rgba>(static_cast<size_t>(aWidth * aHeight), aColor));
    }

    static UICanvas MakeCanvas(const json& aDocument)
    {
        UICanvas canvas;
        // The path only supplies the canvas's name and path; no file is read. Keep the returned
        // canvas alive and its elements in place while the queue holds entries for them.
        canvas.ParseDocument("Test.canvas", aDocument);
        return canvas;
    }

    // One frame on a black back buffer, in the state the game draws its UI with: the 2D queue drawn with alpha
    // blending and bilinear wrapped sampling, then read back.
    static std::vector<uint8_t> DrawFrame()
    {
        Orv::Test::GraphicsTestEngine::BeginFrame();
        DX11::BackBuffer->SetAsActiveTarget();
        GraphicsStateStack& stack = Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack();
        // Push and Pop enclose the state changes, so the next frame or test does not inherit them.
        stack.Push();
        stack.SetBlendState(BlendState::AlphaBlend);
        // Wrapped sampling blends the outermost pixels of a sprite with the opposite side of its
        // texture, which the slider frame test has to allow for.
        stack.SetSamplerState(SamplerFilter::Bilinear, SamplerAddressMode::Wrap);
        stack.SetDepthStencilState(DepthStencilState::ReadOnly);
        Drawer().DrawQueued2D();
        stack.Pop();
        return Orv::Test::GraphicsTestEngine::ReadFrame();
    }

    // The pixel at x and y, y up from the bottom edge as UI space has it.
    static Rgba Pixel(const std::vector<uint8_t>& aFrame, int aX, int aY)
    {
        // The frame is stored with the top row first, so y is flipped here: on a target 240 high,
        // y 239 is the first row.
        const std::array<int, 4> p = Orv::Test::GraphicsTestEngine::PixelFromBottom(aFrame, aX, aY);
        return {static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[2]),
                static_cast<uint8_t>(p[3])};
    }

    // GoogleTest builds a new fixture object for each test, so the files of one test are not seen
    // by another.
    Orv::Test::TempFolder myFolder;
};

// This equals the default reference resolution, so the scale is 1 and expected positions can be
// read straight from the JSON values.
const UIDrawContext FULL_HD{false, 1920, 1080};
// The size of the real render target, for tests that look at pixels. Its shape differs from the
// reference resolution, so the scaling shows as well.
const UIDrawContext RENDER{false, WIDTH, HEIGHT};
} // namespace

TEST_F(UIDrawTest, AnImageQueuesItsOwnSpriteAtItsLayout)
{
    const std::string texture = Solid("T_Red.tga", RED);
    UICanvas canvas = MakeCanvas({{"uiElements",
                                   {{{"type", "Image"},
                                     {"position", {10, 20}},
                                     {"size", {200, 100}},
                                     {"pivot", {1, -1}},
                                     {"renderOrder", 3},
                                     {"data", {{"tint", {1, 0, 0, 0.5}}, {"sceneReference", texture}}}},
                                    {{"type", "Image"}}}}});
    UIImage& image = std::get<UIImage>(canvas.myElements[0].myKind);
    // Drawing writes the sprite into the element and queues a pointer to it, so the checks below
    // can read the result from the image itself.
    ASSERT_TRUE(DrawUIElement(canvas, canvas.myElements[0], FULL_HD));
    EXPECT_FALSE(DrawUIElement(canvas, canvas.myElements[1], FULL_HD)); // no texture path: nothing queued

    ASSERT_EQ(Drawer().my2DQueue.size(), 1u);
    const SpriteQueueEntry& entry = Drawer().my2DQueue[0];
    // Comparing addresses shows that the queue refers to the element's own data. An element that
    // moved or was destroyed before the queue is drawn would leave these pointers dangling.
    EXPECT_EQ(entry.mySharedData, &image.mySpriteSharedData);
    EXPECT_EQ(entry.my2DInstances, &image.mySpriteInstance);
    EXPECT_EQ(entry.myInstanceCount, 1u);
    ASSERT_NE(image.mySpriteSharedData.myColorTexture, nullptr);
    EXPECT_FALSE(image.mySpriteSharedData.myColorTexture->IsPlaceholder());
    // Asking the cache for the same path again must return the same texture, not load a second
    // one.
    EXPECT_EQ(image.mySpriteSharedData.myColorTexture, GetUITexture(image.myTexturePath.Get().scenePath, 2));

    const Sprite2DInstanceData& sprite = image.mySpriteInstance;
    // The pivot is not added to the position but handed on in the sprite's own terms, where (1,
    // -1) becomes (0, 0).
    EXPECT_EQ(sprite.myPivot, (Vector2<float>{0, 0}));
    EXPECT_EQ(sprite.mySize, (Vector2<float>{200, 100}));
    // The canvas centre plus the offset: 960 + 10 and 540 + 20.
    EXPECT_EQ(sprite.myPosition, (Vector2<float>{970, 560}));
    EXPECT_EQ(sprite.myColor, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(sprite.mySortOrder, 3);
}

TEST_F(UIDrawTest, ASliderQueuesHandleFillAndBackground)
{
    const std::string white = Solid("T_White.tga", WHITE);
    // Twice as wide as it is high, so that a handle stretched to some other shape would be
    // noticed.
    const std::string wide = Solid("T_Wide.tga", WHITE, 8, 4);
    UICanvas canvas = MakeCanvas({{"uiElements",
                                   {{{"type", "Slider"},
                                     {"size", {400, 40}},
                                     {"renderOrder", 5},
                                     {"data",
                                      {{"defaultValue", 0.5},
                                       {"background", {{"sceneReference", white}}},
                                       {"fill", {{"sceneReference", white}}},
                                       {"handle", {{"sceneReference", wide}}}}}}}}});
    UISlider& slider = std::get<UISlider>(canvas.myElements[0].myKind);
    ASSERT_TRUE(DrawUIElement(canvas, canvas.myElements[0], FULL_HD));
    ASSERT_EQ(Drawer().my2DQueue.size(), 3u);
    // The topmost part is queued first. What ends up in front is decided by the sort orders 7, 6
    // and 5, not by the place in the queue.
    EXPECT_EQ(Drawer().my2DQueue[0].my2DInstances, &slider.myHandle.mySpriteInstance);
    EXPECT_EQ(Drawer().my2DQueue[1].my2DInstances, &slider.myFill.mySpriteInstance);
    EXPECT_EQ(Drawer().my2DQueue[2].my2DInstances, &slider.myBackground.mySpriteInstance);

    const Sprite2DInstanceData& fill = slider.myFill.mySpriteInstance;
    // The value 0.5 lies halfway between 0 and 1, so the fill is 400 * 0.5 = 200 wide. Its centre
    // moves to 760 + 100 = 860, which keeps the left edge fixed.
    EXPECT_EQ(fill.mySize, (Vector2<float>{200, 40}));
    EXPECT_EQ(fill.myPosition, (Vector2<float>{860, 540})); // the left edge stays at 760
    // The texture is cut at the same fraction as the width, so a growing fill uncovers its picture
    // instead of stretching it.
    EXPECT_EQ(fill.myUVRect, (Vector4<float>{0, 0, 0.5f, 1}));
    EXPECT_EQ(fill.mySortOrder, 6);
    const Sprite2DInstanceData& handle = slider.myHandle.mySpriteInstance;
    // The handle takes the slider's height of 40, and its width follows from the texture: 40 * 8 /
    // 4 = 80.
    EXPECT_EQ(handle.mySize, (Vector2<float>{80, 40})); // the 2:1 texture keeps its aspect
    EXPECT_EQ(handle.myPosition, (Vector2<float>{960, 540}));
    EXPECT_EQ(handle.mySortOrder, 7);
    EXPECT_EQ(slider.myBackground.mySpriteInstance.mySortOrder, 5);

    // Out of range values clamp; an empty range draws as 0 instead of dividing by zero.
    const struct
    {
        // The last case has a range that does not start at 0: (0.75 - 0.5) / (1.5 - 0.5) = 0.25,
        // so the fill is 100 wide and the handle stands at 860.
        float myValue, myMin, myMax, myFraction;
    } cases[] = {{-1, 0, 1, 0}, {3, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 0}, {7, 2, 2, 0}, {0.75f, 0.5f, 1.5f, 0.25f}};
    // fill and handle are references to the sprites inside the slider, so after each redraw they
    // show the new values.
    for (const auto& c : cases)
    {
        slider.myValue = c.myValue;
        slider.myMinValue = c.myMin;
        slider.myMaxValue = c.myMax;
        Drawer().my2DQueue.clear();
        DrawUIElement(canvas, canvas.myElements[0], FULL_HD);
        EXPECT_FLOAT_EQ(fill.mySize.x, 400 * c.myFraction) << c.myValue << " in " << c.myMin << ".." << c.myMax;
        EXPECT_FLOAT_EQ(handle.myPosition.x, 760 + 400 * c.myFraction);
    }
}

TEST_F(UIDrawTest, ATogglesCheckmarkShowsOnlyWhenOnAndSortsAbove)
{
    const std::string white = Solid("T_White.tga", WHITE);
    UICanvas canvas = MakeCanvas(
        {{"uiElements",
          {{{"type", "Toggle"},
            {"renderOrder", 2},
            {"data", {{"background", {{"sceneReference", white}}}, {"checkmark", {{"sceneReference", white}}}}}}}}});
    UIToggle& toggle = std::get<UIToggle>(canvas.myElements[0].myKind);
    // The document gives no defaultOn, so the toggle starts switched off and queues its background
    // alone.
    EXPECT_TRUE(DrawUIElement(canvas, canvas.myElements[0], FULL_HD));
    ASSERT_EQ(Drawer().my2DQueue.size(), 1u);
    EXPECT_EQ(Drawer().my2DQueue[0].my2DInstances, &toggle.myBackground.mySpriteInstance);

    Drawer().my2DQueue.clear();
    // The state is read at each draw, so changing the field is enough; the canvas is not parsed
    // again.
    toggle.myIsOn = true;
    DrawUIElement(canvas, canvas.myElements[0], FULL_HD);
    ASSERT_EQ(Drawer().my2DQueue.size(), 2u);
    EXPECT_EQ(Drawer().my2DQueue[0].my2DInstances, &toggle.myCheckmark.mySpriteInstance);
    // The checkmark sorts one above the element's order of 2, so it covers the background although
    // it is queued before it.
    EXPECT_EQ(toggle.myCheckmark.mySpriteInstance.mySortOrder, 3);
    EXPECT_EQ(toggle.myBackground.mySpriteInstance.mySortOrder, 2);
}

// The parts drawn above an element's own order stay at the top of the range instead of wrapping below it.
TEST_F(UIDrawTest, SortOrdersAboveTheElementSaturate)
{
    const std::string white = Solid("T_White.tga", WHITE);
    UICanvas canvas = MakeCanvas({{"uiElements",
                                   {{{"type", "Toggle"},
                                     {"renderOrder", INT32_MAX},
                                     {"data",
                                      {{"defaultOn", true},
                                       {"background", {{"sceneReference", white}}},
                                       {"checkmark", {{"sceneReference", white}}}}}},
                                    {{"type", "Slider"},
                                     {"renderOrder", INT32_MAX - 1},
                                     {"data",
                                      {{"background", {{"sceneReference", white}}},
                                       {"fill", {{"sceneReference", white}}},
                                       {"handle", {{"sceneReference", white}}}}}}}}});
    // The toggle's checkmark would need INT32_MAX + 1. The slider starts one lower, so its fill at
    // +1 just fits and its handle at +2 has to be held at the top. Signed overflow is undefined in
    // C++, so the limit must be applied before the addition.
    for (UIElement& element : canvas.myElements)
    {
        DrawUIElement(canvas, element, FULL_HD);
    }
    const UIToggle& toggle = std::get<UIToggle>(canvas.myElements[0].myKind);
    const UISlider& slider = std::get<UISlider>(canvas.myElements[1].myKind);
    EXPECT_EQ(toggle.myCheckmark.mySpriteInstance.mySortOrder, INT32_MAX);
    EXPECT_EQ(toggle.myBackground.mySpriteInstance.mySortOrder, INT32_MAX);
    EXPECT_EQ(slider.myFill.mySpriteInstance.mySortOrder, INT32_MAX);
    EXPECT_EQ(slider.myHandle.mySpriteInstance.mySortOrder, INT32_MAX);
    EXPECT_EQ(slider.myBackground.mySpriteInstance.mySortOrder, INT32_MAX - 1);
}

TEST_F(UIDrawTest, HideSkipAndOneLevelOfGroups)
{
    const std::string white = Solid("T_White.tga", WHITE);
    const json image = {{"type", "Image"}, {"data", {{"sceneReference", white}}}};
    json elements = json::array();
    // The element at index 0 will be hidden. Index 1 belongs to it, index 2 belongs to index 1,
    // and the last two name groups that do not exist.
    for (const int group : {-1, 0, 1, 99, -7})
    {
        json element = image;
        element["groupIndex"] = group;
        elements.push_back(element);
    }
    elements[0]["hide"] = true;
    UICanvas canvas = MakeCanvas({{"uiElements", elements}});

    // Index 1 is left out because its group, element 0, is hidden. Index 2 still draws: its group
    // is not hidden itself, and the group's own group is not looked at. A group index outside the
    // list counts as no group.
    const bool expected[] = {false, false, true, true, true};
    for (size_t i = 0; i < canvas.myElements.size(); ++i)
    {
        EXPECT_EQ(DrawUIElement(canvas, canvas.myElements[i], FULL_HD), expected[i]) << "element " << i;
    }
    EXPECT_EQ(Drawer().my2DQueue.size(), 3u);
    // Element 2 was drawn a moment ago, so only the flag in the context can be what stops it.
    EXPECT_FALSE(DrawUIElement(canvas, canvas.myElements[2], UIDrawContext{true, 1920, 1080}));
}

TEST_F(UIDrawTest, TextLinesAlignInTheirBox)
{
    UICanvas canvas =
        MakeCanvas({{"uiElements",
                     {{{"type", "Text"},
                       {"size", {400, 200}},
                       {"renderOrder", 4},
                       {"data", {{"text", "Hi"}, {"fontSize", 40}, {"sceneReference", "Text/arial.ttf"}}}}}}});
    UIText& text = std::get<UIText>(canvas.myElements[0].myKind);
    // The positions below follow from the metrics of this font, so without it the test ends here
    // instead of failing on each number.
    ASSERT_NE(text.myTextObject.GetFont(), nullptr) << "the default font did not load";

    // The box spans x 760..1160 and y 440..640. The default font (Liberation Sans, 2048 units per em, ascender
    // 1854, descender -434) at 40 points is 55.56 pixels per em: an ascent of 50.29 and a descent of 11.77, rounded
    // up to 51 and 12, so a line's ink is 63 high; "Hi" advances 40 + 12 pixels, so the right-aligned line starts
    // at 1160 - 52. The position is the baseline's: top minus ascent.
    const struct
    {
        int myVertical;
        float myY;
    } cases[] = {
        {0, 640 - 51.0f},                        // top
        {1, 640 - (200 - 63.0f) * 0.5f - 51.0f}, // middle
        {2, 640 - (200 - 63.0f) - 51.0f},        // bottom
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.myVertical);
        // The alignment is changed on the loaded element, so the layout has to be worked out again
        // at each draw.
        text.myVerticalAlign = c.myVertical;
        text.myHorizontalAlign = 2;
        Drawer().my2DQueue.clear();
        ASSERT_TRUE(DrawUIElement(canvas, canvas.myElements[0], FULL_HD));
        // The three baselines are 640 - 51 = 589, 640 - 68.5 - 51 = 520.5 and 640 - 137 - 51 =
        // 452.
        EXPECT_FLOAT_EQ(text.myTextObject.GetPosition().y, c.myY);
        EXPECT_FLOAT_EQ(text.myTextObject.GetPosition().x, 1108.0f);
        ASSERT_EQ(Drawer().my2DQueue.size(), 2u); // one glyph entry per character
        // Glyphs sort one above the element's own order of 4.
        EXPECT_EQ(Drawer().my2DQueue[0].my2DInstances->mySortOrder, 5);
    }

    // Without a font path a text never draws.
    UICanvas plain = MakeCanvas({{"uiElements", {{{"type", "Text"}, {"data", {{"text", "Hi"}}}}}}});
    EXPECT_FALSE(DrawUIElement(plain, plain.myElements[0], FULL_HD));
}

TEST_F(UIDrawTest, ARevealedTextDrawsItsFirstCharactersWhereTheWholeTextPutsThem)
{
    // Both axes are centred on purpose: if only the revealed characters were laid out, each new
    // one would shift those already shown.
    UICanvas canvas = MakeCanvas({{"uiElements",
                                   {{{"type", "Text"},
                                     {"size", {600, 300}},
                                     {"data",
                                      {{"text", "ab cd\nefg"},
                                       {"fontSize", 40},
                                       {"horizontalAlign", 1},
                                       {"verticalAlign", 1},
                                       {"sceneReference", "Text/arial.ttf"}}}}}}});
    UIText& text = std::get<UIText>(canvas.myElements[0].myKind);
    ASSERT_NE(text.myTextObject.GetFont(), nullptr) << "the default font did not load";
    // Draws the text with the given reveal count and returns the position of each queued glyph.
    // The positions are copied, because the next call clears the queue while the first result is
    // still needed for comparison. A count of -1 reveals everything.
    const auto drawnCorners = [&](int32_t aReveal) {
        text.myRevealCount = aReveal;
        Drawer().my2DQueue.clear();
        DrawUIElement(canvas, canvas.myElements[0], FULL_HD);
        std::vector<Vector2f> corners;
        for (const SpriteQueueEntry& entry : Drawer().my2DQueue)
        {
            corners.push_back(entry.my2DInstances->myPosition);
        }
        return corners;
    };
    const std::vector<Vector2f> whole = drawnCorners(-1);
    // The text has nine characters, and the line break is the only one without a quad.
    ASSERT_EQ(whole.size(), 8u); // the space draws an empty quad of its own
    // "ab c", then "ab cd" and "e" (the '\n' counts as a character but draws nothing), then nothing.
    const struct
    {
        int32_t myReveal;
        size_t myGlyphs;
    } cases[] = {{4, 4}, {7, 6}, {99, 8}, {0, 0}};
    // A count of 7 covers "ab cd", the line break and "e", which makes 6 quads. A count of 99
    // exceeds the text and acts like the whole of it.
    for (const auto& c : cases)
    {
        const std::vector<Vector2f> drawn = drawnCorners(c.myReveal);
        ASSERT_EQ(drawn.size(), c.myGlyphs) << c.myReveal;
        for (size_t i = 0; i < drawn.size(); ++i)
        {
            // The comparison is exact, because a revealed part must come from the same layout as
            // the whole text, not from a similar one.
            EXPECT_EQ(drawn[i], whole[i]) << "reveal " << c.myReveal << ", glyph " << i;
        }
    }
}

TEST_F(UIDrawTest, ABlockMeasuresAsItIsWrappedAndDrawn)
{
    UICanvas canvas = MakeCanvas(
        {{"uiElements",
          {{{"type", "Text"}, {"data", {{"text", ""}, {"fontSize", 40}, {"sceneReference", "Text/arial.ttf"}}}}}}});
    UIText& text = std::get<UIText>(canvas.myElements[0].myKind);
    ASSERT_NE(text.myTextObject.GetFont(), nullptr) << "the default font did not load";
    // At 40 points "Hi" advances 40 + 12; lines are 64 apart, more than the 51 + 12 of a line's ink, so two lines
    // need 128. "HiHi" in a box 60 wide wraps to those same two lines.
    EXPECT_EQ(text.MeasureBlock("Hi\nHi", 1000, 1000), (Vector2f{52.0f, 128.0f}));
    // A third letter would bring the line to 52 + 40 = 92, beyond 60, so the text breaks there
    // although it has no space.
    EXPECT_EQ(text.MeasureBlock("HiHi", 60, 1000), (Vector2f{52.0f, 128.0f}));
    // Two lines need 128 and only 100 are available, so the second line is left out of the height
    // as a whole, not cut at the edge.
    EXPECT_EQ(text.MeasureBlock("HiHi", 60, 100), (Vector2f{52.0f, 64.0f})); // the second line does not fit
    EXPECT_EQ(text.MeasureBlock("", 1000, 1000), (Vector2f{0.0f, 0.0f}));
    text.myFontScale = 0.5f;
    // The font scale applies to both the advance and the line distance: 52 * 0.5 = 26 and 128 *
    // 0.5 = 64.
    EXPECT_EQ(text.MeasureBlock("Hi\nHi", 1000, 1000), (Vector2f{26.0f, 64.0f}));
}

TEST_F(UIDrawTest, PrimingCachesTexturesAndLeavesTheQueueAsItWas)
{
    const std::string white = Solid("T_White.tga", WHITE);
    // This entry stands for something already queued. It shows that Prime removes only what it
    // added, since clearing the whole queue would lose it. It points at no data and must not be
    // drawn; the cast tells the constructor which kind of instance the null pointer stands for.
    Drawer().my2DQueue.emplace_back(nullptr, static_cast<Sprite2DInstanceData*>(nullptr), 0);
    UICanvas canvas = MakeCanvas({{"uiElements",
                                   {{{"type", "Image"}, {"data", {{"sceneReference", white}}}},
                                    {{"type", "Text"}, {"data", {{"sceneReference", "Text/arial.ttf"}}}}}}});
    canvas.Prime();
    EXPECT_EQ(Drawer().my2DQueue.size(), 1u);
    const UIImage& image = std::get<UIImage>(canvas.myElements[0].myKind);
    EXPECT_NE(image.mySpriteSharedData.myColorTexture, nullptr);
    // The cache already holds the texture after priming, so the lookup returns the very one the
    // image uses.
    EXPECT_EQ(GetUITexture(image.myTexturePath.Get().scenePath, 1), image.mySpriteSharedData.myColorTexture);
}

TEST_F(UIDrawTest, FramePlacesElementsInUISpaceWithYUp)
{
    const std::string red = Solid("T_Red.tga", RED);
    // 1920 x 1080 reference on a 320 x 240 target: uniform scale 1/6, so 120 reference pixels are 20.
    UICanvas canvas = MakeCanvas({{"uiElements",
                                   {{{"type", "Image"}, {"size", {120, 120}}, {"data", {{"sceneReference", red}}}},
                                    {{"type", "Image"},
                                     {"size", {120, 120}},
                                     {"anchor", {1, 1}},
                                     {"pivot", {-1, -1}},
                                     {"data", {{"sceneReference", red}}}}}}});
    // The scale is the smaller of 320 / 1920 and 240 / 1080. Using it on both axes keeps a square
    // element square.
    DrawUIElement(canvas, canvas.myElements[0], RENDER);
    DrawUIElement(canvas, canvas.myElements[1], RENDER);
    const std::vector<uint8_t> frame = DrawFrame();
    // Checks the size of four bytes per pixel before the pixels are read, since the reads below
    // rely on it.
    ASSERT_EQ(frame.size(), static_cast<size_t>(WIDTH * HEIGHT * 4));

    // centred box: x 150..169, y 110..129
    EXPECT_EQ(Pixel(frame, 150, 110), RED);
    EXPECT_EQ(Pixel(frame, 169, 129), RED);
    // One pixel beyond each of the four sides must be free, so a box that is one pixel too large
    // or shifted by one fails.
    EXPECT_NE(Pixel(frame, 149, 120), RED);
    EXPECT_NE(Pixel(frame, 170, 120), RED);
    EXPECT_NE(Pixel(frame, 160, 109), RED);
    EXPECT_NE(Pixel(frame, 160, 130), RED);
    // top-right corner: x 300..319, y 220..239, the first rows of the read-back
    EXPECT_EQ(Pixel(frame, 319, 239), RED);
    // The anchor (1, 1) is the corner at (320, 240), and the pivot (-1, -1) makes the box extend
    // left and down from it, to x 300 and y 220.
    EXPECT_EQ(Pixel(frame, 300, 220), RED);
    EXPECT_NE(Pixel(frame, 299, 230), RED);
    EXPECT_NE(Pixel(frame, 310, 219), RED);
}

TEST_F(UIDrawTest, FrameStacksSliderPartsAndShowsOnlyTheFilledPart)
{
    // One row of eight texels, the left four red and the right four blue, so the colour tells
    // which part of the texture is on screen.
    std::vector<Rgba> halves;
    for (int i = 0; i < 8; ++i)
    {
        halves.push_back(i < 4 ? RED : BLUE);
    }
    const std::string fill = WriteTga("T_Halves.tga", 8, 1, halves);
    const std::string green = Solid("T_Green.tga", GREEN);
    const std::string white = Solid("T_White.tga", WHITE);
    // 600 x 60 reference pixels: a 100 x 10 box from x 110 to 209, y 115 to 124; the handle 10 wide at x 155.
    UICanvas canvas = MakeCanvas({{"uiElements",
                                   {{{"type", "Slider"},
                                     {"size", {600, 60}},
                                     {"data",
                                      {{"defaultValue", 0.5},
                                       {"background", {{"sceneReference", green}}},
                                       {"fill", {{"sceneReference", fill}}},
                                       {"handle", {{"sceneReference", white}}}}}}}}});
    DrawUIElement(canvas, canvas.myElements[0], RENDER);
    const std::vector<uint8_t> frame = DrawFrame();

    // The cut fill samples about 40 percent into its texture here, which is red. Squeezing the
    // whole texture into the 50 filled pixels would put this point at 81 percent, well inside the
    // blue.
    const Rgba filled = Pixel(frame, 150, 120);
    EXPECT_GT(filled[0], 200) << "the fill shows the left half of its texture";
    EXPECT_LT(filled[2], 60);
    EXPECT_EQ(Pixel(frame, 120, 120), RED);
    // The handle spans x 155 to 164 and the fill ends at 159, so this pixel and the fill's last
    // few are covered.
    EXPECT_EQ(Pixel(frame, 160, 120), WHITE); // the handle lies over the fill
    EXPECT_EQ(Pixel(frame, 200, 120), GREEN); // the background beyond the fill
    // Away from the wrapping left edge and the handle, the filled part never reaches the blue half.
    for (int x = 116; x < 155; ++x)
    {
        EXPECT_LT(Pixel(frame, x, 120)[2], 128) << "blue at x " << x;
    }
}

TEST_F(UIDrawTest, FrameShowsEveryLineOfAWrappedText)
{
    // The reference resolution equals the target size, so the scale is 1 and the box spans x 10 to
    // 310. The strokes of an H run from the bottom to the top of the letter, so each line of text
    // leaves one unbroken band of rows.
    UICanvas canvas = MakeCanvas(
        {{"referenceResolution", {320, 240}},
         {"uiElements",
          {{{"type", "Text"},
            {"size", {300, 200}},
            {"data",
             {{"text", "HH\nHH"}, {"fontSize", 30}, {"horizontalAlign", 2}, {"sceneReference", "Text/arial.ttf"}}}}}}});
    DrawUIElement(canvas, canvas.myElements[0], RENDER);
    const std::vector<uint8_t> frame = DrawFrame();

    // Rows with ink, in bands of consecutive rows, and the rightmost inked column.
    int bands = 0;
    bool previous = false;
    int right = -1;
    for (int y = 0; y < HEIGHT; ++y)
    {
        bool ink = false;
        for (int x = 0; x < WIDTH; ++x)
        {
            // One colour channel is enough, because the back buffer is black. The threshold
            // ignores the faint edges of the glyphs.
            if (Pixel(frame, x, y)[0] > 128)
            {
                ink = true;
                right = std::max(right, x);
            }
        }
        // A band is counted at the first inked row after an empty one. A missing second line would
        // give 1, and lines drawn on top of each other would also give 1.
        bands += ink && !previous ? 1 : 0;
        previous = ink;
    }
    EXPECT_EQ(bands, 2);
    // The last H ends a little before its advance does, so the test allows a few pixels between
    // the ink and the box's edge.
    EXPECT_NEAR(right, 309, 3); // the box's right edge is at x 310
}
