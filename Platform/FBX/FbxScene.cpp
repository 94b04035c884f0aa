// The scene, its nodes' transform evaluation, animation curves, takes, and the unit and axis conversions; see
// FbxScene.h.
#include "FBX/FbxScene.h"

#include "FBX/FbxTestSeams.h"

#include <algorithm>
#include <cmath>

// ---- Scene ----

FbxScene* FbxScene::Create(FbxManager* aManager, const char* aName)
{
    // Without a manager nobody would own the scene, so none is made.
    if (aManager == nullptr)
    {
        return nullptr;
    }
    auto* scene = new FbxScene(aManager, aName);
    aManager->Adopt(scene);
    return scene;
}

FbxScene::~FbxScene()
{
    Clear();
}

void FbxScene::Clear()
{
    // The lists of plain pointers are emptied before myObjects, which owns what they point to. The
    // templates go after the objects, whose myTemplate may refer to them. Pointers obtained
    // earlier from the scene, including those from GetTakeInfo, are dead after this.
    myNodes.clear();
    mySceneMaterials.clear();
    myStacks.clear();
    myCurveNodes.clear();
    myEvaluationLayer = nullptr;
    myFileTakes.clear();
    myStackTakes.clear();
    // The root node is null until something fills the scene again.
    myRootNode = nullptr;
    myObjects.clear();
    myTemplates.clear();
    myGlobalSettings = FbxGlobalSettings();
    // Back to no conversion at all, so contents read later start out in the units and axes of
    // their file.
    myDirectionConversion.SetIdentity();
    myPointConversion.SetIdentity();
    myInversePointConversion.SetIdentity();
    myUnitScale = 1.0;
}

FbxNode* FbxScene::GetNode(int aIndex) const
{
    return aIndex >= 0 && static_cast<size_t>(aIndex) < myNodes.size() ? myNodes[aIndex] : nullptr;
}

FbxSurfaceMaterial* FbxScene::GetMaterial(int aIndex) const
{
    return aIndex >= 0 && static_cast<size_t>(aIndex) < mySceneMaterials.size() ? mySceneMaterials[aIndex] : nullptr;
}

FbxNode* FbxScene::FindNodeByName(const char* aName) const
{
    // A null name is searched as the empty name. With duplicates, the first node in list order
    // wins.
    const std::string_view name = aName ? aName : "";
    for (FbxNode* node : myNodes)
    {
        if (name == node->GetName())
        {
            return node;
        }
    }
    return nullptr;
}

int FbxScene::GetSrcObjectCount(const FbxCriteria& aCriteria) const
{
    // Unlike the base class, which looks at connected sources, this goes over every object the
    // scene owns, connected or not.
    return static_cast<int>(std::count_if(myObjects.begin(), myObjects.end(),
                                          [&](const auto& aObject) { return aCriteria.Accepts(aObject.get()); }));
}

FbxObject* FbxScene::GetSrcObject(const FbxCriteria& aCriteria, int aIndex) const
{
    for (const auto& object : myObjects)
    {
        // Only accepted objects use up the index. Each call walks the list from its start, so a
        // loop over all indices costs the square of the object count.
        if (aCriteria.Accepts(object.get()) && aIndex-- == 0)
        {
            return object.get();
        }
    }
    return nullptr;
}

FbxTakeInfo* FbxScene::GetTakeInfo(const char* aTakeName)
{
    // Looks in three places in order: takes from the file, takes built by earlier calls, and then
    // the stacks, from which a take is built on first request.
    const std::string name = aTakeName ? aTakeName : "";
    for (FbxTakeInfo& take : myFileTakes)
    {
        if (take.mName == name)
        {
            return &take;
        }
    }
    // Returning the take built earlier gives the same pointer for the same name. The takes are
    // held by unique_ptr, so pointers already given out survive the growth of this list.
    for (const auto& take : myStackTakes)
    {
        if (take->mName == name)
        {
            return take.get();
        }
    }
    const auto stack = std::find_if(myStacks.begin(), myStacks.end(),
                                    [&](const FbxAnimStack* aStack) { return name == aStack->GetName(); });
    if (stack == myStacks.end())
    {
        return nullptr;
    }
    // A file without takes: the stack's own times, else the range of the keys below it, else [0, 0].
    auto take = std::make_unique<FbxTakeInfo>();
    take->mName = name;
    // The stop time decides whether the stack's own times are used. The lookup includes the class
    // template, so a default there counts as well. A missing start time is read as 0.
    if ((*stack)->FindPropertyData("LocalStop") != nullptr)
    {
        take->mLocalTimeSpan.Set((*stack)->GetPropertyInteger("LocalStart", 0), (*stack)->GetPropertyInteger("LocalStop", 0));
    }
    else
    {
        // Marks whether a key was found yet. Without it the minimum would start at 0, and keys
        // from 100 to 200 would give the range 0 to 200.
        bool any = false;
        FbxLongLong first = 0;
        FbxLongLong last = 0;
        for (FbxObject* layer : (*stack)->mySources)
        {
            // Follows the connections downwards: the stack's sources are its layers, their sources
            // the curve nodes, and the curves hang on properties of those.
            for (FbxObject* curveNode : layer->mySources)
            {
                for (const FbxObject::PropertySource& source : curveNode->myPropertySources)
                {
                    const auto* curve = FbxCast<FbxAnimCurve>(source.myObject);
                    if (curve == nullptr || curve->myTimes.empty())
                    {
                        continue;
                    }
                    // Takes the first and last key of each curve, which relies on key times in
                    // ascending order. Curves covering 10 to 50 and 0 to 40 together give 0 to 50.
                    first = any ? std::min(first, curve->myTimes.front()) : curve->myTimes.front();
                    last = any ? std::max(last, curve->myTimes.back()) : curve->myTimes.back();
                    any = true;
                }
            }
        }
        take->mLocalTimeSpan.Set(first, last);
    }
    take->mReferenceTimeSpan = take->mLocalTimeSpan;
    myStackTakes.push_back(std::move(take));
    return myStackTakes.back().get();
}

FbxAMatrix FbxScene::ConvertMatrix(const FbxAMatrix& aMatrix) const
{
    // Goes back to file space, applies the matrix there and converts the result. With a unit scale
    // of 0.01 a translation of 100 becomes 1 while a scaling of 2 stays 2. Products survive:
    // converting parent and child separately and multiplying gives the converted product, as the
    // inner factors cancel.
    return myPointConversion * aMatrix * myInversePointConversion;
}

void FbxScene::SetConversion(const FbxAMatrix& aDirectionConversion, double aUnitScale)
{
    // Both arguments are totals measured from the file's own space, not steps on top of the last
    // conversion. Callers that add a step combine it with the current values first.
    myDirectionConversion = aDirectionConversion;
    myUnitScale = aUnitScale;
    myPointConversion = aDirectionConversion;
    for (int r = 0; r < 3; ++r)
    {
        // Only the 3 by 3 part is scaled. The direction conversion is kept without the scale, so
        // normals do not change length with the unit.
        for (int c = 0; c < 3; ++c)
        {
            myPointConversion[r][c] *= aUnitScale;
        }
    }
    // The inverse and the geometry both derive from the point conversion, so they are renewed
    // after it; otherwise transforms and control points would disagree.
    myInversePointConversion = myPointConversion.Inverse();
    RefreshGeometry();
}

void FbxScene::RefreshGeometry()
{
    // Only geometry stores converted values. Node transforms and cluster matrices are kept in file
    // space and converted when they are asked for, so they need no update here.
    for (const auto& object : myObjects)
    {
        if (auto* geometry = FbxCast<FbxGeometryBase>(object.get()))
        {
            geometry->ApplyConversion(myPointConversion, myDirectionConversion);
        }
    }
}

// ---- Units and axes ----

void FbxSystemUnit::ConvertScene(FbxScene* aScene, const ConversionOptions& aOptions) const
{
    // An armed failure leaves the scene as it was and reports nothing, since this method has no
    // result. The call is counted even for a null scene.
    if (FbxTest::CountCallAndCheckFailure(FbxTest::Call::ConvertScene) || aScene == nullptr)
    {
        return;
    }
    FbxGlobalSettings& settings = aScene->GetGlobalSettings();
    // Old unit divided by new unit: a file with scale factor 1 converted to a unit of 100 with
    // multiplier 1 gives 0.01, so a length of 250 becomes 2.5.
    const double factor = settings.myUnitScaleFactor / (myScaleFactor * myMultiplier);
    // Multiplies the scale reached so far and keeps the axes, so unit and axis conversions can
    // follow each other in either order.
    aScene->SetConversion(aScene->GetDirectionConversion(), aScene->GetUnitScale() * factor);
    // Comes last because the factor above needs the unit the settings held before.
    settings.SetSystemUnit(*this);
}

namespace
{
// Axis a with sign s as a vector.
FbxVector4 AxisVector(int aAxis, int aSign)
{
    // For example, axis 2 with sign -1 gives (0, 0, -1, 0). The axis has to be 0, 1 or 2.
    FbxVector4 vector(0.0, 0.0, 0.0, 0.0);
    vector[aAxis] = aSign;
    return vector;
}

FbxVector4 Cross(const FbxVector4& aA, const FbxVector4& aB)
{
    // The fourth component is 0 as in AxisVector, so that the two can be compared for equality.
    return {aA[1] * aB[2] - aA[2] * aB[1], aA[2] * aB[0] - aA[0] * aB[2], aA[0] * aB[1] - aA[1] * aB[0], 0.0};
}
} // namespace

FbxAxisSystem::FbxAxisSystem() = default;

FbxAxisSystem::FbxAxisSystem(EPreDefinedAxisSystem aSystem)
{
    // The arguments are axis and sign for up, front and coordinate, in that order. The first case
    // therefore means Z up, front along -Y and coordinate along +X.
    switch (aSystem)
    {
    case eMayaZUp:
    case eMax:
        *this = FbxAxisSystem(2, 1, 1, -1, 0, 1);
        break;
    case eDirectX:
    case eLightwave:
        *this = FbxAxisSystem(1, 1, 2, -1, 0, 1);
        break;
    default: // Maya Y up, MotionBuilder, OpenGL
        *this = FbxAxisSystem(1, 1, 2, 1, 0, 1);
        break;
    }
}

FbxAxisSystem::FbxAxisSystem(int aUpAxis, int aUpSign, int aFrontAxis, int aFrontSign, int aCoordAxis,
                             int aCoordSign)
    : myUpAxis(aUpAxis), myUpSign(aUpSign), myFrontAxis(aFrontAxis), myFrontSign(aFrontSign),
      myCoordAxis(aCoordAxis), myCoordSign(aCoordSign)
{
}

FbxAxisSystem::ECoordSystem FbxAxisSystem::GetCoorSystem() const
{
    // Right-handed means that coordinate x up points along the front axis. X x Y is +Z, so front
    // +Z with Y up is right-handed, and front -Z, as in the DirectX case, is left-handed.
    const FbxVector4 third = Cross(AxisVector(myCoordAxis, myCoordSign), AxisVector(myUpAxis, myUpSign));
    return third == AxisVector(myFrontAxis, myFrontSign) ? eRightHanded : eLeftHanded;
}

FbxAMatrix FbxAxisSystem::GetConversionFrom(const FbxAxisSystem& aFrom) const
{
    // The source's coordinate, up and third (coordinate x up) axes go to ours; the third one turns round when
    // the handedness changes.
    const FbxVector4 fromCoord = AxisVector(aFrom.myCoordAxis, aFrom.myCoordSign);
    const FbxVector4 fromUp = AxisVector(aFrom.myUpAxis, aFrom.myUpSign);
    const FbxVector4 toCoord = AxisVector(myCoordAxis, myCoordSign);
    const FbxVector4 toUp = AxisVector(myUpAxis, myUpSign);
    // The front axis enters the conversion only through this sign. From Y up, front +Z to the
    // DirectX system the sign is -1, and (1, 2, 3) becomes (1, 2, -3).
    const double flip = aFrom.GetCoorSystem() == GetCoorSystem() ? 1.0 : -1.0;
    const FbxVector4 from[3] = {fromCoord, fromUp, Cross(fromCoord, fromUp)};
    FbxVector4 to[3] = {toCoord, toUp, Cross(toCoord, toUp)};
    for (int c = 0; c < 3; ++c)
    {
        to[2][c] *= flip;
    }
    // Rows of the result: where each file axis goes, sum over the basis of (axis . from_i) to_i.
    FbxAMatrix conversion;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            double sum = 0.0;
            for (int i = 0; i < 3; ++i)
            {
                // Example from the Z up system to Y up, front +Z: the source basis is X, Z, -Y and
                // the target basis X, Y, Z. File Z goes to Y and file Y to -Z, so the point (1, 2,
                // 3) becomes (1, 3, -2).
                sum += from[i][r] * to[i][c];
            }
            conversion[r][c] = sum;
        }
    }
    return conversion;
}

void FbxAxisSystem::ConvertScene(FbxScene* aScene) const
{
    // Both entry points do the same work: control points and normals are converted along with the
    // transforms in either case.
    DeepConvertScene(aScene);
}

void FbxAxisSystem::DeepConvertScene(FbxScene* aScene) const
{
    if (aScene == nullptr)
    {
        return;
    }
    FbxGlobalSettings& settings = aScene->GetGlobalSettings();
    const FbxAMatrix change = GetConversionFrom(settings.GetAxisSystem());
    // The product applies its right-hand factor first, so the conversion so far comes before the
    // new change. The unit scale passes through untouched.
    aScene->SetConversion(change * aScene->GetDirectionConversion(), aScene->GetUnitScale());
    // The change above is computed from the old axis system, so the settings may be overwritten
    // only now.
    settings.SetAxisSystem(*this);
}

// ---- Nodes ----

int FbxNode::GetChildCount(bool aRecursive) const
{
    // The node itself is not counted. Two children, one of which has three of its own, give 2
    // without recursion and 5 with it.
    int count = static_cast<int>(myChildren.size());
    if (aRecursive)
    {
        for (const FbxNode* child : myChildren)
        {
            count += child->GetChildCount(true);
        }
    }
    return count;
}

FbxMesh* FbxNode::GetMesh() const
{
    // A node has one attribute, so at most one of these typed getters finds an object; for an
    // attribute of another class the cast gives null.
    return FbxCast<FbxMesh>(myAttribute);
}

FbxLODGroup* FbxNode::GetLodGroup() const
{
    return FbxCast<FbxLODGroup>(myAttribute);
}

FbxSkeleton* FbxNode::GetSkeleton() const
{
    return FbxCast<FbxSkeleton>(myAttribute);
}

namespace
{
FbxAMatrix Translation(const FbxVector4& aOffset)
{
    FbxAMatrix matrix;
    matrix.SetT(aOffset);
    return matrix;
}

FbxAMatrix Scaling(const FbxVector4& aScale)
{
    FbxAMatrix matrix;
    matrix[0][0] = aScale[0];
    matrix[1][1] = aScale[1];
    matrix[2][2] = aScale[2];
    return matrix;
}

// Euler angles in degrees applied in the named order (0 XYZ, 1 XZY, 2 YZX, 3 YXZ, 4 ZXY, 5 ZYX; the spheric
// order 6 and anything else as XYZ). The FBX product applies its right-hand factor first.
FbxAMatrix Rotation(const FbxVector4& aDegrees, int64_t aOrder)
{
    const FbxAMatrix x = FbxRotationX(aDegrees[0]);
    const FbxAMatrix y = FbxRotationY(aDegrees[1]);
    const FbxAMatrix z = FbxRotationZ(aDegrees[2]);
    // The factors read from right to left: for order 1 (XZY) the product is y * z * x, which turns
    // about X, then Z, then Y.
    switch (aOrder)
    {
    case 1:
        return y * z * x;
    case 2:
        return x * z * y;
    case 3:
        return z * x * y;
    case 4:
        return y * x * z;
    case 5:
        return x * y * z;
    default:
        return z * y * x;
    }
}

// Fallbacks for missing properties. GetPropertyVector takes the fourth component from its
// fallback, so vectors read with either constant end in 0.
const FbxVector4 ZERO(0.0, 0.0, 0.0, 0.0);
const FbxVector4 ONE(1.0, 1.0, 1.0, 0.0);
} // namespace

FbxVector4 FbxNode::GetLocalChannel(int aWhich, FbxTime aTime) const
{
    static const char* const NAMES[3] = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"};
    // aWhich is 0 for translation, 1 for rotation and 2 for scaling, and indexes both the names
    // and myAnimation. Scaling falls back to 1, since 0 would collapse the node.
    FbxVector4 value = GetPropertyVector(NAMES[aWhich], aWhich == 2 ? ONE : ZERO);
    if (const FbxAnimCurveNode* curveNode = myAnimation[aWhich])
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            // The stored value goes in as the fallback, so a channel without a curve or default
            // keeps it. A node animated only in X keeps its static Y and Z.
            value[channel] = curveNode->EvaluateChannel(channel, aTime, value[channel]);
        }
    }
    return value;
}

FbxAMatrix FbxNode::ComputeLocalTransform(FbxTime aTime) const
{
    (void)FbxTest::CountCallAndCheckFailure(FbxTest::Call::LocalTransform);
    // L = T Roff Rp Rpre R Rpost^-1 Rp^-1 Soff Sp S Sp^-1. Pre- and post-rotation count only while
    // RotationActive is set, as authoring tools write them.
    const FbxVector4 rotationPivot = GetPropertyVector("RotationPivot", ZERO);
    const FbxVector4 scalingPivot = GetPropertyVector("ScalingPivot", ZERO);
    const bool rotationActive = GetPropertyInteger("RotationActive", 0) != 0;
    // Pre- and post-rotation always use order XYZ; RotationOrder applies only to the animated
    // rotation in the middle.
    const FbxAMatrix pre = rotationActive ? Rotation(GetPropertyVector("PreRotation", ZERO), 0) : FbxAMatrix();
    const FbxAMatrix post = rotationActive ? Rotation(GetPropertyVector("PostRotation", ZERO), 0) : FbxAMatrix();
    return Translation(GetLocalChannel(0, aTime)) * Translation(GetPropertyVector("RotationOffset", ZERO)) *
           Translation(rotationPivot) * pre * Rotation(GetLocalChannel(1, aTime), GetPropertyInteger("RotationOrder", 0)) *
           post.Inverse() * Translation(rotationPivot).Inverse() * Translation(GetPropertyVector("ScalingOffset", ZERO)) *
           Translation(scalingPivot) * Scaling(GetLocalChannel(2, aTime)) * Translation(scalingPivot).Inverse();
}

namespace
{
// The transform relative to the parent's global one. Inherit type 2 (Rrs) leaves out the parent's scaling;
// types 0 and 1 both inherit everything here.
FbxAMatrix RelativeTransform(const FbxNode& aNode, FbxTime aTime)
{
    const FbxAMatrix local = aNode.ComputeLocalTransform(aTime);
    if (aNode.myParent != nullptr && aNode.GetPropertyInteger("InheritType", 0) == 2)
    {
        // Cancels the parent's local scaling, which the parent's global transform brings in. With
        // a parent scaled by 2 and a child moved by 10, the relative move becomes 5, and the
        // parent's factor makes it 10 again.
        return Scaling(aNode.myParent->GetLocalChannel(2, aTime)).Inverse() * local;
    }
    return local;
}
} // namespace

FbxAMatrix FbxNode::ComputeGlobalTransform(FbxTime aTime) const
{
    // Each node remembers its result for one time. Siblings evaluated at the same time share their
    // parent's result instead of climbing to the root again; a different time replaces it. The
    // time is the only key.
    if (myGlobalTransformTime != aTime.Get())
    {
        const FbxAMatrix relative = RelativeTransform(*this, aTime);
        // The stored matrix is in file space. Conversion happens afterwards in
        // EvaluateGlobalTransform, so a change of units or axes does not make it stale.
        myGlobalTransform = myParent != nullptr ? myParent->ComputeGlobalTransform(aTime) * relative : relative;
        myGlobalTransformTime = aTime.Get();
    }
    return myGlobalTransform;
}

FbxAMatrix FbxNode::EvaluateLocalTransform(FbxTime aTime)
{
    // Uses the transform relative to the parent, with the inherit type applied, so that the
    // parent's global transform times this one gives the node's global transform.
    const FbxAMatrix local = RelativeTransform(*this, aTime);
    return myScene != nullptr ? myScene->ConvertMatrix(local) : local;
}

FbxAMatrix FbxNode::EvaluateGlobalTransform(FbxTime aTime)
{
    const FbxAMatrix global = ComputeGlobalTransform(aTime);
    return myScene != nullptr ? myScene->ConvertMatrix(global) : global;
}

FbxAMatrix FbxNode::GetConvertedGeometricMatrix() const
{
    const FbxAMatrix geometric(GetPropertyVector("GeometricTranslation", ZERO),
                               GetPropertyVector("GeometricRotation", ZERO),
                               GetPropertyVector("GeometricScaling", ONE));
    // The matrix is converted as a whole and taken apart afterwards, because an axis change mixes
    // the components. Going from Z up to Y up, a scaling of (1, 1, 3) becomes (1, 3, 1).
    return myScene != nullptr ? myScene->ConvertMatrix(geometric) : geometric;
}

FbxVector4 FbxNode::GetGeometricTranslation(EPivotSet aPivotSet) const
{
    const FbxVector4 value = GetConvertedGeometricMatrix().GetT();
    return {value[0], value[1], value[2], 1.0};
}

FbxVector4 FbxNode::GetGeometricRotation(EPivotSet aPivotSet) const
{
    const FbxVector4 value = GetConvertedGeometricMatrix().GetR();
    return {value[0], value[1], value[2], 1.0};
}

FbxVector4 FbxNode::GetGeometricScaling(EPivotSet aPivotSet) const
{
    const FbxVector4 value = GetConvertedGeometricMatrix().GetS();
    return {value[0], value[1], value[2], 1.0};
}

// ---- Attributes, geometry and deformers ----

bool FbxLODGroup::GetThreshold(int aIndex, FbxDistance& aThreshold) const
{
    // Index 0 looks up "Thresholds|Level0". When the property is missing or empty, the result is
    // false and aThreshold keeps the caller's value.
    const FbxPropertyData* property = FindPropertyData("Thresholds|Level" + std::to_string(aIndex));
    if (property == nullptr || property->myValues.empty())
    {
        return false;
    }
    aThreshold = FbxDistance(static_cast<float>(property->myValues[0].AsDouble()));
    return true;
}

FbxVector4 FbxGeometryBase::GetControlPointAt(int aIndex) const
{
    return aIndex >= 0 && static_cast<size_t>(aIndex) < myControlPoints.size() ? myControlPoints[aIndex]
                                                                              : FbxVector4();
}

void FbxGeometryBase::ApplyConversion(const FbxAMatrix& aPointConversion, const FbxAMatrix& aDirectionConversion)
{
    // Starts from the raw points every time, so repeated conversions neither add up nor gather
    // rounding errors. The converted array keeps the raw array's size and order, so indices stay
    // valid.
    myControlPoints.resize(myRawControlPoints.size());
    for (size_t i = 0; i < myRawControlPoints.size(); ++i)
    {
        myControlPoints[i] = aPointConversion.MultT(myRawControlPoints[i]);
    }
    auto convert = [&](auto& aElements) {
        for (auto& element : aElements)
        {
            element->myDirect.myValues.resize(element->myRaw.size());
            for (size_t i = 0; i < element->myRaw.size(); ++i)
            {
                // Directions use the conversion without the unit scale, so a change from
                // centimetres to metres does not shorten normals, tangents or binormals.
                element->myDirect.myValues[i] = aDirectionConversion.MultR(element->myRaw[i]);
            }
        }
    };
    convert(myNormals);
    convert(myTangents);
    convert(myBinormals);
}

FbxDeformer* FbxGeometry::GetDeformer(int aIndex, int aType) const
{
    for (FbxDeformer* deformer : myDeformers)
    {
        // The index counts deformers of the wanted type only. If the types are A, B, A, then index
        // 1 of type A gives the third deformer.
        if (deformer->GetDeformerType() == aType && aIndex-- == 0)
        {
            return deformer;
        }
    }
    return nullptr;
}

FbxAMatrix& FbxCluster::GetTransformMatrix(FbxAMatrix& aMatrix) const
{
    // Fills the caller's matrix and returns a reference to that same matrix. The stored one stays
    // in file space.
    aMatrix = myScene != nullptr ? myScene->ConvertMatrix(myTransform) : myTransform;
    return aMatrix;
}

FbxAMatrix& FbxCluster::GetTransformLinkMatrix(FbxAMatrix& aMatrix) const
{
    aMatrix = myScene != nullptr ? myScene->ConvertMatrix(myTransformLink) : myTransformLink;
    return aMatrix;
}

// ---- Animation ----

float FbxAnimCurve::Evaluate(FbxTime aTime) const
{
    if (myTimes.empty())
    {
        return 0.0f;
    }
    const FbxLongLong t = aTime.Get();
    // Before the first key and after the last the curve holds its end value. These two tests also
    // settle a curve with a single key, so the code below has at least two keys and a time
    // strictly between the ends.
    if (t <= myTimes.front())
    {
        return myValues.front();
    }
    if (t >= myTimes.back())
    {
        return myValues.back();
    }
    // The segment [k, k + 1] holding t; keys at the same time leave a segment of length 0, never chosen.
    const size_t next = static_cast<size_t>(std::upper_bound(myTimes.begin(), myTimes.end(), t) - myTimes.begin());
    // With key times 0, 10, 10, 20 and t = 10, next is 3 and key is 2: the later of the two equal
    // keys applies, and the span is 10 rather than 0.
    const size_t key = next - 1;
    const int flags = myFlags[key];
    // In doubles: key times anywhere in the 64-bit range must not overflow a difference.
    const double span = static_cast<double>(myTimes[next]) - static_cast<double>(myTimes[key]);
    const double s = (static_cast<double>(t) - static_cast<double>(myTimes[key])) / span;
    const double v0 = myValues[key];
    const double v1 = myValues[next];
    // Constant is tested before cubic and so wins if both bits are set. The segment holds one
    // value throughout: the left key's, or the right key's with eConstantNext.
    if (flags & eInterpolationConstant)
    {
        return (flags & eConstantNext) ? myValues[next] : myValues[key];
    }
    if (flags & eInterpolationCubic)
    {
        // The slopes are per second, while the formula needs them per segment. A slope of 4 over
        // half a second becomes 2. Both slopes sit with the left key: index 0 leaves it, index 1
        // arrives at the next key.
        const double seconds = span / static_cast<double>(FbxTime::TICKS_PER_SECOND);
        const double m0 = myData[key][0] * seconds;
        const double m1 = myData[key][1] * seconds;
        const double s2 = s * s;
        const double s3 = s2 * s;
        // Hermite blend that meets v0 at s = 0 and v1 at s = 1. With v0 = 0, v1 = 1, m0 = 2 and m1
        // = 0, the middle gives 0.5 + 0.25 = 0.75.
        return static_cast<float>((2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * v1 +
                                  (s3 - s2) * m1);
    }
    // Any segment that is neither constant nor cubic is linear: from 0 to 10 at s = 0.25 gives
    // 2.5.
    return static_cast<float>(v0 + (v1 - v0) * s);
}

double FbxAnimCurveNode::EvaluateChannel(int aChannel, FbxTime aTime, double aStatic) const
{
    if (aChannel < 0 || aChannel > 2)
    {
        return aStatic;
    }
    // A curve without keys is passed over, because Evaluate would return 0 for it and hide the
    // default or static value.
    if (const FbxAnimCurve* curve = myCurves[aChannel]; curve != nullptr && curve->KeyGetCount() > 0)
    {
        return curve->Evaluate(aTime);
    }
    // Last two choices in order: the curve node's own default if it has one for this channel, else
    // the value the caller supplied.
    return myHasDefault[aChannel] ? myDefaults[aChannel] : aStatic;
}
