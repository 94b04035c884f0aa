// The frame clock over the performance counter: one tick per frame measures the time since the previous tick,
// at most 0.1 s, in 100-ns units.
#pragma once

#include <cstdint>
#include <functional>

namespace Orv
{
class Timer
{
public:
    // Reads the frequency and the current counter: the first tick measures from here.
    Timer();

    // Measures the step since the previous tick (clamped to [0, 0.1 s]), stores it and runs aStepAction once.
    void Tick(const std::function<void()>& aStepAction);

    // The last step in 100-ns units.
    uint64_t GetLastStep() const { return myLastStep; }
    int64_t GetFrequency() const { return myFrequency; }
    int64_t GetMaxDelta() const { return myMaxDelta; }

    static constexpr uint64_t TICKS_PER_SECOND = 10'000'000;

private:
    int64_t myFrequency = 0;
    int64_t myLastCounter = 0;
    int64_t myMaxDelta = 0;
    uint64_t myLastStep = 0;
};
} // namespace Orv
