// The test seams declared in TestSeams.h.
#include "FMOD/TestSeams.h"

#include "FMOD/StudioState.h"

#include <algorithm>

namespace FMOD::Test
{
using namespace FMOD::Detail;

namespace
{
// Takes the last entry of the systems list, or null when the list is empty. It does not lock, so
// callers hold rt.mutex first and keep it while they use the pointer.
SystemState* Newest(Runtime& aRuntime)
{
    return aRuntime.systems.empty() ? nullptr : aRuntime.systems.back();
}
} // namespace

// Sets only the runtime-wide flag. Render tests each system's own output field instead, so this
// call alone does not switch a system that already exists.
void UseManualOutput(bool aManual)
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    rt.manualOutput = aManual;
}

// Sums the mix of each manual-output system into aStereo, which needs room for aFrames * 2
// interleaved floats. With a null aStereo the systems are still mixed and the samples are dropped.
void Render(float* aStereo, int aFrames)
{
    if (aFrames <= 0)
    {
        return;
    }
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    std::vector<float> mixed(static_cast<size_t>(aFrames) * 2);
    if (aStereo != nullptr)
    {
        // Cleared up front because the loop below adds to it; with no manual system the caller
        // gets silence.
        std::fill(aStereo, aStereo + mixed.size(), 0.0f);
    }
    for (SystemState* system : rt.systems)
    {
        if (system->output != Output::Manual)
        {
            continue;
        }
        MixSystem(rt, *system, mixed.data(), aFrames);
        if (aStereo != nullptr)
        {
            for (size_t i = 0; i < mixed.size(); ++i)
            {
                aStereo[i] += mixed[i];
            }
        }
    }
}

std::vector<float> Render(int aFrames)
{
    // The clamp comes before the cast, since a negative count would turn into a huge size_t. The
    // lock is left to the overload called below.
    std::vector<float> stereo(static_cast<size_t>(std::max(aFrames, 0)) * 2);
    Render(stereo.data(), aFrames);
    return stereo;
}

void StartCapture(int aFrames)
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    // Sizes are in floats, two per frame, so 480 frames give 960 slots. Zero or less leaves the
    // buffer empty, which Captured reports as no samples.
    rt.capture.assign(static_cast<size_t>(std::max(aFrames, 0)) * 2, 0.0f);
    rt.captureNext = 0;
    rt.captureFilled = 0;
}

std::vector<float> Captured()
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    std::vector<float> frames;
    if (rt.capture.empty())
    {
        return frames;
    }
    const size_t size = rt.capture.size();
    // Finds the oldest sample in the ring. With size 8, captureNext 2 and captureFilled 8 it is (2
    // + 8 - 8) % 8 = 2, so the copy reads 2 to 7, then 0 and 1. Adding size first keeps the
    // unsigned subtraction from wrapping.
    const size_t first = (rt.captureNext + size - rt.captureFilled) % size;
    frames.reserve(rt.captureFilled);
    for (size_t i = 0; i < rt.captureFilled; ++i)
    {
        frames.push_back(rt.capture[(first + i) % size]);
    }
    return frames;
}

void FailNext(Call aCall, FMOD_RESULT aResult, int aCount)
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    // Replaces any entry already set for the same call; counts do not add up.
    rt.failures[aCall] = {aResult, aCount};
}

void RecordCallLog(bool aRecord)
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    // Entries already logged stay until ClearCallLog or Reset.
    rt.recordLog = aRecord;
}

std::vector<std::string> CallLog()
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    // The copy is made before the lock is released.
    return rt.log;
}

void ClearCallLog()
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    rt.log.clear();
}

float BusVolume(const std::string& aPath)
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    SystemState* system = Newest(rt);
    if (system == nullptr)
    {
        return -1.0f;
    }
    // The master bus is held apart from the buses list, so it is matched by path first.
    if (aPath == "bus:/")
    {
        return system->masterBus->volume;
    }
    for (const std::unique_ptr<BusState>& bus : system->buses)
    {
        if (bus->path == aPath)
        {
            return bus->volume;
        }
    }
    return -1.0f;
}

float MasterVolume()
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    SystemState* system = Newest(rt);
    return system != nullptr ? system->masterGroup->volume : -1.0f;
}

int ListenerCount()
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    SystemState* system = Newest(rt);
    return system != nullptr ? static_cast<int>(system->listeners.size()) : 0;
}

float ListenerWeight(int aListener)
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    SystemState* system = Newest(rt);
    if (system == nullptr || aListener < 0 || aListener >= static_cast<int>(system->listeners.size()))
    {
        return -1.0f;
    }
    return system->listeners[static_cast<size_t>(aListener)].weight;
}

int LiveInstanceCount()
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    SystemState* system = Newest(rt);
    return system != nullptr ? static_cast<int>(system->instances.size()) : 0;
}

// Resolves the handle through AsLive rather than the newest system, and gives -1 when that yields
// null.
long long InstanceCursor(Studio::EventInstance* aInstance)
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    InstanceState* instance = AsLive<InstanceState>(rt, aInstance, Kind::Instance);
    return instance != nullptr ? instance->cursor : -1;
}

long long FramesMixed()
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    SystemState* system = Newest(rt);
    return system != nullptr ? system->framesMixed : 0;
}

int MaxChannels()
{
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    SystemState* system = Newest(rt);
    return system != nullptr ? system->maxChannels : 0;
}

void Reset()
{
    Runtime& rt = GetRuntime();
    std::vector<SystemState*> systems;
    {
        std::lock_guard lock(rt.mutex);
        // Copied so that the loop below can release systems without holding the mutex or walking
        // the shared list.
        systems = rt.systems;
    }
    for (SystemState* system : systems)
    {
        ReleaseSystem(system);
    }
    // Cleared after the releases, so failures set earlier still stand while systems are released,
    // and anything logged meanwhile is dropped too.
    std::lock_guard lock(rt.mutex);
    rt.manualOutput = false;
    rt.failures.clear();
    rt.recordLog = false;
    rt.log.clear();
    rt.capture.clear();
    rt.captureNext = 0;
    rt.captureFilled = 0;
}
} // namespace FMOD::Test
