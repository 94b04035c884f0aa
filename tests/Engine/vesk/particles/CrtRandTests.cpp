#include "vesk/particles/CrtRand.h"

#include <gtest/gtest.h>

TEST(CrtRand, FollowsTheWindowsSequence)
{
    Crt::SRand(1);
    EXPECT_EQ(Crt::Rand(), 41);
    EXPECT_EQ(Crt::Rand(), 18467);
    EXPECT_EQ(Crt::Rand(), 6334);
    EXPECT_EQ(Crt::Rand(), 26500);
    EXPECT_EQ(Crt::Rand(), 19169);

    // Seeds whose next value is each end of the range.
    Crt::SRand(2708534849u);
    EXPECT_EQ(Crt::Rand(), 0);
    Crt::SRand(4028364353u);
    EXPECT_EQ(Crt::Rand(), Crt::CRT_RAND_MAX);
}

TEST(CrtRand, ScriptedValuesComeFirstThenTheSequenceResumes)
{
    Crt::SRand(1);
    Crt::ScriptRand({7, 32767});
    EXPECT_EQ(Crt::Rand(), 7);
    EXPECT_EQ(Crt::Rand(), 32767);
    EXPECT_EQ(Crt::Rand(), 41);

    Crt::ScriptRand({5});
    Crt::SRand(1); // a reseed drops what was scripted
    EXPECT_EQ(Crt::Rand(), 41);
}
