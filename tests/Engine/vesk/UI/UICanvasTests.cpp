/*
 * Checks how a canvas is built from JSON, how the registry gathers canvas files from a folder tree
 * by name, and how points are tested against laid-out elements. ParseDocument takes a path and a
 * parsed document, so the first tests need no files. The registry and file tests set asset paths
 * in the settings, which outlive a single test, and reset them afterwards. Unusable values fall
 * into two groups: some leave the default in place, others throw and fail the load.
 */
#include "vesk/UI/CanvasRegistry.h"
#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UIDraw.h"

#include "vesk/settings/Settings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace Orv;
using nlohmann::json;

TEST(UICanvas, ReadsTheTopLevelKeys)
{
    UICanvas canvas;
    // The fraction of 1280.9 is dropped, not rounded. The third image has no name and still counts
    // as an element, because the render order refers to elements by index.
    canvas.ParseDocument("Menus/Options.canvas", json::parse(R"({"parent": "Title", "showBounds": false,
        "referenceResolution": [1280.9, 720], "renderOrder": [2, 0],
        "uiElements": [{"type": "Image", "name": "A"}, {"type": "Image", "name": "B"}, {"type": "Image"}]})"));
    EXPECT_EQ(canvas.myPath, "Menus/Options.canvas");
    EXPECT_STREQ(canvas.myName.GetString(), "Options");
    EXPECT_STREQ(canvas.myParent.GetString(), "Title");
    EXPECT_FALSE(canvas.myShowBounds);
    EXPECT_EQ(canvas.myReferenceResolution, (Vector2<int>{1280, 720}));
    ASSERT_EQ(canvas.myElements.size(), 3u);
    EXPECT_STREQ(canvas.myElements[1].myCommon.myName, "B");
    EXPECT_EQ(canvas.myRenderOrder, (std::vector<int32_t>{2, 0}));
}

TEST(UICanvas, KeepsDefaultsForMissingOrUnusableValues)
{
    // One bad component rejects the whole resolution: [0, 720] also leaves the height at 1080. An
    // array of three numbers, a string, a numeric parent and an object in place of the element
    // list are ignored in the same way.
    const char* documents[] = {
        R"({})",
        R"({"parent": 3, "referenceResolution": [1280, 720, 1], "uiElements": {"type": "Image"}, "renderOrder": 1})",
        R"({"referenceResolution": [0, 720]})",
        R"({"referenceResolution": "1280x720", "parent": ""})",
    };
    for (const char* document : documents)
    {
        UICanvas canvas;
        canvas.ParseDocument("Pause.canvas", json::parse(document));
        EXPECT_EQ(canvas.myReferenceResolution, (Vector2<int>{1920, 1080})) << document;
        EXPECT_TRUE(canvas.myParent.IsEmpty()) << document;
        EXPECT_TRUE(canvas.myShowBounds) << document;
        EXPECT_TRUE(canvas.myElements.empty()) << document;
        EXPECT_TRUE(canvas.myRenderOrder.empty()) << document;
    }
    // A name given with Windows separators is still the file's stem.
    UICanvas windowsPath;
    windowsPath.ParseDocument("Menus\\Pause.canvas", json::object());
    EXPECT_STREQ(windowsPath.myName.GetString(), "Pause");
}

TEST(UICanvas, NumbersBeyondTheIntRangeAreClamped)
{
    UICanvas canvas;
    // Converting a double outside the int range is undefined in C++, so the values must be clamped
    // before the cast: 3e9 becomes INT32_MAX and -1e20 becomes INT32_MIN.
    canvas.ParseDocument("A.canvas", json::parse(R"({"referenceResolution": [1e300, 1], "renderOrder": [3e9, -1e20, 1]})"));
    EXPECT_EQ(canvas.myReferenceResolution, (Vector2<int>{INT32_MAX, 1}));
    EXPECT_EQ(canvas.myRenderOrder, (std::vector<int32_t>{INT32_MAX, INT32_MIN, 1}));
}

TEST(UICanvas, BrokenDocumentsFailTheLoad)
{
    UICanvas canvas;
    // Unlike the ignored values above, a document that is not an object, a showBounds that is not
    // a boolean and a render order entry that is not a number all throw.
    EXPECT_THROW(canvas.ParseDocument("A.canvas", json::array()), json::type_error);
    EXPECT_THROW(canvas.ParseDocument("A.canvas", json::parse(R"({"showBounds": 1})")), json::type_error);
    EXPECT_THROW(canvas.ParseDocument("A.canvas", json::parse(R"({"renderOrder": ["x"]})")), json::type_error);
}

// Gives each test an empty temporary folder and points the asset paths at it. TearDown resets the
// settings so that no later test reads the path of this folder.
class CanvasRegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string folder = myFolder.GetPath().string();
        SettingsTest::SetAssetPaths("", folder, "");
    }
    void TearDown() override { SettingsTest::Reset(); }

    Orv::Test::TempFolder myFolder;
};

TEST_F(CanvasRegistryTest, LoadsEveryCanvasFileOnceByName)
{
    myFolder.Write("Menus/Pause.canvas", R"({"uiElements": [{"type": "Image", "name": "First"}]})");
    myFolder.Write("Other/Pause.canvas", R"({"uiElements": [{"type": "Image", "name": "Second"}]})");
    // The content would throw if it were parsed, so this file and the .bak file prove that only
    // the exact lower-case extension is picked up.
    myFolder.Write("Title.CANVAS", "not json");
    myFolder.Write("Title.canvas.bak", "not json");
    myFolder.Write("Deep/er/Good.canvas", R"({"referenceResolution": [1280, 720]})");

    CanvasRegistry registry;
    testing::internal::CaptureStdout();
    registry.LoadAllCanvases(myFolder.GetPath().string());
    const std::string output = testing::internal::GetCapturedStdout();
    // Comparing the whole output shows that the duplicate is reported once and that nothing else
    // is printed. The load goes on after the report.
    EXPECT_EQ(output, "Multiple canvas files exist with same name. That is not allowed: Pause\n");

    const UICanvas* pause = registry.GetCanvas(StringRegistry::RegisterOrGetString("Pause"));
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(pause->myElements.size(), 1u);
    // Which of the two wins is the file system's enumeration order.
    const std::string winner = pause->myElements[0].myCommon.myName;
    EXPECT_TRUE(winner == "First" || winner == "Second") << winner;
    // The stored path is relative to the loaded folder and uses forward slashes, and it must
    // belong to the same file as the elements.
    EXPECT_EQ(pause->myPath, winner == "First" ? "Menus/Pause.canvas" : "Other/Pause.canvas");

    const UICanvas* good = registry.GetCanvas(StringRegistry::RegisterOrGetString("Good"));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->myPath, "Deep/er/Good.canvas");
    EXPECT_EQ(good->myReferenceResolution, (Vector2<int>{1280, 720}));
    // Neither Title file was loaded, so the name is as unknown as one that was never written. An
    // empty id also finds nothing.
    EXPECT_EQ(registry.GetCanvas(StringRegistry::RegisterOrGetString("Title")), nullptr);
    EXPECT_EQ(registry.GetCanvas(StringRegistry::RegisterOrGetString("Never")), nullptr);
    EXPECT_EQ(registry.GetCanvas(StringId()), nullptr);
}

TEST_F(CanvasRegistryTest, ABrokenCanvasOrFolderFailsTheLoad)
{
    // The JSON ends inside the array. The parse error leaves LoadAllCanvases instead of the file
    // being skipped.
    myFolder.Write("Broken.canvas", R"({"uiElements": [)");
    CanvasRegistry registry;
    EXPECT_THROW(registry.LoadAllCanvases(myFolder.GetPath().string()), json::parse_error);
    EXPECT_THROW(registry.LoadAllCanvases((myFolder.GetPath() / "Missing").string()),
                 std::filesystem::filesystem_error);
}

TEST(UICanvasFile, LoadsEveryKindAndHitTestsAtTwoSizes)
{
    SettingsTest::SetAssetPaths("", ORV_TEST_FIXTURES_DIR, "");
    UICanvas canvas;
    canvas.Load("menus\\OPTIONS.canvas"); // Windows separators and letter case
    SettingsTest::Reset();

    // The name keeps the letter case of the path given to Load.
    EXPECT_STREQ(canvas.myName.GetString(), "OPTIONS");
    ASSERT_EQ(canvas.myElements.size(), 6u);
    const UIElementType types[] = {UIElementType::Image,  UIElementType::Text,   UIElementType::Button,
                                   UIElementType::Toggle, UIElementType::Slider, UIElementType::ElementGroup};
    // A group has the same variant index as an image, so the index alone cannot tell them apart;
    // myType has to be checked as well.
    const size_t kinds[] = {0, 1, 2, 3, 4, 0};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(canvas.myElements[i].myType, types[i]) << i;
        EXPECT_EQ(canvas.myElements[i].myKind.index(), kinds[i]) << i;
    }
    EXPECT_EQ(canvas.myRenderOrder, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    const UIToggle& vsync = std::get<UIToggle>(canvas.myElements[3].myKind);
    EXPECT_TRUE(vsync.myIsOn);
    EXPECT_EQ(std::get<UISlider>(canvas.myElements[4].myKind).myBackground.myTint, (Color{0.2f, 0.2f, 0.2f, 1}));

    // "Back": 400 x 100 centred 300 below the middle; the toggle's selection box is 300 x 100 around its centre.
    struct Case
    {
        size_t myElement;
        Vector2<int> myResolution;
        Vector2<float> myPoint;
        bool myInside;
    };
    // At 1920 x 1080 "Back" spans x 760 to 1160 and y 190 to 290, and points on the edge are
    // outside: 761 hits, 760 misses. At 3840 x 2160 the same box doubles to x 1520 to 2320 and y
    // 380 to 580. The toggle's box ends at 960 + 150 = 1110, or 2220 at the larger size.
    const Case cases[] = {
        {2, {1920, 1080}, {960, 240}, true},   {2, {1920, 1080}, {761, 289}, true},
        {2, {1920, 1080}, {760, 240}, false},  {2, {1920, 1080}, {960, 290}, false},
        {2, {3840, 2160}, {1920, 480}, true},  {2, {3840, 2160}, {1521, 579}, true},
        {2, {3840, 2160}, {1520, 480}, false}, {2, {3840, 2160}, {1920, 580}, false},
        {3, {1920, 1080}, {1109, 540}, true},  {3, {1920, 1080}, {1110, 540}, false},
        {3, {3840, 2160}, {2219, 1080}, true}, {3, {3840, 2160}, {2220, 1080}, false},
    };
    for (const Case& c : cases)
    {
        const UIElement& element = canvas.myElements[c.myElement];
        // Only the toggle passes its navigation data, which makes its selection box the hit area;
        // the button is tested against its own layout.
        const UINavigation* navigation = c.myElement == 3 ? &vsync.myNavigation : nullptr;
        EXPECT_EQ(IsPointInsideUIElement(c.myPoint, element.myCommon, canvas, c.myResolution, navigation), c.myInside)
            << element.myCommon.myName << " at " << c.myPoint.x << ", " << c.myPoint.y << " on " << c.myResolution.x;
    }
}
