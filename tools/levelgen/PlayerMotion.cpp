// The frame model of the player's movement; see PlayerMotion.h.
#include "PlayerMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace LevelGen
{
namespace
{
// Degrees to radians as the player's single-precision constant.
constexpr float DEGREES_TO_RADIANS = 0.01745329f;
// A floor counts as stood on when its top is this far below the centre.
constexpr float FLOOR_REACH = 0.55f * PLAYER_HEIGHT;
// A wall counts as touched when its face is this share of the box width from the centre.
constexpr float WALL_REACH = 0.55f * PLAYER_WIDTH;
// The longest a move may take before the plan gives up on it.
constexpr float MOVE_LIMIT = 12.0f;

std::string Where(float aX, float aY)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.1f, %.1f)", aX, aY);
    return text;
}

bool RayRowInside(const Rect& aBox, float aY)
{
    return aY >= aBox.minY && aY <= aBox.maxY;
}

// The slab a standing player's foot rays rest on, or -1.
int Support(const World& aWorld, float aX, float aY)
{
    const float feet = aY - HALF_HEIGHT;
    for (size_t i = 0; i < aWorld.solids.size(); ++i)
    {
        const Rect& box = aWorld.solids[i];
        const float above = feet - box.maxY;
        if (above < -1.0f || above >= FLOOR_REACH - HALF_HEIGHT)
        {
            continue;
        }
        for (const float foot : {aX - FOOT_OFFSET, aX + FOOT_OFFSET})
        {
            if (foot >= box.minX && foot <= box.maxX)
            {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// The slab whose face the side rays touch (the player's wall contact), ignoring the slab stood on.
int WallContact(const World& aWorld, float aX, float aY, int aIgnore)
{
    for (size_t i = 0; i < aWorld.solids.size(); ++i)
    {
        if (static_cast<int>(i) == aIgnore)
        {
            continue;
        }
        const Rect& box = aWorld.solids[i];
        if (!RayRowInside(box, aY - SIDE_OFFSET) && !RayRowInside(box, aY + SIDE_OFFSET))
        {
            continue;
        }
        const bool inside = aX >= box.minX && aX <= box.maxX;
        const bool leftFace = aX > box.maxX && aX - box.maxX < WALL_REACH;
        const bool rightFace = aX < box.minX && box.minX - aX < WALL_REACH;
        if (inside || leftFace || rightFace)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The slab top the falling player's down rays stop on this frame, or -1.
int Landing(const World& aWorld, float aX, float aY, float& aTop)
{
    int best = -1;
    for (size_t i = 0; i < aWorld.solids.size(); ++i)
    {
        const Rect& box = aWorld.solids[i];
        const bool under = (aX - FOOT_OFFSET >= box.minX && aX - FOOT_OFFSET <= box.maxX) ||
                           (aX + FOOT_OFFSET >= box.minX && aX + FOOT_OFFSET <= box.maxX);
        if (!under || box.minY > aY)
        {
            continue;
        }
        // The down rays stand the player on a top within reach below its centre: a top above the feet lifts it
        // onto the top, one a little below the feet still counts as standing (the player then stays where it is).
        const float hit = std::min(box.maxY, aY);
        if (hit > aY - FLOOR_REACH && (best < 0 || hit > aTop))
        {
            best = static_cast<int>(i);
            aTop = hit;
        }
    }
    return best;
}

// A slab just above the head, as the up rays find it while the player rises.
bool Ceiling(const World& aWorld, float aX, float aY)
{
    for (const Rect& box : aWorld.solids)
    {
        const bool over = (aX - FOOT_OFFSET >= box.minX && aX - FOOT_OFFSET <= box.maxX) ||
                          (aX + FOOT_OFFSET >= box.minX && aX + FOOT_OFFSET <= box.maxX);
        if (over && box.minY >= aY && box.minY - aY < 0.55f * PLAYER_HEIGHT)
        {
            return true;
        }
    }
    return false;
}

int TriggerAt(const World& aWorld, const RouteState& aState, const Rect& aBox)
{
    for (size_t i = 0; i < aWorld.triggers.size(); ++i)
    {
        if (!aState.usedTriggers[i] && aWorld.triggers[i].box.Overlaps(aBox))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A checkpoint that the player's side rays reach closely enough to save at.
int CheckpointReached(const World& aWorld, const RouteState& aState, float aX, float aY)
{
    const float dx = aX - aState.saveX;
    const float dy = aY - aState.saveY;
    if (std::sqrt(dx * dx + dy * dy) < CHECKPOINT_GUARD)
    {
        return -1;
    }
    for (size_t i = 0; i < aWorld.checkpoints.size(); ++i)
    {
        if (i < aState.brokenCheckpoints.size() && aState.brokenCheckpoints[i])
        {
            continue;
        }
        const Rect& box = aWorld.checkpoints[i];
        if (!RayRowInside(box, aY - SIDE_OFFSET) && !RayRowInside(box, aY + SIDE_OFFSET))
        {
            continue;
        }
        const float contact = std::clamp(aX, box.minX, box.maxX);
        if (std::fabs(contact - aX) < CHECKPOINT_REACH)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}
} // namespace

float SwordSequenceEndX(const Tuning& aTuning)
{
    const float back = aTuning.moveSpeed * static_cast<float>(aTuning.swordWalkBackEntries) * CLIP_ENTRY;
    const float way = aTuning.swordWalkTargetX - aTuning.swordFindX;
    return aTuning.swordFindX + std::copysign(std::min(back, std::fabs(way)), way);
}

float ChargeOf(const Tuning& aTuning, int aFrames)
{
    return static_cast<float>(aFrames) * FRAME_STEP / aTuning.maxHold;
}

void LaunchVelocity(const Tuning& aTuning, int aDirection, int aFrames, float& aVx, float& aVy)
{
    const float charge = ChargeOf(aTuning, aFrames);
    const float force = std::lerp(aTuning.minForce, aTuning.maxForce, charge);
    if (aDirection == 0)
    {
        aVx = 0.0f;
        aVy = force;
        return;
    }
    const float angle = std::lerp(aTuning.minAngle, aTuning.maxAngle, charge) * DEGREES_TO_RADIANS;
    aVx = std::cos(angle) * static_cast<float>(aDirection) * force * aTuning.diagonal;
    aVy = std::sin(angle) * force * aTuning.diagonal;
}

Outcome Simulate(const World& aWorld, const Tuning& aTuning, RouteState& aState, float aX, float aY,
                 const Move& aMove, bool aAirborne)
{
    Outcome out;
    if (aState.brokenCheckpoints.size() < aWorld.checkpoints.size())
    {
        aState.brokenCheckpoints.resize(aWorld.checkpoints.size(), false);
    }
    if (aState.usedTriggers.size() < aWorld.triggers.size())
    {
        aState.usedTriggers.resize(aWorld.triggers.size(), false);
    }
    float x = aX;
    float y = aY;
    float vx = 0.0f;
    float vy = 0.0f;
    float airTime = 0.0f;
    float fallSpeed = 0.0f;
    bool grounded = !aAirborne;
    bool knightDone = false;
    int standingOn = grounded ? Support(aWorld, x, y) : -1;
    out.takeOffY = y;
    if (grounded && standingOn < 0)
    {
        out.why = "starts at " + Where(x, y) + " with no slab under its feet";
        return out;
    }
    auto fail = [&](const std::string& aWhy) {
        out.kind = Outcome::Kind::Failed;
        out.x = x;
        out.y = y;
        out.why = aWhy + " at " + Where(x, y);
        return out;
    };

    const int frames = static_cast<int>(MOVE_LIMIT / FRAME_STEP);
    int charged = -1; // frames held so far; -1 before the press
    for (int frame = 1; frame <= frames; ++frame)
    {
        const float t = static_cast<float>(frame) * FRAME_STEP;
        bool released = false;
        if (grounded)
        {
            airTime = 0.0f;
            fallSpeed = 0.0f;
            vy = 0.0f;
            if (!aMove.jump)
            {
                vx = static_cast<float>(aMove.direction) * aTuning.moveSpeed;
            }
            else if (charged < 0)
            {
                charged = 0;
                vx = 0.0f;
            }
            else
            {
                ++charged;
                const bool full = static_cast<float>(charged) * FRAME_STEP >= aTuning.maxHold;
                if (charged >= aMove.chargeFrames || full)
                {
                    LaunchVelocity(aTuning, aMove.direction, charged, vx, vy);
                    released = true;
                }
            }
        }
        else
        {
            airTime += FRAME_STEP;
            fallSpeed = std::max(airTime * aTuning.gravity, aTuning.maxGravity);
        }

        // The player's box rides on its drawn sprite, which takes the new position only when it is drawn: the
        // story triggers and the knight meet the box where the last frame left it.
        const Rect drawn = PlayerBox(x, y);
        x += FRAME_STEP * vx;
        y += FRAME_STEP * fallSpeed + FRAME_STEP * vy;

        const Rect box = PlayerBox(x, y);
        if (const int trigger = TriggerAt(aWorld, aState, drawn); trigger >= 0)
        {
            // Everything the box touches in that frame has seen the player and is spent.
            for (size_t i = 0; i < aWorld.triggers.size(); ++i)
            {
                aState.usedTriggers[i] = aState.usedTriggers[i] || aWorld.triggers[i].box.Overlaps(drawn);
            }
            out.samples.push_back({t, box, grounded});
            out.kind = Outcome::Kind::Triggered;
            out.event = aWorld.triggers[static_cast<size_t>(trigger)].event;
            out.x = x;
            out.y = y;
            return out;
        }

        if (grounded && !released)
        {
            if (WallContact(aWorld, x, y, standingOn) >= 0)
            {
                return fail("walks into a wall");
            }
            standingOn = Support(aWorld, x, y);
            if (standingOn < 0)
            {
                grounded = false;
                out.takeOffY = y;
            }
            out.samples.push_back({t, box, true});
            continue;
        }
        if (released)
        {
            grounded = false;
            standingOn = -1;
            out.takeOffY = y;
        }

        if (!knightDone)
        {
            for (const Rect& knight : aWorld.knights)
            {
                if (knight.Overlaps(drawn))
                {
                    vx = KNIGHT_BOUNCE_X;
                    vy = KNIGHT_BOUNCE_Y;
                    airTime = 0.0f;
                    fallSpeed = 0.0f;
                    knightDone = true;
                    out.knightBounce = true;
                    break;
                }
            }
        }

        float top = 0.0f;
        const bool descending = vy + fallSpeed <= 0.0f;
        if (const int landed = descending ? Landing(aWorld, x, y, top) : -1; landed >= 0)
        {
            if (top >= y)
            {
                return fail("ends inside a slab");
            }
            y = std::max(y, top + HALF_HEIGHT);
            out.samples.push_back({t, PlayerBox(x, y), true});
            if (WallContact(aWorld, x, y, landed) >= 0)
            {
                return fail("lands against a wall");
            }
            if (y < out.takeOffY - aTuning.deathDistance)
            {
                return fail("lands below the death line");
            }
            out.kind = Outcome::Kind::Landed;
            out.solid = landed;
            out.x = x;
            out.y = y;
            return out;
        }
        out.samples.push_back({t, box, false});
        if (WallContact(aWorld, x, y, -1) >= 0)
        {
            return fail(descending ? "touches a wall in the air" : "touches a wall or a ceiling on the way up");
        }
        if (!descending && Ceiling(aWorld, x, y))
        {
            return fail("bumps into a ceiling");
        }
        for (const Rect& solid : aWorld.solids)
        {
            if (x > solid.minX && x < solid.maxX && y > solid.minY && y < solid.maxY)
            {
                return fail("passes through a slab");
            }
        }
        if (const int checkpoint = CheckpointReached(aWorld, aState, x, y); checkpoint >= 0)
        {
            aState.brokenCheckpoints[static_cast<size_t>(checkpoint)] = true;
            if (y < aState.saveY)
            {
                aState.saveX = x;
                aState.saveY = y;
            }
            out.checkpoint = checkpoint;
            vx = 0.0f;
            vy = CHECKPOINT_BOUNCE;
            airTime = 0.0f;
            fallSpeed = 0.0f;
        }
        if (y < out.takeOffY - (aTuning.deathDistance + DEATH_LINE_SLACK))
        {
            return fail("falls past the death line");
        }
        if (airTime > MAX_AIR_TIME)
        {
            return fail("stays in the air too long");
        }
    }
    return fail("never comes to rest");
}
} // namespace LevelGen
