// Checks a laid-out level against the rules the game's code sets for it: every move replayed in the finished
// level lands where it was planned and above the death line, floors cover their landings and leave headroom,
// hazards stay off the path, checkpoints sit on fall lines and publish the three level starts, and the story
// runs in its order, its boots and gate triggers met within a short step of the heights their sequences set the
// player down at. A failure names the rule and the place; the generator then writes nothing.
#pragma once

#include "LevelLayout.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace LevelGen
{
std::vector<std::string> ValidateLayout(const Layout& aLayout);

// The scene's objects against the game's data: every object names a definition (aDefinitions, by type) and
// every override is a per-instance property the definition declares with that type; the level colours
// (aLevelColours, the "YLevelColors.json" document, or null) have keys above and below the whole level in both
// lists, and characters keep their full alpha; the sky's transition heights (the Sky definition's values or the
// object's overrides) lie inside the level, the night above the second day. The story's fixed spots: the sword
// sequence jumps straight up where its walk back ends, so nothing may hang over it there.
std::vector<std::string> ValidateContent(const Layout& aLayout, const std::vector<SceneItem>& aItems,
                                         const std::map<std::string, nlohmann::json>& aDefinitions,
                                         const nlohmann::json* aLevelColours);
} // namespace LevelGen
