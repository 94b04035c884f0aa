// Sprite instance records and queue ordering.
#include "vesk/drawers/SpriteRecords.h"

#include <algorithm>
#include <cmath>

namespace Orv
{
namespace
{
// Both WriteSpriteInstance overloads end here, so 2D and 3D records hold colour and UVs in the
// same form. A UV rectangle (0, 0.25, 0.5, 0.75) is stored as (0, 0.75, 0.5, 0.25).
void WriteCommon(const Color& aColor, const Vector4f& aClipRect, const Vector4f& aUVRect,
                 SpriteInstanceBufferData& aRecord)
{
    const Color linear = aColor.ToLinear();
    aRecord.myColor = {linear.r, linear.g, linear.b, linear.a};
    aRecord.myClipRect = aClipRect;
    // v runs the other way in the shader's quad: (u min, v max, u max, v min).
    aRecord.myUVRect = {aUVRect.x, aUVRect.w, aUVRect.z, aUVRect.y};
}
} // namespace

// Composes scale, rotation and translation by hand, for row vectors. With size 100 x 50, scale 1,
// no rotation, pivot (0.5, 0.5) and position (200, 100), the last row starts (150, 125), so the
// quad covers y 75 to 125, centred on the position. Sort order 2 at index 3 gives depth -0.06,
// before the state transform.
void WriteSpriteInstance(const Sprite2DInstanceData& aInstance, size_t aIndex, const Matrix4x4& aStateTransform,
                         SpriteInstanceBufferData& aRecord)
{
    const float w = aInstance.mySize.x * aInstance.mySizeScale.x;
    const float h = aInstance.mySize.y * aInstance.mySizeScale.y;
    const float c = std::cos(aInstance.myRotation);
    const float s = std::sin(aInstance.myRotation);
    const Vector2f& pivot = aInstance.myPivot;
    const Vector2f& position = aInstance.myPosition;
    // The quad spans y -1..0 with its top at 0, hence "+ pivot.y": pivot (0, 0) puts the top-left corner at the
    // position.
    const Vector4f rows[4] = {
        {w * c, w * s, 0.f, 0.f},
        {-h * s, h * c, 0.f, 0.f},
        {0.f, 0.f, 1.f, 0.f},
        {position.x - pivot.x * w * c - pivot.y * h * s, position.y - pivot.x * w * s + pivot.y * h * c,
         -0.01f * static_cast<float>(aInstance.mySortOrder) * static_cast<float>(aIndex), 1.f},
    };
    for (int row = 0; row < 4; ++row)
    {
        aRecord.myTransform[row] = rows[row] * aStateTransform;
    }
    WriteCommon(aInstance.myColor, aInstance.myClipRect, aInstance.myUVRect, aRecord);
}

void WriteSpriteInstance(const Sprite3DInstanceData& aInstance, const Matrix4x4& aStateTransform,
                         SpriteInstanceBufferData& aRecord)
{
    const Vector2f& size = aInstance.mySize;
    const Matrix4x4 scale = Matrix4x4::CreateScale({size.x, size.y, 1.f});
    // The offset is in units of the size: size (2, 4) with pivot (0.5, 0.5) gives (-1, 2, 0).
    const Matrix4x4 pivot =
        Matrix4x4::CreateTranslation({-aInstance.myPivot.x * size.x, aInstance.myPivot.y * size.y, 0.f});
    const Matrix4x4 transform = scale * aInstance.myTransform * pivot * aStateTransform;
    for (int row = 0; row < 4; ++row)
    {
        // GetRow counts from 1.
        aRecord.myTransform[row] = transform.GetRow(row + 1);
    }
    WriteCommon(aInstance.myColor, aInstance.myClipRect, aInstance.myUVRect, aRecord);
}

void SortSpriteQueue2D(std::vector<SpriteQueueEntry>& aQueue)
{
    std::stable_sort(aQueue.begin(), aQueue.end(), [](const SpriteQueueEntry& aLeft, const SpriteQueueEntry& aRight) {
        // Two entries without instances compare false both ways, so they tie and keep their queue
        // order. Past this test the first instance is read without looking at a count, so a
        // non-null pointer must lead to at least one.
        if (aLeft.my2DInstances == nullptr || aRight.my2DInstances == nullptr)
        {
            return aLeft.my2DInstances != nullptr && aRight.my2DInstances == nullptr;
        }
        return aLeft.my2DInstances->mySortOrder < aRight.my2DInstances->mySortOrder;
    });
}

void SortSpriteQueue3D(std::vector<SpriteQueueEntry>& aQueue)
{
    // Counted row by row: (4 - 1) * 4 + (3 - 1) = 14.
    constexpr int Z = 14; // element (4, 3)
    std::stable_sort(aQueue.begin(), aQueue.end(), [](const SpriteQueueEntry& aLeft, const SpriteQueueEntry& aRight) {
        if (aLeft.my3DInstances == nullptr || aRight.my3DInstances == nullptr)
        {
            return aLeft.my3DInstances != nullptr && aRight.my3DInstances == nullptr;
        }
        const float left = aLeft.my3DInstances->myTransform[Z];
        const float right = aRight.my3DInstances->myTransform[Z];
        // A NaN compares false with every number and would tie with all of them, which breaks the
        // strict weak ordering std::stable_sort requires.
        if (std::isnan(left) || std::isnan(right))
        {
            return !std::isnan(left) && std::isnan(right);
        }
        return left > right;
    });
}
} // namespace Orv
