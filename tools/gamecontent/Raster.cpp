// The image core: images, shapes, the painter, deterministic noise and the PNG writer.
#include "Raster.h"

#include "vesk/core/Hash.h"

#include "DirectXTex/MipChain.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace GameArt
{
namespace
{
// Clamping comes before the conversion because a float outside the range of uint8_t has no defined
// result when cast. Rounding is to nearest with halves going up, so 127.5 becomes 128 and repeated
// mixing doesn't drift darker as truncation would.
uint8_t ToByte(float aValue)
{
    return static_cast<uint8_t>(std::lround(std::clamp(aValue, 0.0f, 255.0f)));
}

float Dot(Vec2 aA, Vec2 aB)
{
    return aA.x * aB.x + aA.y * aB.y;
}
} // namespace

// aT is not clamped here: a value outside 0 to 1 extrapolates past the end colour and ToByte then
// limits each channel. Alpha is interpolated like the colours, so 100 to 200 at 0.25 gives 125 in
// any channel.
Rgba Mix(Rgba aFrom, Rgba aTo, float aT)
{
    const auto channel = [aT](uint8_t aA, uint8_t aB) {
        return ToByte(static_cast<float>(aA) + (static_cast<float>(aB) - static_cast<float>(aA)) * aT);
    };
    return {channel(aFrom.r, aTo.r), channel(aFrom.g, aTo.g), channel(aFrom.b, aTo.b), channel(aFrom.a, aTo.a)};
}

Rgba WithAlpha(Rgba aColor, float aAlpha)
{
    // Scales the alpha the colour already has instead of replacing it: an alpha of 128 with a
    // factor of 0.5 ends at 64.
    aColor.a = ToByte(static_cast<float>(aColor.a) * std::clamp(aAlpha, 0.0f, 1.0f));
    return aColor;
}

float SmoothRamp(float aDistance, float aLength)
{
    // aLength is the divisor, so callers have to pass a value above zero.
    const float t = std::clamp(aDistance / aLength, 0.0f, 1.0f);
    // A distance of 2 with a length of 8 gives t = 0.25 and a result of 0.0625 * 2.5 = 0.156.
    return t * t * (3.0f - 2.0f * t);
}

// Both sizes are widened to size_t before the multiplication, so a large image cannot overflow
// int. The default fill has alpha 0, and Crop and the scalers rely on that for pixels they leave
// untouched.
Image::Image(int aWidth, int aHeight, Rgba aFill)
    : width(aWidth), height(aHeight), pixels(static_cast<size_t>(aWidth) * static_cast<size_t>(aHeight), aFill)
{
}

void Image::Blend(int aX, int aY, Rgba aColor)
{
    if (!Contains(aX, aY) || aColor.a == 0)
    {
        return;
    }
    Rgba& target = pixels[Index(aX, aY)];
    // A clear target still holds some colour value, and copying the source keeps that value out of
    // the result. An opaque source hides the target completely, so the arithmetic can be skipped
    // for it too.
    if (aColor.a == 255 || target.a == 0)
    {
        target = aColor;
        return;
    }
    const float sa = static_cast<float>(aColor.a) / 255.0f;
    const float da = static_cast<float>(target.a) / 255.0f;
    // sa is above zero after the early return, so outA can be used as a divisor below.
    const float outA = sa + da * (1.0f - sa);
    // Colours are stored without premultiplied alpha, so each one is weighted by its coverage and
    // the sum is divided by the combined alpha. A source of 200 at alpha 128 over an opaque 100
    // gives about 200 * 0.502 + 100 * 0.498 = 150.
    const auto channel = [&](uint8_t aS, uint8_t aD) {
        return ToByte((static_cast<float>(aS) * sa + static_cast<float>(aD) * da * (1.0f - sa)) / outA);
    };
    target = {channel(aColor.r, target.r), channel(aColor.g, target.g), channel(aColor.b, target.b),
              ToByte(outA * 255.0f)};
}

void Image::FillRect(int aX, int aY, int aWidth, int aHeight, Rgba aColor)
{
    // The loop limits are cut to the image because the write below goes straight to the pixels
    // with no bounds check. The colour replaces what was there, alpha included, so a clear colour
    // erases.
    for (int y = std::max(0, aY); y < std::min(height, aY + aHeight); ++y)
    {
        for (int x = std::max(0, aX); x < std::min(width, aX + aWidth); ++x)
        {
            pixels[Index(x, y)] = aColor;
        }
    }
}

void Image::Paste(const Image& aSource, int aX, int aY, bool aBlend)
{
    for (int y = 0; y < aSource.height; ++y)
    {
        for (int x = 0; x < aSource.width; ++x)
        {
            // The loops stay inside aSource, so it is indexed directly; the target position may
            // lie partly outside this image, and Blend and Set drop those pixels. Without aBlend,
            // clear source pixels overwrite the target as well.
            const Rgba c = aSource.pixels[static_cast<size_t>(y) * aSource.width + x];
            if (aBlend)
            {
                Blend(aX + x, aY + y, c);
            }
            else
            {
                Set(aX + x, aY + y, c);
            }
        }
    }
}

Image Image::Crop(int aX, int aY, int aWidth, int aHeight) const
{
    Image out(aWidth, aHeight);
    for (int y = 0; y < aHeight; ++y)
    {
        for (int x = 0; x < aWidth; ++x)
        {
            // Parts of the rectangle outside the image come back as clear pixels through Get, so
            // the result has the requested size in any case.
            out.Set(x, y, Get(aX + x, aY + y));
        }
    }
    return out;
}

Image ScaleNearest(const Image& aSource, int aWidth, int aHeight)
{
    Image out(aWidth, aHeight);
    for (int y = 0; y < aHeight; ++y)
    {
        // The integer division rounds down, which repeats source rows evenly at whole factors:
        // going from 2 rows to 4, target rows 0 and 1 read row 0, and rows 2 and 3 read row 1.
        const int sy = std::min(aSource.height - 1, y * aSource.height / aHeight);
        for (int x = 0; x < aWidth; ++x)
        {
            const int sx = std::min(aSource.width - 1, x * aSource.width / aWidth);
            out.Set(x, y, aSource.Get(sx, sy));
        }
    }
    return out;
}

Image ScaleSmooth(const Image& aSource, int aWidth, int aHeight)
{
    Image out(aWidth, aHeight);
    for (int y = 0; y < aHeight; ++y)
    {
        const int y0 = y * aSource.height / aHeight;
        // Each box ends where the next begins, so a reduction counts every source row once: 10
        // rows to 4 gives 0-2, 2-5, 5-7 and 7-10, ends excluded. The minimum of one row keeps the
        // box from being empty when the image is enlarged.
        const int y1 = std::max(y0 + 1, (y + 1) * aSource.height / aHeight);
        for (int x = 0; x < aWidth; ++x)
        {
            const int x0 = x * aSource.width / aWidth;
            const int x1 = std::max(x0 + 1, (x + 1) * aSource.width / aWidth);
            float r = 0.0f;
            float g = 0.0f;
            float b = 0.0f;
            float a = 0.0f;
            int count = 0;
            for (int sy = y0; sy < y1; ++sy)
            {
                for (int sx = x0; sx < x1; ++sx)
                {
                    const Rgba c = aSource.Get(sx, sy);
                    // Colours are weighted by alpha so that the hidden colour of clear pixels does
                    // not tint the edges. One opaque red pixel among three clear ones gives pure
                    // red at alpha 64, not a darkened red.
                    const float w = static_cast<float>(c.a);
                    r += static_cast<float>(c.r) * w;
                    g += static_cast<float>(c.g) * w;
                    b += static_cast<float>(c.b) * w;
                    a += w;
                    ++count;
                }
            }
            // A box of only clear pixels has no weight to divide by; its target pixel keeps the
            // clear fill from the constructor.
            if (a > 0.0f)
            {
                out.Set(x, y, {ToByte(r / a), ToByte(g / a), ToByte(b / a), ToByte(a / static_cast<float>(count))});
            }
        }
    }
    return out;
}

Image FlipX(const Image& aSource)
{
    Image out(aSource.width, aSource.height);
    for (int y = 0; y < aSource.height; ++y)
    {
        for (int x = 0; x < aSource.width; ++x)
        {
            out.Set(aSource.width - 1 - x, y, aSource.Get(x, y));
        }
    }
    return out;
}

Vec2 Lerp(Vec2 aA, Vec2 aB, float aT)
{
    return {aA.x + (aB.x - aA.x) * aT, aA.y + (aB.y - aA.y) * aT};
}

float Length(Vec2 aV)
{
    return std::sqrt(aV.x * aV.x + aV.y * aV.y);
}

Vec2 Limb(Vec2 aFrom, float aDegrees, float aLength)
{
    const float radians = aDegrees * 3.14159265f / 180.0f;
    // At 0 degrees the point is (x, y + aLength), at 90 degrees (x - aLength, y); the minus before
    // the sine is what turns positive angles toward -x.
    return {aFrom.x - std::sin(radians) * aLength, aFrom.y + std::cos(radians) * aLength};
}

Shape Circle(Vec2 aCentre, float aRadius)
{
    // The lambda captures by value here and in the other shape builders, so a shape stays usable
    // after the function that built it has returned.
    return {[=](Vec2 aP) { return Length(aP - aCentre) - aRadius; }, aCentre.x - aRadius, aCentre.y - aRadius,
            aCentre.x + aRadius, aCentre.y + aRadius};
}

Shape Ellipse(Vec2 aCentre, float aRadiusX, float aRadiusY, float aDegrees)
{
    const float radians = aDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The larger radius is used on both axes, so the box holds the ellipse at any rotation without
    // computing its exact extent. The box can therefore be looser than the shape.
    const float extent = std::max(aRadiusX, aRadiusY);
    return {[=](Vec2 aP) {
                const Vec2 d = aP - aCentre;
                // Turns the point back by the ellipse's angle, so the rest can work along the
                // ellipse's own axes.
                const Vec2 q{d.x * c + d.y * s, -d.x * s + d.y * c};
                const float k0 = Length({q.x / aRadiusX, q.y / aRadiusY});
                const float k1 = Length({q.x / (aRadiusX * aRadiusX), q.y / (aRadiusY * aRadiusY)});
                // k0 is 1 on the edge, which makes the sign exact, while dividing by k1 turns the
                // result into an approximate pixel distance. With radii 10 and 4, a point 12 along
                // the long axis has k0 = 1.2 and k1 = 0.12, giving 2. At the centre k1 is zero, so
                // the shorter radius stands in as the depth.
                return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(aRadiusX, aRadiusY);
            },
            aCentre.x - extent, aCentre.y - extent, aCentre.x + extent, aCentre.y + extent};
}

Shape Capsule(Vec2 aA, Vec2 aB, float aRadiusA, float aRadiusB)
{
    const float r = std::max(aRadiusA, aRadiusB);
    return {[=](Vec2 aP) {
                const Vec2 ab = aB - aA;
                const float lengthSquared = Dot(ab, ab);
                // t is the place of the nearest point on the segment, from 0 at aA to 1 at aB; the
                // clamp forms the round ends. When both points coincide t stays 0 and the shape is
                // a circle of aRadiusA.
                const float t = lengthSquared > 0.0f ? std::clamp(Dot(aP - aA, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
                // The radius is interpolated at the same t: with radii 4 and 2 it is 3 halfway
                // along. For unequal radii this is close to the true distance but not exactly it.
                return Length(aP - (aA + ab * t)) - (aRadiusA + (aRadiusB - aRadiusA) * t);
            },
            std::min(aA.x, aB.x) - r, std::min(aA.y, aB.y) - r, std::max(aA.x, aB.x) + r, std::max(aA.y, aB.y) + r};
}

Shape Capsule(Vec2 aA, Vec2 aB, float aRadius)
{
    return Capsule(aA, aB, aRadius, aRadius);
}

Shape Box(Vec2 aMin, Vec2 aMax, float aCornerRadius)
{
    const Vec2 centre = Lerp(aMin, aMax, 0.5f);
    // The half size is shrunk by the corner radius and the distance below is reduced by the same
    // radius, so the rounded box still ends at aMin and aMax. The radius must not exceed half the
    // shorter side, or the half size turns negative.
    const Vec2 half{(aMax.x - aMin.x) * 0.5f - aCornerRadius, (aMax.y - aMin.y) * 0.5f - aCornerRadius};
    return {[=](Vec2 aP) {
                const Vec2 d{std::fabs(aP.x - centre.x) - half.x, std::fabs(aP.y - centre.y) - half.y};
                const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
                // The first term measures points outside the shrunken box, the second the depth of
                // points inside it. For a 10 by 6 box with radius 2, the half size is (3, 1), and
                // a point 5 right of the centre gives 2 + 0 - 2 = 0, right on the edge.
                return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - aCornerRadius;
            },
            aMin.x, aMin.y, aMax.x, aMax.y};
}

Shape Polygon(std::vector<Vec2> aPoints)
{
    Shape shape;
    // The box starts inverted so that the first point sets all four sides. With no points it stays
    // inverted, and the painter's loops then visit no pixel.
    shape.minX = shape.minY = 1e9f;
    shape.maxX = shape.maxY = -1e9f;
    for (const Vec2& p : aPoints)
    {
        shape.minX = std::min(shape.minX, p.x);
        shape.minY = std::min(shape.minY, p.y);
        shape.maxX = std::max(shape.maxX, p.x);
        shape.maxY = std::max(shape.maxY, p.y);
    }
    // The points are moved into the lambda, so the box has to be computed before this line.
    shape.distance = [points = std::move(aPoints)](Vec2 aP) {
        float best = 1e9f;
        bool inside = false;
        const size_t count = points.size();
        // j trails i by one and starts at the last point, which closes the outline without
        // repeating the first point in the list.
        for (size_t i = 0, j = count - 1; i < count; j = i++)
        {
            const Vec2 a = points[i];
            const Vec2 b = points[j];
            const Vec2 e = b - a;
            const Vec2 w = aP - a;
            const float lengthSquared = Dot(e, e);
            const float t = lengthSquared > 0.0f ? std::clamp(Dot(w, e) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, Length(w - e * t));
            // Counts the edges crossed by a ray toward +x. Using the same strict comparison for
            // both ends counts a shared corner once and skips level edges, so the division by b.y
            // - a.y cannot be by zero. The winding direction does not matter, and areas covered
            // twice by a self-crossing outline count as outside.
            if ((a.y > aP.y) != (b.y > aP.y) && aP.x < (b.x - a.x) * (aP.y - a.y) / (b.y - a.y) + a.x)
            {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
    return shape;
}

Shape Union(Shape aA, Shape aB)
{
    Shape out;
    out.minX = std::min(aA.minX, aB.minX);
    out.minY = std::min(aA.minY, aB.minY);
    out.maxX = std::max(aA.maxX, aB.maxX);
    out.maxY = std::max(aA.maxY, aB.maxY);
    // The smaller distance is right for points outside both shapes; inside an overlap it can
    // understate the depth, while the sign remains correct.
    out.distance = [a = std::move(aA.distance), b = std::move(aB.distance)](Vec2 aP) { return std::min(a(aP), b(aP)); };
    return out;
}

Shape Subtract(Shape aA, Shape aB)
{
    // The copy must be taken before aA.distance is moved from below. Cutting can only shrink aA,
    // so its box still fits.
    Shape out = aA;
    out.distance = [a = std::move(aA.distance), b = std::move(aB.distance)](Vec2 aP) {
        // Negating aB's distance swaps its inside and outside, which makes this the intersection
        // of aA with everything outside aB. A point exactly on aB's edge gives 0 and still counts
        // as inside when painted.
        return std::max(a(aP), -b(aP));
    };
    return out;
}

Shape Intersect(Shape aA, Shape aB)
{
    Shape out;
    // Shapes that don't overlap can give an inverted box here; Fill keeps its gradient height at 1
    // or more for such cases.
    out.minX = std::max(aA.minX, aB.minX);
    out.minY = std::max(aA.minY, aB.minY);
    out.maxX = std::min(aA.maxX, aB.maxX);
    out.maxY = std::min(aA.maxY, aB.maxY);
    // Outside a sharp corner the larger distance is below the true one: 1 px past both of two
    // perpendicular edges gives 1, not 1.41. An outline drawn from it therefore keeps square
    // corners.
    out.distance = [a = std::move(aA.distance), b = std::move(aB.distance)](Vec2 aP) { return std::max(a(aP), b(aP)); };
    return out;
}

Painter::Painter(Image& aImage) : Painter(aImage, 0, 0, aImage.width, aImage.height)
{
}

// The clip is cut to the image once, here, with exclusive upper ends, and a rectangle wholly
// outside gives an empty range. The painter holds a reference, so the image has to outlive it and
// keep its size.
Painter::Painter(Image& aImage, int aClipX, int aClipY, int aClipWidth, int aClipHeight)
    : myImage(aImage), myClipX0(std::max(0, aClipX)), myClipY0(std::max(0, aClipY)),
      myClipX1(std::min(aImage.width, aClipX + aClipWidth)), myClipY1(std::min(aImage.height, aClipY + aClipHeight))
{
}

void Painter::Put(int aX, int aY, Rgba aColor)
{
    if (aX >= myClipX0 && aY >= myClipY0 && aX < myClipX1 && aY < myClipY1)
    {
        myImage.Blend(aX, aY, aColor);
    }
}

void Painter::Dot(int aX, int aY, Rgba aColor)
{
    Put(aX, aY, aColor);
}

void Painter::Line(Vec2 aA, Vec2 aB, Rgba aColor)
{
    // floor instead of a plain cast, because a cast rounds toward zero and would move -0.5 to
    // pixel 0 instead of -1.
    int x0 = static_cast<int>(std::floor(aA.x));
    int y0 = static_cast<int>(std::floor(aA.y));
    const int x1 = static_cast<int>(std::floor(aB.x));
    const int y1 = static_cast<int>(std::floor(aB.y));
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // dy is kept negative, so one error value serves both axes. Both steps below can happen in one
    // round, giving a diagonal move: from (0, 0) to (4, 2) the pixels are (0,0), (1,1), (2,1),
    // (3,2) and (4,2).
    int error = dx + dy;
    // Bounds the work for far-off end points, since pixels outside the clip are walked too; a line
    // stops after 100000 pixels. Drawing comes before the end test, so both ends are painted and a
    // zero-length line is one pixel.
    for (int guard = 0; guard < 100000; ++guard)
    {
        Put(x0, y0, aColor);
        if (x0 == x1 && y0 == y1)
        {
            break;
        }
        const int e2 = 2 * error;
        if (e2 >= dy)
        {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx)
        {
            error += dx;
            y0 += sy;
        }
    }
}

void Painter::Shade(const Shape& aShape, const std::function<Rgba(Vec2, float)>& aShade, bool aBlend)
{
    // Only the shape's box plus a small margin is visited, so a box that misses inside points cuts
    // the shape off. The range is already clipped, which is why the pixels below are written
    // without Put.
    const int x0 = std::max(myClipX0, static_cast<int>(std::floor(aShape.minX)) - 1);
    const int y0 = std::max(myClipY0, static_cast<int>(std::floor(aShape.minY)) - 1);
    const int x1 = std::min(myClipX1, static_cast<int>(std::ceil(aShape.maxX)) + 2);
    const int y1 = std::min(myClipY1, static_cast<int>(std::ceil(aShape.maxY)) + 2);
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            // Pixels are tested at their centres and are either in or out, with no partial
            // coverage. A circle of radius 1 around (8, 8) covers exactly the four pixels whose
            // centres lie 0.71 away.
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = aShape.distance(p);
            if (d <= 0.0f)
            {
                if (aBlend)
                {
                    myImage.Blend(x, y, aShade(p, d));
                }
                else
                {
                    // Set also replaces alpha, so a shade function that returns a clear colour can
                    // cut holes into the image.
                    myImage.Set(x, y, aShade(p, d));
                }
            }
        }
    }
}

void Painter::Fill(const Shape& aShape, Rgba aColor)
{
    Shade(aShape, [aColor](Vec2, float) { return aColor; });
}

void Painter::Fill(const Shape& aShape, const Paint& aPaint)
{
    // The margin leaves room for the outline, which lies outside the shape and so can fall outside
    // its box.
    const int x0 = std::max(myClipX0, static_cast<int>(std::floor(aShape.minX)) - 2);
    const int y0 = std::max(myClipY0, static_cast<int>(std::floor(aShape.minY)) - 2);
    const int x1 = std::min(myClipX1, static_cast<int>(std::ceil(aShape.maxX)) + 2);
    const int y1 = std::min(myClipY1, static_cast<int>(std::ceil(aShape.maxY)) + 2);
    // Keeps the gradient's divisor at 1 or more for flat or inverted boxes.
    const float height = std::max(1.0f, aShape.maxY - aShape.minY);
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = aShape.distance(p);
            Rgba color;
            if (d <= 0.0f)
            {
                switch (aPaint.shading)
                {
                case Shading::Flat:
                    color = aPaint.ramp.base;
                    break;
                case Shading::Soft:
                    // The gradient runs over the height of the box, not of the shape itself, so a
                    // loose box, as from a flat Ellipse, shows only the middle part of the ramp.
                    color = RampTone(aPaint.ramp, 1.0f - (p.y - aShape.minY) / height, x, y);
                    break;
                case Shading::Rim:
                    // Probes a point to the lower right: if it has left the shape, this pixel is
                    // near that edge. On a box from 0 to 10 the last two columns and rows turn to
                    // shadow, and the opposite probe lights the first column and row. Shadow is
                    // tested first, so it wins where a part is thin enough for both.
                    if (aShape.distance(p + Vec2{1.6f, 2.2f}) > 0.0f)
                    {
                        color = aPaint.ramp.shadow;
                    }
                    else if (aShape.distance(p - Vec2{1.1f, 1.4f}) > 0.0f)
                    {
                        color = aPaint.ramp.light;
                    }
                    else
                    {
                        color = aPaint.ramp.base;
                    }
                    break;
                }
            }
            else if (aPaint.outline && d <= 1.0f)
            {
                // The outline is added around the shape, making it about 1 px larger on each side;
                // where the shape touches the clip, the outline is lost.
                color = aPaint.ramp.outline;
            }
            else
            {
                continue;
            }
            // Each pixel is put at most once per call, so a translucent paint does not darken
            // where outline and body meet.
            Put(x, y, aPaint.alpha >= 1.0f ? color : WithAlpha(color, aPaint.alpha));
        }
    }
}

uint64_t SeedOf(std::string_view aName)
{
    // The seed depends only on the characters of the name, so renaming an asset gives it a
    // different random stream.
    return Orv::Fnv1a64(aName);
}

Random::Random(std::string_view aName) : myState(SeedOf(aName))
{
}

// The state only advances by a fixed odd step and the mixing works on a copy, so any seed is
// usable, zero included. Unit, Range and Int each take exactly one value from here; an extra call
// in the middle of a drawing shifts all later results of that stream.
uint64_t Random::Next()
{
    // splitmix64
    uint64_t z = (myState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float Random::Unit()
{
    // A float holds 24-bit integers exactly, so the largest result is 16777215 / 16777216. Keeping
    // more bits could round up to 1.0 and break the open upper end.
    return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

float Random::Range(float aMin, float aMax)
{
    return aMin + (aMax - aMin) * Unit();
}

int Random::Int(int aMin, int aMax)
{
    // aMax must not be below aMin. For 1 to 6 the remainder is 0 to 5, so both ends can occur.
    return aMin + static_cast<int>(Next() % static_cast<uint64_t>(aMax - aMin + 1));
}

namespace
{
// The value depends only on the seed and the coordinates, not on the order of calls, so
// neighbouring cells agree on the corner they share. The casts through uint32_t give negative
// coordinates a defined bit pattern.
float Lattice(uint64_t aSeed, int aX, int aY)
{
    Random random(aSeed ^ (static_cast<uint64_t>(static_cast<uint32_t>(aX)) * 0x9E3779B1ull) ^
                  (static_cast<uint64_t>(static_cast<uint32_t>(aY)) << 32));
    return random.Unit();
}

int Wrap(int aValue, int aPeriod)
{
    if (aPeriod <= 0)
    {
        return aValue;
    }
    // The remainder keeps the sign of aValue, so -1 with a period of 8 gives -1 and is then moved
    // to 7. A period of zero or less means no wrapping.
    const int m = aValue % aPeriod;
    return m < 0 ? m + aPeriod : m;
}
} // namespace

float Noise(uint64_t aSeed, float aX, float aY, int aPeriodX, int aPeriodY)
{
    const float fx = std::floor(aX);
    const float fy = std::floor(aY);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = aX - fx;
    const float ty = aY - fy;
    // The eased weights have zero slope at the cell borders, which avoids visible creases along
    // the lattice lines.
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    const int x0 = Wrap(ix, aPeriodX);
    // The far corner is wrapped separately: with a period of 4, cell 3 blends corner 3 with corner
    // 0, so the right edge of a tile meets its left edge without a seam.
    const int x1 = Wrap(ix + 1, aPeriodX);
    const int y0 = Wrap(iy, aPeriodY);
    const int y1 = Wrap(iy + 1, aPeriodY);
    const float a = Lattice(aSeed, x0, y0);
    const float b = Lattice(aSeed, x1, y0);
    const float c = Lattice(aSeed, x0, y1);
    const float d = Lattice(aSeed, x1, y1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fbm(uint64_t aSeed, float aX, float aY, int aOctaves, int aPeriodX, int aPeriodY)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    float scale = 1.0f;
    for (int i = 0; i < aOctaves; ++i)
    {
        // The period grows with the frequency, so every octave repeats over the same span: a
        // period of 4 becomes 8, then 16. The seed offset gives each octave its own lattice.
        sum += weight * Noise(aSeed + static_cast<uint64_t>(i) * 7919u, aX * scale, aY * scale,
                              aPeriodX > 0 ? aPeriodX * static_cast<int>(scale) : 0,
                              aPeriodY > 0 ? aPeriodY * static_cast<int>(scale) : 0);
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    // Dividing by the summed weights keeps the range of Noise whatever the octave count; two
    // octaves sum to 0.75. At least one octave is needed, or the divisor is zero.
    return sum / total;
}

float Bayer(int aX, int aY)
{
    static const int MATRIX[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Masking with 3 also works for negative coordinates, where -1 maps to 3. The half step puts
    // the thresholds between 1/32 and 31/32, so a fraction of 0 never passes and a fraction of 1
    // passes everywhere.
    return (static_cast<float>(MATRIX[aY & 3][aX & 3]) + 0.5f) / 16.0f;
}

Rgba RampTone(const Ramp& aRamp, float aTone, int aX, int aY)
{
    const float t = std::clamp(aTone, 0.0f, 1.0f) * 2.0f;
    const Rgba tones[3] = {aRamp.shadow, aRamp.base, aRamp.light};
    // The limit of 1 keeps low + 1 inside the array: a tone of 1 gives t = 2, low = 1 and fraction
    // 1, which is the light tone. A tone of 0.75 gives fraction 0.5, which passes 8 of the 16
    // thresholds, so half the pixels are light and half base.
    const int low = std::min(1, static_cast<int>(t));
    const float fraction = t - static_cast<float>(low);
    return fraction > Bayer(aX, aY) ? tones[low + 1] : tones[low];
}

namespace
{
void PutU32(std::vector<uint8_t>& aOut, uint32_t aValue)
{
    // PNG stores its integers with the highest byte first, whatever the byte order of the machine.
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        aOut.push_back(static_cast<uint8_t>(aValue >> shift));
    }
}

void PutChunk(std::vector<uint8_t>& aOut, const char* aType, const std::vector<uint8_t>& aData)
{
    PutU32(aOut, static_cast<uint32_t>(aData.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = aOut.size();
    aOut.insert(aOut.end(), aType, aType + 4);
    aOut.insert(aOut.end(), aData.begin(), aData.end());
    const uLong crc = crc32(0L, aOut.data() + start, static_cast<uInt>(aOut.size() - start));
    PutU32(aOut, static_cast<uint32_t>(crc));
}

uint8_t Paeth(int aA, int aB, int aC)
{
    const int p = aA + aB - aC;
    const int pa = std::abs(p - aA);
    const int pb = std::abs(p - aB);
    const int pc = std::abs(p - aC);
    // aA is the byte to the left, aB the one above and aC the one diagonally before. Ties must go
    // in this order, as decoders repeat the same choice. For 10, 20 and 10 the estimate p is 20,
    // so aB is chosen.
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? aA : (pb <= pc ? aB : aC));
}
} // namespace

// RGBA8 PNG through zlib, every row with the Paeth filter (sprites and gradients compress well with it, and
// one filter keeps encoding quick); the output is the same for the same pixels.
std::vector<uint8_t> EncodePng(const Image& aImage)
{
    if (aImage.width <= 0 || aImage.height <= 0)
    {
        // An empty result is the failure signal: WriteBytes reports it and writes no file.
        return {};
    }
    const size_t stride = static_cast<size_t>(aImage.width) * 4;
    const auto* pixels = reinterpret_cast<const uint8_t*>(aImage.pixels.data());
    std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(aImage.height));
    for (int y = 0; y < aImage.height; ++y)
    {
        const uint8_t* row = pixels + stride * static_cast<size_t>(y);
        const uint8_t* above = y > 0 ? row - stride : nullptr;
        uint8_t* out = raw.data() + (stride + 1) * static_cast<size_t>(y);
        out[0] = 4; // Paeth
        for (size_t i = 0; i < stride; ++i)
        {
            // Four bytes back is the same channel of the pixel to the left; neighbours beyond the
            // image count as zero.
            const int a = i >= 4 ? row[i - 4] : 0;
            const int b = above != nullptr ? above[i] : 0;
            const int c = (i >= 4 && above != nullptr) ? above[i - 4] : 0;
            // The prediction uses the original bytes, not the filtered ones, because the decoder
            // has those at hand when it reverses the step. The difference wraps modulo 256: 5 - 10
            // is stored as 251, and adding 10 gives 5 again.
            out[i + 1] = static_cast<uint8_t>(row[i] - Paeth(a, b, c));
        }
    }
    // Starts as the worst-case size for the buffer; compress2 replaces it with the size really
    // used, which is why the buffer is trimmed afterwards.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    {
        return {};
    }
    compressed.resize(compressedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(aImage.width));
    PutU32(header, static_cast<uint32_t>(aImage.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    // The format requires IHDR to be the first chunk and IEND the last.
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", compressed);
    PutChunk(out, "IEND", {});
    return out;
}

bool WriteBytes(const std::filesystem::path& aPath, const std::vector<uint8_t>& aBytes)
{
    if (aBytes.empty())
    {
        std::fprintf(stderr, "Could not encode %s\n", aPath.string().c_str());
        return false;
    }
    std::error_code error;
    // A failure here is not reported on its own; it shows up below when the temporary file cannot
    // be opened.
    std::filesystem::create_directories(aPath.parent_path(), error);
    // The temporary file sits next to the target, so the rename stays within one file system.
    const std::filesystem::path temporary = aPath.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename, since Windows generally refuses
        // to rename a file that is still open.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
        if (!file)
        {
            std::fprintf(stderr, "Could not write %s\n", temporary.string().c_str());
            return false;
        }
    }
    // Replaces an existing file of that name. On failure the old target stays as it was and the
    // temporary file is left behind.
    std::filesystem::rename(temporary, aPath, error);
    if (error)
    {
        std::fprintf(stderr, "Could not rename %s: %s\n", temporary.string().c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool WritePng(const std::filesystem::path& aPath, const Image& aImage)
{
    return WriteBytes(aPath, EncodePng(aImage));
}

std::vector<uint8_t> EncodeTexture(const Image& aImage)
{
    if (aImage.width <= 0 || aImage.height <= 0)
    {
        return {};
    }
    // The cast below depends on Rgba having no padding; the channel order comes from the order of
    // its members, so that order must not change. EncodePng reads the pixels in the same way.
    static_assert(sizeof(Rgba) == 4, "the pixels are handed on as R, G, B, A bytes");
    const auto* pixels = reinterpret_cast<const uint8_t*>(aImage.pixels.data());
    const size_t bytes = aImage.pixels.size() * sizeof(Rgba);
    return DirectX::EncodeDdsImage(DirectX::MakeMipChain({pixels, bytes}, static_cast<uint32_t>(aImage.width),
                                                         static_cast<uint32_t>(aImage.height), true));
}

bool WriteTexture(const std::filesystem::path& aPath, const Image& aImage)
{
    return WriteBytes(aPath, EncodeTexture(aImage));
}
} // namespace GameArt
