// The set of generated pictures: each with the record the manifest publishes (path, pixel size, cell grid, the
// cells that hold a picture, where the feet stand), drawn into memory and then written as the DDS files the game
// loads.
#pragma once

#include "Raster.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace GameArt
{
// Every cell of a sheet keeps this many transparent pixels on each side, so bilinear sampling of one cell never
// reaches its neighbours.
inline constexpr int GUTTER = 2;

struct SheetInfo
{
    // The picture's name, relative to the game assets folder, e.g. "Sprites/Player/T_Player0.png"; the file the
    // game reads is GameTexturePath of it.
    std::string path;
    int width = 0;
    int height = 0;
    int cellWidth = 0; // equal to width and height for a single picture
    int cellHeight = 0;
    std::vector<int> cells;     // 1-based, row by row from the top left; {1} for a single picture
    int baseline = 0;           // pixels from the cell bottom up to where the feet stand (0: none)
    std::string facing;         // "left", "right" or "" (symmetric or not a figure)
    float unitsPerPixel = 0.0f; // the world units one pixel is drawn at (0 for screen art)
    std::string what;           // one line for the reader of the manifest
    bool tilesX = false;        // the picture repeats seamlessly side by side
    bool tilesY = false;        // the picture repeats seamlessly one above the other
    bool isSheet() const { return cellWidth != width || cellHeight != height; }
};

struct Asset
{
    SheetInfo info;
    Image image;
};

// A clip as an animator plays it on a sheet: shown on the contact sheet frame by frame.
struct ClipInfo
{
    std::string sheet; // a sheet path
    std::string name;
    std::vector<int> frames; // 1-based cells, in play order
};

class ArtSet
{
public:
    void Add(SheetInfo aInfo, Image aImage);
    void AddClip(const std::string& aSheet, const std::string& aName, std::vector<int> aFrames);
    const std::vector<Asset>& GetAssets() const { return myAssets; }
    const std::vector<ClipInfo>& GetClips() const { return myClips; }
    const Asset* Find(const std::string& aPath) const;

private:
    std::vector<Asset> myAssets;
    std::vector<ClipInfo> myClips;
};

// Draws a sheet: aDraw paints one listed cell through a painter clipped to the cell inside its gutter, with the
// cell's top-left corner at aCellX, aCellY.
using CellDrawer = std::function<void(Painter& aPainter, int aCell, float aCellX, float aCellY)>;
Image DrawSheet(const SheetInfo& aInfo, const CellDrawer& aDraw);

// The record of a sheet of aCellWidth x aCellHeight cells, of which aCells hold pictures.
SheetInfo GridSheet(std::string aPath, int aWidth, int aHeight, int aCellWidth, int aCellHeight,
                    std::vector<int> aCells);

// 1..aCount, and ranges joined.
std::vector<int> CellRange(int aFirst, int aLast);
std::vector<int> Cells(std::initializer_list<std::pair<int, int>> aRanges);

// The file the game reads for a picture named aPath: pictures are named as drawn, ".png", and written ready to
// upload, ".dds". Any other name is returned as it is (the engine's own "Textures/....dds").
std::string GameTexturePath(const std::string& aPath);
// Removes the PNG file an older build wrote for the picture aPath below aGameFolder: left beside the DDS file it
// would be a second picture of the same name in the run folder.
void RemoveOlderPicture(const std::filesystem::path& aGameFolder, const std::string& aPath);

// The font files text is drawn with (the Liberation families).
struct Fonts
{
    std::filesystem::path folder;
};

// The drawing modules; each adds its pictures (and the clips shown for them on the contact sheet).
void AddPlayer(ArtSet& aSet);
void AddCharacters(ArtSet& aSet);
void AddCreatures(ArtSet& aSet);
void AddProps(ArtSet& aSet);
void AddScenery(ArtSet& aSet);
bool AddScreens(ArtSet& aSet, const Fonts& aFonts);

// Everything the game uses, drawn in memory; false when a font is missing.
bool BuildArt(ArtSet& aSet, const Fonts& aFonts);
// Writes every picture below the game assets folder, each at its GameTexturePath; false on the first failed write.
bool WriteArt(const ArtSet& aSet, const std::filesystem::path& aGameFolder);
// The manifest as JSON text: one record per picture under "sheets", its path the file the game reads.
std::string ManifestJson(const ArtSet& aSet);
// One labelled picture of every sprite and every clip frame by frame.
Image ContactSheet(const ArtSet& aSet, const Fonts& aFonts);
} // namespace GameArt
