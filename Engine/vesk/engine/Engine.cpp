// The engine's construction, the published instance, the frame clock and the draw-call counter.
#include "vesk/engine/Engine.h"

#include "vesk/engine/EngineCallbacks.h"
#include "vesk/settings/Settings.h"

#include "Win32/Win32Window.h"

#include <atomic>

namespace Orv
{
namespace
{
// constinit: valid before any static constructor runs and after every static destructor.
constinit Engine* gInstance = nullptr;
// Relaxed order is enough for these three: each is a tally on its own, and no other data is
// published through them.
constinit std::atomic<uint32_t> gDrawCallCounter{0};
constinit std::atomic<uint32_t> gPreviousFrameDrawCalls{0};
constinit std::atomic<uint64_t> gDrawCallTotal{0};
} // namespace

Engine::Engine() : myParameters(GetEngineCreateParameters())
{
    // Either flag overrides both configured sizes with the primary screen's, in the engine's copy
    // only. It has to happen before Init, which creates the window from these sizes.
    if (myParameters.myStartInFullscreen || myParameters.myStartMaximized)
    {
        const Vector2<uint32_t> screen{static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)),
                                       static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN))};
        myParameters.myWindowSize = screen;
        myParameters.myRenderSize = screen;
    }
    myCallbacks = new EngineCallbacks;
    myCallbacks->Append(myParameters);
}

Engine* Engine::GetInstance()
{
    return gInstance;
}

void Engine::Publish(Engine* aEngine)
{
    gInstance = aEngine;
}

void Engine::TickTimer()
{
    // Tick stores the new clamped step before it runs the lambda, so AdvanceTime reads this
    // frame's step, not the last one.
    myTimer.Tick([this] { AdvanceTime(); });
}

void Engine::AdvanceTime()
{
    // Divided in double, then narrowed: 166,667 ticks become about 0.0166667 s.
    const float step =
        static_cast<float>(static_cast<double>(myTimer.GetLastStep()) / static_cast<double>(Timer::TICKS_PER_SECOND));
    myDeltaTime = step * myTimeScale;
    // Adds scaled steps instead of scaling a total, so a new time scale never rewrites time
    // already passed.
    myTotalTime += step * myTimeScale;
    myUnscaledDeltaTime = step;
    myUnscaledTotalTime += step;
}

uint32_t Engine::GetDrawCallCount() const
{
    return GetPreviousFrameDrawCallCount();
}

bool Engine::IsDebugFeatureOn(DebugFeature aFeature)
{
    const Engine* engine = GetInstance();
    if (engine == nullptr)
    {
        return false;
    }
    const uint32_t features = engine->myParameters.myDebugFeatures;
    const uint32_t all = ToBits(DebugFeature::All);
    // A single missing bit fails the first test, and then only an overlap with aFeature counts.
    return (features & all) == all || (features & ToBits(aFeature)) != 0;
}

Engine* Engine::CreateForTesting()
{
    if (gInstance != nullptr)
    {
        return nullptr;
    }
    Publish(new Engine);
    return gInstance;
}

void Engine::DestroyForTesting()
{
    if (gInstance == nullptr)
    {
        return;
    }
    // The destructor is defaulted and the member is a raw pointer, so deleting the engine alone
    // would leak the callbacks.
    delete gInstance->myCallbacks;
    delete gInstance;
    Publish(nullptr);
}

void CountDrawCall()
{
    gDrawCallCounter.fetch_add(1, std::memory_order_relaxed);
    gDrawCallTotal.fetch_add(1, std::memory_order_relaxed);
}

void CountEmptyDrawCall()
{
    gDrawCallCounter.fetch_add(1, std::memory_order_relaxed);
}

uint32_t GetDrawCallCounter()
{
    return gDrawCallCounter.load(std::memory_order_relaxed);
}

void LatchDrawCallCount()
{
    // The exchange reads and zeroes in one step, so a draw counted meanwhile on another thread
    // lands in this frame or the next; a separate load and store could lose it.
    gPreviousFrameDrawCalls.store(gDrawCallCounter.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
}

uint32_t GetPreviousFrameDrawCallCount()
{
    return gPreviousFrameDrawCalls.load(std::memory_order_relaxed);
}

uint64_t GetDrawCallTotal()
{
    return gDrawCallTotal.load(std::memory_order_relaxed);
}
} // namespace Orv
