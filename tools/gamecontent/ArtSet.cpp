// The set of generated pictures: sheet drawing, writing, the manifest and the contact sheet.
//
// The manifest ("ArtManifest.json", written beside the build's generated folder, not shipped with the game) is
// one JSON object:
//   "sheets": an array, one object per picture, sorted by path:
//     "path"           the picture's path relative to the game assets folder, as data names it
//     "width", "height"          its pixel size
//     "cellWidth", "cellHeight"  one cell's pixel size (the whole picture when it is not a sheet)
//     "columns", "rows"          the grid (1 x 1 for a single picture)
//     "cells"          the 1-based cells (row by row from the top left) that hold a picture
//     "baseline"       pixels from a cell's bottom edge up to where a figure's feet stand (0: no figure)
//     "facing"         "left" or "right" for figures drawn facing one way, "" otherwise
//     "unitsPerPixel"  the world units per pixel the picture is drawn for (0: screen art)
//     "tilesX", "tilesY"  whether it repeats seamlessly side by side, one above the other
//     "what"           what the picture shows
// The C++ form of the same records is `GameArt::SheetInfo` (ArtSet.h); a data generator built into this tool
// reads them from the `GameArt::ArtSet` that `GameArt::BuildArt` fills.
#include "ArtSet.h"

#include "Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace GameArt
{
// The image decides the final width and height, so whatever sizes the caller put in the record are
// overwritten. Paths are not compared with those already stored: a second picture under the same
// path is kept too, but Find returns the first.
void ArtSet::Add(SheetInfo aInfo, Image aImage)
{
    aInfo.width = aImage.width;
    aInfo.height = aImage.height;
    // A cell width of 0 marks a single picture. With a 128 x 128 image the record becomes one 128
    // x 128 cell with cells {1}. ManifestJson, GamePreview and ContactSheet divide by the cell
    // size, so it must not stay 0.
    if (aInfo.cellWidth == 0)
    {
        aInfo.cellWidth = aImage.width;
        aInfo.cellHeight = aImage.height;
        aInfo.cells = {1};
    }
    // The sizes have to be read above, before the image is moved away. Growing the vector can
    // relocate its elements, so a pointer obtained from Find must not be kept across a later Add.
    myAssets.push_back({std::move(aInfo), std::move(aImage)});
}

// The sheet path is stored unchecked and looked up when ContactSheet runs, which skips a clip
// whose sheet is not in the set. Clips may therefore be added before their sheet.
void ArtSet::AddClip(const std::string& aSheet, const std::string& aName, std::vector<int> aFrames)
{
    myClips.push_back({aSheet, aName, std::move(aFrames)});
}

// A linear search for an exact match on the drawn name, so "T_Grumm.dds" does not find the picture
// stored as "T_Grumm.png". Returns null when nothing matches.
const Asset* ArtSet::Find(const std::string& aPath) const
{
    for (const Asset& asset : myAssets)
    {
        if (asset.info.path == aPath)
        {
            return &asset;
        }
    }
    return nullptr;
}

// Needs a record whose size and cell size are already filled in, as GridSheet does; the defaults
// that Add supplies for a single picture come too late for the division here.
Image DrawSheet(const SheetInfo& aInfo, const CellDrawer& aDraw)
{
    Image image(aInfo.width, aInfo.height);
    const int columns = aInfo.width / aInfo.cellWidth;
    for (const int cell : aInfo.cells)
    {
        // Cell numbers start at 1, hence the subtraction. In a 1024-wide sheet of 128-pixel cells
        // there are 8 columns, so cell 10 has index 9, column 1, row 1 and its corner at (128,
        // 128).
        const int column = (cell - 1) % columns;
        const int row = (cell - 1) / columns;
        const int x = column * aInfo.cellWidth;
        const int y = row * aInfo.cellHeight;
        // The painter gets the area inside the gutter, 124 x 124 pixels of a 128-pixel cell, while
        // the drawer below is told the corner of the whole cell. Drawers therefore measure from
        // the cell edge, not from the gutter.
        Painter painter(image, x + GUTTER, y + GUTTER, aInfo.cellWidth - 2 * GUTTER, aInfo.cellHeight - 2 * GUTTER);
        aDraw(painter, cell, static_cast<float>(x), static_cast<float>(y));
    }
    return image;
}

// Fills in the geometry alone; the caller sets baseline, facing, scale and description afterwards.
// DrawSheet creates its image from this width and height, so Add later finds the same size.
SheetInfo GridSheet(std::string aPath, int aWidth, int aHeight, int aCellWidth, int aCellHeight,
                    std::vector<int> aCells)
{
    SheetInfo info;
    info.path = std::move(aPath);
    info.width = aWidth;
    info.height = aHeight;
    info.cellWidth = aCellWidth;
    info.cellHeight = aCellHeight;
    info.cells = std::move(aCells);
    return info;
}

// Both ends are included, and a first cell above the last gives an empty list.
std::vector<int> CellRange(int aFirst, int aLast)
{
    std::vector<int> cells;
    for (int i = aFirst; i <= aLast; ++i)
    {
        cells.push_back(i);
    }
    return cells;
}

// Ranges are appended in the order given, without sorting or removing repeats. {{1, 14}, {17, 20}}
// gives 18 cells and leaves out 15 and 16.
std::vector<int> Cells(std::initializer_list<std::pair<int, int>> aRanges)
{
    std::vector<int> cells;
    for (const auto& [first, last] : aRanges)
    {
        for (int i = first; i <= last; ++i)
        {
            cells.push_back(i);
        }
    }
    return cells;
}

// The calling order is the order of pictures on the contact sheet; the manifest sorts its own. The
// screens come last and alone can fail, so after a false result the set still holds what the
// earlier modules added.
bool BuildArt(ArtSet& aSet, const Fonts& aFonts)
{
    AddPlayer(aSet);
    AddCharacters(aSet);
    AddCreatures(aSet);
    AddProps(aSet);
    AddScenery(aSet);
    return AddScreens(aSet, aFonts);
}

std::string GameTexturePath(const std::string& aPath)
{
    const std::string drawn = ".png";
    // The length test must come first: sizes are unsigned, so for a name shorter than the ending
    // the subtraction would wrap round. The comparison is case-sensitive, so a name ending in
    // ".PNG" comes back unchanged.
    if (aPath.size() < drawn.size() || aPath.compare(aPath.size() - drawn.size(), drawn.size(), drawn) != 0)
    {
        return aPath;
    }
    return aPath.substr(0, aPath.size() - drawn.size()) + ".dds";
}

void RemoveOlderPicture(const std::filesystem::path& aGameFolder, const std::string& aPath)
{
    // When the two names are equal, aPath is the very file the game reads, and removing it would
    // delete the picture WriteArt has just written.
    if (GameTexturePath(aPath) != aPath)
    {
        std::error_code error;
        // The error_code form does not throw when the file system refuses. A file that is not
        // there is no error, and any other failure is ignored.
        std::filesystem::remove(aGameFolder / aPath, error);
    }
}

bool WriteArt(const ArtSet& aSet, const std::filesystem::path& aGameFolder)
{
    for (const Asset& asset : aSet.GetAssets())
    {
        if (!WriteTexture(aGameFolder / GameTexturePath(asset.info.path), asset.image))
        {
            return false;
        }
        // The old file goes only after its replacement has been written, so a failed write leaves
        // it in place. Pictures written before a failure stay on disk.
        RemoveOlderPicture(aGameFolder, asset.info.path);
    }
    return true;
}

std::string ManifestJson(const ArtSet& aSet)
{
    std::vector<const Asset*> sorted;
    for (const Asset& asset : aSet.GetAssets())
    {
        sorted.push_back(&asset);
    }
    // Sorting pointers leaves the set itself in its order and copies no images. The key is the
    // drawn name, although each entry publishes the name from GameTexturePath.
    std::sort(sorted.begin(), sorted.end(),
              [](const Asset* aA, const Asset* aB) { return aA->info.path < aB->info.path; });
    nlohmann::json sheets = nlohmann::json::array();
    for (const Asset* asset : sorted)
    {
        const SheetInfo& info = asset->info;
        // The library's default object type keeps its keys in alphabetical order, so the order of
        // the assignments below does not show in the text.
        nlohmann::json entry;
        entry["path"] = GameTexturePath(info.path);
        entry["width"] = info.width;
        entry["height"] = info.height;
        entry["cellWidth"] = info.cellWidth;
        entry["cellHeight"] = info.cellHeight;
        entry["columns"] = info.width / info.cellWidth;
        entry["rows"] = info.height / info.cellHeight;
        entry["cells"] = info.cells;
        entry["baseline"] = info.baseline;
        entry["facing"] = info.facing;
        entry["unitsPerPixel"] = static_cast<double>(info.unitsPerPixel);
        entry["tilesX"] = info.tilesX;
        entry["tilesY"] = info.tilesY;
        entry["what"] = info.what;
        sheets.push_back(entry);
    }
    nlohmann::json root;
    root["sheets"] = sheets;
    return root.dump(4) + "\n";
}

namespace
{
void Checker(Image& aImage, int aX, int aY, int aWidth, int aHeight)
{
    for (int y = 0; y < aHeight; ++y)
    {
        for (int x = 0; x < aWidth; ++x)
        {
            // Squares are 8 pixels wide and counted from the rectangle's own corner: (0, 0) is
            // dark, (8, 0) is light, (8, 8) is dark again. The pixels are overwritten, so the
            // pattern must be laid before a picture is pasted on it.
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            aImage.Set(aX + x, aY + y, dark ? Hex(0x5c5c68) : Hex(0x6a6a76));
        }
    }
}

// A whole-number enlargement for small pictures, a smooth reduction for big ones.
Image Thumbnail(const Image& aImage, int aMaxWidth, int aMaxHeight)
{
    // The smaller ratio keeps the whole picture inside the box at its own proportions. For 128 x
    // 128 in 520 x 420 the ratios are 4.06 and 3.28, so fit is 3.28 and the result is 384 x 384.
    const float fit = std::min(static_cast<float>(aMaxWidth) / static_cast<float>(aImage.width),
                               static_cast<float>(aMaxHeight) / static_cast<float>(aImage.height));
    if (fit >= 1.0f)
    {
        const int factor = std::max(1, std::min(4, static_cast<int>(fit)));
        return ScaleNearest(aImage, aImage.width * factor, aImage.height * factor);
    }
    // A 1024 x 1024 sheet in 1100 x 420 gets fit 0.41 and becomes 420 x 420. The lower bound of 1
    // keeps a very thin picture from being rounded down to no size.
    return ScaleSmooth(aImage, std::max(1, static_cast<int>(static_cast<float>(aImage.width) * fit)),
                       std::max(1, static_cast<int>(static_cast<float>(aImage.height) * fit)));
}
} // namespace

namespace
{
// Bilinear scaling, as the game samples its sprites.
Image ScaleBilinear(const Image& aSource, int aWidth, int aHeight)
{
    Image out(aWidth, aHeight);
    for (int y = 0; y < aHeight; ++y)
    {
        // The half-pixel shifts map pixel centres to pixel centres. When 128 rows become 256, row
        // 0 lands at -0.25 and is clamped to 0, and row 1 lands at 0.25, a quarter of the way to
        // source row 1.
        const float sy = std::max(0.0f, (static_cast<float>(y) + 0.5f) * aSource.height / aHeight - 0.5f);
        const int y0 = std::min(aSource.height - 1, static_cast<int>(sy));
        // The last row is paired with itself, so the blend does not read beyond the image; x1 does
        // the same for columns.
        const int y1 = std::min(aSource.height - 1, y0 + 1);
        const float fy = sy - static_cast<float>(y0);
        for (int x = 0; x < aWidth; ++x)
        {
            const float sx = std::max(0.0f, (static_cast<float>(x) + 0.5f) * aSource.width / aWidth - 0.5f);
            const int x0 = std::min(aSource.width - 1, static_cast<int>(sx));
            const int x1 = std::min(aSource.width - 1, x0 + 1);
            const float fx = sx - static_cast<float>(x0);
            const Rgba top = Mix(aSource.Get(x0, y0), aSource.Get(x1, y0), fx);
            const Rgba bottom = Mix(aSource.Get(x0, y1), aSource.Get(x1, y1), fx);
            out.Set(x, y, Mix(top, bottom, fy));
        }
    }
    return out;
}

// A mock of one screen of the level at the game's scale (1 world unit to 1 pixel of a 1920 x 1080 view): the
// sprites drawn at their world sizes, so their readability can be judged as a player sees them.
Image GamePreview(const ArtSet& aSet)
{
    Image view(1920, 1080);
    const auto picture = [&](const std::string& aPath, int aCell) {
        const Asset* asset = aSet.Find(aPath);
        if (asset == nullptr)
        {
            return Image(1, 1);
        }
        const SheetInfo& info = asset->info;
        const int columns = info.width / info.cellWidth;
        return asset->image.Crop(((aCell - 1) % columns) * info.cellWidth, ((aCell - 1) / columns) * info.cellHeight,
                                 info.cellWidth, info.cellHeight);
    };
    // World position: x from the view centre, y up from the bottom edge; aFeet places a figure's baseline there.
    const auto place = [&](const std::string& aPath, int aCell, float aX, float aY, float aWidth, float aHeight,
                           bool aFeet, bool aMirror = false) {
        const Asset* asset = aSet.Find(aPath);
        Image cell = picture(aPath, aCell);
        Image scaled = ScaleBilinear(aMirror ? FlipX(cell) : cell, static_cast<int>(aWidth), static_cast<int>(aHeight));
        // The baseline is in cell pixels and has to grow with the drawn height: 9 pixels of a
        // 128-pixel cell drawn 256 high put the feet 18 pixels above the bottom.
        const float feet = aFeet && asset != nullptr
                               ? static_cast<float>(asset->info.baseline) * aHeight / asset->info.cellHeight
                               : 0.0f;
        const int left = static_cast<int>(960.0f + aX - aWidth * 0.5f);
        // World y runs up and image y runs down. With aY 100, height 256 and feet 18, top is 742
        // and the feet land on row 980, the top of the grass slab. Without aFeet, aY is the
        // picture's centre.
        const int top = static_cast<int>(1080.0f - aY - (aFeet ? aHeight - feet : aHeight * 0.5f));
        view.Paste(scaled, left, top, true);
    };
    // Must be first, because everything after it is pasted on top. It is larger than the view, so
    // its corner lies outside at (-1240, -1110).
    place("Sprites/Sky/T_SkyDay1.png", 1, 0.0f, 540.0f, 4400.0f, 3300.0f, false);
    const Asset* slabA = aSet.Find("Sprites/Level/T_PlatformGrass.png");
    const Asset* slabB = aSet.Find("Sprites/Level/T_PlatformStone.png");
    if (slabA != nullptr && slabB != nullptr)
    {
        view.Paste(ScaleNearest(slabA->image, 1200, 100), 0, 980, true);
        view.Paste(ScaleNearest(slabA->image, 1200, 100), 1200, 980, true);
        // The slab's top at row 560 is world height 520, the aY given below to the figures that
        // stand on it. Moving one means moving the other.
        view.Paste(ScaleNearest(slabB->image, 1200, 200), 1100, 560, true);
    }
    place("Sprites/Objects/T_Torch.png", 3, 700.0f, 700.0f, 128.0f, 256.0f, false);
    place("Sprites/Player/T_Player0.png", 1, -700.0f, 100.0f, 256.0f, 256.0f, true);
    place("Sprites/Player/T_Player3.png", 10, -380.0f, 100.0f, 256.0f, 256.0f, true, true);
    place("Sprites/Characters/T_NpcGuard.png", 17, -120.0f, 100.0f, 256.0f, 256.0f, true);
    place("Sprites/Characters/T_NpcKnight.png", 1, 80.0f, 100.0f, 256.0f, 256.0f, true);
    place("Sprites/Characters/T_Prince.png", 1, 300.0f, 100.0f, 300.0f, 300.0f, true);
    place("Sprites/Characters/T_NpcHermit.png", 17, 500.0f, 100.0f, 256.0f, 256.0f, true);
    place("Sprites/Enemies/T_Spitter.png", 12, 250.0f, 520.0f, 160.0f, 320.0f, true);
    place("Sprites/Enemies/T_Projectile.png", 2, 420.0f, 680.0f, 100.0f, 100.0f, false);
    place("Sprites/Objects/T_Spikes.png", 1, 760.0f, 520.0f, 240.0f, 40.0f, true);
    place("Sprites/Enemies/T_Flyer.png", 3, -450.0f, 760.0f, 320.0f, 160.0f, false);
    place("Sprites/Objects/T_Checkpoint.png", 10, -150.0f, 520.0f, 200.0f, 200.0f, false);
    place("Sprites/Characters/T_Grumm.png", 1, -820.0f, 400.0f, 220.0f, 220.0f, false);
    return view;
}
} // namespace

Image ContactSheet(const ArtSet& aSet, const Fonts& aFonts)
{
    Font font;
    font.Load(aFonts.folder / "LiberationSans-Regular.ttf");
    constexpr int WIDTH = 2400;
    constexpr int MARGIN = 12;
    constexpr int LABEL = 18;

    struct Placed
    {
        Image image;
        std::string label;
        int x = 0;
        int y = 0;
    };
    // Positions are collected first and drawn at the end, because the height of the sheet is known
    // only once everything has been placed.
    std::vector<Placed> placed;
    int x = MARGIN;
    int y = MARGIN;
    int rowHeight = 0;
    const auto place = [&](Image aImage, std::string aLabel, bool aNewRow) {
        // Rows fill from the left, and a picture that would cross the right margin starts a new
        // one. The new row begins below the tallest entry of the row before.
        if (aNewRow || x + aImage.width > WIDTH - MARGIN)
        {
            x = MARGIN;
            y += rowHeight + MARGIN;
            rowHeight = 0;
        }
        placed.push_back({std::move(aImage), std::move(aLabel), x, y});
        // Narrow pictures still reserve 160 pixels to leave room for the label. The size is read
        // from the stored entry because aImage has been moved from.
        x += std::max(placed.back().image.width, 160) + MARGIN;
        rowHeight = std::max(rowHeight, placed.back().image.height + LABEL * 2 + 4);
    };
    for (const Asset& asset : aSet.GetAssets())
    {
        // The wider limit lets a 1024 x 384 sheet be shown at full size, where 520 would halve it.
        const int maxWidth = asset.info.width >= 1024 ? 1100 : 520;
        char size[64];
        std::snprintf(size, sizeof(size), " %dx%d", asset.info.width, asset.info.height);
        std::string label = asset.info.path + size;
        if (asset.info.isSheet())
        {
            char cell[64];
            std::snprintf(cell, sizeof(cell), " cells %dx%d", asset.info.cellWidth, asset.info.cellHeight);
            label += cell;
        }
        place(Thumbnail(asset.image, maxWidth, 420), label, false);
    }
    place(GamePreview(aSet), "A screen of the level at the game's scale (1920 x 1080 world units)", true);
    bool first = true;
    for (const ClipInfo& clip : aSet.GetClips())
    {
        const Asset* asset = aSet.Find(clip.sheet);
        if (asset == nullptr)
        {
            continue;
        }
        const SheetInfo& info = asset->info;
        const int columns = info.width / info.cellWidth;
        // The cell width alone decides whether both sides are doubled, which keeps the
        // proportions: 128-pixel cells are shown at 256, and 256-pixel cells stay as they are.
        const int frameWidth = info.cellWidth <= 128 ? info.cellWidth * 2 : info.cellWidth;
        const int frameHeight = info.cellWidth <= 128 ? info.cellHeight * 2 : info.cellHeight;
        // Frames sit 4 pixels apart with a line for the cell number below. Six frames of a
        // 128-pixel sheet make a strip of 1560 x 274.
        Image strip(static_cast<int>(clip.frames.size()) * (frameWidth + 4), frameHeight + LABEL);
        for (size_t i = 0; i < clip.frames.size(); ++i)
        {
            const int cell = clip.frames[i] - 1;
            const Image frame = asset->image.Crop((cell % columns) * info.cellWidth, (cell / columns) * info.cellHeight,
                                                  info.cellWidth, info.cellHeight);
            const int fx = static_cast<int>(i) * (frameWidth + 4);
            Checker(strip, fx, 0, frameWidth, frameHeight);
            strip.Paste(ScaleNearest(frame, frameWidth, frameHeight), fx, 0, true);
            font.Draw(strip, std::to_string(clip.frames[i]), static_cast<float>(fx + 4),
                      static_cast<float>(frameHeight), 14.0f, Hex(0xffffff));
        }
        // With no slash in the path, find_last_of returns npos, and adding 1 wraps to 0, so the
        // whole name is kept.
        std::string sheetName = clip.sheet.substr(clip.sheet.find_last_of('/') + 1);
        place(std::move(strip), sheetName + ": " + clip.name, first);
        // Cleared only after a strip has been placed, so skipped clips do not use up the new row
        // that separates the strips from the preview.
        first = false;
    }
    // The last row was never closed by place, so its height is added here.
    const int height = y + rowHeight + MARGIN;
    Image sheet(WIDTH, height, Hex(0x2a2a34));
    for (const Placed& p : placed)
    {
        Checker(sheet, p.x, p.y, p.image.width, p.image.height);
        sheet.Paste(p.image, p.x, p.y, true);
        font.Draw(sheet, p.label, static_cast<float>(p.x), static_cast<float>(p.y + p.image.height + 2), 15.0f,
                  Hex(0xf0f0f0));
    }
    return sheet;
}
} // namespace GameArt
