// Where an element lands for a target resolution: the layout terms shared by drawing, hit testing and the inverse
// mapping from a screen point to an element position. UI space has y growing upwards from the bottom edge.
#pragma once

#include "vesk/Math/Vector.h"
#include "vesk/UI/UIElementCommonData.h"

namespace Orv
{
struct UINavigation;

struct UILayout
{
    float myScaleX = 1.0f; // target pixels per reference pixel
    float myScaleY = 1.0f;
    float myAnchorX = 0.0f; // anchor point in target pixels
    float myAnchorY = 0.0f;
    float myBoxWidth = 0.0f;
    float myBoxHeight = 0.0f;
    float myPivotX = 0.5f; // the sprite drawer's pivot, in quad units
    float myPivotY = 0.5f;
    float myLeft = 0.0f; // box edges in target pixels
    float myTop = 0.0f;

    // The element's sprite position: its pivot point in target pixels.
    Vector2<float> GetSpritePosition() const;
};

// A reference dimension of 0 or less counts as the default 1920 x 1080, since it would make the scale infinite.
Vector2<int> GetUsableReferenceResolution(const Vector2<int>& aReference);

UILayout ComputeUILayout(const UIElementCommonData& aData, const Vector2<int>& aReference, const Vector2<int>& aTarget);

// Strict on all four sides: a point on the border is outside. With custom selection bounds the box keeps its
// centre and takes their size, scaled per axis.
bool IsPointInsideUILayout(const Vector2<float>& aPoint, const UILayout& aLayout, const UINavigation* aNavigation);

// The element position that puts the element's pivot at aPoint.
Vector2<float> ScreenToLayoutPosition(const Vector2<float>& aPoint, const UILayout& aLayout);
} // namespace Orv
