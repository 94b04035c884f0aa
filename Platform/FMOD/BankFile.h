// Reader of our bank files. A bank is UTF-8 JSON despite its ".bank" name:
//
//   { "format": "vesk-audio-bank", "version": 1,
//     "buses":  [ { "path": "bus:/SFX", "volume": 1.0 } ],
//     "events": [ { "path": "event:/Jump", "file": "Sounds/00_Jump.wav", "bus": "bus:/SFX",
//                   "loop": false, "volume": 0.7, "fadeOut": 0.0 } ] }
//
// - "format" must be "vesk-audio-bank" and "version" the integer 1.
// - "buses" (optional): "path" is "bus:/" and a non-empty name, unique within the bank; "volume" is a linear gain
//   from 0 to 1000 (default 1). The master bus "bus:/" always exists and is never declared.
// - "events" (optional; their order is the bank's event list order): "path" (required) is "event:/" and a name,
//   unique within the bank, at most 511 bytes; "file" (required) is relative to the bank's folder, with '/' or
//   '\' separators, ending in ".wav" or ".ogg" (any case); "bus" (default "bus:/") must be declared in this bank
//   or an earlier one; "loop" (default false); "volume" (linear gain from 0 to 1000, default 1); "fadeOut" (seconds
//   from 0 to 3600, default 0): how long a stop that allows fading takes to ramp down.
// - Unknown keys are ignored; a wrong type or value is an error.
// Bus references are checked by the loader, which knows the earlier banks.
//
// A strings bank ("Master.strings.bank") is a bank of the same format whose "strings" lists the paths that can
// be looked up: { "format": "vesk-audio-bank", "version": 1, "strings": [ "bus:/", "bus:/SFX", "event:/Jump" ] }.
// - "strings" (optional, in any bank): each entry is a string starting "event:/" or "bus:/".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace FMOD::Bank
{
// Gains multiply along the way to the output (event, bus, master, each an authored level and a volume set through
// the interface), and an infinite product turns a silent sample into NaN, which then spreads through the whole
// mix. +60 dB for each keeps every product finite.
constexpr float MAX_GAIN = 1000.0f;

struct BusRecord
{
    std::string path;
    float volume = 1.0f;
};

struct EventRecord
{
    std::string path;
    std::string file;
    std::string bus = "bus:/";
    bool loop = false;
    float volume = 1.0f;
    float fadeOut = 0.0f;
};

struct BankRecord
{
    std::vector<BusRecord> buses;
    std::vector<EventRecord> events;
    std::vector<std::string> strings;
};

// Parses a bank's text; false with a one-line reason in aError when the text is not a valid bank.
// Never throws.
bool ParseBank(std::string_view aText, BankRecord& aBank, std::string& aError);
} // namespace FMOD::Bank
