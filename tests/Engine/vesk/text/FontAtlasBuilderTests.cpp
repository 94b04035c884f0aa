// Atlas building on the CPU: packing, pixel channels of plain and bordered glyphs, metrics and failures.
#include "vesk/text/FontAtlasBuilder.h"

#include "vesk/text/InternalTextAndFontData.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
using Orv::FontAtlasBuilder;
using Orv::InternalTextAndFontData;

const std::string DEFAULT_FONT = std::string(ORV_GENERATED_DIR) + "/engine/Text/arial.ttf";

class FreeTypeLibrary
{
public:
    FreeTypeLibrary() { EXPECT_EQ(FT_Init_FreeType(&myLibrary), 0); }
    ~FreeTypeLibrary() { FT_Done_FreeType(myLibrary); }
    FT_Library Get() const { return myLibrary; }

private:
    FT_Library myLibrary = nullptr;
};

struct Rect
{
    int x0, y0, x1, y1;
};

Rect CellOf(const InternalTextAndFontData::Glyph& aGlyph)
{
    const auto px = [](float aUV) { return static_cast<int>(std::lround(aUV * 1024.f)); };
    return {px(aGlyph.myUVMinX), px(aGlyph.myUVMinY), px(aGlyph.myUVMaxX), px(aGlyph.myUVMaxY)};
}

bool IsFilled(const InternalTextAndFontData::Glyph& aGlyph)
{
    return aGlyph.myCharacter != 0;
}

struct AtlasCase
{
    int mySize;
    uint8_t myBorder;
};

class FontAtlasBuilderPacking : public testing::TestWithParam<AtlasCase>
{
};

TEST_P(FontAtlasBuilderPacking, CellsStayInsideTheAtlasAndApart)
{
    const AtlasCase param = GetParam();
    FreeTypeLibrary library;
    InternalTextAndFontData font;
    ASSERT_TRUE(FontAtlasBuilder::Build(library.Get(), DEFAULT_FONT, param.mySize, param.myBorder, font));

    std::vector<Rect> cells;
    int rowStarts = 0;
    const InternalTextAndFontData::Glyph* previous = nullptr;
    for (int code = 32; code <= 255; ++code)
    {
        const InternalTextAndFontData::Glyph& glyph = font.myGlyphs[code];
        if (!IsFilled(glyph))
        {
            continue;
        }
        EXPECT_EQ(glyph.myCharacter, code);
        const Rect cell = CellOf(glyph);
        EXPECT_GE(cell.x0, 0);
        EXPECT_GE(cell.y0, 0);
        EXPECT_LE(cell.x1, 1024);
        EXPECT_LE(cell.y1, 1024);
        EXPECT_EQ(cell.x1 - cell.x0, glyph.myCellWidth);
        EXPECT_EQ(cell.y1 - cell.y0, glyph.myCellHeight);
        // The pen moves by the cell and an 8-pixel gap along a row; a new row starts at x 2.
        if (previous && CellOf(*previous).y0 == cell.y0)
        {
            EXPECT_EQ(cell.x0, CellOf(*previous).x1 + 8) << "code " << code;
        }
        else
        {
            EXPECT_EQ(cell.x0, 2) << "code " << code;
            ++rowStarts;
        }
        for (const Rect& other : cells)
        {
            const bool apart = cell.x1 <= other.x0 || other.x1 <= cell.x0 || cell.y1 <= other.y0 || other.y1 <= cell.y0;
            EXPECT_TRUE(apart) << "code " << code << " overlaps an earlier cell";
        }
        cells.push_back(cell);
        previous = &glyph;
    }
    EXPECT_GT(cells.size(), 180u);
    if (param.mySize >= 48)
    {
        EXPECT_GT(rowStarts, 1); // the large size wraps onto further rows
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndBorders, FontAtlasBuilderPacking,
                         testing::Values(AtlasCase{14, 0}, AtlasCase{14, 2}, AtlasCase{48, 0}, AtlasCase{48, 2},
                                         AtlasCase{48, 4}));

TEST(FontAtlasBuilder, PlainGlyphsFillAllChannelsAndBordersOnlyAlpha)
{
    FreeTypeLibrary library;
    InternalTextAndFontData plain;
    ASSERT_TRUE(FontAtlasBuilder::Build(library.Get(), DEFAULT_FONT, 20, 0, plain));
    size_t covered = 0;
    for (const uint32_t pixel : plain.myAtlasPixels)
    {
        const uint32_t r = pixel & 0xff;
        ASSERT_EQ(pixel, r * 0x01010101u);
        covered += r != 0;
    }
    EXPECT_GT(covered, 1000u);

    InternalTextAndFontData bordered;
    ASSERT_TRUE(FontAtlasBuilder::Build(library.Get(), DEFAULT_FONT, 20, 2, bordered));
    size_t outlineOnly = 0;
    for (const uint32_t pixel : bordered.myAtlasPixels)
    {
        const uint32_t r = pixel & 0xff;
        const uint32_t a = pixel >> 24;
        ASSERT_GE(a, r);
        outlineOnly += a != 0 && r == 0;
    }
    EXPECT_GT(outlineOnly, 1000u);
}

TEST(FontAtlasBuilder, MetricsAndSpaceAdvanceAreThoseOfTheSize)
{
    // Liberation Sans has 2048 units per em, ascender 1854, descender -434, height 2355 (with its line gap 67)
    // and a space 569 units wide. At s points and 100 dpi one em is s x 100 / 72 pixels; the ascent and descent
    // are rounded up to whole pixels, the height to the nearest, and the space advance is 569 units at the em
    // rounded to whole pixels, rounded to the nearest pixel.
    struct Case
    {
        int mySize;
        float myAscent, myDescent, myLineHeight;
        int mySpace;
    };
    const Case cases[] = {
        // 27.78 px per em: 1854 -> 25.15, 434 -> 5.89, 2355 -> 31.94; 569 at 28 px -> 7.78.
        {20, 26.f, 6.f, 32.f, 8},
        // 44.44 px: 40.23, 9.42, 51.10; 569 at 44 px -> 12.22.
        {32, 41.f, 10.f, 51.f, 12},
        // 55.56 px: 50.29, 11.77, 63.88; 569 at 56 px -> 15.56.
        {40, 51.f, 12.f, 64.f, 16},
    };
    FreeTypeLibrary library;
    for (const Case& c : cases)
    {
        InternalTextAndFontData font;
        ASSERT_TRUE(FontAtlasBuilder::Build(library.Get(), DEFAULT_FONT, c.mySize, 0, font));
        EXPECT_FLOAT_EQ(font.myAscent, c.myAscent) << c.mySize;
        EXPECT_FLOAT_EQ(font.myDescent, c.myDescent) << c.mySize;
        EXPECT_FLOAT_EQ(font.myLineHeight, c.myLineHeight) << c.mySize;
        EXPECT_FLOAT_EQ(font.myLineGap, c.myLineHeight - c.myAscent - c.myDescent) << c.mySize;
        EXPECT_EQ(font.mySpaceAdvance, c.mySpace) << c.mySize;
        EXPECT_EQ(font.myGlyphs[' '].myAdvanceX, c.mySpace) << c.mySize;
    }
}

TEST(FontAtlasBuilder, UnreadableFontsFail)
{
    FreeTypeLibrary library;
    Orv::Test::TempFolder folder;
    const std::string garbage = folder.Write("broken.ttf", "not a font at all").string();
    for (const std::string& path : {std::string("/nonexistent/font.ttf"), garbage})
    {
        InternalTextAndFontData font;
        EXPECT_FALSE(FontAtlasBuilder::Build(library.Get(), path, 14, 0, font)) << path;
    }
    InternalTextAndFontData font;
    EXPECT_FALSE(FontAtlasBuilder::Build(nullptr, DEFAULT_FONT, 14, 0, font));
}

namespace
{
// A FreeType library whose allocations are watched, to see how large the bitmaps it renders get.
class WatchedFreeTypeLibrary
{
public:
    WatchedFreeTypeLibrary()
    {
        EXPECT_EQ(FT_New_Library(&myMemory, &myLibrary), 0);
        FT_Add_Default_Modules(myLibrary);
    }
    ~WatchedFreeTypeLibrary() { FT_Done_Library(myLibrary); }
    FT_Library Get() const { return myLibrary; }
    size_t GetLargestAllocation() const { return myLargest; }

private:
    static void* Allocate(FT_Memory aMemory, long aSize)
    {
        Note(aMemory, aSize);
        return std::malloc(static_cast<size_t>(aSize));
    }
    static void Free(FT_Memory, void* aBlock) { std::free(aBlock); }
    static void* Reallocate(FT_Memory aMemory, long, long aSize, void* aBlock)
    {
        Note(aMemory, aSize);
        return std::realloc(aBlock, static_cast<size_t>(aSize));
    }
    static void Note(FT_Memory aMemory, long aSize)
    {
        size_t& largest = static_cast<WatchedFreeTypeLibrary*>(aMemory->user)->myLargest;
        largest = std::max(largest, static_cast<size_t>(aSize));
    }

    size_t myLargest = 0;
    FT_MemoryRec_ myMemory{this, &Allocate, &Free, &Reallocate};
    FT_Library myLibrary = nullptr;
};
} // namespace

// At 1500 points most glyphs are far larger than the atlas; a damaged font can make them larger still. Those are
// left out without being rendered (a 'W' alone would be a bitmap of about 3 MB).
TEST(FontAtlasBuilder, GlyphsThatCannotFitAreNeverRendered)
{
    for (const uint8_t border : {uint8_t{0}, uint8_t{2}})
    {
        SCOPED_TRACE(static_cast<int>(border));
        WatchedFreeTypeLibrary library;
        InternalTextAndFontData font;
        ASSERT_TRUE(FontAtlasBuilder::Build(library.Get(), DEFAULT_FONT, 1500, border, font));
        EXPECT_FALSE(IsFilled(font.myGlyphs['W']));
        EXPECT_FALSE(IsFilled(font.myGlyphs['M']));
        EXPECT_TRUE(IsFilled(font.myGlyphs[' ']));
        EXPECT_LT(library.GetLargestAllocation(), size_t{1} << 20);
    }
}

// Glyphs rendered on helper threads are placed as if all were rendered on the caller's: the same atlas bytes, glyph
// records and metrics, whatever the number of helpers; a face the helpers cannot open fails as it does alone.
TEST(FontAtlasBuilder, HelperThreadsBuildTheSameAtlas)
{
    FreeTypeLibrary library;
    for (const AtlasCase c : {AtlasCase{14, 0}, AtlasCase{22, 0}, AtlasCase{20, 2}, AtlasCase{60, 0}, AtlasCase{90, 3}})
    {
        SCOPED_TRACE(std::to_string(c.mySize) + " border " + std::to_string(c.myBorder));
        InternalTextAndFontData alone;
        ASSERT_TRUE(FontAtlasBuilder::Build(library.Get(), DEFAULT_FONT, c.mySize, c.myBorder, alone));
        for (const int helpers : {1, 3, 7})
        {
            InternalTextAndFontData helped;
            ASSERT_TRUE(FontAtlasBuilder::Build(library.Get(), DEFAULT_FONT, c.mySize, c.myBorder, helped, helpers));
            EXPECT_TRUE(helped.myAtlasPixels == alone.myAtlasPixels) << helpers << " helpers";
            EXPECT_EQ(std::memcmp(helped.myGlyphs.data(), alone.myGlyphs.data(), sizeof(alone.myGlyphs)), 0)
                << helpers << " helpers";
            EXPECT_EQ(helped.mySpaceAdvance, alone.mySpaceAdvance);
            EXPECT_EQ(helped.myLineHeight, alone.myLineHeight);
        }
    }
    InternalTextAndFontData font;
    EXPECT_FALSE(FontAtlasBuilder::Build(library.Get(), "/nonexistent/font.ttf", 14, 0, font, 3));
}

TEST(FontAtlasBuilder, EdgeOffsets)
{
    struct Case
    {
        int width, rows;
        std::vector<uint8_t> pixels;
        int x, y;
    };
    const std::vector<Case> cases = {
        {0, 0, {}, 0, 0},
        {1, 1, {0}, 0, 0},                 // one empty column counts as first and last
        {3, 1, {0, 5, 5}, -1, 0},          // empty first column
        {3, 1, {5, 5, 0}, 1, 0},           // empty last column
        {2, 3, {0, 0, 1, 1, 1, 1}, 0, -1}, // empty first row
        {2, 3, {1, 1, 1, 1, 0, 0}, 0, 1},  // empty last row
        {3, 3, {0, 0, 0, 0, 9, 0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases)
    {
        const auto offsets = FontAtlasBuilder::MeasureEdgeOffsets(c.pixels.data(), c.width, c.rows, c.width);
        EXPECT_EQ(offsets.x, c.x);
        EXPECT_EQ(offsets.y, c.y);
    }
}
} // namespace
