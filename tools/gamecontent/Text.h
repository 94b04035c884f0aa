// Text drawn into pictures (captions, credit rolls, labels) from a TrueType file, anti-aliased, with an
// optional outline so it reads on any background.
#pragma once

#include "Raster.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GameArt
{
enum class Align
{
    Left,
    Centre,
    Right
};

class Font
{
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False (with a message on standard error) when the file is missing or not a font.
    bool Load(const std::filesystem::path& aPath);
    bool IsLoaded() const;
    float Width(std::string_view aText, float aPixels) const;
    float LineHeight(float aPixels) const;
    // Draws one line; aY is the top of the line box. With an outline width above 0 the glyphs get a ring of
    // aOutline around them first.
    void Draw(Image& aImage, std::string_view aText, float aX, float aY, float aPixels, Rgba aColor,
              Align aAlign = Align::Left, Rgba aOutline = {}, int aOutlineWidth = 0) const;
    // Breaks a text into lines no wider than aWidth (words are never split; "\n" forces a break).
    std::vector<std::string> Wrap(std::string_view aText, float aPixels, float aWidth) const;

private:
    struct Data;
    std::unique_ptr<Data> myData;
};

// Draws wrapped lines centred on aCentreX from aTop; returns the y below the last line.
float DrawParagraph(Image& aImage, const Font& aFont, std::string_view aText, float aCentreX, float aTop, float aWidth,
                    float aPixels, Rgba aColor, Rgba aOutline = {}, int aOutlineWidth = 0, float aSpacing = 1.15f);
} // namespace GameArt
