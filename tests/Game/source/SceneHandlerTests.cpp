// The scene handler over scene folders written by the tests, with probe behaviours: the height bands, the
// always-updated names, dead enemies, removal of destroyed behaviours, the fade between scenes and the preload.
#include "GameTestSupport.h"

#include "Collisions.h"

#include "vesk/UI/UIElementKinds.h"
#include "vesk/core/ReportOnce.h"
#include "vesk/graphics/Camera.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace GameTest;

namespace
{
// Writes small scenes to disk, runs a scene handler over them and judges it by the counts that
// probe behaviours keep under their object names. A test writes its objects, registers the
// behaviours and sets any static hooks before it makes the handler, then loads a scene by name and
// steps it with Update and Render. The handler lives in GameServices, so the lookup by name
// searches the one made last. Fades are measured in updates, while the two preload tests hold a
// real background read back with atomic flags.
class SceneHandlerTest : public GameFixture
{
protected:
    SceneHandler& MakeHandler()
    {
        // The new handler is fully built before the assignment destroys the one it replaces, so
        // for a moment both exist.
        GameServices::mySceneHandler = std::make_unique<SceneHandler>();
        return *GameServices::mySceneHandler;
    }

    // Gives the first behaviour whose scene object has this name, or nullptr. The pointer does not
    // own the behaviour and dangles once the handler removes it, so look it up again after an
    // Update that may do so.
    BehaviourBase* Find(const std::string& aName)
    {
        for (const auto& behaviour : GameServices::mySceneHandler->GetBehaviours())
        {
            if (behaviour->GetSceneObject()->name == aName)
            {
                return behaviour.get();
            }
        }
        return nullptr;
    }
};

struct BandCase
{
    // Names both the scene object and its entry in the probe counts, so two cases must not share a
    // name.
    const char* myName;
    const char* myType;
    float myY;
    int myUpdates;
    int myRenders;
};

TEST_F(SceneHandlerTest, UpdatesAroundThePlayerAndRendersAroundTheCamera)
{
    // No player: the update band is centred on the last player position, (0, 0); the camera sits at 1000.
    const BandCase cases[] = {
        {"inside above", "Thing", 4999.9f, 1, 1},
        {"inside below", "Thing", -4999.9f, 1, 0},
        {"edge above", "Thing", 5000.0f, 0, 1},
        {"edge below", "Thing", -5000.0f, 0, 0},
        {"camera only", "Thing", 5999.0f, 0, 1},
        {"far sky", "Sky", 100000.0f, 1, 0},
        {"far rain", "RainForeground", 100000.0f, 1, 1},
        {"far loader", "BordersLoader", 100000.0f, 0, 0},
        {"far splash", "SplashScreenLoader", 100000.0f, 0, 0},
    };
    std::vector<std::string> types;
    int index = 0;
    for (const BandCase& c : cases)
    {
        WriteObject("Band.kvs", ++index, c.myName, c.myType, c.myY);
        types.push_back(c.myType);
    }
    RegisterProbeAs(types);
    SceneHandler& handler = MakeHandler();
    GameServices::myCamera = std::make_unique<Orv::Camera>();
    // The matrix is indexed from 1, so row 4, column 2 is the y translation. Moving the camera off
    // 0 is what lets the cases tell the render band from the update band.
    GameServices::myCamera->GetTransform()(4, 2) = 1000.0f;

    handler.LoadScene("Band.kvs");
    ASSERT_EQ(handler.GetBehaviours().size(), std::size(cases));
    EXPECT_EQ(handler.GetCullBand(), 5000.0f);
    handler.Update();
    handler.Render();
    for (const BandCase& c : cases)
    {
        SCOPED_TRACE(c.myName);
        EXPECT_EQ(Probe::Counts()[c.myName].myUpdates, c.myUpdates);
        EXPECT_EQ(Probe::Counts()[c.myName].myRenders, c.myRenders);
    }
}

// The object at 100000 lies far outside the 5000 band, so a count of 1 shows that this scene name
// switches the culling off.
TEST_F(SceneHandlerTest, CreditsSceneUpdatesAndRendersEverything)
{
    WriteObject("CreditsScene.kvs", 1, "far", "Thing", 100000.0f);
    WriteObject("CreditsScene.kvs", 2, "near", "Thing", 0.0f);
    RegisterProbeAs({"Thing"});
    SceneHandler& handler = MakeHandler();
    handler.LoadScene("CreditsScene.kvs");
    handler.Update();
    handler.Render();
    for (const char* name : {"far", "near"})
    {
        EXPECT_EQ(Probe::Counts()[name].myUpdates, 1) << name;
        EXPECT_EQ(Probe::Counts()[name].myRenders, 1) << name;
    }
}

TEST_F(SceneHandlerTest, PlayerStateRevivesOrRemovesDeadEnemies)
{
    // One row per combination of the two player flags, with what should become of an enemy that
    // starts out dead and inactive.
    struct Case
    {
        bool myPlayerDead;
        bool myCheckpointSaved;
        // Checked only when the enemy is still there, so its value has no effect in the row that
        // removes it.
        bool myEnemyDeadAfter;
        bool myEnemyRemoved;
    };
    // A dead player revives the enemy whether or not a checkpoint was saved, so that flag wins
    // when both are set. With a living player, a saved checkpoint removes the dead enemy, and
    // without one it stays as it is, dead and inactive.
    const Case cases[] = {
        {false, false, true, false}, {true, false, false, false}, {false, true, true, true}, {true, true, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "player dead " << c.myPlayerDead << ", saved " << c.myCheckpointSaved);
        // The player's type name keeps the revive rule off the player itself.
        WriteObject("Dead.kvs", 1, "Hero", "Player", 0.0f);
        WriteObject("Dead.kvs", 2, "Foe", "Foe", 0.0f);
        RegisterProbeAs({"Player", "Foe"});
        SceneHandler::ourPlayerPredicateForTesting = [](const BehaviourBase& aBehaviour) {
            return aBehaviour.GetSceneObject()->name == "Hero";
        };
        SceneHandler& handler = MakeHandler();
        handler.LoadScene("Dead.kvs");
        Find("Hero")->SetDead(c.myPlayerDead);
        Find("Hero")->SetCheckpointSaved(c.myCheckpointSaved);
        Find("Foe")->SetDead(true);
        // Switched off as well as dead, so that the check on IsActive below can show a revival
        // restoring both states.
        Find("Foe")->SetActive(false);
        handler.Update();
        // Looked up again because the update may have destroyed the enemy; a pointer taken before
        // it could dangle.
        BehaviourBase* foe = Find("Foe");
        EXPECT_EQ(foe == nullptr, c.myEnemyRemoved);
        // A dead enemy inside the band still updates in the frame its fate is decided.
        EXPECT_EQ(Probe::Counts()["Foe"].myUpdates, 1);
        if (foe != nullptr)
        {
            EXPECT_EQ(foe->IsDead(), c.myEnemyDeadAfter);
            EXPECT_EQ(foe->IsActive(), !c.myEnemyDeadAfter);
        }
        // The handler goes before the counts are cleared, because destroying its behaviours still
        // adds to them. In the other order those entries would leak into the next case, which
        // expects to start from zero.
        GameServices::mySceneHandler.reset();
        Probe::Counts().clear();
    }
}

TEST_F(SceneHandlerTest, SelfDestroyedBehaviourLeavesInTheSamePass)
{
    WriteObject("Doom.kvs", 1, "first", "Thing", 0.0f);
    WriteObject("Doom.kvs", 2, "doomed", "Thing", 0.0f);
    WriteObject("Doom.kvs", 3, "last", "Thing", 0.0f);
    RegisterProbeAs({"Thing"});
    // Runs inside the probe's own update, so the behaviour asks for its removal while the handler
    // is still going through its list.
    Probe::UpdateAction() = [](Probe& aProbe) {
        if (aProbe.Name() == "doomed")
        {
            aProbe.Destroy();
        }
    };
    SceneHandler& handler = MakeHandler();
    handler.LoadScene("Doom.kvs");
    handler.Update();
    handler.Render();

    // The two survivors keep their order, and the count for "last" below shows that removing its
    // neighbour did not make the pass skip it.
    ASSERT_EQ(handler.GetBehaviours().size(), 2u);
    EXPECT_EQ(handler.GetBehaviours()[0]->GetSceneObject()->name, "first");
    EXPECT_EQ(handler.GetBehaviours()[1]->GetSceneObject()->name, "last");
    EXPECT_EQ(Probe::Counts()["doomed"].myDestructions, 1);
    EXPECT_EQ(Probe::Counts()["doomed"].myRenders, 0);
    EXPECT_EQ(Probe::Counts()["last"].myUpdates, 1);
}

// A behaviour whose start fails after it has taken a collider: it must leave nothing behind.
class FailingStart : public Probe
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override
    {
        // Must run before the throw: it gives the probe its scene object, and the test later finds
        // the destruction counted under that object's name.
        Probe::Init(aProperties, aSceneObject);
        // Taken before the throw, so the collider exists when the start fails and is released only
        // by destroying this half-started behaviour.
        myCollider = std::make_unique<BoxCollider2D>(2, Orv::Vector2<float>{10.0f, 10.0f}, &myTransform, this);
        throw std::runtime_error("LandParticle.kvp is broken");
    }
    // Declared before the collider, which holds its address: members are destroyed in reverse
    // order, so the transform outlives the collider.
    Orv::Matrix4x4 myTransform;
    std::unique_ptr<BoxCollider2D> myCollider;
};

TEST_F(SceneHandlerTest, ObjectsWithoutADefinitionAndALevelWithoutACheckpointAreToldOnce)
{
    // "Thing" is defined and made; "Thing2" has a behaviour but no definition; "Typo" has neither.
    myFolder.Write("Objects/Thing.kvo", R"({"parent-object-definition": ""})");
    WriteObject("Defs.kvs", 1, "known", "Thing", 0.0f);
    WriteObject("Defs.kvs", 2, "undefined", "Thing2", 0.0f);
    WriteObject("Defs.kvs", 3, "misspelt", "Typo", 0.0f);
    WriteObject("Defs.kvs", 4, "hero", "Hero", 0.0f);
    myFolder.Write("Objects/Hero.kvo", R"({"parent-object-definition": ""})");
    RegisterProbeAs({"Thing", "Thing2", "Hero"});
    // Makes the object "hero" count as the player, which the line about a missing checkpoint
    // needs, as it is told for a level with a player.
    SceneHandler::ourPlayerPredicateForTesting = [](const BehaviourBase& aBehaviour) {
        return aBehaviour.GetSceneObject()->name == "hero";
    };
    // Clears the memory of what was already told, so that an earlier test in the same process
    // cannot silence the lines expected here.
    Orv::ReportOnceTest::Forget();
    SceneHandler& handler = MakeHandler();
    testing::internal::CaptureStdout();
    handler.LoadScene("Defs.kvs");
    // The same scene loaded again: without the memory each line would now stand in the output
    // twice.
    handler.LoadScene("Defs.kvs");
    const std::string output = testing::internal::GetCapturedStdout();

    const char* lines[] = {
        "Scene Defs.kvs: object \"undefined\" names the object definition \"Thing2\", which no .kvo file defines; its "
        "behaviour starts without properties\n",
        "Scene Defs.kvs: object \"misspelt\" names the object definition \"Typo\", which no .kvo file defines; the "
        "object is left out\n",
        "Scene Defs.kvs: a player but no checkpoint; every death takes the player back to where it started\n",
    };
    for (const char* line : lines)
    {
        const size_t first = output.find(line);
        EXPECT_NE(first, std::string::npos) << line << output;
        // If the line was not found at all, first + 1 wraps round to 0 and this search finds
        // nothing either, so a missing line fails once and not as a repeat.
        EXPECT_EQ(output.find(line, first + 1), std::string::npos) << "told twice: " << line;
    }
    EXPECT_EQ(output.find("\"known\""), std::string::npos) << output;
    // The failure paths are the loader's own: the undefined object is made, the misspelt one is not.
    ASSERT_EQ(handler.GetBehaviours().size(), 3u);
    EXPECT_NE(Find("undefined"), nullptr);
    EXPECT_EQ(Find("misspelt"), nullptr);
}

TEST_F(SceneHandlerTest, ABehaviourThatFailsToStartIsDroppedAlone)
{
    WriteObject("Start.kvs", 1, "first", "Thing", 0.0f);
    WriteObject("Start.kvs", 2, "broken", "Broken", 0.0f);
    WriteObject("Start.kvs", 3, "last", "Thing", 0.0f);
    // Registered by hand because the two type names need different classes.
    SceneHandler::ourRegisterHookForTesting = [] {
        BehaviourRegistry::Register("Thing", [] { return std::unique_ptr<BehaviourBase>(new Probe()); });
        BehaviourRegistry::Register("Broken", [] { return std::unique_ptr<BehaviourBase>(new FailingStart()); });
    };
    SceneHandler& handler = MakeHandler();
    testing::internal::CaptureStdout();
    handler.LoadScene("Start.kvs");
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_NE(output.find("Failed to start Broken in scene Start.kvs: LandParticle.kvp is broken\n"), std::string::npos)
        << output;
    ASSERT_EQ(handler.GetBehaviours().size(), 2u);
    EXPECT_EQ(handler.GetBehaviours()[0]->GetSceneObject()->name, "first");
    EXPECT_EQ(handler.GetBehaviours()[1]->GetSceneObject()->name, "last");
    // The broken behaviour is destroyed during the load itself, and its collider leaves the
    // dynamic list with it.
    EXPECT_EQ(Probe::Counts()["broken"].myDestructions, 1);
    EXPECT_TRUE(gDynamicColliders.empty());

    handler.Update();
    handler.Render();
    EXPECT_EQ(Probe::Counts()["first"].myUpdates, 1);
    EXPECT_EQ(Probe::Counts()["last"].myRenders, 1);
}

TEST_F(SceneHandlerTest, ChangeSceneFadesOutLoadsAndFadesIn)
{
    myFolder.Write("SceneTransitionCanvas.canvas", TRANSITION_CANVAS);
    LoadCanvases();
    WriteObject("First.kvs", 1, "old", "Thing", 0.0f);
    WriteObject("Second.kvs", 1, "new", "Thing", 0.0f);
    RegisterProbeAs({"Thing"});
    SceneHandler& handler = MakeHandler();
    handler.LoadScene("First.kvs");
    // This pointer is read again after the scene change, so the test relies on the image outliving
    // the load of the second scene.
    Orv::UIImage* image = handler.GetTransitionImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->myTint.a, 0.0f);

    handler.ChangeScene("Second.kvs");
    // The name changes as soon as the change is asked for, although the old scene is still loaded
    // until the fade-out ends.
    EXPECT_EQ(handler.GetCurrentSceneName(), "Second.kvs");
    EXPECT_TRUE(handler.IsChangingScene());
    // The alpha rises each update until the clamp gives exactly 1; the update after that loads and does nothing
    // else. The timer reaches the 1 s duration at update 64, so the load comes no later than update 65.
    float previousAlpha = 0.0f;
    int update = 0;
    // The cap ends the loop if the alpha never reaches exactly 1; the check after the loop then
    // fails.
    while (image->myTint.a != 1.0f && update < 64)
    {
        handler.Update();
        ++update;
        ASSERT_GT(image->myTint.a, previousAlpha) << update;
        previousAlpha = image->myTint.a;
    }
    EXPECT_EQ(image->myTint.a, 1.0f);
    // While the screen fades out the old scene stands still: its behaviours exist but are not
    // updated, and the new ones are not made yet.
    EXPECT_EQ(Probe::Counts()["old"].myUpdates, 0);
    EXPECT_EQ(Probe::Counts()["new"].myInits, 0);
    handler.Update();
    EXPECT_EQ(Probe::Counts()["old"].myDestructions, 1);
    EXPECT_EQ(Probe::Counts()["new"].myInits, 1);
    EXPECT_EQ(Probe::Counts()["new"].myUpdates, 0);
    EXPECT_FALSE(handler.IsChangingScene());

    // Fade-in: behaviours update again while the tint falls back to exactly 0.
    handler.Update();
    EXPECT_EQ(image->myTint.a, 1.0f); // the first step interpolates with a timer of 0
    EXPECT_EQ(Probe::Counts()["new"].myUpdates, 1);
    // The fade of 1 s takes about 64 updates, so 80 leave room to spare and also show that the
    // tint stays at 0 once it gets there.
    for (int update = 0; update < 80; ++update)
    {
        handler.Update();
    }
    EXPECT_EQ(image->myTint.a, 0.0f);
}

TEST_F(SceneHandlerTest, SecondChangeDuringFadeReplacesTheTarget)
{
    myFolder.Write("SceneTransitionCanvas.canvas", TRANSITION_CANVAS);
    LoadCanvases();
    WriteObject("Second.kvs", 1, "second", "Thing", 0.0f);
    WriteObject("Third.kvs", 1, "third", "Thing", 0.0f);
    RegisterProbeAs({"Thing"});
    SceneHandler& handler = MakeHandler();
    handler.LoadScene("First.kvs");
    handler.ChangeScene("Second.kvs");
    // Half of the 64 updates a fade takes, so the second request arrives while the first is still
    // fading out.
    for (int update = 0; update < 32; ++update)
    {
        handler.Update();
    }
    handler.ChangeScene("Third.kvs");
    // Stops as soon as the change is done; the cap keeps a change that never ends from hanging the
    // test.
    for (int update = 0; update < 200 && handler.IsChangingScene(); ++update)
    {
        handler.Update();
    }
    EXPECT_EQ(Probe::Counts()["second"].myInits, 0);
    EXPECT_EQ(Probe::Counts()["third"].myInits, 1);
}

TEST_F(SceneHandlerTest, AChangeReadsTheDefinitionsDuringItsFadeAndItsLoadTellsWhatStoppedThem)
{
    // Definitions are read in name order: "Thing" before the broken file, which stops the reading.
    myFolder.Write("SceneTransitionCanvas.canvas", TRANSITION_CANVAS);
    LoadCanvases();
    myFolder.Write("Objects/Thing.kvo", R"({"parent-object-definition": ""})");
    WriteObject("First.kvs", 1, "old", "Thing", 0.0f);
    WriteObject("Second.kvs", 1, "new", "Thing", 0.0f);
    RegisterProbeAs({"Thing"});
    SceneHandler& handler = MakeHandler();
    handler.LoadScene("First.kvs");
    // Written after the first load, so that load reads sound definitions and the change is the
    // first to meet the broken file.
    myFolder.Write("Objects/Zz.kvo", "{ not json");
    Orv::ReportOnceTest::Forget();

    // Capturing starts before the change and covers all its updates, so the message is caught
    // whichever step prints it, and a second one would be noticed.
    testing::internal::CaptureStdout();
    handler.ChangeScene("Second.kvs");
    for (int update = 0; update < 200 && handler.IsChangingScene(); ++update)
    {
        handler.Update();
    }
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string line = "Failed to load scene Second.kvs: ";
    const size_t first = output.find(line);
    EXPECT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.find(line, first + 1), std::string::npos) << output;
    // After a failed read no object is told to lack its definition, as after a load that read them itself.
    EXPECT_EQ(output.find("which no .kvo file defines"), std::string::npos) << output;
    // The failed read does not stop the change: the object of the new scene is still made and
    // started.
    EXPECT_EQ(Probe::Counts()["new"].myInits, 1);

    // The next load, asked for directly, reads them again and tells it again.
    testing::internal::CaptureStdout();
    handler.LoadScene("Second.kvs");
    // Nothing was forgotten since the last message, so a failed load is told each time and not
    // held back like the lines told once.
    EXPECT_NE(testing::internal::GetCapturedStdout().find(line), std::string::npos);
}

TEST_F(SceneHandlerTest, MissingTransitionCanvasLoadsAtTheNextUpdate)
{
    // No transition canvas was written before this call, so the handler has no image to fade with.
    LoadCanvases();
    WriteObject("Second.kvs", 1, "second", "Thing", 0.0f);
    RegisterProbeAs({"Thing"});
    SceneHandler& handler = MakeHandler();
    testing::internal::CaptureStdout();
    handler.LoadScene("First.kvs");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Failed to load canvas: SceneTransitionCanvas\n"), std::string::npos);
    EXPECT_EQ(handler.GetTransitionImage(), nullptr);

    // Without an image there is no fade to wait for, so a single update is enough to load the
    // scene.
    handler.ChangeScene("Second.kvs");
    handler.Update();
    EXPECT_EQ(Probe::Counts()["second"].myInits, 1);
    EXPECT_FALSE(handler.IsChangingScene());
}

TEST_F(SceneHandlerTest, MainGameWaitsForThePreloadAndSharesItsObjects)
{
    WriteObject("MainGame.kvs", 1, "main", "Thing", 0.0f);
    RegisterProbeAs({"Thing"});
    std::atomic<bool> released{false};
    std::atomic<bool> mayRead{false};
    // Holds the preload before it reads, so that the load below really has to wait. It is set
    // before the handler is made, as the preload may start with it.
    SceneHandler::ourPreloadHookForTesting = [&mayRead] {
        while (!mayRead.load())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    SceneHandler& handler = MakeHandler();
    // The release needs its own thread because LoadScene blocks this one until the preload is
    // done; letting it go from here would wait forever.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Set before the preload is let go. The other way round, LoadScene could return before
        // this flag is true and the check on it would fail by chance.
        released = true;
        mayRead = true;
    });
    handler.LoadScene("MainGame.kvs");
    EXPECT_TRUE(released.load());
    // Joined before the first ASSERT, since a return from the test with the thread still joinable
    // would end the process.
    releaser.join();
    ASSERT_EQ(handler.GetBehaviours().size(), 1u);
    // Holding a share keeps this object alive across the second load, so the comparison below
    // cannot be fooled by a new object at the same address.
    const std::shared_ptr<Orv::SceneObject> first = handler.GetBehaviours()[0]->GetSceneObject();
    // A mark that is not in the scene file: finding 42 after the second load shows the object was
    // shared and not read again.
    first->translation.x = 42.0f;

    // Entering the main level again takes the preloaded copy, whose objects are shared.
    handler.LoadScene("MainGame.kvs");
    ASSERT_EQ(handler.GetBehaviours().size(), 1u);
    EXPECT_EQ(handler.GetBehaviours()[0]->GetSceneObject(), first);
    EXPECT_EQ(handler.GetBehaviours()[0]->GetSceneObject()->translation.x, 42.0f);
}

TEST_F(SceneHandlerTest, BrokenPreloadIsReportedAndStillReleasesTheLoad)
{
    myFolder.Write("MainGame.leveldata/6b1f3c2a-0000-4000-8000-000000000001", "{ not json");
    std::atomic<bool> capturing{false};
    // Keeps the preload from failing before the capture has begun; its message would otherwise
    // miss the captured output.
    SceneHandler::ourPreloadHookForTesting = [&capturing] {
        while (!capturing.load())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    SceneHandler& handler = MakeHandler();
    testing::internal::CaptureStdout();
    // Must follow the start of the capture, for it lets the preload run on into the broken file.
    capturing = true;
    handler.LoadScene("MainGame.kvs");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Failed to load scene MainGame.kvs: "), std::string::npos);
    // Reaching this point already shows that the failed preload did not leave LoadScene waiting;
    // the scene simply comes out empty.
    EXPECT_TRUE(handler.GetBehaviours().empty());
}
} // namespace
