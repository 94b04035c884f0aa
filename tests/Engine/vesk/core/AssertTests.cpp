/*
 * Checks what a failed ORV_ASSERT reports and that the code after it keeps running. Three tests
 * look at reports through a ScopedAssertCapture, which also sees a failure raised on another
 * thread; the last one clears the handler and reads standard output instead.
 */
#include "support/AssertCapture.h"
#include "vesk/core/Assert.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <thread>

namespace
{
#define TEST_SUCCEEDED(hr) ((hr) >= 0)

TEST(OrvAssert, ReportsTheConditionAsWrittenAndContinues)
{
    Orv::Test::ScopedAssertCapture capture;
    int evaluations = 0;
    // The increment gives 1, so 1 == 2 fails; evaluating the condition a second time would leave
    // evaluations at 2.
    const bool result = ORV_ASSERT(++evaluations == 2);
    EXPECT_FALSE(result);
    EXPECT_EQ(evaluations, 1);

    const int* fp = nullptr;
    const int hr = -1;
    ORV_ASSERT(fp != NULL);
    // The report must hold the macro call as typed, not its expansion ((hr) >= 0).
    ORV_ASSERT(TEST_SUCCEEDED(hr));
    ORV_ASSERT(false && "Could not open project settings file");

    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].myCondition, "++evaluations == 2");
    EXPECT_EQ(reports[1].myCondition, "fp != NULL");
    EXPECT_EQ(reports[2].myCondition, "TEST_SUCCEEDED(hr)");
    EXPECT_EQ(reports[3].myCondition, "false && \"Could not open project settings file\"");
    EXPECT_EQ(reports[0].myFile, "tests/Engine/vesk/core/AssertTests.cpp");
    EXPECT_GT(reports[0].myLine, 0);
}

TEST(OrvAssert, HoldingConditionReportsNothing)
{
    Orv::Test::ScopedAssertCapture capture;
    EXPECT_TRUE(ORV_ASSERT(1 + 1 == 2));
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(OrvAssert, ReportsFromAnotherThreadAreCaptured)
{
    Orv::Test::ScopedAssertCapture capture;
    std::thread worker([] { ORV_ASSERT(false && "worker"); });
    worker.join();
    EXPECT_TRUE(capture.Contains("false && \"worker\""));
}

TEST(OrvAssert, DefaultPrinterWritesTheReportLine)
{
    // The returned slot holds the earlier handler and its user data; both are put back below,
    // before the checks.
    Orv::AssertHandlerSlot previous = Orv::SetAssertHandler(nullptr, nullptr);
    testing::internal::CaptureStdout();
    ORV_ASSERT(2 < 1);
    const std::string out = testing::internal::GetCapturedStdout();
    Orv::SetAssertHandler(previous.myHandler, previous.myUserData);
    EXPECT_NE(out.find("Assertion failed: 2 < 1, file tests/Engine/vesk/core/AssertTests.cpp, line "),
              std::string::npos)
        << out;
}
} // namespace
