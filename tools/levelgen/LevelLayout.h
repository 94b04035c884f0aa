// The main level laid out from its route: the authored route file names fixed floors (anchors), the story's
// objects and a list of moves; each move is simulated with the player's movement model and the next floor is
// placed where the move lands, so every step is reachable by construction. Hazards, checkpoints, NPCs and
// scenery are placed around the planned path; the validator (LevelValidator.h) then checks the whole layout.
#pragma once

#include "PlayerMotion.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace LevelGen
{
inline constexpr float SLAB_THICKNESS = 100.0f;
inline constexpr float WALL_SEGMENT_HEIGHT = 300.0f;
// An NPC's centre stands this high above the floor it stands on.
inline constexpr float NPC_STAND_HEIGHT = 109.0f;

struct Platform
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    std::string style;  // the art style of its texture
    std::string anchor; // the anchor's name, or empty for a floor the route placed
    Rect Box() const { return {left, top - SLAB_THICKNESS, right, top}; }
};

// One object of the scene: its definition's type, a name, where it stands and its per-instance overrides.
struct SceneItem
{
    std::string type;
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    nlohmann::json properties = nlohmann::json::array();
    bool fixedOrder = false; // written before the height-ordered objects (the player and the always-updated ones)
};

SceneItem MakeItem(const std::string& aType, const std::string& aName, float aX, float aY, float aZ);

struct CheckpointItem
{
    float x = 0.0f;
    float y = 0.0f;
    int levelPosition = 0;
    bool hardcore = false;
    int step = -1; // the step that saves at it
    Rect Box() const { return Rect::Centred(x, y, PICKUP_WIDTH, PICKUP_HEIGHT); }
};

struct SpikeItem
{
    float x = 0.0f;
    float top = 0.0f; // the floor it lies on
    float width = 0.0f;
    float height = 40.0f;
    Rect Box() const { return {x - width * 0.5f, top, x + width * 0.5f, top + height}; }
};

struct FlyerItem
{
    float x = 0.0f;
    float y = 0.0f;
    float range = 0.0f;
    float speed = 150.0f;
    bool right = true;
    int step = -1;
    // Everything its box may cover while patrolling and bobbing.
    Rect Envelope() const;
};

struct SpitterItem
{
    float x = 0.0f;
    float y = 0.0f;
    bool right = true;
    float speed = 550.0f;
    int step = -1;
    Rect Vicinity() const;
};

// One planned move with where it starts and where the plan says it ends.
struct PlannedStep
{
    int index = 0;
    std::string label;
    float startX = 0.0f;
    float startY = 0.0f;
    float walkToX = 0.0f; // a jump starts with a walk to its spot
    Move move;
    float chargeSeconds = 0.0f;
    std::string event; // the story trigger it must reach
    int platform = -1; // the floor it must come to rest on
    float endX = 0.0f;
    float endY = 0.0f;
    float startTime = 0.0f; // route time at the start of the move
    Outcome outcome;
};

struct Layout
{
    Tuning tuning;
    std::vector<Platform> platforms;
    std::vector<Rect> walls;
    std::vector<CheckpointItem> checkpoints;
    std::vector<SpikeItem> spikes;
    std::vector<FlyerItem> flyers;
    std::vector<SpitterItem> spitters;
    std::vector<Rect> knights;
    std::vector<World::Trigger> triggers;
    std::vector<PlannedStep> steps;
    std::vector<SceneItem> items; // every object of the scene, story objects included
    std::vector<std::string> npcIds;
    float wallX = 1750.0f;
    float wallWidth = 200.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float innerLeft() const { return -wallX + wallWidth * 0.5f; }
    float innerRight() const { return wallX - wallWidth * 0.5f; }
    // The level's boxes and bouncers as the motion model sees them.
    World MakeWorld() const;
};

// Reads the tuning block of a route file, or of the player's object definition (its "properties" values).
Tuning ReadTuning(const nlohmann::json& aRoute, const nlohmann::json* aPlayerDefinition);

// Lays out the level; false with the reason in aError when a move cannot be planned.
bool BuildLayout(const nlohmann::json& aRoute, const Tuning& aTuning, Layout& aLayout, std::string& aError);

// A Sprite property value: the colour texture, the default normal/material/effects textures, a size and pivot.
nlohmann::json SpriteValue(const std::string& aTexture, float aWidth, float aHeight, float aPivotX = 0.5f,
                           float aPivotY = 0.5f);
nlohmann::json Property(const std::string& aName, const std::string& aType, nlohmann::json aValue);
} // namespace LevelGen
