// Level textures of any size, for a level generator that places slabs, walls and backgrounds of given world
// sizes: each is drawn at 2 world units per pixel, so a texture shown at its slab's size never stretches.
// The Make* forms write the picture as the game loads it, a DDS file with its mips (through the tool's one writer),
// and return false on failure.
#pragma once

#include "Raster.h"

#include <cstdint>
#include <filesystem>

namespace GameArt
{
inline constexpr float LEVEL_UNITS_PER_PIXEL = 2.0f;

enum class PlatformStyle
{
    Grass, // earth with a grass top
    Stone, // grey stone blocks
    Wood,  // planks
    Brick, // castle masonry
    Cave   // dark cave rock with crystal specks
};

// Walls stack one segment above the other: their pictures repeat seamlessly from top to bottom.
enum class WallStyle
{
    Rock,
    Brick,
    Cave
};

// Far layers behind the level, darker and softer than the platforms; they repeat seamlessly both ways, except
// along the edges they are asked to fade out at.
enum class BackgroundStyle
{
    Cliff,
    Cave,
    Castle,
    Forest
};

// The edges of a background that fade to transparent (the side facing the play area), so a backdrop never shows a
// hard edge that reads as a wall or a floor. Sprites sample their pictures with wrapping: the edge opposite a
// faded one is clear along its last pixels too, so the faded edge does not pick up a line from it.
struct BackgroundFade
{
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

enum class PanelStyle
{
    Parchment, // light paper with a brown edge (dialogue, captions)
    Night,     // dark blue with a gold edge (menus)
    Button,    // a menu button plate
    Slot       // a sunken dark track (slider and toggle backgrounds)
};

// The pixel count for a world length at 2 units per pixel (at least one pixel).
int PixelsFor(float aUnits);

Image PlatformTexture(float aWidthUnits, float aHeightUnits, PlatformStyle aStyle, uint64_t aSeed);
Image WallTexture(float aWidthUnits, float aHeightUnits, WallStyle aStyle, uint64_t aSeed);
Image BackgroundTexture(float aWidthUnits, float aHeightUnits, BackgroundStyle aStyle, uint64_t aSeed,
                        BackgroundFade aFade = {});
// A band of a backdrop's haze alone, densest along its middle and clear at its faded edges: laid in front of the
// seam where one zone's backdrop meets the next, or the open sky.
Image HazeTexture(float aWidthUnits, float aHeightUnits, BackgroundStyle aStyle, BackgroundFade aFade);
// A row of steel spikes on a dark base, repeating side by side.
Image SpikeTexture(float aWidthUnits, float aHeightUnits, uint64_t aSeed);
// Screen art: sizes in pixels of the canvas's reference resolution.
Image PanelTexture(int aWidth, int aHeight, PanelStyle aStyle);

bool MakePlatformTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits,
                         PlatformStyle aStyle, uint64_t aSeed);
bool MakeWallTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits, WallStyle aStyle,
                     uint64_t aSeed);
bool MakeBackgroundTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits,
                           BackgroundStyle aStyle, uint64_t aSeed, BackgroundFade aFade = {});
bool MakeHazeTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits, BackgroundStyle aStyle,
                     BackgroundFade aFade);
bool MakeSpikeTexture(const std::filesystem::path& aFile, float aWidthUnits, float aHeightUnits, uint64_t aSeed);
bool MakePanelTexture(const std::filesystem::path& aFile, int aWidth, int aHeight, PanelStyle aStyle);
} // namespace GameArt
