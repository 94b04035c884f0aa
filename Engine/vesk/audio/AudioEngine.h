// The engine's audio: a static wrapper over the Studio audio system that loads banks from one folder, names
// event instances by handles, plays one-shots, keeps buses under short keys, maps sound ids to event paths and
// manages listeners. Called on the main thread only.
#pragma once

#include <string>

namespace Orv
{
class AudioEngineImpl;

// One event instance: its event path and its id among the instances of that path. {"", -1} is invalid; a
// handle with an empty path or a negative id never reaches the audio system.
struct EventHandle
{
    std::string myEventPath;
    int myInstanceId = -1;

    bool IsValid() const { return !myEventPath.empty() && myInstanceId >= 0; }
    bool operator==(const EventHandle&) const = default;
};

class AudioEngine
{
public:
    // Creates the audio system and reads banks from aRootFolder, to which a '\' is appended when it is not
    // empty and does not end in one. False when the system could not be created or initialised; every later
    // call then answers false or the invalid handle. A second call creates nothing (assertion report) and
    // answers whether the first one succeeded.
    static bool Init(const std::string& aRootFolder);
    static void Update();

    // Loads aBankName from the root folder and records every event path in it (the first 512). A name loaded
    // before answers true without touching its records.
    static bool LoadBank(const std::string& aBankName, int aFlags);
    // Stores the bus of aBusPath under aKey; a key stored before answers true.
    static bool LoadBus(const std::string& aBusPath, const std::string& aKey);

    // Names aEventPath by aSoundId. False when the path is in no loaded bank or the id is taken (the first
    // path stays).
    static bool RegisterEventId(const std::string& aEventPath, int aSoundId);
    static EventHandle CreateEventInstanceById(int aSoundId);

    static bool StartEvent(const EventHandle& aHandle);
    // True while the instance is not stopped, fading out included.
    static bool IsEventPlaying(const EventHandle& aHandle);
    // The instance stays and can be started again.
    static bool StopEvent(const EventHandle& aHandle, bool aImmediate);
    // A fresh instance of the id's event that frees itself when it ends.
    static bool PlayOneShotById(int aSoundId);
    static bool SetEventVolume(const EventHandle& aHandle, float aVolume);
    // True without effect when no bus is stored under aKey.
    static bool SetBusVolume(const std::string& aKey, float aVolume);
    static bool SetMasterVolume(float aVolume);

    // The new listener's id (counting from 1), or -1 when 8 listeners exist or the count cannot be read.
    static int AddListener();
    // Gives the listener at aListenerIndex the full weight and every other none; true when that worked.
    static bool SetActiveListener(int aListenerIndex);

    // Null before Init.
    static AudioEngineImpl* GetImpl();

    // Test seam: drops the implementation and clears the sound-id and listener tables and the listener counter.
    // The audio system itself is left to FMOD::Test::Reset.
    static void ResetForTests();
};
} // namespace Orv
