// FileWatcher: changes found by the poll thread run their callbacks at the next flush, on the calling thread.
#include "vesk/engine/FileWatcher.h"

#include "vesk/engine/Engine.h"
#include "vesk/settings/Settings.h"

#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace
{
using Orv::Engine;
using Orv::FileWatcher;
namespace fs = std::filesystem;

class FileWatcherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mySavedParameters = Orv::GetEngineCreateParameters();
        SetFeatures(32);
    }
    void TearDown() override
    {
        Engine::DestroyForTesting();
        Orv::GetEngineCreateParameters() = mySavedParameters;
    }

    static void SetFeatures(uint32_t aFeatures)
    {
        Engine::DestroyForTesting();
        Orv::GetEngineCreateParameters().myDebugFeatures = aFeatures;
        ASSERT_NE(Engine::CreateForTesting(), nullptr);
    }

    // Waits until a whole pass has run after this call, so every change made before it has been seen.
    static void WaitForPass(const FileWatcher& aWatcher)
    {
        const uint64_t target = aWatcher.GetPassCount() + 2;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (aWatcher.GetPassCount() < target && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_GE(aWatcher.GetPassCount(), target);
    }

    // Kernel timestamps are coarse: step the time explicitly so each change is seen.
    static void Touch(const fs::path& aPath)
    {
        fs::last_write_time(aPath, fs::last_write_time(aPath) + std::chrono::seconds(1));
    }

    Orv::Test::TempFolder myFolder;
    Orv::EngineCreateParameters mySavedParameters;
};

using FileWatcher_ = FileWatcherTest;

TEST_F(FileWatcher_, RefusesWhileTheFeatureIsOffOrTheFileIsMissing)
{
    const fs::path file = myFolder.Write("a.txt", "a");
    int calls = 0;
    {
        FileWatcher watcher;
        SetFeatures(1);
        EXPECT_FALSE(watcher.Watch(file.string(), [&] { ++calls; }));
        Engine::DestroyForTesting();
        EXPECT_FALSE(watcher.Watch(file.string(), [&] { ++calls; }));
        SetFeatures(511); // "All" includes the watcher
        EXPECT_FALSE(watcher.Watch((myFolder.GetPath() / "missing.txt").string(), [&] { ++calls; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        EXPECT_EQ(watcher.GetPassCount(), 0u); // no thread was started
        EXPECT_TRUE(watcher.Watch(file.string(), [&] { ++calls; }));
    }
    EXPECT_EQ(FileWatcher::GetLastWriteTime(L"/no/such/file"), 0u);
    EXPECT_NE(FileWatcher::GetLastWriteTime(file.wstring()), 0u);
}

TEST_F(FileWatcher_, ChangesRunOncePerFlushOnTheFlushingThread)
{
    const fs::path file = myFolder.Write("a.txt", "a");
    FileWatcher watcher;
    int calls = 0;
    std::thread::id caller;
    ASSERT_TRUE(watcher.Watch(file.string(), [&] {
        ++calls;
        caller = std::this_thread::get_id();
    }));
    WaitForPass(watcher);
    watcher.FlushChanges();
    EXPECT_EQ(calls, 0);

    Touch(file);
    WaitForPass(watcher);
    Touch(file);
    WaitForPass(watcher);
    EXPECT_EQ(calls, 0); // nothing runs before the flush
    watcher.FlushChanges();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
    watcher.FlushChanges();
    EXPECT_EQ(calls, 1);

    Touch(file);
    WaitForPass(watcher);
    watcher.FlushChanges();
    EXPECT_EQ(calls, 2);
}

TEST_F(FileWatcher_, CallbacksRunInRegistrationOrderOncePerSpelling)
{
    const fs::path file = myFolder.Write("dir/a.txt", "a");
    const std::string slashed = (myFolder.GetPath() / "dir/a.txt").string();
    std::string backslashed = slashed;
    backslashed[backslashed.rfind('/')] = '\\';
    FileWatcher watcher;
    std::vector<int> order;
    ASSERT_TRUE(watcher.Watch(slashed, [&] { order.push_back(1); }));
    ASSERT_TRUE(watcher.Watch(slashed, [&] { order.push_back(2); }));
    // Both spellings share one key, but each is its own watched path: a change runs the shared list twice.
    ASSERT_TRUE(watcher.Watch(backslashed, [&] { order.push_back(3); }));
    Touch(file);
    WaitForPass(watcher);
    watcher.FlushChanges();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST_F(FileWatcher_, ReportsARemovedFileAndAgainWhenItReturns)
{
    const fs::path file = myFolder.Write("a.txt", "a");
    FileWatcher watcher;
    int calls = 0;
    ASSERT_TRUE(watcher.Watch(file.string(), [&] { ++calls; }));
    fs::remove(file);
    WaitForPass(watcher);
    watcher.FlushChanges();
    EXPECT_EQ(calls, 1);
    myFolder.Write("a.txt", "again");
    WaitForPass(watcher);
    watcher.FlushChanges();
    EXPECT_EQ(calls, 2);
}

TEST_F(FileWatcher_, CallbackMayWatchAndStopDropsPendingChanges)
{
    const fs::path first = myFolder.Write("a.txt", "a");
    const fs::path second = myFolder.Write("b.txt", "b");
    int secondCalls = 0;
    {
        FileWatcher watcher;
        bool watched = false;
        ASSERT_TRUE(
            watcher.Watch(first.string(), [&] { watched = watcher.Watch(second.string(), [&] { ++secondCalls; }); }));
        Touch(first);
        WaitForPass(watcher);
        watcher.FlushChanges(); // would deadlock if Watch took the queue lock
        EXPECT_TRUE(watched);

        Touch(second);
        WaitForPass(watcher);
        // Destroyed with the change still queued: no callback runs.
    }
    EXPECT_EQ(secondCalls, 0);
}
} // namespace
