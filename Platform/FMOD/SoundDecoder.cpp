// Sound decoding and conversion to the mixer format (float, 48 kHz, mono or stereo).
#include "FMOD/SoundDecoder.h"

#include "FMOD/TestSeams.h"
#include "WinFS/AssetPath.h"

#include <SDL.h>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace FMOD::Sound
{
namespace
{
// The mixer keeps every sound whole in memory, as floats at its own rate. More than ten minutes of stereo at that
// rate, decoded or converted (a header may claim a rate far from its data's), is refused rather than let a small
// file fill the memory.
constexpr uint64_t MAX_SOUND_SAMPLES = uint64_t{600} * Test::SAMPLE_RATE * 2;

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
    const uint64_t mixFrames = uint64_t{length} / static_cast<uint64_t>(frameBytes) * Test::SAMPLE_RATE /
                               static_cast<uint64_t>(aRate);
    // SDL converts in a buffer whose length is an int.
    if (mixFrames * static_cast<uint64_t>(channels) > MAX_SOUND_SAMPLES ||
        uint64_t{length} * static_cast<uint64_t>(cvt.len_mult) > static_cast<uint64_t>(INT32_MAX) - 16)
    {
        return false;
    }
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
    if (!aData.samples.empty()) // an empty vector's data() may be null, which memcpy may not be given
    {
        std::memcpy(aData.samples.data(), buffer.data(), aData.samples.size() * sizeof(float));
    }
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

// The first packets of an Ogg stream, joined from the segments of its pages in file order.
std::vector<std::vector<uint8_t>> ReadFirstOggPackets(const std::vector<uint8_t>& aFile, size_t aCount)
{
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> packet;
    size_t page = 0;
    while (packets.size() < aCount && aFile.size() - page >= 27 && std::memcmp(&aFile[page], "OggS", 4) == 0)
    {
        const size_t segments = aFile[page + 26];
        size_t data = page + 27 + segments;
        if (data > aFile.size())
        {
            break;
        }
        for (size_t i = 0; i < segments && packets.size() < aCount; ++i)
        {
            const size_t length = aFile[page + 27 + i];
            if (length > aFile.size() - data)
            {
                return packets;
            }
            packet.insert(packet.end(), aFile.begin() + static_cast<std::ptrdiff_t>(data),
                          aFile.begin() + static_cast<std::ptrdiff_t>(data + length));
            data += length;
            if (length < 255)
            {
                packets.push_back(std::move(packet));
                packet.clear();
            }
        }
        page = data;
    }
    return packets;
}

uint32_t ReadU32(const std::vector<uint8_t>& aBytes, size_t aOffset)
{
    return static_cast<uint32_t>(aBytes[aOffset]) | (static_cast<uint32_t>(aBytes[aOffset + 1]) << 8) |
           (static_cast<uint32_t>(aBytes[aOffset + 2]) << 16) | (static_cast<uint32_t>(aBytes[aOffset + 3]) << 24);
}

// The comment header's vendor text and comments, each a 32-bit length and that many bytes, must lie inside the
// packet. stb_vorbis 1.22 trusts these lengths: it reads up to 2^31 bytes one at a time past the packet's end,
// and when an allocation for them fails it frees list entries it never set.
bool CommentsFit(const std::vector<uint8_t>& aPacket)
{
    size_t position = 7;
    auto skipText = [&]() {
        if (aPacket.size() - position < 4)
        {
            return false;
        }
        const uint32_t length = ReadU32(aPacket, position);
        position += 4;
        if (length > aPacket.size() - position)
        {
            return false;
        }
        position += length;
        return true;
    };
    if (aPacket.size() < position || !skipText() || aPacket.size() - position < 4)
    {
        return false;
    }
    const uint32_t count = ReadU32(aPacket, position);
    position += 4;
    if (count > (aPacket.size() - position) / 4)
    {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!skipText())
        {
            return false;
        }
    }
    return position < aPacket.size() && (aPacket[position] & 1) != 0; // the framing bit
}

// The identification, comment and setup headers as stb_vorbis reads them, checked before it sees the file:
// the identification header alone on the first page, then the comment header, then a complete setup header.
bool VorbisHeadersFit(const std::vector<uint8_t>& aFile)
{
    if (aFile.size() < 28 || aFile[26] != 1 || aFile[27] != 30)
    {
        return false;
    }
    const std::vector<std::vector<uint8_t>> packets = ReadFirstOggPackets(aFile, 3);
    auto isHeader = [&](size_t aIndex, uint8_t aType) {
        return packets.size() > aIndex && packets[aIndex].size() >= 7 && packets[aIndex][0] == aType &&
               std::memcmp(&packets[aIndex][1], "vorbis", 6) == 0;
    };
    return isHeader(0, 1) && isHeader(1, 3) && isHeader(2, 5) && CommentsFit(packets[1]);
}

constexpr size_t MIN_DECODER_ARENA = size_t{256} << 10;
constexpr size_t MAX_DECODER_ARENA = size_t{16} << 20;

struct VorbisCloser
{
    void operator()(stb_vorbis* aVorbis) const { stb_vorbis_close(aVorbis); }
};

bool DecodeOgg(const std::filesystem::path& aPath, SampleData& aData)
{
    std::vector<uint8_t> bytes;
    if (!WinFS::ReadWholeFile(aPath, bytes) || !VorbisHeadersFit(bytes) || bytes.size() > static_cast<size_t>(INT32_MAX))
    {
        return false;
    }
    // All of the decoder's memory comes from this arena: stb_vorbis 1.22 leaks its set-up memory when a header
    // fails, and frees list entries it never set, but only for memory it took from the heap itself. The arena
    // grows fourfold until the decoder has enough, up to a size no sound needs; it is left uninitialised, so a
    // try only touches what the decoder writes, and a file that claims huge tables costs a few tries, not a
    // zero-filled arena each.
    std::unique_ptr<char[]> arena;
    std::unique_ptr<stb_vorbis, VorbisCloser> vorbis;
    for (size_t size = MIN_DECODER_ARENA;; size *= 4)
    {
        vorbis.reset();
        arena.reset(new char[size]);
        const stb_vorbis_alloc alloc{arena.get(), static_cast<int>(size)};
        int error = 0;
        vorbis.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc));
        if (vorbis || error != VORBIS_outofmem || size >= MAX_DECODER_ARENA)
        {
            break;
        }
    }
    if (!vorbis)
    {
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.sample_rate == 0 || info.sample_rate > static_cast<unsigned>(INT32_MAX))
    {
        return false;
    }
    // Decoded as floats, not through stb's 16-bit conversion, whose integer tricks overflow on the extreme
    // values a damaged stream decodes to. Those are clamped here, and a NaN is silence, as it would otherwise
    // spread through the whole mix.
    std::vector<float> samples;
    for (;;)
    {
        int channels = 0;
        float** output = nullptr;
        const int count = stb_vorbis_get_frame_float(vorbis.get(), &channels, &output);
        if (count <= 0)
        {
            break;
        }
        if (channels != info.channels ||
            samples.size() + static_cast<uint64_t>(count) * static_cast<uint64_t>(channels) > MAX_SOUND_SAMPLES)
        {
            return false;
        }
        for (int i = 0; i < count; ++i)
        {
            for (int channel = 0; channel < channels; ++channel)
            {
                const float value = output[channel][i];
                samples.push_back(value >= -1.0f ? (value <= 1.0f ? value : 1.0f) : (value < -1.0f ? -1.0f : 0.0f));
            }
        }
    }
    return ConvertToMixFormat(AUDIO_F32SYS, info.channels, static_cast<int>(info.sample_rate),
                              reinterpret_cast<const Uint8*>(samples.data()),
                              static_cast<Uint32>(samples.size() * sizeof(float)), aData);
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
