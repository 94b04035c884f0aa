// Tests of the behaviour registry: factories by exact name, the REGISTER lines and the row table.
#include "BehaviourBase.h"
#include "BehaviourRegistry.h"

#include "support/AssertCapture.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{
// Checks creation of behaviours by name and the numbered row table that feeds it. A row may hold a
// registrar; RegisterAllBehaviours runs the registrars in table order, and each puts a factory
// into the registry under its row's type name. Both stores are static and nothing here empties
// them, so counts are compared with a value read beforehand. CountingBehaviour is the type the
// tests recognise through dynamic_cast.
struct CountingBehaviour : BehaviourBase
{
    // Giving this an initialiser would make the zero check below meaningless, since that check
    // depends on how the factory constructs the object.
    int myValue;
    int myUpdates = 0;
    void Update() override { ++myUpdates; }
};

std::string Demangle(const std::type_info& aType)
{
    int status = 0;
    // With a null buffer the function allocates the result with malloc, so the caller must free
    // it. The text is copied into a string first. On failure the result is null, the raw name is
    // used instead, and free accepts the null.
    char* name = abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : aType.name();
    std::free(name);
    return text;
}
} // namespace

TEST(BehaviourRegistry, CreatesByExactNameOnly)
{
    testing::internal::CaptureStdout();
    RegisterBehaviourHelper::RegisterBehaviour<CountingBehaviour>("TestCounting");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "REGISTER: TestCounting\n");

    std::unique_ptr<BehaviourBase> first = BehaviourRegistry::Create("TestCounting");
    std::unique_ptr<BehaviourBase> second = BehaviourRegistry::Create("TestCounting");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    auto* counting = dynamic_cast<CountingBehaviour*>(first.get());
    ASSERT_NE(counting, nullptr);
    // Value-initialised: a member without an initialiser starts at zero.
    EXPECT_EQ(counting->myValue, 0);
    first->Update();
    EXPECT_EQ(counting->myUpdates, 1);
    // Only the first object was updated, so a zero here shows that the two share no state.
    EXPECT_EQ(dynamic_cast<CountingBehaviour*>(second.get())->myUpdates, 0);

    testing::internal::CaptureStdout();
    // Wrong case, an extra letter and an empty name all give null without printing anything.
    EXPECT_EQ(BehaviourRegistry::Create("testcounting"), nullptr);
    EXPECT_EQ(BehaviourRegistry::Create("TestCountingX"), nullptr);
    EXPECT_EQ(BehaviourRegistry::Create(""), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(BehaviourRegistry, RegisterReplacesTheFactory)
{
    BehaviourRegistry::Register("TestReplaced", [] { return std::make_unique<BehaviourBase>(); });
    BehaviourRegistry::Register("TestReplaced", [] { return std::make_unique<CountingBehaviour>(); });
    // The cast fails for a plain BehaviourBase, so it tells the second factory from the first. The
    // created object lives until the end of the full expression, so the raw pointer must not be
    // kept beyond it.
    EXPECT_NE(dynamic_cast<CountingBehaviour*>(BehaviourRegistry::Create("TestReplaced").get()), nullptr);
    EXPECT_GE(BehaviourRegistry::GetInstance().bucket_count(), 16u);
    EXPECT_EQ(BehaviourRegistry::GetInstance().max_load_factor(), 1.0f);
}

TEST(BehaviourRegistry, RowTableHasEveryTypeNameOnce)
{
    std::set<std::string> names;
    for (int index = 0; index < BEHAVIOUR_ROW_COUNT; ++index)
    {
        // Row numbers start at 1 and array indexes at 0, so index 3 below is row 4.
        EXPECT_EQ(BEHAVIOUR_ROWS[index].myRow, index + 1);
        names.insert(BEHAVIOUR_ROWS[index].myTypeName);
    }
    // A set drops repeats, so a duplicated type name would make this count fall short.
    EXPECT_EQ(names.size(), 37u);
    EXPECT_STREQ(BEHAVIOUR_ROWS[3].myTypeName, "Player");
    EXPECT_STREQ(BEHAVIOUR_ROWS[32].myClassName, "tempPrince");
}

TEST(BehaviourRegistry, RegisterAllPrintsTheFilledRowsInOrder)
{
    // A row that no behaviour of the game has filled takes a test behaviour, so the path is walked whatever the
    // game fills. Once every row is filled, the game's own rows walk it.
    const BehaviourRow* testRow = nullptr;
    for (const BehaviourRow& row : BEHAVIOUR_ROWS)
    {
        // A null registrar marks a free row. The pointer stays null when no row is free, and the
        // later steps that need a test row are then skipped.
        if (BehaviourRowTable::GetRegistrar(row.myRow) == nullptr)
        {
            testRow = &row;
            break;
        }
    }
    if (testRow != nullptr)
    {
        const int filledBefore = BehaviourRowTable::GetFilledCount();
        ASSERT_TRUE(BehaviourRowTable::Add(testRow->myRow, &RegisterBehaviourHelper::RegisterBehaviour<CountingBehaviour>,
                                           typeid(CountingBehaviour)));
        EXPECT_EQ(BehaviourRowTable::GetFilledCount(), filledBefore + 1);
        EXPECT_EQ(BehaviourRowTable::GetType(testRow->myRow), &typeid(CountingBehaviour));
    }

    std::string expected;
    int filled = 0;
    for (const BehaviourRow& row : BEHAVIOUR_ROWS)
    {
        if (BehaviourRowTable::GetRegistrar(row.myRow) == nullptr)
        {
            continue;
        }
        ++filled;
        // Walking the table in order also fixes the expected order of the lines.
        expected += std::string("REGISTER: ") + row.myTypeName + "\n";
        // A row the game filled makes the class the table names.
        if (&row != testRow)
        {
            // The test row is left out because it holds CountingBehaviour. Demangling turns the
            // compiler's type name into the spelling used in the table.
            EXPECT_EQ(Demangle(*BehaviourRowTable::GetType(row.myRow)), row.myClassName) << "row " << row.myRow;
        }
    }
    // Without this, an empty table would compare empty output with empty output and pass.
    ASSERT_GE(filled, 1);
    EXPECT_EQ(BehaviourRowTable::GetFilledCount(), filled);

    testing::internal::CaptureStdout();
    RegisterAllBehaviours();
    // The second call must print every line again: registering a name that is already present is
    // neither skipped nor silent.
    RegisterAllBehaviours();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected + expected);
    for (const BehaviourRow& row : BEHAVIOUR_ROWS)
    {
        // Both sides are booleans: a name can be created exactly when its row has a registrar.
        // This needs RegisterAllBehaviours to have run first.
        EXPECT_EQ(BehaviourRegistry::Create(row.myTypeName) != nullptr,
                  BehaviourRowTable::GetRegistrar(row.myRow) != nullptr)
            << row.myTypeName;
    }
    if (testRow != nullptr)
    {
        EXPECT_NE(dynamic_cast<CountingBehaviour*>(BehaviourRegistry::Create(testRow->myTypeName).get()), nullptr);
    }
}

TEST(BehaviourRegistry, RowsOutsideTheTableAreReported)
{
    Orv::Test::ScopedAssertCapture capture;
    const int filledBefore = BehaviourRowTable::GetFilledCount();
    // 0 and BEHAVIOUR_ROW_COUNT + 1 are the nearest values outside the valid range, so an
    // off-by-one at either end shows.
    EXPECT_FALSE(BehaviourRowTable::Add(0, &RegisterBehaviourHelper::RegisterBehaviour<CountingBehaviour>,
                                        typeid(CountingBehaviour)));
    EXPECT_FALSE(BehaviourRowTable::Add(BEHAVIOUR_ROW_COUNT + 1,
                                        &RegisterBehaviourHelper::RegisterBehaviour<CountingBehaviour>,
                                        typeid(CountingBehaviour)));
    EXPECT_EQ(capture.Count(), 2u);
    EXPECT_TRUE(capture.Contains("aRow >= 1 && aRow <= BEHAVIOUR_ROW_COUNT"));
    // A refused row must leave the table as it was.
    EXPECT_EQ(BehaviourRowTable::GetFilledCount(), filledBefore);
}
