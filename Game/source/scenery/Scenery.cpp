// The scenery behaviours' shared pieces; see Scenery.h.
#include "Scenery.h"

#include "GameServices.h"

#include "vesk/graphics/Camera.h"
#include "vesk/loaders/Texture.h"

namespace Scenery
{
bool IsRenderModeOn(int aBit)
{
    // True if any bit of the mask is set: mode 3 shows both tiles and art, while mode 1 gives
    // false for RENDER_ART.
    return (GameServices::myRenderMode & aBit) != 0;
}

Orv::Vector3<float> GetCameraTranslation()
{
    return GameServices::myCamera != nullptr ? GameServices::myCamera->GetTransform().GetTranslation()
                                             : Orv::Vector3<float>{0.0f, 0.0f, 0.0f};
}

void StandAtCamera(BehaviourBase& aBehaviour)
{
    const Orv::Vector3<float> camera = GetCameraTranslation();
    // The published position takes x and y, while the scene object below also takes the camera's
    // z.
    aBehaviour.SetPosition({camera.x, camera.y});
    if (aBehaviour.GetSceneObject() != nullptr)
    {
        aBehaviour.GetSceneObject()->translation = camera;
    }
}

std::vector<int> CountFrames(int aCount)
{
    std::vector<int> frames;
    for (int frame = 1; frame <= aCount; ++frame)
    {
        frames.push_back(frame);
    }
    return frames;
}

Orv::Vector2<int> ToCellSize(const Orv::Vector2<float>& aCellSize)
{
    // The cast cuts towards zero, so 63.9 becomes 63.
    return {static_cast<int>(aCellSize.x), static_cast<int>(aCellSize.y)};
}

Orv::Vector2<unsigned int> GetPixelSize(const Orv::Texture* aTexture)
{
    // Callers that divide by the size must test for 0 first, as SkyBehaviour::Init and
    // BordersBehaviour::Init do.
    return aTexture != nullptr ? Orv::Texture::CalculateTextureSize(aTexture->GetShaderResourceView())
                               : Orv::Vector2<unsigned int>{0, 0};
}
} // namespace Scenery
