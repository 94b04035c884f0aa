// One UI element of a canvas: its type as read, the data every kind shares and its kind record.
#pragma once

#include "vesk/UI/UIElementCommonData.h"
#include "vesk/UI/UIElementKinds.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <variant>

enum class UIElementType : int32_t
{
    Image = 0,
    Text = 1,
    Button = 2,
    Toggle = 3,
    Slider = 4,
    ElementGroup = 5,
};

namespace Orv
{
// Alternatives in the order of UIElementType, so the active index equals the type a kind was read for.
using UIElementKind = std::variant<UIImage, UIText, UIButton, UIToggle, UISlider, UIElementGroup>;

struct UIElement
{
    // Type and kind can disagree: an "ElementGroup" element, and any element without "data", keep the default
    // image as their kind. Drawing dispatches on the kind.
    UIElementType myType = UIElementType::Image;
    UIElementCommonData myCommon;
    UIElementKind myKind;

    // One element object of a canvas file. Wrong JSON types and missing required parts raise the JSON library's
    // errors; a missing or unknown "type" is reported and gives an image element.
    static UIElement FromJson(const nlohmann::json& aJson);
};

// Exact, case-sensitive names; an unknown name is reported and gives Image.
UIElementType UIElementTypeFromString(const std::string& aName);
} // namespace Orv
