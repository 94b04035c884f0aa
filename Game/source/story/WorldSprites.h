// Queueing a world sprite on the engine's 3D sprite queue, drawn later in the frame.
#pragma once

namespace Orv
{
struct SpriteSharedData;
struct Sprite3DInstanceData;
} // namespace Orv

// One instance; both records must stay where they are until the queue is drawn. Nothing without an engine.
void QueueWorldSprite(const Orv::SpriteSharedData& aSharedData, Orv::Sprite3DInstanceData& aInstance);
