// What a behaviour's Render does with its world sprites: tint them by the level colour at a height and queue
// them for the frame's 3D sprite pass.
#pragma once

#include "vesk/drawers/SpriteData.h"

#include <cstddef>

// Appends {aShared, aSprites, aCount} to the 3D sprite queue. Both must stay where they are until the queue is
// drawn. Nothing happens without a sprite drawer (a windowless run).
void QueueWorldSprite(const Orv::SpriteSharedData& aShared, Orv::Sprite3DInstanceData* aSprites, size_t aCount = 1);

// The sprite's colour := the level's character colour at height aY; a run without level colours keeps it.
void TintByHeight(Orv::Sprite3DInstanceData& aSprite, float aY);
