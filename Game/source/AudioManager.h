// The game's audio layer: loads the game's banks, keeps the two buses under bus ids 0 ("SFX") and 1 ("MUSIC"),
// sets up one listener and plays every sound by its sound id (SoundIds.h), reusing one pre-created instance
// per id. Before Init every call is silent and the volumes read 0.
#pragma once

#include "SoundIds.h"
#include "vesk/audio/AudioEngine.h"

#include <functional>
#include <string>
#include <unordered_map>

// One call a behaviour made on the audio manager, as the test seam reports it.
struct SoundCall
{
    enum class Kind
    {
        Play,
        PlayOneShot,
        Stop,
        SetVolume,
    };
    Kind myKind = Kind::Play;
    SoundId myId = 0;
    // Play: only if not playing already; Stop: immediately (false is a fade-out).
    bool myFlag = false;
    // SetVolume: the volume asked for.
    float myVolume = 0.0f;
};

class AudioManager
{
public:
    // The one audio manager, created empty on first use and kept for the rest of the process.
    static AudioManager* GetInstance();

    void Init();

    // Starts the id's instance from its beginning; with aOnlyIfNotPlaying, nothing happens while it plays.
    void Play(SoundId aId, bool aOnlyIfNotPlaying);
    // A fresh instance of the id's event; several may overlap. False when the id did not register.
    bool PlayOneShot(SoundId aId);
    void Stop(SoundId aId, bool aImmediate);
    bool IsPlaying(SoundId aId);
    void SetSoundVolume(SoundId aId, float aVolume);

    // Bus ids are 0 and 1; others store nothing and read 0.
    void SetBusVolume(int aBusId, float aVolume);
    float GetBusVolume(int aBusId) const;
    bool SetMasterVolume(float aVolume);
    float GetMasterVolume() const;

    void Update();

    // Test seam: an empty instance and volumes of 0, as before the first Init.
    static void ResetForTests();
    // Test seam: told of every play, one-shot, stop and volume change, before the call goes to the engine.
    static std::function<void(const SoundCall&)> ourSoundObserverForTesting;

private:
    std::unordered_map<int, Orv::EventHandle> myHandles;
    std::unordered_map<int, std::string> myBusKeys;
    int myListener = -1;

    // Shared by every audio manager: the menus read them through other instances too.
    static float ourMasterVolume;
    static float ourBusVolumes[BUS_ID_COUNT];
};
