// Parsing and validation of the JSON bank format described in BankFile.h.
#include "FMOD/BankFile.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

namespace FMOD::Bank
{
namespace
{
using Json = nlohmann::json;

constexpr std::string_view FORMAT_NAME = "vesk-audio-bank";
// The limit counts bytes, not characters, and includes the "event:/" prefix. ReadEvents spells the
// number out again in its error text, so the two have to change together.
constexpr size_t MAX_EVENT_PATH_BYTES = 511;
// A fade-out becomes a frame count at the mixer rate; an hour is far past any fade and far inside its range.
constexpr double MAX_FADE_OUT_SECONDS = 3600.0;

bool StartsWith(std::string_view aText, std::string_view aPrefix)
{
    return aText.size() >= aPrefix.size() && aText.substr(0, aPrefix.size()) == aPrefix;
}

// Only aText is folded to lower case, so aSuffix must be passed in lower case. The folding covers
// ASCII letters alone and does not depend on the locale.
bool EndsWithIgnoringCase(std::string_view aText, std::string_view aSuffix)
{
    if (aText.size() < aSuffix.size())
    {
        return false;
    }
    // The length check above keeps this subtraction from wrapping around. For "Sounds/Jump.WAV"
    // and ".wav" it is 15 - 4 = 11, so the tail is ".WAV".
    const std::string_view tail = aText.substr(aText.size() - aSuffix.size());
    for (size_t i = 0; i < tail.size(); ++i)
    {
        const char c = (tail[i] >= 'A' && tail[i] <= 'Z') ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != aSuffix[i])
        {
            return false;
        }
    }
    return true;
}

// Reads an optional member; a present member of the wrong type is an error.
bool ReadString(const Json& aObject, const char* aKey, bool aRequired, std::string& aValue, std::string& aError)
{
    const auto it = aObject.find(aKey);
    if (it == aObject.end())
    {
        if (aRequired)
        {
            aError = std::string("missing \"") + aKey + "\"";
        }
        // An absent optional member succeeds without touching aValue, so the default set in the
        // record stays, such as "bus:/" for an event's bus.
        return !aRequired;
    }
    if (!it->is_string())
    {
        aError = std::string("\"") + aKey + "\" is not a string";
        return false;
    }
    aValue = it->get<std::string>();
    return true;
}

// A number from 0 to aMaximum.
bool ReadNumber(const Json& aObject, const char* aKey, double aMaximum, float& aValue, std::string& aError)
{
    const auto it = aObject.find(aKey);
    if (it == aObject.end())
    {
        return true;
    }
    // A value that is not a number becomes -1, which the range check below rejects, so a wrong
    // type and a wrong range share one message.
    const double value = it->is_number() ? it->get<double>() : -1.0;
    // Written as a negated "in range" test so that a NaN, for which both comparisons are false,
    // would be rejected too.
    if (!(value >= 0.0 && value <= aMaximum))
    {
        char maximum[32];
        std::snprintf(maximum, sizeof(maximum), "%g", aMaximum);
        aError = std::string("\"") + aKey + "\" is not a number from 0 to " + maximum;
        return false;
    }
    // Narrowing comes after the check. The maxima in use, 1000 and 3600, are exact as floats, so
    // rounding cannot lift a value above its limit.
    aValue = static_cast<float>(value);
    return true;
}

// Strict about the type: 0, 1 or "true" in quotes is an error. An absent key keeps the caller's
// default.
bool ReadBool(const Json& aObject, const char* aKey, bool& aValue, std::string& aError)
{
    const auto it = aObject.find(aKey);
    if (it == aObject.end())
    {
        return true;
    }
    if (!it->is_boolean())
    {
        aError = std::string("\"") + aKey + "\" is not a boolean";
        return false;
    }
    aValue = it->get<bool>();
    return true;
}

bool ReadBuses(const Json& aRoot, BankRecord& aBank, std::string& aError)
{
    const auto it = aRoot.find("buses");
    if (it == aRoot.end())
    {
        return true;
    }
    if (!it->is_array())
    {
        aError = "\"buses\" is not an array";
        return false;
    }
    // Holds the paths of this bank only, so a path repeated in another bank goes unnoticed here.
    std::set<std::string> seen;
    for (const Json& entry : *it)
    {
        BusRecord bus;
        if (!entry.is_object())
        {
            aError = "a bus is not an object";
            return false;
        }
        // The chain stops at the first failing read, which leaves that member's reason in aError.
        if (!ReadString(entry, "path", true, bus.path, aError) ||
            !ReadNumber(entry, "volume", MAX_GAIN, bus.volume, aError))
        {
            return false;
        }
        // "bus:/" is 5 characters long, so a path of exactly that size is the bare prefix, which
        // names the master bus and may not be declared.
        if (!StartsWith(bus.path, "bus:/") || bus.path.size() == 5)
        {
            aError = "bus path \"" + bus.path + "\" is not \"bus:/\" and a name";
            return false;
        }
        if (!seen.insert(bus.path).second)
        {
            aError = "bus \"" + bus.path + "\" is declared twice";
            return false;
        }
        aBank.buses.push_back(std::move(bus));
    }
    return true;
}

// Appends events in file order, each only after all its checks pass. The first bad entry ends the
// read.
bool ReadEvents(const Json& aRoot, BankRecord& aBank, std::string& aError)
{
    const auto it = aRoot.find("events");
    if (it == aRoot.end())
    {
        return true;
    }
    if (!it->is_array())
    {
        aError = "\"events\" is not an array";
        return false;
    }
    std::set<std::string> seen;
    for (const Json& entry : *it)
    {
        EventRecord event;
        if (!entry.is_object())
        {
            aError = "an event is not an object";
            return false;
        }
        if (!ReadString(entry, "path", true, event.path, aError) ||
            !ReadString(entry, "file", true, event.file, aError) ||
            !ReadString(entry, "bus", false, event.bus, aError) || !ReadBool(entry, "loop", event.loop, aError) ||
            !ReadNumber(entry, "volume", MAX_GAIN, event.volume, aError) ||
            !ReadNumber(entry, "fadeOut", MAX_FADE_OUT_SECONDS, event.fadeOut, aError))
        {
            return false;
        }
        if (!StartsWith(event.path, "event:/") || event.path.size() > MAX_EVENT_PATH_BYTES)
        {
            aError = "event path \"" + event.path + "\" is not \"event:/\" and a name of at most 511 bytes";
            return false;
        }
        if (!seen.insert(event.path).second)
        {
            aError = "event \"" + event.path + "\" is declared twice";
            return false;
        }
        // Only the ending of the name is checked; the sound file itself is not opened here.
        if (!EndsWithIgnoringCase(event.file, ".wav") && !EndsWithIgnoringCase(event.file, ".ogg"))
        {
            aError = "sound file \"" + event.file + "\" is neither .wav nor .ogg";
            return false;
        }
        // The default "bus:/" passes as well. Only the form of the path is tested, not whether
        // such a bus is declared.
        if (!StartsWith(event.bus, "bus:/"))
        {
            aError = "event bus \"" + event.bus + "\" is not a bus path";
            return false;
        }
        aBank.events.push_back(std::move(event));
    }
    return true;
}

// The paths a strings bank names for lookups.
bool ReadStrings(const Json& aRoot, BankRecord& aBank, std::string& aError)
{
    const auto it = aRoot.find("strings");
    if (it == aRoot.end())
    {
        return true;
    }
    if (!it->is_array())
    {
        aError = "\"strings\" is not an array";
        return false;
    }
    for (const Json& entry : *it)
    {
        // The type test has to come first: get_ref throws when the value is not a string. Repeated
        // paths are accepted and kept.
        if (!entry.is_string() || !(StartsWith(entry.get_ref<const std::string&>(), "event:/") ||
                                    StartsWith(entry.get_ref<const std::string&>(), "bus:/")))
        {
            aError = "a string is not an \"event:/\" or \"bus:/\" path";
            return false;
        }
        aBank.strings.push_back(entry.get<std::string>());
    }
    return true;
}
} // namespace

// aError is written only on failure. After a false return aBank may still hold the entries read
// before the fault, so its contents count only when the result is true.
bool ParseBank(std::string_view aText, BankRecord& aBank, std::string& aError)
{
    // The readers below append to the lists, so a reused record must be emptied first.
    aBank = {};
    // The interface answers with result codes only, so no exception of the JSON library may leave here.
    try
    {
        // Malformed or empty text throws here and ends in the catch block below, whose message
        // comes from the library.
        const Json root = Json::parse(aText);
        if (!root.is_object())
        {
            aError = "the bank is not a JSON object";
            return false;
        }
        const auto format = root.find("format");
        if (format == root.end() || !format->is_string() || format->get<std::string>() != FORMAT_NAME)
        {
            aError = "\"format\" is not \"vesk-audio-bank\"";
            return false;
        }
        const auto version = root.find("version");
        // The number must be written as an integer: 1 passes, while 1.0 is parsed as floating
        // point and is refused.
        if (version == root.end() || !version->is_number_integer() || version->get<long long>() != 1)
        {
            aError = "\"version\" is not 1";
            return false;
        }
        // Evaluation stops at the first reader that fails, so its reason is not overwritten by a
        // later one.
        return ReadBuses(root, aBank, aError) && ReadEvents(root, aBank, aError) && ReadStrings(root, aBank, aError);
    }
    catch (const std::exception& error)
    {
        aBank = {};
        aError = error.what();
        return false;
    }
}
} // namespace FMOD::Bank
