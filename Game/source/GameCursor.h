// The game's own mouse cursor: an image element of the "CursorCanvas" canvas that follows the mouse while the
// system pointer stays hidden. Each scene starts without it; keyboard and pad navigation hide it, mouse movement
// over a menu shows it again.
#pragma once

#include "Canvas.h"

namespace Orv
{
struct UIElement;
struct UIImage;
} // namespace Orv

class GameCursor
{
public:
    // Hides the system pointer.
    GameCursor();
    // Loads the cursor canvas, finds "CursorImage" and hides it until a menu shows it. Runs at every scene load.
    void Init();
    // Without a cursor element both do nothing.
    void SetVisible(bool aVisible);
    void Update();

    bool IsVisible() const;
    Orv::UIElement* GetElement() const { return myElement; }

private:
    Canvas myCanvas;
    Orv::UIImage* myImage = nullptr;
    Orv::UIElement* myElement = nullptr;
};
