// World sprite queueing; see WorldSprites.h.
#include "WorldSprites.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/GraphicsEngine.h"

// Walks from the engine to its sprite drawer afresh on each call, giving up quietly at the first
// null, then queues the two records by address as a single instance.
void QueueWorldSprite(const Orv::SpriteSharedData& aSharedData, Orv::Sprite3DInstanceData& aInstance)
{
    Orv::Engine* engine = Orv::Engine::GetInstance();
    Orv::GraphicsEngine* graphics = engine != nullptr ? engine->GetGraphicsEngine() : nullptr;
    Orv::SpriteDrawer* drawer = graphics != nullptr ? graphics->FindSpriteDrawer() : nullptr;
    if (drawer != nullptr)
    {
        drawer->my3DQueue.emplace_back(&aSharedData, &aInstance, 1);
    }
}
