// Lines printed once per process; see ReportOnce.h.
#include "vesk/core/ReportOnce.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace Orv
{
namespace
{
// Enough for every problem a set of data files can have; beyond it (a fuzzer's endless new values) the lines
// stop, so the set cannot grow without end.
constexpr size_t MOST_LINES = 10000;

struct Printed
{
    std::mutex myMutex;
    std::unordered_set<std::string> myLines;
    bool myIsFull = false;
};

// Never destroyed: reports may come from the scene preload thread and from destructors at exit.
Printed& GetPrinted()
{
    static Printed* const printed = new Printed;
    return *printed;
}
} // namespace

bool ReportOnce(const std::string& aLine)
{
    Printed& printed = GetPrinted();
    std::lock_guard lock(printed.myMutex);
    if (printed.myLines.contains(aLine))
    {
        return false;
    }
    if (printed.myLines.size() >= MOST_LINES)
    {
        if (!printed.myIsFull)
        {
            printed.myIsFull = true;
            std::printf("More data problems were found; only the first %zu are reported\n", MOST_LINES);
            std::fflush(stdout);
        }
        return false;
    }
    printed.myLines.insert(aLine);
    // Under the lock, so two threads' lines never interleave.
    std::printf("%s\n", aLine.c_str());
    std::fflush(stdout);
    return true;
}

namespace ReportOnceTest
{
void Forget()
{
    Printed& printed = GetPrinted();
    std::lock_guard lock(printed.myMutex);
    printed.myLines.clear();
    printed.myIsFull = false;
}
} // namespace ReportOnceTest
} // namespace Orv
