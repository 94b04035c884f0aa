/*
 * Checks the engine object without a window or device, built by CreateForTesting instead of Start.
 * Construction copies the shared parameter record, so each test edits the record first, then
 * creates the engine, and reads back what the copy holds. EngineScope restores the shared settings
 * around each test, because the record, the single engine instance and the draw counters outlive a
 * test body. The draw counters are free functions that an engine merely reports.
 */
#include "vesk/engine/Engine.h"
#include "vesk/engine/EngineCallbacks.h"
#include "vesk/settings/Settings.h"

#include "Win32/Win32TestSeams.h"

#include <gtest/gtest.h>

namespace Orv
{
namespace
{
// Declared before the engine is made, so its destructor removes the engine even when an assertion
// leaves the test early. The engine goes before the settings and the screen size are put back.
struct EngineScope
{
    EngineScope() { SettingsTest::Reset(); }
    ~EngineScope()
    {
        Engine::DestroyForTesting();
        SettingsTest::Reset();
        Win32Test::SetScreenSize(0, 0);
    }
};
} // namespace

TEST(Engine, ConstructionCopiesTheStartParameters)
{
    EngineScope scope;
    EngineCreateParameters& record = GetEngineCreateParameters();
    record.myRenderSize = {800, 600};
    int calls = 0;
    record.myThirdCallback = [&calls] { ++calls; };

    ASSERT_EQ(Engine::GetInstance(), nullptr);
    Engine* engine = Engine::CreateForTesting();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(Engine::GetInstance(), engine);
    EXPECT_EQ(Engine::CreateForTesting(), nullptr);

    // The engine works on its copy: later edits of the record reach no engine.
    record.myRenderSize = {1, 1};
    EXPECT_EQ(engine->GetRenderSize(), Vector2ui(800, 600));
    // The separation holds both ways: a change made through the engine stays out of the record.
    engine->SetClearColor({0, 0, 0, 1});
    EXPECT_EQ(engine->GetCreateParameters().myClearColor, Color(0, 0, 0, 1));
    EXPECT_NE(record.myClearColor, Color(0, 0, 0, 1));

    // Only the callbacks that are set are collected.
    ASSERT_NE(engine->GetCallbacks(), nullptr);
    EXPECT_TRUE(engine->GetCallbacks()->mySecondCallbacks.empty());
    ASSERT_EQ(engine->GetCallbacks()->myThirdCallbacks.size(), 1u);
    engine->GetCallbacks()->myThirdCallbacks[0]();
    EXPECT_EQ(calls, 1);

    EXPECT_EQ(engine->GetTextureManager(), nullptr);
    EXPECT_EQ(engine->GetHWND(), nullptr);
    EXPECT_FALSE(engine->IsResizePending());
    engine->SetResizePending();
    EXPECT_TRUE(engine->IsResizePending());

    Engine::DestroyForTesting();
    EXPECT_EQ(Engine::GetInstance(), nullptr);
}

TEST(Engine, FullscreenOrMaximizedStartsTakeTheScreenSize)
{
    for (const bool fullscreen : {true, false})
    {
        EngineScope scope;
        // Set before creation, because the constructor is what replaces both the window size and
        // the render size.
        Win32Test::SetScreenSize(1600, 900);
        GetEngineCreateParameters().myStartInFullscreen = fullscreen;
        GetEngineCreateParameters().myStartMaximized = !fullscreen;
        Engine* engine = Engine::CreateForTesting();
        EXPECT_EQ(engine->GetRenderSize(), Vector2ui(1600, 900));
        EXPECT_EQ(engine->GetCreateParameters().myWindowSize, Vector2ui(1600, 900));
        // Fullscreen is what SetFullscreen last set, not the start flag.
        EXPECT_FALSE(engine->IsFullscreen());
    }
}

TEST(Engine, FullscreenOnAnEngineWithoutAWindowIsOnlyRecorded)
{
    EngineScope scope;
    Engine* engine = Engine::CreateForTesting();
    engine->SetFullscreen(true);
    EXPECT_TRUE(engine->IsFullscreen());
    EXPECT_FALSE(engine->IsResizePending());
    engine->SetFullscreen(false);
    EXPECT_FALSE(engine->IsFullscreen());
}

TEST(Engine, IsDebugFeatureOn)
{
    EngineScope scope;
    // With no engine there is no copy to read, so even All is off.
    EXPECT_FALSE(Engine::IsDebugFeatureOn(DebugFeature::All));

    struct Case
    {
        uint32_t myFeatures;
        DebugFeature myAsked;
        bool myExpected;
    };
    // One shared bit is enough: 32 answers true for All and false for Fps, and 510 lacks just the
    // lowest bit, which is Fps. None shares no bit with anything, so 32 gives false, but the full
    // set 511 answers true even for None.
    const Case cases[] = {
        {511, DebugFeature::Fps, true},        {511, DebugFeature::None, true}, {32, DebugFeature::Filewatcher, true},
        {32, DebugFeature::Fps, false},        {32, DebugFeature::All, true},   {32, DebugFeature::None, false},
        {0, DebugFeature::Filewatcher, false}, {510, DebugFeature::Fps, false},
    };
    for (const Case& c : cases)
    {
        GetEngineCreateParameters().myDebugFeatures = c.myFeatures;
        Engine::CreateForTesting();
        // The engine reads its own copy.
        GetEngineCreateParameters().myDebugFeatures = 0;
        EXPECT_EQ(Engine::IsDebugFeatureOn(c.myAsked), c.myExpected) << c.myFeatures << " asked " << ToBits(c.myAsked);
        Engine::DestroyForTesting();
    }
}

TEST(Engine, DrawCallCountLagsOneFrame)
{
    // The counters are shared by the whole process. The first latch moves whatever earlier tests
    // counted into the previous frame, and the second replaces that with 0.
    LatchDrawCallCount();
    LatchDrawCallCount();
    EXPECT_EQ(GetPreviousFrameDrawCallCount(), 0u);
    for (int i = 0; i < 3; ++i)
    {
        CountDrawCall();
    }
    EXPECT_EQ(GetDrawCallCounter(), 3u);
    LatchDrawCallCount();
    EXPECT_EQ(GetPreviousFrameDrawCallCount(), 3u);
    EXPECT_EQ(GetDrawCallCounter(), 0u);

    EngineScope scope;
    Engine* engine = Engine::CreateForTesting();
    // The engine is created after the latch and still reports 3, as the count does not belong to
    // it.
    EXPECT_EQ(engine->GetDrawCallCount(), 3u);
}
} // namespace Orv
