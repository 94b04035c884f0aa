// Mesh polygons, UV lookup, tangent generation and triangulation; see FbxScene.h.
#include "FBX/FbxScene.h"

#include "FBX/FbxTestSeams.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <map>
#include <tuple>

namespace
{
// These helpers work on x, y and z only and return w as 0, so their results are directions, not
// points.
FbxVector4 Sub(const FbxVector4& aA, const FbxVector4& aB)
{
    return {aA[0] - aB[0], aA[1] - aB[1], aA[2] - aB[2], 0.0};
}

FbxVector4 Add(const FbxVector4& aA, const FbxVector4& aB)
{
    return {aA[0] + aB[0], aA[1] + aB[1], aA[2] + aB[2], 0.0};
}

FbxVector4 Scale(const FbxVector4& aA, double aFactor)
{
    return {aA[0] * aFactor, aA[1] * aFactor, aA[2] * aFactor, 0.0};
}

double Dot(const FbxVector4& aA, const FbxVector4& aB)
{
    return aA[0] * aB[0] + aA[1] * aB[1] + aA[2] * aB[2];
}

FbxVector4 Cross(const FbxVector4& aA, const FbxVector4& aB)
{
    return {aA[1] * aB[2] - aA[2] * aB[1], aA[2] * aB[0] - aA[0] * aB[2], aA[0] * aB[1] - aA[1] * aB[0], 0.0};
}

// The unit vector, or zero for a vector too short to have a direction.
FbxVector4 Normalized(const FbxVector4& aA)
{
    const double length = std::sqrt(Dot(aA, aA));
    // A NaN length fails this comparison too and gives the zero vector.
    return length > 1e-12 ? Scale(aA, 1.0 / length) : FbxVector4(0.0, 0.0, 0.0, 0.0);
}

// Any unit vector perpendicular to aNormal.
FbxVector4 AnyPerpendicular(const FbxVector4& aNormal)
{
    // The X axis serves unless a unit normal lies within about 26 degrees of it, where the cross
    // product would become too short to be reliable; then Y is used.
    const FbxVector4 axis = std::fabs(aNormal[0]) < 0.9 ? FbxVector4(1.0, 0.0, 0.0, 0.0) : FbxVector4(0.0, 1.0, 0.0, 0.0);
    const FbxVector4 perpendicular = Normalized(Cross(aNormal, axis));
    // A zero or NaN normal leaves no perpendicular to find, so the X axis stands in and the caller
    // still gets a unit vector.
    return Dot(perpendicular, perpendicular) > 0.0 ? perpendicular : FbxVector4(1.0, 0.0, 0.0, 0.0);
}

// The value an element gives one corner, by its mapping and reference; aValues is the direct data to read.
template <class T>
T ElementValue(const FbxLayerElementTemplate<T>& aElement, const std::vector<T>& aValues, int aControlPoint,
               int aPolygonVertex, int aPolygon)
{
    int index = -1;
    switch (aElement.GetMappingMode())
    {
    case FbxLayerElement::eByControlPoint:
        index = aControlPoint;
        break;
    case FbxLayerElement::eByPolygonVertex:
        index = aPolygonVertex;
        break;
    case FbxLayerElement::eByPolygon:
        index = aPolygon;
        break;
    case FbxLayerElement::eAllSame:
        index = 0;
        break;
    default:
        // Mappings with no single entry for a corner, such as eByEdge, give the default value.
        return T();
    }
    if (aElement.GetReferenceMode() != FbxLayerElement::eDirect)
    {
        // The mapping has only chosen a slot in the index array; the entry there chooses the
        // value. If corner 5 holds index 2, aValues[2] is read.
        index = aElement.GetIndexArray().GetAt(index);
    }
    // An index outside the values, whether negative or too large, gives a default value instead of
    // a read out of bounds.
    return index >= 0 && static_cast<size_t>(index) < aValues.size() ? aValues[index] : T();
}

// Polygons with more corners are fanned from corner 0: ear clipping costs the cube of the corner count.
constexpr int MAX_EAR_CLIPPED_CORNERS = 256;

// Ear clipping in the polygon's own plane (Newell's normal, projected on its largest axis). Ears are tried
// from corner 1 on, so a convex polygon gives the fan from corner 0. Without an ear (a degenerate or
// self-crossing polygon) the rest is fanned.
std::vector<std::array<int, 3>> CutIntoTriangles(const std::vector<FbxVector4>& aPoints)
{
    // The triples returned are positions in aPoints, not control points, and they keep the
    // polygon's winding. A polygon of n corners, with n at least 3, gives n - 2 triangles on every
    // path through this function.
    const int count = static_cast<int>(aPoints.size());
    std::vector<std::array<int, 3>> triangles;
    if (count == 3 || count > MAX_EAR_CLIPPED_CORNERS)
    {
        for (int i = 1; i + 1 < count; ++i)
        {
            triangles.push_back({0, i, i + 1});
        }
        return triangles;
    }
    FbxVector4 normal(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < count; ++i)
    {
        // Newell's sum takes in every edge, so collinear corners at the start do no harm. Its
        // length is twice the area: a unit square in the XY plane, wound counter-clockwise, gives
        // (0, 0, 2).
        const FbxVector4& a = aPoints[i];
        const FbxVector4& b = aPoints[(i + 1) % count];
        normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
        normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
        normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    // Dropping the largest component of the normal keeps the projection from collapsing to a line.
    // Ties go to X, then to Y.
    int axis = 2;
    if (std::fabs(normal[0]) >= std::fabs(normal[1]) && std::fabs(normal[0]) >= std::fabs(normal[2]))
    {
        axis = 0;
    }
    else if (std::fabs(normal[1]) >= std::fabs(normal[2]))
    {
        axis = 1;
    }
    // u and v follow the dropped axis in cyclic order (Z gives X, Y; Y gives Z, X), so the sign of
    // the projected area agrees with normal[axis].
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    // With this factor a convex corner has a positive cross product whichever way the polygon
    // winds.
    const double orientation = normal[axis] >= 0.0 ? 1.0 : -1.0;
    auto cross = [&](int aA, int aB, int aC) {
        const FbxVector4& a = aPoints[aA];
        const FbxVector4& b = aPoints[aB];
        const FbxVector4& c = aPoints[aC];
        return orientation * ((b[u] - a[u]) * (c[v] - a[v]) - (b[v] - a[v]) * (c[u] - a[u]));
    };

    std::vector<int> corners(count);
    for (int i = 0; i < count; ++i)
    {
        corners[i] = i;
    }
    // Each pass removes one corner or leaves the loop, so it ends.
    while (corners.size() > 3)
    {
        const int size = static_cast<int>(corners.size());
        bool clipped = false;
        for (int step = 1; step <= size && !clipped; ++step)
        {
            // Steps run 1, 2, ... and wrap to corner 0 last. A convex quad therefore yields {0, 1,
            // 2} here and {0, 2, 3} from the final fan.
            const int k = step % size;
            const int previous = corners[(k + size - 1) % size];
            const int current = corners[k];
            const int next = corners[(k + 1) % size];
            // A reflex corner would cut outside the polygon and a collinear one gives a triangle
            // without area; neither is an ear.
            if (cross(previous, current, next) <= 0.0)
            {
                continue;
            }
            bool empty = true;
            for (const int other : corners)
            {
                // Only a corner strictly inside all three edges blocks the ear. One lying on an
                // edge, or at the same place as a tip, gives 0 and does not.
                if (other != previous && other != current && other != next && cross(previous, current, other) > 0.0 &&
                    cross(current, next, other) > 0.0 && cross(next, previous, other) > 0.0)
                {
                    empty = false;
                    break;
                }
            }
            if (empty)
            {
                // Previous, current, next is the polygon's own order, so the triangle faces the
                // same way.
                triangles.push_back({previous, current, next});
                corners.erase(corners.begin() + k);
                clipped = true;
            }
        }
        if (!clipped)
        {
            break;
        }
    }
    // Covers both ways out of the loop: the last three corners make one triangle, and a rest
    // without an ear is fanned from its first corner.
    for (size_t i = 1; i + 1 < corners.size(); ++i)
    {
        triangles.push_back({corners[0], corners[i], corners[i + 1]});
    }
    return triangles;
}

// Follows the new corners (and polygons) of a triangulated mesh: entry i of the new list comes from entry
// aSource[i] of the old one.
template <class T>
void Remap(FbxLayerElementTemplate<T>& aElement, const std::vector<int>& aCornerSource,
           const std::vector<int>& aPolygonSource)
{
    const std::vector<int>* source = nullptr;
    if (aElement.GetMappingMode() == FbxLayerElement::eByPolygonVertex)
    {
        source = &aCornerSource;
    }
    else if (aElement.GetMappingMode() == FbxLayerElement::eByPolygon)
    {
        source = &aPolygonSource;
    }
    // The other mappings, by control point or all the same, stay valid as they are, because
    // triangulation neither moves nor renumbers control points.
    if (source == nullptr)
    {
        return;
    }
    auto pick = [&](auto& aValues) {
        // Builds a new list because one old entry may be wanted several times: cutting a quad uses
        // two of its corners twice.
        std::remove_reference_t<decltype(aValues)> picked;
        picked.reserve(source->size());
        for (const int from : *source)
        {
            // An element shorter than the mesh is filled up with default values, so the new list
            // always has one entry per source entry.
            picked.push_back(from >= 0 && static_cast<size_t>(from) < aValues.size()
                                 ? aValues[from]
                                 : typename std::remove_reference_t<decltype(aValues)>::value_type());
        }
        aValues = std::move(picked);
    };
    if (aElement.GetReferenceMode() == FbxLayerElement::eDirect)
    {
        pick(aElement.myDirect.myValues);
        // The raw values run parallel to the direct ones and must be reordered with them, or a
        // later read of the raw list would find another corner's value.
        if (!aElement.myRaw.empty())
        {
            pick(aElement.myRaw);
        }
    }
    else
    {
        // With an index array only the indices follow the corners; the values they point to stay
        // in place.
        pick(aElement.myIndices.myValues);
    }
}

// Works on one list of layer elements, changing it in place. Both source lists are passed because
// each element picks its own by its mapping.
template <class Elements>
void RemapAll(Elements& aElements, const std::vector<int>& aCornerSource, const std::vector<int>& aPolygonSource)
{
    // Per-edge data has no meaning once the edges change.
    aElements.erase(std::remove_if(aElements.begin(), aElements.end(),
                                   [](const auto& aElement) {
                                       return aElement->GetMappingMode() == FbxLayerElement::eByEdge;
                                   }),
                    aElements.end());
    for (auto& element : aElements)
    {
        Remap(*element, aCornerSource, aPolygonSource);
    }
}
} // namespace

int FbxMesh::GetPolygonSize(int aPolygon) const
{
    if (aPolygon < 0 || aPolygon >= GetPolygonCount())
    {
        return -1;
    }
    // The starts have no closing entry, so the last polygon runs to the end of the vertex list:
    // starts {0, 4} with 7 vertices give sizes 4 and 3.
    const int end = aPolygon + 1 < GetPolygonCount() ? myPolygonStarts[aPolygon + 1]
                                                     : static_cast<int>(myPolygonVertices.size());
    return end - myPolygonStarts[aPolygon];
}

int FbxMesh::GetPolygonVertex(int aPolygon, int aCorner) const
{
    // A bad polygon number has size -1, so this one test rejects it along with a bad corner.
    if (aCorner < 0 || aCorner >= GetPolygonSize(aPolygon))
    {
        return -1;
    }
    return myPolygonVertices[myPolygonStarts[aPolygon] + aCorner];
}

// This is the polygon's first slot in the flat corner list, the same numbering that elements
// mapped by polygon vertex use; corner c of the polygon is this plus c.
int FbxMesh::GetPolygonVertexIndex(int aPolygon) const
{
    return aPolygon >= 0 && aPolygon < GetPolygonCount() ? myPolygonStarts[aPolygon] : -1;
}

int FbxMesh::GetTextureUVIndex(int aPolygon, int aCorner, FbxLayerElement::EType aType) const
{
    const FbxGeometryElementUV* uv = GetElementUV(0);
    const int controlPoint = GetPolygonVertex(aPolygon, aCorner);
    if (uv == nullptr || controlPoint < 0)
    {
        return -1;
    }
    int index = -1;
    // Only mappings by corner and by control point give an index here; the others return -1.
    if (uv->GetMappingMode() == FbxLayerElement::eByPolygonVertex)
    {
        index = myPolygonStarts[aPolygon] + aCorner;
    }
    else if (uv->GetMappingMode() == FbxLayerElement::eByControlPoint)
    {
        index = controlPoint;
    }
    else
    {
        return -1;
    }
    if (uv->GetReferenceMode() == FbxLayerElement::eDirect)
    {
        return index;
    }
    // A corner past the end of a short index array has no UV and gives -1.
    return index < uv->GetIndexArray().GetCount() ? uv->GetIndexArray().GetAt(index) : -1;
}

bool FbxMesh::GenerateTangentsData(int aUVSet, bool aOverwrite, bool aIgnoreTangentFlip)
{
    // Checked before anything else, so a forced failure leaves the mesh untouched.
    if (FbxTest::CountCallAndCheckFailure(FbxTest::Call::GenerateTangentsData))
    {
        return false;
    }
    const FbxGeometryElementUV* uvs = GetElementUV(aUVSet);
    if (uvs == nullptr)
    {
        return false;
    }
    // Existing data is kept only when both kinds are present; if either is missing, both are
    // rebuilt so that they match.
    if (!aOverwrite && !myTangents.empty() && !myBinormals.empty())
    {
        return true;
    }
    const FbxGeometryElementNormal* normals = GetElementNormal(0);
    const size_t cornerCount = myPolygonVertices.size();

    // Per corner: its normal (the element's, else the face's) and UV, in the file's own axes.
    std::vector<FbxVector4> cornerNormals(cornerCount);
    std::vector<FbxVector2> cornerUVs(cornerCount);
    std::vector<FbxVector4> cornerTangents(cornerCount, FbxVector4(0.0, 0.0, 0.0, 0.0));
    std::vector<FbxVector4> cornerBinormals(cornerCount, FbxVector4(0.0, 0.0, 0.0, 0.0));
    // Reads the raw control points, so the results do not depend on any conversion already
    // applied. Relies on each polygon vertex being a valid control point index.
    auto position = [&](size_t aCorner) { return myRawControlPoints[myPolygonVertices[aCorner]]; };
    for (int p = 0; p < GetPolygonCount(); ++p)
    {
        const int start = myPolygonStarts[p];
        const int size = GetPolygonSize(p);
        // The flat normal comes from the first three corners. If they are collinear it is zero,
        // and the fallbacks further down take over.
        const FbxVector4 face =
            size >= 3 ? Normalized(Cross(Sub(position(start + 1), position(start)), Sub(position(start + 2), position(start))))
                      : FbxVector4(0.0, 0.0, 0.0, 0.0);
        for (int v = 0; v < size; ++v)
        {
            const int corner = start + v;
            const int point = myPolygonVertices[corner];
            cornerUVs[corner] = ElementValue(*uvs, uvs->myDirect.myValues, point, corner, p);
            cornerNormals[corner] = normals != nullptr
                                        ? Normalized(ElementValue(*normals, normals->myRaw, point, corner, p))
                                        : face;
        }
        // The UV gradient of each triangle of the polygon's fan goes to its three corners.
        for (int v = 1; v + 1 < size; ++v)
        {
            // In a quad, corners 0 and 2 belong to both fan triangles and collect two gradients,
            // while corners 1 and 3 collect one.
            const int corners[3] = {start, start + v, start + v + 1};
            const FbxVector4 e1 = Sub(position(corners[1]), position(corners[0]));
            const FbxVector4 e2 = Sub(position(corners[2]), position(corners[0]));
            const double du1 = cornerUVs[corners[1]][0] - cornerUVs[corners[0]][0];
            const double dv1 = cornerUVs[corners[1]][1] - cornerUVs[corners[0]][1];
            const double du2 = cornerUVs[corners[2]][0] - cornerUVs[corners[0]][0];
            const double dv2 = cornerUVs[corners[2]][1] - cornerUVs[corners[0]][1];
            // Twice the signed area of the triangle in UV space, negative where the UVs are
            // mirrored.
            const double determinant = du1 * dv2 - du2 * dv1;
            // Without UV area there is no gradient, and dividing would blow up. The triangle adds
            // nothing to its corners.
            if (std::fabs(determinant) < 1e-20)
            {
                continue;
            }
            const double r = 1.0 / determinant;
            // Solves e1 = du1 T + dv1 B and e2 = du2 T + dv2 B. Edges (1,0,0) and (0,1,0) with UV
            // steps (1,0) and (0,1) give T = (1,0,0) and B = (0,1,0). The results are not
            // normalised, so triangles with a larger gradient weigh more in the sums.
            const FbxVector4 tangent = Scale(Sub(Scale(e1, dv2), Scale(e2, dv1)), r);
            const FbxVector4 binormal = Scale(Sub(Scale(e2, du1), Scale(e1, du2)), r);
            for (const int corner : corners)
            {
                cornerTangents[corner] = Add(cornerTangents[corner], tangent);
                cornerBinormals[corner] = Add(cornerBinormals[corner], binormal);
            }
        }
    }

    // Corners that share control point, normal and UV share their sums. Compared by bit pattern, so NaN in a
    // file cannot break the map's ordering.
    using Key = std::tuple<int, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t>;
    std::map<Key, std::pair<FbxVector4, FbxVector4>> sums;
    // The key must be built the same way for summing and for reading back. Being bitwise, it
    // treats 0.0 and -0.0 as different, and corners on two sides of a UV seam or hard edge keep
    // separate sums.
    auto keyOf = [&](size_t aCorner) {
        return Key{myPolygonVertices[aCorner], std::bit_cast<uint64_t>(cornerNormals[aCorner][0]),
                   std::bit_cast<uint64_t>(cornerNormals[aCorner][1]), std::bit_cast<uint64_t>(cornerNormals[aCorner][2]),
                   std::bit_cast<uint64_t>(cornerUVs[aCorner][0]), std::bit_cast<uint64_t>(cornerUVs[aCorner][1])};
    };
    for (size_t corner = 0; corner < cornerCount; ++corner)
    {
        // The first use of a key creates a pair of zero vectors to add to.
        auto& sum = sums[keyOf(corner)];
        sum.first = Add(sum.first, cornerTangents[corner]);
        sum.second = Add(sum.second, cornerBinormals[corner]);
    }

    auto tangents = std::make_unique<FbxGeometryElementTangent>();
    auto binormals = std::make_unique<FbxGeometryElementBinormal>();
    for (FbxLayerElement* element : {static_cast<FbxLayerElement*>(tangents.get()), static_cast<FbxLayerElement*>(binormals.get())})
    {
        // One value per corner without an index array: entry i belongs to entry i of
        // myPolygonVertices.
        element->myMappingMode = FbxLayerElement::eByPolygonVertex;
        element->myReferenceMode = FbxLayerElement::eDirect;
    }
    tangents->myRaw.resize(cornerCount);
    binormals->myRaw.resize(cornerCount);
    for (size_t corner = 0; corner < cornerCount; ++corner)
    {
        const auto& sum = sums[keyOf(corner)];
        const FbxVector4& normal = cornerNormals[corner];
        // Removes the part along the normal, then normalises. With normal (0,0,1) a sum of (3,0,4)
        // becomes (3,0,0) and then (1,0,0).
        FbxVector4 tangent = Normalized(Sub(sum.first, Scale(normal, Dot(normal, sum.first))));
        // Zero means that no triangle gave a gradient, that the gradients cancelled, or that their
        // sum ran along the normal. The corner still needs a tangent, so one is made up.
        if (Dot(tangent, tangent) == 0.0)
        {
            tangent = AnyPerpendicular(normal);
        }
        const FbxVector4 bitangent = Cross(normal, tangent);
        // The binormal is rebuilt at right angles to the other two, and the summed one only
        // decides its sign: mirrored UVs give -1, an undecided sum gives 1.
        const double handedness = Dot(bitangent, sum.second) < 0.0 ? -1.0 : 1.0;
        tangents->myRaw[corner] = tangent;
        binormals->myRaw[corner] = Scale(bitangent, handedness);
    }
    // The direct values start as a copy of the raw ones. For a mesh without a scene they stay that
    // way, in the file's axes.
    tangents->myDirect.myValues = tangents->myRaw;
    binormals->myDirect.myValues = binormals->myRaw;
    // Only the first element is replaced; further ones in the list are kept.
    if (myTangents.empty())
    {
        myTangents.push_back(std::move(tangents));
    }
    else
    {
        myTangents[0] = std::move(tangents);
    }
    if (myBinormals.empty())
    {
        myBinormals.push_back(std::move(binormals));
    }
    else
    {
        myBinormals[0] = std::move(binormals);
    }
    if (myScene != nullptr)
    {
        // The values above were computed in the file's axes, so the scene's conversions have to
        // follow them.
        ApplyConversion(myScene->GetPointConversion(), myScene->GetDirectionConversion());
    }
    return true;
}

bool FbxGeometryConverter::Triangulate(FbxScene* aScene, bool aReplace, bool aLegacy)
{
    // aLegacy only selects which call the test seam counts; the triangulation is the same for
    // both.
    if (FbxTest::CountCallAndCheckFailure(aLegacy ? FbxTest::Call::LegacyTriangulate : FbxTest::Call::Triangulate))
    {
        return false;
    }
    if (aScene == nullptr)
    {
        return false;
    }
    for (const auto& object : aScene->myObjects)
    {
        if (auto* mesh = FbxCast<FbxMesh>(object.get()))
        {
            Triangulate(mesh);
        }
    }
    return true;
}

bool FbxGeometryConverter::Triangulate(FbxMesh* aMesh)
{
    if (aMesh == nullptr)
    {
        return false;
    }
    // The new lists are built on the side, because the loop keeps reading the old starts and
    // vertices.
    std::vector<int> vertices;
    std::vector<int> starts;
    std::vector<int> cornerSource;
    std::vector<int> polygonSource;
    vertices.reserve(aMesh->myPolygonVertices.size());
    std::vector<FbxVector4> points;
    for (int p = 0; p < aMesh->GetPolygonCount(); ++p)
    {
        const int start = aMesh->myPolygonStarts[p];
        const int size = aMesh->GetPolygonSize(p);
        // Points and lines have no triangles and disappear from the mesh. Their corners never
        // enter the source lists, so their element data goes as well.
        if (size < 3)
        {
            continue;
        }
        points.clear();
        for (int v = 0; v < size; ++v)
        {
            points.push_back(aMesh->myRawControlPoints[aMesh->myPolygonVertices[start + v]]);
        }
        for (const auto& triangle : CutIntoTriangles(points))
        {
            // Taken before the three vertices are added, so the starts run 0, 3, 6 and so on.
            starts.push_back(static_cast<int>(vertices.size()));
            polygonSource.push_back(p);
            for (const int corner : triangle)
            {
                vertices.push_back(aMesh->myPolygonVertices[start + corner]);
                // Records the old flat corner, not the control point: local corner 2 of a polygon
                // starting at 4 is old corner 6. Remap uses it to fetch that corner's normal, UV
                // or colour.
                cornerSource.push_back(start + corner);
            }
        }
    }
    // From here the elements still follow the old corners and polygons until the RemapAll calls
    // below have run, so a new corner-mapped element list needs its own call here.
    aMesh->myPolygonVertices = std::move(vertices);
    aMesh->myPolygonStarts = std::move(starts);
    RemapAll(aMesh->myNormals, cornerSource, polygonSource);
    RemapAll(aMesh->myTangents, cornerSource, polygonSource);
    RemapAll(aMesh->myBinormals, cornerSource, polygonSource);
    RemapAll(aMesh->myUVs, cornerSource, polygonSource);
    RemapAll(aMesh->myColors, cornerSource, polygonSource);
    RemapAll(aMesh->myMaterials, cornerSource, polygonSource);
    return true;
}
