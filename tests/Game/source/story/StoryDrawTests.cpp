// What the story puts on screen, on a windowless engine with a real device: the dialogue box with its wrapped
// text over a drawn NPC, the NPC's clips and height tint, the second knight's hit clip, the prince's visibility
// and the props' current picture. A 64-pixel sprite sheet of 16-pixel cells stands in for the NPC art.
#include "StoryTestSupport.h"

#include "Canvas.h"
#include "ColliderObjectGateAndPrince.h"
#include "GameWorld.h"
#include "GraphicsSuite.h"
#include "Knight.h"
#include "YLevelColors.h"
#include "tempPrince.h"

#include "support/GraphicsTestEngine.h"
#include "vesk/UI/UIDraw.h"
#include "vesk/UI/UIElement.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/graphics/Camera.h"

#include <cstdint>
#include <set>

using namespace StoryTest;
using Orv::Test::GraphicsTestEngine;

namespace
{
constexpr int SHEET_SIZE = 64;
constexpr int CELL_SIZE = 16;

// An opaque white uncompressed 32-bit Targa image.
std::string WhiteTarga(int aSize)
{
    std::string image(18, '\0');
    image[2] = 2;
    image[12] = static_cast<char>(aSize & 0xff);
    image[13] = static_cast<char>(aSize >> 8);
    image[14] = static_cast<char>(aSize & 0xff);
    image[15] = static_cast<char>(aSize >> 8);
    image[16] = 32;
    image[17] = 8;
    image.append(static_cast<size_t>(aSize) * static_cast<size_t>(aSize) * 4, static_cast<char>(0xff));
    return image;
}

// The cell of a 4 x 4 sheet that a UV rectangle shows, counted from 0.
int CellOf(const Orv::Vector4f& aUV)
{
    return static_cast<int>(aUV.y * 4.0f + 0.5f) * 4 + static_cast<int>(aUV.x * 4.0f + 0.5f);
}

class StoryDrawTest : public GraphicsSuite<StoryFixture>
{
protected:
    void SetUp() override
    {
        GraphicsSuite::SetUp();
        // The engine's own assets hold the default font.
        Orv::SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", myFolder.GetPath().string(),
                                         ORV_GENERATED_DIR "/cooked");
        myFolder.Write("Sheet.tga", WhiteTarga(SHEET_SIZE));
        myNpcSheet = "Sheet.tga";
        myNpcCellSize = CELL_SIZE;
        myFolder.Write("DialogueCanvas.canvas", ReadFixture("DialogueCanvasDrawn.canvas"));
        LoadCanvases();
        // World units are screen pixels, the origin at the screen centre.
        GameServices::myCamera = std::make_unique<Orv::Camera>();
        GameServices::myCamera->SetOrthographicProjection(-160.0f, 160.0f, -120.0f, 120.0f, 1.0f, 1000.0f);
        GameServices::myCamera->GetTransform().SetTranslation({0.0f, 0.0f, -500.0f});
    }

    void TearDown() override
    {
        Orv::ClearUITextureCache();
        StoryFixture::TearDown();
    }

    Orv::SpriteDrawer& Drawer() const { return Orv::Engine::GetInstance()->GetGraphicsEngine()->GetSpriteDrawer(); }

    // The behaviours' render pass alone; the 3D queue is read, then emptied.
    std::vector<Orv::SpriteQueueEntry> RenderWorld()
    {
        GameServices::mySceneHandler->Render();
        std::vector<Orv::SpriteQueueEntry> queued = Drawer().my3DQueue;
        Drawer().my3DQueue.clear();
        return queued;
    }

    static bool Queues(const std::vector<Orv::SpriteQueueEntry>& aQueue, const Orv::Sprite3DInstanceData* aInstance)
    {
        for (const Orv::SpriteQueueEntry& entry : aQueue)
        {
            if (entry.my3DInstances == aInstance)
            {
                return true;
            }
        }
        return false;
    }

    // A whole frame as the game draws it, read back.
    std::vector<uint8_t> DrawFrame()
    {
        GraphicsTestEngine::BeginFrame();
        GameWorld world;
        world.Render();
        return GraphicsTestEngine::ReadFrame();
    }
};
} // namespace

TEST_F(StoryDrawTest, TheDialogueBoxShowsEveryWrappedLineOverTheTalkingNpcAndFadesAway)
{
    const std::string line(60, 'x');
    WriteNpcs(R"({"Npcs":[{"NpcID":"Talker","textCharTime":0.01,"dialoguePauseTime":5.0,"dialogues":[")" + line +
              R"("],"idleAnimation":{"animationIndexes":[1,2]},"talkAnimation":{"animationIndexes":[3,4]}}]})");
    PlaceNpc(1, "Talker", 0.0f, 60.0f, 200.0f);
    Place(0, "Player", "Player", 0.0f, 0.0f);
    Load();
    NpcBehaviour* npc = NpcBehaviour::FindNpc("Talker");
    ASSERT_NE(npc, nullptr);
    ASSERT_FALSE(npc->HasNoAnimation());

    // Idle before the player comes near: cells 0 and 1.
    RenderWorld();
    EXPECT_LT(CellOf(npc->GetSpriteInstance()->myUVRect), 2);
    // One character a frame; the sixty-first frame ends the line.
    QuietStep(60);
    RenderWorld();
    EXPECT_EQ(npc->GetShownText(), line);
    EXPECT_GE(CellOf(npc->GetSpriteInstance()->myUVRect), 2);
    EXPECT_LT(CellOf(npc->GetSpriteInstance()->myUVRect), 4);
    QuietStep();
    EXPECT_EQ(npc->GetDialogueState(), DialogueState::Pausing);
    RenderWorld();
    EXPECT_LT(CellOf(npc->GetSpriteInstance()->myUVRect), 2);

    // The canvas draws all sixty characters, on more than one line: none is cut off by the box.
    Canvas::RenderAll();
    const Orv::UIText* text = gDialogueCanvas->GetText("Text");
    const Orv::UIImage* background = gDialogueCanvas->GetImage("TextBackground");
    const Orv::UIImage* arrow = gDialogueCanvas->GetImage("TextArrow");
    int glyphs = 0;
    std::set<float> rows;
    for (const Orv::SpriteQueueEntry& entry : Drawer().my2DQueue)
    {
        if (entry.mySharedData != &background->mySpriteSharedData && entry.mySharedData != &arrow->mySpriteSharedData)
        {
            ++glyphs;
            rows.insert(entry.my2DInstances->myPosition.y);
        }
    }
    Drawer().my2DQueue.clear();
    EXPECT_EQ(glyphs, 60);
    EXPECT_GE(rows.size(), 2u);
    EXPECT_STREQ(text->myText, line.c_str());

    // Through the pause the box comes up to full: the background shows (0.2, 0.4, 1) over black, and the NPC
    // (white) above it.
    QuietStep(150);
    ASSERT_GT(text->myTint.a, 0.99f);
    std::vector<uint8_t> frame = DrawFrame();
    const auto box = GraphicsTestEngine::PixelFromBottom(frame, 240, 50);
    EXPECT_NEAR(box[0], 51, 8);
    EXPECT_NEAR(box[1], 102, 8);
    EXPECT_GT(box[2], 240);
    const auto figure = GraphicsTestEngine::PixelFromBottom(frame, 160, 180);
    EXPECT_GT(figure[0], 240);
    EXPECT_GT(figure[1], 240);
    EXPECT_GT(figure[2], 240);

    // The player walks off: the line ends at once, the box fades out and is let go, leaving the black
    // background as it was.
    GetPlayer()->MoveTo(0.0f, -2000.0f);
    QuietStep(100);
    EXPECT_EQ(gActiveNpcIndex, -1);
    frame = DrawFrame();
    const auto gone = GraphicsTestEngine::PixelFromBottom(frame, 240, 50);
    EXPECT_EQ(gone[0], 0);
    EXPECT_EQ(gone[1], 0);
    EXPECT_EQ(gone[2], 0);
    EXPECT_GT(GraphicsTestEngine::PixelFromBottom(frame, 160, 180)[0], 240);
}

TEST_F(StoryDrawTest, TheHitClipThePrinceAndThePropsDrawWhatTheirStateSays)
{
    WriteNpcs(R"({"Npcs":[{"NpcID":"NpcKnight","idleAnimation":{"animationIndexes":[1,2]},
        "talkAnimation":{"animationIndexes":[3,4]}},{"NpcID":"NpcShitKnight",
        "idleAnimation":{"animationIndexes":[1]},"talkAnimation":{"animationIndexes":[3]}}]})");
    Place(0, "Player", "Player", 0.0f, 0.0f);
    Place(1, "Pad", "Knight2ScriptedEvent", 0.0f, 0.0f, {{"SpriteKnight", Sprite(100.0f, 100.0f)}});
    PlaceNpc(2, "NpcKnight", 100.0f, 0.0f, 10.0f);
    Place(3, "Trigger", "ColliderObjectGateAndPrince", 5000.0f, 0.0f, {{"SpriteObject", Sprite(100.0f, 100.0f)}});
    Place(4, "Prince", "tempObjectPrince", 1700.0f, 0.0f, {{"SpritePrince", Sprite(256.0f, 256.0f, "Sheet.tga")}});
    PlaceNpc(5, "NpcShitKnight", 302.0f, 0.0f, 10.0f, true);
    Place(6, "Knight", "Knight1ScriptedEvent", 3000.0f, 0.0f,
          {{"SpriteWithSword", Sprite(100.0f, 100.0f, "Sheet.tga")},
           {"SpriteWithoutSword", Sprite(100.0f, 100.0f, "Sprites/T_White.png")}});
    // Characters black at -100 and white at 100: the NPCs at 0 are tinted half grey.
    GameServices::myYLevelColors = std::make_unique<YLevelColors>(myFolder.Write("Grey.json", R"({"Colors":{
        "Character":[{"YLevel":-100.0,"Color":[0.0,0.0,0.0,1.0]},{"YLevel":100.0,"Color":[1.0,1.0,1.0,1.0]}]}})"));
    Load();
    NpcBehaviour* knight = NpcBehaviour::FindNpc("NpcKnight");
    ASSERT_NE(knight, nullptr);
    RenderWorld();
    EXPECT_EQ(knight->GetSpriteInstance()->myColor, Orv::Color(0.5f, 0.5f, 0.5f, 1.0f));

    // One frame on the pad, then off it: "Hit" shows cells 4 to 7 at 8 frames a second, then "Idle" again.
    QuietStep();
    GetPlayer()->MoveTo(-1000.0f, 0.0f);
    std::vector<int> cells;
    int frames = 0;
    while (knight->HasScriptedAnimation() && frames++ < 100)
    {
        RenderWorld();
        const int cell = CellOf(knight->GetSpriteInstance()->myUVRect);
        if (cells.empty() || cells.back() != cell)
        {
            cells.push_back(cell);
        }
        QuietStep();
    }
    EXPECT_EQ(cells, (std::vector<int>{4, 5, 6, 7}));
    RenderWorld();
    EXPECT_LT(CellOf(knight->GetSpriteInstance()->myUVRect), 2);

    // The props draw their current picture.
    Knight* prop = Find<Knight>();
    EXPECT_TRUE(Queues(RenderWorld(), prop->GetCurrentSprite()));
    GetPlayer()->MoveTo(3000.0f, 0.0f);
    QuietStep();
    ASSERT_TRUE(prop->HasSwapped());
    const std::vector<Orv::SpriteQueueEntry> swapped = RenderWorld();
    EXPECT_TRUE(Queues(swapped, prop->GetCurrentSprite()));
    for (const Orv::SpriteQueueEntry& entry : swapped)
    {
        if (entry.my3DInstances == prop->GetCurrentSprite())
        {
            EXPECT_NE(entry.mySharedData->myColorTexture, nullptr);
        }
    }

    // The prince: unseen right of 1650, seen while he walks, gone once arrived, when the knight shows instead.
    tempPrince* prince = Find<tempPrince>();
    NpcBehaviour* last = NpcBehaviour::FindNpc("NpcShitKnight");
    const Orv::Sprite3DInstanceData* princeSprite = &prince->GetSpriteInstance();
    EXPECT_FALSE(Queues(RenderWorld(), princeSprite));
    EXPECT_FALSE(Queues(RenderWorld(), last->GetSpriteInstance()));
    GetPlayer()->MoveTo(5000.0f, 0.0f);
    QuietStep();
    GetPlayer()->MoveTo(0.0f, 0.0f);
    QuietStep(151);
    std::vector<float> seenAt;
    frames = 0;
    while (!prince->IsDone() && frames++ < 1000)
    {
        if (Queues(RenderWorld(), princeSprite))
        {
            seenAt.push_back(princeSprite->myTransform.GetTranslation().x);
        }
        QuietStep();
    }
    ASSERT_FALSE(seenAt.empty());
    EXPECT_EQ(seenAt.front(), 1645.0f);
    EXPECT_EQ(seenAt.back(), 300.0f);
    const std::vector<Orv::SpriteQueueEntry> arrived = RenderWorld();
    EXPECT_FALSE(Queues(arrived, princeSprite));
    EXPECT_TRUE(Queues(arrived, last->GetSpriteInstance()));
}
