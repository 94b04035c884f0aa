// The float mixer: every started instance of a system, frame by frame, into interleaved stereo.
// Deterministic and independent of how the time is split into calls, so tests can compare exact samples.
#include "FMOD/StudioState.h"

#include <algorithm>

namespace FMOD::Detail
{
namespace
{
void Capture(Runtime& aRuntime, float aLeft, float aRight)
{
    if (aRuntime.capture.empty())
    {
        return;
    }
    aRuntime.capture[aRuntime.captureNext] = aLeft;
    aRuntime.capture[aRuntime.captureNext + 1] = aRight;
    aRuntime.captureNext = (aRuntime.captureNext + 2) % aRuntime.capture.size();
    aRuntime.captureFilled = std::min(aRuntime.captureFilled + 2, aRuntime.capture.size());
}

// A bus sounds at the bank's level times the volume set through the interface.
float BusGain(const BusState& aBus)
{
    return aBus.mute ? 0.0f : aBus.authoredVolume * aBus.volume;
}
} // namespace

void Silence(InstanceState& aInstance)
{
    aInstance.mix = Mix::Silent;
    aInstance.cursor = 0;
    aInstance.fadeRemaining = 0;
}

void MixSystem(Runtime& aRuntime, SystemState& aSystem, float* aStereo, int aFrames)
{
    const float master = aSystem.masterGroup->volume * BusGain(*aSystem.masterBus);
    for (int frame = 0; frame < aFrames; ++frame)
    {
        float left = 0.0f;
        float right = 0.0f;
        int sounding = 0;
        for (InstanceState* voice : aSystem.voices)
        {
            if (voice->mix == Mix::Silent)
            {
                continue;
            }
            const DescriptionState& description = *voice->description;
            const Sound::SampleData* sample = description.sample.get();
            const long long length = sample ? sample->FrameCount() : 0;
            if (length == 0)
            {
                Silence(*voice);
                continue;
            }
            // Voices beyond the channel limit keep their place in time but are not heard.
            if (sounding < aSystem.maxChannels)
            {
                float gain = description.volume * voice->volume * BusGain(*description.bus);
                if (voice->mix == Mix::Fading && description.fadeFrames > 0)
                {
                    gain *= static_cast<float>(voice->fadeRemaining) / static_cast<float>(description.fadeFrames);
                }
                const size_t at = static_cast<size_t>(voice->cursor) * static_cast<size_t>(sample->channels);
                const float sampleLeft = sample->samples[at];
                const float sampleRight = sample->channels == 2 ? sample->samples[at + 1] : sampleLeft;
                left += sampleLeft * gain;
                right += sampleRight * gain;
            }
            ++sounding;
            ++voice->cursor;
            if (voice->mix == Mix::Fading && --voice->fadeRemaining <= 0)
            {
                Silence(*voice);
                continue;
            }
            if (voice->cursor >= length)
            {
                if (description.loop)
                {
                    voice->cursor = 0;
                }
                else
                {
                    Silence(*voice);
                }
            }
        }
        left = std::clamp(left * master, -1.0f, 1.0f);
        right = std::clamp(right * master, -1.0f, 1.0f);
        if (aStereo != nullptr)
        {
            aStereo[2 * frame] = left;
            aStereo[2 * frame + 1] = right;
        }
        Capture(aRuntime, left, right);
    }
    aSystem.framesMixed += aFrames;
    // Silent voices leave the list; they rejoin at the end when started again.
    std::erase_if(aSystem.voices, [](const InstanceState* aVoice) { return aVoice->mix == Mix::Silent; });
}
} // namespace FMOD::Detail
