// The borders ("Borders"): two columns of four tiles framing the play area left and right, the right column
// mirrored. They follow the camera in whole tile steps, so they never drift between steps, and draw while the
// art render mode is on.
#pragma once

#include "BehaviourBase.h"

#include "vesk/drawers/SpriteData.h"

class BordersBehaviour : public BehaviourBase
{
public:
    static constexpr int TILES_PER_COLUMN = 4;

    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    // 0 when the texture has no size: nothing is drawn then.
    float GetTileHeight() const { return myTileHeight; }
    const Orv::Sprite3DInstanceData& GetLeftTile(int aIndex) const { return myLeftTiles[aIndex]; }
    const Orv::Sprite3DInstanceData& GetRightTile(int aIndex) const { return myRightTiles[aIndex]; }

private:
    Orv::SpriteSharedData mySpriteSharedData;
    Orv::Sprite3DInstanceData myLeftTiles[TILES_PER_COLUMN];
    Orv::Sprite3DInstanceData myRightTiles[TILES_PER_COLUMN];
    float myTileHeight = 0.0f;
    float myDepth = 0.0f;
    float myMargin = 0.0f;
};
