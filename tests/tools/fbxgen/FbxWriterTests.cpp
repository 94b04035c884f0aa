// The FBX writer: the same tree always gives the same bytes, and a small tree the bytes worked out by hand in
// each form; record headers take the width of their version; the command line turns a JSON scene into a file
// the reader takes.
#include "support/FbxFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using namespace Orv::Test;

namespace
{
// Little-endian bytes of a 32- or 64-bit field.
std::vector<uint8_t> Le(uint64_t aValue, int aBytes = 4)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < aBytes; ++i)
    {
        bytes.push_back(static_cast<uint8_t>(aValue >> (8 * i)));
    }
    return bytes;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> aParts)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : aParts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::vector<uint8_t> BytesOf(const std::string& aText)
{
    return {aText.begin(), aText.end()};
}

// A: 5, "hi" { B: *3 { a: 1, 2, 3 } }
FbxFile::Record SmallTree()
{
    FbxFile::Record root;
    root.myChildren.push_back(FbxGen::MakeRecord("A", {FbxGen::Int32(5), FbxGen::Text("hi")},
                                                 {FbxGen::MakeRecord("B", {FbxGen::Int32Array({1, 2, 3})})}));
    return root;
}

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

TEST(FbxWriter, OutputIsDeterministicSizedByVersionAndAsWorkedOut)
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

    // The small tree byte by byte, worked out by hand: the magic and version, record A (end offset, value count,
    // value bytes, name) with its values, its child B with a raw array (count, encoding 0, byte length, data),
    // the null record closing A's children, the null record closing the file's records, then the footer.
    const std::vector<uint8_t> nullRecord(13, 0);
    const std::vector<uint8_t> expected = Cat({BytesOf(std::string("Kaydara FBX Binary  \0\x1a\0", 23)),
                                               Le(7400),
                                               Le(105),
                                               Le(2),
                                               Le(12),
                                               {1, 'A'},
                                               {'I'},
                                               Le(5),
                                               {'S'},
                                               Le(2),
                                               BytesOf("hi"),
                                               Le(92),
                                               Le(1),
                                               Le(25),
                                               {1, 'B'},
                                               {'i'},
                                               Le(3),
                                               Le(0),
                                               Le(12),
                                               Le(1),
                                               Le(2),
                                               Le(3),
                                               nullRecord,
                                               nullRecord});
    const std::vector<uint8_t> small = FbxGen::WriteBinary(SmallTree(), {});
    ASSERT_EQ(small.size(), expected.size() + 144u);
    EXPECT_EQ(std::vector<uint8_t>(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(std::vector<uint8_t>(small.end() - 124, small.end() - 120), Le(7400)); // the footer's version
    // 64-bit: 25-byte record headers and null records; A's children end at 27 + 26 + 12 + 26 + 25.
    FbxGen::BinaryOptions wideOptions;
    wideOptions.myVersion = 7500;
    const std::vector<uint8_t> small7500 = FbxGen::WriteBinary(SmallTree(), wideOptions);
    EXPECT_EQ(std::vector<uint8_t>(small7500.begin() + 27, small7500.begin() + 35), Le(141, 8));
    EXPECT_EQ(std::vector<uint8_t>(small7500.begin() + 65, small7500.begin() + 73), Le(116, 8));
    EXPECT_EQ(small7500.size(), 166u + 144u);
    // Compressed arrays say so and unpack to the raw bytes.
    FbxGen::BinaryOptions zlib;
    zlib.myArrays = FbxGen::ArrayEncoding::Zlib;
    FbxGen::BinaryLayout layout;
    const std::vector<uint8_t> packed = FbxGen::WriteBinary(SmallTree(), zlib, &layout);
    ASSERT_EQ(layout.myArrays.size(), 1u);
    const size_t array = layout.myArrays[0];
    EXPECT_EQ(std::vector<uint8_t>(packed.begin() + static_cast<std::ptrdiff_t>(array),
                                   packed.begin() + static_cast<std::ptrdiff_t>(array) + 8),
              Cat({Le(3), Le(1)}));
    uint32_t stored = 0;
    std::memcpy(&stored, packed.data() + array + 8, 4);
    std::vector<uint8_t> unpacked(12);
    uLongf unpackedSize = 12;
    ASSERT_EQ(uncompress(unpacked.data(), &unpackedSize, packed.data() + array + 12, stored), Z_OK);
    EXPECT_EQ(unpacked, Cat({Le(1), Le(2), Le(3)}));

    EXPECT_EQ(FbxGen::WriteAscii(SmallTree()),
              "; FBX 7.4.0 project file\n; Written by fbxgen\n\nA: 5,\"hi\" {\n\tB: *3 {\n\t\ta: 1,2,3\n\t}\n}\n");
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
