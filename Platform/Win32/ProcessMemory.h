// The process's working set: GetCurrentProcess, SetProcessWorkingSetSize and GetProcessWorkingSetSize.
//
// Windows keeps at least the minimum working set of a process resident. Here the minimum is made resident ahead
// of use instead: memory the process takes from the system for the first time costs a page fault for every 4 KB
// page on its first touch (on a virtual machine about 3 ms per MB, more than reading the same bytes from a file),
// and a software rasteriser's textures and render targets are ordinary process memory. So the C library is told
// to keep what is freed for use again (no returning it to the system, no separate mappings for large blocks), and
// helper threads take the minimum from the heap of the calling thread, touch every page and free it again: the
// calling thread's later allocations, its own and those of the libraries it calls, find pages already mapped.
// Under a sanitizer, which brings an allocator of its own, the sizes are only recorded.
#pragma once

#include "Win32/WinTypes.h"

// The pseudo-handle of the calling process; the only one the calls below accept.
HANDLE GetCurrentProcess();

// Records the sizes and, the first time a minimum above the one made resident so far is given, starts making
// the difference resident in the calling thread's heap, in the background (the call returns at once). FALSE
// for another process's handle or a minimum above the maximum.
BOOL SetProcessWorkingSetSize(HANDLE aProcess, SIZE_T aMinimumWorkingSetSize, SIZE_T aMaximumWorkingSetSize);
// The sizes last set (0 and 0 before any).
BOOL GetProcessWorkingSetSize(HANDLE aProcess, SIZE_T* aMinimumWorkingSetSize, SIZE_T* aMaximumWorkingSetSize);

namespace Win32Test
{
// Blocks until the memory of every SetProcessWorkingSetSize so far has been touched and freed; the bytes made
// resident so far (0 under a sanitizer).
SIZE_T WaitForWorkingSet();
} // namespace Win32Test
