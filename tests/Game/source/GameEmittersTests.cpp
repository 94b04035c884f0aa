// Emitter loading for behaviours: a present file plays, a missing or broken one is reported once and leaves the
// placeholder, which never plays.
#include "GameTestSupport.h"

#include "GameEmitters.h"

using namespace GameTest;

namespace
{
class GameEmittersTest : public GameFixture
{
};

TEST_F(GameEmittersTest, PresentMissingAndBrokenFiles)
{
    myFolder.Write("Dust.kvp", R"({"count": 3, "loop": true, "Lifetime": {"min": 1.0}})");
    myFolder.Write("Broken.kvp", R"({"count": 3,)");
    myFolder.MakeFolder("Folder.kvp");
    struct Case
    {
        const char* myPath;
        const char* myMessage;
        size_t myParticles;
        bool myPlays;
    };
    const Case cases[] = {
        {"Dust.kvp", "", 3, true},
        {"dust.KVP", "", 3, true}, // names match as on Windows
        {"LandParticle.kvp", "Failed to load particle emitter LandParticle.kvp: the file is missing\n", 100, false},
        {"Folder.kvp", "Failed to load particle emitter Folder.kvp: the file is missing\n", 100, false},
        {"Broken.kvp", "Failed to load particle emitter Broken.kvp: [json.exception.parse_error.101]", 100, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myPath);
        testing::internal::CaptureStdout();
        Orv::ParticleEmitter emitter = LoadEmitter(c.myPath);
        const std::string output = testing::internal::GetCapturedStdout();
        if (*c.myMessage == '\0')
        {
            EXPECT_EQ(output, "");
        }
        else
        {
            EXPECT_EQ(output.rfind(c.myMessage, 0), 0u) << output;
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        }
        EXPECT_EQ(emitter.myParticles.size(), c.myParticles);
        emitter.Play();
        EXPECT_EQ(emitter.myPlaying, c.myPlays);
        emitter.Update(0.1f); // the placeholder reports nothing when it is asked to update
    }
}
} // namespace
