// The output of a Studio system: an SDL audio device whose callback mixes, or, when no device opens, the Studio
// update mixing the wall-clock time that passed (so one-shots still end and fades still finish).
#include "FMOD/StudioState.h"

#include <SDL.h>
#include <atomic>
#include <cstdio>

namespace FMOD::Detail
{
namespace
{
#ifdef ORV_MIX_CALLBACK_PROBE
std::atomic<void (*)()> gMixCallbackProbe{nullptr};
#endif

void SDLCALL MixCallback(void* aUserData, Uint8* aStream, int aLength)
{
#ifdef ORV_MIX_CALLBACK_PROBE
    if (void (*probe)() = gMixCallbackProbe.load())
    {
        probe();
    }
#endif
    const int frames = aLength / static_cast<int>(2 * sizeof(float));
    float* out = reinterpret_cast<float*>(aStream);
    Runtime& runtime = GetRuntime();
    std::lock_guard lock(runtime.mutex);
    SystemState* system = AsLive<SystemState>(runtime, static_cast<Studio::System*>(aUserData), Kind::StudioSystem);
    if (system == nullptr)
    {
        SDL_memset(aStream, 0, static_cast<size_t>(aLength));
        return;
    }
    MixSystem(runtime, *system, out, frames);
}
} // namespace

bool PrepareOutput(Runtime& aRuntime, SystemState& aSystem)
{
    aSystem.lastUpdate = std::chrono::steady_clock::now();
    aSystem.output = aRuntime.manualOutput ? Output::Manual : Output::NoDevice;
    return aSystem.output == Output::NoDevice;
}

void OpenDevice(Studio::System* aSystem)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        std::fprintf(stderr, "audio: no audio device (%s); sound is mixed silently\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = Test::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = MixCallback;
    want.userdata = aSystem;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our 48 kHz float stereo to whatever the device runs at.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
    {
        std::fprintf(stderr, "audio: no audio device (%s); sound is mixed silently\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Runtime& runtime = GetRuntime();
    bool live = false;
    {
        std::lock_guard lock(runtime.mutex);
        if (SystemState* system = AsLive<SystemState>(runtime, aSystem, Kind::StudioSystem))
        {
            system->device = device;
            system->output = Output::Device;
            live = true;
        }
    }
    // Unpaused without the runtime lock: SDL holds its device lock around the callback, which takes ours.
    if (live)
    {
        SDL_PauseAudioDevice(device, 0);
    }
    else
    {
        CloseOutput(device);
    }
}

void CloseOutput(unsigned int aDevice)
{
    if (aDevice != 0)
    {
        SDL_CloseAudioDevice(aDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}
} // namespace FMOD::Detail

#ifdef ORV_MIX_CALLBACK_PROBE
void FMOD::Test::SetMixCallbackProbe(void (*aProbe)())
{
    Detail::gMixCallbackProbe.store(aProbe);
}
#endif
