// The audio manager on the audio stand-in's manual output, with a bank of all 36 sounds made for the test.
#include "AudioManager.h"

#include "FMOD/TestSeams.h"
#include "Platform/FMOD/BankFixture.h"
#include "support/TempFolder.h"
#include "vesk/audio/AudioEngineImpl.h"
#include "vesk/settings/Settings.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace FMOD::TestFixture;

namespace
{
bool IsLoop(SoundId aId)
{
    return aId == 22 || aId == 28 || aId == 32;
}

class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FMOD::Test::Reset();
        Orv::AudioEngine::ResetForTests();
        AudioManager::ResetForTests();
        FMOD::Test::UseManualOutput();
        // The temp folder stands as the game's asset root, so Init looks for banks under the same
        // Big Vault/Desktop path that WriteBanks fills.
        Orv::SettingsTest::SetAssetPaths("engine", myFolder.GetPath().string(), "cooked");
    }

    void TearDown() override
    {
        AudioManager::ResetForTests();
        Orv::AudioEngine::ResetForTests();
        FMOD::Test::Reset();
        Orv::SettingsTest::Reset();
    }

    // Every sound is 0.1 s of DC 0.5; 22, 28 and 32 loop with a 0.05 s fade. aSkip leaves one event out; the
    // strings bank names every sound and bus unless aWithStrings is false.
    void WriteBanks(SoundId aSkip = -1, bool aWithStrings = true)
    {
        // A constant level makes the mix countable: one voice at full volume reads 0.5 and two
        // read 1.0.
        myFolder.Write("Big Vault/Desktop/Sounds/tenth.wav", WavBytes(FMOD::Test::SAMPLE_RATE, HalfScale(4800)));
        std::string events;
        std::vector<std::string> paths;
        for (const SoundIdEntry& sound : SOUND_IDS)
        {
            // The path is listed even for the skipped sound, so its name can be looked up although
            // Master.bank holds no such event.
            paths.push_back(SoundEventPath(sound.myId));
            if (sound.myId != aSkip)
            {
                // Ids from 27 up go to the music bus, so loops 28 and 32 are music while loop 22
                // is an effect.
                events += (events.empty() ? "" : ",") + EventJson(sound.myName, "Sounds/tenth.wav",
                                                                  sound.myId >= 27 ? "bus:/MUSIC" : "bus:/SFX",
                                                                  IsLoop(sound.myId), 1.0f, 0.05f);
            }
        }
        if (aWithStrings)
        {
            myFolder.Write("Big Vault/Desktop/Master.strings.bank", StringsBankJson(paths));
        }
        myFolder.Write("Big Vault/Desktop/Master.bank", BankJson(events));
    }

    Orv::Test::TempFolder myFolder;
};
} // namespace

TEST_F(AudioManagerTest, VolumesReadZeroUntilInitAndAreSharedByEveryManager)
{
    // This second manager is never initialised itself; it shows that the volumes belong to the
    // class and not to one object.
    AudioManager other;
    EXPECT_EQ(AudioManager::GetInstance()->GetMasterVolume(), 0.0f);
    EXPECT_EQ(other.GetBusVolume(0), 0.0f);
    EXPECT_EQ(other.GetBusVolume(1), 0.0f);
    // Without Init nothing reaches the audio system and nothing plays.
    EXPECT_FALSE(other.PlayOneShot(0));
    EXPECT_FALSE(other.IsPlaying(27));

    WriteBanks();
    AudioManager::GetInstance()->Init();
    EXPECT_EQ(other.GetMasterVolume(), 1.0f);
    EXPECT_EQ(other.GetBusVolume(0), 1.0f);
    EXPECT_EQ(other.GetBusVolume(1), 1.0f);
    AudioManager::GetInstance()->SetBusVolume(1, 0.3f);
    EXPECT_FLOAT_EQ(other.GetBusVolume(1), 0.3f);
    EXPECT_FLOAT_EQ(FMOD::Test::BusVolume("bus:/MUSIC"), 0.3f);
    AudioManager::GetInstance()->SetBusVolume(0, -0.1f); // a slider overshooting for a frame
    // The manager remembers the raw -0.1, while the bus itself is held at 0.
    EXPECT_FLOAT_EQ(other.GetBusVolume(0), -0.1f);
    EXPECT_EQ(FMOD::Test::BusVolume("bus:/SFX"), 0.0f);
    // Only buses 0 and 1 exist. Setting any other index is ignored, and reading one gives 0.
    AudioManager::GetInstance()->SetBusVolume(2, 0.5f);
    EXPECT_EQ(other.GetBusVolume(2), 0.0f);
    EXPECT_EQ(other.GetBusVolume(-1), 0.0f);
    EXPECT_TRUE(AudioManager::GetInstance()->SetMasterVolume(0.7f));
    EXPECT_FLOAT_EQ(other.GetMasterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(FMOD::Test::MasterVolume(), 0.7f);
}

TEST_F(AudioManagerTest, InitRegistersEverySoundAndMakesOneInstanceEach)
{
    WriteBanks(/*aSkip*/ 12);
    AudioManager& audio = *AudioManager::GetInstance();
    audio.Init();
    const Orv::AudioEngineImpl& impl = *Orv::AudioEngine::GetImpl();
    EXPECT_EQ(impl.myRootFolder, myFolder.GetPath().string() + "/Big Vault/Desktop/\\");
    EXPECT_EQ(FMOD::Test::ListenerCount(), 2);
    EXPECT_EQ(FMOD::Test::ListenerWeight(1), 1.0f);
    for (const SoundIdEntry& sound : SOUND_IDS)
    {
        SCOPED_TRACE(sound.myName);
        // A sound that was found has instance 0 under its event path. The skipped one maps to an
        // empty handle, which must find nothing.
        const Orv::EventHandle expected =
            sound.myId == 12 ? Orv::EventHandle{} : Orv::EventHandle{SoundEventPath(sound.myId), 0};
        EXPECT_EQ(Orv::AudioEngine::CreateEventInstanceById(sound.myId).IsValid(), sound.myId != 12);
        EXPECT_EQ(impl.FindInstance(expected) != nullptr, sound.myId != 12);
    }
    // Only the missing event is silent.
    EXPECT_FALSE(audio.PlayOneShot(12));
    EXPECT_TRUE(audio.PlayOneShot(11));
    audio.Play(12, false);
    EXPECT_FALSE(audio.IsPlaying(12));
    // An id beyond the table answers false and gains an empty handle.
    EXPECT_FALSE(audio.IsPlaying(99));
}

TEST_F(AudioManagerTest, WithoutTheStringsBankNoSoundIsFoundAndAllStaySilent)
{
    WriteBanks(/*aSkip*/ -1, /*aWithStrings*/ false);
    AudioManager& audio = *AudioManager::GetInstance();
    audio.Init();
    // The main bank did load, so the silence below comes from the failed name lookup and not from
    // a missing file.
    EXPECT_TRUE(Orv::AudioEngine::GetImpl()->myBanks.contains("Master.bank"));
    for (const SoundIdEntry& sound : SOUND_IDS)
    {
        EXPECT_FALSE(Orv::AudioEngine::CreateEventInstanceById(sound.myId).IsValid()) << sound.myName;
    }
    EXPECT_FALSE(audio.PlayOneShot(0));
    audio.Play(27, false);
    audio.Update();
    EXPECT_FALSE(audio.IsPlaying(27));
    EXPECT_EQ(FMOD::Test::BusVolume("bus:/MUSIC"), 1.0f);
    audio.SetBusVolume(1, 0.3f); // no bus was found: nothing changes
    EXPECT_EQ(FMOD::Test::BusVolume("bus:/MUSIC"), 1.0f);
}

TEST_F(AudioManagerTest, PlayRestartsUnlessAskedToLeaveAPlayingSoundAlone)
{
    WriteBanks();
    AudioManager& audio = *AudioManager::GetInstance();
    audio.Init();
    FMOD::Studio::EventInstance* wind = Orv::AudioEngine::GetImpl()->FindInstance({SoundEventPath(22), 0});
    ASSERT_NE(wind, nullptr);
    audio.Play(22, false);
    EXPECT_TRUE(audio.IsPlaying(22));
    audio.Update();
    FMOD::Test::Render(1000);
    // The second argument means "only if not playing". With true the cursor stays at the 1000
    // samples already rendered; with false it goes back to 0.
    audio.Play(22, true);
    audio.Update();
    EXPECT_EQ(FMOD::Test::InstanceCursor(wind), 1000);
    audio.Play(22, false);
    audio.Update();
    EXPECT_EQ(FMOD::Test::InstanceCursor(wind), 0);

    // A fading stop still counts as playing, so "only if not playing" waits for the fade to end.
    audio.Stop(22, false);
    audio.Update();
    FMOD::Test::Render(100);
    audio.Play(22, true);
    audio.Update();
    EXPECT_TRUE(audio.IsPlaying(22));
    FMOD::Test::Render(2300);
    audio.Update();
    // Had the Play during the fade been queued or obeyed, the sound would still be running here.
    EXPECT_FALSE(audio.IsPlaying(22));
    audio.Play(22, true);
    EXPECT_TRUE(audio.IsPlaying(22));
    audio.Update();
    // True cuts the sound without a fade, so one Update is enough and nothing has to be rendered.
    audio.Stop(22, true);
    audio.Update();
    EXPECT_FALSE(audio.IsPlaying(22));
}

TEST_F(AudioManagerTest, ThePauseMusicAloneIsHeardWhileTheLoopsAreTurnedDown)
{
    WriteBanks();
    AudioManager& audio = *AudioManager::GetInstance();
    audio.Init();
    FMOD::Studio::EventInstance* level = Orv::AudioEngine::GetImpl()->FindInstance({SoundEventPath(32), 0});
    audio.Play(22, false);
    audio.Play(32, false);
    audio.Update();
    FMOD::Test::Render(100);
    // The loops are turned down, not stopped, so that they can come back at the point they would
    // have reached.
    audio.SetSoundVolume(22, 0.0f);
    audio.SetSoundVolume(32, 0.0f);
    audio.Play(28, false);
    audio.Update();
    FMOD::Test::StartCapture(200);
    FMOD::Test::Render(200);
    for (const float sample : FMOD::Test::Captured())
    {
        // Either loop leaking through would lift the sample to 1.0.
        ASSERT_FLOAT_EQ(sample, 0.5f); // 28 only
    }
    audio.SetSoundVolume(22, 1.0f);
    audio.SetSoundVolume(32, 1.0f);
    audio.Stop(28, true);
    audio.Update();
    // With 28 cut, loops 22 and 32 add up: 0.5 + 0.5.
    EXPECT_FLOAT_EQ(FMOD::Test::Render(1)[0], 1.0f);
    // 100 samples before the volume change, 200 while silent and 1 after it; the 4800-sample sound
    // has not wrapped yet.
    EXPECT_EQ(FMOD::Test::InstanceCursor(level), 301); // the turned-down loops kept time
}

TEST_F(AudioManagerTest, TheGeneratedBanksGiveEverySoundItsInstance)
{
    // Replaces the temp folder chosen in SetUp, and must come before Init, which reads the path.
    Orv::SettingsTest::SetAssetPaths("engine", std::string(ORV_GENERATED_DIR) + "/game", "cooked");
    AudioManager& audio = *AudioManager::GetInstance();
    testing::internal::CaptureStderr();
    audio.Init();
    // Empty stderr shows that Init had nothing to complain about in the generated banks.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const Orv::AudioEngineImpl& impl = *Orv::AudioEngine::GetImpl();
    for (const SoundIdEntry& sound : SOUND_IDS)
    {
        EXPECT_NE(impl.FindInstance({SoundEventPath(sound.myId), 0}), nullptr) << sound.myName;
    }
    audio.Play(27, true);
    audio.Update();
    // 4800 samples are 0.1 s. The generated sound's shape isn't fixed here, so only a peak above
    // 0.05 is required.
    const std::vector<float> mixed = FMOD::Test::Render(4800);
    EXPECT_GT(*std::max_element(mixed.begin(), mixed.end()), 0.05f);
}

// On the device output SDL's audio thread mixes while the game thread plays, stops, turns down and updates, as in
// the game; under the thread sanitizer (scripts/tsan) this is the audio manager's race test.
TEST_F(AudioManagerTest, TheDeviceMixesWhileTheGameChangesWhatPlays)
{
    WriteBanks();
    // Switched before Init, so the engine starts on the device output.
    FMOD::Test::UseManualOutput(false);
    FMOD::Test::StartCapture(FMOD::Test::SAMPLE_RATE);
    AudioManager& audio = *AudioManager::GetInstance();
    audio.Init();
    audio.Play(22, false);
    audio.Play(27, false);
    EXPECT_TRUE(audio.PlayOneShot(0));
    audio.Update();
    const long long start = FMOD::Test::FramesMixed();
    // The deadline turns a device that never mixes into a failed ASSERT_GE below instead of an
    // endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int frame = 0;
    // A game frame every 5 ms until the device has mixed a quarter of a second.
    while (FMOD::Test::FramesMixed() - start < FMOD::Test::SAMPLE_RATE / 4 &&
           std::chrono::steady_clock::now() < deadline)
    {
        ++frame;
        // The volumes change on different beats, every 2nd and every 3rd frame, so the mixer meets
        // varying combinations of sound and bus level.
        audio.SetSoundVolume(22, (frame % 2) != 0 ? 0.5f : 1.0f);
        audio.SetBusVolume(0, (frame % 3) != 0 ? 1.0f : 0.25f);
        EXPECT_TRUE(audio.SetMasterVolume(1.0f));
        // A quarter of a second at 5 ms a frame is about 50 frames, so this branch runs around
        // five times.
        if (frame % 10 == 0)
        {
            audio.PlayOneShot(1);
            audio.Play(3, true);
        }
        (void)audio.IsPlaying(27);
        audio.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(FMOD::Test::FramesMixed() - start, FMOD::Test::SAMPLE_RATE / 4);
    const std::vector<float> heard = FMOD::Test::Captured();
    // A single voice at full volume reaches 0.5, so 0.4 leaves some room while still ruling out
    // silence.
    EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 0.4f);
    // The looping wind plays on until it is stopped.
    EXPECT_TRUE(audio.IsPlaying(22));
    audio.Stop(22, true);
    audio.Stop(27, true);
    audio.Update();
    EXPECT_FALSE(audio.IsPlaying(22));
}
