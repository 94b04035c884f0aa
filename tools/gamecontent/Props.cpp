// Level objects and props: the checkpoint crystal (break, unbroken, broken cells), the spike strip, the two
// upgrade pickups, the gate and its second picture, the animated torch and waterfall, particle sprites and a few
// decorations, all at 2 world units per pixel unless a record says otherwise.
#include "ArtSet.h"
#include "LevelTextures.h"

#include <algorithm>
#include <cmath>

namespace GameArt
{
namespace
{
constexpr float PI = 3.14159265f;

// Gives aDraw a Painter over a fresh image, inset by GUTTER pixels on each side unless aGutter is
// false. The callers pass positions measured on the whole image, gutter included: a 72-wide pickup
// puts its glow at x = 36, the middle. Art that must reach the image border, such as the gate's
// beam, needs aGutter = false.
Image Picture(int aWidth, int aHeight, const std::function<void(Painter&)>& aDraw, bool aGutter = true)
{
    Image image(aWidth, aHeight);
    const int g = aGutter ? GUTTER : 0;
    Painter painter(image, g, g, aWidth - 2 * g, aHeight - 2 * g);
    aDraw(painter);
    return image;
}

// A soft round glow: alpha falls off smoothly from the centre.
void Glow(Painter& aPainter, Vec2 aCentre, float aRadius, Rgba aColor, float aStrength)
{
    // Alpha is aStrength times the square of the distance left to the rim: full at the centre, a
    // quarter halfway out, zero at the rim. The min holds t at 0 for a point beyond the radius;
    // without it t would turn negative and its square would make the glow rise again. aRadius must
    // not be zero, since it divides.
    aPainter.Shade(Circle(aCentre, aRadius), [=](Vec2 aP, float) {
        const float t = 1.0f - std::min(1.0f, Length(aP - aCentre) / aRadius);
        return WithAlpha(aColor, aStrength * t * t);
    });
}

// Outline of a six-sided crystal standing on its lowest point, aBase. Y grows downward, so the
// heights are subtracted. With width 34 and height 72 the lower shoulders lie 17 to each side and
// about 13 up, the upper ones about 11 to each side and 59 up, and the tip is 72 above aBase.
std::vector<Vec2> Crystal(Vec2 aBase, float aWidth, float aHeight)
{
    return {aBase + Vec2{-aWidth * 0.5f, -aHeight * 0.18f},
            aBase + Vec2{-aWidth * 0.32f, -aHeight * 0.82f},
            aBase + Vec2{0.0f, -aHeight},
            aBase + Vec2{aWidth * 0.32f, -aHeight * 0.82f},
            aBase + Vec2{aWidth * 0.5f, -aHeight * 0.18f},
            aBase + Vec2{0.0f, 0.0f}};
}

// aBase is the middle of the stone's flat top, not its lowest point: the stone hangs 20 pixels
// below it. The gold band reaches from 4 above to 3 below and is painted second, so it covers the
// stone's upper edge.
void DrawCheckpointBase(Painter& aPainter, Vec2 aBase)
{
    aPainter.Fill(Polygon({aBase + Vec2{-24.0f, 0.0f}, aBase + Vec2{24.0f, 0.0f}, aBase + Vec2{14.0f, 14.0f},
                           aBase + Vec2{0.0f, 20.0f}, aBase + Vec2{-14.0f, 14.0f}}),
                  Paint{Palette::STONE});
    aPainter.Fill(Box(aBase + Vec2{-27.0f, -4.0f}, aBase + Vec2{27.0f, 3.0f}, 2.0f), Paint{Palette::GOLD});
}

// The cell number alone picks the state. Cells 9-16 and 1-5 each have a branch that returns, and
// any other number falls through to the broken drawing, which counts from 17. AddCheckpoint must
// therefore ask only for cells with a drawing here. Within each branch the glow comes first and
// lies behind everything else.
void DrawCheckpoint(Painter& aPainter, Vec2 aCentre, int aCell)
{
    const Vec2 base = aCentre + Vec2{0.0f, 34.0f};
    if (aCell >= 9 && aCell <= 16)
    {
        // Dividing by 8, not 7, makes the last cell stop at 7/8 of the cycle, so the step from
        // cell 16 back to 9 is as large as the others and no frame shows twice. Cell 11 has t =
        // 0.25: pulse is 1, the glow has radius 50 and strength 0.6, and bob is 2, the crystal's
        // lowest position.
        const float t = static_cast<float>(aCell - 9) / 8.0f;
        const float pulse = 0.5f + 0.5f * std::sin(t * 2.0f * PI);
        const float bob = std::sin(t * 2.0f * PI) * 2.0f;
        Glow(aPainter, aCentre + Vec2{0.0f, -4.0f}, 44.0f + 6.0f * pulse, Palette::CRYSTAL.light,
             0.35f + 0.25f * pulse);
        DrawCheckpointBase(aPainter, base);
        // The crystal's foot moves between 6 and 10 pixels above base. The gold band ends 4 above
        // it, so even at the lowest point a gap of 2 pixels remains and the crystal still floats.
        const Vec2 crystalBase = base + Vec2{0.0f, -8.0f + bob};
        aPainter.Fill(Polygon(Crystal(crystalBase, 34.0f, 72.0f)), Paint{Palette::CRYSTAL});
        // Both facets are placed from crystalBase, which already holds the bob, so they move with
        // the crystal. The smaller, lighter one must come second, as it lies over the first.
        aPainter.Fill(Polygon({crystalBase + Vec2{-3.0f, -6.0f}, crystalBase + Vec2{-9.0f, -55.0f},
                               crystalBase + Vec2{-4.0f, -64.0f}, crystalBase + Vec2{1.0f, -10.0f}}),
                      Paint{Palette::CRYSTAL, false, Shading::Flat});
        aPainter.Fill(Polygon({crystalBase + Vec2{-2.0f, -12.0f}, crystalBase + Vec2{-7.0f, -52.0f},
                               crystalBase + Vec2{-4.0f, -58.0f}, crystalBase + Vec2{0.0f, -16.0f}}),
                      Palette::CRYSTAL.light);
        // A sparkle circling the crystal.
        const float a = t * 2.0f * PI;
        // One turn per loop on a flattened ellipse, 26 wide and 8 high to each side of a point 36
        // up, half the crystal's height. It is painted last, so it passes in front of the crystal
        // and never behind it.
        const Vec2 spark = crystalBase + Vec2{std::cos(a) * 26.0f, -36.0f + std::sin(a) * 8.0f};
        aPainter.Fill(Polygon({spark + Vec2{0.0f, -5.0f}, spark + Vec2{1.5f, -1.5f}, spark + Vec2{5.0f, 0.0f},
                               spark + Vec2{1.5f, 1.5f}, spark + Vec2{0.0f, 5.0f}, spark + Vec2{-1.5f, 1.5f},
                               spark + Vec2{-5.0f, 0.0f}, spark + Vec2{-1.5f, -1.5f}}),
                      Palette::BONE.light);
        return;
    }
    if (aCell >= 1 && aCell <= 5)
    {
        const int i = aCell - 1;
        // The glow spreads while it fades: radius 46 and strength 0.6 in cell 1, radius 70 and
        // strength 0.2 in cell 5.
        Glow(aPainter, aCentre, 46.0f + 6.0f * static_cast<float>(i), Palette::CRYSTAL.light,
             0.6f - 0.1f * static_cast<float>(i));
        DrawCheckpointBase(aPainter, base);
        const Vec2 crystalBase = base + Vec2{0.0f, -8.0f};
        // Cells 1 and 2 still show the whole crystal, at the size used in the unbroken cells and
        // without the bob. Cell 2 repeats the lines of cell 1 and adds two that start at points
        // already on the crack, so the crack seems to grow instead of jumping.
        if (i <= 1)
        {
            aPainter.Fill(Polygon(Crystal(crystalBase, 34.0f, 72.0f)), Paint{Palette::CRYSTAL});
            const Rgba crack = Palette::CRYSTAL.outline;
            aPainter.Line(crystalBase + Vec2{-2.0f, -60.0f}, crystalBase + Vec2{6.0f, -40.0f}, crack);
            aPainter.Line(crystalBase + Vec2{6.0f, -40.0f}, crystalBase + Vec2{-5.0f, -24.0f}, crack);
            if (i == 1)
            {
                aPainter.Line(crystalBase + Vec2{-5.0f, -24.0f}, crystalBase + Vec2{8.0f, -10.0f}, crack);
                aPainter.Line(crystalBase + Vec2{6.0f, -40.0f}, crystalBase + Vec2{14.0f, -44.0f}, crack);
            }
            return;
        }
        // Shards fly apart.
        Random random("checkpoint shards");
        // Cells 3, 4 and 5 give a spread of 1, 2 and 3, which multiplies each shard's distance
        // from the crystal's middle.
        const float spread = static_cast<float>(i - 1);
        for (int k = 0; k < 9; ++k)
        {
            // Keep the number and order of these draws the same for every cell. The generator
            // starts again from the same name in each one, so shard k gets the same angle,
            // distance and size each time and only spread carries it outward. A draw added for one
            // cell alone would make the shards jump between frames.
            const float a = random.Range(0.0f, 2.0f * PI);
            // Between 8 and 18 pixels out in cell 3, and between 24 and 54 in cell 5. The vertical
            // part is then cut to 0.8, so the burst is wider than it is high.
            const float d = random.Range(8.0f, 18.0f) * spread;
            const Vec2 c = crystalBase + Vec2{0.0f, -36.0f} + Vec2{std::cos(a) * d, std::sin(a) * d * 0.8f};
            const float size = random.Range(5.0f, 9.0f);
            // The last Paint value goes down with the spread: 1.0, 0.8 and 0.6 for cells 3, 4 and
            // 5.
            aPainter.Fill(Polygon({c + Vec2{0.0f, -size}, c + Vec2{size * 0.6f, 0.0f}, c + Vec2{0.0f, size * 0.7f},
                                   c + Vec2{-size * 0.5f, 0.0f}}),
                          Paint{Palette::CRYSTAL, true, Shading::Rim, 1.0f - 0.2f * (spread - 1.0f)});
        }
        // The stump is painted over the shards. It has the size and place of the stump in the
        // broken cells, so the change from cell 5 to cell 17 doesn't move it; a change to one
        // needs the same change in the other.
        aPainter.Fill(Polygon(Crystal(crystalBase, 26.0f, 18.0f)), Paint{Palette::CRYSTAL});
        return;
    }
    // Broken: a stump on the base, a faint flicker and two floating shards.
    const int i = aCell - 17;
    // As in the unbroken loop, eighths from 0 to 7/8 let cell 24 run on into cell 17 without a
    // repeated frame.
    const float t = static_cast<float>(i) / 8.0f;
    Glow(aPainter, base + Vec2{0.0f, -10.0f}, 26.0f, Palette::CRYSTAL.base, 0.2f + 0.1f * std::sin(t * 2.0f * PI));
    DrawCheckpointBase(aPainter, base);
    aPainter.Fill(Polygon(Crystal(base + Vec2{0.0f, -8.0f}, 26.0f, 18.0f)), Paint{Palette::CRYSTAL});
    for (int k = 0; k < 2; ++k)
    {
        // The shards hover 26 to 34 pixels above base, one on each side. The offset of 2 radians
        // for the second keeps them from rising and sinking together.
        const Vec2 c = base + Vec2{k == 0 ? -18.0f : 17.0f,
                                   -30.0f - 4.0f * std::sin(t * 2.0f * PI + static_cast<float>(k) * 2.0f)};
        aPainter.Fill(
            Polygon({c + Vec2{0.0f, -5.0f}, c + Vec2{3.5f, 0.0f}, c + Vec2{0.0f, 4.0f}, c + Vec2{-3.0f, 0.0f}}),
            Paint{Palette::CRYSTAL});
    }
}

void AddCheckpoint(ArtSet& aSet)
{
    // 1024 x 384 in cells of 128 makes 8 columns and 3 rows, 24 cells. Cells 6 to 8 are left out
    // of the list, and no clip uses them.
    SheetInfo info = GridSheet("Sprites/Objects/T_Checkpoint.png", 1024, 384, 128, 128, Cells({{1, 5}, {9, 24}}));
    // Not the usual 2 units per pixel: a 128-pixel cell covers 200 world units, 1.5625 units for
    // each pixel.
    info.unitsPerPixel = 200.0f / 128.0f;
    info.what = "the checkpoint crystal on its floating stone: 1-5 break, 9-16 unbroken (glowing), 17-24 broken";
    Image image = DrawSheet(info, [](Painter& aPainter, int aCell, float aX, float aY) {
        // aX and aY are the cell's top-left corner; half of 128 added to each gives the centre
        // from which DrawCheckpoint measures.
        DrawCheckpoint(aPainter, {aX + 64.0f, aY + 64.0f}, aCell);
    });
    aSet.Add(info, std::move(image));
    // These ranges must agree with the cell tests in DrawCheckpoint, or a clip would play frames
    // of another state. The path comes from info, which is why only the image is moved into Add.
    aSet.AddClip(info.path, "IdleUnbroken", CellRange(9, 16));
    aSet.AddClip(info.path, "Break", CellRange(1, 5));
    aSet.AddClip(info.path, "IdleBroken", CellRange(17, 24));
}

// aAt lies midway between the two ankles. The boots stand 7 pixels to each side of it with their
// toes to the left, and the right one is painted second, so it overlaps the left.
void DrawBootsPair(Painter& aPainter, Vec2 aAt)
{
    for (int i = 0; i < 2; ++i)
    {
        const Vec2 at = aAt + Vec2{-7.0f + static_cast<float>(i) * 14.0f, 0.0f};
        for (int k = 0; k < 3; ++k)
        {
            // Three spikes under each sole, 5 pixels apart, at 9 and 4 pixels left of the ankle
            // and 1 right of it. Their points reach 11 pixels below the ankle.
            const Vec2 s = at + Vec2{-9.0f + static_cast<float>(k) * 5.0f, 7.0f};
            aPainter.Fill(Polygon({s + Vec2{-2.0f, -1.0f}, s + Vec2{2.0f, -1.0f}, s + Vec2{0.0f, 4.0f}}),
                          Paint{Palette::STEEL});
        }
        aPainter.Fill(Capsule(at + Vec2{0.0f, -22.0f}, at, 5.5f, 5.0f), Paint{Palette::IRON});
        aPainter.Fill(Capsule(at, at + Vec2{-9.0f, 1.0f}, 5.0f, 4.0f), Paint{Palette::IRON});
        aPainter.Fill(Polygon({at + Vec2{-10.0f, -3.0f}, at + Vec2{-17.0f, 1.0f}, at + Vec2{-10.0f, 4.0f}}),
                      Paint{Palette::STEEL});
        aPainter.Fill(Polygon({at + Vec2{-4.0f, -14.0f}, at + Vec2{-10.0f, -12.0f}, at + Vec2{-4.0f, -10.0f}}),
                      Paint{Palette::STEEL});
        aPainter.Fill(Capsule(at + Vec2{-6.0f, -22.0f}, at + Vec2{6.0f, -22.0f}, 2.2f), Paint{Palette::STEEL});
    }
}

void AddPickups(ArtSet& aSet)
{
    Image boots = Picture(72, 96, [](Painter& aPainter) {
        Glow(aPainter, {36.0f, 54.0f}, 34.0f, Palette::YELLOW.light, 0.5f);
        // The anchor is right of the middle because the toes reach far to the left: with x = 38
        // the pair spans from 14 to about 53 in a picture 72 wide.
        DrawBootsPair(aPainter, {38.0f, 66.0f});
    });
    // The record is filled by position, so the order of the values matters. The seventh is the
    // baseline, as AddDecorations shows, the ninth the world units per pixel, and the last the
    // description. A single picture leaves the values for a grid of cells at zero or empty.
    aSet.Add({"Sprites/Objects/T_PickupSpikeBoots.png",
              0,
              0,
              0,
              0,
              {},
              0,
              "",
              2.0f,
              "the spike boots as a glowing pickup (art for an UpgradeSpikeBoots spot)"},
             std::move(boots));
    Image jump = Picture(72, 96, [](Painter& aPainter) {
        // A glowing feather: the gift of the jump.
        Glow(aPainter, {36.0f, 48.0f}, 34.0f, Palette::CRYSTAL.light, 0.55f);
        const Vec2 quillBase{42.0f, 78.0f};
        const Vec2 quillTip{28.0f, 16.0f};
        // The vane is a four-cornered shape around the quill. Halfway along, at (35, 47), it
        // reaches 13 pixels to the left and 11 to the right. It starts 8 pixels above the quill's
        // foot, which leaves a bare stem below.
        aPainter.Fill(Polygon({quillBase + Vec2{0.0f, -8.0f}, Lerp(quillBase, quillTip, 0.5f) + Vec2{-13.0f, 0.0f},
                               quillTip, Lerp(quillBase, quillTip, 0.5f) + Vec2{11.0f, 4.0f}}),
                      Paint{Palette::BONE});
        aPainter.Line(quillBase, quillTip, Palette::BONE.shadow);
        for (int i = 1; i < 6; ++i)
        {
            // Sixths from 1 to 5 leave out both ends, so no barb starts at the foot or at the tip.
            // The third starts at the middle, (35, 47).
            const Vec2 p = Lerp(quillBase, quillTip, static_cast<float>(i) / 6.0f);
            aPainter.Line(p, p + Vec2{-7.0f, -4.0f}, Palette::BONE.shadow);
        }
    });
    aSet.Add({"Sprites/Objects/T_PickupJump.png",
              0,
              0,
              0,
              0,
              {},
              0,
              "",
              2.0f,
              "a glowing feather: art for the jump ability's spot"},
             std::move(jump));
}

// Draws the gate at any size, from the top left of the picture. The order matters: bars, then
// crossbars over them, then the beam, which hides the rounded tops of the bars. aBent moves only
// the feet of two bars, so everything else matches the straight gate.
void DrawPortcullis(Painter& aPainter, int aWidth, int aHeight, bool aBent)
{
    const float w = static_cast<float>(aWidth);
    const float h = static_cast<float>(aHeight);
    // A wooden beam at the top, iron bars with crossbars, points at the foot.
    const int bars = 5;
    for (int i = 0; i < bars; ++i)
    {
        // Spreads the bars evenly between margins of 14 pixels: for a width of 150 they stand at
        // 14, 44.5, 75, 105.5 and 136. The divisor is bars - 1, so there must be at least two
        // bars.
        const float x = 14.0f + (w - 28.0f) * static_cast<float>(i) / static_cast<float>(bars - 1);
        // Only the lower end moves, so the bar leans from a fixed top. The feet of bars 2 and 3 go
        // from 75 to 65 and from 105.5 to 113.5, which widens the gap between them from 30.5 to
        // 48.5 pixels.
        const float bend = aBent && (i == 2 || i == 3) ? (i == 2 ? -10.0f : 8.0f) : 0.0f;
        aPainter.Fill(Capsule({x, 20.0f}, {x + bend, h - 26.0f}, 5.0f), Paint{Palette::IRON});
        aPainter.Fill(Polygon({{x + bend - 7.0f, h - 28.0f}, {x + bend + 7.0f, h - 28.0f}, {x + bend, h - 3.0f}}),
                      Paint{Palette::IRON});
    }
    // For a height of 750 the crossbars start at 60, 148 and so on to 676, eight in all. The limit
    // of h - 40 keeps them off the points at the foot.
    for (float y = 60.0f; y < h - 40.0f; y += 88.0f)
    {
        aPainter.Fill(Box({4.0f, y}, {w - 4.0f, y + 9.0f}, 2.0f), Paint{Palette::IRON});
        for (int i = 0; i < bars; ++i)
        {
            // The spacing formula of the bars again. Change both together, or the rivets of the
            // straight gate leave their bars.
            const float x = 14.0f + (w - 28.0f) * static_cast<float>(i) / static_cast<float>(bars - 1);
            aPainter.Fill(Circle({x, y + 4.5f}, 2.5f), Paint{Palette::STEEL, false, Shading::Flat});
        }
    }
    aPainter.Fill(Box({0.0f, 2.0f}, {w, 24.0f}, 3.0f), Paint{Palette::WOOD});
    // The beam's studs have a fixed step, not one fitted to the width: 12, 44, 76, 108 and 140 for
    // a width of 150.
    for (float x = 12.0f; x < w; x += 32.0f)
    {
        aPainter.Fill(Circle({x, 13.0f}, 3.0f), Paint{Palette::STEEL});
    }
}

void AddGate(ArtSet& aSet)
{
    // 300 x 1500 world units at 2 units per pixel. No gutter: the picture is one sprite, not a sheet.
    Image gate = Picture(
        150, 750, [](Painter& aPainter) { DrawPortcullis(aPainter, 150, 750, false); }, false);
    aSet.Add({"Sprites/Objects/T_Gate.png",
              0,
              0,
              0,
              0,
              {},
              0,
              "",
              2.0f,
              "the iron gate (portcullis), 300 x 1500 world units"},
             std::move(gate));
    // The same function and size as the first picture, so beam and crossbars fall on the same
    // pixels when one picture replaces the other.
    Image bent = Picture(
        150, 750, [](Painter& aPainter) { DrawPortcullis(aPainter, 150, 750, true); }, false);
    aSet.Add(
        {"Sprites/Objects/T_Gate2.png", 0, 0, 0, 0, {}, 0, "", 2.0f, "the gate's second picture: two bars bent apart"},
        std::move(bent));
}

void AddTorch(ArtSet& aSet)
{
    SheetInfo info = GridSheet("Sprites/Objects/T_Torch.png", 512, 128, 64, 128, CellRange(1, 8));
    info.unitsPerPixel = 2.0f;
    info.what = "a wall torch with a flickering flame, 8 frames of 64 x 128";
    Image image = DrawSheet(info, [](Painter& aPainter, int aCell, float aX, float aY) {
        // The phase in radians, a full turn over the eight cells. Anything animated from it must
        // use a whole multiple of t, as sway does with t and height and glow with 2t; otherwise
        // cell 8 would not lead back into cell 1.
        const float t = static_cast<float>(aCell - 1) / 8.0f * 2.0f * PI;
        const Vec2 top{aX + 32.0f, aY + 62.0f};
        Glow(aPainter, top + Vec2{0.0f, -12.0f}, 28.0f + 2.0f * std::sin(t * 2.0f), Palette::FLAME.light, 0.45f);
        // Bracket and handle.
        aPainter.Fill(Box({aX + 26.0f, aY + 96.0f}, {aX + 38.0f, aY + 104.0f}, 1.0f), Paint{Palette::IRON});
        aPainter.Fill(Capsule(top + Vec2{0.0f, 2.0f}, top + Vec2{0.0f, 44.0f}, 4.0f, 3.0f), Paint{Palette::WOOD});
        aPainter.Fill(Box(top + Vec2{-7.0f, -2.0f}, top + Vec2{7.0f, 8.0f}, 2.0f), Paint{Palette::IRON});
        // The flame: three tongues that sway and change height.
        const float sway = std::sin(t) * 3.0f;
        // The flame is 25 to 35 pixels high and stretches twice per loop while it sways once. The
        // added 1.0 shifts it against the glow's radius, so the two don't peak together.
        const float height = 30.0f + 5.0f * std::sin(t * 2.0f + 1.0f);
        // The foot stays fixed on the torch head, the side points take half the sway and the tip
        // all of it, so the flame bends instead of sliding. In cell 3 sway is 3 and height about
        // 25.8, which puts the tip 3 right of and 25.8 above the head.
        aPainter.Fill(Polygon({top + Vec2{-9.0f, -1.0f}, top + Vec2{-8.0f + sway * 0.5f, -height * 0.6f},
                               top + Vec2{sway, -height}, top + Vec2{7.0f + sway * 0.5f, -height * 0.55f},
                               top + Vec2{9.0f, -1.0f}}),
                      Paint{Palette::FLAME});
        aPainter.Fill(Polygon({top + Vec2{-5.0f, -2.0f}, top + Vec2{sway * 0.6f - 1.0f, -height * 0.7f},
                               top + Vec2{5.0f, -2.0f}}),
                      Paint{Palette::YELLOW, false, Shading::Flat});
        aPainter.Fill(Ellipse(top + Vec2{sway * 0.3f, -6.0f}, 3.0f, 5.0f), Palette::FLAME.light);
    });
    aSet.Add(info, std::move(image));
    aSet.AddClip(info.path, "Animation", CellRange(1, 8));
}

void AddWaterfall(ArtSet& aSet)
{
    // One cell is a whole fall: two stacked sprites would each start their loop when they come near the player,
    // so their frames would differ and the stream would break where they meet.
    SheetInfo info = GridSheet("Sprites/Objects/T_Waterfall.png", 768, 512, 128, 512, CellRange(1, 6));
    info.unitsPerPixel = 2.0f;
    info.what = "a falling stream of water, 6 frames of 128 x 512 that loop; it fades in at its top and out at its "
                "bottom";
    // All six cells use this one seed, so each shows the same streaks at another offset. It comes
    // from the path, so renaming the picture also changes the pattern.
    const uint64_t seed = SeedOf(info.path);
    Image image = DrawSheet(info, [seed](Painter& aPainter, int aCell, float aX, float aY) {
        // Each cell moves the streaks down by 256 / 6, about 42.7 pixels, and a seventh step would
        // make 256. That is 4 units of the v / 64 given to Fbm, the same 4 as its last argument.
        // These numbers belong together: change one alone and the loop no longer closes.
        const float shift = static_cast<float>(aCell - 1) * 256.0f / 6.0f;
        aPainter.Shade(Box({aX + 14.0f, aY}, {aX + 114.0f, aY + 512.0f}), [=](Vec2 aP, float) {
            const float u = aP.x - aX;
            // Subtracting the shift makes the pattern move down as the cell number grows. Only v
            // holds it; the fade below uses the plain height in the cell, so the ends stay in
            // place while the water runs through them.
            const float v = aP.y - aY - shift;
            const float edge = std::min(u - 14.0f, 114.0f - u);
            // The stream comes out of the rock and thins to spray over its last pixels at both ends.
            const float fade = SmoothRamp(std::min(aP.y - aY, aY + 512.0f - aP.y), 48.0f);
            // Dividing by 6 across but by 64 down stretches the noise more than ten times in
            // height, which turns its spots into long streaks.
            const float streak = Fbm(seed, u / 6.0f, v / 64.0f, 3, 0, 4);
            const int px = static_cast<int>(aP.x);
            const int py = static_cast<int>(aP.y);
            // The distance to the nearer side decides first: under 1 pixel the outline, under 4 a
            // light rim, and only then the streaks. The two tests must stay in this order, since
            // the second also holds for the outermost pixel.
            if (edge < 1.0f)
            {
                return WithAlpha(Palette::WATER.outline, fade);
            }
            if (edge < 4.0f)
            {
                return WithAlpha(Palette::WATER.light, fade);
            }
            // Streaks above 0.72 are replaced by the pale colour below, so the ramp is used up to
            // a tone of about 0.85 (0.2 + 0.72 * 0.9). A streak of 0.5 gives 0.65.
            Rgba c = RampTone(Palette::WATER, 0.2f + streak * 0.9f, px, py);
            if (streak > 0.72f)
            {
                c = Palette::BONE.light;
            }
            // The body is slightly see-through even where fade is full, while the two rims keep
            // the full fade value.
            return WithAlpha(c, 0.92f * fade);
        });
    });
    aSet.Add(info, std::move(image));
    aSet.AddClip(info.path, "Animation", CellRange(1, 6));
}

void AddParticles(ArtSet& aSet)
{
    // Makes one round sprite pixel by pixel, without a Painter. aFalloff shapes it: halfway out,
    // 1.2 leaves an alpha of about 0.44 and 2.5 only about 0.18, so larger values give a smaller,
    // tighter core.
    const auto soft = [](const char* aPath, const char* aWhat, int aSize, Rgba aColor, float aFalloff) {
        // Clear pixels keep the glow's colour, so bilinear sampling at the rim fades it without darkening it.
        Image image(aSize, aSize, WithAlpha(aColor, 0.0f));
        const float c = static_cast<float>(aSize) * 0.5f;
        for (int y = 0; y < aSize; ++y)
        {
            for (int x = 0; x < aSize; ++x)
            {
                // Measured from pixel centres, hence the 0.5, with a radius one pixel short of
                // half the size. In a 32-pixel sprite the radius is 15 and the outermost pixels
                // lie at least 15.5 away, so the border stays clear.
                const float d =
                    Length({static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c}) / (c - 1.0f);
                // Besides leaving the corners clear, this test keeps the base of pow above zero; a
                // negative base with a fractional exponent would give NaN.
                if (d < 1.0f)
                {
                    image.Set(x, y, WithAlpha(aColor, std::pow(1.0f - d, aFalloff)));
                }
            }
        }
        return std::make_pair(SheetInfo{aPath, 0, 0, 0, 0, {}, 0, "", 0.0f, aWhat}, image);
    };
    const std::pair<SheetInfo, Image> glows[] = {
        soft("Sprites/Particles/T_Dust.png", "a soft puff of dust (landings, crumbling ledges)", 32, Hex(0xd8ccb8),
             1.2f),
        soft("Sprites/Particles/T_Mist.png", "a wide soft blob of mist", 64, Hex(0xe8f0ff), 1.8f),
        soft("Sprites/Particles/T_Firefly.png", "a firefly's glow", 32, Hex(0xd8ff80), 2.5f),
        soft("Sprites/Particles/T_Ember.png", "an ember's glow", 32, Hex(0xffa040), 2.2f),
        soft("Sprites/Particles/T_Glow.png", "a white glow for tinted sparks", 32, Hex(0xffffff), 2.0f),
    };
    // The array is const, so each image is passed on as it is, without a move.
    for (const auto& [info, image] : glows)
    {
        aSet.Add(info, image);
    }
    aSet.Add(
        {"Sprites/Particles/T_Rock.png", 0, 0, 0, 0, {}, 0, "", 0.0f, "a falling rock chunk"},
        Picture(
            24, 24,
            [](Painter& aPainter) {
                aPainter.Fill(
                    Polygon(
                        {{5.0f, 9.0f}, {11.0f, 4.0f}, {19.0f, 7.0f}, {20.0f, 15.0f}, {13.0f, 20.0f}, {5.0f, 17.0f}}),
                    Paint{Palette::STONE});
            },
            false));
    aSet.Add({"Sprites/Particles/T_RainDrop.png", 0, 0, 0, 0, {}, 0, "", 0.0f, "a rain drop streak"},
             Picture(
                 8, 32,
                 [](Painter& aPainter) {
                     // The streak widens from a radius of 1 at the top to 2.2 at the foot, and
                     // alpha rises with it from about 0.37 at y = 3 to 0.93 at y = 29, so the drop
                     // has a faint tail and a bright head.
                     aPainter.Shade(Capsule({4.0f, 3.0f}, {4.0f, 29.0f}, 1.0f, 2.2f), [](Vec2 aP, float) {
                         return WithAlpha(Palette::WATER.light, 0.3f + 0.7f * aP.y / 32.0f);
                     });
                 },
                 false));
    aSet.Add({"Sprites/Particles/T_Leaf.png", 0, 0, 0, 0, {}, 0, "", 0.0f, "a falling leaf"},
             Picture(
                 24, 24,
                 [](Painter& aPainter) {
                     aPainter.Fill(Ellipse({12.0f, 12.0f}, 9.0f, 4.5f, -35.0f), Paint{Palette::GREEN});
                     // The vein runs along the ellipse's long axis, which is turned by 35 degrees;
                     // turn one and the other must follow.
                     aPainter.Line({5.0f, 17.0f}, {18.0f, 7.0f}, Palette::GREEN.outline);
                 },
                 false));
    aSet.Add({"Sprites/Particles/T_Shard.png", 0, 0, 0, 0, {}, 0, "", 0.0f, "a crystal shard (checkpoint break)"},
             Picture(
                 24, 24,
                 [](Painter& aPainter) {
                     aPainter.Fill(Polygon({{12.0f, 2.0f}, {18.0f, 12.0f}, {12.0f, 22.0f}, {7.0f, 12.0f}}),
                                   Paint{Palette::CRYSTAL});
                 },
                 false));
    aSet.Add({"Sprites/Particles/T_Sparkle.png", 0, 0, 0, 0, {}, 0, "", 0.0f, "a four-pointed sparkle"},
             Picture(
                 24, 24,
                 [](Painter& aPainter) {
                     // Four points 11 pixels from the centre (12, 12), with inner corners only 2
                     // pixels away on each axis, which makes the arms thin.
                     aPainter.Fill(Polygon({{12.0f, 1.0f},
                                            {14.0f, 10.0f},
                                            {23.0f, 12.0f},
                                            {14.0f, 14.0f},
                                            {12.0f, 23.0f},
                                            {10.0f, 14.0f},
                                            {1.0f, 12.0f},
                                            {10.0f, 10.0f}}),
                                   Paint{Palette::YELLOW, true, Shading::Flat});
                 },
                 false));
}

void AddDecorations(ArtSet& aSet)
{
    // Makes one decoration and hands its drawing the ground point: the middle of the width,
    // aBaseline pixels above the lower edge. For the tree, 160 x 224 with baseline 4, that is (80,
    // 220), and the parts go up from there with negative y. The same baseline goes into the
    // record, so picture and record agree. Drawings that leave the point unnamed count from the
    // top left instead.
    const auto add = [&aSet](const char* aPath, const char* aWhat, int aWidth, int aHeight, int aBaseline,
                             const std::function<void(Painter&, Vec2)>& aDraw) {
        Image image(aWidth, aHeight);
        Painter painter(image, GUTTER, GUTTER, aWidth - 2 * GUTTER, aHeight - 2 * GUTTER);
        aDraw(painter, {static_cast<float>(aWidth) * 0.5f, static_cast<float>(aHeight - aBaseline)});
        aSet.Add({aPath, 0, 0, 0, 0, {}, aBaseline, "", 2.0f, aWhat}, std::move(image));
    };
    add("Sprites/Decor/T_Tree.png", "a round-crowned tree", 160, 224, 4, [](Painter& aPainter, Vec2 aGround) {
        aPainter.Fill(Polygon({aGround + Vec2{-10.0f, 0.0f}, aGround + Vec2{-6.0f, -90.0f},
                               aGround + Vec2{6.0f, -90.0f}, aGround + Vec2{12.0f, 0.0f}}),
                      Paint{Palette::WOOD});
        Random random("tree crown");
        for (int i = 0; i < 9; ++i)
        {
            // Braces evaluate their values from left to right, so x is drawn before y each time
            // and the crown comes out the same. Passing the two draws as arguments of an ordinary
            // function call would lose that guarantee.
            const Vec2 c = aGround + Vec2{random.Range(-40.0f, 40.0f), random.Range(-170.0f, -100.0f)};
            aPainter.Fill(Circle(c, random.Range(24.0f, 34.0f)), Paint{Palette::GRASS});
        }
        // A large circle in the middle, painted last, closes gaps the scattered ones may leave and
        // joins the crown to the trunk.
        aPainter.Fill(Circle(aGround + Vec2{0.0f, -140.0f}, 44.0f), Paint{Palette::GRASS});
    });
    add("Sprites/Decor/T_PineTree.png", "a tall pine", 128, 256, 4, [](Painter& aPainter, Vec2 aGround) {
        aPainter.Fill(Box(aGround + Vec2{-7.0f, -40.0f}, aGround + Vec2{7.0f, 0.0f}), Paint{Palette::WOOD});
        for (int i = 0; i < 4; ++i)
        {
            // The tiers start 48 pixels apart but are 80 high, so each overlaps the one below by
            // 32. They go from the bottom up, each 11 narrower to a side than the last, and every
            // new tier covers the tip of the one before.
            const float y = -30.0f - static_cast<float>(i) * 48.0f;
            const float w = 54.0f - static_cast<float>(i) * 11.0f;
            aPainter.Fill(Polygon({aGround + Vec2{-w, y}, aGround + Vec2{0.0f, y - 80.0f}, aGround + Vec2{w, y}}),
                          Paint{Palette::MOSS});
        }
    });
    add("Sprites/Decor/T_Bush.png", "a leafy bush", 96, 64, 3, [](Painter& aPainter, Vec2 aGround) {
        // Joined with Union, the three circles are painted once as a single shape, so no edges
        // show where they overlap.
        aPainter.Fill(
            Union(Union(Circle(aGround + Vec2{-20.0f, -18.0f}, 18.0f), Circle(aGround + Vec2{18.0f, -20.0f}, 20.0f)),
                  Circle(aGround + Vec2{0.0f, -30.0f}, 22.0f)),
            Paint{Palette::GRASS});
        aPainter.Fill(Circle(aGround + Vec2{-6.0f, -34.0f}, 3.0f), Paint{Palette::RED, true, Shading::Flat});
        aPainter.Fill(Circle(aGround + Vec2{16.0f, -26.0f}, 3.0f), Paint{Palette::RED, true, Shading::Flat});
    });
    add("Sprites/Decor/T_Rock.png", "a boulder", 80, 56, 3, [](Painter& aPainter, Vec2 aGround) {
        aPainter.Fill(
            Polygon({aGround + Vec2{-36.0f, 0.0f}, aGround + Vec2{-30.0f, -28.0f}, aGround + Vec2{-6.0f, -46.0f},
                     aGround + Vec2{24.0f, -38.0f}, aGround + Vec2{36.0f, 0.0f}}),
            Paint{Palette::STONE});
        aPainter.Fill(Ellipse(aGround + Vec2{-12.0f, -40.0f}, 10.0f, 4.0f, -20.0f),
                      Paint{Palette::MOSS, false, Shading::Flat});
    });
    add("Sprites/Decor/T_GrassTuft.png", "a tuft of grass", 48, 32, 2, [](Painter& aPainter, Vec2 aGround) {
        for (int i = -3; i <= 3; ++i)
        {
            // Seven blades, 5 pixels apart and 6 wide at the foot, so they touch. The tips lie at
            // 1.6 times the foot's offset, which fans them out. The + 3 keeps the remainder from
            // going negative, and the heights repeat 18, 22, 26. For i = 2 the foot is at 10, the
            // tip at 16 and the height 26.
            const float x = static_cast<float>(i) * 5.0f;
            aPainter.Fill(Polygon({aGround + Vec2{x - 3.0f, 0.0f},
                                   aGround + Vec2{x * 1.6f, -18.0f - static_cast<float>((i + 3) % 3) * 4.0f},
                                   aGround + Vec2{x + 3.0f, 0.0f}}),
                          Paint{Palette::GRASS});
        }
    });
    add("Sprites/Decor/T_Mushroom.png", "a red-capped mushroom", 40, 40, 2, [](Painter& aPainter, Vec2 aGround) {
        aPainter.Fill(Capsule(aGround + Vec2{0.0f, -2.0f}, aGround + Vec2{0.0f, -16.0f}, 4.0f), Paint{Palette::BONE});
        // The box cuts the circle off 1 pixel below its centre, leaving a dome with a flat
        // underside. It comes after the stem and hides the stem's top.
        aPainter.Fill(Intersect(Circle(aGround + Vec2{0.0f, -16.0f}, 15.0f),
                                Box(aGround + Vec2{-20.0f, -40.0f}, aGround + Vec2{20.0f, -15.0f})),
                      Paint{Palette::RED});
        aPainter.Fill(Circle(aGround + Vec2{-5.0f, -24.0f}, 2.5f), Palette::BONE.light);
        aPainter.Fill(Circle(aGround + Vec2{5.0f, -20.0f}, 2.0f), Palette::BONE.light);
    });
    add("Sprites/Decor/T_Signpost.png", "a wooden signpost pointing down", 64, 80, 3,
        [](Painter& aPainter, Vec2 aGround) {
            aPainter.Fill(Box(aGround + Vec2{-3.0f, -60.0f}, aGround + Vec2{3.0f, 0.0f}), Paint{Palette::WOOD});
            aPainter.Fill(
                Polygon({aGround + Vec2{-24.0f, -68.0f}, aGround + Vec2{24.0f, -68.0f}, aGround + Vec2{24.0f, -48.0f},
                         aGround + Vec2{0.0f, -38.0f}, aGround + Vec2{-24.0f, -48.0f}}),
                Paint{Palette::WOOD});
            aPainter.Fill(
                Polygon({aGround + Vec2{-6.0f, -62.0f}, aGround + Vec2{6.0f, -62.0f}, aGround + Vec2{6.0f, -54.0f},
                         aGround + Vec2{10.0f, -54.0f}, aGround + Vec2{0.0f, -45.0f}, aGround + Vec2{-10.0f, -54.0f},
                         aGround + Vec2{-6.0f, -54.0f}}),
                Palette::WOOD.outline);
        });
    add("Sprites/Decor/T_Crate.png", "a wooden crate", 56, 56, 2, [](Painter& aPainter, Vec2 aGround) {
        aPainter.Fill(Box(aGround + Vec2{-24.0f, -48.0f}, aGround + Vec2{24.0f, 0.0f}, 2.0f), Paint{Palette::WOOD});
        // The panel is set in by 4 pixels, so the first box stays visible around it as a frame.
        // The diagonal brace has to come last to lie over the panel.
        aPainter.Fill(Box(aGround + Vec2{-20.0f, -44.0f}, aGround + Vec2{20.0f, -4.0f}),
                      Paint{Palette::WOOD, true, Shading::Flat});
        aPainter.Fill(Capsule(aGround + Vec2{-18.0f, -6.0f}, aGround + Vec2{18.0f, -42.0f}, 3.0f),
                      Paint{Palette::WOOD});
    });
    add("Sprites/Decor/T_Vines.png", "vines hanging from a ledge (top edge is the ledge)", 48, 160, 0,
        [](Painter& aPainter, Vec2) {
            Random random("vines");
            for (int strand = 0; strand < 3; ++strand)
            {
                float x = 10.0f + static_cast<float>(strand) * 14.0f;
                // Below 150 pixels, and a strand's last segment runs at most 6 past its length, so
                // a strand ends above the lower edge of the 160-pixel picture.
                const float length = random.Range(90.0f, 150.0f);
                for (float y = 2.0f; y < length; y += 6.0f)
                {
                    // Each segment starts where the one before ended, as x takes over nx below, so
                    // the sideways steps add up to an unbroken wavy line. Adding the strand number
                    // shifts the wave, so the three strands don't swing alike.
                    const float nx = x + std::sin(y * 0.08f + static_cast<float>(strand)) * 2.0f;
                    aPainter.Fill(Capsule({x, y}, {nx, y + 6.0f}, 1.6f), Paint{Palette::MOSS, false, Shading::Flat});
                    // y takes the values 2, 8, 14, 20 and so on, so this holds for 2, 20, 38: a
                    // leaf on every third segment. Changing the start or the step of y without
                    // this test could remove the leaves.
                    if (static_cast<int>(y) % 18 == 2)
                    {
                        aPainter.Fill(Ellipse({nx + 4.0f, y + 3.0f}, 4.0f, 2.2f, 30.0f), Paint{Palette::GRASS});
                    }
                    x = nx;
                }
            }
        });
    add("Sprites/Decor/T_Stalactite.png", "a stalactite hanging from a cave roof (top edge is the roof)", 48, 112, 0,
        [](Painter& aPainter, Vec2) {
            aPainter.Fill(Polygon({{4.0f, 2.0f}, {44.0f, 2.0f}, {30.0f, 50.0f}, {24.0f, 108.0f}, {18.0f, 50.0f}}),
                          Paint{Palette::DARK_STONE});
        });
    add("Sprites/Decor/T_Crystals.png", "a cluster of glowing cave crystals", 64, 64, 3,
        [](Painter& aPainter, Vec2 aGround) {
            Glow(aPainter, aGround + Vec2{0.0f, -20.0f}, 30.0f, Palette::CRYSTAL.light, 0.35f);
            aPainter.Fill(Polygon({aGround + Vec2{-16.0f, 0.0f}, aGround + Vec2{-22.0f, -24.0f},
                                   aGround + Vec2{-12.0f, -30.0f}, aGround + Vec2{-6.0f, 0.0f}}),
                          Paint{Palette::CRYSTAL});
            aPainter.Fill(Polygon({aGround + Vec2{-6.0f, 0.0f}, aGround + Vec2{-4.0f, -44.0f},
                                   aGround + Vec2{4.0f, -50.0f}, aGround + Vec2{8.0f, 0.0f}}),
                          Paint{Palette::CRYSTAL});
            aPainter.Fill(Polygon({aGround + Vec2{6.0f, 0.0f}, aGround + Vec2{16.0f, -28.0f},
                                   aGround + Vec2{22.0f, -22.0f}, aGround + Vec2{16.0f, 0.0f}}),
                          Paint{Palette::CRYSTAL});
        });
    add("Sprites/Decor/T_Banner.png", "a castle banner", 48, 128, 0, [](Painter& aPainter, Vec2) {
        aPainter.Fill(Capsule({4.0f, 5.0f}, {44.0f, 5.0f}, 2.5f), Paint{Palette::WOOD});
        // The middle of the lower edge ends at 104 and its corners at 118, which cuts the
        // swallowtail. The cloth starts at 7, just inside the rod's lower edge, so no gap shows.
        aPainter.Fill(Polygon({{8.0f, 7.0f}, {40.0f, 7.0f}, {40.0f, 118.0f}, {24.0f, 104.0f}, {8.0f, 118.0f}}),
                      Paint{Palette::RED});
        aPainter.Fill(Polygon({{24.0f, 34.0f}, {32.0f, 50.0f}, {24.0f, 66.0f}, {16.0f, 50.0f}}), Paint{Palette::GOLD});
    });
    add("Sprites/Decor/T_CastleWindow.png", "an arched castle window with light behind it", 64, 96, 0,
        [](Painter& aPainter, Vec2) {
            // An arch is a box with a circle on its upper edge whose radius is half the box's
            // width: 22 here and 14 for the opening. Keep the two equal, or the arch gets a step
            // where they meet.
            aPainter.Fill(Union(Box({10.0f, 34.0f}, {54.0f, 90.0f}), Circle({32.0f, 34.0f}, 22.0f)),
                          Paint{Palette::STONE});
            aPainter.Fill(Union(Box({18.0f, 36.0f}, {46.0f, 84.0f}), Circle({32.0f, 36.0f}, 14.0f)),
                          Paint{Palette::YELLOW, true, Shading::Soft});
            // The upright bar starts at 22, the top of the opening's arch (36 - 14), and both bars
            // end at the opening's edges, so they don't cross the stone frame.
            aPainter.Fill(Box({31.0f, 22.0f}, {33.0f, 84.0f}), Palette::STONE.outline);
            aPainter.Fill(Box({18.0f, 54.0f}, {46.0f, 56.0f}), Palette::STONE.outline);
        });
}
void AddDebugTiles(ArtSet& aSet)
{
    // Shown only in the debug views: collision tiles (F1) and the boxes of invisible triggers.
    const auto tile = [](Rgba aFill, Rgba aEdge) {
        Image image(32, 32, aFill);
        for (int i = 0; i < 32; ++i)
        {
            image.Set(i, 0, aEdge);
            image.Set(i, 31, aEdge);
            image.Set(0, i, aEdge);
            image.Set(31, i, aEdge);
            image.Set(i, i, aEdge);
        }
        return image;
    };
    // The second value given to Hex makes the fill translucent, so the level stays visible under
    // it; the edge colour is given without one.
    aSet.Add({"Sprites/Debug/T_Collision.png",
              0,
              0,
              0,
              0,
              {},
              0,
              "",
              0.0f,
              "a level collision tile for the debug view: translucent green"},
             tile(Hex(0x40d060, 110), Hex(0x80ff90)));
    aSet.Add({"Sprites/Debug/T_Trigger.png",
              0,
              0,
              0,
              0,
              {},
              0,
              "",
              0.0f,
              "an invisible trigger's box for the debug view: translucent orange"},
             tile(Hex(0xf09030, 90), Hex(0xffc070)));
}
} // namespace

// The one way into this code from outside. The helpers share only aSet, and each takes its random
// numbers from its own names and paths, so adding or moving a call here doesn't change how the
// other pictures look.
void AddProps(ArtSet& aSet)
{
    AddDebugTiles(aSet);
    AddCheckpoint(aSet);
    SheetInfo spikes{"Sprites/Objects/T_Spikes.png",
                     0,
                     0,
                     0,
                     0,
                     {},
                     0,
                     "",
                     2.0f,
                     "a strip of floor spikes, 240 x 40 world units; repeats side by side"};
    // Set by name after the positional values, and before Add receives the record. It marks the
    // strip as one that repeats side by side.
    spikes.tilesX = true;
    // The 240 x 40 here is in world units and matches the size in the description. Keep spikes
    // unmoved in this call: SeedOf reads its path in another argument, and the order in which
    // arguments are evaluated is not fixed.
    aSet.Add(spikes, SpikeTexture(240.0f, 40.0f, SeedOf(spikes.path)));
    AddPickups(aSet);
    AddGate(aSet);
    AddTorch(aSet);
    AddWaterfall(aSet);
    AddParticles(aSet);
    AddDecorations(aSet);
}
} // namespace GameArt
