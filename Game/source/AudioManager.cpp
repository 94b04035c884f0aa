// The game's audio manager over the engine's audio wrapper.
#include "AudioManager.h"

#include "vesk/core/TextConvert.h"
#include "vesk/settings/Settings.h"

float AudioManager::ourMasterVolume = 0.0f;
std::function<void(const SoundCall&)> AudioManager::ourSoundObserverForTesting;
float AudioManager::ourBusVolumes[BUS_ID_COUNT] = {0.0f, 0.0f};

namespace
{
// Kept for the rest of the process; only the test seam replaces it.
AudioManager* gAudioManager = nullptr;

bool IsBusId(int aBusId)
{
    return aBusId >= 0 && aBusId < BUS_ID_COUNT;
}

void Report(SoundCall::Kind aKind, SoundId aId, bool aFlag = false, float aVolume = 0.0f)
{
    if (AudioManager::ourSoundObserverForTesting)
    {
        AudioManager::ourSoundObserverForTesting(SoundCall{aKind, aId, aFlag, aVolume});
    }
}
} // namespace

AudioManager* AudioManager::GetInstance()
{
    if (gAudioManager == nullptr)
    {
        gAudioManager = new AudioManager();
    }
    return gAudioManager;
}

void AudioManager::Init()
{
    const std::string bankFolder = Orv::ToNarrowString(Orv::GetGameAssetsPath()) + "/Big Vault/Desktop/";
    // Every step is allowed to fail: missing banks or no audio device leave the game silent, nothing more.
    Orv::AudioEngine::Init(bankFolder);
    Orv::AudioEngine::LoadBank("Master.strings.bank", 0);
    Orv::AudioEngine::LoadBank("Master.bank", 0);
    for (const BusIdEntry& bus : BUS_IDS)
    {
        Orv::AudioEngine::LoadBus(bus.myPath, bus.myKey);
        myBusKeys[bus.myId] = bus.myKey;
    }
    myListener = Orv::AudioEngine::AddListener();
    // Stored only: the banks' own bus levels are 1 as well, so the sliders match what is heard.
    ourMasterVolume = 1.0f;
    ourBusVolumes[0] = 1.0f;
    ourBusVolumes[1] = 1.0f;
    // The listener id doubles as its index: the first added listener is id 1 at index 1.
    Orv::AudioEngine::SetActiveListener(myListener);
    for (const SoundId id : SOUND_REGISTRATION_ORDER)
    {
        Orv::AudioEngine::RegisterEventId(SoundEventPath(id), id);
    }
    for (const SoundId id : SOUND_REGISTRATION_ORDER)
    {
        myHandles[id] = Orv::AudioEngine::CreateEventInstanceById(id);
    }
}

void AudioManager::Play(SoundId aId, bool aOnlyIfNotPlaying)
{
    Report(SoundCall::Kind::Play, aId, aOnlyIfNotPlaying);
    const Orv::EventHandle& handle = myHandles[aId];
    if (aOnlyIfNotPlaying && Orv::AudioEngine::IsEventPlaying(handle))
    {
        return;
    }
    Orv::AudioEngine::StartEvent(handle);
}

bool AudioManager::PlayOneShot(SoundId aId)
{
    Report(SoundCall::Kind::PlayOneShot, aId);
    return Orv::AudioEngine::PlayOneShotById(aId);
}

void AudioManager::Stop(SoundId aId, bool aImmediate)
{
    Report(SoundCall::Kind::Stop, aId, aImmediate);
    Orv::AudioEngine::StopEvent(myHandles[aId], aImmediate);
}

bool AudioManager::IsPlaying(SoundId aId)
{
    return Orv::AudioEngine::IsEventPlaying(myHandles[aId]);
}

void AudioManager::SetSoundVolume(SoundId aId, float aVolume)
{
    Report(SoundCall::Kind::SetVolume, aId, false, aVolume);
    Orv::AudioEngine::SetEventVolume(myHandles[aId], aVolume);
}

void AudioManager::SetBusVolume(int aBusId, float aVolume)
{
    // Only the two bus ids have a stored volume; any other id would write past the table.
    if (!IsBusId(aBusId))
    {
        return;
    }
    ourBusVolumes[aBusId] = aVolume;
    Orv::AudioEngine::SetBusVolume(myBusKeys[aBusId], aVolume);
}

float AudioManager::GetBusVolume(int aBusId) const
{
    return IsBusId(aBusId) ? ourBusVolumes[aBusId] : 0.0f;
}

bool AudioManager::SetMasterVolume(float aVolume)
{
    ourMasterVolume = aVolume;
    return Orv::AudioEngine::SetMasterVolume(aVolume);
}

float AudioManager::GetMasterVolume() const
{
    return ourMasterVolume;
}

void AudioManager::Update()
{
    Orv::AudioEngine::Update();
}

void AudioManager::ResetForTests()
{
    delete gAudioManager;
    gAudioManager = nullptr;
    ourMasterVolume = 0.0f;
    ourBusVolumes[0] = 0.0f;
    ourBusVolumes[1] = 0.0f;
}
