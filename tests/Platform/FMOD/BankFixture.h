// Helpers for audio tests: 16-bit PCM WAV files and bank texts written into a temporary folder.
// Header-only so the engine and game audio tests can use it too.
#pragma once


#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace FMOD::TestFixture
{
// A 16-bit mono (or stereo, interleaved) PCM WAV file.
inline std::string WavBytes(int aRate, const std::vector<int16_t>& aSamples, int aChannels = 1)
{
    auto put32 = [](std::string& aOut, uint32_t aValue) {
        for (int i = 0; i < 4; ++i)
        {
            aOut.push_back(static_cast<char>((aValue >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [](std::string& aOut, uint16_t aValue) {
        aOut.push_back(static_cast<char>(aValue & 0xFF));
        aOut.push_back(static_cast<char>(aValue >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(aSamples.size() * 2);
    std::string out = "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(aChannels));
    put32(out, static_cast<uint32_t>(aRate));
    put32(out, static_cast<uint32_t>(aRate * aChannels * 2));
    put16(out, static_cast<uint16_t>(aChannels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (const int16_t sample : aSamples)
    {
        put16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

// aFrames frames of the constant 16384, exactly 0.5 after conversion to float, so gains compare exactly.
inline std::vector<int16_t> HalfScale(int aFrames)
{
    return std::vector<int16_t>(static_cast<size_t>(aFrames), 16384);
}

// One event line of a bank's "events" array.
inline std::string EventJson(const std::string& aName, const std::string& aFile, const std::string& aBus,
                             bool aLoop = false, float aVolume = 1.0f, float aFadeOut = 0.0f)
{
    return "{\"path\": \"event:/" + aName + "\", \"file\": \"" + aFile + "\", \"bus\": \"" + aBus +
           "\", \"loop\": " + (aLoop ? "true" : "false") + ", \"volume\": " + std::to_string(aVolume) +
           ", \"fadeOut\": " + std::to_string(aFadeOut) + "}";
}

inline std::string BankJson(const std::string& aEvents,
                            const std::string& aBuses = "{\"path\": \"bus:/SFX\"}, {\"path\": \"bus:/MUSIC\"}")
{
    return "{\"format\": \"vesk-audio-bank\", \"version\": 1, \"buses\": [" + aBuses + "], \"events\": [" + aEvents +
           "]}";
}

// The buses BankJson declares by default, and the master bus, as a strings bank names them.
inline const std::vector<std::string> STANDARD_BUS_PATHS = {"bus:/", "bus:/SFX", "bus:/MUSIC"};

// A strings bank naming aPaths and aMorePaths: only the paths a loaded strings bank names can be looked up.
inline std::string StringsBankJson(const std::vector<std::string>& aPaths,
                                   const std::vector<std::string>& aMorePaths = STANDARD_BUS_PATHS)
{
    std::string list;
    for (const std::vector<std::string>* paths : {&aPaths, &aMorePaths})
    {
        for (const std::string& path : *paths)
        {
            list += (list.empty() ? "\"" : ", \"") + path + "\"";
        }
    }
    return "{\"format\": \"vesk-audio-bank\", \"version\": 1, \"strings\": [" + list + "]}";
}
} // namespace FMOD::TestFixture
