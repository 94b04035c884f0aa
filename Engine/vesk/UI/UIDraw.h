// Turning UI elements into queued 2D sprites and text for a target resolution, and the mouse questions: is a
// screen point inside an element, and which position puts an element's pivot at a point.
#pragma once

#include "vesk/Math/Vector.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <cstdint>

namespace Orv
{
class SpriteDrawer;
class Texture;
class UICanvas;
struct UIElement;
struct UIElementCommonData;
struct UIImage;
struct UIText;
struct UIButton;
struct UIToggle;
struct UISlider;
struct UIElementGroup;
struct UINavigation;

struct UIDrawContext
{
    bool mySkip = false; // while set, DrawUIElement draws nothing
    int32_t myWidth = 1920;
    int32_t myHeight = 1080;
};

// Per-kind drawing of one element (no hide or group checks: those are DrawUIElement's).
struct UIElementDrawVisitor
{
    UIElement& myElement;
    const UICanvas& myCanvas;
    const UIDrawContext& myContext;

    bool operator()(UIImage& aImage) const;
    bool operator()(UIText& aText) const;
    bool operator()(UIButton& aButton) const;
    bool operator()(UIToggle& aToggle) const;
    bool operator()(UISlider& aSlider) const;
    bool operator()(UIElementGroup& aGroup) const;

    // Dispatches on the element's kind.
    bool Visit() const;
};

// Draws one element unless the context skips, the element is hidden or its group element is hidden. A group
// index outside the canvas's elements counts as none. False when nothing was drawn.
bool DrawUIElement(const UICanvas& aCanvas, UIElement& aElement, const UIDrawContext& aContext);

// True when the element's group element exists and is hidden (one level only).
bool IsHiddenByGroup(const UICanvas& aCanvas, const UIElement& aElement);

bool IsPointInsideUIElement(const Vector2<float>& aPoint, const UIElementCommonData& aCommon, const UICanvas& aCanvas,
                            const Vector2<int>& aResolution, const UINavigation* aNavigation);

Vector2<float> ScreenToCanvasPosition(const Vector2<float>& aPoint, const UIElementCommonData& aCommon,
                                      const UICanvas& aCanvas, const Vector2<int>& aResolution);

// The process-wide UI texture cache, keyed by path alone: the mode of the first request stays. Null for a null
// path. Without an engine there is no texture, and null is returned.
Texture* GetUITexture(StringId aPath, int aSrgbMode);

// The cache points into one engine's texture manager; a new engine needs an empty cache.
void ClearUITextureCache();

// The engine's sprite drawer, whose 2D queue UI draws go to; null without an engine (the sprite data is still
// written then, and nothing is queued).
SpriteDrawer* FindUISpriteDrawer();
} // namespace Orv
