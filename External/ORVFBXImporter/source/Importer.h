// ORVFBXImporter: turns an FBX file into plain records that hold nothing of the FBX interface: a model (meshes
// split by material, a skeleton with joints and sockets, materials with their texture file names, LOD groups,
// bounds) or an animation (one record per sampled frame with joint, socket and event transforms).
//
// Soft failures (a missing file, no importer, a file that is not FBX) return false and leave their text in
// LastImporterError. Broken content throws std::runtime_error messages with std::throw_with_nested; neither
// loader catches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Sixteen floats row by row, translation in row 4: the layout and row-vector convention of Orv::Matrix4x4.
struct alignas(16) FBXMatrix
{
    float Data[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator[](int aIndex) { return Data[aIndex & 15]; }
    float operator[](int aIndex) const { return Data[aIndex & 15]; }
    // 1-based row and column.
    float& operator()(int aRow, int aColumn) { return Data[((aRow - 1) * 4 + (aColumn - 1)) & 15]; }
    float operator()(int aRow, int aColumn) const { return Data[((aRow - 1) * 4 + (aColumn - 1)) & 15]; }
};

struct FBXBox
{
    float Min[3] = {};
    float Max[3] = {};
    uint8_t IsValid = 0;

    static FBXBox FromCenterAndExtent(const float aCenter[3], const float aExtent[3]);
};

// The zero value (all seven floats 0) starts every accumulation, so accumulated boxes always reach the origin.
struct FBXBoxSphereBounds
{
    float BoxExtent[3] = {};
    float Origin[3] = {};
    float SphereRadius = 0.0f;

    static FBXBoxSphereBounds Union(const FBXBoxSphereBounds& aFirst, const FBXBoxSphereBounds& aSecond);
};

// 180 bytes without gaps: the model vertex layout. Slots the file does not fill are 0.
struct FBXVertex
{
    float Position[4] = {};
    float Colors[4][4] = {};
    float UVs[4][2] = {};
    float Normal[3] = {};
    float Tangent[3] = {};
    float Binormal[3] = {};
    uint32_t Bones[4] = {};
    float Weights[4] = {};
};
static_assert(sizeof(FBXVertex) == 180);
static_assert(offsetof(FBXVertex, Colors) == 16 && offsetof(FBXVertex, UVs) == 80 &&
              offsetof(FBXVertex, Normal) == 112 && offsetof(FBXVertex, Tangent) == 124 &&
              offsetof(FBXVertex, Binormal) == 136 && offsetof(FBXVertex, Bones) == 148 &&
              offsetof(FBXVertex, Weights) == 164);

struct FBXMesh
{
    std::vector<FBXVertex> Vertices;
    std::vector<uint32_t> Indices; // three per triangle
    uint32_t MaterialIndex = 0;    // into FBXModel::Materials
    std::string Name;              // the node's name
    FBXBoxSphereBounds Bounds;
    FBXBox Box;
};

struct FBXJoint
{
    FBXMatrix BindPoseInverse; // identity until a skin cluster sets it
    int ParentIndex = -1;
    std::string Name;      // the node's full name
    std::string ShortName; // after the last ':'
    std::vector<int> Children;
};

struct FBXSocket
{
    FBXMatrix Transform; // global at time 0
    int ParentIndex = -1;
    std::string Name;
};

struct FBXSkeleton
{
    std::string Name;
    std::vector<FBXJoint> Joints; // parents first
    std::unordered_map<std::string, FBXSocket> Sockets;
    std::unordered_map<std::string, int64_t> JointNameToIndex; // by ShortName
};

struct FBXTextureFile
{
    std::string FileName;
    std::string AbsolutePath;
    std::string RelativePath;
};

struct FBXMaterial
{
    std::string Name;
    FBXTextureFile Emissive;
    FBXTextureFile Ambient;
    FBXTextureFile Diffuse;
    FBXTextureFile Specular;
    FBXTextureFile Shininess;
    FBXTextureFile Bump;
    FBXTextureFile NormalMap;
    FBXTextureFile TransparentColor;
    FBXTextureFile Reflection;
    FBXTextureFile DisplacementColor;
    FBXTextureFile VectorDisplacementColor;
};

struct FBXLodLevel
{
    int Index = 0;
    float Threshold = 0.0f; // 0 for level 0
    std::vector<FBXMesh> Meshes;
    FBXBoxSphereBounds Bounds; // left at zero
};

struct FBXModel
{
    FBXSkeleton Skeleton;
    std::vector<FBXMesh> Meshes; // those outside LOD groups
    std::vector<FBXMaterial> Materials;
    std::vector<std::vector<FBXLodLevel>> LodGroups;
    std::string Path;
    FBXBoxSphereBounds Bounds;
    FBXBox Box;
};

struct FBXAnimationFrame
{
    std::unordered_map<std::string, FBXMatrix> GlobalTransforms; // by joint ShortName
    std::unordered_map<std::string, FBXMatrix> LocalTransforms;  // relative to the parent node
    std::unordered_map<std::string, bool> TriggeredEvents;       // only events that fire
    std::unordered_map<std::string, FBXMatrix> SocketTransforms; // global
};

struct FBXAnimation
{
    std::vector<FBXAnimationFrame> Frames;
    std::vector<std::string> EventNames;
    uint32_t FrameCount = 0;
    double Duration = 0.0;
    float FramesPerSecond = 0.0f;
    std::string Path;
};

// An animation may sample at most this many frames, and this many transforms in all (frames times joints,
// sockets and events); a longer take is broken content.
inline constexpr uint32_t MAX_FBX_ANIMATION_FRAMES = 100000;
inline constexpr uint64_t MAX_FBX_ANIMATION_SAMPLES = uint64_t{1} << 22;

// The message of the last soft failure of a loader; success leaves it unchanged.
extern std::string LastImporterError;

// Idempotent: a second InitImporter or an UninitImporter without one does nothing.
void InitImporter();
void UninitImporter();

bool LoadFBXModel(const std::string& aPath, FBXModel& aModel, bool aRegenerateTangents, bool aMergeVertices);
bool LoadFBXAnimation(const std::string& aPath, FBXAnimation& aAnimation);
