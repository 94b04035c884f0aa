// The FBX writer: the same tree always gives the same bytes, record headers take the width of their version,
// and the command line turns a JSON scene into a file the reader takes.
#include "support/FbxFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Orv::Test;

namespace
{
FbxGen::Scene OneNode()
{
    FbxGen::Scene scene;
    FbxGen::NodeDesc node;
    node.myName = "Only";
    node.myTranslation = {1, 2, 3};
    scene.myNodes.push_back(node);
    return scene;
}
} // namespace

TEST(FbxWriter, OutputIsDeterministicAndSizedByVersion)
{
    for (const FbxFormat format : {FbxFormat::Binary7400, FbxFormat::Binary7400Zlib, FbxFormat::Ascii})
    {
        EXPECT_EQ(FbxBytes(OneNode(), format), FbxBytes(OneNode(), format)) << FbxFormatName(format);
    }
    // The first record's end offset is 4 bytes wide before 7500 and 8 from it: the 64-bit file's first record
    // header is 12 bytes longer, so its end lies 12 bytes further on.
    FbxGen::BinaryLayout narrow;
    FbxGen::BinaryLayout wide;
    FbxGen::BinaryOptions options;
    const std::vector<uint8_t> v7400 = FbxGen::WriteBinary(FbxGen::BuildRecords(OneNode()), options, &narrow);
    options.myVersion = 7500;
    const std::vector<uint8_t> v7500 = FbxGen::WriteBinary(FbxGen::BuildRecords(OneNode()), options, &wide);
    ASSERT_EQ(narrow.myRecords[0].first, 27u);
    ASSERT_EQ(wide.myRecords[0].first, 27u);
    EXPECT_EQ(narrow.myRecords[1].first - 27 + 12, wide.myRecords[1].first - 27);
    EXPECT_EQ(v7500[23], 7500 & 0xff);
}

TEST(FbxWriter, CommandLineWritesAJsonScene)
{
    TempFolder folder;
    folder.Write("Scene.json", R"({"settings": {"unitScaleFactor": 100},
        "nodes": [{"name": "Root", "type": "LimbNode", "translation": [0, 1, 0]},
                  {"name": "Tip", "type": "LimbNode", "parent": "Root", "translation": [0, 2, 0]}]})");
    for (const char* extra : {"", " --ascii", " --version 7500 --zlib"})
    {
        const std::string command = std::string(ORV_FBXGEN_EXE) + " \"" + (folder.GetPath() / "Scene.json").string() +
                                    "\" \"" + (folder.GetPath() / "Out.fbx").string() + "\"" + extra;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ImportedScene scene(folder.GetPath() / "Out.fbx");
        ASSERT_TRUE(scene.IsImported()) << scene.GetError();
        EXPECT_EQ(scene.Node("Tip")->GetParent(), scene.Node("Root"));
        EXPECT_EQ(scene.Node("Tip")->EvaluateGlobalTransform().GetT()[1], 3.0) << extra;
        EXPECT_EQ(scene->GetGlobalSettings().GetSystemUnit(), FbxSystemUnit::m);
    }
    folder.Write("Broken.json", R"({"nodes": [{"name": 5}]})");
    const std::string broken = std::string(ORV_FBXGEN_EXE) + " \"" + (folder.GetPath() / "Broken.json").string() +
                               "\" \"" + (folder.GetPath() / "Broken.fbx").string() + "\" > /dev/null";
    EXPECT_NE(std::system(broken.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.GetPath() / "Broken.fbx"));
}
