// Pools and copy-on-write handles over a value type only these tests use, so counts start from a clean pool.
#include "vesk/scene/ObjectPool.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{
struct PoolTestValue
{
    int myNumber = 7;
};
// A separate type has a separate pool, so the first bucket is still untouched when its slots are
// counted.
struct BoundaryTestValue
{
    int myNumber = 0;
};
struct ShutDownTestValue
{
    int myNumber = 0;
};

using Handle = Orv::CopyOnWriteWrapper<PoolTestValue>;
using Pool = Orv::impl::StaticObjectPool<PoolTestValue>;
} // namespace

TEST(CopyOnWriteWrapper, DefaultHandleSharesTheImmortalSlotUntilWritten)
{
    Pool& pool = Pool::GetInstance();
    const int32_t live = pool.GetLiveCount();
    Handle first;
    EXPECT_EQ(first.GetSlot(), pool.GetDefault().second);
    // INT_MAX marks the default slot as outside reference counting: copying, moving and destroying
    // handles leave it unchanged.
    EXPECT_EQ(first.GetReferenceCount(), INT_MAX);
    {
        Handle copy = first;
        Handle moved = std::move(copy);
        EXPECT_EQ(moved.GetSlot(), first.GetSlot());
        EXPECT_EQ(first.GetReferenceCount(), INT_MAX);
    }
    EXPECT_EQ(first.GetReferenceCount(), INT_MAX);

    // Writing through a handle on the default slot takes a new slot first. Without that, the 42
    // would show up in every default handle.
    first.Write().myNumber = 42;
    EXPECT_NE(first.GetSlot(), pool.GetDefault().second);
    EXPECT_EQ(first.GetReferenceCount(), 1);
    EXPECT_EQ(first.Get().myNumber, 42);
    EXPECT_EQ(pool.GetDefault().second->myNumber, 7);
    EXPECT_EQ(pool.GetLiveCount(), live + 1);
}

TEST(CopyOnWriteWrapper, WritingASharedSlotMovesOnlyTheWriter)
{
    Handle a{Handle::FreshSlot{}};
    a.Write().myNumber = 1;
    const PoolTestValue* shared = a.GetSlot();
    Handle b = a;
    Handle c = b;
    EXPECT_EQ(a.GetReferenceCount(), 3);

    // c leaves a slot with three holders: its new slot counts 1 and the old one drops from 3 to 2.
    c.Write().myNumber = 2;
    EXPECT_NE(c.GetSlot(), shared);
    EXPECT_EQ(c.GetReferenceCount(), 1);
    EXPECT_EQ(a.GetReferenceCount(), 2);
    EXPECT_EQ(a.Get().myNumber, 1);
    EXPECT_EQ(b.Get().myNumber, 1);

    // The sole owner writes in place.
    const PoolTestValue* own = c.GetSlot();
    c.Write().myNumber = 3;
    EXPECT_EQ(c.GetSlot(), own);
}

TEST(CopyOnWriteWrapper, AssignmentCountsBeforeReleasing)
{
    Pool& pool = Pool::GetInstance();
    const int32_t live = pool.GetLiveCount();
    {
        Handle a{Handle::FreshSlot{}};
        Handle& alias = a;
        // The alias makes this a self-assignment. Releasing before counting would bring the single
        // reference to zero and free the slot while it is still needed.
        a = alias;
        EXPECT_EQ(a.GetReferenceCount(), 1);

        Handle b{Handle::FreshSlot{}};
        // b's former slot loses its sole holder and returns to the pool, so just one slot more
        // than at the start is live.
        b = a;
        EXPECT_EQ(a.GetReferenceCount(), 2);
        EXPECT_EQ(pool.GetLiveCount(), live + 1);
        b = Handle();
        EXPECT_EQ(a.GetReferenceCount(), 1);
    }
    EXPECT_EQ(pool.GetLiveCount(), live);
}

TEST(StaticObjectPool, ReleasedSlotIsTheNextAllocated)
{
    const PoolTestValue* released = nullptr;
    {
        Handle a{Handle::FreshSlot{}};
        // The address is kept for comparison alone; the slot is already free when it is used.
        released = a.GetSlot();
    }
    Handle b{Handle::FreshSlot{}};
    EXPECT_EQ(b.GetSlot(), released);
    EXPECT_EQ(b.GetReferenceCount(), 1);
}

TEST(StaticObjectPool, FirstBucketHoldsTheDefaultAnd1023Slots)
{
    using BoundaryPool = Orv::impl::StaticObjectPool<BoundaryTestValue>;
    BoundaryPool& pool = BoundaryPool::GetInstance();
    std::vector<BoundaryPool::Slot> slots;
    // The default value takes the first place of the bucket, so these allocations fill the places
    // at offsets 1 to 1023 in order.
    for (int i = 0; i < 1023; ++i)
    {
        slots.push_back(pool.Allocate());
    }
    EXPECT_EQ(pool.GetBucketCount(), 1);
    EXPECT_EQ(slots.front().second, pool.GetDefault().second + 1);
    EXPECT_EQ(slots.back().second, pool.GetDefault().second + 1023);

    // The first bucket is full, so this allocation opens a second one. That bucket has no default
    // value, and its first place is given out.
    const BoundaryPool::Slot next = pool.Allocate();
    EXPECT_EQ(pool.GetBucketCount(), 2);
    EXPECT_NE(next.first, pool.GetDefault().first);
    EXPECT_EQ(next.second, next.first->myValues);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(next.first->myValues) % 32, 0u);

    // Raw slots have no handle to release them, so each is returned by hand. The final count of 0
    // shows that the default slot is not counted as live.
    pool.Release(next.first, next.second);
    for (const BoundaryPool::Slot& slot : slots)
    {
        pool.Release(slot.first, slot.second);
    }
    EXPECT_EQ(pool.GetLiveCount(), 0);
}

TEST(StaticObjectPool, ReleasePastZeroIsReportedAndChangesNothing)
{
    Pool& pool = Pool::GetInstance();
    const Pool::Slot slot = pool.Allocate();
    pool.Release(slot.first, slot.second);
    const int32_t live = pool.GetLiveCount();

    Orv::Test::ScopedAssertCapture capture;
    // The count is already 0, so this release must stop before it lowers the count or the live
    // total again.
    pool.Release(slot.first, slot.second);
    EXPECT_TRUE(capture.Contains("count > 0"));
    EXPECT_EQ(pool.GetReferenceCount(slot.first, slot.second), 0);
    EXPECT_EQ(pool.GetLiveCount(), live);
    // The slot was freed once only: two allocations give two different slots.
    const Pool::Slot again = pool.Allocate();
    const Pool::Slot other = pool.Allocate();
    // A slot freed twice would be handed out twice, and both allocations would return the same
    // address.
    EXPECT_NE(again.second, other.second);
    pool.Release(again.first, again.second);
    pool.Release(other.first, other.second);
}

TEST(StaticObjectPool, ReleaseAfterShutDownDoesNothing)
{
    using ShutDownHandle = Orv::CopyOnWriteWrapper<ShutDownTestValue>;
    using ShutDownPool = Orv::impl::StaticObjectPool<ShutDownTestValue>;
    ShutDownPool& pool = ShutDownPool::GetInstance();
    // The unique_ptr lets the test destroy the handle at a chosen moment, while the shutdown flag
    // is set.
    auto handle = std::make_unique<ShutDownHandle>(ShutDownHandle::FreshSlot{});
    const int32_t live = pool.GetLiveCount();
    ShutDownPool::SetShutDownForTest(true);
    handle.reset();
    ShutDownPool::SetShutDownForTest(false);
    // The skipped release leaves the slot counted as live.
    EXPECT_EQ(pool.GetLiveCount(), live);
}

TEST(CopyOnWriteWrapper, SharingAndWritingFromTwoThreadsKeepsCountsExact)
{
    Pool& pool = Pool::GetInstance();
    const int32_t live = pool.GetLiveCount();
    Handle shared{Handle::FreshSlot{}};
    shared.Write().myNumber = 5;

    auto work = [&shared] {
        for (int i = 0; i < 2000; ++i)
        {
            // Both copies share the slot at first. The write moves other to a slot of its own, and
            // the assignment then moves copy there too, so each round ends with its references to
            // the shared slot dropped and the 5 untouched.
            Handle copy = shared;
            Handle other = copy;
            other.Write().myNumber = i;
            copy = other;
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();

    EXPECT_EQ(shared.GetReferenceCount(), 1);
    EXPECT_EQ(shared.Get().myNumber, 5);
    EXPECT_EQ(pool.GetLiveCount(), live + 1);
}
