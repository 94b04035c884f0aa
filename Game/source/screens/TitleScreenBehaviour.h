// The title screen ("TitleScreenLoader"): its menu starts a run in easy or hardcore mode through the intro,
// starts the main game at a chosen level, changes the settings, shows the credits and quits. Every visit starts
// the counters of a new run.
#pragma once

#include "BehaviourBase.h"
#include "Canvas.h"

class TitleScreenBehaviour : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    Canvas& GetCanvas() { return myCanvas; }

private:
    void ActOnMenu();
    void Play();
    void StartLevel(int aLevel);

    Canvas myCanvas;
};
