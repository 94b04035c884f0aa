// The working set over the C library's heap: see ProcessMemory.h.
#include "Win32/ProcessMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORV_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ORV_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace
{
// Blocks are taken from the heap in slices, so several helpers can touch them at once and the first ones are
// free for use again while the later ones are still being touched.
constexpr size_t SLICE_BYTES = size_t{8} << 20;
constexpr unsigned MOST_HELPERS = 3;
// Blocks up to this size come from the heap, where a freed one is used again, instead of a mapping of their own
// that is returned to the system when freed (the C library's own ceiling for the threshold it adapts by itself).
constexpr int LARGEST_HEAP_BLOCK = 32 << 20;

struct WorkingSet
{
    std::mutex myMutex;
    std::condition_variable myIdle;
    SIZE_T myMinimum = 0;
    SIZE_T myMaximum = 0;
    SIZE_T myTaken = 0;    // bytes taken from the heap for touching
    SIZE_T myResident = 0; // of those, touched and freed again
    size_t mySlicesLeft = 0;
};

// Never destroyed: a helper may still be touching memory while the process exits.
WorkingSet& GetWorkingSet()
{
    static WorkingSet* workingSet = new WorkingSet();
    return *workingSet;
}

HANDLE CurrentProcess()
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}

#ifndef ORV_SANITIZER_ALLOCATOR
// Touches every page of a slice once and frees it, back to the heap it came from. Huge pages are asked for first:
// where the system grants them, one fault maps 2 MB instead of 4 KB.
void TouchAndFree(void* aSlice)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t huge = uintptr_t{2} << 20;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(aSlice);
    const uintptr_t alignedBegin = (begin + huge - 1) & ~(huge - 1);
    const uintptr_t alignedEnd = (begin + SLICE_BYTES) & ~(huge - 1);
    if (alignedEnd > alignedBegin)
    {
        madvise(reinterpret_cast<void*>(alignedBegin), alignedEnd - alignedBegin, MADV_HUGEPAGE);
    }
    volatile char* bytes = static_cast<volatile char*>(aSlice);
    for (uintptr_t offset = 0; offset < SLICE_BYTES; offset += page)
    {
        bytes[offset] = 0;
    }
    std::free(aSlice);
    WorkingSet& workingSet = GetWorkingSet();
    const std::lock_guard lock(workingSet.myMutex);
    workingSet.myResident += SLICE_BYTES;
    if (--workingSet.mySlicesLeft == 0)
    {
        workingSet.myIdle.notify_all();
    }
}

// Takes aBytes from the calling thread's heap and has helpers make it resident.
void MakeResident(SIZE_T aBytes)
{
    mallopt(M_MMAP_THRESHOLD, LARGEST_HEAP_BLOCK);
    // A freed block at the top of the heap stays with the process instead of going back to the system.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    std::vector<void*> slices;
    for (SIZE_T taken = 0; taken < aBytes; taken += SLICE_BYTES)
    {
        void* slice = std::malloc(SLICE_BYTES);
        if (slice == nullptr)
        {
            break;
        }
        slices.push_back(slice);
    }
    if (slices.empty())
    {
        return;
    }
    WorkingSet& workingSet = GetWorkingSet();
    {
        const std::lock_guard lock(workingSet.myMutex);
        workingSet.myTaken += slices.size() * SLICE_BYTES;
        workingSet.mySlicesLeft += slices.size();
    }
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>({MOST_HELPERS, cores - 1, slices.size()});
    for (size_t helper = 0; helper < helpers; ++helper)
    {
        std::vector<void*> share;
        for (size_t i = helper; i < slices.size(); i += helpers)
        {
            share.push_back(slices[i]);
        }
        std::thread([share = std::move(share)] {
            for (void* slice : share)
            {
                TouchAndFree(slice);
            }
        }).detach();
    }
}
#endif
} // namespace

HANDLE GetCurrentProcess()
{
    return CurrentProcess();
}

BOOL SetProcessWorkingSetSize(HANDLE aProcess, SIZE_T aMinimumWorkingSetSize, SIZE_T aMaximumWorkingSetSize)
{
    if (aProcess != CurrentProcess() || aMinimumWorkingSetSize > aMaximumWorkingSetSize)
    {
        return FALSE;
    }
    WorkingSet& workingSet = GetWorkingSet();
    [[maybe_unused]] SIZE_T more = 0;
    {
        const std::lock_guard lock(workingSet.myMutex);
        workingSet.myMinimum = aMinimumWorkingSetSize;
        workingSet.myMaximum = aMaximumWorkingSetSize;
        more = aMinimumWorkingSetSize > workingSet.myTaken ? aMinimumWorkingSetSize - workingSet.myTaken : 0;
    }
#ifndef ORV_SANITIZER_ALLOCATOR
    if (more > 0)
    {
        MakeResident(more);
    }
#endif
    return TRUE;
}

BOOL GetProcessWorkingSetSize(HANDLE aProcess, SIZE_T* aMinimumWorkingSetSize, SIZE_T* aMaximumWorkingSetSize)
{
    if (aProcess != CurrentProcess() || aMinimumWorkingSetSize == nullptr || aMaximumWorkingSetSize == nullptr)
    {
        return FALSE;
    }
    WorkingSet& workingSet = GetWorkingSet();
    const std::lock_guard lock(workingSet.myMutex);
    *aMinimumWorkingSetSize = workingSet.myMinimum;
    *aMaximumWorkingSetSize = workingSet.myMaximum;
    return TRUE;
}

namespace Win32Test
{
SIZE_T WaitForWorkingSet()
{
    WorkingSet& workingSet = GetWorkingSet();
    std::unique_lock lock(workingSet.myMutex);
    workingSet.myIdle.wait(lock, [&] { return workingSet.mySlicesLeft == 0; });
    return workingSet.myResident;
}
} // namespace Win32Test
