// The importer's process-wide state and inner routines (node walks, skeleton gathering, the mesh loader, layer
// elements, materials), open to the importer's tests.
#pragma once

#include "Importer.h"

#include "FBX/FbxApi.h"

#include <cstdint>
#include <exception>
#include <unordered_map>
#include <vector>

struct ImporterState
{
    FbxManager* Manager = nullptr;
    FbxIOSettings* IOSettings = nullptr;
    FbxGeometryConverter* Converter = nullptr; // owned
    FbxAxisSystem AxisSystem;
    FbxImporter* Importer = nullptr;
};

// Created on first use; all pointers null until InitImporter.
ImporterState& GetImporterState();

// A layer element with a reference mode the loader does not read. A plain std::exception: its text is the
// only thing callers see.
class InvalidReferenceMode : public std::exception
{
public:
    const char* what() const noexcept override { return "Invalid Reference Mode!"; }
};

void ConvertFbxMatrix(FbxAMatrix aMatrix, FBXMatrix& aOut);

// The children of aStart (never aStart itself), depth first: mesh nodes, all of them; LOD groups, without
// looking inside one. Both return the vector's size.
size_t CollectMeshNodes(FbxNode* aStart, std::vector<FbxNode*>& aNodes);
size_t CollectLodGroupNodes(FbxNode* aStart, std::vector<FbxNode*>& aNodes);

// Joints from skeleton nodes, sockets ("_skt", "_socket") and events ("_evt", "_event") from null nodes, depth
// first. True when the skeleton has at least one joint.
bool GatherSkeleton(FbxNode* aNode, FBXSkeleton& aSkeleton, std::vector<FBXJoint>& aEvents,
                    std::vector<FBXSocket>& aSockets, int aParentIndex);

// One mesh per material slot of the node that any polygon uses.
bool LoadMeshNode(FbxScene* aScene, FbxNode* aNode, FBXSkeleton& aSkeleton, std::vector<FBXMesh>& aMeshes,
                  bool aMergeVertices);

uint64_t HashVertex(const FBXVertex& aVertex);
// True when the 44 hashed values are the same (position w left out, +0 and -0 alike).
bool SameHashedValues(const FBXVertex& aFirst, const FBXVertex& aSecond);

// One material slot's vertices and indices. Merging finds an earlier equal vertex with one hash lookup; on a
// hash that different vertices share it walks that hash's chain instead of welding them together.
class VertexSlot
{
public:
    using VertexHash = uint64_t (*)(const FBXVertex&);

    VertexSlot(FBXMesh& aMesh, bool aMerge, size_t aPolygons, VertexHash aHash = &HashVertex);
    void Add(const FBXVertex& aVertex);

private:
    static constexpr uint32_t NONE = UINT32_MAX;

    uint32_t Count() const { return static_cast<uint32_t>(myMesh.Vertices.size()); }
    void Append(const FBXVertex& aVertex);

    FBXMesh& myMesh;
    bool myMerge;
    VertexHash myHash;
    std::unordered_map<uint64_t, uint32_t> myFirstByHash;
    std::vector<uint32_t> myNextWithHash;
};

void ReadLayerVector(const FbxLayerElementTemplate<FbxVector4>* aElement, int aControlPoint, int aPolygonVertex,
                     FbxVector4& aOut);

void LoadMaterial(FbxSurfaceMaterial* aMaterial, FBXMaterial& aOut);
FBXTextureFile GetTextureFileNames(FbxObject* aMaterial, const char* aPropertyName);
