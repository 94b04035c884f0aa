// The talking characters and story figures: the seven NPC sheets (idle, hit, walk and talk cells), the prince's
// sheet, the knight holding the sword and without it, and Grumm with and without the boots. Every figure faces
// left and stands on the same rig as the heroine, so they share her scale.
#include "ArtSet.h"
#include "Figure.h"
#include "Heroine.h"

#include <cmath>

namespace GameArt
{
namespace
{
constexpr int NPC_CELL = 128;
// Used both to place the feet when drawing and as the baseline in the record, so the two agree.
// Feet stand on row 119 of a 128-pixel cell.
constexpr int NPC_BASELINE = 9;

// Selects the shape in DrawHeadwear. Hood also matters in DrawCharacter, which then leaves out the
// hair.
enum class Headwear
{
    None,
    KettleHelmet,
    WideHat,
    Hood,
    PlumedHelm,
    MinerHelmet,
    BucketHelm,
    Crown
};

// What the near hand holds; DrawProp draws nothing for None, which suits figures whose prop is
// painted separately, such as the knight with the planted sword.
enum class Prop
{
    None,
    Spear,
    FishingRod,
    Staff,
    Pickaxe,
    Lantern,
    WoodenSword,
    Sword
};

// Everything that tells one character from another on the shared rig, while Pose carries what
// changes from cell to cell. The defaults give a complete figure, so the functions below set just
// what differs.
struct Look
{
    Ramp skin = Palette::SKIN;
    // DrawCharacter treats a ramp whose base colour has red 0 as no hair at all, so a hair colour
    // needs some red to be visible.
    Ramp hair = Palette::BROWN;
    Ramp top = Palette::BLUE;
    Ramp sleeve = Palette::BLUE;
    Ramp legs = Palette::BROWN;
    Ramp feet = Palette::LEATHER;
    Ramp hat = Palette::STEEL;
    // Colours two different things: the long skirt when robeToFeet is set and the front panel when
    // tabard is set.
    Ramp robe = Palette::BROWN;
    Ramp cape = Palette::RED;
    Build build;
    Headwear headwear = Headwear::None;
    Prop prop = Prop::None;
    int beard = 0; // 0 none, 1 long, 2 stubble
    bool robeToFeet = false;
    bool tabard = false;
    bool armour = false;
    bool hasCape = false;
    bool bareFeet = false;
    bool hiddenFace = false;
    bool fullSleeves = true;
    // Added to the torso value of whatever pose is drawn, so a stoop carries through all cells of
    // a sheet.
    float lean = 0.0f;
};

// Offsets start from the near hand and are multiplied by the rig's scale, so a prop follows the
// arm and fits larger figures such as the prince. Image y grows downward: negative offsets go up.
void DrawProp(Painter& aPainter, const Figure& aFigure, Prop aProp, float aAlpha)
{
    const Joints& j = aFigure.J();
    const float s = j.scale;
    Paint wood{Palette::WOOD};
    wood.alpha = aAlpha;
    Paint steel{Palette::STEEL};
    steel.alpha = aAlpha;
    switch (aProp)
    {
    case Prop::Spear: {
        // At scale 1 the shaft reaches from 14 pixels below the hand to 38 above it, and the point
        // ends another 8 higher.
        const Vec2 top = j.nearHand + Vec2{-1.0f * s, -38.0f * s};
        aPainter.Fill(Capsule(j.nearHand + Vec2{0.0f, 14.0f * s}, top, 1.3f * s), wood);
        aPainter.Fill(
            Polygon({top + Vec2{-2.5f * s, 1.0f * s}, top + Vec2{2.5f * s, 1.0f * s}, top + Vec2{0.0f, -8.0f * s}}),
            steel);
        break;
    }
    case Prop::Staff: {
        const Vec2 top = j.nearHand + Vec2{-3.0f * s, -16.0f * s};
        // The lower end is tied to the ground instead of the hand, so the staff stays planted
        // while the hand moves with the pose.
        aPainter.Fill(Capsule(Vec2{j.nearHand.x - 1.0f * s, j.ground.y - 1.0f}, top, 1.4f * s), wood);
        aPainter.Fill(Circle(top + Vec2{0.0f, -1.0f * s}, 2.6f * s), Paint{Palette::WOOD});
        break;
    }
    case Prop::FishingRod: {
        const Vec2 tip = j.nearHand + Vec2{-30.0f * s, -40.0f * s};
        aPainter.Fill(Capsule(j.nearHand + Vec2{3.0f * s, 3.0f * s}, tip, 1.3f * s, 0.6f * s), wood);
        // The line hangs 34 units from the rod's tip, and the float's centre sits one unit lower,
        // so the float covers the line's end.
        aPainter.Line(tip, tip + Vec2{-2.0f * s, 34.0f * s}, Palette::BONE.shadow);
        aPainter.Fill(Circle(tip + Vec2{-2.0f * s, 35.0f * s}, 1.2f * s), Paint{Palette::RED, true, Shading::Flat});
        break;
    }
    case Prop::Pickaxe: {
        const Vec2 head = j.nearHand + Vec2{4.0f * s, -20.0f * s};
        aPainter.Fill(Capsule(j.nearHand + Vec2{-1.0f * s, 3.0f * s}, head, 1.3f * s), wood);
        aPainter.Fill(Polygon({head + Vec2{-10.0f * s, 3.0f * s}, head + Vec2{-4.0f * s, -2.0f * s},
                               head + Vec2{4.0f * s, -2.5f * s}, head + Vec2{10.0f * s, 3.5f * s},
                               head + Vec2{3.0f * s, 1.0f * s}, head + Vec2{-4.0f * s, 1.0f * s}}),
                      steel);
        break;
    }
    case Prop::Lantern: {
        const Vec2 at = j.nearHand + Vec2{0.0f, 6.0f * s};
        // The glow comes first so that the lamp lies on top of it. Its opacity is 70 of 255 for a
        // fully visible figure and falls with aAlpha.
        aPainter.Fill(Circle(at, 6.5f * s), Rgba{255, 230, 140, static_cast<uint8_t>(70 * aAlpha)});
        aPainter.Line(j.nearHand, at + Vec2{0.0f, -3.0f * s}, Palette::IRON.base);
        aPainter.Fill(Box(at + Vec2{-2.8f * s, -3.5f * s}, at + Vec2{2.8f * s, 3.5f * s}, 1.0f * s),
                      Paint{Palette::FLAME});
        aPainter.Fill(Box(at + Vec2{-3.5f * s, -4.5f * s}, at + Vec2{3.5f * s, -3.0f * s}),
                      Paint{Palette::IRON, true, Shading::Flat});
        break;
    }
    case Prop::WoodenSword:
    case Prop::Sword: {
        const bool real = aProp == Prop::Sword;
        // The positive y offset points the blade down. The real sword is 24 units long in steel
        // with a gold guard, the wooden one 18 units and wood throughout.
        const Vec2 tip = j.nearHand + Vec2{-6.0f * s, (real ? 24.0f : 18.0f) * s};
        aPainter.Fill(Capsule(j.nearHand + Vec2{-1.0f * s, 2.0f * s}, tip, 1.8f * s, 0.7f * s), real ? steel : wood);
        aPainter.Fill(Capsule(j.nearHand + Vec2{-4.0f * s, 2.0f * s}, j.nearHand + Vec2{3.5f * s, 1.0f * s}, 1.1f * s),
                      Paint{real ? Palette::GOLD : Palette::WOOD});
        break;
    }
    default:
        break;
    }
}

// Points are given relative to the head through At, where a larger second offset is higher up. The
// head radius already includes the scale, so r / j.scale turns it back into the units At takes.
void DrawHeadwear(Painter& aPainter, const Figure& aFigure, const Look& aLook)
{
    const Joints& j = aFigure.J();
    const float r = j.headRadius;
    const Paint hat = aFigure.P(aLook.hat);
    switch (aLook.headwear)
    {
    case Headwear::KettleHelmet:
        // The box cuts the circle off at height 2, leaving a dome; the brim drawn next, centred at
        // 2.5, covers the cut edge.
        aPainter.Fill(Intersect(Circle(aFigure.At(j.head, 1.0f, 2.0f), r * 1.05f),
                                Box(aFigure.At(j.head, -20.0f, 20.0f), aFigure.At(j.head, 20.0f, 2.0f))),
                      hat);
        aPainter.Fill(Capsule(aFigure.At(j.head, -15.0f, 2.5f), aFigure.At(j.head, 14.0f, 2.5f), 1.6f * j.scale), hat);
        break;
    case Headwear::WideHat:
        // Here the brim goes down first and the crown of the hat rises from its centre line at
        // height 5.
        aPainter.Fill(Ellipse(aFigure.At(j.head, 0.5f, 5.0f), 17.0f * j.scale, 3.2f * j.scale), hat);
        aPainter.Fill(Intersect(Circle(aFigure.At(j.head, 1.5f, 4.0f), r * 0.95f),
                                Box(aFigure.At(j.head, -20.0f, 20.0f), aFigure.At(j.head, 20.0f, 5.0f))),
                      hat);
        break;
    case Headwear::Hood:
        // Taking a smaller circle, moved toward the face, out of a larger one leaves a hood that
        // is open at the front left.
        aPainter.Fill(Subtract(Circle(aFigure.At(j.head, 1.5f, 1.5f), r * 1.18f),
                               Circle(aFigure.At(j.head, -6.0f, -2.0f), r * 0.7f)),
                      hat);
        break;
    case Headwear::PlumedHelm:
    case Headwear::BucketHelm: {
        const bool bucket = aLook.headwear == Headwear::BucketHelm;
        // The plume starts one unit above the head and is drawn before the helmet, so the helmet's
        // box lies over its root.
        const Vec2 plumeBase = aFigure.At(j.head, 2.0f, r / j.scale + 1.0f);
        if (!bucket)
        {
            aPainter.Fill(Polygon({plumeBase, aFigure.At(j.head, 6.0f, 20.0f), aFigure.At(j.head, 16.0f, 16.0f),
                                   aFigure.At(j.head, 13.0f, 9.0f)}),
                          aFigure.P(Palette::RED));
        }
        else
        {
            aPainter.Fill(Polygon({plumeBase, aFigure.At(j.head, 8.0f, 15.0f), aFigure.At(j.head, 14.0f, 5.0f),
                                   aFigure.At(j.head, 10.0f, 12.0f)}),
                          aFigure.P(Palette::BROWN));
        }
        aPainter.Fill(Box(aFigure.At(j.head, -r / j.scale - 0.5f, r / j.scale + (bucket ? 1.5f : 0.5f)),
                          aFigure.At(j.head, r / j.scale + 0.5f, -r / j.scale + 1.0f), bucket ? 1.0f : 4.0f * j.scale),
                      hat);
        // The visor slit, and rivets.
        aPainter.Fill(Box(aFigure.At(j.head, -r / j.scale - 0.5f, 1.5f), aFigure.At(j.head, -2.0f, -0.5f)),
                      WithAlpha(Palette::INK, aFigure.GetPose().alpha));
        if (bucket)
        {
            // Dot takes whole pixels, so the rig's fractional positions are cut down to integers.
            aPainter.Dot(static_cast<int>(aFigure.At(j.head, 4.0f, -5.0f).x),
                         static_cast<int>(aFigure.At(j.head, 4.0f, -5.0f).y), aLook.hat.outline);
            aPainter.Dot(static_cast<int>(aFigure.At(j.head, -3.0f, 6.0f).x),
                         static_cast<int>(aFigure.At(j.head, -3.0f, 6.0f).y), aLook.hat.outline);
        }
        break;
    }
    case Headwear::MinerHelmet:
        aPainter.Fill(Intersect(Circle(aFigure.At(j.head, 1.0f, 2.5f), r * 1.05f),
                                Box(aFigure.At(j.head, -20.0f, 20.0f), aFigure.At(j.head, 20.0f, 3.0f))),
                      hat);
        aPainter.Fill(Capsule(aFigure.At(j.head, -13.0f, 3.0f), aFigure.At(j.head, 13.0f, 3.0f), 1.5f * j.scale), hat);
        aPainter.Fill(Box(aFigure.At(j.head, -9.0f, 10.0f), aFigure.At(j.head, -4.0f, 5.0f), 1.0f),
                      aFigure.P(Palette::FLAME));
        break;
    case Headwear::Crown:
        // Three points rise 5, 6 and 5 units above the head with dips at 2 between them. The lower
        // edge sits one unit inside the head so that no gap shows. The colour is fixed gold; the
        // look's hat ramp is not used.
        aPainter.Fill(
            Polygon({aFigure.At(j.head, -4.0f, r / j.scale - 1.0f), aFigure.At(j.head, -4.5f, r / j.scale + 5.0f),
                     aFigure.At(j.head, -1.5f, r / j.scale + 2.0f), aFigure.At(j.head, 1.5f, r / j.scale + 6.0f),
                     aFigure.At(j.head, 4.5f, r / j.scale + 2.0f), aFigure.At(j.head, 7.5f, r / j.scale + 5.0f),
                     aFigure.At(j.head, 7.0f, r / j.scale - 1.0f)}),
            aFigure.P(Palette::GOLD));
        break;
    default:
        break;
    }
}

// Paints from back to front: cape, back hair, far arm, legs, torso, head, headwear, prop, near
// arm. Later shapes cover earlier ones, so moving a call changes what hides what. The pose is
// taken by value, so adding the lean does not alter the caller's copy.
void DrawCharacter(Painter& aPainter, Vec2 aGround, float aScale, Pose aPose, const Look& aLook)
{
    // Has to happen before the Figure is built, since the figure receives the pose there.
    aPose.torso += aLook.lean;
    Figure f(aPainter, aGround, aScale, aPose, aLook.build);
    const Joints& j = f.J();
    const float s = j.scale;
    const float alpha = aPose.alpha;

    if (aLook.hasCape)
    {
        // Moves just the two lower corners; the cape stays fixed at the neck and swings at the
        // hem.
        const float sway = aPose.hem;
        aPainter.Fill(Polygon({f.At(j.neck, -1.0f, 0.0f), f.At(j.neck, 5.0f, 0.0f), f.At(j.hip, 13.0f + sway, -22.0f),
                               f.At(j.hip, 2.0f + sway, -24.0f)}),
                      f.P(aLook.cape));
    }
    // This full circle lies behind the head and shows as hair at the back. A second piece is laid
    // over the forehead once the head has been drawn.
    if (aLook.headwear != Headwear::Hood && aLook.hair.base.r != 0)
    {
        aPainter.Fill(Circle(f.At(j.head, 2.5f, 0.5f), j.headRadius), f.P(aLook.hair));
    }
    f.Arm(false, aLook.sleeve, aLook.skin, 3.0f, aLook.fullSleeves);
    if (!aLook.robeToFeet)
    {
        f.Leg(false, aLook.legs, aLook.legs, 3.4f);
        f.Foot(false, aLook.bareFeet ? aLook.skin : aLook.feet, 1.1f);
        f.Leg(true, aLook.legs, aLook.legs, 3.4f);
        f.Foot(true, aLook.bareFeet ? aLook.skin : aLook.feet, 1.1f);
    }
    else
    {
        // Under a robe no legs are drawn at all, and the feet come before the skirt so that its
        // hem covers their tops.
        f.Foot(false, aLook.feet);
        f.Foot(true, aLook.feet);
        f.Skirt(aLook.robe, 0.0f, 13.0f, false);
    }
    f.Torso(aLook.top, 7.5f);
    if (aLook.tabard)
    {
        aPainter.Fill(Polygon({f.At(j.neck, -5.0f, -2.0f), f.At(j.neck, 5.0f, -2.0f), f.At(j.hip, 6.0f, -9.0f),
                               f.At(j.hip, -6.0f, -9.0f)}),
                      f.P(aLook.robe));
        aPainter.Fill(Circle(f.At(j.waist, -0.5f, 8.0f), 2.3f * s), f.P(Palette::GOLD));
    }
    if (aLook.armour)
    {
        // A band in the armour's colour takes the place of the belt. The far shoulder plate
        // belongs here, behind the head, while the near one must wait until the near arm is down.
        aPainter.Fill(Capsule(f.At(j.hip, -7.0f, 0.0f), f.At(j.hip, 7.0f, 0.0f), 2.4f * s), f.P(aLook.top));
        aPainter.Fill(Ellipse(f.At(j.farShoulder, 1.0f, 0.5f), 5.0f * s, 3.6f * s), f.P(aLook.top));
    }
    else
    {
        f.Belt(Palette::LEATHER);
    }
    f.Head(aLook.skin);
    if (aLook.headwear != Headwear::Hood && aLook.hair.base.r != 0)
    {
        // Subtracting a smaller circle shifted toward the lower left leaves a cap of hair over the
        // top and back, with the face free.
        aPainter.Fill(Subtract(Circle(f.At(j.head, 1.5f, 1.8f), j.headRadius * 1.0f),
                               Circle(f.At(j.head, -5.5f, -3.0f), j.headRadius * 0.86f)),
                      f.P(aLook.hair));
    }
    if (aLook.hiddenFace)
    {
        // A dark disc covers the head, and Face is not called. The two eyes sit at -7 and -2, and
        // a closed-eye pose flattens them to one pixel high.
        aPainter.Fill(Circle(j.head, j.headRadius), WithAlpha(Palette::INK, alpha));
        const Rgba glow = WithAlpha(Palette::CRYSTAL.light, alpha);
        const bool blink = aPose.eyes == EYES_CLOSED;
        for (int i = 0; i < 2; ++i)
        {
            const Vec2 eye = f.At(j.head, -7.0f + static_cast<float>(i) * 5.0f, 0.0f);
            aPainter.Fill(Box(eye, eye + Vec2{2.0f * s, blink ? 1.0f : 2.0f * s}), glow);
        }
    }
    else
    {
        f.Face(aLook.skin, false);
    }
    if (aLook.beard == 1)
    {
        aPainter.Fill(Polygon({f.At(j.head, -11.0f, -2.0f), f.At(j.head, -2.0f, -6.0f), f.At(j.head, 2.0f, -4.0f),
                               f.At(j.head, -3.0f, -20.0f), f.At(j.head, -8.0f, -16.0f)}),
                      f.P(Palette::GREY_HAIR));
        // The long beard is painted over the face and hides the mouth, so an open mouth is drawn
        // again on top. Without this a bearded figure's talk cells would show no speech.
        if (aPose.mouth == MOUTH_OPEN || aPose.mouth == MOUTH_SHOUT)
        {
            aPainter.Fill(Ellipse(f.At(j.head, -8.0f, -6.5f), 1.4f * s, 1.2f * s), Palette::MOUTH.outline);
        }
    }
    else if (aLook.beard == 2)
    {
        // Keeps the part of the head below -4, half a pixel inside its edge, and tints it at 60%
        // of the figure's opacity so that the skin shows through.
        aPainter.Fill(Intersect(Circle(j.head, j.headRadius - 0.5f),
                                Box(f.At(j.head, -14.0f, -4.0f), f.At(j.head, 0.0f, -14.0f))),
                      Paint{Palette::BROWN, false, Shading::Flat, alpha * 0.6f});
    }
    DrawHeadwear(aPainter, f, aLook);
    // Comes before the near arm so that the hand closes over the grip.
    DrawProp(aPainter, f, aLook.prop, alpha);
    f.Arm(true, aLook.sleeve, aLook.skin, 3.0f, aLook.fullSleeves);
    if (aLook.armour)
    {
        aPainter.Fill(Ellipse(f.At(j.nearShoulder, -0.5f, 0.5f), 5.0f * s, 3.6f * s), f.P(aLook.top));
    }
}

// The NPC cells: 1-4 idle, 5-8 hit, 9-14 walk, 17-20 talk.
bool NpcPose(int aCell, Pose& aPose)
{
    // Sheet cells count from 1 and pose steps from 0, so each branch subtracts its first cell:
    // cell 9 is walk step 0 and cell 17 talk step 0.
    if (aCell >= 1 && aCell <= 4)
    {
        aPose = IdlePose(aCell - 1);
    }
    else if (aCell >= 5 && aCell <= 8)
    {
        // The blow is strongest in the first cell and wears off. Cell 5 has squash 0.82, crouch 6,
        // shut eyes and a shout; cell 8 is back to squash 1.0 with wide eyes and a frown.
        static const float SQUASH[4] = {0.82f, 0.9f, 0.96f, 1.0f};
        // Starting from the idle pose gives every value not set below a standing figure's setting.
        aPose = IdlePose(0);
        const int i = aCell - 5;
        aPose.squash = SQUASH[i];
        aPose.crouch = i == 0 ? 6.0f : 2.0f;
        aPose.eyes = i <= 1 ? EYES_CLOSED : EYES_WIDE;
        aPose.mouth = i <= 2 ? MOUTH_SHOUT : MOUTH_FROWN;
        aPose.nearArm = i <= 1 ? 150.0f : 60.0f;
        aPose.nearElbow = 60.0f;
        aPose.farArm = i <= 1 ? 140.0f : 40.0f;
        aPose.farElbow = 60.0f;
        aPose.head = i == 0 ? 14.0f : 6.0f;
    }
    else if (aCell >= 9 && aCell <= 14)
    {
        aPose = WalkPose(aCell - 9);
    }
    else if (aCell >= 17 && aCell <= 20)
    {
        const int i = aCell - 17;
        aPose = IdlePose(i);
        // Replaces the eyes the idle pose chose, so they are open in all talk cells. The mouth is
        // open in 17 and 19, and the far arm swings between 45 and 57.
        aPose.eyes = EYES_OPEN;
        aPose.mouth = (i % 2) == 0 ? MOUTH_OPEN : MOUTH_NONE;
        aPose.farArm = 45.0f + 12.0f * static_cast<float>(i % 2);
        aPose.farElbow = 50.0f;
        aPose.head = -3.0f;
    }
    else
    {
        // Reached for cells 15, 16 and anything outside 1 to 20, with aPose left as it was. The
        // accepted cells must match the list in AddNpcSheet, or a listed cell would stay undrawn.
        return false;
    }
    return true;
}

// The id becomes the file name, T_ plus id plus ".png", and AddNpcSheet also compares it to choose
// extra clips, so renaming one affects both.
struct NpcSheet
{
    const char* id;
    const char* what;
    Look look;
};

Look Guard()
{
    Look look;
    look.top = Palette::STEEL;
    look.sleeve = Palette::STEEL;
    look.robe = Palette::BLUE;
    // The panel is painted over the steel torso in the robe colour, blue here. With armour left
    // off, the belt is still drawn.
    look.tabard = true;
    look.legs = Palette::BROWN;
    look.hair = Palette::BROWN;
    look.headwear = Headwear::KettleHelmet;
    look.prop = Prop::Spear;
    return look;
}

Look Fisher()
{
    Look look;
    look.top = Palette::GREEN;
    look.sleeve = Palette::GREEN;
    look.legs = Palette::BLUE;
    look.feet = Palette::YELLOW;
    look.hat = Palette::YELLOW;
    look.hair = Palette::GREY_HAIR;
    look.headwear = Headwear::WideHat;
    look.prop = Prop::FishingRod;
    look.beard = 2;
    return look;
}

Look Hermit()
{
    Look look;
    look.top = Palette::BROWN;
    look.sleeve = Palette::BROWN;
    look.robe = Palette::BROWN;
    look.hat = Palette::BROWN;
    look.robeToFeet = true;
    // The hood suppresses the hair, so no hair colour is set, and the robe to the feet makes the
    // legs ramp irrelevant.
    look.headwear = Headwear::Hood;
    look.beard = 1;
    look.prop = Prop::Staff;
    look.lean = 10.0f;
    look.feet = Palette::LEATHER;
    return look;
}

// One metal ramp covers torso, sleeves, legs, feet and helmet, so the steel knight and the rusty
// one differ by this argument and the helmet. Callers add props, lean or bare feet to the returned
// copy.
Look KnightLook(const Ramp& aMetal, Headwear aHelm)
{
    Look look;
    look.top = aMetal;
    look.sleeve = aMetal;
    look.legs = aMetal;
    look.feet = aMetal;
    look.hat = aMetal;
    look.armour = true;
    look.headwear = aHelm;
    // Replaces the default brown hair with an empty ramp, since the helmets used here enclose the
    // head.
    look.hair = {};
    look.build.height = 1.06f;
    return look;
}

Look Miner()
{
    Look look;
    look.top = Palette::LEATHER;
    look.sleeve = Palette::RED;
    look.legs = Palette::BLUE;
    look.feet = Palette::LEATHER;
    look.hat = Palette::YELLOW;
    look.hair = Palette::BROWN;
    look.headwear = Headwear::MinerHelmet;
    look.prop = Prop::Pickaxe;
    look.beard = 2;
    return look;
}

Look Hooded()
{
    Look look;
    look.top = Palette::PURPLE;
    look.sleeve = Palette::PURPLE;
    look.robe = Palette::PURPLE;
    look.hat = Palette::PURPLE;
    look.feet = Palette::IRON;
    look.robeToFeet = true;
    look.headwear = Headwear::Hood;
    // The dark disc and glowing eyes take the place of a drawn face, so the mouth of a talk pose
    // does not show on this figure; the moving arm does.
    look.hiddenFace = true;
    look.prop = Prop::Lantern;
    return look;
}

Look Prince()
{
    Look look;
    look.top = Palette::BONE;
    look.sleeve = Palette::BONE;
    look.legs = Palette::BLUE;
    look.feet = Palette::LEATHER;
    look.hair = Palette::BLOND;
    // The crown does not hide the hair, unlike a hood, so the blond hair is drawn beneath it.
    look.headwear = Headwear::Crown;
    look.hasCape = true;
    look.prop = Prop::Sword;
    look.build.height = 1.04f;
    return look;
}

// Builds the record, draws its cells from that same record, then stores both with the clips to
// preview. All sheets share one grid and cell plan, so they differ in look, name and description.
void AddNpcSheet(ArtSet& aSet, const NpcSheet& aSheet)
{
    // 1024 x 384 gives 8 columns and 3 rows of 128-pixel cells. Of these 24 cells, 15, 16 and 21
    // to 24 hold nothing.
    SheetInfo info = GridSheet(std::string("Sprites/Characters/T_") + aSheet.id + ".png", 1024, 384, NPC_CELL, NPC_CELL,
                               Cells({{1, 14}, {17, 20}}));
    info.baseline = NPC_BASELINE;
    info.facing = "left";
    info.unitsPerPixel = 2.0f;
    info.what = aSheet.what;
    Image image = DrawSheet(info, [&](Painter& aPainter, int aCell, float aX, float aY) {
        Pose pose;
        if (NpcPose(aCell, pose))
        {
            // The ground point is the middle of the cell and 119 pixels below its top. Cell 9
            // starts at (0, 128), so its figure stands at (64, 247).
            DrawCharacter(aPainter, {aX + NPC_CELL * 0.5f, aY + static_cast<float>(NPC_CELL - NPC_BASELINE)}, 1.0f,
                          pose, aSheet.look);
        }
    });
    // The record is passed as a copy because its path is still needed for the clips.
    aSet.Add(info, std::move(image));
    aSet.AddClip(info.path, "Idle", {1, 2, 3, 4});
    aSet.AddClip(info.path, "Talking", {17, 18, 19, 20});
    // Hit and walk cells are drawn on every one of these sheets; the name tests here and below
    // decide just which get a strip on the contact sheet.
    if (std::string(aSheet.id) == "NpcKnight")
    {
        aSet.AddClip(info.path, "Hit", {5, 6, 7, 8});
    }
    if (std::string(aSheet.id) == "NpcShitKnight")
    {
        aSet.AddClip(info.path, "Walk", {9, 10, 11, 12, 13, 14});
    }
}

// A single picture on the rig: 128 x 128 at 2 world units per pixel.
Image FigurePicture(const std::function<void(Painter&, Vec2)>& aDraw)
{
    Image image(128, 128);
    Painter painter(image, GUTTER, GUTTER, 128 - 2 * GUTTER, 128 - 2 * GUTTER);
    // The same spot as in an NPC cell, (64, 119), so a single picture and a sheet cell line up
    // when shown at the same scale.
    aDraw(painter, {64.0f, 128.0f - NPC_BASELINE});
    return image;
}

// Uses plain pixel offsets with no scale, made for a 128-pixel picture. aHasBoots switches between
// two scenes: shut eyes with the boots in front, or open eyes with an angry mark.
void DrawGrumm(Painter& aPainter, Vec2 aGround, bool aHasBoots)
{
    // A squat, grumpy, moss-grown troll; the spike boots stand in front of it until they are taken.
    const Vec2 body = aGround + Vec2{10.0f, -26.0f};
    // The feet go first so that the body overlaps them. The body's centre is 26 above the ground
    // and its half height is 26, so it just touches the ground line.
    aPainter.Fill(Ellipse(body + Vec2{14.0f, 18.0f}, 9.0f, 6.0f), Paint{Palette::MOSS});
    aPainter.Fill(Ellipse(body + Vec2{-12.0f, 19.0f}, 9.0f, 6.0f), Paint{Palette::MOSS});
    aPainter.Fill(Ellipse(body, 30.0f, 26.0f), Paint{Palette::MOSS});
    aPainter.Fill(Ellipse(body + Vec2{-4.0f, 8.0f}, 17.0f, 13.0f), Paint{Palette::GREEN, false, Shading::Flat});
    // Brows, eyes and a wide frown.
    const Vec2 face = body + Vec2{-8.0f, -8.0f};
    aPainter.Fill(Polygon({face + Vec2{-14.0f, -8.0f}, face + Vec2{-2.0f, -4.0f}, face + Vec2{-2.0f, -1.5f},
                           face + Vec2{-14.0f, -5.0f}}),
                  Paint{Palette::DARK_STONE, false, Shading::Flat});
    aPainter.Fill(Polygon({face + Vec2{2.0f, -4.0f}, face + Vec2{13.0f, -8.0f}, face + Vec2{13.0f, -5.0f},
                           face + Vec2{2.0f, -1.5f}}),
                  Paint{Palette::DARK_STONE, false, Shading::Flat});
    if (aHasBoots)
    {
        // Asleep: eyes shut.
        aPainter.Fill(Box(face + Vec2{-11.0f, 1.0f}, face + Vec2{-5.0f, 2.0f}), Palette::INK);
        aPainter.Fill(Box(face + Vec2{4.0f, 1.0f}, face + Vec2{10.0f, 2.0f}), Palette::INK);
    }
    else
    {
        aPainter.Fill(Circle(face + Vec2{-8.0f, 2.0f}, 3.0f), Palette::BONE.light);
        aPainter.Fill(Circle(face + Vec2{7.0f, 2.0f}, 3.0f), Palette::BONE.light);
        // The pupils sit one pixel left of the eye centres, so the troll looks the way it faces.
        aPainter.Fill(Circle(face + Vec2{-9.0f, 2.0f}, 1.3f), Palette::INK);
        aPainter.Fill(Circle(face + Vec2{6.0f, 2.0f}, 1.3f), Palette::INK);
    }
    // Cutting away an equally high ellipse placed 3.5 pixels lower leaves an arch that bends down
    // at both ends, which reads as a frown.
    aPainter.Fill(
        Subtract(Ellipse(face + Vec2{0.0f, 14.0f}, 11.0f, 6.0f), Ellipse(face + Vec2{0.0f, 17.5f}, 12.0f, 6.0f)),
        Paint{Palette::MOUTH, true, Shading::Flat});
    aPainter.Fill(Polygon({face + Vec2{-7.0f, 9.5f}, face + Vec2{-5.0f, 9.0f}, face + Vec2{-6.0f, 13.0f}}),
                  Palette::BONE.light);
    aPainter.Fill(Polygon({face + Vec2{5.0f, 9.0f}, face + Vec2{7.0f, 9.5f}, face + Vec2{6.0f, 13.0f}}),
                  Palette::BONE.light);
    // Tufts of moss on the crown.
    for (int i = 0; i < 4; ++i)
    {
        // The tufts stand at -15, -5, 5 and 15 from the body's centre, every second one 2 pixels
        // lower to break up the line.
        const Vec2 tuft =
            body + Vec2{-15.0f + static_cast<float>(i) * 10.0f, -23.0f + static_cast<float>(i % 2) * 2.0f};
        aPainter.Fill(Polygon({tuft + Vec2{-3.0f, 3.0f}, tuft + Vec2{0.0f, -5.0f}, tuft + Vec2{3.0f, 3.0f}}),
                      Paint{Palette::GRASS});
    }
    if (aHasBoots)
    {
        for (int i = 0; i < 2; ++i)
        {
            // The boots stand 38 and 27 pixels left of the ground point. The sole spikes reach 3
            // pixels below the ground line, to row 122, which still lies inside the gutter.
            const Vec2 at = aGround + Vec2{-38.0f + static_cast<float>(i) * 11.0f, -4.0f};
            aPainter.Fill(Polygon({at + Vec2{-3.0f, 4.0f}, at + Vec2{-1.5f, 7.0f}, at + Vec2{0.0f, 4.0f}}),
                          Paint{Palette::STEEL});
            aPainter.Fill(Capsule(at + Vec2{0.0f, -10.0f}, at, 3.6f, 3.2f), Paint{Palette::IRON});
            aPainter.Fill(Capsule(at, at + Vec2{-6.0f, 0.5f}, 3.2f, 2.6f), Paint{Palette::IRON});
            aPainter.Fill(Polygon({at + Vec2{-6.0f, -1.5f}, at + Vec2{-11.0f, 0.5f}, at + Vec2{-6.0f, 2.5f}}),
                          Paint{Palette::STEEL});
            aPainter.Fill(Capsule(at + Vec2{-3.5f, -10.0f}, at + Vec2{3.5f, -10.0f}, 1.5f), Paint{Palette::STEEL});
        }
    }
    else
    {
        // A "!" of anger over its head.
        const Vec2 mark = body + Vec2{20.0f, -38.0f};
        aPainter.Fill(Capsule(mark, mark + Vec2{0.0f, 8.0f}, 2.2f, 1.5f), Paint{Palette::RED});
        aPainter.Fill(Circle(mark + Vec2{0.0f, 13.0f}, 2.0f), Paint{Palette::RED});
    }
}
} // namespace

void AddCharacters(ArtSet& aSet)
{
    Look knight = KnightLook(Palette::STEEL, Headwear::PlumedHelm);
    // With this flag DrawCharacter paints the feet from the skin ramp instead of the metal that
    // KnightLook set.
    knight.bareFeet = true;
    knight.feet = Palette::SKIN;
    Look shabby = KnightLook(Palette::RUST, Headwear::BucketHelm);
    shabby.prop = Prop::WoodenSword;
    shabby.lean = 6.0f;
    const NpcSheet sheets[] = {
        {"NpcGuard", "a castle guard with a spear and a blue tabard", Guard()},
        {"NpcFisher", "a fisher in a yellow rain hat with a rod", Fisher()},
        {"NpcHermit", "an old bearded hermit in a hooded robe with a staff", Hermit()},
        {"NpcKnight", "the knight who owned the spike boots: steel armour, red plume, bare feet", knight},
        {"NpcMiner", "a miner with a lamp helmet and a pickaxe", Miner()},
        {"NpcShitKnight", "a shabby knight in rusty armour and a bucket helm, with a wooden sword", shabby},
        {"HardcoreCheckpoint", "a hooded figure with glowing eyes and a lantern (the hardcore hint)", Hooded()},
    };
    for (const NpcSheet& sheet : sheets)
    {
        AddNpcSheet(aSet, sheet);
    }

    // The prince: 256-pixel cells drawn at 300 world units, so the rig is scaled to keep the heroine's size.
    {
        // The grid is 4 x 4. Idle and talk use three cells of a row each, which leaves 4 and 8
        // empty, and the walk runs from 9 across the last two rows.
        SheetInfo info =
            GridSheet("Sprites/Characters/T_Prince.png", 1024, 1024, 256, 256, Cells({{1, 3}, {5, 7}, {9, 14}}));
        info.baseline = 14;
        info.facing = "left";
        info.unitsPerPixel = 300.0f / 256.0f;
        info.what = "the prince: crown, red cape, white tunic; 1-3 idle, 5-7 talk, 9-14 walk";
        // The NPC sheets show one rig unit as 2 world units. Here a pixel is 1.171875 units, so
        // the rig is drawn 1.707 times larger, and 1.707 x 1.171875 gives 2 again.
        const float scale = 2.0f / info.unitsPerPixel;
        const Look look = Prince();
        Image image = DrawSheet(info, [&](Painter& aPainter, int aCell, float aX, float aY) {
            Pose pose;
            // The open-ended tests work because DrawSheet passes on only the listed cells. If 4 or
            // 8 were added to the list, 4 would become talk step -1 and 8 walk step -1.
            if (aCell <= 3)
            {
                pose = IdlePose(aCell - 1);
            }
            else if (aCell <= 7)
            {
                pose = IdlePose(aCell - 5);
                // Cells 5 and 7 have the mouth open and 6 a smile, so the looped clip seems to
                // speak.
                pose.mouth = (aCell % 2) != 0 ? MOUTH_OPEN : MOUTH_SMILE;
                pose.farArm = 50.0f;
                pose.farElbow = 45.0f;
            }
            else
            {
                pose = WalkPose(aCell - 9);
            }
            DrawCharacter(aPainter, {aX + 128.0f, aY + 256.0f - static_cast<float>(info.baseline)}, scale, pose, look);
        });
        aSet.Add(info, std::move(image));
        aSet.AddClip(info.path, "Idle", {1, 2, 3});
        aSet.AddClip(info.path, "Talk", {5, 6, 7});
        aSet.AddClip(info.path, "Walk", {9, 10, 11, 12, 13, 14});
    }

    // The knight of the sword scene: holding the sword, then empty-handed once the heroine has taken it.
    {
        // The prop stays None, so DrawCharacter adds no sword and the same look serves both
        // pictures; the planted sword is painted by the first drawer alone.
        Look holding = KnightLook(Palette::STEEL, Headwear::PlumedHelm);
        Image with = FigurePicture([&](Painter& aPainter, Vec2 aGround) {
            Pose pose = IdlePose(0);
            pose.nearArm = 30.0f;
            pose.nearElbow = 40.0f;
            // The sword planted point-down in front of him, both hands on the hilt.
            const Vec2 hilt = aGround + Vec2{-16.0f, -40.0f};
            // Blade and guard come before the figure, so his body and arms cover them where they
            // overlap.
            aPainter.Fill(Capsule(hilt + Vec2{0.0f, 4.0f}, aGround + Vec2{-16.0f, -1.0f}, 2.2f, 0.8f),
                          Paint{Palette::STEEL});
            aPainter.Fill(Capsule(hilt + Vec2{-5.0f, 4.0f}, hilt + Vec2{5.0f, 4.0f}, 1.4f), Paint{Palette::GOLD});
            DrawCharacter(aPainter, aGround, 1.0f, pose, holding);
            // Grip and pommel come after the figure, so they lie over the hands. Together with the
            // blade drawn earlier, this puts the figure between the two parts of the sword.
            aPainter.Fill(Capsule(hilt + Vec2{0.0f, -4.0f}, hilt + Vec2{0.0f, 3.0f}, 1.4f), Paint{Palette::LEATHER});
            aPainter.Fill(Circle(hilt + Vec2{0.0f, -5.0f}, 1.8f), Paint{Palette::GOLD});
        });
        Image without = FigurePicture([&](Painter& aPainter, Vec2 aGround) {
            Pose pose = IdlePose(1);
            pose.nearArm = 70.0f;
            pose.nearElbow = 70.0f;
            pose.farArm = 60.0f;
            pose.farElbow = 70.0f;
            pose.eyes = EYES_WIDE;
            DrawCharacter(aPainter, aGround, 1.0f, pose, holding);
        });
        // The values follow the order of the fields in SheetInfo, so a field inserted there shifts
        // them. The zero sizes and empty cell list make Add treat it as a single picture and fill
        // them in.
        SheetInfo info{"Sprites/Characters/T_KnightWithSword.png",
                       0,
                       0,
                       0,
                       0,
                       {},
                       NPC_BASELINE,
                       "left",
                       2.0f,
                       "the knight of the sword scene, his sword planted before him"};
        // Add works on its own copy, so info still has its zero sizes here and can be reused with
        // a new path and description.
        aSet.Add(info, std::move(with));
        info.path = "Sprites/Characters/T_KnightWithoutSword.png";
        info.what = "the same knight after the heroine took his sword, hands empty";
        aSet.Add(info, std::move(without));
    }

    // Grumm, who sits on the spike boots.
    {
        const auto picture = [](bool aHasBoots) {
            Image image(128, 128);
            Painter painter(image, GUTTER, GUTTER, 128 - 2 * GUTTER, 128 - 2 * GUTTER);
            DrawGrumm(painter, {64.0f, 128.0f - NPC_BASELINE}, aHasBoots);
            return image;
        };
        // The scale 220 / 128 means that the 128-pixel picture covers 220 world units, the size
        // GamePreview gives it.
        SheetInfo info{"Sprites/Characters/T_Grumm.png",
                       0,
                       0,
                       0,
                       0,
                       {},
                       NPC_BASELINE,
                       "left",
                       220.0f / 128.0f,
                       "Grumm, a grumpy moss troll, asleep beside the spike boots"};
        aSet.Add(info, picture(true));
        info.path = "Sprites/Characters/T_Grumm2.png";
        info.what = "Grumm awake and angry, the boots gone";
        aSet.Add(info, picture(false));
    }
}
} // namespace GameArt
