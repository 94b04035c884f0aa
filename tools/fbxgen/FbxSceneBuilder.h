// A small description of an FBX scene (nodes with their transforms, meshes with layer elements of any mapping and
// reference, materials with file or layered textures, skins, LOD thresholds, keyed animation stacks, takes and
// global settings) and the record tree it makes. Every value is given, never computed: cluster matrices, key
// slopes and normals are written exactly as described, so a reader can be checked against hand-worked values.
#pragma once

#include "FBX/FbxDocument.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace FbxGen
{
struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// One layer element: its mapping ("ByControlPoint", "ByPolygonVertex", "ByPolygon", "AllSame", ...), reference
// ("Direct", "IndexToDirect", "Index"), the direct values (flat: 3 per normal, 2 per UV, 4 per colour) and the
// index array.
struct LayerElement
{
    std::string myMapping = "ByPolygonVertex";
    std::string myReference = "Direct";
    std::vector<double> myValues;
    std::vector<int> myIndices;
    std::string myName;
};

struct MeshDesc
{
    std::vector<double> myPoints; // x, y, z per control point
    std::vector<std::vector<int>> myPolygons;
    std::vector<LayerElement> myNormals;
    std::vector<LayerElement> myTangents;
    std::vector<LayerElement> myBinormals;
    std::vector<LayerElement> myUVs;
    std::vector<LayerElement> myColors;
    // Material numbers of the node, in myIndices; "AllSame" with one entry or "ByPolygon".
    std::optional<LayerElement> myMaterials;
    // Layer records name each element's layer; without them readers take element i as layer i.
    bool myWriteLayers = true;
};

struct NodeDesc
{
    std::string myName;
    // "Mesh", "Null", "LimbNode", "LodGroup"; myWriteAttribute false leaves the kind to the model's type word.
    std::string myType = "Null";
    std::string myParent; // empty: a child of the root
    bool myWriteAttribute = true;
    bool myWriteTransform = true; // false leaves Lcl Translation, Rotation and Scaling to the class template
    Vec3 myTranslation;
    Vec3 myRotation;
    Vec3 myScaling{1.0, 1.0, 1.0};
    std::optional<Vec3> myRotationOffset;
    std::optional<Vec3> myRotationPivot;
    std::optional<Vec3> myScalingOffset;
    std::optional<Vec3> myScalingPivot;
    std::optional<Vec3> myPreRotation;
    std::optional<Vec3> myPostRotation;
    std::optional<Vec3> myGeometricTranslation;
    std::optional<Vec3> myGeometricRotation;
    std::optional<Vec3> myGeometricScaling;
    std::optional<int> myRotationOrder;
    std::optional<bool> myRotationActive;
    std::optional<int> myInheritType;
    int myMesh = -1;                     // index into Scene::myMeshes, for a "Mesh" node
    std::vector<std::string> myMaterials; // material names, in the node's order
    std::vector<double> myLodThresholds;  // "Thresholds|Level<i>" of a LOD group
};

struct TextureDesc
{
    std::string myName;
    std::string myFileName;
    std::string myRelativeFileName;
    // A layered texture made of the file textures in myLayers.
    bool myLayered = false;
    std::vector<TextureDesc> myLayers;
};

struct MaterialDesc
{
    std::string myName;
    // Property name ("DiffuseColor", "NormalMap", ...) and the texture connected to it.
    std::vector<std::pair<std::string, TextureDesc>> myTextures;
};

using Matrix16 = std::array<double, 16>;
inline constexpr Matrix16 IDENTITY16 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct ClusterDesc
{
    std::string myLink; // node name; empty writes no link
    std::vector<int> myIndices;
    std::vector<double> myWeights;
    Matrix16 myTransform = IDENTITY16;
    std::optional<Matrix16> myTransformLink = IDENTITY16;
};

struct SkinDesc
{
    int myMesh = 0;
    std::vector<ClusterDesc> myClusters;
};

struct BindPoseEntry
{
    std::string myNode;
    Matrix16 myMatrix = IDENTITY16;
};

// One animated channel: node, property ("Lcl Translation", "Lcl Rotation", "Lcl Scaling"), channel 0-2, keys.
struct CurveDesc
{
    std::string myNode;
    std::string myProperty = "Lcl Translation";
    int myChannel = 0;
    std::vector<int64_t> myTimes; // ticks (46186158000 per second)
    std::vector<float> myValues;
    // Per key; empty gives linear keys. Consecutive equal entries are written as one run.
    std::vector<int> myFlags;
    std::vector<std::array<float, 4>> myData; // right slope, next left slope, weights, velocity
};

struct StackDesc
{
    std::string myName = "Take 001";
    std::optional<std::pair<int64_t, int64_t>> myLocalTime; // LocalStart, LocalStop
    std::vector<CurveDesc> myCurves;
    int myLayers = 1; // further layers are written empty
};

struct TakeDesc
{
    std::string myName;
    int64_t myStart = 0;
    int64_t myStop = 0;
};

// A class template: object kind ("Model", ...), its template class name, and "P" records as given.
struct TemplateProperty
{
    std::string myName;
    std::string myType;
    std::vector<double> myValues;
};
struct TemplateDesc
{
    std::string myKind;
    std::string myClass;
    std::vector<TemplateProperty> myProperties;
};

struct Scene
{
    std::vector<NodeDesc> myNodes;
    std::vector<MeshDesc> myMeshes;
    std::vector<MaterialDesc> myMaterials;
    std::vector<SkinDesc> mySkins;
    std::vector<BindPoseEntry> myBindPose;
    std::vector<StackDesc> myStacks;
    std::vector<TakeDesc> myTakes;
    std::vector<TemplateDesc> myTemplates;
    int myUpAxis = 1;
    int myUpSign = 1;
    int myFrontAxis = 2;
    int myFrontSign = 1;
    int myCoordAxis = 0;
    int myCoordSign = 1;
    double myUnitScaleFactor = 1.0;
    int myTimeMode = 6; // 30 frames per second
    double myCustomFrameRate = -1.0;
};

// The record tree of the scene as a file of that version would hold it (header, global settings, definitions,
// objects, connections, takes). Throws std::invalid_argument when the description names something missing.
FbxFile::Record BuildRecords(const Scene& aScene, uint32_t aVersion = 7400);

// Ticks of frame f at a frame rate (rounded the way readers count frames).
int64_t FrameTicks(int64_t aFrame, double aFramesPerSecond);
} // namespace FbxGen
