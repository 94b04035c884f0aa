// JSON scene descriptions; see FbxJsonScene.h.
#include "fbxgen/FbxJsonScene.h"

#include <nlohmann/json.hpp>

namespace FbxGen
{
namespace
{
using nlohmann::json;

// Copies a JSON scene description into the Scene structs that BuildRecords takes. SceneFromJson
// walks the top-level sections one by one, each of them optional, and the small readers turn
// arrays and objects into vectors, matrices, layer elements and textures. Keys fetched with at()
// are required and throw when missing, while those fetched with value() or guarded by contains()
// fall back to a default. A key that is present but holds the wrong type throws too. Names and
// indices that point at other objects are not checked here; BuildRecords resolves them.
Vec3 ReadVec3(const json& aJson)
{
    return {aJson.at(0).get<double>(), aJson.at(1).get<double>(), aJson.at(2).get<double>()};
}

// Keeps "not given" apart from a zero vector: without the key the result is nullopt, and the
// record builder then leaves the property out instead of writing zeros.
std::optional<Vec3> OptionalVec3(const json& aJson, const char* aKey)
{
    return aJson.contains(aKey) ? std::optional<Vec3>(ReadVec3(aJson.at(aKey))) : std::nullopt;
}

// The sixteen numbers keep their order, with no transposing. A shorter array throws from at();
// numbers past the sixteenth are ignored.
Matrix16 ReadMatrix(const json& aJson)
{
    Matrix16 matrix{};
    for (size_t i = 0; i < 16; ++i)
    {
        matrix[i] = aJson.at(i).get<double>();
    }
    return matrix;
}

// Mapping and reference keep the defaults of LayerElement when their keys are missing. Indices
// left empty mean that no index array is written, except for materials.
LayerElement ReadElement(const json& aJson)
{
    LayerElement element;
    element.myMapping = aJson.value("mapping", element.myMapping);
    element.myReference = aJson.value("reference", element.myReference);
    element.myValues = aJson.value("values", std::vector<double>{});
    element.myIndices = aJson.value("indices", std::vector<int>{});
    element.myName = aJson.value("name", std::string());
    return element;
}

// A missing key gives an empty list, so a mesh without that kind of data needs no special case.
// The order of the list matters, as entry 0 goes to layer 0, entry 1 to layer 1 and so on.
std::vector<LayerElement> ReadElements(const json& aJson, const char* aKey)
{
    std::vector<LayerElement> elements;
    if (aJson.contains(aKey))
    {
        for (const json& element : aJson.at(aKey))
        {
            elements.push_back(ReadElement(element));
        }
    }
    return elements;
}

TextureDesc ReadTexture(const json& aJson)
{
    TextureDesc texture;
    texture.myName = aJson.value("name", std::string());
    texture.myFileName = aJson.value("fileName", std::string());
    texture.myRelativeFileName = aJson.value("relativeFileName", std::string());
    if (aJson.contains("layers"))
    {
        // The presence of the key decides, so an empty "layers" array still makes a layered
        // texture. The layers are read by the same method and may be layered themselves.
        texture.myLayered = true;
        for (const json& layer : aJson.at("layers"))
        {
            texture.myLayers.push_back(ReadTexture(layer));
        }
    }
    return texture;
}
} // namespace

// Some description fields have no key and keep their defaults: the scene's templates, a node's
// myWriteTransform, a stack's myLayers and a curve's myData. They can be set only by code that
// fills a Scene directly.
Scene SceneFromJson(const json& aJson)
{
    Scene scene;
    if (aJson.contains("settings"))
    {
        const json& settings = aJson.at("settings");
        // Each current value is passed as its own fallback, so a partial "settings" object changes
        // only the keys it names.
        scene.myUpAxis = settings.value("upAxis", scene.myUpAxis);
        scene.myUpSign = settings.value("upSign", scene.myUpSign);
        scene.myFrontAxis = settings.value("frontAxis", scene.myFrontAxis);
        scene.myFrontSign = settings.value("frontSign", scene.myFrontSign);
        scene.myCoordAxis = settings.value("coordAxis", scene.myCoordAxis);
        scene.myCoordSign = settings.value("coordSign", scene.myCoordSign);
        scene.myUnitScaleFactor = settings.value("unitScaleFactor", scene.myUnitScaleFactor);
        scene.myTimeMode = settings.value("timeMode", scene.myTimeMode);
        scene.myCustomFrameRate = settings.value("customFrameRate", scene.myCustomFrameRate);
    }
    // A missing section is replaced by an empty array and the loop runs zero times. The sections
    // below work the same way.
    for (const json& item : aJson.value("nodes", json::array()))
    {
        NodeDesc node;
        node.myName = item.at("name").get<std::string>();
        node.myType = item.value("type", node.myType);
        // Parents are given by name, and an empty name puts the node at the scene root. The parent
        // may come later in the list.
        node.myParent = item.value("parent", std::string());
        node.myWriteAttribute = item.value("writeAttribute", true);
        if (item.contains("translation"))
        {
            node.myTranslation = ReadVec3(item.at("translation"));
        }
        if (item.contains("rotation"))
        {
            node.myRotation = ReadVec3(item.at("rotation"));
        }
        if (item.contains("scaling"))
        {
            node.myScaling = ReadVec3(item.at("scaling"));
        }
        node.myRotationOffset = OptionalVec3(item, "rotationOffset");
        node.myRotationPivot = OptionalVec3(item, "rotationPivot");
        node.myScalingOffset = OptionalVec3(item, "scalingOffset");
        node.myScalingPivot = OptionalVec3(item, "scalingPivot");
        node.myPreRotation = OptionalVec3(item, "preRotation");
        node.myPostRotation = OptionalVec3(item, "postRotation");
        node.myGeometricTranslation = OptionalVec3(item, "geometricTranslation");
        node.myGeometricRotation = OptionalVec3(item, "geometricRotation");
        node.myGeometricScaling = OptionalVec3(item, "geometricScaling");
        if (item.contains("rotationOrder"))
        {
            node.myRotationOrder = item.at("rotationOrder").get<int>();
        }
        if (item.contains("rotationActive"))
        {
            node.myRotationActive = item.at("rotationActive").get<bool>();
        }
        if (item.contains("inheritType"))
        {
            node.myInheritType = item.at("inheritType").get<int>();
        }
        // An index into "meshes". The -1 stands for no mesh and is rejected by the builder if the
        // node's type is "Mesh".
        node.myMesh = item.value("mesh", -1);
        node.myMaterials = item.value("materials", std::vector<std::string>{});
        node.myLodThresholds = item.value("lodThresholds", std::vector<double>{});
        scene.myNodes.push_back(std::move(node));
    }
    for (const json& item : aJson.value("meshes", json::array()))
    {
        MeshDesc mesh;
        mesh.myPoints = item.at("points").get<std::vector<double>>();
        // One inner list per polygon: a quad cut into two triangles is [[0,1,2],[0,2,3]]. The
        // indices are plain here; the builder adds the marks that end each polygon.
        mesh.myPolygons = item.at("polygons").get<std::vector<std::vector<int>>>();
        mesh.myNormals = ReadElements(item, "normals");
        mesh.myTangents = ReadElements(item, "tangents");
        mesh.myBinormals = ReadElements(item, "binormals");
        mesh.myUVs = ReadElements(item, "uvs");
        mesh.myColors = ReadElements(item, "colors");
        if (item.contains("materials"))
        {
            // Unlike the lists above this is a single element, whose indices pick from the
            // materials connected to the mesh's node.
            mesh.myMaterials = ReadElement(item.at("materials"));
        }
        mesh.myWriteLayers = item.value("writeLayers", true);
        scene.myMeshes.push_back(std::move(mesh));
    }
    for (const json& item : aJson.value("materials", json::array()))
    {
        MaterialDesc material;
        material.myName = item.at("name").get<std::string>();
        for (const auto& [property, texture] : item.value("textures", json::object()).items())
        {
            material.myTextures.emplace_back(property, ReadTexture(texture));
        }
        scene.myMaterials.push_back(std::move(material));
    }
    for (const json& item : aJson.value("skins", json::array()))
    {
        SkinDesc skin;
        skin.myMesh = item.value("mesh", 0);
        for (const json& entry : item.at("clusters"))
        {
            ClusterDesc cluster;
            cluster.myLink = entry.value("link", std::string());
            // Indices and weights are parallel arrays, weight i belonging to control point
            // indices[i]. Their lengths are not compared here.
            cluster.myIndices = entry.at("indices").get<std::vector<int>>();
            cluster.myWeights = entry.at("weights").get<std::vector<double>>();
            if (entry.contains("transform"))
            {
                cluster.myTransform = ReadMatrix(entry.at("transform"));
            }
            if (entry.contains("transformLink"))
            {
                cluster.myTransformLink = ReadMatrix(entry.at("transformLink"));
            }
            skin.myClusters.push_back(std::move(cluster));
        }
        scene.mySkins.push_back(std::move(skin));
    }
    for (const json& item : aJson.value("bindPose", json::array()))
    {
        scene.myBindPose.push_back({item.at("node").get<std::string>(), ReadMatrix(item.at("matrix"))});
    }
    for (const json& item : aJson.value("stacks", json::array()))
    {
        StackDesc stack;
        stack.myName = item.value("name", stack.myName);
        if (item.contains("localTime"))
        {
            // Start and stop as raw 64-bit ticks, not seconds or frames. Without the key the stack
            // gets no time span properties.
            stack.myLocalTime = std::make_pair(item.at("localTime").at(0).get<int64_t>(),
                                               item.at("localTime").at(1).get<int64_t>());
        }
        for (const json& entry : item.value("curves", json::array()))
        {
            CurveDesc curve;
            curve.myNode = entry.at("node").get<std::string>();
            curve.myProperty = entry.value("property", curve.myProperty);
            curve.myChannel = entry.value("channel", 0);
            curve.myTimes = entry.at("times").get<std::vector<int64_t>>();
            curve.myValues = entry.at("values").get<std::vector<float>>();
            // May be shorter than "times": keys past its end get the builder's default flag.
            curve.myFlags = entry.value("flags", std::vector<int>{});
            stack.myCurves.push_back(std::move(curve));
        }
        scene.myStacks.push_back(std::move(stack));
    }
    for (const json& item : aJson.value("takes", json::array()))
    {
        scene.myTakes.push_back(
            {item.at("name").get<std::string>(), item.value("start", int64_t{0}), item.value("stop", int64_t{0})});
    }
    return scene;
}
} // namespace FbxGen
