// The audio wrapper on the audio stand-in's manual output: banks, ids, handles, listeners and failure paths.
#include "vesk/audio/AudioEngine.h"

#include "FMOD/TestSeams.h"
#include "Platform/FMOD/BankFixture.h"
#include "support/AssertCapture.h"
#include "support/TempFolder.h"
#include "vesk/audio/AudioEngineImpl.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace FMOD::TestFixture;
using Orv::AudioEngine;
using Orv::EventHandle;

namespace
{
// Matching by prefix lets a caller count a call with any arguments, or with exact ones by writing
// them out. Only calls made after RecordCallLog are counted, so recording has to begin before the
// step of interest.
int CountCalls(const std::string& aPrefix)
{
    const std::vector<std::string> log = FMOD::Test::CallLog();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& aLine) { return aLine.starts_with(aPrefix); }));
}

// AudioEngine and the FMOD test library keep global state, so both are reset around each test.
// With manual output, sound advances only when a test calls Render, which makes the sample counts
// below exact.
class AudioEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FMOD::Test::Reset();
        AudioEngine::ResetForTests();
        FMOD::Test::UseManualOutput();
        // Later checks depend on this sound: 4800 samples at half amplitude. Changing its length
        // or level changes the expected mix values and the moment a one-shot ends.
        myFolder.Write("Sounds/tenth.wav", WavBytes(FMOD::Test::SAMPLE_RATE, HalfScale(4800)));
        myFolder.Write("Master.strings.bank", StringsBankJson({"event:/Jump", "event:/Wind"}));
        myFolder.Write("Master.bank", BankJson(EventJson("Jump", "Sounds/tenth.wav", "bus:/SFX") + "," +
                                               EventJson("Wind", "Sounds/tenth.wav", "bus:/SFX", true, 1, 0.05f)));
    }

    void TearDown() override
    {
        AudioEngine::ResetForTests();
        FMOD::Test::Reset();
    }

    // The strings bank comes first because it supplies the paths under which the events of
    // Master.bank are found. The root is passed with a trailing slash, to which the engine still
    // adds its own separator.
    void InitWithBank()
    {
        ASSERT_TRUE(AudioEngine::Init(myFolder.GetPath().string() + "/"));
        ASSERT_TRUE(AudioEngine::LoadBank("Master.strings.bank", 0));
        ASSERT_TRUE(AudioEngine::LoadBank("Master.bank", 0));
    }

    Orv::Test::TempFolder myFolder;
};
} // namespace

TEST_F(AudioEngineTest, RootFolderGainsABackslashAndBanksOpenThroughIt)
{
    // Only a backslash counts as an existing separator, so "a/" becomes "a/\". An empty root stays
    // empty, leaving bank names relative.
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {"a", "a\\"}, {"a\\", "a\\"}, {"a/", "a/\\"}};
    for (const auto& [given, expected] : cases)
    {
        // Each round must drop the engine first, since a second Init on a live one keeps the old
        // state. Manual output is selected again after Reset and before Init.
        AudioEngine::ResetForTests();
        FMOD::Test::Reset();
        FMOD::Test::UseManualOutput();
        ASSERT_TRUE(AudioEngine::Init(given));
        EXPECT_EQ(AudioEngine::GetImpl()->myRootFolder, expected);
    }
    AudioEngine::ResetForTests();
    // Recording starts before the banks load so that the full path handed to FMOD, including the
    // doubled separator, appears in the log.
    FMOD::Test::RecordCallLog();
    InitWithBank();
    EXPECT_EQ(CountCalls("Studio::System::loadBankFile(" + myFolder.GetPath().string() + "/\\Master.bank, 0)"), 1);
}

TEST_F(AudioEngineTest, ABankLoadsOnceAndKeepsItsRecords)
{
    InitWithBank();
    FMOD::Test::RecordCallLog();
    // Registering an id also loads the event's description. The flag checked below then shows that
    // a repeated LoadBank succeeds without touching FMOD and without rebuilding the event records.
    ASSERT_TRUE(AudioEngine::RegisterEventId("event:/Jump", 0));
    EXPECT_TRUE(AudioEngine::LoadBank("Master.bank", 0));
    EXPECT_EQ(CountCalls("Studio::System::loadBankFile"), 0);
    EXPECT_TRUE(AudioEngine::GetImpl()->myEvents.at("event:/Jump").myIsLoaded);
    // A failed load leaves no entry behind, so the bank is not mistaken for a loaded one later.
    EXPECT_FALSE(AudioEngine::LoadBank("Missing.bank", 0));
    EXPECT_FALSE(AudioEngine::GetImpl()->myBanks.contains("Missing.bank"));

    std::string events;
    std::vector<std::string> paths;
    // One bank contributes at most 512 events. Of these 600, E0 to E511 are recorded and the rest
    // are dropped, yet LoadBank still reports success; the two events of Master.bank bring the
    // total to 514.
    for (int i = 0; i < 600; ++i)
    {
        events += (i ? "," : "") + EventJson("E" + std::to_string(i), "Sounds/tenth.wav", "bus:/");
        paths.push_back("event:/E" + std::to_string(i));
    }
    myFolder.Write("Big.strings.bank", StringsBankJson(paths));
    myFolder.Write("Big.bank", BankJson(events));
    ASSERT_TRUE(AudioEngine::LoadBank("Big.strings.bank", 0));
    ASSERT_TRUE(AudioEngine::LoadBank("Big.bank", 0));
    EXPECT_EQ(AudioEngine::GetImpl()->myEvents.size(), 2u + 512u);
    EXPECT_TRUE(AudioEngine::GetImpl()->myEvents.contains("event:/E511"));
    EXPECT_FALSE(AudioEngine::GetImpl()->myEvents.contains("event:/E512"));
}

TEST_F(AudioEngineTest, SoundIdsNameEventsAndHandlesNameInstances)
{
    InitWithBank();
    Orv::AudioEngineImpl& impl = *AudioEngine::GetImpl();
    EXPECT_TRUE(AudioEngine::RegisterEventId("event:/Jump", 0));
    EXPECT_FALSE(AudioEngine::RegisterEventId("event:/Wind", 0)); // taken: the first path stays
    // A path that no bank supplies is refused and its id stays unassigned, which is why creating
    // an instance for id 1 below gives the empty handle.
    EXPECT_FALSE(AudioEngine::RegisterEventId("event:/Nothing", 1));
    EXPECT_TRUE(AudioEngine::RegisterEventId("event:/Wind", 2));
    EXPECT_FALSE(impl.LoadEventDescription("event:/Wind")); // already loaded

    // Instance numbers are counted per event: Jump gets 0 and 1, and Wind starts again at 0. A
    // handle therefore needs both the path and the number.
    EXPECT_EQ(AudioEngine::CreateEventInstanceById(0), (EventHandle{"event:/Jump", 0}));
    EXPECT_EQ(AudioEngine::CreateEventInstanceById(0), (EventHandle{"event:/Jump", 1}));
    EXPECT_EQ(AudioEngine::CreateEventInstanceById(2), (EventHandle{"event:/Wind", 0}));
    EXPECT_EQ(AudioEngine::CreateEventInstanceById(1), EventHandle{});
    EXPECT_EQ(EventHandle{}, (EventHandle{"", -1}));
    EXPECT_EQ(impl.CreateEventInstance("event:/Nothing"), EventHandle{});

    // Handles that name no recorded instance never reach the audio system.
    FMOD::Test::RecordCallLog();
    // These cover an empty path, a negative number, a number that was not handed out (Jump has
    // only 0 and 1) and an unknown event. The empty log afterwards proves that the engine's own
    // records reject them before FMOD is called.
    const EventHandle unknown[] = {{"", -1}, {"", 0}, {"event:/Jump", -1}, {"event:/Jump", 7}, {"event:/No", 0}};
    for (const EventHandle& handle : unknown)
    {
        EXPECT_FALSE(AudioEngine::StartEvent(handle));
        EXPECT_FALSE(AudioEngine::IsEventPlaying(handle));
        EXPECT_FALSE(AudioEngine::StopEvent(handle, true));
        EXPECT_FALSE(AudioEngine::SetEventVolume(handle, 0.5f));
    }
    EXPECT_TRUE(FMOD::Test::CallLog().empty());
}

TEST_F(AudioEngineTest, PlayingMeansNotStoppedAndFadingCounts)
{
    InitWithBank();
    ASSERT_TRUE(AudioEngine::RegisterEventId("event:/Wind", 22));
    const EventHandle wind = AudioEngine::CreateEventInstanceById(22);
    // Creating an instance does not start it.
    EXPECT_FALSE(AudioEngine::IsEventPlaying(wind));
    EXPECT_TRUE(AudioEngine::StartEvent(wind));
    EXPECT_TRUE(AudioEngine::IsEventPlaying(wind)); // starting
    AudioEngine::Update();
    // Passing false lets the event fade out, whereas true, used at the end of the test, cuts it
    // off. Both take effect with a following Update.
    EXPECT_TRUE(AudioEngine::StopEvent(wind, false));
    AudioEngine::Update();
    // The fade lasts 2400 samples, so after 2399 the event must still count as playing. One more
    // sample completes it, but the state changes only when Update runs.
    FMOD::Test::Render(2399);
    AudioEngine::Update();
    EXPECT_TRUE(AudioEngine::IsEventPlaying(wind)); // still fading
    FMOD::Test::Render(1);
    EXPECT_TRUE(AudioEngine::IsEventPlaying(wind)); // the end is seen at the next update
    AudioEngine::Update();
    EXPECT_FALSE(AudioEngine::IsEventPlaying(wind));
    EXPECT_TRUE(AudioEngine::StartEvent(wind)); // the instance stays and can start again
    EXPECT_TRUE(AudioEngine::SetEventVolume(wind, 0.5f));
    AudioEngine::Update();
    // The half-amplitude sound at volume 0.5 gives 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(FMOD::Test::Render(1)[0], 0.25f);
    EXPECT_TRUE(AudioEngine::StopEvent(wind, true));
    AudioEngine::Update();
    EXPECT_FALSE(AudioEngine::IsEventPlaying(wind));
}

TEST_F(AudioEngineTest, OneShotsOverlapAndFreeThemselves)
{
    InitWithBank();
    ASSERT_TRUE(AudioEngine::RegisterEventId("event:/Jump", 0));
    // The count is compared with this baseline and not with zero, so other live instances do not
    // affect the result.
    const int baseline = FMOD::Test::LiveInstanceCount();
    EXPECT_TRUE(AudioEngine::PlayOneShotById(0));
    EXPECT_TRUE(AudioEngine::PlayOneShotById(0));
    EXPECT_FALSE(AudioEngine::PlayOneShotById(5));
    AudioEngine::Update();
    // Two overlapping half-amplitude sounds add up to 1.0. A second call that restarted the first
    // sound would give only 0.5.
    EXPECT_FLOAT_EQ(FMOD::Test::Render(1)[0], 1.0f);
    // With the sample above, 4801 samples have been rendered, one more than the sound holds.
    // Update then releases the finished instances, and none stays in myInstances, so a one-shot
    // leaves no handle to manage.
    FMOD::Test::Render(4800);
    AudioEngine::Update();
    EXPECT_EQ(FMOD::Test::LiveInstanceCount(), baseline);
    EXPECT_TRUE(AudioEngine::GetImpl()->myEvents.at("event:/Jump").myInstances.empty());
}

TEST_F(AudioEngineTest, BusesAndTheMasterVolumeReachTheMix)
{
    InitWithBank();
    EXPECT_TRUE(AudioEngine::LoadBus("bus:/SFX", "SFX"));
    // A taken key counts as success and keeps its first bus. The volume set through "SFX" below
    // therefore reaches bus:/SFX.
    EXPECT_TRUE(AudioEngine::LoadBus("bus:/Other", "SFX")); // the key is taken already
    EXPECT_FALSE(AudioEngine::LoadBus("bus:/Nothing", "X"));
    EXPECT_TRUE(AudioEngine::SetBusVolume("SFX", 0.3f));
    EXPECT_FLOAT_EQ(FMOD::Test::BusVolume("bus:/SFX"), 0.3f);
    EXPECT_TRUE(AudioEngine::SetBusVolume("X", 0.3f)); // no bus under the key: nothing to do
    EXPECT_TRUE(AudioEngine::SetMasterVolume(0.6f));
    EXPECT_FLOAT_EQ(FMOD::Test::MasterVolume(), 0.6f);
}

TEST_F(AudioEngineTest, ListenersShareTheWeightUntilOneIsActive)
{
    ASSERT_TRUE(AudioEngine::Init(""));
    // Listener 0 exists as soon as the engine is initialised, so the first added one gets id 1 and
    // the weight is split 1 / 2 each. Choosing an active listener gives it the full weight and the
    // others none.
    EXPECT_EQ(AudioEngine::AddListener(), 1);
    EXPECT_EQ(FMOD::Test::ListenerCount(), 2);
    EXPECT_FLOAT_EQ(FMOD::Test::ListenerWeight(0), 0.5f);
    EXPECT_FLOAT_EQ(FMOD::Test::ListenerWeight(1), 0.5f);
    EXPECT_TRUE(AudioEngine::SetActiveListener(1));
    EXPECT_EQ(FMOD::Test::ListenerWeight(0), 0.0f);
    EXPECT_EQ(FMOD::Test::ListenerWeight(1), 1.0f);

    // Ids 2 to 7 bring the total to eight, the most FMOD allows, so the next request returns -1.
    for (int id = 2; id <= 7; ++id)
    {
        EXPECT_EQ(AudioEngine::AddListener(), id);
    }
    EXPECT_EQ(FMOD::Test::ListenerCount(), 8);
    EXPECT_EQ(AudioEngine::AddListener(), -1);
    // The refused listener did not use up an id.
    ASSERT_EQ(AudioEngine::GetImpl()->myStudioSystem->setNumListeners(7), FMOD_OK);
    // Lowering the count to seven makes room for one more. The new id is 8 because ids come from a
    // running counter and not from the listener count; had the refused call used one up, it would
    // be 9.
    EXPECT_EQ(AudioEngine::AddListener(), 8);

    // The failure is armed for eight weight calls, enough to cover each of the eight listeners.
    FMOD::Test::FailNext(FMOD::Test::Call::StudioSetListenerWeight, FMOD_ERR_INVALID_PARAM, 8);
    EXPECT_FALSE(AudioEngine::SetActiveListener(0));
}

// Stops the start-up at successive stages and checks which operations still work. Failure must
// show in return values alone, without a crash, whatever part of the system is present.
TEST_F(AudioEngineTest, FailedStartsLeaveEveryOperationHarmless)
{
    struct Case
    {
        const char* name;
        bool callInit;
        FMOD::Test::Call failing;
        bool initResult;
        bool haveSystem;  // a Studio system exists: listeners can be counted
        bool studioReady; // it is initialised: banks, events and buses load
    };
    // A failed create leaves nothing to work with. A failed initialize still leaves a system that
    // can count listeners. Without the core system Init reports false although banks and events
    // work, and without the master group Init even succeeds, since only the master volume is lost.
    // The first row skips Init, so its failing call is not used.
    const Case cases[] = {
        {"no init", false, FMOD::Test::Call::StudioUpdate, false, false, false},
        {"create", true, FMOD::Test::Call::StudioCreate, false, false, false},
        {"initialize", true, FMOD::Test::Call::StudioInitialize, false, true, false},
        {"core system", true, FMOD::Test::Call::StudioGetCoreSystem, false, true, true},
        {"master group", true, FMOD::Test::Call::CoreGetMasterChannelGroup, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioEngine::ResetForTests();
        FMOD::Test::Reset();
        FMOD::Test::UseManualOutput();
        if (c.callInit)
        {
            FMOD::Test::FailNext(c.failing, FMOD_ERR_INTERNAL);
            EXPECT_EQ(AudioEngine::Init(myFolder.GetPath().string()), c.initResult);
        }
        EXPECT_FALSE(AudioEngine::SetMasterVolume(0.5f)); // no master group in any of these
        EXPECT_EQ(AudioEngine::AddListener(), c.haveSystem ? 1 : -1);
        EXPECT_EQ(AudioEngine::SetActiveListener(0), c.haveSystem);
        // Update has to be harmless even when there is no system at all.
        AudioEngine::Update();
        // The order matters from here on: banks supply the events, registering binds id 3 to Wind,
        // and creating the instance yields number 0, which the handle passed to StartEvent names
        // directly.
        EXPECT_EQ(AudioEngine::LoadBank("Master.strings.bank", 0), c.studioReady);
        EXPECT_EQ(AudioEngine::LoadBank("Master.bank", 0), c.studioReady);
        EXPECT_EQ(AudioEngine::RegisterEventId("event:/Wind", 3), c.studioReady);
        EXPECT_EQ(AudioEngine::CreateEventInstanceById(3).IsValid(), c.studioReady);
        EXPECT_EQ(AudioEngine::StartEvent({"event:/Wind", 0}), c.studioReady);
        EXPECT_EQ(AudioEngine::PlayOneShotById(3), c.studioReady);
        EXPECT_EQ(AudioEngine::LoadBus("bus:/SFX", "SFX"), c.studioReady);
        // This succeeds in all rows: where the bus did not load, a missing key means there is
        // nothing to do.
        EXPECT_TRUE(AudioEngine::SetBusVolume("SFX", 0.5f));
    }
}

TEST_F(AudioEngineTest, ASecondInitReportsAndCreatesNothing)
{
    InitWithBank();
    // The system pointer is kept so that the test can tell whether the second Init replaced it.
    // Loaded banks must survive as well.
    FMOD::Studio::System* first = AudioEngine::GetImpl()->myStudioSystem;
    Orv::Test::ScopedAssertCapture capture;
    // The repeated call triggers the assertion but still returns true, because an engine is
    // already running.
    EXPECT_TRUE(AudioEngine::Init("elsewhere"));
    EXPECT_TRUE(capture.Contains("gImpl == nullptr"));
    EXPECT_EQ(AudioEngine::GetImpl()->myStudioSystem, first);
    EXPECT_TRUE(AudioEngine::GetImpl()->myBanks.contains("Master.bank"));
}
