// The generated sounds and banks: every sound id has its event, loops loop without a seam, every file has
// signal, generation is reproducible, and a fresh run writes the headers, lengths and pitch each sound is made to.
#include "FMOD/StudioApi.h"
#include "FMOD/TestSeams.h"
#include "SoundIds.h"
#include "support/TempFolder.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace
{
const std::filesystem::path GENERATED = std::filesystem::path(ORV_GENERATED_DIR) / "game" / "Big Vault" / "Desktop";

std::string ReadBytes(const std::filesystem::path& aPath)
{
    std::ifstream file(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The samples of a generated WAV (canonical 44-byte header, 16-bit mono).
std::vector<int16_t> ReadSamples(const std::filesystem::path& aPath)
{
    const std::string bytes = ReadBytes(aPath);
    std::vector<int16_t> samples;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    {
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    return samples;
}

const std::set<SoundId> LOOPS = {20, 22, 23, 24, 27, 28, 30, 32, 33, 34, 35};
} // namespace

TEST(SoundGenerator, TheBankNamesEverySoundIdWithItsLoopFlag)
{
    FMOD::Test::Reset();
    FMOD::Test::UseManualOutput();
    FMOD::Studio::System* system = nullptr;
    ASSERT_EQ(FMOD::Studio::System::create(&system), FMOD_OK);
    ASSERT_EQ(system->initialize(64, 0, 0, nullptr), FMOD_OK);
    FMOD::Studio::Bank* strings = nullptr;
    FMOD::Studio::Bank* bank = nullptr;
    testing::internal::CaptureStderr();
    ASSERT_EQ(system->loadBankFile((GENERATED / "Master.strings.bank").c_str(), 0, &strings), FMOD_OK);
    ASSERT_EQ(system->loadBankFile((GENERATED / "Master.bank").c_str(), 0, &bank), FMOD_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // every sound file decoded
    FMOD::Studio::EventDescription* list[64] = {};
    int count = 0;
    ASSERT_EQ(bank->getEventList(list, 64, &count), FMOD_OK);
    ASSERT_EQ(count, SOUND_ID_COUNT);
    for (int i = 0; i < count; ++i)
    {
        char path[128];
        ASSERT_EQ(list[i]->getPath(path, sizeof(path), nullptr), FMOD_OK);
        EXPECT_EQ(path, SoundEventPath(i));
        bool oneshot = false;
        ASSERT_EQ(list[i]->isOneshot(&oneshot), FMOD_OK);
        EXPECT_EQ(oneshot, !LOOPS.contains(i)) << path;
    }
    // The strings bank names every bus, the master bus too, as lookups by path need it.
    FMOD::Studio::Bus* bus = nullptr;
    EXPECT_EQ(system->getBus("bus:/", &bus), FMOD_OK);
    EXPECT_EQ(system->getBus("bus:/SFX", &bus), FMOD_OK);
    EXPECT_EQ(system->getBus("bus:/MUSIC", &bus), FMOD_OK);
    EXPECT_EQ(FMOD::Test::BusVolume("bus:/MUSIC"), 1.0f);
    FMOD::Test::Reset();
}

TEST(SoundGenerator, EverySoundHasSignalAndLoopsJoinWithoutAJump)
{
    int files = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(GENERATED / "Sounds"))
    {
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<int16_t> samples = ReadSamples(entry.path());
        ASSERT_FALSE(samples.empty());
        double energy = 0.0;
        int peak = 0;
        for (const int16_t s : samples)
        {
            energy += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_GT(std::sqrt(energy / samples.size()), 100.0);
        EXPECT_NEAR(peak, 0.707 * 32767, 2);
        const int id = std::stoi(entry.path().filename().string().substr(0, 2));
        if (LOOPS.contains(id))
        {
            const double seam = std::abs(samples.back() - samples.front()) / 32767.0;
            EXPECT_LT(seam, 0.05);
        }
    }
    EXPECT_EQ(files, 36) << "one file per sound id";
}

TEST(SoundGenerator, GenerationIsReproducibleAndWritesWhatEachSoundIs)
{
    Orv::Test::TempFolder folder;
    const std::string command = std::string("\"") + ORV_SOUNDGEN_EXE + "\" \"" + folder.GetPath().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"Master.bank", "Master.strings.bank", "Sounds/00_Jump.wav", "Sounds/09_RocksFalling.wav",
                             "Sounds/23_Rain.wav", "Sounds/35_NEWLevel4.wav"})
    {
        EXPECT_EQ(ReadBytes(folder.GetPath() / name), ReadBytes(GENERATED / name)) << name;
    }

    // Canonical PCM headers (mono, 48 kHz, 16 bits: 96000 bytes a second, 2 per frame) and the lengths the
    // sounds are made to: a 0.15 s jump, a 1.5 s rock fall, a 4 s rain loop, and four bars at 90 beats a minute.
    const struct
    {
        const char* myName;
        uint32_t myFrames;
    } sounds[] = {{"Sounds/00_Jump.wav", 7200},
                  {"Sounds/09_RocksFalling.wav", 72000},
                  {"Sounds/23_Rain.wav", 192000},
                  {"Sounds/35_NEWLevel4.wav", 512000}};
    const auto u32 = [](const std::string& aBytes, size_t aAt) {
        return static_cast<uint32_t>(static_cast<uint8_t>(aBytes[aAt]) | static_cast<uint8_t>(aBytes[aAt + 1]) << 8 |
                                     static_cast<uint8_t>(aBytes[aAt + 2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(aBytes[aAt + 3])) << 24);
    };
    for (const auto& sound : sounds)
    {
        SCOPED_TRACE(sound.myName);
        const std::string bytes = ReadBytes(folder.GetPath() / sound.myName);
        ASSERT_EQ(bytes.size(), 44u + 2u * sound.myFrames);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(u32(bytes, 4), 36u + 2u * sound.myFrames);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(u32(bytes, 16), 16u);
        EXPECT_EQ(u32(bytes, 20), 1u | 1u << 16); // PCM, one channel
        EXPECT_EQ(u32(bytes, 24), 48000u);
        EXPECT_EQ(u32(bytes, 28), 96000u);
        EXPECT_EQ(u32(bytes, 32), 2u | 16u << 16); // 2 bytes a frame, 16 bits
        EXPECT_EQ(bytes.substr(36, 4), "data");
        EXPECT_EQ(u32(bytes, 40), 2u * sound.myFrames);
    }

    // The jump is a square wave gliding from 330 to 880 Hz over 0.15 s: 0.15 x 330 x (r^t - 1) / ln r cycles by
    // the time t, with r = 880 / 330, which is about 32 in the first half and 52 in the second, 84 in all. Each
    // cycle changes sign twice.
    const std::vector<int16_t> jump = ReadSamples(folder.GetPath() / "Sounds/00_Jump.wav");
    ASSERT_EQ(jump.size(), 7200u);
    EXPECT_EQ(jump.front(), 0); // the attack starts from silence
    int crossings[2] = {};
    int last = 0;
    for (size_t i = 0; i < jump.size(); ++i)
    {
        if (jump[i] == 0)
        {
            continue;
        }
        const int sign = jump[i] > 0 ? 1 : -1;
        if (last != 0 && sign != last)
        {
            ++crossings[i < jump.size() / 2 ? 0 : 1];
        }
        last = sign;
    }
    EXPECT_NEAR(crossings[0], 64, 2);
    EXPECT_NEAR(crossings[1], 104, 2);
}
