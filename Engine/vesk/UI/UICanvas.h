// One screen of UI read from a ".canvas" file: its elements, the game's draw order and the reference resolution
// its elements are authored in.
#pragma once

#include "vesk/Math/Vector.h"
#include "vesk/UI/UIElement.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Orv
{
class UICanvas
{
public:
    // Parse, then Prime. Syntax and type errors of the file raise the JSON library's errors.
    void Load(const char* aPath);

    // Reads the file (aPath relative to the game assets folder) into the canvas, drawing nothing.
    void Parse(const char* aPath);
    // Reads an already parsed document; aPath names the canvas.
    void ParseDocument(const char* aPath, const nlohmann::json& aDocument);

    // Draws every visible element once at 1920 x 1080 so that its textures and fonts are fetched and cached, then
    // drops the queue entries that this added: they point into this canvas, and a screen shows only when the game
    // draws it.
    void Prime();

    std::string myPath;
    StringId myName;
    StringId myParent;                 // stored; nothing acts on it
    std::vector<UIElement> myElements; // an element's index here is what groups, navigation and draw order name
    std::vector<int32_t> myRenderOrder;
    Vector2<int> myReferenceResolution{1920, 1080};
    bool myShowBounds = true; // stored; nothing acts on it
};
} // namespace Orv
