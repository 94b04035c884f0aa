// The working set: its sizes are kept, other processes and a minimum above the maximum are refused, and the minimum
// is made resident, so that the calling thread's allocations up to it take no page faults. Built without
// sanitizers (see CMakeLists.txt): their allocators do not use the C library's heap.
#include "Win32/ProcessMemory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr SIZE_T MB = SIZE_T{1} << 20;
constexpr long PAGE_BYTES = 4096;

long MinorFaultsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Page faults taken while allocating aCount blocks of aBytes on this thread and writing every byte of them.
long FaultsOfFreshBlocks(size_t aCount, size_t aBytes)
{
    std::vector<std::unique_ptr<char[]>> blocks;
    const long before = MinorFaultsOfThisThread();
    for (size_t i = 0; i < aCount; ++i)
    {
        blocks.emplace_back(new char[aBytes]);
        std::memset(blocks.back().get(), 1, aBytes);
    }
    return MinorFaultsOfThisThread() - before;
}

// One test, as every step depends on what the process's working set was before it.
TEST(ProcessWorkingSet, SizesAreKeptAndTheMinimumIsResidentForTheCallingThread)
{
    SIZE_T minimum = 1;
    SIZE_T maximum = 1;
    ASSERT_TRUE(GetProcessWorkingSetSize(GetCurrentProcess(), &minimum, &maximum));
    EXPECT_EQ(minimum, 0u);
    EXPECT_EQ(maximum, 0u);

    int other = 0;
    EXPECT_FALSE(SetProcessWorkingSetSize(&other, 8 * MB, 16 * MB));
    EXPECT_FALSE(SetProcessWorkingSetSize(GetCurrentProcess(), 16 * MB, 8 * MB));
    EXPECT_FALSE(GetProcessWorkingSetSize(&other, &minimum, &maximum));
    EXPECT_FALSE(GetProcessWorkingSetSize(GetCurrentProcess(), nullptr, &maximum));
    ASSERT_TRUE(GetProcessWorkingSetSize(GetCurrentProcess(), &minimum, &maximum));
    EXPECT_EQ(minimum, 0u) << "a refused request changes nothing";
    EXPECT_EQ(Win32Test::WaitForWorkingSet(), 0u);

    // Fresh memory faults once per page on its first touch: this is what the working set saves.
    const long freshFaults = FaultsOfFreshBlocks(4, 4 * MB);
    EXPECT_GE(freshFaults, 16 * static_cast<long>(MB) / PAGE_BYTES * 9 / 10);

    ASSERT_TRUE(SetProcessWorkingSetSize(GetCurrentProcess(), 96 * MB, 256 * MB));
    ASSERT_EQ(Win32Test::WaitForWorkingSet(), 96 * MB);
    // 70 MB in blocks (more than the blocks above, which may have stayed with the heap) would fault about 18000
    // times on fresh memory.
    const long faults = FaultsOfFreshBlocks(10, 7 * MB);
    EXPECT_LT(faults, 70 * static_cast<long>(MB) / PAGE_BYTES / 20);

    // Memory is made resident in slices of 8 MB, and only a minimum above what already is adds to it.
    ASSERT_TRUE(SetProcessWorkingSetSize(GetCurrentProcess(), 100 * MB, 256 * MB));
    EXPECT_EQ(Win32Test::WaitForWorkingSet(), 104 * MB);
    ASSERT_TRUE(SetProcessWorkingSetSize(GetCurrentProcess(), 24 * MB, 48 * MB));
    EXPECT_EQ(Win32Test::WaitForWorkingSet(), 104 * MB);
    ASSERT_TRUE(GetProcessWorkingSetSize(GetCurrentProcess(), &minimum, &maximum));
    EXPECT_EQ(minimum, 24 * MB);
    EXPECT_EQ(maximum, 48 * MB);
}
} // namespace
