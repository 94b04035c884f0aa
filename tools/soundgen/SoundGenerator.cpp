// Build-time generator of the game's sounds: the 36 sound ids as synthesised 16-bit mono 48 kHz WAV files
// under "Sounds/", and the two banks that name them ("Master.bank", "Master.strings.bank"), in the bank
// format the audio stand-in reads. Deterministic: every random choice comes from a per-sound xorshift seed.
// Usage: orv_soundgen <output folder>
#include "SoundIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Samples per second. Buffers are mono, so one float is one frame and every time in seconds
// becomes an index through Frames; WriteWav puts the same value in the file header, which keeps
// pitch and length right on playback.
constexpr int RATE = 48000;
constexpr double PI = 3.14159265358979323846;
// Quantise scales each sound so its loudest sample lands here, about 3 dB below full scale. Gains
// inside a recipe therefore only set the balance between its layers.
constexpr float PEAK = 0.707f;

using Buffer = std::vector<float>;

struct Random
{
    // Each draw advances this state, and recipes share it by reference. Adding, removing or
    // reordering draws changes the random values that follow in the same sound.
    uint32_t myState;

    // A zero state would make Next return zero forever. The seeds main passes, 1 to 36, all map to
    // nonzero states.
    explicit Random(uint32_t aSeed) : myState(aSeed * 2654435761u + 0x9E3779B9u) {}

    // Each shift-and-xor step is reversible, so a nonzero state never turns into zero.
    uint32_t Next()
    {
        myState ^= myState << 13;
        myState ^= myState >> 17;
        myState ^= myState << 5;
        return myState;
    }
    // Uniform in [-1, 1).
    float Signed() { return static_cast<float>(Next() >> 8) / static_cast<float>(1 << 23) - 1.0f; }
    // Uniform in [0, 1). The 24 bits kept fit a float's mantissa exactly, so the largest draw
    // cannot round up to 1.
    float Unit() { return static_cast<float>(Next() >> 8) / static_cast<float>(1 << 24); }
};

enum class Wave
{
    Sine,
    Square,
    Saw,
    Triangle,
};

// Takes the phase in whole cycles, not radians, and uses only its fraction. Phase 2.75 gives cycle
// 0.75: sine -1, square -0.6, saw 0.35, triangle 0.
float Oscillator(Wave aWave, double aPhase)
{
    const double cycle = aPhase - std::floor(aPhase);
    switch (aWave)
    {
    case Wave::Sine:
        return static_cast<float>(std::sin(2.0 * PI * cycle));
    case Wave::Square:
        // Square and saw peak at 0.6 and 0.7 while sine and triangle reach 1, so equal gains give
        // these harmonic-rich shapes a lower peak.
        return cycle < 0.5 ? 0.6f : -0.6f;
    case Wave::Saw:
        return static_cast<float>(0.7 * (2.0 * cycle - 1.0));
    case Wave::Triangle:
        return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
    }
    // Reached only by a value outside the enum; the switch returns for each named wave.
    return 0.0f;
}

// Rounds to the nearest frame: 0.004 s is 192 frames, and four bars at 112 BPM, 8.5714 s, come to
// 411429.
int Frames(double aSeconds)
{
    return static_cast<int>(std::lround(aSeconds * RATE));
}

// Equal temperament around note 69 at 440 Hz; twelve notes double or halve the pitch, so 57 gives
// 220 Hz.
double MidiToHz(int aNote)
{
    return 440.0 * std::pow(2.0, (aNote - 69) / 12.0);
}

// Adds a tone whose frequency glides exponentially from aFrom to aTo, with a short attack and an exponential
// decay; aDecay is the time to fall by about 60 dB (0: held to the end). Looping buffers wrap the tail.
void AddTone(Buffer& aBuffer, double aStart, double aLength, double aFrom, double aTo, Wave aWave, float aGain,
             double aDecay = 0.0, bool aWrap = false)
{
    const int start = Frames(aStart);
    const int length = Frames(aLength);
    // These 192 frames serve both the rise at the start and the release at the end. The minimum of
    // 1 keeps the divisions below valid.
    const int attack = std::max(1, Frames(0.004));
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double t = static_cast<double>(i) / length;
        // Equal times give equal pitch ratios: halfway from 330 to 880 Hz the tone is at 539 Hz,
        // not 605. Both ends must be above zero.
        const double hz = aFrom * std::pow(aTo / aFrom, t);
        // Summing the phase step by step keeps the wave continuous while the pitch moves;
        // multiplying the current hz by the elapsed time would bend the glide away from the
        // intended pitch.
        phase += hz / RATE;
        float envelope = std::min(1.0f, static_cast<float>(i) / attack);
        // exp(-6.9) is about 0.001. The decay is independent of the length, so a tone can end
        // while still ringing: 0.15 s with a decay of 0.3 stops at about 3%, and the release below
        // takes it down.
        envelope *= aDecay > 0.0 ? static_cast<float>(std::exp(-6.9 * i / (aDecay * RATE))) : 1.0f;
        // Release over the last 5 ms so held tones end without a click.
        envelope *= std::min(1.0f, static_cast<float>(length - i) / static_cast<float>(attack));
        const int at = start + i;
        const int size = static_cast<int>(aBuffer.size());
        // Without wrapping, each later frame would also lie past the end, so the loop can stop.
        // With wrapping the buffer must not be empty, because the index is taken modulo its size.
        if (at >= size && !aWrap)
        {
            break;
        }
        aBuffer[static_cast<size_t>(at % size)] += aGain * envelope * Oscillator(aWave, phase);
    }
}

// Adds a burst of white noise with a linear attack and exponential decay.
void AddNoise(Buffer& aBuffer, Random& aRandom, double aStart, double aLength, float aGain, double aDecay,
              bool aWrap = false)
{
    const int start = Frames(aStart);
    const int length = Frames(aLength);
    const int size = static_cast<int>(aBuffer.size());
    for (int i = 0; i < length; ++i)
    {
        const int at = start + i;
        if (at >= size && !aWrap)
        {
            break;
        }
        // The ramp lasts 97 frames. There is no release ramp as in AddTone, so a burst fades out
        // through aDecay alone, and aDecay must not be zero here because it is a divisor with no
        // "held" case.
        const float envelope = std::min(1.0f, i / static_cast<float>(Frames(0.002) + 1)) *
                               static_cast<float>(std::exp(-6.9 * i / (aDecay * RATE)));
        // Draws one random number per frame written. A burst cut off by the buffer's end draws
        // fewer, which shifts the random values of whatever the recipe adds next.
        aBuffer[static_cast<size_t>(at % size)] += aGain * envelope * aRandom.Signed();
    }
}

// One-pole low-pass; with aCircular the filter runs over the buffer twice and keeps the second pass, so the
// state at the start is the state at the end and a loop has no seam.
void LowPass(Buffer& aBuffer, double aCutoff, bool aCircular = false, int aFrom = 0, int aTo = -1)
{
    const int to = aTo < 0 ? static_cast<int>(aBuffer.size()) : aTo;
    // The share of the gap to the input that the output closes on each frame. A cutoff of 1200 Hz
    // gives about 0.145; a higher cutoff brings it closer to 1 and lets more through.
    const float alpha = static_cast<float>(1.0 - std::exp(-2.0 * PI * aCutoff / RATE));
    float state = 0.0f;
    // This pass only reads. Writing here would make the second pass filter already filtered
    // samples instead of just starting from a settled state.
    if (aCircular)
    {
        for (int i = aFrom; i < to; ++i)
        {
            state += alpha * (aBuffer[static_cast<size_t>(i)] - state);
        }
    }
    for (int i = aFrom; i < to; ++i)
    {
        state += alpha * (aBuffer[static_cast<size_t>(i)] - state);
        aBuffer[static_cast<size_t>(i)] = state;
    }
}

// Keeps what the low-pass removes, by subtracting a filtered copy. The copy is needed because
// LowPass works in place, and passing aCircular on lets a loop's high part join up as well.
void HighPass(Buffer& aBuffer, double aCutoff, bool aCircular = false)
{
    Buffer low = aBuffer;
    LowPass(low, aCutoff, aCircular);
    for (size_t i = 0; i < aBuffer.size(); ++i)
    {
        aBuffer[i] -= low[i];
    }
}

// A resonant band-pass (state-variable filter) whose centre glides from aFrom to aTo over the buffer.
void BandPass(Buffer& aBuffer, double aFrom, double aTo, double aDamping = 0.3)
{
    float low = 0.0f;
    float band = 0.0f;
    const size_t size = aBuffer.size();
    for (size_t i = 0; i < size; ++i)
    {
        // The glide is exponential, as in AddTone: from 3000 to 500 Hz the centre passes about
        // 1225 Hz at the midpoint.
        const double hz = aFrom * std::pow(aTo / aFrom, static_cast<double>(i) / size);
        // Tuning coefficient, about 0.39 at 3000 Hz, the highest centre the recipes use. This
        // filter form becomes unstable when the centre is raised far towards the sample rate.
        const float f = static_cast<float>(2.0 * std::sin(PI * hz / RATE));
        const float high = aBuffer[i] - low - static_cast<float>(aDamping) * band;
        band += f * high;
        // Must use the band value updated just above. With the previous one the filter would build
        // up by itself whenever f exceeds the damping, as 0.39 does against 0.3 at 3000 Hz.
        low += f * band;
        aBuffer[i] = band;
    }
}

// A noise burst band-passed around aCentre, added at aStart.
void AddFilteredBurst(Buffer& aBuffer, Random& aRandom, double aStart, double aLength, double aCentre, float aGain,
                      double aDecay, bool aWrap = false)
{
    // The burst is filtered in a buffer of its own, so BandPass leaves the sounds already mixed
    // into aBuffer untouched. Its random draws cover the full length even if the tail is later cut
    // off.
    Buffer burst(static_cast<size_t>(Frames(aLength)), 0.0f);
    AddNoise(burst, aRandom, 0.0, aLength, 1.0f, aDecay);
    BandPass(burst, aCentre, aCentre);
    const int start = Frames(aStart);
    const int size = static_cast<int>(aBuffer.size());
    for (int i = 0; i < static_cast<int>(burst.size()); ++i)
    {
        if (start + i >= size && !aWrap)
        {
            break;
        }
        aBuffer[static_cast<size_t>((start + i) % size)] += aGain * burst[static_cast<size_t>(i)];
    }
}

// ---- A tiny step sequencer for the music --------------------------------------------------------------------

struct Note
{
    // Start, in beats from the beginning of the buffer.
    double myBeat;
    // Time held, in beats; the voice's release is added after it.
    double myBeats;
    int myMidi;
};

struct Voice
{
    Wave myWave;
    float myGain;
    // Attack and release are in seconds, so unlike note lengths they do not change with the tempo.
    double myAttack;
    double myRelease;
};

// Renders the notes at aBpm; in a loop, tails past the end wrap to the start.
void AddNotes(Buffer& aBuffer, double aBpm, const Voice& aVoice, const std::vector<Note>& aNotes, bool aLoop)
{
    const double beat = 60.0 / aBpm;
    const int size = static_cast<int>(aBuffer.size());
    for (const Note& note : aNotes)
    {
        // Computed from the absolute beat, not from the previous note, so rounding errors do not
        // add up along a track.
        const int start = Frames(note.myBeat * beat);
        const int held = Frames(note.myBeats * beat);
        const int release = Frames(aVoice.myRelease);
        const int attack = std::max(1, Frames(aVoice.myAttack));
        const double hz = MidiToHz(note.myMidi);
        // The tail runs past the held part. In a 120 BPM, four-bar loop the last arpeggio note
        // starts at 7.75 s, is held 0.225 s and releases for 0.08 s, so its final 0.055 s lands on
        // the start of the buffer.
        for (int i = 0; i < held + release; ++i)
        {
            const int at = start + i;
            if (at >= size && !aLoop)
            {
                break;
            }
            float envelope = std::min(1.0f, static_cast<float>(i) / attack);
            // With a release of zero the loop ends at held, so this division never sees a zero.
            if (i >= held)
            {
                envelope *= 1.0f - static_cast<float>(i - held) / static_cast<float>(release);
            }
            // The pitch is constant within a note, so the phase can come straight from the frame
            // count; it restarts at zero for each note.
            aBuffer[static_cast<size_t>(at % size)] +=
                aVoice.myGain * envelope * Oscillator(aVoice.myWave, hz * i / RATE);
        }
    }
}

// Chord tones (MIDI) as an up-and-down arpeggio in eighths, one chord per bar of four beats.
std::vector<Note> Arpeggio(const std::vector<std::vector<int>>& aChords, int aBarsPerChord = 1)
{
    std::vector<Note> notes;
    double beat = 0.0;
    for (const std::vector<int>& chord : aChords)
    {
        // Reads three notes, so each chord needs at least that many. {60, 64, 67} becomes 60, 64,
        // 67, 72, 67, 64, and the last two eighths of a one-bar chord start the pattern again with
        // 60, 64.
        const std::vector<int> order = {chord[0], chord[1], chord[2], chord[0] + 12, chord[2], chord[1]};
        for (int step = 0; step < 8 * aBarsPerChord; ++step)
        {
            // Held for 0.45 of the 0.5 beat step, which sets repeated notes apart.
            notes.push_back({beat + step * 0.5, 0.45, order[static_cast<size_t>(step) % order.size()]});
        }
        beat += 4.0 * aBarsPerChord;
    }
    return notes;
}

// Two notes per bar, on its first and third beats, an octave below the chord's first note: 60
// gives 48. Each is held 1.8 of its 2 beats, leaving room for the release.
std::vector<Note> Bass(const std::vector<std::vector<int>>& aChords, int aBarsPerChord = 1)
{
    std::vector<Note> notes;
    for (size_t i = 0; i < aChords.size(); ++i)
    {
        for (int bar = 0; bar < aBarsPerChord; ++bar)
        {
            const double start = (static_cast<double>(i) * aBarsPerChord + bar) * 4.0;
            notes.push_back({start, 1.8, aChords[i][0] - 12});
            notes.push_back({start + 2.0, 1.8, aChords[i][0] - 12});
        }
    }
    return notes;
}

// Holds all notes of a chord for its whole slot, so the release of one chord overlaps the attack
// of the next. Chords can have any number of notes, even one.
std::vector<Note> Pad(const std::vector<std::vector<int>>& aChords, double aBeatsPerChord)
{
    std::vector<Note> notes;
    for (size_t i = 0; i < aChords.size(); ++i)
    {
        for (const int midi : aChords[i])
        {
            notes.push_back({static_cast<double>(i) * aBeatsPerChord, aBeatsPerChord, midi});
        }
    }
    return notes;
}

// One entry per step. Zero is a rest: it adds no note but still takes up its step, because the
// start time comes from the index.
std::vector<Note> Melody(const std::vector<int>& aNotes, double aStepBeats)
{
    std::vector<Note> notes;
    for (size_t i = 0; i < aNotes.size(); ++i)
    {
        if (aNotes[i] > 0)
        {
            notes.push_back({static_cast<double>(i) * aStepBeats, aStepBeats * 0.9, aNotes[i]});
        }
    }
    return notes;
}

// Seconds of aBars bars of four beats.
double Bars(double aBpm, int aBars)
{
    return aBars * 4.0 * 60.0 / aBpm;
}

// A looping level or menu track: arpeggio, bass and an optional melody over the chords.
Buffer LoopTrack(double aBpm, const std::vector<std::vector<int>>& aChords, Wave aLead,
                 const std::vector<int>& aMelody = {})
{
    // One bar per chord, so the loop has a whole number of bars and the beat carries on across the
    // repeat.
    Buffer buffer(static_cast<size_t>(Frames(Bars(aBpm, static_cast<int>(aChords.size())))), 0.0f);
    AddNotes(buffer, aBpm, {aLead, 0.25f, 0.005, 0.08}, Arpeggio(aChords), true);
    AddNotes(buffer, aBpm, {Wave::Triangle, 0.4f, 0.01, 0.1}, Bass(aChords), true);
    if (!aMelody.empty())
    {
        // One entry per beat: 16 entries fill four chords, and a longer list would wrap round and
        // sound over the opening.
        AddNotes(buffer, aBpm, {Wave::Sine, 0.3f, 0.02, 0.15}, Melody(aMelody, 1.0), true);
    }
    return buffer;
}

// ---- The 36 sounds ------------------------------------------------------------------------------------------

struct SoundRecipe
{
    // Index into SOUND_IDS and, plus one, the seed of the sound's random numbers.
    SoundId myId;
    const char* myBus;
    // Goes into the bank only. It does not alter the samples, so the recipe must itself build a
    // buffer whose end meets its start.
    bool myLoop;
    // Written to the bank, not applied to the samples, which all sounds have normalised to the
    // same peak.
    float myVolume;
    float myFadeOut;
    std::function<Buffer(Random&)> myMake;
};

// Fixes the length of the sound: the Add functions mix into this buffer and never extend it.
Buffer Silence(double aSeconds)
{
    return Buffer(static_cast<size_t>(Frames(aSeconds)), 0.0f);
}

const std::vector<SoundRecipe>& Recipes()
{
    // Chords as MIDI triads.
    const std::vector<int> C = {60, 64, 67}, G = {55, 59, 62}, Am = {57, 60, 64}, F = {53, 57, 60}, Em = {52, 55, 59},
                           Dm = {50, 53, 57}, D = {50, 54, 57}, Bb = {58, 62, 65}, E = {52, 56, 59};
    // Built on the first call and kept. The chords above are locals that are gone by the time main
    // runs the recipes, so the lambdas must capture them by value.
    static const std::vector<SoundRecipe> recipes = {
        {0, "bus:/SFX", false, 0.7f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.15);
             AddTone(b, 0, 0.15, 330, 880, Wave::Square, 1.0f, 0.3);
             return b;
         }},
        {1, "bus:/SFX", false, 0.8f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(0.12);
             AddTone(b, 0, 0.12, 70, 55, Wave::Sine, 1.0f, 0.12);
             AddNoise(b, r, 0, 0.01, 0.4f, 0.01);
             return b;
         }},
        {2, "bus:/SFX", false, 0.7f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(0.35);
             AddNoise(b, r, 0, 0.35, 1.0f, 0.35);
             // Filtering after the noise is in place sweeps the whole burst downwards.
             BandPass(b, 3000, 500);
             return b;
         }},
        {3, "bus:/SFX", false, 0.5f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(0.5);
             AddNoise(b, r, 0.0, 0.03, 1.0f, 0.03);
             AddNoise(b, r, 0.25, 0.03, 1.0f, 0.03);
             LowPass(b, 1200);
             return b;
         }},
        {4, "bus:/SFX", false, 0.5f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(0.5);
             AddFilteredBurst(b, r, 0.0, 0.06, 1400, 1.0f, 0.06);
             AddFilteredBurst(b, r, 0.25, 0.06, 1100, 1.0f, 0.06);
             return b;
         }},
        {5, "bus:/SFX", false, 0.5f, 0.0f,
         [](Random&) {
             Buffer b = Silence(1.5);
             AddTone(b, 0, 1.5, 150, 600, Wave::Saw, 1.0f);
             for (size_t i = 0; i < b.size(); ++i)
             {
                 // Swings the level between 0.2 and 1.0 eight times a second, twelve swings over
                 // the 1.5 s.
                 b[i] *= 0.6f + 0.4f * static_cast<float>(std::sin(2.0 * PI * 8.0 * i / RATE));
             }
             return b;
         }},
        {6, "bus:/SFX", false, 0.7f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.4);
             double phase = 0;
             for (size_t i = 0; i < b.size(); ++i)
             {
                 const double t = static_cast<double>(i) / RATE;
                 // The pitch wobbles between 120 and 240 Hz twelve times a second; the phase is
                 // accumulated for the same reason as in AddTone.
                 phase += (180.0 + 60.0 * std::sin(2.0 * PI * 12.0 * t)) / RATE;
                 b[i] = static_cast<float>(std::sin(2.0 * PI * phase) * std::exp(-6.9 * t / 0.4));
             }
             return b;
         }},
        {7, "bus:/SFX", false, 0.7f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(0.25);
             AddNoise(b, r, 0, 0.08, 0.5f, 0.08);
             AddTone(b, 0, 0.25, 500, 150, Wave::Triangle, 1.0f, 0.25);
             return b;
         }},
        {8, "bus:/SFX", false, 0.4f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(0.6);
             for (int i = 0; i < 3; ++i)
             {
                 AddFilteredBurst(b, r, 0.2 * i, 0.08, 600, 1.0f, 0.08);
             }
             return b;
         }},
        {9, "bus:/SFX", false, 0.8f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(1.5);
             double t = 0.0;
             for (int i = 0; i < 14; ++i)
             {
                 const double hz = 60.0 + 60.0 * r.Unit();
                 const float gain = 1.0f - 0.05f * i;
                 AddTone(b, t, 0.15, hz, hz * 0.7, Wave::Sine, gain, 0.15);
                 AddNoise(b, r, t, 0.03, 0.3f * gain, 0.03);
                 // The gap grows from 0.03 s after the first hit to between 0.10 and 0.25 s before
                 // the last. The final hit can start anywhere from 0.86 to 1.79 s; hits past the
                 // 1.5 s buffer add nothing, since AddTone and AddNoise stop at its end.
                 t += 0.03 + 0.012 * i * (0.5 + r.Unit()); // the fall thins out
             }
             return b;
         }},
        {10, "bus:/SFX", false, 0.8f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.7);
             AddTone(b, 0, 0.7, 600, 90, Wave::Square, 1.0f, 1.2);
             return b;
         }},
        {11, "bus:/SFX", false, 0.8f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(0.3);
             AddNoise(b, r, 0, 0.02, 1.0f, 0.02);
             AddTone(b, 0.03, 0.2, 1200, 1800, Wave::Sine, 0.6f, 0.25);
             return b;
         }},
        {12, "bus:/SFX", false, 0.8f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.5);
             AddTone(b, 0, 0.5, 523, 523, Wave::Sine, 0.5f, 0.5);
             // The upper partials are not whole multiples of 523 Hz, which gives a metallic,
             // bell-like tone, and they fade sooner than the lowest one.
             AddTone(b, 0, 0.5, 1187, 1187, Wave::Sine, 0.35f, 0.3);
             AddTone(b, 0, 0.5, 1913, 1913, Wave::Sine, 0.25f, 0.2);
             return b;
         }},
        {13, "bus:/SFX", false, 0.7f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.35);
             AddTone(b, 0, 0.35, 1400, 300, Wave::Triangle, 1.0f, 0.5);
             return b;
         }},
        {14, "bus:/SFX", false, 0.7f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.6);
             const double notes[] = {523, 659, 784};
             for (int i = 0; i < 3; ++i)
             {
                 // Each note starts 0.08 s later and is shortened by as much, so all three end
                 // together at 0.6 s.
                 AddTone(b, 0.08 * i, 0.6 - 0.08 * i, notes[i], notes[i], Wave::Sine, 0.5f, 0.45);
             }
             return b;
         }},
        {15, "bus:/SFX", false, 0.9f, 0.0f,
         [](Random&) {
             Buffer b = Silence(1.2);
             AddTone(b, 0, 1.2, 55, 40, Wave::Sine, 1.0f, 1.2);
             for (float& s : b)
             {
                 // Soft clipping: 0.1 becomes 0.29 while 1.0 becomes only 0.995. It adds harmonics
                 // to the low sine and lifts its quiet tail relative to the start.
                 s = std::tanh(3.0f * s);
             }
             return b;
         }},
        {16, "bus:/SFX", false, 0.6f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.08);
             AddTone(b, 0, 0.08, 1000, 1000, Wave::Square, 1.0f, 0.1);
             return b;
         }},
        {17, "bus:/SFX", false, 0.5f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.04);
             AddTone(b, 0, 0.04, 700, 700, Wave::Triangle, 1.0f, 0.04);
             return b;
         }},
        {18, "bus:/SFX", false, 0.5f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.07);
             AddTone(b, 0, 0.07, 420, 440, Wave::Square, 1.0f, 0.1);
             LowPass(b, 2500);
             return b;
         }},
        {19, "bus:/MUSIC", false, 0.6f, 0.5f,
         [Am, F](Random&) {
             Buffer b = Silence(12.0);
             // At 60 BPM a beat is one second, so two chords of six beats fill the 12 s.
             AddNotes(b, 60, {Wave::Triangle, 0.3f, 0.5, 1.0}, Pad({Am, F}, 6.0), false);
             AddNotes(b, 60, {Wave::Sine, 0.3f, 0.5, 1.0}, Pad({{Am[0] - 12}, {F[0] - 12}}, 6.0), false);
             for (size_t i = 0; i < b.size(); ++i)
             {
                 // Half a sine wave: silent at both ends and loudest at 6 s, where the chord
                 // changes. It also hides the release cut off at the buffer's end.
                 b[i] *= static_cast<float>(std::sin(PI * static_cast<double>(i) / b.size())); // swell in and out
             }
             return b;
         }},
        {20, "bus:/MUSIC", true, 0.5f, 1.5f,
         [C, G, Am, F](Random&) {
             return LoopTrack(120, {C, G, Am, F}, Wave::Triangle);
         }},
        {21, "bus:/SFX", false, 0.8f, 0.0f,
         [](Random&) {
             Buffer b = Silence(0.9);
             const int notes[] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i)
             {
                 // The first three notes are held at full level back to back; the last starts at
                 // 0.36 s and rings for 0.54 s, exactly to the end.
                 AddTone(b, 0.12 * i, i == 3 ? 0.54 : 0.12, MidiToHz(notes[i]), MidiToHz(notes[i]), Wave::Square, 0.6f,
                         i == 3 ? 0.6 : 0.0);
             }
             return b;
         }},
        {22, "bus:/SFX", true, 0.4f, 1.5f,
         [](Random& r) {
             Buffer b = Silence(6.0);
             // A huge decay time keeps the noise level flat over the loop; zero would not do so in
             // AddNoise.
             AddNoise(b, r, 0, 6.0, 1.0f, 1e9);
             LowPass(b, 400, true);
             // A second pass doubles the slope of the roll-off, from 6 to 12 dB per octave.
             LowPass(b, 400, true);
             for (size_t i = 0; i < b.size(); ++i)
             {
                 // Three whole gusts per loop, so the loop has no seam.
                 b[i] *= 0.6f + 0.4f * static_cast<float>(std::sin(2.0 * PI * 3.0 * i / b.size()));
             }
             return b;
         }},
        {23, "bus:/SFX", true, 0.35f, 1.5f,
         [](Random& r) {
             Buffer b = Silence(4.0);
             AddNoise(b, r, 0, 4.0, 0.6f, 1e9);
             HighPass(b, 2000, true);
             for (int i = 0; i < 40; ++i)
             {
                 const double hz = 2500.0 + 2000.0 * r.Unit();
                 // The start can fall right before the end of the loop, so the chirp wraps instead
                 // of being cut.
                 AddTone(b, 4.0 * r.Unit(), 0.03, hz, hz * 0.8, Wave::Sine, 0.3f, 0.03, true);
             }
             return b;
         }},
        {24, "bus:/SFX", true, 0.35f, 1.5f,
         [](Random& r) {
             Buffer b = Silence(4.0);
             for (int i = 0; i < 5; ++i)
             {
                 // Starts are spaced 0.7 s apart with up to 0.2 s of jitter. The last pair ends by
                 // 3.39 s, leaving a pause before the loop repeats.
                 const double start = 0.2 + 0.7 * i + 0.2 * r.Unit();
                 AddTone(b, start, 0.09, 2500, 4000, Wave::Sine, 0.8f, 0.12, true);
                 AddTone(b, start + 0.12, 0.07, 3000, 3800, Wave::Sine, 0.6f, 0.1, true);
             }
             return b;
         }},
        {25, "bus:/SFX", false, 0.8f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(2.5);
             AddNoise(b, r, 0, 2.2, 0.8f, 4.0);
             // Runs before the tones are added; afterwards it would also dull the 220 and 587 Hz
             // tones at the end.
             LowPass(b, 200);
             AddTone(b, 0, 2.2, 50, 50, Wave::Sine, 0.6f);
             AddTone(b, 2.2, 0.3, 220, 220, Wave::Square, 0.5f, 0.3);
             AddTone(b, 2.2, 0.3, 587, 587, Wave::Sine, 0.4f, 0.25);
             return b;
         }},
        {26, "bus:/SFX", false, 0.6f, 0.0f,
         [](Random& r) {
             Buffer b = Silence(3.0);
             // Gives seven groups, starting at 0 to 2.7 s; the last burst ends at 2.93 s, inside
             // the buffer.
             for (double bar = 0.0; bar < 2.9; bar += 0.45)
             {
                 const double hits[] = {0.0, 0.09, 0.18}; // the three beats of a gallop
                 for (const double hit : hits)
                 {
                     AddFilteredBurst(b, r, bar + hit, 0.05, 900, 1.0f, 0.04);
                 }
             }
             return b;
         }},
        {27, "bus:/MUSIC", true, 0.5f, 1.0f,
         [Am, F, C, G](Random&) {
             return LoopTrack(100, {Am, F, C, G}, Wave::Sine);
         }},
        {28, "bus:/MUSIC", true, 0.45f, 0.5f,
         [Am, Dm, F, E](Random&) {
             Buffer b = Silence(Bars(60, 2));
             // Four chords of two beats make the eight beats of the buffer, so the last release
             // wraps into the first chord.
             AddNotes(b, 60, {Wave::Sine, 0.3f, 0.3, 0.6}, Pad({Am, Dm, F, E}, 2.0), true);
             return b;
         }},
        {29, "bus:/MUSIC", false, 0.5f, 0.5f,
         [Dm, Bb, F, C](Random&) {
             Buffer b = Silence(16.0);
             // The step of 0.5 * 80 / 60 beats is half a second at this tempo, so the 32 entries
             // span the 16 s.
             AddNotes(b, 80, {Wave::Triangle, 0.35f, 0.02, 0.3},
                      Melody({62, 65, 69, 67, 65, 64, 62, 0,  70, 69, 67, 65, 64, 65, 62, 0,
                              62, 65, 69, 72, 70, 69, 67, 65, 64, 62, 61, 64, 62, 0,  0,  0},
                             0.5 * 80.0 / 60.0),
                      false);
             // The same conversion gives two seconds per chord, so eight chords match the melody's
             // length.
             AddNotes(b, 80, {Wave::Sine, 0.3f, 0.2, 0.8}, Pad({Dm, Bb, F, C, Dm, Bb, Dm, Dm}, 2.0 * 80.0 / 60.0),
                      false);
             return b;
         }},
        {30, "bus:/MUSIC", true, 0.5f, 1.5f,
         [D, G](Random&) {
             Buffer b = LoopTrack(112, {D, G, D, {57, 61, 64}}, Wave::Square);
             // Mixed into the finished loop: 16 entries of one beat cover its four bars, so the
             // tempo here must equal the one given to LoopTrack.
             AddNotes(b, 112, {Wave::Square, 0.2f, 0.005, 0.05},
                      Melody({50, 0, 50, 50, 50, 0, 50, 50, 55, 0, 55, 55, 57, 0, 57, 57}, 1.0), true);
             return b;
         }},
        {31, "bus:/MUSIC", false, 0.5f, 0.5f,
         [C, F, G](Random&) {
             Buffer b = Silence(8.0);
             // Sixteen beats at 120 BPM are the 8 s of the buffer, matched below by four chords of
             // four beats.
             AddNotes(b, 120, {Wave::Square, 0.25f, 0.01, 0.2},
                      Melody({60, 64, 67, 72, 0, 67, 72, 76, 74, 72, 71, 67, 69, 71, 72, 0}, 1.0), false);
             AddNotes(b, 120, {Wave::Triangle, 0.35f, 0.05, 0.5}, Pad({C, F, G, C}, 4.0), false);
             return b;
         }},
        {32, "bus:/MUSIC", true, 0.45f, 1.5f,
         [C, Am, F, G](Random&) {
             return LoopTrack(110, {C, Am, F, G}, Wave::Triangle,
                              {72, 0, 76, 0, 74, 72, 69, 0, 72, 0, 71, 0, 67, 0, 0, 0});
         }},
        {33, "bus:/MUSIC", true, 0.45f, 1.5f,
         [G, Em, C, D](Random&) {
             return LoopTrack(120, {G, Em, C, D}, Wave::Square,
                              {67, 71, 74, 0, 76, 74, 71, 0, 72, 71, 69, 0, 74, 0, 0, 0});
         }},
        {34, "bus:/MUSIC", true, 0.45f, 1.5f,
         [Em, C, G, D](Random&) {
             return LoopTrack(100, {Em, C, G, D}, Wave::Sine,
                              {64, 0, 67, 71, 72, 0, 71, 67, 67, 0, 66, 0, 62, 0, 0, 0});
         }},
        {35, "bus:/MUSIC", true, 0.45f, 1.5f,
         [Dm, Bb, F, C](Random&) {
             return LoopTrack(90, {Dm, Bb, F, C}, Wave::Triangle,
                              {62, 0, 65, 0, 69, 0, 70, 69, 65, 0, 67, 0, 64, 0, 0, 0});
         }},
    };
    return recipes;
}

// Drops spaces and puts the id in front, padded to two digits: id 7 named "Ab Cd" gives
// "Sounds/07_AbCd.wav". main uses the result both as the path to write and as the bank's file
// entry, so the two agree.
std::string FileName(const SoundIdEntry& aSound)
{
    std::string name;
    for (const char* c = aSound.myName; *c != '\0'; ++c)
    {
        if (*c != ' ')
        {
            name.push_back(*c);
        }
    }
    char prefix[8];
    std::snprintf(prefix, sizeof(prefix), "%02d_", aSound.myId);
    return std::string("Sounds/") + prefix + name + ".wav";
}

// Peaks at PEAK, then 16-bit PCM rounded to nearest.
std::vector<int16_t> Quantise(Buffer aBuffer)
{
    float peak = 0.0f;
    for (const float s : aBuffer)
    {
        peak = std::max(peak, std::fabs(s));
    }
    // An all-zero buffer has no peak to divide by and stays silent. With a peak of 1.4 the scale
    // is 0.505, and the loudest sample becomes 23166.
    const float scale = peak > 0.0f ? PEAK / peak : 0.0f;
    std::vector<int16_t> samples(aBuffer.size());
    for (size_t i = 0; i < aBuffer.size(); ++i)
    {
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(aBuffer[i] * scale, -1.0f, 1.0f) * 32767.0f));
    }
    return samples;
}

bool WriteWav(const std::filesystem::path& aPath, const std::vector<int16_t>& aSamples)
{
    std::ofstream file(aPath, std::ios::binary);
    // Writes byte by byte, lowest first, as WAV requires, whatever the byte order of the machine.
    auto put32 = [&](uint32_t aValue) {
        for (int i = 0; i < 4; ++i)
        {
            file.put(static_cast<char>((aValue >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [&](uint16_t aValue) {
        file.put(static_cast<char>(aValue & 0xFF));
        file.put(static_cast<char>(aValue >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(aSamples.size() * 2);
    file.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    // Length of the format block, followed by its fields in fixed order: PCM, one channel, sample
    // rate, bytes per second, bytes per frame, bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(RATE);
    put32(RATE * 2);
    put16(2);
    put16(16);
    file.write("data", 4);
    put32(dataBytes);
    for (const int16_t sample : aSamples)
    {
        put16(static_cast<uint16_t>(sample));
    }
    // A failed open or write leaves the stream in a failed state, so one check here covers the
    // writes above.
    return static_cast<bool>(file);
}

// Six significant digits hide float error: 0.7f prints as 0.7 rather than 0.699999988, and 0 as 0.
std::string Number(float aValue)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", aValue);
    return text;
}

// Binary mode keeps "\n" as a single byte on Windows too, so the banks come out the same on each
// platform.
bool WriteText(const std::filesystem::path& aPath, const std::string& aText)
{
    std::ofstream file(aPath, std::ios::binary);
    file << aText;
    return static_cast<bool>(file);
}
} // namespace

// Writes the WAV files first and the banks that refer to them last. Returns 2 for wrong usage, 1
// when something cannot be written, 0 on success.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: orv_soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // Creates the output folder along with "Sounds"; folders that already exist are not an error.
    std::filesystem::create_directories(folder / "Sounds", error);
    if (error)
    {
        std::fprintf(stderr, "soundgen: cannot create '%s': %s\n", (folder / "Sounds").c_str(),
                     error.message().c_str());
        return 1;
    }

    std::string events;
    std::string strings;
    for (const SoundRecipe& recipe : Recipes())
    {
        // Looks the entry up by position, so SOUND_IDS must be ordered by id and cover each
        // recipe's id.
        const SoundIdEntry& sound = SOUND_IDS[recipe.myId];
        // A fresh generator per sound means that changing one recipe leaves the random values of
        // the others as they were.
        Random random(static_cast<uint32_t>(recipe.myId + 1));
        const std::string file = FileName(sound);
        // Stops at the first failure, before any bank is written; WAV files already written stay
        // in place.
        if (!WriteWav(folder / file, Quantise(recipe.myMake(random))))
        {
            std::fprintf(stderr, "soundgen: cannot write '%s'\n", (folder / file).c_str());
            return 1;
        }
        const std::string path = SoundEventPath(sound.myId);
        // The separator goes before each entry but the first, since JSON allows no trailing comma.
        // Paths and names are inserted without escaping, so they must hold no quotes or
        // backslashes.
        events += std::string(events.empty() ? "" : ",\n") + "    {\"path\": \"" + path + "\", \"file\": \"" + file +
                  "\", \"bus\": \"" + recipe.myBus + "\", \"loop\": " + (recipe.myLoop ? "true" : "false") +
                  ", \"volume\": " + Number(recipe.myVolume) + ", \"fadeOut\": " + Number(recipe.myFadeOut) + "}";
        strings += std::string(strings.empty() ? "" : ", ") + "\"" + path + "\"";
    }
    // Opens the JSON object for both banks; each body below closes it.
    const std::string header = "{\n  \"format\": \"vesk-audio-bank\",\n  \"version\": 1,\n";
    // The strings bank is written only once the main bank has succeeded.
    const bool written =
        WriteText(folder / "Master.bank",
                  header +
                      "  \"buses\": [{\"path\": \"bus:/SFX\", \"volume\": 1.0}, {\"path\": \"bus:/MUSIC\", \"volume\": "
                      "1.0}],\n  \"events\": [\n" +
                      events + "\n  ]\n}\n") &&
        WriteText(folder / "Master.strings.bank", header +
                                                      "  \"events\": [],\n  \"strings\": [\"bus:/\", "
                                                      "\"bus:/SFX\", \"bus:/MUSIC\", " +
                                                      strings + "]\n}\n");
    if (!written)
    {
        std::fprintf(stderr, "soundgen: cannot write the banks in '%s'\n", folder.c_str());
        return 1;
    }
    return 0;
}
