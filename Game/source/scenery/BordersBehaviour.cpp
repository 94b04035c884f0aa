// The borders; see BordersBehaviour.h.
#include "BordersBehaviour.h"

#include "BehaviourRegistry.h"
#include "Scenery.h"
#include "WorldSprites.h"

#include <cmath>
#include <cstdio>

REGISTER_BEHAVIOUR_ROW(20, BordersBehaviour);

namespace
{
constexpr float TILE_WIDTH = 600.0f;
// Neighbouring tiles overlap by this much so no seam shows between them.
constexpr float TILE_OVERLAP = 0.1f;
} // namespace

void BordersBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                            std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySpriteSharedData = GetSpriteSharedData("Sprite");
    Orv::Sprite3DInstanceData tile = GetSpriteInstanceData("Sprite");
    myDepth = GetProperty<float>("Depth");
    myMargin = GetProperty<float>("Margin");

    // A tile 600 units wide keeps the texture's aspect. The pixel size is unsigned, so it is turned into float
    // before anything is subtracted or divided.
    const Orv::Vector2<unsigned int> pixels = Scenery::GetPixelSize(mySpriteSharedData.myColorTexture);
    if (pixels.x == 0 || pixels.y == 0)
    {
        std::printf("Borders \"%s\" have no texture size: nothing is drawn\n", GetObjectNameForMessages());
        myTileHeight = 0.0f;
    }
    else
    {
        myTileHeight = static_cast<float>(pixels.y) * TILE_WIDTH / static_cast<float>(pixels.x);
    }
    tile.myPivot = {1.0f, 0.5f};
    for (int i = 0; i < TILES_PER_COLUMN; ++i)
    {
        myLeftTiles[i] = tile;
        myLeftTiles[i].mySize = {TILE_WIDTH, myTileHeight + TILE_OVERLAP};
        // The negative width mirrors the right column.
        myRightTiles[i] = tile;
        myRightTiles[i].mySize = {-TILE_WIDTH, myTileHeight + TILE_OVERLAP};
    }
}

void BordersBehaviour::Update()
{
    Scenery::StandAtCamera(*this);
}

void BordersBehaviour::Render()
{
    if (!Scenery::IsRenderModeOn(Scenery::RENDER_ART) || myTileHeight <= 0.0f)
    {
        return;
    }
    // Rows in whole tile steps: floor, not truncation, or every height below 0 would be a row off.
    const float cameraY = Scenery::GetCameraTranslation().y;
    const float firstY = std::floor(cameraY / myTileHeight) * myTileHeight - myTileHeight;
    for (int i = 0; i < TILES_PER_COLUMN; ++i)
    {
        const float y = firstY + static_cast<float>(i) * myTileHeight;
        myLeftTiles[i].myTransform.SetTranslation({-myMargin, y, myDepth});
        myRightTiles[i].myTransform.SetTranslation({myMargin, y, myDepth});
    }
    for (Orv::Sprite3DInstanceData& tile : myLeftTiles)
    {
        QueueWorldSprite(mySpriteSharedData, &tile);
    }
    for (Orv::Sprite3DInstanceData& tile : myRightTiles)
    {
        QueueWorldSprite(mySpriteSharedData, &tile);
    }
}
