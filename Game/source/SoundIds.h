// The game's sound ids and buses: each sound id names the event "event:/" + its name. The one table shared by the
// audio manager, the sound generator and the tests.
#pragma once

#include <string>

using SoundId = int;

// Keeps sound and bus ids as plain integers that double as positions in constant tables. A caller
// passes one of the SOUND_ constants, and SoundEventPath indexes SOUND_IDS with it to build the
// event path. The ids, the row order and the count therefore have to change together when a sound
// is added or removed. The buses follow the same pattern with a table of their own.
struct SoundIdEntry
{
    SoundId myId;
    // Used verbatim as the tail of the event path, so spaces and capitals count.
    const char* myName;
};

// Sizes the table and the registration order, and bounds the lookup in SoundEventPath. A surplus
// row fails to compile, but a missing one compiles and leaves a null name at the end.
constexpr int SOUND_ID_COUNT = 36;

// Row n must hold id n: the lookup goes by position and does not compare myId.
inline constexpr SoundIdEntry SOUND_IDS[SOUND_ID_COUNT] = {
    {0, "Jump"},
    {1, "Land"},
    {2, "Land in Water"},
    {3, "Walking"},
    {4, "Walking in Water"},
    {5, "Charge"},
    {6, "Boing"},
    {7, "Spit Enemy"},
    {8, "Wings"},
    {9, "Rocks Falling"},
    {10, "Death"},
    {11, "Death by Balloon"},
    {12, "Death by Spikes"},
    {13, "Flying Enemy Dead"},
    {14, "Checkpoint"},
    {15, "Vine boom sound effect"},
    {16, "Button Press"},
    {17, "Button Switch"},
    {18, "Talking"},
    {19, "Transition"},
    {20, "Outro"},
    {21, "Upgrade"},
    {22, "Wind"},
    {23, "Rain"},
    {24, "Birb"},
    {25, "Gate"},
    {26, "Horse"},
    {27, "Main Menu"},
    {28, "Pause Menu"},
    {29, "Corpse"},
    {30, "Boots Knight"},
    {31, "Final Knight"},
    {32, "NEW Level 1"},
    {33, "NEW Level 2"},
    {34, "NEW Level 3"},
    {35, "NEW Level 4"},
};

// The ids by name, in the table's order; the table above gives each one's event name.
inline constexpr SoundId SOUND_JUMP = 0;
inline constexpr SoundId SOUND_LAND = 1;
inline constexpr SoundId SOUND_LAND_IN_WATER = 2;
inline constexpr SoundId SOUND_WALKING = 3;
inline constexpr SoundId SOUND_WALKING_IN_WATER = 4;
inline constexpr SoundId SOUND_CHARGE = 5;
inline constexpr SoundId SOUND_BOING = 6;
inline constexpr SoundId SOUND_SPIT_ENEMY = 7;
inline constexpr SoundId SOUND_WINGS = 8;
inline constexpr SoundId SOUND_ROCKS_FALLING = 9;
inline constexpr SoundId SOUND_DEATH = 10;
inline constexpr SoundId SOUND_DEATH_BY_BALLOON = 11;
inline constexpr SoundId SOUND_DEATH_BY_SPIKES = 12;
inline constexpr SoundId SOUND_FLYING_ENEMY_DEAD = 13;
inline constexpr SoundId SOUND_CHECKPOINT = 14;
// The constants need not match the event names: this one leads to "event:/Vine boom sound effect".
inline constexpr SoundId SOUND_VINE_BOOM = 15;
inline constexpr SoundId SOUND_BUTTON_PRESS = 16;
inline constexpr SoundId SOUND_BUTTON_SWITCH = 17;
inline constexpr SoundId SOUND_TALKING = 18;
inline constexpr SoundId SOUND_TRANSITION = 19;
inline constexpr SoundId SOUND_OUTRO = 20;
inline constexpr SoundId SOUND_UPGRADE = 21;
inline constexpr SoundId SOUND_WIND = 22;
inline constexpr SoundId SOUND_RAIN = 23;
inline constexpr SoundId SOUND_BIRB = 24;
inline constexpr SoundId SOUND_GATE = 25;
inline constexpr SoundId SOUND_HORSE = 26;
inline constexpr SoundId SOUND_MAIN_MENU = 27;
inline constexpr SoundId SOUND_PAUSE_MENU = 28;
inline constexpr SoundId SOUND_CORPSE = 29;
inline constexpr SoundId SOUND_BOOTS_KNIGHT = 30;
inline constexpr SoundId SOUND_FINAL_KNIGHT = 31;
// The four music constants lead to the "NEW Level" events, so 32 gives "event:/NEW Level 1".
inline constexpr SoundId SOUND_LEVEL_1_MUSIC = 32;
inline constexpr SoundId SOUND_LEVEL_2_MUSIC = 33;
inline constexpr SoundId SOUND_LEVEL_3_MUSIC = 34;
inline constexpr SoundId SOUND_LEVEL_4_MUSIC = 35;

// Turns an id into its event path: 2 gives "event:/Land in Water". An id outside the table, such
// as -1 or 36, gives an empty string, because the range test runs before the array is read.
inline std::string SoundEventPath(SoundId aId)
{
    return (aId >= 0 && aId < SOUND_ID_COUNT) ? std::string("event:/") + SOUND_IDS[aId].myName : std::string();
}

struct BusIdEntry
{
    int myId;
    const char* myPath;
    // Equals the last part of the path in both rows.
    const char* myKey;
};

constexpr int BUS_ID_COUNT = 2;

inline constexpr BusIdEntry BUS_IDS[BUS_ID_COUNT] = {
    {0, "bus:/SFX", "SFX"},
    {1, "bus:/MUSIC", "MUSIC"},
};

// The order in which the audio manager registers the sounds and creates their instances.
inline constexpr SoundId SOUND_REGISTRATION_ORDER[SOUND_ID_COUNT] = {15, 3,  4,  0,  1,  2,  5,  6,  7,  8,  9,  10,
                                                                     11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23,
                                                                     24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
