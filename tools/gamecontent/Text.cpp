// Text in pictures through stb_truetype: glyph coverage blended into the image, kerning included.
#include "Text.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace GameArt
{
// Loads a TrueType file, then measures, wraps and draws text with it. Load has to succeed first:
// until then Width gives 0, Draw does nothing and LineHeight returns the pixel size it was given.
// Width and Draw add up the same advances and kerning, so alignment agrees with what is drawn.
// Draw collects a line's coverage in a buffer of its own before it touches the image, and
// DrawParagraph passes each line from Wrap to it.
struct Font::Data
{
    // stb_truetype does not copy the font: info points into these bytes, so they must stay
    // unchanged for as long as info is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool loaded = false;
};

Font::Font() : myData(std::make_unique<Data>())
{
}
// Defined here, where Data is complete, because unique_ptr cannot delete an incomplete type.
Font::~Font() = default;

bool Font::Load(const std::filesystem::path& aPath)
{
    std::ifstream file(aPath, std::ios::binary);
    myData->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves bytes empty, and the first test then keeps stb_truetype
    // from reading an empty buffer. A failed reload also drops the font loaded before.
    myData->loaded =
        !myData->bytes.empty() &&
        stbtt_InitFont(&myData->info, myData->bytes.data(), stbtt_GetFontOffsetForIndex(myData->bytes.data(), 0)) != 0;
    if (!myData->loaded)
    {
        std::fprintf(stderr, "Could not load the font %s\n", aPath.string().c_str());
    }
    return myData->loaded;
}

bool Font::IsLoaded() const
{
    return myData->loaded;
}

float Font::LineHeight(float aPixels) const
{
    if (!myData->loaded)
    {
        return aPixels;
    }
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&myData->info, &ascent, &descent, &gap);
    // Descent is negative in stb_truetype, so subtracting it adds its size. With ascent 800,
    // descent -200 and gap 90, a size of 20 gives a scale of 0.02 and a line height of 21.8.
    return static_cast<float>(ascent - descent + gap) * stbtt_ScaleForPixelHeight(&myData->info, aPixels);
}

float Font::Width(std::string_view aText, float aPixels) const
{
    if (!myData->loaded)
    {
        return 0.0f;
    }
    const float scale = stbtt_ScaleForPixelHeight(&myData->info, aPixels);
    float width = 0.0f;
    for (size_t i = 0; i < aText.size(); ++i)
    {
        // Each byte is taken as one code point from 0 to 255. The cast keeps bytes above 127 from
        // turning negative.
        const int c = static_cast<unsigned char>(aText[i]);
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&myData->info, c, &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (i + 1 < aText.size())
        {
            width += static_cast<float>(
                         stbtt_GetCodepointKernAdvance(&myData->info, c, static_cast<unsigned char>(aText[i + 1]))) *
                     scale;
        }
    }
    return width;
}

void Font::Draw(Image& aImage, std::string_view aText, float aX, float aY, float aPixels, Rgba aColor, Align aAlign,
                Rgba aOutline, int aOutlineWidth) const
{
    if (!myData->loaded)
    {
        return;
    }
    const float width = Width(aText, aPixels);
    float x = aAlign == Align::Left ? aX : (aAlign == Align::Centre ? aX - width * 0.5f : aX - width);
    // The start is snapped to a whole pixel because the pen below counts from 0 and carries the
    // fractions itself. Centring a width of 101 on 200 gives 149.5, drawn from 149.
    x = std::floor(x);
    const float scale = stbtt_ScaleForPixelHeight(&myData->info, aPixels);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&myData->info, &ascent, &descent, &gap);
    const float baseline = std::floor(aY + static_cast<float>(ascent) * scale);

    // Coverage of the whole line first, so the outline can be grown around it.
    const int pad = aOutlineWidth + 2;
    const int w = static_cast<int>(std::ceil(width)) + 2 * pad + 4;
    const int h = static_cast<int>(std::ceil(LineHeight(aPixels))) + 2 * pad + 4;
    std::vector<float> coverage(static_cast<size_t>(w) * h, 0.0f);
    float pen = 0.0f;
    for (size_t i = 0; i < aText.size(); ++i)
    {
        const int c = static_cast<unsigned char>(aText[i]);
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        // The fraction of the pen goes to the rasteriser and the whole part into ox: a pen of
        // 12.75 gives a shift of 0.75 and 12 pixels. The box and the bitmap need the same shift,
        // or their sizes could differ.
        const float shift = pen - std::floor(pen);
        stbtt_GetCodepointBitmapBoxSubpixel(&myData->info, c, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0;
        const int gh = y1 - y0;
        // A space has an empty box and draws nothing, but the pen still advances below.
        if (gw > 0 && gh > 0)
        {
            std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh);
            stbtt_MakeCodepointBitmapSubpixel(&myData->info, glyph.data(), gw, gh, gw, scale, scale, shift, 0.0f, c);
            const int ox = pad + static_cast<int>(std::floor(pen)) + x0;
            const int oy = pad + static_cast<int>(static_cast<float>(ascent) * scale) + y0;
            for (int gy = 0; gy < gh; ++gy)
            {
                for (int gx = 0; gx < gw; ++gx)
                {
                    const int cx = ox + gx;
                    const int cy = oy + gy;
                    // Ink that reaches beyond the padding is cut off here instead of being written
                    // outside the buffer.
                    if (cx >= 0 && cy >= 0 && cx < w && cy < h)
                    {
                        float& v = coverage[static_cast<size_t>(cy) * w + cx];
                        // Where neighbouring glyphs overlap, coverage adds up but stops at full:
                        // 0.7 and 0.5 give 1.
                        v = std::min(1.0f, v + static_cast<float>(glyph[static_cast<size_t>(gy) * gw + gx]) / 255.0f);
                    }
                }
            }
        }
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&myData->info, c, &advance, &bearing);
        pen += static_cast<float>(advance) * scale;
        if (i + 1 < aText.size())
        {
            pen += static_cast<float>(
                       stbtt_GetCodepointKernAdvance(&myData->info, c, static_cast<unsigned char>(aText[i + 1]))) *
                   scale;
        }
    }
    const int left = static_cast<int>(x) - pad;
    // Undoes the buffer's own offset so that its baseline row meets the image's. With aY 10, a
    // scaled ascent of 16.4 and pad 4, the baseline is 26 and top is 6; buffer row 4 + 16 lands on
    // 26.
    const int top = static_cast<int>(baseline - std::floor(static_cast<float>(ascent) * scale)) - pad;
    if (aOutlineWidth > 0)
    {
        // The outline is the coverage grown by a square of the outline width: a max filter along rows, then
        // along columns.
        std::vector<float> rows(coverage.size(), 0.0f);
        // The result goes into a second buffer, since growing in place would spread already grown
        // values further, and the fill still needs the original coverage. For a width of 2, two
        // passes read 5 values each per pixel instead of 25.
        for (int cy = 0; cy < h; ++cy)
        {
            for (int cx = 0; cx < w; ++cx)
            {
                float best = 0.0f;
                for (int dx = std::max(0, cx - aOutlineWidth); dx <= std::min(w - 1, cx + aOutlineWidth); ++dx)
                {
                    best = std::max(best, coverage[static_cast<size_t>(cy) * w + dx]);
                }
                rows[static_cast<size_t>(cy) * w + cx] = best;
            }
        }
        for (int cy = 0; cy < h; ++cy)
        {
            for (int cx = 0; cx < w; ++cx)
            {
                float best = 0.0f;
                for (int dy = std::max(0, cy - aOutlineWidth); dy <= std::min(h - 1, cy + aOutlineWidth); ++dy)
                {
                    best = std::max(best, rows[static_cast<size_t>(dy) * w + cx]);
                }
                if (best > 0.0f)
                {
                    aImage.Blend(left + cx, top + cy, WithAlpha(aOutline, best));
                }
            }
        }
    }
    // The fill comes after the outline, which also lies beneath the glyphs; the other way round it
    // would paint over them.
    for (int cy = 0; cy < h; ++cy)
    {
        for (int cx = 0; cx < w; ++cx)
        {
            const float v = coverage[static_cast<size_t>(cy) * w + cx];
            if (v > 0.0f)
            {
                aImage.Blend(left + cx, top + cy, WithAlpha(aColor, v));
            }
        }
    }
}

std::vector<std::string> Font::Wrap(std::string_view aText, float aPixels, float aWidth) const
{
    std::vector<std::string> lines;
    std::string line;
    std::string word;
    const auto flushWord = [&]() {
        // Runs of spaces end here with no word, so they collapse into one and leading spaces
        // vanish.
        if (word.empty())
        {
            return;
        }
        const std::string candidate = line.empty() ? word : line + " " + word;
        // The first word of a line is accepted whatever its width, so a word wider than aWidth
        // gets a line to itself.
        if (!line.empty() && Width(candidate, aPixels) > aWidth)
        {
            lines.push_back(line);
            line = word;
        }
        else
        {
            line = candidate;
        }
        word.clear();
    };
    for (const char c : aText)
    {
        if (c == ' ')
        {
            flushWord();
        }
        else if (c == '\n')
        {
            // The pending word belongs before the break, so it is flushed first. Two breaks in a
            // row keep an empty line, while a single one at the end of the text adds none.
            flushWord();
            lines.push_back(line);
            line.clear();
        }
        else
        {
            word.push_back(c);
        }
    }
    flushWord();
    if (!line.empty())
    {
        lines.push_back(line);
    }
    return lines;
}

float DrawParagraph(Image& aImage, const Font& aFont, std::string_view aText, float aCentreX, float aTop, float aWidth,
                    float aPixels, Rgba aColor, Rgba aOutline, int aOutlineWidth, float aSpacing)
{
    float y = aTop;
    for (const std::string& line : aFont.Wrap(aText, aPixels, aWidth))
    {
        aFont.Draw(aImage, line, aCentreX, y, aPixels, aColor, Align::Centre, aOutline, aOutlineWidth);
        // y keeps its fraction and Draw rounds each line by itself, so rounding errors do not add
        // up. Empty lines take a full step too, and empty text returns aTop.
        y += aFont.LineHeight(aPixels) * aSpacing;
    }
    return y;
}
} // namespace GameArt
