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
} // namespace Orv::Test
