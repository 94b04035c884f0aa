// Sound decoding and conversion to the mixer format (float, 48 kHz, mono or stereo).
#include "FMOD/SoundDecoder.h"

#include "FMOD/TestSeams.h"
#include "WinFS/AssetPath.h"

#include <SDL.h>
#include <climits>
#include <cstdint>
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

bool DecodeOgg(const std::filesystem::path& aPath, SampleData& aData)
{
    std::vector<uint8_t> bytes;
    if (!WinFS::ReadWholeFile(aPath, bytes) || !VorbisHeadersFit(bytes) || bytes.size() > static_cast<size_t>(INT32_MAX))
    {
        return false;
    }
    int channels = 0;
    int rate = 0;
    short* samples = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &samples);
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
