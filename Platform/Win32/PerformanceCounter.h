// The Win32 performance counter over std::chrono::steady_clock, with a manual clock for tests.
#pragma once

#include "Win32/WinTypes.h"

BOOL QueryPerformanceCounter(LARGE_INTEGER* aCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* aFrequency);

// Test seams. The real counter ticks at 10 MHz (100 ns, as on current Windows). In manual mode the counter
// stands still until advanced; a frequency set here applies to both modes.
namespace Win32Test
{
void SetManualPerformanceCounter(bool aManual, int64_t aStartCount = 0);
void AdvancePerformanceCounter(int64_t aTicks);
void SetPerformanceFrequency(int64_t aFrequency);
// Back to the steady clock at 10 MHz.
void ResetPerformanceCounter();
} // namespace Win32Test
