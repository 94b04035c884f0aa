// The audio middleware interface the engine's audio wrapper is written against: the Studio system, banks, buses,
// event descriptions and instances, and the core system's master channel group and listener count.
// Implemented over SDL2 audio with our own float mixer; banks are JSON files of our own (see BankFile.h).
// As in the middleware, starts and stops are buffered and carried out by Studio::System::update, and the playback
// state the game reads changes only there, so it holds still for the whole of a frame.
// Every call answers with an FMOD_RESULT; on failure every out-pointer is set to null first, so callers may test
// the pointer instead of the result. Objects are opaque: they are only ever reached through pointers handed out
// here, and a pointer that is no longer live answers FMOD_ERR_INVALID_HANDLE instead of being dereferenced.
#pragma once

#include <cstdint>

enum FMOD_RESULT
{
    FMOD_OK = 0,
    FMOD_ERR_FILE_NOTFOUND,
    FMOD_ERR_FORMAT,
    FMOD_ERR_HEADER_MISMATCH,
    FMOD_ERR_INITIALIZED,
    FMOD_ERR_INTERNAL,
    FMOD_ERR_INVALID_HANDLE,
    FMOD_ERR_INVALID_PARAM,
    FMOD_ERR_TRUNCATED,
    FMOD_ERR_UNINITIALIZED,
    FMOD_ERR_EVENT_ALREADY_LOADED,
    FMOD_ERR_EVENT_NOTFOUND,
};

using FMOD_STUDIO_INITFLAGS = unsigned int;
using FMOD_INITFLAGS = unsigned int;
using FMOD_STUDIO_LOAD_BANK_FLAGS = unsigned int;

// The interface version this stand-in implements; Studio::System::create refuses any other.
constexpr unsigned int FMOD_VERSION = 0x00020205;

// Accepted and ignored: there is no live-update connection and no profiler socket.
constexpr FMOD_STUDIO_INITFLAGS FMOD_STUDIO_INIT_NORMAL = 0x0;
constexpr FMOD_STUDIO_INITFLAGS FMOD_STUDIO_INIT_LIVEUPDATE = 0x1;
constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0x0;
constexpr FMOD_INITFLAGS FMOD_INIT_PROFILE_ENABLE = 0x10000;

constexpr FMOD_STUDIO_LOAD_BANK_FLAGS FMOD_STUDIO_LOAD_BANK_NORMAL = 0x0;

// Listeners the Studio system allows at once.
constexpr int FMOD_MAX_LISTENERS = 8;

enum FMOD_STUDIO_STOP_MODE
{
    FMOD_STUDIO_STOP_ALLOWFADEOUT,
    FMOD_STUDIO_STOP_IMMEDIATE,
};

// SUSTAINING exists for completeness; our events have no sustain points, so it is never entered.
enum FMOD_STUDIO_PLAYBACK_STATE
{
    FMOD_STUDIO_PLAYBACK_PLAYING,
    FMOD_STUDIO_PLAYBACK_SUSTAINING,
    FMOD_STUDIO_PLAYBACK_STOPPED,
    FMOD_STUDIO_PLAYBACK_STARTING,
    FMOD_STUDIO_PLAYBACK_STOPPING,
};

struct FMOD_VECTOR
{
    float x;
    float y;
    float z;
};

struct FMOD_3D_ATTRIBUTES
{
    FMOD_VECTOR position;
    FMOD_VECTOR velocity;
    FMOD_VECTOR forward;
    FMOD_VECTOR up;
};

namespace FMOD
{
class ChannelGroup
{
public:
    // Volumes below 0 (and NaN) are taken as 0; the mix clips at full scale, so gains above 1 are allowed.
    FMOD_RESULT setVolume(float aVolume);
    FMOD_RESULT getVolume(float* aVolume);

protected:
    ChannelGroup() = default;
    ~ChannelGroup() = default;
};

class System
{
public:
    FMOD_RESULT getMasterChannelGroup(ChannelGroup** aChannelGroup);
    // The listener count of the Studio system that owns this core system.
    FMOD_RESULT get3DNumListeners(int* aNumListeners);

protected:
    System() = default;
    ~System() = default;
};

namespace Studio
{
class EventInstance;

class EventDescription
{
public:
    // Writes at most aSize - 1 characters and a NUL; FMOD_ERR_TRUNCATED when the path was cut.
    // aRetrieved receives the full length including the NUL. FMOD_ERR_EVENT_NOTFOUND (and an empty text) while
    // no loaded strings bank names the event.
    FMOD_RESULT getPath(char* aPath, int aSize, int* aRetrieved);
    FMOD_RESULT createInstance(EventInstance** aInstance);
    FMOD_RESULT isOneshot(bool* aOneshot);
    FMOD_RESULT getLength(int* aLengthMilliseconds);

protected:
    EventDescription() = default;
    ~EventDescription() = default;
};

class EventInstance
{
public:
    // From the next update on, plays from the beginning at full fade level, from any state; the instance volume
    // is kept. The playback state reads STARTING until that update.
    FMOD_RESULT start();
    // From the next update on: ALLOWFADEOUT ramps down over the event's fade-out time (at once when it has none),
    // and a stop while already fading lets the ramp run on; IMMEDIATE is silent. Until then the state is kept.
    FMOD_RESULT stop(FMOD_STUDIO_STOP_MODE aMode);
    // The state as of the last update (STARTING after a start since then); a sound that ended in between still
    // reads as playing.
    FMOD_RESULT getPlaybackState(FMOD_STUDIO_PLAYBACK_STATE* aState);
    FMOD_RESULT setVolume(float aVolume);
    FMOD_RESULT getVolume(float* aVolume);
    // The instance is destroyed once it has stopped (at the next Studio update); until then it plays on.
    // A second release answers FMOD_ERR_INVALID_HANDLE.
    FMOD_RESULT release();

protected:
    EventInstance() = default;
    ~EventInstance() = default;
};

class Bus
{
public:
    // A factor on the bus level authored in the bank (default 1); getVolume gives back this factor, and
    // aFinalVolume the level heard, the product of both (mute aside).
    FMOD_RESULT setVolume(float aVolume);
    FMOD_RESULT getVolume(float* aVolume, float* aFinalVolume = nullptr);
    FMOD_RESULT setMute(bool aMute);
    FMOD_RESULT getMute(bool* aMute);

protected:
    Bus() = default;
    ~Bus() = default;
};

class Bank
{
public:
    FMOD_RESULT getEventCount(int* aCount);
    // Fills at most aCapacity descriptions in the bank's order; aCount receives how many were written.
    FMOD_RESULT getEventList(EventDescription** aArray, int aCapacity, int* aCount);

protected:
    Bank() = default;
    ~Bank() = default;
};

class System
{
public:
    static FMOD_RESULT create(System** aSystem, unsigned int aHeaderVersion = FMOD_VERSION);

    FMOD_RESULT initialize(int aMaxChannels, FMOD_STUDIO_INITFLAGS aStudioFlags, FMOD_INITFLAGS aFlags,
                           void* aExtraDriverData);
    FMOD_RESULT getCoreSystem(FMOD::System** aCoreSystem);
    // Carries out the starts and stops since the last update in call order, brings every playback state up to
    // what the mixer did (a started instance PLAYING, an ended one STOPPED), then destroys released instances
    // that have stopped. Never advances time, except without an audio device, where it first mixes the
    // wall-clock time since the last update.
    FMOD_RESULT update();

    // aFilename may use '\' separators and any letter case (Windows path rules).
    FMOD_RESULT loadBankFile(const char* aFilename, FMOD_STUDIO_LOAD_BANK_FLAGS aFlags, Bank** aBank);
    // Paths ("event:/...", "bus:/...") resolve only while a loaded bank lists them in its strings, as the
    // middleware needs its strings bank: FMOD_ERR_EVENT_NOTFOUND otherwise.
    FMOD_RESULT getEvent(const char* aPath, EventDescription** aDescription);
    FMOD_RESULT getBus(const char* aPath, Bus** aBus);

    // Listeners are stored and reported only: nothing is positional, so they never change the mix.
    FMOD_RESULT getNumListeners(int* aNumListeners);
    FMOD_RESULT setNumListeners(int aNumListeners);
    FMOD_RESULT setListenerAttributes(int aListener, const FMOD_3D_ATTRIBUTES* aAttributes,
                                      const FMOD_VECTOR* aAttenuationPosition = nullptr);
    FMOD_RESULT getListenerAttributes(int aListener, FMOD_3D_ATTRIBUTES* aAttributes,
                                      FMOD_VECTOR* aAttenuationPosition = nullptr);
    FMOD_RESULT setListenerWeight(int aListener, float aWeight);
    FMOD_RESULT getListenerWeight(int aListener, float* aWeight);

    // Stops the output and destroys the system with everything it loaded or created.
    FMOD_RESULT release();

protected:
    System() = default;
    ~System() = default;
};
} // namespace Studio
} // namespace FMOD
