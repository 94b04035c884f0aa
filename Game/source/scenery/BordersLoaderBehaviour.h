// The borders' loader object ("BordersLoader"): holds an empty game canvas and does nothing else.
#pragma once

#include "BehaviourBase.h"
#include "Canvas.h"

class BordersLoaderBehaviour : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;

private:
    // Never loaded: it draws nothing and is never selected.
    Canvas myCanvas;
};
