// The record tree of a scene description; see FbxSceneBuilder.h.
#include "fbxgen/FbxSceneBuilder.h"

#include "fbxgen/FbxWriter.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace FbxGen
{
namespace
{
using FbxFile::Record;
using FbxFile::Value;

// Turns a scene description into the tree of FBX records that a writer then serialises. Builder
// walks the scene in a fixed order, giving each object a fresh id, appending its record to Objects
// and its links to Connections. Nodes go first, because materials, skins, the bind pose and
// animation refer to them by name and need the ids recorded on that pass. A reference to a name
// that does not exist throws std::invalid_argument, so no partial tree is returned. BuildRecords
// is the way in, and FrameTicks converts frames to the time unit used by curves.
constexpr int64_t TICKS_PER_SECOND = 46186158000;

// Binary FBX stores an object's name and class in one string, split by the bytes 0 and 1. "Hips"
// with class "Model" becomes 4 + 2 + 5 = 11 bytes.
std::string ObjectName(const std::string& aName, const std::string& aClass)
{
    // The explicit length 2 is needed: built from the literal alone, the string would stop at the
    // zero byte and lose the separator.
    return aName + std::string("\0\1", 2) + aClass;
}

// A property is a "P" record with four leading strings (name, type, label, flags) followed by its
// values, so a single number gives five values and a vector seven. The flag "A" marks the property
// as animatable.
Record Property(const std::string& aName, const std::string& aType, const std::string& aLabel,
                const std::string& aFlags, std::vector<Value> aValues)
{
    std::vector<Value> values = {Text(aName), Text(aType), Text(aLabel), Text(aFlags)};
    values.insert(values.end(), aValues.begin(), aValues.end());
    return MakeRecord("P", std::move(values));
}

Record VectorProperty(const std::string& aName, const std::string& aType, const Vec3& aValue,
                      const std::string& aFlags = "")
{
    // Only the "Vector3D" type carries a label. Types such as "Lcl Translation" or "Color" get an
    // empty one.
    const std::string label = aType == "Vector3D" ? "Vector" : "";
    return Property(aName, aType, label, aFlags, {Double(aValue.x), Double(aValue.y), Double(aValue.z)});
}

Record IntProperty(const std::string& aName, const std::string& aType, int aValue)
{
    return Property(aName, aType, "", "", {Int32(aValue)});
}

// Times need 64 bits, as a single second is already 46186158000 ticks, far beyond the range of an
// int32.
Record TimeProperty(const std::string& aName, int64_t aTicks)
{
    return Property(aName, "KTime", "Time", "", {Int64(aTicks)});
}

// The sixteen numbers go out as one array in the order they are held, so the caller's matrix
// layout is the file's layout.
Record Matrix(const std::string& aName, const Matrix16& aMatrix)
{
    return MakeRecord(aName, {DoubleArray(std::vector<double>(aMatrix.begin(), aMatrix.end()))});
}

// Serves one Build call: the id counter and the name maps are filled on the way and never cleared.
// It keeps a reference to the scene, which must outlive it.
class Builder
{
public:
    Builder(const Scene& aScene, uint32_t aVersion) : myScene(aScene), myVersion(aVersion) {}

    Record Build()
    {
        Record root;
        root.myChildren.push_back(Header());
        root.myChildren.push_back(GlobalSettings());
        if (!myScene.myTemplates.empty())
        {
            root.myChildren.push_back(Definitions());
        }
        Record objects = MakeRecord("Objects");
        Record connections = MakeRecord("Connections");
        // The Write methods append through these pointers into the two local records. Those
        // records must therefore stay in place until the last Write call has returned, and only
        // then are they moved into the root.
        myObjects = &objects.myChildren;
        myConnections = &connections.myChildren;
        // WriteNodes fills myNodeIds and myGeometryIds, which the four calls after it read.
        // WriteSkins would find no geometry if it ran earlier.
        WriteNodes();
        WriteMaterials();
        WriteSkins();
        WriteBindPose();
        WriteAnimation();
        root.myChildren.push_back(std::move(objects));
        root.myChildren.push_back(std::move(connections));
        if (!myScene.myTakes.empty())
        {
            root.myChildren.push_back(Takes());
        }
        return root;
    }

private:
    int64_t NextId() { return ++myNextId; }

    // "OO" links object to object, the source being the child and the destination its owner:
    // geometry to model, model to parent model, layer to stack.
    void ConnectObjects(int64_t aSource, int64_t aDestination)
    {
        myConnections->push_back(MakeRecord("C", {Text("OO"), Int64(aSource), Int64(aDestination)}));
    }

    // "OP" links an object to one named property of another, such as a texture to a material's
    // "DiffuseColor" or a curve to "d|X" of its curve node.
    void ConnectProperty(int64_t aSource, int64_t aDestination, const std::string& aProperty)
    {
        myConnections->push_back(
            MakeRecord("C", {Text("OP"), Int64(aSource), Int64(aDestination), Text(aProperty)}));
    }

    // Works only once the first loop of WriteNodes has run. It throws for an unknown name instead
    // of returning 0, since 0 is the scene root and the object would silently be attached there.
    int64_t NodeId(const std::string& aName) const
    {
        const auto found = myNodeIds.find(aName);
        if (found == myNodeIds.end())
        {
            throw std::invalid_argument("no node named " + aName);
        }
        return found->second;
    }

    Record Header() const
    {
        // The time stamp is constant and no clock is read, so the same scene and version give the
        // same tree on each run.
        Record timeStamp = MakeRecord("CreationTimeStamp", {},
                                      {MakeRecord("Version", {Int32(1000)}), MakeRecord("Year", {Int32(2020)}),
                                       MakeRecord("Month", {Int32(1)}), MakeRecord("Day", {Int32(1)}),
                                       MakeRecord("Hour", {Int32(0)}), MakeRecord("Minute", {Int32(0)}),
                                       MakeRecord("Second", {Int32(0)}), MakeRecord("Millisecond", {Int32(0)})});
        return MakeRecord("FBXHeaderExtension", {},
                          {MakeRecord("FBXHeaderVersion", {Int32(1003)}),
                           MakeRecord("FBXVersion", {Int32(static_cast<int32_t>(myVersion))}), std::move(timeStamp),
                           MakeRecord("Creator", {Text("fbxgen")})});
    }

    Record GlobalSettings() const
    {
        Record properties = MakeRecord(
            "Properties70", {},
            {IntProperty("UpAxis", "int", myScene.myUpAxis), IntProperty("UpAxisSign", "int", myScene.myUpSign),
             IntProperty("FrontAxis", "int", myScene.myFrontAxis),
             IntProperty("FrontAxisSign", "int", myScene.myFrontSign),
             IntProperty("CoordAxis", "int", myScene.myCoordAxis),
             IntProperty("CoordAxisSign", "int", myScene.myCoordSign),
             Property("UnitScaleFactor", "double", "Number", "", {Double(myScene.myUnitScaleFactor)}),
             IntProperty("TimeMode", "enum", myScene.myTimeMode),
             Property("CustomFrameRate", "double", "Number", "", {Double(myScene.myCustomFrameRate)})});
        return MakeRecord("GlobalSettings", {}, {MakeRecord("Version", {Int32(1000)}), std::move(properties)});
    }

    // A template holds default property values for a class of objects. Readers fall back on them
    // for properties that an object's own Properties70 leaves out, which Model does for optional
    // values that are not set.
    Record Definitions() const
    {
        Record definitions = MakeRecord("Definitions", {}, {MakeRecord("Version", {Int32(100)})});
        for (const TemplateDesc& description : myScene.myTemplates)
        {
            Record properties = MakeRecord("Properties70");
            for (const TemplateProperty& property : description.myProperties)
            {
                std::vector<Value> values;
                for (const double value : property.myValues)
                {
                    values.push_back(Double(value));
                }
                properties.myChildren.push_back(Property(property.myName, property.myType, "", "", values));
            }
            definitions.myChildren.push_back(
                MakeRecord("ObjectType", {Text(description.myKind)},
                           {MakeRecord("Count", {Int32(1)}),
                            MakeRecord("PropertyTemplate", {Text(description.myClass)}, {std::move(properties)})}));
        }
        return definitions;
    }

    // Builds one layer element, with aIndex as the number that Layer records use to refer to it.
    // Passing aHasData as false is meant for materials, which have no values of their own, only
    // indices.
    static Record Element(const std::string& aKind, int aIndex, const LayerElement& aElement, const char* aData,
                          const char* aIndexName, bool aHasData)
    {
        Record record = MakeRecord(aKind, {Int32(aIndex)},
                                   {MakeRecord("Version", {Int32(101)}), MakeRecord("Name", {Text(aElement.myName)}),
                                    MakeRecord("MappingInformationType", {Text(aElement.myMapping)}),
                                    MakeRecord("ReferenceInformationType", {Text(aElement.myReference)})});
        if (aHasData)
        {
            record.myChildren.push_back(MakeRecord(aData, {DoubleArray(aElement.myValues)}));
        }
        // Directly referenced data needs no index array, so an empty one is left out. Without data
        // the indices are the whole content and are written even when empty.
        if (!aElement.myIndices.empty() || !aHasData)
        {
            record.myChildren.push_back(MakeRecord(aIndexName, {Int32Array(aElement.myIndices)}));
        }
        return record;
    }

    Record Geometry(const MeshDesc& aMesh, int64_t aId, const std::string& aName) const
    {
        std::vector<int> polygonVertices;
        for (const std::vector<int>& polygon : aMesh.myPolygons)
        {
            for (size_t i = 0; i < polygon.size(); ++i)
            {
                // The last index of a polygon is stored as its bitwise complement, and the
                // negative number marks the end. Polygons {0,1,2} and {2,1,3} become 0, 1, -3, 2,
                // 1, -4. The complement is used instead of a minus sign because index 0 could not
                // be negated.
                polygonVertices.push_back(i + 1 == polygon.size() ? ~polygon[i] : polygon[i]);
            }
        }
        Record geometry =
            MakeRecord("Geometry", {Int64(aId), Text(ObjectName(aName, "Geometry")), Text("Mesh")},
                       {MakeRecord("GeometryVersion", {Int32(124)}), MakeRecord("Vertices", {DoubleArray(aMesh.myPoints)}),
                        MakeRecord("PolygonVertexIndex", {Int32Array(polygonVertices)})});
        struct Kind
        {
            const std::vector<LayerElement>* myElements;
            const char* myRecord;
            const char* myData;
            const char* myIndex;
        };
        // Pairs each element list with its record names, so that the elements and the layers below
        // are written by the same loops. Materials stay out of the table because a mesh has at
        // most one such element and it carries no data array.
        const Kind kinds[] = {{&aMesh.myNormals, "LayerElementNormal", "Normals", "NormalsIndex"},
                              {&aMesh.myTangents, "LayerElementTangent", "Tangents", "TangentsIndex"},
                              {&aMesh.myBinormals, "LayerElementBinormal", "Binormals", "BinormalsIndex"},
                              {&aMesh.myUVs, "LayerElementUV", "UV", "UVIndex"},
                              {&aMesh.myColors, "LayerElementColor", "Colors", "ColorIndex"}};
        size_t layers = 0;
        for (const Kind& kind : kinds)
        {
            for (size_t i = 0; i < kind.myElements->size(); ++i)
            {
                geometry.myChildren.push_back(
                    Element(kind.myRecord, static_cast<int>(i), (*kind.myElements)[i], kind.myData, kind.myIndex, true));
            }
            // There are as many layers as the longest list has entries. One normal set and two UV
            // sets give two layers: layer 0 refers to both normals and UVs, layer 1 only to the
            // second UV set.
            layers = std::max(layers, kind.myElements->size());
        }
        if (aMesh.myMaterials)
        {
            geometry.myChildren.push_back(Element("LayerElementMaterial", 0, *aMesh.myMaterials, "", "Materials", false));
            // A mesh with materials but no other elements still needs layer 0 to refer to them.
            layers = std::max<size_t>(layers, 1);
        }
        // The elements themselves are already in the geometry at this point. Only the Layer
        // records that refer to them are skipped.
        if (!aMesh.myWriteLayers)
        {
            return geometry;
        }
        for (size_t layer = 0; layer < layers; ++layer)
        {
            Record record = MakeRecord("Layer", {Int32(static_cast<int>(layer))}, {MakeRecord("Version", {Int32(100)})});
            for (const Kind& kind : kinds)
            {
                // A kind with fewer elements than there are layers is simply absent from the later
                // ones, which also keeps TypedIndex within the elements written above.
                if (layer < kind.myElements->size())
                {
                    record.myChildren.push_back(MakeRecord(
                        "LayerElement", {}, {MakeRecord("Type", {Text(kind.myRecord)}),
                                             MakeRecord("TypedIndex", {Int32(static_cast<int>(layer))})}));
                }
            }
            if (layer == 0 && aMesh.myMaterials)
            {
                record.myChildren.push_back(MakeRecord(
                    "LayerElement", {}, {MakeRecord("Type", {Text("LayerElementMaterial")}),
                                         MakeRecord("TypedIndex", {Int32(0)})}));
            }
            geometry.myChildren.push_back(std::move(record));
        }
        return geometry;
    }

    // Optional values that are not set produce no property at all, which lets a reader apply its
    // template or default value. An explicit zero is written, so the two cases stay distinct in
    // the file.
    Record Model(const NodeDesc& aNode, int64_t aId) const
    {
        Record properties = MakeRecord("Properties70");
        auto add = [&](Record aProperty) { properties.myChildren.push_back(std::move(aProperty)); };
        if (aNode.myRotationOrder)
        {
            add(IntProperty("RotationOrder", "enum", *aNode.myRotationOrder));
        }
        if (aNode.myRotationActive)
        {
            add(IntProperty("RotationActive", "bool", *aNode.myRotationActive ? 1 : 0));
        }
        if (aNode.myInheritType)
        {
            add(IntProperty("InheritType", "enum", *aNode.myInheritType));
        }
        // The table points at the optionals to avoid copying them. In the loop, *value is the
        // optional being tested and **value the vector inside it.
        const std::pair<const char*, const std::optional<Vec3>*> vectors[] = {
            {"RotationOffset", &aNode.myRotationOffset},
            {"RotationPivot", &aNode.myRotationPivot},
            {"ScalingOffset", &aNode.myScalingOffset},
            {"ScalingPivot", &aNode.myScalingPivot},
            {"PreRotation", &aNode.myPreRotation},
            {"PostRotation", &aNode.myPostRotation},
            {"GeometricTranslation", &aNode.myGeometricTranslation},
            {"GeometricRotation", &aNode.myGeometricRotation},
            {"GeometricScaling", &aNode.myGeometricScaling}};
        for (const auto& [name, value] : vectors)
        {
            if (*value)
            {
                add(VectorProperty(name, "Vector3D", **value));
            }
        }
        // The local transform has plain fields with no unset state, so this flag decides for all
        // three together.
        if (aNode.myWriteTransform)
        {
            add(VectorProperty("Lcl Translation", "Lcl Translation", aNode.myTranslation, "A"));
            add(VectorProperty("Lcl Rotation", "Lcl Rotation", aNode.myRotation, "A"));
            add(VectorProperty("Lcl Scaling", "Lcl Scaling", aNode.myScaling, "A"));
        }
        return MakeRecord("Model", {Int64(aId), Text(ObjectName(aNode.myName, "Model")), Text(aNode.myType)},
                          {MakeRecord("Version", {Int32(232)}), std::move(properties),
                           MakeRecord("Shading", {Bool(true)}), MakeRecord("Culling", {Text("CullingOff")})});
    }

    void WriteNodes()
    {
        for (const NodeDesc& node : myScene.myNodes)
        {
            // All ids are handed out before any record is written, so a node may name a parent
            // that comes later in the list. Names must be unique because they are the only key by
            // which parents, clusters, poses and curves find a node; emplace reports a duplicate
            // by returning false.
            if (!myNodeIds.emplace(node.myName, NextId()).second)
            {
                throw std::invalid_argument("two nodes named " + node.myName);
            }
        }
        for (const NodeDesc& node : myScene.myNodes)
        {
            const int64_t id = myNodeIds[node.myName];
            if (node.myType == "Mesh")
            {
                // The sign is tested before the cast, as -1 turned into size_t would be a huge
                // number. This also catches a node of type "Mesh" that was given no mesh index.
                if (node.myMesh < 0 || static_cast<size_t>(node.myMesh) >= myScene.myMeshes.size())
                {
                    throw std::invalid_argument("node " + node.myName + " names no mesh");
                }
                const int64_t geometryId = NextId();
                // Each mesh node gets its own Geometry record, even when two nodes share a mesh
                // description. The map then keeps the id of the last one, and that is the geometry
                // a skin on this mesh is connected to.
                myGeometryIds[node.myMesh] = geometryId;
                myObjects->push_back(Geometry(myScene.myMeshes[node.myMesh], geometryId, node.myName));
                ConnectObjects(geometryId, id);
            }
            else if (node.myWriteAttribute)
            {
                const int64_t attributeId = NextId();
                Record attribute = MakeRecord(
                    "NodeAttribute", {Int64(attributeId), Text(ObjectName(node.myName, "NodeAttribute")), Text(node.myType)});
                if (node.myType == "LodGroup")
                {
                    Record properties = MakeRecord("Properties70");
                    for (size_t i = 0; i < node.myLodThresholds.size(); ++i)
                    {
                        // Thresholds are numbered from zero in list order: two values give
                        // "Thresholds|Level0" and "Thresholds|Level1".
                        properties.myChildren.push_back(Property("Thresholds|Level" + std::to_string(i), "Distance",
                                                                 "", "", {Double(node.myLodThresholds[i])}));
                    }
                    attribute.myChildren.push_back(std::move(properties));
                }
                else
                {
                    // A "LimbNode" declares itself as "Skeleton" here, while other types repeat
                    // their own name.
                    attribute.myChildren.push_back(
                        MakeRecord("TypeFlags", {Text(node.myType == "LimbNode" ? "Skeleton" : node.myType)}));
                }
                myObjects->push_back(std::move(attribute));
                ConnectObjects(attributeId, id);
            }
            myObjects->push_back(Model(node, id));
            // Id 0 is the scene root. It has no record of its own, and NextId never returns it
            // because counting starts above 100000.
            ConnectObjects(id, node.myParent.empty() ? 0 : NodeId(node.myParent));
        }
    }

    // Writes the texture and returns its id, leaving the connection to the caller: a material
    // connects it to a property, a layered texture connects it as an object.
    int64_t WriteTexture(const TextureDesc& aTexture)
    {
        const int64_t id = NextId();
        if (aTexture.myLayered)
        {
            myObjects->push_back(
                MakeRecord("LayeredTexture", {Int64(id), Text(ObjectName(aTexture.myName, "LayeredTexture")), Text("")},
                           {MakeRecord("LayeredTexture", {Int32(101)})}));
            for (const TextureDesc& layer : aTexture.myLayers)
            {
                // Layers are connected in list order, so the connections keep their stacking
                // order. The recursion appends to the same object list and may reallocate it,
                // which is harmless here because only the parent's id is kept, not a reference to
                // its record.
                ConnectObjects(WriteTexture(layer), id);
            }
            return id;
        }
        myObjects->push_back(MakeRecord(
            "Texture", {Int64(id), Text(ObjectName(aTexture.myName, "Texture")), Text("")},
            {MakeRecord("Type", {Text("TextureVideoClip")}), MakeRecord("Version", {Int32(202)}),
             MakeRecord("TextureName", {Text(ObjectName(aTexture.myName, "Texture"))}),
             MakeRecord("FileName", {Text(aTexture.myFileName)}),
             MakeRecord("RelativeFilename", {Text(aTexture.myRelativeFileName)})}));
        return id;
    }

    void WriteMaterials()
    {
        std::map<std::string, int64_t> ids;
        for (const MaterialDesc& material : myScene.myMaterials)
        {
            const int64_t id = NextId();
            // If two materials share a name, both are written and nodes are linked to the later
            // one.
            ids[material.myName] = id;
            myObjects->push_back(MakeRecord(
                "Material", {Int64(id), Text(ObjectName(material.myName, "Material")), Text("")},
                {MakeRecord("Version", {Int32(102)}), MakeRecord("ShadingModel", {Text("phong")}),
                 MakeRecord("Properties70", {}, {VectorProperty("DiffuseColor", "Color", {0.8, 0.8, 0.8}, "A")})}));
            for (const auto& [property, texture] : material.myTextures)
            {
                ConnectProperty(WriteTexture(texture), id, property);
            }
        }
        // Runs after every material has its id. The order of a node's list becomes the order of
        // its connections, and the material indices in the geometry count along that order, so it
        // must not be sorted or stripped of entries.
        for (const NodeDesc& node : myScene.myNodes)
        {
            for (const std::string& material : node.myMaterials)
            {
                const auto found = ids.find(material);
                if (found == ids.end())
                {
                    throw std::invalid_argument("no material named " + material);
                }
                // The lookup cannot insert a new entry, as WriteNodes has already registered each
                // node of the scene.
                ConnectObjects(found->second, myNodeIds[node.myName]);
            }
        }
    }

    // The links form a chain: bone node to cluster, cluster to skin, skin to geometry.
    void WriteSkins()
    {
        for (const SkinDesc& skin : myScene.mySkins)
        {
            // Only meshes used by a node of type "Mesh" have a geometry id, so a skin on an unused
            // mesh is an error even if its index is valid.
            const auto geometry = myGeometryIds.find(skin.myMesh);
            if (geometry == myGeometryIds.end())
            {
                throw std::invalid_argument("a skin names a mesh no node uses");
            }
            const int64_t skinId = NextId();
            myObjects->push_back(MakeRecord("Deformer", {Int64(skinId), Text(ObjectName("Skin", "Deformer")), Text("Skin")},
                                            {MakeRecord("Version", {Int32(101)}),
                                             MakeRecord("Link_DeformAcuracy", {Double(50.0)})}));
            ConnectObjects(skinId, geometry->second);
            for (const ClusterDesc& cluster : skin.myClusters)
            {
                const int64_t clusterId = NextId();
                Record record = MakeRecord(
                    "Deformer", {Int64(clusterId), Text(ObjectName("Cluster " + cluster.myLink, "SubDeformer")), Text("Cluster")},
                    {MakeRecord("Version", {Int32(100)}), MakeRecord("Indexes", {Int32Array(cluster.myIndices)}),
                     MakeRecord("Weights", {DoubleArray(cluster.myWeights)}), Matrix("Transform", cluster.myTransform)});
                // The matrix is optional, so that a cluster can be written without any
                // TransformLink record.
                if (cluster.myTransformLink)
                {
                    record.myChildren.push_back(Matrix("TransformLink", *cluster.myTransformLink));
                }
                myObjects->push_back(std::move(record));
                ConnectObjects(clusterId, skinId);
                // An empty link writes the cluster with its weights but without a bone connected
                // to it, whereas a name that matches no node throws.
                if (!cluster.myLink.empty())
                {
                    ConnectObjects(NodeId(cluster.myLink), clusterId);
                }
            }
        }
    }

    // All entries share one Pose record, whose NbPoseNodes must equal the number of PoseNode
    // children added below. Nodes are referred to by id inside the record, so no connection is
    // written.
    void WriteBindPose()
    {
        if (myScene.myBindPose.empty())
        {
            return;
        }
        Record pose = MakeRecord("Pose", {Int64(NextId()), Text(ObjectName("BindPose", "Pose")), Text("BindPose")},
                                 {MakeRecord("Type", {Text("BindPose")}), MakeRecord("Version", {Int32(100)}),
                                  MakeRecord("NbPoseNodes", {Int32(static_cast<int>(myScene.myBindPose.size()))})});
        for (const BindPoseEntry& entry : myScene.myBindPose)
        {
            pose.myChildren.push_back(MakeRecord(
                "PoseNode", {}, {MakeRecord("Node", {Int64(NodeId(entry.myNode))}), Matrix("Matrix", entry.myMatrix)}));
        }
        myObjects->push_back(std::move(pose));
    }

    // Each stack is written from the top down: stack, layers, then curve nodes and their curves.
    // Each connection points from the lower object to the one above it.
    void WriteAnimation()
    {
        for (const StackDesc& stack : myScene.myStacks)
        {
            const int64_t stackId = NextId();
            Record properties = MakeRecord("Properties70");
            if (stack.myLocalTime)
            {
                properties.myChildren.push_back(TimeProperty("LocalStart", stack.myLocalTime->first));
                properties.myChildren.push_back(TimeProperty("LocalStop", stack.myLocalTime->second));
            }
            myObjects->push_back(MakeRecord("AnimationStack",
                                            {Int64(stackId), Text(ObjectName(stack.myName, "AnimStack")), Text("")},
                                            {std::move(properties)}));
            // Curves carry no layer of their own, so all of them go to the first layer through its
            // id. Further layers are written and connected but stay empty.
            int64_t firstLayer = 0;
            for (int layer = 0; layer < stack.myLayers; ++layer)
            {
                const int64_t layerId = NextId();
                firstLayer = layer == 0 ? layerId : firstLayer;
                myObjects->push_back(MakeRecord(
                    "AnimationLayer",
                    {Int64(layerId), Text(ObjectName("Layer" + std::to_string(layer), "AnimLayer")), Text("")}));
                ConnectObjects(layerId, stackId);
            }
            // One curve node per animated node and property, holding the node's static values.
            std::map<std::pair<std::string, std::string>, int64_t> curveNodes;
            for (const CurveDesc& curve : stack.myCurves)
            {
                // The X, Y and Z curves of one node's "Lcl Rotation" give the same key and
                // therefore share a curve node, which is written when the first of them is met.
                // The map belongs to one stack, so another stack animating the same node gets
                // curve nodes of its own.
                const auto key = std::make_pair(curve.myNode, curve.myProperty);
                if (curveNodes.find(key) == curveNodes.end())
                {
                    const int64_t curveNodeId = NextId();
                    curveNodes[key] = curveNodeId;
                    const Vec3 statics = StaticValue(curve.myNode, curve.myProperty);
                    // Properties other than translation and rotation are treated as scaling, both
                    // here and in StaticValue. The two must stay in step, or the name and the
                    // values would disagree.
                    const char* shortName = curve.myProperty == "Lcl Translation" ? "T"
                                            : curve.myProperty == "Lcl Rotation"  ? "R"
                                                                                  : "S";
                    myObjects->push_back(MakeRecord(
                        "AnimationCurveNode", {Int64(curveNodeId), Text(ObjectName(shortName, "AnimCurveNode")), Text("")},
                        {MakeRecord("Properties70", {},
                                    {Property("d|X", "Number", "", "A", {Double(statics.x)}),
                                     Property("d|Y", "Number", "", "A", {Double(statics.y)}),
                                     Property("d|Z", "Number", "", "A", {Double(statics.z)})})}));
                    ConnectObjects(curveNodeId, firstLayer);
                    ConnectProperty(curveNodeId, NodeId(curve.myNode), curve.myProperty);
                }
                const int64_t curveId = NextId();
                myObjects->push_back(Curve(curve, curveId));
                static const char* const CHANNELS[3] = {"d|X", "d|Y", "d|Z"};
                // Channels 0, 1 and 2 select X, Y and Z. The curve drives that one value of the
                // curve node, which in turn drives the property of the model.
                ConnectProperty(curveId, curveNodes[key], CHANNELS[curve.myChannel % 3]);
            }
        }
    }

    // Reads the node's unanimated value from the description, not from the records. As it runs
    // before the curve node is written, a curve on an unknown node throws here.
    Vec3 StaticValue(const std::string& aNode, const std::string& aProperty) const
    {
        for (const NodeDesc& node : myScene.myNodes)
        {
            if (node.myName == aNode)
            {
                return aProperty == "Lcl Translation" ? node.myTranslation
                       : aProperty == "Lcl Rotation"  ? node.myRotation
                                                      : node.myScaling;
            }
        }
        throw std::invalid_argument("no node named " + aNode);
    }

    // Times and values hold one entry per key, but the key attributes are packed into runs of
    // equal neighbours. Three keys with flags 4, 4, 8 and no data give flags {4, 8}, eight zeros
    // as data and counts {2, 1}. The counts add up to the number of keys, and each run owns four
    // floats.
    static Record Curve(const CurveDesc& aCurve, int64_t aId)
    {
        std::vector<int> flags;
        std::vector<float> data;
        std::vector<int> counts;
        for (size_t k = 0; k < aCurve.myTimes.size(); ++k)
        {
            // Flags and data may be shorter than the list of times. Missing flags become 0x4 and
            // missing data four zeros.
            const int flag = k < aCurve.myFlags.size() ? aCurve.myFlags[k] : 0x4;
            const std::array<float, 4> values = k < aCurve.myData.size() ? aCurve.myData[k] : std::array<float, 4>{};
            // The emptiness test must come first: before the first run there is no back() and no
            // group of four floats to step back to. Only the latest run is compared, so attributes
            // A, A, B, A make three runs with counts 2, 1, 1.
            const bool same = !flags.empty() && flags.back() == flag &&
                              std::equal(values.begin(), values.end(), data.end() - 4);
            if (same)
            {
                ++counts.back();
                continue;
            }
            flags.push_back(flag);
            data.insert(data.end(), values.begin(), values.end());
            counts.push_back(1);
        }
        return MakeRecord("AnimationCurve", {Int64(aId), Text(ObjectName("", "AnimCurve")), Text("")},
                          {MakeRecord("Default", {Double(aCurve.myValues.empty() ? 0.0 : aCurve.myValues[0])}),
                           MakeRecord("KeyVer", {Int32(4009)}), MakeRecord("KeyTime", {Int64Array(aCurve.myTimes)}),
                           MakeRecord("KeyValueFloat", {FloatArray(aCurve.myValues)}),
                           MakeRecord("KeyAttrFlags", {Int32Array(flags)}),
                           MakeRecord("KeyAttrDataFloat", {FloatArray(data)}),
                           MakeRecord("KeyAttrRefCount", {Int32Array(counts)})});
    }

    Record Takes() const
    {
        // The first take is the current one. Reading front() requires a non-empty list, which
        // Build checks before calling.
        Record takes = MakeRecord("Takes", {}, {MakeRecord("Current", {Text(myScene.myTakes.front().myName)})});
        for (const TakeDesc& take : myScene.myTakes)
        {
            takes.myChildren.push_back(
                MakeRecord("Take", {Text(take.myName)},
                           {MakeRecord("FileName", {Text(take.myName + ".tak")}),
                            MakeRecord("LocalTime", {Int64(take.myStart), Int64(take.myStop)}),
                            MakeRecord("ReferenceTime", {Int64(take.myStart), Int64(take.myStop)})}));
        }
        return takes;
    }

    const Scene& myScene;
    uint32_t myVersion;
    // Raised before use, so the first object gets 100001.
    int64_t myNextId = 100000;
    std::map<std::string, int64_t> myNodeIds;
    // Keyed by the index into the scene's meshes, not by node.
    std::map<int, int64_t> myGeometryIds;
    // Neither pointer owns anything. Both are null until Build sets them, so the Write and Connect
    // methods cannot be used before that.
    std::vector<Record>* myObjects = nullptr;
    std::vector<Record>* myConnections = nullptr;
};
} // namespace

// A new Builder for each call restarts the ids, so repeated calls with the same scene give the
// same numbers.
FbxFile::Record BuildRecords(const Scene& aScene, uint32_t aVersion)
{
    return Builder(aScene, aVersion).Build();
}

int64_t FrameTicks(int64_t aFrame, double aFramesPerSecond)
{
    // The length of one frame is rounded first and then multiplied, so frames are evenly spaced
    // whole ticks at fractional rates too. At 30 frames a second a frame is 1539538600 ticks, and
    // frame 10 falls on 15395386000. The rate must not be zero.
    return aFrame * std::llround(static_cast<double>(TICKS_PER_SECOND) / aFramesPerSecond);
}
} // namespace FbxGen
