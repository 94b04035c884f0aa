// The FBX file readers: a hand-written ASCII file against values worked out by hand, one tree written in every
// encoding reads the same, and broken files of every kind fail with their error instead of crashing.
#include "support/FbxFixtures.h"
#include "support/TempFolder.h"

#include "FBX/FbxTestSeams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace Orv::Test;

namespace
{
// Written by hand: a quad with indexed UVs and per-point normals under a translated node, a rotated joint below
// it, and an embedded clip whose content list starts with a comma, as exporters write them.
constexpr const char* HAND_WRITTEN_ASCII = R"(; FBX 7.4.0 project file
; Written by hand for the reader tests.
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 7400
}
GlobalSettings:  {
	Version: 1000
	Properties70:  {
		P: "UpAxis", "int", "Integer", "",1
		P: "UnitScaleFactor", "double", "Number", "",1
	}
}
Objects:  {
	Geometry: 10, "Geometry::Quad", "Mesh" {
		Vertices: *12 {
			a: 0,0,0,2.0,0,0,
			   2,1,0,0,1,0
		}
		PolygonVertexIndex: *4 {
			a: 0,1,2,-4
		}
		LayerElementUV: 0 {
			Version: 101
			Name: "map1"
			MappingInformationType: "ByPolygonVertex"
			ReferenceInformationType: "IndexToDirect"
			UV: *8 {
				a: 0,0,1,0,1,1,0,1
			}
			UVIndex: *4 {
				a: 3,2,1,0
			}
		}
		LayerElementNormal: 0 {
			Version: 101
			Name: ""
			MappingInformationType: "ByVertice"
			ReferenceInformationType: "Direct"
			Normals: *12 {
				a: 0,0,1,0,0,1,0,1,0,0,0,1
			}
		}
	}
	Model: 20, "Model::Quad", "Mesh" {
		Version: 232
		Properties70:  {
			P: "Lcl Translation", "Lcl Translation", "", "A",5,0,-2.5
		}
		Shading: T
		Culling: "CullingOff"
	}
	Model: 30, "Model::Rig:Hand", "LimbNode" {
		Properties70:  {
			P: "Lcl Rotation", "Lcl Rotation", "", "A",0,0,90
		}
	}
	Video: 40, "Video::Wall", "Clip" {
		Type: "Clip"
		Content: , "iVBORw0KGgo="
	}
}
Connections:  {
	;Model::Quad, Model::RootNode
	C: "OO",20,0
	C: "OO",10,20
	C: "OO",30,20
}
)";

// The range stops before the terminating null of the string, so the parser is handed exactly the
// visible characters and has to respect the length it is given.
std::vector<uint8_t> Bytes(const std::string& aText)
{
    return {aText.begin(), aText.end()};
}

// Some callers pass a temporary and read the document afterwards, so these tests rely on the
// document owning its data and not pointing into the bytes.
FbxFile::Document ParseBytes(const std::vector<uint8_t>& aBytes)
{
    return FbxFile::Parse(aBytes.data(), aBytes.size());
}

// The tree in a form both encodings share: object names as "Name\0\1Class", numbers as doubles, text as text.
std::string Normalized(const FbxFile::Record& aRecord, bool aAscii, int aDepth = 0)
{
    // One space per level makes nesting part of the text, so a record that lands under the wrong
    // parent changes the string even if its name and values are right.
    std::string out(static_cast<size_t>(aDepth), ' ');
    out += aRecord.myName + ":";
    for (const FbxFile::Value& value : aRecord.myValues)
    {
        if (value.IsText())
        {
            // Values of type 'R' print as empty text: their presence still counts in a comparison,
            // but their content does not.
            std::string text = value.myType == 'R' ? std::string() : value.myText;
            const size_t split = text.find("::");
            if (aAscii && split != std::string::npos)
            {
                // "Model::Quad" splits at 5 and becomes "Quad", the two bytes 0 and 1, then
                // "Model". The separator is built with an explicit length of 2, because a string
                // made from the bare literal would stop at its leading null and come out empty.
                text = text.substr(split + 2) + std::string("\0\1", 2) + text.substr(0, split);
            }
            out += " '" + text + "'";
        }
        else if (value.IsArray())
        {
            // Elements are read as doubles whatever the element type of the array, and printed
            // with six decimals, so smaller differences do not show. An empty array still prints
            // its brackets and stays distinct from a missing value.
            out += " [";
            for (size_t i = 0; i < value.GetArraySize(); ++i)
            {
                out += std::to_string(value.GetDouble(i)) + ",";
            }
            out += "]";
        }
        else
        {
            // An integer 1 and a decimal 1.0 both print as 1.000000, so the notation an encoding
            // picks for a number does not count as a difference.
            out += " " + std::to_string(value.AsDouble());
        }
    }
    out += "\n";
    for (const FbxFile::Record& child : aRecord.myChildren)
    {
        // The header names the version, which differs between the files compared.
        if (child.myName != "FBXHeaderExtension")
        {
            out += Normalized(child, aAscii, aDepth + 1);
        }
    }
    return out;
}

// The well-formed starting point for the encoding comparison and for the tests that damage a
// scene. Those change entry 0 of the meshes, polygons, UVs, normals, stacks, curves and takes, so
// each of these lists must keep at least one entry here.
FbxGen::Scene SmallScene()
{
    FbxGen::Scene scene;
    scene.myMeshes.push_back(MakeQuadMesh());
    FbxGen::NodeDesc quad;
    quad.myName = "Quad";
    quad.myType = "Mesh";
    // Refers by index to the mesh pushed above, whereas materials and curves are tied to their
    // targets by name: "Stone" and "Quad" must match the names used below.
    quad.myMesh = 0;
    quad.myTranslation = {1.5, -2.0, 0.25};
    quad.myMaterials = {"Stone"};
    scene.myNodes.push_back(quad);
    FbxGen::MaterialDesc stone;
    stone.myName = "Stone";
    stone.myTextures.push_back({"DiffuseColor", {"Wall", "C:\\Art\\Wall_C.dds", "Textures\\Wall_C.dds"}});
    scene.myMaterials.push_back(stone);
    FbxGen::StackDesc stack;
    FbxGen::CurveDesc curve;
    curve.myNode = "Quad";
    // The last key has the same tick as the end of the take added below, so curve and take cover
    // the same span. Times and values must stay equal in number.
    curve.myTimes = {0, FbxGen::FrameTicks(30, 30.0)};
    curve.myValues = {0.0f, 3.0f};
    stack.myCurves.push_back(curve);
    scene.myStacks.push_back(stack);
    scene.myTakes.push_back({"Take 001", 0, FbxGen::FrameTicks(30, 30.0)});
    return scene;
}
} // namespace

// Checks the same text at two levels: first the plain record tree from the parser, then the scene
// the importer builds from it. If the first half passes and the second fails, the fault lies in
// the import and not in the parsing.
TEST(FbxReader, HandWrittenAsciiReadsAsWorkedOut)
{
    const std::vector<uint8_t> bytes = Bytes(HAND_WRITTEN_ASCII);
    const FbxFile::Header header = FbxFile::ProbeHeader(bytes.data(), bytes.size());
    EXPECT_TRUE(header.myIsFbx);
    EXPECT_EQ(header.myEncoding, FbxFile::Encoding::Ascii);
    // The header holds FBXHeaderVersion 1003 as well as FBXVersion 7400, and only the second one
    // is the version of the file.
    EXPECT_EQ(header.myVersion, 7400u);

    const FbxFile::Document document = ParseBytes(bytes);
    const FbxFile::Record* objects = document.myRoot.FindChild("Objects");
    ASSERT_NE(objects, nullptr);
    // Children keep the order of the file, so index 0 is the geometry and index 1, used for
    // Shading below, is the model "Quad".
    const FbxFile::Record& geometry = objects->myChildren[0];
    EXPECT_EQ(geometry.myValues[0].AsInteger(), 10);
    EXPECT_EQ(geometry.myValues[1].AsText(), "Geometry::Quad");
    const FbxFile::Value& vertices = geometry.FindChild("Vertices")->myValues[0];
    // Integers and a decimal among them ("2.0") make one list of 12 numbers.
    EXPECT_EQ(vertices.myType, 'd');
    // A wrong count has to end the test here, since the lines below index into the list.
    ASSERT_EQ(vertices.GetArraySize(), 12u);
    EXPECT_EQ(vertices.GetDouble(3), 2.0);
    EXPECT_EQ(vertices.GetDouble(6), 2.0); // across the line break
    const FbxFile::Record* shading = objects->myChildren[1].FindChild("Shading");
    // The bare letter T, without quotes, is a truth value: it gets type 'C' and reads as the
    // integer 1, not as text.
    EXPECT_EQ(shading->myValues[0].myType, 'C');
    EXPECT_EQ(shading->myValues[0].AsInteger(), 1);
    EXPECT_EQ(document.myRoot.FindChild("Connections")->myChildren.size(), 3u); // the comment is no record
    // The comma before the content is an empty slot: the text is the record's one value.
    const FbxFile::Record* content = objects->FindChild("Video")->FindChild("Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->myValues.size(), 1u);
    EXPECT_EQ(content->myValues[0].AsText(), "iVBORw0KGgo=");

    TempFolder folder;
    ImportedScene scene(folder.Write("Hand.fbx", HAND_WRITTEN_ASCII));
    ASSERT_TRUE(scene.IsImported()) << scene.GetError();
    FbxNode* quad = scene.Node("Quad");
    FbxNode* hand = scene.Node("Rig:Hand");
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(hand, nullptr);
    // The connection 20 to 0 puts the quad under the root, since id 0 stands for the root node and
    // has no Model record. The connection 30 to 20 puts the joint under the quad.
    EXPECT_EQ(quad->GetParent(), scene->GetRootNode());
    EXPECT_EQ(hand->GetParent(), quad);
    // "LimbNode" without an attribute record still makes a joint.
    ASSERT_NE(hand->GetNodeAttribute(), nullptr);
    EXPECT_EQ(hand->GetNodeAttribute()->GetAttributeType(), FbxNodeAttribute::eSkeleton);

    FbxMesh* mesh = quad->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetControlPointsCount(), 4);
    EXPECT_EQ(mesh->GetPolygonCount(), 1);
    EXPECT_EQ(mesh->GetPolygonSize(0), 4);
    // The file closes the polygon with -4. A negative index marks the last corner and holds the
    // bitwise complement of the point, and the complement of -4 is 3.
    EXPECT_EQ(mesh->GetPolygonVertex(0, 3), 3);
    EXPECT_EQ(mesh->GetControlPoints()[2], FbxVector4(2, 1, 0, 1));
    EXPECT_EQ(mesh->GetUVLayerCount(), 1);
    EXPECT_EQ(mesh->GetTextureUVIndex(0, 0), 3); // the index array reversed the UVs
    // The direct array keeps the order of the file, so entry 3 is still (0, 1). Corner 0, whose
    // index is 3, therefore gets that UV and not (0, 0).
    EXPECT_EQ(mesh->GetElementUV(0)->GetDirectArray().GetAt(3), FbxVector2(0, 1));
    // "ByVertice": one normal per control point, point 2's turned to +y.
    ASSERT_EQ(mesh->GetElementNormalCount(), 1);
    EXPECT_EQ(mesh->GetElementNormal(0)->GetMappingMode(), FbxLayerElement::eByControlPoint);
    // Normals carry 0 as their fourth component, while the control point checked above carries 1.
    EXPECT_EQ(mesh->GetElementNormal(0)->GetDirectArray().GetAt(2), FbxVector4(0, 1, 0, 0));

    // The joint turns 90 degrees about z under a parent moved to (5, 0, -2.5): its x axis points along +y, its y
    // axis along -x, and it sits at the parent's origin.
    const FbxAMatrix global = hand->EvaluateGlobalTransform();
    // Each of the first three rows is the image of one axis, and the fourth row is the position.
    const FbxVector4 expected[4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {5, 0, -2.5, 1}};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // The cosine of 90 degrees does not come out as an exact zero in floating point, hence
            // a tolerance and not equality.
            EXPECT_NEAR(global.Get(row, column), expected[row][column], 1e-12) << row << ", " << column;
        }
    }
}

// Uncompressed binary serves as the reference, and the other formats are compared with it as
// normalized text. The version is checked on its own, because the header record is left out of
// that text.
TEST(FbxReader, EveryEncodingReadsTheSameTree)
{
    const FbxGen::Scene scene = SmallScene();
    const std::string reference = Normalized(ParseBytes(FbxBytes(scene, FbxFormat::Binary7400)).myRoot, false);
    // Makes sure the reference really holds array data. Without this, a reader that dropped the
    // arrays in every format would still produce equal strings.
    EXPECT_NE(reference.find("Vertices: [0.000000,0.000000,0.000000,2.000000"), std::string::npos);
    for (const FbxFormat format : {FbxFormat::Binary7400Zlib, FbxFormat::Binary7500Zlib, FbxFormat::Ascii})
    {
        const FbxFile::Document document = ParseBytes(FbxBytes(scene, format));
        // Only the ASCII tree needs its object names turned round; binary names already have the
        // class last.
        EXPECT_EQ(Normalized(document.myRoot, format == FbxFormat::Ascii), reference) << FbxFormatName(format);
        EXPECT_EQ(document.myVersion, format == FbxFormat::Binary7500Zlib ? 7500u : 7400u);
    }
}

TEST(FbxReader, EmptyArraysReadAsEmpty)
{
    FbxFile::Record root;
    // One array of each element type with no elements. Doubles are kept in myNumbers, while both
    // integer widths end up in myIntegers, which is why the checks below look at different
    // members.
    root.myChildren.push_back(
        FbxGen::MakeRecord("Empty", {FbxGen::DoubleArray({}), FbxGen::Int64Array({}), FbxGen::Int32Array({})}));
    const FbxFile::Document document = ParseBytes(FbxGen::WriteBinary(root, {}));
    const FbxFile::Record* empty = document.myRoot.FindChild("Empty");
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->myValues.size(), 3u);
    EXPECT_TRUE(empty->myValues[0].myNumbers.empty());
    EXPECT_TRUE(empty->myValues[1].myIntegers.empty());
    EXPECT_TRUE(empty->myValues[2].myIntegers.empty());
}

TEST(FbxReader, HeaderChecksGiveTheirTexts)
{
    TempFolder folder;
    std::vector<uint8_t> version6100 = FbxBytes(SmallScene(), FbxFormat::Binary7400);
    // The version is a little-endian number starting at byte 23. 6100 is 0x17D4, so byte 23
    // becomes 0xD4 and byte 24 becomes 0x17; the upper two bytes are already zero for 7400.
    version6100[23] = 6100 & 0xff;
    version6100[24] = 6100 >> 8;
    WriteBytes(folder.GetPath() / "Old.fbx", version6100.data(), version6100.size());
    folder.Write("Notes.fbx", "Just some text, not a model.\n");
    const struct
    {
        const char* myFile;
        const char* myError;
    } cases[] = {
        {"Missing.fbx", "File not found"},
        {"Old.fbx", "Unsupported file version 6100"},
        {"Notes.fbx", "Unexpected file type"},
    };
    for (const auto& entry : cases)
    {
        ImportedScene scene(folder.GetPath() / entry.myFile);
        // These files are turned away while the importer is being initialized, before any import.
        // Files with a sound header but bad content get past this point and fail later.
        EXPECT_FALSE(scene.IsInitialized()) << entry.myFile;
        EXPECT_EQ(scene.GetError(), entry.myError) << entry.myFile;
    }
}

TEST(FbxReader, BrokenFilesFailWithTheirError)
{
    const FbxGen::Scene scene = SmallScene();
    FbxGen::BinaryOptions zlib;
    zlib.myArrays = FbxGen::ArrayEncoding::Zlib;
    FbxGen::BinaryLayout layout;
    // The writer also fills in the layout with the offsets of records and arrays, so the cases can
    // patch a field without searching the bytes. An offset is valid only for the bytes written
    // with it: layout goes with packed, rawLayout with raw.
    const std::vector<uint8_t> packed = FbxGen::WriteBinary(FbxGen::BuildRecords(scene), zlib, &layout);
    FbxGen::BinaryLayout rawLayout;
    const std::vector<uint8_t> raw = FbxGen::WriteBinary(FbxGen::BuildRecords(scene), {}, &rawLayout);
    const std::string ascii = FbxGen::WriteAscii(FbxGen::BuildRecords(scene));

    // Overwrites four bytes in place, so the file keeps its size and later offsets stay right. The
    // copy goes through memcpy because an offset need not be aligned for a 32-bit write.
    auto put32 = [](std::vector<uint8_t>& aBytes, size_t aAt, uint32_t aValue) {
        std::memcpy(&aBytes[aAt], &aValue, 4);
    };
    // Builds a chain of aDepth records, each the single child of the one before. The pointer to
    // the last child stays valid because no list receives a second element that could move it.
    auto deep = [](int aDepth) {
        FbxFile::Record root;
        FbxFile::Record* at = &root;
        for (int i = 0; i < aDepth; ++i)
        {
            at->myChildren.push_back(FbxGen::MakeRecord("Nest", {FbxGen::Int32(i)}));
            at = &at->myChildren.back();
        }
        return root;
    };
    const struct
    {
        const char* myName;
        std::function<std::vector<uint8_t>()> myMake;
        const char* myError;
    } cases[] = {
        {"truncated in a record", [&] { return std::vector<uint8_t>(raw.begin(), raw.begin() + raw.size() / 2); },
         "lies outside its parent"},
        {"cut before the closing record",
         [&] {
             // The footer (144 bytes) and the closing null record (13) go.
             return std::vector<uint8_t>(raw.begin(), raw.end() - 144 - 13);
         },
         "truncated record header"},
        {"compressed data damaged",
         [&] {
             std::vector<uint8_t> bytes = packed;
             // An array starts with a 12-byte header, so this hits the fifth byte of the
             // compressed stream, behind the two-byte zlib header. The XOR with 0xff changes the
             // byte whatever its value was.
             bytes[layout.myArrays[0] + 12 + 4] ^= 0xff;
             return bytes;
         },
         "does not inflate to its count"},
        {"array count too large for its data",
         [&] {
             std::vector<uint8_t> bytes = packed;
             // The first field of the array header is the element count. The compressed data stays
             // as it was, so it cannot yield the bytes that 1000 elements need.
             put32(bytes, layout.myArrays[0], 1000);
             return bytes;
         },
         "does not inflate to its count"},
        {"raw array length mismatch",
         [&] {
             std::vector<uint8_t> bytes = raw;
             // Only the count changes, while the byte length stored further on in the header keeps
             // its value. Five doubles, for example, would need exactly 40 bytes.
             put32(bytes, rawLayout.myArrays[0], 5);
             return bytes;
         },
         "byte length does not match its count"},
        {"array encoding unknown",
         [&] {
             std::vector<uint8_t> bytes = raw;
             // The encoding is the second field of the array header, four bytes after the count. 0
             // means raw and 1 means zlib; 7 is neither.
             put32(bytes, rawLayout.myArrays[0] + 4, 7);
             return bytes;
         },
         "unknown array encoding 7"},
        {"end offset past the parent",
         [&] {
             std::vector<uint8_t> bytes = raw;
             // In version 7400 a record begins with its end offset as a 32-bit number. The new
             // value points 100 bytes past the end of the file, so it is outside whatever encloses
             // the record.
             put32(bytes, rawLayout.myRecords[1].first, static_cast<uint32_t>(raw.size() + 100));
             return bytes;
         },
         "lies outside its parent"},
        {"records nested too deep",
         [&] { return FbxGen::WriteBinary(deep(FbxFile::MAX_RECORD_DEPTH + 1), {}); }, "nested too deep"},
        {"ASCII records nested too deep",
         [&] {
             const std::string text = FbxGen::WriteAscii(deep(FbxFile::MAX_RECORD_DEPTH + 1));
             return Bytes(text);
         },
         "nested too deep"},
        {"ASCII array count mismatch",
         [&] {
             std::string text = ascii;
             // The search text is 13 characters long and its replacement has the same length. The
             // array then claims 13 numbers but still lists 12.
             text.replace(text.find("Vertices: *12"), 13, "Vertices: *13");
             return Bytes(text);
         },
         "do not match its count"},
        {"ASCII string unterminated", [&] { return Bytes(ascii.substr(0, ascii.rfind('"'))); }, "unterminated string"},
        {"ASCII brace missing", [&] { return Bytes(ascii.substr(0, ascii.rfind('}'))); }, "'}' expected"},
    };
    // The last two cases cut the text just before its final quote or final closing brace, leaving
    // a string or a block open. Each case works on its own copy, so the shared originals stay
    // intact for the loops below.
    for (const auto& entry : cases)
    {
        const std::vector<uint8_t> bytes = entry.myMake();
        try
        {
            FbxFile::Parse(bytes.data(), bytes.size());
            // Reached only when the parser accepted the damaged bytes, which is a failure in
            // itself.
            ADD_FAILURE() << entry.myName << ": no error";
        }
        catch (const FbxFile::FormatError& error)
        {
            // Looks for a part of the message, so the parser is free to add details such as a
            // position. An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(entry.myError), std::string::npos)
                << entry.myName << ": " << error.what();
        }
    }
    // Any shorter file fails cleanly too (the sanitizers watch every read).
    for (size_t length = 0; length < raw.size() - 160; length += 7)
    {
        // At least 161 bytes are missing at each length: the footer and closing null record take
        // 157, so the records before them are cut too. Length 0, the empty file, must throw as
        // well.
        EXPECT_THROW(FbxFile::Parse(raw.data(), length), FbxFile::FormatError) << length;
    }
    for (size_t length = 0; length < ascii.size(); length += 11)
    {
        // The copy has exactly the cut length, so a read beyond the cut leaves the buffer and a
        // sanitizer can report it.
        const std::vector<uint8_t> cut(ascii.begin(), ascii.begin() + static_cast<long>(length));
        try
        {
            // Both outcomes are accepted, because a cut that falls between two top-level records
            // can leave a complete, valid text. Only a crash or an exception of another type fails
            // the test.
            FbxFile::Parse(cut.data(), cut.size());
        }
        catch (const FbxFile::FormatError&)
        {
        }
    }
}

// The records here are well formed, but their content contradicts itself. Initialization therefore
// succeeds and the error comes from the import, which must then leave neither nodes nor live
// objects behind.
TEST(FbxReader, BrokenContentFailsTheImportAndLeavesNoScene)
{
    // Starts from a fresh SmallScene for each case, so a case contains one kind of damage and its
    // error cannot come from another one.
    auto withMesh = [](const std::function<void(FbxGen::Scene&)>& aChange) {
        FbxGen::Scene scene = SmallScene();
        aChange(scene);
        return scene;
    };
    FbxGen::NodeDesc joint;
    joint.myName = "Joint";
    joint.myType = "LimbNode";
    const struct
    {
        const char* myName;
        FbxGen::Scene myScene;
        const char* myError;
    } cases[] = {
        {"polygon corner past the points",
         withMesh([](FbxGen::Scene& aScene) { aScene.myMeshes[0].myPolygons[0][2] = 9; }), "names control point 9"},
        {"UV index past the UVs", withMesh([](FbxGen::Scene& aScene) { aScene.myMeshes[0].myUVs[0].myIndices[1] = 4; }),
         "a UV element index 4 out of range"},
        {"normals short of their mapping",
         withMesh([](FbxGen::Scene& aScene) { aScene.myMeshes[0].myNormals[0].myValues.resize(9); }),
         "fewer values than its mapping needs"},
        {"cluster index past the points",
         withMesh([&](FbxGen::Scene& aScene) {
             aScene.myNodes.push_back(joint);
             // The cluster finds its node by the name "Joint", so that node is added too. The quad
             // has points 0 to 3, which makes 4 the first index out of range.
             aScene.mySkins.push_back({0, {{"Joint", {0, 4}, {1.0, 1.0}}}});
         }),
         "names control point 4"},
        {"cluster weights fewer than indices",
         withMesh([&](FbxGen::Scene& aScene) {
             aScene.myNodes.push_back(joint);
             // Both indices are valid here, so the missing second weight is the only thing that
             // can fail.
             aScene.mySkins.push_back({0, {{"Joint", {0, 1}, {1.0}}}});
         }),
         "2 indices but 1 weights"},
        {"key times going back",
         withMesh([](FbxGen::Scene& aScene) { aScene.myStacks[0].myCurves[0].myTimes = {100, 50}; }),
         "key times go backwards"},
        {"take stopping before its start", withMesh([](FbxGen::Scene& aScene) { aScene.myTakes[0].myStop = -1; }),
         "stops before it starts"},
        {"mirrored axes", withMesh([](FbxGen::Scene& aScene) { aScene.myFrontAxis = 1; }), "no valid axis system"},
        {"unit scale of zero", withMesh([](FbxGen::Scene& aScene) { aScene.myUnitScaleFactor = 0.0; }),
         "not a positive number of centimetres a unit"},
    };
    TempFolder folder;
    FbxTest::ResetAll();
    for (const auto& entry : cases)
    {
        for (const FbxFormat format : {FbxFormat::Binary7400, FbxFormat::Ascii})
        {
            // Taken before the scene exists and compared after the inner block has destroyed it.
            // Objects created before the import failed must be gone by then, or the count stays
            // higher.
            const size_t before = FbxTest::GetLiveObjectCount();
            {
                ImportedScene scene(WriteFbx(folder.GetPath() / "Broken.fbx", entry.myScene, format));
                EXPECT_TRUE(scene.IsInitialized());
                EXPECT_FALSE(scene.IsImported()) << entry.myName;
                // Searching backwards from position 0 can match only at the start, so this checks
                // that the message begins with the prefix.
                EXPECT_EQ(scene.GetError().rfind("File is corrupted: ", 0), 0u) << scene.GetError();
                EXPECT_NE(scene.GetError().find(entry.myError), std::string::npos) << scene.GetError();
                EXPECT_EQ(scene->GetNodeCount(), 0) << entry.myName;
                EXPECT_EQ(scene->GetRootNode(), nullptr) << entry.myName;
            }
            EXPECT_EQ(FbxTest::GetLiveObjectCount(), before) << entry.myName;
        }
    }
}

TEST(FbxReader, NodeCyclesAndDepthAreRefused)
{
    // Two nodes each the parent of the other, and a chain deeper than the importer may walk.
    FbxFile::Record root = FbxGen::BuildRecords(SmallScene());
    // These point into the child list of root, so nothing may be added to or removed from that
    // list while they are in use. Adding to the lists of the two records themselves is fine.
    FbxFile::Record* objects = nullptr;
    FbxFile::Record* connections = nullptr;
    for (FbxFile::Record& record : root.myChildren)
    {
        objects = record.myName == "Objects" ? &record : objects;
        connections = record.myName == "Connections" ? &record : connections;
    }
    auto model = [](int64_t aId) {
        // The name needs its explicit length of 8 (one letter, the two separator bytes and
        // "Model"), because the null inside would otherwise end it after "N".
        return FbxGen::MakeRecord("Model", {FbxGen::Int64(aId), FbxGen::Text(std::string("N\0\1Model", 8)),
                                            FbxGen::Text("Null")});
    };
    // The copy must be made before the long chain is added to root. Otherwise the cyclic file
    // would contain the ids 1 and 2 twice, and the chain as well.
    FbxFile::Record cyclic = root;
    for (FbxFile::Record& record : cyclic.myChildren)
    {
        if (record.myName == "Objects")
        {
            record.myChildren.push_back(model(1));
            record.myChildren.push_back(model(2));
        }
        if (record.myName == "Connections")
        {
            // Child comes first, parent second: 1 hangs under 2 and, with the next line, 2 under
            // 1. Neither is connected to the root, so a walk down from the root alone would not
            // meet this cycle.
            record.myChildren.push_back(FbxGen::MakeRecord("C", {FbxGen::Text("OO"), FbxGen::Int64(1), FbxGen::Int64(2)}));
            record.myChildren.push_back(FbxGen::MakeRecord("C", {FbxGen::Text("OO"), FbxGen::Int64(2), FbxGen::Int64(1)}));
        }
    }
    // Model 1 hangs under id 0, the root, and each later one under the model before it, which
    // gives 300 levels against a limit of 256. The records themselves lie side by side in the
    // file, so the limit on record nesting plays no part.
    for (int64_t id = 1; id <= 300; ++id)
    {
        objects->myChildren.push_back(model(id));
        connections->myChildren.push_back(
            FbxGen::MakeRecord("C", {FbxGen::Text("OO"), FbxGen::Int64(id), FbxGen::Int64(id - 1)}));
    }
    TempFolder folder;
    const std::vector<uint8_t> cycleBytes = FbxGen::WriteBinary(cyclic, {});
    WriteBytes(folder.GetPath() / "Cycle.fbx", cycleBytes.data(), cycleBytes.size());
    const std::vector<uint8_t> deepBytes = FbxGen::WriteBinary(root, {});
    WriteBytes(folder.GetPath() / "Deep.fbx", deepBytes.data(), deepBytes.size());
    ImportedScene cycle(folder.GetPath() / "Cycle.fbx");
    // The whole message is compared here, so a change to its wording or to the depth limit has to
    // be made in this test too.
    EXPECT_EQ(cycle.GetError(), "File is corrupted: the node hierarchy has a cycle");
    ImportedScene tooDeep(folder.GetPath() / "Deep.fbx");
    EXPECT_EQ(tooDeep.GetError(), "File is corrupted: the node hierarchy is deeper than 256");
}
