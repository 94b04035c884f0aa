// Scene objects from the record tree; see FbxSceneReader.h.
#include "FBX/FbxSceneReader.h"

#include "FBX/FbxScene.h"

#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>

namespace
{
using FbxFile::FormatError;
using FbxFile::Record;
using FbxFile::Value;

// Turns a parsed FBX record tree into the linked objects of an FbxScene: nodes, meshes, materials,
// textures, skin clusters and animation curves. Read clears the scene and runs a Builder, which
// works in a fixed order: class templates and global settings, then objects by id, then the
// connections between those ids, then the checks and lookups that need finished links, and last
// the takes. The free functions decode single records and check array sizes and index ranges
// before later code relies on them. Malformed input ends the read through Fail, which throws
// FormatError, while objects of unhandled kinds are skipped along with the connections that name
// them. The scene owns the objects, and the Builder's maps hold plain pointers to them for one
// run.
[[noreturn]] void Fail(const std::string& aWhat)
{
    throw FormatError(aWhat);
}

// A linear search in file order, so the first of several properties with one name wins. The result
// points into the vector and is good only until that vector changes; null means the name is
// absent.
const FbxPropertyData* FindIn(const std::vector<FbxPropertyData>& aProperties, std::string_view aName)
{
    for (const FbxPropertyData& property : aProperties)
    {
        if (property.myName == aName)
        {
            return &property;
        }
    }
    return nullptr;
}

// Collects the "P" entries under Properties70 in file order, duplicates included. A record without
// that child gives an empty list, which is no error, since objects and templates may carry no
// properties.
std::vector<FbxPropertyData> ReadProperties70(const Record& aRecord)
{
    std::vector<FbxPropertyData> properties;
    const Record* list = aRecord.FindChild("Properties70");
    if (list == nullptr)
    {
        return properties;
    }
    properties.reserve(list->myChildren.size());
    for (const Record& entry : list->myChildren)
    {
        if (entry.myName != "P")
        {
            continue;
        }
        // The check for four leading values must come before the assign below, which starts at
        // value 4 and would otherwise begin past the end.
        if (entry.myValues.size() < 4 || !entry.myValues[0].IsText())
        {
            Fail("a property record without its name, type, label and flags");
        }
        FbxPropertyData property;
        property.myName = entry.myValues[0].AsText();
        property.myType = entry.myValues[1].AsText();
        // Values 0 to 3 describe the property and the rest is its payload: an entry of seven
        // values yields three, and one of exactly four yields none. Callers therefore test
        // myValues for empty before taking its first element.
        property.myValues.assign(entry.myValues.begin() + 4, entry.myValues.end());
        properties.push_back(std::move(property));
    }
    return properties;
}

// The array a child record holds, or null without that child.
const Value* ArrayChild(const Record& aRecord, std::string_view aName)
{
    const Record* child = aRecord.FindChild(aName);
    if (child == nullptr)
    {
        return nullptr;
    }
    // A missing child is allowed and gives null, but a child that is there with the wrong content
    // is an error. Callers can so treat null as "not given" and need no type check of their own.
    if (child->myValues.empty() || !child->myValues[0].IsArray())
    {
        Fail(std::string(aName) + " is not an array");
    }
    return &child->myValues[0];
}

// Missing child and child without values both give an empty string, which ReadMappingMode and
// ReadReferenceMode accept as a case of its own.
std::string TextChild(const Record& aRecord, std::string_view aName)
{
    const Record* child = aRecord.FindChild(aName);
    return child != nullptr && !child->myValues.empty() ? child->myValues[0].AsText() : std::string();
}

// Narrows a 64-bit file integer to the int the scene arrays use. 3000000000, for instance, ends
// the read here instead of wrapping to a negative index. aWhat begins the error message.
int ToIndex(int64_t aValue, const char* aWhat)
{
    if (aValue < INT_MIN || aValue > INT_MAX)
    {
        Fail(std::string(aWhat) + " out of range");
    }
    return static_cast<int>(aValue);
}

// Returns false and leaves aMatrix untouched when the child is missing, so the caller's initial
// value stays in force. A child of any size other than 16 fails.
bool ReadMatrix(const Record& aRecord, std::string_view aName, FbxAMatrix& aMatrix)
{
    const Value* values = ArrayChild(aRecord, aName);
    if (values == nullptr)
    {
        return false;
    }
    if (values->GetArraySize() != 16)
    {
        Fail(std::string(aName) + " does not hold 16 values");
    }
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // The file's flat list fills the matrix row by row: value 3 lands in [0][3] and value
            // 12 in [3][0].
            aMatrix[r][c] = values->GetDouble(static_cast<size_t>(r * 4 + c));
        }
    }
    return true;
}

FbxLayerElement::EMappingMode ReadMappingMode(const std::string& aText)
{
    // The three spellings mean the same thing here: one entry per control point.
    if (aText == "ByVertice" || aText == "ByVertex" || aText == "ByControlPoint")
    {
        return FbxLayerElement::eByControlPoint;
    }
    if (aText == "ByPolygonVertex")
    {
        return FbxLayerElement::eByPolygonVertex;
    }
    if (aText == "ByPolygon")
    {
        return FbxLayerElement::eByPolygon;
    }
    if (aText == "ByEdge")
    {
        return FbxLayerElement::eByEdge;
    }
    if (aText == "AllSame")
    {
        return FbxLayerElement::eAllSame;
    }
    // Absent text counts as no mapping, for which RequiredEntries asks for nothing, while any
    // unlisted word falls through to the failure below.
    if (aText.empty() || aText == "NoMappingInformation")
    {
        return FbxLayerElement::eNone;
    }
    Fail("unknown mapping \"" + aText + "\"");
}

FbxLayerElement::EReferenceMode ReadReferenceMode(const std::string& aText)
{
    // An element that does not say how it refers to its data is read as Direct, so CheckElement
    // then measures its value array and not its indices.
    if (aText == "Direct" || aText.empty())
    {
        return FbxLayerElement::eDirect;
    }
    if (aText == "Index")
    {
        return FbxLayerElement::eIndex;
    }
    if (aText == "IndexToDirect")
    {
        return FbxLayerElement::eIndexToDirect;
    }
    Fail("unknown reference \"" + aText + "\"");
}

void ReadElementHeader(const Record& aRecord, FbxLayerElement& aElement)
{
    aElement.myName = TextChild(aRecord, "Name");
    aElement.myMappingMode = ReadMappingMode(TextChild(aRecord, "MappingInformationType"));
    aElement.myReferenceMode = ReadReferenceMode(TextChild(aRecord, "ReferenceInformationType"));
}

// Without the named child the vector keeps what it had, which is empty for the freshly made
// elements and clusters passed in. Only the int range is checked here; whether an index fits its
// target is left to CheckElement, AddCluster and CheckClusters.
void ReadIndices(const Record& aRecord, std::string_view aName, std::vector<int>& aIndices)
{
    if (const Value* values = ArrayChild(aRecord, aName))
    {
        aIndices.resize(values->GetArraySize());
        for (size_t i = 0; i < aIndices.size(); ++i)
        {
            aIndices[i] = ToIndex(values->GetInteger(i), "an index");
        }
    }
}

// Shared by normals, tangents and binormals, which differ only in element type and in the names of
// their data and index children. Range checks wait for CheckElement, because they need the mesh's
// point, corner and polygon counts.
template <class Element>
std::unique_ptr<Element> ReadVectorElement(const Record& aRecord, const char* aData, const char* aIndex)
{
    auto element = std::make_unique<Element>();
    ReadElementHeader(aRecord, *element);
    if (const Value* values = ArrayChild(aRecord, aData))
    {
        // Ensures that the reads at 3 * i + 2 stay inside the array: nine numbers make three
        // vectors, ten are refused.
        if (values->GetArraySize() % 3 != 0)
        {
            Fail(std::string(aData) + " is not a list of 3D vectors");
        }
        element->myRaw.resize(values->GetArraySize() / 3);
        for (size_t i = 0; i < element->myRaw.size(); ++i)
        {
            element->myRaw[i] = FbxVector4(values->GetDouble(3 * i), values->GetDouble(3 * i + 1),
                                           values->GetDouble(3 * i + 2), 0.0);
        }
        // Both lists start out equal, with myRaw holding the values as the file gave them.
        // Anything that changes how vectors are read has to keep the two the same length.
        element->myDirect.myValues = element->myRaw;
    }
    ReadIndices(aRecord, aIndex, element->myIndices.myValues);
    return element;
}

// Works like ReadVectorElement but with two numbers per entry and no raw copy. UVIndex is optional
// at this point; CheckElement fails later if the reference mode calls for indices that are not
// there.
std::unique_ptr<FbxLayerElementUV> ReadUVElement(const Record& aRecord)
{
    auto element = std::make_unique<FbxLayerElementUV>();
    ReadElementHeader(aRecord, *element);
    if (const Value* values = ArrayChild(aRecord, "UV"))
    {
        if (values->GetArraySize() % 2 != 0)
        {
            Fail("UV is not a list of pairs");
        }
        element->myDirect.myValues.resize(values->GetArraySize() / 2);
        for (size_t i = 0; i < element->myDirect.myValues.size(); ++i)
        {
            element->myDirect.myValues[i] = FbxVector2(values->GetDouble(2 * i), values->GetDouble(2 * i + 1));
        }
    }
    ReadIndices(aRecord, "UVIndex", element->myIndices.myValues);
    return element;
}

// Four numbers make one colour, in the order red, green, blue, alpha, so eight numbers give two
// colours and ten are refused.
std::unique_ptr<FbxLayerElementVertexColor> ReadColorElement(const Record& aRecord)
{
    auto element = std::make_unique<FbxLayerElementVertexColor>();
    ReadElementHeader(aRecord, *element);
    if (const Value* values = ArrayChild(aRecord, "Colors"))
    {
        if (values->GetArraySize() % 4 != 0)
        {
            Fail("Colors is not a list of RGBA colours");
        }
        element->myDirect.myValues.resize(values->GetArraySize() / 4);
        for (size_t i = 0; i < element->myDirect.myValues.size(); ++i)
        {
            element->myDirect.myValues[i] = FbxColor(values->GetDouble(4 * i), values->GetDouble(4 * i + 1),
                                                     values->GetDouble(4 * i + 2), values->GetDouble(4 * i + 3));
        }
    }
    ReadIndices(aRecord, "ColorIndex", element->myIndices.myValues);
    return element;
}

// Materials have indices but no value array, which is why ReadMesh passes false for
// aHasDirectArray when it checks them. The materials themselves reach the node later, through
// Connect.
std::unique_ptr<FbxLayerElementMaterial> ReadMaterialElement(const Record& aRecord)
{
    auto element = std::make_unique<FbxLayerElementMaterial>();
    ReadElementHeader(aRecord, *element);
    ReadIndices(aRecord, "Materials", element->myIndices.myValues);
    return element;
}

// How many entries a mapping needs.
size_t RequiredEntries(const FbxLayerElement& aElement, const FbxMesh& aMesh)
{
    switch (aElement.GetMappingMode())
    {
    case FbxLayerElement::eByControlPoint:
        return aMesh.myRawControlPoints.size();
    case FbxLayerElement::eByPolygonVertex:
        return aMesh.myPolygonVertices.size();
    case FbxLayerElement::eByPolygon:
        return aMesh.myPolygonStarts.size();
    case FbxLayerElement::eAllSame:
        return 1;
    // No mapping and mapping by edge both land here and ask for zero entries, so the length tests
    // in CheckElement pass for them whatever the arrays hold.
    default:
        return 0;
    }
}

// Checks that each lookup the mapping implies has an entry. For a mesh with 8 points, 24 corners
// and 6 polygons, an element by polygon vertex needs 24 entries, one by polygon 6, and one with a
// single shared value 1. Longer arrays are accepted. ReadMesh must have filled points and polygons
// first.
template <class T>
void CheckElement(const FbxLayerElementTemplate<T>& aElement, const FbxMesh& aMesh, const char* aWhat,
                  bool aHasDirectArray)
{
    const size_t required = RequiredEntries(aElement, aMesh);
    // A direct element is looked up straight in its values, so their number is what counts and any
    // indices it carries are not examined.
    if (aElement.GetReferenceMode() == FbxLayerElement::eDirect && aHasDirectArray)
    {
        if (aElement.myDirect.myValues.size() < required)
        {
            Fail(std::string(aWhat) + " holds fewer values than its mapping needs");
        }
        return;
    }
    if (aElement.myIndices.myValues.size() < required)
    {
        Fail(std::string(aWhat) + " holds fewer indices than its mapping needs");
    }
    // Material indices have no array in the mesh to be compared with, so only their number is
    // checked.
    if (!aHasDirectArray)
    {
        return;
    }
    const int count = static_cast<int>(aElement.myDirect.myValues.size());
    for (const int index : aElement.myIndices.myValues)
    {
        // With 10 values, indices -1 to 9 pass and 10 or -2 fail. Code that follows an index must
        // handle -1 before it uses it as a position.
        if (index < -1 || index >= count)
        {
            Fail(std::string(aWhat) + " index " + std::to_string(index) + " out of range");
        }
    }
}

// Fills a mesh in three stages that depend on each other: control points, then polygons checked
// against the number of points, then layer elements checked against both. Points and polygons are
// fetched by name, so the order of records in the file does not matter.
void ReadMesh(const Record& aRecord, FbxMesh& aMesh)
{
    if (const Value* values = ArrayChild(aRecord, "Vertices"))
    {
        if (values->GetArraySize() % 3 != 0)
        {
            Fail("Vertices is not a list of points");
        }
        aMesh.myRawControlPoints.resize(values->GetArraySize() / 3);
        for (size_t i = 0; i < aMesh.myRawControlPoints.size(); ++i)
        {
            aMesh.myRawControlPoints[i] =
                FbxVector4(values->GetDouble(3 * i), values->GetDouble(3 * i + 1), values->GetDouble(3 * i + 2));
        }
        // Both point lists begin identical; the polygon and element checks in this file count the
        // raw one.
        aMesh.myControlPoints = aMesh.myRawControlPoints;
    }
    if (const Value* values = ArrayChild(aRecord, "PolygonVertexIndex"))
    {
        const int64_t pointCount = static_cast<int64_t>(aMesh.myRawControlPoints.size());
        const size_t count = values->GetArraySize();
        // Polygon starts are stored as int positions into the corner list, so the list may not be
        // longer than an int can count.
        if (count > static_cast<size_t>(INT_MAX))
        {
            Fail("too many polygon corners");
        }
        aMesh.myPolygonVertices.resize(count);
        bool open = false;
        for (size_t i = 0; i < count; ++i)
        {
            int64_t index = values->GetInteger(i);
            // A negative value marks the last corner of a polygon and carries its index as the
            // bitwise complement, which lets index 0 be marked too, as -1. The list 0, 1, -3, 2,
            // 1, 3, -1 becomes the corners 0, 1, 2 and 2, 1, 3, 0, with polygon starts 0 and 3.
            const bool last = index < 0;
            if (last)
            {
                index = ~index;
            }
            // Runs after the complement is undone, so the index is never negative here and the
            // upper bound alone is enough. A mesh that has corners but no points fails at its
            // first corner.
            if (index >= pointCount)
            {
                Fail("polygon corner " + std::to_string(i) + " names control point " + std::to_string(index) +
                     " of " + std::to_string(pointCount));
            }
            // A start is recorded only at the first corner after a closed polygon or at the very
            // beginning. The starts therefore rise strictly, and each polygon has at least one
            // corner.
            if (!open)
            {
                aMesh.myPolygonStarts.push_back(static_cast<int>(i));
                open = true;
            }
            aMesh.myPolygonVertices[i] = static_cast<int>(index);
            open = !last;
        }
        // A polygon's length is not stored and follows only from where it closes, so a list ending
        // on a non-negative value is refused. An empty list passes, because open was never set.
        if (open)
        {
            Fail("the last polygon is not closed");
        }
    }

    // Layer records are counted separately from UV elements, because a file may state explicitly
    // which layers hold UVs.
    bool hasLayers = false;
    int uvLayers = 0;
    for (const Record& child : aRecord.myChildren)
    {
        if (child.myName == "LayerElementNormal")
        {
            aMesh.myNormals.push_back(ReadVectorElement<FbxLayerElementNormal>(child, "Normals", "NormalsIndex"));
        }
        else if (child.myName == "LayerElementTangent")
        {
            aMesh.myTangents.push_back(
                ReadVectorElement<FbxLayerElementTangent>(child, "Tangents", "TangentsIndex"));
        }
        else if (child.myName == "LayerElementBinormal")
        {
            aMesh.myBinormals.push_back(
                ReadVectorElement<FbxLayerElementBinormal>(child, "Binormals", "BinormalsIndex"));
        }
        else if (child.myName == "LayerElementUV")
        {
            aMesh.myUVs.push_back(ReadUVElement(child));
        }
        else if (child.myName == "LayerElementColor")
        {
            aMesh.myColors.push_back(ReadColorElement(child));
        }
        else if (child.myName == "LayerElementMaterial")
        {
            aMesh.myMaterials.push_back(ReadMaterialElement(child));
        }
        else if (child.myName == "Layer")
        {
            hasLayers = true;
            for (const Record& entry : child.myChildren)
            {
                if (entry.myName == "LayerElement" && TextChild(entry, "Type") == "LayerElementUV")
                {
                    ++uvLayers;
                    // Stopping at the first UV entry counts a layer once even if it lists several,
                    // so the total is the number of layers with UVs and not the number of UV
                    // entries.
                    break;
                }
            }
        }
    }
    // Without layer records, UV element i is layer i.
    aMesh.myUVLayerCount = hasLayers ? uvLayers : static_cast<int>(aMesh.myUVs.size());

    // The checks run after the loop over all elements, with points and polygons complete, so the
    // counts that RequiredEntries takes from the mesh are final.
    for (const auto& element : aMesh.myNormals)
    {
        CheckElement(*element, aMesh, "a normal element", true);
    }
    for (const auto& element : aMesh.myTangents)
    {
        CheckElement(*element, aMesh, "a tangent element", true);
    }
    for (const auto& element : aMesh.myBinormals)
    {
        CheckElement(*element, aMesh, "a binormal element", true);
    }
    for (const auto& element : aMesh.myUVs)
    {
        CheckElement(*element, aMesh, "a UV element", true);
    }
    for (const auto& element : aMesh.myColors)
    {
        CheckElement(*element, aMesh, "a colour element", true);
    }
    for (const auto& element : aMesh.myMaterials)
    {
        CheckElement(*element, aMesh, "a material element", false);
    }
}

// Reads keys as parallel arrays: after a normal return, times, values, flags and data all have one
// entry per key. Times never decrease, though equal neighbours are allowed.
void ReadCurve(const Record& aRecord, FbxAnimCurve& aCurve)
{
    const Value* times = ArrayChild(aRecord, "KeyTime");
    const Value* values = ArrayChild(aRecord, "KeyValueFloat");
    const size_t keys = times ? times->GetArraySize() : 0;
    // A missing array counts as zero keys, so a curve with neither array is a valid empty curve.
    // It also means that both pointers are non-null whenever the loop below runs.
    if ((values ? values->GetArraySize() : 0) != keys)
    {
        Fail("a curve's key times and values differ in number");
    }
    aCurve.myTimes.resize(keys);
    aCurve.myValues.resize(keys);
    for (size_t k = 0; k < keys; ++k)
    {
        aCurve.myTimes[k] = times->GetInteger(k);
        aCurve.myValues[k] = static_cast<float>(values->GetDouble(k));
        if (k > 0 && aCurve.myTimes[k] < aCurve.myTimes[k - 1])
        {
            Fail("a curve's key times go backwards");
        }
    }
    // Every key starts as linear with zeroed data, which is the final state when the file gives no
    // attribute flags.
    aCurve.myFlags.assign(keys, FbxAnimCurve::eInterpolationLinear);
    aCurve.myData.assign(keys, std::array<float, 4>{});
    const Value* flags = ArrayChild(aRecord, "KeyAttrFlags");
    if (flags == nullptr || keys == 0)
    {
        return;
    }
    const Value* data = ArrayChild(aRecord, "KeyAttrDataFloat");
    const Value* counts = ArrayChild(aRecord, "KeyAttrRefCount");
    const size_t attributes = flags->GetArraySize();
    // Each attribute has one flag word, one run length and four floats, so three attributes need
    // 3, 3 and 12 entries. Past this test the reads at a * 4 + d stay in bounds.
    if (counts == nullptr || counts->GetArraySize() != attributes || data == nullptr ||
        data->GetArraySize() != attributes * 4)
    {
        Fail("a curve's key attributes do not match their counts");
    }
    size_t key = 0;
    for (size_t a = 0; a < attributes; ++a)
    {
        const int64_t run = counts->GetInteger(a);
        // Attributes are run-length coded over the keys: with five keys and counts 2 and 3,
        // attribute 0 covers keys 0 and 1 and attribute 1 covers keys 2 to 4. The sign test has to
        // come before the unsigned cast, and the bound keeps key from passing keys, so the
        // subtraction cannot wrap.
        if (run <= 0 || static_cast<uint64_t>(run) > keys - key)
        {
            Fail("a curve's key attribute runs do not cover its keys");
        }
        for (int64_t i = 0; i < run; ++i, ++key)
        {
            aCurve.myFlags[key] = static_cast<int>(flags->GetInteger(a));
            for (size_t d = 0; d < 4; ++d)
            {
                aCurve.myData[key][d] = static_cast<float>(data->GetDouble(a * 4 + d));
            }
        }
    }
    // The loop already rules out runs that are too long; this catches runs that stop early, such
    // as counts 2 and 1 for five keys, which would leave the last two at their defaults.
    if (key != keys)
    {
        Fail("a curve's key attribute runs do not cover its keys");
    }
}

// Maps a curve node's component property to an index into myCurves and myDefaults. The result is
// -1 for any other name, and callers must test for it before indexing.
int ChannelOf(const std::string& aProperty)
{
    if (aProperty == "d|X")
    {
        return 0;
    }
    if (aProperty == "d|Y")
    {
        return 1;
    }
    return aProperty == "d|Z" ? 2 : -1;
}

// The results 0, 1 and 2 index FbxNode::myAnimation, so this order has to match whatever reads
// that array. Other properties give -1 and are not treated as transform animation.
int TransformChannelOf(const std::string& aProperty)
{
    if (aProperty == "Lcl Translation")
    {
        return 0;
    }
    if (aProperty == "Lcl Rotation")
    {
        return 1;
    }
    return aProperty == "Lcl Scaling" ? 2 : -1;
}

FbxTimeSpan ReadSpan(const Record& aTake, std::string_view aName, bool& aFound)
{
    const Record* span = aTake.FindChild(aName);
    // A span with fewer than two values counts as not found, the same as a missing one, and
    // ReadTakes falls back on that. Start and stop may be equal; only a stop before the start
    // fails.
    aFound = span != nullptr && span->myValues.size() >= 2;
    if (!aFound)
    {
        return {};
    }
    const FbxTime start(span->myValues[0].AsInteger());
    const FbxTime stop(span->myValues[1].AsInteger());
    if (stop < start)
    {
        Fail("a take stops before it starts");
    }
    return {start, stop};
}

// Holds the lookup tables that are needed only while a scene is being built. It writes straight
// into the scene it was given, and is meant for a single Run followed by TakeImplicitAttributes.
class Builder
{
public:
    Builder(const FbxFile::Document& aDocument, FbxScene& aScene)
        : myDocument(aDocument), myScene(aScene), myIsBinary(aDocument.myEncoding == FbxFile::Encoding::Binary)
    {
    }

    // The order of steps matters. Templates must be complete before any object is added, since
    // objects point into them. All objects must exist before connections are read, since a
    // connection to an unknown id is dropped. Finish needs every connection in place.
    void Run()
    {
        ReadTemplates();
        ReadGlobalSettings();
        auto root = std::make_unique<FbxNode>(nullptr, "RootNode");
        myScene.myRootNode = root.get();
        // The root is registered under id 0, so connections that name 0 as their destination
        // attach nodes to the scene root.
        Add(std::move(root), 0, ""); // the root has no transform, so no class template either
        if (const Record* objects = myDocument.myRoot.FindChild("Objects"))
        {
            for (const Record& object : objects->myChildren)
            {
                ReadObject(object);
            }
        }
        if (const Record* connections = myDocument.myRoot.FindChild("Connections"))
        {
            for (const Record& connection : connections->myChildren)
            {
                if (connection.myName == "C")
                {
                    Connect(connection);
                }
            }
        }
        Finish();
        ReadTakes();
    }

private:
    // "Name\0\1Class" in binary files, "Class::Name" in ASCII ones.
    std::string NameOf(const std::string& aFullName) const
    {
        if (myIsBinary)
        {
            // The view is built with an explicit length of 2 because the separator begins with a
            // zero byte, which would otherwise end the literal at once. A name without the
            // separator is used whole.
            const size_t at = aFullName.find(std::string_view("\0\1", 2));
            return at == std::string::npos ? aFullName : aFullName.substr(0, at);
        }
        // Only the first "::" splits the text, so "Model::a::b" gives "a::b".
        const size_t at = aFullName.find("::");
        return at == std::string::npos ? aFullName : aFullName.substr(at + 2);
    }

    // Hands the object to the scene and returns a plain pointer, which stays good while myObjects
    // grows because only the owning pointers move. Objects built elsewhere are unknown to myById,
    // so no connection can reach them.
    template <class T> T* Add(std::unique_ptr<T> aObject, int64_t aId, const std::string& aKind)
    {
        T* object = aObject.get();
        if (!myById.emplace(aId, object).second)
        {
            Fail("object id " + std::to_string(aId) + " is used twice");
        }
        const auto found = myTemplateByKind.find(aKind);
        if (found != myTemplateByKind.end())
        {
            // Points into the scene's template vector. Adding a template after this would let the
            // vector reallocate and leave such pointers dangling, hence ReadTemplates runs first.
            object->myTemplate = &myScene.myTemplates[found->second];
        }
        object->myBelongsToScene = true;
        myIds[object] = aId;
        myScene.myObjects.push_back(std::move(aObject));
        return object;
    }

    void ReadTemplates()
    {
        const Record* definitions = myDocument.myRoot.FindChild("Definitions");
        if (definitions == nullptr)
        {
            return;
        }
        for (const Record& type : definitions->myChildren)
        {
            const Record* propertyTemplate = type.FindChild("PropertyTemplate");
            if (type.myName != "ObjectType" || type.myValues.empty() || propertyTemplate == nullptr)
            {
                continue;
            }
            // The size taken before the push is the index the new template will get. A second
            // definition of a kind fails to insert and is not pushed, so the first one wins and
            // the indices stay in step.
            if (myTemplateByKind.emplace(type.myValues[0].AsText(), myScene.myTemplates.size()).second)
            {
                myScene.myTemplates.push_back(ReadProperties70(*propertyTemplate));
            }
        }
    }

    // Without the record the scene's settings stay as they are. With it, each property that is
    // missing or empty takes the fallback given in its call.
    void ReadGlobalSettings()
    {
        FbxGlobalSettings& settings = myScene.GetGlobalSettings();
        const Record* record = myDocument.myRoot.FindChild("GlobalSettings");
        if (record == nullptr)
        {
            return;
        }
        const std::vector<FbxPropertyData> properties = ReadProperties70(*record);
        auto number = [&](std::string_view aName, double aFallback) {
            const FbxPropertyData* property = FindIn(properties, aName);
            return property != nullptr && !property->myValues.empty() ? property->myValues[0].AsDouble() : aFallback;
        };
        auto integer = [&](std::string_view aName, int64_t aFallback) {
            const FbxPropertyData* property = FindIn(properties, aName);
            return property != nullptr && !property->myValues.empty() ? property->myValues[0].AsInteger() : aFallback;
        };
        // The fallbacks give axis 1 up, axis 2 front and axis 0 as the third, all with positive
        // sign.
        const int64_t values[6] = {integer("UpAxis", 1),    integer("UpAxisSign", 1), integer("FrontAxis", 2),
                                   integer("FrontAxisSign", 1), integer("CoordAxis", 0), integer("CoordAxisSign", 1)};
        auto isAxis = [](int64_t aAxis) { return aAxis >= 0 && aAxis <= 2; };
        auto isSign = [](int64_t aSign) { return aSign == 1 || aSign == -1; };
        // The three axes must be a permutation of 0, 1 and 2, each with sign 1 or -1. Up 2, front
        // 1, coord 0 passes, while up 1 with front 1 fails. Testing the 64-bit values first keeps
        // the int casts below from losing anything.
        if (!isAxis(values[0]) || !isAxis(values[2]) || !isAxis(values[4]) || values[0] == values[2] ||
            values[0] == values[4] || values[2] == values[4] || !isSign(values[1]) || !isSign(values[3]) ||
            !isSign(values[5]))
        {
            Fail("the global settings name no valid axis system");
        }
        const int up = static_cast<int>(values[0]);
        const int upSign = static_cast<int>(values[1]);
        const int front = static_cast<int>(values[2]);
        const int frontSign = static_cast<int>(values[3]);
        const int coord = static_cast<int>(values[4]);
        const int coordSign = static_cast<int>(values[5]);
        settings.myAxisSystem = FbxAxisSystem(up, upSign, front, frontSign, coord, coordSign);
        settings.myUnitScaleFactor = number("UnitScaleFactor", 1.0);
        // From a thousandth of a millimetre to ten kilometres a unit.
        if (!(settings.myUnitScaleFactor >= 1e-4 && settings.myUnitScaleFactor <= 1e6))
        {
            Fail("the unit scale factor is not a positive number of centimetres a unit");
        }
        const double mode = number("TimeMode", 0);
        // The range is written as a negated "inside" test so that a NaN, for which every
        // comparison is false, is refused as well. The same form guards the unit scale and the
        // custom frame rate.
        if (!(mode >= 0 && mode < static_cast<double>(FbxTime::eModesCount)))
        {
            Fail("unknown time mode");
        }
        settings.myTimeMode = static_cast<FbxTime::EMode>(static_cast<int>(mode));
        settings.myCustomFrameRate = number("CustomFrameRate", -1.0);
        // The rate matters only in custom mode. Its fallback of -1 makes a custom mode without a
        // rate fail here, while other modes may keep that -1.
        if (settings.myTimeMode == FbxTime::eCustom &&
            !(settings.myCustomFrameRate > 0.0 && settings.myCustomFrameRate <= 100000.0))
        {
            Fail("a custom time mode without a usable frame rate");
        }
    }

    // Chooses the scene class from the record's name and, for some kinds, its sub-type, then reads
    // the properties common to all. Kinds that leave by an early return get no entry in myById, so
    // Connect later ignores links to them.
    void ReadObject(const Record& aRecord)
    {
        if (aRecord.myValues.size() < 2 || !aRecord.myValues[0].IsNumber() || !aRecord.myValues[1].IsText())
        {
            Fail("object record " + aRecord.myName + " without an id and a name");
        }
        const int64_t id = aRecord.myValues[0].AsInteger();
        // Id 0 belongs to the root, and connections use it to mean the scene itself.
        if (id == 0)
        {
            Fail("an object uses the root's id 0");
        }
        const std::string name = NameOf(aRecord.myValues[1].AsText());
        const std::string subType = aRecord.myValues.size() > 2 ? aRecord.myValues[2].AsText() : std::string();
        const std::string& kind = aRecord.myName;
        FbxObject* object = nullptr;
        if (kind == "Model")
        {
            FbxNode* node = Add(std::make_unique<FbxNode>(nullptr, name.c_str()), id, kind);
            node->myScene = &myScene;
            // Kept for Finish: a model that ends up without a connected attribute gets one made
            // from this sub-type.
            myModelTypes[node] = subType;
            object = node;
        }
        else if (kind == "NodeAttribute")
        {
            object = AddAttribute(subType, name, id, kind);
        }
        else if (kind == "Geometry" && subType == "Mesh")
        {
            FbxMesh* mesh = Add(std::make_unique<FbxMesh>(nullptr, name.c_str()), id, kind);
            mesh->myScene = &myScene;
            ReadMesh(aRecord, *mesh);
            object = mesh;
        }
        else if (kind == "Material")
        {
            object = Add(std::make_unique<FbxSurfaceMaterial>(nullptr, name.c_str()), id, kind);
        }
        else if (kind == "Texture")
        {
            FbxFileTexture* texture = Add(std::make_unique<FbxFileTexture>(nullptr, name.c_str()), id, kind);
            texture->myFileName = TextChild(aRecord, "FileName");
            texture->myRelativeFileName = TextChild(aRecord, "RelativeFilename");
            object = texture;
        }
        else if (kind == "LayeredTexture")
        {
            object = Add(std::make_unique<FbxLayeredTexture>(nullptr, name.c_str()), id, kind);
        }
        else if (kind == "Deformer" && subType == "Skin")
        {
            object = Add(std::make_unique<FbxSkin>(nullptr, name.c_str()), id, kind);
        }
        else if (kind == "Deformer" && subType == "Cluster")
        {
            object = AddCluster(aRecord, name, id, kind);
        }
        else if (kind == "Deformer")
        {
            object = Add(std::make_unique<FbxDeformer>(nullptr, name.c_str()), id, kind);
        }
        else if (kind == "Pose")
        {
            // A pose becomes no scene object. Its matrices only go into myBindPose, keyed by node
            // id, so it may come before the models it names.
            ReadPose(aRecord, subType);
            return;
        }
        else if (kind == "AnimationStack")
        {
            FbxAnimStack* stack = Add(std::make_unique<FbxAnimStack>(nullptr, name.c_str()), id, kind);
            myScene.myStacks.push_back(stack);
            object = stack;
        }
        else if (kind == "AnimationLayer")
        {
            object = Add(std::make_unique<FbxAnimLayer>(nullptr, name.c_str()), id, kind);
        }
        else if (kind == "AnimationCurveNode")
        {
            FbxAnimCurveNode* curveNode = Add(std::make_unique<FbxAnimCurveNode>(nullptr, name.c_str()), id, kind);
            myScene.myCurveNodes.push_back(curveNode);
            object = curveNode;
        }
        else if (kind == "AnimationCurve")
        {
            FbxAnimCurve* curve = Add(std::make_unique<FbxAnimCurve>(nullptr, name.c_str()), id, kind);
            ReadCurve(aRecord, *curve);
            object = curve;
        }
        else
        {
            return; // videos, cameras, lights and the like: nothing of ours reads them
        }
        object->myProperties = ReadProperties70(aRecord);
        // Default values are copied out of the property list per channel, with a flag beside each
        // so that a stored 0 can be told from a value not given.
        if (auto* curveNode = FbxCast<FbxAnimCurveNode>(object))
        {
            for (int channel = 0; channel < 3; ++channel)
            {
                const char* names[3] = {"d|X", "d|Y", "d|Z"};
                if (const FbxPropertyData* value = FindIn(object->myProperties, names[channel]);
                    value != nullptr && !value->myValues.empty())
                {
                    curveNode->myHasDefault[channel] = true;
                    curveNode->myDefaults[channel] = value->myValues[0].AsDouble();
                }
            }
        }
        // Tested only when the stack names a stop itself; a missing start then counts as 0. Equal
        // start and stop are allowed.
        if (FbxCast<FbxAnimStack>(object) != nullptr && object->FindPropertyData("LocalStop") != nullptr &&
            object->GetPropertyInteger("LocalStop", 0) < object->GetPropertyInteger("LocalStart", 0))
        {
            Fail("an animation stack stops before it starts");
        }
    }

    FbxNodeAttribute* AddAttribute(const std::string& aSubType, const std::string& aName, int64_t aId,
                                   const std::string& aKind)
    {
        if (aSubType == "Null")
        {
            return Add(std::make_unique<FbxNull>(nullptr, aName.c_str()), aId, aKind);
        }
        if (IsSkeletonType(aSubType))
        {
            return Add(std::make_unique<FbxSkeleton>(nullptr, aName.c_str()), aId, aKind);
        }
        if (aSubType == "LodGroup")
        {
            return Add(std::make_unique<FbxLODGroup>(nullptr, aName.c_str()), aId, aKind);
        }
        // Other sub-types still get a plain attribute. It occupies the node's attribute slot when
        // connected, so Finish makes no implicit one for that node.
        return Add(std::make_unique<FbxNodeAttribute>(nullptr, aName.c_str()), aId, aKind);
    }

    static bool IsSkeletonType(const std::string& aType)
    {
        return aType == "LimbNode" || aType == "Limb" || aType == "Root" || aType == "Skeleton";
    }

    // Indices and weights are parallel lists, entry i of one belonging to entry i of the other,
    // and both may be empty. Negative indices are refused here, but the upper bound has to wait
    // for CheckClusters, because the mesh is known only through connections.
    FbxCluster* AddCluster(const Record& aRecord, const std::string& aName, int64_t aId, const std::string& aKind)
    {
        FbxCluster* cluster = Add(std::make_unique<FbxCluster>(nullptr, aName.c_str()), aId, aKind);
        cluster->myScene = &myScene;
        ReadIndices(aRecord, "Indexes", cluster->myIndices);
        if (const Value* weights = ArrayChild(aRecord, "Weights"))
        {
            cluster->myWeights.resize(weights->GetArraySize());
            for (size_t i = 0; i < cluster->myWeights.size(); ++i)
            {
                cluster->myWeights[i] = weights->GetDouble(i);
            }
        }
        if (cluster->myWeights.size() != cluster->myIndices.size())
        {
            Fail("cluster " + aName + " has " + std::to_string(cluster->myIndices.size()) + " indices but " +
                 std::to_string(cluster->myWeights.size()) + " weights");
        }
        for (const int index : cluster->myIndices)
        {
            if (index < 0)
            {
                Fail("cluster " + aName + " names a negative control point");
            }
        }
        ReadMatrix(aRecord, "Transform", cluster->myTransform);
        // The flag records whether the file gave the link's matrix; Finish looks in the bind pose
        // only when it did not.
        cluster->myHasTransformLink = ReadMatrix(aRecord, "TransformLink", cluster->myTransformLink);
        return cluster;
    }

    // The type may stand in the object's sub-type or in a Type child, and either is enough.
    // Entries without a node id or a matrix are passed over without an error.
    void ReadPose(const Record& aRecord, const std::string& aSubType)
    {
        if (aSubType != "BindPose" && TextChild(aRecord, "Type") != "BindPose")
        {
            return;
        }
        for (const Record& poseNode : aRecord.myChildren)
        {
            const Record* node = poseNode.FindChild("Node");
            if (poseNode.myName != "PoseNode" || node == nullptr || node->myValues.empty())
            {
                continue;
            }
            FbxAMatrix matrix;
            if (ReadMatrix(poseNode, "Matrix", matrix))
            {
                myBindPose.emplace(node->myValues[0].AsInteger(), matrix); // the first pose of a node wins
            }
        }
    }

    // Value 1 is the source and value 2 the destination, and the source is attached to the
    // destination. "OP" links go to a named property and every other type links whole objects.
    // Where a slot holds one object, the first connection in the file takes it and later ones do
    // not replace it.
    void Connect(const Record& aRecord)
    {
        if (aRecord.myValues.size() < 3)
        {
            Fail("a connection without its two ends");
        }
        const std::string& type = aRecord.myValues[0].AsText();
        const auto source = myById.find(aRecord.myValues[1].AsInteger());
        const auto destination = myById.find(aRecord.myValues[2].AsInteger());
        // Links of an object to itself are dropped here too, so a node can never become its own
        // parent directly; longer loops are left to CheckHierarchy.
        if (source == myById.end() || destination == myById.end() || source->second == destination->second)
        {
            return; // an end we do not read
        }
        FbxObject* from = source->second;
        FbxObject* to = destination->second;
        if (type == "OP")
        {
            const std::string property = aRecord.myValues.size() > 3 ? aRecord.myValues[3].AsText() : std::string();
            to->myPropertySources.push_back({from, property});
            from->myDestinations.push_back(to);
            auto* curveNode = FbxCast<FbxAnimCurveNode>(from);
            auto* node = FbxCast<FbxNode>(to);
            if (curveNode != nullptr && node != nullptr && TransformChannelOf(property) >= 0)
            {
                // Only noted for now. Whether this curve node belongs to the evaluated layer
                // depends on connections that may come later in the file, so Finish decides.
                myAnimatedProperties.push_back({node, curveNode, TransformChannelOf(property)});
            }
            auto* curve = FbxCast<FbxAnimCurve>(from);
            auto* owner = FbxCast<FbxAnimCurveNode>(to);
            const int channel = ChannelOf(property);
            if (curve != nullptr && owner != nullptr && channel >= 0 && owner->myCurves[channel] == nullptr)
            {
                owner->myCurves[channel] = curve;
            }
            return;
        }
        // The general lists are filled for every object link, whatever the typed handling below
        // does with it. A second parent link, for example, still shows up here though the node
        // keeps its first parent.
        to->mySources.push_back(from);
        from->myDestinations.push_back(to);
        auto* node = FbxCast<FbxNode>(to);
        if (node != nullptr)
        {
            if (auto* child = FbxCast<FbxNode>(from))
            {
                // The first parent wins, and child lists follow file order. Setting both sides
                // together keeps myParent and myChildren consistent, and excluding the root means
                // that nothing can be put above it.
                if (child->myParent == nullptr && child != myScene.myRootNode)
                {
                    child->myParent = node;
                    node->myChildren.push_back(child);
                }
            }
            else if (auto* attribute = FbxCast<FbxNodeAttribute>(from))
            {
                // The two directions are set independently: an attribute shared by several nodes
                // is reached from each of them but points back only to the first.
                if (node->myAttribute == nullptr)
                {
                    node->myAttribute = attribute;
                }
                if (attribute->myNode == nullptr)
                {
                    attribute->myNode = node;
                }
            }
            else if (auto* material = FbxCast<FbxSurfaceMaterial>(from))
            {
                // Materials are appended in connection order with no test for duplicates, so their
                // position in this list depends on the file's order and must not be sorted or
                // compacted.
                node->myMaterials.push_back(material);
            }
        }
        else if (auto* geometry = FbxCast<FbxGeometry>(to); geometry != nullptr && FbxCast<FbxDeformer>(from))
        {
            geometry->myDeformers.push_back(static_cast<FbxDeformer*>(from));
        }
        else if (auto* skin = FbxCast<FbxSkin>(to); skin != nullptr && FbxCast<FbxCluster>(from))
        {
            skin->myClusters.push_back(static_cast<FbxCluster*>(from));
        }
        else if (auto* cluster = FbxCast<FbxCluster>(to); cluster != nullptr && FbxCast<FbxNode>(from))
        {
            if (cluster->myLink == nullptr)
            {
                cluster->myLink = static_cast<FbxNode*>(from);
            }
        }
    }

    // Resolves what needs the whole graph. It walks myObjects twice: first to gather nodes and
    // materials and fill empty attribute slots, then, once the hierarchy is known to be sound, to
    // check meshes and complete clusters.
    void Finish()
    {
        for (const auto& owned : myScene.myObjects)
        {
            FbxObject* object = owned.get();
            if (auto* node = FbxCast<FbxNode>(object); node != nullptr && node != myScene.myRootNode)
            {
                myScene.myNodes.push_back(node);
                if (node->myAttribute == nullptr)
                {
                    // Has to wait until all connections are read; earlier, an attribute connected
                    // later would find its slot already taken.
                    AddImplicitAttribute(*node);
                }
            }
            else if (auto* material = FbxCast<FbxSurfaceMaterial>(object))
            {
                myScene.mySceneMaterials.push_back(material);
            }
        }
        CheckHierarchy();
        for (const auto& owned : myScene.myObjects)
        {
            if (auto* mesh = FbxCast<FbxMesh>(owned.get()))
            {
                CheckClusters(*mesh);
            }
            else if (auto* cluster = FbxCast<FbxCluster>(owned.get()))
            {
                // Without its own bind matrix the link's matrix in the bind pose stands in.
                if (!cluster->myHasTransformLink && cluster->myLink != nullptr)
                {
                    // The link was found through myById, so Add has given it an entry in myIds. If
                    // no pose names the node, the cluster keeps the transform link it already had.
                    const auto pose = myBindPose.find(myIds[cluster->myLink]);
                    if (pose != myBindPose.end())
                    {
                        cluster->myTransformLink = pose->second;
                    }
                }
            }
        }
        // Only the first stack's first layer animates.
        if (!myScene.myStacks.empty())
        {
            myScene.myEvaluationLayer =
                FbxCast<FbxAnimLayer>(myScene.myStacks[0]->GetSrcObject(FbxCriteria::ObjectType(FbxAnimLayer::ClassId)));
        }
        for (const AnimatedProperty& animated : myAnimatedProperties)
        {
            // The first suitable curve node for a channel stays. Without an evaluation layer
            // nothing is assigned, and the nodes keep their static transforms.
            if (animated.myNode->myAnimation[animated.myChannel] != nullptr || myScene.myEvaluationLayer == nullptr)
            {
                continue;
            }
            // A curve node counts only if one of its connections leads to the evaluation layer, so
            // animation belonging to other layers or stacks is left out.
            for (FbxObject* destination : animated.myCurveNode->myDestinations)
            {
                if (destination == myScene.myEvaluationLayer)
                {
                    animated.myNode->myAnimation[animated.myChannel] = animated.myCurveNode;
                    break;
                }
            }
        }
    }

    // Gives a node the attribute that its model sub-type implies: Null, one of the skeleton types,
    // or LodGroup. Any other sub-type leaves the node without an attribute.
    void AddImplicitAttribute(FbxNode& aNode)
    {
        const std::string& type = myModelTypes[&aNode];
        std::unique_ptr<FbxNodeAttribute> attribute;
        if (type == "Null")
        {
            attribute = std::make_unique<FbxNull>(nullptr, aNode.GetName());
        }
        else if (IsSkeletonType(type))
        {
            attribute = std::make_unique<FbxSkeleton>(nullptr, aNode.GetName());
        }
        else if (type == "LodGroup")
        {
            attribute = std::make_unique<FbxLODGroup>(nullptr, aNode.GetName());
        }
        else
        {
            return;
        }
        attribute->myBelongsToScene = true;
        attribute->myNode = &aNode;
        aNode.myAttribute = attribute.get();
        // Held apart instead of added to myObjects, because Finish is iterating over that vector
        // and growing it would invalidate the loop.
        myImplicit.push_back(std::move(attribute));
    }

    // Walks from each node to the top of its chain. Code that recurses through children or climbs
    // through parents can then count on an end and on a bounded depth.
    void CheckHierarchy()
    {
        const size_t count = myScene.myNodes.size();
        for (FbxNode* node : myScene.myNodes)
        {
            size_t depth = 0;
            for (FbxNode* parent = node->myParent; parent != nullptr; parent = parent->myParent)
            {
                // A chain without a cycle meets at most the other count - 1 nodes plus the root,
                // so its depth never exceeds count. With three nodes in a row under the root the
                // deepest reaches 3; a fourth step proves that a node was met again.
                if (++depth > count)
                {
                    Fail("the node hierarchy has a cycle");
                }
            }
            if (depth > static_cast<size_t>(FBX_MAX_NODE_DEPTH))
            {
                Fail("the node hierarchy is deeper than " + std::to_string(FBX_MAX_NODE_DEPTH));
            }
        }
    }

    static void CheckClusters(const FbxMesh& aMesh)
    {
        const int points = aMesh.GetControlPointsCount();
        for (const FbxDeformer* deformer : aMesh.myDeformers)
        {
            const auto* skin = dynamic_cast<const FbxSkin*>(deformer);
            if (skin == nullptr)
            {
                continue;
            }
            for (const FbxCluster* cluster : skin->myClusters)
            {
                for (const int index : cluster->myIndices)
                {
                    // Completes the test begun in AddCluster: in a mesh of 8 points index 7 passes
                    // and 8 fails. Clusters not attached to a mesh through a skin are not reached
                    // by this.
                    if (index >= points)
                    {
                        Fail(std::string("cluster ") + cluster->GetName() + " names control point " +
                             std::to_string(index) + " of " + std::to_string(points));
                    }
                }
            }
        }
    }

    void ReadTakes()
    {
        const Record* takes = myDocument.myRoot.FindChild("Takes");
        if (takes == nullptr)
        {
            return;
        }
        for (const Record& take : takes->myChildren)
        {
            if (take.myName != "Take" || take.myValues.empty())
            {
                continue;
            }
            FbxTakeInfo info;
            info.mName = take.myValues[0].AsText();
            bool hasLocal = false;
            bool hasReference = false;
            info.mLocalTimeSpan = ReadSpan(take, "LocalTime", hasLocal);
            info.mReferenceTimeSpan = ReadSpan(take, "ReferenceTime", hasReference);
            // A take without a usable local span uses its reference span, and if that is missing
            // too both stay at their default.
            if (!hasLocal)
            {
                info.mLocalTimeSpan = info.mReferenceTimeSpan;
            }
            myScene.myFileTakes.push_back(std::move(info));
        }
    }

    // A curve node connected to one of a node's three transform properties, kept until the
    // evaluation layer is known.
    struct AnimatedProperty
    {
        FbxNode* myNode;
        FbxAnimCurveNode* myCurveNode;
        int myChannel;
    };

    const FbxFile::Document& myDocument;
    FbxScene& myScene;
    bool myIsBinary;
    // Ids to objects, for resolving connections. Objects are owned by the scene, so none of these
    // maps may be used once the scene is cleared.
    std::unordered_map<int64_t, FbxObject*> myById;
    // The reverse of myById, needed because poses name nodes by id while a cluster holds its link
    // as a pointer.
    std::unordered_map<const FbxObject*, int64_t> myIds;
    std::unordered_map<const FbxNode*, std::string> myModelTypes;
    std::unordered_map<int64_t, FbxAMatrix> myBindPose;
    // Object kind to index in the scene's template vector; an index stays right while that vector
    // is still growing, where a pointer would not.
    std::unordered_map<std::string, size_t> myTemplateByKind;
    std::vector<AnimatedProperty> myAnimatedProperties;
    std::vector<std::unique_ptr<FbxNodeAttribute>> myImplicit;

public:
    // Attributes made for nodes that name their kind without one; the scene takes them over.
    std::vector<std::unique_ptr<FbxNodeAttribute>> TakeImplicitAttributes() { return std::move(myImplicit); }
};
} // namespace

void FbxSceneReader::ReadFromMemory(const uint8_t* aData, size_t aSize, FbxScene& aScene)
{
    // The Builder holds the document by reference, so the parsed tree has to live until Read
    // returns, as this local does.
    const FbxFile::Document document = FbxFile::Parse(aData, aSize);
    FbxSceneReader(document, aScene).Read();
}

// Clearing comes first because the Builder appends to the scene's lists and would otherwise mix
// the new objects with old ones.
void FbxSceneReader::Read()
{
    myScene.Clear();
    Builder builder(myDocument, myScene);
    builder.Run();
    // Nodes already point at these attributes, so the scene must take ownership before the Builder
    // goes away. Moving the owning pointers leaves the attributes where they are. They end up
    // after all objects from the file.
    for (auto& attribute : builder.TakeImplicitAttributes())
    {
        myScene.myObjects.push_back(std::move(attribute));
    }
}
