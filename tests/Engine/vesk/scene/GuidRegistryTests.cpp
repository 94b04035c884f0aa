// GUID texts to object ids: refused texts, first-appearance order, case.
#include "vesk/scene/GuidRegistry.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

using Orv::GuidRegistry;

TEST(GuidRegistry, TextsThatAreNotGuidsAndTheNilGuidGiveZero)
{
    const int32_t count = GuidRegistry::GetCount();
    const char* zero[] = {
        nullptr,
        "",
        "junk",
        "{6b29fc40-ca47-1067-b31d-00dd010662da}",
        "6b29fc40-ca47-1067-b31d-00dd010662d",
        "6b29fc40-ca47-1067-b31d-00dd010662daa",
        "6b29fc40-ca47-1067-b31d-00dd010662dx",
        "00000000-0000-0000-0000-000000000000",
    };
    for (const char* text : zero)
    {
        EXPECT_EQ(GuidRegistry::GetIndex(text), 0) << (text ? text : "(null)");
    }
    // Refused texts must not use up an id, so the count is the same as before the loop.
    EXPECT_EQ(GuidRegistry::GetCount(), count);
}

TEST(GuidRegistry, NewGuidsGetConsecutiveIdsAndCaseIsIgnored)
{
    const int32_t first = GuidRegistry::GetIndex("a1b2c3d4-0001-4000-8000-000000000001");
    const int32_t second = GuidRegistry::GetIndex("a1b2c3d4-0001-4000-8000-000000000002");
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(GuidRegistry::GetIndex("A1B2C3D4-0001-4000-8000-000000000001"), first);
    // The count is one above the highest id, because id 0 is counted although no GUID gets it.
    EXPECT_EQ(GuidRegistry::GetCount(), second + 1);
}

TEST(GuidRegistry, TwoThreadsGetUniqueDenseIds)
{
    // The count is also the next id to be given out, so 500 new texts must fill base to base +
    // 499.
    const int32_t base = GuidRegistry::GetCount();
    constexpr int PER_THREAD = 500;
    // Each thread appends to its own vector, so the registry is the one thing they share.
    std::vector<int32_t> ids[2];
    auto work = [&](int aThread) {
        for (int i = 0; i < PER_THREAD; ++i)
        {
            // Both threads ask for the same texts, interleaved differently.
            const int n = aThread == 0 ? i : PER_THREAD - 1 - i;
            char text[40];
            std::snprintf(text, sizeof(text), "0000beef-0000-4000-8000-%012d", n);
            ids[aThread].push_back(GuidRegistry::GetIndex(text));
        }
    };
    std::thread a(work, 0);
    std::thread b(work, 1);
    a.join();
    b.join();
    std::set<int32_t> unique(ids[0].begin(), ids[0].end());
    EXPECT_EQ(unique.size(), static_cast<size_t>(PER_THREAD));
    EXPECT_EQ(*unique.begin(), base);
    EXPECT_EQ(*unique.rbegin(), base + PER_THREAD - 1);
    for (int i = 0; i < PER_THREAD; ++i)
    {
        // Thread 1 asks in reverse order, so its entry 499 - i belongs to the same text as entry i
        // of thread 0.
        EXPECT_EQ(ids[0][i], ids[1][PER_THREAD - 1 - i]);
    }
}
