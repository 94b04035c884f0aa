// Hot reload: files registered with a callback are polled for their last write time on a thread of their own;
// the callbacks of changed files run later on the main thread, at the next frame start (FlushChanges).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Orv
{
class FileWatcher
{
public:
    using Callback = std::function<void()>;

    FileWatcher() = default;
    // Stops the poll thread and waits for its current pass and sleep.
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // False (the callback dropped) while the Filewatcher debug feature is off or when the file does not exist.
    // The first successful watch starts the poll thread; a failure to start it raises std::system_error.
    bool Watch(std::string aPath, Callback aCallback);
    // Main thread, once per frame: runs the callbacks of every file changed since the last flush.
    void FlushChanges();

    // The file's last write time, or 0 when it cannot be read (missing, or removed meanwhile).
    static uint64_t GetLastWriteTime(const std::wstring& aPath);

    // Test seam: poll passes completed so far.
    uint64_t GetPassCount() const { return myPassCount.load(); }

private:
    void PollLoop();

    std::unique_ptr<std::thread> myPollThread;
    // Main thread only.
    std::map<std::string, std::vector<Callback>> myCallbacks;
    // Under myQueueLock.
    std::vector<std::wstring> myChangeQueue;
    std::vector<std::wstring> myFlushList;
    // Under myTimesLock once the thread runs.
    std::map<std::wstring, uint64_t> myWriteTimes;
    // Lock order everywhere: queue lock, then times lock.
    std::mutex myQueueLock;
    std::mutex myTimesLock;
    std::atomic<bool> myStop = false;
    std::atomic<bool> myFinished = false;
    std::atomic<uint64_t> myPassCount = 0;
};
} // namespace Orv
