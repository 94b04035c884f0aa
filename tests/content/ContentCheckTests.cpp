// The content check: every name the code looks up exists in the game's data with the type the code reads, and
// the data holds together (object files name definitions they may override; textures are DDS files the loader
// reads first; canvases, emitter files and NPC entries resolve; sheets hold the cells their clips play; indices
// stay in range). Read from a run folder laid out as ./scripts/play lays it out, against the hand-written tables
// of ContentTables.h.
#include "ContentTables.h"
#include "RunTree.h"

#include "BehaviourRegistry.h"

#include "vesk/UI/CanvasRegistry.h"
#include "vesk/UI/UICanvas.h"
#include "vesk/particles/ParticleEmitter.h"
#include "vesk/scene/Scene.h"
#include "vesk/scene/SceneObjectDefinition.h"
#include "vesk/settings/Settings.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include "DirectXTex/DdsFile.h"
#include "DirectXTex/MipChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace ContentCheck
{
namespace
{
using Json = nlohmann::json;

// The neutral textures for a sprite's slots 1 to 3, in slot order: slot n is compared with entry n
// - 1, so reordering this list breaks the sprite test. Slot 0 is the picture itself.
const char* const DEFAULT_TEXTURES[] = {"Textures/T_Default_n.dds", "Textures/T_Default_m.dds",
                                        "Textures/T_Default_fx.dds"};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string aText)
{
    std::transform(aText.begin(), aText.end(), aText.begin(),
                   [](unsigned char aChar) { return static_cast<char>(std::tolower(aChar)); });
    return aText;
}

// One property as a definition declares it or an object overrides it.
struct Value
{
    std::string myType;
    Json myValue;
};

// A placed object with its scene, file and effective properties (its definition's, with its own valid
// overrides applied, as the scene loader combines them).
struct Placed
{
    std::string myScene;
    std::string myFile;
    std::string myDefinition;
    // The file's JSON as read, with overrides that were not applied still in it. The object file
    // test needs these, since myProperties no longer shows that an override was dropped.
    Json myObject;
    std::map<std::string, Value> myProperties;
};

// Each test gets a fresh run tree and freshly read documents, so none depends on what another did.
// The lookup methods mostly answer missing data with an empty result, and the tests decide whether
// that is a failure.
class ContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myTree = std::make_unique<RunTree>(ORV_CONTENT_DIR, ORV_GENERATED_DIR);
        for (const std::string& file : myTree->ListGameFiles(".kvo"))
        {
            // Keyed by stem, so of two files with one stem in different folders the later one
            // replaces the earlier here. The uniqueness test therefore walks the file list and not
            // this map.
            myDefinitions[StemOf(file)] = ReadJson(myTree->GetGameFolder() / file);
        }
        for (const std::string& file : myTree->ListGameFiles(".canvas"))
        {
            myCanvases[StemOf(file)] = ReadJson(myTree->GetGameFolder() / file);
        }
        // Without the file myNpcs stays a null JSON value. FindNpc then finds no entry, and the
        // NPC test reports the missing file.
        if (myTree->IsGameFile("NPCS.json"))
        {
            myNpcs = ReadJson(myTree->GetGameFolder() / "NPCS.json");
        }
    }

    // The tests that run the engine's loaders set asset paths in settings shared by the whole
    // process; without this reset they would carry over into the next test.
    void TearDown() override { Orv::SettingsTest::Reset(); }

    // The definition's properties by name; null when the definition is missing.
    std::map<std::string, Value> DefinitionProperties(const std::string& aDefinition) const
    {
        std::map<std::string, Value> properties;
        const auto it = myDefinitions.find(aDefinition);
        if (it == myDefinitions.end() || !it->second.contains("properties"))
        {
            // A missing definition and one without a property list both give an empty map. Callers
            // that must tell them apart look in myDefinitions first.
            return properties;
        }
        for (const Json& property : it->second.at("properties"))
        {
            // emplace keeps the first of two properties with one name. IsPerInstance also stops at
            // the first match, so both methods speak of the same entry.
            properties.emplace(property.value("name", ""), Value{property.value("type", ""), property.value("value", Json())});
        }
        return properties;
    }

    // False also covers an unknown definition, an unknown property and a property without the
    // flag, so an override counts only where the definition allows it outright.
    bool IsPerInstance(const std::string& aDefinition, const std::string& aProperty) const
    {
        const auto it = myDefinitions.find(aDefinition);
        if (it == myDefinitions.end() || !it->second.contains("properties"))
        {
            return false;
        }
        for (const Json& property : it->second.at("properties"))
        {
            if (property.value("name", "") == aProperty)
            {
                return property.value("is-per-instance", false);
            }
        }
        return false;
    }

    // Every scene folder of the run tree, by scene file name ("TitleScene.kvs").
    std::vector<std::string> SceneNames() const
    {
        std::vector<std::string> scenes;
        for (const auto& entry : std::filesystem::directory_iterator(myTree->GetGameFolder()))
        {
            // A scene is found by its object folder, not by its .kvs file: TitleScene.leveldata
            // gives TitleScene.kvs whether or not that file exists. ScenesLoadedByNameExist checks
            // for the file itself.
            if (entry.is_directory() && entry.path().extension() == ".leveldata")
            {
                scenes.push_back(entry.path().stem().string() + ".kvs");
            }
        }
        // directory_iterator promises no order; sorting keeps the failure messages in the same
        // order on each machine.
        std::sort(scenes.begin(), scenes.end());
        return scenes;
    }

    // Every object of every scene, with its effective properties. Object files that cannot be read fail here.
    std::vector<Placed> PlacedObjects() const
    {
        std::vector<Placed> placed;
        for (const std::string& scene : SceneNames())
        {
            const std::filesystem::path folder = myTree->GetGameFolder() / (StemOf(scene) + ".leveldata");
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
            {
                // Object files carry no extension; a file with one is something else in the folder
                // and is skipped.
                if (!entry.path().has_extension())
                {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const std::filesystem::path& file : files)
            {
                Placed object{scene, file.filename().string(), "", ReadJson(file), {}};
                if (!object.myObject.is_object())
                {
                    // Skipping is needed as well as reporting: value() below throws on JSON that
                    // is not an object, which would end the test before the other files were seen.
                    ADD_FAILURE() << scene << "/" << object.myFile << " is not a JSON object";
                    continue;
                }
                object.myDefinition = object.myObject.value("object-definition", "");
                object.myProperties = DefinitionProperties(object.myDefinition);
                for (const Json& override : object.myObject.value("properties", Json::array()))
                {
                    const std::string name = override.value("name", "");
                    const auto it = object.myProperties.find(name);
                    // Three things must hold for an override to count: the definition declares the
                    // name, the types are equal and the property is per-instance. Otherwise the
                    // definition's value stays, and
                    // ObjectFilesAreNamedByUniqueGuidsAndNameDefinitionsTheyMayOverride reports
                    // the file.
                    if (it != object.myProperties.end() && it->second.myType == override.value("type", "") &&
                        IsPerInstance(object.myDefinition, name))
                    {
                        it->second.myValue = override.value("value", Json());
                    }
                }
                placed.push_back(std::move(object));
            }
        }
        return placed;
    }

    // Every sprite value the game can meet: the definitions' defaults and the values of placed objects.
    struct SpriteUse
    {
        std::string myWhere;
        std::string myDefinition;
        std::string myProperty;
        Json mySprite;
        // Points into the vector given to SpriteUses, so that vector must outlive the uses and
        // keep its size; the callers hold it in a local of their own. Null marks a definition's
        // default.
        const Placed* myObject = nullptr;
    };
    // An object that does not override a sprite adds the inherited value again under its own
    // place, so one bad default is reported for the definition and for each object using it.
    std::vector<SpriteUse> SpriteUses(const std::vector<Placed>& aPlaced) const
    {
        std::vector<SpriteUse> uses;
        for (const auto& [definition, document] : myDefinitions)
        {
            for (const auto& [name, value] : DefinitionProperties(definition))
            {
                if (value.myType == "Sprite")
                {
                    uses.push_back({"definition " + definition, definition, name, value.myValue, nullptr});
                }
            }
        }
        for (const Placed& object : aPlaced)
        {
            for (const auto& [name, value] : object.myProperties)
            {
                if (value.myType == "Sprite")
                {
                    uses.push_back({object.myScene + "/" + object.myFile, object.myDefinition, name, value.myValue, &object});
                }
            }
        }
        return uses;
    }

    // Returns the first entry with that id, which is why a second one is reported as unread. The
    // pointer leads into myNpcs and is null when the file, its "Npcs" list or the id is missing.
    const Json* FindNpc(const std::string& aId) const
    {
        if (!myNpcs.is_object() || !myNpcs.contains("Npcs"))
        {
            return nullptr;
        }
        for (const Json& entry : myNpcs.at("Npcs"))
        {
            if (entry.value("NpcID", "") == aId)
            {
                return &entry;
            }
        }
        return nullptr;
    }

    // A texture the data names: a file of the run folder that the texture loader's first reader, the DDS reader,
    // takes whole. The game's own pictures are as the generators write them: uncompressed, with every mip level.
    // Each file is read once however many objects name it.
    void ExpectTexture(const std::string& aWhere, const std::string& aPath) const
    {
        // try_emplace adds an empty text for a path not met before, and only then is the file
        // examined. The cached answer is checked on each call, so a bad texture is reported at
        // every place that names it.
        auto [it, added] = myTextureProblems.try_emplace(aPath);
        if (added)
        {
            it->second = TextureProblem(aPath);
        }
        EXPECT_TRUE(it->second.empty()) << aWhere << ": texture \"" << aPath << "\" " << it->second;
    }

    // Returns an empty string for a good texture, otherwise the end of the sentence that
    // ExpectTexture begins with the texture's name.
    std::string TextureProblem(const std::string& aPath) const
    {
        const std::filesystem::path file = myTree->FindAsset(aPath);
        if (file.empty())
        {
            return "is not in the run folder";
        }
        DirectX::DdsImage image;
        std::string error;
        if (!DirectX::ReadDdsImage(file, image, error))
        {
            return "is no DDS file the texture loader reads: " + error;
        }
        // Only files of the game folder must meet this second rule; an engine texture passes once
        // the reader takes it. A full chain halves the picture down to one pixel, so 256 x 256
        // needs 9 levels.
        if (myTree->IsGameFile(aPath) && (DirectX::IsBlockCompressed(image.myFormat) ||
                                          image.myMipLevels != DirectX::FullMipCount(image.myWidth, image.myHeight)))
        {
            return "is block compressed or lacks mip levels";
        }
        return {};
    }

    // The canvas's elements by name, with their indices.
    static std::map<std::string, int> ElementIndices(const Json& aCanvas)
    {
        std::map<std::string, int> indices;
        const Json elements = aCanvas.value("uiElements", Json::array());
        for (size_t i = 0; i < elements.size(); ++i)
        {
            // The index is the element's place in "uiElements", which groupIndex and the
            // navigation links also use. With a repeated name the first element keeps it, and
            // elements without a name share "New UI".
            indices.emplace(elements[i].value("name", "New UI"), static_cast<int>(i));
        }
        return indices;
    }

    // The navigation links of a selectable element (up, down, left, right); empty for the other kinds.
    static std::vector<int> Links(const Json& aElement)
    {
        const std::string type = aElement.value("type", "");
        if (type != "Button" && type != "Toggle" && type != "Slider")
        {
            return {};
        }
        // -1 means no link. A selectable element gives four entries even with no navigation data,
        // while other kinds give an empty list; the sub-menu test relies on that difference to
        // tell which elements can be selected.
        std::vector<int> links{-1, -1, -1, -1};
        const Json data = aElement.value("data", Json::object());
        if (data.contains("navigation"))
        {
            // A shorter list leaves the remaining directions at -1, and entries past the fourth
            // are ignored.
            for (size_t i = 0; i < 4 && i < data.at("navigation").size(); ++i)
            {
                links[i] = data.at("navigation")[i].get<int>();
            }
        }
        return links;
    }

    std::unique_ptr<RunTree> myTree;
    std::map<std::string, Json> myDefinitions;
    std::map<std::string, Json> myCanvases;
    Json myNpcs;
    // Texture path to problem text, empty for a good file. Mutable because ExpectTexture is const
    // and fills it while checking.
    mutable std::map<std::string, std::string> myTextureProblems;
};

// ---------------------------------------------------------------------------------------------------- layout

TEST_F(ContentTest, NoFileLiesInBothTreesAndStemsAreUnique)
{
    for (const std::string& path : myTree->GetPathsInBothTrees())
    {
        ADD_FAILURE() << path << " is both authored (content/) and generated";
    }
    // A second definition or canvas of one stem is dropped by the loaders ("Multiple ... files").
    for (const std::string extension : {".kvo", ".canvas"})
    {
        // Made anew for each extension, so a definition and a canvas may share a stem.
        std::map<std::string, std::string> seen;
        for (const std::string& file : myTree->ListGameFiles(extension))
        {
            const auto [it, added] = seen.emplace(StemOf(file), file);
            EXPECT_TRUE(added) << file << " has the stem of " << it->second;
        }
    }
}

TEST_F(ContentTest, SettingsNameTheAssetFoldersAndSizes)
{
    const Json settings = ReadJson(myTree->GetRoot() / "settings" / "Game.json");
    ASSERT_TRUE(settings.is_object());
    // at() throws on a missing key, which fails the test just as a wrong value does.
    EXPECT_EQ(settings.at("assets_path").at("engine"), "engine");
    EXPECT_EQ(settings.at("assets_path").at("game"), "game");
    EXPECT_EQ(settings.at("assets_path").at("cooked"), "cooked");
    for (const char* size : {"window_size", "render_size"})
    {
        EXPECT_GT(settings.at("window_settings").at(size).at("w").get<int>(), 0) << size;
        EXPECT_GT(settings.at("window_settings").at(size).at("h").get<int>(), 0) << size;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(myTree->GetRoot() / "T_icon.ico"));
}

// ----------------------------------------------------------------------------------------------- definitions

TEST_F(ContentTest, OneDefinitionPerRegisteredBehaviourAndTheEngineLoadsThemAll)
{
    // The comparison runs both ways: each registered behaviour needs a definition file, and each
    // definition file needs a registered behaviour.
    std::set<std::string> rows;
    for (const BehaviourRow& row : BEHAVIOUR_ROWS)
    {
        rows.insert(row.myTypeName);
        EXPECT_TRUE(myDefinitions.count(row.myTypeName)) << "no " << row.myTypeName << ".kvo";
    }
    for (const auto& [name, document] : myDefinitions)
    {
        EXPECT_TRUE(rows.count(name)) << name << ".kvo names no behaviour the game registers";
        EXPECT_TRUE(document.is_object() && document.contains("parent-object-definition")) << name;
    }

    // The engine's own walk, as every scene load runs it: a broken file would stop it for every scene.
    Orv::SettingsTest::SetAssetPaths(myTree->GetEngineFolder().string(), myTree->GetGameFolder().string(), "cooked");
    Orv::SceneObjectDefinitionManager manager;
    ASSERT_NO_THROW(manager.LoadDefinitions(myTree->GetGameFolder().string()));
    // myDefinitions was read by the test's own walk, so a lower count here means the engine
    // skipped a file or let one replace another.
    EXPECT_EQ(manager.GetDefinitionCount(), myDefinitions.size());
    for (const PropertyRead& read : PROPERTY_READS)
    {
        const Orv::SceneObjectDefinition* definition =
            manager.GetDefinition(Orv::StringRegistry::RegisterOrGetString(read.myDefinition));
        ASSERT_NE(definition, nullptr) << read.myDefinition;
        const auto property = std::find_if(definition->properties.begin(), definition->properties.end(),
                                           [&](const Orv::ScenePropertyDefinition& aProperty) {
                                               return std::string(aProperty.name.GetString()) == read.myProperty;
                                           });
        // A property whose type name the engine does not know is dropped without a message.
        ASSERT_NE(property, definition->properties.end()) << read.myDefinition << " " << read.myProperty;
        EXPECT_STREQ(property->type->GetName(), read.myType) << read.myDefinition << " " << read.myProperty;
    }
}

TEST_F(ContentTest, DefinitionsDeclareWhatTheCodeReadsAndNothingElse)
{
    std::map<std::string, std::map<std::string, std::string>> expected;
    for (const PropertyRead& read : PROPERTY_READS)
    {
        expected[read.myDefinition][read.myProperty] = read.myType;
    }
    for (const char* definition : DEFINITIONS_WITHOUT_PROPERTIES)
    {
        // operator[] adds the definition with an empty set of reads, so the loop below reports any
        // property it declares.
        expected[definition];
    }
    for (const BehaviourRow& row : BEHAVIOUR_ROWS)
    {
        // A behaviour has to appear in PROPERTY_READS or in DEFINITIONS_WITHOUT_PROPERTIES; one
        // left out of both would otherwise go unchecked.
        ASSERT_TRUE(expected.count(row.myTypeName)) << "the table lacks the behaviour " << row.myTypeName;
    }
    for (const auto& [definition, reads] : expected)
    {
        const std::map<std::string, Value> declared = DefinitionProperties(definition);
        for (const auto& [property, type] : reads)
        {
            const auto it = declared.find(property);
            if (it == declared.end())
            {
                ADD_FAILURE() << definition << " lacks \"" << property << "\" (" << type << ")";
                continue;
            }
            EXPECT_EQ(it->second.myType, type) << definition << " " << property;
            // Scene values replace only per-instance properties.
            EXPECT_TRUE(IsPerInstance(definition, property)) << definition << " " << property;
        }
        // A property the code never reads is a misspelling of one it does ("Sprite" for "sprite").
        for (const auto& [property, value] : declared)
        {
            EXPECT_TRUE(reads.count(property)) << definition << " declares \"" << property << "\", which nothing reads";
        }
    }
}

TEST_F(ContentTest, SpriteValuesNameTexturesThatExist)
{
    const std::vector<Placed> placed = PlacedObjects();
    for (const SpriteUse& use : SpriteUses(placed))
    {
        const std::string where = use.myWhere + " " + use.myProperty;
        ASSERT_TRUE(use.mySprite.is_object()) << where;
        const Json textures = use.mySprite.value("textures", Json::array());
        // Asserted before the slots are indexed: on a const array, reading past the end is
        // undefined in this JSON library.
        ASSERT_EQ(textures.size(), 4u) << where;
        ExpectTexture(where, textures[0].get<std::string>());
        // Empty slots would become error textures: the sprite shader gets the neutral defaults.
        for (size_t slot = 1; slot < 4; ++slot)
        {
            EXPECT_EQ(textures[slot], DEFAULT_TEXTURES[slot - 1]) << where << " slot " << slot;
            ExpectTexture(where, DEFAULT_TEXTURES[slot - 1]);
        }
        const Json size = use.mySprite.value("size", Json::array());
        ASSERT_EQ(size.size(), 2u) << where;
        // The width may be negative but not zero, while the height has to be above zero: -64 x 64
        // passes, 64 x -64 does not.
        EXPECT_NE(size[0].get<float>(), 0.0f) << where;
        EXPECT_GT(size[1].get<float>(), 0.0f) << where;
    }
}

TEST_F(ContentTest, CanvasAndEmitterNamesInTheDataResolve)
{
    for (const CanvasNameRead& read : CANVAS_NAME_READS)
    {
        const std::map<std::string, Value> properties = DefinitionProperties(read.myDefinition);
        ASSERT_TRUE(properties.count("CanvasName")) << read.myDefinition;
        EXPECT_EQ(properties.at("CanvasName").myValue, read.myCanvas) << read.myDefinition;
    }
    // Definitions and placed objects are checked alike, so a default name has to resolve even if
    // each placed object overrides it.
    std::vector<std::map<std::string, Value>> owners;
    for (const auto& [definition, document] : myDefinitions)
    {
        owners.push_back(DefinitionProperties(definition));
    }
    for (const Placed& object : PlacedObjects())
    {
        owners.push_back(object.myProperties);
    }
    for (const auto& properties : owners)
    {
        if (const auto it = properties.find("CanvasName"); it != properties.end())
        {
            EXPECT_TRUE(myCanvases.count(it->second.myValue.get<std::string>())) << it->second.myValue;
        }
        if (const auto it = properties.find("ParticleName"); it != properties.end())
        {
            // The data gives the emitter's name without its extension: "Rain" has to be a game
            // file Rain.kvp.
            EXPECT_TRUE(myTree->IsGameFile(it->second.myValue.get<std::string>() + ".kvp")) << it->second.myValue;
        }
    }
}

// ---------------------------------------------------------------------------------------------------- scenes

TEST_F(ContentTest, ScenesLoadedByNameExist)
{
    for (const char* scene : SCENES_LOADED_BY_NAME)
    {
        // A scene needs both: the folder holds its objects, and the .kvs file has to exist under
        // the name the code loads.
        EXPECT_TRUE(std::filesystem::is_directory(myTree->GetGameFolder() / (StemOf(scene) + ".leveldata"))) << scene;
        EXPECT_TRUE(myTree->IsGameFile(scene)) << scene;
    }
}

TEST_F(ContentTest, ObjectFilesAreNamedByUniqueGuidsAndNameDefinitionsTheyMayOverride)
{
    std::set<std::string> rows;
    for (const BehaviourRow& row : BEHAVIOUR_ROWS)
    {
        rows.insert(row.myTypeName);
    }
    // Declared outside the scene loop, so a GUID may be used once over all scenes. Lower makes two
    // spellings of one GUID that differ in case count as the same.
    std::map<std::string, std::string> guids;
    for (const std::string& scene : SceneNames())
    {
        const std::filesystem::path folder = myTree->GetGameFolder() / (StemOf(scene) + ".leveldata");
        size_t objectFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            const std::string name = entry.path().filename().string();
            if (entry.path().has_extension())
            {
                continue;
            }
            ++objectFiles;
            EXPECT_TRUE(entry.is_regular_file()) << scene << "/" << name;
            // A name that is no GUID gets id 0, and such objects replace each other.
            EXPECT_TRUE(IsGuidText(name)) << scene << "/" << name;
            const auto [it, added] = guids.emplace(Lower(name), scene);
            EXPECT_TRUE(added) << name << " in " << scene << " and " << it->second;
        }
        EXPECT_GT(objectFiles, 0u) << scene;

        // The engine's reader sees one object per file.
        Orv::SettingsTest::SetAssetPaths(myTree->GetEngineFolder().string(), myTree->GetGameFolder().string(),
                                         "cooked");
        // A new Scene for each scene name keeps the counts apart. Object files that replace each
        // other would leave fewer objects in it than the folder has files.
        Orv::Scene loaded;
        ASSERT_NO_THROW(Orv::LoadScene(scene.c_str(), loaded)) << scene;
        EXPECT_EQ(loaded.myObjects.size(), objectFiles) << scene;
    }

    for (const Placed& object : PlacedObjects())
    {
        const std::string where = object.myScene + "/" + object.myFile;
        ASSERT_TRUE(myDefinitions.count(object.myDefinition)) << where << " names no definition: " << object.myDefinition;
        EXPECT_TRUE(rows.count(object.myDefinition)) << where << ": " << object.myDefinition;
        EXPECT_TRUE(object.myObject.contains("translation")) << where;
        // The definition's own properties, not the object's effective ones, in which a rejected
        // override has left no trace.
        const std::map<std::string, Value> declared = DefinitionProperties(object.myDefinition);
        for (const Json& override : object.myObject.value("properties", Json::array()))
        {
            const std::string name = override.value("name", "");
            const auto it = declared.find(name);
            // An override without a per-instance property of its name and type is silently ignored.
            ASSERT_NE(it, declared.end()) << where << ": " << object.myDefinition << " has no \"" << name << "\"";
            EXPECT_EQ(override.value("type", ""), it->second.myType) << where << " " << name;
            EXPECT_TRUE(IsPerInstance(object.myDefinition, name)) << where << " " << name;
        }
    }
}

TEST_F(ContentTest, PlacedObjectsHoldSensibleValues)
{
    for (const Placed& object : PlacedObjects())
    {
        const std::string where = object.myScene + "/" + object.myFile;
        const auto& properties = object.myProperties;
        // Values are taken from the effective properties, so a definition's default is judged too
        // wherever an object leaves it alone.
        if (object.myDefinition == "NPCLoader")
        {
            const std::string id = properties.at("id").myValue.get<std::string>();
            EXPECT_NE(FindNpc(id), nullptr) << where << ": NPCS.json has no \"" << id << "\"";
            // The size is the side of a square cell on the NPC's sheet;
            // SheetsHoldTheCellsTheirClipsPlay divides the texture by it.
            EXPECT_GT(properties.at("size").myValue.get<int>(), 0) << where;
            EXPECT_GT(properties.at("fps").myValue.get<int>(), 0) << where;
        }
        if (object.myDefinition == "Checkpoint")
        {
            const int level = properties.at("LevelPosition").myValue.get<int>();
            EXPECT_TRUE(level >= 0 && level <= 3) << where;
        }
        if (object.myDefinition == "RainForeground")
        {
            // An empty grid leaves the rain's tint quad nothing to measure.
            EXPECT_GE(properties.at("GridSize").myValue[0].get<float>(), 1.0f) << where;
            EXPECT_GE(properties.at("GridSize").myValue[1].get<float>(), 1.0f) << where;
        }
        if (object.myDefinition == "SceneloadingCollider")
        {
            EXPECT_GT(properties.at("Size").myValue[0].get<float>(), 0.0f) << where;
            EXPECT_GT(properties.at("Size").myValue[1].get<float>(), 0.0f) << where;
        }
    }
}

// -------------------------------------------------------------------------------------------------- canvases

TEST_F(ContentTest, CanvasesHoldTheElementsTheCodeLooksUp)
{
    for (const ElementRead& read : ELEMENT_READS)
    {
        ASSERT_TRUE(myCanvases.count(read.myCanvas)) << "no canvas " << read.myCanvas;
        const Json& canvas = myCanvases.at(read.myCanvas);
        const std::map<std::string, int> indices = ElementIndices(canvas);
        const auto it = indices.find(read.myElement);
        if (it == indices.end())
        {
            ADD_FAILURE() << read.myCanvas << " lacks \"" << read.myElement << "\"";
            // Going on to the next read lets one run list several missing elements.
            continue;
        }
        const Json& element = canvas.at("uiElements")[static_cast<size_t>(it->second)];
        // "Any" marks a read that works with whatever kind of element has the name, so neither the
        // type nor its data is checked.
        if (std::string(read.myKind) != "Any")
        {
            EXPECT_EQ(element.value("type", ""), read.myKind) << read.myCanvas << " " << read.myElement;
            // The kind record comes from "data": an element without it keeps an image record.
            EXPECT_TRUE(element.contains("data")) << read.myCanvas << " " << read.myElement;
        }
    }
    for (const char* canvas : CANVASES_WITHOUT_ELEMENT_READS)
    {
        EXPECT_TRUE(myCanvases.count(canvas)) << "no canvas " << canvas;
    }
}

TEST_F(ContentTest, CanvasesAreWellFormedAndTheEngineLoadsThemAll)
{
    for (const auto& [name, canvas] : myCanvases)
    {
        ASSERT_TRUE(canvas.is_object()) << name;
        const Json elements = canvas.value("uiElements", Json::array());
        const int count = static_cast<int>(elements.size());
        // Valid indices run from 0 to count - 1, so an empty canvas accepts none.
        const auto inRange = [count](int aIndex) { return aIndex >= 0 && aIndex < count; };
        std::set<std::string> names;
        for (int i = 0; i < count; ++i)
        {
            const Json& element = elements[static_cast<size_t>(i)];
            const std::string where = name + " element " + std::to_string(i) + " " + element.value("name", "");
            EXPECT_TRUE(names.insert(element.value("name", "New UI")).second) << where << ": name used twice";
            EXPECT_TRUE(IsShortAscii(element.value("name", ""))) << where;
            const int group = element.value("groupIndex", -1);
            // -1 means no group. An element cannot be its own group.
            EXPECT_TRUE(group == -1 || (inRange(group) && group != i)) << where << ": groupIndex " << group;
            for (const int link : Links(element))
            {
                EXPECT_TRUE(link == -1 || inRange(link)) << where << ": navigation " << link;
            }
            const Json data = element.value("data", Json::object());
            const std::string type = element.value("type", "");
            // Images, and the images inside buttons, toggles and sliders, need a texture that exists.
            std::vector<Json> images;
            // Each kind puts its pictures and texts into these two lists, so the checks further
            // down are written once. at() throws if a Button, Toggle or Slider lacks one of its
            // parts.
            std::vector<Json> texts;
            if (type == "Image")
            {
                images.push_back(data);
            }
            if (type == "Text")
            {
                texts.push_back(data);
            }
            if (type == "Button")
            {
                images.push_back(data.at("image"));
                texts.push_back(data.at("text"));
            }
            if (type == "Toggle")
            {
                images.push_back(data.at("background"));
                images.push_back(data.at("checkmark"));
            }
            if (type == "Slider")
            {
                images.push_back(data.at("background"));
                images.push_back(data.at("fill"));
                images.push_back(data.at("handle"));
                // The defaults 0 and 1 stand in for missing limits, so a slider that gives neither
                // passes, and one with only "minValue": 1 fails because 1 is not below 1.
                EXPECT_LT(data.value("minValue", 0.0f), data.value("maxValue", 1.0f)) << where;
                // Left and right move the value while editing; a link there would move the selection away.
                EXPECT_EQ(Links(element)[2], -1) << where;
                EXPECT_EQ(Links(element)[3], -1) << where;
            }
            for (const Json& image : images)
            {
                ExpectTexture(where, image.value("sceneReference", ""));
            }
            for (const Json& text : texts)
            {
                // Without a font the text never shows.
                EXPECT_TRUE(myTree->ResolvesAsset(text.value("sceneReference", ""))) << where << ": font";
                EXPECT_TRUE(IsShortAscii(text.value("text", ""))) << where << ": " << text.value("text", "");
                EXPECT_GT(text.value("fontSize", 30), 0) << where;
            }
            // Below the fade and the cursor, glyphs included.
            const int order = element.value("renderOrder", 0);
            // The highest order the element is counted as reaching. Order 10 reaches 12 without
            // text, but 10 + MAX_GLYPHS with it, which leaves room for the glyphs.
            const int last = order + (texts.empty() ? 2 : MAX_GLYPHS);
            // The three bands must not overlap: ordinary canvases lie from 0 up to below
            // TRANSITION_ORDER, the transition canvas from there to below CURSOR_ORDER, and the
            // cursor from CURSOR_ORDER up.
            if (name == "SceneTransitionCanvas")
            {
                EXPECT_TRUE(order >= TRANSITION_ORDER && last < CURSOR_ORDER) << where;
            }
            else if (name == "CursorCanvas")
            {
                EXPECT_GE(order, CURSOR_ORDER) << where;
            }
            else
            {
                EXPECT_LT(last, TRANSITION_ORDER) << where << ": order " << order;
                EXPECT_GE(order, 0) << where;
            }
        }
        // The canvas's own "renderOrder" is a list of element indices, unlike the number of the
        // same name in an element. Each index may appear once; elements missing from the list are
        // not reported.
        std::set<int> drawn;
        for (const Json& index : canvas.value("renderOrder", Json::array()))
        {
            EXPECT_TRUE(inRange(index.get<int>())) << name << ": renderOrder index " << index;
            EXPECT_TRUE(drawn.insert(index.get<int>()).second) << name << ": drawn twice: " << index;
        }
    }

    // The registry as the game fills it at start: every file loads, none is dropped as a duplicate.
    Orv::SettingsTest::SetAssetPaths(myTree->GetEngineFolder().string(), myTree->GetGameFolder().string(), "cooked");
    Orv::CanvasRegistry registry;
    ASSERT_NO_THROW(registry.LoadAllCanvases(myTree->GetGameFolder().string()));
    for (const auto& [name, canvas] : myCanvases)
    {
        const Orv::UICanvas* loaded = registry.GetCanvas(Orv::StringRegistry::RegisterOrGetString(name));
        ASSERT_NE(loaded, nullptr) << name;
        // An equal count shows that no element was lost while loading.
        EXPECT_EQ(loaded->myElements.size(), canvas.value("uiElements", Json::array()).size()) << name;
    }
}

TEST_F(ContentTest, SubMenusHoldTheirElementsAndKeepTheirNavigationInside)
{
    for (const SubMenu& menu : SUB_MENUS)
    {
        const std::string where = std::string(menu.myCanvas) + " " + menu.myGroup;
        ASSERT_TRUE(myCanvases.count(menu.myCanvas)) << where;
        const Json elements = myCanvases.at(menu.myCanvas).value("uiElements", Json::array());
        const std::map<std::string, int> indices = ElementIndices(myCanvases.at(menu.myCanvas));
        ASSERT_TRUE(indices.count(menu.myGroup)) << where;
        // The group is itself an element; its members point at it through groupIndex.
        const int group = indices.at(menu.myGroup);
        const bool hidden = elements[static_cast<size_t>(group)].value("hide", false);
        if (menu.myAuthored != SubMenu::Authored::Either)
        {
            EXPECT_EQ(hidden, menu.myAuthored == SubMenu::Authored::Hidden) << where << ": authored hide flag";
        }
        // Only direct members count. An element whose groupIndex names a member of this group is
        // not in the group itself.
        const auto inGroup = [&](int aIndex) {
            return elements[static_cast<size_t>(aIndex)].value("groupIndex", -1) == group;
        };
        for (const char* member : menu.myMembers)
        {
            ASSERT_TRUE(indices.count(member)) << where << " " << member;
            EXPECT_TRUE(inGroup(indices.at(member))) << where << ": " << member << " is not in the group";
        }
        // From the element selected on entry, the links reach every selectable element of the group and
        // never leave it (hidden elements can still be selected by a link).
        std::set<int> selectable;
        for (int i = 0; i < static_cast<int>(elements.size()); ++i)
        {
            if (inGroup(i) && !Links(elements[static_cast<size_t>(i)]).empty())
            {
                selectable.insert(i);
            }
        }
        ASSERT_TRUE(indices.count(menu.myEntry)) << where;
        // Walks the links from the entry element. reached keeps elements from being visited twice,
        // so a loop such as down from A to B and up from B to A ends; open holds those whose links
        // are still to be followed.
        std::set<int> reached{indices.at(menu.myEntry)};
        std::vector<int> open{indices.at(menu.myEntry)};
        while (!open.empty())
        {
            const int at = open.back();
            open.pop_back();
            for (const int link : Links(elements[static_cast<size_t>(at)]))
            {
                // -1 is a direction without a link. Other indices out of range are reported by
                // CanvasesAreWellFormedAndTheEngineLoadsThemAll and would overrun the element list
                // here.
                if (link < 0 || link >= static_cast<int>(elements.size()))
                {
                    continue;
                }
                EXPECT_TRUE(selectable.count(link)) << where << ": " << elements[static_cast<size_t>(at)].value("name", "")
                                                    << " links out of the menu to "
                                                    << elements[static_cast<size_t>(link)].value("name", "");
                // A link out of the menu is followed as well, so what lies behind it is searched
                // too.
                if (reached.insert(link).second)
                {
                    open.push_back(link);
                }
            }
        }
        for (const int element : selectable)
        {
            EXPECT_TRUE(reached.count(element)) << where << ": "
                                                << elements[static_cast<size_t>(element)].value("name", "")
                                                << " cannot be reached by keys or pad";
        }
    }
}

// ------------------------------------------------------------------------------------------ particles, NPCs

TEST_F(ContentTest, EmitterFilesTheCodeAndTheDataNameLoad)
{
    // Joins the names in the code with the files on disk, each once. A name from the code with no
    // file is caught by the assertion in the loop; a file the code does not name is checked all
    // the same.
    std::set<std::string> files(EMITTERS_LOADED_BY_NAME.begin(), EMITTERS_LOADED_BY_NAME.end());
    for (const std::string& file : myTree->ListGameFiles(".kvp"))
    {
        files.insert(file);
    }
    Orv::SettingsTest::SetAssetPaths(myTree->GetEngineFolder().string(), myTree->GetGameFolder().string(), "cooked");
    for (const std::string& file : files)
    {
        ASSERT_TRUE(myTree->IsGameFile(file)) << file;
        const Json emitter = ReadJson(myTree->GetGameFolder() / file);
        ASSERT_TRUE(emitter.is_object()) << file;
        ExpectTexture(file + " sprite-path", emitter.value("sprite-path", ""));
        // An integer duration is ignored (1 s stays); no count means no particles.
        EXPECT_TRUE(emitter.contains("duration") && emitter.at("duration").is_number_float()) << file;
        EXPECT_GT(emitter.value("count", 0), 0) << file;
        // Without "Color" every particle is black; a zero scale or alpha curve draws nothing.
        ASSERT_TRUE(emitter.contains("Color")) << file;
        // The sum lets a single channel above zero pass, so pure red is fine and black is not.
        EXPECT_GT(emitter.at("Color").value("r", 0.0f) + emitter.at("Color").value("g", 0.0f) +
                      emitter.at("Color").value("b", 0.0f),
                  0.0f)
            << file;
        for (const char* easing : {"Scale", "Alpha Over Time", "Speed easing"})
        {
            ASSERT_TRUE(emitter.contains(easing)) << file << " " << easing;
            const Json& curve = emitter.at(easing);
            // A missing function becomes -1 and fails; 0 to 3 are the accepted numbers.
            const int function = curve.value("function", -1);
            EXPECT_TRUE(function >= 0 && function <= 3) << file << " " << easing;
            if (std::string(easing) != "Speed easing")
            {
                // The larger end counts, so a curve from 0 to 1 or from 1 to 0 passes and one from
                // 0 to 0 fails. Speed is exempt, since a particle that stands still is still
                // drawn.
                EXPECT_GT(std::max(curve.value("start", 0.0f), curve.value("end", 0.0f)), 0.0f) << file << " " << easing;
            }
        }
        EXPECT_GT(emitter.at("Lifetime").value("max", 0.0f), 0.0f) << file;
        // The constructor gets the bare file name, so the asset paths set before the loop have to
        // be in place for the file to be found.
        ASSERT_NO_THROW({ Orv::ParticleEmitter loaded(file); }) << file;
    }
}

TEST_F(ContentTest, EveryNpcPlacedOrAddressedHasAnEntry)
{
    ASSERT_TRUE(myNpcs.is_object() && myNpcs.contains("Npcs")) << "NPCS.json";
    std::set<std::string> ids;
    for (const Json& entry : myNpcs.at("Npcs"))
    {
        const std::string id = entry.at("NpcID").get<std::string>();
        EXPECT_TRUE(ids.insert(id).second) << id << " twice: the later entry is never read";
        // A missing value counts as 0 and fails.
        EXPECT_GT(entry.value("textCharTime", 0.0f), 0.0f) << id;
        EXPECT_FALSE(entry.at("dialogues").empty()) << id;
        for (const Json& line : entry.at("dialogues"))
        {
            EXPECT_TRUE(IsShortAscii(line.get<std::string>())) << id << ": " << line;
        }
        for (const char* clip : {"idleAnimation", "talkAnimation"})
        {
            // A missing clip object is a JSON error in every NPC's Init; an empty one makes the NPC invisible.
            ASSERT_TRUE(entry.contains(clip)) << id << " " << clip;
            EXPECT_FALSE(entry.at(clip).value("animationIndexes", Json::array()).empty()) << id << " " << clip;
        }
    }
    for (const char* id : NPC_IDS_ADDRESSED)
    {
        // The ids come from two sides, the code's table here and the placed NPCLoader objects
        // below; each has to have an entry.
        EXPECT_TRUE(ids.count(id)) << id;
    }
    for (const Placed& object : PlacedObjects())
    {
        if (object.myDefinition == "NPCLoader")
        {
            EXPECT_TRUE(ids.count(object.myProperties.at("id").myValue.get<std::string>()))
                << object.myScene << "/" << object.myFile;
        }
    }
}

// ------------------------------------------------------------------------------------------- sheets, colours

class SheetTest : public ContentTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, since overriding it would otherwise leave myTree and
        // the documents unset. A failed assertion on the manifest makes GoogleTest skip the test
        // body.
        ContentTest::SetUp();
        const Json manifest = ReadJson(ORV_ART_MANIFEST_FILE);
        ASSERT_TRUE(manifest.is_object() && manifest.contains("sheets")) << ORV_ART_MANIFEST_FILE;
        for (const Json& sheet : manifest.at("sheets"))
        {
            // Keyed by the path as the manifest spells it. ExpectCells looks it up with the
            // sprite's own spelling, so another case or a backslash counts as a different sheet.
            mySheets[sheet.at("path").get<std::string>()] = sheet;
        }
    }

    // The texture aTexture cut into cells of that size holds every cell of aCells, drawn.
    void ExpectCells(const std::string& aWhere, const std::string& aTexture, int aCellWidth, int aCellHeight,
                     const std::vector<int>& aCells)
    {
        const auto it = mySheets.find(aTexture);
        if (it == mySheets.end())
        {
            ADD_FAILURE() << aWhere << ": " << aTexture << " is no sheet of the art manifest";
            return;
        }
        const Json& sheet = it->second;
        const int width = sheet.at("width").get<int>();
        const int height = sheet.at("height").get<int>();
        // Both must hold before the divisions below, where a zero cell size would divide by zero.
        // A failed assertion leaves only this method, and the caller goes on with its next check.
        ASSERT_GT(aCellWidth, 0) << aWhere;
        ASSERT_GT(aCellHeight, 0) << aWhere;
        // The animator asserts that its cells divide the texture.
        EXPECT_EQ(width % aCellWidth, 0) << aWhere << ": " << aTexture;
        EXPECT_EQ(height % aCellHeight, 0) << aWhere << ": " << aTexture;
        // Cells are numbered from 1. A 256 x 128 sheet in cells of 64 has 4 x 2 = 8, so 8 is the
        // last valid number and 0 is refused.
        const int count = (width / aCellWidth) * (height / aCellHeight);
        // The manifest numbers its drawn cells on its own grid. On a different grid the same
        // number means another place, so the check for empty cells is then left out and the
        // mismatch itself is reported.
        const bool sameGrid = sheet.at("cellWidth").get<int>() == aCellWidth && sheet.at("cellHeight").get<int>() == aCellHeight;
        EXPECT_TRUE(sameGrid) << aWhere << ": " << aTexture << " is drawn on another grid";
        std::set<int> drawn;
        for (const Json& cell : sheet.at("cells"))
        {
            drawn.insert(cell.get<int>());
        }
        for (const int cell : aCells)
        {
            EXPECT_TRUE(cell >= 1 && cell <= count) << aWhere << ": cell " << cell << " of " << aTexture;
            EXPECT_TRUE(!sameGrid || drawn.count(cell)) << aWhere << ": cell " << cell << " of " << aTexture
                                                        << " is empty";
        }
    }

    std::map<std::string, Json> mySheets;
};

TEST_F(SheetTest, SheetsHoldTheCellsTheirClipsPlay)
{
    const std::vector<Placed> placed = PlacedObjects();
    for (const SpriteUse& use : SpriteUses(placed))
    {
        const std::string texture = use.mySprite.at("textures")[0].get<std::string>();
        const std::string where = use.myWhere + " " + use.myProperty;
        for (const SheetUse& sheet : SHEET_USES)
        {
            // The table gives the cell size and the cells for these sheets. A sprite may match
            // several rows, and each is checked.
            if (use.myDefinition == sheet.myDefinition && use.myProperty == sheet.myProperty)
            {
                ExpectCells(where, texture, sheet.myCellWidth, sheet.myCellHeight, sheet.myCells);
            }
        }
        // A placed object may override CellSize, FrameCount or size along with its sheet, so its
        // own effective values go with its texture; a definition's default goes with the
        // definition's.
        const std::map<std::string, Value> properties =
            use.myObject != nullptr ? use.myObject->myProperties : DefinitionProperties(use.myDefinition);
        if ((use.myDefinition == "AnimatedSprite" || use.myDefinition == "RainForeground") &&
            use.myProperty == "SpriteSheet")
        {
            // The size is stored as floats and cut to whole pixels. The frames start at cell 1,
            // the first number of a sheet.
            const Json cell = properties.at("CellSize").myValue;
            ExpectCells(where, texture, static_cast<int>(cell[0].get<float>()), static_cast<int>(cell[1].get<float>()),
                        CellRange(1, properties.at("FrameCount").myValue.get<int>()));
        }
        // Only placed loaders are checked, as the cells depend on the entry of the id the object
        // carries.
        if (use.myDefinition == "NPCLoader" && use.myObject != nullptr)
        {
            const std::string id = properties.at("id").myValue.get<std::string>();
            const Json* entry = FindNpc(id);
            if (entry == nullptr)
            {
                continue; // reported by the NPC test
            }
            std::vector<int> cells;
            for (const char* clip : {"idleAnimation", "talkAnimation"})
            {
                for (const Json& frame : entry->at(clip).value("animationIndexes", Json::array()))
                {
                    cells.push_back(frame.get<int>());
                }
            }
            for (const auto& [storyId, storyCells] : NPC_STORY_CELLS)
            {
                // Adds the cells that the table lists for this id beyond its two clips. Repeats do
                // no harm, since each cell is checked by itself.
                if (id == storyId)
                {
                    cells.insert(cells.end(), storyCells.begin(), storyCells.end());
                }
            }
            const int size = properties.at("size").myValue.get<int>();
            ExpectCells(where + " (" + id + ")", texture, size, size, cells);
        }
    }

    const Json& splash = myCanvases.at(ANIMATED_LOGO_CANVAS);
    // The element's name leads to its index and that to its JSON. at() throws if the canvas or the
    // element is missing, which fails the test.
    const Json& logo = splash.at("uiElements")[static_cast<size_t>(ElementIndices(splash).at(ANIMATED_LOGO))];
    ExpectCells(ANIMATED_LOGO, logo.at("data").at("sceneReference").get<std::string>(), ANIMATED_LOGO_CELL,
                ANIMATED_LOGO_CELL, {1, 2});
}

TEST_F(ContentTest, LevelColoursSpanTheMainLevel)
{
    ASSERT_TRUE(myTree->IsGameFile("YLevelColors.json"));
    const Json colours = ReadJson(myTree->GetGameFolder() / "YLevelColors.json");
    for (const char* list : {"Background", "Character"})
    {
        const Json keys = colours.at("Colors").at(list);
        ASSERT_GE(keys.size(), 2u) << list;
        // Starts from the first key, which the assertion above guarantees, and widens over all of
        // them, so the keys may stand in any order.
        float lowest = keys[0].at("YLevel").get<float>();
        float highest = lowest;
        std::set<std::vector<float>> distinct;
        for (const Json& key : keys)
        {
            const float y = key.at("YLevel").get<float>();
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            const std::vector<float> colour = key.at("Color").get<std::vector<float>>();
            ASSERT_EQ(colour.size(), 4u) << list << " " << y;
            for (const float channel : colour)
            {
                EXPECT_TRUE(channel >= 0.0f && channel <= 1.0f) << list << " " << y;
            }
            // Exact comparison works because 1.0 has an exact float form.
            EXPECT_EQ(colour[3], 1.0f) << list << " " << y;
            distinct.insert(colour);
        }
        // Beyond the outermost keys the blend runs toward transparent black.
        EXPECT_LE(lowest, MAIN_LEVEL_BOTTOM) << list;
        EXPECT_GE(highest, MAIN_LEVEL_TOP) << list;
        // Equal colours fall together in the set, so at least three different ones are needed
        // however many keys there are.
        EXPECT_GT(distinct.size(), 2u) << list << ": the colours do not change with height";
    }
}
} // namespace
} // namespace ContentCheck
