// The file watcher's poll thread and the main-thread flush of changed files.
#include "vesk/engine/FileWatcher.h"

#include "vesk/core/TextConvert.h"
#include "vesk/engine/Engine.h"

#include "WinFS/AssetPath.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace Orv
{
namespace
{
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(32);

// One key for every spelling of the separators.
std::string KeyOf(std::string aPath)
{
    std::replace(aPath.begin(), aPath.end(), '\\', '#');
    std::replace(aPath.begin(), aPath.end(), '/', '#');
    return aPath;
}

bool IsWatchingOn()
{
    return Engine::IsDebugFeatureOn(DebugFeature::Filewatcher);
}
} // namespace

FileWatcher::~FileWatcher()
{
    myStop = true;
    if (myPollThread)
    {
        myPollThread->join();
        myPollThread.reset();
    }
}

uint64_t FileWatcher::GetLastWriteTime(const std::wstring& aPath)
{
    // Asset paths may use '\' and any letter case; the error-code forms never throw on the poll thread.
    std::error_code error;
    const std::filesystem::path path = WinFS::ResolveOnDisk(std::string_view(ToNarrowString(aPath)));
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
    {
        return 0;
    }
    // Only compared for change: the clock's epoch makes the value negative as a signed count.
    return static_cast<uint64_t>(time.time_since_epoch().count());
}

bool FileWatcher::Watch(std::string aPath, Callback aCallback)
{
    if (!IsWatchingOn())
    {
        return false;
    }
    const std::wstring widePath = ToWideString(aPath);
    if (!WinFS::Exists(WinFS::ResolveOnDisk(std::string_view(aPath))))
    {
        return false;
    }
    myCallbacks[KeyOf(aPath)].push_back(std::move(aCallback));
    const uint64_t writeTime = GetLastWriteTime(widePath);
    if (myPollThread)
    {
        std::lock_guard timesLock(myTimesLock);
        myWriteTimes[widePath] = writeTime;
    }
    else
    {
        myWriteTimes[widePath] = writeTime;
        myPollThread = std::make_unique<std::thread>(&FileWatcher::PollLoop, this);
    }
    return true;
}

void FileWatcher::PollLoop()
{
    while (!myStop)
    {
        {
            std::lock_guard queueLock(myQueueLock);
            std::lock_guard timesLock(myTimesLock);
            for (auto& [path, recorded] : myWriteTimes)
            {
                const uint64_t current = GetLastWriteTime(path);
                if (current == recorded)
                {
                    continue;
                }
                if (std::find(myChangeQueue.begin(), myChangeQueue.end(), path) == myChangeQueue.end())
                {
                    myChangeQueue.push_back(path);
                }
                recorded = current;
            }
        }
        ++myPassCount;
        std::this_thread::sleep_until(std::chrono::steady_clock::now() + POLL_INTERVAL);
    }
    myFinished = true;
}

void FileWatcher::FlushChanges()
{
    if (!IsWatchingOn() || !myPollThread)
    {
        return;
    }
    // Held while the callbacks run, so the poll thread waits for them; a callback may Watch, which takes only the
    // times lock, in the same order as the poll thread.
    std::lock_guard queueLock(myQueueLock);
    myChangeQueue.swap(myFlushList);
    for (const std::wstring& path : myFlushList)
    {
        // A copy: a callback may register more callbacks for its own file.
        const std::vector<Callback> callbacks = myCallbacks[KeyOf(ToNarrowString(path))];
        for (const Callback& callback : callbacks)
        {
            callback();
        }
    }
    myFlushList.clear();
}
} // namespace Orv
