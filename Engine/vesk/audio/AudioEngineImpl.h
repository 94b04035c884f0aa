// The state of the audio wrapper: the Studio and core systems, loaded banks, recorded events with their
// instances, and stored buses. Created by AudioEngine::Init and kept for the rest of the process.
#pragma once

#include "FMOD/StudioApi.h"
#include "vesk/audio/AudioEngine.h"

#include <string>
#include <unordered_map>

namespace Orv
{
struct EventRecord
{
    std::string myPath;
    bool myIsLoaded = false;
    FMOD::Studio::EventDescription* myDescription = nullptr;
    int myNextInstanceId = 0;
    std::unordered_map<int, FMOD::Studio::EventInstance*> myInstances;
};

class AudioEngineImpl
{
public:
    // False when the path has no record or its description is already loaded (callers test the loaded flag).
    bool LoadEventDescription(const std::string& aEventPath);
    // A new recorded instance of the path; the invalid handle on any failure.
    EventHandle CreateEventInstance(const std::string& aEventPath);
    // Starts and releases an unrecorded instance; true when the last call made succeeded.
    bool PlayOneShot(const std::string& aEventPath);

    // The recorded instance a valid handle names, else null.
    FMOD::Studio::EventInstance* FindInstance(const EventHandle& aHandle) const;
    // Loads the path's description unless it is; true when the path is then recorded and loaded.
    bool EnsureDescription(const std::string& aEventPath);

    FMOD::ChannelGroup* myMasterChannelGroup = nullptr;
    std::unordered_map<std::string, EventRecord> myEvents;
    std::unordered_map<std::string, FMOD::Studio::Bank*> myBanks;
    std::unordered_map<std::string, FMOD::Studio::Bus*> myBuses;
    std::string myRootFolder;
    FMOD::Studio::System* myStudioSystem = nullptr;
    FMOD::System* myCoreSystem = nullptr;
    bool myIsInitialized = false;
};
} // namespace Orv
