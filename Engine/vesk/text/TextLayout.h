// Text layout over a font record's glyph table alone: the drawing pen walk, measured widths, wrapping into a box
// and splitting into lines. No FreeType and no GPU, so it serves measuring as well as drawing.
#pragma once

#include "vesk/text/InternalTextAndFontData.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orv::TextLayout
{
// A text draws at most this many characters.
inline constexpr size_t MAX_GLYPHS = 128;

// One character's quad in scaled pixels, relative to the text position: it hangs down from its top-left corner.
struct GlyphQuad
{
    float myLeft = 0.f;
    float myTop = 0.f;
    float myWidth = 0.f;
    float myHeight = 0.f;
    float myRotation = 0.f;
    const InternalTextAndFontData::Glyph* myGlyph = nullptr;
};
using GlyphQuads = std::array<GlyphQuad, MAX_GLYPHS>;

// The drawing walk over the first MAX_GLYPHS bytes: each byte gets the quad at the current pen, then moves the pen
// ('\n' back to x 0 one line down; a space by the space advance; others by their advance). A rotation other than 0
// turns every quad's corner about the centre of their bounds. Returns the count.
size_t PlaceGlyphs(const InternalTextAndFontData& aFont, std::string_view aText, float aScale, float aRotation,
                   GlyphQuads& aQuads);

// Widest line x scale, by the same advances as the drawing walk, so a text is placed by the width it draws.
float MeasureWidth(const InternalTextAndFontData& aFont, std::string_view aText, float aScale);

// Character-wise wrapping into a box: characters are appended while aWidthOf(line) fits the box width, and lines
// are kept while their total height fits the box height; the rest is dropped. Lines joined by '\n'.
std::string Wrap(std::string_view aText, float aBoxWidth, float aBoxHeight, float aLineHeight,
                 const std::function<float(const std::string&)>& aWidthOf);

// The lines between '\n' characters: "" gives none, and a final '\n' adds no empty line.
std::vector<std::string> SplitLines(const std::string& aText);
} // namespace Orv::TextLayout
