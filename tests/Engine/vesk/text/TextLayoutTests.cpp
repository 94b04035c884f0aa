// Layout on a hand-made font record: pen walk, widths, wrapping and line splitting.
#include "vesk/text/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace Orv;

// Every glyph 10 wide (cell 8 x 12, bearings 1 / 9); 'W' advances 40; space advance 3 (the space glyph's own
// advance 5 is not what moves the pen); line height 20.
std::unique_ptr<InternalTextAndFontData> MakeFont()
{
    auto font = std::make_unique<InternalTextAndFontData>();
    for (int code = 32; code <= 255; ++code)
    {
        InternalTextAndFontData::Glyph& glyph = font->myGlyphs[code];
        glyph.myAdvanceX = 10;
        glyph.myCellWidth = 8;
        glyph.myCellHeight = 12;
        glyph.myBitmapLeft = 1;
        glyph.myBitmapTop = 9;
        glyph.myCharacter = code;
    }
    font->myGlyphs['W'].myAdvanceX = 40;
    font->myGlyphs[' '].myAdvanceX = 5;
    font->mySpaceAdvance = 3;
    font->myLineHeight = 20.f;
    return font;
}

TEST(TextLayout, PenWalkPlacesEachByteThenAdvances)
{
    const auto font = MakeFont();
    TextLayout::GlyphQuads quads;
    ASSERT_EQ(TextLayout::PlaceGlyphs(*font, "a\nb c", 2.f, 0.f, quads), 5u);
    EXPECT_FLOAT_EQ(quads[0].myLeft, 1 * 2.f);
    EXPECT_FLOAT_EQ(quads[0].myTop, 9 * 2.f);
    EXPECT_FLOAT_EQ(quads[0].myWidth, 16.f);
    EXPECT_FLOAT_EQ(quads[0].myHeight, 24.f);
    // "b" starts the second line at pen x 0, one line height down.
    EXPECT_FLOAT_EQ(quads[2].myLeft, 1 * 2.f);
    EXPECT_FLOAT_EQ(quads[2].myTop, (9 - 20) * 2.f);
    // A drawn space moves by the space advance alone: "c" at 10 + 3.
    EXPECT_FLOAT_EQ(quads[4].myLeft, (1 + 13) * 2.f);
    EXPECT_EQ(quads[4].myGlyph, &font->myGlyphs['c']);
    EXPECT_FLOAT_EQ(quads[4].myRotation, 0.f);
}

TEST(TextLayout, PenWalkStopsAt128BytesAndReadsHighBytesAsCodes)
{
    auto font = MakeFont();
    font->myGlyphs[0xe9].myAdvanceX = 7;
    TextLayout::GlyphQuads quads;
    EXPECT_EQ(TextLayout::PlaceGlyphs(*font, std::string(200, 'x'), 1.f, 0.f, quads), 128u);
    ASSERT_EQ(TextLayout::PlaceGlyphs(*font, "\xe9x", 1.f, 0.f, quads), 2u);
    EXPECT_EQ(quads[0].myGlyph, &font->myGlyphs[0xe9]);
    EXPECT_FLOAT_EQ(quads[1].myLeft, 1 + 7.f);
}

TEST(TextLayout, RotationTurnsCornersAboutTheBoundsCentre)
{
    const auto font = MakeFont();
    TextLayout::GlyphQuads quads;
    ASSERT_EQ(TextLayout::PlaceGlyphs(*font, "ab", 1.f, static_cast<float>(M_PI), quads), 2u);
    // Bounds x 1..19, y 9..21: centre (10, 15). A half turn mirrors each corner through it.
    EXPECT_NEAR(quads[0].myLeft, 19.f, 1e-4f);
    EXPECT_NEAR(quads[0].myTop, 21.f, 1e-4f);
    EXPECT_NEAR(quads[1].myLeft, 9.f, 1e-4f);
    EXPECT_FLOAT_EQ(quads[1].myRotation, static_cast<float>(M_PI));
}

TEST(TextLayout, MeasuredWidthIsTheWidestLineWithBareSpaceAdvance)
{
    const auto font = MakeFont();
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font, "a b", 1.f), 23.f);
    // The pen of the drawing walk ends where the measure does: the text is placed by the width it draws.
    TextLayout::GlyphQuads quads;
    ASSERT_EQ(TextLayout::PlaceGlyphs(*font, "a  bc", 1.f, 0.f, quads), 5u);
    EXPECT_FLOAT_EQ(quads[4].myLeft - 1 + 10, TextLayout::MeasureWidth(*font, "a  bc", 1.f));
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font, "a b", 2.f), 46.f);
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font, "ab\nWa\nc", 1.f), 50.f);
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font, "", 1.f), 0.f);
    // No 128-byte cap when measuring.
    EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font, std::string(200, 'x'), 1.f), 2000.f);
}

TEST(TextLayout, WrapsCharacterWiseIntoTheBox)
{
    const auto font = MakeFont();
    const auto widthOf = [&](const std::string& aLine) { return TextLayout::MeasureWidth(*font, aLine, 1.f); };
    struct Case
    {
        std::string text;
        float width, height;
        std::string wrapped;
    };
    const std::vector<Case> cases = {
        {"abcdef", 30, 40, "abc\ndef"},
        {"abcdefghi", 30, 40, "abc\ndef"}, // the third line does not fit and is dropped
        {"a\n", 30, 40, "a"},              // no empty last line
        {"a\n\nb", 30, 60, "a\n\nb"},      // an empty line in the middle stays
        {"W", 30, 40, ""},                 // wider than the box on its own
        {"aWb", 30, 40, "a\nb"},           // the retried character is dropped, the rest goes on
        {"ab cd", 30, 40, "ab \ncd"},
        {"abc", 30, 0, ""},
        {"abc", 30, 19, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextLayout::Wrap(c.text, c.width, c.height, 20.f, widthOf), c.wrapped) << c.text;
    }
    EXPECT_EQ(TextLayout::Wrap("abc", 30, 40, 0.f, widthOf), "");
}

TEST(TextLayout, SplitLinesAtNewlines)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(TextLayout::SplitLines(""), Lines{});
    EXPECT_EQ(TextLayout::SplitLines("a\n"), Lines{"a"});
    EXPECT_EQ(TextLayout::SplitLines("\n"), Lines{""});
    EXPECT_EQ(TextLayout::SplitLines("a\n\nb"), (Lines{"a", "", "b"}));
}
} // namespace
