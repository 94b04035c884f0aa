// The sky ("Sky"): one camera-centred sprite chosen among three by the camera's height: the first day sky at
// the top, the night below "NightTransitionY" and the second day sky below "Day2TransitionY". Drawn while the
// art render mode is on, from the first update on.
#pragma once

#include "BehaviourBase.h"

#include "vesk/drawers/SpriteData.h"

class SkyBehaviour : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    // Null until the first update; then one of the three below.
    const Orv::Sprite3DInstanceData* GetCurrentSprite() const { return myCurrentSprite; }
    const Orv::Sprite3DInstanceData& GetDay1Sprite() const { return myDay1Sprite; }
    const Orv::Sprite3DInstanceData& GetDay2Sprite() const { return myDay2Sprite; }
    const Orv::Sprite3DInstanceData& GetNightSprite() const { return myNightSprite; }

private:
    Orv::SpriteSharedData myDay1SpriteData;
    Orv::SpriteSharedData myDay2SpriteData;
    Orv::SpriteSharedData myNightSpriteData;
    Orv::Sprite3DInstanceData myDay1Sprite;
    Orv::Sprite3DInstanceData myDay2Sprite;
    Orv::Sprite3DInstanceData myNightSprite;
    Orv::SpriteSharedData* myCurrentSpriteData = nullptr;
    Orv::Sprite3DInstanceData* myCurrentSprite = nullptr;
    float myZ = 0.0f;
    float myWidth = 0.0f;
    float myNightTransitionY = 0.0f;
    float myDay2TransitionY = 0.0f;
};
