// The death line indicator; see DeathLineIndicator.h.
#include "DeathLineIndicator.h"

#include "GameServices.h"

#include "vesk/Math/FMath.h"
#include "vesk/UI/CanvasRegistry.h"
#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UIDraw.h"
#include "vesk/UI/UIElement.h"
#include "vesk/graphics/Camera.h"
#include "vesk/stringRegistry/StringRegistry.h"

namespace
{
// Keeps the death line as a world position and turns it into marker heights in Render, so a moving
// camera needs no new SetLine call. Init looks up both markers once and SetLine may then move the
// line at will. Until Init has found them the marker pointers are null and Render moves nothing.
constexpr float MARKER_LIMIT = 960.0f;

Orv::UIElement* FindMarker(Canvas& aCanvas, const char* aName)
{
    Canvas::Entry* entry = aCanvas.FindElement(aName);
    return entry != nullptr ? entry->myElement : nullptr;
}
} // namespace

void DeathLineIndicator::Init(const Orv::Vector2<float>& aPosition, const float& aDeathDistance,
                              const float& aSpriteWidth, const float& aSpriteHeight)
{
    if (GameServices::myCanvasRegistry != nullptr)
    {
        myCanvas.Load(Orv::StringRegistry::RegisterOrGetString("DeathLineCanvas"), *GameServices::myCanvasRegistry);
    }
    myLeftMarker = FindMarker(myCanvas, "DeathlineLeft");
    myRightMarker = FindMarker(myCanvas, "DeathlineRight");
    SetLine(aPosition, aDeathDistance);
}

void DeathLineIndicator::SetLine(const Orv::Vector2<float>& aPosition, const float& aDeathDistance)
{
    // World y grows upwards, so the distance is subtracted: a take-off at y 500 with a distance of
    // 200 puts the line at 300.
    myLine = {aPosition.x, aPosition.y - aDeathDistance};
}

void DeathLineIndicator::Render()
{
    const Orv::UICanvas* canvas = myCanvas.GetUICanvas();
    if (canvas == nullptr || GameServices::myCamera == nullptr)
    {
        return;
    }
    const Orv::Vector2<int> resolution = GameServices::GetIntResolution();
    const Orv::Vector2<float> size = GameServices::GetResolution();
    // A point the projection rejects counts as the screen centre rather than an unset value.
    Orv::Vector2<float> projected{0.0f, 0.0f};
    GameServices::myCamera->ProjectToScreen({myLine.x, myLine.y, 0.0f}, projected, size);
    // The projection is used as an offset from the screen centre: at height 1080 a projected y of
    // -270 becomes 540 - 270 = 270.
    const Orv::Vector2<float> screen{size.x * 0.5f + projected.x, size.y * 0.5f + projected.y};
    for (Orv::UIElement* marker : {myLeftMarker, myRightMarker})
    {
        if (marker == nullptr)
        {
            continue;
        }
        const Orv::Vector2<float> position = Orv::ScreenToCanvasPosition(screen, marker->myCommon, *canvas, resolution);
        // Only y is written, so each marker keeps its own x. A line far off screen stops at the
        // limit: -1200 becomes -960.
        marker->myCommon.myPosition.y = Orv::FMath::Clamp(position.y, -MARKER_LIMIT, MARKER_LIMIT);
    }
}
