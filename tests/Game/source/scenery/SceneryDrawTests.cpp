// The sky and the borders drawn by the game world and read back from the frame at two camera heights: the sky
// shows the picture of its height, both border columns show (the right one mirrored), and the eight border
// tiles go to the device as one draw.
#include "SceneryLevel.h"

#include "GameWorld.h"
#include "SkyBehaviour.h"

#include "support/TargaFile.h"

#include <array>

using namespace SceneryTest;

namespace
{
using Rgba = std::array<uint8_t, 4>;
constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};
constexpr Rgba GREEN{0, 255, 0, 255};

class SceneryDrawTest : public SceneryLevelTest
{
protected:
    void WriteSolid(const std::string& aName, uint16_t aWidth, uint16_t aHeight, const Rgba& aColor)
    {
        const std::vector<Rgba> pixels(static_cast<size_t>(aWidth) * aHeight, aColor);
        myFolder.Write("Sheets/" + aName, Orv::Test::TargaFile::FromRgba(aWidth, aHeight, pixels).Bytes());
    }

    // Updates the scene with the camera at that height, then draws one frame as the game does and reads it.
    std::vector<uint8_t> DrawAt(float aCameraY)
    {
        MoveCamera(0.0f, aCameraY);
        testing::internal::CaptureStdout();
        GameServices::mySceneHandler->Update();
        Orv::Test::GraphicsTestEngine::BeginFrame();
        D3D11Test::ClearDraws();
        myWorld.Render();
        testing::internal::GetCapturedStdout();
        return Orv::Test::GraphicsTestEngine::ReadFrame();
    }

    static Rgba Pixel(const std::vector<uint8_t>& aFrame, int aX, int aY)
    {
        const std::array<int, 4> pixel = Orv::Test::GraphicsTestEngine::PixelFromBottom(aFrame, aX, aY);
        return {static_cast<uint8_t>(pixel[0]), static_cast<uint8_t>(pixel[1]), static_cast<uint8_t>(pixel[2]),
                static_cast<uint8_t>(pixel[3])};
    }

    GameWorld myWorld;
};

TEST_F(SceneryDrawTest, SkyAndBordersShowAtTwoHeights)
{
    // The game's camera: 90 degrees across, 2125 units in front of the play plane.
    GameServices::myCamera->SetPerspectiveProjection(90.0f,
                                                     {static_cast<float>(Orv::Test::GraphicsTestEngine::WIDTH),
                                                      static_cast<float>(Orv::Test::GraphicsTestEngine::HEIGHT)},
                                                     1500.0f, 5000.0f);
    WriteSolid("Day.tga", 64, 32, RED);
    WriteSolid("Night.tga", 64, 32, BLUE);
    WriteSolid("Border.tga", 64, 64, GREEN);
    Place("Sky", "Sky", 0.0f, 0.0f,
          {SpriteProp("Day1Sprite", "Sheets/Day.tga", 1.0f, 1.0f),
           SpriteProp("Day2Sprite", "Sheets/Day.tga", 1.0f, 1.0f),
           SpriteProp("NightSprite", "Sheets/Night.tga", 1.0f, 1.0f), FloatProp("Z", 1000.0f),
           FloatProp("Width", 8000.0f), FloatProp("NightTransitionY", -10000.0f),
           FloatProp("Day2TransitionY", -20000.0f)});
    // Columns from 1500 to 2100 units either side: at 2125 units away they cover the outer 48 pixels of a side.
    Place("Borders", "Borders", 0.0f, 0.0f,
          {SpriteProp("Sprite", "Sheets/Border.tga", 1.0f, 1.0f), FloatProp("Depth", 0.0f),
           FloatProp("Margin", 1500.0f)});
    Load();

    const struct
    {
        float myCameraY;
        Rgba mySky;
    } heights[] = {{0.0f, RED}, {-15000.0f, BLUE}};
    for (const auto& height : heights)
    {
        SCOPED_TRACE(height.myCameraY);
        const std::vector<uint8_t> frame = DrawAt(height.myCameraY);
        EXPECT_EQ(Pixel(frame, 160, 120), height.mySky);
        EXPECT_EQ(Pixel(frame, 24, 120), GREEN);
        EXPECT_EQ(Pixel(frame, 296, 120), GREEN);
        EXPECT_EQ(Pixel(frame, 100, 200), height.mySky);
        // The sky, farther away, first; then the eight tiles in one batch.
        EXPECT_EQ(Orv::Test::InstancedDrawCounts(), (std::vector<UINT>{1, 8}));
    }
}
} // namespace
