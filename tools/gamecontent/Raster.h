// The image core of the art generator: RGBA images, the palette's colour ramps, shapes given as signed distance
// functions, and the painter that fills them pixel-exactly with a 1-px dark outline and rim shading.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace GameArt
{
struct Rgba
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Rgba&) const = default;
};

constexpr Rgba Hex(uint32_t aRgb, uint8_t aAlpha = 255)
{
    return {static_cast<uint8_t>(aRgb >> 16), static_cast<uint8_t>(aRgb >> 8), static_cast<uint8_t>(aRgb), aAlpha};
}

Rgba Mix(Rgba aFrom, Rgba aTo, float aT);
Rgba WithAlpha(Rgba aColor, float aAlpha);
// 0 at a distance of 0, 1 from aLength on, rising smoothly (zero slope at both ends) between.
float SmoothRamp(float aDistance, float aLength);

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Image() = default;
    Image(int aWidth, int aHeight, Rgba aFill = {});

    bool Contains(int aX, int aY) const { return aX >= 0 && aY >= 0 && aX < width && aY < height; }
    Rgba Get(int aX, int aY) const { return Contains(aX, aY) ? pixels[Index(aX, aY)] : Rgba{}; }
    void Set(int aX, int aY, Rgba aColor)
    {
        if (Contains(aX, aY))
        {
            pixels[Index(aX, aY)] = aColor;
        }
    }
    // Source-over blending of a colour with its own alpha.
    void Blend(int aX, int aY, Rgba aColor);
    void FillRect(int aX, int aY, int aWidth, int aHeight, Rgba aColor);
    // Copies (or blends) aSource with its top-left corner at (aX, aY).
    void Paste(const Image& aSource, int aX, int aY, bool aBlend = false);
    Image Crop(int aX, int aY, int aWidth, int aHeight) const;

private:
    size_t Index(int aX, int aY) const { return static_cast<size_t>(aY) * static_cast<size_t>(width) + aX; }
};

// Nearest-neighbour scaling to an exact size (pixel art stays crisp at whole factors).
Image ScaleNearest(const Image& aSource, int aWidth, int aHeight);
// Box-filtered reduction for thumbnails.
Image ScaleSmooth(const Image& aSource, int aWidth, int aHeight);
// Mirrors the image left to right.
Image FlipX(const Image& aSource);

// One material of the palette: the outline colour and three tones from shadow to light.
struct Ramp
{
    Rgba outline;
    Rgba shadow;
    Rgba base;
    Rgba light;
};

// The game's limited palette: every picture is painted with these ramps (and the few single colours below).
namespace Palette
{
inline constexpr Rgba INK = Hex(0x1a1420);
inline constexpr Ramp SKIN = {Hex(0x5a2e2a), Hex(0xd39070), Hex(0xf2c29e), Hex(0xffe2c8)};
inline constexpr Ramp HAIR = {Hex(0x3a1610), Hex(0x8a3618), Hex(0xc45a26), Hex(0xec8c48)};
inline constexpr Ramp BLOND = {Hex(0x4a3410), Hex(0xb88a2a), Hex(0xe8c054), Hex(0xfff0a0)};
inline constexpr Ramp GREY_HAIR = {Hex(0x34343c), Hex(0x8a8a96), Hex(0xbdbdc8), Hex(0xececf4)};
inline constexpr Ramp DRESS = {Hex(0x4a1430), Hex(0xa8305c), Hex(0xd8567e), Hex(0xf490ae)};
inline constexpr Ramp GOLD = {Hex(0x4a3010), Hex(0xb07a1c), Hex(0xe4b43a), Hex(0xfff09a)};
inline constexpr Ramp IRON = {Hex(0x16181f), Hex(0x363a48), Hex(0x5a6074), Hex(0x8e96ac)};
inline constexpr Ramp STEEL = {Hex(0x23283a), Hex(0x6c7690), Hex(0xa4aec6), Hex(0xe2e8f2)};
inline constexpr Ramp RUST = {Hex(0x2a1a12), Hex(0x6a4a30), Hex(0x8e6c48), Hex(0xb49468)};
inline constexpr Ramp LEATHER = {Hex(0x2c1a0e), Hex(0x683f22), Hex(0x925f36), Hex(0xbc8856)};
inline constexpr Ramp BLUE = {Hex(0x121c3a), Hex(0x2a4680), Hex(0x4468b4), Hex(0x7c9ee4)};
inline constexpr Ramp GREEN = {Hex(0x16280f), Hex(0x386626), Hex(0x58963a), Hex(0x90c864)};
inline constexpr Ramp BROWN = {Hex(0x28190f), Hex(0x5a3e26), Hex(0x7e5e3c), Hex(0xa8885e)};
inline constexpr Ramp RED = {Hex(0x380c12), Hex(0x8a1c28), Hex(0xc43442), Hex(0xee6c6c)};
inline constexpr Ramp PURPLE = {Hex(0x1c1030), Hex(0x44286c), Hex(0x6842a0), Hex(0x9c76d4)};
inline constexpr Ramp YELLOW = {Hex(0x46360a), Hex(0xc4961a), Hex(0xf0c830), Hex(0xfff08a)};
inline constexpr Ramp BONE = {Hex(0x383846), Hex(0xb4b4c4), Hex(0xdedee8), Hex(0xffffff)};
inline constexpr Ramp STONE = {Hex(0x22222c), Hex(0x52525f), Hex(0x7a7a88), Hex(0xa6a6b4)};
inline constexpr Ramp DARK_STONE = {Hex(0x15151c), Hex(0x2e2e3a), Hex(0x444452), Hex(0x5e5e6e)};
inline constexpr Ramp GRASS = {Hex(0x183010), Hex(0x3a7422), Hex(0x5ca438), Hex(0x94d460)};
inline constexpr Ramp DIRT = {Hex(0x2c1a10), Hex(0x684430), Hex(0x8c6444), Hex(0xb28a60)};
inline constexpr Ramp WOOD = {Hex(0x2c180c), Hex(0x6c4222), Hex(0x946238), Hex(0xbe8a54)};
inline constexpr Ramp WATER = {Hex(0x0e284a), Hex(0x2862a6), Hex(0x4892d6), Hex(0xa6dcff)};
inline constexpr Ramp FLAME = {Hex(0x581806), Hex(0xd64e18), Hex(0xf8a030), Hex(0xfff29e)};
inline constexpr Ramp CRYSTAL = {Hex(0x0c283a), Hex(0x2888a8), Hex(0x5ad0e8), Hex(0xc8f8ff)};
inline constexpr Ramp BAT = {Hex(0x1a1224), Hex(0x452c58), Hex(0x6a4882), Hex(0x9872b0)};
inline constexpr Ramp PLANT = {Hex(0x12280f), Hex(0x2c6824), Hex(0x489832), Hex(0x84ca58)};
inline constexpr Ramp MOUTH = {Hex(0x380a12), Hex(0x981c32), Hex(0xce4858), Hex(0xf08890)};
inline constexpr Ramp MOSS = {Hex(0x142414), Hex(0x2e5430), Hex(0x467a40), Hex(0x6ea45a)};
inline constexpr Ramp SNOW = {Hex(0x3a4458), Hex(0xa8b8cc), Hex(0xd8e4f0), Hex(0xffffff)};
inline constexpr Ramp PARCHMENT = {Hex(0x3a2814), Hex(0xc8a878), Hex(0xe8d4a8), Hex(0xfaf0d4)};
inline constexpr Ramp NIGHT_UI = {Hex(0x0c0a14), Hex(0x1e1a2e), Hex(0x2c2842), Hex(0x4a4468)};
} // namespace Palette

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;
};
inline Vec2 operator+(Vec2 aA, Vec2 aB)
{
    return {aA.x + aB.x, aA.y + aB.y};
}
inline Vec2 operator-(Vec2 aA, Vec2 aB)
{
    return {aA.x - aB.x, aA.y - aB.y};
}
inline Vec2 operator*(Vec2 aA, float aS)
{
    return {aA.x * aS, aA.y * aS};
}
Vec2 Lerp(Vec2 aA, Vec2 aB, float aT);
float Length(Vec2 aV);
// The point at aLength from aFrom in the direction of aDegrees, measured from straight down (+y), positive
// angles turning toward -x (the way the characters face).
Vec2 Limb(Vec2 aFrom, float aDegrees, float aLength);

// A shape: a signed distance in pixels (negative inside) and a box that holds every inside point.
struct Shape
{
    std::function<float(Vec2)> distance;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
};

Shape Circle(Vec2 aCentre, float aRadius);
Shape Ellipse(Vec2 aCentre, float aRadiusX, float aRadiusY, float aDegrees = 0.0f);
// A segment with round ends whose radius runs from aRadiusA to aRadiusB.
Shape Capsule(Vec2 aA, Vec2 aB, float aRadiusA, float aRadiusB);
Shape Capsule(Vec2 aA, Vec2 aB, float aRadius);
Shape Box(Vec2 aMin, Vec2 aMax, float aCornerRadius = 0.0f);
Shape Polygon(std::vector<Vec2> aPoints);
Shape Union(Shape aA, Shape aB);
Shape Subtract(Shape aA, Shape aB);
Shape Intersect(Shape aA, Shape aB);

enum class Shading
{
    Rim,  // light rim on the upper left, shadow band on the lower right
    Flat, // base tone only
    Soft  // a vertical gradient from light to shadow
};

struct Paint
{
    Ramp ramp;
    bool outline = true;
    Shading shading = Shading::Rim;
    float alpha = 1.0f;
};

// Fills shapes into an image, clipped to a rectangle (a sheet cell without its gutter).
class Painter
{
public:
    explicit Painter(Image& aImage);
    Painter(Image& aImage, int aClipX, int aClipY, int aClipWidth, int aClipHeight);

    void Fill(const Shape& aShape, const Paint& aPaint);
    void Fill(const Shape& aShape, Rgba aColor);
    // Pixels inside the shape take aShade's colour; aShade gets the pixel centre and the distance.
    void Shade(const Shape& aShape, const std::function<Rgba(Vec2, float)>& aShade, bool aBlend = true);
    void Dot(int aX, int aY, Rgba aColor);
    // A 1-px line between two points (Bresenham).
    void Line(Vec2 aA, Vec2 aB, Rgba aColor);
    Image& GetImage() { return myImage; }

private:
    void Put(int aX, int aY, Rgba aColor);

    Image& myImage;
    int myClipX0 = 0;
    int myClipY0 = 0;
    int myClipX1 = 0;
    int myClipY1 = 0;
};

// Deterministic randomness: one stream per asset, seeded from the asset's name.
class Random
{
public:
    explicit Random(std::string_view aName);
    explicit Random(uint64_t aSeed) : myState(aSeed) {}
    uint64_t Next();
    float Unit(); // [0, 1)
    float Range(float aMin, float aMax);
    int Int(int aMin, int aMax); // inclusive

private:
    uint64_t myState = 0;
};

uint64_t SeedOf(std::string_view aName);
// Smooth value noise in [0, 1] with a period (in lattice cells) on each axis, so textures can tile.
float Noise(uint64_t aSeed, float aX, float aY, int aPeriodX = 0, int aPeriodY = 0);
float Fbm(uint64_t aSeed, float aX, float aY, int aOctaves, int aPeriodX = 0, int aPeriodY = 0);
// An ordered-dither threshold in [0, 1) for a pixel (4x4 Bayer matrix).
float Bayer(int aX, int aY);
// A colour of the ramp chosen by a tone in [0, 1] (shadow, base, light), dithered between neighbours.
Rgba RampTone(const Ramp& aRamp, float aTone, int aX, int aY);

std::vector<uint8_t> EncodePng(const Image& aImage);
// The picture as the game loads it: an uncompressed sRGB DDS file (R8G8B8A8_UNORM_SRGB, the pixels and their alpha
// as drawn) with its full mip chain, so loading it is one upload with no decoding and no mip generation.
std::vector<uint8_t> EncodeTexture(const Image& aImage);
// Written to a temporary name and renamed, so an interrupted build never leaves half a file.
bool WriteBytes(const std::filesystem::path& aPath, const std::vector<uint8_t>& aBytes);
bool WritePng(const std::filesystem::path& aPath, const Image& aImage);
bool WriteTexture(const std::filesystem::path& aPath, const Image& aImage);
} // namespace GameArt
