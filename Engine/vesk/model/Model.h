// A model: its skeleton, up to four meshes with their GPU buffers and CPU copies, the file it came from and the
// four textures of each mesh. Shared by std::shared_ptr; it releases its buffers when the last holder lets go.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"
#include "vesk/model/Animation.h"
#include "vesk/model/EngineDefines.h"

#include "D3D11/Direct3D11.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orv
{
class Texture;
class Model;

// The model vertex: the importer's vertex layout with the four bone indices as floats, as the model shader's
// input layout reads it.
struct ModelVertex
{
    float myPosition[4] = {};
    float myColors[4][4] = {};
    float myUVs[4][2] = {};
    float myNormal[3] = {};
    float myTangent[3] = {};
    float myBinormal[3] = {};
    float myBones[4] = {};
    float myWeights[4] = {};
};
static_assert(sizeof(ModelVertex) == 180);

struct Joint
{
    Matrix4x4 myInverseBind;
    int myParentIndex = -1;
    std::vector<int> myChildren;
    std::string myName;
};

struct Skeleton
{
    std::vector<Joint> myJoints; // parents before children
    std::unordered_map<std::string, uint64_t> myJointIndex;

    // From joint 0 down its hierarchy: each joint's local matrix followed by its parent's model-space matrix.
    // Other roots keep what aOut held.
    static void ConvertPoseToModelSpace(const Model& aModel, const LocalSpacePose& aLocalPose, ModelSpacePose& aOut);
    // For every joint of the model: its inverse bind matrix followed by its model-space matrix.
    static void ApplyBindPoseInverse(const Model& aModel, const ModelSpacePose& aPose,
                                     Matrix4x4 aBones[MAX_ANIMATION_BONES]);
};

class Model
{
public:
    enum TextureSlot
    {
        COLOR,
        NORMAL,
        MATERIAL,
        EFFECTS,
        TEXTURE_SLOT_COUNT
    };

    struct Bounds
    {
        float myRadius = 0.0f;
        Vector3f myHalfExtents{0.0f, 0.0f, 0.0f};
        Vector3f myCenter{0.0f, 0.0f, 0.0f};
    };

    struct MeshData
    {
        std::string myName;
        std::string myMaterialName;
        uint32_t myVertexCount = 0;
        uint32_t myIndexCount = 0;
        uint64_t myStride = sizeof(ModelVertex);
        ID3D11Buffer* myVertexBuffer = nullptr; // owned by the model once added
        ID3D11Buffer* myIndexBuffer = nullptr;
        Bounds myBounds;
        std::vector<ModelVertex> myVertices;
        std::vector<uint32_t> myIndices;
    };

    Model() = default;
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The meshes replace the model's; past the fourth they are reported, released and dropped, since the
    // texture table and the drawer have room for four.
    void Init(std::vector<MeshData> aMeshData, const std::string& aPath);
    void AddMesh(MeshData aMesh, const std::string& aPath);

    const Skeleton& GetSkeleton() const { return mySkeleton; }
    void SetSkeleton(Skeleton aSkeleton) { mySkeleton = std::move(aSkeleton); }
    const std::vector<MeshData>& GetMeshes() const { return myMeshes; }
    const std::string& GetPath() const { return myPath; }

    // Releases a mesh's buffers (for meshes that never reach a model).
    static void ReleaseBuffers(MeshData& aMesh);

private:
    Skeleton mySkeleton;
    std::vector<MeshData> myMeshes;
    std::string myPath;

public:
    // Row i for mesh i: Color, Normal, Material, Effects. Not owned (the texture manager owns textures).
    Texture* myTextures[MAX_MESHES_PER_MODEL][TEXTURE_SLOT_COUNT] = {};
};
} // namespace Orv
