// What the scenery behaviours share: the two debug render-mode bits that show the collision tiles and the art,
// the game camera's place, which the borders, the sky and the rain follow, and texture sizes read safely.
#pragma once

#include "BehaviourBase.h"

#include "vesk/Math/Vector.h"

#include <vector>

namespace Orv
{
class Texture;
}

namespace Scenery
{
// Bit 1 of GameServices::myRenderMode (F1) shows the level's collision tiles, bit 2 (F2, on at start) the art.
inline constexpr int RENDER_TILES = 1;
inline constexpr int RENDER_ART = 2;

bool IsRenderModeOn(int aBit);

// The game camera's translation; the origin without a camera.
Orv::Vector3<float> GetCameraTranslation();
// The behaviour's published position and its scene object take the camera's place, so the scene handler's
// height bands always include it.
void StandAtCamera(BehaviourBase& aBehaviour);

// Clip frames 1 to aCount; none for a count of 0 or less.
std::vector<int> CountFrames(int aCount);
// A "CellSize" property in whole pixels, truncated.
Orv::Vector2<int> ToCellSize(const Orv::Vector2<float>& aCellSize);

// The pixel size of the texture's view; (0, 0) without a texture (a windowless run) or without a view.
Orv::Vector2<unsigned int> GetPixelSize(const Orv::Texture* aTexture);
} // namespace Scenery
