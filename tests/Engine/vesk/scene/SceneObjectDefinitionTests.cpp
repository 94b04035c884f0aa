// Object definitions: the fixture tree end to end, then broken files one at a time.
#include "vesk/scene/SceneObjectDefinition.h"

#include "support/TempFolder.h"
#include "vesk/core/ReportOnce.h"
#include "vesk/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace Orv;
using nlohmann::json;

namespace
{
// Definitions are looked up by the id of their file name without the extension, so "Player" finds
// Player.kvo.
StringId Id(const char* aText)
{
    return StringRegistry::RegisterOrGetString(aText);
}

// Call UseAssets before loading. It keeps the settings and the folder passed to LoadDefinitions
// the same, and the definition paths checked below are relative to that folder.
class SceneObjectDefinitionManagerTest : public testing::Test
{
protected:
    void UseAssets(const std::filesystem::path& aFolder)
    {
        myAssets = aFolder.string();
        SettingsTest::SetAssetPaths("", myAssets, "");
    }
    // Runs even after a failed ASSERT, so the asset path of one test does not carry over into the
    // next.
    void TearDown() override { SettingsTest::Reset(); }

    std::string myAssets;
};
} // namespace

TEST_F(SceneObjectDefinitionManagerTest, LoadsEveryKvoFileOfTheTreeOnce)
{
    UseAssets(std::filesystem::path(ORV_TEST_FIXTURES_DIR) / "assets");
    SceneObjectDefinitionManager manager;
    // The whole output is compared below, so any additional message during the load fails the test
    // as well.
    testing::internal::CaptureStdout();
    manager.LoadDefinitions(myAssets);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Multiple kvo files exist with same name. That is not allowed: Player\n");

    // Player (the first of two), Spike and the file inside the folder "d.kvo"; not "Upper.KVO".
    EXPECT_EQ(manager.GetDefinitionCount(), 3u);
    EXPECT_NE(manager.GetDefinition(Id("Inner")), nullptr);
    // The extension is matched by case: a file ending in ".KVO" is not a definition.
    EXPECT_EQ(manager.GetDefinition(Id("Upper")), nullptr);
    // A folder whose name ends in ".kvo" is entered but does not become a definition itself.
    EXPECT_EQ(manager.GetDefinition(Id("d")), nullptr);
    EXPECT_EQ(manager.GetDefinition(Id("Missing")), nullptr);
    EXPECT_EQ(manager.GetDefinition(StringId()), nullptr);

    const SceneObjectDefinition* spike = manager.GetDefinition(Id("Spike"));
    ASSERT_NE(spike, nullptr);
    EXPECT_TRUE(spike->parent.IsEmpty());
    EXPECT_TRUE(spike->properties.empty());

    const SceneObjectDefinition* player = manager.GetDefinition(Id("Player"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->path, "Objects/Player.kvo");
    EXPECT_EQ(player->name, Id("Player"));
    // The parent is kept as an id and need not exist. The three loaded definitions are Player,
    // Spike and Inner, so "Character" names none of them.
    EXPECT_EQ(player->parent, Id("Character"));

    // The expected order of the list. The checks further down rely on it when they pick entries by
    // index, such as 0 for "Speed" and 5 for "Clip".
    const char* names[] = {"Speed",     "Lives",  "Glow",  "Sprite", "Pose", "Clip",  "Model",
                           "NextScene", "Offset", "Spawn", "Rect",   "Tag",  "Flying"};
    // An ASSERT, because the loop and the later checks index into the list.
    ASSERT_EQ(player->properties.size(), std::size(names)); // "Future" has no type and is dropped
    for (size_t i = 0; i < std::size(names); ++i)
    {
        EXPECT_EQ(player->properties[i].name, Id(names[i]));
        // The type is stored beside the value as well as inside it, and the two must agree.
        EXPECT_EQ(player->properties[i].type, player->properties[i].value.GetType());
    }

    const ScenePropertyDefinition& speed = player->properties[0];
    EXPECT_EQ(*speed.value.TryGet<float>(), 450.0f);
    EXPECT_EQ(speed.flags, ScenePropertyFlags::PerInstance);
    EXPECT_EQ(speed.group, Id("Movement"));
    EXPECT_EQ(speed.description, Id("Run speed"));

    const ScenePropertyDefinition& lives = player->properties[1];
    EXPECT_EQ(*lives.value.TryGet<int>(), 3);
    // The flags are bits, so a property that is both dynamic and per-instance carries both.
    EXPECT_EQ(lives.flags, ScenePropertyFlags::Dynamic | ScenePropertyFlags::PerInstance);
    EXPECT_TRUE(lives.group.IsEmpty());
    EXPECT_TRUE(lives.description.IsEmpty());

    // Neither dynamic nor per-instance leaves no bit set.
    EXPECT_EQ(player->properties[2].flags, 0u);
    // Refers into the value held by the definition, so it is valid only as long as the manager
    // keeps that definition.
    const SceneSprite& sprite = player->properties[3].value.TryGet<CopyOnWriteWrapper<SceneSprite>>()->Get();
    EXPECT_EQ(sprite.size.x, 100.0f);
    EXPECT_EQ(sprite.pivot.y, 0.5f);
    EXPECT_EQ(player->properties[5].value.TryGet<CopyOnWriteWrapper<AnimationClipReference>>()->Get().clipPath,
              Id("Animations/Idle.fbx"));
}

TEST_F(SceneObjectDefinitionManagerTest, ACycleOfParentsIsToldOnceFromItsFirstName)
{
    Orv::Test::TempFolder folder;
    UseAssets(folder.GetPath());
    // Writes a definition that has a parent and nothing else. The "properties" key may be left
    // out.
    const auto write = [&](const char* aName, const char* aParent) {
        folder.Write(std::string("Objects/") + aName + ".kvo",
                     std::string(R"({"parent-object-definition": ")") + aParent + "\"}");
    };
    // A three-cycle listed from any member, a definition of its own parent, a chain that leads into the
    // three-cycle without being part of it, and a parent that names no definition (no cycle).
    write("Beta", "Gamma");
    // Together with the files around it this closes the ring: Beta names Gamma, Gamma names Alpha,
    // and Alpha names Beta.
    write("Gamma", "Alpha");
    write("Alpha", "Beta");
    write("Self", "Self");
    write("Tail", "Beta");
    write("Orphan", "Nowhere");
    // Reports are remembered beyond a single manager. Forgetting them first keeps an earlier test
    // from silencing the lines expected here.
    ReportOnceTest::Forget();
    testing::internal::CaptureStdout();
    for (int load = 0; load < 2; ++load)
    {
        // A new manager for each pass, so the second load stays quiet because of the shared report
        // memory and not because of state in the manager.
        SceneObjectDefinitionManager manager;
        manager.LoadDefinitions(myAssets);
        // A cycle does not reject anything: all six files are still loaded as definitions.
        EXPECT_EQ(manager.GetDefinitionCount(), 6u);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string prefix = "Object definitions name each other as \"parent-object-definition\" in a cycle: ";
    // The report starts at Alpha although Beta was written first, then follows the parents until
    // it is back at Alpha. Searching for each line leaves the order of the two reports open.
    EXPECT_NE(out.find(prefix +
                       "Alpha (Objects/Alpha.kvo) -> Beta (Objects/Beta.kvo) -> Gamma (Objects/Gamma.kvo) -> Alpha; "
                       "the parents are not followed\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(prefix + "Self (Objects/Self.kvo) -> Self; the parents are not followed\n"), std::string::npos)
        << out;
    // Two lines, each once over both loads.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
}

// Each case is the only file in its folder, so the error can come from nothing else and no other
// definition can hide a partial result.
TEST_F(SceneObjectDefinitionManagerTest, BrokenFilesRaiseTheJsonLibrarysErrors)
{
    struct Case
    {
        const char* myContents;
        int myId;
        const char* myText;
    };
    const std::string good = R"("name": "P", "is-dynamic": false, "is-per-instance": true)";
    // A missing required key shows up as null, so "{}" fails with 302 just as a wrong type does.
    // "group" may be left out, but an explicit null is an error. The file has to be a single
    // strict JSON value: an empty file, a comment or trailing text ends in parse error 101.
    const Case cases[] = {
        {"{}", 302, "type must be string, but is null"},
        {R"({"parent-object-definition": 5})", 302, "type must be string, but is number"},
        {"[1]", 305, "cannot use operator[] with a string argument with array"},
        {R"({"parent-object-definition": "", "properties": [5]})", 305,
         "cannot use operator[] with a string argument with number"},
        {R"({"parent-object-definition": "", "properties": [{"name": "P", "is-dynamic": false, "type": "Int",
            "value": 1}]})",
         302, "type must be boolean, but is null"},
        // Errors of the keys before "type" count even for a property that is then dropped.
        {R"({"parent-object-definition": "", "properties": [{"name": "P", "is-dynamic": 1, "is-per-instance": true,
            "type": "Nope"}]})",
         302, "type must be boolean, but is number"},
        {R"({"parent-object-definition": "", "properties": [{"name": "P", "group": null, "is-dynamic": false,
            "is-per-instance": true, "type": "Int", "value": 1}]})",
         302, "type must be string, but is null"},
        {R"({"parent-object-definition": "", "properties": [{"name": "P", "is-dynamic": false,
            "is-per-instance": true, "type": "Float", "value": "fast"}]})",
         302, "type must be number, but is string"},
        {R"({"parent-object-definition": "", "properties": [{"name": "P", "is-dynamic": false,
            "is-per-instance": true, "type": "Int"}]})",
         302, "type must be number, but is null"},
        {"{", 101, "parse error"},
        {"", 101, "unexpected end of input"},
        {"// comment\n{\"parent-object-definition\": \"\"}", 101, "parse error"},
        {"{\"parent-object-definition\": \"\"} trailing", 101, "parse error"},
    };
    for (const Case& c : cases)
    {
        Orv::Test::TempFolder folder;
        folder.Write("Objects/Broken.kvo", c.myContents);
        UseAssets(folder.GetPath());
        // Declared outside the try block, so it can still be examined after the load has thrown.
        SceneObjectDefinitionManager manager;
        try
        {
            manager.LoadDefinitions(myAssets);
            // Reached only if the broken file loaded without an error.
            ADD_FAILURE() << c.myContents << " was loaded";
        }
        catch (const json::exception& error)
        {
            EXPECT_EQ(error.id, c.myId) << c.myContents;
            EXPECT_NE(std::string(error.what()).find(c.myText), std::string::npos) << error.what();
        }
        // A file that fails part way must not leave a half-read definition behind, even if its
        // error comes from the last property.
        EXPECT_EQ(manager.GetDefinitionCount(), 0u);
    }
}

TEST_F(SceneObjectDefinitionManagerTest, AMissingFolderRaisesAFilesystemError)
{
    Orv::Test::TempFolder folder;
    UseAssets(folder.GetPath());
    SceneObjectDefinitionManager manager;
    // The settings point at an existing folder; only the folder passed in is missing. The load
    // throws here instead of treating it as an empty set of definitions.
    EXPECT_THROW(manager.LoadDefinitions((folder.GetPath() / "Missing").string()), std::filesystem::filesystem_error);
}

TEST_F(SceneObjectDefinitionManagerTest, FoldersAreEnteredAtAnyDepthButLinksToFoldersAreNotFollowed)
{
    Orv::Test::TempFolder folder;
    const std::string empty = R"({"parent-object-definition": ""})";
    folder.Write("Objects/Deep/Deeper/Nested.kvo", empty);
    folder.Write("Elsewhere/Linked.kvo", empty);
    folder.Write("Objects/Plain.kvo", empty);
    // Objects/Link leads to the folder with Linked.kvo. This overload throws if the link cannot be
    // created, which fails the test at this point.
    std::filesystem::create_directory_symlink(folder.GetPath() / "Elsewhere", folder.GetPath() / "Objects/Link");
    // The assets folder is "Objects" rather than the folder above it. Elsewhere therefore lies
    // outside, and Linked.kvo could be found only by following the link.
    UseAssets(folder.GetPath() / "Objects");
    SceneObjectDefinitionManager manager;
    manager.LoadDefinitions(myAssets);

    EXPECT_EQ(manager.GetDefinitionCount(), 2u);
    ASSERT_NE(manager.GetDefinition(Id("Nested")), nullptr);
    // The path keeps each folder level below the assets folder, while the lookup uses only the
    // file name.
    EXPECT_EQ(manager.GetDefinition(Id("Nested"))->path, "Deep/Deeper/Nested.kvo");
    EXPECT_NE(manager.GetDefinition(Id("Plain")), nullptr);
    EXPECT_EQ(manager.GetDefinition(Id("Linked")), nullptr);
}
