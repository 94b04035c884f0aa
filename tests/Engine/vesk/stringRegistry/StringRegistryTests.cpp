/*
 * Checks that StringRegistry stores each text once and gives equal ids for equal texts, how it
 * lays texts out in pages, and that this holds when several threads intern at once. Tests that
 * count texts, pages or free bytes make their own registry, so nothing else adds to the numbers.
 * The table and thread tests go through the static RegisterOrGetString instead, whose ids are
 * shared between callers.
 */
#include "support/AssertCapture.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>

namespace Orv
{
namespace
{
// The text of the registry's assert condition, which the captured report must contain letter for
// letter. Rewording the condition means changing it here too.
constexpr const char* SIZE_LIMIT = "aString.size() + 1 <= STRING_REGISTRY_SIZE_LIMIT";
} // namespace

TEST(StringRegistry, InternsEachTextOnce)
{
    StringRegistry registry;
    // The empty text has no stored copy: its id holds a null pointer, yet GetString still returns
    // a usable "".
    EXPECT_EQ(registry.Intern("").GetPointer(), nullptr);
    EXPECT_STREQ(StringId().GetString(), "");

    const StringId player = registry.Intern("Player");
    EXPECT_STREQ(player.GetString(), "Player");
    EXPECT_EQ(registry.Intern("Player"), player);
    EXPECT_NE(registry.Intern("player"), player);

    // A view into a longer buffer: stored with its own terminator, equal to the C-string form.
    const char buffer[] = "PlayerSpawn";
    // The six bytes are followed by 'S' and not by a terminator, so reading the buffer as a C
    // string would give "PlayerSpawn".
    const StringId fromView = registry.Intern(std::string_view(buffer, 6));
    EXPECT_EQ(fromView, player);
    const StringId spawn = registry.Intern(std::string_view(buffer + 6, 5));
    EXPECT_STREQ(spawn.GetString(), "Spawn");

    // An embedded NUL keeps its one copy too.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(registry.Intern(withNul), registry.Intern(withNul));
    // Texts are told apart by their full length. A comparison that stopped at the NUL would take
    // these three bytes for "a".
    EXPECT_NE(registry.Intern(withNul), registry.Intern("a"));
}

TEST(StringRegistry, RejectsTextsOfTheSizeLimit)
{
    StringRegistry registry;
    // The limit counts the terminator, so the longest accepted text is one character shorter than
    // the limit.
    const std::string longest(STRING_REGISTRY_SIZE_LIMIT - 1, 'x');
    EXPECT_EQ(registry.Intern(longest).GetView(), longest);

    Orv::Test::ScopedAssertCapture capture;
    EXPECT_TRUE(registry.Intern(longest + "x").IsEmpty());
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(capture.Contains(SIZE_LIMIT));
    EXPECT_EQ(capture.Reports()[0].myFile, "Engine/vesk/stringRegistry/StringRegistry.cpp");
    // Only the accepted text is counted; the refused one left nothing behind.
    EXPECT_EQ(registry.GetStoredCount(), 1u);
}

TEST(StringRegistry, FillsPagesExactly)
{
    // Fills a fresh registry's first page until exactly aFree bytes are left.
    const auto fillTo = [](StringRegistry& aRegistry, int32_t aFree) {
        int32_t left = STRING_REGISTRY_PAGE_SIZE;
        for (int i = 0; left - aFree > 0; ++i)
        {
            // Subtracts 1 for the terminator. With 1500 bytes to use up, the first text takes 1000
            // + 1 and the second 498 + 1, which ends exactly at aFree.
            const int32_t size = std::min(1000, left - aFree - 1);
            std::string text = std::to_string(i);
            // The leading number makes each text different; a repeated one would take no room and
            // the count here would go wrong. The maximum keeps resize from cutting that number
            // short.
            text.resize(std::max<size_t>(size, text.size()), 'a');
            aRegistry.Intern(text);
            left -= static_cast<int32_t>(text.size()) + 1;
        }
    };

    StringRegistry exactFit;
    EXPECT_EQ(exactFit.GetFreeBytes(), 0);
    EXPECT_EQ(exactFit.GetPageCount(), 0u);
    fillTo(exactFit, 1000);
    ASSERT_EQ(exactFit.GetFreeBytes(), 1000);
    ASSERT_EQ(exactFit.GetPageCount(), 1u);
    // 999 bytes plus the terminator fit exactly in the page.
    EXPECT_EQ(exactFit.Intern(std::string(999, 'e')).GetView().size(), 999u);
    EXPECT_EQ(exactFit.GetFreeBytes(), 0);
    EXPECT_EQ(exactFit.GetPageCount(), 1u);

    // One byte more starts a new page; the old page's tail is never used.
    StringRegistry oneMore;
    fillTo(oneMore, 1000);
    const StringId first = oneMore.Intern(std::string(1000, 'o'));
    EXPECT_EQ(oneMore.GetPageCount(), 2u);
    // The text needs 1000 + 1 bytes, one more than the first page has left.
    EXPECT_EQ(oneMore.GetFreeBytes(), STRING_REGISTRY_PAGE_SIZE - 1001);
    EXPECT_STREQ(oneMore.Intern("n").GetString(), "n");
    // Interning "n" again gives its first copy, which lies directly behind the 1001 bytes of the
    // long text.
    EXPECT_EQ(oneMore.Intern("n").GetPointer(), first.GetPointer() + 1001);
}

TEST(StringRegistry, TablesHashTheTextAndOrderByStrcmp)
{
    // Registered against their text order, so that the order of arrival cannot pass for the order
    // by text below.
    const StringId b = StringRegistry::RegisterOrGetString("b");
    const StringId a = StringRegistry::RegisterOrGetString("a");
    EXPECT_EQ(StringIdHash{}(a), Fnv1a64("a"));
    // This is the FNV-1a start value, the hash of no bytes at all, so the empty id hashes like an
    // empty text.
    EXPECT_EQ(StringIdHash{}(StringId()), 0xcbf29ce484222325ull);

    std::map<StringId, int, StringIdLess> ordered{{b, 2}, {StringId(), 0}, {a, 1}};
    std::vector<int> values;
    for (const auto& [key, value] : ordered)
    {
        values.push_back(value);
    }
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2}));

    std::unordered_map<StringId, int> table{{a, 1}};
    EXPECT_EQ(table.count(StringRegistry::RegisterOrGetString(std::string("a"))), 1u);
}

TEST(StringRegistry, ThreadsInterningAtOnceShareOnePointerPerText)
{
    constexpr int TEXTS = 20000;
    constexpr int THREADS = 4;
    std::vector<std::string> texts;
    for (int i = 0; i < TEXTS; ++i)
    {
        texts.push_back("Thread/Text_" + std::to_string(i));
    }

    // Sized in full before the threads start. Each thread writes only its own row, so the results
    // need no lock.
    std::vector<std::vector<StringId>> results(THREADS, std::vector<StringId>(TEXTS));
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        // t is copied because the loop changes it while the threads run; the rest is taken by
        // reference and outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            std::vector<int> order(TEXTS);
            for (int i = 0; i < TEXTS; ++i)
            {
                order[i] = i;
            }
            // Seeding with t gives each thread its own order, the same in each run, so the threads
            // compete over who stores a text first.
            std::shuffle(order.begin(), order.end(), std::mt19937(t));
            for (const int i : order)
            {
                results[t][i] = StringRegistry::RegisterOrGetString(texts[i]);
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }

    for (int i = 0; i < TEXTS; ++i)
    {
        // Thread 0 is checked against the text itself, and the other threads against thread 0's
        // id.
        ASSERT_EQ(results[0][i].GetView(), texts[i]);
        for (int t = 1; t < THREADS; ++t)
        {
            ASSERT_EQ(results[t][i], results[0][i]) << texts[i];
        }
    }
}
} // namespace Orv
