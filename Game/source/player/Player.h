// The player behaviour; the scene handler finds the player by its dynamic type.
#pragma once

#include "BehaviourBase.h"

class Player : public BehaviourBase
{
};
