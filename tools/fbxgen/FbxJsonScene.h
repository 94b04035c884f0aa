// A scene description read from JSON, for the command-line writer. Keys follow the description's fields without
// their prefix ("nodes", "meshes", "materials", "skins", "bindPose", "stacks", "takes", "settings"); vectors are
// arrays of three numbers, matrices arrays of sixteen. Wrong shapes raise the JSON library's type errors.
#pragma once

#include "fbxgen/FbxSceneBuilder.h"

#include <nlohmann/json_fwd.hpp>

namespace FbxGen
{
Scene SceneFromJson(const nlohmann::json& aJson);
} // namespace FbxGen
