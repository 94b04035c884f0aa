// The frame clock: performance-counter ticks turned into clamped 100-ns steps.
#include "vesk/engine/Timer.h"

#include "Win32/PerformanceCounter.h"

#include <algorithm>

namespace Orv
{
Timer::Timer()
{
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    myFrequency = value.QuadPart;
    QueryPerformanceCounter(&value);
    myLastCounter = value.QuadPart;
    myMaxDelta = myFrequency / 10;
}

void Timer::Tick(const std::function<void()>& aStepAction)
{
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    const int64_t elapsed = value.QuadPart - myLastCounter;
    myLastCounter = value.QuadPart;

    // A counter that runs backwards (only a test clock can) would wrap in the unsigned arithmetic below.
    const int64_t clamped = std::clamp<int64_t>(elapsed, 0, myMaxDelta);
    myLastStep =
        myFrequency > 0 ? static_cast<uint64_t>(clamped) * TICKS_PER_SECOND / static_cast<uint64_t>(myFrequency) : 0;
    if (aStepAction)
    {
        aStepAction();
    }
}
} // namespace Orv
