// The scenery behaviours in a level: what each render mode queues, the collision tile as a level piece, the
// scroller's wrap, the animated sprite's cells, the borders' rows, the sky by height, the rain band and fade,
// scene particles and the crumbling platform.
#include "SceneryLevel.h"

#include "AnimatedSpriteBehaviour.h"
#include "BordersBehaviour.h"
#include "CameraController.h"
#include "CreditsPlayer.h"
#include "OldPlatformJuice.h"
#include "ParticleLoader.h"
#include "RainForeground.h"
#include "ScrollingSprite.h"
#include "SkyBehaviour.h"
#include "SpriteBehaviour.h"
#include "SpriteWithColliderBehaviour.h"

using namespace SceneryTest;

namespace
{
// The two cells of a 256 x 128 sheet cut into 128 x 128 cells, as left, top, right and bottom in
// texture coordinates: 128 / 256 = 0.5, so the first cell ends where the second begins.
const Orv::Vector4<float> LEFT_CELL{0.0f, 0.0f, 0.5f, 1.0f};
const Orv::Vector4<float> RIGHT_CELL{0.5f, 0.0f, 1.0f, 1.0f};

// Gathers the addresses of the border's own tiles, because CountQueued compares pointers and not
// contents. The list is valid only as long as the behaviour lives, so it must be built again after
// another load. Left and right alternate here, unlike in the draw queue, which makes no difference
// to a count.
std::vector<const Orv::Sprite3DInstanceData*> BorderTiles(const BordersBehaviour& aBorders)
{
    std::vector<const Orv::Sprite3DInstanceData*> tiles;
    for (int i = 0; i < BordersBehaviour::TILES_PER_COLUMN; ++i)
    {
        tiles.push_back(&aBorders.GetLeftTile(i));
        tiles.push_back(&aBorders.GetRightTile(i));
    }
    return tiles;
}

// The helpers only describe objects; nothing exists until Load builds the scene from them. Sheets
// and particle files a test wants found have to be written before that load as well.
class SceneryTest : public SceneryLevelTest
{
protected:
    void PlaceBorders(const std::string& aSheet)
    {
        // The sprite's 100 x 100 does not decide the tile size: the tiles come out 600 wide, with
        // a height taken from the texture's aspect. Margin gives the distance of both columns from
        // x = 0, and Depth their z.
        Place("Borders", "Borders", 0.0f, 0.0f,
              {SpriteProp("Sprite", aSheet, 100.0f, 100.0f), FloatProp("Depth", 50.0f), FloatProp("Margin", 1500.0f)});
    }

    void PlaceSky(const std::string& aDay1, const std::string& aDay2, const std::string& aNight)
    {
        // The heights run downwards: night starts below -10000 and the second day below -20000.
        // The 1 x 1 sizes get replaced by one computed from Width when the first day picture has a
        // texture.
        Place("Sky", "Sky", 0.0f, 0.0f,
              {SpriteProp("Day1Sprite", aDay1, 1.0f, 1.0f), SpriteProp("Day2Sprite", aDay2, 1.0f, 1.0f),
               SpriteProp("NightSprite", aNight, 1.0f, 1.0f), FloatProp("Z", 900.0f), FloatProp("Width", 4000.0f),
               FloatProp("NightTransitionY", -10000.0f), FloatProp("Day2TransitionY", -20000.0f)});
    }

    // A rain grid of 200 x 100 tiles from its object's place; the full-screen tint has alpha 0.5.
    void PlaceRain(float aY, float aColumns, float aRows)
    {
        // Two frames of 64 x 64 fit a sheet of 128 x 64, which is what the tests write. The 200 x
        // 100 of the sheet's sprite property is the size of a tile in the world, and therefore
        // also the grid's spacing.
        Place("RainForeground", "Rain", 0.0f, aY,
              {IntProp("FPS", 4),
               PairProp("CellSize", 64.0f, 64.0f),
               IntProp("FrameCount", 2),
               {"Tint", "Color", "[0.5, 0.6, 0.7, 0.8]"},
               PairProp("GridSize", aColumns, aRows),
               SpriteProp("SpriteSheet", "Sheets/Rain.tga", 200.0f, 100.0f),
               SpriteProp("SpriteTint", "Sheets/Tint.tga", 1.0f, 1.0f),
               {"RainFullscreenTint", "Color", "[0.1, 0.2, 0.3, 0.5]"}});
    }
};

// One level holds a specimen of each drawing behaviour, and the same level is stepped through
// modes 0 to 3. Bit 1 shows the collision tile and bit 2 the art, so mode 3 shows both and mode 0
// leaves just the credits figure.
TEST_F(SceneryTest, RenderModeBitsChooseWhatIsQueued)
{
    WriteSheet("Tile.tga", 64, 64);
    WriteSheet("Anim.tga", 256, 128);
    WriteSheet("Border.tga", 256, 128);
    WriteSheet("Sky.tga", 64, 32);
    WriteSheet("Rain.tga", 128, 64);
    Place("SpriteCollider", "Tile", 0.0f, -500.0f, {SpriteProp("Sprite", "Sheets/Tile.tga", 100.0f, 100.0f)});
    Place("Sprite", "Sprite", 0.0f, 0.0f, {SpriteProp("sprite", "Sheets/Tile.tga", 100.0f, 100.0f)});
    Place("ScrollingSprite", "Scroller", 0.0f, 0.0f,
          {SpriteProp("sprite", "Sheets/Tile.tga", 100.0f, 100.0f), FloatProp("ScrollSpeed", 1.0f)});
    Place("AnimatedSprite", "Animated", 0.0f, 0.0f,
          {SpriteProp("SpriteSheet", "Sheets/Anim.tga", 100.0f, 100.0f), IntProp("FPS", 4),
           PairProp("CellSize", 128.0f, 128.0f), IntProp("FrameCount", 2)});
    PlaceBorders("Sheets/Border.tga");
    PlaceSky("Sheets/Sky.tga", "Sheets/Sky.tga", "Sheets/Sky.tga");
    // A grid of 2 x 1 keeps the expected count small: two tiles and the full-screen tint make
    // three entries.
    PlaceRain(1000.0f, 2.0f, 1.0f);
    // The credits figure draws whatever the mode.
    Place("CreditsPlayer", "Walker", 0.0f, 0.0f,
          {SpriteProp("sprite", "Sheets/Tile.tga", 128.0f, 128.0f), FloatProp("MoveSpeed", 0.0f)});
    Load();
    const RainForeground& rain = *Find<RainForeground>("Rain");
    // This has to stop the test on failure, since the table below takes the addresses of tiles 0
    // and 1.
    ASSERT_EQ(rain.GetTiles().size(), 2u);
    // Works for any behaviour with a GetSprite that returns a reference; the address must be that
    // of the behaviour's own instance for the queue comparison to match.
    const auto all = [](const auto& aBehaviour) {
        return std::vector<const Orv::Sprite3DInstanceData*>{&aBehaviour.GetSprite()};
    };
    // One behaviour with its instances, the mode bit that shows it and the number of queue entries
    // expected while shown. A bit of 0 marks something that is drawn in each mode.
    struct Row
    {
        const char* myName;
        std::vector<const Orv::Sprite3DInstanceData*> myInstances;
        int myBit;
        int myCount;
    };
    // The borders count 8 because both columns have four tiles. The sky lists its first day sprite
    // alone: the camera stays at y 0, above both transition heights, so that is the one picture it
    // queues.
    const std::vector<Row> rows = {
        {"tile", all(*Find<SpriteWithColliderBehaviour>("Tile")), 1, 1},
        {"sprite", all(*Find<SpriteBehaviour>("Sprite")), 2, 1},
        {"scroller", all(*Find<ScrollingSprite>("Scroller")), 2, 1},
        {"animated", all(*Find<AnimatedSpriteBehaviour>("Animated")), 2, 1},
        {"borders", BorderTiles(*Find<BordersBehaviour>("Borders")), 2, 8},
        {"sky", {&Find<SkyBehaviour>("Sky")->GetDay1Sprite()}, 2, 1},
        {"rain", {&rain.GetTintSprite(), &rain.GetTiles()[0], &rain.GetTiles()[1]}, 2, 3},
        {"credits", all(*Find<CreditsPlayer>("Walker")), 0, 1},
    };
    for (int mode = 0; mode < 4; ++mode)
    {
        // The mode has to be set before the step, because the step produces the frame whose
        // entries are counted.
        GameServices::myRenderMode = mode;
        Step();
        for (const Row& row : rows)
        {
            // In mode 1 the tile gives 1 & 1 = 1 and is shown, while the sprite gives 1 & 2 = 0
            // and is hidden; in mode 2 it is the other way round.
            const bool shown = row.myBit == 0 || (mode & row.myBit) != 0;
            EXPECT_EQ(CountQueued(row.myInstances), shown ? row.myCount : 0) << row.myName << " in mode " << mode;
        }
    }
}

// No sheet is written here, so the collider's size must come from the sprite property and not from
// a texture.
TEST_F(SceneryTest, ACollisionTileIsAStaticLevelPieceOfItsSpriteSize)
{
    Place("SpriteCollider", "Tile", 500.0f, -300.0f, {SpriteProp("Sprite", "Sheets/Tile.tga", 200.0f, 100.0f)});
    // The player starts far to the left, so that the first Touches check is false for a reason of
    // distance and the later one can only turn true through the move.
    PlacePlayer(-2000.0f, -300.0f);
    Load();
    Step();
    const SpriteWithColliderBehaviour& tile = *Find<SpriteWithColliderBehaviour>("Tile");
    EXPECT_EQ(tile.GetCollider().GetLayer(), STATIC_COLLISION_LAYER);
    EXPECT_EQ(tile.GetCollider().GetOwner(), &tile);
    // The box is centred on the object: 500 - 200 / 2 = 400 and -300 - 100 / 2 = -350, with the
    // opposite corner at 600 and -250. The point 420, -320 used below lies inside it.
    EXPECT_EQ(tile.GetCollider().GetMin(), Orv::Vector3<float>(400.0f, -350.0f, 0.0f));
    EXPECT_EQ(tile.GetCollider().GetMax(), Orv::Vector3<float>(600.0f, -250.0f, 0.0f));
    EXPECT_FALSE(Player().Touches(STATIC_COLLISION_LAYER));
    // The player finds it among the level's static pieces.
    Player().MoveTo(420.0f, -320.0f);
    EXPECT_TRUE(Player().Touches(STATIC_COLLISION_LAYER));
}

// From -5440 the first update gives -5450. That is not below the edge, so the second gives -5460.
// The third finds x below the edge and sets 6050 without moving, and the fourth moves on to 6040.
// Testing the edge after the step, or including it, would shift this sequence.
TEST_F(SceneryTest, AScrollerMovesEveryUpdateAndWrapsOnlyBelowTheEdge)
{
    Place("ScrollingSprite", "Left", -5440.0f, 0.0f,
          {SpriteProp("sprite", "Sheets/Cloud.tga", 100.0f, 100.0f), FloatProp("ScrollSpeed", -10.0f)});
    Load();
    const ScrollingSprite& cloud = *Find<ScrollingSprite>("Left");
    // Per update, not per second; -5450 exactly still moves, the update that wraps does not add the step.
    const float expected[] = {-5450.0f, -5460.0f, 6050.0f, 6040.0f};
    for (const float x : expected)
    {
        Step();
        EXPECT_EQ(cloud.GetSprite().myTransform.GetTranslation(), Orv::Vector3<float>(x, 0.0f, 0.0f));
    }
}

TEST_F(SceneryTest, AnAnimatedSpriteLoopsItsFramesAndShowsNothingWithoutFrames)
{
    WriteSheet("Anim.tga", 256, 128);
    Place("AnimatedSprite", "Animated", 0.0f, 0.0f,
          {SpriteProp("SpriteSheet", "Sheets/Anim.tga", 100.0f, 100.0f), IntProp("FPS", 4),
           PairProp("CellSize", 128.0f, 128.0f), IntProp("FrameCount", 2)});
    // The same sheet and cell size with a frame count of 0, to separate the missing frames from a
    // missing texture.
    Place("AnimatedSprite", "Empty", 0.0f, 0.0f,
          {SpriteProp("SpriteSheet", "Sheets/Anim.tga", 100.0f, 100.0f), IntProp("FPS", 4),
           PairProp("CellSize", 128.0f, 128.0f), IntProp("FrameCount", 0)});
    Load();
    const Orv::Sprite3DInstanceData& sprite = Find<AnimatedSpriteBehaviour>("Animated")->GetSprite();
    // Four frames a second on a 1/16 s step: a new cell every fourth update.
    const std::pair<int, Orv::Vector4<float>> rows[] = {
        {1, LEFT_CELL}, {3, LEFT_CELL}, {4, RIGHT_CELL}, {8, LEFT_CELL}};
    int update = 0;
    for (const auto& [at, cell] : rows)
    {
        // The table holds absolute update numbers, so only the difference is stepped: 1, 2, 1 and
        // then 4 updates. Four steps of 1/16 s make exactly the 0.25 s of one frame, and update 8
        // is back at the first cell after two frames.
        Step(at - update);
        update = at;
        EXPECT_EQ(sprite.myUVRect, cell) << "update " << at;
    }
    // This object has been through the same eight updates. Its rectangle has no area, and the
    // frame count of 0 has not caused a division or an index out of range.
    EXPECT_EQ(Find<AnimatedSpriteBehaviour>("Empty")->GetSprite().myUVRect,
              Orv::Vector4<float>(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(SceneryTest, BordersStepWithTheCameraInWholeTiles)
{
    // 256 x 128 pixels: a 600-unit-wide tile is 300 high.
    WriteSheet("Border.tga", 256, 128);
    PlaceBorders("Sheets/Border.tga");
    Load();
    const BordersBehaviour& borders = *Find<BordersBehaviour>("Borders");
    // 600 x 128 / 256 = 300. The rows below are placed on multiples of this height.
    EXPECT_EQ(borders.GetTileHeight(), 300.0f);
    // The lowest row is centred one tile below the camera's tile; below 0 the rows are floored, not truncated.
    const std::pair<float, float> rows[] = {{0.0f, -300.0f}, {299.9f, -300.0f}, {300.0f, 0.0f}, {-450.0f, -900.0f}};
    // The lowest row is floor(y / 300) x 300 - 300. For 299.9 that is 0 - 300 = -300, and for 300
    // it is 300 - 300 = 0. For -450 the floor of -1.5 is -2, giving -600 - 300 = -900; truncating
    // to -1 would put the rows one tile too high.
    for (const auto& [cameraY, lowest] : rows)
    {
        SCOPED_TRACE(cameraY);
        MoveCamera(20.0f, cameraY);
        Step();
        EXPECT_EQ(borders.GetPosition(), Orv::Vector2<float>(20.0f, cameraY));
        // The scene object takes over the camera's whole position, z included, while the tiles
        // keep the z of the Depth property.
        EXPECT_EQ(borders.GetSceneObject()->translation, Orv::Vector3<float>(20.0f, cameraY, -2125.0f));
        for (int i = 0; i < BordersBehaviour::TILES_PER_COLUMN; ++i)
        {
            const float y = lowest + 300.0f * static_cast<float>(i);
            const Orv::Sprite3DInstanceData& left = borders.GetLeftTile(i);
            const Orv::Sprite3DInstanceData& right = borders.GetRightTile(i);
            // The x stays at -1500 although the camera is at x 20: the columns follow the camera
            // in height but not sideways.
            EXPECT_EQ(left.myTransform.GetTranslation(), Orv::Vector3<float>(-1500.0f, y, 50.0f));
            EXPECT_EQ(right.myTransform.GetTranslation(), Orv::Vector3<float>(1500.0f, y, 50.0f));
            // The tiles stand 300 apart but are 300.1 high, so neighbours overlap by 0.1 and leave
            // no gap at the seam. The width below is negative with the same pivot, which makes the
            // right column a mirror image of the left.
            EXPECT_EQ(left.mySize, Orv::Vector2<float>(600.0f, 300.1f));
            EXPECT_EQ(right.mySize, Orv::Vector2<float>(-600.0f, 300.1f));
            EXPECT_EQ(left.myPivot, Orv::Vector2<float>(1.0f, 0.5f));
            EXPECT_EQ(right.myPivot, Orv::Vector2<float>(1.0f, 0.5f));
        }
        // Left column first, all on the one shared record, so they draw as one batch.
        ASSERT_EQ(myQueued.size(), 8u);
        for (size_t i = 0; i < 8; ++i)
        {
            // Entries 0 to 3 are the left tiles and 4 to 7 the right ones, so entry 5 is right
            // tile 1. Comparing the shared record with entry 0 checks that the whole run uses one.
            EXPECT_EQ(myQueued[i].my3DInstances, i < 4 ? &borders.GetLeftTile(static_cast<int>(i))
                                                       : &borders.GetRightTile(static_cast<int>(i - 4)));
            EXPECT_EQ(myQueued[i].mySharedData, myQueued[0].mySharedData);
        }
    }

    // Without a texture there is no tile height to divide by: one line, and nothing is drawn.
    Place("Borders", "Bare", 0.0f, 0.0f, {FloatProp("Depth", 50.0f), FloatProp("Margin", 1500.0f)});
    // A load builds only what was placed since the previous one, so the textured borders are gone
    // here and the empty queue below speaks for the bare ones. The reference taken above must not
    // be used past this point.
    EXPECT_NE(Load("Bare.kvs").find("Borders \"Bare\" have no texture size: nothing is drawn\n"), std::string::npos);
    Step();
    EXPECT_EQ(Find<BordersBehaviour>("Bare")->GetTileHeight(), 0.0f);
    EXPECT_TRUE(myQueued.empty());
}

TEST_F(SceneryTest, TheSkyFollowsTheCameraAndChangesByHeight)
{
    // The three sheets have different aspects on purpose. The first gives 4000 x 32 / 64 = 2000 in
    // height; using their own, the second would be 4000 high and the night 8000.
    WriteSheet("Day1.tga", 64, 32);
    WriteSheet("Day2.tga", 32, 32);
    WriteSheet("Night.tga", 16, 32);
    PlaceSky("Sheets/Day1.tga", "Sheets/Day2.tga", "Sheets/Night.tga");
    Load();
    const SkyBehaviour& sky = *Find<SkyBehaviour>("Sky");
    // The first day sky's aspect sizes all three.
    for (const Orv::Sprite3DInstanceData* sprite : {&sky.GetDay1Sprite(), &sky.GetDay2Sprite(), &sky.GetNightSprite()})
    {
        EXPECT_EQ(sprite->mySize, Orv::Vector2<float>(4000.0f, 2000.0f));
    }
    // The load frame renders before any update: no sky yet.
    GameServices::mySceneHandler->Render();
    EXPECT_TRUE(Drawer()->my3DQueue.empty());
    EXPECT_EQ(sky.GetCurrentSprite(), nullptr);

    const std::pair<float, const Orv::Sprite3DInstanceData*> rows[] = {
        {0.0f, &sky.GetDay1Sprite()},       {-10000.0f, &sky.GetDay1Sprite()}, {-10000.5f, &sky.GetNightSprite()},
        {-20000.0f, &sky.GetNightSprite()}, {-20000.5f, &sky.GetDay2Sprite()}, {5.0f, &sky.GetDay1Sprite()}};
    // Both limits are strict: exactly -10000 is still the first day and exactly -20000 still
    // night. The last row jumps from the second day straight back to the first, so the choice
    // depends on the present height and not on the order in which the heights were passed.
    for (const auto& [cameraY, expected] : rows)
    {
        SCOPED_TRACE(cameraY);
        MoveCamera(70.0f, cameraY);
        Step();
        EXPECT_EQ(sky.GetCurrentSprite(), expected);
        EXPECT_EQ(CountQueued({expected}), 1);
        // Together with the count above this shows that the other two pictures are not queued
        // underneath.
        EXPECT_EQ(myQueued.size(), 1u);
        EXPECT_EQ(expected->myTransform.GetTranslation(), Orv::Vector3<float>(70.0f, cameraY, 900.0f));
        EXPECT_EQ(sky.GetSceneObject()->translation, Orv::Vector3<float>(70.0f, cameraY, -2125.0f));
    }
}

TEST_F(SceneryTest, ASkyWithoutItsFirstPictureKeepsTheSizesOfItsProperties)
{
    WriteSheet("Night.tga", 16, 32);
    // The night limit of 10 lies above the camera's height of 0, so the night picture is chosen at
    // the first update. Without the first day's texture there is no aspect to apply Width with,
    // and 300 x 200 remains.
    Place("Sky", "Sky", 0.0f, 0.0f,
          {SpriteProp("NightSprite", "Sheets/Night.tga", 300.0f, 200.0f), FloatProp("Width", 4000.0f),
           FloatProp("NightTransitionY", 10.0f), FloatProp("Day2TransitionY", -20000.0f)});
    EXPECT_NE(Load().find("Sky \"Sky\" has no texture size for \"Day1Sprite\": the sprite sizes stay\n"),
              std::string::npos);
    Step();
    const SkyBehaviour& sky = *Find<SkyBehaviour>("Sky");
    EXPECT_EQ(sky.GetCurrentSprite(), &sky.GetNightSprite());
    EXPECT_EQ(sky.GetNightSprite().mySize, Orv::Vector2<float>(300.0f, 200.0f));
    EXPECT_EQ(CountQueued({&sky.GetNightSprite()}), 1);
}

TEST_F(SceneryTest, RainFillsItsGridAndFadesInsideItsBand)
{
    myFolder.Write("Drops.kvp", R"({"count": 3, "loop": true, "Lifetime": {"min": 1.0}})");
    WriteSheet("Rain.tga", 128, 64);
    PlaceRain(1000.0f, 2.0f, 3.0f);
    Place("Particle", "Drops", 0.0f, 0.0f,
          {{"ParticleName", "StringId", "\"Drops\""}, {"isRainParticle", "Bool", "true"}});
    // The same effect without the rain flag: it must stay out of the rain list and keep its own
    // alpha during the fade.
    Place("Particle", "Sparks", 0.0f, 0.0f,
          {{"ParticleName", "StringId", "\"Drops\""}, {"isRainParticle", "Bool", "false"}});
    Load();
    const RainForeground& rain = *Find<RainForeground>("Rain");
    // Rows go down and columns right from the object, a tile apart.
    const Orv::Vector3<float> places[] = {{0, 1000, 0},  {200, 1000, 0}, {0, 900, 0},
                                          {200, 900, 0}, {0, 800, 0},    {200, 800, 0}};
    ASSERT_EQ(rain.GetTiles().size(), 6u);
    // Tiles are stored row by row, so index 3 is row 1, column 1: x = 1 x 200 and y = 1000 - 1 x
    // 100.
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(rain.GetTiles()[i].myTransform.GetTranslation(), places[i]);
        EXPECT_EQ(rain.GetTiles()[i].myColor, Orv::Color(0.5f, 0.6f, 0.7f, 0.8f));
    }
    // From the bottom of the last row (750) to one tile above the first row's top (1050 + 100).
    EXPECT_EQ(rain.GetTintSprite().myTransform.GetTranslation(), Orv::Vector3<float>(0.0f, 950.0f, -0.9f));
    // The height is 1150 - 750 = 400 and the centre (1150 + 750) / 2 = 950. The width of 10000
    // does not come from the grid, whose two columns cover just 400.
    EXPECT_EQ(rain.GetTintSprite().mySize, Orv::Vector2<float>(10000.0f, 400.0f));
    EXPECT_FALSE(rain.GetTintSprite().myIsHidden);
    ASSERT_EQ(gRainEmitters.size(), 1u);
    EXPECT_EQ(gRainEmitters[0], &Find<ParticleLoader>("Drops")->GetEmitter());

    // Only strictly inside (18250, 28400) turns the rain on, only strictly outside off. It counts as inside
    // before its first update.
    EXPECT_FALSE(rain.IsOutsideBand());
    const std::pair<float, bool> band[] = {{0.0f, true},      {18250.0f, true}, {18251.0f, false}, {28399.0f, false},
                                           {28400.0f, false}, {28401.0f, true}, {28400.0f, true},  {28399.0f, false}};
    // The order of the rows matters, because on a limit the state is kept. 28400 comes twice:
    // after 28399 the rain stays on, after 28401 it stays off. The last row leaves the camera
    // inside, which the fade below relies on.
    for (const auto& [cameraY, outside] : band)
    {
        MoveCamera(0.0f, cameraY);
        Step();
        EXPECT_EQ(rain.IsOutsideBand(), outside) << cameraY;
    }

    // The fade: alpha + (target - alpha) x dt, on the scaled clock, into tiles, tint and rain emitters.
    const Orv::ParticleEmitter& drops = Find<ParticleLoader>("Drops")->GetEmitter();
    const Orv::ParticleEmitter& sparks = Find<ParticleLoader>("Sparks")->GetEmitter();
    // The steps above have already moved the alpha, so the present value is taken as the starting
    // point for the sums that follow.
    const float before = rain.GetRainAlpha();
    GameServices::ourTestClock.myDeltaTime = 0.0f;
    Step();
    // With a time step of 0 the formula adds nothing, so the comparison can be exact.
    EXPECT_EQ(rain.GetRainAlpha(), before);
    GameServices::ourTestClock.myDeltaTime = 0.1f;
    Step();
    // Inside the band the target is 1: an alpha of 0.2 would become 0.2 + 0.8 x 0.1 = 0.28.
    const float inside = before + (1.0f - before) * 0.1f;
    EXPECT_FLOAT_EQ(rain.GetRainAlpha(), inside);
    for (const Orv::Sprite3DInstanceData& tile : rain.GetTiles())
    {
        // The fade replaces the tile's authored alpha of 0.8, whereas the full-screen tint below
        // multiplies its authored 0.5 by the fade.
        EXPECT_FLOAT_EQ(tile.myColor.a, inside);
    }
    EXPECT_FLOAT_EQ(rain.GetTintSprite().myColor.a, 0.5f * inside);
    EXPECT_FLOAT_EQ(drops.myAlpha, inside);
    EXPECT_EQ(sparks.myAlpha, 1.0f);
    MoveCamera(0.0f, 0.0f);
    Step();
    // The target is now 0, so a tenth is lost: 0.28 would become 0.252. One step is enough to see
    // it, which means the band is tested before the fade in the same update.
    EXPECT_FLOAT_EQ(rain.GetRainAlpha(), inside - inside * 0.1f);
    // With the art hidden nothing fades, the emitters included.
    GameServices::myRenderMode = 0;
    // The camera is still outside the band, so the alpha would drop further if the update did not
    // stop for the hidden art.
    Step();
    EXPECT_FLOAT_EQ(rain.GetRainAlpha(), inside - inside * 0.1f);
    EXPECT_FLOAT_EQ(drops.myAlpha, inside - inside * 0.1f);
}

TEST_F(SceneryTest, RainWithoutAGridShowsNothingButStillFadesTheRainEmitters)
{
    WriteSheet("Rain.tga", 128, 64);
    myFolder.Write("Drops.kvp", R"({"count": 3, "loop": true, "Lifetime": {"min": 1.0}})");
    // The second grid has a negative column count with a valid row count; it has to be treated as
    // empty and not turned into a huge tile count.
    for (const Orv::Vector2<float> grid : {Orv::Vector2<float>(0.0f, 0.0f), Orv::Vector2<float>(-2.0f, 3.0f)})
    {
        PlaceRain(1000.0f, grid.x, grid.y);
        Place("Particle", "Drops", 0.0f, 0.0f,
              {{"ParticleName", "StringId", "\"Drops\""}, {"isRainParticle", "Bool", "true"}});
        // Destroys the previous scene before the list is emptied, so the second round starts
        // without objects or list entries of the first.
        GameServices::mySceneHandler.reset();
        gRainEmitters.clear();
        Load();
        const RainForeground& rain = *Find<RainForeground>("Rain");
        EXPECT_TRUE(rain.GetTiles().empty());
        EXPECT_TRUE(rain.GetTintSprite().myIsHidden);
        // 20000 lies inside the band, so the alpha rises during the four steps even though there
        // is nothing of the rain itself to draw.
        MoveCamera(0.0f, 20000.0f);
        Step(4);
        EXPECT_GT(rain.GetRainAlpha(), 0.0f);
        EXPECT_EQ(Find<ParticleLoader>("Drops")->GetEmitter().myAlpha, rain.GetRainAlpha());
    }
    // A fractional count takes one more: 2.5 columns are three.
    PlaceRain(1000.0f, 2.5f, 2.0f);
    Load("Fraction.kvs");
    // Three columns by two rows make 6; cutting 2.5 down to 2 would give 4.
    EXPECT_EQ(Find<RainForeground>("Rain")->GetTiles().size(), 6u);
}

TEST_F(SceneryTest, SceneParticlesPlayWhereTheyArePlacedAndFailSoftly)
{
    myFolder.Write("Drops.kvp", R"({"count": 3, "loop": true, "Lifetime": {"min": 1.0}})");
    Place("Particle", "Drops", 40.0f, -60.0f,
          {{"ParticleName", "StringId", "\"Drops\""}, {"isRainParticle", "Bool", "true"}});
    Load();
    const ParticleLoader& drops = *Find<ParticleLoader>("Drops");
    // Playing is expected straight after the load, without a step.
    EXPECT_TRUE(drops.GetEmitter().myPlaying);
    EXPECT_EQ(drops.GetEmitter().myPosition, Orv::Vector3<float>(40.0f, -60.0f, 0.0f));
    ASSERT_EQ(gRainEmitters.size(), 1u);
    EXPECT_EQ(gRainEmitters[0], &drops.GetEmitter());

    // A load that is not a scene change still takes the destroyed emitters out of the rain list.
    testing::internal::CaptureStdout();
    // Called on the scene handler directly, so the output is captured here; googletest allows one
    // stdout capture at a time, so it ends before the next load. The emitter reference above is
    // dead after this call.
    GameServices::mySceneHandler->LoadScene("Empty.kvs");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(gRainEmitters.empty());

    // A missing name is reported, and the placeholder that stands in never plays; the scene goes on.
    Place("Particle", "Nameless", 0.0f, 0.0f, {{"isRainParticle", "Bool", "false"}});
    const std::string printed = Load("Nameless.kvs");
    EXPECT_NE(printed.find("Failed to find property \"ParticleName\" of \"Nameless\""), std::string::npos);
    EXPECT_NE(printed.find("Failed to load particle emitter .kvp: the file is missing\n"), std::string::npos);
    ASSERT_NE(Find<ParticleLoader>("Nameless"), nullptr);
    Step(3);
    EXPECT_FALSE(Find<ParticleLoader>("Nameless")->GetEmitter().myPlaying);
}

TEST_F(SceneryTest, AnOldPlatformCrumblesOnceWhenThePlayerTouchesIt)
{
    myFolder.Write("PlatformDust.kvp", R"({"count": 3, "Lifetime": {"min": 1.0}})");
    myFolder.Write("PlatformRockParticle.kvp", R"({"count": 3, "Lifetime": {"min": 1.0}})");
    const std::vector<Prop> platform = {{"RockSpawnYOffset", "Float3", "[10, -20, 5]"},
                                        PairProp("TriggerSize", 200.0f, 50.0f)};
    Place("OldPlatformJuice", "Platform", 0.0f, 100.0f, platform);
    // Stands at the same place as the other platform, so the player's touch below would set it off
    // too if a size of 0 counted as a box.
    Place("OldPlatformJuice", "Sizeless", 0.0f, 100.0f,
          {{"RockSpawnYOffset", "Float3", "[0, 0, 0]"}, PairProp("TriggerSize", 0.0f, 0.0f)});
    PlacePlayer(0.0f, -1000.0f);
    Load();
    // Has to exist before the trigger fires, since the shake is checked on it. The fixed seed
    // keeps the shake the same from run to run.
    CameraController controller;
    controller.SetRandomSeed(7);
    const OldPlatformJuice& juice = *Find<OldPlatformJuice>("Platform");
    EXPECT_EQ(juice.GetDustEmitter().myPosition, Orv::Vector3<float>(0.0f, 100.0f, 0.0f));
    // The offset is added to the object's place: 0 + 10, 100 - 20 and 0 + 5. The dust stays at the
    // place itself.
    EXPECT_EQ(juice.GetRockEmitter().myPosition, Orv::Vector3<float>(10.0f, 80.0f, 5.0f));
    EXPECT_EQ(juice.GetCollider().GetLayer(), NO_COLLISION_LAYER);

    // A box of another layer does not set it off.
    LooseBox flyer(2, {50.0f, 50.0f}, 0.0f, 100.0f);
    Step();
    EXPECT_FALSE(juice.HasTriggered());
    EXPECT_FALSE(juice.GetDustEmitter().myPlaying);

    // 50 to the side and 10 up from the platform, within half the trigger size of 100 and 25.
    Player().MoveTo(50.0f, 110.0f);
    Step();
    EXPECT_TRUE(juice.HasTriggered());
    EXPECT_TRUE(juice.GetDustEmitter().myPlaying);
    EXPECT_TRUE(juice.GetRockEmitter().myPlaying);
    EXPECT_TRUE(controller.IsShaking());
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_ROCKS_FALLING), 1);
    // A trigger of no size never fires.
    EXPECT_FALSE(Find<OldPlatformJuice>("Sizeless")->HasTriggered());

    // The step in between lets an update see the player gone. Coming back is then a new touch, and
    // the total of 1 shows that the trigger stays spent.
    Player().MoveTo(0.0f, -1000.0f);
    Step();
    Player().MoveTo(0.0f, 100.0f);
    Step();
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_ROCKS_FALLING), 1);
}

TEST_F(SceneryTest, AnOldPlatformWithoutItsEffectsStillStartsAndFires)
{
    Place("OldPlatformJuice", "Platform", 0.0f, 100.0f,
          {{"RockSpawnYOffset", "Float3", "[10, -20, 5]"}, PairProp("TriggerSize", 200.0f, 50.0f)});
    // The player stands on the platform from the start, so the trigger has to fire on an overlap
    // that was there at load and not only on one that begins later.
    PlacePlayer(0.0f, 100.0f);
    const std::string printed = Load();
    EXPECT_NE(printed.find("Failed to load particle emitter PlatformDust.kvp: the file is missing\n"),
              std::string::npos);
    EXPECT_NE(printed.find("Failed to load particle emitter PlatformRockParticle.kvp: the file is missing\n"),
              std::string::npos);
    ASSERT_NE(Find<OldPlatformJuice>("Platform"), nullptr);
    // No camera controller: the shake is left out.
    ASSERT_EQ(gCurrentCameraController, nullptr);
    Step(2);
    EXPECT_TRUE(Find<OldPlatformJuice>("Platform")->HasTriggered());
    // The trigger has fired, but the emitter that stands in for the missing file does not play.
    // The sound does not depend on the effects, and two steps in contact still give it once.
    EXPECT_FALSE(Find<OldPlatformJuice>("Platform")->GetDustEmitter().myPlaying);
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_ROCKS_FALLING), 1);
}
} // namespace
