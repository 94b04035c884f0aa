// Writes the game's pictures: every sprite sheet the behaviours animate, the scenery, the screens and the UI art,
// as DDS files with their mips below the game assets folder, ready to upload; the window icon (an ICO file holding
// one PNG entry) into the run folder's root; and the manifest of every sheet's grid and filled cells for the data
// generator and the content check. Everything is drawn from code, with one random stream per picture seeded from
// its name, so two runs write the same bytes.
//
// Usage:
//   orv_gamecontent_generator <game assets folder> <run root folder> --fonts <folder> --manifest <file>
//   orv_gamecontent_generator --contact-sheet <png file> --fonts <folder>
// The second form writes only one labelled picture of every sprite and of every clip, frame by frame, as a PNG
// for people to look at.
#include "ArtSet.h"
#include "StartupArt.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
void PutU16(std::vector<uint8_t>& aOut, uint16_t aValue)
{
    aOut.push_back(static_cast<uint8_t>(aValue & 0xFF));
    aOut.push_back(static_cast<uint8_t>(aValue >> 8));
}

void PutU32(std::vector<uint8_t>& aOut, uint32_t aValue)
{
    PutU16(aOut, static_cast<uint16_t>(aValue & 0xFFFF));
    PutU16(aOut, static_cast<uint16_t>(aValue >> 16));
}

// ICONDIR (reserved 0, type 1, one entry), one ICONDIRENTRY, then the PNG data.
std::vector<uint8_t> EncodeIco(const GameArt::Image& aImage)
{
    const std::vector<uint8_t> png = GameArt::EncodePng(aImage);
    std::vector<uint8_t> out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    out.push_back(static_cast<uint8_t>(aImage.width >= 256 ? 0 : aImage.width));
    out.push_back(static_cast<uint8_t>(aImage.height >= 256 ? 0 : aImage.height));
    out.push_back(0); // no palette
    out.push_back(0);
    PutU16(out, 1);  // planes
    PutU16(out, 32); // bits per pixel
    PutU32(out, static_cast<uint32_t>(png.size()));
    PutU32(out, 6 + 16);
    out.insert(out.end(), png.begin(), png.end());
    return png.empty() ? std::vector<uint8_t>() : out;
}

int Usage(const char* aProgram)
{
    std::fprintf(stderr,
                 "Usage: %s <game assets folder> <run root folder> --fonts <folder> --manifest <file>\n"
                 "       %s --contact-sheet <png file> --fonts <folder>\n",
                 aProgram, aProgram);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    std::string fonts;
    std::string manifest;
    std::string contactSheet;
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--fonts") == 0 && hasValue)
        {
            fonts = argv[++i];
        }
        else if (std::strcmp(argv[i], "--manifest") == 0 && hasValue)
        {
            manifest = argv[++i];
        }
        else if (std::strcmp(argv[i], "--contact-sheet") == 0 && hasValue)
        {
            contactSheet = argv[++i];
        }
        else if (argv[i][0] == '-')
        {
            return Usage(argv[0]);
        }
        else
        {
            positional.emplace_back(argv[i]);
        }
    }
    if (fonts.empty() || (contactSheet.empty() && (positional.size() != 2 || manifest.empty())) ||
        (!contactSheet.empty() && !positional.empty()))
    {
        return Usage(argv[0]);
    }

    GameArt::ArtSet art;
    GameArt::AddStartup(art);
    if (!GameArt::BuildArt(art, {fonts}))
    {
        return 1;
    }
    if (!contactSheet.empty())
    {
        return GameArt::WritePng(contactSheet, GameArt::ContactSheet(art, {fonts})) ? 0 : 1;
    }

    const std::filesystem::path game = positional[0];
    const std::filesystem::path root = positional[1];
    bool ok = GameArt::WriteArt(art, game);
    ok = ok && GameArt::WriteBytes(root / "T_icon.ico", EncodeIco(GameArt::IconImage()));
    const std::string json = GameArt::ManifestJson(art);
    ok = ok && GameArt::WriteBytes(manifest, std::vector<uint8_t>(json.begin(), json.end()));
    return ok ? 0 : 1;
}
