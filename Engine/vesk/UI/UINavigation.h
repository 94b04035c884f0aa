// Keyboard and gamepad links of a selectable element (button, toggle, slider) and its mouse selection box.
#pragma once

#include "vesk/Math/Vector.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace Orv
{
struct UINavigation
{
    // Indices, in the same canvas, of the element navigation moves to; -1 for none.
    int32_t myUp = -1;
    int32_t myDown = -1;
    int32_t myLeft = -1;
    int32_t myRight = -1;
    bool myCustomMouseSelectionBounds = false;
    Vector2<float> myMouseSelectionBounds{100.0f, 100.0f}; // reference pixels, used with the flag above

    // Reads "navigation" (four indices), "customMouseSelectionBounds" and "mouseSelectionBounds" when present.
    static void FromJson(const nlohmann::json& aData, UINavigation& aNavigation);
};
} // namespace Orv
