#include "vesk/engine/Engine.h"
#include "vesk/settings/Settings.h"

#include "Win32/PerformanceCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orv
{
namespace
{
// A windowless engine on the manual performance counter.
struct ManualClockEngine
{
    explicit ManualClockEngine(int64_t aFrequency)
    {
        SettingsTest::Reset();
        Win32Test::SetPerformanceFrequency(aFrequency);
        Win32Test::SetManualPerformanceCounter(true, 5000);
        myEngine = Engine::CreateForTesting();
    }
    ~ManualClockEngine()
    {
        Engine::DestroyForTesting();
        Win32Test::ResetPerformanceCounter();
        SettingsTest::Reset();
    }

    Engine* myEngine = nullptr;
};

struct Frame
{
    int64_t myAdvance; // counter ticks before the tick
    float myTimeScale; // set before the tick
    uint64_t myStep;   // expected step in 100-ns units
    float myDelta;
    float myTotal;
    float myUnscaledTotal;
};

struct ClockCase
{
    const char* myName;
    int64_t myFrequency;
    std::vector<Frame> myFrames;
};
} // namespace

TEST(EngineTimer, MeasuresFramesWithClampAndTimeScale)
{
    const ClockCase cases[] = {
        {"no time passes", 10'000'000, {{0, 1, 0, 0, 0, 0}}},
        {"a 60 Hz frame", 10'000'000, {{166'667, 1, 166'667, 0.0166667f, 0.0166667f, 0.0166667f}}},
        {"exactly the limit", 10'000'000, {{1'000'000, 1, 1'000'000, 0.1f, 0.1f, 0.1f}}},
        {"a long frame counts 0.1 s", 10'000'000, {{5'000'000, 1, 1'000'000, 0.1f, 0.1f, 0.1f}}},
        // max delta = 357954 counts, which is 999998 steps of 100 ns, not quite 0.1 s.
        {"an odd frequency", 3'579'545, {{3'579'545, 1, 999'998, 0.0999998f, 0.0999998f, 0.0999998f}}},
        {"a counter running backwards counts 0", 10'000'000, {{-100, 1, 0, 0, 0, 0}}},
        {"time scale 0 freezes the scaled clock",
         10'000'000,
         {{500'000, 1, 500'000, 0.05f, 0.05f, 0.05f}, {500'000, 0, 500'000, 0, 0.05f, 0.1f}}},
        {"time scale applies at the next tick",
         10'000'000,
         {{200'000, 1, 200'000, 0.02f, 0.02f, 0.02f},
          {200'000, 0.5f, 200'000, 0.01f, 0.03f, 0.04f},
          {400'000, 2, 400'000, 0.08f, 0.11f, 0.08f}}},
    };
    for (const ClockCase& c : cases)
    {
        SCOPED_TRACE(c.myName);
        ManualClockEngine clock(c.myFrequency);
        Engine& engine = *clock.myEngine;
        // The first frame sees 0.
        EXPECT_EQ(engine.GetDeltaTime(), 0.0f);
        EXPECT_EQ(engine.GetTimeScale(), 1.0f);
        for (const Frame& frame : c.myFrames)
        {
            engine.SetTimeScale(frame.myTimeScale);
            Win32Test::AdvancePerformanceCounter(frame.myAdvance);
            engine.TickTimer();
            EXPECT_EQ(engine.GetTimer().GetLastStep(), frame.myStep);
            EXPECT_NEAR(engine.GetDeltaTime(), frame.myDelta, 1e-6f);
            EXPECT_NEAR(engine.GetTotalTime(), frame.myTotal, 1e-6f);
            EXPECT_NEAR(engine.GetUnscaledDeltaTime(), static_cast<float>(frame.myStep) / 1e7f, 1e-6f);
            EXPECT_NEAR(engine.GetUnscaledTotalTime(), frame.myUnscaledTotal, 1e-6f);
        }
    }
}

TEST(EngineTimer, FirstTickMeasuresFromConstruction)
{
    ManualClockEngine clock(10'000'000);
    // Start-up work of 3 s between construction and the first frame's end counts as one clamped frame.
    Win32Test::AdvancePerformanceCounter(30'000'000);
    clock.myEngine->TickTimer();
    EXPECT_FLOAT_EQ(clock.myEngine->GetUnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(clock.myEngine->GetFPS(), 10.0f);

    // A timer on its own runs its step action once per tick.
    Timer timer;
    int steps = 0;
    Win32Test::AdvancePerformanceCounter(100);
    timer.Tick([&steps] { ++steps; });
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(timer.GetLastStep(), 100u);
    EXPECT_EQ(timer.GetMaxDelta(), 1'000'000);
}
} // namespace Orv
