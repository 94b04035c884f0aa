// The audio stand-in through its interface: bank loading, the instance timeline, gains, voices and outputs.
#include "FMOD/StudioApi.h"
#include "FMOD/TestSeams.h"
#include "Platform/FMOD/BankFixture.h"
#include "support/TempFolder.h"

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <tuple>

using namespace FMOD::TestFixture;

namespace
{
// Frames per second of the mix. Several tests write frame counts out as literals that assume
// 48000: 0.1 s is 4800 frames and a 0.05 s fade is 2400. Another rate would mean reworking those
// literals.
constexpr int RATE = FMOD::Test::SAMPLE_RATE;

// Gives each test a fresh system on manual output, where the mix advances by the frames a test
// asks Render for. Positions, ramps and sample values can therefore be checked to the exact frame
// without waiting on a clock.
class StudioSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FMOD::Test::Reset();
        // Has to follow Reset and precede initialize. The device test at the end of the file
        // relies on Reset alone to get its SDL output, so a Reset placed after this line would
        // undo the choice.
        FMOD::Test::UseManualOutput();
        ASSERT_EQ(FMOD::Studio::System::create(&mySystem, FMOD_VERSION), FMOD_OK);
        // The 64 is the channel limit that the voice test exceeds with its 65th instance; change
        // both together.
        ASSERT_EQ(mySystem->initialize(64, FMOD_STUDIO_INIT_LIVEUPDATE, FMOD_INIT_PROFILE_ENABLE, nullptr), FMOD_OK);
        // Both sounds hold a constant half-scale signal, so one voice at unit gain reads 0.5 in
        // the mix and expected samples are simply 0.5 times the gains. The lengths are 4800 and
        // 48000 frames.
        myFolder.Write("Sounds/tenth.wav", WavBytes(RATE, HalfScale(RATE / 10)));
        myFolder.Write("Sounds/long.wav", WavBytes(RATE, HalfScale(RATE)));
    }

    // The fixture never releases mySystem itself; this Reset is what cleans up after a test, also
    // after one that an ASSERT cut short.
    void TearDown() override { FMOD::Test::Reset(); }

    // The standard bank: "event:/Short" (0.1 s, SFX), "event:/Loop" (0.1 s, MUSIC, loop, 0.05 s fade),
    // "event:/Fade" (1 s, SFX, 0.05 s fade); with the strings bank that names them and the buses unless asked not to.
    FMOD::Studio::Bank* LoadStandardBank(bool aWithStrings = true)
    {
        // The strings bank comes first here, but the order is not a requirement: the strings test
        // loads its banks the other way round and the paths resolve from then on.
        if (aWithStrings)
        {
            LoadBank("Master.strings.bank", StringsBankJson({"event:/Short", "event:/Loop", "event:/Fade"}));
        }
        // The Loop entry reaches the same file as Short through another spelling. The four
        // backslashes become two in the JSON text and one in the parsed path, Sounds\TENTH.wav, so
        // loading also covers Windows separators and a name that differs in case.
        return LoadBank("Master.bank",
                        BankJson(EventJson("Short", "Sounds/tenth.wav", "bus:/SFX") + "," +
                                 EventJson("Loop", "Sounds\\\\TENTH.wav", "bus:/MUSIC", true, 1.0f, 0.05f) + "," +
                                 EventJson("Fade", "Sounds/long.wav", "bus:/SFX", false, 1.0f, 0.05f)));
    }

    // Writes the text into the test's folder and loads it from there. A failed load is recorded
    // without ending the test, and the result may then be null, so callers that use the bank check
    // it first.
    FMOD::Studio::Bank* LoadBank(const std::string& aName, const std::string& aText)
    {
        myFolder.Write(aName, aText);
        FMOD::Studio::Bank* bank = nullptr;
        EXPECT_EQ(mySystem->loadBankFile((myFolder.GetPath() / aName).c_str(), 0, &bank), FMOD_OK) << aName;
        return bank;
    }

    // Finds the event by path and makes a stopped instance of it. The lookup works only if a
    // loaded strings bank names the path. On failure the test is marked failed and null is
    // returned, and the check on the description avoids calling through a null pointer.
    FMOD::Studio::EventInstance* Create(const char* aPath)
    {
        FMOD::Studio::EventDescription* description = nullptr;
        EXPECT_EQ(mySystem->getEvent(aPath, &description), FMOD_OK);
        FMOD::Studio::EventInstance* instance = nullptr;
        if (description != nullptr)
        {
            EXPECT_EQ(description->createInstance(&instance), FMOD_OK);
        }
        return instance;
    }

    static FMOD_STUDIO_PLAYBACK_STATE State(FMOD::Studio::EventInstance* aInstance)
    {
        // Starts from a state that no test here expects, so a call that leaves the output
        // untouched does not pass for a real answer.
        FMOD_STUDIO_PLAYBACK_STATE state = FMOD_STUDIO_PLAYBACK_SUSTAINING;
        EXPECT_EQ(aInstance->getPlaybackState(&state), FMOD_OK);
        return state;
    }

    // Where volumes are set besides the instances: the SFX bus, the master bus and the master channel group.
    std::tuple<FMOD::Studio::Bus*, FMOD::Studio::Bus*, FMOD::ChannelGroup*> Levels()
    {
        // The lookups need a strings bank that names both buses. Each pointer starts as null and
        // stays so if its lookup is skipped, which is why the callers assert all three before
        // using them.
        FMOD::Studio::Bus* sfx = nullptr;
        FMOD::Studio::Bus* masterBus = nullptr;
        EXPECT_EQ(mySystem->getBus("bus:/SFX", &sfx), FMOD_OK);
        EXPECT_EQ(mySystem->getBus("bus:/", &masterBus), FMOD_OK);
        FMOD::System* core = nullptr;
        FMOD::ChannelGroup* master = nullptr;
        EXPECT_EQ(mySystem->getCoreSystem(&core), FMOD_OK);
        if (core != nullptr)
        {
            EXPECT_EQ(core->getMasterChannelGroup(&master), FMOD_OK);
        }
        return {sfx, masterBus, master};
    }

    // The left channel of the last frame of a render of aFrames.
    static float LastSample(int aFrames)
    {
        // Rendering also moves every playing instance on by aFrames, so reading a sample is a step
        // in the timeline and not a passive look. Two calls with 1 read two successive frames.
        const std::vector<float> mixed = FMOD::Test::Render(aFrames);
        // The mix is interleaved stereo, two floats per frame, so the last frame starts two from
        // the end: one frame gives size 2 and index 0. aFrames must be at least 1, because with an
        // empty result the unsigned subtraction would wrap round.
        return mixed[mixed.size() - 2];
    }

    Orv::Test::TempFolder myFolder;
    FMOD::Studio::System* mySystem = nullptr;
};
} // namespace

// Runs without the fixture because creating and initializing the system are the very steps under
// test, including the calls made in the wrong order.
TEST(StudioSystemSetup, CreateAndInitializeAnswerWithTheirCodes)
{
    FMOD::Test::Reset();
    FMOD::Test::UseManualOutput();
    // A deliberately bogus non-null value: the null check below can only pass if the failing call
    // wrote to the pointer. The same trick recurs in the other tests and the value is never
    // dereferenced.
    FMOD::Studio::System* system = reinterpret_cast<FMOD::Studio::System*>(0x1);
    EXPECT_EQ(FMOD::Studio::System::create(&system, 0x20104), FMOD_ERR_HEADER_MISMATCH);
    EXPECT_EQ(system, nullptr);

    ASSERT_EQ(FMOD::Studio::System::create(&system), FMOD_OK);
    FMOD::Studio::Bank* bank = reinterpret_cast<FMOD::Studio::Bank*>(0x1);
    // The missing initialization is answered before the path matters, so no such file has to exist
    // for this check.
    EXPECT_EQ(system->loadBankFile("Master.bank", 0, &bank), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(bank, nullptr);
    // Refusing zero channels leaves the system uninitialized, so the valid call after it still
    // succeeds and only the one after that reports FMOD_ERR_INITIALIZED.
    EXPECT_EQ(system->initialize(0, 0, 0, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(system->initialize(64, 0, 0, nullptr), FMOD_OK);
    EXPECT_EQ(system->initialize(64, 0, 0, nullptr), FMOD_ERR_INITIALIZED);

    FMOD::System* core = nullptr;
    ASSERT_EQ(system->getCoreSystem(&core), FMOD_OK);
    FMOD::ChannelGroup* master = nullptr;
    ASSERT_EQ(core->getMasterChannelGroup(&master), FMOD_OK);
    // A volume below zero is not an error: the call succeeds and the stored value becomes 0.
    EXPECT_EQ(master->setVolume(-2.0f), FMOD_OK);
    EXPECT_EQ(FMOD::Test::MasterVolume(), 0.0f);

    // Makes the next getCoreSystem call fail with the given code. The failure also overwrites core
    // with null, although it held a good pointer; master was fetched earlier and stays usable
    // until the release.
    FMOD::Test::FailNext(FMOD::Test::Call::StudioGetCoreSystem, FMOD_ERR_INTERNAL);
    EXPECT_EQ(system->getCoreSystem(&core), FMOD_ERR_INTERNAL);
    EXPECT_EQ(core, nullptr);

    // A released system's pointer is refused, never dereferenced.
    EXPECT_EQ(system->release(), FMOD_OK);
    EXPECT_EQ(system->update(), FMOD_ERR_INVALID_HANDLE);
    // The channel group belongs to the released system, so its handle goes stale together with the
    // system's.
    EXPECT_EQ(master->setVolume(1.0f), FMOD_ERR_INVALID_HANDLE);
    FMOD::Test::Reset();
}

TEST_F(StudioSystemTest, BanksThatAreNotValidAreRefusedWithANullBank)
{
    // Written now but loaded only after the table, so that its success also shows that the refused
    // banks left the system usable.
    myFolder.Write("Master.bank", BankJson(EventJson("Short", "Sounds/tenth.wav", "bus:/SFX")));
    struct Case
    {
        const char* name;
        std::string text; // empty: the file is not written
        FMOD_RESULT expected;
    };
    // Every row but the first puts a single fault into a bank. The limits are tight in places:
    // 1001 is just above the allowed 1000, which is the +60 dB of the note below since 20 *
    // log10(1000) = 60, while 1e39 is above FLT_MAX, about 3.4e38. The bus:/VOICE row counts on
    // BankJson not declaring that bus by default.
    const Case cases[] = {
        {"missing", "", FMOD_ERR_FILE_NOTFOUND},
        {"broken json", "{\"format\": \"vesk-audio-bank\", ", FMOD_ERR_FORMAT},
        {"not an object", "[1, 2]", FMOD_ERR_FORMAT},
        {"wrong format", "{\"format\": \"other\", \"version\": 1}", FMOD_ERR_FORMAT},
        {"wrong version", "{\"format\": \"vesk-audio-bank\", \"version\": 2}", FMOD_ERR_FORMAT},
        {"wrong key type", BankJson("{\"path\": \"event:/A\", \"file\": \"a.wav\", \"loop\": 1}"), FMOD_ERR_FORMAT},
        {"negative volume", BankJson("{\"path\": \"event:/A\", \"file\": \"a.wav\", \"volume\": -1}"), FMOD_ERR_FORMAT},
        // Gains past +60 dB could multiply to infinity, which turns silence into NaN for the whole mix.
        {"bus volume beyond the float range", BankJson("", "{\"path\": \"bus:/A\", \"volume\": 1e39}"),
         FMOD_ERR_FORMAT},
        {"event volume over 1000", BankJson("{\"path\": \"event:/A\", \"file\": \"a.wav\", \"volume\": 1001}"),
         FMOD_ERR_FORMAT},
        {"fade-out over an hour", BankJson("{\"path\": \"event:/A\", \"file\": \"a.wav\", \"fadeOut\": 1e15}"),
         FMOD_ERR_FORMAT},
        {"unknown bus", BankJson(EventJson("A", "a.wav", "bus:/VOICE")), FMOD_ERR_FORMAT},
        {"duplicate bus", BankJson("", "{\"path\": \"bus:/A\"}, {\"path\": \"bus:/A\"}"), FMOD_ERR_FORMAT},
        {"duplicate event", BankJson(EventJson("A", "a.wav", "bus:/") + "," + EventJson("A", "b.wav", "bus:/")),
         FMOD_ERR_FORMAT},
        {"not a sound file", BankJson(EventJson("A", "a.mp3", "bus:/")), FMOD_ERR_FORMAT},
        {"missing file key", BankJson("{\"path\": \"event:/A\"}"), FMOD_ERR_FORMAT},
        {"strings not a list", R"({"format": "vesk-audio-bank", "version": 1, "strings": "event:/A"})",
         FMOD_ERR_FORMAT},
        {"a string not a path", R"({"format": "vesk-audio-bank", "version": 1, "strings": ["event:/A", 3]})",
         FMOD_ERR_FORMAT},
        {"a string of another kind", R"({"format": "vesk-audio-bank", "version": 1, "strings": ["vca:/A"]})",
         FMOD_ERR_FORMAT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The subtraction gives the row's index, which works because c is a reference into the
        // array; a copy would break it. A name of its own for each row keeps files apart, and
        // case_0.bank, the missing one, is never written.
        const std::string name = std::string("case_") + std::to_string(&c - cases) + ".bank";
        if (!c.text.empty())
        {
            myFolder.Write(name, c.text);
        }
        FMOD::Studio::Bank* bank = reinterpret_cast<FMOD::Studio::Bank*>(0x1);
        // Keeps what the loader prints about a refused bank out of the test output; the text is
        // not checked here.
        testing::internal::CaptureStderr();
        EXPECT_EQ(mySystem->loadBankFile((myFolder.GetPath() / name).c_str(), 0, &bank), c.expected);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(bank, nullptr);
    }

    // A refused bank declares nothing, and the same bank named with Windows spelling loads only once.
    FMOD::Studio::Bus* bus = nullptr;
    EXPECT_EQ(mySystem->getBus("bus:/A", &bus), FMOD_ERR_EVENT_NOTFOUND);
    // The literal yields two backslashes and an upper-case name, yet it has to find Master.bank in
    // the folder. Only this first load succeeds.
    const std::string windowsPath = myFolder.GetPath().string() + "\\\\MASTER.bank";
    FMOD::Studio::Bank* bank = nullptr;
    ASSERT_EQ(mySystem->loadBankFile(windowsPath.c_str(), 0, &bank), FMOD_OK);
    ASSERT_NE(bank, nullptr);
    // The spelling differs from the first load, so the match must be made on the resolved file and
    // not on the text passed in. The bank pointer still holds the first load's result here, and
    // the refusal replaces it with null.
    EXPECT_EQ(mySystem->loadBankFile((myFolder.GetPath() / "Master.bank").c_str(), 0, &bank),
              FMOD_ERR_EVENT_ALREADY_LOADED);
    EXPECT_EQ(bank, nullptr);
}

TEST_F(StudioSystemTest, LookupsMatchExactPathsAndTheMasterBusAlwaysExists)
{
    LoadStandardBank();
    FMOD::Studio::EventDescription* description = reinterpret_cast<FMOD::Studio::EventDescription*>(0x1);
    // Event paths are case sensitive, unlike the sound and bank file names, which are found in any
    // case.
    EXPECT_EQ(mySystem->getEvent("event:/short", &description), FMOD_ERR_EVENT_NOTFOUND);
    EXPECT_EQ(description, nullptr);
    FMOD::Studio::Bus* bus = nullptr;
    EXPECT_EQ(mySystem->getBus("bus:/", &bus), FMOD_OK);
    EXPECT_NE(bus, nullptr);
    EXPECT_EQ(mySystem->getBus("bus:/SFX", &bus), FMOD_OK);
    EXPECT_NE(bus, nullptr);

    ASSERT_EQ(mySystem->getEvent("event:/Short", &description), FMOD_OK);
    // Room for seven characters and the terminator, which is exactly "event:/". A short buffer
    // gets a terminated prefix and FMOD_ERR_TRUNCATED.
    char path[8];
    int retrieved = 0;
    EXPECT_EQ(description->getPath(path, sizeof(path), &retrieved), FMOD_ERR_TRUNCATED);
    EXPECT_STREQ(path, "event:/");
    // The size needed for the whole path, not the size written: 12 characters of "event:/Short"
    // plus the terminator. A caller can use it to allocate and ask again.
    EXPECT_EQ(retrieved, 13);
    char full[64];
    EXPECT_EQ(description->getPath(full, sizeof(full), &retrieved), FMOD_OK);
    EXPECT_STREQ(full, "event:/Short");
}

TEST_F(StudioSystemTest, PathsResolveOnlyThroughALoadedStringsBank)
{
    FMOD::Studio::Bank* bank = LoadStandardBank(/*aWithStrings*/ false);
    ASSERT_NE(bank, nullptr);
    // The bank's own list reaches its events without any strings.
    FMOD::Studio::EventDescription* listed[3] = {};
    int count = 0;
    ASSERT_EQ(bank->getEventList(listed, 3, &count), FMOD_OK);
    ASSERT_EQ(count, 3);
    // The instance comes from the listed description, so creating one needs no path lookup and no
    // strings bank.
    FMOD::Studio::EventInstance* instance = nullptr;
    EXPECT_EQ(listed[0]->createInstance(&instance), FMOD_OK);

    const char* const paths[] = {"event:/Short", "event:/Loop", "event:/Elsewhere", "bus:/SFX", "bus:/"};
    constexpr FMOD_RESULT OK = FMOD_OK;
    constexpr FMOD_RESULT NONE = FMOD_ERR_EVENT_NOTFOUND;
    struct Case
    {
        const char* name;
        std::string strings; // a strings bank loaded before the lookups; empty: none
        FMOD_RESULT load;
        FMOD_RESULT expected[5]; // per path above
        FMOD_RESULT getPath;     // of "event:/Short" through the bank's list
    };
    // The rows run on one system and build on each other, so their order matters. The third row
    // names Short and bus:/SFX, the fourth adds Loop and bus:/, and the first two names keep
    // resolving. "event:/Elsewhere" stays unfound although a strings bank names it, because no
    // loaded bank declares that event. Even the master bus needs its name loaded.
    const Case cases[] = {
        {"no strings bank", "", OK, {NONE, NONE, NONE, NONE, NONE}, NONE},
        {"a broken strings bank is refused",
         R"({"format": "vesk-audio-bank", "version": 1, "strings": [)",
         FMOD_ERR_FORMAT,
         {NONE, NONE, NONE, NONE, NONE},
         NONE},
        {"a strings bank naming some paths",
         StringsBankJson({"event:/Short", "event:/Elsewhere"}, {"bus:/SFX"}),
         OK,
         {OK, NONE, NONE, OK, NONE},
         OK},
        {"a second one adds to the first", StringsBankJson({"event:/Loop"}, {"bus:/"}), OK, {OK, OK, NONE, OK, OK}, OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.strings.empty())
        {
            const std::string name = "case_" + std::to_string(&c - cases) + ".strings.bank";
            myFolder.Write(name, c.strings);
            FMOD::Studio::Bank* strings = nullptr;
            testing::internal::CaptureStderr();
            EXPECT_EQ(mySystem->loadBankFile((myFolder.GetPath() / name).c_str(), 0, &strings), c.load);
            testing::internal::GetCapturedStderr();
        }
        for (size_t i = 0; i < std::size(paths); ++i)
        {
            SCOPED_TRACE(paths[i]);
            // The prefix selects the lookup. In both branches the pointer must be non-null exactly
            // when the result is FMOD_OK, hence the bogus starting values.
            if (std::string_view(paths[i]).starts_with("bus:/"))
            {
                FMOD::Studio::Bus* bus = reinterpret_cast<FMOD::Studio::Bus*>(0x1);
                EXPECT_EQ(mySystem->getBus(paths[i], &bus), c.expected[i]);
                EXPECT_EQ(bus != nullptr, c.expected[i] == FMOD_OK);
            }
            else
            {
                FMOD::Studio::EventDescription* description = reinterpret_cast<FMOD::Studio::EventDescription*>(0x1);
                EXPECT_EQ(mySystem->getEvent(paths[i], &description), c.expected[i]);
                EXPECT_EQ(description != nullptr, c.expected[i] == FMOD_OK);
            }
        }
        // Neither starting value is a valid outcome: a path that cannot be resolved must give an
        // empty string and a size of 0, so leaving the outputs alone would fail the checks below.
        // listed[0] is Short, the first event in the bank.
        char path[64] = "unchanged";
        int retrieved = -1;
        EXPECT_EQ(listed[0]->getPath(path, sizeof(path), &retrieved), c.getPath);
        EXPECT_STREQ(path, c.getPath == FMOD_OK ? "event:/Short" : "");
        EXPECT_EQ(retrieved, c.getPath == FMOD_OK ? 13 : 0);
    }
}

TEST_F(StudioSystemTest, EventListFollowsTheBankOrderAndTheCapacity)
{
    std::string events;
    for (int i = 0; i < 600; ++i)
    {
        // The comma goes before each entry except the first, which keeps the JSON list valid
        // without a trailing comma.
        events += (i ? "," : "") + EventJson("E" + std::to_string(i), "Sounds/tenth.wav", "bus:/");
    }
    // Only the event whose path is read back needs a name. E511 sits in the last slot of a list of
    // 512, so it checks the bank order and the cut-off at once.
    LoadBank("Big.strings.bank", StringsBankJson({"event:/E511"}));
    FMOD::Studio::Bank* bank = LoadBank("Big.bank", BankJson(events));
    ASSERT_NE(bank, nullptr);
    int count = 0;
    EXPECT_EQ(bank->getEventCount(&count), FMOD_OK);
    EXPECT_EQ(count, 600);
    std::vector<FMOD::Studio::EventDescription*> list(512);
    // The bank has more events than the list has room for. That is not an error, unlike a short
    // buffer for getPath: the list is filled and count gives the 512 entries written, not the 600
    // available.
    EXPECT_EQ(bank->getEventList(list.data(), 512, &count), FMOD_OK);
    EXPECT_EQ(count, 512);
    char path[64];
    EXPECT_EQ(list[511]->getPath(path, sizeof(path), nullptr), FMOD_OK);
    EXPECT_STREQ(path, "event:/E511");
}

TEST_F(StudioSystemTest, UnreadableSoundFilesSilenceOnlyTheirEvent)
{
    // The extension is an accepted one but the contents do not decode. This costs only the event
    // its sound, whereas an extension that is not accepted, as with a.mp3 above, refuses the whole
    // bank.
    myFolder.Write("Sounds/broken.ogg", "OggS but not really");
    myFolder.Write("Sounds/slow.wav", WavBytes(22050, HalfScale(22050)));
    LoadBank("Master.strings.bank", StringsBankJson({"event:/Gone", "event:/Slow"}));
    testing::internal::CaptureStderr();
    // LoadBank itself expects FMOD_OK, so this line also states that missing or undecodable sounds
    // do not fail the load. They show up only in the messages read from stderr.
    LoadBank("Master.bank", BankJson(EventJson("Gone", "Sounds/gone.wav", "bus:/SFX") + "," +
                                     EventJson("Broken", "Sounds/broken.ogg", "bus:/SFX") + "," +
                                     EventJson("Slow", "Sounds/slow.wav", "bus:/SFX")));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("audio: cannot load 'Sounds/gone.wav' for 'event:/Gone'\n"), std::string::npos);
    EXPECT_NE(errors.find("audio: cannot load 'Sounds/broken.ogg' for 'event:/Broken'\n"), std::string::npos);

    FMOD::Studio::EventInstance* gone = Create("event:/Gone");
    FMOD::Studio::EventInstance* slow = Create("event:/Slow");
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(slow, nullptr);
    // An event without a sound still starts without an error. It then behaves like one that ends
    // at once: one update starts it, one frame is mixed and the next update finds it stopped, so
    // game code waiting for the end is not left hanging.
    EXPECT_EQ(gone->start(), FMOD_OK);
    EXPECT_EQ(mySystem->update(), FMOD_OK);
    FMOD::Test::Render(1);
    EXPECT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_EQ(State(gone), FMOD_STUDIO_PLAYBACK_STOPPED);

    // One second at 22050 Hz lasts exactly one second at the mixer rate.
    int length = 0;
    FMOD::Studio::EventDescription* description = nullptr;
    ASSERT_EQ(mySystem->getEvent("event:/Slow", &description), FMOD_OK);
    EXPECT_EQ(description->getLength(&length), FMOD_OK);
    EXPECT_EQ(length, 1000);
    EXPECT_EQ(slow->start(), FMOD_OK);
    EXPECT_EQ(mySystem->update(), FMOD_OK);
    // Stops one frame short of the end. The 22050 source frames must stretch to exactly 48000
    // mixer frames, so a conversion that is off by one shows either here or after the single frame
    // rendered below.
    FMOD::Test::Render(RATE - 1);
    EXPECT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_NE(State(slow), FMOD_STUDIO_PLAYBACK_STOPPED);
    FMOD::Test::Render(1);
    EXPECT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_EQ(State(slow), FMOD_STUDIO_PLAYBACK_STOPPED);
}

TEST_F(StudioSystemTest, StartsStopsAndEndsTakeEffectAtTheUpdate)
{
    LoadStandardBank();
    FMOD::Studio::EventInstance* shortOne = Create("event:/Short"); // 4800 frames
    FMOD::Studio::EventInstance* fade = Create("event:/Fade");      // 48000 frames, 2400 of fade
    EXPECT_EQ(State(shortOne), FMOD_STUDIO_PLAYBACK_STOPPED);
    enum class Act
    {
        Nothing,
        Start,
        StopImmediate,
        StopFading,
        Update,
    };
    // One step carries out its act, renders its frames and then reads the state, in that order.
    // The steps continue from one another, so a row means nothing on its own and inserting one
    // shifts what the later rows see.
    struct Step
    {
        const char* name;
        FMOD::Studio::EventInstance* instance;
        Act act;
        int frames; // rendered after the act; 0: none
        FMOD_STUDIO_PLAYBACK_STATE expected;
        float lastSample; // of the render
    };
    constexpr auto STARTING = FMOD_STUDIO_PLAYBACK_STARTING;
    constexpr auto PLAYING = FMOD_STUDIO_PLAYBACK_PLAYING;
    constexpr auto STOPPING = FMOD_STUDIO_PLAYBACK_STOPPING;
    constexpr auto STOPPED = FMOD_STUDIO_PLAYBACK_STOPPED;
    // Commands queue up until the update, though a start already reads as STARTING. In a fade,
    // frame n counted from 0 has gain (2400 - n) / 2400. After 1200 frames the last one is n =
    // 1199, gain 1201/2400; after 1200 more it is n = 2399, gain 1/2400. With two fading stops
    // queued, the second frame still has 2399/2400, so the second stop neither restarts the ramp
    // nor doubles it.
    const Step steps[] = {
        {"a start reads STARTING at once and is silent", shortOne, Act::Start, 100, STARTING, 0.0f},
        {"the update starts it from its first frame", shortOne, Act::Update, 4799, PLAYING, 0.5f},
        {"its last frame ends it in the mix only", shortOne, Act::Nothing, 1, PLAYING, 0.5f},
        {"the next update stops it", shortOne, Act::Update, 1, STOPPED, 0.0f},
        {"a start", fade, Act::Start, 0, STARTING, 0.0f},
        {"and its update", fade, Act::Update, 10, PLAYING, 0.5f},
        {"an immediate stop waits for the update", fade, Act::StopImmediate, 10, PLAYING, 0.5f},
        {"which silences it", fade, Act::Update, 1, STOPPED, 0.0f},
        {"a restart", fade, Act::Start, 0, STARTING, 0.0f},
        {"and its update", fade, Act::Update, 10, PLAYING, 0.5f},
        {"a fading stop waits for the update", fade, Act::StopFading, 10, PLAYING, 0.5f},
        {"which starts the ramp", fade, Act::Update, 1200, STOPPING, 0.5f * 1201.0f / 2400.0f},
        {"the ramp ends in the mix only", fade, Act::Nothing, 1200, STOPPING, 0.5f / 2400.0f},
        {"the next update stops it", fade, Act::Update, 1, STOPPED, 0.0f},
        {"a start and two fading stops", fade, Act::Start, 0, STARTING, 0.0f},
        {"the first fading stop", fade, Act::StopFading, 0, STARTING, 0.0f},
        {"the second fading stop", fade, Act::StopFading, 0, STARTING, 0.0f},
        {"start it and ramp it down once", fade, Act::Update, 2, STOPPING, 0.5f * 2399.0f / 2400.0f},
        {"a start", fade, Act::Start, 0, STARTING, 0.0f},
        {"and a stop before the update", fade, Act::StopImmediate, 0, STARTING, 0.0f},
        {"are carried out in order", fade, Act::Update, 1, STOPPED, 0.0f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        switch (step.act)
        {
        case Act::Nothing:
            break;
        case Act::Start:
            // Fatal, like the other acts, because every later step depends on this one having
            // worked.
            ASSERT_EQ(step.instance->start(), FMOD_OK);
            break;
        case Act::StopImmediate:
            ASSERT_EQ(step.instance->stop(FMOD_STUDIO_STOP_IMMEDIATE), FMOD_OK);
            break;
        case Act::StopFading:
            ASSERT_EQ(step.instance->stop(FMOD_STUDIO_STOP_ALLOWFADEOUT), FMOD_OK);
            break;
        case Act::Update:
            ASSERT_EQ(mySystem->update(), FMOD_OK);
            break;
        }
        if (step.frames > 0)
        {
            EXPECT_FLOAT_EQ(LastSample(step.frames), step.lastSample);
        }
        // Read after the render on purpose: a sound or ramp that ran out during those frames must
        // keep its old state until an update.
        EXPECT_EQ(State(step.instance), step.expected);
    }
}

TEST_F(StudioSystemTest, LoopsWrapWithoutAGap)
{
    LoadStandardBank();
    FMOD::Studio::EventInstance* loop = Create("event:/Loop");
    ASSERT_EQ(loop->start(), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    // Two full passes of the 4800-frame sound and 7 frames more, 9607 in all. The cursor must then
    // be 7, so no frame is lost or added at either wrap.
    FMOD::Test::Render(2 * 4800 + 7);
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_EQ(State(loop), FMOD_STUDIO_PLAYBACK_PLAYING);
    EXPECT_EQ(FMOD::Test::InstanceCursor(loop), 7);
    EXPECT_FLOAT_EQ(LastSample(1), 0.5f);
    EXPECT_EQ(FMOD::Test::InstanceCursor(loop), 8);
}

TEST_F(StudioSystemTest, AFadingStopDeclinesLinearlyAndRepeatedStopsDoNotRestartIt)
{
    LoadStandardBank();
    FMOD::Studio::EventInstance* fade = Create("event:/Fade");
    ASSERT_EQ(fade->start(), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    // Puts the stop in the middle of the sound. With 1000 frames played and 2400 of fade to come,
    // the sound of 48000 frames cannot end by itself before the ramp does.
    FMOD::Test::Render(1000);
    ASSERT_EQ(fade->stop(FMOD_STUDIO_STOP_ALLOWFADEOUT), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_EQ(State(fade), FMOD_STUDIO_PLAYBACK_STOPPING);

    std::vector<float> mixed;
    // Ten blocks of 256 make 2560 frames, enough to hold the whole ramp and some silence after it.
    // A new fading stop comes before each block; if any of them restarted the ramp, the level
    // would never get down to zero.
    for (int block = 0; block < 10; ++block)
    {
        EXPECT_EQ(fade->stop(FMOD_STUDIO_STOP_ALLOWFADEOUT), FMOD_OK);
        EXPECT_EQ(mySystem->update(), FMOD_OK);
        const std::vector<float> part = FMOD::Test::Render(256);
        mixed.insert(mixed.end(), part.begin(), part.end());
    }
    // 0.05 s: 2400 frames from full to silence, the gain falling by 1/2400 each frame.
    EXPECT_FLOAT_EQ(mixed[0], 0.5f);
    // Samples are interleaved, so the left sample of frame n is at index 2 * n. Frame 1200 is half
    // way, giving 0.25; frame 2399 is the last audible one and frame 2400 is exactly silent, even
    // before an update has marked the instance as stopped.
    EXPECT_FLOAT_EQ(mixed[2 * 1200], 0.5f * 1200.0f / 2400.0f);
    EXPECT_FLOAT_EQ(mixed[2 * 2399], 0.5f / 2400.0f);
    EXPECT_EQ(mixed[2 * 2400], 0.0f);
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_EQ(State(fade), FMOD_STUDIO_PLAYBACK_STOPPED);

    // A start while fading plays from the beginning at full level.
    ASSERT_EQ(fade->start(), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    FMOD::Test::Render(500);
    ASSERT_EQ(fade->stop(FMOD_STUDIO_STOP_ALLOWFADEOUT), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    // Only 1000 of the 2400 ramp frames have passed, so the start below meets an instance that is
    // still fading. Cursor 0 and a full 0.5 show that both the position and the ramp are dropped.
    FMOD::Test::Render(1000);
    ASSERT_EQ(fade->start(), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_EQ(FMOD::Test::InstanceCursor(fade), 0);
    EXPECT_FLOAT_EQ(LastSample(1), 0.5f);
    EXPECT_EQ(State(fade), FMOD_STUDIO_PLAYBACK_PLAYING);
}

TEST_F(StudioSystemTest, GainIsTheProductOfEveryVolumeAndClipsAtFullScale)
{
    LoadStandardBank();
    const auto [sfx, masterBus, master] = Levels();
    ASSERT_TRUE(sfx && masterBus && master);
    FMOD::Studio::EventInstance* fade = Create("event:/Fade");
    ASSERT_EQ(fade->start(), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);

    struct Case
    {
        float instance, bus, masterGroup, masterBusVolume, expected;
    };
    // Each row sets all four volumes, so nothing carries over from the row before. The sound's 0.5
    // is multiplied in: 0.8 * 0.5 * 2.0 * 0.5 gives 0.4, and 4.0 * 0.5 would be 2.0 but clips to
    // 1. Negative and NaN volumes count as 0.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 0.5f}, {0.5f, 1.0f, 1.0f, 1.0f, 0.25f}, {1.0f, 0.5f, 0.5f, 1.0f, 0.125f},
        {1.0f, 1.0f, 1.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, NAN, 1.0f, 0.0f},
        {4.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.8f, 0.5f, 2.0f, 1.0f, 0.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.instance << " " << c.bus << " " << c.masterGroup);
        // There is no update between the setters and the render: volumes take effect in the next
        // mixed frame, unlike starts and stops, which wait.
        ASSERT_EQ(fade->setVolume(c.instance), FMOD_OK);
        ASSERT_EQ(sfx->setVolume(c.bus), FMOD_OK);
        ASSERT_EQ(master->setVolume(c.masterGroup), FMOD_OK);
        ASSERT_EQ(masterBus->setVolume(c.masterBusVolume), FMOD_OK);
        EXPECT_FLOAT_EQ(LastSample(1), c.expected);
    }
}

// A volume of infinity (a slider whose maximum is beyond the float range reads as FLT_MAX, and a bank level above 1
// makes that infinite) must not reach the mix: infinity times a silent sample is NaN.
TEST_F(StudioSystemTest, VolumesBeyondTheBanksLimitAreClampedSoTheMixStaysFinite)
{
    myFolder.Write("Sounds/silent.wav", WavBytes(RATE, std::vector<int16_t>(RATE / 10, 0)));
    LoadBank("Master.strings.bank", StringsBankJson({"event:/Silent", "event:/Fade"}));
    // Events and bus get a level of 2 in the bank, so that a stored FLT_MAX would overflow to
    // infinity when multiplied. The silent event loops in order to stay in the mix throughout the
    // test.
    LoadBank("Master.bank", BankJson(EventJson("Silent", "Sounds/silent.wav", "bus:/SFX", true, 2.0f) + "," +
                                         EventJson("Fade", "Sounds/long.wav", "bus:/SFX", false, 2.0f),
                                     R"({"path": "bus:/SFX", "volume": 2}, {"path": "bus:/MUSIC"})"));
    const auto [sfx, masterBus, master] = Levels();
    ASSERT_TRUE(sfx && masterBus && master);
    FMOD::Studio::EventInstance* silent = Create("event:/Silent");
    FMOD::Studio::EventInstance* fade = Create("event:/Fade");
    ASSERT_NE(silent, nullptr);
    ASSERT_NE(fade, nullptr);
    ASSERT_EQ(silent->start(), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);

    // Each value must be stored as 1000. The limit applies to what is set, not to the product: the
    // bus's final volume is 1000 * 2 = 2000. With all four clamped the total gain is 1000^4 * 2 *
    // 2 = 4e12, large but finite, so zero samples stay zero.
    for (const float loud : {INFINITY, FLT_MAX, 1e30f})
    {
        SCOPED_TRACE(loud);
        ASSERT_EQ(silent->setVolume(loud), FMOD_OK);
        ASSERT_EQ(fade->setVolume(loud), FMOD_OK);
        ASSERT_EQ(sfx->setVolume(loud), FMOD_OK);
        ASSERT_EQ(master->setVolume(loud), FMOD_OK);
        ASSERT_EQ(masterBus->setVolume(loud), FMOD_OK);
        float volume = 0.0f;
        float finalVolume = 0.0f;
        EXPECT_EQ(silent->getVolume(&volume), FMOD_OK);
        EXPECT_EQ(volume, 1000.0f);
        EXPECT_EQ(sfx->getVolume(&volume, &finalVolume), FMOD_OK);
        EXPECT_EQ(volume, 1000.0f);
        EXPECT_EQ(finalVolume, 2000.0f);
        EXPECT_EQ(FMOD::Test::MasterVolume(), 1000.0f);

        // The silent sound alone is silence, not NaN; with a sound it clips at full scale.
        for (const float sample : FMOD::Test::Render(4))
        {
            // NaN compares unequal to everything, so this exact check also fails on NaN.
            EXPECT_EQ(sample, 0.0f);
        }
        ASSERT_EQ(fade->start(), FMOD_OK);
        ASSERT_EQ(mySystem->update(), FMOD_OK);
        for (const float sample : FMOD::Test::Render(4))
        {
            EXPECT_EQ(sample, 1.0f);
        }
        // Takes the audible sound out again, so that the next value starts with the silent one
        // alone.
        ASSERT_EQ(fade->stop(FMOD_STUDIO_STOP_IMMEDIATE), FMOD_OK);
        ASSERT_EQ(mySystem->update(), FMOD_OK);
    }
}

TEST_F(StudioSystemTest, TheBusVolumeScalesTheLevelTheBankGivesTheBus)
{
    LoadBank("Master.strings.bank", StringsBankJson({"event:/Fade"}));
    LoadBank("Master.bank", BankJson(EventJson("Fade", "Sounds/long.wav", "bus:/SFX"),
                                     R"({"path": "bus:/SFX", "volume": 0.5}, {"path": "bus:/MUSIC"})"));
    // A later bank's level for a bus already declared does not count.
    LoadBank("Other.bank", BankJson("", R"({"path": "bus:/SFX", "volume": 0.1})"));
    FMOD::Studio::Bus* sfx = nullptr;
    ASSERT_EQ(mySystem->getBus("bus:/SFX", &sfx), FMOD_OK);
    FMOD::Studio::EventInstance* fade = Create("event:/Fade");
    ASSERT_EQ(fade->start(), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);

    struct Case
    {
        const char* name;
        float set; // NAN: not set
        float volume, finalVolume, sample;
    };
    // The unset row has to come first, since the volume stays set from then on. With the bank's
    // level of 0.5 and the half-scale sound, setting 0.5 gives a final volume of 0.25 and a sample
    // of 0.125; setting 2 gives 1.0 and 0.5.
    const Case cases[] = {
        {"by default the bank's level alone", NAN, 1.0f, 0.5f, 0.25f},
        {"1 keeps the bank's level", 1.0f, 1.0f, 0.5f, 0.25f},
        {"a half of it", 0.5f, 0.5f, 0.25f, 0.125f},
        {"above 1 raises it", 2.0f, 2.0f, 1.0f, 0.5f},
        {"below 0 is silence", -1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // NAN marks the row that sets nothing, and it needs isnan because it does not even equal
        // itself.
        if (!std::isnan(c.set))
        {
            ASSERT_EQ(sfx->setVolume(c.set), FMOD_OK);
        }
        float volume = -1.0f;
        float finalVolume = -1.0f;
        EXPECT_EQ(sfx->getVolume(&volume, &finalVolume), FMOD_OK);
        EXPECT_FLOAT_EQ(volume, c.volume);
        EXPECT_FLOAT_EQ(finalVolume, c.finalVolume);
        // The test seam reports the volume that was set, without the bank's level, so it matches
        // the first output of getVolume and not the final one.
        EXPECT_FLOAT_EQ(FMOD::Test::BusVolume("bus:/SFX"), c.volume);
        EXPECT_FLOAT_EQ(LastSample(1), c.sample);
    }
    EXPECT_EQ(sfx->getVolume(nullptr, nullptr), FMOD_ERR_INVALID_PARAM);
}

TEST_F(StudioSystemTest, AMutedBusSilencesOnlyItsEvents)
{
    LoadStandardBank();
    FMOD::Studio::Bus* sfx = nullptr;
    ASSERT_EQ(mySystem->getBus("bus:/SFX", &sfx), FMOD_OK);
    FMOD::Studio::EventInstance* fade = Create("event:/Fade");
    FMOD::Studio::EventInstance* loop = Create("event:/Loop");
    ASSERT_EQ(fade->start(), FMOD_OK);
    ASSERT_EQ(loop->start(), FMOD_OK);
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    // Two voices of 0.5 on different buses add up to 1.0. Muting SFX takes away Fade at the next
    // frame, without an update, and leaves the 0.5 of Loop on MUSIC.
    EXPECT_FLOAT_EQ(LastSample(1), 1.0f);
    ASSERT_EQ(sfx->setMute(true), FMOD_OK);
    EXPECT_FLOAT_EQ(LastSample(1), 0.5f);
}

TEST_F(StudioSystemTest, TheMixDoesNotDependOnHowTimeIsSplit)
{
    LoadStandardBank();
    auto run = [&](const std::vector<int>& aBlocks) {
        FMOD::Studio::EventInstance* loop = Create("event:/Loop");
        FMOD::Studio::EventInstance* fade = Create("event:/Fade");
        EXPECT_EQ(loop->start(), FMOD_OK);
        EXPECT_EQ(fade->start(), FMOD_OK);
        // Queued behind the start, so the single update starts the loop and its 2400-frame ramp
        // together. The split at frame 1000 then falls inside the ramp, where a gain that depended
        // on the block boundaries would show.
        EXPECT_EQ(loop->stop(FMOD_STUDIO_STOP_ALLOWFADEOUT), FMOD_OK);
        EXPECT_EQ(mySystem->update(), FMOD_OK);
        std::vector<float> mixed;
        for (const int frames : aBlocks)
        {
            const std::vector<float> part = FMOD::Test::Render(frames);
            mixed.insert(mixed.end(), part.begin(), part.end());
        }
        // Loop has faded out within the 4800 frames, but Fade would go on sounding. Stopping it
        // here leaves the mix silent for the next run, so the two runs are independent and can be
        // evaluated in either order.
        EXPECT_EQ(fade->stop(FMOD_STUDIO_STOP_IMMEDIATE), FMOD_OK);
        EXPECT_EQ(mySystem->update(), FMOD_OK);
        return mixed;
    };
    // The samples must match exactly, with no tolerance for rounding.
    EXPECT_EQ(run({4800}), run({1000, 3800}));
}

TEST_F(StudioSystemTest, ReleasedOneShotsPlayOutAndAreFreedAtTheNextUpdate)
{
    LoadStandardBank();
    const int baseline = FMOD::Test::LiveInstanceCount();
    FMOD::Studio::EventInstance* first = Create("event:/Short");
    FMOD::Studio::EventInstance* second = Create("event:/Short");
    ASSERT_EQ(first->start(), FMOD_OK);
    // A release before the first update does not cancel the queued start: the instance plays to
    // its end. The handle counts as released at once, though, so a second release is refused while
    // the sound has yet to begin.
    ASSERT_EQ(first->release(), FMOD_OK);
    EXPECT_EQ(first->release(), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(mySystem->update(), FMOD_OK);
    FMOD::Test::Render(100);
    ASSERT_EQ(second->start(), FMOD_OK);
    ASSERT_EQ(second->release(), FMOD_OK);
    EXPECT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_FLOAT_EQ(LastSample(1), 1.0f); // overlapping one-shots add up
    EXPECT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_EQ(FMOD::Test::LiveInstanceCount(), baseline + 2);

    // Both ended in the mix; the update after that frees them.
    FMOD::Test::Render(4800);
    EXPECT_EQ(FMOD::Test::LiveInstanceCount(), baseline + 2);
    EXPECT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_EQ(FMOD::Test::LiveInstanceCount(), baseline);
    FMOD_STUDIO_PLAYBACK_STATE state;
    EXPECT_EQ(first->getPlaybackState(&state), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(second->start(), FMOD_ERR_INVALID_HANDLE);
}

TEST_F(StudioSystemTest, OnlyTheFirstStartedVoicesUpToTheChannelLimitAreHeard)
{
    LoadStandardBank();
    FMOD::Studio::Bus* masterBus = nullptr;
    ASSERT_EQ(mySystem->getBus("bus:/", &masterBus), FMOD_OK);
    // Scales the sum down so that it does not clip. At full volume 64 voices of 0.5 would add up
    // to 32 and read as 1.0 whatever their number; with 1/128 they give 0.25, and a 65th would
    // raise that to about 0.254.
    ASSERT_EQ(masterBus->setVolume(1.0f / 128.0f), FMOD_OK);
    std::vector<FMOD::Studio::EventInstance*> voices;
    for (int i = 0; i < 65; ++i)
    {
        voices.push_back(Create("event:/Fade"));
        ASSERT_EQ(voices.back()->start(), FMOD_OK);
    }
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_FLOAT_EQ(LastSample(10), 64 * 0.5f / 128.0f);
    // A voice beyond the limit still moves through its sound, so it comes in at the right place
    // once it is heard.
    EXPECT_EQ(FMOD::Test::InstanceCursor(voices[64]), 10); // silent, yet in time

    // When an earlier voice stops, the next one in start order is heard.
    ASSERT_EQ(voices[0]->stop(FMOD_STUDIO_STOP_IMMEDIATE), FMOD_OK);
    ASSERT_EQ(voices[0]->start(), FMOD_OK); // restarted: now the newest, beyond the limit
    ASSERT_EQ(mySystem->update(), FMOD_OK);
    EXPECT_FLOAT_EQ(LastSample(1), 64 * 0.5f / 128.0f);
    EXPECT_EQ(FMOD::Test::InstanceCursor(voices[0]), 1);
}

TEST_F(StudioSystemTest, ListenersAreStoredWithinTheirLimits)
{
    int count = 0;
    EXPECT_EQ(mySystem->getNumListeners(&count), FMOD_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(mySystem->setNumListeners(0), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(mySystem->setNumListeners(9), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(mySystem->setNumListeners(3), FMOD_OK);
    FMOD::System* core = nullptr;
    ASSERT_EQ(mySystem->getCoreSystem(&core), FMOD_OK);
    EXPECT_EQ(core->get3DNumListeners(&count), FMOD_OK);
    EXPECT_EQ(count, 3);

    const FMOD_3D_ATTRIBUTES attributes = {{1, 2, 3}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    // With three listeners the valid indexes are 0 to 2, so the index equal to the count is
    // refused.
    EXPECT_EQ(mySystem->setListenerAttributes(3, &attributes), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(mySystem->setListenerAttributes(2, &attributes), FMOD_OK);
    FMOD_3D_ATTRIBUTES read{};
    EXPECT_EQ(mySystem->getListenerAttributes(2, &read), FMOD_OK);
    EXPECT_EQ(read.position.y, 2.0f);
    // An out-of-range weight is an error, unlike an out-of-range volume, which is clamped and
    // accepted.
    EXPECT_EQ(mySystem->setListenerWeight(1, 1.5f), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(mySystem->setListenerWeight(1, 0.25f), FMOD_OK);
    EXPECT_EQ(FMOD::Test::ListenerWeight(1), 0.25f);
}

TEST_F(StudioSystemTest, InjectedFailuresNullTheOutPointerAndTheLogNamesEachCall)
{
    LoadStandardBank();
    // Recording begins after the banks are loaded, so the log compared below holds only the calls
    // made from here on.
    FMOD::Test::RecordCallLog();
    // The last argument makes the next two calls fail. The third, made inside Create, goes
    // through, and all three appear in the log because failed calls are recorded as well.
    FMOD::Test::FailNext(FMOD::Test::Call::StudioGetEvent, FMOD_ERR_EVENT_NOTFOUND, 2);
    for (int i = 0; i < 2; ++i)
    {
        FMOD::Studio::EventDescription* description = reinterpret_cast<FMOD::Studio::EventDescription*>(0x1);
        EXPECT_EQ(mySystem->getEvent("event:/Short", &description), FMOD_ERR_EVENT_NOTFOUND);
        EXPECT_EQ(description, nullptr);
    }
    FMOD::Studio::EventInstance* instance = Create("event:/Short");
    EXPECT_NE(instance, nullptr);
    EXPECT_EQ(FMOD::Test::CallLog(), (std::vector<std::string>{"Studio::System::getEvent(event:/Short)",
                                                               "Studio::System::getEvent(event:/Short)",
                                                               "Studio::System::getEvent(event:/Short)",
                                                               "Studio::EventDescription::createInstance()"}));
}

// Does without the fixture, whose manual output would bypass both the audio device and the
// wall-clock path tested here.
TEST(StudioSystemDevice, MixesThroughTheSdlDeviceOrWithoutOne)
{
    // The test main selects SDL's dummy driver, which pulls the callback at real-time pace.
    FMOD::Test::Reset();
    Orv::Test::TempFolder folder;
    folder.Write("tenth.wav", WavBytes(RATE, HalfScale(RATE / 10)));
    folder.Write("Master.strings.bank", StringsBankJson({"event:/Short"}));
    folder.Write("Master.bank", BankJson(EventJson("Short", "tenth.wav", "bus:/")));
    // Builds a whole system on the given SDL driver and returns it with its started instance. The
    // variable has to be set before initialize, where the driver is chosen, and initialize must
    // succeed even if there is no such driver.
    auto startEvent = [&](const char* aDriver, const char* aPath) {
        setenv("SDL_AUDIODRIVER", aDriver, 1);
        FMOD::Studio::System* system = nullptr;
        EXPECT_EQ(FMOD::Studio::System::create(&system), FMOD_OK);
        testing::internal::CaptureStderr();
        EXPECT_EQ(system->initialize(64, 0, 0, nullptr), FMOD_OK);
        testing::internal::GetCapturedStderr();
        FMOD::Studio::Bank* bank = nullptr;
        EXPECT_EQ(system->loadBankFile((folder.GetPath() / "Master.strings.bank").c_str(), 0, &bank), FMOD_OK);
        EXPECT_EQ(system->loadBankFile((folder.GetPath() / "Master.bank").c_str(), 0, &bank), FMOD_OK);
        FMOD::Studio::EventDescription* description = nullptr;
        EXPECT_EQ(system->getEvent(aPath, &description), FMOD_OK);
        FMOD::Studio::EventInstance* instance = nullptr;
        EXPECT_EQ(description->createInstance(&instance), FMOD_OK);
        EXPECT_EQ(instance->start(), FMOD_OK);
        EXPECT_EQ(system->update(), FMOD_OK);
        return std::make_pair(system, instance);
    };

    auto [deviceSystem, shortOnDevice] = startEvent("dummy", "event:/Short");
    // Waits for the callback to mix past the sound's end (the update started it before this count).
    const long long until = FMOD::Test::FramesMixed() + RATE / 10;
    // A callback that never runs ends the wait after ten seconds and fails the assertion below
    // instead of hanging the test. The sound itself lasts only 0.1 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FMOD::Test::FramesMixed() < until && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(FMOD::Test::FramesMixed(), until);
    // The sound ended on the audio thread; the game still reads it playing until its next update.
    FMOD_STUDIO_PLAYBACK_STATE state = FMOD_STUDIO_PLAYBACK_STOPPED;
    EXPECT_EQ(shortOnDevice->getPlaybackState(&state), FMOD_OK);
    EXPECT_EQ(state, FMOD_STUDIO_PLAYBACK_PLAYING);
    EXPECT_EQ(deviceSystem->update(), FMOD_OK);
    EXPECT_EQ(shortOnDevice->getPlaybackState(&state), FMOD_OK);
    EXPECT_EQ(state, FMOD_STUDIO_PLAYBACK_STOPPED);
    EXPECT_EQ(deviceSystem->release(), FMOD_OK);

    // No driver: the update mixes the wall-clock time, so a one-shot still ends.
    auto [silentSystem, shortOne] = startEvent("no-such-driver", "event:/Short");
    // Three times the length of the sound. Without a device nothing is mixed during the sleep; the
    // single update below must both mix the elapsed time and report the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(silentSystem->update(), FMOD_OK);
    EXPECT_EQ(shortOne->getPlaybackState(&state), FMOD_OK);
    EXPECT_EQ(state, FMOD_STUDIO_PLAYBACK_STOPPED);
    // The environment belongs to the whole process, so the driver is put back for whatever test
    // runs next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FMOD::Test::Reset();
}
