// The stand-in's internal objects behind the opaque interface classes, and the process-wide runtime that owns the
// lock, the table of live objects and the test seams. Every field is guarded by Runtime::mutex.
#pragma once

#include "FMOD/SoundDecoder.h"
#include "FMOD/StudioApi.h"
#include "FMOD/TestSeams.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace FMOD::Detail
{
struct SystemState;

enum class Kind
{
    StudioSystem,
    CoreSystem,
    ChannelGroup,
    Bank,
    Bus,
    Description,
    Instance,
};

struct ChannelGroupState final : FMOD::ChannelGroup
{
    float volume = 1.0f;
};

struct CoreState final : FMOD::System
{
    SystemState* owner = nullptr;
};

struct BusState final : Studio::Bus
{
    std::string path;
    float volume = 1.0f;
    bool mute = false;
};

struct DescriptionState final : Studio::EventDescription
{
    SystemState* system = nullptr;
    std::string path;
    std::shared_ptr<const Sound::SampleData> sample;
    BusState* bus = nullptr;
    bool loop = false;
    float volume = 1.0f;
    long long fadeFrames = 0;
};

struct BankState final : Studio::Bank
{
    std::string path; // absolute and normalised: the key that refuses a second load
    std::vector<DescriptionState*> events;
};

struct InstanceState final : Studio::EventInstance
{
    DescriptionState* description = nullptr;
    FMOD_STUDIO_PLAYBACK_STATE state = FMOD_STUDIO_PLAYBACK_STOPPED;
    long long cursor = 0;
    long long fadeRemaining = 0; // frames left of a fade-out; the gain is fadeRemaining / description fadeFrames
    float volume = 1.0f;
    bool released = false;
};

struct Listener
{
    FMOD_3D_ATTRIBUTES attributes = {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    float weight = 1.0f;
};

enum class Output
{
    None,     // not initialised
    Device,   // the SDL audio callback mixes
    NoDevice, // no audio device could be opened: update mixes the wall-clock time that passed
    Manual,   // test seam: only Test::Render mixes
};

struct SystemState final : Studio::System
{
    bool initialized = false;
    int maxChannels = 0;
    Output output = Output::None;
    unsigned int device = 0;
    std::chrono::steady_clock::time_point lastUpdate;

    // Held on the heap so each object has an address of its own in the live table.
    std::unique_ptr<CoreState> core;
    std::unique_ptr<ChannelGroupState> masterGroup;
    std::unique_ptr<BusState> masterBus;

    std::vector<std::unique_ptr<BankState>> banks;
    std::vector<std::unique_ptr<BusState>> buses;
    std::vector<std::unique_ptr<DescriptionState>> descriptions;
    std::vector<std::unique_ptr<InstanceState>> instances; // in creation order
    std::vector<InstanceState*> voices;                    // started instances, in start order
    std::map<std::string, std::shared_ptr<const Sound::SampleData>> sampleCache;
    std::vector<Listener> listeners = std::vector<Listener>(1);
    long long framesMixed = 0;
    std::vector<float> scratch;
};

struct FailRule
{
    FMOD_RESULT result = FMOD_OK;
    int count = 0;
};

struct Runtime
{
    std::mutex mutex;
    std::unordered_map<const void*, Kind> live;
    std::vector<SystemState*> systems; // creation order
    bool manualOutput = false;
    std::map<Test::Call, FailRule> failures;
    bool recordLog = false;
    std::vector<std::string> log;
    std::vector<float> capture; // ring of stereo frames
    size_t captureNext = 0;
    size_t captureFilled = 0;
};

// Created on first use and never destroyed, so the audio thread never meets a static destructor.
Runtime& GetRuntime();

// The object behind aObject when it is live and of kind aKind, else null. Caller holds the lock.
template <typename State, typename Interface> State* AsLive(Runtime& aRuntime, Interface* aObject, Kind aKind)
{
    const auto it = aRuntime.live.find(static_cast<const void*>(aObject));
    return (it != aRuntime.live.end() && it->second == aKind) ? static_cast<State*>(aObject) : nullptr;
}

// Mixes aFrames stereo frames of aSystem into aStereo (overwritten; null to advance time only).
void MixSystem(Runtime& aRuntime, SystemState& aSystem, float* aStereo, int aFrames);

// Output set-up and tear-down; Open is called under the lock, Close without it (it waits for the callback).
void OpenOutput(Runtime& aRuntime, SystemState& aSystem);
void CloseOutput(unsigned int aDevice);

// Removes the system from the runtime and destroys it; takes the lock itself.
void ReleaseSystem(SystemState* aSystem);
} // namespace FMOD::Detail
