// Pen walk, measuring, wrapping and line splitting of texts.
#include "vesk/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Orv::TextLayout
{
// Turns the bytes of a string into quads, widths and lines, reading just the font record's glyph
// table and metrics. PlaceGlyphs and MeasureWidth step by the same advances, so a change to one
// must be made in the other too. Wrap gets its widths through a callback and joins its lines with
// '\n', which SplitLines can take apart again. Nothing is kept between calls; in the caller's quad
// array, entries past the returned count are left untouched.
size_t PlaceGlyphs(const InternalTextAndFontData& aFont, std::string_view aText, float aScale, float aRotation,
                   GlyphQuads& aQuads)
{
    const size_t count = std::min(aText.size(), MAX_GLYPHS);
    float penX = 0.f;
    float penY = 0.f;
    for (size_t i = 0; i < count; ++i)
    {
        // Bytes 128-255 are Latin-1 codes, never negative indices.
        const unsigned char character = static_cast<unsigned char>(aText[i]);
        const InternalTextAndFontData::Glyph& glyph = aFont.myGlyphs[character];
        GlyphQuad& quad = aQuads[i];
        quad.myGlyph = &glyph;
        // The pen stays in unscaled font pixels and the sum is scaled once: bitmap left 2 with the
        // pen at 10 and scale 1.5 gives 18.
        quad.myLeft = (glyph.myBitmapLeft + penX) * aScale;
        quad.myTop = (glyph.myBitmapTop + penY) * aScale;
        quad.myWidth = glyph.myCellWidth * aScale;
        quad.myHeight = glyph.myCellHeight * aScale;
        quad.myRotation = 0.f;
        if (character == '\n')
        {
            penX = 0.f;
            // Y points up, so a lower line has a smaller y.
            penY -= aFont.myLineHeight;
        }
        else if (character == ' ')
        {
            penX += static_cast<float>(aFont.mySpaceAdvance);
        }
        else
        {
            penX += glyph.myAdvanceX;
        }
    }
    // Without a first quad there are no bounds to start from, hence the count test.
    if (aRotation != 0.f && count > 0)
    {
        // The bounds add unscaled cell sizes to scaled corners; rotated texts were laid out with these bounds.
        float minX = aQuads[0].myLeft;
        float maxX = aQuads[0].myLeft + aQuads[0].myGlyph->myCellWidth;
        float minY = aQuads[0].myTop;
        float maxY = aQuads[0].myTop + aQuads[0].myGlyph->myCellHeight;
        for (size_t i = 1; i < count; ++i)
        {
            minX = std::min(minX, aQuads[i].myLeft);
            maxX = std::max(maxX, aQuads[i].myLeft + aQuads[i].myGlyph->myCellWidth);
            minY = std::min(minY, aQuads[i].myTop);
            maxY = std::max(maxY, aQuads[i].myTop + aQuads[i].myGlyph->myCellHeight);
        }
        const float centreX = (minX + maxX) * 0.5f;
        const float centreY = (minY + maxY) * 0.5f;
        const float c = std::cos(aRotation);
        const float s = std::sin(aRotation);
        for (size_t i = 0; i < count; ++i)
        {
            const float dx = aQuads[i].myLeft - centreX;
            const float dy = aQuads[i].myTop - centreY;
            // Just the corner moves; the size stays and the angle goes along in the quad. A
            // quarter turn about (10, 0) takes a corner at (14, 0) to (10, 4).
            aQuads[i].myLeft = centreX + dx * c - dy * s;
            aQuads[i].myTop = centreY + dx * s + dy * c;
            aQuads[i].myRotation = aRotation;
        }
    }
    return count;
}

float MeasureWidth(const InternalTextAndFontData& aFont, std::string_view aText, float aScale)
{
    int widest = 0;
    int line = 0;
    for (const char byte : aText)
    {
        const unsigned char character = static_cast<unsigned char>(byte);
        if (character == '\n')
        {
            line = 0;
            continue;
        }
        line += character == ' ' ? aFont.mySpaceAdvance : aFont.myGlyphs[character].myAdvanceX;
        // Updated at each character, so the last line counts without a closing '\n'. With advances
        // 5, 6 and 7, "ab\nc" reaches 11, restarts and ends at 7; the result is 11 x scale.
        widest = std::max(widest, line);
    }
    return widest * aScale;
}

std::string Wrap(std::string_view aText, float aBoxWidth, float aBoxHeight, float aLineHeight,
                 const std::function<float(const std::string&)>& aWidthOf)
{
    // A line height of 0, as a text without a font reports, would never use up the box.
    if (aLineHeight <= 0.f || aBoxHeight <= 0.f)
    {
        return {};
    }
    std::vector<std::string> lines;
    std::string current;
    float usedHeight = 0.f;
    // An exact fit counts. With lines of 20 in a box of 50, two are kept, since a third would need
    // 60.
    const auto fitsAnotherLine = [&] { return usedHeight + aLineHeight <= aBoxHeight; };
    // Ends the current line; false when the box has no room for another one.
    const auto breakLine = [&] {
        if (!fitsAnotherLine())
        {
            return false;
        }
        lines.push_back(current);
        current.clear();
        usedHeight += aLineHeight;
        return true;
    };
    bool stopped = false;
    for (size_t i = 0; i < aText.size() && !stopped; ++i)
    {
        const char character = aText[i];
        if (character == '\n')
        {
            // An empty line is stored too and takes up its full height.
            stopped = !breakLine();
            continue;
        }
        // A character that starts a new line is handled once more on that line, where it may be dropped.
        for (;;)
        {
            std::string candidate = current;
            candidate.push_back(character);
            if (aWidthOf(candidate) <= aBoxWidth)
            {
                current = std::move(candidate);
                break;
            }
            // Breaking an empty line would gain nothing and repeat forever, so the character is
            // dropped. This bounds the loop to two passes per character.
            if (current.empty())
            {
                break; // wider than the box on its own
            }
            if (!breakLine())
            {
                stopped = true;
                break;
            }
        }
    }
    // The last line has no break to store it, so it needs its own height check. After a stop, the
    // current line has already been refused and is left out.
    if (!stopped && !current.empty() && fitsAnotherLine())
    {
        lines.push_back(current);
    }
    std::string result;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
        {
            result.push_back('\n');
        }
        result += lines[i];
    }
    return result;
}

std::vector<std::string> SplitLines(const std::string& aText)
{
    std::vector<std::string> lines;
    std::istringstream stream(aText);
    std::string line;
    while (std::getline(stream, line))
    {
        lines.push_back(line);
    }
    return lines;
}
} // namespace Orv::TextLayout
