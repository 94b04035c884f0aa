// Process-wide pools of plain values shared through reference-counted, copy-on-write handles. Copying a handle
// counts a reference; writing through a shared handle first moves it to a slot of its own.
#pragma once

#include "vesk/core/Assert.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orv
{
inline constexpr int32_t OBJECT_POOL_BUCKET_SIZE = 1024;

template <typename T> class CopyOnWriteWrapper;

namespace impl
{
class StaticPoolBucketBase
{
public:
    // Pushes (this bucket, aSlot) on the pool's free list.
    virtual void FreeSlot(int32_t aSlot) = 0;
    // Fills *aHandle (a CopyOnWriteWrapper of the bucket's value type) with a clone of aSlot.
    virtual void CloneSlot(void* aHandle, int32_t aSlot) = 0;
    virtual ~StaticPoolBucketBase() = default;
};

template <typename T> class StaticObjectPool
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "pooled values are plain data: buckets copy them and never run their destructors");

public:
    static constexpr int32_t IMMORTAL_COUNT = INT_MAX;

    struct alignas(32) Bucket final : StaticPoolBucketBase
    {
        Bucket()
        {
            for (T& value : myValueArray)
            {
                value = T{};
            }
        }

        void FreeSlot(int32_t aSlot) override { GetInstance().myFreeList.emplace_back(this, aSlot); }

        void CloneSlot(void* aHandle, int32_t aSlot) override
        {
            auto* handle = static_cast<CopyOnWriteWrapper<T>*>(aHandle);
            const auto [bucket, value] = GetInstance().Clone(this, myValues + aSlot);
            handle->myBucket = bucket;
            handle->myValue = value;
        }

        int32_t IndexOf(const T* aValue) const { return static_cast<int32_t>(aValue - myValues); }

        T* myValues = myValueArray;
        int32_t myValueSize = static_cast<int32_t>(sizeof(T));
        int32_t myCounts[OBJECT_POOL_BUCKET_SIZE] = {};
        alignas(32) T myValueArray[OBJECT_POOL_BUCKET_SIZE];
    };

    using Slot = std::pair<Bucket*, T*>;

    static StaticObjectPool& GetInstance()
    {
        static StaticObjectPool instance;
        return instance;
    }

    // True once the pool's static destruction has begun. Kept outside the pool object, so holders that die
    // after the pool can still ask.
    static bool IsShutDown() { return ourIsShutDown.load(std::memory_order_acquire); }

    StaticObjectPool(const StaticObjectPool&) = delete;
    StaticObjectPool& operator=(const StaticObjectPool&) = delete;

    ~StaticObjectPool()
    {
        ourIsShutDown.store(true, std::memory_order_release);
        myFreeList.clear();
        for (Bucket* bucket : myBuckets)
        {
            delete bucket;
        }
        myBuckets.clear();
    }

    // A fresh slot with count 1; the caller sets its value.
    Slot Allocate()
    {
        const std::lock_guard lock(myMutex);
        return AllocateUnlocked();
    }

    // A fresh slot (count 1) holding a copy of aValue's slot; the source reference is released.
    Slot Clone(Bucket* aBucket, T* aValue)
    {
        const std::lock_guard lock(myMutex);
        return CloneUnlocked(aBucket, aValue);
    }

    void Release(Bucket* aBucket, T* aValue)
    {
        const std::lock_guard lock(myMutex);
        ReleaseUnlocked(aBucket, aValue);
    }

    void AddBucket()
    {
        const std::lock_guard lock(myMutex);
        AddBucketUnlocked();
    }

    // The immortal default slot; fixed at creation, so it is read without the lock.
    Slot GetDefault() const { return myDefault; }

    int32_t GetReferenceCount(const Bucket* aBucket, const T* aValue)
    {
        const std::lock_guard lock(myMutex);
        return aBucket->myCounts[aBucket->IndexOf(aValue)];
    }

    // Slots in use besides the immortal default.
    int32_t GetLiveCount()
    {
        const std::lock_guard lock(myMutex);
        const int32_t handedOut =
            static_cast<int32_t>(myBuckets.size() - 1) * OBJECT_POOL_BUCKET_SIZE + myHandedOutCount;
        return handedOut - 1 - static_cast<int32_t>(myFreeList.size());
    }

    int32_t GetBucketCount()
    {
        const std::lock_guard lock(myMutex);
        return static_cast<int32_t>(myBuckets.size());
    }

    // Test seam: makes the pool behave as during its static destruction (or back).
    static void SetShutDownForTest(bool aIsShutDown) { ourIsShutDown.store(aIsShutDown); }

private:
    friend class CopyOnWriteWrapper<T>;

    StaticObjectPool()
    {
        AddBucketUnlocked();
        myBuckets.front()->myCounts[0] = IMMORTAL_COUNT;
        myHandedOutCount = 1;
        myDefault = {myBuckets.front(), myBuckets.front()->myValues};
    }

    void AddBucketUnlocked() { myBuckets.push_back(new Bucket()); }

    Slot AllocateUnlocked()
    {
        Slot slot;
        if (!myFreeList.empty())
        {
            const auto [bucket, index] = myFreeList.back();
            myFreeList.pop_back();
            slot = {bucket, bucket->myValues + index};
        }
        else
        {
            if (myHandedOutCount == OBJECT_POOL_BUCKET_SIZE)
            {
                AddBucketUnlocked();
                myHandedOutCount = 0;
            }
            Bucket* bucket = myBuckets.back();
            slot = {bucket, bucket->myValues + myHandedOutCount};
            ++myHandedOutCount;
        }
        slot.first->myCounts[slot.first->IndexOf(slot.second)] = 1;
        return slot;
    }

    Slot CloneUnlocked(Bucket* aBucket, T* aValue)
    {
        const Slot slot = AllocateUnlocked();
        *slot.second = *aValue;
        ReleaseUnlocked(aBucket, aValue);
        return slot;
    }

    void ReleaseUnlocked(Bucket* aBucket, T* aValue)
    {
        if (IsShutDown())
        {
            return;
        }
        int32_t& count = aBucket->myCounts[aBucket->IndexOf(aValue)];
        if (count == IMMORTAL_COUNT)
        {
            return;
        }
        // A release past zero means a handle was released twice; putting the slot on the free list again
        // would give it two owners, so the count is left alone.
        if (!ORV_ASSERT(count > 0))
        {
            return;
        }
        --count;
        if (count == 0)
        {
            aBucket->FreeSlot(aBucket->IndexOf(aValue));
        }
    }

    void AddReferenceUnlocked(Bucket* aBucket, T* aValue)
    {
        int32_t& count = aBucket->myCounts[aBucket->IndexOf(aValue)];
        if (count != IMMORTAL_COUNT)
        {
            ++count;
        }
    }

    static constinit inline std::atomic<bool> ourIsShutDown{false};

    std::mutex myMutex;
    std::vector<Bucket*> myBuckets;
    std::vector<std::pair<Bucket*, int32_t>> myFreeList;
    int32_t myHandedOutCount = 0;
    Slot myDefault{nullptr, nullptr};
};
} // namespace impl

// A 16-byte handle to one pooled value. Copies share the slot; Write gives a shared handle its own slot first.
// Moving is copying: the source keeps its reference, so no handle is ever left without a slot.
template <typename T> class CopyOnWriteWrapper
{
public:
    using Pool = impl::StaticObjectPool<T>;
    using Bucket = typename Pool::Bucket;

    // The pool's immortal default slot; no count changes.
    CopyOnWriteWrapper()
    {
        const auto [bucket, value] = Pool::GetInstance().GetDefault();
        myBucket = bucket;
        myValue = value;
    }

    // A fresh slot of its own (count 1) holding T's default.
    struct FreshSlot
    {
    };
    explicit CopyOnWriteWrapper(FreshSlot)
    {
        const auto [bucket, value] = Pool::GetInstance().Allocate();
        *value = T{};
        myBucket = bucket;
        myValue = value;
    }

    CopyOnWriteWrapper(const CopyOnWriteWrapper& aOther) : myBucket(aOther.myBucket), myValue(aOther.myValue)
    {
        AddReference();
    }

    CopyOnWriteWrapper& operator=(const CopyOnWriteWrapper& aOther)
    {
        // Count the new slot before letting go of the old one, so self-assignment keeps the slot alive.
        aOther.AddReference();
        Bucket* oldBucket = myBucket;
        T* oldValue = myValue;
        myBucket = aOther.myBucket;
        myValue = aOther.myValue;
        ReleaseSlot(oldBucket, oldValue);
        return *this;
    }

    ~CopyOnWriteWrapper() { ReleaseSlot(myBucket, myValue); }

    const T& Get() const { return *myValue; }

    // The value for writing; a shared slot (the default included) is cloned first and this handle moves to
    // the clone.
    T& Write()
    {
        ORV_ASSERT(myBucket != nullptr);
        Pool& pool = Pool::GetInstance();
        const std::lock_guard lock(pool.myMutex);
        if (myBucket->myCounts[myBucket->IndexOf(myValue)] >= 2)
        {
            const auto [bucket, value] = pool.CloneUnlocked(myBucket, myValue);
            myBucket = bucket;
            myValue = value;
        }
        return *myValue;
    }

    Bucket* GetBucket() const { return myBucket; }
    const T* GetSlot() const { return myValue; }
    int32_t GetReferenceCount() const { return Pool::GetInstance().GetReferenceCount(myBucket, myValue); }

private:
    friend struct impl::StaticObjectPool<T>::Bucket;

    void AddReference() const
    {
        if (myBucket == nullptr || Pool::IsShutDown())
        {
            return;
        }
        Pool& pool = Pool::GetInstance();
        const std::lock_guard lock(pool.myMutex);
        pool.AddReferenceUnlocked(myBucket, myValue);
    }

    static void ReleaseSlot(Bucket* aBucket, T* aValue)
    {
        // Holders destroyed after the pool must not touch its mutex or buckets.
        if (aBucket == nullptr || Pool::IsShutDown())
        {
            return;
        }
        Pool::GetInstance().Release(aBucket, aValue);
    }

    Bucket* myBucket = nullptr;
    T* myValue = nullptr;
};
} // namespace Orv
