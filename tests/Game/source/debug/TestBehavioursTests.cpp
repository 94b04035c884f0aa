// The behaviour base's model operations and the two test behaviours on a headless device: a debug object that
// slides at its speed, an animation object that loops its clip, and broken or missing models that print their
// line and leave the behaviour running.
#include "AnimationBehaviourTest.h"
#include "DebugBehaviour.h"
#include "GameTestSupport.h"

#include "support/FbxFixtures.h"
#include "support/GraphicsTestEngine.h"

#include "vesk/model/ModelFactory.h"

using namespace GameTest;

namespace
{
// The property type follows from T, so the literal passed in decides it: 0.0f makes a float
// property, while a plain 0 would make an int one.
template <typename T> Orv::ScenePropertyDefinition Definition(const char* aName, const T& aValue)
{
    Orv::ScenePropertyDefinition definition;
    definition.name = Orv::StringRegistry::RegisterOrGetString(aName);
    definition.type = &Orv::PropertyType<T>::Instance;
    definition.value = Orv::Property::Create(aValue);
    return definition;
}

// Leaving aNormal null sets no texture path at all, which is how the tests ask for the model's own
// textures. The model is filled in through Write() before it is wrapped as a property value.
Orv::ScenePropertyDefinition ModelProperty(const char* aName, const char* aPath, const char* aNormal = nullptr)
{
    Orv::CopyOnWriteWrapper<Orv::SceneModel> model(Orv::CopyOnWriteWrapper<Orv::SceneModel>::FreshSlot{});
    model.Write().modelPath = Orv::StringRegistry::RegisterOrGetString(aPath);
    if (aNormal != nullptr)
    {
        // The texture test reads the same pair of indices, [0][1], back from the instance's
        // myTextures.
        model.Write().textures[0][1] = Orv::StringRegistry::RegisterOrGetString(aNormal);
    }
    return Definition(aName, model);
}

Orv::ScenePropertyDefinition ClipProperty(const char* aName, const char* aPath)
{
    Orv::CopyOnWriteWrapper<Orv::AnimationClipReference> clip(
        Orv::CopyOnWriteWrapper<Orv::AnimationClipReference>::FreshSlot{});
    clip.Write().clipPath = Orv::StringRegistry::RegisterOrGetString(aPath);
    return Definition(aName, clip);
}

Orv::ScenePropertyDefinition TextProperty(const char* aName, const char* aText)
{
    // The value is what the string registry returns, not the char pointer, so T is the registry's
    // string type.
    return Definition(aName, Orv::StringRegistry::RegisterOrGetString(aText));
}

// Gives the tests a device plus a temporary assets folder holding one good model, one model that
// cannot load and two sprites. The tests share one way of starting a behaviour, Init, which also
// hands back the text printed on the way.
class TestBehavioursTest : public Orv::Test::GraphicsTestSuite<GameFixture>
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Orv::Test::WriteFbx(myFolder.GetPath() / "Models/Bar.fbx", Orv::Test::MakeSkinnedBar());
        FbxGen::Scene noUVs;
        noUVs.myMeshes.push_back(Orv::Test::MakeQuadMesh());
        // Without its UVs the quad is still written as an FBX file, but loading it fails with the
        // "No UV layers" line that the tests expect.
        noUVs.myMeshes[0].myUVs.clear();
        FbxGen::NodeDesc node;
        node.myName = "Quad";
        node.myType = "Mesh";
        node.myMesh = 0;
        noUVs.myNodes.push_back(node);
        Orv::Test::WriteFbx(myFolder.GetPath() / "Models/NoUVs.fbx", noUVs);
        // copy_file does not create missing folders, so Sprites has to exist before the loop
        // below.
        std::filesystem::create_directories(myFolder.GetPath() / "Sprites");
        for (const char* name : {"Normal.dds", "Atlas.dds"})
        {
            // Both names get the same image, so the tests tell the textures apart by path and not
            // by content.
            std::filesystem::copy_file(ORV_GENERATED_DIR "/game/Sprites/T_White.dds",
                                       myFolder.GetPath() / "Sprites" / name);
        }
        myObject = std::make_shared<Orv::SceneObject>();
        myObject->name = "Obj";
        // The expected positions below are worked out from this place, so changing it means
        // changing them as well.
        myObject->translation = {100.0f, 20.0f, 0.0f};
    }

    void TearDown() override
    {
        // Deleting a null pointer does nothing, so this also holds when FindInstance has no
        // factory to give. It runs before the base fixture is torn down.
        delete Orv::ModelFactory::FindInstance();
        GameFixture::TearDown();
    }

    // Init with the list, the output it printed.
    template <class Behaviour> std::string Init(Behaviour& aBehaviour, std::vector<Orv::ScenePropertyDefinition> aList)
    {
        // The list is kept in the fixture so that it outlives the behaviour's Init call. A later
        // Init replaces it, which is why ForgetProperties is called on the behaviour before
        // returning.
        myList = std::move(aList);
        // The capture ends with this helper, so text printed by a later Update or Render is not
        // part of the returned string.
        testing::internal::CaptureStdout();
        aBehaviour.Init(myList, myObject);
        aBehaviour.ForgetProperties();
        return testing::internal::GetCapturedStdout();
    }

    std::vector<Orv::ScenePropertyDefinition> myList;
    std::shared_ptr<Orv::SceneObject> myObject;
};
} // namespace

TEST_F(TestBehavioursTest, DebugObjectSlidesAtItsSpeed)
{
    const struct
    {
        const char* myName;
        std::vector<Orv::ScenePropertyDefinition> mySpeed;
        float myX; // after 0.5 s
    } cases[] = {
        {"no speed", {}, 100.0f},
        {"speed 0", {Definition("Speed", 0.0f)}, 100.0f},
        {"speed 10", {Definition("Speed", 10.0f)}, 105.0f},
        {"speed -10", {Definition("Speed", -10.0f)}, 95.0f},
    };
    for (const auto& entry : cases)
    {
        DebugBehaviour debug;
        // The table is const, so the model property is added to a copy.
        std::vector<Orv::ScenePropertyDefinition> list = entry.mySpeed;
        list.push_back(ModelProperty("Model", "Models/Bar.fbx"));
        Init(debug, list);
        ASSERT_NE(debug.GetModelInstance().GetModel(), nullptr) << entry.myName;
        // All cases share myObject, so this also shows that an earlier case's slide moved its
        // model instance and not the scene object.
        EXPECT_EQ(debug.GetModelInstance().GetTransform().GetTranslation(), Orv::Vector3f(100, 20, 0));
        // At speed 10 this gives 100 + 10 * 32 / 64 = 105. A step of 1/64 and the sums built from
        // it are exact in binary, so the positions can be compared without a tolerance.
        for (int frame = 0; frame < 32; ++frame) // 32 steps of 1/64 s
        {
            debug.Update();
        }
        EXPECT_EQ(debug.GetModelInstance().GetTransform().GetTranslation(), Orv::Vector3f(entry.myX, 20, 0))
            << entry.myName;
    }
    // It draws through the model drawer: one draw per mesh.
    DebugBehaviour debug;
    Init(debug, {ModelProperty("Model", "Models/Bar.fbx")});
    // The counter keeps running across draws, so the tests compare differences and not totals.
    const uint32_t before = Orv::GetDrawCallCounter();
    debug.Render();
    EXPECT_EQ(Orv::GetDrawCallCounter(), before + 2);
}

TEST_F(TestBehavioursTest, ModelPropertyTexturesReplaceTheModelsOwn)
{
    DebugBehaviour debug;
    Init(debug, {ModelProperty("Model", "Models/Bar.fbx", "Sprites/Normal.dds")});
    const Orv::ModelInstance& instance = debug.GetModelInstance();
    ASSERT_NE(instance.GetModel(), nullptr);
    EXPECT_EQ(instance.myTextures[0][1]->GetPath(), "Sprites/Normal.dds");
    EXPECT_EQ(instance.myTextures[0][1]->GetSrgbMode(), Orv::SrgbMode::IgnoreSrgb);
    EXPECT_EQ(instance.myTextures[0][0], instance.GetModel()->myTextures[0][0]); // no path: the model's own
    // The override for [0][1] must not spill over to the same slot of the second entry.
    EXPECT_EQ(instance.myTextures[1][1], instance.GetModel()->myTextures[1][1]);
}

TEST_F(TestBehavioursTest, BrokenAndMissingModelsPrintTheirLineAndGoOn)
{
    const std::string failed = "Failed to get model instance property of: \"Obj\"\n";
    const struct
    {
        const char* myName;
        std::vector<Orv::ScenePropertyDefinition> myList;
        // An empty string also means that a model is expected, which the loop uses for its second
        // check.
        std::string myOutput;
    } cases[] = {
        {"no property", {}, failed},
        {"a path that resolves nowhere", {ModelProperty("Model", "Models/Missing.fbx")}, failed},
        {"a file that does not load",
         {ModelProperty("Model", "Models/NoUVs.fbx")},
         "Failed to load \"Models/NoUVs.fbx\": Cannot load FBX file! No UV layers are present in the file.\n" + failed},
        {"the first usable one wins",
         {ModelProperty("Model", "Models/Missing.fbx"), ModelProperty("Model", "Models/Bar.fbx")},
         ""},
    };
    for (const auto& entry : cases)
    {
        DebugBehaviour debug;
        std::vector<Orv::ScenePropertyDefinition> list = entry.myList;
        list.push_back(Definition("Speed", 1.0f));
        EXPECT_EQ(Init(debug, list), entry.myOutput) << entry.myName;
        EXPECT_EQ(debug.GetModelInstance().GetModel() != nullptr, entry.myOutput.empty()) << entry.myName;
        // Nothing is checked after these two calls: the point is that they return even when there
        // is no model.
        debug.Update();
        debug.Render();
    }

    // The animation object with a broken model file: the load failure, then the missing model.
    AnimationBehaviourTest animated;
    // The clip names the broken file too, yet one load line is expected. There is no animation
    // player line either, since the clip property itself is present.
    EXPECT_EQ(Init(animated, {TextProperty("ModelPath", "Models/NoUVs.fbx"), TextProperty("AtlasPath", ""),
                              ClipProperty("AnimationClip", "Models/NoUVs.fbx")}),
              "Failed to load \"Models/NoUVs.fbx\": Cannot load FBX file! No UV layers are present in the file.\n"
              "Failed to get animated model instance property of: \"Obj\"\n");
}

TEST_F(TestBehavioursTest, AnimationObjectLoopsItsClipWithoutEnd)
{
    AnimationBehaviourTest animated;
    EXPECT_EQ(
        Init(animated, {TextProperty("AtlasPath", "Sprites/Atlas.dds"), TextProperty("ModelPath", "Models/Bar.fbx"),
                        ClipProperty("AnimationClip", "Models/Bar.fbx")}),
        "");
    // Held by reference, as is the player below, so the checks after the loop see the updated
    // state.
    const Orv::AnimatedModelInstance& model = animated.GetAnimatedModel();
    ASSERT_NE(model.GetModel(), nullptr);
    EXPECT_EQ(model.myTextures[0][0]->GetPath(), "Sprites/Atlas.dds");
    // Scaled by 75 in model space, then lowered by 275 from the object's height.
    EXPECT_EQ(model.GetTransform(), Orv::Matrix4x4({75, 0, 0, 0, 0, 75, 0, 0, 0, 0, 75, 0, 100, 20 - 275, 0, 1}));
    const Orv::AnimationPlayer& player = animated.GetAnimationPlayer();
    ASSERT_NE(player.myAnimation, nullptr);
    EXPECT_TRUE(player.myIsLooping);

    // A quarter second past three times the clip's length, in 1/64 s steps: still playing, the clock a quarter
    // second into the clip, the tip turned by a quarter of its 90 degrees.
    for (int frame = 0; frame < 3 * 64 + 16; ++frame)
    {
        animated.Update();
    }
    EXPECT_EQ(player.myState, Orv::AnimationState::Playing);
    // The clock has to wrap at the clip's end; one that only added up would stand at 3.25 s here.
    EXPECT_LT(player.myTime, player.myAnimation->myDuration);
    // The loop makes 3 * 64 + 16 = 208 steps, or 3.25 s. Three whole rounds of the one-second clip
    // drop out and 0.25 s remains.
    EXPECT_NEAR(player.myTime, 0.25f, 1e-4f);
    // This asks only that bone 1 has left the default matrix, not that it has reached an exact
    // angle.
    EXPECT_NE(model.GetBones()[1], Orv::Matrix4x4());
    const uint32_t before = Orv::GetDrawCallCounter();
    animated.Render();
    EXPECT_EQ(Orv::GetDrawCallCounter(), before + 2);
}

TEST_F(TestBehavioursTest, AnimationObjectWithoutAModelPrintsOneLine)
{
    AnimationBehaviourTest animated;
    EXPECT_EQ(Init(animated, {TextProperty("AtlasPath", ""), TextProperty("ModelPath", ""),
                              ClipProperty("AnimationClip", "Models/Bar.fbx")}),
              "Failed to get animated model instance property of: \"Obj\"\n");
    EXPECT_EQ(animated.GetAnimatedModel().GetModel(), nullptr);
    // The clip is a good one, but without a model the player is not given it.
    EXPECT_EQ(animated.GetAnimationPlayer().myAnimation, nullptr);
    const uint32_t before = Orv::GetDrawCallCounter();
    animated.Update();
    animated.Render();
    EXPECT_EQ(Orv::GetDrawCallCounter(), before);

    // Without the clip property too: its own line.
    AnimationBehaviourTest bare;
    // Both lines are expected, the model's first: a missing model does not keep the clip property
    // from being looked up.
    EXPECT_EQ(Init(bare, {TextProperty("AtlasPath", ""), TextProperty("ModelPath", "")}),
              "Failed to get animated model instance property of: \"Obj\"\n"
              "Failed to get animation player property of: \"Obj\"\n");
}
