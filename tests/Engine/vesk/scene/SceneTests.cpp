// Scenes: the fixture scene end to end, broken and odd folders, transforms, combined property lists and path counts.
#include "vesk/core/ReportOnce.h"
#include "vesk/scene/GuidRegistry.h"
#include "vesk/scene/Scene.h"
#include "vesk/scene/SceneObjectDefinition.h"

#include "support/AssertCapture.h"
#include "support/TempFolder.h"
#include "vesk/settings/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

using namespace Orv;
using nlohmann::json;

namespace
{
// Objects are stored under the index that GuidRegistry gives to the GUID in their file name. As
// text this one sorts before the gate's ("3" before "a"), and the hero is also expected first in
// load order.
constexpr const char* HERO_GUID = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
constexpr const char* GATE_GUID = "a0000000-0000-4000-8000-000000000002";

StringId Id(const char* aText)
{
    return StringRegistry::RegisterOrGetString(aText);
}

// Returns the match after skipping aSkip earlier ones of the same name, or null. Most callers
// dereference the result at once, so a missing property crashes the test rather than failing a
// check. The pointer refers into the object's list.
const SceneProperty* FindProperty(const SceneObject& aObject, const char* aName, size_t aSkip = 0)
{
    for (const SceneProperty& property : aObject.properties)
    {
        // The decrement runs only when the name matches, so other properties do not use up the
        // skip. With aSkip 1, the first "Lives" lowers it to 0 and the second is returned.
        if (property.name == Id(aName) && aSkip-- == 0)
        {
            return &property;
        }
    }
    return nullptr;
}

// Needs no skip, because the tests look up names that occur once in a combined list. The pointer
// is invalid as soon as the vector changes.
const ScenePropertyDefinition* FindCombined(const std::vector<ScenePropertyDefinition>& aList, const char* aName)
{
    for (const ScenePropertyDefinition& property : aList)
    {
        if (property.name == Id(aName))
        {
            return &property;
        }
    }
    return nullptr;
}

// Compares each component on its own, since values taken from a matrix carry rounding errors. The
// tolerance is absolute, not relative to the size of the value.
void ExpectNear(const Vector3<float>& aActual, const Vector3<float>& aExpected, float aTolerance = 1e-4f)
{
    EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
    EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
    EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

class SceneTest : public testing::Test
{
protected:
    // Scene paths given to LoadScene are relative to this folder, so it has to be set before a
    // scene is loaded.
    void UseAssets(const std::filesystem::path& aFolder) { SettingsTest::SetAssetPaths("", aFolder.string(), ""); }
    // Puts the settings back even after a failed ASSERT, so tests do not depend on each other's
    // folder.
    void TearDown() override { SettingsTest::Reset(); }
};
} // namespace

TEST_F(SceneTest, LoadsTheFixtureSceneValueByValue)
{
    UseAssets(std::filesystem::path(ORV_TEST_FIXTURES_DIR) / "assets");
    Scene scene;
    ASSERT_TRUE(LoadScene("levels\\Castle.kvs", scene)); // case and separators as Windows accepts them
    // The path is kept exactly as the caller spelled it, not as it is on disk. The name is its
    // last part without the extension.
    EXPECT_EQ(scene.path, "levels\\Castle.kvs");
    EXPECT_EQ(scene.name, "Castle");
    ASSERT_EQ(scene.myObjects.size(), 2u); // the ".bak" copy is skipped

    // Looked up after the load; the same GUID text always leads to the index under which the scene
    // stored the object.
    const int32_t heroId = GuidRegistry::GetIndex(HERO_GUID);
    const int32_t gateId = GuidRegistry::GetIndex(GATE_GUID);
    const SceneObject& hero = *scene.myObjects.at(heroId);
    const SceneObject& gate = *scene.myObjects.at(gateId);
    // The objects are held in a map by index, so load order needs its own query. Comparing
    // addresses shows that it returns the same objects and not copies.
    const auto ordered = scene.GetObjectsInLoadOrder();
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].get(), &hero);
    EXPECT_EQ(ordered[1].get(), &gate);

    EXPECT_EQ(hero.name, "Hero");
    EXPECT_EQ(hero.path, Id("Characters/Hero"));
    EXPECT_EQ(hero.definition, Id("Player"));
    ExpectNear(hero.translation, {120.0f, -340.0f, 0.0f});
    ExpectNear(hero.rotation, {0.0f, 0.0f, 90.0f});
    ExpectNear(hero.scale, {2.0f, 1.0f, 1.0f});

    // Thirteen different names, with "Lives" present twice. An object keeps duplicates instead of
    // merging them.
    EXPECT_EQ(hero.properties.size(), 14u); // "Future" names no type and is dropped
    EXPECT_EQ(*FindProperty(hero, "Speed")->value.TryGet<float>(), 500.0f);
    // Skips the first "Lives", which is a Float; only the second one is an Int.
    EXPECT_EQ(*FindProperty(hero, "Lives", 1)->value.TryGet<int>(), 9);
    // TryGet gives null for another type, so these dereferences also rely on each property having
    // been read with the right type.
    const SceneSprite& sprite = FindProperty(hero, "Sprite")->value.TryGet<CopyOnWriteWrapper<SceneSprite>>()->Get();
    EXPECT_EQ(sprite.textures[0], Id("Textures/T_Hero_C.dds"));
    EXPECT_EQ(sprite.textures[1], Id("Textures/T_Hero_N.dds"));
    EXPECT_TRUE(sprite.textures[2].IsEmpty());
    EXPECT_EQ(sprite.size.y, 128.0f);
    EXPECT_EQ(sprite.pivot.y, 0.0f);
    // A pose has no value to compare, so only its type is checked.
    EXPECT_NE(FindProperty(hero, "Pose")->value.TryGet<PoseAndMotion>(), nullptr);
    EXPECT_EQ(FindProperty(hero, "Clip")->value.TryGet<CopyOnWriteWrapper<AnimationClipReference>>()->Get().clipPath,
              Id("Animations/Run.fbx"));
    const SceneModel& model = FindProperty(hero, "Model")->value.TryGet<CopyOnWriteWrapper<SceneModel>>()->Get();
    EXPECT_EQ(model.modelPath, Id("Models/Gate.fbx"));
    EXPECT_EQ(model.textures[0][0], Id("Textures/T_Gate_C.dds"));
    EXPECT_TRUE(model.textures[0][1].IsEmpty());
    EXPECT_EQ(FindProperty(hero, "NextScene")->value.TryGet<CopyOnWriteWrapper<SceneReference>>()->Get().scenePath,
              Id("CreditsScene.kvs"));
    EXPECT_EQ(FindProperty(hero, "Offset")->value.TryGet<Vector2<float>>()->y, 2.0f);
    EXPECT_EQ(FindProperty(hero, "Spawn")->value.TryGet<Vector3<float>>()->y, 10.0f);
    EXPECT_EQ(FindProperty(hero, "Rect")->value.TryGet<Vector4<float>>()->w, 4.0f);
    EXPECT_EQ(FindProperty(hero, "Glow")->value.TryGet<Color>()->a, 1.0f);
    EXPECT_EQ(*FindProperty(hero, "Tag")->value.TryGet<StringId>(), Id("Idle"));
    EXPECT_TRUE(*FindProperty(hero, "Flying")->value.TryGet<bool>());

    // "transform" first, then "translation" overrides its translation only.
    EXPECT_EQ(gate.name, "unknown");
    EXPECT_TRUE(gate.definition.IsEmpty());
    ExpectNear(gate.translation, {7.0f, 8.0f, 9.0f});
    // Comes from the matrix in "transform", which shows that the separate "translation" left the
    // rest of it alone.
    ExpectNear(gate.scale, {2.0f, 1.0f, 1.0f});
    ExpectNear(gate.rotation, {0.0f, 0.0f, 0.0f});

    // One entry for each distinct path, with the number of objects that have it.
    EXPECT_EQ(scene.myPathCounts.size(), 2u);
    EXPECT_EQ(scene.myPathCounts.at(Id("Characters/Hero")), 1);
    EXPECT_EQ(scene.myPathCounts.at(Id("Props/Gate")), 1);
}

TEST_F(SceneTest, CombinesObjectValuesWithTheirDefinition)
{
    UseAssets(std::filesystem::path(ORV_TEST_FIXTURES_DIR) / "assets");
    SceneObjectDefinitionManager definitions;
    // Loading the fixture definitions prints the message about the second Player file. It is
    // captured and dropped here because another test checks it.
    testing::internal::CaptureStdout();
    definitions.LoadDefinitions(std::string(ORV_TEST_FIXTURES_DIR) + "/assets");
    testing::internal::GetCapturedStdout();
    Scene scene;
    LoadScene("Levels/Castle.kvs", scene);
    const SceneObject& hero = *scene.myObjects.at(GuidRegistry::GetIndex(HERO_GUID));

    std::vector<ScenePropertyDefinition> combined;
    // Goes by the definition's list: each entry starts with the default and takes the object's
    // value only if the property is per-instance and the types agree. "Speed" therefore becomes
    // 500 instead of the default 450.
    hero.CalculateCombinedPropertySet(definitions, combined);
    const SceneObjectDefinition& player = *definitions.GetDefinition(Id("Player"));
    // Thirteen entries although the hero has fourteen properties: the second "Lives" adds nothing.
    ASSERT_EQ(combined.size(), player.properties.size());
    for (size_t i = 0; i < combined.size(); ++i)
    {
        EXPECT_EQ(combined[i].name, player.properties[i].name);
        EXPECT_EQ(combined[i].flags, player.properties[i].flags);
        // Has to hold for replaced values too, which is why a value of another type is not
        // accepted.
        EXPECT_EQ(combined[i].type, combined[i].value.GetType());
    }
    // Per-instance and of the same type: the object's value, with the definition's group and help text.
    EXPECT_EQ(*FindCombined(combined, "Speed")->value.TryGet<float>(), 500.0f);
    EXPECT_EQ(FindCombined(combined, "Speed")->group, Id("Movement"));
    // The first object property named "Lives" is a Float: the default stays, though a later Int matches.
    EXPECT_EQ(*FindCombined(combined, "Lives")->value.TryGet<int>(), 3);
    // Not per-instance: always the default.
    EXPECT_EQ(FindCombined(combined, "Glow")->value.TryGet<Color>()->r, 1.0f);
    // The hero's own width; the definition's default is 100.
    EXPECT_EQ(FindCombined(combined, "Sprite")->value.TryGet<CopyOnWriteWrapper<SceneSprite>>()->Get().size.x, 64.0f);
    EXPECT_EQ(*FindCombined(combined, "Tag")->value.TryGet<StringId>(), Id("Idle"));

    // No definition, no properties.
    std::vector<ScenePropertyDefinition> none;
    // The gate names no definition. That is not an error, and its own properties are not used as a
    // substitute.
    scene.myObjects.at(GuidRegistry::GetIndex(GATE_GUID))->CalculateCombinedPropertySet(definitions, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(SceneTest, FolderCasesKeepWhatWasRead)
{
    Orv::Test::TempFolder folder;
    UseAssets(folder.GetPath());
    // The same scene is loaded again and again below, so each step also shows what a load does to
    // earlier contents.
    Scene scene;

    // No ".leveldata" folder: an empty scene named after the stem, and no scene file needed. The missing folder
    // is told once, however often the scene loads.
    ReportOnceTest::Forget();
    // Covers both loads. The exact comparison below fails if the second one repeats the message.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(LoadScene("Sub/Level.kvs", scene));
    EXPECT_TRUE(LoadScene("Sub/Level.kvs", scene));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Scene Sub/Level.kvs: the folder " +
                                                          (folder.GetPath() / "Sub/Level.leveldata").string() +
                                                          " with its objects is missing; the scene has no objects\n");
    EXPECT_EQ(scene.name, "Level");
    EXPECT_TRUE(scene.myObjects.empty());

    // One GUID in two spellings: one id, the one read last stays (and only its path is counted).
    folder.Write("Sub/Level.leveldata/B0000000-0000-4000-8000-0000000000AA", R"({"name": "Upper", "path": "A"})");
    // Differs from the file above only in letter case, so both GUIDs give the same index and the
    // later object replaces the earlier one.
    folder.Write("Sub/Level.leveldata/b0000000-0000-4000-8000-0000000000aa", R"({"name": "Lower", "path": "B"})");
    // Names that are not GUIDs share id 0.
    folder.Write("Sub/Level.leveldata/first", R"({"name": "First"})");
    folder.Write("Sub/Level.leveldata/second", R"({"name": "Second"})");
    // A name with an extension is skipped. Its contents are not valid JSON, so reading it by
    // mistake would raise a parse error.
    folder.Write("Sub/Level.leveldata/third.json", "not read");
    EXPECT_TRUE(LoadScene("Sub/Level.kvs", scene));
    // Four files are read, but they share two ids: the GUID in its two spellings, and 0 for
    // "first" and "second".
    EXPECT_EQ(scene.myObjects.size(), 2u);
    EXPECT_EQ(scene.myObjects.at(GuidRegistry::GetIndex("b0000000-0000-4000-8000-0000000000aa"))->name, "Lower");
    EXPECT_EQ(scene.myObjects.at(0)->name, "Second");
    // Replacing an object also takes its path out of the counts, and an entry that reaches zero is
    // removed.
    EXPECT_EQ(scene.myPathCounts.count(Id("A")), 0u);
    EXPECT_EQ(scene.myPathCounts.at(Id("B")), 1);
    // An object without a path is counted under the empty id. The count is 1 and not 2 because
    // "Second" replaced "First".
    EXPECT_EQ(scene.myPathCounts.at(StringId()), 1);

    // A subfolder without an extension is reported, then fails as empty input; what was read before stays.
    folder.MakeFolder("Sub/Level.leveldata/zz");
    // Collects the assertion raised for the unreadable entry, so that its text can be examined
    // after the exception.
    Orv::Test::ScopedAssertCapture capture;
    try
    {
        // The result is not checked, because this call is expected to throw.
        LoadScene("Sub/Level.kvs", scene);
        ADD_FAILURE() << "the subfolder was read";
    }
    catch (const json::parse_error& error)
    {
        EXPECT_EQ(error.id, 101);
    }
    EXPECT_TRUE(capture.Contains("obj_in"));
    // The exception does not roll the scene back: the two objects read before it are still there.
    EXPECT_EQ(scene.myObjects.size(), 2u);
}

TEST_F(SceneTest, BrokenObjectFilesRaiseTheJsonLibrarysErrors)
{
    struct Case
    {
        const char* myContents;
        int myId;
        const char* myText;
    };
    // Positions and matrices have a fixed length: 15 numbers fail at index 15, and a rotation of
    // two fails at index 2. A missing "value" reads as null and fails as a wrong type, and a
    // second JSON value after the first is a parse error.
    const Case cases[] = {
        {"[1]", 306, "cannot use value() with array"},
        {R"({"name": 5})", 302, "type must be string, but is number"},
        {R"({"path": null})", 302, "type must be string, but is null"},
        {R"({"transform": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0]})", 401, "array index 15 is out of range"},
        {R"({"transform": 5})", 302, "type must be array, but is number"},
        {R"({"translation": "x"})", 302, "type must be array, but is string"},
        {R"({"rotation": [0, 0]})", 401, "array index 2 is out of range"},
        {R"({"scale": [1, "2", 1]})", 302, "type must be number, but is string"},
        {R"({"object-definition": 3})", 302, "type must be string, but is number"},
        {R"({"properties": [5]})", 305, "cannot use operator[] with a string argument with number"},
        {R"({"properties": [{"name": "P", "type": 1}]})", 302, "type must be string, but is number"},
        {R"({"properties": [{"name": "P", "type": "Int"}]})", 302, "type must be number, but is null"},
        {"{} {}", 101, "parse error"},
    };
    for (const Case& c : cases)
    {
        Orv::Test::TempFolder folder;
        UseAssets(folder.GetPath());
        // Its name sorts before that of the broken file, so it is read first and shows what
        // remains after the failure.
        folder.Write("Level.leveldata/a0000000-0000-4000-8000-000000000001", R"({"name": "Kept"})");
        folder.Write("Level.leveldata/b0000000-0000-4000-8000-000000000001", c.myContents);
        // Lives outside the try block, so its contents can be checked once the load has thrown.
        Scene scene;
        try
        {
            LoadScene("Level.kvs", scene);
            ADD_FAILURE() << c.myContents << " was read";
        }
        catch (const json::exception& error)
        {
            EXPECT_EQ(error.id, c.myId) << c.myContents;
            EXPECT_NE(std::string(error.what()).find(c.myText), std::string::npos) << error.what();
        }
        // Exactly one: the broken object must not be stored half-read. An ASSERT, because the next
        // line uses the first element.
        ASSERT_EQ(scene.myObjects.size(), 1u) << c.myContents;
        EXPECT_EQ(scene.myObjects.begin()->second->name, "Kept");
    }
}

TEST_F(SceneTest, TwoThreadsLoadScenesTogether)
{
    UseAssets(std::filesystem::path(ORV_TEST_FIXTURES_DIR) / "assets");
    // Each thread fills its own scene, so the scenes need no lock. What the loads share is the
    // settings and the string and GUID registries.
    Scene scenes[2];
    auto work = [&](int aThread) {
        // Loading into the same scene repeatedly must replace its contents; if objects piled up,
        // the sizes checked below would be wrong.
        for (int i = 0; i < 20; ++i)
        {
            LoadScene("Levels/Castle.kvs", scenes[aThread]);
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    // The scenes are read only after both threads have ended.
    first.join();
    second.join();
    for (const Scene& scene : scenes)
    {
        ASSERT_EQ(scene.myObjects.size(), 2u);
        const SceneObject& hero = *scene.myObjects.at(GuidRegistry::GetIndex(HERO_GUID));
        EXPECT_EQ(hero.path, Id("Characters/Hero"));
        EXPECT_EQ(hero.properties.size(), 14u);
    }
}

TEST(SceneObject, TransformsFollowTheMatrixConventions)
{
    SceneObject object;
    // The sixteen numbers are given row by row. The translation (1, 2, 3) is in the last row, and
    // the first row's length of 2 is the scale along x.
    object.SetTransformFromMatrix(Matrix4x4({2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
    ExpectNear(object.translation, {1.0f, 2.0f, 3.0f});
    ExpectNear(object.scale, {2.0f, 1.0f, 1.0f});
    ExpectNear(object.rotation, {0.0f, 0.0f, 0.0f});

    object.rotation = {0.0f, 0.0f, 90.0f};
    object.scale = {2.0f, 1.0f, 1.0f};
    object.translation = {10.0f, 0.0f, 0.0f};
    const Matrix4x4 transform = object.GetTransform();
    // Rows are the images of the axes, scaled first and then rotated. The x axis becomes (2, 0, 0)
    // and, turned by 90 degrees about z, (0, 2, 0); the y axis becomes (-1, 0, 0). The translation
    // is added last and is not scaled, so it stays 10.
    const float expected[4][4] = {{0, 2, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // The matrix counts rows and columns from 1, the expected array from 0.
            EXPECT_NEAR(transform(row + 1, column + 1), expected[row][column], 1e-5f) << row << "," << column;
        }
    }

    // Off the poles a transform reads back as the rotation, scale and translation it was made from.
    SceneObject original;
    // Three different angles and three different scales, so a swapped axis or a wrong order of
    // rotation would show.
    original.rotation = {10.0f, 20.0f, 30.0f};
    original.scale = {1.5f, 2.0f, 0.5f};
    original.translation = {-4.0f, 5.0f, 6.0f};
    SceneObject copy;
    copy.SetTransformFromMatrix(original.GetTransform());
    // A wider tolerance than the default, since the angles are in degrees and are recovered from
    // rounded matrix values.
    ExpectNear(copy.rotation, original.rotation, 1e-3f);
    ExpectNear(copy.scale, original.scale);
    ExpectNear(copy.translation, original.translation);
}

TEST(Scene, PathCountsFollowPathChanges)
{
    Scene scene;
    SceneObject object;
    // The new object's old path is empty and has no entry, so only the count for "A" changes.
    object.SetPath(&scene, Id("A"));
    EXPECT_EQ(scene.myPathCounts.at(Id("A")), 1);
    // Counting up before counting down keeps a path that changes to itself.
    object.SetPath(&scene, Id("A"));
    EXPECT_EQ(scene.myPathCounts.at(Id("A")), 1);
    object.SetPath(&scene, Id("B"));
    // An entry whose count falls to zero is erased, so the map holds just the paths in use.
    EXPECT_EQ(scene.myPathCounts.count(Id("A")), 0u);
    EXPECT_EQ(scene.myPathCounts.at(Id("B")), 1);
    // An old path without an entry changes nothing; without a scene only the path changes.
    scene.ChangeObjectPath(Id("Never"), Id("B"));
    // Only the new path is counted up, from 1 to 2, although no object moved. The scene does not
    // check that the caller's old path was known.
    EXPECT_EQ(scene.myPathCounts.at(Id("B")), 2);
    object.SetPath(nullptr, Id("C"));
    EXPECT_EQ(object.path, Id("C"));
    // Still only "B": the scene was not told about the change to "C", so a caller that passes null
    // has to keep the counts right itself.
    EXPECT_EQ(scene.myPathCounts.size(), 1u);

    // Copies share the objects.
    scene.SetObject(4, std::make_shared<SceneObject>());
    Scene copy;
    copy = scene;
    // Compares the pointers, not the contents, so a change made to the object through one scene is
    // visible in the other.
    EXPECT_EQ(copy.myObjects.at(4), scene.myObjects.at(4));
    copy = copy;
    // Assigning a scene to itself must not empty it.
    EXPECT_EQ(copy.myObjects.size(), 1u);
}
