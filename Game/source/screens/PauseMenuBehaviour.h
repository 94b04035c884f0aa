// The pause menu behaviour: its open state is what the rest of the game asks.
#pragma once

#include "BehaviourBase.h"
#include "GameServices.h"

class PauseMenuBehaviour : public BehaviourBase
{
public:
    // Whether the pause menu is open; the player stands still while it is.
    static bool IsPaused() { return gIsPaused; }
};
