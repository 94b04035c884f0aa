// Layout terms of a UI element for one target resolution.
#include "vesk/UI/UILayout.h"

#include "vesk/UI/UINavigation.h"

#include <algorithm>

namespace Orv
{
namespace
{
constexpr Vector2<int> DEFAULT_REFERENCE{1920, 1080};
} // namespace

Vector2<float> UILayout::GetSpritePosition() const
{
    // Position plus anchor; the pivot terms of the box edges cancel out here.
    return {myLeft + myPivotX * myBoxWidth, myTop - myPivotY * myBoxHeight};
}

// Both dimensions are replaced together, so the default's aspect stays intact: a reference of 1280
// x 0 becomes 1920 x 1080, not 1280 x 1080.
Vector2<int> GetUsableReferenceResolution(const Vector2<int>& aReference)
{
    return aReference.x > 0 && aReference.y > 0 ? aReference : DEFAULT_REFERENCE;
}

// Example: reference 1920 x 1080, target 3840 x 2160, anchor and pivot (0, 0), position (10, 0),
// size 100 x 100. The scale is 2, the anchor point (1920, 1080) and the box 200 x 200, so left =
// 20 + 1920 - 100 = 1840 and top = 0 + 1080 + 100 = 1180.
UILayout ComputeUILayout(const UIElementCommonData& aData, const Vector2<int>& aReference, const Vector2<int>& aTarget)
{
    const Vector2<int> reference = GetUsableReferenceResolution(aReference);
    const float width = static_cast<float>(aTarget.x);
    const float height = static_cast<float>(aTarget.y);

    UILayout layout;
    layout.myScaleX = width / static_cast<float>(reference.x);
    layout.myScaleY = height / static_cast<float>(reference.y);
    if (aData.myScaleUniformly)
    {
        // The smaller scale keeps the element's aspect and lets it fit on both axes. The anchor
        // below still spans the full target, so elements keep to its edges.
        layout.myScaleX = layout.myScaleY = std::min(layout.myScaleX, layout.myScaleY);
    }
    // Maps an anchor of -1 to 1 onto 0 to the target's size: -1 is left or bottom, 0 the centre.
    layout.myAnchorX = (aData.myAnchor.x * 0.5f + 0.5f) * width;
    layout.myAnchorY = (aData.myAnchor.y * 0.5f + 0.5f) * height;
    layout.myBoxWidth = layout.myScaleX * aData.mySize.x;
    layout.myBoxHeight = layout.myScaleY * aData.mySize.y;
    // The signs differ because left is found by subtracting and top by adding. Pivot (1, 1) gives
    // 0 and 1, so the box extends right and up from its pivot point.
    layout.myPivotX = 0.5f - 0.5f * aData.myPivot.x;
    layout.myPivotY = 0.5f + 0.5f * aData.myPivot.y;
    layout.myLeft = layout.myScaleX * aData.myPosition.x + layout.myAnchorX - layout.myPivotX * layout.myBoxWidth;
    layout.myTop = layout.myScaleY * aData.myPosition.y + layout.myAnchorY + layout.myPivotY * layout.myBoxHeight;
    return layout;
}

bool IsPointInsideUILayout(const Vector2<float>& aPoint, const UILayout& aLayout, const UINavigation* aNavigation)
{
    float left = aLayout.myLeft;
    float top = aLayout.myTop;
    float width = aLayout.myBoxWidth;
    float height = aLayout.myBoxHeight;
    if (aNavigation != nullptr && aNavigation->myCustomMouseSelectionBounds)
    {
        // The centre must be taken from the element's own box before width and height are
        // overwritten.
        const float centreX = left + width / 2.0f;
        const float centreY = top - height / 2.0f;
        width = aLayout.myScaleX * aNavigation->myMouseSelectionBounds.x;
        height = aLayout.myScaleY * aNavigation->myMouseSelectionBounds.y;
        left = centreX - width / 2.0f;
        top = centreY + height / 2.0f;
    }
    return left < aPoint.x && aPoint.x < left + width && top - height < aPoint.y && aPoint.y < top;
}

Vector2<float> ScreenToLayoutPosition(const Vector2<float>& aPoint, const UILayout& aLayout)
{
    // Undoes position * scale + anchor; box size and pivot play no part. Both scales must be
    // non-zero.
    return {(aPoint.x - aLayout.myAnchorX) / aLayout.myScaleX, (aPoint.y - aLayout.myAnchorY) / aLayout.myScaleY};
}
} // namespace Orv
