// Lays out the main level from its route; see LevelLayout.h.
#include "LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using nlohmann::json;

namespace LevelGen
{
namespace
{
// How far behind its landing point a placed floor reaches, unless the route says otherwise.
constexpr float DEFAULT_BACK = 200.0f;
// A jump starts this far inside the edge it leaves from, unless the route names its spot.
constexpr float JUMP_EDGE_INSET = 80.0f;
// Spikes placed behind a move's start keep this far from the player standing there, and this much floor
// beyond them.
constexpr float SPIKE_STANDING_GAP = 90.0f;
constexpr float SPIKE_EDGE_ROOM = 40.0f;
// Frames the replay waits standing after each landing before the next move.
constexpr int SETTLE_FRAMES = 24;
// Flyer box of its 320 x 160 sprite, and how far its wings bob.
constexpr float FLYER_HALF_WIDTH = 80.0f;
constexpr float FLYER_HALF_HEIGHT = 60.0f;
constexpr float FLYER_BOB = 20.0f;
// A checkpoint's box keeps this much room above the floor under it, so a standing player never overlaps it.
constexpr float CHECKPOINT_FLOOR_GAP = 200.0f;

std::string Format(const char* aFormat, double aA = 0.0, double aB = 0.0, double aC = 0.0)
{
    char text[256];
    std::snprintf(text, sizeof(text), aFormat, aA, aB, aC);
    return text;
}

float Num(const json& aObject, const char* aKey, float aDefault)
{
    const auto it = aObject.find(aKey);
    return it != aObject.end() && it->is_number() ? it->get<float>() : aDefault;
}

std::string Text(const json& aObject, const char* aKey, const std::string& aDefault = "")
{
    const auto it = aObject.find(aKey);
    return it != aObject.end() && it->is_string() ? it->get<std::string>() : aDefault;
}

// The size of a Sprite override written in the shorthand of the route file, or of a full Sprite value.
bool FindSpriteSize(const SceneItem& aItem, const std::string& aName, float& aWidth, float& aHeight)
{
    for (const json& property : aItem.properties)
    {
        if (property.value("name", "") == aName && property.value("type", "") == "Sprite")
        {
            aWidth = property["value"]["size"][0].get<float>();
            aHeight = property["value"]["size"][1].get<float>();
            return true;
        }
    }
    return false;
}

bool FindFloat2(const SceneItem& aItem, const std::string& aName, float& aX, float& aY)
{
    for (const json& property : aItem.properties)
    {
        if (property.value("name", "") == aName && property.value("type", "") == "Float2")
        {
            aX = property["value"][0].get<float>();
            aY = property["value"][1].get<float>();
            return true;
        }
    }
    return false;
}

// An object of the route file's "objects" list: properties as written, plus the "sprites" shorthand
// {"PropertyName": {"texture": path, "size": [w, h], "pivot": [x, y]}}.
SceneItem ReadItem(const json& aObject)
{
    SceneItem item;
    item.type = aObject.at("type").get<std::string>();
    item.name = Text(aObject, "name", item.type);
    const json& at = aObject.at("at");
    item.x = at.at(0).get<float>();
    item.y = at.at(1).get<float>();
    item.z = at.size() > 2 ? at.at(2).get<float>() : 0.0f;
    item.fixedOrder = aObject.value("fixedOrder", false);
    if (const auto it = aObject.find("properties"); it != aObject.end())
    {
        for (const json& property : *it)
        {
            item.properties.push_back(property);
        }
    }
    if (const auto it = aObject.find("sprites"); it != aObject.end())
    {
        for (const auto& [name, sprite] : it->items())
        {
            const json pivot = sprite.value("pivot", json::array({0.5, 0.5}));
            item.properties.push_back(Property(name, "Sprite",
                                               SpriteValue(sprite.at("texture").get<std::string>(),
                                                           sprite.at("size")[0].get<float>(),
                                                           sprite.at("size")[1].get<float>(),
                                                           pivot[0].get<float>(), pivot[1].get<float>())));
        }
    }
    return item;
}

// The story's boxes the motion model reacts to, from the objects that make them.
void AddStoryBoxes(const SceneItem& aItem, Layout& aLayout)
{
    float w = 0.0f;
    float h = 0.0f;
    if (aItem.type == "ScriptedEvents" && FindSpriteSize(aItem, "SpriteScriptedEvents", w, h))
    {
        aLayout.triggers.push_back({Rect::Centred(aItem.x, aItem.y, w, h), "sword"});
    }
    else if (aItem.type == "UpgradeSpikeBoots")
    {
        aLayout.triggers.push_back({Rect::Centred(aItem.x, aItem.y, PICKUP_WIDTH, PICKUP_HEIGHT), "boots"});
    }
    else if (aItem.type == "Grumm")
    {
        // The prop that holds the boots answers on the same layer: touched later, it would stop the player again.
        aLayout.triggers.push_back({Rect::Centred(aItem.x, aItem.y, GRUMM_SIZE, GRUMM_SIZE), "boots"});
    }
    else if (aItem.type == "ScriptedEvents3" && FindSpriteSize(aItem, "SpriteScriptedEvents3", w, h))
    {
        aLayout.triggers.push_back({Rect::Centred(aItem.x, aItem.y, w, h), "knight"});
    }
    else if (aItem.type == "SceneloadingCollider" && FindFloat2(aItem, "Size", w, h))
    {
        aLayout.triggers.push_back({Rect::Centred(aItem.x, aItem.y, w, h), "credits"});
    }
    else if (aItem.type == "Knight2ScriptedEvent" && FindSpriteSize(aItem, "SpriteKnight", w, h))
    {
        aLayout.knights.push_back(Rect::Centred(aItem.x, aItem.y, w * 0.5f, h * 0.5f));
    }
}

struct Walker
{
    int platform = -1;
    float x = 0.0f;
    float y = 0.0f;
    float time = 0.0f;
};

int FindAnchor(const Layout& aLayout, const std::string& aName)
{
    for (size_t i = 0; i < aLayout.platforms.size(); ++i)
    {
        if (aLayout.platforms[i].anchor == aName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

World WorldWith(const Layout& aLayout, const std::vector<Rect>& aExtraSolids)
{
    World world = aLayout.MakeWorld();
    world.solids.insert(world.solids.end(), aExtraSolids.begin(), aExtraSolids.end());
    return world;
}

// Where the player comes to rest after a story sequence that the trigger started.
bool EventEnd(const std::string& aEvent, const Outcome& aOutcome, const Tuning& aTuning, float& aX, float& aY)
{
    if (aEvent == "sword")
    {
        // The sequence walks to the sword and part of the way back, jumps straight up there and lands where it
        // left.
        aX = SwordSequenceEndX(aTuning);
        aY = aOutcome.y;
        return true;
    }
    if (aEvent == "boots")
    {
        // The boots trigger touched in the air puts the player at the boots height at once.
        aX = aOutcome.x;
        aY = aTuning.bootsLandingY;
        return true;
    }
    if (aEvent == "knight")
    {
        // The knight trigger lands the player at its height and walks it to its spot.
        aX = aTuning.knightWalkTargetX;
        aY = aTuning.knightLandingY;
        return true;
    }
    return false;
}
} // namespace

Rect FlyerItem::Envelope() const
{
    const float reach = range + FLYER_HALF_WIDTH + speed * FRAME_STEP;
    return {x - reach, y - FLYER_HALF_HEIGHT - FLYER_BOB, x + reach, y + FLYER_HALF_HEIGHT + FLYER_BOB};
}

Rect SpitterItem::Vicinity() const
{
    return Rect::Centred(x + (right ? 600.0f : -600.0f), y, 1200.0f, 360.0f);
}

World Layout::MakeWorld() const
{
    World world;
    for (const Platform& platform : platforms)
    {
        world.solids.push_back(platform.Box());
    }
    world.solids.insert(world.solids.end(), walls.begin(), walls.end());
    for (const CheckpointItem& checkpoint : checkpoints)
    {
        world.checkpoints.push_back(checkpoint.Box());
    }
    world.knights = knights;
    world.triggers = triggers;
    return world;
}

json SpriteValue(const std::string& aTexture, float aWidth, float aHeight, float aPivotX, float aPivotY)
{
    return json{{"textures",
                 json::array({aTexture, "Textures/T_Default_n.dds", "Textures/T_Default_m.dds",
                              "Textures/T_Default_fx.dds"})},
                {"size", json::array({aWidth, aHeight})},
                {"pivot", json::array({aPivotX, aPivotY})}};
}

SceneItem MakeItem(const std::string& aType, const std::string& aName, float aX, float aY, float aZ)
{
    SceneItem item;
    item.type = aType;
    item.name = aName;
    item.x = aX;
    item.y = aY;
    item.z = aZ;
    return item;
}

json Property(const std::string& aName, const std::string& aType, json aValue)
{
    return json{{"name", aName}, {"type", aType}, {"value", std::move(aValue)}};
}

Tuning ReadTuning(const json& aRoute, const json* aPlayerDefinition)
{
    Tuning tuning;
    std::map<std::string, json> values;
    if (const auto it = aRoute.find("tuning"); it != aRoute.end())
    {
        for (const auto& [name, value] : it->items())
        {
            values[name] = value;
        }
    }
    // The player's own definition wins: the plan must move as the game's player does.
    if (aPlayerDefinition != nullptr && aPlayerDefinition->contains("properties"))
    {
        for (const json& property : (*aPlayerDefinition)["properties"])
        {
            if (property.contains("name") && property.contains("value"))
            {
                values[property["name"].get<std::string>()] = property["value"];
            }
        }
    }
    auto one = [&](const char* aName, float& aOut) {
        if (const auto it = values.find(aName); it != values.end() && it->second.is_number())
        {
            aOut = it->second.get<float>();
        }
    };
    auto two = [&](const char* aName, float& aX, float& aY) {
        if (const auto it = values.find(aName); it != values.end() && it->second.is_array())
        {
            aX = it->second.at(0).get<float>();
            aY = it->second.at(1).get<float>();
        }
    };
    one("moveSpeed", tuning.moveSpeed);
    one("gravityForce", tuning.gravity);
    one("maxGravityForce", tuning.maxGravity);
    two("minMaxJumpAngle", tuning.minAngle, tuning.maxAngle);
    two("minMaxJumpForce", tuning.minForce, tuning.maxForce);
    one("maxJumpHoldTime", tuning.maxHold);
    one("jumpDiagonalForceMultiplier", tuning.diagonal);
    one("deathDistance", tuning.deathDistance);
    return tuning;
}

bool BuildLayout(const json& aRoute, const Tuning& aTuning, Layout& aLayout, std::string& aError)
{
    aLayout = {};
    aLayout.tuning = aTuning;
    const json& level = aRoute.at("level");
    aLayout.wallX = Num(level, "wallX", 1750.0f);
    aLayout.wallWidth = Num(level, "wallWidth", 200.0f);
    aLayout.top = Num(level, "top", 38000.0f);
    aLayout.bottom = Num(level, "bottom", -24000.0f);
    for (const json& id : aRoute.value("npcIds", json::array()))
    {
        aLayout.npcIds.push_back(id.get<std::string>());
    }

    for (const auto& [name, anchor] : aRoute.at("anchors").items())
    {
        aLayout.platforms.push_back({anchor.at("left").get<float>(), anchor.at("right").get<float>(),
                                     anchor.at("top").get<float>(), Text(anchor, "style"), name});
    }
    // Side walls: columns of segments from the bottom of the level to its top.
    for (float y = aLayout.bottom; y < aLayout.top; y += WALL_SEGMENT_HEIGHT)
    {
        for (const float side : {-1.0f, 1.0f})
        {
            aLayout.walls.push_back(Rect::Centred(side * aLayout.wallX, y + WALL_SEGMENT_HEIGHT * 0.5f,
                                                  aLayout.wallWidth, WALL_SEGMENT_HEIGHT));
        }
    }
    for (const json& object : aRoute.value("objects", json::array()))
    {
        aLayout.items.push_back(ReadItem(object));
        AddStoryBoxes(aLayout.items.back(), aLayout);
    }

    const json& start = aRoute.at("start");
    Walker walker;
    walker.platform = FindAnchor(aLayout, start.at("anchor").get<std::string>());
    if (walker.platform < 0)
    {
        aError = "the start names no anchor";
        return false;
    }
    walker.x = start.at("x").get<float>();
    walker.y = aLayout.platforms[static_cast<size_t>(walker.platform)].top + HALF_HEIGHT;

    RouteState state;
    state.saveX = walker.x;
    state.saveY = walker.y;
    const json& steps = aRoute.at("steps");
    for (size_t index = 0; index < steps.size(); ++index)
    {
        const json& step = steps[index];
        PlannedStep planned;
        planned.index = static_cast<int>(index);
        planned.label = Text(step, "label", "step " + std::to_string(index + 1));
        auto stepError = [&](const std::string& aWhy) {
            aError = planned.label + ": " + aWhy;
            return false;
        };
        const Platform current = aLayout.platforms[static_cast<size_t>(walker.platform)];

        if (step.contains("walk"))
        {
            planned.move.direction = step["walk"].get<int>();
            planned.walkToX = walker.x;
        }
        else if (step.contains("jump"))
        {
            planned.move.direction = step["jump"].get<int>();
            planned.move.jump = true;
            planned.chargeSeconds = Num(step, "charge", 0.0f);
            planned.move.chargeFrames = std::max(1, static_cast<int>(std::lround(planned.chargeSeconds / FRAME_STEP)));
            const float edge = planned.move.direction < 0 ? current.left + JUMP_EDGE_INSET
                                                          : current.right - JUMP_EDGE_INSET;
            planned.walkToX = Num(step, "from", edge);
        }
        else
        {
            return stepError("names neither \"walk\" nor \"jump\"");
        }
        planned.event = Text(step, "event");
        planned.startX = planned.walkToX;
        planned.startY = walker.y;
        const float walkTime = std::fabs(planned.walkToX - walker.x) / aTuning.moveSpeed;
        planned.startTime = walker.time + SETTLE_FRAMES * FRAME_STEP + walkTime;

        // The floor this move ends on: an anchor, the same floor (a hop), or a new one placed under the landing.
        const std::string anchorName = Text(step, "anchor");
        int target = -1;
        float targetTop = current.top;
        if (!anchorName.empty())
        {
            target = FindAnchor(aLayout, anchorName);
            if (target < 0)
            {
                return stepError("names the unknown anchor \"" + anchorName + "\"");
            }
            targetTop = aLayout.platforms[static_cast<size_t>(target)].top;
        }
        else if (step.value("same", false))
        {
            target = walker.platform;
        }
        else if (!step.contains("drop") && planned.event.empty())
        {
            return stepError("needs a \"drop\", an \"anchor\", \"same\" or an \"event\"");
        }
        else
        {
            targetTop = current.top - Num(step, "drop", 0.0f);
        }

        // A checkpoint on the fall line: placed where the free fall passes the given depth below the take-off.
        const Rect probe{aLayout.innerLeft(), targetTop - SLAB_THICKNESS, aLayout.innerRight(), targetTop};
        const bool placesFloor = target < 0 && planned.event.empty();
        if (const auto it = step.find("checkpoint"); it != step.end())
        {
            RouteState trial = state;
            const Outcome free = Simulate(WorldWith(aLayout, {probe}), aTuning, trial, planned.startX,
                                          planned.startY, planned.move);
            CheckpointItem checkpoint;
            checkpoint.levelPosition = it->value("level", 0);
            checkpoint.hardcore = it->value("hardcore", false);
            checkpoint.step = planned.index;
            // The shallowest depth on the fall line whose bounce (straight up, then down) stays clear of the
            // floors above and keeps the checkpoint's box high enough over the floor below.
            bool placed = false;
            const float firstDepth = Num(*it, "below", 250.0f);
            for (float depth = firstDepth; depth <= planned.startY - targetTop && !placed; depth += 25.0f)
            {
                for (const Sample& sample : free.samples)
                {
                    if (sample.grounded || sample.box.CentreY() > free.takeOffY - depth)
                    {
                        continue;
                    }
                    checkpoint.x = std::round(sample.box.CentreX());
                    checkpoint.y = std::round(sample.box.CentreY());
                    if (checkpoint.Box().minY < targetTop + CHECKPOINT_FLOOR_GAP)
                    {
                        break;
                    }
                    aLayout.checkpoints.push_back(checkpoint);
                    RouteState bounce = state;
                    const Outcome tried = Simulate(WorldWith(aLayout, {probe}), aTuning, bounce, planned.startX,
                                                   planned.startY, planned.move);
                    placed = tried.kind == Outcome::Kind::Landed && tried.checkpoint >= 0;
                    if (!placed)
                    {
                        aLayout.checkpoints.pop_back();
                    }
                    break;
                }
            }
            if (!placed)
            {
                return stepError("finds no place on its fall line for its checkpoint" +
                                 (free.why.empty() ? std::string() : " (" + free.why + ")"));
            }
        }

        Outcome outcome;
        if (placesFloor)
        {
            RouteState trial = state;
            const Outcome planning = Simulate(WorldWith(aLayout, {probe}), aTuning, trial, planned.startX,
                                              planned.startY, planned.move);
            if (planning.kind != Outcome::Kind::Landed ||
                planning.solid != static_cast<int>(aLayout.platforms.size() + aLayout.walls.size()))
            {
                return stepError("does not reach its drop: " +
                                 (planning.why.empty() ? std::string("it lands on another floor") : planning.why));
            }
            const float back = Num(step, "back", DEFAULT_BACK);
            const float exit = Num(step, "exit", planning.x);
            Platform floor;
            floor.left = std::max(aLayout.innerLeft(), std::min(planning.x - back, exit));
            floor.right = std::min(aLayout.innerRight(), std::max(planning.x + back, exit));
            floor.top = targetTop;
            floor.style = Text(step, "style");
            // Round the ends to whole units, keeping the landing covered.
            floor.left = std::floor(floor.left);
            floor.right = std::ceil(floor.right);
            aLayout.platforms.push_back(floor);
            target = static_cast<int>(aLayout.platforms.size()) - 1;
        }
        {
            RouteState trial = state;
            outcome = Simulate(aLayout.MakeWorld(), aTuning, trial, planned.startX, planned.startY, planned.move);
            state = trial;
        }

        if (!planned.event.empty())
        {
            if (outcome.kind != Outcome::Kind::Triggered || outcome.event != planned.event)
            {
                return stepError("should reach the \"" + planned.event + "\" trigger but " +
                                 (outcome.kind == Outcome::Kind::Triggered ? "reaches \"" + outcome.event + "\""
                                                                           : outcome.why.empty() ? "lands"
                                                                                                 : outcome.why));
            }
            if (planned.event == "credits")
            {
                planned.endX = outcome.x;
                planned.endY = outcome.y;
                planned.platform = walker.platform;
            }
            else if (!EventEnd(planned.event, outcome, aTuning, planned.endX, planned.endY))
            {
                return stepError("names an unknown event");
            }
            else
            {
                planned.platform = target >= 0 ? target : walker.platform;
            }
        }
        else
        {
            if (outcome.kind != Outcome::Kind::Landed)
            {
                return stepError(outcome.kind == Outcome::Kind::Triggered
                                     ? "runs into the \"" + outcome.event + "\" trigger"
                                     : outcome.why);
            }
            const int landedOn = outcome.solid;
            if (landedOn != target)
            {
                return stepError(Format("lands on floor %g instead of its planned floor %g", landedOn, target));
            }
            planned.platform = target;
            planned.endX = outcome.x;
            planned.endY = outcome.y;
        }
        planned.outcome = outcome;
        if (!outcome.samples.empty())
        {
            walker.time = planned.startTime + outcome.samples.back().time;
        }

        // Hazards and company placed around this move.
        if (const auto it = step.find("spikes"); it != step.end())
        {
            // On the floor the move leaves: where the route says, or behind the spot the move starts from (the
            // part of the floor the route never crosses), clear of where the player stood.
            SpikeItem spikes;
            spikes.width = Num(*it, "width", 240.0f);
            spikes.top = current.top;
            const float behind = planned.move.direction < 0 ? 1.0f : -1.0f;
            const float nearEdge = planned.startX + behind * (HALF_WIDTH + SPIKE_STANDING_GAP);
            spikes.x = Num(*it, "x", nearEdge + behind * spikes.width * 0.5f);
            const float farEnd = behind > 0.0f ? current.right : current.left;
            if (!it->contains("x") && behind * (farEnd - nearEdge) < spikes.width + SPIKE_EDGE_ROOM)
            {
                return stepError("has no room for its spikes behind its start (give the move before it more "
                                 "\"back\")");
            }
            aLayout.spikes.push_back(spikes);
        }
        if (step.value("spitter", false))
        {
            // At the edge the move leaves from, facing out over the drop.
            SpitterItem spitter;
            spitter.right = planned.move.direction > 0;
            spitter.x = spitter.right ? current.right - 40.0f : current.left + 40.0f;
            spitter.y = current.top + 160.0f;
            spitter.step = planned.index;
            aLayout.spitters.push_back(spitter);
        }
        if (const auto it = step.find("flyer"); it != step.end())
        {
            FlyerItem flyer;
            flyer.range = Num(*it, "range", 250.0f);
            flyer.step = planned.index;
            flyer.right = it->value("right", true);
            // Placed later, once every move is known (LevelScenery.cpp).
            aLayout.flyers.push_back(flyer);
        }
        aLayout.steps.push_back(planned);
        walker.platform = planned.platform;
        walker.x = planned.endX;
        walker.y = planned.endY;
        if (!planned.event.empty() && planned.event != "credits")
        {
            // The sequences take their time; nothing on the route depends on how long.
            walker.time += 30.0f;
        }
        if (const auto it = step.find("npc"); it != step.end())
        {
            const Platform& floor = aLayout.platforms[static_cast<size_t>(walker.platform)];
            SceneItem npc = MakeItem("NPCLoader", it->at("id").get<std::string>(), 0.0f, 0.0f, 2.0f);
            npc.x = Num(*it, "x", std::clamp(walker.x + Num(*it, "offset", 0.0f), floor.left + 80.0f,
                                             floor.right - 80.0f));
            npc.y = floor.top + NPC_STAND_HEIGHT;
            npc.properties.push_back(Property("id", "StringId", npc.name));
            aLayout.items.push_back(npc);
        }
    }
    return true;
}
} // namespace LevelGen
