// Checks a laid-out level against the rules the game's code sets for it: every move replayed in the finished
// level lands where it was planned and above the death line, floors cover their landings and leave headroom,
// hazards stay off the path, checkpoints sit on fall lines and publish the three level starts, and the story
// runs in its order. A failure names the rule and the place; the generator then writes nothing.
#pragma once

#include "LevelLayout.h"

#include <string>
#include <vector>

namespace LevelGen
{
std::vector<std::string> ValidateLayout(const Layout& aLayout);
} // namespace LevelGen
