// The importer's inner routines: node walks, the skeleton gatherer, the mesh loader with skins and vertex
// merging, layer elements and materials; see ImporterInternal.h.
#include "ImporterInternal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace
{
[[noreturn]] void Throw(const std::string& aMessage)
{
    std::throw_with_nested(std::runtime_error(aMessage));
}

FbxNodeAttribute::EType AttributeType(FbxNode* aNode)
{
    const FbxNodeAttribute* attribute = aNode->GetNodeAttribute();
    return attribute != nullptr ? attribute->GetAttributeType() : FbxNodeAttribute::eUnknown;
}

bool EndsWith(const std::string& aText, const char* aEnd)
{
    const size_t length = std::strlen(aEnd);
    return aText.size() >= length && aText.compare(aText.size() - length, length, aEnd) == 0;
}

// After the last ':'; the whole name when it has none or ends with one.
std::string ShortNameOf(const std::string& aName)
{
    const size_t colon = aName.rfind(':');
    return colon == std::string::npos || colon + 1 == aName.size() ? aName : aName.substr(colon + 1);
}

struct Influence
{
    int64_t myJoint;
    float myWeight;
};

constexpr uint64_t FNV_OFFSET = 0xCBF29CE484222325ull;
constexpr uint64_t FNV_PRIME = 0x100000001B3ull;

uint64_t HashBytes(uint32_t aBits)
{
    uint64_t hash = FNV_OFFSET;
    for (int i = 0; i < 4; ++i)
    {
        hash ^= (aBits >> (8 * i)) & 0xff;
        hash *= FNV_PRIME;
    }
    return hash;
}

uint32_t FloatBits(float aValue)
{
    // -0 hashes (and compares) as +0.
    if (aValue == 0.0f)
    {
        aValue = 0.0f;
    }
    uint32_t bits;
    std::memcpy(&bits, &aValue, 4);
    return bits;
}

// The 44 hashed values of a vertex, in record order, as bit patterns.
template <class Visit> void ForEachHashedValue(const FBXVertex& aVertex, Visit&& aVisit)
{
    for (int i = 0; i < 3; ++i)
    {
        aVisit(FloatBits(aVertex.Position[i]));
    }
    for (const auto& color : aVertex.Colors)
    {
        for (const float value : color)
        {
            aVisit(FloatBits(value));
        }
    }
    for (const auto& uv : aVertex.UVs)
    {
        aVisit(FloatBits(uv[0]));
        aVisit(FloatBits(uv[1]));
    }
    for (const float* vector : {aVertex.Normal, aVertex.Tangent, aVertex.Binormal})
    {
        for (int i = 0; i < 3; ++i)
        {
            aVisit(FloatBits(vector[i]));
        }
    }
    for (const uint32_t bone : aVertex.Bones)
    {
        aVisit(bone);
    }
    for (const float weight : aVertex.Weights)
    {
        aVisit(FloatBits(weight));
    }
}

FBXVertex BuildVertex(FbxMesh* aMesh, int aPolygon, int aCorner, int aControlPoint, int aPolygonVertex)
{
    FBXVertex vertex;
    const FbxVector4 position = aMesh->GetControlPoints()[aControlPoint];
    for (int i = 0; i < 4; ++i)
    {
        vertex.Position[i] = static_cast<float>(position[i]);
    }

    const int uvSets = std::min(aMesh->GetElementUVCount(), 4);
    const int uvIndex = aMesh->GetTextureUVIndex(aPolygon, aCorner, FbxLayerElement::eTextureDiffuse);
    for (int set = 0; set < uvSets; ++set)
    {
        // One index serves every set; a set too short for it (or no index at all) leaves its UV at 0 rather than
        // reading past the set's values.
        const auto& values = aMesh->GetElementUV(set)->GetDirectArray();
        if (uvIndex >= 0 && uvIndex < values.GetCount())
        {
            const FbxVector2 uv = values.GetAt(uvIndex);
            vertex.UVs[set][0] = static_cast<float>(uv[0]);
            vertex.UVs[set][1] = static_cast<float>(1.0 - uv[1]);
        }
    }

    const struct
    {
        const FbxLayerElementTemplate<FbxVector4>* myElement;
        float* myOut;
    } vectors[] = {{aMesh->GetElementNormal(0), vertex.Normal},
                   {aMesh->GetElementTangent(0), vertex.Tangent},
                   {aMesh->GetElementBinormal(0), vertex.Binormal}};
    for (const auto& entry : vectors)
    {
        if (entry.myElement != nullptr)
        {
            FbxVector4 value;
            ReadLayerVector(entry.myElement, aControlPoint, aPolygonVertex, value);
            for (int i = 0; i < 3; ++i)
            {
                entry.myOut[i] = static_cast<float>(value[i]);
            }
        }
    }

    const int colorSets = std::min(aMesh->GetElementVertexColorCount(), 4);
    for (int set = 0; set < colorSets; ++set)
    {
        const FbxGeometryElementVertexColor* element = aMesh->GetElementVertexColor(set);
        FbxColor color;
        const FbxLayerElement::EMappingMode mapping = element->GetMappingMode();
        if (mapping == FbxLayerElement::eByControlPoint || mapping == FbxLayerElement::eByPolygonVertex)
        {
            const int at = mapping == FbxLayerElement::eByControlPoint ? aControlPoint : aPolygonVertex;
            if (element->GetReferenceMode() == FbxLayerElement::eDirect)
            {
                color = element->GetDirectArray().GetAt(at);
            }
            else if (element->GetReferenceMode() == FbxLayerElement::eIndexToDirect)
            {
                color = element->GetDirectArray().GetAt(element->GetIndexArray().GetAt(at));
            }
            else
            {
                throw InvalidReferenceMode();
            }
        }
        vertex.Colors[set][0] = static_cast<float>(color.mRed);
        vertex.Colors[set][1] = static_cast<float>(color.mGreen);
        vertex.Colors[set][2] = static_cast<float>(color.mBlue);
        vertex.Colors[set][3] = static_cast<float>(color.mAlpha);
    }
    return vertex;
}

// Which node material polygon p uses: the material element's entry for it (its only entry when all polygons
// share one). Without an element, or past the end of a short one, the node's first material.
FbxSurfaceMaterial* PolygonMaterial(FbxNode* aNode, const FbxGeometryElementMaterial* aElement, int aPolygon)
{
    int number = 0;
    if (aElement != nullptr)
    {
        const auto& indices = aElement->GetIndexArray();
        const int at = aElement->GetMappingMode() == FbxLayerElement::eAllSame ? 0 : aPolygon;
        number = at < indices.GetCount() ? indices.GetAt(at) : 0;
    }
    return aNode->GetMaterial(number);
}
} // namespace

size_t CollectMeshNodes(FbxNode* aStart, std::vector<FbxNode*>& aNodes)
{
    for (int i = 0; i < aStart->GetChildCount(); ++i)
    {
        FbxNode* child = aStart->GetChild(i);
        if (AttributeType(child) == FbxNodeAttribute::eMesh)
        {
            aNodes.push_back(child);
        }
        CollectMeshNodes(child, aNodes);
    }
    return aNodes.size();
}

size_t CollectLodGroupNodes(FbxNode* aStart, std::vector<FbxNode*>& aNodes)
{
    for (int i = 0; i < aStart->GetChildCount(); ++i)
    {
        FbxNode* child = aStart->GetChild(i);
        if (AttributeType(child) == FbxNodeAttribute::eLODGroup)
        {
            aNodes.push_back(child);
        }
        else
        {
            CollectLodGroupNodes(child, aNodes);
        }
    }
    return aNodes.size();
}

bool GatherSkeleton(FbxNode* aNode, FBXSkeleton& aSkeleton, std::vector<FBXJoint>& aEvents,
                    std::vector<FBXSocket>& aSockets, int aParentIndex)
{
    int parent = aParentIndex;
    const FbxNodeAttribute::EType type = AttributeType(aNode);
    const std::string name = aNode->GetName();
    if (type == FbxNodeAttribute::eNull)
    {
        if (EndsWith(name, "_evt") || EndsWith(name, "_event"))
        {
            FBXJoint event;
            event.ParentIndex = aParentIndex;
            event.Name = name;
            aEvents.push_back(std::move(event));
        }
        else if (EndsWith(name, "_skt") || EndsWith(name, "_socket"))
        {
            FBXSocket socket;
            ConvertFbxMatrix(aNode->EvaluateGlobalTransform(FbxTime(0)), socket.Transform);
            socket.ParentIndex = aParentIndex;
            socket.Name = name;
            aSockets.push_back(std::move(socket));
        }
    }
    else if (type == FbxNodeAttribute::eSkeleton)
    {
        FBXJoint joint;
        joint.ParentIndex = aParentIndex;
        joint.Name = name;
        joint.ShortName = ShortNameOf(name);
        const int index = static_cast<int>(aSkeleton.Joints.size());
        if (aSkeleton.JointNameToIndex.find(joint.ShortName) != aSkeleton.JointNameToIndex.end())
        {
            Throw("Found more than one bone with the same name [" + name + "]!");
        }
        aSkeleton.JointNameToIndex[joint.ShortName] = index;
        aSkeleton.Joints.push_back(std::move(joint));
        if (aParentIndex >= 0)
        {
            aSkeleton.Joints[static_cast<size_t>(aParentIndex)].Children.push_back(index);
        }
        parent = index;
    }
    for (int i = 0; i < aNode->GetChildCount(); ++i)
    {
        GatherSkeleton(aNode->GetChild(i), aSkeleton, aEvents, aSockets, parent);
    }
    return !aSkeleton.Joints.empty();
}

bool LoadMeshNode(FbxScene* aScene, FbxNode* aNode, FBXSkeleton& aSkeleton, std::vector<FBXMesh>& aMeshes,
                  bool aMergeVertices)
{
    FbxMesh* mesh = aNode->GetMesh();
    const int controlPoints = mesh->GetControlPointsCount();
    // Per control point, in cluster order: insertion order matters, the first four are kept.
    std::vector<std::vector<Influence>> influences;
    const bool skinned = !aSkeleton.Joints.empty();
    if (skinned)
    {
        influences.resize(static_cast<size_t>(controlPoints));
        const FbxAMatrix geometric(aNode->GetGeometricTranslation(FbxNode::eSourcePivot),
                                   aNode->GetGeometricRotation(FbxNode::eSourcePivot),
                                   aNode->GetGeometricScaling(FbxNode::eSourcePivot));
        for (int d = 0; d < mesh->GetDeformerCount(); ++d)
        {
            auto* skin = static_cast<FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
            if (skin == nullptr)
            {
                continue;
            }
            for (int c = 0; c < skin->GetClusterCount(); ++c)
            {
                FbxCluster* cluster = skin->GetCluster(c);
                // A cluster bound to no node has no joint to name: it is skipped, and its points keep what the
                // other clusters give them, instead of the name being read through a null link.
                if (cluster->GetLink() == nullptr)
                {
                    continue;
                }
                FbxAMatrix transform;
                FbxAMatrix link;
                cluster->GetTransformMatrix(transform);
                cluster->GetTransformLinkMatrix(link);
                const FbxAMatrix bindPoseInverse = (link.Inverse() * transform * geometric).Transpose();
                const std::string name = ShortNameOf(cluster->GetLink()->GetName());
                const auto known = aSkeleton.JointNameToIndex.find(name);
                int64_t joint = 0;
                if (known != aSkeleton.JointNameToIndex.end())
                {
                    joint = known->second;
                    FBXMatrix& target = aSkeleton.Joints[static_cast<size_t>(joint)].BindPoseInverse;
                    for (int r = 0; r < 4; ++r)
                    {
                        for (int column = 0; column < 4; ++column)
                        {
                            target(r + 1, column + 1) = static_cast<float>(bindPoseInverse.Get(r, column));
                        }
                    }
                }
                else
                {
                    // A link the skeleton does not hold binds its points to joint 0, but leaves joint 0's own
                    // bind matrix alone: every vertex on joint 0 would move with it.
                    aSkeleton.JointNameToIndex[name] = 0;
                }
                const int* indices = cluster->GetControlPointIndices();
                const double* weights = cluster->GetControlPointWeights();
                for (int k = 0; k < cluster->GetControlPointIndicesCount(); ++k)
                {
                    if (indices[k] >= 0 && indices[k] < controlPoints)
                    {
                        influences[static_cast<size_t>(indices[k])].push_back({joint, static_cast<float>(weights[k])});
                    }
                }
            }
        }
    }

    const int materialCount = aNode->GetMaterialCount();
    const FbxGeometryElementMaterial* materialElement = mesh->GetElementMaterial(0);
    const int polygonCount = mesh->GetPolygonCount();
    float minimum[3] = {};
    float maximum[3] = {};
    FbxSurfaceMaterial* slotMaterial = nullptr;
    for (int slot = 0; slot < materialCount || slot == 0; ++slot)
    {
        FBXMesh out;
        out.Name = aNode->GetName();
        if (materialCount > 0)
        {
            FbxSurfaceMaterial* nodeMaterial = aNode->GetMaterial(slot);
            for (int k = 0; k < aScene->GetMaterialCount(); ++k)
            {
                if (aScene->GetMaterial(k) == nodeMaterial)
                {
                    out.MaterialIndex = static_cast<uint32_t>(k);
                    slotMaterial = nodeMaterial;
                    break;
                }
            }
        }
        VertexSlot builder(out, aMergeVertices, static_cast<size_t>(polygonCount));
        for (int p = 0; p < polygonCount; ++p)
        {
            if (materialCount > 0 && PolygonMaterial(aNode, materialElement, p) != slotMaterial)
            {
                continue;
            }
            // Three corners are read from each polygon; a point or a line left by triangulation has fewer, and
            // reading a third would take the next polygon's corner (or go past the last).
            if (mesh->GetPolygonSize(p) < 3)
            {
                continue;
            }
            for (int v = 0; v < 3; ++v)
            {
                const int controlPoint = mesh->GetPolygonVertex(p, v);
                FBXVertex vertex = BuildVertex(mesh, p, v, controlPoint, p * 3 + v);
                for (int axis = 0; axis < 3; ++axis)
                {
                    minimum[axis] = std::min(minimum[axis], vertex.Position[axis]);
                    maximum[axis] = std::max(maximum[axis], vertex.Position[axis]);
                }
                if (skinned)
                {
                    const std::vector<Influence>& list = influences[static_cast<size_t>(controlPoint)];
                    for (size_t i = 0; i < list.size() && i < 4; ++i)
                    {
                        vertex.Bones[i] = static_cast<uint32_t>(list[i].myJoint);
                        vertex.Weights[i] = list[i].myWeight;
                    }
                }
                builder.Add(vertex);
            }
        }
        if (out.Vertices.empty())
        {
            continue;
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            out.Bounds.BoxExtent[axis] = (maximum[axis] - minimum[axis]) * 0.5f;
            out.Bounds.Origin[axis] = (maximum[axis] + minimum[axis]) * 0.5f;
        }
        out.Bounds.SphereRadius = std::max({out.Bounds.BoxExtent[0], out.Bounds.BoxExtent[1], out.Bounds.BoxExtent[2]});
        out.Box = FBXBox::FromCenterAndExtent(out.Bounds.Origin, out.Bounds.BoxExtent);
        aMeshes.push_back(std::move(out));
    }
    return true;
}

VertexSlot::VertexSlot(FBXMesh& aMesh, bool aMerge, size_t aPolygons, VertexHash aHash)
    : myMesh(aMesh), myMerge(aMerge), myHash(aHash)
{
    myMesh.Vertices.reserve(aPolygons * 3);
    myMesh.Indices.reserve(aPolygons * 3);
    if (myMerge)
    {
        myFirstByHash.max_load_factor(1.0f);
        myFirstByHash.reserve(aPolygons * 3);
    }
}

void VertexSlot::Add(const FBXVertex& aVertex)
{
    if (!myMerge)
    {
        Append(aVertex);
        return;
    }
    const auto [found, isNew] = myFirstByHash.try_emplace(myHash(aVertex), Count());
    if (isNew)
    {
        Append(aVertex);
        return;
    }
    // A hash shared by different vertices: walk its chain, and add the vertex to it when none is equal.
    uint32_t index = found->second;
    for (;;)
    {
        if (SameHashedValues(myMesh.Vertices[index], aVertex))
        {
            myMesh.Indices.push_back(index);
            return;
        }
        if (myNextWithHash[index] == NONE)
        {
            break;
        }
        index = myNextWithHash[index];
    }
    myNextWithHash[index] = Count();
    Append(aVertex);
}

void VertexSlot::Append(const FBXVertex& aVertex)
{
    myMesh.Indices.push_back(Count());
    myMesh.Vertices.push_back(aVertex);
    if (myMerge)
    {
        myNextWithHash.push_back(NONE);
    }
}

uint64_t HashVertex(const FBXVertex& aVertex)
{
    uint64_t seed = 0;
    ForEachHashedValue(aVertex, [&](uint32_t aBits) {
        seed ^= HashBytes(aBits) + 0x9E3779B9ull + (seed << 6) + (seed >> 2);
    });
    return seed;
}

bool SameHashedValues(const FBXVertex& aFirst, const FBXVertex& aSecond)
{
    std::array<uint32_t, 44> first;
    size_t at = 0;
    ForEachHashedValue(aFirst, [&](uint32_t aBits) { first[at++] = aBits; });
    at = 0;
    bool same = true;
    ForEachHashedValue(aSecond, [&](uint32_t aBits) { same = same && first[at++] == aBits; });
    return same;
}

void ReadLayerVector(const FbxLayerElementTemplate<FbxVector4>* aElement, int aControlPoint, int aPolygonVertex,
                     FbxVector4& aOut)
{
    int index = 0;
    if (aElement->GetMappingMode() == FbxLayerElement::eByControlPoint)
    {
        index = aControlPoint;
    }
    else if (aElement->GetMappingMode() == FbxLayerElement::eByPolygonVertex)
    {
        index = aPolygonVertex;
    }
    else
    {
        return;
    }
    const FbxVector4 value = [&] {
        if (aElement->GetReferenceMode() == FbxLayerElement::eDirect)
        {
            return aElement->GetDirectArray().GetAt(index);
        }
        if (aElement->GetReferenceMode() == FbxLayerElement::eIndexToDirect)
        {
            return aElement->GetDirectArray().GetAt(aElement->GetIndexArray().GetAt(index));
        }
        throw InvalidReferenceMode();
    }();
    aOut[0] = value[0];
    aOut[1] = value[1];
    aOut[2] = value[2];
}

void LoadMaterial(FbxSurfaceMaterial* aMaterial, FBXMaterial& aOut)
{
    aOut.Name = aMaterial->GetName();
    aOut.Emissive = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sEmissive);
    aOut.Ambient = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sAmbient);
    aOut.Diffuse = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sDiffuse);
    aOut.Specular = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sSpecular);
    aOut.Shininess = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sShininess);
    aOut.Bump = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sBump);
    aOut.NormalMap = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sNormalMap);
    aOut.TransparentColor = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sTransparentColor);
    aOut.Reflection = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sReflection);
    aOut.DisplacementColor = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sDisplacementColor);
    aOut.VectorDisplacementColor = GetTextureFileNames(aMaterial, FbxSurfaceMaterial::sVectorDisplacementColor);
}

FBXTextureFile GetTextureFileNames(FbxObject* aMaterial, const char* aPropertyName)
{
    FBXTextureFile names;
    const FbxProperty property = aMaterial->RootProperty.Find(aPropertyName);
    if (property.GetSrcObjectCount(FbxCriteria::ObjectType(FbxLayeredTexture::ClassId)) > 0)
    {
        return names;
    }
    if (property.GetSrcObjectCount(FbxCriteria::ObjectType(FbxTexture::ClassId)) == 0)
    {
        return names;
    }
    FbxObject* texture = property.GetSrcObject(FbxCriteria::ObjectType(FbxTexture::ClassId), 0);
    if (texture->GetClassId().Is(FbxTexture::ClassId) && texture->GetClassId().Is(FbxFileTexture::ClassId))
    {
        const auto* file = static_cast<FbxFileTexture*>(texture);
        names.AbsolutePath = file->GetFileName();
        names.RelativePath = file->GetRelativeFileName();
        const size_t slash = names.RelativePath.rfind('\\');
        names.FileName = slash == std::string::npos ? names.RelativePath : names.RelativePath.substr(slash + 1);
    }
    return names;
}
