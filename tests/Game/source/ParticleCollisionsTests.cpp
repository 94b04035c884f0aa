// Particles against the level: the tint by height on every emitter, pushes and reflections by the dominant axis,
// and the broad phase around the emitter's height.
#include "GameTestSupport.h"

#include "Collisions.h"
#include "ParticleCollisions.h"
#include "YLevelColors.h"

#include "vesk/particles/ParticleEmitter.h"

using namespace GameTest;

namespace
{
class ParticleCollisionsTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Green at every height between the keys.
        myFolder.Write("YLevelColors.json", R"({"Colors":{"Character":[
            {"YLevel":-5000.0,"Color":[0.0,1.0,0.0,1.0]},{"YLevel":5000.0,"Color":[0.0,1.0,0.0,1.0]}]}})");
        GameServices::myYLevelColors = std::make_unique<YLevelColors>(myFolder.GetPath() / "YLevelColors.json");
        myEmitter.myCollisions = true;
        myEmitter.myPlaying = true;
    }

    // One live particle at an offset from the emitter, probing from where it was last drawn.
    Orv::Particle& Place(float aX, float aY, Orv::Vector3<float> aVelocity)
    {
        Orv::Particle& particle = myEmitter.myParticles[0];
        particle.myIsAlive = true;
        particle.myScale = 1.0f;
        particle.myPosition = {aX, aY, 3.0f};
        particle.myVelocity = aVelocity;
        particle.myLastTransform = At(myEmitter.myPosition.x + aX, myEmitter.myPosition.y + aY);
        particle.myHasDrawnTransform = true;
        return particle;
    }

    Orv::ParticleEmitter myEmitter;
};

TEST_F(ParticleCollisionsTest, PushesOutAlongTheDominantAxisAndReflects)
{
    // A level piece owned at (100, 0), reaching from x 0 to 200.
    Owner owner(0.0f, 100.0f);
    Orv::Matrix4x4 transform = At(100.0f, 0.0f);
    BoxCollider2D piece(STATIC_COLLISION_LAYER, {200.0f, 100.0f}, &transform, &owner.myBehaviour);
    BaseCollisions::SortStaticColliders();

    struct Case
    {
        const char* myName;
        Orv::Vector2<float> myAt;
        Orv::Vector3<float> myPosition;
        Orv::Vector3<float> myVelocity;
    };
    const Case cases[] = {
        // dx 30, dy 10: 20 to the left, x speed reversed.
        {"30 left of the owner", {70.0f, -10.0f}, {50.0f, -10.0f, 3.0f}, {-5.0f, 3.0f, 7.0f}},
        // dx 80: no push, but the reflection still happens.
        {"80 left of the owner", {20.0f, 0.0f}, {20.0f, 0.0f, 3.0f}, {-5.0f, 3.0f, 7.0f}},
        // dx 10, dy -10: a tie goes vertical, 40 upwards.
        {"a tie above the owner", {90.0f, 10.0f}, {90.0f, 50.0f, 3.0f}, {5.0f, -3.0f, 7.0f}},
        {"away from the piece", {-100.0f, 0.0f}, {-100.0f, 0.0f, 3.0f}, {5.0f, 3.0f, 7.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myName);
        Orv::Particle& particle = Place(c.myAt.x, c.myAt.y, {5.0f, 3.0f, 7.0f});
        UpdateParticleCollisions(myEmitter, 0.0f);
        EXPECT_EQ(particle.myPosition, c.myPosition);
        EXPECT_EQ(particle.myVelocity, c.myVelocity);
    }
    // The probe left the dynamic list again.
    EXPECT_TRUE(gDynamicColliders.empty());
    EXPECT_EQ(myEmitter.myTint, Orv::Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(ParticleCollisionsTest, OnlyPiecesNearTheEmittersHeightAreAsked)
{
    Owner owner(300.0f, 0.0f);
    Orv::Matrix4x4 transform = At(0.0f, 300.0f);
    BoxCollider2D piece(STATIC_COLLISION_LAYER, {200.0f, 200.0f}, &transform, &owner.myBehaviour);
    BaseCollisions::SortStaticColliders();
    // The particle has drifted right into the piece, but the piece lies more than 200 above the emitter.
    Orv::Particle& particle = Place(0.0f, 290.0f, {1.0f, 1.0f, 0.0f});
    UpdateParticleCollisions(myEmitter, 0.0f);
    EXPECT_EQ(particle.myPosition, Orv::Vector3<float>(0.0f, 290.0f, 3.0f));

    // Moved up to the piece, the emitter finds it: the particle 10 below its owner is pushed down by 40.
    myEmitter.myPosition = {0.0f, 250.0f, 0.0f};
    Orv::Particle& near = Place(0.0f, 40.0f, {1.0f, 1.0f, 0.0f});
    UpdateParticleCollisions(myEmitter, 0.0f);
    EXPECT_EQ(near.myPosition, Orv::Vector3<float>(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(near.myVelocity, Orv::Vector3<float>(1.0f, -1.0f, 0.0f));
}

TEST_F(ParticleCollisionsTest, NeverDrawnParticlesAndOwnerlessPiecesAreLeftAlone)
{
    // A piece over the world origin, where a particle spawned since the last draw would probe.
    Owner owner(0.0f, 0.0f);
    Orv::Matrix4x4 transform = At(0.0f, 0.0f);
    BoxCollider2D piece(STATIC_COLLISION_LAYER, {200.0f, 200.0f}, &transform, &owner.myBehaviour);
    BaseCollisions::SortStaticColliders();
    Orv::Particle& fresh = Place(10.0f, 0.0f, {1.0f, 0.0f, 0.0f});
    fresh = Orv::Particle();
    fresh.myIsAlive = true;
    fresh.myScale = 1.0f;
    fresh.myPosition = {10.0f, 0.0f, 3.0f};
    fresh.myVelocity = {1.0f, 0.0f, 0.0f};
    UpdateParticleCollisions(myEmitter, 0.0f);
    EXPECT_EQ(fresh.myPosition, Orv::Vector3<float>(10.0f, 0.0f, 3.0f));
    EXPECT_EQ(fresh.myVelocity, Orv::Vector3<float>(1.0f, 0.0f, 0.0f));

    // A piece without an owner has no place to push from: the hit is skipped.
    BoxCollider2D ownerless(STATIC_COLLISION_LAYER, {200.0f, 200.0f}, &transform, nullptr);
    piece = BoxCollider2D(STATIC_COLLISION_LAYER, {0.0f, 0.0f}, &transform, &owner.myBehaviour);
    Orv::Particle& drawn = Place(10.0f, 0.0f, {1.0f, 0.0f, 0.0f});
    UpdateParticleCollisions(myEmitter, 0.0f);
    EXPECT_EQ(drawn.myPosition, Orv::Vector3<float>(10.0f, 0.0f, 3.0f));
    EXPECT_EQ(drawn.myVelocity, Orv::Vector3<float>(1.0f, 0.0f, 0.0f));
}

TEST_F(ParticleCollisionsTest, EveryEmitterIsTintedButOnlyPlayingCollidingOnesBounce)
{
    Owner owner(0.0f, 0.0f);
    Orv::Matrix4x4 transform = At(0.0f, 0.0f);
    BoxCollider2D piece(STATIC_COLLISION_LAYER, {200.0f, 200.0f}, &transform, &owner.myBehaviour);
    BaseCollisions::SortStaticColliders();
    for (const auto& [collisions, playing] : {std::pair{false, true}, std::pair{true, false}})
    {
        myEmitter.myCollisions = collisions;
        myEmitter.myPlaying = playing;
        myEmitter.myTint = {1.0f, 1.0f, 1.0f, 1.0f};
        Orv::Particle& particle = Place(10.0f, 0.0f, {1.0f, 0.0f, 0.0f});
        UpdateParticleCollisions(myEmitter, 0.0f);
        EXPECT_EQ(myEmitter.myTint, Orv::Color(0.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_EQ(particle.myPosition, Orv::Vector3<float>(10.0f, 0.0f, 3.0f));
        EXPECT_EQ(particle.myVelocity, Orv::Vector3<float>(1.0f, 0.0f, 0.0f));
    }
}
} // namespace
