// Renders a font's 8-bit character range into the glyph table and the atlas pixels of a font record, on the CPU
// only: FreeType face, metrics, packing, the stroked outline border and the glyph coverage.
#pragma once

#include <cstdint>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Orv
{
class InternalTextAndFontData;

class FontAtlasBuilder
{
public:
    static constexpr int PEN_START = 2;
    // Gap kept to the right of and below each glyph cell.
    static constexpr int GLYPH_SPACING = 8;
    static constexpr unsigned DPI = 100;

    // Opens the face at aResolvedPath, sizes it (aSize points in 26.6 at 100 x 100 dpi), fills the metrics, the
    // space advance, the glyph table and the atlas pixels of aFont, and releases the face on every path. False on
    // any FreeType error of the face, the size or the "x" glyph; glyphs that fail to load are left out. With
    // helper threads the glyphs are rendered on them too, each on a FreeType library and face of its own, and the
    // result is the same.
    static bool Build(FT_Library aLibrary, const std::string& aResolvedPath, int aSize, uint8_t aBorder,
                      InternalTextAndFontData& aFont, int aHelperThreads = 0);

    struct EdgeOffsets
    {
        int x = 0;
        int y = 0;
    };
    // x = (last column empty) - (first column empty), y likewise for the rows; (0, 0) for an empty bitmap.
    static EdgeOffsets MeasureEdgeOffsets(const uint8_t* aPixels, int aWidth, int aRows, int aPitch);
};
} // namespace Orv
