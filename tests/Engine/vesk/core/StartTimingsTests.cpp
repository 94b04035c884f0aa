// Timed steps: the names a piece of work's steps are printed under, and nothing at all while timings are off.
#include "vesk/core/StartTimings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Returns the recorded step names in entry order, checking on the way that no duration is
// negative.
std::vector<std::string> StepNames()
{
    std::vector<std::string> names;
    for (const Orv::StartTimings::Entry& entry : Orv::StartTimings::GetEntries())
    {
        EXPECT_GE(entry.myMilliseconds, 0.0) << entry.myStep;
        names.push_back(entry.myStep);
    }
    return names;
}

// Sets the timing switch for one scope. The switch and the entries outlive a test, so both ends
// clear the entries and the destructor leaves timings off.
struct TimingsOn
{
    explicit TimingsOn(bool aOn)
    {
        Orv::StartTimings::Clear();
        Orv::StartTimings::SetEnabled(aOn);
    }
    ~TimingsOn()
    {
        Orv::StartTimings::SetEnabled(false);
        Orv::StartTimings::Clear();
    }
};

TEST(StartTimings, StepsArePrintedUnderTheirPrefixInTheOrderTheyEnd)
{
    const TimingsOn on(true);
    testing::internal::CaptureStdout();
    Orv::StartTimings::Steps steps("load: ");
    EXPECT_TRUE(steps.IsEnabled());
    steps.End("file");
    // A step takes the prefix in force when it ends: "file" keeps "load: ", while "objects" and
    // "whole" get "scene A: ".
    steps.SetPrefix("scene A: ");
    steps.Restart();
    steps.End("objects");
    steps.Note("whole", steps.SinceStart());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(StepNames(), (std::vector<std::string>{"load: file", "scene A: objects", "scene A: whole"}));
    // Searching backwards from position 0 can match only at the very start of the output.
    EXPECT_EQ(printed.rfind("timing: load: file ", 0), 0u) << printed;
    EXPECT_NE(printed.find("\ntiming: scene A: whole "), std::string::npos) << printed;
}

TEST(StartTimings, NothingIsTimedWhileOffOrOnceStopped)
{
    {
        const TimingsOn off(false);
        testing::internal::CaptureStdout();
        Orv::StartTimings::Steps steps("load: ");
        EXPECT_FALSE(steps.IsEnabled());
        steps.End("file");
        steps.Note("whole", 1.0);
        {
            // The inner block destroys the scope before the output is read, so anything it printed
            // on ending would be caught.
            const Orv::StartTimings::Scope scope("scope");
        }
        EXPECT_EQ(steps.SinceStart(), 0.0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(StepNames().empty());
    }
    const TimingsOn on(true);
    testing::internal::CaptureStdout();
    Orv::StartTimings::Steps steps("frame: ");
    // Timings stay enabled here, so the silence of End comes from Stop alone.
    steps.Stop();
    steps.End("update");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(StepNames().empty());
}
} // namespace
