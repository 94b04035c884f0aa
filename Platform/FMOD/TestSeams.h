// Test seams of the audio stand-in: a manual output that mixes only when asked, a capture of the last mixed
// frames, failure injection per call, a log of calls, and queries of state the interface does not expose.
// Queries answer for the most recently created live Studio system.
#pragma once

#include "FMOD/StudioApi.h"

#include <string>
#include <vector>

namespace FMOD::Test
{
// Mixer output rate: decoded sounds, the device and the manual output all run at this rate.
constexpr int SAMPLE_RATE = 48000;

enum class Call
{
    StudioCreate,
    StudioInitialize,
    StudioGetCoreSystem,
    StudioUpdate,
    StudioLoadBankFile,
    StudioGetEvent,
    StudioGetBus,
    StudioGetNumListeners,
    StudioSetNumListeners,
    StudioSetListenerAttributes,
    StudioSetListenerWeight,
    CoreGetMasterChannelGroup,
    CoreGet3DNumListeners,
    ChannelGroupSetVolume,
    BankGetEventCount,
    BankGetEventList,
    DescriptionGetPath,
    DescriptionCreateInstance,
    InstanceStart,
    InstanceStop,
    InstanceGetPlaybackState,
    InstanceSetVolume,
    InstanceRelease,
    BusSetVolume,
};

// Systems initialised after this call open no device and see no wall clock: time moves only through Render.
void UseManualOutput(bool aManual = true);
// Mixes aFrames stereo frames of every live manual-output system into aStereo (interleaved L R; may be null to
// advance time only).
void Render(float* aStereo, int aFrames);
std::vector<float> Render(int aFrames);

// Keeps the last aFrames mixed stereo frames of any output mode; Captured returns them oldest first.
void StartCapture(int aFrames);
std::vector<float> Captured();

// The next aCount calls of aCall fail with aResult (out-pointers null, nothing changed).
void FailNext(Call aCall, FMOD_RESULT aResult, int aCount = 1);

// While recording, each call appends one line: its name and arguments, e.g. "Studio::System::getEvent(event:/Jump)".
void RecordCallLog(bool aRecord = true);
std::vector<std::string> CallLog();
void ClearCallLog();

// Queries; -1 or 0 when there is no live system or no such object.
float BusVolume(const std::string& aPath);
float MasterVolume();
int ListenerCount();
float ListenerWeight(int aListener);
int LiveInstanceCount();
long long InstanceCursor(Studio::EventInstance* aInstance);
long long FramesMixed();
int MaxChannels();

// Releases every system (closing devices) and clears every seam.
void Reset();

#ifdef ORV_MIX_CALLBACK_PROBE
// Built only for the thread sanitizer's own check (scripts/tsan): aProbe runs on the audio thread at the start of
// each device callback, before any lock is taken; null runs nothing.
void SetMixCallbackProbe(void (*aProbe)());
#endif
} // namespace FMOD::Test
