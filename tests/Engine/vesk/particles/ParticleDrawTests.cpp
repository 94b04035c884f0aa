// Particle drawing on one headless engine: queue entries, draw calls and read-back colours.
#include "vesk/particles/ParticleEmitter.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/RenderTarget.h"
#include "vesk/particles/CrtRand.h"

#include "support/GraphicsTestEngine.h"
#include "support/TargaFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orv;
using Orv::Test::Drawer;

// GoogleTest takes ownership of this environment and deletes it, so the pointer must not be freed
// here. Registering it during static initialisation puts it in place before the tests run, so its
// SetUp comes ahead of the first test body.
static auto* const gEngine = testing::AddGlobalTestEnvironment(new Orv::Test::GraphicsTestEngine());

namespace
{
class ParticleDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Restarts the process-wide random sequence, so a test does not depend on how many numbers
        // earlier tests drew.
        Crt::SRand(1);
        Drawer().my3DQueue.clear();
    }
    // Queue entries hold pointers into an emitter. The test's local emitters are already destroyed
    // when TearDown runs, so the entries have to go before anything draws the queue.
    void TearDown() override { Drawer().my3DQueue.clear(); }

    // A white 4 x 4 Targa texture and an emitter of aCount particles using it; particles are placed by hand.
    ParticleEmitter MakeEmitter(const std::string& aProperties, int aCount) const
    {
        const std::string texture =
            myFolder.Write("T_White.tga", Orv::Test::TargaFile::Filled(4, 4, 32, 0xff).Bytes()).string();
        // aProperties is a bare list of JSON members without braces. The comma is added only when
        // the list has content, because a trailing comma would make the JSON invalid.
        const std::string json = R"({"sprite-path": ")" + texture + R"(", "count": )" + std::to_string(aCount) +
                                 (aProperties.empty() ? "" : ", " + aProperties) + "}";
        ParticleEmitter emitter(myFolder.Write("Draw.kvp", json).string());
        // Set directly instead of through Play and Update, so no particle spawns and the pool
        // holds just what Place puts there.
        emitter.myPlaying = true;
        return emitter;
    }

    // Fills in the fields that spawning and updating would otherwise set. Scale and alpha matter
    // most: a particle left at scale 0 would have no visible area.
    static void Place(Particle& aParticle, float aX, float aY)
    {
        aParticle.myIsAlive = true;
        aParticle.myPosition = {aX, aY, 0};
        aParticle.myScale = 1;
        aParticle.myStartScale = {1, 1, 1};
        aParticle.myAlpha = 1;
    }

    // Pixels as a 320 x 240 orthographic view with its origin at the bottom-left corner, alpha blended.
    static std::vector<uint8_t> DrawFrame()
    {
        Orv::Test::GraphicsTestEngine::BeginFrame();
        DX11::BackBuffer->SetAsActiveTarget();
        GraphicsStateStack& stack = Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack();
        // Push and Pop bracket the state changes, so blend, depth and camera settings do not leak
        // into the next test. The queue must be drawn between them.
        stack.Push();
        stack.SetBlendState(BlendState::AlphaBlend);
        stack.SetDepthStencilState(DepthStencilState::Off);
        Camera camera;
        camera.SetOrthographicProjection(0, 320, 0, 240, 0.1f, 1000);
        Matrix4x4 transform;
        // Moves the camera back along z, so sprites at z 0 lie 100 units in front of it, inside
        // the 0.1 to 1000 depth range.
        transform(4, 3) = -100;
        camera.SetTransform(transform);
        stack.SetCamera(camera);
        Drawer().DrawQueued3D();
        stack.Pop();
        return Orv::Test::GraphicsTestEngine::ReadFrame();
    }

    // Mutable because MakeEmitter is const yet writes its texture and settings here.
    mutable Orv::Test::TempFolder myFolder;
};
} // namespace

TEST_F(ParticleDrawTest, QueuesOneEntryPerRenderEvenWithoutLiveParticles)
{
    ParticleEmitter emitter = MakeEmitter("", 4);
    ASSERT_NE(emitter.mySpriteSharedData.myColorTexture, nullptr);
    emitter.Render(true, false);
    ASSERT_EQ(Drawer().my3DQueue.size(), 1u);
    EXPECT_EQ(Drawer().my3DQueue[0].myInstanceCount, 0u);

    // Slots 2 and 3 are used, with dead slots before them, so the count of 2 shows that instances
    // are counted by life and not by slot.
    Place(emitter.myParticles[2], 0, 0);
    Place(emitter.myParticles[3], 0, 0);
    emitter.Render(true, false);
    ASSERT_EQ(Drawer().my3DQueue.size(), 2u);
    // The entry points at the emitter's own data instead of copying it, so the emitter must
    // outlive the drawing of the queue.
    EXPECT_EQ(Drawer().my3DQueue[1].mySharedData, &emitter.mySpriteSharedData);
    EXPECT_EQ(Drawer().my3DQueue[1].my3DInstances, emitter.myInstances.data());
    EXPECT_EQ(Drawer().my3DQueue[1].myInstanceCount, 2u);

    emitter.myPlaying = false;
    emitter.Render(true, false);
    EXPECT_EQ(Drawer().my3DQueue.size(), 2u);
}

TEST_F(ParticleDrawTest, DrawingAtOnceIsOneDrawCall)
{
    ParticleEmitter emitter = MakeEmitter("", 3);
    Place(emitter.myParticles[0], 10, 10);
    Orv::Test::GraphicsTestEngine::BeginFrame();
    // The test compares a difference, so draw calls counted before this point do not matter.
    const uint32_t before = GetDrawCallCounter();
    emitter.Render(false, true);
    EXPECT_EQ(GetDrawCallCounter() - before, 1u);
    EXPECT_TRUE(Drawer().my3DQueue.empty());
}

TEST_F(ParticleDrawTest, FrameShowsTintedParticlesWhereTheyAre)
{
    ParticleEmitter emitter =
        MakeEmitter(R"("Color": {"r": 1, "g": 1, "b": 1, "a": 1}, "Tint Strength": {"min": 0.5})", 2);
    // The tint multiplies the colour and the strength blends towards that product: 1 x 0.5 = 0.5,
    // and halfway from 1 to 0.5 is 0.75, which is 191 of 255.
    emitter.myTint = Color{0.5f, 0.5f, 0.5f, 1};
    Place(emitter.myParticles[0], 100, 100); // the quad covers x 50..99, y 100..149
    emitter.Render(true, false);
    const std::vector<uint8_t> frame = DrawFrame();

    const auto pixel = [&frame](int aX, int aY) {
        return Orv::Test::GraphicsTestEngine::PixelFromBottom(frame, aX, aY);
    };
    EXPECT_NEAR(pixel(75, 125)[0], 191, 1); // 0.75 in sRGB
    EXPECT_NEAR(pixel(51, 101)[1], 191, 1);
    EXPECT_NEAR(pixel(98, 148)[2], 191, 1);
    // These four samples lie two pixels outside the left, right, bottom and top edges, so a
    // shifted or oversized quad would colour one of them.
    EXPECT_EQ(pixel(48, 125)[0], 0);
    EXPECT_EQ(pixel(101, 125)[0], 0);
    EXPECT_EQ(pixel(75, 98)[0], 0);
    EXPECT_EQ(pixel(75, 151)[0], 0);
}

TEST_F(ParticleDrawTest, EmitterAlphaBlendsInLinearLight)
{
    ParticleEmitter emitter = MakeEmitter(R"("Color": {"r": 1, "g": 1, "b": 1, "a": 1})", 1);
    emitter.SetAlpha(0.5f);
    // The emitter's position is added to the particle's, so this quad covers the same pixels as
    // one placed at (100, 100) by hand.
    emitter.SetPosition({100, 100, 0});
    Place(emitter.myParticles[0], 0, 0);
    emitter.Render(true, false);
    const std::vector<uint8_t> frame = DrawFrame();
    // White at alpha 0.5 over black is 0.5 in linear light, which encodes to about 188 in sRGB.
    // Blending the encoded values directly would give about 128.
    EXPECT_NEAR(Orv::Test::GraphicsTestEngine::PixelFromBottom(frame, 75, 125)[0], 188, 1);
}
