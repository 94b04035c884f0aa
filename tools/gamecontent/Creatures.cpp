// The enemies: the flying bat (256 x 128 cells: a wing-beat loop and its death), the spitting plant (128 x 256
// cells facing +x: idle, charge, spit, rest) and its spit (128-pixel cells, a spinning ball facing +x).
#include "ArtSet.h"

#include <cmath>

namespace GameArt
{
namespace
{
// Paints three sprite sheets from simple shapes and registers each one, with its animation clips,
// in an ArtSet. Each Add function describes its sheet, gives DrawSheet a lambda that turns a cell
// number into pose values, then moves the finished image into the set and names clips by the
// sheet's path. The bat and plant lambdas pass those values to Draw helpers, while the projectile
// is painted directly in its lambda. Cell numbers start at 1 and y grows downward, so negative y
// offsets lie above a point. The cell ranges, the branches in the lambdas and the clip lists
// describe the same frames and must change together.
constexpr float PI = 3.14159265f;

// Turns aPoint around aAbout; since y grows downward, a positive angle looks clockwise on screen,
// so 90 degrees takes a point 10 to the right to 10 below.
Vec2 Rotate(Vec2 aPoint, Vec2 aAbout, float aDegrees)
{
    const float r = aDegrees * PI / 180.0f;
    const Vec2 d = aPoint - aAbout;
    return aAbout + Vec2{d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
}

// One wing from the shoulder; aLift in [-1, 1] from fully down to fully up; aSide -1 left, +1 right.
void Wing(Painter& aPainter, Vec2 aShoulder, float aSide, float aLift, float aFold, const Paint& aPaint)
{
    // Full lift gives -48 degrees. Multiplying by aSide later mirrors the turn, so both tips rise
    // together.
    const float angle = -aLift * 48.0f;
    // Folding shortens the wing but never removes it: the span goes from 104 at fold 0 to 46.8 at
    // fold 1.
    const float span = 104.0f * (1.0f - 0.55f * aFold);
    std::vector<Vec2> points;
    points.push_back(aShoulder + Vec2{0.0f, -8.0f});
    const Vec2 tip = aShoulder + Vec2{aSide * span, -10.0f};
    points.push_back(Lerp(aShoulder, tip, 0.5f) + Vec2{0.0f, -18.0f});
    points.push_back(tip);
    // A scalloped trailing edge between three finger bones.
    for (int i = 1; i <= 4; ++i)
    {
        // Walks from the tip back to the shoulder with t = 0.75, 0.5, 0.25, 0. Each pass adds the
        // shallow notch before the deeper bone end, which keeps the outline in order around the
        // wing.
        const float t = 1.0f - static_cast<float>(i) / 4.0f;
        const Vec2 bone = Lerp(aShoulder, tip, t) + Vec2{0.0f, 22.0f + 10.0f * (1.0f - t)};
        const Vec2 between = Lerp(aShoulder, tip, t + 0.125f) + Vec2{0.0f, 10.0f};
        points.push_back(between);
        points.push_back(bone);
    }
    points.push_back(aShoulder + Vec2{0.0f, 14.0f});
    // The outline is built level and turned only now, so the shape above needs no knowledge of the
    // lift.
    for (Vec2& p : points)
    {
        p = Rotate(p, aShoulder, aSide * angle);
    }
    aPainter.Fill(Polygon(points), aPaint);
    const Vec2 rotatedTip = Rotate(tip, aShoulder, aSide * angle);
    aPainter.Line(aShoulder, rotatedTip, aPaint.ramp.outline);
}

// aDying does three jobs: it sets the spin, folds the wings and, at any value above zero, swaps
// the eyes for crosses. Living frames must therefore pass exactly 0.
void DrawBat(Painter& aPainter, Vec2 aCentre, float aLift, float aDying, float aAlpha)
{
    const float spin = aDying * 160.0f;
    Paint fur{Palette::BAT};
    fur.alpha = aAlpha;
    Paint wing{Palette::PURPLE};
    wing.alpha = aAlpha;
    const float fold = aDying;
    // Body parts are placed through this helper so that they keep their arrangement while the body
    // spins around aCentre.
    const auto at = [&](float aX, float aY) { return Rotate(aCentre + Vec2{aX, aY}, aCentre, spin); };
    // The wings come first so that the body drawn later covers their roots.
    Wing(aPainter, at(-14.0f, -2.0f), -1.0f, aLift, fold, wing);
    Wing(aPainter, at(14.0f, -2.0f), 1.0f, aLift, fold, wing);
    // Ears, body, belly.
    aPainter.Fill(Polygon({at(-20.0f, -18.0f), at(-16.0f, -42.0f), at(-4.0f, -24.0f)}), fur);
    aPainter.Fill(Polygon({at(20.0f, -18.0f), at(16.0f, -42.0f), at(4.0f, -24.0f)}), fur);
    aPainter.Fill(Ellipse(at(0.0f, 0.0f), 30.0f, 27.0f, spin), fur);
    // The lighter ellipse that follows is 3 pixels smaller each way, so this one remains visible
    // as a rim around the belly.
    aPainter.Fill(Ellipse(at(0.0f, 8.0f), 17.0f, 14.0f, spin), Paint{Palette::BAT, false, Shading::Flat, aAlpha});
    aPainter.Fill(Ellipse(at(0.0f, 8.0f), 14.0f, 11.0f, spin),
                  Paint{{Palette::BAT.light, Palette::BAT.light, Palette::BAT.light, Palette::BAT.light},
                        false,
                        Shading::Flat,
                        aAlpha * 0.6f});
    // Eyes: yellow with red pupils, or crosses when it dies.
    for (int side = -1; side <= 1; side += 2)
    {
        const Vec2 eye = at(static_cast<float>(side) * 10.0f, -6.0f);
        if (aDying > 0.0f)
        {
            aPainter.Line(eye + Vec2{-4.0f, -4.0f}, eye + Vec2{4.0f, 4.0f}, WithAlpha(Palette::INK, aAlpha));
            aPainter.Line(eye + Vec2{-4.0f, 4.0f}, eye + Vec2{4.0f, -4.0f}, WithAlpha(Palette::INK, aAlpha));
            // The same two strokes again, one pixel to the right, to thicken the cross.
            aPainter.Line(eye + Vec2{-3.0f, -4.0f}, eye + Vec2{5.0f, 4.0f}, WithAlpha(Palette::INK, aAlpha));
            aPainter.Line(eye + Vec2{-3.0f, 4.0f}, eye + Vec2{5.0f, -4.0f}, WithAlpha(Palette::INK, aAlpha));
        }
        else
        {
            aPainter.Fill(Circle(eye, 6.0f), Paint{Palette::YELLOW, true, Shading::Rim, aAlpha});
            // The offset uses -side, so each pupil sits one pixel toward the middle of the face.
            aPainter.Fill(Circle(eye + Vec2{static_cast<float>(-side) * 1.0f, 1.0f}, 2.6f),
                          WithAlpha(Palette::RED.shadow, aAlpha));
        }
    }
    // Mouth and two fangs.
    aPainter.Fill(Box(at(-7.0f, 8.0f), at(7.0f, 10.0f)), WithAlpha(Palette::MOUTH.outline, aAlpha));
    aPainter.Fill(Polygon({at(-6.0f, 9.0f), at(-2.0f, 9.0f), at(-4.0f, 15.0f)}),
                  WithAlpha(Palette::BONE.light, aAlpha));
    aPainter.Fill(Polygon({at(2.0f, 9.0f), at(6.0f, 9.0f), at(4.0f, 15.0f)}), WithAlpha(Palette::BONE.light, aAlpha));
    // Feet.
    aPainter.Fill(Capsule(at(-8.0f, 24.0f), at(-9.0f, 31.0f), 2.0f), fur);
    aPainter.Fill(Capsule(at(8.0f, 24.0f), at(9.0f, 31.0f), 2.0f), fur);
}

// Seven overlapping balls stand on a flattened ring; at aSize 16 the ring reaches 9.6 pixels
// sideways and 6.4 up and down.
void DrawPuff(Painter& aPainter, Vec2 aCentre, float aSize, float aAlpha)
{
    Random random("flyer puff");
    for (int i = 0; i < 7; ++i)
    {
        const float a = static_cast<float>(i) / 7.0f * 2.0f * PI;
        const Vec2 c = aCentre + Vec2{std::cos(a) * aSize * 0.6f, std::sin(a) * aSize * 0.4f};
        aPainter.Fill(Circle(c, aSize * random.Range(0.35f, 0.5f)), Paint{Palette::BONE, true, Shading::Rim, aAlpha});
    }
}

void AddFlyer(ArtSet& aSet)
{
    // Cells 8 and 16 of the 4 x 4 grid are left out, and the lambda below has no branch meant for
    // them.
    SheetInfo info = GridSheet("Sprites/Enemies/T_Flyer.png", 1024, 512, 256, 128, Cells({{1, 7}, {9, 15}}));
    info.facing = "";
    info.unitsPerPixel = 320.0f / 256.0f;
    info.what = "the flying bat: 1-7 wings from up to down (played there and back), 9-15 its death";
    Image image = DrawSheet(info, [](Painter& aPainter, int aCell, float aX, float aY) {
        const Vec2 centre{aX + 128.0f, aY + 66.0f};
        if (aCell <= 7)
        {
            // Cell 1 gives lift 1, cell 4 gives 0 and cell 7 gives -1.
            const float t = static_cast<float>(aCell - 1) / 6.0f;
            DrawBat(aPainter, centre, 1.0f - 2.0f * t, 0.0f, 1.0f);
            return;
        }
        const int i = aCell - 9;
        // The two conditions overlap on purpose of the count: i = 3 and 4 show both the fading bat
        // and the growing puff, while 5 and 6 show the puff alone.
        if (i <= 4)
        {
            // From i = 0 to 4 the bat sinks 12 pixels, aDying goes from 0.25 to 0.97 and the alpha
            // falls from 1 to 0.52.
            DrawBat(aPainter, centre + Vec2{0.0f, static_cast<float>(i) * 3.0f}, 0.2f,
                    0.25f + 0.18f * static_cast<float>(i), 1.0f - 0.12f * static_cast<float>(i));
        }
        if (i >= 3)
        {
            DrawPuff(aPainter, centre + Vec2{0.0f, 10.0f}, 16.0f + 7.0f * static_cast<float>(i - 3),
                     1.0f - 0.22f * static_cast<float>(i - 3));
        }
    });
    aSet.Add(info, std::move(image));
    // The end frames 1 and 7 are listed once, so a repeating clip does not hold either of them for
    // two frames.
    aSet.AddClip(info.path, "FlyingIdle", {1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2});
    aSet.AddClip(info.path, "Dying", {9, 10, 11, 12, 13, 14, 15});
}

// The plant's head looks toward +x; aLean moves it back (-) or forward (+), aOpen opens the mouth, aSwell
// inflates the head before a spit.
void DrawSpitter(Painter& aPainter, Vec2 aBase, float aLean, float aOpen, float aSwell, float aDroop, bool aSpitting)
{
    // With the base at y 253 in the cell, an upright head is at 127 and its mouth at 129, close to
    // the middle of the 256-pixel cell. Full droop lowers both by 14.
    const Vec2 head = aBase + Vec2{4.0f + aLean * 14.0f, -126.0f + aDroop * 14.0f};
    // Roots and a clay pot at the bottom of the cell.
    aPainter.Fill(Polygon({aBase + Vec2{-26.0f, -34.0f}, aBase + Vec2{26.0f, -34.0f}, aBase + Vec2{20.0f, 0.0f},
                           aBase + Vec2{-20.0f, 0.0f}}),
                  Paint{Palette::DIRT});
    aPainter.Fill(Box(aBase + Vec2{-30.0f, -40.0f}, aBase + Vec2{30.0f, -32.0f}, 2.0f), Paint{Palette::DIRT});
    // The stem curves up to the head, with two leaves.
    std::vector<Vec2> stem;
    for (int i = 0; i <= 8; ++i)
    {
        const float t = static_cast<float>(i) / 8.0f;
        // The sine is zero at both ends, so the bow changes with aLean while the stem stays joined
        // to pot and head.
        stem.push_back(Lerp(aBase + Vec2{0.0f, -36.0f}, head + Vec2{-10.0f, 18.0f}, t) +
                       Vec2{std::sin(t * PI) * (-10.0f + aLean * 6.0f), 0.0f});
    }
    for (size_t i = 0; i + 1 < stem.size(); ++i)
    {
        // The radius shrinks from 5 to 3.6 over the eight segments, making the stem thinner toward
        // the head.
        aPainter.Fill(Capsule(stem[i], stem[i + 1], 5.0f - 0.2f * static_cast<float>(i)), Paint{Palette::PLANT});
    }
    // The leaves hang on fixed stem points, so the loop above must keep producing at least six.
    // Drooping brings their tilts from 25 and -30 degrees to 5 and -5.
    aPainter.Fill(Ellipse(stem[3] + Vec2{-18.0f, -2.0f}, 18.0f, 6.0f, 25.0f - aDroop * 20.0f), Paint{Palette::GREEN});
    aPainter.Fill(Ellipse(stem[5] + Vec2{17.0f, 0.0f}, 16.0f, 5.5f, -30.0f + aDroop * 25.0f), Paint{Palette::GREEN});
    // The head: a bulb with spots and a lipped mouth on its +x side.
    const float r = 27.0f + aSwell * 5.0f;
    aPainter.Fill(Ellipse(head, r, r * 0.92f), Paint{Palette::PLANT});
    Random spots("spitter spots");
    for (int i = 0; i < 5; ++i)
    {
        // The ranges scale with r and lean toward the back of the head, keeping the spot centres
        // away from the mouth at 0.62 r.
        const Vec2 s = head + Vec2{spots.Range(-r * 0.6f, r * 0.1f), spots.Range(-r * 0.6f, r * 0.5f)};
        aPainter.Fill(Circle(s, 2.5f), Paint{Palette::GRASS, false, Shading::Flat});
    }
    const Vec2 mouth = head + Vec2{r * 0.62f, 2.0f};
    const float open = 3.0f + aOpen * 12.0f;
    aPainter.Fill(Ellipse(mouth, 11.0f + aOpen * 3.0f, open + 3.0f), Paint{Palette::MOUTH});
    aPainter.Fill(Ellipse(mouth + Vec2{2.0f, 0.0f}, 8.0f + aOpen * 2.0f, open), Palette::MOUTH.outline);
    // The teeth are 5 pixels long and point inward, so in a nearly shut mouth they would cross. At
    // aOpen 0.4 their tips are still 3.6 pixels apart.
    if (aOpen > 0.3f)
    {
        for (int i = -1; i <= 1; i += 2)
        {
            const Vec2 tooth = mouth + Vec2{-2.0f, static_cast<float>(i) * (open - 1.0f)};
            aPainter.Fill(Polygon({tooth + Vec2{-3.0f, 0.0f}, tooth + Vec2{3.0f, 0.0f},
                                   tooth + Vec2{0.0f, static_cast<float>(-i) * 5.0f}}),
                          Palette::BONE.light);
        }
    }
    if (aSpitting)
    {
        aPainter.Fill(Circle(mouth + Vec2{12.0f, 0.0f}, 7.0f), Paint{Palette::GRASS});
    }
    // An angry eye above the mouth.
    const Vec2 eye = head + Vec2{r * 0.25f, -r * 0.42f};
    aPainter.Fill(Circle(eye, 6.5f), Paint{Palette::YELLOW});
    aPainter.Fill(Circle(eye + Vec2{1.5f, 0.5f}, 2.5f), Palette::INK);
    // The brow slopes down toward the mouth and is painted last, cutting off the top of the eye.
    aPainter.Fill(
        Polygon({eye + Vec2{-8.0f, -9.0f}, eye + Vec2{8.0f, -4.0f}, eye + Vec2{8.0f, -2.0f}, eye + Vec2{-8.0f, -6.5f}}),
        Palette::PLANT.outline);
}

void AddSpitter(ArtSet& aSet)
{
    SheetInfo info = GridSheet("Sprites/Enemies/T_Spitter.png", 1024, 768, 128, 256, CellRange(1, 23));
    info.baseline = 3;
    info.facing = "right";
    info.unitsPerPixel = 320.0f / 256.0f;
    info.what = "the spitting plant, mouth at the cell's middle height: 1-4 idle, 5-9 charge, 10-15 spit, 16-23 rest";
    // The lambda reads info.baseline by reference, so that field must be set before this call.
    Image image = DrawSheet(info, [&](Painter& aPainter, int aCell, float aX, float aY) {
        const Vec2 base{aX + 58.0f, aY + 256.0f - static_cast<float>(info.baseline)};
        if (aCell <= 4)
        {
            // Dividing by 4 rather than 3 gives 0, 1, 0, -1, so cell 1 follows cell 4 without a
            // repeated pose.
            const float sway = std::sin(static_cast<float>(aCell - 1) / 4.0f * 2.0f * PI);
            DrawSpitter(aPainter, base, sway * 0.15f, 0.1f, 0.0f, 0.0f, false);
        }
        else if (aCell <= 9)
        {
            const float t = static_cast<float>(aCell - 5) / 4.0f;
            DrawSpitter(aPainter, base, -0.9f * t, 0.0f, t, 0.0f, false);
        }
        else if (aCell <= 15)
        {
            // One entry per cell from 10 to 15. The first continues the charge, still leaning back
            // and swollen; the ball appears only at i = 2, on the way forward.
            static const float LEAN[6] = {-0.6f, 0.2f, 0.8f, 1.0f, 0.7f, 0.3f};
            static const float OPEN[6] = {0.3f, 0.8f, 1.0f, 1.0f, 0.7f, 0.4f};
            const int i = aCell - 10;
            DrawSpitter(aPainter, base, LEAN[i], OPEN[i], i == 0 ? 0.8f : 0.0f, 0.0f, i == 2);
        }
        else
        {
            const int i = aCell - 16;
            // Droop rises 0.25, 0.5, 0.75, 1 and then falls 1, 0.75, 0.5, 0.25, so the lowest pose
            // lasts two cells.
            const float droop = i < 4 ? static_cast<float>(i + 1) / 4.0f : static_cast<float>(8 - i) / 4.0f;
            DrawSpitter(aPainter, base, 0.1f, 0.0f, -0.3f * droop, droop, false);
        }
    });
    aSet.Add(info, std::move(image));
    aSet.AddClip(info.path, "Idle", {1, 2, 3, 4});
    aSet.AddClip(info.path, "Charge", {5, 6, 7, 8, 9});
    aSet.AddClip(info.path, "Spitting", {10, 11, 12, 13, 14, 15});
    aSet.AddClip(info.path, "Rest", {16, 17, 18, 19, 20, 21, 22, 23});
}

void AddProjectile(ArtSet& aSet)
{
    SheetInfo info = GridSheet("Sprites/Enemies/T_Projectile.png", 512, 128, 128, 128, CellRange(1, 4));
    info.facing = "right";
    info.unitsPerPixel = 100.0f / 128.0f;
    info.what = "the spit: a spinning ball of goo flying toward +x, its trail behind";
    Image image = DrawSheet(info, [](Painter& aPainter, int aCell, float aX, float aY) {
        // The ball sits 12 pixels right of the middle to leave room for the trail, whose last blob
        // ends 67.5 pixels behind its centre.
        const Vec2 c{aX + 76.0f, aY + 64.0f};
        // A quarter turn per cell, so four cells complete the circle and the clip can repeat.
        const float turn = static_cast<float>(aCell - 1) * PI * 0.5f;
        for (int i = 1; i <= 3; ++i)
        {
            const float t = static_cast<float>(i);
            aPainter.Fill(Circle(c + Vec2{-18.0f * t - 10.0f, std::sin(turn + t) * 4.0f}, 14.0f - 3.5f * t),
                          Paint{Palette::GRASS, true, Shading::Rim, 0.85f - 0.2f * t});
        }
        aPainter.Fill(Circle(c, 26.0f), Paint{Palette::PLANT});
        for (int arm = 0; arm < 3; ++arm)
        {
            for (int k = 0; k < 8; ++k)
            {
                const float a = turn + static_cast<float>(arm) * 2.0f * PI / 3.0f + static_cast<float>(k) * 0.28f;
                // The outermost dot reaches 22.2 + 2.6 = 24.8 pixels, just inside the ball's
                // radius of 26.
                const float radius = 4.0f + static_cast<float>(k) * 2.6f;
                aPainter.Fill(Circle(c + Vec2{std::cos(a) * radius, std::sin(a) * radius}, 2.6f),
                              Paint{Palette::GRASS, false, Shading::Flat});
            }
        }
        // The highlight ignores turn, so the light stays put while the arms rotate.
        aPainter.Fill(Circle(c + Vec2{-8.0f, -10.0f}, 4.0f), Palette::GRASS.light);
    });
    aSet.Add(info, std::move(image));
    aSet.AddClip(info.path, "Spiral", {1, 2, 3, 4});
}
} // namespace

void AddCreatures(ArtSet& aSet)
{
    AddFlyer(aSet);
    AddSpitter(aSet);
    AddProjectile(aSet);
}
} // namespace GameArt
