// The start-up pictures: the scene-transition fill, the mouse cursor, the three splash logos and the mark that
// the window icon shows.
#include "StartupArt.h"
#include "ArtSet.h"

#include <cmath>
#include <functional>

namespace GameArt
{
namespace
{
// Paints the start-up pictures from formulas instead of image files. Each shade function turns a
// point in 0..1 coordinates into a colour, and Fill calls it for the pixels of a whole image or of
// one vertical strip. The distance helpers give the shades their shapes. AddStartup fills five
// images and hands them to the art set with their paths and descriptions, while IconImage returns
// the mark alone at icon size. No shade changes any shared state, so the pictures can be drawn in
// any order.
uint8_t ToByte(float aValue)
{
    const float clamped = aValue < 0.0f ? 0.0f : (aValue > 1.0f ? 1.0f : aValue);
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

// aShade gets the pixel centre in 0..1 coordinates, y downwards.
void Fill(Image& aImage, const std::function<Rgba(float, float)>& aShade, int aX0 = 0, int aWidth = -1)
{
    const int w = aWidth < 0 ? aImage.width : aWidth;
    for (int y = 0; y < aImage.height; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // Half a pixel is added so that samples sit at pixel centres: a width of 4 gives
            // 0.125, 0.375, 0.625 and 0.875, not 0 or 1. The fraction is of the strip, not of the
            // image, so each frame of a sheet gets its own full 0..1 range.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(aImage.height);
            aImage.Set(aX0 + x, y, aShade(u, v));
        }
    }
}

// Signed distance to the rim: negative inside, zero on the circle, positive outside. Callers take
// the absolute value for a ring or test the sign for a disc.
float Circle(float aU, float aV, float aCx, float aCy, float aRadius)
{
    const float dx = aU - aCx;
    const float dy = aV - aCy;
    return std::sqrt(dx * dx + dy * dy) - aRadius;
}

// A diamond with a darker core: the game's mark, used by the icon and the first logo.
Rgba Mark(float aU, float aV)
{
    // The sum of both offsets, not the straight-line distance, is what makes the shape a diamond.
    // From centre to border t runs from 0 to 1, so red climbs from 38 to 191.
    const float d = std::fabs(aU - 0.5f) + std::fabs(aV - 0.5f);
    if (d > 0.46f)
    {
        return {};
    }
    const float t = d / 0.46f;
    return {ToByte(0.15f + 0.6f * t), ToByte(0.55f + 0.35f * t), ToByte(0.85f), 255};
}

struct Point
{
    float x;
    float y;
};

// Projects the point onto the line and clamps to the segment's ends, so beyond an end the distance
// is to that end. A zero-length segment counts as a point, which avoids dividing by zero.
float SegmentDistance(Point aP, Point aA, Point aB)
{
    const float dx = aB.x - aA.x;
    const float dy = aB.y - aA.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0.0f ? ((aP.x - aA.x) * dx + (aP.y - aA.y) * dy) / lengthSquared : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = aA.x + t * dx - aP.x;
    const float ey = aA.y + t * dy - aP.y;
    return std::sqrt(ex * ex + ey * ey);
}

// An arrow pointer with its tip in the top-left corner: light fill, dark outline.
Rgba Cursor(float aU, float aV)
{
    static const Point ARROW[] = {{0.04f, 0.03f}, {0.04f, 0.82f}, {0.24f, 0.64f}, {0.38f, 0.96f},
                                  {0.50f, 0.91f}, {0.36f, 0.60f}, {0.62f, 0.60f}};
    constexpr int COUNT = static_cast<int>(sizeof(ARROW) / sizeof(ARROW[0]));
    const Point p{aU, aV};
    bool inside = false;
    float edge = 1.0f;
    for (int i = 0, j = COUNT - 1; i < COUNT; j = i++)
    {
        const Point a = ARROW[i];
        const Point b = ARROW[j];
        // Even-odd test: each edge crossed to the right of the point flips the state. The first
        // half skips horizontal edges, so the division never meets a zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        {
            inside = !inside;
        }
        edge = std::fmin(edge, SegmentDistance(p, a, b));
    }
    // Tested before the fill, so the outline straddles the border, about 2.2 pixels to either side
    // at 64 pixels.
    if (edge < 0.035f)
    {
        return Rgba{20, 20, 30, 255};
    }
    return inside ? Rgba{250, 245, 235, 255} : Rgba{};
}

// Two 512-pixel frames side by side: a ring that opens and closes.
Rgba QuillhornFrame(float aU, float aV, float aOpen)
{
    const float ring = std::fabs(Circle(aU, aV, 0.5f, 0.5f, 0.32f));
    const float angle = std::atan2(aV - 0.5f, aU - 0.5f);
    // The gap is centred on the right-hand side, and aOpen is half its angle in radians: 0.6
    // leaves out about 69 degrees, 1.6 about 183.
    if (ring < 0.05f && std::fabs(angle) > aOpen)
    {
        return {235, 180, 60, 255};
    }
    if (Circle(aU, aV, 0.5f, 0.5f, 0.1f) < 0.0f)
    {
        return {250, 230, 160, 255};
    }
    return {};
}

Rgba SoundLogo(float aU, float aV)
{
    // Five bars of a level meter.
    const int bar = static_cast<int>(aU * 5.0f);
    const float inBar = aU * 5.0f - static_cast<float>(bar);
    const float heights[5] = {0.4f, 0.75f, 0.95f, 0.6f, 0.3f};
    // Height is measured from the bottom, hence 1 - aV. At aU = 0.5 the bar is 2 and inBar 0.5, so
    // it is lit up to 0.95. aU must stay below 1, or the index would pass the last height.
    if (inBar < 0.15f || inBar > 0.85f || 1.0f - aV > heights[bar])
    {
        return {};
    }
    return {230, 230, 230, 255};
}
} // namespace

Image IconImage()
{
    Image icon(64, 64);
    Fill(icon, Mark);
    return icon;
}

void AddStartup(ArtSet& aSet)
{
    Image white(4, 4);
    Fill(white, [](float, float) { return Rgba{255, 255, 255, 255}; });
    Image cursor(64, 64);
    Fill(cursor, Cursor);
    Image orvLogo(512, 512);
    Fill(orvLogo, Mark);
    Image quillhorn(1024, 512);
    Fill(
        quillhorn, [](float aU, float aV) { return QuillhornFrame(aU, aV, 0.6f); }, 0, 512);
    Fill(
        quillhorn, [](float aU, float aV) { return QuillhornFrame(aU, aV, 1.6f); }, 512, 512);
    Image soundLogo(768, 256);
    Fill(soundLogo, SoundLogo);

    aSet.Add({"Sprites/T_White.png", 0, 0, 0, 0, {}, 0, "", 0.0f, "a white texel block: fades, tints, plain quads"},
             std::move(white));
    aSet.Add({"Sprites/T_Cursor.png", 0, 0, 0, 0, {}, 0, "", 0.0f, "the mouse cursor, its tip in the top-left corner"},
             std::move(cursor));
    aSet.Add({"Sprites/T_OrvLogo.png", 0, 0, 0, 0, {}, 0, "", 0.0f, "the first splash logo"}, std::move(orvLogo));
    SheetInfo quill{"Sprites/T_QuillhornLogo.png",       0, 0, 512, 512, {1, 2}, 0, "", 0.0f,
                    "the second splash logo, two frames"};
    aSet.Add(quill, std::move(quillhorn));
    aSet.Add({"Sprites/T_SoundLogo.png", 0, 0, 0, 0, {}, 0, "", 0.0f, "the third splash logo (sound)"},
             std::move(soundLogo));
}
} // namespace GameArt
