// One loaded font at one point size and outline border: the glyph table, the 1024 x 1024 atlas in memory and on
// the GPU, and the face metrics. Shared between texts through std::shared_ptr; the text service caches it weakly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ID3D11ShaderResourceView;

namespace Orv
{
class Texture;

class InternalTextAndFontData
{
public:
    static constexpr int GLYPH_COUNT = 1024;
    static constexpr int ATLAS_SIZE = 1024;

    struct Glyph
    {
        // Atlas rectangle: u min, v min, u max, v max.
        float myUVMinX = 0.f;
        float myUVMinY = 0.f;
        float myUVMaxX = 0.f;
        float myUVMaxY = 0.f;
        // Bitmap size plus twice the border.
        uint16_t myCellWidth = 0;
        uint16_t myCellHeight = 0;
        // Whole pixels.
        uint16_t myAdvanceX = 0;
        uint16_t myAdvanceY = 0;
        int16_t myBitmapLeft = 0;
        int16_t myBitmapTop = 0;
        int myCharacter = 0;
    };
    static_assert(sizeof(Glyph) == 32);

    InternalTextAndFontData() = default;
    InternalTextAndFontData(const InternalTextAndFontData&) = delete;
    InternalTextAndFontData& operator=(const InternalTextAndFontData&) = delete;

    // Indexed by character code; only 32 to 255 are ever filled.
    std::array<Glyph, GLYPH_COUNT> myGlyphs{};
    int myAtlasWidth = 0;
    int myAtlasHeight = 0;
    // How far a space moves the pen, in whole pixels: the space glyph's advance (for a face without one, the width
    // of "x" in 26.6 units divided by 256).
    int mySpaceAdvance = 0;
    int myFontSize = 0;
    // R, G, B, A bytes in memory order per pixel, row 0 at the top; kept after the upload.
    std::vector<uint32_t> myAtlasPixels;
    std::string myKey;
    // The handle sprite batches bind as their colour texture; its view is the atlas view. Shared so the record
    // itself needs no complete texture type.
    std::shared_ptr<Texture> myTexture;
    ID3D11ShaderResourceView* myAtlasView = nullptr;
    // Pixels at the font's size, from the size-scaled face metrics.
    float myAscent = 0.f;
    float myDescent = 0.f;
    float myLineGap = 0.f;
    float myLineHeight = 0.f;
};
} // namespace Orv
