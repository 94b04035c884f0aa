// The heroine as one frame of a sheet: her pose, her outfit and what she holds; drawn by the player sheets and
// by the screens that show her (title, intro, unlock pictures, credits).
#pragma once

#include "Figure.h"

namespace GameArt
{
enum class Outfit
{
    Dress,     // the long gown
    MiniSkirt, // the gown cut short with the sword
    SpikeBoots // the mini skirt with the knight's spike boots
};

enum class Held
{
    None,
    Sword,
    Boots,   // the pair, in the near hand
    OneBoot, // one boot, about to be pulled on
    Letter   // a sealed letter (the intro)
};

struct HeroFrame
{
    Pose pose;
    Outfit outfit = Outfit::Dress;
    Held held = Held::None;
    float heldAngle = 0.0f; // the sword's direction (limb angle from straight down)
    bool cutPiece = false;  // the cut-off hem lies on the floor
    bool bootsOnGround = false;
    int bootsOn = 0; // in the boots scenes: how many boots are already on
    bool slash = false;
    bool exclaim = false;
    bool stars = false;
    float starPhase = 0.0f;
    float groundShiftX = 0.0f; // lying frames move the figure so it stays inside the cell
};

// The breathing idle (4 frames) and the walk cycle (6 frames) every character shares.
Pose IdlePose(int aI);
Pose WalkPose(int aI);

// aGround: the point between the feet on the ground, image pixels; aScale: 1 for a 128-pixel cell.
void DrawHeroine(Painter& aPainter, Vec2 aGround, float aScale, const HeroFrame& aFrame);
} // namespace GameArt
