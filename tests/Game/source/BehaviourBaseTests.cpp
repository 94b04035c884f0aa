// Tests of the behaviour base: typed property reads, sprite data from "Sprite" properties, the vector output.
#include "BehaviourBase.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Orv;

namespace
{
// Feeds hand-built property lists to a BehaviourBase and checks what its typed and sprite reads
// return and print. The two builders turn plain values into property definitions, and the fixture
// struct passes them to Init together with a scene object called "Probe". Tests that check
// messages start the stdout capture after the fixture is built and collect it right after the
// reads, so only the reads' own output is compared. The last test covers how a Vector2f is
// streamed.
template <typename T> ScenePropertyDefinition MakeDefinition(const char* aName, const T& aValue)
{
    ScenePropertyDefinition definition;
    definition.name = StringRegistry::RegisterOrGetString(aName);
    // Type and value both follow from T, so they agree unless a test overwrites one later. T comes
    // from the argument: 2.5f gives a float property, 3 an int one.
    definition.type = &PropertyType<T>::Instance;
    definition.value = Property::Create(aValue);
    return definition;
}

ScenePropertyDefinition MakeSprite(const char* aName, Vector2f aSize, Vector2f aPivot)
{
    CopyOnWriteWrapper<SceneSprite> sprite(CopyOnWriteWrapper<SceneSprite>::FreshSlot{});
    sprite.Write().size = aSize;
    sprite.Write().pivot = aPivot;
    // T is deduced as the copy-on-write wrapper, so the definition carries the wrapper's property
    // type, not one for SceneSprite itself.
    return MakeDefinition(aName, sprite);
}

struct Initialised
{
    Initialised(std::vector<ScenePropertyDefinition> aList) : myList(std::move(aList))
    {
        myObject = std::make_shared<SceneObject>();
        myObject->name = "Probe";
        // The sprite test expects this translation back in the instance transform.
        myObject->translation = {10.0f, 20.0f, 0.0f};
        myBehaviour.Init(myList, myObject);
    }
    // Members are destroyed in reverse order, so the behaviour goes first, while the list and the
    // object it was initialised with still exist. Keep myBehaviour last.
    std::vector<ScenePropertyDefinition> myList;
    std::shared_ptr<SceneObject> myObject;
    BehaviourBase myBehaviour;
};
} // namespace

TEST(BehaviourBase, StartsActiveAliveUnsavedAtTheOrigin)
{
    auto behaviour = std::make_unique<BehaviourBase>();
    EXPECT_FALSE(behaviour->IsMarkedForDestroy());
    EXPECT_FALSE(behaviour->IsDead());
    EXPECT_TRUE(behaviour->IsActive());
    EXPECT_FALSE(behaviour->IsCheckpointSaved());
    EXPECT_EQ(behaviour->GetPosition(), Vector2f(0.0f, 0.0f));
    // Destroy() only marks the object. It is not freed, so its flag can still be read on the next
    // line.
    behaviour->Destroy();
    EXPECT_TRUE(behaviour->IsMarkedForDestroy());
}

TEST(BehaviourBase, GetPropertyFindsTheFirstOfNameAndType)
{
    // The two "Speed" entries have the same type, so only list order separates them: 2.5 must win
    // over 9.
    Initialised fixture({MakeDefinition("Speed", 2.5f), MakeDefinition("Speed", 9.0f), MakeDefinition("Lives", 3),
                         MakeDefinition("Tint", Color(0.1f, 0.2f, 0.3f, 0.4f)),
                         MakeDefinition("Offset", Vector2f(1.0f, -1.0f)), MakeDefinition("Flying", true)});
    testing::internal::CaptureStdout();
    EXPECT_EQ(fixture.myBehaviour.GetProperty<float>("Speed"), 2.5f);
    EXPECT_EQ(fixture.myBehaviour.GetProperty<int>("Lives"), 3);
    EXPECT_EQ(fixture.myBehaviour.GetProperty<Color>("Tint"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(fixture.myBehaviour.GetProperty<Vector2f>("Offset"), Vector2f(1.0f, -1.0f));
    EXPECT_TRUE(fixture.myBehaviour.GetProperty<bool>("Flying"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(BehaviourBase, MissingOrMistypedPropertiesReportAndGiveZero)
{
    ScenePropertyDefinition mismatched = MakeDefinition("Both", 1.0f);
    mismatched.type = &PropertyType<int>::Instance; // definition says Int, value holds a Float
    Initialised fixture({MakeDefinition("Speed", 2.5f), mismatched});

    testing::internal::CaptureStdout();
    EXPECT_EQ(fixture.myBehaviour.GetProperty<int>("Speed"), 0);
    // The definition's type matches the request here, but the stored value does not, so the read
    // must check the value too and not reinterpret the float.
    EXPECT_EQ(fixture.myBehaviour.GetProperty<int>("Both"), 0);
    // Names are case-sensitive: "speed" does not find "Speed".
    EXPECT_EQ(fixture.myBehaviour.GetProperty<float>("speed"), 0.0f);
    // The zero colour has zero alpha as well, so a missing tint reads as fully transparent, not as
    // opaque black.
    EXPECT_EQ(fixture.myBehaviour.GetProperty<Color>("Tint"), Color(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to find property \"Speed\" of \"Probe\"\n"
                                                      "Failed to find property \"Both\" of \"Probe\"\n"
                                                      "Failed to find property \"speed\" of \"Probe\"\n"
                                                      "Failed to find property \"Tint\" of \"Probe\"\n");

    // Before Init there is neither a list nor a scene object to name.
    BehaviourBase fresh;
    testing::internal::CaptureStdout();
    EXPECT_EQ(fresh.GetProperty<int>("Lives"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to find property \"Lives\" of \"\"\n");
}

TEST(BehaviourBase, SpriteInstanceDataTakesTheLastMatch)
{
    // Here the later "Sprite" wins, the opposite of GetProperty. "Other" stands last in the list,
    // so a read that ignored names would give a size of 1 x 1.
    Initialised fixture({MakeSprite("Sprite", {64.0f, 32.0f}, {0.0f, 1.0f}),
                         MakeSprite("Sprite", {128.0f, 16.0f}, {0.25f, 0.75f}),
                         MakeSprite("Other", {1.0f, 1.0f}, {0.5f, 0.5f})});
    testing::internal::CaptureStdout();
    const Sprite3DInstanceData instance = fixture.myBehaviour.GetSpriteInstanceData("Sprite");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(instance.mySize, Vector2f(128.0f, 16.0f));
    EXPECT_EQ(instance.myPivot, Vector2f(0.25f, 0.75f));
    EXPECT_EQ(instance.myTransform.GetTranslation(), Vector3f(10.0f, 20.0f, 0.0f));
    // The fixture sets neither a UV rectangle nor a colour, so the whole texture and opaque white
    // are expected.
    EXPECT_EQ(instance.myUVRect, Vector4f(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(instance.myColor, Color(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST(BehaviourBase, SpriteReadsWithoutTheSpriteReportAndKeepDefaults)
{
    // The name matches but the value is a float, so finding "Sprite" by name alone is not enough.
    Initialised fixture({MakeDefinition("Sprite", 1.0f)});
    testing::internal::CaptureStdout();
    const Sprite3DInstanceData instance = fixture.myBehaviour.GetSpriteInstanceData("Sprite");
    const SpriteSharedData shared = fixture.myBehaviour.GetSpriteSharedData("Sprite");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to get sprite 3D instance data property of: \"Probe\"\n"
                                                      "Failed to get sprite shared data property of: \"Probe\"\n");
    EXPECT_EQ(instance.mySize, Vector2f(1.0f, 1.0f));
    // The scene object stands at (10, 20, 0), yet the matrix stays at its default: a failed read
    // does not fill in the transform either.
    EXPECT_EQ(instance.myTransform, Matrix4x4());
    EXPECT_EQ(shared.myColorTexture, nullptr);
    EXPECT_EQ(shared.myEffectsTexture, nullptr);
    EXPECT_EQ(shared.myCustomShader, nullptr);
}

TEST(BehaviourBase, VectorOutput)
{
    std::ostringstream stream;
    stream << Vector2f(1.5f, -2.0f);
    // Default stream formatting drops trailing zeros, so -2.0f appears as -2.
    EXPECT_EQ(stream.str(), "{ X: 1.5 Y: -2 }");
}
