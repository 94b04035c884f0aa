// The kind records of UI elements: image, text, button, toggle, slider and element group.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/UI/UINavigation.h"
#include "vesk/drawers/SpriteData.h"
#include "vesk/scene/SceneAssetReferences.h"
#include "vesk/text/Text.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace Orv
{
struct UIElementCommonData;
struct UIDrawContext;
class UICanvas;

struct UIImage
{
    CopyOnWriteWrapper<SceneReference> myTexturePath; // the pool's empty default until set
    Color myTint{1.0f, 1.0f, 1.0f, 1.0f};
    // Filled in at each draw; the 2D queue points at both until it is drawn.
    SpriteSharedData mySpriteSharedData;
    Sprite2DInstanceData mySpriteInstance;

    // "tint" and "sceneReference" of an Image data object; a value that is not an object reads nothing.
    static void FromJson(const nlohmann::json& aData, UIImage& aImage);

    // Queues the image with sort order renderOrder + aOrderOffset; false without a texture.
    bool Draw(const UIElementCommonData& aCommon, const UICanvas& aCanvas, const UIDrawContext& aContext,
              int aOrderOffset);
    // Queues the left fraction aFraction of the image (a slider's fill), its left edge where the full box has it.
    bool DrawFilled(const UIElementCommonData& aCommon, const UICanvas& aCanvas, const UIDrawContext& aContext,
                    float aFraction);
};

struct UIText
{
    static constexpr int TEXT_SIZE = 128;

    char myText[TEXT_SIZE] = "Hello World!";
    int32_t myFontSize = 30;
    float myFontScale = 1.0f;
    int32_t myHorizontalAlign = 0;                 // 0 left, 1 centre, 2 right; others as 0
    int32_t myVerticalAlign = 0;                   // 0 top, 1 centre, 2 bottom; others as 0
    CopyOnWriteWrapper<SceneReference> myFontPath; // without one the text never draws
    Color myTint{1.0f, 1.0f, 1.0f, 1.0f};
    Text myTextObject{Text::PLACEHOLDER_FONT, Text::PLACEHOLDER_FONT_SIZE, 0};
    // How many characters of the text are drawn, counted from its start ('\n' included); -1 draws them all. The
    // lines are placed from the whole text, so the drawn characters keep their places as more are revealed.
    int32_t myRevealCount = -1;

    static void FromJson(const nlohmann::json& aData, UIText& aText);
    // Rebuilds the text object from the fields; does nothing without a font path.
    void RefreshText();

    // Wraps the text into the box and queues every line (up to the reveal count); false without a font path.
    bool Draw(const UIElementCommonData& aCommon, const UICanvas& aCanvas, const UIDrawContext& aContext);
    // The size, in the canvas's reference pixels, of aText wrapped into a box of aBoxWidth x aBoxHeight as the draw
    // wraps it: the widest line, and the height a box needs to keep every line (the lines' spacing, or the first
    // line's ascent down to the last line's descent when that is more). (0, 0) without a font or lines.
    Vector2<float> MeasureBlock(const std::string& aText, float aBoxWidth, float aBoxHeight) const;
};

struct UIButton
{
    UIText myText;
    UIImage myImage;
    UINavigation myNavigation;
};

struct UIToggle
{
    bool myDefaultOn = false;
    bool myIsOn = false;
    UIImage myBackground;
    UIImage myCheckmark;
    UINavigation myNavigation;

    static void FromJson(const nlohmann::json& aData, UIToggle& aToggle);
};

struct UISlider
{
    float myDefaultValue = 0.0f;
    float myValue = 0.0f;
    float myMinValue = 0.0f;
    float myMaxValue = 1.0f;
    UIImage myBackground;
    UIImage myFill;
    UIImage myHandle;
    UINavigation myNavigation;

    static void FromJson(const nlohmann::json& aData, UISlider& aSlider);

    // The value as a fraction of [min, max], clamped to [0, 1]; 0 when the range is empty.
    float GetFraction() const;
    // Queues the handle at fraction aFraction of the box width, keeping its texture's aspect.
    void DrawHandle(const UIElementCommonData& aCommon, const UICanvas& aCanvas, const UIDrawContext& aContext,
                    float aFraction);
};

struct UIElementGroup
{
};
} // namespace Orv
