// The stand-in's internal objects behind the opaque interface classes, and the process-wide runtime that owns the
// lock, the table of live objects and the test seams. Every field is guarded by Runtime::mutex, which the audio
// callback holds while it mixes: it is the only hand-over between the mixer thread and the game thread.
#pragma once

#include "FMOD/SoundDecoder.h"
#include "FMOD/StudioApi.h"
#include "FMOD/TestSeams.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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
    float authoredVolume = 1.0f; // the bank's level for the bus
    float volume = 1.0f;         // the interface's factor on top of the authored level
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
    std::set<std::string, std::less<>> strings; // the event and bus paths this bank names
};

// What the mixer does with an instance. Only update and the mixer change it; the playback state the game reads
// follows it at each update.
enum class Mix
{
    Silent,
    Playing,
    Fading,
};

struct InstanceState final : Studio::EventInstance
{
    DescriptionState* description = nullptr;
    FMOD_STUDIO_PLAYBACK_STATE state = FMOD_STUDIO_PLAYBACK_STOPPED; // as the game reads it
    Mix mix = Mix::Silent;
    long long cursor = 0;
    long long fadeRemaining = 0; // frames left of a fade-out; the gain is fadeRemaining / description fadeFrames
    float volume = 1.0f;
    bool released = false;
};

// A start or stop waiting for the next update.
struct Command
{
    enum class Kind
    {
        Start,
        StopImmediate,
        StopAllowingFade,
    };
    InstanceState* instance = nullptr;
    Kind kind = Kind::Start;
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
    std::vector<InstanceState*> voices;                    // sounding instances, in start order
    std::vector<Command> commands;                         // in call order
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

// Stops the voice of an instance from the next mixed frame on; the game sees it stopped after the next update.
void Silence(InstanceState& aInstance);

// Mixes aFrames stereo frames of aSystem into aStereo (overwritten; null to advance time only).
void MixSystem(Runtime& aRuntime, SystemState& aSystem, float* aStereo, int aFrames);

// Output set-up and tear-down. SDL holds a device lock of its own while the callback takes the runtime lock, so
// no SDL device call is made under the runtime lock. PrepareOutput (under the lock) picks the manual output or
// no device for now, and answers whether OpenDevice (without the lock) should then try to open one.
bool PrepareOutput(Runtime& aRuntime, SystemState& aSystem);
void OpenDevice(Studio::System* aSystem);
void CloseOutput(unsigned int aDevice);

// Removes the system from the runtime and destroys it; takes the lock itself.
void ReleaseSystem(SystemState* aSystem);
} // namespace FMOD::Detail
