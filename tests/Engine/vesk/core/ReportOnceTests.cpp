// Lines told once: the same text is printed the first time only, from any thread, and the remembered lines are
// bounded.
#include "vesk/core/ReportOnce.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
TEST(ReportOnce, EachLineIsPrintedTheFirstTimeOnlyAlsoFromSeveralThreads)
{
    Orv::ReportOnceTest::Forget();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Orv::ReportOnce("a.json: key \"x\" is wrong"));
    EXPECT_FALSE(Orv::ReportOnce("a.json: key \"x\" is wrong"));
    EXPECT_TRUE(Orv::ReportOnce("a.json: key \"y\" is wrong"));
    // Four threads race to tell one line: it is printed once, whole.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back([] { Orv::ReportOnce("b.json: told by a thread"); });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "a.json: key \"x\" is wrong\na.json: key \"y\" is wrong\nb.json: told by a thread\n");
}

TEST(ReportOnce, BeyondTenThousandLinesOneNoteEndsTheReports)
{
    Orv::ReportOnceTest::Forget();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 10003; ++i)
    {
        Orv::ReportOnce("line " + std::to_string(i));
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("line 9999\n"), std::string::npos);
    EXPECT_EQ(out.find("line 10000\n"), std::string::npos);
    const std::string note = "More data problems were found; only the first 10000 are reported\n";
    ASSERT_GE(out.size(), note.size());
    EXPECT_EQ(out.substr(out.size() - note.size()), note);
    EXPECT_EQ(out.find(note), out.size() - note.size());
    Orv::ReportOnceTest::Forget();
}
} // namespace
