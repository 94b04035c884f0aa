// What every UI element has, whatever its kind: visibility, name, placement against its anchor, sort order and
// its group link. Positions and sizes are in the pixels of the canvas's reference resolution.
#pragma once

#include "vesk/Math/Vector.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace Orv
{
struct UIElementCommonData
{
    static constexpr int NAME_SIZE = 128;

    bool myHide = false;
    char myName[NAME_SIZE] = "New UI";
    Vector2<float> myPosition{0.0f, 0.0f}; // offset of the pivot from the anchor point
    Vector2<float> myAnchor{0.0f, 0.0f};   // per axis: -1 left or bottom edge, 0 centre, +1 right or top edge
    Vector2<float> mySize{100.0f, 100.0f};
    bool myScaleUniformly = true; // both axes take the smaller of the two scale factors
    int32_t myRenderOrder = 0;
    Vector2<float> myPivot{0.0f, 0.0f}; // per axis -1 to +1
    int32_t myHiercharyDisplayOrder = 0;
    int32_t myGroupIndex = -1; // element of the same canvas whose hide flag also hides this one

    // Reads the keys present in aJson into aData; absent keys leave fields as they are. Wrong JSON types raise the
    // JSON library's type errors; two-item arrays must have both items.
    static void FromJson(const nlohmann::json& aJson, UIElementCommonData& aData);
};
} // namespace Orv
