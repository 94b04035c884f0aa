// The player behaviour. Only its type is needed so far: the scene handler finds the player by dynamic type.
#pragma once

#include "BehaviourBase.h"

class Player : public BehaviourBase
{
};
