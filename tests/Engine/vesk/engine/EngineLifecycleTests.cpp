// Engine start-up, frames and shutdown on a real (hidden) window and device, headless.
#include "vesk/engine/Engine.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/FileWatcher.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/model/ModelFactory.h"
#include "vesk/settings/Settings.h"
#include "vesk/text/Text.h"

#include "D3D11/D3D11TestSeams.h"
#include "Win32/PerformanceCounter.h"
#include "Win32/Win32Messages.h"
#include "Win32/Win32TestSeams.h"
#include "Win32/Win32Window.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace Orv;

constexpr unsigned int WIDTH = 320;
constexpr unsigned int HEIGHT = 240;

class EngineLifecycle : public testing::Test
{
protected:
    void SetUp() override
    {
        Win32Test::Reset();
        D3D11Test::ResetAll();
        SettingsTest::Reset();
        SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", ORV_GENERATED_DIR "/game",
                                    ORV_GENERATED_DIR "/cooked");
        // The parameters are filled in after the resets, so that no reset can undo them, and
        // before Start, which gives the engine its own copy.
        EngineCreateParameters& parameters = GetEngineCreateParameters();
        parameters.myWindowSize = {WIDTH, HEIGHT};
        parameters.myRenderSize = {WIDTH, HEIGHT};
        parameters.myClearColor = {0.5f, 0.5f, 0.5f, 1.f};
        // Returning 0 leaves the message to the window handler, so the hook only observes. It
        // captures the fixture, which is why TearDown has to take it out of the shared record
        // again.
        parameters.myWindowProcCallback = [this](HWND, UINT aMessage, WPARAM, LPARAM) -> LRESULT {
            mySawDestroy |= aMessage == WM_DESTROY;
            return 0;
        };
    }
    void TearDown() override
    {
        Engine::Shutdown();
        GetEngineCreateParameters().myWindowProcCallback = nullptr;
        // Each case starts from empty shader caches, as a fresh process would.
        DX11::ReleaseShaderCaches();
        D3D11Test::ResetAll();
        Win32Test::Reset();
    }

    // Sticky: once WM_DESTROY has been seen it stays true until a test clears it.
    bool mySawDestroy = false;
};

TEST_F(EngineLifecycle, StartsOnceRunsFramesAndStartsAgainAfterShutdown)
{
    ASSERT_TRUE(Engine::Start());
    Engine* engine = Engine::GetInstance();
    ASSERT_NE(engine, nullptr);
    // A second Start is refused and must leave the running engine as it is.
    EXPECT_FALSE(Engine::Start());
    EXPECT_EQ(Engine::GetInstance(), engine);
    ASSERT_NE(engine->GetGraphicsEngine(), nullptr);
    EXPECT_TRUE(engine->GetGraphicsEngine()->GetSpriteDrawer().IsLoaded());
    ASSERT_NE(engine->GetTextService(), nullptr);
    EXPECT_FLOAT_EQ(engine->GetTimeScale(), 1.f);
    EXPECT_EQ(engine->GetRenderSize(), (Vector2<unsigned int>{WIDTH, HEIGHT}));

    // A frame clears to the clear colour (0.5 sRGB reads back as 128) and counts its draws for the next one.
    ASSERT_TRUE(engine->BeginFrame());
    const std::vector<uint8_t> frame = D3D11Test::ReadBackBuffer(DX11::SwapChain);
    ASSERT_FALSE(frame.empty());
    // 0.5 x 255 is 127.5, so a tolerance of 1 allows for either rounding.
    EXPECT_NEAR(frame[0], 128, 1);
    Sprite2DInstanceData sprite;
    SpriteSharedData shared;
    for (int i = 0; i < 3; ++i)
    {
        // Each scope closes before the next one opens, so the three sprites go out as three
        // batches and count as three draws instead of one.
        SpriteBatchScope scope;
        engine->GetGraphicsEngine()->GetSpriteDrawer().BeginBatch(scope, shared);
        scope.Draw(sprite);
    }
    engine->EndFrame();
    ASSERT_TRUE(engine->BeginFrame());
    // The count is read in the next frame, because BeginFrame is what turns the finished frame's
    // draws into the reported number.
    EXPECT_EQ(engine->GetDrawCallCount(), 3u);
    engine->EndFrame();

    // This text lives to the end of the test, so it outlasts the engine it was made under and is
    // destroyed while the second engine is running.
    Text heldPastShutdown("Text/arial.ttf", 20, 0);
    EXPECT_TRUE(heldPastShutdown.GetFont());
    Engine::Shutdown();
    EXPECT_EQ(Engine::GetInstance(), nullptr);

    ASSERT_TRUE(Engine::Start());
    ASSERT_TRUE(Engine::GetInstance()->BeginFrame());
    Engine::GetInstance()->EndFrame();
}

TEST_F(EngineLifecycle, FailedStartsReportFalseAndDestroyTheWindow)
{
    Orv::Test::TempFolder cooked;
    const std::filesystem::path shaders = std::filesystem::path(ORV_GENERATED_DIR) / "cooked" / "shaders";
    // Fills the temporary folder with all the cooked shaders but one and makes it the cooked path.
    // The missing shader is named by its stem, without the extension.
    const auto cookedWithout = [&](const char* aMissing) {
        std::filesystem::create_directories(cooked.GetPath() / "shaders");
        for (const auto& entry : std::filesystem::directory_iterator(shaders))
        {
            const auto target = cooked.GetPath() / "shaders" / entry.path().filename();
            // The folder is reused between cases. Removing the target first lets copy_file
            // succeed, as it refuses an existing file, and also clears a shader that an earlier
            // case copied but this one must miss.
            std::filesystem::remove(target);
            if (entry.path().stem() != aMissing)
            {
                std::filesystem::copy_file(entry.path(), target);
            }
        }
        SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", ORV_GENERATED_DIR "/game", cooked.GetPath().string());
    };

    struct Case
    {
        const char* name;
        std::function<void()> inject;
        bool started;
        bool windowMade;
        bool spriteDrawerLoaded;
    };
    // Each case fails a later or different step. Without the window nothing else is made; without
    // the device the window is already there and has to be given up; a missing pixelate effect
    // still fails the start after the sprite drawer has loaded. A missing sprite shader does not
    // fail it: the engine runs with an unloaded drawer.
    const std::vector<Case> cases = {
        {"window creation fails", [] { Win32Test::FailNext(Win32Test::Failure::CreateWindow); }, false, false, false},
        {"device creation fails", [] { D3D11Test::FailCall(D3D11Test::Call::CreateDevice); }, false, true, false},
        {"pixelate effect missing", [&] { cookedWithout("PostprocessPixelate_PS"); }, false, true, true},
        {"sprite vertex shader missing", [&] { cookedWithout("instanced_sprite_shader_VS"); }, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The Shutdown of a case before may have destroyed a window, which must not count for this
        // one.
        mySawDestroy = false;
        c.inject();
        EXPECT_EQ(Engine::Start(), c.started);
        // A failed Start still leaves an instance behind, which can be queried until Shutdown
        // removes it.
        ASSERT_NE(Engine::GetInstance(), nullptr);
        // Without a window the start stops before the device: no device is asked for.
        EXPECT_EQ(Engine::GetInstance()->GetDX11() != nullptr, c.windowMade);
        EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::CreateDevice) > 0, c.windowMade);
        // A window that was made and then given up is destroyed.
        EXPECT_EQ(mySawDestroy, c.windowMade && !c.started);
        EXPECT_EQ(Win32Test::LiveWindowCount(), c.started ? 1 : 0);
        GraphicsEngine* graphics = Engine::GetInstance()->GetGraphicsEngine();
        // A start that stops early may have no graphics engine or no sprite drawer, so the loaded
        // state is compared only where there is one.
        if (graphics && graphics->FindSpriteDrawer())
        {
            EXPECT_EQ(graphics->FindSpriteDrawer()->IsLoaded(), c.spriteDrawerLoaded);
        }
        // Shutdown after a failed start is safe and lets the next case start afresh.
        Engine::Shutdown();
        // Repeats the fixture's clean-up between cases. Emptied caches keep a shader of one case
        // from standing in for the file the next leaves out, and the full cooked path replaces the
        // reduced folder.
        DX11::ReleaseShaderCaches();
        D3D11Test::ResetAll();
        Win32Test::Reset();
        SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", ORV_GENERATED_DIR "/game",
                                    ORV_GENERATED_DIR "/cooked");
    }
}

TEST_F(EngineLifecycle, QuitEndsTheFrameLoopAtOnceAndForGood)
{
    ASSERT_TRUE(Engine::Start());
    Engine* engine = Engine::GetInstance();
    PostQuitMessage(0);
    // The count is taken before the frame, so an unchanged number shows that BeginFrame gave up
    // before clearing.
    const uint64_t clears = D3D11Test::GetCallCount(D3D11Test::Call::ClearRenderTargetView);
    EXPECT_FALSE(engine->BeginFrame());
    EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::ClearRenderTargetView), clears);
    EXPECT_TRUE(engine->ShouldQuit());
    // The WM_QUIT message was already taken from the queue by the first call, so this refusal
    // rests on the engine remembering it.
    EXPECT_FALSE(engine->BeginFrame());
}

TEST_F(EngineLifecycle, FrameClockFollowsThePerformanceCounter)
{
    // The counter is set before Start because the timer measures from the engine's construction.
    // At 1000 counts a second, 20 counts are 0.02 s; 500 would be 0.5 s but count as 0.1 s, so the
    // total is 0.12 s.
    Win32Test::SetManualPerformanceCounter(true, 1000);
    Win32Test::SetPerformanceFrequency(1000);
    ASSERT_TRUE(Engine::Start());
    Engine* engine = Engine::GetInstance();
    ASSERT_TRUE(engine->BeginFrame());
    Win32Test::AdvancePerformanceCounter(20);
    engine->EndFrame();
    EXPECT_NEAR(engine->GetDeltaTime(), 0.02f, 1e-6f);
    ASSERT_TRUE(engine->BeginFrame());
    Win32Test::AdvancePerformanceCounter(500); // clamped to 0.1 s
    engine->EndFrame();
    EXPECT_NEAR(engine->GetUnscaledTotalTime(), 0.12f, 1e-6f);
    Win32Test::ResetPerformanceCounter();
}

TEST_F(EngineLifecycle, ResizeFollowsTheWindowAfterPresentAndSurvivesAFailedBuffer)
{
    ASSERT_TRUE(Engine::Start());
    Engine* engine = Engine::GetInstance();
    HWND window = *engine->GetHWND();
    ASSERT_TRUE(engine->BeginFrame());
    Win32Test::SimulateUserResize(window, 400, 300);
    EXPECT_TRUE(engine->IsResizePending());
    // Taken after the resize was requested: the request alone presents nothing, and EndFrame still
    // presents the frame once before it changes the size.
    const uint64_t presents = D3D11Test::GetCallCount(D3D11Test::Call::Present);
    engine->EndFrame();
    EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::Present), presents + 1);
    EXPECT_EQ(engine->GetRenderSize(), (Vector2<unsigned int>{400, 300}));
    EXPECT_FALSE(engine->IsResizePending());

    // A swap chain buffer that cannot be had leaves no target: nothing is bound, and the next frame retries.
    ASSERT_TRUE(engine->BeginFrame());
    Win32Test::SimulateUserResize(window, 360, 200);
    D3D11Test::FailCall(D3D11Test::Call::GetBuffer);
    engine->EndFrame();
    EXPECT_TRUE(engine->IsResizePending());
    engine->BeginFrame();
    engine->EndFrame();
    EXPECT_FALSE(engine->IsResizePending());
    EXPECT_EQ(engine->GetRenderSize(), (Vector2<unsigned int>{360, 200}));
}
TEST_F(EngineLifecycle, AResizeInTheMiddleOfAFrameBindsTheFrameStatesAgain)
{
    ASSERT_TRUE(Engine::Start());
    Engine* engine = Engine::GetInstance();
    ASSERT_TRUE(engine->BeginFrame());
    // Forces the frame states onto the context, so that the check after the switch compares with
    // buffers known to have been bound.
    engine->GetGraphicsEngine()->GetGraphicsStateStack().UpdateGpuStates(true);
    ASSERT_NE(D3D11Test::GetPipeline(DX11::Context).myVSConstantBuffers[0], nullptr);

    // Switching to fullscreen resizes the swap chain at once, which clears the context's state.
    engine->SetFullscreen(true);
    const D3D11Test::PipelineSnapshot pipeline = D3D11Test::GetPipeline(DX11::Context);
    EXPECT_NE(pipeline.myVSConstantBuffers[0], nullptr);
    EXPECT_NE(pipeline.myPSConstantBuffers[0], nullptr);
    EXPECT_NE(pipeline.myBlendState, nullptr);
    engine->EndFrame();
}

TEST_F(EngineLifecycle, ShutdownDeletesTheModelFactoryFirstWithOrWithoutAnEngine)
{
    // GetInstance creates the factory when there is none, while FindInstance only looks. The first
    // half therefore has a factory to delete without any engine.
    ModelFactory::GetInstance();
    Engine::Shutdown();
    EXPECT_EQ(ModelFactory::FindInstance(), nullptr);

    // A watch callback dies with the file watcher, the first of the engine's members to go: by then the factory
    // is gone.
    struct Probe
    {
        // Runs when the last owner lets go and records whether the factory was already deleted at
        // that moment.
        ~Probe() { *myFactoryGone = ModelFactory::FindInstance() == nullptr; }
        bool* myFactoryGone = nullptr;
    };
    bool factoryGone = false;
    // Set before Start, since the engine reads its own copy of the features and Watch refuses
    // while this one is off.
    GetEngineCreateParameters().myDebugFeatures |= ToBits(DebugFeature::Filewatcher);
    ASSERT_TRUE(Engine::Start());
    ASSERT_NE(ModelFactory::GetInstance(), nullptr);
    Orv::Test::TempFolder folder;
    auto probe = std::make_shared<Probe>();
    probe->myFactoryGone = &factoryGone;
    ASSERT_TRUE(Engine::GetInstance()->GetFileWatcher()->Watch(folder.Write("Watched.txt", "x").string(), [probe] {}));
    // Leaves the watch callback as the probe's only owner, so the probe is destroyed with the
    // callback during Shutdown and not at the end of the test.
    probe.reset();
    Engine::Shutdown();
    EXPECT_TRUE(factoryGone);
}

TEST_F(EngineLifecycle, ShutdownReleasesTheCachedShadersWithTheDevice)
{
    ASSERT_TRUE(Engine::Start());
    // Asking for the shader makes sure that the cache holds a device object. The live count is
    // read before TearDown empties the caches, so Shutdown itself must have released it.
    ASSERT_NE(DX11::GetVertexShader("shaders/instanced_sprite_shader_VS"), nullptr);
    Engine::Shutdown();
    EXPECT_EQ(D3D11Test::GetLiveObjectCount(), 0u);
}
} // namespace
