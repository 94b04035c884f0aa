// The records of sprite drawing: per-instance data of screen (2D) and world (3D) sprites, the data a batch shares,
// queue entries that point at both, and the per-instance record the GPU reads.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"

#include <climits>
#include <cstddef>
#include <type_traits>

namespace Orv
{
class Texture;
class SpriteShader;

inline constexpr size_t BATCH_SIZE = 1024;

// A screen sprite in pixels, y up from the bottom edge. Caller-owned.
struct Sprite2DInstanceData
{
    Vector2f myPosition{0.f, 0.f};
    // The point of the quad that sits at the position, in quad units.
    Vector2f myPivot{0.5f, 0.5f};
    Vector2f mySize{1.f, 1.f};
    // Multiplied into the size.
    Vector2f mySizeScale{1.f, 1.f};
    // Passed to the shader unchanged.
    Vector4f myClipRect{0.f, 0.f, 1.f, 1.f};
    // sRGB.
    Color myColor{1.f, 1.f, 1.f, 1.f};
    // u min, v min, u max, v max: the texture area shown.
    Vector4f myUVRect{0.f, 0.f, 1.f, 1.f};
    // Radians, counter-clockwise.
    float myRotation = 0.f;
    bool myIsHidden = false;
    int mySortOrder = 0;
};

// A sort order a few places after aOrder, for the parts of one element or the glyphs of one text. Orders come
// from data files, so the sum saturates at the int range instead of overflowing.
inline int OffsetSortOrder(int aOrder, long long aOffset)
{
    const long long sum = static_cast<long long>(aOrder) + aOffset;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

// A world sprite. Caller-owned.
struct Sprite3DInstanceData
{
    Matrix4x4 myTransform;
    Vector2f myPivot{0.5f, 0.5f};
    Vector2f mySize{1.f, 1.f};
    Vector4f myClipRect{0.f, 0.f, 1.f, 1.f};
    Color myColor{1.f, 1.f, 1.f, 1.f};
    Vector4f myUVRect{0.f, 0.f, 1.f, 1.f};
    bool myIsHidden = false;
};

// What one batch has in common. Batching compares the address of this record, not its contents.
struct SpriteSharedData
{
    // Null textures select the sprite shader's defaults (the white square for colour).
    Texture* myColorTexture = nullptr;
    Texture* myNormalTexture = nullptr;
    Texture* myMaterialTexture = nullptr;
    Texture* myEffectsTexture = nullptr;
    // Null selects the drawer's default shader.
    SpriteShader* myCustomShader = nullptr;
};

// One entry of the 2D or the 3D queue. Entries only point: shared data and instances stay alive and unchanged
// until the queue is drawn. A 2D entry is read through my2DInstances, a 3D entry through my3DInstances.
struct SpriteQueueEntry
{
    SpriteQueueEntry() = default;
    SpriteQueueEntry(const SpriteSharedData* aSharedData, Sprite2DInstanceData* aInstances, size_t aCount)
        : mySharedData(aSharedData), my2DInstances(aInstances), myInstanceCount(aCount)
    {
    }
    SpriteQueueEntry(const SpriteSharedData* aSharedData, Sprite3DInstanceData* aInstances, size_t aCount)
        : mySharedData(aSharedData), my3DInstances(aInstances), myInstanceCount(aCount)
    {
    }
    SpriteQueueEntry(const SpriteSharedData* aSharedData, std::nullptr_t, size_t aCount)
        : mySharedData(aSharedData), myInstanceCount(aCount)
    {
    }

    // Both members alias one pointer, so this tells either kind of entry from an entry without instances.
    bool HasInstances() const { return my2DInstances != nullptr; }

    const SpriteSharedData* mySharedData = nullptr;
    union {
        Sprite2DInstanceData* my2DInstances = nullptr;
        Sprite3DInstanceData* my3DInstances;
    };
    size_t myInstanceCount = 0;
};

// The GPU per-instance record: seven float4 rows read as TEXCOORD 1-7 of the sprite input layout.
struct SpriteInstanceBufferData
{
    Vector4f myTransform[4];
    // r, g and b linear, alpha as given.
    Vector4f myColor;
    Vector4f myClipRect;
    // u min, v max, u max, v min.
    Vector4f myUVRect;
};
static_assert(sizeof(SpriteInstanceBufferData) == 112 && std::is_trivially_copyable_v<SpriteInstanceBufferData>);

// One corner of the shared quad: position (x, y, 0, 1) and its vertex index (index, 0, 0, 0).
struct SpriteQuadVertex
{
    float myPosition[4];
    unsigned int myIndex[4];
};
static_assert(sizeof(SpriteQuadVertex) == 32);
} // namespace Orv
