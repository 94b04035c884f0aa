// What an imported FBX scene holds: the node tree with attributes (nulls, skeleton joints, LOD groups, meshes
// with their layer elements and skins), materials and textures, animation stacks with their curves, take times,
// global settings, and the unit, axis and triangle conversions.
//
// Conversions are kept as one scene matrix C = k x A (k the unit factor, A the axis change). Geometry is stored
// as read and converted on access: control points by C, normals, tangents and binormals by A; evaluated node
// transforms and cluster matrices are conjugated (C M C^-1). Euler-valued properties are never rewritten.
#pragma once

#include "FBX/FbxObjects.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FbxNode;
class FbxSurfaceMaterial;
class FbxAnimCurveNode;
class FbxAnimStack;

// ---- Units and axes ----

class FbxSystemUnit
{
public:
    // Ordered as the conversion takes them; the reader converts nodes, limbs and clusters in every case.
    struct ConversionOptions
    {
        bool mConvertRrsNodes;
        bool mConvertLimbNodes;
        bool mConvertClusters;
        bool mConvertLightIntensity;
        bool mConvertPhotometricLProperties;
        bool mConvertCameraClipPlanes;
    };

    // Centimetres per unit.
    constexpr explicit FbxSystemUnit(double aScaleFactor, double aMultiplier = 1.0)
        : myScaleFactor(aScaleFactor), myMultiplier(aMultiplier)
    {
    }
    double GetScaleFactor() const { return myScaleFactor; }
    double GetMultiplier() const { return myMultiplier; }
    bool operator==(const FbxSystemUnit& aOther) const
    {
        return myScaleFactor * myMultiplier == aOther.myScaleFactor * aOther.myMultiplier;
    }

    // Rescales the scene from its unit into this one and makes this the scene's unit.
    void ConvertScene(FbxScene* aScene, const ConversionOptions& aOptions) const;

    static const FbxSystemUnit mm;
    static const FbxSystemUnit cm;
    static const FbxSystemUnit dm;
    static const FbxSystemUnit m;
    static const FbxSystemUnit km;
    static const FbxSystemUnit Inch;
    static const FbxSystemUnit Foot;

private:
    double myScaleFactor;
    double myMultiplier;
};

inline constexpr FbxSystemUnit FbxSystemUnit::mm{0.1};
inline constexpr FbxSystemUnit FbxSystemUnit::cm{1.0};
inline constexpr FbxSystemUnit FbxSystemUnit::dm{10.0};
inline constexpr FbxSystemUnit FbxSystemUnit::m{100.0};
inline constexpr FbxSystemUnit FbxSystemUnit::km{100000.0};
inline constexpr FbxSystemUnit FbxSystemUnit::Inch{2.54};
inline constexpr FbxSystemUnit FbxSystemUnit::Foot{30.48};

// Axes as the file's global settings name them: up, front and coordinate axis (0 X, 1 Y, 2 Z), each with a
// sign. The system is right-handed when front = coordinate x up.
class FbxAxisSystem
{
public:
    enum EPreDefinedAxisSystem
    {
        eMayaZUp,
        eMayaYUp,
        eMax,
        eMotionBuilder,
        eOpenGL,
        eDirectX,
        eLightwave
    };
    enum ECoordSystem
    {
        eRightHanded,
        eLeftHanded
    };

    // Y up, X to the right, right-handed.
    FbxAxisSystem();
    FbxAxisSystem(EPreDefinedAxisSystem aSystem);
    FbxAxisSystem(int aUpAxis, int aUpSign, int aFrontAxis, int aFrontSign, int aCoordAxis, int aCoordSign);

    ECoordSystem GetCoorSystem() const;
    int GetUpAxis() const { return myUpAxis; }
    int GetUpSign() const { return myUpSign; }
    int GetFrontAxis() const { return myFrontAxis; }
    int GetFrontSign() const { return myFrontSign; }
    int GetCoordAxis() const { return myCoordAxis; }
    int GetCoordSign() const { return myCoordSign; }
    bool operator==(const FbxAxisSystem&) const = default;

    // Turns the scene into this system: its coordinate axis becomes ours, its up axis ours, and the third axis
    // follows the change of handedness. The scene's settings then name this system, so a second call does
    // nothing. ConvertScene is the same here (nothing of ours differs between the two).
    void ConvertScene(FbxScene* aScene) const;
    void DeepConvertScene(FbxScene* aScene) const;

    // Internal: the linear map from aFrom's axes to this system's.
    FbxAMatrix GetConversionFrom(const FbxAxisSystem& aFrom) const;

private:
    int myUpAxis = 1;
    int myUpSign = 1;
    int myFrontAxis = 2;
    int myFrontSign = 1;
    int myCoordAxis = 0;
    int myCoordSign = 1;
};

class FbxGlobalSettings
{
public:
    FbxSystemUnit GetSystemUnit() const { return FbxSystemUnit(myUnitScaleFactor); }
    void SetSystemUnit(const FbxSystemUnit& aUnit) { myUnitScaleFactor = aUnit.GetScaleFactor() * aUnit.GetMultiplier(); }
    FbxAxisSystem GetAxisSystem() const { return myAxisSystem; }
    void SetAxisSystem(const FbxAxisSystem& aAxisSystem) { myAxisSystem = aAxisSystem; }
    FbxTime::EMode GetTimeMode() const { return myTimeMode; }
    double GetCustomFrameRate() const { return myCustomFrameRate; }

    // Reader-side data.
    double myUnitScaleFactor = 1.0;
    FbxAxisSystem myAxisSystem;
    FbxTime::EMode myTimeMode = FbxTime::eDefaultMode;
    double myCustomFrameRate = -1.0;
};

// ---- Layer elements ----

// A bounds-checked array: GetAt past either end gives T's default.
template <class T> class FbxLayerElementArrayTemplate
{
public:
    int GetCount() const { return static_cast<int>(myValues.size()); }
    T GetAt(int aIndex) const
    {
        return aIndex >= 0 && static_cast<size_t>(aIndex) < myValues.size() ? myValues[aIndex] : T();
    }
    T operator[](int aIndex) const { return GetAt(aIndex); }

    std::vector<T> myValues;
};

class FbxLayerElement
{
public:
    enum EType
    {
        eUnknown,
        eNormal,
        eBiNormal,
        eTangent,
        eMaterial,
        ePolygonGroup,
        eUV,
        eVertexColor,
        eSmoothing,
        eVertexCrease,
        eEdgeCrease,
        eHole,
        eUserData,
        eVisibility,
        eTextureDiffuse,
        eTextureDiffuseFactor,
        eTextureEmissive
    };
    enum EMappingMode
    {
        eNone,
        eByControlPoint,
        eByPolygonVertex,
        eByPolygon,
        eByEdge,
        eAllSame
    };
    enum EReferenceMode
    {
        eDirect,
        eIndex,
        eIndexToDirect
    };

    virtual ~FbxLayerElement() = default;
    EMappingMode GetMappingMode() const { return myMappingMode; }
    EReferenceMode GetReferenceMode() const { return myReferenceMode; }
    const char* GetName() const { return myName.c_str(); }

    // Reader-side data.
    EMappingMode myMappingMode = eNone;
    EReferenceMode myReferenceMode = eDirect;
    std::string myName;
};
using FbxGeometryElement = FbxLayerElement;

template <class T> class FbxLayerElementTemplate : public FbxLayerElement
{
public:
    const FbxLayerElementArrayTemplate<T>& GetDirectArray() const { return myDirect; }
    const FbxLayerElementArrayTemplate<int>& GetIndexArray() const { return myIndices; }

    // Reader-side data: the direct array as callers see it, and (vectors only) as the file stored it.
    FbxLayerElementArrayTemplate<T> myDirect;
    FbxLayerElementArrayTemplate<int> myIndices;
    std::vector<T> myRaw;
};

class FbxLayerElementNormal : public FbxLayerElementTemplate<FbxVector4>
{
};
class FbxLayerElementTangent : public FbxLayerElementTemplate<FbxVector4>
{
};
class FbxLayerElementBinormal : public FbxLayerElementTemplate<FbxVector4>
{
};
class FbxLayerElementUV : public FbxLayerElementTemplate<FbxVector2>
{
};
class FbxLayerElementVertexColor : public FbxLayerElementTemplate<FbxColor>
{
};
// Only an index array: entry i is a material number of the node.
class FbxLayerElementMaterial : public FbxLayerElementTemplate<FbxSurfaceMaterial*>
{
};
using FbxGeometryElementNormal = FbxLayerElementNormal;
using FbxGeometryElementTangent = FbxLayerElementTangent;
using FbxGeometryElementBinormal = FbxLayerElementBinormal;
using FbxGeometryElementUV = FbxLayerElementUV;
using FbxGeometryElementVertexColor = FbxLayerElementVertexColor;
using FbxGeometryElementMaterial = FbxLayerElementMaterial;

// ---- Node attributes ----

class FbxNodeAttribute : public FbxObject
{
    FBX_OBJECT_CLASS(FbxNodeAttribute, FbxObject)

public:
    enum EType
    {
        eUnknown,
        eNull,
        eMarker,
        eSkeleton,
        eMesh,
        eNurbs,
        ePatch,
        eCamera,
        eCameraStereo,
        eCameraSwitcher,
        eLight,
        eOpticalReference,
        eOpticalMarker,
        eNurbsCurve,
        eTrimNurbsSurface,
        eBoundary,
        eNurbsSurface,
        eShape,
        eLODGroup,
        eSubDiv,
        eCachedEffect,
        eLine
    };
    virtual EType GetAttributeType() const { return eUnknown; }
    // The first node this attribute belongs to.
    FbxNode* GetNode() const { return myNode; }

    FbxNode* myNode = nullptr;

    using FbxObject::FbxObject;
};

class FbxNull : public FbxNodeAttribute
{
    FBX_OBJECT_CLASS(FbxNull, FbxNodeAttribute)

public:
    EType GetAttributeType() const override { return eNull; }

    using FbxNodeAttribute::FbxNodeAttribute;
};

class FbxSkeleton : public FbxNodeAttribute
{
    FBX_OBJECT_CLASS(FbxSkeleton, FbxNodeAttribute)

public:
    EType GetAttributeType() const override { return eSkeleton; }

    using FbxNodeAttribute::FbxNodeAttribute;
};

// A switch distance as a plain number; 0 unless a threshold was read.
class FbxDistance
{
public:
    FbxDistance() = default;
    explicit FbxDistance(float aValue) : myValue(aValue) {}
    float value() const { return myValue; }

private:
    float myValue = 0.0f;
};

class FbxLODGroup : public FbxNodeAttribute
{
    FBX_OBJECT_CLASS(FbxLODGroup, FbxNodeAttribute)

public:
    EType GetAttributeType() const override { return eLODGroup; }
    // The property "Thresholds|Level<index>"; false (aThreshold untouched) when the group has none.
    bool GetThreshold(int aIndex, FbxDistance& aThreshold) const;

    using FbxNodeAttribute::FbxNodeAttribute;
};

// ---- Geometry ----

class FbxDeformer;

class FbxGeometryBase : public FbxNodeAttribute
{
    FBX_OBJECT_CLASS(FbxGeometryBase, FbxNodeAttribute)

public:
    int GetControlPointsCount() const { return static_cast<int>(myControlPoints.size()); }
    // Converted to the scene's units and axes; w is 1.
    FbxVector4* GetControlPoints() { return myControlPoints.data(); }
    FbxVector4 GetControlPointAt(int aIndex) const;

    int GetElementNormalCount() const { return static_cast<int>(myNormals.size()); }
    FbxGeometryElementNormal* GetElementNormal(int aIndex = 0) const { return Get(myNormals, aIndex); }
    int GetElementTangentCount() const { return static_cast<int>(myTangents.size()); }
    FbxGeometryElementTangent* GetElementTangent(int aIndex = 0) const { return Get(myTangents, aIndex); }
    int GetElementBinormalCount() const { return static_cast<int>(myBinormals.size()); }
    FbxGeometryElementBinormal* GetElementBinormal(int aIndex = 0) const { return Get(myBinormals, aIndex); }
    // Every UV element counts, whatever texture type it serves.
    int GetElementUVCount(FbxLayerElement::EType aType = FbxLayerElement::eUnknown) const
    {
        return static_cast<int>(myUVs.size());
    }
    FbxGeometryElementUV* GetElementUV(int aIndex = 0, FbxLayerElement::EType aType = FbxLayerElement::eUnknown) const
    {
        return Get(myUVs, aIndex);
    }
    int GetElementVertexColorCount() const { return static_cast<int>(myColors.size()); }
    FbxGeometryElementVertexColor* GetElementVertexColor(int aIndex = 0) const { return Get(myColors, aIndex); }
    int GetElementMaterialCount() const { return static_cast<int>(myMaterials.size()); }
    FbxGeometryElementMaterial* GetElementMaterial(int aIndex = 0) const { return Get(myMaterials, aIndex); }

    // Reader-side data. Raw points are as the file stores them; the rest is what the accessors hand out.
    std::vector<FbxVector4> myRawControlPoints;
    std::vector<FbxVector4> myControlPoints;
    std::vector<std::unique_ptr<FbxGeometryElementNormal>> myNormals;
    std::vector<std::unique_ptr<FbxGeometryElementTangent>> myTangents;
    std::vector<std::unique_ptr<FbxGeometryElementBinormal>> myBinormals;
    std::vector<std::unique_ptr<FbxGeometryElementUV>> myUVs;
    std::vector<std::unique_ptr<FbxGeometryElementVertexColor>> myColors;
    std::vector<std::unique_ptr<FbxGeometryElementMaterial>> myMaterials;
    int myUVLayerCount = 0;

    // Recomputes what the accessors hand out from the raw data and the scene's conversion.
    void ApplyConversion(const FbxAMatrix& aPointConversion, const FbxAMatrix& aDirectionConversion);

    using FbxNodeAttribute::FbxNodeAttribute;

private:
    template <class T> static T* Get(const std::vector<std::unique_ptr<T>>& aList, int aIndex)
    {
        return aIndex >= 0 && static_cast<size_t>(aIndex) < aList.size() ? aList[aIndex].get() : nullptr;
    }
};

class FbxGeometry : public FbxGeometryBase
{
    FBX_OBJECT_CLASS(FbxGeometry, FbxGeometryBase)

public:
    // Every deformer connected to the geometry.
    int GetDeformerCount() const { return static_cast<int>(myDeformers.size()); }
    // The aIndex-th deformer of that type (null past the last).
    FbxDeformer* GetDeformer(int aIndex, int aType) const;

    std::vector<FbxDeformer*> myDeformers;

    using FbxGeometryBase::FbxGeometryBase;
};

class FbxMesh : public FbxGeometry
{
    FBX_OBJECT_CLASS(FbxMesh, FbxGeometry)

public:
    EType GetAttributeType() const override { return eMesh; }

    int GetPolygonCount() const { return static_cast<int>(myPolygonStarts.size()); }
    // Corners of polygon p; -1 for a polygon that does not exist.
    int GetPolygonSize(int aPolygon) const;
    // The control point at corner v of polygon p, or -1 when either does not exist.
    int GetPolygonVertex(int aPolygon, int aCorner) const;
    // The index of the first corner of polygon p among all polygon corners, or -1.
    int GetPolygonVertexIndex(int aPolygon) const;
    int GetPolygonVertexCount() const { return static_cast<int>(myPolygonVertices.size()); }
    // Layers holding a UV element.
    int GetUVLayerCount() const { return myUVLayerCount; }
    // The UV index of a corner from layer 0's UV element (by polygon vertex or control point, through its index
    // array when it has one); -1 without one.
    int GetTextureUVIndex(int aPolygon, int aCorner, FbxLayerElement::EType aType = FbxLayerElement::eTextureDiffuse) const;

    // Tangents and binormals on layer 0 from the UV set aUVSet: true and untouched when both exist (unless
    // aOverwrite); false only without that UV set. Written by polygon vertex, directly, in the file's axes.
    bool GenerateTangentsData(int aUVSet = 0, bool aOverwrite = false, bool aIgnoreTangentFlip = false);

    // Reader-side data: the control point of every corner, and where each polygon starts in that list.
    std::vector<int> myPolygonVertices;
    std::vector<int> myPolygonStarts;
    FbxScene* myScene = nullptr;

    using FbxGeometry::FbxGeometry;
};

// ---- Deformers ----

class FbxDeformer : public FbxObject
{
    FBX_OBJECT_CLASS(FbxDeformer, FbxObject)

public:
    enum EDeformerType
    {
        eUnknown,
        eSkin,
        eBlendShape,
        eVertexCache
    };
    virtual EDeformerType GetDeformerType() const { return eUnknown; }

    using FbxObject::FbxObject;
};

class FbxCluster;

class FbxSkin : public FbxDeformer
{
    FBX_OBJECT_CLASS(FbxSkin, FbxDeformer)

public:
    EDeformerType GetDeformerType() const override { return eSkin; }
    int GetClusterCount() const { return static_cast<int>(myClusters.size()); }
    FbxCluster* GetCluster(int aIndex) const
    {
        return aIndex >= 0 && static_cast<size_t>(aIndex) < myClusters.size() ? myClusters[aIndex] : nullptr;
    }

    std::vector<FbxCluster*> myClusters;

    using FbxDeformer::FbxDeformer;
};

class FbxSubDeformer : public FbxObject
{
    FBX_OBJECT_CLASS(FbxSubDeformer, FbxObject)

    using FbxObject::FbxObject;
};

class FbxCluster : public FbxSubDeformer
{
    FBX_OBJECT_CLASS(FbxCluster, FbxSubDeformer)

public:
    // The node that moves the cluster's points, or null.
    FbxNode* GetLink() const { return myLink; }
    // The mesh's and the link's global matrices at binding time, converted like every evaluated matrix.
    FbxAMatrix& GetTransformMatrix(FbxAMatrix& aMatrix) const;
    FbxAMatrix& GetTransformLinkMatrix(FbxAMatrix& aMatrix) const;
    int GetControlPointIndicesCount() const { return static_cast<int>(myIndices.size()); }
    int* GetControlPointIndices() const { return const_cast<int*>(myIndices.data()); }
    double* GetControlPointWeights() const { return const_cast<double*>(myWeights.data()); }

    FbxNode* myLink = nullptr;
    FbxAMatrix myTransform;
    FbxAMatrix myTransformLink;
    bool myHasTransformLink = false;
    std::vector<int> myIndices;
    std::vector<double> myWeights;
    FbxScene* myScene = nullptr;

    using FbxSubDeformer::FbxSubDeformer;
};

// ---- Materials and textures ----

class FbxSurfaceMaterial : public FbxObject
{
    FBX_OBJECT_CLASS(FbxSurfaceMaterial, FbxObject)

public:
    static constexpr const char* sEmissive = "EmissiveColor";
    static constexpr const char* sAmbient = "AmbientColor";
    static constexpr const char* sDiffuse = "DiffuseColor";
    static constexpr const char* sSpecular = "SpecularColor";
    static constexpr const char* sShininess = "ShininessExponent";
    static constexpr const char* sBump = "Bump";
    static constexpr const char* sNormalMap = "NormalMap";
    static constexpr const char* sTransparentColor = "TransparentColor";
    static constexpr const char* sReflection = "ReflectionColor";
    static constexpr const char* sDisplacementColor = "DisplacementColor";
    static constexpr const char* sVectorDisplacementColor = "VectorDisplacementColor";

    using FbxObject::FbxObject;
};

class FbxTexture : public FbxObject
{
    FBX_OBJECT_CLASS(FbxTexture, FbxObject)

    using FbxObject::FbxObject;
};

class FbxFileTexture : public FbxTexture
{
    FBX_OBJECT_CLASS(FbxFileTexture, FbxTexture)

public:
    const char* GetFileName() const { return myFileName.c_str(); }
    const char* GetRelativeFileName() const { return myRelativeFileName.c_str(); }

    std::string myFileName;
    std::string myRelativeFileName;

    using FbxTexture::FbxTexture;
};

class FbxLayeredTexture : public FbxTexture
{
    FBX_OBJECT_CLASS(FbxLayeredTexture, FbxTexture)

    using FbxTexture::FbxTexture;
};

// ---- Animation ----

class FbxAnimCurve : public FbxObject
{
    FBX_OBJECT_CLASS(FbxAnimCurve, FbxObject)

public:
    enum EInterpolationType
    {
        eInterpolationConstant = 0x00000002,
        eInterpolationLinear = 0x00000004,
        eInterpolationCubic = 0x00000008
    };
    enum EConstantMode
    {
        eConstantStandard = 0x00000000,
        eConstantNext = 0x00000100
    };

    int KeyGetCount() const { return static_cast<int>(myTimes.size()); }
    // The curve's value at a time: held before the first key and after the last; between keys as the left key's
    // flags say (constant, constant-next, linear, or cubic Hermite with the left key's right slope and the right
    // key's left slope, both per second).
    float Evaluate(FbxTime aTime) const;

    std::vector<FbxLongLong> myTimes;
    std::vector<float> myValues;
    std::vector<int> myFlags;                 // one per key
    std::vector<std::array<float, 4>> myData; // one per key: right slope, next left slope, weights, velocity

    using FbxObject::FbxObject;
};

class FbxAnimCurveNode : public FbxObject
{
    FBX_OBJECT_CLASS(FbxAnimCurveNode, FbxObject)

public:
    // Channel 0-2 (X, Y, Z) at a time: its curve, else the node's own value for the channel, else aStatic.
    double EvaluateChannel(int aChannel, FbxTime aTime, double aStatic) const;

    FbxAnimCurve* myCurves[3] = {};
    bool myHasDefault[3] = {};
    double myDefaults[3] = {};

    using FbxObject::FbxObject;
};

class FbxAnimLayer : public FbxObject
{
    FBX_OBJECT_CLASS(FbxAnimLayer, FbxObject)

    using FbxObject::FbxObject;
};

class FbxAnimStack : public FbxObject
{
    FBX_OBJECT_CLASS(FbxAnimStack, FbxObject)

    using FbxObject::FbxObject;
};

class FbxTakeInfo
{
public:
    std::string mName;
    FbxTimeSpan mLocalTimeSpan;
    FbxTimeSpan mReferenceTimeSpan;
};

// ---- Nodes ----

class FbxNode : public FbxObject
{
    FBX_OBJECT_CLASS(FbxNode, FbxObject)

public:
    enum EPivotSet
    {
        eSourcePivot,
        eDestinationPivot
    };

    int GetChildCount(bool aRecursive = false) const;
    FbxNode* GetChild(int aIndex) const
    {
        return aIndex >= 0 && static_cast<size_t>(aIndex) < myChildren.size() ? myChildren[aIndex] : nullptr;
    }
    FbxNode* GetParent() const { return myParent; }
    FbxNodeAttribute* GetNodeAttribute() const { return myAttribute; }
    FbxMesh* GetMesh() const;
    FbxLODGroup* GetLodGroup() const;
    FbxSkeleton* GetSkeleton() const;
    int GetMaterialCount() const { return static_cast<int>(myMaterials.size()); }
    FbxSurfaceMaterial* GetMaterial(int aIndex) const
    {
        return aIndex >= 0 && static_cast<size_t>(aIndex) < myMaterials.size() ? myMaterials[aIndex] : nullptr;
    }

    // The node's transform relative to its parent node, and its global transform, at a time (the first
    // animation stack's first layer drives them), in the scene's converted units and axes. Geometric offsets
    // are not included.
    FbxAMatrix EvaluateLocalTransform(FbxTime aTime = FbxTime(0));
    FbxAMatrix EvaluateGlobalTransform(FbxTime aTime = FbxTime(0));
    // The offsets that apply to the node's geometry only, converted.
    FbxVector4 GetGeometricTranslation(EPivotSet aPivotSet) const;
    FbxVector4 GetGeometricRotation(EPivotSet aPivotSet) const;
    FbxVector4 GetGeometricScaling(EPivotSet aPivotSet) const;

    // Reader-side data.
    FbxScene* myScene = nullptr;
    FbxNode* myParent = nullptr;
    std::vector<FbxNode*> myChildren;
    FbxNodeAttribute* myAttribute = nullptr;
    std::vector<FbxSurfaceMaterial*> myMaterials;
    FbxAnimCurveNode* myAnimation[3] = {}; // Lcl Translation, Lcl Rotation, Lcl Scaling

    // Local and global transforms in the file's own units and axes. The global one is kept for the time it was
    // last worked out at: a hierarchy is sampled one time after another, so each node takes its parent's from
    // there instead of working out every ancestor's again, which made a frame of a chain of n nodes cost
    // n(n+1)/2 local transforms. The reader-side data does not change once the reader has finished.
    FbxAMatrix ComputeLocalTransform(FbxTime aTime) const;
    FbxAMatrix ComputeGlobalTransform(FbxTime aTime) const;
    FbxVector4 GetLocalChannel(int aWhich, FbxTime aTime) const;
    FbxAMatrix GetConvertedGeometricMatrix() const;

    using FbxObject::FbxObject;

private:
    mutable FbxAMatrix myGlobalTransform;
    mutable std::optional<FbxLongLong> myGlobalTransformTime; // none until first worked out
};

// ---- The scene ----

class FbxScene : public FbxObject
{
    FBX_OBJECT_CLASS(FbxScene, FbxObject)

public:
    static FbxScene* Create(FbxManager* aManager, const char* aName);
    ~FbxScene() override;

    FbxGlobalSettings& GetGlobalSettings() { return myGlobalSettings; }
    const FbxGlobalSettings& GetGlobalSettings() const { return myGlobalSettings; }
    // The scene's root (id 0, named "RootNode"); it has no attribute and no transform.
    FbxNode* GetRootNode() const { return myRootNode; }
    int GetNodeCount() const { return static_cast<int>(myNodes.size()); }
    FbxNode* GetNode(int aIndex) const;
    // Materials in the file's object order.
    int GetMaterialCount() const { return static_cast<int>(mySceneMaterials.size()); }
    FbxSurfaceMaterial* GetMaterial(int aIndex) const;
    // Materials are connected to their nodes as the file is read; nothing is left to do.
    bool ConnectMaterials() { return true; }
    // The first node of that name in the file's object order, or null.
    FbxNode* FindNodeByName(const char* aName) const;
    // The take's times: the file's take of that name, else the stack's own start and stop, else the range of
    // its keys, else [0, 0]. Never null for the name of an existing stack; null for any other name.
    FbxTakeInfo* GetTakeInfo(const char* aTakeName);

    // Every object of the scene counts as a source of the scene, in object order.
    int GetSrcObjectCount(const FbxCriteria& aCriteria) const override;
    FbxObject* GetSrcObject(const FbxCriteria& aCriteria, int aIndex = 0) const override;

    // Reader-side data and the conversion state.
    FbxAMatrix ConvertMatrix(const FbxAMatrix& aMatrix) const;
    const FbxAMatrix& GetPointConversion() const { return myPointConversion; }
    const FbxAMatrix& GetDirectionConversion() const { return myDirectionConversion; }
    void SetConversion(const FbxAMatrix& aDirectionConversion, double aUnitScale);
    double GetUnitScale() const { return myUnitScale; }
    void Clear();

    std::vector<std::unique_ptr<FbxObject>> myObjects; // object order
    std::vector<FbxNode*> myNodes;                     // object order, root excluded
    std::vector<FbxSurfaceMaterial*> mySceneMaterials;
    std::vector<FbxAnimStack*> myStacks;
    std::vector<FbxAnimCurveNode*> myCurveNodes;
    FbxAnimLayer* myEvaluationLayer = nullptr; // the first layer of the first stack
    std::vector<FbxTakeInfo> myFileTakes;
    std::vector<std::unique_ptr<FbxTakeInfo>> myStackTakes;
    std::vector<std::vector<FbxPropertyData>> myTemplates;
    FbxNode* myRootNode = nullptr;
    FbxGlobalSettings myGlobalSettings;

    using FbxObject::FbxObject;

private:
    void RefreshGeometry();

    FbxAMatrix myDirectionConversion; // A
    FbxAMatrix myPointConversion;     // k A
    FbxAMatrix myInversePointConversion;
    double myUnitScale = 1.0;
};

class FbxGeometryConverter
{
public:
    explicit FbxGeometryConverter(FbxManager* aManager) : myManager(aManager) {}

    // Every mesh's polygons become triangles: triangles are kept, larger polygons are cut into ears in their
    // plane (the fan from corner 0 when it is valid, so a quad gives (0, 1, 2), (0, 2, 3)), polygons of fewer
    // than three corners are dropped. Polygon-vertex data follows the corners, per-polygon data is repeated
    // for each triangle, per-edge data is dropped.
    bool Triangulate(FbxScene* aScene, bool aReplace, bool aLegacy = false);
    // One mesh.
    bool Triangulate(FbxMesh* aMesh);

private:
    [[maybe_unused]] FbxManager* myManager; // kept for the interface's shape: the converter needs no manager
};

template <class T> T* FbxCast(FbxObject* aObject)
{
    return aObject != nullptr && aObject->GetClassId().Is(T::ClassId) ? static_cast<T*>(aObject) : nullptr;
}
