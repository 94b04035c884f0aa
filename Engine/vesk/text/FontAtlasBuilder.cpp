// Glyph packing and rasterisation into the atlas of one font record.
#include "vesk/text/FontAtlasBuilder.h"

#include "vesk/text/InternalTextAndFontData.h"

#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <thread>
#include <vector>

namespace Orv
{
namespace
{
constexpr int ATLAS = InternalTextAndFontData::ATLAS_SIZE;

// Releases the face on every exit of Build, including the early error returns.
class FaceGuard
{
public:
    explicit FaceGuard(FT_Face aFace) : myFace(aFace) {}
    ~FaceGuard()
    {
        if (myFace)
        {
            FT_Done_Face(myFace);
        }
    }
    FaceGuard(const FaceGuard&) = delete;
    FaceGuard& operator=(const FaceGuard&) = delete;

private:
    FT_Face myFace;
};

// Row stride of an 8-bit coverage bitmap; bitmaps rendered top-down have a positive pitch equal to or above width.
int RowStride(const FT_Bitmap& aBitmap)
{
    return aBitmap.pitch > 0 ? aBitmap.pitch : static_cast<int>(aBitmap.width);
}

bool IsCoverageBitmap(const FT_Bitmap& aBitmap)
{
    return aBitmap.pixel_mode == FT_PIXEL_MODE_GRAY && aBitmap.buffer != nullptr;
}

// FreeType refuses to render an outline whose pixel box leaves the 16-bit range; such a glyph was always left
// out without moving the pen, and still is.
bool RenderWouldFail(const FT_GlyphSlotRec& aSlot)
{
    if (aSlot.format != FT_GLYPH_FORMAT_OUTLINE)
    {
        return false;
    }
    const long left = aSlot.bitmap_left;
    const long top = aSlot.bitmap_top;
    return left < -0x8000 || left + static_cast<long>(aSlot.bitmap.width) > 0x7fff ||
           top - static_cast<long>(aSlot.bitmap.rows) < -0x8000 || top > 0x7fff;
}

// Pixels that would land outside the atlas are dropped: edge offsets and a stroked bitmap a pixel larger than its
// cell can reach past the last row or column.
uint32_t* AtlasPixel(InternalTextAndFontData& aFont, int aX, int aY)
{
    if (aX < 0 || aY < 0 || aX >= ATLAS || aY >= ATLAS)
    {
        return nullptr;
    }
    return &aFont.myAtlasPixels[static_cast<size_t>(aY) * ATLAS + static_cast<size_t>(aX)];
}

// A coverage bitmap copied out of FreeType with its rows packed tightly.
struct CoverageBitmap
{
    int myWidth = 0;
    int myRows = 0;
    std::vector<uint8_t> myPixels;
};

CoverageBitmap CopyCoverage(const FT_Bitmap& aBitmap)
{
    CoverageBitmap copy;
    copy.myWidth = static_cast<int>(aBitmap.width);
    copy.myRows = static_cast<int>(aBitmap.rows);
    const int stride = RowStride(aBitmap);
    copy.myPixels.resize(static_cast<size_t>(copy.myWidth) * static_cast<size_t>(copy.myRows));
    for (int row = 0; row < copy.myRows; ++row)
    {
        std::copy_n(aBitmap.buffer + static_cast<ptrdiff_t>(row) * stride, copy.myWidth,
                    copy.myPixels.begin() + static_cast<ptrdiff_t>(row) * copy.myWidth);
    }
    return copy;
}

// Everything the atlas needs of one character, rendered apart from the packing so that characters can be
// rendered on several threads and packed in order on one.
struct RenderedGlyph
{
    // Loaded without error and renderable; only such glyphs are placed.
    bool myIsLoaded = false;
    int myBitmapWidth = 0;
    int myBitmapRows = 0;
    // Set when the glyph could fit the atlas at all: only then was it rendered.
    bool myIsRendered = false;
    bool myHasBorder = false;
    CoverageBitmap myBorder;
    // The plain render succeeded; its bitmap was coverage when myHasCoverage.
    bool myHasPlain = false;
    bool myHasCoverage = false;
    CoverageBitmap myPlain;
    FT_Vector myAdvance{0, 0};
    FT_Int myBitmapLeft = 0;
    FT_Int myBitmapTop = 0;
};

// The outline of glyph aCharacter stroked by aBorder pixels. Only outline glyphs are stroked: a bitmap-only glyph
// handed to the stroker would be read as an outline. On any error of the chain the glyph simply stays without a
// border.
bool RenderBorder(FT_Library aLibrary, FT_Face aFace, FT_ULong aCharacter, uint8_t aBorder, CoverageBitmap& aBitmap)
{
    if (FT_Load_Char(aFace, aCharacter, FT_LOAD_NO_BITMAP) != 0)
    {
        return false;
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(aFace->glyph, &glyph) != 0)
    {
        return false;
    }
    if (glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    {
        FT_Done_Glyph(glyph);
        return false;
    }
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(aLibrary, &stroker) != 0)
    {
        FT_Done_Glyph(glyph);
        return false;
    }
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(aBorder) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                   0);
    // Both calls replace the glyph in place and destroy the source, also when they fail.
    const bool stroked = FT_Glyph_StrokeBorder(&glyph, stroker, false, true) == 0 &&
                         FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0 &&
                         glyph->format == FT_GLYPH_FORMAT_BITMAP;
    FT_Stroker_Done(stroker);
    bool copied = false;
    if (stroked)
    {
        const FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap;
        if (IsCoverageBitmap(bitmap))
        {
            aBitmap = CopyCoverage(bitmap);
            copied = true;
        }
    }
    if (glyph)
    {
        FT_Done_Glyph(glyph);
    }
    return copied;
}

// Loads and renders one character on aFace. A glyph whose cell could not fit an empty atlas is never rendered:
// a damaged font would otherwise make FreeType render it at tens of thousands of pixels a side.
RenderedGlyph RenderGlyph(FT_Library aLibrary, FT_Face aFace, FT_ULong aCharacter, uint8_t aBorder)
{
    RenderedGlyph rendered;
    // Loaded without rendering first: the slot then holds the size its bitmap will have.
    if (FT_Load_Char(aFace, aCharacter, FT_LOAD_DEFAULT) != 0 || RenderWouldFail(*aFace->glyph))
    {
        return rendered;
    }
    rendered.myIsLoaded = true;
    rendered.myBitmapWidth = static_cast<int>(aFace->glyph->bitmap.width);
    rendered.myBitmapRows = static_cast<int>(aFace->glyph->bitmap.rows);
    const int border = aBorder;
    // The pen starts a row at PEN_START, but the first row break can put it at the atlas's top.
    if (rendered.myBitmapWidth + 2 * border + FontAtlasBuilder::PEN_START > ATLAS ||
        rendered.myBitmapRows + 2 * border > ATLAS)
    {
        return rendered;
    }
    rendered.myIsRendered = true;
    if (border > 0)
    {
        rendered.myHasBorder = RenderBorder(aLibrary, aFace, aCharacter, aBorder, rendered.myBorder);
    }
    // The border pass replaced the loaded glyph, and the first load did not render it.
    if (FT_Load_Char(aFace, aCharacter, FT_LOAD_RENDER) != 0)
    {
        return rendered;
    }
    rendered.myHasPlain = true;
    const FT_GlyphSlot slot = aFace->glyph;
    if (IsCoverageBitmap(slot->bitmap))
    {
        rendered.myHasCoverage = true;
        rendered.myPlain = CopyCoverage(slot->bitmap);
    }
    rendered.myAdvance = slot->advance;
    rendered.myBitmapLeft = slot->bitmap_left;
    rendered.myBitmapTop = slot->bitmap_top;
    return rendered;
}

constexpr FT_ULong FIRST_CHARACTER = 32;
constexpr FT_ULong LAST_CHARACTER = 255;
constexpr size_t CHARACTER_COUNT = LAST_CHARACTER - FIRST_CHARACTER + 1;

// The characters aFirst, aFirst + aStep, ... rendered on a library and face of this thread's own (FreeType's
// objects are not shared between threads). False when the face could not be opened or sized here.
bool RenderEvery(const std::string& aResolvedPath, int aSize, uint8_t aBorder, size_t aFirst, size_t aStep,
                 std::vector<RenderedGlyph>& aGlyphs)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        return false;
    }
    FT_Face face = nullptr;
    bool ready = FT_New_Face(library, aResolvedPath.c_str(), 0, &face) == 0;
    ready = ready && FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(aSize) * 64, 0, FontAtlasBuilder::DPI,
                                      FontAtlasBuilder::DPI) == 0;
    if (ready)
    {
        for (size_t i = aFirst; i < CHARACTER_COUNT; i += aStep)
        {
            aGlyphs[i] = RenderGlyph(library, face, FIRST_CHARACTER + i, aBorder);
        }
    }
    if (face)
    {
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ready;
}
} // namespace

FontAtlasBuilder::EdgeOffsets FontAtlasBuilder::MeasureEdgeOffsets(const uint8_t* aPixels, int aWidth, int aRows,
                                                                   int aPitch)
{
    EdgeOffsets offsets;
    if (aWidth <= 0 || aRows <= 0 || aPixels == nullptr)
    {
        return offsets;
    }
    const auto columnEmpty = [&](int aColumn) {
        for (int row = 0; row < aRows; ++row)
        {
            if (aPixels[row * aPitch + aColumn] != 0)
            {
                return false;
            }
        }
        return true;
    };
    const auto rowEmpty = [&](int aRow) {
        return std::all_of(aPixels + aRow * aPitch, aPixels + aRow * aPitch + aWidth, [](uint8_t v) { return v == 0; });
    };
    offsets.x = (columnEmpty(aWidth - 1) ? 1 : 0) - (columnEmpty(0) ? 1 : 0);
    offsets.y = (rowEmpty(aRows - 1) ? 1 : 0) - (rowEmpty(0) ? 1 : 0);
    return offsets;
}

bool FontAtlasBuilder::Build(FT_Library aLibrary, const std::string& aResolvedPath, int aSize, uint8_t aBorder,
                             InternalTextAndFontData& aFont, int aHelperThreads)
{
    if (aLibrary == nullptr)
    {
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(aLibrary, aResolvedPath.c_str(), 0, &face) != 0)
    {
        return false;
    }
    FaceGuard faceGuard(face);

    if (FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(aSize) * 64, 0, DPI, DPI) != 0)
    {
        return false;
    }
    // The metrics of the face at the size the glyphs are rendered at, in 26.6 pixels: the face's own values are in
    // design units and do not change with the size.
    const FT_Size_Metrics& metrics = face->size->metrics;
    aFont.myAscent = static_cast<float>(metrics.ascender) / 64.f;
    aFont.myDescent = -static_cast<float>(metrics.descender) / 64.f;
    aFont.myLineHeight = static_cast<float>(metrics.height) / 64.f;
    aFont.myLineGap = aFont.myLineHeight - (aFont.myAscent + aFont.myDescent);

    if (FT_Load_Char(face, 'x', FT_LOAD_DEFAULT) != 0)
    {
        return false;
    }
    aFont.mySpaceAdvance = static_cast<int>(face->glyph->metrics.width / 256);

    // Rendering is split over the helper threads and this one; placing the glyphs stays in character order.
    std::vector<RenderedGlyph> rendered(CHARACTER_COUNT);
    const size_t step = static_cast<size_t>(std::max(0, aHelperThreads)) + 1;
    std::vector<std::thread> helpers;
    std::vector<char> helperReady(step, 0);
    for (size_t first = 1; first < step; ++first)
    {
        helpers.emplace_back([&, first] {
            helperReady[first] = RenderEvery(aResolvedPath, aSize, aBorder, first, step, rendered) ? 1 : 0;
        });
    }
    for (size_t i = 0; i < CHARACTER_COUNT; i += step)
    {
        rendered[i] = RenderGlyph(aLibrary, face, FIRST_CHARACTER + i, aBorder);
    }
    for (std::thread& helper : helpers)
    {
        helper.join();
    }
    // A helper that could not open the face leaves its characters to this thread.
    for (size_t first = 1; first < step; ++first)
    {
        for (size_t i = first; helperReady[first] == 0 && i < CHARACTER_COUNT; i += step)
        {
            rendered[i] = RenderGlyph(aLibrary, face, FIRST_CHARACTER + i, aBorder);
        }
    }

    aFont.myAtlasPixels.assign(static_cast<size_t>(ATLAS) * ATLAS, 0u);
    const int border = aBorder;
    int penX = PEN_START;
    int penY = PEN_START;
    int rowBottom = 0;
    for (FT_ULong character = FIRST_CHARACTER; character <= LAST_CHARACTER; ++character)
    {
        const RenderedGlyph& source = rendered[character - FIRST_CHARACTER];
        if (!source.myIsLoaded)
        {
            continue;
        }
        const int bitmapWidth = source.myBitmapWidth;
        if (bitmapWidth + 2 * border + penX > ATLAS)
        {
            penX = PEN_START;
            penY = rowBottom;
        }
        const int cellWidth = bitmapWidth + 2 * border;
        const int cellHeight = source.myBitmapRows + 2 * border;
        InternalTextAndFontData::Glyph glyph;
        glyph.myUVMinX = penX / static_cast<float>(ATLAS);
        glyph.myUVMinY = penY / static_cast<float>(ATLAS);
        glyph.myUVMaxX = (penX + cellWidth) / static_cast<float>(ATLAS);
        glyph.myUVMaxY = (penY + cellHeight) / static_cast<float>(ATLAS);
        if (glyph.myUVMinX > 1.f || glyph.myUVMinY > 1.f || glyph.myUVMaxX > 1.f || glyph.myUVMaxY > 1.f)
        {
            continue; // out of atlas space: the record stays zero and the pen stays
        }
        // A glyph that fits here fits an empty atlas too, so it was rendered.
        if (!source.myIsRendered)
        {
            continue;
        }
        if (source.myHasBorder)
        {
            const CoverageBitmap& bitmap = source.myBorder;
            const EdgeOffsets offsets =
                MeasureEdgeOffsets(bitmap.myPixels.data(), bitmap.myWidth, bitmap.myRows, bitmap.myWidth);
            for (int row = 0; row < bitmap.myRows; ++row)
            {
                for (int column = 0; column < bitmap.myWidth; ++column)
                {
                    const uint32_t a = bitmap.myPixels[static_cast<size_t>(row) * bitmap.myWidth + column];
                    if (a == 0)
                    {
                        continue;
                    }
                    if (uint32_t* pixel = AtlasPixel(aFont, penX + offsets.x + column, penY + offsets.y + row))
                    {
                        *pixel = a << 24;
                    }
                }
            }
        }
        if (!source.myHasPlain)
        {
            continue;
        }
        if (source.myHasCoverage)
        {
            const CoverageBitmap& bitmap = source.myPlain;
            const EdgeOffsets offsets =
                MeasureEdgeOffsets(bitmap.myPixels.data(), bitmap.myWidth, bitmap.myRows, bitmap.myWidth);
            for (int row = 0; row < bitmap.myRows; ++row)
            {
                for (int column = 0; column < bitmap.myWidth; ++column)
                {
                    uint32_t* pixel =
                        AtlasPixel(aFont, penX + offsets.x + border + column, penY + offsets.y + border + row);
                    if (pixel == nullptr)
                    {
                        continue;
                    }
                    const uint32_t v = bitmap.myPixels[static_cast<size_t>(row) * bitmap.myWidth + column];
                    const uint32_t old = *pixel;
                    const uint32_t l = (old & 0xffu) | v;
                    const uint32_t g = l | ((old >> 8) & 0xffu);
                    const uint32_t b = l | ((old >> 16) & 0xffu);
                    const uint32_t a = l | ((old >> 24) & 0xffu);
                    *pixel = l | (g << 8) | (b << 16) | (a << 24);
                }
                // The border's two sides count towards the row too, so the next row's border pass cannot
                // overwrite this glyph.
                rowBottom = std::max(rowBottom, penY + row + GLYPH_SPACING + 2 * border);
            }
        }

        glyph.myCellWidth = static_cast<uint16_t>(cellWidth);
        glyph.myCellHeight = static_cast<uint16_t>(cellHeight);
        glyph.myAdvanceX = static_cast<uint16_t>(static_cast<uint16_t>(source.myAdvance.x) >> 6);
        glyph.myAdvanceY = static_cast<uint16_t>(static_cast<uint16_t>(source.myAdvance.y) >> 6);
        glyph.myBitmapLeft = static_cast<int16_t>(source.myBitmapLeft);
        glyph.myBitmapTop = static_cast<int16_t>(source.myBitmapTop);
        glyph.myCharacter = static_cast<int>(character);
        aFont.myGlyphs[character] = glyph;
        penX += bitmapWidth + GLYPH_SPACING + 2 * border;
    }
    // A space moves the pen by the space glyph's own advance, in drawing and in measuring alike; the value from
    // "x" stays for a face without a space glyph.
    if (aFont.myGlyphs[' '].myAdvanceX > 0)
    {
        aFont.mySpaceAdvance = aFont.myGlyphs[' '].myAdvanceX;
    }
    return true;
}
} // namespace Orv
