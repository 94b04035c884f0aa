// Decodes a sound file (WAV through SDL, Ogg Vorbis through stb_vorbis) into float frames at the mixer rate.
#pragma once

#include <filesystem>
#include <vector>

namespace FMOD::Sound
{
struct SampleData
{
    int channels = 1;           // 1 or 2; the mixer spreads mono to both sides
    std::vector<float> samples; // interleaved, at FMOD::Test::SAMPLE_RATE

    long long FrameCount() const { return static_cast<long long>(samples.size()) / channels; }
};

// False when the file is missing or cannot be decoded; aData is then empty.
bool DecodeFile(const std::filesystem::path& aPath, SampleData& aData);
} // namespace FMOD::Sound
