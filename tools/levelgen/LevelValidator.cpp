// The level's rules; see LevelValidator.h.
#include "LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace LevelGen
{
namespace
{
// An open floor end keeps this much room past a planned landing (the replay may start a few units off).
constexpr float LANDING_MARGIN = 100.0f;
// A landing stays this far above the death line.
constexpr float DEATH_LINE_MARGIN = 50.0f;
// Between two floors that overlap sideways: the player and some air must fit between them.
constexpr float HEADROOM = PLAYER_HEIGHT + 10.0f;
// A checkpoint's box keeps this much room above the floor under it, so a standing player never overlaps it.
constexpr float CHECKPOINT_FLOOR_GAP = 200.0f;
// Hazards keep this far from where the player lands.
constexpr float HAZARD_LANDING_GAP = 60.0f;
// The spitter: charge (15 entries) and the release at position 11 of the spit, at 24 frames per second.
constexpr float SPIT_DELAY = 15.0f / 24.0f + 11.0f / 24.0f;
constexpr float PROJECTILE_SIZE = 100.0f;
constexpr float PROJECTILE_WATCH = 4.0f;
// The gate stops sliding only once its top sprite is this low.
constexpr float GATE_STOP_Y = -24208.791f;

std::string At(const char* aFormat, double aA, double aB = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof(text), aFormat, aA, aB);
    return text;
}

const SceneItem* FindItem(const Layout& aLayout, const std::string& aType)
{
    for (const SceneItem& item : aLayout.items)
    {
        if (item.type == aType)
        {
            return &item;
        }
    }
    return nullptr;
}

float SpriteHeight(const SceneItem& aItem, const std::string& aName)
{
    for (const auto& property : aItem.properties)
    {
        if (property.value("name", "") == aName && property.value("type", "") == "Sprite")
        {
            return property["value"]["size"][1].get<float>();
        }
    }
    return 0.0f;
}

struct TimedBox
{
    float time;
    Rect box;
};

// The player's box through the whole route on one clock, standing phases included.
std::vector<TimedBox> RouteTimeline(const Layout& aLayout)
{
    std::vector<TimedBox> timeline;
    for (const PlannedStep& step : aLayout.steps)
    {
        const float low = std::min(step.walkToX, step.startX) - HALF_WIDTH;
        const float high = std::max(step.walkToX, step.startX) + HALF_WIDTH;
        const Rect standing{low, step.startY - HALF_HEIGHT, high, step.startY + HALF_HEIGHT};
        for (float t = step.startTime - 1.0f; t < step.startTime; t += FRAME_STEP)
        {
            timeline.push_back({t, standing});
        }
        for (const Sample& sample : step.outcome.samples)
        {
            timeline.push_back({step.startTime + sample.time, sample.box});
        }
    }
    return timeline;
}

void CheckReplay(const Layout& aLayout, std::vector<std::string>& aErrors)
{
    const World world = aLayout.MakeWorld();
    RouteState state;
    if (!aLayout.steps.empty())
    {
        state.saveX = aLayout.steps.front().startX;
        state.saveY = aLayout.steps.front().startY;
    }
    for (const PlannedStep& step : aLayout.steps)
    {
        const Outcome outcome = Simulate(world, aLayout.tuning, state, step.startX, step.startY, step.move);
        if (!step.event.empty())
        {
            if (outcome.kind != Outcome::Kind::Triggered || outcome.event != step.event)
            {
                aErrors.push_back(step.label + ": replayed in the finished level it misses the \"" + step.event +
                                  "\" trigger" + (outcome.why.empty() ? "" : " (" + outcome.why + ")"));
            }
            continue;
        }
        if (outcome.kind != Outcome::Kind::Landed || outcome.solid != step.platform ||
            std::fabs(outcome.x - step.endX) > 0.5f || std::fabs(outcome.y - step.endY) > 0.5f)
        {
            aErrors.push_back(step.label + ": replayed in the finished level it does not land as planned" +
                              (outcome.why.empty() ? At(" (lands at %.1f, %.1f)", outcome.x, outcome.y)
                                                   : " (" + outcome.why + ")"));
            continue;
        }
        if (outcome.y < outcome.takeOffY - (aLayout.tuning.deathDistance - DEATH_LINE_MARGIN))
        {
            aErrors.push_back(step.label + At(": drops %.0f, too near the death line of %.0f",
                                              outcome.takeOffY - outcome.y, aLayout.tuning.deathDistance));
        }
        const Platform& floor = aLayout.platforms[static_cast<size_t>(step.platform)];
        const bool leftOpen = floor.left > aLayout.innerLeft() + 0.5f;
        const bool rightOpen = floor.right < aLayout.innerRight() - 0.5f;
        if ((leftOpen && outcome.x - floor.left < LANDING_MARGIN) ||
            (rightOpen && floor.right - outcome.x < LANDING_MARGIN))
        {
            aErrors.push_back(step.label + At(": lands at x %.1f, within %.0f of an open floor end",
                                              outcome.x, LANDING_MARGIN));
        }
        if (outcome.checkpoint >= 0)
        {
            const CheckpointItem& checkpoint = aLayout.checkpoints[static_cast<size_t>(outcome.checkpoint)];
            if (checkpoint.step != step.index)
            {
                aErrors.push_back(step.label + ": saves at a checkpoint placed for another move");
            }
        }
    }
}

void CheckFloors(const Layout& aLayout, std::vector<std::string>& aErrors)
{
    for (size_t i = 0; i < aLayout.platforms.size(); ++i)
    {
        const Platform& a = aLayout.platforms[i];
        if (a.right - a.left < PLAYER_WIDTH)
        {
            aErrors.push_back(At("floor %.0f at top %.0f is narrower than the player", double(i), a.top));
        }
        if (a.left < aLayout.innerLeft() - 0.5f || a.right > aLayout.innerRight() + 0.5f)
        {
            aErrors.push_back(At("floor %.0f at top %.0f reaches into a side wall", double(i), a.top));
        }
        for (size_t j = i + 1; j < aLayout.platforms.size(); ++j)
        {
            const Platform& b = aLayout.platforms[j];
            const bool sideBySide = a.left < b.right + PLAYER_WIDTH && b.left < a.right + PLAYER_WIDTH;
            const float gap = std::fabs(a.top - b.top) - SLAB_THICKNESS;
            if (sideBySide && a.top != b.top && gap < HEADROOM)
            {
                aErrors.push_back(At("floors at tops %.0f and %.0f leave no headroom between them", a.top, b.top));
            }
            if (a.top == b.top && a.left < b.right && b.left < a.right)
            {
                aErrors.push_back(At("two floors overlap at top %.0f (x %.0f)", a.top, a.left));
            }
        }
    }
    for (const Rect& wall : aLayout.walls)
    {
        if (std::fabs((wall.maxY - wall.minY) - WALL_SEGMENT_HEIGHT) > 0.01f)
        {
            aErrors.push_back(At("a wall segment at %.0f is not %.0f tall", wall.minY, WALL_SEGMENT_HEIGHT));
        }
    }
}

void CheckHazards(const Layout& aLayout, std::vector<std::string>& aErrors)
{
    std::vector<Rect> path;
    std::vector<Rect> landings;
    for (const PlannedStep& step : aLayout.steps)
    {
        for (const Sample& sample : step.outcome.samples)
        {
            path.push_back(sample.box);
        }
        landings.push_back(PlayerBox(step.endX, step.endY).Grown(HAZARD_LANDING_GAP));
        landings.push_back(PlayerBox(step.startX, step.startY).Grown(HAZARD_LANDING_GAP));
    }
    const World world = aLayout.MakeWorld();
    for (const SpikeItem& spikes : aLayout.spikes)
    {
        const Rect box = spikes.Box();
        if (spikes.width > 250.0f)
        {
            aErrors.push_back(At("spikes at x %.0f are wider than one jump clears (%.0f)", spikes.x, spikes.width));
        }
        for (const Rect& sample : path)
        {
            if (sample.Overlaps(box))
            {
                aErrors.push_back(At("spikes at (%.0f, %.0f) lie on the planned path", spikes.x, spikes.top));
                break;
            }
        }
        for (const Rect& landing : landings)
        {
            if (landing.Overlaps(box))
            {
                aErrors.push_back(At("spikes at (%.0f, %.0f) lie in a landing zone", spikes.x, spikes.top));
                break;
            }
        }
    }
    for (const FlyerItem& flyer : aLayout.flyers)
    {
        const Rect envelope = flyer.Envelope();
        if (envelope.minX < aLayout.innerLeft() || envelope.maxX > aLayout.innerRight())
        {
            aErrors.push_back(At("the flyer at (%.0f, %.0f) patrols beyond the side walls", flyer.x, flyer.y));
        }
        for (const Rect& solid : world.solids)
        {
            if (solid.Overlaps(envelope))
            {
                aErrors.push_back(At("the flyer at (%.0f, %.0f) patrols through the level", flyer.x, flyer.y));
                break;
            }
        }
        for (const Rect& sample : path)
        {
            if (sample.Overlaps(envelope))
            {
                aErrors.push_back(At("the flyer at (%.0f, %.0f) patrols across the planned path", flyer.x, flyer.y));
                break;
            }
        }
        for (const Rect& landing : landings)
        {
            if (landing.Overlaps(envelope))
            {
                aErrors.push_back(At("the flyer at (%.0f, %.0f) patrols over a landing zone", flyer.x, flyer.y));
                break;
            }
        }
    }

    // A spitter sees the player, charges and spits; its shot must miss the player's planned timeline.
    const std::vector<TimedBox> timeline = RouteTimeline(aLayout);
    for (const SpitterItem& spitter : aLayout.spitters)
    {
        const Rect vicinity = spitter.Vicinity();
        const float direction = spitter.right ? 1.0f : -1.0f;
        for (size_t i = 0; i < timeline.size(); ++i)
        {
            if (!timeline[i].box.Overlaps(vicinity))
            {
                continue;
            }
            const float release = timeline[i].time + SPIT_DELAY;
            bool hit = false;
            for (size_t k = i; k < timeline.size() && timeline[k].time < release + PROJECTILE_WATCH; ++k)
            {
                if (timeline[k].time < release)
                {
                    continue;
                }
                const float x = spitter.x + direction * spitter.speed * (timeline[k].time - release);
                const Rect shot = Rect::Centred(x, spitter.y, PROJECTILE_SIZE, PROJECTILE_SIZE);
                if (std::any_of(world.solids.begin(), world.solids.end(),
                                [&](const Rect& aSolid) { return aSolid.Overlaps(shot); }))
                {
                    break;
                }
                if (shot.Overlaps(timeline[k].box))
                {
                    hit = true;
                    break;
                }
            }
            if (hit)
            {
                aErrors.push_back(At("the spitter at (%.0f, %.0f) shoots the player on the planned path",
                                     spitter.x, spitter.y));
            }
            break;
        }
    }
}

void CheckCheckpoints(const Layout& aLayout, std::vector<std::string>& aErrors)
{
    std::map<int, int> levels;
    const World world = aLayout.MakeWorld();
    for (const CheckpointItem& checkpoint : aLayout.checkpoints)
    {
        if (checkpoint.levelPosition != 0)
        {
            ++levels[checkpoint.levelPosition];
        }
        if (checkpoint.levelPosition == 1 && !checkpoint.hardcore)
        {
            aErrors.push_back("the level-1 checkpoint must be a hardcore checkpoint (a hardcore respawn starts there)");
        }
        if (checkpoint.step < 0 || checkpoint.step >= static_cast<int>(aLayout.steps.size()))
        {
            aErrors.push_back(At("the checkpoint at (%.0f, %.0f) belongs to no move", checkpoint.x, checkpoint.y));
            continue;
        }
        const PlannedStep& step = aLayout.steps[static_cast<size_t>(checkpoint.step)];
        if (step.outcome.checkpoint < 0 ||
            &aLayout.checkpoints[static_cast<size_t>(step.outcome.checkpoint)] != &checkpoint)
        {
            aErrors.push_back(step.label + At(": the checkpoint at (%.0f, %.0f) is not on its fall line",
                                              checkpoint.x, checkpoint.y));
        }
        if (step.platform >= 0)
        {
            const Platform& floor = aLayout.platforms[static_cast<size_t>(step.platform)];
            if (checkpoint.Box().minY < floor.top + CHECKPOINT_FLOOR_GAP)
            {
                aErrors.push_back(step.label + At(": the checkpoint at (%.0f, %.0f) hangs too low over its floor",
                                                  checkpoint.x, checkpoint.y));
            }
        }
        if (checkpoint.levelPosition > 0)
        {
            // A level start drops the player 250 above the checkpoint; it must land safely.
            RouteState state;
            state.saveX = checkpoint.x;
            state.saveY = checkpoint.y + 250.0f;
            const Outcome drop =
                Simulate(world, aLayout.tuning, state, checkpoint.x, checkpoint.y + 250.0f, Move{}, true);
            if (drop.kind != Outcome::Kind::Landed)
            {
                aErrors.push_back(At("a start at level %.0f does not land safely: ", checkpoint.levelPosition) +
                                  drop.why);
            }
        }
    }
    for (int level = 1; level <= 3; ++level)
    {
        if (levels[level] != 1)
        {
            aErrors.push_back(At("level position %.0f is published by %.0f checkpoints (one expected)", level,
                                 levels[level]));
        }
    }
}

void CheckStory(const Layout& aLayout, std::vector<std::string>& aErrors)
{
    // The order the story needs: sword, boots, knight bounce, gate, then the credits trigger.
    std::vector<std::string> order;
    for (const PlannedStep& step : aLayout.steps)
    {
        if (!step.event.empty())
        {
            order.push_back(step.event);
        }
        if (step.outcome.knightBounce)
        {
            order.push_back("knight bounce");
        }
    }
    const std::vector<std::string> expected = {"sword", "boots", "knight bounce", "knight", "credits"};
    if (order != expected)
    {
        std::string got;
        for (const std::string& event : order)
        {
            got += (got.empty() ? "" : ", ") + event;
        }
        aErrors.push_back("the story runs out of order: " + got);
    }
    if (const SceneItem* gate = FindItem(aLayout, "Gate"))
    {
        if (gate->y - SpriteHeight(*gate, "SpriteGate") >= GATE_STOP_Y)
        {
            aErrors.push_back("the gate's slide target lies above the height where it stops: it would slide for ever");
        }
    }
    else
    {
        aErrors.push_back("the level has no gate");
    }
    const std::set<std::string> known(aLayout.npcIds.begin(), aLayout.npcIds.end());
    for (const SceneItem& item : aLayout.items)
    {
        if (item.type != "NPCLoader")
        {
            continue;
        }
        for (const auto& property : item.properties)
        {
            if (property.value("name", "") == "id" && !known.count(property["value"].get<std::string>()))
            {
                aErrors.push_back("an NPC names the id \"" + property["value"].get<std::string>() +
                                  "\" that NPCS.json does not hold");
            }
        }
    }
}
} // namespace

std::vector<std::string> ValidateLayout(const Layout& aLayout)
{
    std::vector<std::string> errors;
    CheckReplay(aLayout, errors);
    CheckFloors(aLayout, errors);
    CheckHazards(aLayout, errors);
    CheckCheckpoints(aLayout, errors);
    CheckStory(aLayout, errors);
    return errors;
}
} // namespace LevelGen
