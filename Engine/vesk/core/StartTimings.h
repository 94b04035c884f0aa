// Where the start and each scene load spend their time: named steps timed on the wall clock and printed as
// "timing: <step> <milliseconds> ms" lines on standard output, for the engineer looking into a slow start. Off
// unless the environment variable ORV_TIMINGS is set to something other than "" or "0" (or a caller such as the
// playthrough driver turns it on); while off a step costs one relaxed atomic load.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Orv
{
class StartTimings
{
public:
    using Clock = std::chrono::steady_clock;

    struct Entry
    {
        std::string myStep;
        double myMilliseconds = 0.0;
    };

    static bool IsEnabled();
    static void SetEnabled(bool aEnabled);

    // Prints and keeps one step while enabled. Safe from any thread.
    static void Record(const std::string& aStep, double aMilliseconds);
    // Adds to a running total while enabled, for work spread over many calls (every texture of a scene); the
    // total is read and reset with TakeTotal. Safe from any thread.
    static void AddToTotal(const char* aTotal, double aMilliseconds);
    static double TakeTotal(const char* aTotal);
    // Every step recorded so far, in the order they ended.
    static std::vector<Entry> GetEntries();
    static void Clear();

    // Milliseconds from aStart to now.
    static double Since(Clock::time_point aStart);
    // The time the process's static data was set up: close to the program's start.
    static Clock::time_point GetProgramStart();

    // Times the consecutive steps of one piece of work: each End records the time since the step before (or since
    // the start) under the prefix followed by the step's name. Whether it times anything is decided once, at its
    // start; while it does not, it reads no clock.
    class Steps
    {
    public:
        explicit Steps(const char* aPrefix = "");
        bool IsEnabled() const { return myIsEnabled; }
        // Names the steps that follow (build a costly name only while enabled).
        void SetPrefix(std::string aPrefix);
        // Times nothing more: the work turned out not to be worth a line.
        void Stop() { myIsEnabled = false; }
        void End(const char* aStep);
        // The next step starts now: what came between is not timed.
        void Restart();
        // Records a figure under the prefix without ending a step.
        void Note(const char* aName, double aMilliseconds) const;
        double SinceStart() const;

    private:
        std::string myPrefix;
        Clock::time_point myStart;
        Clock::time_point myStep;
        bool myIsEnabled;
    };

    // Times the scope it lives in as one step.
    class Scope
    {
    public:
        explicit Scope(std::string aStep);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::string myStep;
        Clock::time_point myStart;
        bool myIsEnabled;
    };
};
} // namespace Orv
