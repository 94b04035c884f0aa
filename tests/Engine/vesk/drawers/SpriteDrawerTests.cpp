// The sprite drawer on a started engine: batch splits, queue runs and order, the world queue's depth offset, the
// failure paths, and pixels read back from the frame.
#include "vesk/drawers/SpriteDrawer.h"

#include "vesk/engine/Engine.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/SpriteShader.h"
#include "vesk/loaders/Texture.h"
#include "vesk/loaders/TextureManager.h"

#include "D3D11/D3D11TestSeams.h"
#include "support/AssertCapture.h"
#include "support/GraphicsTestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
using namespace Orv;
using Orv::Test::Drawer;
using Orv::Test::GraphicsTestEngine;
using Orv::Test::InstancedDrawCounts;

auto* const gEngine = testing::AddGlobalTestEnvironment(new GraphicsTestEngine());

// Makes aTexture a 1 x 1 R8G8B8A8 texture of aTexel (bytes R, G, B, A from the lowest) with aBindFlags.
void MakeOneTexelTexture(UINT aBindFlags, uint32_t aTexel, Texture& aTexture)
{
    D3D11_TEXTURE2D_DESC desc = {1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, aBindFlags, 0, 0};
    const D3D11_SUBRESOURCE_DATA data = {&aTexel, 4, 4};
    ID3D11Texture2D* texture2D = nullptr;
    ASSERT_EQ(DX11::Device->CreateTexture2D(&desc, &data, &texture2D), S_OK);
    ID3D11ShaderResourceView* view = nullptr;
    ASSERT_EQ(DX11::Device->CreateShaderResourceView(texture2D, nullptr, &view), S_OK);
    aTexture.SetShaderResourceView(view);
    view->Release();
    texture2D->Release();
}

class SpriteDrawerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Drawer().IsLoaded());
        // Pictures kept of frames drawn the same way would stand for the draws these tests count; the tests of
        // that rule turn it on.
        Orv::SpriteDrawerTest::SetKeepsPictures(false);
        GraphicsTestEngine::BeginFrame();
        D3D11Test::ClearDraws();
        D3D11Test::ResetFailures();
        myDrawCallsBefore = GetDrawCallCounter();
    }
    void TearDown() override
    {
        Drawer().my2DQueue.clear();
        Drawer().my3DQueue.clear();
        Orv::SpriteDrawerTest::SetKeepsPictures(true);
    }
    uint32_t DrawCallsSinceSetUp() const { return GetDrawCallCounter() - myDrawCallsBefore; }

    uint32_t myDrawCallsBefore = 0;
};

TEST_F(SpriteDrawerTest, BatchesSplitEvery1024VisibleInstances)
{
    struct Case
    {
        size_t visible, hidden;
        std::vector<UINT> draws;
    };
    const std::vector<Case> cases = {
        {1500, 0, {1024, 476}}, {1024, 0, {1024}},  {2048, 0, {1024, 1024}},
        {1023, 0, {1023}},      {1020, 10, {1020}}, {0, 0, {0}},
    };
    SpriteSharedData shared;
    for (const Case& c : cases)
    {
        std::vector<Sprite2DInstanceData> instances(c.visible + c.hidden);
        for (size_t i = 0; i < c.hidden; ++i)
        {
            instances[i * 2].myIsHidden = true;
        }
        D3D11Test::ClearDraws();
        const uint32_t before = GetDrawCallCounter();
        {
            SpriteBatchScope scope;
            Drawer().BeginBatch(scope, shared);
            scope.Draw(instances.data(), instances.size());
        }
        EXPECT_EQ(InstancedDrawCounts(), c.draws) << c.visible << " / " << c.hidden;
        EXPECT_EQ(GetDrawCallCounter() - before, c.draws.size());
    }
}

TEST_F(SpriteDrawerTest, QueueRunsShareABatchOnlyForTheSameSharedRecord)
{
    SpriteSharedData a, b, equalToA;
    Sprite2DInstanceData order0, order1, order2;
    order1.mySortOrder = 1;
    order2.mySortOrder = 2;
    std::vector<Sprite2DInstanceData> many(2000);
    Sprite3DInstanceData world;
    struct Case
    {
        const char* name;
        std::vector<SpriteQueueEntry> queue;
        std::vector<UINT> draws;
    };
    std::vector<Case> cases = {
        {"same record, adjacent", {{&a, &order0, 1}, {&a, &order1, 1}}, {2}},
        {"equal contents, two records", {{&a, &order0, 1}, {&equalToA, &order1, 1}}, {1, 1}},
        {"A B A by sort order", {{&a, &order0, 1}, {&a, &order2, 1}, {&b, &order1, 1}}, {1, 1, 1}},
        {"no shared data or no instances", {{nullptr, &order0, 1}, {&a, nullptr, 1}}, {}},
        {"a count of 0", {{&a, &order0, 0}}, {0}},
    };
    std::vector<SpriteQueueEntry> singles;
    for (Sprite2DInstanceData& instance : many)
    {
        singles.emplace_back(&a, &instance, 1);
    }
    cases.push_back({"2000 single entries", singles, {1024, 976}});

    for (const Case& c : cases)
    {
        D3D11Test::ClearDraws();
        const uint64_t maps = D3D11Test::GetCallCount(D3D11Test::Call::Map);
        Drawer().my2DQueue = c.queue;
        Drawer().DrawQueued2D();
        EXPECT_EQ(InstancedDrawCounts(), c.draws) << c.name;
        EXPECT_TRUE(Drawer().my2DQueue.empty());
        if (c.draws.empty())
        {
            EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::Map), maps) << c.name;
        }
    }
    // The world queue batches the same way.
    D3D11Test::ClearDraws();
    Drawer().my3DQueue = {{&a, &world, 1}, {&a, &world, 1}, {&b, &world, 1}};
    Drawer().DrawQueued3D();
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{2, 1}));
}

TEST_F(SpriteDrawerTest, WorldQueueOffsetsDepthBySortedPlaceAndRestoresItExactly)
{
    SpriteSharedData shared[4];
    Sprite3DInstanceData instances[4];
    const float z[4] = {0.4f, 0.3f, 0.2f, 0.1f};
    for (int i = 0; i < 4; ++i)
    {
        instances[i].myTransform.SetTranslation({0.f, 0.f, z[i]});
        Drawer().my3DQueue.emplace_back(&shared[i], &instances[i], 1);
    }
    Drawer().DrawQueued3D();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(std::memcmp(&instances[i].myTransform[14], &z[i], sizeof(float)), 0) << i;
    }
    // The last batch holds z 0.1 at sorted place 3.
    const auto& draws = D3D11Test::GetDraws();
    ASSERT_FALSE(draws.empty());
    const std::vector<uint8_t> bytes = D3D11Test::ReadBuffer(draws.back().myVertexBuffers[1]);
    ASSERT_GE(bytes.size(), sizeof(SpriteInstanceBufferData));
    SpriteInstanceBufferData record;
    std::memcpy(&record, bytes.data(), sizeof(record));
    EXPECT_FLOAT_EQ(record.myTransform[3].z, 0.1f + 0.03f);
}

TEST_F(SpriteDrawerTest, NestedBatchAndFailedMapDropInstancesSafely)
{
    SpriteSharedData shared;
    Sprite2DInstanceData instance;
    {
        Orv::Test::ScopedAssertCapture capture;
        SpriteBatchScope outer;
        Drawer().BeginBatch(outer, shared);
        SpriteBatchScope inner;
        Drawer().BeginBatch(inner, shared);
        EXPECT_TRUE(capture.Contains("!myIsInBatch"));
        EXPECT_FALSE(inner.IsOpen());
        inner.Draw(instance);
        outer.Draw(instance);
    }
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1}));

    // The instance buffer is mapped for the first instance a batch keeps, after the maps its opening makes: a
    // batch that keeps none (here a hidden one) maps nothing more and still makes its one empty draw.
    D3D11Test::ClearDraws();
    uint64_t mapsBefore = D3D11Test::GetCallCount(D3D11Test::Call::Map);
    {
        SpriteBatchScope probe;
        Drawer().BeginBatch(probe, shared);
    }
    const int mapsPerOpening = static_cast<int>(D3D11Test::GetCallCount(D3D11Test::Call::Map) - mapsBefore);
    mapsBefore = D3D11Test::GetCallCount(D3D11Test::Call::Map);
    Sprite2DInstanceData hidden;
    hidden.myIsHidden = true;
    {
        SpriteBatchScope scope;
        Drawer().BeginBatch(scope, shared);
        scope.Draw(hidden);
    }
    EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::Map) - mapsBefore, static_cast<uint64_t>(mapsPerOpening));
    mapsBefore = D3D11Test::GetCallCount(D3D11Test::Call::Map);
    {
        SpriteBatchScope scope;
        Drawer().BeginBatch(scope, shared);
        scope.Draw(instance);
    }
    EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::Map) - mapsBefore, static_cast<uint64_t>(mapsPerOpening) + 1);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{0, 0, 1}));

    // A failed instance map drops what the batch is given, and its draw still counts.
    D3D11Test::ClearDraws();
    D3D11Test::FailCall(D3D11Test::Call::Map, mapsPerOpening + 1);
    const uint32_t before = GetDrawCallCounter();
    {
        SpriteBatchScope scope;
        Drawer().BeginBatch(scope, shared);
        scope.Draw(instance);
        scope.Draw(instance);
    }
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{0}));
    EXPECT_EQ(GetDrawCallCounter() - before, 1u);
}

TEST_F(SpriteDrawerTest, QueuedScreenSpritesLandInPixelsTintedAndInSortOrder)
{
    SpriteSharedData shared;
    // A tinted sprite covering x 40..80, y 20..60 from the bottom (top-left pivot at y 60).
    Sprite2DInstanceData tinted;
    tinted.myPivot = {0.f, 0.f};
    tinted.myPosition = {40.f, 60.f};
    tinted.mySize = {40.f, 40.f};
    tinted.myColor = {0.5f, 0.25f, 1.f, 1.f};
    // Three opaque sprites on one spot; the highest sort order is drawn last and shows.
    Sprite2DInstanceData stacked[3];
    const Color colors[3] = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
    const int orders[3] = {5, 1, 3};
    for (int i = 0; i < 3; ++i)
    {
        stacked[i].myPivot = {0.f, 0.f};
        stacked[i].myPosition = {200.f, 200.f};
        stacked[i].mySize = {20.f, 20.f};
        stacked[i].myColor = colors[i];
        stacked[i].mySortOrder = orders[i];
    }
    SpriteSharedData separate[3];
    Drawer().my2DQueue.emplace_back(&shared, &tinted, 1);
    for (int i = 0; i < 3; ++i)
    {
        Drawer().my2DQueue.emplace_back(&separate[i], &stacked[i], 1);
    }
    Drawer().DrawQueued2D();

    const std::vector<uint8_t> frame = GraphicsTestEngine::ReadFrame();
    ASSERT_EQ(frame.size(), size_t{GraphicsTestEngine::WIDTH} * GraphicsTestEngine::HEIGHT * 4);
    const auto inside = GraphicsTestEngine::PixelFromBottom(frame, 60, 40);
    EXPECT_NEAR(inside[0], 128, 1);
    EXPECT_NEAR(inside[1], 64, 1);
    EXPECT_NEAR(inside[2], 255, 1);
    const auto outside = GraphicsTestEngine::PixelFromBottom(frame, 30, 40);
    EXPECT_EQ(outside[0], 0);
    EXPECT_EQ(outside[2], 0);
    const auto top = GraphicsTestEngine::PixelFromBottom(frame, 210, 190);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(top[2], 0);
}

TEST_F(SpriteDrawerTest, ClearInstancesAreLeftOutOnlyWhereTheyCannotShow)
{
    SpriteShader custom;
    ASSERT_TRUE(custom.Init("shaders/instanced_sprite_shader_VS", "shaders/model_shader_vertex_color_textured_PS"));
    SpriteSharedData plain;
    SpriteSharedData customShaded;
    customShaded.myCustomShader = &custom;
    struct Case
    {
        const char* name;
        BlendState blend;
        DepthStencilState depth;
        float alpha;
        const SpriteSharedData* shared;
        bool shortcuts;
        UINT drawn; // of the three instances: alpha, 1, alpha
    };
    const Case cases[] = {
        {"alpha blend, read-only depth", BlendState::AlphaBlend, DepthStencilState::ReadOnly, 0.f, &plain, true, 1},
        {"additive, depth off", BlendState::Additive, DepthStencilState::Off, 0.f, &plain, true, 1},
        {"opaque blending writes the colour", BlendState::Disabled, DepthStencilState::ReadOnly, 0.f, &plain, true, 3},
        {"depth is written", BlendState::AlphaBlend, DepthStencilState::Write, 0.f, &plain, true, 3},
        {"alpha just above 0", BlendState::AlphaBlend, DepthStencilState::ReadOnly, 1e-6f, &plain, true, 3},
        {"a custom shader may ignore the colour", BlendState::AlphaBlend, DepthStencilState::ReadOnly, 0.f,
         &customShaded, true, 3},
        {"shortcuts off", BlendState::AlphaBlend, DepthStencilState::ReadOnly, 0.f, &plain, false, 3},
    };
    GraphicsStateStack& stack = Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack();
    for (const Case& c : cases)
    {
        Sprite2DInstanceData instances[3];
        instances[0].myColor.a = c.alpha;
        instances[2].myColor.a = c.alpha;
        Orv::SpriteDrawerTest::SetShortcuts(c.shortcuts);
        stack.Push();
        stack.SetBlendState(c.blend);
        stack.SetDepthStencilState(c.depth);
        D3D11Test::ClearDraws();
        const uint32_t before = GetDrawCallCounter();
        {
            SpriteBatchScope scope;
            Drawer().BeginBatch(scope, *c.shared);
            scope.Draw(instances, 3);
        }
        stack.Pop();
        Orv::SpriteDrawerTest::SetShortcuts(true);
        EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{c.drawn})) << c.name;
        EXPECT_EQ(GetDrawCallCounter() - before, 1u) << c.name;
    }

    // A batch of nothing but clear instances still makes its one draw, of none.
    Sprite2DInstanceData clear[2];
    clear[0].myColor.a = 0.f;
    clear[1].myColor.a = 0.f;
    stack.Push();
    stack.SetDepthStencilState(DepthStencilState::ReadOnly);
    D3D11Test::ClearDraws();
    const uint32_t before = GetDrawCallCounter();
    {
        SpriteBatchScope scope;
        Drawer().BeginBatch(scope, plain);
        scope.Draw(clear, 2);
    }
    stack.Pop();
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{0}));
    EXPECT_EQ(GetDrawCallCounter() - before, 1u);
}

class SpriteBackdropTest : public SpriteDrawerTest
{
protected:
    // One frame as the game draws it: cleared to aClear, depth aDepth (read-only unless a test says otherwise),
    // myDrawnBefore (when set) drawn in a batch of its own, then the queued sprites of the screen queue; returns
    // the frame's pixels and counts its draws.
    std::vector<uint8_t> Frame(const Color& aClear, const std::vector<SpriteQueueEntry>& aQueue,
                               BlendState aBlend = BlendState::AlphaBlend,
                               DepthStencilState aDepth = DepthStencilState::ReadOnly)
    {
        GraphicsTestEngine::BeginFrame(aClear);
        D3D11Test::ClearDraws();
        myCopies = D3D11Test::GetCallCount(D3D11Test::Call::CopyResource);
        const uint32_t before = GetDrawCallCounter();
        GraphicsStateStack& stack = Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack();
        stack.Push();
        stack.SetDepthStencilState(aDepth);
        stack.SetBlendState(aBlend);
        if (myBindsDepthBuffer)
        {
            DX11::BackBuffer->SetAsActiveTarget(DX11::BackBufferDepth);
        }
        if (myDrawnBefore)
        {
            SpriteSharedData shared;
            SpriteBatchScope scope;
            Drawer().BeginBatch(scope, shared);
            scope.Draw(*myDrawnBefore);
        }
        Drawer().my2DQueue = aQueue;
        Drawer().DrawQueued2D();
        stack.Pop();
        myDrawCalls = GetDrawCallCounter() - before;
        myCopies = D3D11Test::GetCallCount(D3D11Test::Call::CopyResource) - myCopies;
        return GraphicsTestEngine::ReadFrame();
    }

    // A sprite over the whole 320 x 240 frame and a pixel beyond each edge.
    static Sprite2DInstanceData FullScreen()
    {
        Sprite2DInstanceData sprite;
        sprite.myPosition = {160.f, 120.f};
        sprite.mySize = {322.f, 242.f};
        sprite.myColor = {0.2f, 0.4f, 0.6f, 1.f};
        return sprite;
    }

    const Sprite2DInstanceData* myDrawnBefore = nullptr;
    bool myBindsDepthBuffer = false; // the back buffer's depth buffer bound, as the game binds it
    uint32_t myDrawCalls = 0;
    uint64_t myCopies = 0;
};

TEST_F(SpriteBackdropTest, DrawnOnceThenCopiedWhileItsKeyHolds)
{
    SpriteSharedData backdropShared;
    SpriteSharedData markShared;
    Sprite2DInstanceData backdrop = FullScreen();
    Sprite2DInstanceData mark;
    mark.myPosition = {50.f, 50.f};
    mark.mySize = {10.f, 10.f};
    mark.myColor = {1.f, 0.f, 0.f, 1.f};
    mark.mySortOrder = 1;
    const std::vector<SpriteQueueEntry> queue = {{&backdropShared, &backdrop, 1}, {&markShared, &mark, 1}};

    const std::vector<uint8_t> drawn = Frame({0.f, 0.f, 0.f, 1.f}, queue);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1, 1}));
    EXPECT_EQ(myCopies, 1u) << "kept";
    const uint32_t drawCalls = myDrawCalls;
    // Another clear colour changes nothing: the backdrop covers it. The copy stands for the draw.
    EXPECT_EQ(Frame({1.f, 0.f, 0.f, 1.f}, queue), drawn);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1})) << "only the mark is drawn";
    EXPECT_EQ(myCopies, 1u) << "copied";
    EXPECT_EQ(myDrawCalls, drawCalls);
    Orv::SpriteDrawerTest::SetShortcuts(false);
    EXPECT_EQ(Frame({0.f, 1.f, 0.f, 1.f}, queue), drawn) << "the same frame drawn the long way";
    Orv::SpriteDrawerTest::SetShortcuts(true);
    const auto at = GraphicsTestEngine::PixelFromBottom(drawn, 100, 100);
    EXPECT_NEAR(at[0], 51, 1);
    EXPECT_NEAR(at[2], 153, 1);

    // A change of the key draws it again.
    backdrop.myColor.g = 0.5f;
    const std::vector<uint8_t> recoloured = Frame({0.f, 0.f, 0.f, 1.f}, queue);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1, 1}));
    EXPECT_NE(recoloured, drawn);
    EXPECT_EQ(Frame({0.f, 0.f, 1.f, 1.f}, queue), recoloured);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1}));
}

TEST_F(SpriteBackdropTest, SeveralPicturesAreKeptAndTheOneCopiedLongestAgoMakesRoom)
{
    SpriteSharedData shared;
    Sprite2DInstanceData backdrop = FullScreen();
    const std::vector<SpriteQueueEntry> queue = {{&shared, &backdrop, 1}};
    // Two keys taking turns, as a backdrop at a moving camera does: each is drawn once, then copied.
    const float greens[2] = {0.4f, 0.45f};
    std::vector<uint8_t> pictures[2];
    for (int i = 0; i < 2; ++i)
    {
        backdrop.myColor.g = greens[i];
        pictures[i] = Frame({0.f, 0.f, 0.f, 1.f}, queue);
        EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1})) << "drawn " << i;
    }
    EXPECT_NE(pictures[0], pictures[1]);
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 2; ++i)
        {
            backdrop.myColor.g = greens[i];
            EXPECT_EQ(Frame({1.f, 0.f, 0.f, 1.f}, queue), pictures[i]) << "round " << round << ", key " << i;
            EXPECT_TRUE(InstancedDrawCounts().empty()) << "copied: round " << round << ", key " << i;
            EXPECT_EQ(myCopies, 1u);
        }
    }
    // One key more than there are places, in turn: each is drawn again, having made room for the others.
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i <= BackdropCache::KEPT_COUNT; ++i)
        {
            backdrop.myColor.g = 0.5f + 0.05f * static_cast<float>(i);
            Frame({0.f, 0.f, 0.f, 1.f}, queue);
            EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1})) << "round " << round << ", key " << i;
        }
    }
    // The last KEPT_COUNT of them are still kept.
    for (int i = 1; i <= BackdropCache::KEPT_COUNT; ++i)
    {
        backdrop.myColor.g = 0.5f + 0.05f * static_cast<float>(i);
        Frame({0.f, 0.f, 0.f, 1.f}, queue);
        EXPECT_TRUE(InstancedDrawCounts().empty()) << "key " << i;
    }
}

TEST_F(SpriteBackdropTest, OnlyAnOpaqueFirstDrawOverEveryPixelIsKept)
{
    // A texture the loader could not vouch for: its pixels are opaque, its flag is not set.
    Texture unknown;
    MakeOneTexelTexture(D3D11_BIND_SHADER_RESOURCE, 0xffffffffu, unknown);

    SpriteSharedData plain;
    SpriteSharedData unknownTexture;
    unknownTexture.myColorTexture = &unknown;
    Sprite2DInstanceData earlier;
    Sprite2DInstanceData full = FullScreen();
    Sprite2DInstanceData short1 = FullScreen();
    short1.mySize.x = 318.f; // a pixel column short on each side
    Sprite2DInstanceData seeThrough = FullScreen();
    seeThrough.myColor.a = 0.99f;
    const struct
    {
        const char* name;
        std::vector<SpriteQueueEntry> queue;
        BlendState blend;
        bool drawnAfterAnother; // a sprite drawn before the queue (the queue would leave out one of its own)
    } cases[] = {
        {"short of the edges", {{&plain, &short1, 1}}, BlendState::AlphaBlend, false},
        {"colour alpha below 1", {{&plain, &seeThrough, 1}}, BlendState::AlphaBlend, false},
        {"a blend that adds to the target", {{&plain, &full, 1}}, BlendState::Additive, false},
        {"a texture not known to be opaque", {{&unknownTexture, &full, 1}}, BlendState::AlphaBlend, false},
        {"not the frame's first draw", {{&plain, &full, 1}}, BlendState::AlphaBlend, true},
    };
    for (const auto& c : cases)
    {
        myDrawnBefore = c.drawnAfterAnother ? &earlier : nullptr;
        for (int frame = 0; frame < 2; ++frame)
        {
            Frame({0.f, 0.f, 0.f, 1.f}, c.queue, c.blend);
            EXPECT_EQ(InstancedDrawCounts().size(), c.queue.size() + (c.drawnAfterAnother ? 1 : 0))
                << c.name << ", frame " << frame;
            EXPECT_EQ(myCopies, 0u) << c.name << ", frame " << frame;
        }
    }
    myDrawnBefore = nullptr;
}

TEST_F(SpriteBackdropTest, ADrawOfNoInstancesBeforeItStillLeavesTheBackdropFirst)
{
    // A faded-out text before the backdrop: its batch draws nothing, and still counts as the frame's draw. The
    // backdrop is exactly the frame's size, as a full-screen canvas image is.
    SpriteSharedData emptyShared;
    Sprite2DInstanceData faded;
    faded.myColor.a = 0.f;
    faded.mySortOrder = -1;
    SpriteSharedData backdropShared;
    Sprite2DInstanceData backdrop = FullScreen();
    backdrop.mySize = {320.f, 240.f};
    const std::vector<SpriteQueueEntry> queue = {{&emptyShared, &faded, 1}, {&backdropShared, &backdrop, 1}};
    const std::vector<uint8_t> drawn = Frame({0.f, 0.f, 0.f, 1.f}, queue);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{0, 1}));
    const uint32_t drawCalls = myDrawCalls;
    EXPECT_EQ(drawCalls, 2u);
    EXPECT_EQ(Frame({1.f, 0.f, 0.f, 1.f}, queue), drawn);
    EXPECT_EQ(myCopies, 1u) << "copied";
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{0}));
    EXPECT_EQ(myDrawCalls, drawCalls);
    // Not a pixel of the clear colour shows through, the long way or copied.
    Orv::SpriteDrawerTest::SetShortcuts(false);
    EXPECT_EQ(Frame({0.f, 1.f, 0.f, 1.f}, queue), drawn);
    Orv::SpriteDrawerTest::SetShortcuts(true);
}

TEST_F(SpriteBackdropTest, WhatALaterOpaqueFullScreenSpriteCoversIsLeftOut)
{
    // Marks under and over two full-screen sprites, each entry of its own shared data but the last two marks,
    // which share one batch. The second full-screen sprite, the last, hides everything sorted before it.
    SpriteSharedData shared[5];
    Sprite2DInstanceData marks[3];
    for (int i = 0; i < 3; ++i)
    {
        marks[i].myPosition = {40.f + 90.f * i, 60.f + 50.f * i};
        marks[i].mySize = {30.f, 20.f};
        marks[i].myColor = {1.f, 0.5f * i, 0.f, 1.f};
    }
    marks[0].mySortOrder = 0;
    marks[1].mySortOrder = 2;
    marks[2].mySortOrder = 4;
    Sprite2DInstanceData first = FullScreen();
    first.mySortOrder = 1;
    Sprite2DInstanceData cover = FullScreen();
    cover.myColor = {0.7f, 0.1f, 0.3f, 1.f};
    cover.mySortOrder = 3;
    const std::vector<SpriteQueueEntry> queue = {{&shared[0], &marks[0], 1},
                                                 {&shared[1], &first, 1},
                                                 {&shared[2], &marks[1], 1},
                                                 {&shared[3], &cover, 1},
                                                 {&shared[4], &marks[2], 1}};
    Orv::SpriteDrawerTest::SetShortcuts(false);
    const std::vector<uint8_t> longWay = Frame({0.f, 0.f, 0.f, 1.f}, queue);
    Orv::SpriteDrawerTest::SetShortcuts(true);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1, 1, 1, 1, 1}));
    const uint32_t drawCalls = myDrawCalls;
    // Left out, each batch still making its one draw; the cover, then the frame's first sprite, is kept and
    // copied on the next frame.
    EXPECT_EQ(Frame({0.f, 0.f, 0.f, 1.f}, queue), longWay);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{0, 0, 0, 1, 1}));
    EXPECT_EQ(myDrawCalls, drawCalls);
    EXPECT_EQ(Frame({0.f, 0.f, 0.f, 1.f}, queue), longWay);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{0, 0, 0, 1}));
    EXPECT_EQ(myCopies, 1u);
    // The last mark (1, 1, 0) over the cover; the cover (0.7, 0.1, 0.3) over the middle mark.
    const auto top = GraphicsTestEngine::PixelFromBottom(longWay, 220, 160);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 255);
    EXPECT_EQ(top[2], 0);
    const auto covered = GraphicsTestEngine::PixelFromBottom(longWay, 130, 110);
    EXPECT_NEAR(covered[0], 179, 1);
    EXPECT_NEAR(covered[1], 26, 1);
    EXPECT_NEAR(covered[2], 77, 1);
    Orv::SpriteDrawerTest::SetLeavesOutCovered(false);
    Frame({0.f, 0.f, 0.f, 1.f}, queue);
    Orv::SpriteDrawerTest::SetLeavesOutCovered(true);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1, 1, 1, 1, 1})) << "the rule alone turned off";

    // Within one entry: the instances before the cover are left out, the ones after it drawn.
    Sprite2DInstanceData row[3] = {marks[0], cover, marks[2]};
    Orv::SpriteDrawerTest::SetShortcuts(false);
    const std::vector<uint8_t> rowLongWay = Frame({0.f, 0.f, 0.f, 1.f}, {{&shared[0], row, 3}});
    Orv::SpriteDrawerTest::SetShortcuts(true);
    EXPECT_EQ(Frame({0.f, 0.f, 0.f, 1.f}, {{&shared[0], row, 3}}), rowLongWay);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{2}));

    // Nothing is left out where the cover may not hide what is under it; each case drawn both ways, the backdrop
    // rule off so that the counts show this rule alone.
    Sprite2DInstanceData seeThrough = cover;
    seeThrough.myColor.a = 0.99f;
    Sprite2DInstanceData hidden = cover;
    hidden.myIsHidden = true;
    Sprite2DInstanceData short1 = cover;
    short1.mySize.y = 238.f; // a pixel row short at the top and the bottom
    constexpr BlendState ALPHA = BlendState::AlphaBlend;
    constexpr DepthStencilState READ_ONLY = DepthStencilState::ReadOnly;
    const struct
    {
        const char* name;
        const Sprite2DInstanceData* cover;
        BlendState blend;
        DepthStencilState depth;
        bool depthBuffer;
        bool drawnAfterAnother;
        std::vector<UINT> counts; // the draw before the queue first
    } cases[] = {
        {"colour alpha below 1", &seeThrough, ALPHA, READ_ONLY, true, false, {1, 1, 1}},
        {"hidden", &hidden, ALPHA, READ_ONLY, true, false, {1, 0, 1}},
        {"short of the edges", &short1, ALPHA, READ_ONLY, true, false, {1, 1, 1}},
        {"a blend that adds to the target", &cover, BlendState::Additive, READ_ONLY, true, false, {1, 1, 1}},
        {"a queue that writes depth", &cover, ALPHA, DepthStencilState::Write, true, false, {1, 1, 1}},
        {"after another draw, against a depth buffer that may hold more than its clear",
         &cover,
         ALPHA,
         READ_ONLY,
         true,
         true,
         {1, 1, 1, 1}},
        {"first in the frame, against the depth buffer's clear", &cover, ALPHA, READ_ONLY, true, false, {0, 1, 1}},
        {"after another draw, no depth buffer bound", &cover, ALPHA, READ_ONLY, false, true, {1, 0, 1, 1}},
        {"after another draw, no depth test", &cover, ALPHA, DepthStencilState::Off, true, true, {1, 0, 1, 1}},
    };
    for (const auto& c : cases)
    {
        const std::vector<SpriteQueueEntry> three = {{&shared[0], &marks[0], 1},
                                                     {&shared[1], const_cast<Sprite2DInstanceData*>(c.cover), 1},
                                                     {&shared[2], &marks[2], 1}};
        myDrawnBefore = c.drawnAfterAnother ? &marks[1] : nullptr;
        myBindsDepthBuffer = c.depthBuffer;
        Orv::SpriteDrawerTest::SetShortcuts(false);
        const std::vector<uint8_t> drawn = Frame({0.f, 0.f, 0.f, 1.f}, three, c.blend, c.depth);
        Orv::SpriteDrawerTest::SetShortcuts(true);
        Orv::SpriteDrawerTest::SetKeepsBackdrops(false);
        EXPECT_EQ(Frame({0.f, 0.f, 0.f, 1.f}, three, c.blend, c.depth), drawn) << c.name;
        Orv::SpriteDrawerTest::SetKeepsBackdrops(true);
        EXPECT_EQ(InstancedDrawCounts(), c.counts) << c.name;
    }
    myDrawnBefore = nullptr;
    myBindsDepthBuffer = false;
}

TEST_F(SpriteDrawerTest, WhatALaterOpaqueFullScreenWorldSpriteCoversIsLeftOut)
{
    // The world queue under a camera of one unit per pixel: a mark, a sprite over the whole frame (placed
    // second, so a little nearer), a mark over it. Each entry has its shared data.
    GraphicsStateStack& stack = Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack();
    Camera camera;
    camera.SetOrthographicProjection(0.f, static_cast<float>(GraphicsTestEngine::WIDTH), 0.f,
                                     static_cast<float>(GraphicsTestEngine::HEIGHT), -10.f, 10.f);
    SpriteSharedData shared[3];
    Sprite3DInstanceData sprites[3];
    const float x[3] = {40.f, 160.f, 250.f};
    for (int i = 0; i < 3; ++i)
    {
        sprites[i].myTransform.SetTranslation({x[i], 120.f, 1.f - 0.1f * i});
        sprites[i].mySize = {30.f, 30.f};
        sprites[i].myColor = {0.2f * i, 0.9f, 0.4f, 1.f};
    }
    sprites[1].mySize = {330.f, 250.f};
    const auto frame = [&] {
        GraphicsTestEngine::BeginFrame();
        D3D11Test::ClearDraws();
        stack.Push();
        stack.SetCamera(camera);
        stack.SetDepthStencilState(DepthStencilState::ReadOnly);
        stack.SetBlendState(BlendState::AlphaBlend);
        for (int i = 0; i < 3; ++i)
        {
            Drawer().my3DQueue.emplace_back(&shared[i], &sprites[i], 1);
        }
        Drawer().DrawQueued3D();
        stack.Pop();
        return GraphicsTestEngine::ReadFrame();
    };
    Orv::SpriteDrawerTest::SetShortcuts(false);
    const std::vector<uint8_t> longWay = frame();
    Orv::SpriteDrawerTest::SetShortcuts(true);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1, 1, 1}));
    EXPECT_EQ(frame(), longWay);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{0, 1, 1}));
    // The last mark (0.4, 0.9, 0.4) over the cover (0.2, 0.9, 0.4).
    const auto mark = GraphicsTestEngine::PixelFromBottom(longWay, 250, 120);
    EXPECT_NEAR(mark[0], 102, 1);
    const auto cover = GraphicsTestEngine::PixelFromBottom(longWay, 160, 200);
    EXPECT_NEAR(cover[0], 51, 1);
    EXPECT_NEAR(cover[1], 230, 1);
}

TEST_F(SpriteDrawerTest, AWorldThatStandsStillIsDrawnTwiceThenCopied)
{
    Orv::SpriteDrawerTest::SetKeepsPictures(true);
    // The world queue under a camera of one unit per pixel, then a screen sprite over it, as the game draws a
    // frame: two marks on the cleared frame, the first with a texture of its own.
    GraphicsStateStack& stack = Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack();
    Camera camera;
    camera.SetOrthographicProjection(0.f, static_cast<float>(GraphicsTestEngine::WIDTH), 0.f,
                                     static_cast<float>(GraphicsTestEngine::HEIGHT), -10.f, 10.f);
    Texture fixedTexels;
    MakeOneTexelTexture(D3D11_BIND_SHADER_RESOURCE, 0xff00ffffu, fixedTexels); // yellow
    Texture drawable;
    MakeOneTexelTexture(D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET, 0xff00ffffu, drawable);
    SpriteSharedData shared[2];
    shared[0].myColorTexture = &fixedTexels;
    Sprite3DInstanceData sprites[2];
    sprites[0].myTransform.SetTranslation({60.f, 120.f, 1.f});
    sprites[1].myTransform.SetTranslation({200.f, 120.f, 0.9f});
    for (Sprite3DInstanceData& sprite : sprites)
    {
        sprite.mySize = {40.f, 40.f};
        sprite.myColor = {0.2f, 0.6f, 0.8f, 1.f};
    }
    SpriteSharedData screenShared;
    Sprite2DInstanceData screen;
    screen.myPosition = {200.f, 120.f};
    screen.mySize = {10.f, 10.f};
    screen.myColor = {1.f, 0.f, 0.f, 1.f};
    Color clear{0.f, 0.f, 0.f, 1.f};
    DepthStencilState depth = DepthStencilState::ReadOnly;
    uint32_t drawCalls = 0;
    uint64_t copies = 0;
    uint64_t screenCopies = 0;
    const auto frame = [&] {
        GraphicsTestEngine::BeginFrame(clear);
        D3D11Test::ClearDraws();
        const uint32_t before = GetDrawCallCounter();
        const uint64_t copiesBefore = Orv::SpriteDrawerTest::GetKeptWorldCopyCount();
        const uint64_t screenCopiesBefore = Orv::SpriteDrawerTest::GetKeptScreenCopyCount();
        stack.Push();
        stack.SetCamera(camera);
        stack.SetDepthStencilState(depth);
        stack.SetBlendState(BlendState::AlphaBlend);
        for (int i = 0; i < 2; ++i)
        {
            Drawer().my3DQueue.emplace_back(&shared[i], &sprites[i], 1);
        }
        Drawer().DrawQueued3D();
        Drawer().my2DQueue.emplace_back(&screenShared, &screen, 1);
        Drawer().DrawQueued2D();
        stack.Pop();
        drawCalls = GetDrawCallCounter() - before;
        copies = Orv::SpriteDrawerTest::GetKeptWorldCopyCount() - copiesBefore;
        screenCopies = Orv::SpriteDrawerTest::GetKeptScreenCopyCount() - screenCopiesBefore;
        return GraphicsTestEngine::ReadFrame();
    };
    const auto longWay = [&] {
        Orv::SpriteDrawerTest::SetKeepsPictures(false);
        const std::vector<uint8_t> pixels = frame();
        Orv::SpriteDrawerTest::SetKeepsPictures(true);
        return pixels;
    };

    const std::vector<uint8_t> still = longWay();
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1, 1, 1}));
    const uint32_t stillDrawCalls = drawCalls;
    // The first frame draws, the second draws and keeps, the third copies the world and the screen sprite over
    // it: nothing is drawn, and the copies count the draws they stand for.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(frame(), still) << "frame " << i;
        EXPECT_EQ(drawCalls, stillDrawCalls) << "frame " << i;
        EXPECT_EQ(InstancedDrawCounts(), i < 2 ? (std::vector<UINT>{1, 1, 1}) : (std::vector<UINT>{})) << i;
        EXPECT_EQ(copies, i < 2 ? 0u : 1u) << "frame " << i;
        EXPECT_EQ(screenCopies, i < 2 ? 0u : 1u) << "frame " << i;
    }
    // The screen sprite moves over the still world: the world is copied, the screen sprite drawn.
    screen.myPosition.x = 201.f;
    const std::vector<uint8_t> moved = longWay();
    EXPECT_EQ(frame(), moved);
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1}));
    EXPECT_EQ(copies, 1u);
    screen.myPosition.x = 200.f;
    // Yellow texels times the colour (0.2, 0.6, 0.8): the blue goes.
    const auto mark = GraphicsTestEngine::PixelFromBottom(still, 60, 120);
    EXPECT_NEAR(mark[0], 51, 1);
    EXPECT_NEAR(mark[1], 153, 1);
    EXPECT_EQ(mark[2], 0);
    const auto screenMark = GraphicsTestEngine::PixelFromBottom(still, 200, 120);
    EXPECT_EQ(screenMark[0], 255);
    EXPECT_EQ(screenMark[1], 0);

    // Whatever decides the picture changes the key: each change draws, and the frames after it copy what the change
    // shows. A change of the second sprite's batch keeps the first one's picture at once: the next frame copies it,
    // draws the rest and keeps the whole; a change before the entries (the clears, the camera) draws everything
    // twice, the second time keeping.
    struct Change
    {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo;
        bool keepsTheFirstSprite = true;
    };
    const Change changes[] = {
        {"a colour", [&] { sprites[1].myColor.g = 0.1f; }, [&] { sprites[1].myColor.g = 0.6f; }},
        {"a place",
         [&] {
             sprites[1].myTransform.SetTranslation({201.f, 120.f, 0.9f});
         },
         [&] {
             sprites[1].myTransform.SetTranslation({200.f, 120.f, 0.9f});
         }},
        {"a hidden instance", [&] { sprites[1].myIsHidden = true; }, [&] { sprites[1].myIsHidden = false; }},
        {"a texture", [&] { shared[1].myColorTexture = &fixedTexels; }, [&] { shared[1].myColorTexture = nullptr; }},
        {"the clear colour",
         [&] {
             clear = {0.f, 0.5f, 0.f, 1.f};
         },
         [&] {
             clear = {0.f, 0.f, 0.f, 1.f};
         },
         false},
        {"the camera",
         [&] {
             camera.GetTransform().SetTranslation({3.f, 0.f, 0.f});
         },
         [&] {
             camera.GetTransform().SetTranslation({0.f, 0.f, 0.f});
         },
         false},
    };
    for (const Change& change : changes)
    {
        change.make();
        const std::vector<uint8_t> changed = longWay();
        EXPECT_NE(changed, still) << change.name;
        // Per frame after the change: the instanced draws, and whether the world began from a copy.
        const UINT second = sprites[1].myIsHidden ? 0 : 1; // a hidden instance's batch makes an empty draw
        const std::vector<std::pair<std::vector<UINT>, uint64_t>> expected =
            change.keepsTheFirstSprite
                ? std::vector<std::pair<std::vector<UINT>, uint64_t>>{{{1, second, 1}, 0}, {{second, 1}, 1}, {{}, 1}}
                : std::vector<std::pair<std::vector<UINT>, uint64_t>>{{{1, 1, 1}, 0}, {{1, 1, 1}, 0}, {{}, 1}};
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(frame(), changed) << change.name << ", frame " << i;
            EXPECT_EQ(InstancedDrawCounts(), expected[i].first) << change.name << ", frame " << i;
            EXPECT_EQ(copies, expected[i].second) << change.name << ", frame " << i;
            EXPECT_EQ(drawCalls, stillDrawCalls) << change.name << ", frame " << i;
        }
        change.undo();
        EXPECT_EQ(longWay(), still) << change.name;
    }

    // Never kept: a world that writes depth (a later pass would meet it), one that samples a texture the device
    // can draw into.
    const Change neverKept[] = {
        {"depth written", [&] { depth = DepthStencilState::Write; }, [&] { depth = DepthStencilState::ReadOnly; }},
        {"a drawable texture", [&] { shared[1].myColorTexture = &drawable; },
         [&] { shared[1].myColorTexture = nullptr; }},
    };
    for (const Change& change : neverKept)
    {
        change.make();
        const std::vector<uint8_t> changed = longWay();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(frame(), changed) << change.name << ", frame " << i;
            EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1, 1, 1})) << change.name << ", frame " << i;
            EXPECT_EQ(copies + screenCopies, 0u) << change.name << ", frame " << i;
        }
        change.undo();
    }
}

TEST_F(SpriteDrawerTest, AScreenQueueThatStandsStillUnderAFadeIsCopiedUpToTheFade)
{
    Orv::SpriteDrawerTest::SetKeepsPictures(true);
    // Three screen sprites on the cleared frame: a panel, a mark and a fade over the whole frame whose alpha grows
    // every frame. The mark shares the fade's batch or has its own.
    SpriteSharedData shared[3];
    Sprite2DInstanceData sprites[3];
    sprites[0].myPosition = {100.f, 120.f};
    sprites[0].mySize = {120.f, 100.f};
    sprites[0].myColor = {0.8f, 0.4f, 0.2f, 1.f};
    sprites[1].myPosition = {250.f, 60.f};
    sprites[1].mySize = {30.f, 30.f};
    sprites[1].myColor = {0.1f, 0.9f, 0.3f, 1.f};
    sprites[2].myPosition = {160.f, 120.f};
    sprites[2].mySize = {322.f, 242.f};
    sprites[2].myColor = {0.f, 0.f, 0.f, 0.f};
    for (int i = 0; i < 3; ++i)
    {
        sprites[i].mySortOrder = i;
    }
    uint64_t screenCopies = 0;
    GraphicsStateStack& stack = Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack();
    const auto frame = [&](bool aSharedBatch, bool aKeeps) {
        Orv::SpriteDrawerTest::SetKeepsPictures(aKeeps);
        GraphicsTestEngine::BeginFrame();
        D3D11Test::ClearDraws();
        const uint64_t before = Orv::SpriteDrawerTest::GetKeptScreenCopyCount();
        // As the game draws: depth read, never written.
        stack.Push();
        stack.SetDepthStencilState(DepthStencilState::ReadOnly);
        for (int i = 0; i < 3; ++i)
        {
            Drawer().my2DQueue.emplace_back(&shared[aSharedBatch && i == 1 ? 2 : i], &sprites[i], 1);
        }
        Drawer().DrawQueued2D();
        stack.Pop();
        screenCopies = Orv::SpriteDrawerTest::GetKeptScreenCopyCount() - before;
        Orv::SpriteDrawerTest::SetKeepsPictures(true);
        return GraphicsTestEngine::ReadFrame();
    };
    struct Case
    {
        const char* name;
        bool sharedBatch;
        // What a frame draws once the leading entries are kept: the fade alone, or the mark and the fade.
        std::vector<UINT> drawnAfterTheKept;
    };
    const Case cases[] = {{"three batches", false, {1}}, {"the mark in the fade's batch", true, {2}}};
    for (const Case& c : cases)
    {
        for (int i = 0; i < 6; ++i)
        {
            sprites[2].myColor.a = 0.1f * static_cast<float>(i);
            const std::vector<uint8_t> longWay = frame(c.sharedBatch, false);
            const std::vector<UINT> drawnLongWay = InstancedDrawCounts();
            const uint32_t drawCalls = GetDrawCallCounter();
            EXPECT_EQ(frame(c.sharedBatch, true), longWay) << c.name << ", frame " << i;
            EXPECT_EQ(GetDrawCallCounter() - drawCalls, drawnLongWay.size()) << c.name << ", frame " << i;
            // Two frames draw everything (the second keeping what leads the queue), the later ones copy it.
            EXPECT_EQ(screenCopies, i < 2 ? 0u : 1u) << c.name << ", frame " << i;
            if (i >= 2)
            {
                EXPECT_EQ(InstancedDrawCounts(), c.drawnAfterTheKept) << c.name << ", frame " << i;
            }
        }
        // The panel and the mark under a fade of alpha 0.5 over black.
        const std::vector<uint8_t> last = frame(c.sharedBatch, true);
        EXPECT_NEAR(GraphicsTestEngine::PixelFromBottom(last, 100, 120)[0], 150, 2) << c.name;
        // A change of the panel draws everything again.
        sprites[0].myColor.g = 0.5f;
        const std::vector<uint8_t> recoloured = frame(c.sharedBatch, false);
        EXPECT_EQ(frame(c.sharedBatch, true), recoloured) << c.name;
        EXPECT_EQ(screenCopies, 0u) << c.name;
        EXPECT_NE(recoloured, last) << c.name;
        sprites[0].myColor.g = 0.4f;
    }
}

TEST_F(SpriteDrawerTest, SpritesWhollyOutsideTheViewAreLeftOut)
{
    // Screen sprites of 20 x 20 pixels (centred on their position) around the 320 x 240 frame, each in a batch
    // of its own.
    struct Case
    {
        const char* name;
        Vector2f position;
        float rotation;
        UINT drawn;
    };
    const Case cases[] = {
        {"inside", {160.f, 120.f}, 0.f, 1},
        {"beyond the left edge", {-11.f, 120.f}, 0.f, 0},
        {"beyond the right edge", {331.f, 120.f}, 0.f, 0},
        {"above the top edge", {160.f, 251.f}, 0.f, 0},
        {"below the bottom edge", {160.f, -11.f}, 0.f, 0},
        {"half a pixel beyond the right edge", {330.5f, 120.f}, 0.f, 0},
        {"across the left edge", {0.f, 120.f}, 0.f, 1},
        {"one edge on the frame's right edge: within the margin, kept", {330.f, 120.f}, 0.f, 1},
        // Turned 45 degrees off the bottom-left corner: outside the frame, but no one side has all four corners
        // beyond it.
        {"off a corner, across two sides", {-9.f, -9.f}, 0.785398f, 1},
    };
    std::vector<Sprite2DInstanceData> sprites(std::size(cases));
    std::vector<SpriteSharedData> shared(std::size(cases));
    std::vector<UINT> expected;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        sprites[i].myPosition = cases[i].position;
        sprites[i].mySize = {20.f, 20.f};
        sprites[i].myRotation = cases[i].rotation;
        sprites[i].myColor = {0.9f, 0.3f, 0.1f, 1.f};
        expected.push_back(cases[i].drawn);
    }
    const auto frame = [&] {
        GraphicsTestEngine::BeginFrame();
        D3D11Test::ClearDraws();
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            Drawer().my2DQueue.emplace_back(&shared[i], &sprites[i], 1);
        }
        Drawer().DrawQueued2D();
        return GraphicsTestEngine::ReadFrame();
    };
    Orv::SpriteDrawerTest::SetShortcuts(false);
    const std::vector<uint8_t> longWay = frame();
    Orv::SpriteDrawerTest::SetShortcuts(true);
    const uint32_t drawCalls = GetDrawCallCounter();
    EXPECT_EQ(frame(), longWay);
    EXPECT_EQ(InstancedDrawCounts(), expected);
    EXPECT_EQ(GetDrawCallCounter() - drawCalls, std::size(cases)) << "a batch left empty still makes its draw";
    const auto inside = GraphicsTestEngine::PixelFromBottom(longWay, 160, 120);
    EXPECT_NEAR(inside[0], 230, 1);

    // World sprites under a perspective camera at the origin looking along z: one in front, one behind it.
    GraphicsStateStack& stack = Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack();
    Camera camera;
    camera.SetPerspectiveProjection(90.f, {320.f, 240.f}, 1.f, 1000.f);
    Sprite3DInstanceData world[2];
    world[0].myTransform.SetTranslation({0.f, 0.f, 100.f});
    world[1].myTransform.SetTranslation({0.f, 0.f, -100.f});
    for (Sprite3DInstanceData& sprite : world)
    {
        sprite.mySize = {50.f, 50.f};
    }
    stack.Push();
    stack.SetCamera(camera);
    D3D11Test::ClearDraws();
    Drawer().my3DQueue.emplace_back(&shared[0], &world[0], 1);
    Drawer().my3DQueue.emplace_back(&shared[1], &world[1], 1);
    Drawer().DrawQueued3D();
    stack.Pop();
    EXPECT_EQ(InstancedDrawCounts(), (std::vector<UINT>{1, 0})) << "behind the camera";
}

TEST_F(SpriteBackdropTest, WhiteTexturesAreDrawnAsTheirColourWithTheSamePixels)
{
    TextureManager& textures = *Engine::GetInstance()->GetTextureManager();
    SpriteSharedData missing; // no texture: the white square stands in
    SpriteSharedData white;
    white.myColorTexture = textures.GetWhiteTexture();
    SpriteSharedData notWhite;
    notWhite.myColorTexture = textures.GetTexture("Textures/missing.dds"); // the checkerboard placeholder
    SpriteShader custom;
    ASSERT_TRUE(custom.Init("shaders/instanced_sprite_shader_VS", "shaders/model_shader_vertex_color_textured_PS"));
    SpriteSharedData customShaded;
    customShaded.myCustomShader = &custom;
    const auto pixelShaderOf = [](const SpriteSharedData& aShared, bool aShortcuts) {
        Orv::SpriteDrawerTest::SetShortcuts(aShortcuts);
        Sprite2DInstanceData instance;
        D3D11Test::ClearDraws();
        const uint64_t colorDraws = Orv::SpriteDrawerTest::GetColorShaderDrawCount();
        {
            SpriteBatchScope scope;
            Drawer().BeginBatch(scope, aShared);
            scope.Draw(instance);
        }
        Orv::SpriteDrawerTest::SetShortcuts(true);
        const bool counted = Orv::SpriteDrawerTest::GetColorShaderDrawCount() == colorDraws + 1;
        const auto& draws = D3D11Test::GetDraws();
        return std::make_pair(draws.empty() ? nullptr : draws.back().myPixelShader, counted);
    };
    const auto [textured, texturedCounted] = pixelShaderOf(notWhite, true);
    const auto [colour, colourCounted] = pixelShaderOf(white, true);
    ASSERT_NE(textured, nullptr);
    EXPECT_NE(colour, textured);
    EXPECT_TRUE(colourCounted);
    EXPECT_FALSE(texturedCounted);
    EXPECT_EQ(pixelShaderOf(missing, true), std::make_pair(colour, true)) << "the white square";
    EXPECT_EQ(pixelShaderOf(white, false), std::make_pair(textured, false)) << "shortcuts off";
    EXPECT_EQ(pixelShaderOf(customShaded, true).second, false) << "a custom shader is kept";

    // White sprites tinted, see-through, over-bright, stretched and shrunk past the texture's levels, over a
    // textured backdrop: the same bytes drawn either way, for every blend.
    Sprite2DInstanceData under = FullScreen();
    under.mySize = {100.f, 100.f};
    std::vector<Sprite2DInstanceData> sprites(4);
    const Color colors[4] = {
        {1.f, 1.f, 1.f, 0.55f}, {0.f, 0.f, 0.f, 0.3f}, {0.9f, 0.2f, 0.4f, 1.f}, {3.f, 2.f, 1.f, 0.7f}};
    const Vector2f sizes[4] = {{322.f, 242.f}, {37.f, 2.f}, {600.f, 9.f}, {1.f, 1.f}};
    for (int i = 0; i < 4; ++i)
    {
        sprites[i].myPosition = {40.f + 60.f * i, 30.f + 45.f * i};
        sprites[i].mySize = sizes[i];
        sprites[i].myColor = colors[i];
        sprites[i].mySortOrder = i + 1;
    }
    sprites[0].myPosition = {160.f, 120.f};
    std::vector<SpriteQueueEntry> queue = {{&notWhite, &under, 1}};
    for (Sprite2DInstanceData& sprite : sprites)
    {
        queue.emplace_back(&white, &sprite, 1);
        queue.emplace_back(&missing, &sprite, 1);
    }
    for (const BlendState blend : {BlendState::AlphaBlend, BlendState::Additive, BlendState::Disabled})
    {
        const std::vector<uint8_t> shortcut = Frame({0.1f, 0.2f, 0.3f, 1.f}, queue, blend);
        Orv::SpriteDrawerTest::SetShortcuts(false);
        const std::vector<uint8_t> sampled = Frame({0.1f, 0.2f, 0.3f, 1.f}, queue, blend);
        Orv::SpriteDrawerTest::SetShortcuts(true);
        EXPECT_EQ(shortcut, sampled) << static_cast<int>(blend);
    }
}

TEST(BackdropCoverage, EveryPixelCentreInsideAndEveryCornerAtAPassingDepth)
{
    // The quad's x 0..1 and y -1..0 mapped to normalised device x from aLeft to aRight and y from aTop down to
    // aBottom, at depth aDepth over w aW.
    const auto map = [](float aLeft, float aRight, float aTop, float aBottom, float aDepth = 0.5f, float aW = 1.f) {
        Matrix4x4 m;
        m(1, 1) = (aRight - aLeft) * aW;
        m(2, 2) = (aTop - aBottom) * aW;
        m(3, 3) = 1.f;
        m(4, 1) = aLeft * aW;
        m(4, 2) = aTop * aW;
        m(4, 3) = aDepth * aW;
        m(4, 4) = aW;
        return m;
    };
    const float px = 2.f / 320.f; // a pixel of the 320 x 240 target, in normalised x
    const float py = 2.f / 240.f; // and in normalised y
    const struct
    {
        const char* name;
        Matrix4x4 transform;
        float depthLimit;
        bool covers;
    } cases[] = {
        {"a pixel beyond every edge", map(-1 - px, 1 + px, 1 + px, -1 - px), 1.f, true},
        {"exactly the target: every pixel centre half a pixel inside", map(-1, 1, 1, -1), 1.f, true},
        {"a third of a pixel short at the top: the top row's centres a sixth inside", map(-1, 1, 1 - py / 3, -1), 1.f,
         false},
        {"a pixel short at the right", map(-1 - px, 1 - px, 1 + px, -1 - px), 1.f, false},
        {"half a pixel short at the left: the left column's centres on the edge", map(-1 + px / 2, 1, 1, -1), 1.f,
         false},
        {"far beyond, seen from twice the distance", map(-2, 2, 2, -2, 0.5f, 2.f), 1.f, true},
        {"mirrored (drawn the other way round)", map(1 + px, -1 - px, 1 + px, -1 - px), 1.f, true},
        {"behind the camera", map(-2, 2, 2, -2, 0.5f, -1.f), 1.f, false},
        {"at the depth limit", map(-2, 2, 2, -2, 0.75f), 0.75f, true},
        {"beyond the depth limit", map(-2, 2, 2, -2, 0.76f), 0.75f, false},
        {"in front of the near plane", map(-2, 2, 2, -2, -0.01f), 1.f, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Orv::BackdropTest::CoversTarget(c.transform, 320, 240, c.depthLimit), c.covers) << c.name;
    }
}
} // namespace
