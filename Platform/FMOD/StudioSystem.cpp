// The interface calls: each takes the runtime lock, logs itself, applies an injected failure, validates its
// object and arguments, and only then acts. Time never moves here except through a device-less update.
#include "FMOD/BankFile.h"
#include "FMOD/StudioState.h"
#include "WinFS/AssetPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace FMOD::Detail
{
// Turns calls on the opaque interface pointers into changes of one shared state. The public
// methods go through Act or Query, which look the pointer up in the live table and hand the
// matching state object to a lambda; create, which has no object yet, does its own locking.
// Objects enter the table through Track when they are made, and DestroyInstance and ReleaseSystem
// take them out before their memory is freed. Starts and stops only join SystemState::commands,
// and update turns them into voices, refreshes the playback states and destroys released instances
// that have stopped. initialize must succeed before update, loadBankFile, getEvent or getBus will
// act.
Runtime& GetRuntime()
{
    static Runtime* runtime = new Runtime;
    return *runtime;
}

namespace
{
// Constructing a std::string from a null pointer is undefined, and a call with a null path is
// logged before its arguments are checked, so null gets a text of its own.
std::string Text(const char* aText)
{
    return aText != nullptr ? std::string(aText) : std::string("(null)");
}

// Default stream formatting keeps six significant digits. The float 0.1f, widened to
// 0.10000000149, therefore logs as 0.1, and FMOD_VERSION logs in decimal as 131589; a whole number
// of seven digits such as 1234567 would log as 1.23457e+06.
std::string Number(double aValue)
{
    std::ostringstream text;
    text << aValue;
    return text.str();
}

// Logs the call and applies an injected failure; true when the call must answer aResult at once.
template <typename MakeArguments>
bool Enter(Runtime& aRuntime, Test::Call aCall, const char* aName, MakeArguments&& aArguments, FMOD_RESULT& aResult)
{
    // The arguments come as a callable so that their text is only built while logging is on. The
    // line is written before any check, so calls that go on to fail are in the log too.
    if (aRuntime.recordLog)
    {
        aRuntime.log.push_back(std::string(aName) + "(" + aArguments() + ")");
    }
    const auto rule = aRuntime.failures.find(aCall);
    if (rule != aRuntime.failures.end() && rule->second.count > 0)
    {
        // A rule fires count times and then stays in the map without effect: with a count of 2 the
        // first two calls fail and the third goes through. aResult is written only on this path,
        // so callers may read it only when Enter returned true.
        --rule->second.count;
        aResult = rule->second.result;
        return true;
    }
    return false;
}

// Stands in for the argument callable of calls that have nothing to log, which then appear as the
// name with empty parentheses.
auto NoArguments()
{
    return [] { return std::string(); };
}

// Volumes below zero and NaN are silence. The mix clips, so loud gains stay allowed, up to the banks' own limit:
// an infinite volume would make the mix infinite, and NaN where it meets a silent sample.
float SanitiseVolume(float aVolume)
{
    return (std::isnan(aVolume) || aVolume < 0.0f) ? 0.0f : std::min(aVolume, Bank::MAX_GAIN);
}

// The key is the address of the interface base, because AsLive looks up the pointer the game
// passes in. Callers therefore cast to the interface type before calling, and Untrack needs the
// same cast. An address that is used again after a free simply takes the new kind.
template <typename State> State* Track(Runtime& aRuntime, State* aState, Kind aKind)
{
    aRuntime.live[static_cast<const void*>(aState)] = aKind;
    return aState;
}

void Untrack(Runtime& aRuntime, const void* aObject)
{
    aRuntime.live.erase(aObject);
}

// Compares paths exactly, letter case included. The master bus is held apart from the buses vector
// and so needs its own test; it exists from create on, which means that "bus:/" is found even
// before a bank is loaded.
BusState* FindBus(SystemState& aSystem, std::string_view aPath)
{
    if (aPath == "bus:/")
    {
        return aSystem.masterBus.get();
    }
    for (const std::unique_ptr<BusState>& bus : aSystem.buses)
    {
        if (bus->path == aPath)
        {
            return bus.get();
        }
    }
    return nullptr;
}

// Paths are known only through the strings banks loaded, as in the middleware: without one, no event or bus is
// found by its path and no description tells its path.
bool IsNamed(const SystemState& aSystem, std::string_view aPath)
{
    return std::any_of(aSystem.banks.begin(), aSystem.banks.end(),
                       [&](const std::unique_ptr<BankState>& aBank) { return aBank->strings.contains(aPath); });
}

// Removes every reference to the instance before freeing it: the voice list and the command queue
// hold raw pointers, and the live table would otherwise still accept the handle. The last erase
// drops the owning pointer, so aInstance must not be used afterwards. It also shifts
// aSystem.instances, so it must not be called while looping over that vector.
void DestroyInstance(Runtime& aRuntime, SystemState& aSystem, InstanceState* aInstance)
{
    std::erase(aSystem.voices, aInstance);
    std::erase_if(aSystem.commands, [aInstance](const Command& aCommand) { return aCommand.instance == aInstance; });
    Untrack(aRuntime, static_cast<Studio::EventInstance*>(aInstance));
    std::erase_if(aSystem.instances,
                  [aInstance](const std::unique_ptr<InstanceState>& aOwned) { return aOwned.get() == aInstance; });
}

// Maps what the mixer does to what the game reads. STARTING is not among the results: start() sets
// it directly, and it lasts until update overwrites it with the value from here.
FMOD_STUDIO_PLAYBACK_STATE PlaybackState(Mix aMix)
{
    switch (aMix)
    {
    case Mix::Playing:
        return FMOD_STUDIO_PLAYBACK_PLAYING;
    case Mix::Fading:
        return FMOD_STUDIO_PLAYBACK_STOPPING;
    case Mix::Silent:
        break;
    }
    return FMOD_STUDIO_PLAYBACK_STOPPED;
}

void Silence(SystemState& aSystem, InstanceState& aInstance)
{
    // The two-argument overload hides the one declared in the enclosing namespace from ordinary
    // lookup; this call still reaches it through the namespace of its argument's type. Erasing
    // from the voices does nothing when the instance is not sounding.
    Silence(aInstance);
    std::erase(aSystem.voices, &aInstance);
}

// Queues a start or stop for the next update. A start or an immediate stop undoes whatever the instance had
// queued before it, and a second fading stop adds nothing, so the queue stays short however seldom update runs.
void Queue(SystemState& aSystem, InstanceState& aInstance, Command::Kind aKind)
{
    // The commands of one instance can be at most two: a start or an immediate stop, then a fading
    // stop. For example, start, fading stop, start leaves just the last start, while start, fading
    // stop, fading stop leaves the start and one fading stop. Commands of other instances keep
    // their order.
    auto ofInstance = [&](const Command& aCommand) { return aCommand.instance == &aInstance; };
    if (aKind != Command::Kind::StopAllowingFade)
    {
        std::erase_if(aSystem.commands, ofInstance);
    }
    else if (std::any_of(aSystem.commands.begin(), aSystem.commands.end(), [&](const Command& aCommand) {
                 return ofInstance(aCommand) && aCommand.kind == Command::Kind::StopAllowingFade;
             }))
    {
        return;
    }
    // The new command goes to the end even when it replaced an earlier one, so a repeated start is
    // carried out after the starts other instances queued in between.
    aSystem.commands.push_back({&aInstance, aKind});
}

// Carries out a start or stop at update, which is when the middleware acts on its buffered commands.
void CarryOut(SystemState& aSystem, const Command& aCommand)
{
    InstanceState& instance = *aCommand.instance;
    switch (aCommand.kind)
    {
    case Command::Kind::Start:
        // A restart takes the newest place in the voice order, like any fresh start.
        Silence(aSystem, instance);
        instance.mix = Mix::Playing;
        // The Silence call above has already taken the instance out of the voices, so it is listed
        // once however often it is restarted. Setting the mix has to come after that call too, as
        // Silence stops the voice.
        aSystem.voices.push_back(&instance);
        break;
    case Command::Kind::StopAllowingFade:
        // A fading stop while already fading lets the running ramp finish instead of starting it again.
        if (instance.mix == Mix::Playing && instance.description->fadeFrames > 0)
        {
            instance.mix = Mix::Fading;
            // The ramp begins with the quotient at 1 and the instance stays among the voices, so
            // the mixer goes on playing it while it fades.
            instance.fadeRemaining = instance.description->fadeFrames;
        }
        else if (instance.mix == Mix::Playing)
        {
            Silence(aSystem, instance);
        }
        break;
    case Command::Kind::StopImmediate:
        Silence(aSystem, instance);
        break;
    }
}

// Event files are found relative to the folder of the bank. The resolved path is the cache key, so
// events that name the same file share one decoded sample, also across banks of this system.
std::shared_ptr<const Sound::SampleData> LoadSample(SystemState& aSystem, const std::filesystem::path& aFolder,
                                                    const Bank::EventRecord& aEvent)
{
    const std::filesystem::path path = WinFS::ResolveOnDisk(aFolder / WinFS::ToGenericPath(aEvent.file));
    const std::string key = path.string();
    const auto cached = aSystem.sampleCache.find(key);
    if (cached != aSystem.sampleCache.end())
    {
        return cached->second;
    }
    auto sample = std::make_shared<Sound::SampleData>();
    if (!WinFS::IsRegularFile(path) || !Sound::DecodeFile(path, *sample))
    {
        // Only this event goes silent; the rest of the bank still plays.
        std::fprintf(stderr, "audio: cannot load '%s' for '%s'\n", aEvent.file.c_str(), aEvent.path.c_str());
    }
    // A failed load is cached as well, since DecodeFile leaves the sample empty. Later events that
    // name the same file then get the empty sample without another try or another message, for as
    // long as the system lives.
    aSystem.sampleCache[key] = sample;
    return sample;
}

// Works in two stages: everything that can refuse the bank comes first, then the objects are
// created and tracked. aBank is written only at the end, and the caller has already set it to
// null, so a refusal leaves it null.
FMOD_RESULT LoadBank(Runtime& aRuntime, SystemState& aSystem, const char* aFilename, Studio::Bank** aBank)
{
    const std::filesystem::path resolved = WinFS::ResolveOnDisk(std::string_view(aFilename));
    if (!WinFS::IsRegularFile(resolved))
    {
        return FMOD_ERR_FILE_NOTFOUND;
    }
    std::error_code error;
    // Normalising makes different spellings of one path compare equal: "/data/x/../a.json" and
    // "/data/a.json" give the same key. The overload with an error code is used so that a failure
    // here does not throw through the interface.
    const std::string key = std::filesystem::absolute(resolved, error).lexically_normal().string();
    for (const std::unique_ptr<BankState>& bank : aSystem.banks)
    {
        if (bank->path == key)
        {
            return FMOD_ERR_EVENT_ALREADY_LOADED;
        }
    }
    std::ifstream file(resolved, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // Copying the buffer directly puts a failed transfer on the text stream, not on the file, so
    // this catches a file that would not open.
    if (!file)
    {
        return FMOD_ERR_FILE_NOTFOUND;
    }
    Bank::BankRecord record;
    std::string reason;
    if (!Bank::ParseBank(text.str(), record, reason))
    {
        std::fprintf(stderr, "audio: bank '%s': %s\n", aFilename, reason.c_str());
        return FMOD_ERR_FORMAT;
    }
    // Check every reference before anything is created, so a refused bank leaves no trace.
    auto declared = [&](const std::string& aPath) {
        // An event may use a bus from its own bank, from a bank loaded earlier, or the master bus.
        // When bank B uses "bus:/music" and only bank A declares it, A has to be loaded first.
        return FindBus(aSystem, aPath) != nullptr ||
               std::any_of(record.buses.begin(), record.buses.end(),
                           [&](const Bank::BusRecord& aBus) { return aBus.path == aPath; });
    };
    for (const Bank::EventRecord& event : record.events)
    {
        if (!declared(event.bus))
        {
            std::fprintf(stderr, "audio: bank '%s': event '%s' names the unknown bus '%s'\n", aFilename,
                         event.path.c_str(), event.bus.c_str());
            return FMOD_ERR_FORMAT;
        }
    }

    // A bus another bank already declared keeps its first declaration.
    for (const Bank::BusRecord& busRecord : record.buses)
    {
        // The lookup runs against the growing list, so a path repeated within the same bank is
        // also created just once. The master bus is found here too, so a record for "bus:/"
        // creates nothing.
        if (FindBus(aSystem, busRecord.path) == nullptr)
        {
            auto bus = std::make_unique<BusState>();
            bus->path = busRecord.path;
            bus->authoredVolume = busRecord.volume;
            aSystem.buses.push_back(std::move(bus));
            // Tracking after the move is fine: the move passes on ownership while the object keeps
            // its heap address. The same holds when the vector grows later, which is why raw
            // pointers to buses may be kept.
            Track(aRuntime, static_cast<Studio::Bus*>(aSystem.buses.back().get()), Kind::Bus);
        }
    }
    auto bank = std::make_unique<BankState>();
    bank->path = key;
    bank->strings.insert(record.strings.begin(), record.strings.end());
    const std::filesystem::path folder = resolved.parent_path();
    for (const Bank::EventRecord& event : record.events)
    {
        auto description = std::make_unique<DescriptionState>();
        description->system = &aSystem;
        description->path = event.path;
        description->sample = LoadSample(aSystem, folder, event);
        // Cannot be null: the check above accepted only buses that already existed or that the
        // loop before this one has just created. That is why the buses must be made before the
        // events.
        description->bus = FindBus(aSystem, event.bus);
        description->loop = event.loop;
        description->volume = event.volume;
        // Seconds become whole frames at the mixer rate, rounded to nearest: 0.25 s at 48 kHz is
        // 12000 frames. A fade-out of 0 gives 0 frames, which CarryOut treats as a stop at once.
        description->fadeFrames = std::llround(static_cast<double>(event.fadeOut) * Test::SAMPLE_RATE);
        // The bank keeps a plain pointer in file order, which is the order getEventList reports,
        // while the system owns the description.
        bank->events.push_back(description.get());
        Track(aRuntime, static_cast<Studio::EventDescription*>(description.get()), Kind::Description);
        aSystem.descriptions.push_back(std::move(description));
    }
    *aBank = Track(aRuntime, static_cast<Studio::Bank*>(bank.get()), Kind::Bank);
    aSystem.banks.push_back(std::move(bank));
    return FMOD_OK;
}
} // namespace

// Goes in three steps: take every object out of the live table under the lock, close the output
// without it, then free the memory. After the first step any handle the game still holds answers
// FMOD_ERR_INVALID_HANDLE. A new kind of tracked object needs its own Untrack here, or its entry
// would outlive it and AsLive would return freed memory.
void ReleaseSystem(SystemState* aSystem)
{
    Runtime& runtime = GetRuntime();
    unsigned int device = 0;
    {
        std::lock_guard lock(runtime.mutex);
        // Once untracked, a callback still running finds no system and writes silence.
        Untrack(runtime, static_cast<Studio::System*>(aSystem));
        Untrack(runtime, static_cast<FMOD::System*>(aSystem->core.get()));
        Untrack(runtime, static_cast<FMOD::ChannelGroup*>(aSystem->masterGroup.get()));
        Untrack(runtime, static_cast<Studio::Bus*>(aSystem->masterBus.get()));
        for (const std::unique_ptr<BusState>& bus : aSystem->buses)
        {
            Untrack(runtime, static_cast<Studio::Bus*>(bus.get()));
        }
        for (const std::unique_ptr<BankState>& bank : aSystem->banks)
        {
            Untrack(runtime, static_cast<Studio::Bank*>(bank.get()));
        }
        for (const std::unique_ptr<DescriptionState>& description : aSystem->descriptions)
        {
            Untrack(runtime, static_cast<Studio::EventDescription*>(description.get()));
        }
        for (const std::unique_ptr<InstanceState>& instance : aSystem->instances)
        {
            Untrack(runtime, static_cast<Studio::EventInstance*>(instance.get()));
        }
        std::erase(runtime.systems, aSystem);
        // Copied while the lock is held, because it is needed after the lock has been let go.
        device = aSystem->device;
    }
    // Closing waits for a running callback, which needs the lock: so not under it.
    CloseOutput(device);
    // Has to come after CloseOutput, since a callback that was already running may be in the
    // middle of this system until the close returns. The vectors of owning pointers free the
    // banks, buses, descriptions and instances.
    delete aSystem;
}

// Every call runs under the runtime lock: logged, then an injected failure, then the liveness check, then aBody.
template <typename State, typename Interface, typename MakeArguments, typename Body>
FMOD_RESULT Act(Interface* aObject, Kind aKind, Test::Call aCall, const char* aName, MakeArguments&& aArguments,
                Body&& aBody)
{
    Runtime& runtime = GetRuntime();
    std::lock_guard lock(runtime.mutex);
    FMOD_RESULT result = FMOD_OK;
    // Comes before the handle check, so a call on a dead handle is still logged and can use up one
    // injected failure.
    if (Enter(runtime, aCall, aName, aArguments, result))
    {
        return result;
    }
    // The pointer serves only as a key here; it is cast to its state type once the table confirms
    // both address and kind. aBody then runs with the mutex held, and as std::mutex is not
    // recursive, it must not call any interface method or ReleaseSystem.
    State* state = AsLive<State>(runtime, aObject, aKind);
    return state != nullptr ? aBody(runtime, *state) : FMOD_ERR_INVALID_HANDLE;
}

// Queries the wrapper never makes: no log line and no failure injection.
template <typename State, typename Interface, typename Body>
FMOD_RESULT Query(Interface* aObject, Kind aKind, Body&& aBody)
{
    Runtime& runtime = GetRuntime();
    std::lock_guard lock(runtime.mutex);
    State* state = AsLive<State>(runtime, aObject, aKind);
    return state != nullptr ? aBody(*state) : FMOD_ERR_INVALID_HANDLE;
}

// Called ahead of Act, so the pointer is already null when an injected failure, a dead handle or
// an uninitialised system ends the call before its body runs.
template <typename T> void ClearOut(T** aOut)
{
    if (aOut != nullptr)
    {
        *aOut = nullptr;
    }
}

// The Studio calls that need an initialised system.
template <typename MakeArguments, typename Body>
FMOD_RESULT ActInitialised(Studio::System* aSystem, Test::Call aCall, const char* aName, MakeArguments&& aArguments,
                           Body&& aBody)
{
    return Act<SystemState>(aSystem, Kind::StudioSystem, aCall, aName, aArguments,
                            [&](Runtime& aRuntime, SystemState& aState) {
                                // This check sits inside the body of Act, so a dead handle answers
                                // FMOD_ERR_INVALID_HANDLE and only a live system can answer
                                // FMOD_ERR_UNINITIALIZED.
                                return aState.initialized ? aBody(aRuntime, aState) : FMOD_ERR_UNINITIALIZED;
                            });
}

// The list starts with one listener and setNumListeners refuses fewer than one, so index 0 is
// valid on any live system.
bool ListenerIndexValid(const SystemState& aSystem, int aListener)
{
    return aListener >= 0 && aListener < static_cast<int>(aSystem.listeners.size());
}
} // namespace FMOD::Detail

using namespace FMOD::Detail;
using FMOD::Test::Call;

// ---- FMOD::ChannelGroup ------------------------------------------------------------------------------------

FMOD_RESULT FMOD::ChannelGroup::setVolume(float aVolume)
{
    return Act<ChannelGroupState>(
        this, Kind::ChannelGroup, Call::ChannelGroupSetVolume, "ChannelGroup::setVolume",
        [&] { return Number(aVolume); },
        [&](Runtime&, ChannelGroupState& aGroup) {
            // The log line holds the value as passed, while the stored one is clamped:
            // setVolume(-0.5) is logged with -0.5 and getVolume then gives 0.
            aGroup.volume = SanitiseVolume(aVolume);
            return FMOD_OK;
        });
}

FMOD_RESULT FMOD::ChannelGroup::getVolume(float* aVolume)
{
    return Query<ChannelGroupState>(this, Kind::ChannelGroup, [&](ChannelGroupState& aGroup) {
        // The comma expression stores the value and then yields FMOD_OK, so a null pointer is
        // refused without being written through. The other short getters use the same form.
        return aVolume != nullptr ? (*aVolume = aGroup.volume, FMOD_OK) : FMOD_ERR_INVALID_PARAM;
    });
}

// ---- FMOD::System (core) ------------------------------------------------------------------------------------

FMOD_RESULT FMOD::System::getMasterChannelGroup(ChannelGroup** aChannelGroup)
{
    ClearOut(aChannelGroup);
    return Act<CoreState>(this, Kind::CoreSystem, Call::CoreGetMasterChannelGroup, "System::getMasterChannelGroup",
                          NoArguments(), [&](Runtime&, CoreState& aCore) {
                              if (aChannelGroup == nullptr)
                              {
                                  return FMOD_ERR_INVALID_PARAM;
                              }
                              *aChannelGroup = aCore.owner->masterGroup.get();
                              return FMOD_OK;
                          });
}

FMOD_RESULT FMOD::System::get3DNumListeners(int* aNumListeners)
{
    return Act<CoreState>(this, Kind::CoreSystem, Call::CoreGet3DNumListeners, "System::get3DNumListeners",
                          NoArguments(), [&](Runtime&, CoreState& aCore) {
                              if (aNumListeners == nullptr)
                              {
                                  return FMOD_ERR_INVALID_PARAM;
                              }
                              *aNumListeners = static_cast<int>(aCore.owner->listeners.size());
                              return FMOD_OK;
                          });
}

// ---- FMOD::Studio::System ---------------------------------------------------------------------------------

FMOD_RESULT FMOD::Studio::System::create(System** aSystem, unsigned int aHeaderVersion)
{
    // There is no object to look up yet, so this method takes the lock and calls Enter itself
    // instead of going through Act.
    ClearOut(aSystem);
    Runtime& rt = GetRuntime();
    std::lock_guard lock(rt.mutex);
    FMOD_RESULT result;
    if (Enter(
            rt, Call::StudioCreate, "Studio::System::create", [&] { return Number(aHeaderVersion); }, result))
    {
        return result;
    }
    if (aSystem == nullptr)
    {
        return FMOD_ERR_INVALID_PARAM;
    }
    if (aHeaderVersion != FMOD_VERSION)
    {
        return FMOD_ERR_HEADER_MISMATCH;
    }
    // No smart pointer owns the system: it lives until release() passes it to ReleaseSystem, which
    // deletes it. Until then runtime.systems and the caller hold plain pointers.
    auto* system = new SystemState;
    system->core = std::make_unique<CoreState>();
    // The way back from the core system to the Studio system; getMasterChannelGroup and
    // get3DNumListeners go through it. It stays valid because the core is itself owned by the
    // system it points to.
    system->core->owner = system;
    system->masterGroup = std::make_unique<ChannelGroupState>();
    system->masterBus = std::make_unique<BusState>();
    // FindBus knows this bus at once, but getBus hands it out only when a loaded bank also lists
    // "bus:/" among its strings.
    system->masterBus->path = "bus:/";
    Track(rt, static_cast<FMOD::System*>(system->core.get()), Kind::CoreSystem);
    Track(rt, static_cast<FMOD::ChannelGroup*>(system->masterGroup.get()), Kind::ChannelGroup);
    Track(rt, static_cast<Bus*>(system->masterBus.get()), Kind::Bus);
    rt.systems.push_back(system);
    *aSystem = Track(rt, static_cast<System*>(system), Kind::StudioSystem);
    return FMOD_OK;
}

FMOD_RESULT FMOD::Studio::System::initialize(int aMaxChannels, FMOD_STUDIO_INITFLAGS aStudioFlags,
                                             FMOD_INITFLAGS aFlags, void* aExtraDriverData)
{
    bool openDevice = false;
    const FMOD_RESULT result = Act<SystemState>(
        this, Kind::StudioSystem, Call::StudioInitialize, "Studio::System::initialize",
        [&] { return Number(aMaxChannels) + ", " + Number(aStudioFlags) + ", " + Number(aFlags); },
        [&](Runtime& aRuntime, SystemState& aSystem) {
            if (aSystem.initialized)
            {
                return FMOD_ERR_INITIALIZED;
            }
            // Checked before anything is stored, so a refused call leaves the system uninitialised
            // and a second try with a valid count can still succeed.
            if (aMaxChannels <= 0)
            {
                return FMOD_ERR_INVALID_PARAM;
            }
            aSystem.maxChannels = aMaxChannels;
            aSystem.initialized = true;
            openDevice = PrepareOutput(aRuntime, aSystem);
            return FMOD_OK;
        });
    // Act has let go of the lock by now, which OpenDevice needs. The flag stays false when the
    // body was not reached or failed. The result is settled before this point, so opening the
    // device has no influence on it.
    if (openDevice)
    {
        OpenDevice(this);
    }
    return result;
}

FMOD_RESULT FMOD::Studio::System::getCoreSystem(FMOD::System** aCoreSystem)
{
    ClearOut(aCoreSystem);
    return Act<SystemState>(this, Kind::StudioSystem, Call::StudioGetCoreSystem, "Studio::System::getCoreSystem",
                            NoArguments(), [&](Runtime&, SystemState& aSystem) {
                                if (aCoreSystem == nullptr)
                                {
                                    return FMOD_ERR_INVALID_PARAM;
                                }
                                *aCoreSystem = aSystem.core.get();
                                return FMOD_OK;
                            });
}

FMOD_RESULT FMOD::Studio::System::update()
{
    return ActInitialised(this, Call::StudioUpdate, "Studio::System::update", NoArguments(),
                          [&](Runtime& aRuntime, SystemState& aSystem) {
                              // The elapsed time is mixed before the queued commands are carried
                              // out, so a start made since the last update begins after that time
                              // instead of being moved back into it. The cap of 0.25 s means at
                              // most 12000 frames at 48 kHz, or 24000 floats of scratch.
                              if (aSystem.output == Output::NoDevice)
                              {
                                  // Without a device the wall clock drives the mix; a stall counts as at most a
                                  // quarter second.
                                  const auto now = std::chrono::steady_clock::now();
                                  const double seconds =
                                      std::min(0.25, std::chrono::duration<double>(now - aSystem.lastUpdate).count());
                                  aSystem.lastUpdate = now;
                                  const int frames = static_cast<int>(seconds * FMOD::Test::SAMPLE_RATE);
                                  aSystem.scratch.resize(static_cast<size_t>(frames) * 2);
                                  MixSystem(aRuntime, aSystem, aSystem.scratch.data(), frames);
                              }
                              for (const Command& command : aSystem.commands)
                              {
                                  CarryOut(aSystem, command);
                              }
                              // Emptied before any instance is destroyed, so no command is left
                              // pointing at freed memory.
                              aSystem.commands.clear();
                              // Finished instances are collected first and destroyed in a second
                              // loop, because DestroyInstance erases from the vector this loop
                              // walks.
                              std::vector<InstanceState*> finished;
                              for (const std::unique_ptr<InstanceState>& instance : aSystem.instances)
                              {
                                  instance->state = PlaybackState(instance->mix);
                                  // The state was refreshed just above, so a released instance
                                  // that was never started goes at the first update. One that was
                                  // released and started in the same interval is Playing by now
                                  // and stays until it ends or is stopped.
                                  if (instance->released && instance->state == FMOD_STUDIO_PLAYBACK_STOPPED)
                                  {
                                      finished.push_back(instance.get());
                                  }
                              }
                              for (InstanceState* instance : finished)
                              {
                                  DestroyInstance(aRuntime, aSystem, instance);
                              }
                              return FMOD_OK;
                          });
}

FMOD_RESULT FMOD::Studio::System::loadBankFile(const char* aFilename, FMOD_STUDIO_LOAD_BANK_FLAGS aFlags, Bank** aBank)
{
    ClearOut(aBank);
    return ActInitialised(
        this, Call::StudioLoadBankFile, "Studio::System::loadBankFile",
        [&] { return Text(aFilename) + ", " + Number(aFlags); },
        [&](Runtime& aRuntime, SystemState& aSystem) {
            // aFilename must be checked before LoadBank, which builds a string_view from it. The
            // flags only appear in the log.
            return (aFilename == nullptr || aBank == nullptr) ? FMOD_ERR_INVALID_PARAM
                                                              : LoadBank(aRuntime, aSystem, aFilename, aBank);
        });
}

FMOD_RESULT FMOD::Studio::System::getEvent(const char* aPath, EventDescription** aDescription)
{
    ClearOut(aDescription);
    return ActInitialised(
        this, Call::StudioGetEvent, "Studio::System::getEvent", [&] { return Text(aPath); },
        [&](Runtime&, SystemState& aSystem) {
            if (aPath == nullptr || aDescription == nullptr)
            {
                return FMOD_ERR_INVALID_PARAM;
            }
            // The name and the event may come from different banks: a bank that holds only strings
            // is enough to make the events of another bank findable, in whichever order the two
            // were loaded.
            if (!IsNamed(aSystem, aPath))
            {
                return FMOD_ERR_EVENT_NOTFOUND;
            }
            // Banks are searched in load order, so when two of them hold an event with the same
            // path, the one loaded first answers.
            for (const std::unique_ptr<BankState>& bank : aSystem.banks)
            {
                for (DescriptionState* description : bank->events)
                {
                    if (description->path == aPath)
                    {
                        *aDescription = description;
                        return FMOD_OK;
                    }
                }
            }
            return FMOD_ERR_EVENT_NOTFOUND;
        });
}

FMOD_RESULT FMOD::Studio::System::getBus(const char* aPath, Bus** aBus)
{
    ClearOut(aBus);
    return ActInitialised(
        this, Call::StudioGetBus, "Studio::System::getBus", [&] { return Text(aPath); },
        [&](Runtime&, SystemState& aSystem) {
            if (aPath == nullptr || aBus == nullptr)
            {
                return FMOD_ERR_INVALID_PARAM;
            }
            *aBus = IsNamed(aSystem, aPath) ? FindBus(aSystem, aPath) : nullptr;
            // Null has two causes that give the same answer: no loaded bank names the path, or one
            // names it but no such bus was declared.
            return *aBus != nullptr ? FMOD_OK : FMOD_ERR_EVENT_NOTFOUND;
        });
}

FMOD_RESULT FMOD::Studio::System::getNumListeners(int* aNumListeners)
{
    return Act<SystemState>(this, Kind::StudioSystem, Call::StudioGetNumListeners, "Studio::System::getNumListeners",
                            NoArguments(), [&](Runtime&, SystemState& aSystem) {
                                if (aNumListeners == nullptr)
                                {
                                    return FMOD_ERR_INVALID_PARAM;
                                }
                                *aNumListeners = static_cast<int>(aSystem.listeners.size());
                                return FMOD_OK;
                            });
}

FMOD_RESULT FMOD::Studio::System::setNumListeners(int aNumListeners)
{
    return Act<SystemState>(
        this, Kind::StudioSystem, Call::StudioSetNumListeners, "Studio::System::setNumListeners",
        [&] { return Number(aNumListeners); },
        [&](Runtime&, SystemState& aSystem) {
            if (aNumListeners < 1 || aNumListeners > FMOD_MAX_LISTENERS)
            {
                return FMOD_ERR_INVALID_PARAM;
            }
            // Listeners below the new count keep their settings; added ones start with the
            // defaults. Going from 3 to 1 and back to 3 therefore resets the second and third.
            aSystem.listeners.resize(static_cast<size_t>(aNumListeners));
            return FMOD_OK;
        });
}

FMOD_RESULT FMOD::Studio::System::setListenerAttributes(int aListener, const FMOD_3D_ATTRIBUTES* aAttributes,
                                                        const FMOD_VECTOR* aAttenuationPosition)
{
    return Act<SystemState>(
        this, Kind::StudioSystem, Call::StudioSetListenerAttributes, "Studio::System::setListenerAttributes",
        [&] { return Number(aListener); },
        [&](Runtime&, SystemState& aSystem) {
            if (aAttributes == nullptr || !ListenerIndexValid(aSystem, aListener))
            {
                return FMOD_ERR_INVALID_PARAM;
            }
            aSystem.listeners[static_cast<size_t>(aListener)].attributes = *aAttributes;
            return FMOD_OK;
        });
}

FMOD_RESULT FMOD::Studio::System::getListenerAttributes(int aListener, FMOD_3D_ATTRIBUTES* aAttributes,
                                                        FMOD_VECTOR* aAttenuationPosition)
{
    return Query<SystemState>(this, Kind::StudioSystem, [&](SystemState& aSystem) {
        if (!ListenerIndexValid(aSystem, aListener))
        {
            return FMOD_ERR_INVALID_PARAM;
        }
        const FMOD_3D_ATTRIBUTES& attributes = aSystem.listeners[static_cast<size_t>(aListener)].attributes;
        if (aAttributes != nullptr)
        {
            *aAttributes = attributes;
        }
        // The attenuation position reported is the listener's own position. Each output may be
        // null by itself, and then it is skipped.
        if (aAttenuationPosition != nullptr)
        {
            *aAttenuationPosition = attributes.position;
        }
        return FMOD_OK;
    });
}

FMOD_RESULT FMOD::Studio::System::setListenerWeight(int aListener, float aWeight)
{
    return Act<SystemState>(
        this, Kind::StudioSystem, Call::StudioSetListenerWeight, "Studio::System::setListenerWeight",
        [&] { return Number(aListener) + ", " + Number(aWeight); },
        [&](Runtime&, SystemState& aSystem) {
            // Written as a negated comparison so that NaN is refused: NaN >= 0 is false, whereas a
            // test for aWeight < 0 would let it pass.
            if (!ListenerIndexValid(aSystem, aListener) || !(aWeight >= 0.0f) || aWeight > 1.0f)
            {
                return FMOD_ERR_INVALID_PARAM;
            }
            aSystem.listeners[static_cast<size_t>(aListener)].weight = aWeight;
            return FMOD_OK;
        });
}

FMOD_RESULT FMOD::Studio::System::getListenerWeight(int aListener, float* aWeight)
{
    return Query<SystemState>(this, Kind::StudioSystem, [&](SystemState& aSystem) {
        if (aWeight == nullptr || !ListenerIndexValid(aSystem, aListener))
        {
            return FMOD_ERR_INVALID_PARAM;
        }
        *aWeight = aSystem.listeners[static_cast<size_t>(aListener)].weight;
        return FMOD_OK;
    });
}

FMOD_RESULT FMOD::Studio::System::release()
{
    // The body only notes the pointer, because ReleaseSystem takes the same mutex and would
    // deadlock inside Query. After a release the handle is no longer live, so releasing again
    // leaves this null and answers FMOD_ERR_INVALID_HANDLE.
    SystemState* system = nullptr;
    const FMOD_RESULT result = Query<SystemState>(this, Kind::StudioSystem, [&](SystemState& aSystem) {
        system = &aSystem;
        return FMOD_OK;
    });
    if (system != nullptr)
    {
        // Outside the lock: closing the device waits for a callback that takes it.
        ReleaseSystem(system);
    }
    return result;
}

// ---- FMOD::Studio::Bank -------------------------------------------------------------------------------------

FMOD_RESULT FMOD::Studio::Bank::getEventCount(int* aCount)
{
    return Act<BankState>(this, Kind::Bank, Call::BankGetEventCount, "Studio::Bank::getEventCount", NoArguments(),
                          [&](Runtime&, BankState& aBank) {
                              if (aCount == nullptr)
                              {
                                  return FMOD_ERR_INVALID_PARAM;
                              }
                              *aCount = static_cast<int>(aBank.events.size());
                              return FMOD_OK;
                          });
}

FMOD_RESULT FMOD::Studio::Bank::getEventList(EventDescription** aArray, int aCapacity, int* aCount)
{
    // Zeroed before the call proper, so a caller that loops up to the count does nothing after a
    // failure.
    if (aCount != nullptr)
    {
        *aCount = 0;
    }
    return Act<BankState>(
        this, Kind::Bank, Call::BankGetEventList, "Studio::Bank::getEventList", [&] { return Number(aCapacity); },
        [&](Runtime&, BankState& aBank) {
            if (aArray == nullptr || aCapacity < 0)
            {
                return FMOD_ERR_INVALID_PARAM;
            }
            // With 3 events and room for 10 this is 3; with room for 2 only the first two are
            // written, and the result is still FMOD_OK. The slots past the count are not touched.
            const int count = std::min(aCapacity, static_cast<int>(aBank.events.size()));
            std::copy_n(aBank.events.begin(), count, aArray);
            if (aCount != nullptr)
            {
                *aCount = count;
            }
            return FMOD_OK;
        });
}

// ---- FMOD::Studio::Bus --------------------------------------------------------------------------------------

FMOD_RESULT FMOD::Studio::Bus::setVolume(float aVolume)
{
    return Act<BusState>(
        this, Kind::Bus, Call::BusSetVolume, "Studio::Bus::setVolume", [&] { return Number(aVolume); },
        [&](Runtime&, BusState& aBus) {
            aBus.volume = SanitiseVolume(aVolume);
            return FMOD_OK;
        });
}

FMOD_RESULT FMOD::Studio::Bus::getVolume(float* aVolume, float* aFinalVolume)
{
    return Query<BusState>(this, Kind::Bus, [&](BusState& aBus) {
        if (aVolume == nullptr && aFinalVolume == nullptr)
        {
            return FMOD_ERR_INVALID_PARAM;
        }
        // With an authored level of 0.5 and a factor of 0.8 the two outputs are 0.8 and 0.4.
        // Either may be null, but not both.
        if (aVolume != nullptr)
        {
            *aVolume = aBus.volume;
        }
        if (aFinalVolume != nullptr)
        {
            *aFinalVolume = aBus.authoredVolume * aBus.volume;
        }
        return FMOD_OK;
    });
}

FMOD_RESULT FMOD::Studio::Bus::setMute(bool aMute)
{
    return Query<BusState>(this, Kind::Bus, [&](BusState& aBus) {
        // Kept apart from the volume, so unmuting brings back the level set before, or one set
        // while muted.
        aBus.mute = aMute;
        return FMOD_OK;
    });
}

FMOD_RESULT FMOD::Studio::Bus::getMute(bool* aMute)
{
    return Query<BusState>(this, Kind::Bus, [&](BusState& aBus) {
        return aMute != nullptr ? (*aMute = aBus.mute, FMOD_OK) : FMOD_ERR_INVALID_PARAM;
    });
}

// ---- FMOD::Studio::EventDescription -------------------------------------------------------------------------

FMOD_RESULT FMOD::Studio::EventDescription::getPath(char* aPath, int aSize, int* aRetrieved)
{
    if (aRetrieved != nullptr)
    {
        *aRetrieved = 0;
    }
    return Act<DescriptionState>(
        this, Kind::Description, Call::DescriptionGetPath, "Studio::EventDescription::getPath",
        [&] { return Number(aSize); },
        [&](Runtime&, DescriptionState& aDescription) {
            // A null aPath is a request for the length alone, so aSize matters only when there is
            // a buffer. With a buffer it must be at least 1, as both paths below write a NUL.
            if (aPath != nullptr && aSize <= 0)
            {
                return FMOD_ERR_INVALID_PARAM;
            }
            if (!IsNamed(*aDescription.system, aDescription.path))
            {
                if (aPath != nullptr)
                {
                    aPath[0] = '\0';
                }
                return FMOD_ERR_EVENT_NOTFOUND;
            }
            const std::string& path = aDescription.path;
            if (aRetrieved != nullptr)
            {
                *aRetrieved = static_cast<int>(path.size()) + 1;
            }
            if (aPath == nullptr)
            {
                return FMOD_OK;
            }
            // For "event:/ui/click", 15 characters, aRetrieved is 16. A buffer of 8 gets the 7
            // characters "event:/" and a NUL, with FMOD_ERR_TRUNCATED; a buffer of 16 gets the
            // whole path. A size of 1 leaves only the NUL.
            const size_t written = std::min(path.size(), static_cast<size_t>(aSize) - 1);
            std::memcpy(aPath, path.data(), written);
            aPath[written] = '\0';
            return written < path.size() ? FMOD_ERR_TRUNCATED : FMOD_OK;
        });
}

FMOD_RESULT FMOD::Studio::EventDescription::createInstance(EventInstance** aInstance)
{
    ClearOut(aInstance);
    return Act<DescriptionState>(
        this, Kind::Description, Call::DescriptionCreateInstance, "Studio::EventDescription::createInstance",
        NoArguments(), [&](Runtime& aRuntime, DescriptionState& aDescription) {
            if (aInstance == nullptr)
            {
                return FMOD_ERR_INVALID_PARAM;
            }
            // A new instance is silent and reads STOPPED until it is started. The system owns it,
            // so one that is never released lives until the system goes.
            auto instance = std::make_unique<InstanceState>();
            instance->description = &aDescription;
            *aInstance = Track(aRuntime, static_cast<EventInstance*>(instance.get()), Kind::Instance);
            aDescription.system->instances.push_back(std::move(instance));
            return FMOD_OK;
        });
}

FMOD_RESULT FMOD::Studio::EventDescription::isOneshot(bool* aOneshot)
{
    return Query<DescriptionState>(this, Kind::Description, [&](DescriptionState& aDescription) {
        return aOneshot != nullptr ? (*aOneshot = !aDescription.loop, FMOD_OK) : FMOD_ERR_INVALID_PARAM;
    });
}

FMOD_RESULT FMOD::Studio::EventDescription::getLength(int* aLengthMilliseconds)
{
    return Query<DescriptionState>(this, Kind::Description, [&](DescriptionState& aDescription) {
        if (aLengthMilliseconds == nullptr)
        {
            return FMOD_ERR_INVALID_PARAM;
        }
        // Multiplied before dividing, in 64 bits: 72000 frames at 48 kHz are 1500 ms, but the
        // product is already 72 million, and ten minutes would not fit an int. Part milliseconds
        // are cut off. A sample that could not be loaded has no frames and gives 0.
        const long long frames = aDescription.sample ? aDescription.sample->FrameCount() : 0;
        *aLengthMilliseconds = static_cast<int>(frames * 1000 / FMOD::Test::SAMPLE_RATE);
        return FMOD_OK;
    });
}

// ---- FMOD::Studio::EventInstance ----------------------------------------------------------------------------

FMOD_RESULT FMOD::Studio::EventInstance::start()
{
    return Act<InstanceState>(this, Kind::Instance, Call::InstanceStart, "Studio::EventInstance::start", NoArguments(),
                              [&](Runtime&, InstanceState& aInstance) {
                                  Queue(*aInstance.description->system, aInstance, Command::Kind::Start);
                                  // Set at once, ahead of the mix, so that a caller polling right
                                  // after start does not take the instance for stopped.
                                  aInstance.state = FMOD_STUDIO_PLAYBACK_STARTING;
                                  return FMOD_OK;
                              });
}

FMOD_RESULT FMOD::Studio::EventInstance::stop(FMOD_STUDIO_STOP_MODE aMode)
{
    // Any mode other than ALLOWFADEOUT counts as immediate, in the log text as well as in the
    // queued command.
    const bool fade = aMode == FMOD_STUDIO_STOP_ALLOWFADEOUT;
    return Act<InstanceState>(
        this, Kind::Instance, Call::InstanceStop, "Studio::EventInstance::stop",
        [&] { return std::string(fade ? "ALLOWFADEOUT" : "IMMEDIATE"); },
        [&](Runtime&, InstanceState& aInstance) {
            // Stopping a stopped instance is harmless; the playback state changes at the next update.
            Queue(*aInstance.description->system, aInstance,
                  fade ? Command::Kind::StopAllowingFade : Command::Kind::StopImmediate);
            return FMOD_OK;
        });
}

FMOD_RESULT FMOD::Studio::EventInstance::getPlaybackState(FMOD_STUDIO_PLAYBACK_STATE* aState)
{
    return Act<InstanceState>(
        this, Kind::Instance, Call::InstanceGetPlaybackState, "Studio::EventInstance::getPlaybackState", NoArguments(),
        [&](Runtime&, InstanceState& aInstance) {
            // Gives the stored state, not one worked out from the mix, which the audio callback
            // may have changed since the last update.
            return aState != nullptr ? (*aState = aInstance.state, FMOD_OK) : FMOD_ERR_INVALID_PARAM;
        });
}

FMOD_RESULT FMOD::Studio::EventInstance::setVolume(float aVolume)
{
    return Act<InstanceState>(
        this, Kind::Instance, Call::InstanceSetVolume, "Studio::EventInstance::setVolume",
        [&] { return Number(aVolume); },
        [&](Runtime&, InstanceState& aInstance) {
            aInstance.volume = SanitiseVolume(aVolume);
            return FMOD_OK;
        });
}

FMOD_RESULT FMOD::Studio::EventInstance::getVolume(float* aVolume)
{
    return Query<InstanceState>(this, Kind::Instance, [&](InstanceState& aInstance) {
        return aVolume != nullptr ? (*aVolume = aInstance.volume, FMOD_OK) : FMOD_ERR_INVALID_PARAM;
    });
}

FMOD_RESULT FMOD::Studio::EventInstance::release()
{
    return Act<InstanceState>(this, Kind::Instance, Call::InstanceRelease, "Studio::EventInstance::release",
                              NoArguments(), [&](Runtime&, InstanceState& aInstance) {
                                  // Between release and the destroying update the handle is still
                                  // in the live table, so this flag is what refuses a second
                                  // release; afterwards the table does. The other calls keep
                                  // working in that time, so a released instance can still be
                                  // stopped or have its volume changed.
                                  if (aInstance.released)
                                  {
                                      return FMOD_ERR_INVALID_HANDLE;
                                  }
                                  aInstance.released = true;
                                  return FMOD_OK;
                              });
}
