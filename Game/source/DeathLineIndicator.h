// Shows how far below the last take-off a landing is still safe: two markers of the "DeathLineCanvas" at the
// screen edges, moved vertically to the screen height of the death line. Owned by the player.
#pragma once

#include "Canvas.h"

#include "vesk/Math/Vector.h"

namespace Orv
{
struct UIElement;
}

class DeathLineIndicator
{
public:
    DeathLineIndicator() = default;

    // Loads the canvas, finds the two markers and sets the line. The sprite sizes are not used.
    void Init(const Orv::Vector2<float>& aPosition, const float& aDeathDistance, const float& aSpriteWidth,
              const float& aSpriteHeight);
    // The line lies aDeathDistance below aPosition.
    void SetLine(const Orv::Vector2<float>& aPosition, const float& aDeathDistance);
    // Places the markers; the canvas itself is drawn with every other canvas.
    void Render();

    const Orv::Vector2<float>& GetLine() const { return myLine; }
    Orv::UIElement* GetLeftMarker() const { return myLeftMarker; }
    Orv::UIElement* GetRightMarker() const { return myRightMarker; }

private:
    Orv::Vector2<float> myLine{0.0f, 0.0f};
    Canvas myCanvas;
    Orv::UIElement* myLeftMarker = nullptr;
    Orv::UIElement* myRightMarker = nullptr;
};
