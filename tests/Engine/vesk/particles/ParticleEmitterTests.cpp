/*
 * Checks a particle emitter from its JSON settings through spawning and updating to the instance
 * data it renders. Most tests write a small settings file, load an emitter from it, and then
 * either inspect the parsed fields or drive it with Play, Update and Render. Spawning and sampling
 * draw from one process-wide random sequence, so exact expectations depend on the seed and on the
 * order of draws. Play comes before Update where run control is tested, while the render tests
 * fill the pool by hand to keep time and randomness out of the result.
 */
#include "vesk/particles/ParticleEmitter.h"

#include "vesk/particles/CrtRand.h"

#include "support/AssertCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace Orv;

namespace
{
// Writes aJson as a ".kvp" file and loads it through an absolute path, which replaces the assets folder.
ParticleEmitter LoadEmitter(const Orv::Test::TempFolder& aFolder, const std::string& aJson)
{
    // Every call writes to the same file name, so a later load in one test replaces the file of
    // the earlier one. Emitters already loaded keep their parsed values.
    return ParticleEmitter(aFolder.Write("Emitter.kvp", aJson).string());
}

// Counts by flag, because the pool keeps its full size whether its particles are alive or dead.
size_t CountAlive(const ParticleEmitter& aEmitter)
{
    size_t alive = 0;
    for (const Particle& particle : aEmitter.myParticles)
    {
        alive += particle.myIsAlive ? 1 : 0;
    }
    return alive;
}

class ParticleEmitterTest : public testing::Test
{
protected:
    // With seed 1 the first number drawn is 41, the start of the sequence that the spawn test
    // spells out.
    void SetUp() override { Crt::SRand(1); }
    Orv::Test::TempFolder myFolder;
};
} // namespace

// Pins down which JSON types each setting accepts. Duration and interval take only numbers written
// with a fraction or exponent, so the integers 2 and 1 leave the defaults 1.0 and 0.0. Count takes
// either kind of number, drops the fraction (10.7 becomes 10) and turns -3 into 0. Loop and burst
// take only real booleans, so "yes" and 0 change nothing. A root that is an array behaves like an
// empty object.
TEST_F(ParticleEmitterTest, ReadsRunSettingsByTheirJsonTypes)
{
    struct Case
    {
        const char* myJson;
        float myDuration, myInterval;
        bool myLoop, myBurst;
        size_t myCount;
    };
    const Case cases[] = {
        {R"({})", 1.0f, 0.0f, false, true, 0},
        {R"({"duration": 2, "particle-interval": 1, "count": 10.7})", 1.0f, 0.0f, false, true, 10},
        {R"({"duration": 2.0, "particle-interval": 0.5, "loop": true, "burst": false, "count": 3})", 2.0f, 0.5f, true,
         false, 3},
        {R"({"duration": 2.5e0, "loop": "yes", "burst": 0, "count": -3})", 2.5f, 0.0f, false, true, 0},
        {R"({"count": true, "sprite-path": 7})", 1.0f, 0.0f, false, true, 0},
        {R"([1, 2, 3])", 1.0f, 0.0f, false, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myJson);
        const ParticleEmitter emitter = LoadEmitter(myFolder, c.myJson);
        EXPECT_EQ(emitter.myDuration, c.myDuration);
        EXPECT_EQ(emitter.myParticleInterval, c.myInterval);
        EXPECT_EQ(emitter.myLoop, c.myLoop);
        EXPECT_EQ(emitter.myBurst, c.myBurst);
        EXPECT_EQ(emitter.myParticles.size(), c.myCount);
        // The instance array must match the pool in size, since in the fullest case every particle
        // is alive and needs an instance.
        EXPECT_EQ(emitter.myInstances.size(), c.myCount);
        EXPECT_FALSE(emitter.myPlaying);
        EXPECT_EQ(emitter.myPropertyNames.size(), 12u);
    }
}

// Numbers beyond what their fields hold: a pool of a billion particles would take about 300 GB, and a double
// beyond the float range has no float to become.
TEST_F(ParticleEmitterTest, HugeNumbersAreCutToWhatTheFieldsHold)
{
    // Captures failed assertions so the test can look for the report about the particle count.
    Orv::Test::ScopedAssertCapture capture;
    const ParticleEmitter emitter = LoadEmitter(myFolder, R"({"count": 1e9, "duration": 1e39,
        "particle-interval": -1e300, "Lifetime": {"min": 1e39, "max": -1e39},
        "Scale": {"function": 1e20, "start": 1e300, "end": 2}, "Color": {"r": 1e39, "g": 0, "b": 0, "a": 1}})");
    EXPECT_EQ(emitter.myParticles.size(), static_cast<size_t>(ParticleEmitter::MAX_PARTICLE_COUNT));
    EXPECT_EQ(emitter.myInstances.size(), static_cast<size_t>(ParticleEmitter::MAX_PARTICLE_COUNT));
    EXPECT_TRUE(capture.Contains("count <= MAX_PARTICLE_COUNT && \"Particle count over the maximum\""));
    EXPECT_EQ(emitter.myDuration, FLT_MAX);
    // Cutting keeps the sign: -1e300 becomes the lowest float, not the highest.
    EXPECT_EQ(emitter.myParticleInterval, -FLT_MAX);
    const ParticleConstant& lifetime = emitter.myProperties.at("Lifetime").GetConstant();
    EXPECT_EQ(lifetime.myMin, FLT_MAX);
    EXPECT_EQ(lifetime.myMax, -FLT_MAX);
    const ParticleEasing& scale = emitter.myProperties.at("Scale").GetEasing();
    // 1e20 does not fit a 32-bit integer either, and converting it without a limit would be
    // undefined behaviour in C++.
    EXPECT_EQ(scale.myFunction, INT32_MAX);
    EXPECT_EQ(scale.myStart, FLT_MAX);
    EXPECT_EQ(emitter.myProperties.at("Color").GetColor().r, FLT_MAX);

    // The largest pool itself is taken without a report.
    capture.Clear();
    // The literal equals the pool maximum, so it must change together with MAX_PARTICLE_COUNT. One
    // more particle would trigger the report.
    const ParticleEmitter largest = LoadEmitter(myFolder, R"({"count": 100000})");
    EXPECT_EQ(largest.myParticles.size(), 100000u);
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(ParticleEmitterTest, ReadsPropertiesAndZeroesWhatIsMissingOrMistyped)
{
    // Each property has a different flaw: a boolean or string where a number belongs, a number in
    // place of the "y" object, an array for "Gravity", and no "Color" at all. Unlike the top-level
    // duration, numbers inside properties may be integers, as "start": 1 shows.
    const ParticleEmitter emitter = LoadEmitter(myFolder, R"({
        "sprite-path": "Textures/Sprites/T_Dust.dds", "collisions": true,
        "Lifetime": {"is-random": true, "min": 0.5, "max": true},
        "Start speed": {"is-proportional": true, "x": {"min": 3}, "y": 4},
        "Scale": {"function": 2.9, "start": 1, "end": "0"},
        "Gravity": [1, 2],
        "Alpha Over Time": {"function": 3, "start": 0.25, "end": 1.0}
    })");
    EXPECT_EQ(emitter.mySpritePath, "Textures/Sprites/T_Dust.dds");
    EXPECT_TRUE(emitter.myCollisions);

    const ParticleConstant& lifetime = emitter.myProperties.at("Lifetime").GetConstant();
    EXPECT_TRUE(lifetime.myIsRandom);
    EXPECT_EQ(lifetime.myMin, 0.5f);
    EXPECT_EQ(lifetime.myMax, 0.0f); // booleans are not numbers here
    const ParticleVector3& speed = emitter.myProperties.at("Start speed").GetVector3();
    EXPECT_TRUE(speed.myIsProportional);
    EXPECT_EQ(speed.myX.myMin, 3.0f);
    EXPECT_EQ(speed.myY.myMin, 0.0f);
    const ParticleEasing& scale = emitter.myProperties.at("Scale").GetEasing();
    // 2.9 is truncated to 2, not rounded to 3.
    EXPECT_EQ(scale.myFunction, 2);
    EXPECT_EQ(scale.myStart, 1.0f);
    EXPECT_EQ(scale.myEnd, 0.0f);
    // at() throws for a missing key, so this also shows that a mistyped property still gets a map
    // entry, filled with zeros.
    EXPECT_EQ(emitter.myProperties.at("Gravity").GetConstant().myMin, 0.0f);
    EXPECT_EQ(emitter.myProperties.at("Alpha Over Time").GetEasing().myStart, 0.25f);
    EXPECT_EQ(emitter.myProperties.at("Color").GetColor(), (Color{0, 0, 0, 0}));
}

TEST_F(ParticleEmitterTest, AMissingFileIsReportedAndFailsTheLoad)
{
    Orv::Test::ScopedAssertCapture capture;
    // The missing file is first reported by an assertion, then loading goes on to the parser,
    // which throws because it finds no JSON.
    EXPECT_THROW(ParticleEmitter((myFolder.GetPath() / "Missing.kvp").string()), nlohmann::json::parse_error);
    EXPECT_TRUE(capture.Contains("std::filesystem::exists(path)"));
    // The closing brace is left out on purpose: a truncated file throws the same exception type as
    // a missing one.
    EXPECT_THROW(LoadEmitter(myFolder, R"({"count": 3)"), nlohmann::json::parse_error);
}

TEST_F(ParticleEmitterTest, PlaceholderHasAPoolButNoProperties)
{
    ParticleEmitter placeholder;
    EXPECT_EQ(placeholder.mySpritePath, "textures/Sprites/T_wrongname.dds");
    EXPECT_EQ(placeholder.myParticles.size(), 100u);
    EXPECT_TRUE(placeholder.myProperties.empty());

    // Spawning from it anyway reads zero values instead of a missing map entry.
    Orv::Test::ScopedAssertCapture capture;
    // The property map is empty, so lookups are reported and give zeros. The particle still
    // becomes alive, with lifetime 0.
    placeholder.SpawnParticle();
    EXPECT_GT(capture.Count(), 0u);
    EXPECT_TRUE(placeholder.myParticles[0].myIsAlive);
    EXPECT_EQ(placeholder.myParticles[0].myLifetime, 0.0f);
}

// Does not use the fixture, so it seeds the sequence itself.
TEST(ParticleEmitterSampling, DrawsOnlyWhatIsRandomWithBothEndsReachable)
{
    const ParticleConstant fixed{false, 5, 9};
    const ParticleConstant random{true, 5, 9};
    Crt::SRand(1);
    Crt::ScriptRand({0, 32767});
    // A fixed constant returns its minimum without drawing. If it did draw, it would use up the
    // scripted 0, and the next sample would get 32767 and return 9 instead of 5.
    EXPECT_EQ(ParticleEmitter::SampleConstant(fixed), 5.0f);
    EXPECT_EQ(ParticleEmitter::SampleConstant(random), 5.0f);
    EXPECT_EQ(ParticleEmitter::SampleConstant(random), 9.0f);

    // A proportional vector takes one value for all three axes.
    const ParticleVector3 proportional{true, {true, 1, 3}, {false, 100, 0}, {}};
    Crt::ScriptRand({32767});
    // Only x is sampled: 32767 is the top of the range, so it gives its maximum 3, which is copied
    // to y and z. The y minimum of 100 is ignored.
    EXPECT_EQ(ParticleEmitter::SampleVector3(proportional), (Vector3<float>{3, 3, 3}));
    // Scripted values do not advance the seeded sequence, so its first number is still 41.
    EXPECT_EQ(Crt::Rand(), 41); // the script was used up by one draw

    const ParticleVector3 perAxis{false, {true, 0, 1}, {true, 0, 2}, {true, 0, 4}};
    // The three numbers go to x, y and z in turn: the top of 0..1, the bottom of 0..2 and the top
    // of 0..4.
    Crt::ScriptRand({32767, 0, 32767});
    EXPECT_EQ(ParticleEmitter::SampleVector3(perAxis), (Vector3<float>{1, 0, 4}));
}

TEST_F(ParticleEmitterTest, SpawnDrawsRandomNumbersInItsFixedOrder)
{
    // Every spawn property random over [0, 32767], so each sampled value is the random number itself.
    const std::string any = R"({"is-random": true, "min": 0, "max": 32767})";
    // "is-proportional" is absent and therefore false, so each vector draws three numbers, one per
    // axis.
    const std::string vector = R"({"x": )" + any + R"(, "y": )" + any + R"(, "z": )" + any + "}";
    ParticleEmitter emitter =
        LoadEmitter(myFolder, R"({"count": 1, "Spawn Area": )" + vector + R"(, "Start speed": )" + vector +
                                  R"(, "Start Scale": )" + vector + R"(, "Start Rotation": )" + any +
                                  R"(, "Lifetime": )" + any + R"(, "Gravity": )" + any + "}");
    Crt::SRand(1);
    emitter.SpawnParticle();
    const Particle& p = emitter.myParticles[0];
    // Floats near 30000 are about 0.002 apart, so the results cannot be expected to match to the
    // last digit.
    const auto near = [](float aActual, float aExpected) { EXPECT_NEAR(aActual, aExpected, 0.02f); };
    // area 41, 18467, 6334; speed 26500, 19169, 15724; start scale 11478, 29358, 26962; rotation 24464;
    // position 5705 and 28145 of the area; lifetime 23281; gravity 16827
    near(p.myVelocity.x, 26500);
    near(p.myVelocity.y, 19169);
    near(p.myVelocity.z, 15724);
    near(p.myStartScale.x, 11478);
    near(p.myStartScale.z, 26962);
    near(p.myRotation, 24464);
    // A position is drawn within an area centred on 0: minus half the width, plus the random share
    // of the width. For x that is -20.5 + 7.14 = -13.36. The area's z is drawn but not used, so z
    // stays 0.
    near(p.myPosition.x, -41.0f / 2 + 5705.0f / 32767 * 41);
    near(p.myPosition.y, -18467.0f / 2 + 28145.0f / 32767 * 18467);
    EXPECT_EQ(p.myPosition.z, 0.0f);
    near(p.myLifetime, 23281);
    // Positive gravity pulls down, so it is stored negated as the y acceleration.
    near(p.myAcceleration.y, -16827);
    EXPECT_EQ(p.myScale, 0.0f); // until its first update

    // With the pool full the spawn area is still drawn.
    emitter.SpawnParticle();
    // The first spawn used 14 numbers. The second finds no free slot but still takes three for the
    // area (9961, 491, 2995), which makes 11942 the next. Leaving early on a full pool would shift
    // every later random value.
    EXPECT_EQ(Crt::Rand(), 11942);
}

// Function 0 holds the start value and 1 is linear: 2 + 0.25 x 4 = 3. Function 2 has covered only
// a sixteenth of the distance at half time: 2 + 4 / 16 = 2.25. Function 3 reaches the end value at
// half time and does not begin exactly at the start value. Its three points fit exp(-25 (t -
// 0.5)^2), which is about 0.00193 at t = 0.
TEST(ParticleEmitterEasing, EvaluatesEachCurve)
{
    struct Case
    {
        int myFunction;
        float myT, myExpected;
    };
    // start 2, end 6, so d = 4
    const Case cases[] = {
        {0, 0.7f, 2.0f},
        {1, 0.25f, 3.0f},
        {1, 1.0f, 6.0f},
        {2, 0.5f, 2.25f},
        {3, 0.5f, 6.0f},
        {3, 0.0f, 2.0f + 0.0019304547f * 4},
        {3, 0.25f, 2.0f + 0.2096114f * 4},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(ParticleEmitter::EvaluateEasing({c.myFunction, 2, 6}, c.myT), c.myExpected, 1e-5f)
            << "function " << c.myFunction << " at " << c.myT;
    }
    Orv::Test::ScopedAssertCapture capture;
    // An unknown function number is reported and falls back to the start value.
    EXPECT_EQ(ParticleEmitter::EvaluateEasing({7, 2, 6}, 0.5f), 2.0f);
    EXPECT_TRUE(capture.Contains("!\"Failed to evaluate requested easing function\""));
}

// A particle spawns at age 0 and dies once its age is greater than its lifetime. With lifetime 2
// and steps of 0.25, update 9 brings the age to exactly 2.0 and all ten survive; update 10 kills
// them. The emitter notices the empty pool one update later and stops. With lifetime 0.3 the pool
// is empty at update 3, before the duration of 1 has run out, so update 4 bursts again.
TEST_F(ParticleEmitterTest, RunControlSpawnsDrainsAndStops)
{
    struct Case
    {
        const char* myLabel;
        const char* myJson;
        float myDeltaTime;
        // Both lists hold one entry per update and must be equally long, because the loop takes
        // its length from myAlive and indexes both.
        std::vector<size_t> myAlive;
        std::vector<bool> myPlaying;
    };
    // The interval timer starts over at each spawn and drops the excess. Steps of 0.0625 pass 0.1
    // at every second update, giving 1, 1, 2, 2, 3, 3, 4; carrying over the 0.025 would already
    // give 3 at update 5. A burst with an interval spawns one particle instead of the whole pool,
    // then waits until that one has died.
    const Case cases[] = {
        {"burst, lifetime 2",
         R"({"count": 10, "Lifetime": {"min": 2}})",
         0.25f,
         {10, 10, 10, 10, 10, 10, 10, 10, 10, 0, 0},
         {true, true, true, true, true, true, true, true, true, true, false}},
        {"burst, lifetime 0.3",
         R"({"count": 10, "Lifetime": {"min": 0.3}})",
         0.25f,
         {10, 10, 0, 10, 10, 0, 0},
         {true, true, true, true, true, true, false}},
        {"burst, looping",
         R"({"count": 10, "loop": true, "Lifetime": {"min": 0.3}})",
         0.25f,
         {10, 10, 0, 10, 10, 0, 10, 10},
         {true, true, true, true, true, true, true, true}},
        {"interval 0.1",
         R"({"count": 10, "burst": false, "particle-interval": 0.1, "Lifetime": {"min": 2}})",
         0.0625f,
         {0, 1, 1, 2, 2, 3, 3, 4},
         {true, true, true, true, true, true, true, true}},
        {"burst with an interval",
         R"({"count": 3, "particle-interval": 0.1, "Lifetime": {"min": 0.2}})",
         0.125f,
         {1, 1, 0, 1, 1, 0},
         {true, true, true, true, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myLabel);
        ParticleEmitter emitter = LoadEmitter(myFolder, c.myJson);
        // Each case loads a fresh emitter, so timers and living particles do not carry over from
        // the case before.
        emitter.Play();
        for (size_t i = 0; i < c.myAlive.size(); ++i)
        {
            emitter.Update(c.myDeltaTime);
            EXPECT_EQ(CountAlive(emitter), c.myAlive[i]) << "update " << i + 1;
            EXPECT_EQ(emitter.myPlaying, c.myPlaying[i]) << "update " << i + 1;
        }
    }
}

TEST_F(ParticleEmitterTest, MovesByEasedVelocityWithAccelerationPerUpdate)
{
    // With lifetime 10 and steps of 0.5, t grows by 0.05 per update. The constant speed easing of
    // 1 leaves the velocity unscaled, so only gravity changes it.
    ParticleEmitter emitter = LoadEmitter(myFolder, R"({"count": 1, "duration": 100.0,
        "Lifetime": {"min": 10}, "Start speed": {"x": {"min": 1}, "y": {"min": 2}}, "Gravity": {"min": 10},
        "Speed easing": {"function": 1, "start": 1, "end": 1}, "Scale": {"function": 1, "start": 1, "end": 0},
        "Alpha Over Time": {"function": 1, "start": 0, "end": 1}})");
    emitter.Play();
    emitter.Update(0.5f); // spawns at age 0
    // The acceleration is scaled by t, not by the time step: 10 x 0.05 = 0.5.
    emitter.Update(0.5f); // t = 0.05: velocity y 2 - 0.5 = 1.5
    emitter.Update(0.5f); // t = 0.1: velocity y 1.5 - 1 = 0.5
    const Particle& p = emitter.myParticles[0];
    EXPECT_FLOAT_EQ(p.myVelocity.y, 0.5f);
    EXPECT_FLOAT_EQ(p.myPosition.x, 100.0f);
    // Position moves by velocity x time step x 100, using the velocity already changed in that
    // update: 1.5 x 0.5 x 100 = 75, then 0.5 x 0.5 x 100 = 25. Moving before accelerating would
    // give 175.
    EXPECT_FLOAT_EQ(p.myPosition.y, 100.0f);
    EXPECT_FLOAT_EQ(p.myScale, 0.9f);
    EXPECT_FLOAT_EQ(p.myAlpha, 0.1f);
}

TEST_F(ParticleEmitterTest, ALifetimeOfZeroNeverDividesByZero)
{
    // "Lifetime" is missing and so reads as 0. Age divided by lifetime would then be 0 / 0, and
    // the resulting NaN would spread through the easing into velocity and position.
    ParticleEmitter emitter =
        LoadEmitter(myFolder, R"({"count": 2, "Start speed": {"x": {"min": 1}}, "Gravity": {"min": 1},
                                  "Speed easing": {"function": 1, "start": 1, "end": 1}})");
    emitter.Play();
    emitter.Update(0.0f);
    emitter.Update(0.0f); // a paused frame: age 0 is not past lifetime 0
    ASSERT_EQ(CountAlive(emitter), 2u);
    EXPECT_TRUE(std::isfinite(emitter.myParticles[0].myPosition.x));
    EXPECT_TRUE(std::isfinite(emitter.myParticles[0].myVelocity.y));
    // Any age above 0 is now past the lifetime, so both particles die.
    emitter.Update(0.1f);
    EXPECT_EQ(CountAlive(emitter), 0u);
}

TEST_F(ParticleEmitterTest, RenderPlacesTintsAndRotatesLiveParticles)
{
    ParticleEmitter emitter = LoadEmitter(myFolder, R"({"count": 3, "Color": {"r": 1, "g": 1, "b": 0.5, "a": 0},
                                                        "Tint Strength": {"min": 0.5}})");
    emitter.myPlaying = true;
    emitter.SetPosition({100, 200, 0});
    emitter.SetAlpha(0.5f);
    emitter.myTint = Color{0.5f, 0.5f, 0.5f, 1};
    Particle& first = emitter.myParticles[1]; // pool slot 1: instances are packed by alive order
    first.myIsAlive = true;
    first.myPosition = {0, 0, 5};
    first.myScale = 1;
    first.myStartScale = {1, 1, 1};
    first.myAlpha = 0.8f;
    Particle& second = emitter.myParticles[2];
    second.myIsAlive = true;
    second.myPosition = {10, 20, 0};
    second.myScale = 2;
    second.myStartScale = {1, 0.5f, 1};
    second.myRotation = 90;

    emitter.Render(true, false);
    const Matrix4x4& m = emitter.myInstances[0].myTransform;
    // The quad is 50 units wide and its translation is its centre, half a size left of and above
    // the particle: 100 + 0 - 25 = 75 and 200 + 0 + 25 = 225.
    EXPECT_FLOAT_EQ(m(4, 1), 75);
    EXPECT_FLOAT_EQ(m(4, 2), 225);
    EXPECT_FLOAT_EQ(m(4, 3), 5);
    EXPECT_EQ(emitter.myInstances[0].mySize, (Vector2<float>{50, 50}));
    const Color& color = emitter.myInstances[0].myColor;
    EXPECT_FLOAT_EQ(color.r, 0.75f);
    // The tint multiplies the colour before the strength blends it in: 0.5 x 0.5 = 0.25, and
    // halfway from 0.5 to 0.25 is 0.375. Blending towards the tint itself would leave blue at 0.5.
    EXPECT_FLOAT_EQ(color.b, 0.375f);
    EXPECT_FLOAT_EQ(color.a, 0.4f); // emitter alpha x particle alpha; "Color" alpha is not used

    const Matrix4x4& r = emitter.myInstances[1].myTransform;
    // Scale times start scale gives axis lengths of 2 and 1. Turning by 90 degrees sends the x
    // axis to (0, 2) and the y axis to (-1, 0).
    EXPECT_NEAR(r(1, 1), 0, 1e-6);
    EXPECT_NEAR(r(1, 2), 2, 1e-6);
    EXPECT_NEAR(r(2, 1), -1, 1e-6);
    EXPECT_NEAR(r(2, 2), 0, 1e-6);
    // The offset grows with the scale, 25 x 2 = 50 on both axes. It ignores the start scale of 0.5
    // in y and is not rotated.
    EXPECT_FLOAT_EQ(r(4, 1), 100 + 10 - 50);
    EXPECT_FLOAT_EQ(r(4, 2), 20 + 200 + 50);

    emitter.Render(false, false);
    // With the first argument false the particle's z of 5 is dropped and the instance lies at 0.
    EXPECT_FLOAT_EQ(emitter.myInstances[0].myTransform(4, 3), 0);
}

TEST_F(ParticleEmitterTest, LastTransformFollowsTheParticleNotItsInstanceSlot)
{
    ParticleEmitter emitter = LoadEmitter(myFolder, R"({"count": 2})");
    emitter.myPlaying = true;
    for (int i = 0; i < 2; ++i)
    {
        emitter.myParticles[i].myIsAlive = true;
        emitter.myParticles[i].myScale = 1;
        emitter.myParticles[i].myPosition = {100.0f * static_cast<float>(i), 0, 0};
    }
    emitter.Render(true, false);
    EXPECT_FLOAT_EQ(emitter.myParticles[1].myLastTransform(4, 1), 75); // a first draw: its own new transform

    emitter.myParticles[0].myIsAlive = false; // particle 1 now draws into instance slot 0
    emitter.myParticles[1].myPosition.x = 200;
    // The last transform has to be kept per particle. Slot 0 held particle 0 in the previous
    // render, so a value kept per slot would give x = 0 - 25 = -25 instead of particle 1's own 75.
    emitter.Render(true, false);
    EXPECT_FLOAT_EQ(emitter.myInstances[0].myTransform(4, 1), 175);
    EXPECT_FLOAT_EQ(emitter.myParticles[1].myLastTransform(4, 1), 75);
}
