// Writes the game's start-up sprites (transition fill, cursor, splash logos) as PNG files into the game assets
// folder, and the window icon (an ICO file holding one PNG entry) into the run folder's root.
//
// Usage: orv_gamecontent_generator <game assets folder> <run root folder>
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct Rgba
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Image(int aWidth, int aHeight) : width(aWidth), height(aHeight), pixels(static_cast<size_t>(aWidth) * aHeight) {}

    // aShade gets the pixel centre in 0..1 coordinates, y downwards.
    void Fill(const std::function<Rgba(float, float)>& aShade, int aX0 = 0, int aWidth = -1)
    {
        const int w = aWidth < 0 ? width : aWidth;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
                pixels[static_cast<size_t>(y) * width + aX0 + x] = aShade(u, v);
            }
        }
    }
};

uint8_t ToByte(float aValue)
{
    const float clamped = aValue < 0.0f ? 0.0f : (aValue > 1.0f ? 1.0f : aValue);
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

void AppendBytes(void* aContext, void* aData, int aSize)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(aContext);
    const auto* data = static_cast<const uint8_t*>(aData);
    bytes->insert(bytes->end(), data, data + aSize);
}

std::vector<uint8_t> EncodePng(const Image& aImage)
{
    std::vector<uint8_t> bytes;
    if (stbi_write_png_to_func(&AppendBytes, &bytes, aImage.width, aImage.height, 4, aImage.pixels.data(),
                               aImage.width * 4) == 0)
    {
        bytes.clear();
    }
    return bytes;
}

// Written to a temporary name and renamed, so an interrupted build never leaves half a file.
bool WriteFile(const std::filesystem::path& aPath, const std::vector<uint8_t>& aBytes)
{
    if (aBytes.empty())
    {
        std::fprintf(stderr, "Could not encode %s\n", aPath.string().c_str());
        return false;
    }
    std::filesystem::create_directories(aPath.parent_path());
    const std::filesystem::path temporary = aPath.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
        if (!file)
        {
            std::fprintf(stderr, "Could not write %s\n", temporary.string().c_str());
            return false;
        }
    }
    std::filesystem::rename(temporary, aPath);
    return true;
}

void PutU16(std::vector<uint8_t>& aOut, uint16_t aValue)
{
    aOut.push_back(static_cast<uint8_t>(aValue & 0xFF));
    aOut.push_back(static_cast<uint8_t>(aValue >> 8));
}

void PutU32(std::vector<uint8_t>& aOut, uint32_t aValue)
{
    PutU16(aOut, static_cast<uint16_t>(aValue & 0xFFFF));
    PutU16(aOut, static_cast<uint16_t>(aValue >> 16));
}

// ICONDIR (reserved 0, type 1, one entry), one ICONDIRENTRY, then the PNG data.
std::vector<uint8_t> EncodeIco(const Image& aImage)
{
    const std::vector<uint8_t> png = EncodePng(aImage);
    std::vector<uint8_t> out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    out.push_back(static_cast<uint8_t>(aImage.width >= 256 ? 0 : aImage.width));
    out.push_back(static_cast<uint8_t>(aImage.height >= 256 ? 0 : aImage.height));
    out.push_back(0); // no palette
    out.push_back(0);
    PutU16(out, 1);  // planes
    PutU16(out, 32); // bits per pixel
    PutU32(out, static_cast<uint32_t>(png.size()));
    PutU32(out, 6 + 16);
    out.insert(out.end(), png.begin(), png.end());
    return png.empty() ? std::vector<uint8_t>() : out;
}

float Circle(float aU, float aV, float aCx, float aCy, float aRadius)
{
    const float dx = aU - aCx;
    const float dy = aV - aCy;
    return std::sqrt(dx * dx + dy * dy) - aRadius;
}

// A diamond with a darker core: the game's mark, used by the icon and the first logo.
Rgba Mark(float aU, float aV)
{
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
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        {
            inside = !inside;
        }
        edge = std::fmin(edge, SegmentDistance(p, a, b));
    }
    if (edge < 0.035f)
    {
        return {20, 20, 30, 255};
    }
    return inside ? Rgba{250, 245, 235, 255} : Rgba{};
}

// Two 512-pixel frames side by side: a ring that opens and closes.
Rgba QuillhornFrame(float aU, float aV, float aOpen)
{
    const float ring = std::fabs(Circle(aU, aV, 0.5f, 0.5f, 0.32f));
    const float angle = std::atan2(aV - 0.5f, aU - 0.5f);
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
    if (inBar < 0.15f || inBar > 0.85f || 1.0f - aV > heights[bar])
    {
        return {};
    }
    return {230, 230, 230, 255};
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "Usage: %s <game assets folder> <run root folder>\n", argv[0]);
        return 1;
    }
    const std::filesystem::path game = argv[1];
    const std::filesystem::path root = argv[2];
    const std::filesystem::path sprites = game / "Sprites";

    Image white(4, 4);
    white.Fill([](float, float) { return Rgba{255, 255, 255, 255}; });
    Image cursor(64, 64);
    cursor.Fill(Cursor);
    Image orvLogo(512, 512);
    orvLogo.Fill(Mark);
    Image quillhorn(1024, 512);
    quillhorn.Fill([](float aU, float aV) { return QuillhornFrame(aU, aV, 0.6f); }, 0, 512);
    quillhorn.Fill([](float aU, float aV) { return QuillhornFrame(aU, aV, 1.6f); }, 512, 512);
    Image soundLogo(768, 256);
    soundLogo.Fill(SoundLogo);
    Image icon(64, 64);
    icon.Fill(Mark);

    bool ok = WriteFile(sprites / "T_White.png", EncodePng(white));
    ok = WriteFile(sprites / "T_Cursor.png", EncodePng(cursor)) && ok;
    ok = WriteFile(sprites / "T_OrvLogo.png", EncodePng(orvLogo)) && ok;
    ok = WriteFile(sprites / "T_QuillhornLogo.png", EncodePng(quillhorn)) && ok;
    ok = WriteFile(sprites / "T_SoundLogo.png", EncodePng(soundLogo)) && ok;
    ok = WriteFile(root / "T_icon.ico", EncodeIco(icon)) && ok;
    return ok ? 0 : 1;
}
