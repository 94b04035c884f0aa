// The drawn cursor on a 1920 x 1080 canvas at 1920 x 1080: following the mouse, hiding, and the system pointer.
#include "GameTestSupport.h"

#include "vesk/UI/UIElement.h"

#include "Win32/Win32TestSeams.h"
#include "Win32/Win32Window.h"

using namespace GameTest;

namespace
{
// Drives the drawn cursor through its life: construction hides the system pointer, Init finds the
// canvas element and starts hidden, and Update moves the element to the mouse while visible. The
// fixture writes and loads the canvas before any Init, since Init looks the element up there.
class GameCursorTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        myFolder.Write("CursorCanvas.canvas", R"({"uiElements":[{"type":"Image","name":"CursorImage",
            "size":[32,32],"data":{"tint":[1,0,0,1]}}],"renderOrder":[0]})");
        LoadCanvases();
        GameServices::myCursor = std::make_unique<GameCursor>();
    }
};

TEST_F(GameCursorTest, TheSystemPointerHidesWithTheCursorAndEachSceneStartsWithoutTheDrawnOne)
{
    // The fixture's cursor has already lowered the counter, so it must go before the starting
    // value is read.
    GameServices::myCursor.reset();
    const int pointerCount = Win32Test::GetCursorCounter();
    GameServices::myCursor = std::make_unique<GameCursor>();
    EXPECT_EQ(Win32Test::GetCursorCounter(), pointerCount - 1);
    GameCursor& cursor = *GameServices::myCursor;
    cursor.Init();
    ASSERT_NE(cursor.GetElement(), nullptr);
    EXPECT_FALSE(cursor.IsVisible());
    cursor.SetVisible(true);
    cursor.Init(); // the next scene
    EXPECT_FALSE(cursor.IsVisible());
    // A second Init must not lower the counter again; only construction does.
    EXPECT_EQ(Win32Test::GetCursorCounter(), pointerCount - 1);
}

TEST_F(GameCursorTest, FollowsTheMouseWhileVisible)
{
    GameCursor& cursor = *GameServices::myCursor;
    cursor.Init();
    ASSERT_NE(cursor.GetElement(), nullptr);
    cursor.SetVisible(true);

    Frame({{WM_MOUSEMOVE, 0, MAKELPARAM(100, 50)}});
    testing::internal::CaptureStdout();
    cursor.Update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "RES: { X: 1920 Y: 1080 }\n");
    // Canvas positions count from the centre with y upwards: 100 - 960 = -860 and 540 - 50 = 490.
    EXPECT_EQ(cursor.GetElement()->myCommon.myPosition, (Orv::Vector2<float>{-860.0f, 490.0f}));

    cursor.SetVisible(false);
    Frame({{WM_MOUSEMOVE, 0, MAKELPARAM(500, 500)}});
    testing::internal::CaptureStdout();
    cursor.Update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Had the hidden cursor followed the mouse to (500, 500), it would stand at (-460, 40).
    EXPECT_EQ(cursor.GetElement()->myCommon.myPosition, (Orv::Vector2<float>{-860.0f, 490.0f}));
}

TEST_F(GameCursorTest, WithoutItsCanvasDoesNothing)
{
    // An empty registry takes the place of the one holding the canvas, so Init reports the failure
    // and the later calls must add no output.
    GameServices::myCanvasRegistry = std::make_unique<Orv::CanvasRegistry>();
    GameCursor& cursor = *GameServices::myCursor;
    testing::internal::CaptureStdout();
    cursor.Init();
    cursor.SetVisible(true);
    cursor.Update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load canvas: CursorCanvas\n");
    EXPECT_EQ(cursor.GetElement(), nullptr);
}
} // namespace
