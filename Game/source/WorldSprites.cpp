// World sprite queueing and tinting; see WorldSprites.h.
#include "WorldSprites.h"

#include "GameServices.h"
#include "YLevelColors.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/GraphicsEngine.h"

// Reaches the sprite drawer and the level colours through global access points and passes a
// behaviour's sprite data on to them. When either service is absent its function does nothing, so
// Render code needs no checks of its own.
void QueueWorldSprite(const Orv::SpriteSharedData& aShared, Orv::Sprite3DInstanceData* aSprites, size_t aCount)
{
    Orv::Engine* engine = Orv::Engine::GetInstance();
    Orv::GraphicsEngine* graphics = engine != nullptr ? engine->GetGraphicsEngine() : nullptr;
    Orv::SpriteDrawer* drawer = graphics != nullptr ? graphics->FindSpriteDrawer() : nullptr;
    // Each step above hands null on, so this one test covers all three lookups.
    if (drawer != nullptr)
    {
        drawer->my3DQueue.emplace_back(&aShared, aSprites, aCount);
    }
}

void TintByHeight(Orv::Sprite3DInstanceData& aSprite, float aY)
{
    if (GameServices::myYLevelColors != nullptr)
    {
        aSprite.myColor = GameServices::myYLevelColors->GetCharacterColor(aY);
    }
}
