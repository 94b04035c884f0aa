// The audio wrapper's operations. Every out-pointer the audio system fills starts null and is tested after the
// call, so a failed call never leaves a pointer to act on.
#include "vesk/audio/AudioEngine.h"

#include "vesk/audio/AudioEngineImpl.h"
#include "vesk/core/Assert.h"

#include <algorithm>
#include <memory>

namespace Orv
{
namespace
{
constexpr unsigned int HEADER_VERSION = 0x20205;
constexpr int MAX_CHANNELS = 64;
constexpr int MAX_LISTENERS = 8;
// Sizes a pointer array on the stack in LoadBank; events past it get no record and so cannot be
// played through this wrapper.
constexpr int EVENT_LIST_CAPACITY = 512;
constexpr int EVENT_PATH_CAPACITY = 512;

struct ListenerRecord
{
    int myId = 0;
    int myIndex = 0;
    FMOD_3D_ATTRIBUTES myAttributes = {};
};

// Owned for the rest of the process; only the test seam drops it.
std::unique_ptr<AudioEngineImpl> gImpl;
// Sound id to event path. It lives outside gImpl, so lookups by id test both the path and gImpl.
std::unordered_map<int, std::string> gSoundIds;
std::unordered_map<int, ListenerRecord> gListeners;
int gListenerCounter = 0;

// The Studio listener count (the core count is asked first, as the audio system expects both to agree).
// False when there is no system or the Studio count cannot be read.
bool CountListeners(int& aCount)
{
    // Zeroed first so that a failed query leaves 0. The Studio query comes last and overwrites the
    // core's answer.
    aCount = 0;
    if (gImpl == nullptr || gImpl->myStudioSystem == nullptr)
    {
        return false;
    }
    if (gImpl->myCoreSystem != nullptr)
    {
        gImpl->myCoreSystem->get3DNumListeners(&aCount);
    }
    return gImpl->myStudioSystem->getNumListeners(&aCount) == FMOD_OK;
}

// Returns null for an unknown id. The pointer refers to the string inside the map and stays valid
// while its entry exists, as later insertions do not move it.
const std::string* FindSoundPath(int aSoundId)
{
    const auto it = gSoundIds.find(aSoundId);
    return it != gSoundIds.end() ? &it->second : nullptr;
}
} // namespace

// ---- AudioEngineImpl ----------------------------------------------------------------------------------------

bool AudioEngineImpl::LoadEventDescription(const std::string& aEventPath)
{
    // Records are added by LoadBank, which needs a Studio system, so a path found here implies
    // that myStudioSystem is set.
    const auto it = myEvents.find(aEventPath);
    if (it == myEvents.end() || it->second.myIsLoaded)
    {
        return false;
    }
    FMOD::Studio::EventDescription* description = nullptr;
    myStudioSystem->getEvent(aEventPath.c_str(), &description);
    if (description == nullptr)
    {
        // The record stays unloaded, so the next use of the path asks for the description again.
        return false;
    }
    it->second.myDescription = description;
    it->second.myIsLoaded = true;
    return true;
}

// LoadEventDescription also answers false for a description that is already loaded, so the result
// comes from reading the record's flag again and not from that call.
bool AudioEngineImpl::EnsureDescription(const std::string& aEventPath)
{
    auto loaded = [&] {
        const auto it = myEvents.find(aEventPath);
        return it != myEvents.end() && it->second.myIsLoaded;
    };
    if (!loaded())
    {
        LoadEventDescription(aEventPath);
    }
    return loaded();
}

EventHandle AudioEngineImpl::CreateEventInstance(const std::string& aEventPath)
{
    if (!EnsureDescription(aEventPath))
    {
        return {};
    }
    // EnsureDescription has confirmed the record, so operator[] finds it and does not insert an
    // empty one with a null description.
    EventRecord& record = myEvents[aEventPath];
    FMOD::Studio::EventInstance* instance = nullptr;
    record.myDescription->createInstance(&instance);
    if (instance == nullptr)
    {
        return {};
    }
    // Ids count from 0 for each path, so the first handle of a path is {path, 0}. A failed
    // creation returns earlier and uses up no id.
    const int id = record.myNextInstanceId++;
    record.myInstances[id] = instance;
    return {aEventPath, id};
}

bool AudioEngineImpl::PlayOneShot(const std::string& aEventPath)
{
    if (!EnsureDescription(aEventPath))
    {
        return false;
    }
    FMOD::Studio::EventInstance* instance = nullptr;
    // This result is the answer only when no instance came back; otherwise release() replaces it.
    // The result of start() does not enter into the answer.
    FMOD_RESULT result = myEvents[aEventPath].myDescription->createInstance(&instance);
    if (instance != nullptr)
    {
        instance->start();
        // The audio system frees a released instance once it has played out.
        result = instance->release();
    }
    return result == FMOD_OK;
}

FMOD::Studio::EventInstance* AudioEngineImpl::FindInstance(const EventHandle& aHandle) const
{
    if (!aHandle.IsValid())
    {
        return nullptr;
    }
    // Uses find, since a lookup through operator[] would add records for unknown paths and could
    // not be used in a const method.
    const auto record = myEvents.find(aHandle.myEventPath);
    if (record == myEvents.end())
    {
        return nullptr;
    }
    const auto instance = record->second.myInstances.find(aHandle.myInstanceId);
    return instance != record->second.myInstances.end() ? instance->second : nullptr;
}

// ---- AudioEngine --------------------------------------------------------------------------------------------

bool AudioEngine::Init(const std::string& aRootFolder)
{
    // A second system would open a second output; the first one stays the only one.
    if (!ORV_ASSERT(gImpl == nullptr))
    {
        // The assertion only reports and execution goes on, so the existing state is still there
        // to answer from. After a failed first call this is false again.
        return gImpl->myIsInitialized;
    }
    // Stored before anything can fail, so a failed Init also leaves a non-null gImpl. That is why
    // other methods test the system or group pointer as well as gImpl.
    gImpl = std::make_unique<AudioEngineImpl>();
    gImpl->myRootFolder = aRootFolder;
    // LoadBank joins folder and bank name by plain concatenation: "Data" becomes "Data\", while an
    // empty root leaves bank names as given.
    if (!aRootFolder.empty() && aRootFolder.back() != '\\')
    {
        gImpl->myRootFolder += '\\';
    }
    FMOD::Studio::System::create(&gImpl->myStudioSystem, HEADER_VERSION);
    if (gImpl->myStudioSystem == nullptr)
    {
        return false;
    }
    // Live update and profiling let the FMOD tools connect to the running program.
    if (gImpl->myStudioSystem->initialize(MAX_CHANNELS, FMOD_STUDIO_INIT_LIVEUPDATE, FMOD_INIT_PROFILE_ENABLE,
                                          nullptr) != FMOD_OK)
    {
        return false;
    }
    if (gImpl->myStudioSystem->getCoreSystem(&gImpl->myCoreSystem) != FMOD_OK)
    {
        return false;
    }
    // The result is not tested: without a group Init still succeeds, and SetMasterVolume answers
    // false because the pointer stays null.
    gImpl->myCoreSystem->getMasterChannelGroup(&gImpl->myMasterChannelGroup);
    gImpl->myIsInitialized = true;
    return true;
}

// Studio queues most commands until update(), so this has to be called regularly, normally once
// per frame, for starts, stops and volume changes to take effect.
void AudioEngine::Update()
{
    if (gImpl != nullptr && gImpl->myStudioSystem != nullptr)
    {
        gImpl->myStudioSystem->update();
    }
}

bool AudioEngine::LoadBank(const std::string& aBankName, int aFlags)
{
    if (gImpl == nullptr || gImpl->myStudioSystem == nullptr)
    {
        return false;
    }
    // The key is the bare name without the root folder. A repeated load ignores aFlags, even when
    // they differ from the first call's.
    if (gImpl->myBanks.contains(aBankName))
    {
        return true;
    }
    FMOD::Studio::Bank* bank = nullptr;
    gImpl->myStudioSystem->loadBankFile((gImpl->myRootFolder + aBankName).c_str(),
                                        static_cast<FMOD_STUDIO_LOAD_BANK_FLAGS>(aFlags), &bank);
    if (bank == nullptr)
    {
        return false;
    }
    gImpl->myBanks[aBankName] = bank;

    int count = 0;
    bank->getEventCount(&count);
    if (count > 0)
    {
        FMOD::Studio::EventDescription* descriptions[EVENT_LIST_CAPACITY] = {};
        int listed = 0;
        bank->getEventList(descriptions, EVENT_LIST_CAPACITY, &listed);
        // The list holds at most its capacity, whatever the bank's count says.
        const int recorded = std::min({count, listed, EVENT_LIST_CAPACITY});
        for (int i = 0; i < recorded; ++i)
        {
            // Zeroed on each pass, so an event whose path cannot be read shows as an empty string
            // and is skipped instead of taking the previous event's path.
            char path[EVENT_PATH_CAPACITY] = {};
            int retrieved = 0;
            if (descriptions[i] == nullptr)
            {
                continue;
            }
            descriptions[i]->getPath(path, EVENT_PATH_CAPACITY, &retrieved);
            if (path[0] != '\0')
            {
                // Only the path is recorded here; the description is fetched on first use through
                // EnsureDescription.
                gImpl->myEvents[path] = EventRecord{path};
            }
        }
    }
    return true;
}

bool AudioEngine::LoadBus(const std::string& aBusPath, const std::string& aKey)
{
    if (gImpl == nullptr || gImpl->myStudioSystem == nullptr)
    {
        return false;
    }
    // The key alone decides: a stored key keeps its first bus even when aBusPath names another
    // one.
    if (gImpl->myBuses.contains(aKey))
    {
        return true;
    }
    FMOD::Studio::Bus* bus = nullptr;
    gImpl->myStudioSystem->getBus(aBusPath.c_str(), &bus);
    if (bus == nullptr)
    {
        return false;
    }
    gImpl->myBuses[aKey] = bus;
    return true;
}

bool AudioEngine::RegisterEventId(const std::string& aEventPath, int aSoundId)
{
    // Besides checking the path, this loads its description, so the first play by id need not.
    // That happens even when the id then proves to be taken.
    if (gImpl == nullptr || !gImpl->EnsureDescription(aEventPath))
    {
        return false;
    }
    // try_emplace leaves an existing entry alone, and second is true only when a new one was
    // inserted.
    return gSoundIds.try_emplace(aSoundId, aEventPath).second;
}

EventHandle AudioEngine::CreateEventInstanceById(int aSoundId)
{
    const std::string* path = FindSoundPath(aSoundId);
    if (gImpl == nullptr || path == nullptr)
    {
        return {};
    }
    return gImpl->CreateEventInstance(*path);
}

bool AudioEngine::StartEvent(const EventHandle& aHandle)
{
    FMOD::Studio::EventInstance* instance = gImpl != nullptr ? gImpl->FindInstance(aHandle) : nullptr;
    return instance != nullptr && instance->start() == FMOD_OK;
}

bool AudioEngine::IsEventPlaying(const EventHandle& aHandle)
{
    FMOD::Studio::EventInstance* instance = gImpl != nullptr ? gImpl->FindInstance(aHandle) : nullptr;
    if (instance == nullptr)
    {
        return false;
    }
    // Starts as stopped so that a failed query reads as not playing.
    FMOD_STUDIO_PLAYBACK_STATE state = FMOD_STUDIO_PLAYBACK_STOPPED;
    instance->getPlaybackState(&state);
    return state != FMOD_STUDIO_PLAYBACK_STOPPED;
}

bool AudioEngine::StopEvent(const EventHandle& aHandle, bool aImmediate)
{
    FMOD::Studio::EventInstance* instance = gImpl != nullptr ? gImpl->FindInstance(aHandle) : nullptr;
    return instance != nullptr &&
           instance->stop(aImmediate ? FMOD_STUDIO_STOP_IMMEDIATE : FMOD_STUDIO_STOP_ALLOWFADEOUT) == FMOD_OK;
}

bool AudioEngine::PlayOneShotById(int aSoundId)
{
    const std::string* path = FindSoundPath(aSoundId);
    return gImpl != nullptr && path != nullptr && gImpl->PlayOneShot(*path);
}

bool AudioEngine::SetEventVolume(const EventHandle& aHandle, float aVolume)
{
    FMOD::Studio::EventInstance* instance = gImpl != nullptr ? gImpl->FindInstance(aHandle) : nullptr;
    return instance != nullptr && instance->setVolume(aVolume) == FMOD_OK;
}

bool AudioEngine::SetBusVolume(const std::string& aKey, float aVolume)
{
    // Having no audio system is treated like having no such bus: there is nothing to change, and
    // the answer is true.
    if (gImpl == nullptr)
    {
        return true;
    }
    const auto it = gImpl->myBuses.find(aKey);
    if (it == gImpl->myBuses.end())
    {
        return true;
    }
    return it->second->setVolume(aVolume) == FMOD_OK;
}

bool AudioEngine::SetMasterVolume(float aVolume)
{
    // The group is set only near the end of Init, so this one test also covers an Init that failed
    // at an earlier step.
    if (gImpl == nullptr || gImpl->myMasterChannelGroup == nullptr)
    {
        return false;
    }
    return gImpl->myMasterChannelGroup->setVolume(aVolume) == FMOD_OK;
}

int AudioEngine::AddListener()
{
    int count = 0;
    if (!CountListeners(count) || count >= MAX_LISTENERS)
    {
        return -1;
    }
    ListenerRecord record;
    // Incremented before use, so ids start at 1 and cannot be mistaken for the -1 of a failure.
    record.myId = ++gListenerCounter;
    // Studio listeners are numbered from 0, so the count before adding is the new one's index:
    // with two listeners at 0 and 1, it is 2.
    record.myIndex = count;
    // Position, velocity, forward and up: at the origin, at rest, facing +z with +y up.
    record.myAttributes = {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};

    int before = 0;
    if (CountListeners(before) && before < MAX_LISTENERS)
    {
        FMOD::Studio::System* studio = gImpl->myStudioSystem;
        int scratch = 0;
        studio->getNumListeners(&scratch);
        // The count must grow first, since index before does not name a listener until then.
        studio->setNumListeners(before + 1);
        studio->getNumListeners(&scratch);
        studio->setListenerAttributes(before, &record.myAttributes, nullptr);
        int now = 0;
        CountListeners(now);
        for (int i = 0; i < now; ++i)
        {
            // Shares the weight equally, so four listeners get 0.25 each. This also replaces
            // whatever SetActiveListener had chosen.
            studio->setListenerWeight(i, 1.0f / static_cast<float>(now));
        }
    }
    gListeners[record.myId] = record;
    return record.myId;
}

bool AudioEngine::SetActiveListener(int aListenerIndex)
{
    int count = 0;
    if (!CountListeners(count) || count < 1)
    {
        return false;
    }
    FMOD_RESULT result = FMOD_OK;
    for (int i = 0; i < count; ++i)
    {
        // With three listeners and index 1 the weights become 0, 1 and 0.
        result = gImpl->myStudioSystem->setListenerWeight(i, i == aListenerIndex ? 1.0f : 0.0f);
    }
    return result == FMOD_OK;
}

// Ownership stays with gImpl; callers must not delete the pointer or keep it across ResetForTests.
AudioEngineImpl* AudioEngine::GetImpl()
{
    return gImpl.get();
}

void AudioEngine::ResetForTests()
{
    // Frees the wrapper's own maps and strings; the FMOD objects they point to are not released
    // here.
    gImpl.reset();
    gSoundIds.clear();
    gListeners.clear();
    gListenerCounter = 0;
}
} // namespace Orv
