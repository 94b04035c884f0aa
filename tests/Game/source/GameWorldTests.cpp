// The game world's frame on a windowless engine with a real device: canvases stay undrawn in the first frame,
// and the clear colour follows the camera height only in the main level.
#include "GameTestSupport.h"
#include "GraphicsSuite.h"

#include "AudioManager.h"
#include "Canvas.h"
#include "GameWorld.h"
#include "YLevelColors.h"

#include "support/GraphicsTestEngine.h"
#include "vesk/UI/UIElementKinds.h"
#include "vesk/audio/AudioEngine.h"
#include "vesk/graphics/Camera.h"

#include <filesystem>

using namespace GameTest;
using Orv::Test::GraphicsTestEngine;

namespace
{
// These tests draw whole frames through GameWorld and judge them by one pixel read back from the
// device. The fixture fills the service slots by hand, writes a small canvas and a two-stop colour
// table into the temporary folder, then runs Init on a scene name. From there the tests call
// Render through RenderCentre, and only the key test calls Update. The world's first-frame flag is
// shared state: the first Render uses it up, so tests that look at canvases spend one frame before
// measuring.
class GameWorldTest : public GraphicsSuite<GameFixture>
{
protected:
    void SetUp() override
    {
        GraphicsSuite::SetUp();
        // The box spans the full canvas so that the centre pixel must hit it, and its pure red
        // cannot be mistaken for the black clear.
        myFolder.Write("Overlay.canvas", R"({"uiElements":[{"type":"Image","name":"Box","size":[1920,1080],
            "scaleUniformly":false,"data":{"tint":[1,0,0,1],"sceneReference":"Sprites/T_White.dds"}}],
            "renderOrder":[0]})");
        // This has to be on disk before the YLevelColors slot is made below from its path.
        myFolder.Write("YLevelColors.json", R"({"Colors":{"Background":[
            {"YLevel":-1000.0,"Color":[1.0,0.0,0.0,1.0]},{"YLevel":1000.0,"Color":[0.0,0.0,1.0,1.0]}]}})");
        GameServices::mySceneHandler = std::make_unique<SceneHandler>();
        // The camera keeps its default place; the clear-colour test counts on that being height 0.
        GameServices::myCamera = std::make_unique<Orv::Camera>();
        GameServices::myYLevelColors = std::make_unique<YLevelColors>(myFolder.GetPath() / "YLevelColors.json");
        GameServices::myCanvasRegistry = std::make_unique<Orv::CanvasRegistry>();
        GameServices::myCursor = std::make_unique<GameCursor>();
        AudioManager::ResetForTests();
        char program[] = "Plunge";
        // Any name but the main level's will do here, as the clear-colour test needs to start
        // outside it.
        char scene[] = "Empty.kvs";
        char* argv[] = {program, scene, nullptr};
        testing::internal::CaptureStdout();
        myWorld.Init(argv);
        testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        AudioManager::ResetForTests();
        Orv::AudioEngine::ResetForTests();
        GameFixture::TearDown();
    }

    // Clears to aClear, draws the world once and returns the centre pixel as red, green, blue,
    // alpha from 0 to 255. The clear passed here is separate from the engine's own clear colour.
    // Each call counts as a frame for the world.
    std::array<int, 4> RenderCentre(const Orv::Color& aClear = {0.0f, 0.0f, 0.0f, 1.0f})
    {
        GraphicsTestEngine::BeginFrame(aClear);
        myWorld.Render();
        return GraphicsTestEngine::PixelFromBottom(GraphicsTestEngine::ReadFrame(), GraphicsTestEngine::WIDTH / 2,
                                                   GraphicsTestEngine::HEIGHT / 2);
    }

    // As a member it is built before SetUp and destroyed after TearDown, when the service slots
    // are already emptied.
    GameWorld myWorld;
};

TEST_F(GameWorldTest, CanvasesShowFromTheSecondFrame)
{
    EXPECT_EQ(GameServices::mySceneHandler->GetCurrentSceneName(), "Empty.kvs");
    // The world is never handed this canvas: loading it is enough for Render to draw it. Being a
    // local, it is gone before TearDown destroys the registry.
    Canvas overlay;
    overlay.Load(Orv::StringRegistry::RegisterOrGetString("Overlay"), *GameServices::myCanvasRegistry);
    ASSERT_TRUE(myWorld.IsFirstFrame());
    EXPECT_EQ(RenderCentre()[0], 0);
    EXPECT_FALSE(myWorld.IsFirstFrame());
    const std::array<int, 4> second = RenderCentre();
    EXPECT_EQ(second[0], 255);
    EXPECT_EQ(second[2], 0);
}

TEST_F(GameWorldTest, TransitionImageDarkensTheFrameByItsAlpha)
{
    myFolder.Write("SceneTransitionCanvas.canvas", R"({"uiElements":[{"type":"Image","name":"SceneTransitionImage",
        "size":[1920,1080],"scaleUniformly":false,"renderOrder":1000,"data":{"sceneReference":"Sprites/T_White.dds"}}],
        "renderOrder":[0]})");
    // The canvas was written after SetUp, so a new registry reads the folder again. The image is
    // fetched only after this and the scene load.
    GameServices::myCanvasRegistry = std::make_unique<Orv::CanvasRegistry>();
    GameServices::myCanvasRegistry->LoadAllCanvases(myFolder.GetPath().string());
    GameServices::mySceneHandler->LoadScene("Empty.kvs");
    Orv::UIImage* image = GameServices::mySceneHandler->GetTransitionImage();
    ASSERT_NE(image, nullptr);
    const Orv::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    RenderCentre(white); // the first frame draws no canvas

    // Inclusive bounds for the red channel. A black tint over white leaves 1 - alpha of the light:
    // 1 at alpha 0, 0 at alpha 1.
    struct Case
    {
        float myAlpha;
        int myLow;
        int myHigh;
    };
    // The back buffer is sRGB: blending half-way in linear space reads back near 188.
    for (const Case& c : {Case{0.0f, 254, 255}, Case{0.5f, 180, 195}, Case{1.0f, 0, 1}})
    {
        image->myTint = Orv::Color(0.0f, 0.0f, 0.0f, c.myAlpha);
        const std::array<int, 4> pixel = RenderCentre(white);
        EXPECT_GE(pixel[0], c.myLow) << c.myAlpha;
        EXPECT_LE(pixel[0], c.myHigh) << c.myAlpha;
    }
}

TEST_F(GameWorldTest, CanvasesDrawOnlyTheElementsTheirRenderOrderLists)
{
    // Green would cover red, but only red is listed; index 7 lies outside the canvas and is passed over.
    myFolder.Write("Layers.canvas", R"({"uiElements":[
        {"type":"Image","name":"Red","size":[1920,1080],"scaleUniformly":false,"renderOrder":1,
         "data":{"tint":[1,0,0,1],"sceneReference":"Sprites/T_White.dds"}},
        {"type":"Image","name":"Green","size":[1920,1080],"scaleUniformly":false,"renderOrder":2,
         "data":{"tint":[0,1,0,1],"sceneReference":"Sprites/T_White.dds"}}],
        "renderOrder":[0,7]})");
    GameServices::myCanvasRegistry = std::make_unique<Orv::CanvasRegistry>();
    GameServices::myCanvasRegistry->LoadAllCanvases(myFolder.GetPath().string());
    Canvas layers;
    layers.Load(Orv::StringRegistry::RegisterOrGetString("Layers"), *GameServices::myCanvasRegistry);
    RenderCentre(); // the first frame draws no canvas
    // Exact equality holds because 0 and 255 come through the sRGB conversion unchanged.
    EXPECT_EQ(RenderCentre(), (std::array<int, 4>{255, 0, 0, 255}));

    // Hiding the canvas brings the clear back, which shows the red came from it.
    layers.SetHidden(true);
    EXPECT_EQ(RenderCentre(), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(GameWorldTest, ClearColourFollowsTheHeightOnlyInTheMainLevel)
{
    Orv::Engine* engine = Orv::Engine::GetInstance();
    const Orv::Color start{0.25f, 0.25f, 0.25f, 1.0f};
    engine->SetClearColor(start);
    RenderCentre();
    EXPECT_EQ(engine->GetCreateParameters().myClearColor.r, start.r);

    // No Update runs between this request and the frame, so Render alone must set the engine's
    // colour.
    GameServices::mySceneHandler->ChangeScene("MainGame.kvs");
    RenderCentre();
    // The camera is at height 0, half-way between opaque red at -1000 and opaque blue at 1000. Their dot product
    // is 1 (the alphas), so the two blend linearly: half of each.
    const Orv::Color set = engine->GetCreateParameters().myClearColor;
    EXPECT_FLOAT_EQ(set.r, 0.5f);
    EXPECT_FLOAT_EQ(set.g, 0.0f);
    EXPECT_FLOAT_EQ(set.b, 0.5f);
    EXPECT_FLOAT_EQ(set.a, 1.0f);
}

TEST_F(GameWorldTest, FunctionKeysFlipTheRenderModeBits)
{
    GameServices::myRenderMode = 2;
    testing::internal::CaptureStdout();
    Frame({{WM_KEYDOWN, 112, 0}});
    myWorld.Update(1.0f / 64.0f);
    // The first key is released as the second goes down, so each Update sees one new press.
    Frame({{WM_KEYUP, 112, 0}, {WM_KEYDOWN, 113, 0}});
    myWorld.Update(1.0f / 64.0f);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Toggled render mode: Tiles\nToggled render mode: Art\n"),
              std::string::npos);
    // From 2 (art), the first key adds the tiles bit for 3 and the second removes the art bit for
    // 1. This also catches an extra toggle that the text search would let through.
    EXPECT_EQ(GameServices::myRenderMode, 1);
}
} // namespace
