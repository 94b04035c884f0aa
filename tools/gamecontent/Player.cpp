// The heroine's five sprite sheets: one pose per cell, the outfit per sheet (the long dress, the sword scenes,
// the mini skirt, the mini skirt with spike boots, the boots scenes). 128-pixel cells, 8 x 6 on 1024 x 768, the
// figure facing left with its feet 9 pixels above the cell bottom.
#include "ArtSet.h"
#include "Figure.h"
#include "Heroine.h"

#include <cmath>

namespace GameArt
{
namespace
{
constexpr float PI = 3.14159265f;
// A sheet is 1024 x 768, so 128-pixel cells give 8 columns and 6 rows. The count of 48 in
// FilledCells rests on the same sizes, so a change here must be carried over there.
constexpr int CELL = 128;
constexpr int BASELINE = 9;

// Draws the sword along one line through the hand. Angle 0 hangs straight down and 180 points
// straight up. The pommel uses a negative length, so it lies 4 units behind the hand, while the
// blade runs from 3 to 27 units in front of it. The guard crosses at 2.5 units, 4.5 to each side,
// and is filled after blade and grip to cover the place where they meet.
void SwordAt(Painter& aPainter, Vec2 aHand, float aDegrees, float aScale, float aAlpha)
{
    const Vec2 tip = Limb(aHand, aDegrees, 27.0f * aScale);
    const Vec2 pommel = Limb(aHand, aDegrees, -4.0f * aScale);
    const Vec2 guardA = Limb(Limb(aHand, aDegrees, 2.5f * aScale), aDegrees + 90.0f, 4.5f * aScale);
    const Vec2 guardB = Limb(Limb(aHand, aDegrees, 2.5f * aScale), aDegrees - 90.0f, 4.5f * aScale);
    // Each paint gets the same alpha, so that no part of the sword stays solid when the figure
    // holding it is drawn half clear.
    Paint steel{Palette::STEEL};
    steel.alpha = aAlpha;
    Paint gold{Palette::GOLD};
    gold.alpha = aAlpha;
    Paint leather{Palette::LEATHER};
    leather.alpha = aAlpha;
    aPainter.Fill(Capsule(Limb(aHand, aDegrees, 3.0f * aScale), tip, 2.0f * aScale, 0.6f * aScale), steel);
    aPainter.Fill(Capsule(pommel, aHand, 1.3f * aScale), leather);
    aPainter.Fill(Capsule(guardA, guardB, 1.3f * aScale), gold);
    aPainter.Fill(Circle(pommel, 1.6f * aScale), gold);
}

// Draws one loose boot around its ankle point: shaft 7 units up, toe 5 units forward, spike below
// the sole. With no tilt the spike's point ends 3.2 + 2.8 = 6 units under aAt, so callers must
// place aAt well above the spot where the boot should rest.
void BootShape(Painter& aPainter, Vec2 aAt, float aScale, float aTilt)
{
    const Vec2 top = Limb(aAt, aTilt + 180.0f, 7.0f * aScale);
    aPainter.Fill(Capsule(top, aAt, 3.2f * aScale, 3.0f * aScale), Paint{Palette::IRON});
    const Vec2 toe = Limb(aAt, aTilt + 90.0f, 5.0f * aScale);
    aPainter.Fill(Capsule(aAt, toe, 3.0f * aScale, 2.4f * aScale), Paint{Palette::IRON});
    // The spike's base is laid out level in the image whatever the tilt, and only its point
    // follows the tilt. This holds up for the small tilts used here, from -10 to 20 degrees.
    const Vec2 spike = Limb(aAt, aTilt, 3.2f * aScale);
    aPainter.Fill(Polygon({spike + Vec2{-1.5f * aScale, 0.0f}, spike + Vec2{1.5f * aScale, 0.0f},
                           Limb(spike, aTilt, 2.8f * aScale)}),
                  Paint{Palette::STEEL});
    aPainter.Fill(
        Capsule(Limb(top, aTilt + 90.0f, 3.0f * aScale), Limb(top, aTilt - 90.0f, 3.0f * aScale), 1.3f * aScale),
        Paint{Palette::STEEL});
}
} // namespace

// Paints one pose from back to front: whatever is filled later covers what came before, so the
// order of the calls is what puts limbs behind or before the gown. The Figure turns the pose into
// joints, and hair, crown and held things are then hung on those joints. aGround is the point the
// figure stands on. The frame's groundShiftX is not read here; a caller must add it to aGround
// itself, as AddPlayer does.
void DrawHeroine(Painter& aPainter, Vec2 aGround, float aScale, const HeroFrame& aFrame)
{
    const Pose& pose = aFrame.pose;
    if (aFrame.cutPiece)
    {
        // The cut-off lower half of the gown lies crumpled on the floor in front.
        const Vec2 at = aGround + Vec2{-14.0f * aScale, 0.0f};
        Paint dress{Palette::DRESS};
        aPainter.Fill(Polygon({at + Vec2{-12.0f * aScale, 0.0f}, at + Vec2{-8.0f * aScale, -5.0f * aScale},
                               at + Vec2{-2.0f * aScale, -3.0f * aScale}, at + Vec2{4.0f * aScale, -6.0f * aScale},
                               at + Vec2{9.0f * aScale, 0.0f}}),
                      dress);
    }
    if (aFrame.bootsOnGround)
    {
        // Negative x is the side she faces, so both boots wait in front of her. They are filled
        // before the figure and end up behind it where they overlap.
        BootShape(aPainter, aGround + Vec2{-20.0f * aScale, -4.0f * aScale}, aScale, 0.0f);
        BootShape(aPainter, aGround + Vec2{-13.0f * aScale, -4.0f * aScale}, aScale, 0.0f);
    }

    Figure f(aPainter, aGround, aScale, pose);
    const Joints& j = f.J();
    Painter& p = aPainter;

    // Long hair behind everything; it streams upward in a fall.
    const float lift = pose.hairLift;
    // The hair's tip moves with the lift. At 0 it hangs at (9, -25) from the head; at 1, as in
    // Fall, it reaches (15, 11), above the head's centre. In these head coordinates y grows
    // upward, unlike in the image.
    const float tipX = 9.0f + 6.0f * lift;
    const float tipY = -25.0f + 36.0f * lift;
    p.Fill(Polygon({f.At(j.head, -3.0f, 11.0f), f.At(j.head, 9.0f, 9.5f), f.At(j.head, 13.5f, 0.0f),
                    f.At(j.head, tipX + 4.0f, tipY + 4.0f), f.At(j.head, tipX, tipY),
                    f.At(j.head, tipX - 5.0f, tipY + 3.0f), f.At(j.head, 2.0f, -6.0f)}),
           f.P(Palette::HAIR));

    const bool longDress = aFrame.outfit == Outfit::Dress;
    const bool boots = aFrame.outfit == Outfit::SpikeBoots;
    f.Arm(false, Palette::DRESS, Palette::SKIN, 2.8f);
    // With planted feet, no height or a turned body, the gown hides the legs and only the feet are
    // drawn. The test on rotation keeps the toppled death frames here, although their feet are not
    // planted. Walking goes to the other branch like the jumps: its feet are unplanted and its
    // rootY stays between 0.6 and 1.2.
    if (longDress && !(!pose.feetPlanted && pose.rootY > 0.0f && pose.rotation == 0.0f))
    {
        f.Foot(false, Palette::LEATHER);
        f.Foot(true, Palette::LEATHER);
    }
    else if (longDress)
    {
        // Airborne in the gown: the lower legs show under the lifted hem.
        f.Leg(false, Palette::SKIN, Palette::SKIN, 2.6f);
        f.Foot(false, Palette::LEATHER);
        f.Leg(true, Palette::SKIN, Palette::SKIN, 2.6f);
        f.Foot(true, Palette::LEATHER);
    }
    else
    {
        // The far leg and its footwear are finished before the near leg starts, so that the near
        // one overlaps both. bootsOn counts in the order she puts them on: 1 means the near foot
        // alone, 2 means both.
        f.Leg(false, Palette::SKIN, Palette::SKIN, 3.0f);
        if (boots || aFrame.bootsOn >= 2)
        {
            f.Boot(false, Palette::IRON, true);
        }
        else
        {
            f.Foot(false, Palette::LEATHER);
        }
        f.Leg(true, Palette::SKIN, Palette::SKIN, 3.0f);
        if (boots || aFrame.bootsOn >= 1)
        {
            f.Boot(true, Palette::IRON, true);
        }
        else
        {
            f.Foot(true, Palette::LEATHER);
        }
    }
    // The skirt comes after the legs to cover their upper ends, then the torso over the skirt,
    // then the belt over the seam between them.
    if (longDress)
    {
        f.Skirt(Palette::DRESS, 0.0f, 14.0f, false);
    }
    else
    {
        f.Skirt(Palette::DRESS, 8.0f, 10.5f, true);
    }
    f.Torso(Palette::DRESS, 6.5f);
    f.Belt(Palette::GOLD);
    if (aFrame.slash)
    {
        // The sword's cut: a bright arc across the gown at knee height.
        const Vec2 c = f.At(j.hip, 2.0f, -15.0f);
        // Taking a smaller ellipse, shifted up by 1.5, out of a larger one leaves a crescent. At
        // the bottom it is 5 - (4 - 1.5) = 2.5 units thick, and at the top nothing remains because
        // the inner ellipse reaches 5.5 up against the outer 5.
        Shape arc = Subtract(Ellipse(c, 16.0f * aScale, 5.0f * aScale),
                             Ellipse(c + Vec2{0.0f, -1.5f * aScale}, 15.0f * aScale, 4.0f * aScale));
        p.Fill(arc, Palette::BONE.light);
    }

    // Head and face go first, because the hair cap is filled over them. A circle towards the front
    // is cut out of that cap, and this opening is what leaves the face visible.
    f.Head(Palette::SKIN);
    f.Face(Palette::SKIN);
    // Hair over the top and back of the head, a fringe over the brow, and the little crown.
    p.Fill(Subtract(Circle(f.At(j.head, 1.5f, 1.8f), j.headRadius * 1.02f),
                    Circle(f.At(j.head, -5.5f, -3.0f), j.headRadius * 0.86f)),
           f.P(Palette::HAIR));
    p.Fill(Polygon({f.At(j.head, -1.5f, 12.0f), f.At(j.head, -1.0f, 15.5f), f.At(j.head, 1.0f, 13.0f),
                    f.At(j.head, 2.8f, 16.5f), f.At(j.head, 4.4f, 13.0f), f.At(j.head, 6.5f, 15.5f),
                    f.At(j.head, 6.5f, 11.5f)}),
           f.P(Palette::GOLD));

    // Held things are filled before the near arm, so the hand closes over the grip instead of
    // vanishing behind it. The raised sword is the exception and is drawn once more after the arm.
    if (aFrame.held == Held::Sword)
    {
        SwordAt(p, j.nearHand, aFrame.heldAngle, j.scale, pose.alpha);
    }
    if (aFrame.held == Held::OneBoot)
    {
        BootShape(p, j.nearHand + Vec2{0.0f, 6.0f * aScale}, aScale, 10.0f);
    }
    if (aFrame.held == Held::Letter)
    {
        const Vec2 h = j.nearHand;
        // The sheet of paper is 14 x 10 units, and the seal at (-2, -2) is its exact centre.
        p.Fill(Box(h + Vec2{-9.0f * aScale, -7.0f * aScale}, h + Vec2{5.0f * aScale, 3.0f * aScale}, 1.0f),
               Paint{Palette::PARCHMENT});
        p.Fill(Circle(h + Vec2{-2.0f * aScale, -2.0f * aScale}, 1.8f * aScale), Paint{Palette::RED});
    }
    if (aFrame.held == Held::Boots)
    {
        BootShape(p, j.nearHand + Vec2{-2.0f * aScale, 5.0f * aScale}, aScale, 20.0f);
        BootShape(p, j.nearHand + Vec2{4.0f * aScale, 6.0f * aScale}, aScale, -10.0f);
    }
    f.Arm(true, Palette::DRESS, Palette::SKIN, 2.8f);
    // Both limits are exclusive. In the sword scenes 120, 150, 180 and 200 degrees count as
    // raised, while 95 does not. The skin circle is filled last to put the fist back over the
    // grip.
    if (aFrame.held == Held::Sword && aFrame.heldAngle > 100.0f && aFrame.heldAngle < 260.0f)
    {
        // A raised sword shows its blade in front of the hand.
        SwordAt(p, j.nearHand, aFrame.heldAngle, j.scale, pose.alpha);
        p.Fill(Circle(j.nearHand, 2.3f * j.scale), f.P(Palette::SKIN));
    }

    if (aFrame.exclaim)
    {
        // The mark starts 24 units above the head's centre and tapers downward; its dot sits 10
        // lower, since y grows downward in the image.
        const Vec2 top = f.At(j.head, 0.0f, 24.0f);
        p.Fill(Capsule(top, top + Vec2{0.0f, 6.0f * aScale}, 1.8f * aScale, 1.2f * aScale), Paint{Palette::YELLOW});
        p.Fill(Circle(top + Vec2{0.0f, 10.0f * aScale}, 1.6f * aScale), Paint{Palette::YELLOW});
    }
    if (aFrame.stars)
    {
        for (int i = 0; i < 3; ++i)
        {
            // A step of 2.1 radians is close to a third of a turn, so the three stars spread
            // evenly over a flat ellipse of 11 by 4. Death passes its frame index as the phase,
            // which moves them on by one radian per frame.
            const float a = static_cast<float>(i) * 2.1f + aFrame.starPhase;
            // The last 14 units are added in image space, after the head's own coordinates, so the
            // stars hover above her even when she lies on her back.
            const Vec2 c = f.At(j.head, std::cos(a) * 11.0f, 4.0f + std::sin(a) * 4.0f) + Vec2{0.0f, -14.0f * aScale};
            p.Fill(
                Polygon({c + Vec2{0.0f, -3.0f}, c + Vec2{1.0f, -1.0f}, c + Vec2{3.0f, 0.0f}, c + Vec2{1.0f, 1.0f},
                         c + Vec2{0.0f, 3.0f}, c + Vec2{-1.0f, 1.0f}, c + Vec2{-3.0f, 0.0f}, c + Vec2{-1.0f, -1.0f}}),
                Paint{Palette::YELLOW, true, Shading::Flat});
        }
    }
}

// One breath in four steps that returns to its start, so the frames loop. aI must not be negative.
// Values past 3 wrap for the breath but not for the blink: aI 4, which the sword scenes use, has
// the breath of 0, while only 2 closes the eyes.
Pose IdlePose(int aI)
{
    static const float BREATH[4] = {0.0f, 0.6f, 1.2f, 0.6f};
    Pose p;
    p.crouch = BREATH[aI % 4];
    p.nearArm = 5.0f + BREATH[aI % 4] * 2.0f;
    p.farArm = -7.0f - BREATH[aI % 4] * 2.0f;
    p.hem = BREATH[aI % 4] * 0.5f;
    p.eyes = aI == 2 ? EYES_CLOSED : EYES_OPEN;
    return p;
}

namespace
{
// Four separate gestures, not steps of one motion. Fields a case leaves alone keep the defaults of
// Pose.
Pose LongIdle(int aI)
{
    Pose p;
    switch (aI)
    {
    case 0: // looks around, hands behind the back
        p.head = -14.0f;
        p.eyes = EYES_UP;
        p.nearArm = -35.0f;
        p.nearElbow = -20.0f;
        p.farArm = -30.0f;
        break;
    case 1: // a yawn
        p.eyes = EYES_CLOSED;
        p.mouth = MOUTH_OPEN;
        p.nearArm = 130.0f;
        p.nearElbow = 55.0f;
        p.head = -6.0f;
        break;
    case 2: // a stretch
        p.eyes = EYES_CLOSED;
        p.mouth = MOUTH_OPEN;
        p.nearArm = 192.0f;
        p.nearElbow = 0.0f;
        p.farArm = 182.0f;
        p.farElbow = 0.0f;
        p.crouch = -0.5f;
        p.head = -10.0f;
        break;
    default: // a contented sway
        p.eyes = EYES_HAPPY;
        p.mouth = MOUTH_SMILE;
        p.crouch = 0.5f;
        p.hem = 1.5f;
        p.torso = -3.0f;
        break;
    }
    return p;
}

} // namespace

// One full stride in six frames, driven by a single sine, so frame 5 leads back into frame 0. Arms
// swing against the leg of their own side, and a knee bends further only while its thigh is behind
// the body. For aI 1 the sine is about 0.87: near thigh 22.5 forward with its knee at 8, far thigh
// 22.5 back with its knee at about 36.
Pose WalkPose(int aI)
{
    const float phase = static_cast<float>(aI) / 6.0f * 2.0f * PI;
    const float s = std::sin(phase);
    Pose p;
    p.torso = 5.0f;
    p.nearThigh = 26.0f * s;
    p.farThigh = -26.0f * s;
    p.nearKnee = 8.0f + std::max(0.0f, -s) * 32.0f;
    p.farKnee = 8.0f + std::max(0.0f, s) * 32.0f;
    // The body is highest, at 1.2, when the legs pass each other, and drops to 0.6 in the wide
    // steps. It never reaches 0 in these six frames, and DrawHeroine relies on that to show the
    // legs under the gown.
    p.rootY = std::fabs(std::cos(phase)) * 1.2f;
    p.feetPlanted = false;
    p.nearArm = -22.0f * s;
    p.farArm = 22.0f * s;
    p.nearElbow = 18.0f;
    p.farElbow = 18.0f;
    p.hem = -2.0f * s;
    return p;
}

namespace
{

// Sinks deeper with each frame, the torso leaning from 6 to 16.5 degrees while the arms swing
// back. aI indexes the table directly and must be 0 to 3.
Pose Squat(int aI)
{
    static const float CROUCH[4] = {3.0f, 7.0f, 11.0f, 13.0f};
    Pose p;
    p.crouch = CROUCH[aI];
    p.torso = 6.0f + 3.5f * static_cast<float>(aI);
    p.nearArm = -10.0f - 9.0f * static_cast<float>(aI);
    p.farArm = -14.0f - 9.0f * static_cast<float>(aI);
    p.nearElbow = 15.0f;
    p.head = -4.0f;
    p.mouth = aI >= 2 ? MOUTH_FROWN : MOUTH_NONE;
    p.hem = 1.0f + static_cast<float>(aI);
    return p;
}

// Frame 0 is the take-off and returns early; frames 1 to 6 paddle the limbs through one sine
// cycle; frame 7 is the apex.
Pose Airborne(int aI)
{
    Pose p;
    p.feetPlanted = false;
    p.rootY = 4.0f;
    if (aI == 0) // take-off: legs stretched down, arms thrown up
    {
        p.rootY = 2.0f;
        p.nearThigh = -8.0f;
        p.farThigh = 10.0f;
        p.nearKnee = 4.0f;
        p.farKnee = 6.0f;
        p.nearArm = 195.0f;
        p.farArm = 182.0f;
        p.nearElbow = 5.0f;
        p.torso = -4.0f;
        p.hairLift = 0.25f;
        p.hem = 1.5f;
        p.mouth = MOUTH_SMILE;
        return p;
    }
    const float wave = std::sin(static_cast<float>(aI) / 6.0f * 2.0f * PI);
    p.nearThigh = 42.0f + 6.0f * wave;
    p.nearKnee = 62.0f;
    p.farThigh = -6.0f - 4.0f * wave;
    p.farKnee = 22.0f;
    p.nearArm = 190.0f + 8.0f * wave;
    p.farArm = 172.0f - 8.0f * wave;
    p.nearElbow = 12.0f;
    p.farElbow = 15.0f;
    p.torso = 2.0f;
    p.hem = 2.5f * wave;
    p.hairLift = 0.35f + 0.1f * wave;
    p.mouth = MOUTH_SMILE;
    // The apex replaces only arms, near leg and hair. The far leg, elbows and hem keep the wave's
    // values for 7, which equal those of frame 1.
    if (aI == 7) // the apex: arms out wide
    {
        p.nearArm = 95.0f;
        p.farArm = 80.0f;
        p.nearThigh = 20.0f;
        p.nearKnee = 35.0f;
        p.hairLift = 0.5f;
    }
    return p;
}

// Three frames a third of a cycle apart, so they loop for as long as the fall lasts. The near arm,
// for example, goes through 192, about 204 and about 180 degrees.
Pose Fall(int aI)
{
    const float wave = std::sin(static_cast<float>(aI) / 3.0f * 2.0f * PI);
    Pose p;
    p.feetPlanted = false;
    p.rootY = 3.0f;
    p.nearThigh = 12.0f + 8.0f * wave;
    p.nearKnee = 22.0f;
    p.farThigh = -12.0f - 6.0f * wave;
    p.farKnee = 14.0f;
    p.nearArm = 192.0f + 14.0f * wave;
    p.farArm = 168.0f - 14.0f * wave;
    p.nearElbow = 20.0f;
    p.farElbow = 25.0f;
    p.hairLift = 1.0f;
    p.hem = -3.0f * wave;
    p.eyes = EYES_WIDE;
    p.mouth = MOUTH_OPEN;
    return p;
}

// The first frame takes the impact with a deep crouch and closed eyes; the second is halfway back
// to standing, which leads into the idle pose.
Pose Land(int aI)
{
    Pose p;
    p.crouch = aI == 0 ? 11.0f : 5.0f;
    p.squash = aI == 0 ? 0.9f : 0.97f;
    p.torso = aI == 0 ? 16.0f : 8.0f;
    p.nearArm = 60.0f;
    p.farArm = -45.0f;
    p.eyes = aI == 0 ? EYES_CLOSED : EYES_OPEN;
    p.hem = 2.0f;
    return p;
}

// Frame 0 is the contact, flattened with the arms up against the ceiling; frame 1 has nearly
// regained its height and spreads the arms.
Pose CeilingBump(int aI)
{
    Pose p;
    p.feetPlanted = false;
    p.rootY = 3.0f;
    p.squash = aI == 0 ? 0.84f : 0.95f;
    p.head = 12.0f;
    p.eyes = aI == 0 ? EYES_CLOSED : EYES_WIDE;
    p.mouth = MOUTH_OPEN;
    p.nearArm = aI == 0 ? 192.0f : 95.0f;
    p.farArm = aI == 0 ? 180.0f : 80.0f;
    p.nearThigh = 15.0f;
    p.nearKnee = 30.0f;
    p.farThigh = -5.0f;
    p.farKnee = 20.0f;
    p.hairLift = 0.6f;
    return p;
}

// Frame 0 pushes the body 4 units towards the side she faces, into the wall; frame 1 takes that
// back and tips the torso away from it.
Pose WallBump(int aI)
{
    Pose p;
    p.feetPlanted = false;
    p.rootY = 3.0f;
    p.rootX = aI == 0 ? -4.0f : 0.0f;
    p.torso = aI == 0 ? -8.0f : -18.0f;
    p.nearArm = aI == 0 ? 85.0f : 65.0f;
    p.farArm = aI == 0 ? 80.0f : 55.0f;
    p.nearElbow = aI == 0 ? 35.0f : 10.0f;
    p.farElbow = p.nearElbow;
    p.nearThigh = 20.0f;
    p.nearKnee = 25.0f;
    p.farThigh = 10.0f;
    p.farKnee = 15.0f;
    p.eyes = aI == 0 ? EYES_CLOSED : EYES_WIDE;
    p.mouth = MOUTH_OPEN;
    p.hairLift = 0.4f;
    p.hem = 3.0f;
    return p;
}

// The figure falls back onto the floor; from the fifth frame it lies on its back, centred in the cell.
HeroFrame Death(int aI, Outfit aOutfit)
{
    HeroFrame frame;
    frame.outfit = aOutfit;
    Pose& p = frame.pose;
    // Both tables have seven entries and are indexed directly, so aI must be 0 to 6. The turn ends
    // at -90 degrees in frame 4, and from there on only arms, stars and alpha are left to tell the
    // story.
    static const float TURN[7] = {0.0f, -14.0f, -42.0f, -72.0f, -90.0f, -90.0f, -90.0f};
    static const float SHIFT[7] = {0.0f, -4.0f, -14.0f, -26.0f, -38.0f, -38.0f, -38.0f};
    p.rotation = TURN[aI];
    p.rootX = 0.0f;
    // As she topples away from her feet, the ground point has to move the other way to keep her
    // inside the cell. At -38 the feet end up at x 64 - 38 = 26, and the body stretches across the
    // cell from there.
    frame.groundShiftX = SHIFT[aI];
    p.eyes = aI == 0 ? EYES_CLOSED : EYES_DEAD;
    p.mouth = aI == 0 ? MOUTH_SHOUT : MOUTH_OPEN;
    p.squash = aI == 0 ? 0.82f : 1.0f;
    p.crouch = aI == 0 ? 6.0f : 0.0f;
    p.feetPlanted = aI == 0;
    p.nearArm = aI == 0 ? 120.0f : 60.0f;
    p.farArm = aI == 0 ? 110.0f : 40.0f;
    p.hairLift = aI >= 4 ? 0.7f : 0.3f;
    if (aI >= 4)
    {
        p.rootX = -9.0f; // turned onto her back, this lifts the body off the floor so she lies on it
        p.nearArm = 80.0f;
        p.farArm = 100.0f;
        p.nearThigh = 5.0f;
        p.farThigh = -5.0f;
    }
    frame.stars = aI == 5 || aI == 6;
    frame.starPhase = static_cast<float>(aI);
    // Only the last frame is half clear, so the clip ends on a fading figure.
    p.alpha = aI == 6 ? 0.55f : 1.0f;
    return frame;
}

// The standard cells every outfit fills: idle, long idle, walk, squat, bumps, jump, fall, land, death.
bool StandardFrame(int aCell, Outfit aOutfit, HeroFrame& aFrame)
{
    // The frame is cleared before the cell is looked up, so a false result still leaves a default
    // pose in the outfit. Cells count from 1, eight to a row. Cells 15, 16, 38 to 40 and 48 belong
    // to no animation and give false.
    aFrame = {};
    aFrame.outfit = aOutfit;
    if (aCell >= 1 && aCell <= 4)
    {
        aFrame.pose = IdlePose(aCell - 1);
    }
    else if (aCell >= 5 && aCell <= 8)
    {
        aFrame.pose = LongIdle(aCell - 5);
    }
    else if (aCell >= 9 && aCell <= 14)
    {
        aFrame.pose = WalkPose(aCell - 9);
    }
    else if (aCell >= 17 && aCell <= 20)
    {
        aFrame.pose = Squat(aCell - 17);
    }
    else if (aCell == 21 || aCell == 22)
    {
        aFrame.pose = CeilingBump(aCell - 21);
    }
    else if (aCell == 23 || aCell == 24)
    {
        aFrame.pose = WallBump(aCell - 23);
    }
    else if (aCell >= 25 && aCell <= 32)
    {
        aFrame.pose = Airborne(aCell - 25);
    }
    else if (aCell >= 33 && aCell <= 35)
    {
        aFrame.pose = Fall(aCell - 33);
    }
    else if (aCell == 36 || aCell == 37)
    {
        aFrame.pose = Land(aCell - 36);
    }
    else if (aCell >= 41 && aCell <= 47)
    {
        aFrame = Death(aCell - 41, aOutfit);
    }
    else
    {
        return false;
    }
    return true;
}

// Sheet 1: looking up and down, taking the sword, cutting the gown, the surprise.
bool SwordActFrame(int aCell, HeroFrame& aFrame)
{
    // Scenes are tested first and return on their own. What they do not claim goes to
    // StandardFrame, so this sheet mixes both: 9 to 12 look down, while 13 and 14 are still the
    // last two walking frames.
    aFrame = {};
    aFrame.outfit = Outfit::Dress;
    Pose& p = aFrame.pose;
    if (aCell >= 1 && aCell <= 5)
    {
        // The idle pose replaces the whole pose, so every change has to follow it. The eyes are
        // set again because the idle blink would otherwise close them in the third frame. The head
        // tips back by 7 degrees per cell, up to 28.
        p = IdlePose(aCell - 1);
        p.eyes = aCell >= 3 ? EYES_UP : EYES_OPEN;
        p.head = -7.0f * static_cast<float>(aCell - 1);
        if (aCell == 5)
        {
            p.nearArm = 150.0f;
            p.nearElbow = 62.0f;
            p.torso = -4.0f;
        }
        return true;
    }
    if (aCell >= 9 && aCell <= 12)
    {
        p = IdlePose(aCell - 9);
        p.eyes = EYES_OPEN;
        p.head = 8.0f * static_cast<float>(aCell - 8);
        p.torso = 3.0f * static_cast<float>(aCell - 9);
        if (aCell == 12)
        {
            p.nearArm = 35.0f;
            p.nearElbow = 115.0f;
        }
        return true;
    }
    if (aCell >= 17 && aCell <= 21)
    {
        const int i = aCell - 17;
        // In the first frame she reaches out with an empty hand, so the first sword angle only
        // keeps the three tables in step. The last frame lifts arm and blade almost straight up.
        static const float ARM[5] = {60.0f, 82.0f, 78.0f, 120.0f, 172.0f};
        static const float ELBOW[5] = {10.0f, 5.0f, 20.0f, 20.0f, 0.0f};
        static const float SWORD[5] = {0.0f, 95.0f, 120.0f, 150.0f, 180.0f};
        p.torso = i < 3 ? 10.0f : (i == 3 ? 2.0f : -6.0f);
        p.crouch = i == 2 ? 3.0f : 0.0f;
        p.nearArm = ARM[i];
        p.nearElbow = ELBOW[i];
        p.eyes = i == 4 ? EYES_HAPPY : EYES_OPEN;
        p.mouth = i == 4 ? MOUTH_SMILE : MOUTH_NONE;
        if (i >= 1)
        {
            aFrame.held = Held::Sword;
            aFrame.heldAngle = SWORD[i];
        }
        return true;
    }
    if (aCell >= 25 && aCell <= 35)
    {
        // Eleven frames in three parts: 0 to 5 swing the sword, 6 and 7 look at the fallen cloth,
        // 8 to 10 strike a pose. The outfit changes at 6, and cutPiece has to be set in each frame
        // from there on, or the cloth would vanish from the floor.
        const int i = aCell - 25;
        aFrame.held = Held::Sword;
        if (i <= 5)
        {
            static const float ARM[6] = {175.0f, 130.0f, 55.0f, 20.0f, -20.0f, 10.0f};
            static const float SWORD[6] = {200.0f, 120.0f, 70.0f, 40.0f, -40.0f, 10.0f};
            static const float TORSO[6] = {-8.0f, 8.0f, 22.0f, 24.0f, 18.0f, 6.0f};
            p.nearArm = ARM[i];
            p.nearElbow = 5.0f;
            p.torso = TORSO[i];
            p.crouch = i >= 2 && i <= 4 ? 6.0f : 0.0f;
            p.head = i >= 2 ? 10.0f : 0.0f;
            p.mouth = MOUTH_FROWN;
            aFrame.heldAngle = SWORD[i];
            // The bright arc shows only in the two frames where the blade sweeps past the gown, at
            // 70 and 40 degrees.
            aFrame.slash = i == 2 || i == 3;
            p.hem = i >= 2 ? 2.0f : 0.0f;
        }
        else if (i <= 7)
        {
            // The gown's lower half has fallen: she looks down at it.
            aFrame.outfit = Outfit::MiniSkirt;
            aFrame.cutPiece = true;
            aFrame.heldAngle = 10.0f;
            p.nearArm = 10.0f;
            p.head = 22.0f;
            p.torso = 6.0f;
            p.eyes = EYES_WIDE;
            p.mouth = i == 6 ? MOUTH_OPEN : MOUTH_NONE;
        }
        else
        {
            aFrame.outfit = Outfit::MiniSkirt;
            aFrame.cutPiece = true;
            p.eyes = i == 10 ? EYES_HAPPY : EYES_OPEN;
            p.mouth = MOUTH_SMILE;
            aFrame.heldAngle = i == 10 ? 0.0f : 20.0f;
            p.nearArm = i == 10 ? 0.0f : 25.0f;
            p.nearElbow = i == 10 ? 0.0f : 10.0f;
            p.farArm = -30.0f;
            p.farElbow = 60.0f;
            p.crouch = i == 9 ? 1.0f : 0.0f;
            p.torso = i == 8 ? 6.0f : -3.0f;
            p.head = i == 8 ? 14.0f : -4.0f;
        }
        return true;
    }
    if (aCell >= 41 && aCell <= 45)
    {
        const int i = aCell - 41;
        p = IdlePose(0);
        if (i >= 1)
        {
            p.eyes = EYES_WIDE;
            p.mouth = MOUTH_OPEN;
            p.feetPlanted = false;
            // The hop lasts one frame. Later frames return to height 0, which also makes
            // DrawHeroine hide the legs under the gown again. Frames 2 and 3 are the same picture,
            // a short hold before the mark appears in 4.
            p.rootY = i == 1 ? 4.0f : 0.0f;
            p.nearArm = i == 1 ? 70.0f : 120.0f;
            p.nearElbow = i == 1 ? 10.0f : 75.0f;
            p.farArm = i == 1 ? 60.0f : 110.0f;
            p.farElbow = i == 1 ? 10.0f : 70.0f;
            p.torso = -5.0f;
            p.hairLift = i == 1 ? 0.4f : 0.0f;
        }
        aFrame.exclaim = i == 4;
        return true;
    }
    // The other standard cells in the gown, for any clip that reaches them.
    return aCell != 16 && aCell != 15 && StandardFrame(aCell, Outfit::Dress, aFrame);
}

// Sheet 4: picking up the spike boots and putting them on (mini skirt, bare of boots until then).
bool BootsActFrame(int aCell, HeroFrame& aFrame)
{
    aFrame = {};
    aFrame.outfit = Outfit::MiniSkirt;
    Pose& p = aFrame.pose;
    if (aCell >= 17 && aCell <= 21)
    {
        const int i = aCell - 17;
        // Boots leave the floor and appear in her hands in the same frame, 2. Both conditions must
        // change together, or the pair would show twice or not at all.
        aFrame.bootsOnGround = i <= 1;
        aFrame.held = i >= 2 ? Held::Boots : Held::None;
        static const float CROUCH[5] = {0.0f, 8.0f, 10.0f, 4.0f, 0.0f};
        static const float TORSO[5] = {8.0f, 28.0f, 30.0f, 10.0f, -4.0f};
        static const float ARM[5] = {10.0f, 35.0f, 30.0f, 90.0f, 165.0f};
        p.crouch = CROUCH[i];
        p.torso = TORSO[i];
        p.nearArm = ARM[i];
        p.nearElbow = i == 4 ? 0.0f : 15.0f;
        p.head = i <= 2 ? 18.0f : 0.0f;
        p.eyes = i == 4 ? EYES_HAPPY : EYES_OPEN;
        p.mouth = i == 4 ? MOUTH_SMILE : MOUTH_NONE;
        return true;
    }
    if (aCell >= 25 && aCell <= 31)
    {
        const int i = aCell - 25;
        p.feetPlanted = false;
        // Over the seven frames this gives 0, 1, 1, 2, 2, 2, 2. The near boot is in her hand in
        // frame 0 and on her foot in 1; the far one is in her hand in 2 and on in 3, which matches
        // the order in which DrawHeroine fits them.
        aFrame.bootsOn = i == 0 ? 0 : (i <= 2 ? 1 : 2);
        if (i <= 2)
        {
            // Standing on one leg, the other foot lifted into the boot.
            const bool nearUp = i < 2;
            p.torso = 22.0f;
            p.head = 14.0f;
            if (nearUp)
            {
                p.nearThigh = 65.0f;
                p.nearKnee = 70.0f;
            }
            else
            {
                p.farThigh = 60.0f;
                p.farKnee = 70.0f;
            }
            p.nearArm = 45.0f;
            p.nearElbow = 25.0f;
            p.farArm = 40.0f;
            p.farElbow = 25.0f;
            aFrame.held = i == 0 || i == 2 ? Held::OneBoot : Held::None;
        }
        else if (i <= 4)
        {
            p.head = 20.0f;
            p.torso = 6.0f;
            p.nearThigh = i == 4 ? 25.0f : 0.0f;
            p.nearKnee = i == 4 ? 35.0f : 0.0f;
            p.eyes = EYES_OPEN;
        }
        else if (i == 5)
        {
            p.squash = 0.95f;
            p.crouch = 3.0f;
            p.feetPlanted = true;
            p.eyes = EYES_CLOSED;
            p.mouth = MOUTH_SMILE;
        }
        else
        {
            p.eyes = EYES_HAPPY;
            p.mouth = MOUTH_SMILE;
            p.nearArm = 25.0f;
            p.nearElbow = 110.0f;
            p.farArm = -25.0f;
            p.farElbow = 110.0f;
            p.torso = -3.0f;
        }
        return true;
    }
    // Cells 17 to 21 and 25 to 31 have returned above, so the standard poses fill what is left,
    // among them 32, the jump's apex.
    return (aCell < 17 || aCell > 21) && StandardFrame(aCell, Outfit::MiniSkirt, aFrame);
}

// One row per sheet: where it goes, what it shows, and the function that poses a cell. That
// function gives false for a cell that stays empty, and this answer decides which cells the sheet
// lists.
struct PlayerSheet
{
    const char* path;
    const char* what;
    std::function<bool(int, HeroFrame&)> frame;
};

// Finds the used cells by asking the pose function about every cell and dropping the pose. The
// list therefore follows the pose functions without a second table to maintain.
std::vector<int> FilledCells(const std::function<bool(int, HeroFrame&)>& aFrame)
{
    std::vector<int> cells;
    for (int cell = 1; cell <= 48; ++cell)
    {
        HeroFrame unused;
        if (aFrame(cell, unused))
        {
            cells.push_back(cell);
        }
    }
    return cells;
}
} // namespace

// Draws and adds the five sheets, then names the clips that play their cells. Cell numbers in the
// clips must be ones the sheet's pose function accepts.
void AddPlayer(ArtSet& aSet)
{
    const PlayerSheet sheets[] = {
        {"Sprites/Player/T_Player0.png", "the heroine in her long gown (play before the sword)",
         [](int aCell, HeroFrame& aFrame) { return StandardFrame(aCell, Outfit::Dress, aFrame); }},
        {"Sprites/Player/T_Player1.png",
         "the sword scenes: looking up and down, taking the sword, cutting the gown, surprise", SwordActFrame},
        {"Sprites/Player/T_Player2.png", "the heroine in the cut mini skirt (play after the sword)",
         [](int aCell, HeroFrame& aFrame) { return StandardFrame(aCell, Outfit::MiniSkirt, aFrame); }},
        {"Sprites/Player/T_Player3.png", "the heroine in the mini skirt with spike boots (play after the boots)",
         [](int aCell, HeroFrame& aFrame) { return StandardFrame(aCell, Outfit::SpikeBoots, aFrame); }},
        {"Sprites/Player/T_Player4.png", "the boots scenes: picking up the spike boots and putting them on",
         BootsActFrame},
    };
    for (const PlayerSheet& sheet : sheets)
    {
        SheetInfo info = GridSheet(sheet.path, 1024, 768, CELL, CELL, FilledCells(sheet.frame));
        // This must stay the same baseline that the ground point below is computed from, as it
        // tells the sheet's user where the feet are.
        info.baseline = BASELINE;
        info.facing = "left";
        info.unitsPerPixel = 2.0f;
        info.what = sheet.what;
        const auto frameOf = sheet.frame;
        Image image = DrawSheet(info, [&](Painter& aPainter, int aCell, float aX, float aY) {
            HeroFrame frame;
            // The result is not checked, because FilledCells has already put the same question to
            // the same function. A refused cell would come out as a figure in the default pose,
            // not as an empty one.
            frameOf(aCell, frame);
            const Vec2 ground{aX + CELL * 0.5f + frame.groundShiftX, aY + static_cast<float>(CELL - BASELINE)};
            DrawHeroine(aPainter, ground, 1.0f, frame);
        });
        aSet.Add(info, std::move(image));
    }

    // The paths are picked by position, so changing the order of the table above would attach
    // clips to the wrong sheets.
    const std::string p0 = sheets[0].path;
    const std::string p1 = sheets[1].path;
    const std::string p2 = sheets[2].path;
    const std::string p3 = sheets[3].path;
    const std::string p4 = sheets[4].path;
    aSet.AddClip(p0, "Idle", {1, 2, 3, 4});
    aSet.AddClip(p0, "LongIdle", {5, 6, 7, 8});
    aSet.AddClip(p0, "Walking", {9, 10, 11, 12, 13, 14});
    aSet.AddClip(p0, "SquattingStart", {17, 18, 19, 20});
    // One entry serves both bumps: cells 21 and 22 are the ceiling, 23 and 24 the wall.
    aSet.AddClip(p0, "CeilingBounce, WallBounce", {21, 22, 23, 24});
    aSet.AddClip(p0, "Jumping", {25, 26, 27, 28, 29, 30, 31, 32});
    aSet.AddClip(p0, "Falling, Land", {33, 34, 35, 36, 37});
    aSet.AddClip(p0, "DeadFloor", {41, 42, 43, 44, 45, 46, 47});
    aSet.AddClip(p1, "LookUp", {1, 2, 3, 4, 5});
    aSet.AddClip(p1, "LookDown", {9, 10, 11, 12});
    aSet.AddClip(p1, "FindSword", {17, 18, 19, 20, 21});
    aSet.AddClip(p1, "SliceDress", {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35});
    aSet.AddClip(p1, "Surprise", {41, 42, 43, 44, 45});
    aSet.AddClip(p2, "WalkW2", {9, 10, 11, 12, 13, 14});
    // This charge starts at the second squat frame, so she is already sinking when it begins.
    aSet.AddClip(p2, "ChargeJumpW2", {18, 19, 20});
    // A whole leap in one clip: take-off and one airborne frame, then straight to the three
    // falling and two landing frames.
    aSet.AddClip(p2, "JumpW2", {25, 26, 33, 34, 35, 36, 37});
    aSet.AddClip(p2, "DeadFloor", {41, 42, 43, 44, 45, 46, 47});
    aSet.AddClip(p3, "Idle", {1, 2, 3, 4});
    aSet.AddClip(p3, "Walking", {9, 10, 11, 12, 13, 14});
    // Stops at 31 and so leaves out the apex in cell 32, which the gown's jump does play.
    aSet.AddClip(p3, "Jumping", {25, 26, 27, 28, 29, 30, 31});
    aSet.AddClip(p3, "Falling, Land", {33, 34, 35, 36, 37});
    aSet.AddClip(p4, "PickUpBoots", {17, 18, 19, 20, 21});
    aSet.AddClip(p4, "PutOnBoots", {25, 26, 27, 28, 29, 30, 31});
}
} // namespace GameArt
