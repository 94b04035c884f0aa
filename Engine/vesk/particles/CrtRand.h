// The Windows C runtime's rand and srand, reproduced so that seeded particle runs give the same numbers on every
// platform (glibc's rand has another sequence and a RAND_MAX of 2^31 - 1).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace Crt
{
// The largest value Rand returns, as RAND_MAX is on Windows.
inline constexpr int CRT_RAND_MAX = 32767;

// The next value of the calling thread's sequence, 0 to CRT_RAND_MAX. Each thread starts as if seeded with 1.
int Rand();

// Restarts the calling thread's sequence; also drops values queued by ScriptRand.
void SRand(uint32_t aSeed);

// Test seam: the next calls of Rand return these values, in order, before the sequence resumes where it was.
void ScriptRand(std::initializer_list<int> aValues);
} // namespace Crt
