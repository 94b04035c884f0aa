// The property values that refer to assets (a scene, an animation clip, a model with its textures, a sprite with
// its textures, size and pivot), each pooled behind a copy-on-write handle, and the plain "Pose" value.
#pragma once

#include "vesk/Math/Vector.h"
#include "vesk/scene/ObjectPool.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace Orv
{
inline constexpr int SCENE_MODEL_MESH_COUNT = 4;
inline constexpr int SCENE_TEXTURE_SLOT_COUNT = 4; // Color, Normal, Material, Effects

struct SceneReference
{
    StringId scenePath;
};

struct AnimationClipReference
{
    StringId clipPath;
};

struct SceneModel
{
    StringId modelPath;
    // Per mesh, in the order Color, Normal, Material, Effects.
    StringId textures[SCENE_MODEL_MESH_COUNT][SCENE_TEXTURE_SLOT_COUNT];
};

struct SceneSprite
{
    StringId textures[SCENE_TEXTURE_SLOT_COUNT];
    Vector2<float> size{100.0f, 100.0f};
    Vector2<float> pivot{0.5f, 0.5f};
};

// Sixteen bytes of plain data; the system only ever holds the all-zero value.
struct PoseAndMotion
{
    alignas(8) std::byte data[16];
};

static_assert(sizeof(SceneReference) == 8 && sizeof(AnimationClipReference) == 8);
static_assert(sizeof(SceneModel) == 136 && sizeof(SceneSprite) == 48 && sizeof(PoseAndMotion) == 16);
static_assert(std::is_trivially_copyable_v<SceneModel> && std::is_trivially_destructible_v<SceneModel>);
static_assert(std::is_trivially_copyable_v<SceneSprite> && std::is_trivially_destructible_v<SceneSprite>);
static_assert(sizeof(CopyOnWriteWrapper<SceneSprite>) == 16);

// Set by an editing host: fills the StringId with the path chosen in its asset browser. The editors offer a
// "Set From AssetBrowser" button while it is set.
using AssetBrowserCallbackFunction = void (*)(StringId* aPath);
extern AssetBrowserCallbackFunction AssetBrowserCallback;

// How the model editor learns a model's mesh names for its "Textures" tree: false when the model is not loaded.
// The default asks the model factory; tests install their own.
using ModelMeshNamesQuery = bool (*)(StringId aModelPath, std::vector<std::string>& aMeshNames);
extern ModelMeshNamesQuery gModelMeshNamesQuery;

// JSON forms and editors, called through the property types. The readers fill a value that holds its default
// (a handle to a fresh slot of its own for the pooled types).
void ReadPropertyJson(PoseAndMotion& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(CopyOnWriteWrapper<AnimationClipReference>& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(CopyOnWriteWrapper<SceneModel>& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(CopyOnWriteWrapper<SceneReference>& aValue, const nlohmann::json& aJson);
void ReadPropertyJson(CopyOnWriteWrapper<SceneSprite>& aValue, const nlohmann::json& aJson);

void WritePropertyJson(const PoseAndMotion& aValue, nlohmann::json& aJson);
void WritePropertyJson(const CopyOnWriteWrapper<AnimationClipReference>& aValue, nlohmann::json& aJson);
void WritePropertyJson(const CopyOnWriteWrapper<SceneModel>& aValue, nlohmann::json& aJson);
void WritePropertyJson(const CopyOnWriteWrapper<SceneReference>& aValue, nlohmann::json& aJson);
void WritePropertyJson(const CopyOnWriteWrapper<SceneSprite>& aValue, nlohmann::json& aJson);

bool EditPropertyWithImGui(PoseAndMotion& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(CopyOnWriteWrapper<AnimationClipReference>& aValue, const char* aLabel,
                           const char* aTooltip);
bool EditPropertyWithImGui(CopyOnWriteWrapper<SceneModel>& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(CopyOnWriteWrapper<SceneReference>& aValue, const char* aLabel, const char* aTooltip);
bool EditPropertyWithImGui(CopyOnWriteWrapper<SceneSprite>& aValue, const char* aLabel, const char* aTooltip);
} // namespace Orv
