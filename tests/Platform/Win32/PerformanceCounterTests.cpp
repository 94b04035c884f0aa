/*
 * Checks the performance counter in its two modes: a steady clock of ten million ticks per second,
 * and a manual clock that moves by hand. Mode and frequency outlast a call, so one test resets the
 * counter before it starts and the other when it is done.
 */
#include "Win32/PerformanceCounter.h"

#include <gtest/gtest.h>

namespace
{
TEST(PerformanceCounter, SteadyClockAdvancesAtTenMegahertz)
{
    Win32Test::ResetPerformanceCounter();
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10'000'000);
    LARGE_INTEGER first{};
    LARGE_INTEGER second{};
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    // Both reads may fall into the same tick, so equal counts pass.
    EXPECT_GE(second.QuadPart, first.QuadPart);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(PerformanceCounter, ManualClockMovesOnlyWhenAdvanced)
{
    Win32Test::SetManualPerformanceCounter(true, 1000);
    Win32Test::SetPerformanceFrequency(3'579'545);
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    EXPECT_EQ(count.QuadPart, 1000);
    Win32Test::AdvancePerformanceCounter(250);
    QueryPerformanceCounter(&count);
    EXPECT_EQ(count.QuadPart, 1250);
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(frequency.QuadPart, 3'579'545);
    Win32Test::ResetPerformanceCounter();
}
} // namespace
