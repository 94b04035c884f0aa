// The font service: loads fonts with FreeType into shared glyph atlases, cached weakly by path, size and border,
// and draws texts as one sprite per character.
#pragma once

#include "vesk/text/InternalTextAndFontData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Orv
{
class SpriteShader;
class Text;

class TextService
{
public:
    TextService() = default;
    ~TextService();
    TextService(const TextService&) = delete;
    TextService& operator=(const TextService&) = delete;

    // Starts FreeType; returns its error code (0 on success).
    int Init();

    // The font at aPath (an asset path), aSize points and an outline of aBorder pixels; empty when it cannot be
    // loaded. Texts holding a font keep it alive; the cache only remembers it.
    std::shared_ptr<InternalTextAndFontData> GetOrLoadFont(const std::string& aPath, int aSize, uint8_t aBorder);

    // Draws the first 128 characters of aText now (aImmediate) or through the sprite drawer's 2D queue. False when
    // the text has no font or atlas.
    bool Render(Text& aText, SpriteShader* aCustomShader, bool aImmediate);

    // Font metrics x the text's scale; 0 without a font.
    float GetAscent(const Text& aText) const;
    float GetDescent(const Text& aText) const;
    float GetLineHeight(const Text& aText) const;
    // The width aText would have showing aString.
    float GetTextWidth(const Text& aText, const std::string& aString) const;

    // Cuts a built 1024 x 1024 atlas down to the rows its glyphs use, rounded up to a power of two, and rescales
    // the glyphs' v coordinates to the shorter atlas: uploading, clearing and mip generation then cost a fraction,
    // and every draw samples the same texels as from the full atlas. The rows kept are copied out; with
    // aFullAtlas the full-size pixels go there for the next build instead of being freed.
    static void TrimAtlasToGlyphs(InternalTextAndFontData& aFont, std::vector<uint32_t>* aFullAtlas = nullptr);
    // Uploads the atlas pixels (myAtlasWidth x myAtlasHeight, 1024 x 1024 when neither is set) into a mipmapped
    // texture and gives the font its texture handle.
    static bool CreateAtlasTexture(InternalTextAndFontData& aFont);
    // The level below aLevel (aWidth x aHeight pixels, both powers of two) as the device's GenerateMips makes it
    // for an R8G8B8A8_UNORM texture on this renderer: see CreateAtlasTexture.
    static std::vector<uint32_t> HalveAtlasLevel(const std::vector<uint32_t>& aLevel, int aWidth, int aHeight);

private:
    struct KeyHash
    {
        size_t operator()(const std::string& aKey) const;
    };

    FT_Library myLibrary = nullptr;
    // Text::PLACEHOLDER_FONT, kept loaded for the service's life once loaded.
    std::shared_ptr<InternalTextAndFontData> myPlaceholderFont;
    std::unordered_map<std::string, std::weak_ptr<InternalTextAndFontData>, KeyHash> myFontCache;
    // The full-size atlas each font is built in, handed from build to build: fresh memory is mapped and zeroed by
    // the system page by page on first touch, and on a virtual machine that cost most of a font's build.
    std::vector<uint32_t> myAtlasScratch;
};
} // namespace Orv
