// Font files, through the atlas builder the text service runs for every font a canvas names. The first two bytes
// are the point size (signed, little-endian: a canvas may ask for any), the third the border, the rest the file.
#include "FuzzSupport.h"

#include "vesk/text/FontAtlasBuilder.h"
#include "vesk/text/InternalTextAndFontData.h"

namespace
{
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return made;
    }();
    return library;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    if (aSize < 3)
    {
        return 0;
    }
    const int size = static_cast<int16_t>(aData[0] | (aData[1] << 8));
    const uint8_t border = aData[2];
    const std::filesystem::path file = Orv::Fuzz::WriteScratchFile("font.ttf", std::span(aData + 3, aSize - 3));
    Orv::InternalTextAndFontData font;
    Orv::FontAtlasBuilder::Build(Library(), file.string(), size, border, font);
    return 0;
}
