// The hardcore overlay ("HardcoreOverlay"): in hardcore mode, the death count and the play time of the run on
// "HardcoreOverlayCanvas". Outside hardcore mode it loads nothing and writes nothing.
#pragma once

#include "BehaviourBase.h"
#include "Canvas.h"

namespace Orv
{
struct UIText;
}

class HardcoreOverlay : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

private:
    Canvas myCanvas;
    Orv::UIText* myDeathText = nullptr;
    Orv::UIText* myTimeText = nullptr;
};
