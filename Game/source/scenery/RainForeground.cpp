// The rain; see RainForeground.h.
#include "RainForeground.h"

#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "Scenery.h"
#include "WorldSprites.h"

#include "vesk/particles/ParticleEmitter.h"

#include <algorithm>

// Builds a grid of rain tiles and a tint quad, and drives both from one alpha. Update turns the
// camera's height into myIsOutsideBand and advances the animator; Render moves myRainAlpha towards
// the target that flag sets, then hands it to the quad, the tiles and each emitter in
// gRainEmitters. The tile vector must be complete before the animator takes a pointer into it, and
// must not be resized afterwards.
REGISTER_BEHAVIOUR_ROW(36, RainForeground);

namespace
{
constexpr float TINT_WIDTH = 10000.0f;
constexpr float TINT_DEPTH = -0.9f;
} // namespace

void RainForeground::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                          std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    const int fps = GetProperty<int>("FPS");
    const Orv::Vector2<float> cellSize = GetProperty<Orv::Vector2<float>>("CellSize");
    const int frameCount = GetProperty<int>("FrameCount");
    const Orv::Color tileColor = GetProperty<Orv::Color>("Tint");
    const Orv::Vector2<float> gridSize = GetProperty<Orv::Vector2<float>>("GridSize");
    myRainSpriteData = GetSpriteSharedData("SpriteSheet");
    myTintSpriteData = GetSpriteSharedData("SpriteTint");
    myTintSprite = GetSpriteInstanceData("SpriteTint");

    // Rows go down and columns right from the object's place, a tile's size apart; counts compare as floats, so
    // a fractional count takes one more.
    const Orv::Sprite3DInstanceData tile = GetSpriteInstanceData("SpriteSheet");
    const Orv::Vector3<float> origin =
        mySceneObject != nullptr ? mySceneObject->translation : Orv::Vector3<float>{0.0f, 0.0f, 0.0f};
    for (int row = 0; static_cast<float>(row) < gridSize.y; ++row)
    {
        for (int column = 0; static_cast<float>(column) < gridSize.x; ++column)
        {
            Orv::Sprite3DInstanceData& added = myRainTiles.emplace_back(tile);
            added.myTransform.SetTranslation({origin.x + static_cast<float>(column) * tile.mySize.x,
                                              origin.y - static_cast<float>(row) * tile.mySize.y, origin.z});
            added.myColor = tileColor;
        }
    }

    myTintColor = GetProperty<Orv::Color>("RainFullscreenTint");
    myTintSprite.myColor = myTintColor;
    if (myRainTiles.empty())
    {
        // Nothing to measure the tint quad by and nothing to animate: the rain shows nothing, but still fades
        // the rain emitters.
        myTintSprite.myIsHidden = true;
    }
    else
    {
        // The quad spans the grid's height and one tile more, across the whole level.
        const Orv::Sprite3DInstanceData& first = myRainTiles.front();
        // Tiles were added row by row, so the last one is in the lowest row. Element (4, 2) of a
        // transform is its y translation.
        const Orv::Sprite3DInstanceData& last = myRainTiles.back();
        const float firstY = first.myTransform(4, 2);
        const float bottom = last.myTransform(4, 2) - last.mySize.y / 2.0f;
        // Three rows of height 100 from y 0 put the last tile at -200: bottom is -250, height is
        // 50 + 250 + 100 = 400 and the centre is -50. The quad then reaches from -250 to 150, with
        // the extra tile above the grid.
        const float height = (firstY + first.mySize.y / 2.0f) - bottom + first.mySize.y;
        myTintSprite.mySize = {TINT_WIDTH, height};
        myTintSprite.myTransform.SetTranslation({0.0f, bottom + height / 2.0f, TINT_DEPTH});
        // The grid is complete: the animator's target stays where it is.
        myAnimator = Animator(&myRainTiles[0], &myRainSpriteData.myColorTexture, fps, Scenery::ToCellSize(cellSize),
                              {AnimatorClip("Animation", Scenery::CountFrames(frameCount), true, nullptr)});
        myAnimator.Play("Animation");
    }
    // These overwrite the header's initial values, so a new band or speed has to be set here.
    myBandTop = 28400.0f;
    myBandBottom = 18250.0f;
    myFadeSpeed = 1.0f;
}

void RainForeground::Update()
{
    const float y = Scenery::GetCameraTranslation().y;
    // The tests in both branches are strict, so at exactly 18250 or 28400 the flag keeps its last
    // value. Without a camera y is 0, which counts as outside.
    if (myIsOutsideBand)
    {
        myIsOutsideBand = !(myBandBottom < y && y < myBandTop);
    }
    else
    {
        myIsOutsideBand = y > myBandTop || y < myBandBottom;
    }
    myAnimator.Update();
}

void RainForeground::Render()
{
    if (!Scenery::IsRenderModeOn(Scenery::RENDER_ART))
    {
        // The fade lives below this return: with the art off, the alpha holds and the emitters
        // keep the last one they were given.
        return;
    }
    if ((myIsOutsideBand && myRainAlpha >= 0.0f) || (!myIsOutsideBand && myRainAlpha <= 1.0f))
    {
        const float target = myIsOutsideBand ? 0.0f : 1.0f;
        // A frame covers a share of the distance left: from 0 with a delta of 0.1, alpha goes to
        // 0.1, then 0.19. The clamp catches a long frame, where a delta of 2 would overshoot to 2.
        myRainAlpha =
            std::clamp(myRainAlpha + (target - myRainAlpha) * GameServices::GetDeltaTime() * myFadeSpeed, 0.0f, 1.0f);
    }
    // Scaled from the stored colour, because scaling the sprite's own alpha would shrink it
    // further every frame.
    myTintSprite.myColor.a = myTintColor.a * myRainAlpha;
    QueueWorldSprite(myTintSpriteData, &myTintSprite);
    for (Orv::Sprite3DInstanceData& tile : myRainTiles)
    {
        myAnimator.ApplyFrame(&tile);
        // This replaces the alpha of the "Tint" property, of which the colour channels stay.
        tile.myColor.a = myRainAlpha;
        QueueWorldSprite(myRainSpriteData, &tile);
    }
    for (Orv::ParticleEmitter* emitter : gRainEmitters)
    {
        emitter->SetAlpha(myRainAlpha);
    }
}
