// The generated sounds and banks: every sound id has its event, loops loop without a seam, every file has
// signal, and generation is reproducible.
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

TEST(SoundGenerator, GenerationIsReproducible)
{
    Orv::Test::TempFolder folder;
    const std::string command = std::string("\"") + ORV_SOUNDGEN_EXE + "\" \"" + folder.GetPath().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"Master.bank", "Master.strings.bank", "Sounds/00_Jump.wav", "Sounds/09_RocksFalling.wav",
                             "Sounds/23_Rain.wav", "Sounds/35_NEWLevel4.wav"})
    {
        EXPECT_EQ(ReadBytes(folder.GetPath() / name), ReadBytes(GENERATED / name)) << name;
    }
}
