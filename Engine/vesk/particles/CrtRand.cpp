// The Windows C runtime's linear congruential generator, one state per thread like the multithreaded runtime.
#include "vesk/particles/CrtRand.h"

#include <deque>

namespace Crt
{
namespace
{
thread_local uint32_t locState = 1;
thread_local std::deque<int> locScripted;
} // namespace

int Rand()
{
    if (!locScripted.empty())
    {
        const int value = locScripted.front();
        locScripted.pop_front();
        return value;
    }
    locState = locState * 214013u + 2531011u;
    return static_cast<int>((locState >> 16) & 0x7FFF);
}

void SRand(uint32_t aSeed)
{
    locState = aSeed;
    locScripted.clear();
}

void ScriptRand(std::initializer_list<int> aValues)
{
    locScripted.insert(locScripted.end(), aValues.begin(), aValues.end());
}
} // namespace Crt
