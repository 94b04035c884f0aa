// Level textures of any size: slabs, wall segments, far backgrounds, spike strips and UI panels.
#include "LevelTextures.h"

#include <algorithm>
#include <cmath>

namespace GameArt
{
namespace
{
// A pattern of blocks in rows (masonry): the block a pixel lies in and whether it is on a joint.
struct Block
{
    // Rows count from the top of the image, columns from the left after the row's own shift, so
    // together they name one block.
    int row = 0;
    int column = 0;
    bool joint = false;
    float v = 0.0f; // position inside the block's height, 0 at its top
};

// Running-bond layout by integer division, for coordinates of 0 or more and sizes of at least 1.
// With rows of 16 and blocks of 34, pixel (20, 18) lies in row 1, is shifted by 17, and so lands
// in column 37 / 34 = 1, at 3 pixels across and 2 down, which gives v = 0.125 and no joint.
Block BlockAt(int aX, int aY, int aRowHeight, int aBlockWidth)
{
    Block b;
    b.row = aY / aRowHeight;
    // Odd rows move by half a block, so vertical joints do not run through from one row to the
    // next.
    const int offset = (b.row % 2) * (aBlockWidth / 2);
    b.column = (aX + offset) / aBlockWidth;
    const int inRow = aY % aRowHeight;
    const int inColumn = (aX + offset) % aBlockWidth;
    // A block owns only its last row and last column as joint, which keeps the line between two
    // neighbours one pixel thick.
    b.joint = inRow == aRowHeight - 1 || inColumn == aBlockWidth - 1;
    b.v = static_cast<float>(inRow) / static_cast<float>(aRowHeight);
    return b;
}

// One base tone per block. A new generator is seeded for each call instead of drawing from a
// running stream, so every pixel of a block gets the same tone in whatever order the pixels are
// visited.
float BlockTone(uint64_t aSeed, const Block& aBlock)
{
    // The column sits above bit 24 and the row product stays below it up to row 414, so row 1,
    // column 0 and row 0, column 1 do not end up with the same seed.
    Random random(aSeed ^ (static_cast<uint64_t>(aBlock.row) * 0x9E37ull) ^
                  (static_cast<uint64_t>(aBlock.column) << 24));
    // Staying between 0.3 and 0.7 leaves room for the 0.3 that MasonryPixel adds or takes away at
    // the block's edges.
    return random.Range(0.3f, 0.7f);
}

// The distance inside a rounded rectangle filling the image (negative outside).
float Inside(int aX, int aY, int aWidth, int aHeight, float aCorner)
{
    // Measuring from pixel centres keeps the shape symmetric: at width 10, pixels 0 and 9 both lie
    // 4.5 from the middle.
    const float px = static_cast<float>(aX) + 0.5f;
    const float py = static_cast<float>(aY) + 0.5f;
    const float hx = static_cast<float>(aWidth) * 0.5f;
    const float hy = static_cast<float>(aHeight) * 0.5f;
    const float dx = std::fabs(px - hx) - (hx - aCorner);
    const float dy = std::fabs(py - hy) - (hy - aCorner);
    // Signed distance to a rounded box: the first term counts beyond the corner's centre, the
    // second inside the inner box. For 20 by 20 with corner 4, pixel (0, 10) returns 0.5 and pixel
    // (0, 0) about -0.95. Along straight edges the values are 0.5, 1.5, 2.5 and so on, so a test
    // for d <= 1 selects exactly one pixel of outline.
    const float outside = Length({std::max(dx, 0.0f), std::max(dy, 0.0f)}) + std::min(std::max(dx, dy), 0.0f) - aCorner;
    return -outside;
}

// Moves the colour toward any target, not just a dark one; the alpha is saved before the mix and
// put back, so only the colour changes.
Rgba Darken(Rgba aColor, Rgba aToward, float aAmount)
{
    const uint8_t alpha = aColor.a;
    Rgba c = Mix(aColor, aToward, aAmount);
    c.a = alpha;
    return c;
}

Rgba MasonryPixel(uint64_t aSeed, int aX, int aY, int aRowHeight, int aBlockWidth, const Ramp& aRamp)
{
    const Block b = BlockAt(aX, aY, aRowHeight, aBlockWidth);
    if (b.joint)
    {
        return aRamp.outline;
    }
    // Taking 0.5 off the noise lets it push the block's tone down as well as up.
    float tone = BlockTone(aSeed, b) +
                 (Fbm(aSeed, static_cast<float>(aX) / 7.0f, static_cast<float>(aY) / 7.0f, 2) - 0.5f) * 0.35f;
    // The top of each block is lit and its bottom shaded, which makes it look raised. With rows of
    // 16 that is pixel rows 0 to 2 and rows 13 and 14; row 15 is the joint and has already
    // returned.
    if (b.v < 0.15f)
    {
        tone += 0.3f;
    }
    if (b.v > 0.8f)
    {
        tone -= 0.3f;
    }
    return RampTone(aRamp, tone, aX, aY);
}
} // namespace

// Rounds to the nearest pixel but never goes below 1, so the texture functions can divide by the
// width and height they get from here.
int PixelsFor(float aUnits)
{
    return std::max(1, static_cast<int>(std::lround(aUnits / LEVEL_UNITS_PER_PIXEL)));
}

// Paints pixel by pixel: Inside decides whether the pixel belongs to the slab and how near the
// edge it is, the style picks a colour, and later steps within a style overwrite earlier ones. The
// order of those steps therefore decides what lies on top.
Image PlatformTexture(float aWidthUnits, float aHeightUnits, PlatformStyle aStyle, uint64_t aSeed)
{
    const int w = PixelsFor(aWidthUnits);
    const int h = PixelsFor(aHeightUnits);
    Image image(w, h);
    // The radius shrinks with thin slabs, to 2 for one 8 pixels high, so the rounded corners never
    // meet.
    const float corner = std::min(4.0f, std::min(static_cast<float>(w), static_cast<float>(h)) * 0.25f);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const float d = Inside(x, y, w, h, corner);
            if (d <= 0.0f)
            {
                // Pixels outside the rounded corners keep what the new image holds.
                continue;
            }
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // Runs from 0 in the top row to 1 in the bottom row; the max avoids dividing by zero
            // for a slab one pixel high.
            const float depth = fy / static_cast<float>(std::max(1, h - 1));
            Rgba c;
            switch (aStyle)
            {
            case PlatformStyle::Grass: {
                // The noise is sampled at a fixed y, so each column has one grass depth and the
                // lower border waves slowly along x.
                const float grassDepth = 6.0f + 3.0f * Noise(aSeed, fx / 5.0f, 0.0f);
                if (fy < grassDepth)
                {
                    // The tone falls from 1 at the top to about 0.1 at the roots: with a depth of
                    // 8, row 4 gets 0.55.
                    c = d <= 1.0f ? Palette::GRASS.outline
                                  : RampTone(Palette::GRASS, 1.0f - fy / grassDepth * 0.9f, x, y);
                    // Leaves only the switch: the pixel is still written below, but the earth and
                    // its outline are skipped.
                    break;
                }
                // The range is one pixel long, so it catches exactly one row whatever the
                // fraction: a depth of 7.4 puts the line in row 8.
                if (fy < grassDepth + 1.0f)
                {
                    c = Palette::GRASS.outline;
                    break;
                }
                const float stones = Fbm(aSeed + 1, fx / 6.0f, fy / 5.0f, 2);
                if (stones > 0.66f)
                {
                    // Two thresholds on one noise field give each stone a rim: above 0.7 is the
                    // stone itself, 0.66 to 0.7 the outline around it.
                    c = stones > 0.7f ? RampTone(Palette::STONE, 0.8f - depth * 0.5f, x, y) : Palette::STONE.outline;
                }
                else
                {
                    c = RampTone(Palette::DIRT,
                                 0.75f - depth * 0.6f + (Fbm(aSeed, fx / 4.0f, fy / 4.0f, 2) - 0.5f) * 0.4f, x, y);
                }
                // Comes last so that the slab's outline also runs over stones at the edge.
                if (d <= 1.0f)
                {
                    c = Palette::DIRT.outline;
                }
                break;
            }
            case PlatformStyle::Stone:
                c = d <= 1.0f ? Palette::STONE.outline : MasonryPixel(aSeed, x, y, 16, 34, Palette::STONE);
                // A light walking edge laid over the masonry, joints included. Row 0 is already
                // outline, so it shows in rows 1 and 2.
                if (d > 1.0f && y < 3)
                {
                    c = Palette::STONE.light;
                }
                break;
            case PlatformStyle::Brick:
                c = d <= 1.0f ? Palette::STONE.outline : MasonryPixel(aSeed, x, y, 10, 22, Palette::BROWN);
                break;
            case PlatformStyle::Wood: {
                // Planks are 9 pixels high: rows 0 to 7 are wood, with row 7 darkened as the lower
                // edge, and row 8 is the gap.
                const int plank = y / 9;
                const bool gap = y % 9 == 8;
                // The plank number changes the seed so that no grain runs on across a gap; the
                // noise is stretched far more along x than y, which draws it out into streaks.
                const float grain = Fbm(aSeed + static_cast<uint64_t>(plank), fx / 24.0f, fy / 2.0f, 3);
                c = gap ? Palette::WOOD.outline
                        : RampTone(Palette::WOOD, 0.35f + grain * 0.5f - (y % 9 == 7 ? 0.3f : 0.0f), x, y);
                // Nail heads, two pixels wide, in the middle row of a plank and repeated every 48
                // pixels.
                if (!gap && (x % 48 == 5 || x % 48 == 6) && y % 9 == 4)
                {
                    c = Palette::STEEL.light;
                }
                if (d <= 1.0f)
                {
                    c = Palette::WOOD.outline;
                }
                break;
            }
            case PlatformStyle::Cave: {
                const float n = Fbm(aSeed, fx / 9.0f, fy / 9.0f, 3);
                c = RampTone(Palette::DARK_STONE, n * 1.2f - depth * 0.2f + (y < 4 ? 0.4f : 0.0f), x, y);
                // The noise changes within a pixel or two and the threshold is high, so the
                // crystal appears as small scattered specks.
                if (Noise(aSeed + 5, fx / 1.5f, fy / 1.5f) > 0.93f)
                {
                    c = Palette::CRYSTAL.base;
                }
                if (d <= 1.0f)
                {
                    c = Palette::DARK_STONE.outline;
                }
                break;
            }
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

Image WallTexture(float aWidthUnits, float aHeightUnits, WallStyle aStyle, uint64_t aSeed)
{
    const int w = PixelsFor(aWidthUnits);
    const int h = PixelsFor(aHeightUnits);
    Image image(w, h);
    // Row heights that divide the height exactly, so stacked segments line up.
    const int rows = std::max(1, h / 14);
    const int rowHeight = std::max(1, h / rows);
    // A whole number of noise cells, about 12 pixels each, fits the height; the noise can only
    // repeat from one segment to the next if this stays whole.
    const int period = std::max(1, h / 12);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // Only the left and right sides get an outline. One at the top or bottom would draw a
            // line across every joint between stacked segments.
            const bool edge = x == 0 || x == w - 1;
            Rgba c;
            switch (aStyle)
            {
            case WallStyle::Brick:
                // Rows left over by the integer division repeat the last joint row instead of
                // starting a new sliver of blocks: height 100 gives 7 rows of 14, and y = 98 and
                // 99 are read as 97.
                c = MasonryPixel(aSeed, x, std::min(y, rows * rowHeight - 1), rowHeight, 26, Palette::STONE);
                break;
            case WallStyle::Rock:
            case WallStyle::Cave: {
                const Ramp& ramp = aStyle == WallStyle::Rock ? Palette::STONE : Palette::DARK_STONE;
                // The y coordinate is scaled to run from 0 to period over the height, and Fbm is
                // given the same period, so the bottom runs into the top of the next segment. At
                // height 120, period is 10 and row 60 samples at 5.
                const float n =
                    Fbm(aSeed, static_cast<float>(x) / 10.0f,
                        static_cast<float>(y) * static_cast<float>(period) / static_cast<float>(h), 3, 0, period);
                const float crack =
                    Fbm(aSeed + 9, static_cast<float>(x) / 20.0f,
                        static_cast<float>(y) * static_cast<float>(period) / static_cast<float>(h) * 0.5f, 2, 0,
                        std::max(1, period / 2));
                // A narrow band around the middle value of a slow noise follows its contour, which
                // gives thin winding cracks.
                c = std::fabs(crack - 0.5f) < 0.008f ? ramp.shadow : RampTone(ramp, n * 1.1f - 0.05f, x, y);
                // Light on the left and shadow on the right round the wall off. The outermost
                // column of each side is replaced by ink below, so two columns of each remain
                // visible.
                if (x < 3 || x > w - 4)
                {
                    c = x < 3 ? ramp.light : ramp.shadow;
                }
                break;
            }
            }
            image.Set(x, y, edge ? Palette::INK : c);
        }
    }
    return image;
}

namespace
{
// Far away the colours sink into the air of their zone: a blue-grey rain haze by day, the night's dark blue, the
// cave's near-black, the dawn's dusky violet below.
Rgba HazeOf(BackgroundStyle aStyle)
{
    switch (aStyle)
    {
    case BackgroundStyle::Cliff:
        return Hex(0x2c3448);
    case BackgroundStyle::Forest:
        return Hex(0x0c1024);
    case BackgroundStyle::Cave:
        return Hex(0x0a0b14);
    case BackgroundStyle::Castle:
        return Hex(0x241a30);
    }
    // Reached only when aStyle holds none of the values above.
    return Hex(0x101428);
}

// The alpha of pixel (aX, aY) of a picture whose faded edges clear over aSide pixels at the sides and aEnd at the
// top and bottom; the last pixels of the edge opposite a faded one are clear as well (wrapped sampling).
float FadeAlpha(int aX, int aY, int aWidth, int aHeight, BackgroundFade aFade, float aSide, float aEnd)
{
    const float x = static_cast<float>(aX) + 0.5f;
    const float y = static_cast<float>(aY) + 0.5f;
    const float w = static_cast<float>(aWidth);
    const float h = static_cast<float>(aHeight);
    constexpr int GUARD = 2;
    // Filtering at a wrapped edge blends in the pixels of the opposite edge. If those stayed
    // opaque, a thin line would show just where the picture should have faded away, so a left fade
    // also clears the last two columns, and likewise for the other sides.
    const bool clearX = (aFade.left && aX >= aWidth - GUARD) || (aFade.right && aX < GUARD);
    const bool clearY = (aFade.top && aY >= aHeight - GUARD) || (aFade.bottom && aY < GUARD);
    if (clearX || clearY)
    {
        return 0.0f;
    }
    // The factors multiply, so a corner between two faded sides clears faster than either side
    // alone; a side that is not faded counts as 1.
    return (aFade.left ? SmoothRamp(x, aSide) : 1.0f) * (aFade.right ? SmoothRamp(w - x, aSide) : 1.0f) *
           (aFade.top ? SmoothRamp(y, aEnd) : 1.0f) * (aFade.bottom ? SmoothRamp(h - y, aEnd) : 1.0f);
}
} // namespace

// Each pixel goes from noise to a style tone, then toward the haze colour, and gets its alpha
// last.
Image BackgroundTexture(float aWidthUnits, float aHeightUnits, BackgroundStyle aStyle, uint64_t aSeed,
                        BackgroundFade aFade)
{
    const int w = PixelsFor(aWidthUnits);
    const int h = PixelsFor(aHeightUnits);
    Image image(w, h);
    const Rgba haze = HazeOf(aStyle);
    // Smooth tones with half the spread of the platforms' (no dithering): the backdrop keeps its shapes but none
    // of its detail competes with the floors, walls and characters in front.
    const auto tone = [](const Ramp& aRamp, float aTone) {
        // A tone of 0.9 is pulled in to 0.7 and doubled to 1.4, which means 0.4 of the way from
        // base to light; 0.1 becomes 0.6, between shadow and base.
        const float t = std::clamp(0.5f + (aTone - 0.5f) * 0.5f, 0.0f, 1.0f) * 2.0f;
        return t < 1.0f ? Mix(aRamp.shadow, aRamp.base, t) : Mix(aRamp.base, aRamp.light, t - 1.0f);
    };
    // The faded edges clear over a quarter of the width or the height.
    const float sideFade = static_cast<float>(w) * 0.25f;
    const float endFade = static_cast<float>(h) * 0.25f;
    // Whole numbers of noise cells, about 24 pixels each, let the noise repeat across the
    // picture's edges: at width 250 there are 10 cells, and u would reach 10 just past the last
    // column.
    const int periodX = std::max(1, w / 24);
    const int periodY = std::max(1, h / 24);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const float u = static_cast<float>(x) * static_cast<float>(periodX) / static_cast<float>(w);
            const float v = static_cast<float>(y) * static_cast<float>(periodY) / static_cast<float>(h);
            const float n = Fbm(aSeed, u, v, 3, periodX, periodY);
            Rgba c;
            switch (aStyle)
            {
            case BackgroundStyle::Cliff: {
                // One light and dark layer per noise cell of height; the noise added to the phase
                // bends the layers.
                const float strata = std::sin((v * 2.0f + n * 1.5f) * 3.14159265f);
                c = tone(Palette::STONE, 0.45f + strata * 0.25f + (n - 0.5f) * 0.5f);
                break;
            }
            case BackgroundStyle::Cave:
                c = tone(Palette::DARK_STONE, n * 1.3f - 0.2f);
                break;
            case BackgroundStyle::Castle: {
                // Fits the courses to the height: 250 pixels give 10 rows of 25.
                const int rowHeight = std::max(1, h / std::max(1, h / 24));
                const Block b = BlockAt(x, y, rowHeight, 48);
                c = b.joint ? Mix(tone(Palette::STONE, 0.4f), Palette::STONE.outline, 0.5f)
                            : tone(Palette::STONE, BlockTone(aSeed, b) + (n - 0.5f) * 0.3f);
                break;
            }
            case BackgroundStyle::Forest: {
                // Twice as fine as the shared noise. The periods double along with the
                // coordinates, otherwise the leaves would no longer meet at the edges.
                const float leaves = Fbm(aSeed + 3, u * 2.0f, v * 2.0f, 3, periodX * 2, periodY * 2);
                c = tone(Palette::MOSS, leaves * 1.2f - 0.1f);
                break;
            }
            }
            // The haze goes on after the style's colour, so all styles lose contrast by the same
            // share.
            c = Darken(c, haze, 0.62f);
            image.Set(x, y, WithAlpha(c, FadeAlpha(x, y, w, h, aFade, sideFade, endFade)));
        }
    }
    return image;
}

// One flat colour in which only the alpha varies, so no seed is needed.
Image HazeTexture(float aWidthUnits, float aHeightUnits, BackgroundStyle aStyle, BackgroundFade aFade)
{
    const int w = PixelsFor(aWidthUnits);
    const int h = PixelsFor(aHeightUnits);
    Image image(w, h);
    // A little lighter than the backdrop's own haze, so the band reads as mist over it; its faded ends reach
    // towards the middle, where it is opaque over a fifth or so of its height: the two backdrops that meet
    // behind it differ in colour, and any of them that shows through would draw the seam as a line.
    const Rgba mist = Mix(HazeOf(aStyle), Hex(0x5a6478), 0.2f);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // The factor 1.3 with the cap at 1 makes the mist fully opaque once the fade reaches
            // about 0.77, which widens the ramp's peak into a solid band.
            const float alpha = std::min(
                1.0f, 1.3f * FadeAlpha(x, y, w, h, aFade, static_cast<float>(w) * 0.1f, static_cast<float>(h) * 0.5f));
            image.Set(x, y, WithAlpha(mist, alpha));
        }
    }
    return image;
}

Image SpikeTexture(float aWidthUnits, float aHeightUnits, uint64_t aSeed)
{
    const int w = PixelsFor(aWidthUnits);
    const int h = PixelsFor(aHeightUnits);
    Image image(w, h);
    Painter painter(image);
    const float fh = static_cast<float>(h);
    const int count = std::max(1, w / 10);
    // The spikes stretch to fill the width without a gap: 64 pixels hold 6 spikes of about 10.7
    // each.
    const float step = static_cast<float>(w) / static_cast<float>(count);
    Random random(aSeed);
    for (int i = 0; i < count; ++i)
    {
        const float x = (static_cast<float>(i) + 0.5f) * step;
        // Tips vary by up to 15 percent of the height: at 20 pixels they lie between 1 and 4 from
        // the top. Each spike takes one draw, so the same seed and size repeat the same row.
        const float tip = 1.0f + random.Range(0.0f, fh * 0.15f);
        painter.Fill(Polygon({{x - step * 0.5f, fh * 0.75f}, {x, tip}, {x + step * 0.5f, fh * 0.75f}}),
                     Paint{Palette::STEEL});
    }
    // Painted after the spikes because it starts at 0.7 of the height and hides their feet at
    // 0.75. It reaches 2 pixels past both sides, so its ends fall outside the picture and strips
    // can stand side by side.
    painter.Fill(Box({-2.0f, fh * 0.7f}, {static_cast<float>(w) + 2.0f, fh}, 0.0f),
                 Paint{Palette::IRON, true, Shading::Flat});
    for (int x = 0; x < w; ++x)
    {
        image.Set(x, h - 1, Palette::IRON.outline);
    }
    return image;
}

// Sizes here are pixels, not world units, and no seed is taken: the parchment's noise uses a fixed
// one, so equal sizes and styles give equal panels.
Image PanelTexture(int aWidth, int aHeight, PanelStyle aStyle)
{
    Image image(aWidth, aHeight);
    const float corner = std::min(16.0f, static_cast<float>(std::min(aWidth, aHeight)) * 0.3f);
    for (int y = 0; y < aHeight; ++y)
    {
        for (int x = 0; x < aWidth; ++x)
        {
            const float d = Inside(x, y, aWidth, aHeight, corner);
            if (d <= 0.0f)
            {
                continue;
            }
            const float t = static_cast<float>(y) / static_cast<float>(std::max(1, aHeight - 1));
            Rgba c;
            switch (aStyle)
            {
            case PanelStyle::Parchment:
                // Frames are bands of the distance from the edge and so follow the rounded
                // corners: here 2 pixels of outline, 3 of wood, then the sheet. The tests must run
                // from the outside in.
                c = d <= 2.0f ? Palette::PARCHMENT.outline
                    : d <= 5.0f
                        ? Palette::WOOD.base
                        : RampTone(
                              Palette::PARCHMENT,
                              0.75f - t * 0.3f +
                                  (Fbm(7, static_cast<float>(x) / 18.0f, static_cast<float>(y) / 18.0f, 2) - 0.5f) *
                                      0.4f,
                              x, y);
                break;
            case PanelStyle::Night:
                c = d <= 2.0f   ? Palette::GOLD.outline
                    : d <= 4.0f ? Palette::GOLD.base
                    : d <= 5.0f ? Palette::GOLD.outline
                                : RampTone(Palette::NIGHT_UI, 0.8f - t * 0.6f, x, y);
                break;
            case PanelStyle::Button:
                c = d <= 2.0f   ? Palette::INK
                    : d <= 4.0f ? Palette::GOLD.base
                                : RampTone(Palette::BLUE, 0.8f - t * 0.7f, x, y);
                // A two-pixel gloss just inside the gold rim, kept to the upper half so the button
                // looks lit from above.
                if (d > 4.0f && d <= 6.0f && t < 0.5f)
                {
                    c = Palette::BLUE.light;
                }
                break;
            case PanelStyle::Slot:
                // The gradient runs the other way from the other panels, darker at the top, which
                // makes the slot look sunken.
                c = d <= 2.0f ? Palette::INK : RampTone(Palette::NIGHT_UI, 0.2f + t * 0.4f, x, y);
                break;
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

// Like the other Make functions below, it paints the picture in memory and hands it to
// WriteTexture, whose result is the only sign of failure the caller gets.
bool MakePlatformTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits,
                         PlatformStyle aStyle, uint64_t aSeed)
{
    return WriteTexture(aFile, PlatformTexture(aWidthUnits, aHeightUnits, aStyle, aSeed));
}

bool MakeWallTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits, WallStyle aStyle,
                     uint64_t aSeed)
{
    return WriteTexture(aFile, WallTexture(aWidthUnits, aHeightUnits, aStyle, aSeed));
}

bool MakeBackgroundTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits,
                           BackgroundStyle aStyle, uint64_t aSeed, BackgroundFade aFade)
{
    return WriteTexture(aFile, BackgroundTexture(aWidthUnits, aHeightUnits, aStyle, aSeed, aFade));
}

bool MakeHazeTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits, BackgroundStyle aStyle,
                     BackgroundFade aFade)
{
    return WriteTexture(aFile, HazeTexture(aWidthUnits, aHeightUnits, aStyle, aFade));
}

bool MakeSpikeTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits, uint64_t aSeed)
{
    return WriteTexture(aFile, SpikeTexture(aWidthUnits, aHeightUnits, aSeed));
}

bool MakePanelTexture(const std::filesystem::path& aFile, int aWidth, int aHeight, PanelStyle aStyle)
{
    return WriteTexture(aFile, PanelTexture(aWidth, aHeight, aStyle));
}
} // namespace GameArt
