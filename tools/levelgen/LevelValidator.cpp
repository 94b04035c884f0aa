// The level's rules; see LevelValidator.h.
#include "LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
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
// The spitter's clips: the charge (15 entries), the release at entry 11 of the spit, and the whole cycle of
// charge, spit (18) and rest (24) before it may charge again.
constexpr float SPIT_DELAY = (15.0f + 11.0f) * CLIP_ENTRY;
// The release lies inside this cycle: the shot leaves 26 entries after the charge starts, and the
// remaining 31 of the 57 pass before the next charge may begin.
constexpr float SPIT_CYCLE = (15.0f + 18.0f + 24.0f) * CLIP_ENTRY;
// Side of the square that stands for a shot, centred on its position.
constexpr float PROJECTILE_SIZE = 100.0f;
// A shot that meets nothing is spent this far from its spitter.
constexpr float PROJECTILE_RANGE = 5000.0f;
// The sword sequence's straight jump at its walk target rises this high above the floor.
constexpr float SWORD_JUMP_CLEARANCE = 900.0f;
// The boots and knight triggers, touched in the air, set the player down at their sequence's height in one
// frame: they must be touched within this height of it, or she visibly jumps there.
constexpr float LANDING_CORRECTION_LIMIT = 50.0f;
// The gate stops sliding only once its top sprite is this low.
constexpr float GATE_STOP_Y = -24208.791f;

// Formats up to two numbers into a message. Both arrive as doubles, so a format may hold only
// floating-point conversions such as %.0f, even for indices and level numbers; a format with one
// conversion simply ignores aB. Text past 159 characters is cut off, not overrun.
std::string At(const char* aFormat, double aA, double aB = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof(text), aFormat, aA, aB);
    return text;
}

// Returns the first item of the type, or null when there is none. The pointer leads into
// aLayout.items, so it is good only while that vector stays unchanged.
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

// Reads the second entry of the sprite's size from the item's own properties. A matching property
// must carry a value with a size array; without a matching property the height counts as 0.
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

// One moment of the route: the box the player may fill at that time on the route's clock.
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
        // The standing box covers the whole stretch between the walk's target and the take-off, so
        // it holds wherever she is on it. With walkToX 300 and startX 500 it reaches from 300 -
        // HALF_WIDTH to 500 + HALF_WIDTH.
        const float low = std::min(step.walkToX, step.startX) - HALF_WIDTH;
        const float high = std::max(step.walkToX, step.startX) + HALF_WIDTH;
        const Rect standing{low, step.startY - HALF_HEIGHT, high, step.startY + HALF_HEIGHT};
        // The last second before the take-off is filled with the standing box at frame steps, so a
        // shot that crosses the floor while she waits or walks is met too.
        for (float t = step.startTime - 1.0f; t < step.startTime; t += FRAME_STEP)
        {
            timeline.push_back({t, standing});
        }
        for (const Sample& sample : step.outcome.samples)
        {
            // Sample times count from the step's own start; adding startTime puts them on the
            // shared clock that the spitters are timed against.
            timeline.push_back({step.startTime + sample.time, sample.box});
        }
    }
    return timeline;
}

// Plays the planned moves again, in route order, against the finished world, and compares the
// results with what the plan recorded. A floor, wall or checkpoint added after a move was planned
// can change its outcome, and that shows up here.
void CheckReplay(const Layout& aLayout, std::vector<std::string>& aErrors)
{
    const World world = aLayout.MakeWorld();
    RouteState state;
    if (!aLayout.steps.empty())
    {
        // The first save is the start of the route itself. The same state is then handed to every
        // replay, so the steps must stay in route order.
        state.saveX = aLayout.steps.front().startX;
        state.saveY = aLayout.steps.front().startY;
    }
    for (const PlannedStep& step : aLayout.steps)
    {
        const Outcome outcome = Simulate(world, aLayout.tuning, state, step.startX, step.startY, step.move);
        // A step with an event ends at its trigger, not on a floor. It is judged by that trigger
        // alone, and both ways out of this block skip the landing rules below.
        if (!step.event.empty())
        {
            if (outcome.kind != Outcome::Kind::Triggered || outcome.event != step.event)
            {
                aErrors.push_back(step.label + ": replayed in the finished level it misses the \"" + step.event +
                                  "\" trigger" + (outcome.why.empty() ? "" : " (" + outcome.why + ")"));
                continue;
            }
            const bool boots = step.event == "boots";
            if (boots || step.event == "knight")
            {
                const float height = boots ? aLayout.tuning.bootsLandingY : aLayout.tuning.knightLandingY;
                // The distance counts upwards and downwards alike: with a landing height of 1000,
                // a touch at 1040 passes and one at 1060 is reported.
                if (std::fabs(outcome.y - height) > LANDING_CORRECTION_LIMIT)
                {
                    aErrors.push_back(step.label + ": the " + step.event +
                                      At(" trigger is touched at %.0f and sets the player down at %.0f in one frame",
                                         outcome.y, height));
                }
            }
            continue;
        }
        // A negative index means the plan saves nowhere on this move. Otherwise the replay must
        // pick up that very checkpoint; missing it or touching another one is the same error, and
        // the landing is then not looked at.
        if (step.outcome.checkpoint >= 0 && outcome.checkpoint != step.outcome.checkpoint)
        {
            const CheckpointItem& checkpoint = aLayout.checkpoints[static_cast<size_t>(step.outcome.checkpoint)];
            aErrors.push_back(step.label + At(": the checkpoint at (%.0f, %.0f) is not on its fall line",
                                              checkpoint.x, checkpoint.y));
            continue;
        }
        // The solid's index is compared directly with the platform's, so the world must number the
        // platforms as aLayout.platforms does. Half a unit of drift in x or y is accepted; a
        // landing on the right floor but farther off is still an error.
        if (outcome.kind != Outcome::Kind::Landed || outcome.solid != step.platform ||
            std::fabs(outcome.x - step.endX) > 0.5f || std::fabs(outcome.y - step.endY) > 0.5f)
        {
            aErrors.push_back(step.label + ": replayed in the finished level it does not land as planned" +
                              (outcome.why.empty() ? At(" (lands at %.1f, %.1f)", outcome.x, outcome.y)
                                                   : " (" + outcome.why + ")"));
            continue;
        }
        // The drop is measured from the take-off height of the replay. With a death distance of
        // 1000 the limit is 950, so a landing 960 below the take-off is reported although it is
        // still above the death line.
        if (outcome.y < outcome.takeOffY - (aLayout.tuning.deathDistance - DEATH_LINE_MARGIN))
        {
            aErrors.push_back(step.label + At(": drops %.0f, too near the death line of %.0f",
                                              outcome.takeOffY - outcome.y, aLayout.tuning.deathDistance));
        }
        const Platform& floor = aLayout.platforms[static_cast<size_t>(step.platform)];
        // An end that meets the side wall is closed, since the player cannot slide off there; only
        // open ends need the margin. The half unit absorbs rounding where a floor was fitted to
        // the wall.
        const bool leftOpen = floor.left > aLayout.innerLeft() + 0.5f;
        const bool rightOpen = floor.right < aLayout.innerRight() - 0.5f;
        // With an open left end at x 0, a landing at 80 is too close and one at 120 passes. Each
        // side counts only when it is open.
        if ((leftOpen && outcome.x - floor.left < LANDING_MARGIN) ||
            (rightOpen && floor.right - outcome.x < LANDING_MARGIN))
        {
            aErrors.push_back(step.label + At(": lands at x %.1f, within %.0f of an open floor end",
                                              outcome.x, LANDING_MARGIN));
        }
        if (outcome.checkpoint >= 0)
        {
            const CheckpointItem& checkpoint = aLayout.checkpoints[static_cast<size_t>(outcome.checkpoint)];
            // Catches the opposite case to the check above: the replay saves at a checkpoint that
            // belongs to another step, even where the plan expected no save at all.
            if (checkpoint.step != step.index)
            {
                aErrors.push_back(step.label + ": saves at a checkpoint placed for another move");
            }
        }
    }
}

// Checks the floors one by one and in pairs, then the wall segments. It looks only at the shapes,
// so it also finds bad spots that no planned move passes.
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
        // Starting after i compares each pair once and keeps a floor from being compared with
        // itself.
        for (size_t j = i + 1; j < aLayout.platforms.size(); ++j)
        {
            const Platform& b = aLayout.platforms[j];
            // Floors count as side by side even when a sideways gap parts them, as long as that
            // gap is narrower than the player: she could not pass through it, so she would still
            // need the headroom.
            const bool sideBySide = a.left < b.right + PLAYER_WIDTH && b.left < a.right + PLAYER_WIDTH;
            // The air between the lower floor's top and the upper slab's underside. It goes
            // negative when the two slabs cut into each other, which the headroom rule reports as
            // well.
            const float gap = std::fabs(a.top - b.top) - SLAB_THICKNESS;
            if (sideBySide && a.top != b.top && gap < HEADROOM)
            {
                aErrors.push_back(At("floors at tops %.0f and %.0f leave no headroom between them", a.top, b.top));
            }
            // Floors at one height need no headroom but must not share any width. The comparisons
            // are strict, so two floors that merely touch end to end are allowed.
            if (a.top == b.top && a.left < b.right && b.left < a.right)
            {
                aErrors.push_back(At("two floors overlap at top %.0f (x %.0f)", a.top, a.left));
            }
        }
    }
    for (const Rect& wall : aLayout.walls)
    {
        // The wall segments share one fixed height; a shorter or longer one is an error even if it
        // would close the side just as well.
        if (std::fabs((wall.maxY - wall.minY) - WALL_SEGMENT_HEIGHT) > 0.01f)
        {
            aErrors.push_back(At("a wall segment at %.0f is not %.0f tall", wall.minY, WALL_SEGMENT_HEIGHT));
        }
    }
}

// Tests the hazards against the planned movement: spikes and flyers as areas that must stay clear
// at all times, spitters against the clock, because a shot may cross the path as long as she is
// elsewhere at that moment.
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
        // Both ends of a move are kept clear, the take-off as well as the landing, because she
        // stands there between moves. The grown box holds hazards back even where no sample
        // touches them.
        landings.push_back(PlayerBox(step.endX, step.endY).Grown(HAZARD_LANDING_GAP));
        landings.push_back(PlayerBox(step.startX, step.startY).Grown(HAZARD_LANDING_GAP));
    }
    const World world = aLayout.MakeWorld();
    for (const SpikeItem& spikes : aLayout.spikes)
    {
        const Rect box = spikes.Box();
        // The width limit applies to one spike item by itself, whatever the planned moves do near
        // it.
        if (spikes.width > 250.0f)
        {
            aErrors.push_back(At("spikes at x %.0f are wider than one jump clears (%.0f)", spikes.x, spikes.width));
        }
        for (const Rect& sample : path)
        {
            if (sample.Overlaps(box))
            {
                aErrors.push_back(At("spikes at (%.0f, %.0f) lie on the planned path", spikes.x, spikes.top));
                // One hit is enough: stopping here gives one message per hazard instead of one for
                // each sample that touches it. The loops below stop for the same reason.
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
        // The envelope stands for the whole patrol, so the flyer's phase does not matter: where
        // the envelope is clear, no timing of the player's jump can bring the two together.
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

    // A spitter sees the player, charges and spits, rests and spits again while the player stays in sight; no
    // shot may meet the player's planned timeline.
    const std::vector<TimedBox> timeline = RouteTimeline(aLayout);
    // Steps through the route's clock once per spitter, with its charge, release and rest kept as
    // times. The moments must be in rising order for this to work.
    for (const SpitterItem& spitter : aLayout.spitters)
    {
        const Rect vicinity = spitter.Vicinity();
        const float direction = spitter.right ? 1.0f : -1.0f;
        // Far in the past, so the spitter is ready from the first moment, however early the
        // route's clock starts.
        float idleFrom = -1.0e9f;   // when the spitter is idle again
        float release = 1.0e9f;     // when the current shot leaves
        bool flying = false;
        bool hit = false;
        for (const TimedBox& moment : timeline)
        {
            const float t = moment.time;
            // A shot is marked as flying from the start of the charge, so until the release time
            // it exists but cannot hit anything.
            if (flying && t >= release)
            {
                // The position comes straight from the time since the release, so no error adds up
                // over frames: at speed 500, 0.2 seconds after the release, the shot is 100 units
                // from the spitter.
                const float x = spitter.x + direction * spitter.speed * (t - release);
                const Rect shot = Rect::Centred(x, spitter.y, PROJECTILE_SIZE, PROJECTILE_SIZE);
                if (shot.Overlaps(moment.box))
                {
                    hit = true;
                    break;
                }
                // The player is tested before the solids, so a shot that reaches her and a wall in
                // the same moment counts as a hit. A shot that is out of range or inside a solid
                // is spent.
                if (std::fabs(x - spitter.x) > PROJECTILE_RANGE ||
                    std::any_of(world.solids.begin(), world.solids.end(),
                                [&](const Rect& aSolid) { return aSolid.Overlaps(shot); }))
                {
                    flying = false;
                }
            }
            if (!flying && t >= idleFrom && moment.box.Overlaps(vicinity))
            {
                // Both times count from the start of the charge, not from the release. Seen at
                // time t, she is shot at 26 clip entries later, and the spitter cannot charge
                // again before entry 57.
                release = t + SPIT_DELAY;
                idleFrom = t + SPIT_CYCLE;
                flying = true;
            }
        }
        if (hit)
        {
            aErrors.push_back(At("the spitter at (%.0f, %.0f) shoots the player on the planned path", spitter.x,
                                 spitter.y));
        }
    }
}

// Checks where the checkpoints hang and that the level starts work. Positions are counted during
// the loop and judged after it, since only then is it known whether one is missing or doubled.
void CheckCheckpoints(const Layout& aLayout, std::vector<std::string>& aErrors)
{
    std::map<int, int> levels;
    const World world = aLayout.MakeWorld();
    for (const CheckpointItem& checkpoint : aLayout.checkpoints)
    {
        // Position 0 marks an ordinary checkpoint that is no level start, so it stays out of the
        // count.
        if (checkpoint.levelPosition != 0)
        {
            ++levels[checkpoint.levelPosition];
        }
        if (checkpoint.levelPosition == 1 && !checkpoint.hardcore)
        {
            aErrors.push_back("the level-1 checkpoint must be a hardcore checkpoint (a hardcore respawn starts there)");
        }
        // The step index is checked before it is used. A checkpoint without a move skips the
        // remaining checks, but its level position has already been counted.
        if (checkpoint.step < 0 || checkpoint.step >= static_cast<int>(aLayout.steps.size()))
        {
            aErrors.push_back(At("the checkpoint at (%.0f, %.0f) belongs to no move", checkpoint.x, checkpoint.y));
            continue;
        }
        const PlannedStep& step = aLayout.steps[static_cast<size_t>(checkpoint.step)];
        if (step.platform >= 0)
        {
            const Platform& floor = aLayout.platforms[static_cast<size_t>(step.platform)];
            // With the floor's top at 1000, the underside of the box must be at 1200 or higher. A
            // move without a platform has no floor to measure from, so this check is left out for
            // it.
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
            // A fresh state, with the save at the drop point, makes the start independent of the
            // route: nothing the earlier moves collected or saved may be needed to survive it.
            state.saveX = checkpoint.x;
            state.saveY = checkpoint.y + 250.0f;
            const Outcome drop =
                Simulate(world, aLayout.tuning, state, checkpoint.x, checkpoint.y + 250.0f, Move{}, true);
            // Anything but a landing fails the start, and the simulation's own reason is added to
            // the message.
            if (drop.kind != Outcome::Kind::Landed)
            {
                aErrors.push_back(At("a start at level %.0f does not land safely: ", checkpoint.levelPosition) +
                                  drop.why);
            }
        }
    }
    for (int level = 1; level <= 3; ++level)
    {
        // Looking up a position that no checkpoint holds yields 0, so a missing start and a
        // doubled one are both caught here.
        if (levels[level] != 1)
        {
            aErrors.push_back(At("level position %.0f is published by %.0f checkpoints (one expected)", level,
                                 levels[level]));
        }
    }
}

// Checks what the scripted sequences rely on: the order of the events, the floors under the two
// fixed landing heights, the gate's travel and the NPCs.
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
        // The bounce is not an event of its own but a mark on a move's outcome. It is entered
        // after that step's event, so a step with both lists the event first.
        if (step.outcome.knightBounce)
        {
            order.push_back("knight bounce");
        }
    }
    const std::vector<std::string> expected = {"sword", "boots", "knight bounce", "knight", "credits"};
    // The lists must match entry for entry, so a missing, repeated or extra event is as wrong as a
    // swapped one.
    if (order != expected)
    {
        std::string got;
        for (const std::string& event : order)
        {
            got += (got.empty() ? "" : ", ") + event;
        }
        aErrors.push_back("the story runs out of order: " + got);
    }
    // The boots and knight sequences put the player at fixed heights: their floors must be right under them.
    for (const PlannedStep& step : aLayout.steps)
    {
        const bool boots = step.event == "boots";
        if ((boots || step.event == "knight") && step.platform >= 0)
        {
            const float height = boots ? aLayout.tuning.bootsLandingY : aLayout.tuning.knightLandingY;
            // The comparison is exact, with no tolerance: the floor's top must be derived from the
            // same landing height, or even a tiny rounding difference is reported.
            if (aLayout.platforms[static_cast<size_t>(step.platform)].top + HALF_HEIGHT != height)
            {
                aErrors.push_back(step.label + ": the " + step.event +
                                  At(" sequence stands the player at %.0f, not on its floor", height));
            }
        }
    }
    if (const SceneItem* gate = FindItem(aLayout, "Gate"))
    {
        // The slide target is the gate's y less its sprite's height. With a sprite 500 tall, a
        // gate at -23800 has its target at -24300, below the stop height, and passes; at -23700
        // the target is -24200 and is reported.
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
        // The height must match exactly, so an NPC's y has to be computed as the floor's top plus
        // NPC_STAND_HEIGHT. Standing right on either end of the floor still counts.
        const bool onFloor = std::any_of(aLayout.platforms.begin(), aLayout.platforms.end(), [&](const Platform& aFloor) {
            return aFloor.top + NPC_STAND_HEIGHT == item.y && item.x >= aFloor.left && item.x <= aFloor.right;
        });
        if (!onFloor)
        {
            aErrors.push_back("the NPC \"" + item.name + At("\" at (%.0f, %.0f) does not stand on a floor", item.x, item.y));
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

// Runs the checks one after another on a single list and does not stop at the first error, so one
// run reports problems from all of them. An empty list means no rule was broken.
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

namespace
{
// The value an object gives a property: its override, else its definition's default; null when neither has it.
const nlohmann::json* PropertyValue(const SceneItem& aItem, const nlohmann::json* aDefinition, const std::string& aName)
{
    // An override without a value is passed over, so the search goes on to the definition's
    // default. The result points into the item or the definition and lasts only as long as they
    // do.
    for (const nlohmann::json& property : aItem.properties)
    {
        if (property.value("name", "") == aName && property.contains("value"))
        {
            return &property["value"];
        }
    }
    // Without a definition this is an empty iterator that must not be compared or followed; the
    // null test therefore has to come first in the condition below.
    const auto properties = aDefinition != nullptr ? aDefinition->find("properties") : nlohmann::json::const_iterator();
    if (aDefinition != nullptr && properties != aDefinition->end() && properties->is_array())
    {
        for (const nlohmann::json& property : *properties)
        {
            if (property.value("name", "") == aName && property.contains("value"))
            {
                return &property["value"];
            }
        }
    }
    return nullptr;
}

// Checks that each object's type exists and that its overrides fit the definition. An unknown type
// gives one message and its overrides are skipped, as there is nothing to hold them against.
void CheckDefinitions(const std::vector<SceneItem>& aItems, const std::map<std::string, nlohmann::json>& aDefinitions,
                      std::vector<std::string>& aErrors)
{
    for (const SceneItem& item : aItems)
    {
        const auto definition = aDefinitions.find(item.type);
        if (definition == aDefinitions.end())
        {
            aErrors.push_back("the object \"" + item.name + "\" names the type \"" + item.type +
                              "\" that has no definition");
            continue;
        }
        for (const nlohmann::json& property : item.properties)
        {
            const std::string name = property.value("name", "");
            const std::string type = property.value("type", "");
            bool declared = false;
            for (const nlohmann::json& defined : definition->second.value("properties", nlohmann::json::array()))
            {
                // Name, type and the per-instance flag must all match in the same entry. An
                // override of the right name but another type is reported, and an entry without
                // the flag counts as not per instance.
                declared = declared || (defined.value("name", "") == name && defined.value("type", "") == type &&
                                        defined.value("is-per-instance", false));
            }
            if (!declared)
            {
                aErrors.push_back("the object \"" + item.name + "\" overrides \"" + name + "\" (" + type +
                                  "), which the definition of " + item.type +
                                  " does not declare per instance with that type");
            }
        }
    }
}

// Checks the two colour lists separately: the form of their keys and whether the keys span the
// level from bottom to top.
void CheckLevelColours(const Layout& aLayout, const nlohmann::json& aColours, std::vector<std::string>& aErrors)
{
    for (const char* list : {"Background", "Character"})
    {
        // A missing \"Colors\" object or list becomes an empty array here, which then fails the
        // span check below instead of throwing.
        const nlohmann::json keys = aColours.value("Colors", nlohmann::json::object()).value(list, nlohmann::json::array());
        // Starting from the infinities lets the first good key set both ends. With no good key,
        // lowest stays above any bottom and highest below any top, so the list is reported as not
        // covering the level.
        float lowest = std::numeric_limits<float>::infinity();
        float highest = -std::numeric_limits<float>::infinity();
        for (const nlohmann::json& key : keys)
        {
            // The presence of a member is tested before it is read, because reading a missing key
            // of a constant JSON object is not allowed; the order of these conditions matters. A
            // bad key is left out of the span.
            if (!key.contains("YLevel") || !key["YLevel"].is_number() || !key.contains("Color") ||
                !key["Color"].is_array() || key["Color"].size() != 4)
            {
                aErrors.push_back(std::string("a level colour key of \"") + list + "\" is not a height and four numbers");
                continue;
            }
            const float y = key["YLevel"].get<float>();
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            // Turning list into a string compares the text, not the pointers. Only the character
            // list must be opaque; background keys may have any fourth value.
            if (std::string(list) == "Character" && key["Color"][3].get<float>() != 1.0f)
            {
                aErrors.push_back(At("the character colour key at %.0f is not opaque: characters would fade there", y));
            }
        }
        // Past the last key the colours blend towards transparent black.
        if (lowest > aLayout.bottom || highest < aLayout.top)
        {
            aErrors.push_back(std::string("the level colours \"") + list +
                              At("\" do not reach over the whole level (%.0f to %.0f)", aLayout.bottom, aLayout.top));
        }
    }
}

// Checks each sky object's two transition heights, taken from its overrides or else from the Sky
// definition, and that there is a sky at all.
void CheckSky(const Layout& aLayout, const std::vector<SceneItem>& aItems,
              const std::map<std::string, nlohmann::json>& aDefinitions, std::vector<std::string>& aErrors)
{
    const auto definition = aDefinitions.find("Sky");
    const nlohmann::json* defaults = definition != aDefinitions.end() ? &definition->second : nullptr;
    bool found = false;
    for (const SceneItem& item : aItems)
    {
        if (item.type != "Sky")
        {
            continue;
        }
        // Set before the heights are looked at, so a sky with bad values is not also reported as
        // missing.
        found = true;
        const nlohmann::json* night = PropertyValue(item, defaults, "NightTransitionY");
        const nlohmann::json* day2 = PropertyValue(item, defaults, "Day2TransitionY");
        if (night == nullptr || day2 == nullptr || !night->is_number() || !day2->is_number())
        {
            aErrors.push_back("the sky has no transition heights");
            continue;
        }
        const float nightY = night->get<float>();
        const float day2Y = day2->get<float>();
        // The heights must satisfy bottom < second day < night < top, with none equal. In a level
        // from 0 to 10000, night at 7000 and second day at 3000 pass; swapped, they are reported.
        if (nightY <= day2Y || nightY >= aLayout.top || day2Y <= aLayout.bottom)
        {
            aErrors.push_back(At("the sky's transitions (night below %.0f, second day below %.0f) do not lie in the "
                                 "level in that order",
                                 nightY, day2Y));
        }
    }
    if (!found)
    {
        aErrors.push_back("the level has no sky");
    }
}

// Looks for floors above the spot where the sword sequence jumps. That jump is scripted and not
// among the route's samples, so it needs its own test.
void CheckSwordJump(const Layout& aLayout, std::vector<std::string>& aErrors)
{
    for (const PlannedStep& step : aLayout.steps)
    {
        if (step.event != "sword" || step.platform < 0)
        {
            continue;
        }
        const float x = SwordSequenceEndX(aLayout.tuning);
        const float top = aLayout.platforms[static_cast<size_t>(step.platform)].top;
        // The column starts one unit above the floor so that the floor she stands on does not
        // count as an obstacle. With its top at 1000, the column reaches from 1001 to 1900, one
        // player wide around the walk target.
        const Rect column{x - HALF_WIDTH, top + 1.0f, x + HALF_WIDTH, top + SWORD_JUMP_CLEARANCE};
        for (const Platform& floor : aLayout.platforms)
        {
            if (floor.Box().Overlaps(column))
            {
                aErrors.push_back(At("a floor at top %.0f hangs over the sword sequence's jump at x %.0f", floor.top,
                                     x));
            }
        }
    }
}
} // namespace

// Checks the objects against their definitions, along with the colours, the sky and the sword
// jump. The objects come in as aItems; the layout supplies the level's bounds, floors and steps.
std::vector<std::string> ValidateContent(const Layout& aLayout, const std::vector<SceneItem>& aItems,
                                         const std::map<std::string, nlohmann::json>& aDefinitions,
                                         const nlohmann::json* aLevelColours)
{
    std::vector<std::string> errors;
    CheckDefinitions(aItems, aDefinitions, errors);
    // Null means there are no level colours to check, which is not an error in itself.
    if (aLevelColours != nullptr)
    {
        CheckLevelColours(aLayout, *aLevelColours, errors);
    }
    CheckSky(aLayout, aItems, aDefinitions, errors);
    CheckSwordJump(aLayout, errors);
    return errors;
}
} // namespace LevelGen
