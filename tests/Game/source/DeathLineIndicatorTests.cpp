// Tests of the death line indicator: the line below a landing and the markers' canvas heights.
#include "DeathLineIndicator.h"
#include "GameTestSupport.h"

#include "vesk/UI/UIElement.h"
#include "vesk/graphics/Camera.h"

using namespace GameTest;

namespace
{
const char* DEATH_LINE_CANVAS = R"({"uiElements":[
    {"type":"Image","name":"DeathlineLeft","anchor":[-1,0],"position":[40,123],"size":[32,8]},
    {"type":"Image","name":"DeathlineRight","anchor":[1,0],"position":[-40,123],"size":[32,8]}],
    "renderOrder":[0,1]})";

class DeathLineIndicatorTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The game camera as the services build it.
        GameServices::myCamera = std::make_unique<Orv::Camera>();
        GameServices::myCamera->SetPerspectiveProjection(90.0f, {1920.0f, 1080.0f}, 1500.0f, 5000.0f);
        GameServices::myCamera->GetTransform().SetTranslation({0.0f, -3000.0f, -2125.0f});
    }
};
} // namespace

TEST_F(DeathLineIndicatorTest, MarkersFollowTheLineOnScreen)
{
    myFolder.Write("DeathLineCanvas.canvas", DEATH_LINE_CANVAS);
    LoadCanvases();
    DeathLineIndicator indicator;
    indicator.Init({120.0f, -3000.0f}, 900.0f, 64.0f, 64.0f);
    EXPECT_EQ(indicator.GetLine(), Orv::Vector2f(120.0f, -3900.0f));
    ASSERT_NE(indicator.GetLeftMarker(), nullptr);
    ASSERT_NE(indicator.GetRightMarker(), nullptr);

    struct Case
    {
        float myLineY;
        float myExpectedY;
    };
    // The camera sits at -3000: a line at its height maps to the canvas centre, far ones to the clamp.
    const Case cases[] = {{-3000.0f, 0.0f}, {-900000.0f, -960.0f}, {900000.0f, 960.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myLineY);
        indicator.SetLine({0.0f, c.myLineY}, 0.0f);
        indicator.Render();
        EXPECT_NEAR(indicator.GetLeftMarker()->myCommon.myPosition.y, c.myExpectedY, 1e-3f);
        EXPECT_NEAR(indicator.GetRightMarker()->myCommon.myPosition.y, c.myExpectedY, 1e-3f);
        // Only the height moves.
        EXPECT_EQ(indicator.GetLeftMarker()->myCommon.myPosition.x, 40.0f);
        EXPECT_EQ(indicator.GetRightMarker()->myCommon.myPosition.x, -40.0f);
    }

    // A line a little below the camera sits below the centre, inside the clamp.
    indicator.SetLine({0.0f, -3100.0f}, 0.0f);
    indicator.Render();
    const float below = indicator.GetLeftMarker()->myCommon.myPosition.y;
    EXPECT_LT(below, 0.0f);
    EXPECT_GT(below, -960.0f);
}

TEST_F(DeathLineIndicatorTest, MissingCanvasOrMarkersAreSkipped)
{
    myFolder.Write("DeathLineCanvas.canvas", R"({"uiElements":[
        {"type":"Image","name":"DeathlineLeft","position":[0,5]}],"renderOrder":[0]})");
    LoadCanvases();
    DeathLineIndicator partial;
    partial.Init({0.0f, 0.0f}, 10.0f, 1.0f, 1.0f);
    ASSERT_NE(partial.GetLeftMarker(), nullptr);
    EXPECT_EQ(partial.GetRightMarker(), nullptr);
    // The marker that is there still follows the line: 2990 above the camera clamps it to the top.
    partial.Render();
    EXPECT_EQ(partial.GetLeftMarker()->myCommon.myPosition.y, 960.0f);

    GameServices::myCanvasRegistry = std::make_unique<Orv::CanvasRegistry>();
    testing::internal::CaptureStdout();
    DeathLineIndicator missing;
    missing.Init({0.0f, 0.0f}, 10.0f, 1.0f, 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load canvas: DeathLineCanvas\n");
    // Rendering without the canvas changes nothing.
    missing.Render();
    EXPECT_EQ(missing.GetLeftMarker(), nullptr);
    EXPECT_EQ(missing.GetRightMarker(), nullptr);
    EXPECT_EQ(missing.GetLine(), Orv::Vector2f(0.0f, -10.0f));
}
