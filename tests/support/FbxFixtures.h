// FBX fixtures for tests, written by our own writer into a test's temporary folder, and a scene imported from a
// file with its manager freed afterwards. Header-only: only test binaries that link orv_fbxgen include it.
#pragma once

#include "FBX/FbxApi.h"
#include "fbxgen/FbxSceneBuilder.h"
#include "fbxgen/FbxWriter.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Orv::Test
{
enum class FbxFormat
{
    Binary7400,
    Binary7400Zlib,
    Binary7500Zlib,
    Ascii
};

inline const char* FbxFormatName(FbxFormat aFormat)
{
    switch (aFormat)
    {
    case FbxFormat::Binary7400:
        return "Binary7400";
    case FbxFormat::Binary7400Zlib:
        return "Binary7400Zlib";
    case FbxFormat::Binary7500Zlib:
        return "Binary7500Zlib";
    default:
        return "Ascii";
    }
}

inline std::vector<uint8_t> FbxBytes(const FbxGen::Scene& aScene, FbxFormat aFormat)
{
    if (aFormat == FbxFormat::Ascii)
    {
        const std::string text = FbxGen::WriteAscii(FbxGen::BuildRecords(aScene, 7400), 7400);
        return {text.begin(), text.end()};
    }
    FbxGen::BinaryOptions options;
    options.myVersion = aFormat == FbxFormat::Binary7500Zlib ? 7500 : 7400;
    options.myArrays = aFormat == FbxFormat::Binary7400 ? FbxGen::ArrayEncoding::Raw : FbxGen::ArrayEncoding::Zlib;
    return FbxGen::WriteBinary(FbxGen::BuildRecords(aScene, options.myVersion), options);
}

inline void WriteBytes(const std::filesystem::path& aPath, const void* aData, size_t aSize)
{
    std::filesystem::create_directories(aPath.parent_path());
    std::ofstream file(aPath, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(aData), static_cast<std::streamsize>(aSize));
}

inline std::filesystem::path WriteFbx(const std::filesystem::path& aPath, const FbxGen::Scene& aScene,
                                      FbxFormat aFormat = FbxFormat::Binary7400)
{
    const std::vector<uint8_t> bytes = FbxBytes(aScene, aFormat);
    WriteBytes(aPath, bytes.data(), bytes.size());
    return aPath;
}

// A scene imported from a file; the manager (and with it the scene) goes with this object.
class ImportedScene
{
public:
    explicit ImportedScene(const std::filesystem::path& aPath)
    {
        myManager = FbxManager::Create();
        myScene = FbxScene::Create(myManager, "Test");
        FbxImporter* importer = FbxImporter::Create(myManager, "");
        myIsInitialized = importer->Initialize(aPath.string().c_str());
        myIsImported = myIsInitialized && importer->Import(myScene);
        myError = importer->GetStatus().GetErrorString();
        importer->Destroy();
    }
    ~ImportedScene() { myManager->Destroy(); }
    ImportedScene(const ImportedScene&) = delete;
    ImportedScene& operator=(const ImportedScene&) = delete;

    bool IsImported() const { return myIsImported; }
    bool IsInitialized() const { return myIsInitialized; }
    const std::string& GetError() const { return myError; }
    FbxScene* operator->() const { return myScene; }
    FbxScene* Get() const { return myScene; }
    FbxManager* GetManager() const { return myManager; }

    FbxNode* Node(const char* aName) const { return myScene->FindNodeByName(aName); }

private:
    FbxManager* myManager = nullptr;
    FbxScene* myScene = nullptr;
    bool myIsInitialized = false;
    bool myIsImported = false;
    std::string myError;
};

// A quad in the XY plane from (0, 0) to (2, 1), +z normals by polygon vertex, UVs (x / 2, y) by polygon vertex
// through an index array.
inline FbxGen::MeshDesc MakeQuadMesh()
{
    FbxGen::MeshDesc mesh;
    mesh.myPoints = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
    mesh.myPolygons = {{0, 1, 2, 3}};
    FbxGen::LayerElement normals;
    normals.myValues = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    mesh.myNormals.push_back(normals);
    FbxGen::LayerElement uvs;
    uvs.myReference = "IndexToDirect";
    uvs.myValues = {0, 0, 1, 0, 1, 1, 0, 1};
    uvs.myIndices = {0, 1, 2, 3};
    mesh.myUVs.push_back(uvs);
    return mesh;
}
// A two-joint skinned bar (y up, right-handed, centimetres, 30 frames per second):
// - joints "Rig:Root" at the origin and "Rig:Tip" at (0, 10, 0) below it; "Gun_skt" 5 up from the tip, under it;
//   "Step_evt" at the root, moved to x = 1 in frame 10 only (constant keys);
// - mesh "Bar": two quads, x -1..1, y 0..10 ("Wood") and 10..20 ("Metal", by polygon); normals +z; UVs by
//   polygon vertex through an index (corner (x, y) has UV ((x + 1) / 2, y / 20)); colours (0, 0, 0, 0);
// - skin: Root holds points 0-3 with weights 1, 1, 0.5, 0.5 and Tip points 2-5 with 0.5, 0.5, 1, 1; the bind
//   matrices are the joints' own (identity, and a move by (0, 10, 0));
// - "Take 001", frames 0 to 30: the tip turns about z from 0 to 90 degrees, linearly.
inline FbxGen::Scene MakeSkinnedBar()
{
    FbxGen::Scene scene;
    scene.myTimeMode = FbxTime::eFrames30;
    auto node = [](const char* aName, const char* aType, const char* aParent, FbxGen::Vec3 aTranslation) {
        FbxGen::NodeDesc node;
        node.myName = aName;
        node.myType = aType;
        node.myParent = aParent;
        node.myTranslation = aTranslation;
        return node;
    };
    FbxGen::NodeDesc bar = node("Bar", "Mesh", "", {});
    bar.myMesh = 0;
    bar.myMaterials = {"Wood", "Metal"};
    scene.myNodes = {node("Rig:Root", "LimbNode", "", {}), node("Rig:Tip", "LimbNode", "Rig:Root", {0, 10, 0}),
                     node("Gun_skt", "Null", "Rig:Tip", {0, 5, 0}), node("Step_evt", "Null", "", {}), bar};
    scene.myMaterials = {{"Wood", {}}, {"Metal", {}}};

    FbxGen::MeshDesc mesh;
    mesh.myPoints = {-1, 0, 0, 1, 0, 0, 1, 10, 0, -1, 10, 0, 1, 20, 0, -1, 20, 0};
    mesh.myPolygons = {{0, 1, 2, 3}, {3, 2, 4, 5}};
    FbxGen::LayerElement normals;
    for (int i = 0; i < 8; ++i)
    {
        normals.myValues.insert(normals.myValues.end(), {0, 0, 1});
    }
    mesh.myNormals.push_back(normals);
    FbxGen::LayerElement uvs;
    uvs.myReference = "IndexToDirect";
    for (int point = 0; point < 6; ++point)
    {
        uvs.myValues.push_back((mesh.myPoints[point * 3] + 1) / 2);
        uvs.myValues.push_back(mesh.myPoints[point * 3 + 1] / 20);
    }
    uvs.myIndices = {0, 1, 2, 3, 3, 2, 4, 5};
    mesh.myUVs.push_back(uvs);
    FbxGen::LayerElement colors;
    colors.myMapping = "ByControlPoint";
    colors.myValues.assign(24, 0.0);
    mesh.myColors.push_back(colors);
    mesh.myMaterials = FbxGen::LayerElement{"ByPolygon", "IndexToDirect", {}, {0, 1}};
    scene.myMeshes.push_back(mesh);

    FbxGen::ClusterDesc root{"Rig:Root", {0, 1, 2, 3}, {1, 1, 0.5, 0.5}};
    FbxGen::ClusterDesc tip{"Rig:Tip", {2, 3, 4, 5}, {0.5, 0.5, 1, 1}};
    tip.myTransformLink = FbxGen::Matrix16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 10, 0, 1};
    scene.mySkins.push_back({0, {root, tip}});

    const int64_t frame = FbxGen::FrameTicks(1, 30.0);
    FbxGen::StackDesc stack;
    FbxGen::CurveDesc turn;
    turn.myNode = "Rig:Tip";
    turn.myProperty = "Lcl Rotation";
    turn.myChannel = 2;
    turn.myTimes = {0, 30 * frame};
    turn.myValues = {0, 90};
    FbxGen::CurveDesc step;
    step.myNode = "Step_evt";
    step.myTimes = {0, 10 * frame, 11 * frame};
    step.myValues = {0, 1, 0};
    step.myFlags = {0x2, 0x2, 0x2};
    stack.myCurves = {turn, step};
    scene.myStacks.push_back(stack);
    scene.myTakes.push_back({"Take 001", 0, 30 * frame});
    return scene;
}
} // namespace Orv::Test
