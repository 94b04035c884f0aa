// The player's movement as a frame-by-frame model, for planning a level: walking off an edge, charging and
// releasing a jump, gravity, the landing on a slab's top, the checkpoint and knight bounces and the story
// triggers. It follows the order of the player's own frame (input, walk, jump, move, hazards, level rays,
// checkpoints) on a fixed step, so the landings it predicts are the ones the game's player makes on the same
// clock; the route test replays the plan with the real player to prove it.
#pragma once

#include <string>
#include <vector>

namespace LevelGen
{
// The fixed step the plan and its replay share (dyadic, so positions add up exactly).
inline constexpr float FRAME_STEP = 1.0f / 64.0f;
// The player's main box and the offsets of its rays.
inline constexpr float PLAYER_WIDTH = 60.0f;
inline constexpr float PLAYER_HEIGHT = 180.0f;
// The boxes of a checkpoint and of an upgrade pickup about their places.
inline constexpr float PICKUP_WIDTH = 133.0f;
inline constexpr float PICKUP_HEIGHT = 180.0f;
// The box of the prop that holds the boots.
inline constexpr float GRUMM_SIZE = 100.0f;
inline constexpr float HALF_WIDTH = PLAYER_WIDTH * 0.5f;
inline constexpr float HALF_HEIGHT = PLAYER_HEIGHT * 0.5f;
inline constexpr float FOOT_OFFSET = 0.35f * PLAYER_WIDTH;
inline constexpr float SIDE_OFFSET = 0.4f * PLAYER_HEIGHT;
// A save needs the contact within this share of the box width of the player's centre.
inline constexpr float CHECKPOINT_REACH = 0.15f * PLAYER_WIDTH;
// The saved checkpoint is not touched again within this distance.
inline constexpr float CHECKPOINT_GUARD = 250.0f;
inline constexpr float CHECKPOINT_BOUNCE = 2000.0f;
inline constexpr float KNIGHT_BOUNCE_X = 500.0f;
inline constexpr float KNIGHT_BOUNCE_Y = 1500.0f;
// The longest fall before the player dies, and the extra drop past the death line that makes its box inert.
inline constexpr float MAX_AIR_TIME = 5.0f;
inline constexpr float DEATH_LINE_SLACK = 20.0f;

struct Rect
{
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    static Rect Centred(float aX, float aY, float aWidth, float aHeight)
    {
        return {aX - aWidth * 0.5f, aY - aHeight * 0.5f, aX + aWidth * 0.5f, aY + aHeight * 0.5f};
    }
    bool Overlaps(const Rect& aOther) const
    {
        return minX <= aOther.maxX && aOther.minX <= maxX && minY <= aOther.maxY && aOther.minY <= maxY;
    }
    Rect Grown(float aBy) const { return {minX - aBy, minY - aBy, maxX + aBy, maxY + aBy}; }
    float CentreX() const { return (minX + maxX) * 0.5f; }
    float CentreY() const { return (minY + maxY) * 0.5f; }
};

inline Rect PlayerBox(float aX, float aY)
{
    return Rect::Centred(aX, aY, PLAYER_WIDTH, PLAYER_HEIGHT);
}

// The movement numbers of the player's definition.
struct Tuning
{
    float moveSpeed = 380.0f;
    float gravity = -3500.0f;
    float maxGravity = -2400.0f;
    float minAngle = 55.0f;
    float maxAngle = 75.0f;
    float minForce = 800.0f;
    float maxForce = 2200.0f;
    float maxHold = 0.75f;
    float diagonal = 1.0f;
    float deathDistance = 900.0f;
    // Where the story sequences put the player: the heights the boots and knight triggers correct a landing to,
    // and the x the sword and knight sequences walk to. The sword sequence walks to the sword at swordFindX, then
    // back towards swordWalkTargetX for as long as its walk-back clip plays (swordWalkBackEntries entries).
    float bootsLandingY = -9609.0f;
    float knightLandingY = -23310.0f;
    float swordFindX = -760.0f;
    float swordWalkTargetX = 400.0f;
    int swordWalkBackEntries = 18;
    float knightWalkTargetX = 300.0f;
};

// The story's clips run at 24 frames per second and advance one entry per whole number of fixed steps that
// reaches 1/24 s (3 at 1/64 s): how long one entry lasts on the plan's clock.
constexpr float ClipEntrySeconds()
{
    float entry = FRAME_STEP;
    while (entry < 1.0f / 24.0f)
    {
        entry += FRAME_STEP;
    }
    return entry;
}
inline constexpr float CLIP_ENTRY = ClipEntrySeconds();

// Where the sword sequence's walk back ends: there it jumps straight up, lands and hands back the controls.
float SwordSequenceEndX(const Tuning& aTuning);

// What the player meets: the level's boxes (slabs and walls), the checkpoints and the knight that bounce it,
// and the story triggers that take the controls.
struct World
{
    std::vector<Rect> solids;
    std::vector<Rect> checkpoints;
    std::vector<Rect> knights;
    struct Trigger
    {
        Rect box;
        std::string event;
    };
    std::vector<Trigger> triggers;
};

// One move of the route: walk in a direction (off the edge that lies that way), or stand at a spot and jump
// after holding the button for a number of frames (with a direction, or straight up for 0).
struct Move
{
    int direction = 0;
    bool jump = false;
    int chargeFrames = 0;
};

struct Sample
{
    float time = 0.0f;
    Rect box;
    bool grounded = false;
};

struct Outcome
{
    enum class Kind
    {
        Landed,    // standing on a slab again
        Triggered, // a story trigger took over (event names which)
        Failed     // why says what went wrong
    };
    Kind kind = Kind::Failed;
    float x = 0.0f;
    float y = 0.0f;
    int solid = -1;      // the slab landed on
    int checkpoint = -1; // the checkpoint saved at on the way
    bool knightBounce = false;
    std::string event;
    std::string why;
    float takeOffY = 0.0f;
    std::vector<Sample> samples; // the player's box in every frame of the move
};

// The state carried from move to move: checkpoints broken so far and the last save point.
struct RouteState
{
    std::vector<bool> brokenCheckpoints;
    std::vector<bool> usedTriggers; // a story trigger starts its sequence once and is gone
    float saveX = 0.0f;
    float saveY = 0.0f;
};

// Runs one move of a player standing at (aX, aY) (its centre, on a slab top + HALF_HEIGHT), or falling from there
// when aAirborne, until it stands again, a trigger fires or the move fails.
Outcome Simulate(const World& aWorld, const Tuning& aTuning, RouteState& aState, float aX, float aY,
                 const Move& aMove, bool aAirborne = false);

// The charge of a jump held for a number of frames, and its launch speed.
float ChargeOf(const Tuning& aTuning, int aFrames);
void LaunchVelocity(const Tuning& aTuning, int aDirection, int aFrames, float& aVx, float& aVy);
} // namespace LevelGen
