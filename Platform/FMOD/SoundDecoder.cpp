// Sound decoding and conversion to the mixer format (float, 48 kHz, mono or stereo).
#include "FMOD/SoundDecoder.h"

#include "FMOD/TestSeams.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace FMOD::Sound
{
namespace
{
// SDL_AudioCVT converts whole buffers in place and gives exact lengths (SDL_AudioStream's flush loses frames).
bool ConvertToMixFormat(SDL_AudioFormat aFormat, int aChannels, int aRate, const Uint8* aBytes, Uint32 aLength,
                        SampleData& aData)
{
    if (aChannels < 1 || aRate <= 0)
    {
        return false;
    }
    const int channels = aChannels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, aFormat, static_cast<Uint8>(aChannels), aRate, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), Test::SAMPLE_RATE) < 0)
    {
        return false;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(aFormat) / 8 * aChannels;
    const Uint32 length = aLength - aLength % static_cast<Uint32>(frameBytes);
    cvt.len = static_cast<int>(length);
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult) + 16);
    if (length > 0)
    {
        std::memcpy(buffer.data(), aBytes, length);
    }
    cvt.buf = buffer.data();
    if (cvt.needed && length > 0 && SDL_ConvertAudio(&cvt) < 0)
    {
        return false;
    }
    const int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    aData.channels = channels;
    aData.samples.resize(static_cast<size_t>(outBytes) / sizeof(float));
    aData.samples.resize(aData.samples.size() - aData.samples.size() % static_cast<size_t>(channels));
    std::memcpy(aData.samples.data(), buffer.data(), aData.samples.size() * sizeof(float));
    return true;
}

bool HasExtension(const std::filesystem::path& aPath, const char* aLowerExtension)
{
    std::string extension = aPath.extension().string();
    for (char& c : extension)
    {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return extension == aLowerExtension;
}

bool DecodeWav(const std::filesystem::path& aPath, SampleData& aData)
{
    SDL_AudioSpec spec;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(aPath.c_str(), &spec, &bytes, &length) == nullptr)
    {
        return false;
    }
    const bool converted = ConvertToMixFormat(spec.format, spec.channels, spec.freq, bytes, length, aData);
    SDL_FreeWAV(bytes);
    return converted;
}

bool DecodeOgg(const std::filesystem::path& aPath, SampleData& aData)
{
    int channels = 0;
    int rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_filename(aPath.c_str(), &channels, &rate, &samples);
    if (frames < 0 || samples == nullptr)
    {
        std::free(samples);
        return false;
    }
    const bool converted =
        ConvertToMixFormat(AUDIO_S16SYS, channels, rate, reinterpret_cast<const Uint8*>(samples),
                           static_cast<Uint32>(frames) * static_cast<Uint32>(channels) * sizeof(short), aData);
    std::free(samples);
    return converted;
}
} // namespace

bool DecodeFile(const std::filesystem::path& aPath, SampleData& aData)
{
    aData = {};
    const bool decoded = HasExtension(aPath, ".ogg") ? DecodeOgg(aPath, aData) : DecodeWav(aPath, aData);
    if (!decoded)
    {
        aData = {};
    }
    return decoded;
}
} // namespace FMOD::Sound
