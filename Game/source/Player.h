// The player behaviour's type, by which the scene handler finds the player among the behaviours.
#pragma once

#include "BehaviourBase.h"

class Player : public BehaviourBase
{
};
