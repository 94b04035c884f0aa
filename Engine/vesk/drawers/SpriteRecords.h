// The CPU side of sprite drawing: turning caller instances into GPU instance records and ordering the queues.
#pragma once

#include "vesk/drawers/SpriteData.h"

#include <vector>

namespace Orv
{
// The GPU record of a screen sprite; aIndex is its place in the caller's array (hidden ones included), which with
// the sort order gives the depth -0.01 x sort order x index.
void WriteSpriteInstance(const Sprite2DInstanceData& aInstance, size_t aIndex, const Matrix4x4& aStateTransform,
                         SpriteInstanceBufferData& aRecord);

// The GPU record of a world sprite: size x instance transform x pivot offset x state transform. The pivot offset
// comes after the instance transform, so that transform's scale and rotation do not reach it.
void WriteSpriteInstance(const Sprite3DInstanceData& aInstance, const Matrix4x4& aStateTransform,
                         SpriteInstanceBufferData& aRecord);

// Entries with instances first, ascending by their first instance's sort order; stable, so equal orders keep the
// order they were queued in on every platform.
void SortSpriteQueue2D(std::vector<SpriteQueueEntry>& aQueue);

// Entries with instances first, descending by their first instance's translation z (element (4, 3)); a NaN z
// sorts after every number; stable.
void SortSpriteQueue3D(std::vector<SpriteQueueEntry>& aQueue);
} // namespace Orv
