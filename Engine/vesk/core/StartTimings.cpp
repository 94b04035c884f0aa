// Timed start and load steps; see StartTimings.h.
#include "vesk/core/StartTimings.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace Orv
{
namespace
{
// Keeps named durations from several threads in one mutex-guarded record, printing each step as it
// arrives, behind an on/off flag. Steps and Scope measure on the steady clock and hand their
// results to Record, while work spread over many calls gathers through AddToTotal until TakeTotal
// collects it. Both recording calls test the flag before they take the lock, so threads do not
// contend while timing is off.
const StartTimings::Clock::time_point PROGRAM_START = StartTimings::Clock::now();

bool IsSwitchedOnByEnvironment()
{
    const char* value = std::getenv("ORV_TIMINGS");
    // Only the exact text "0" counts as off, so "00" or "false" switches timing on.
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

std::atomic<bool> gIsEnabled{IsSwitchedOnByEnvironment()};

struct Recorded
{
    std::mutex myMutex;
    std::vector<StartTimings::Entry> myEntries;
    std::unordered_map<std::string, double> myTotals;
};

// Never destroyed: the preload thread may still record while the process exits.
Recorded& GetRecorded()
{
    static Recorded* const recorded = new Recorded;
    return *recorded;
}
} // namespace

bool StartTimings::IsEnabled()
{
    // Relaxed order is enough: the flag publishes no other data, and the record has its own mutex.
    return gIsEnabled.load(std::memory_order_relaxed);
}

void StartTimings::SetEnabled(bool aEnabled)
{
    gIsEnabled.store(aEnabled, std::memory_order_relaxed);
}

void StartTimings::Record(const std::string& aStep, double aMilliseconds)
{
    if (!IsEnabled())
    {
        return;
    }
    Recorded& recorded = GetRecorded();
    std::lock_guard lock(recorded.myMutex);
    recorded.myEntries.push_back({aStep, aMilliseconds});
    // Under the lock, so lines from two threads never interleave.
    std::printf("timing: %s %.1f ms\n", aStep.c_str(), aMilliseconds);
    std::fflush(stdout);
}

void StartTimings::AddToTotal(const char* aTotal, double aMilliseconds)
{
    if (!IsEnabled())
    {
        return;
    }
    Recorded& recorded = GetRecorded();
    std::lock_guard lock(recorded.myMutex);
    // A new name starts at 0.0, so adding 2.0 and then 3.5 leaves 5.5.
    recorded.myTotals[aTotal] += aMilliseconds;
}

double StartTimings::TakeTotal(const char* aTotal)
{
    Recorded& recorded = GetRecorded();
    std::lock_guard lock(recorded.myMutex);
    // The flag is not consulted, so a total gathered before timing was switched off can still be
    // taken.
    const auto found = recorded.myTotals.find(aTotal);
    if (found == recorded.myTotals.end())
    {
        return 0.0;
    }
    const double total = found->second;
    // Erasing makes the next take count only later additions; a second take straight away gives
    // 0.0.
    recorded.myTotals.erase(found);
    return total;
}

std::vector<StartTimings::Entry> StartTimings::GetEntries()
{
    Recorded& recorded = GetRecorded();
    std::lock_guard lock(recorded.myMutex);
    // The copy is made under the lock, so the caller can walk it while other threads record.
    return recorded.myEntries;
}

void StartTimings::Clear()
{
    Recorded& recorded = GetRecorded();
    std::lock_guard lock(recorded.myMutex);
    recorded.myEntries.clear();
    recorded.myTotals.clear();
}

double StartTimings::Since(Clock::time_point aStart)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - aStart).count();
}

StartTimings::Clock::time_point StartTimings::GetProgramStart()
{
    return PROGRAM_START;
}

StartTimings::Steps::Steps(const char* aPrefix) : myIsEnabled(StartTimings::IsEnabled())
{
    if (myIsEnabled)
    {
        myPrefix = aPrefix;
        myStart = Clock::now();
        myStep = myStart;
    }
}

void StartTimings::Steps::SetPrefix(std::string aPrefix)
{
    myPrefix = std::move(aPrefix);
}

void StartTimings::Steps::End(const char* aStep)
{
    if (myIsEnabled)
    {
        Record(myPrefix + aStep, Since(myStep));
        // Read anew after Record, so waiting for the lock and flushing the line are not charged to
        // the next step.
        myStep = Clock::now();
    }
}

void StartTimings::Steps::Restart()
{
    if (myIsEnabled)
    {
        myStep = Clock::now();
    }
}

void StartTimings::Steps::Note(const char* aName, double aMilliseconds) const
{
    if (myIsEnabled)
    {
        Record(myPrefix + aName, aMilliseconds);
    }
}

double StartTimings::Steps::SinceStart() const
{
    // End and Restart leave myStart alone, so this includes the gaps Restart cuts out of the
    // steps.
    return myIsEnabled ? Since(myStart) : 0.0;
}

StartTimings::Scope::Scope(std::string aStep) : myStart(Clock::now()), myIsEnabled(IsEnabled())
{
    if (myIsEnabled)
    {
        myStep = std::move(aStep);
    }
}

StartTimings::Scope::~Scope()
{
    // Runs on early returns and during exception unwinding too, so those exits are also timed.
    if (myIsEnabled)
    {
        Record(myStep, Since(myStart));
    }
}
} // namespace Orv
