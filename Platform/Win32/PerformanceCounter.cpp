/*
 * Answers the two counter queries from three shared atomics: a mode flag, a manual count and a
 * frequency. A count query returns either the manual count or the steady clock scaled to the
 * frequency, so a count turns into seconds only when divided by the frequency reported here. The
 * test functions write the same atomics.
 */
#include "Win32/PerformanceCounter.h"

#include <atomic>
#include <chrono>

namespace
{
constexpr int64_t DEFAULT_FREQUENCY = 10'000'000;

constinit std::atomic<bool> gManual{false};
constinit std::atomic<int64_t> gManualCount{0};
constinit std::atomic<int64_t> gFrequency{DEFAULT_FREQUENCY};

int64_t SteadyCount()
{
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const int64_t frequency = gFrequency.load();
    if (frequency == DEFAULT_FREQUENCY)
    {
        // One tick is 100 ns, so 1,234 ns gives 12.
        return nanoseconds / 100;
    }
    // Other frequencies only come from tests; long double keeps the product from overflowing.
    return static_cast<int64_t>(static_cast<long double>(nanoseconds) * frequency / 1'000'000'000.0L);
}
} // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* aCount)
{
    if (aCount == nullptr)
    {
        return FALSE;
    }
    aCount->QuadPart = gManual.load() ? gManualCount.load() : SteadyCount();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* aFrequency)
{
    if (aFrequency == nullptr)
    {
        return FALSE;
    }
    aFrequency->QuadPart = gFrequency.load();
    return TRUE;
}

namespace Win32Test
{
void SetManualPerformanceCounter(bool aManual, int64_t aStartCount)
{
    // Stored before the flag, so a reader that sees manual mode switch on also sees its start
    // count.
    gManualCount.store(aStartCount);
    gManual.store(aManual);
}

void AdvancePerformanceCounter(int64_t aTicks)
{
    gManualCount.fetch_add(aTicks);
}

void SetPerformanceFrequency(int64_t aFrequency)
{
    // Zero or less selects the default, so callers can divide by the frequency.
    gFrequency.store(aFrequency > 0 ? aFrequency : DEFAULT_FREQUENCY);
}

void ResetPerformanceCounter()
{
    gManual.store(false);
    gManualCount.store(0);
    gFrequency.store(DEFAULT_FREQUENCY);
}
} // namespace Win32Test
