// The FBX importer: the skinned fixture's records against values worked out by hand (the same from every file
// encoding), its soft failures and thrown errors, and the mesh loader's edge cases.
#include "ImporterInternal.h"

#include "support/AssertCapture.h"
#include "support/FbxFixtures.h"
#include "support/TempFolder.h"

#include "FBX/FbxSceneReader.h"
#include "FBX/FbxTestSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Orv::Test;

namespace
{
constexpr float HALF_SQRT2 = 0.70710678f;

class ImporterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FbxTest::ResetAll();
        InitImporter();
        myLiveObjects = FbxTest::GetLiveObjectCount();
    }

    void TearDown() override
    {
        // Nothing a load made outlives it, whichever way it ended.
        EXPECT_EQ(FbxTest::GetLiveObjectCount(), myLiveObjects);
        UninitImporter();
    }

    std::string Write(const char* aName, const FbxGen::Scene& aScene, FbxFormat aFormat = FbxFormat::Binary7400)
    {
        return WriteFbx(myFolder.GetPath() / aName, aScene, aFormat).string();
    }

    FBXModel LoadModel(const FbxGen::Scene& aScene, bool aMerge = true)
    {
        FBXModel model;
        const std::string path = Write("Model.fbx", aScene);
        EXPECT_TRUE(LoadFBXModel(path, model, false, aMerge)) << ImportedScene(path).GetError();
        return model;
    }

    // The message of what the call throws, or "" when it returns.
    static std::string Thrown(const std::function<void()>& aCall)
    {
        try
        {
            aCall();
        }
        catch (const std::exception& exception)
        {
            return exception.what();
        }
        return "";
    }

    TempFolder myFolder;
    size_t myLiveObjects = 0;
};

FbxGen::NodeDesc MeshNode(const char* aName, int aMesh, const char* aParent = "")
{
    FbxGen::NodeDesc node;
    node.myName = aName;
    node.myType = "Mesh";
    node.myMesh = aMesh;
    node.myParent = aParent;
    return node;
}

FbxGen::NodeDesc Joint(const char* aName, const char* aParent = "", const char* aType = "LimbNode")
{
    FbxGen::NodeDesc node;
    node.myName = aName;
    node.myType = aType;
    node.myParent = aParent;
    return node;
}

// A scene of one quad mesh node, changed as a case needs.
FbxGen::Scene QuadScene(const std::function<void(FbxGen::Scene&)>& aChange = nullptr)
{
    FbxGen::Scene scene;
    scene.myMeshes.push_back(MakeQuadMesh());
    scene.myNodes.push_back(MeshNode("Quad", 0));
    if (aChange)
    {
        aChange(scene);
    }
    return scene;
}

bool SameMatrix(const FBXMatrix& aFirst, const FBXMatrix& aSecond)
{
    for (int i = 0; i < 16; ++i)
    {
        if (std::fabs(aFirst[i] - aSecond[i]) > 1e-5f)
        {
            return false;
        }
    }
    return true;
}

void ExpectSameModel(const FBXModel& aFirst, const FBXModel& aSecond, const char* aWhat)
{
    ASSERT_EQ(aFirst.Meshes.size(), aSecond.Meshes.size()) << aWhat;
    for (size_t m = 0; m < aFirst.Meshes.size(); ++m)
    {
        const FBXMesh& first = aFirst.Meshes[m];
        const FBXMesh& second = aSecond.Meshes[m];
        EXPECT_EQ(first.Indices, second.Indices) << aWhat;
        ASSERT_EQ(first.Vertices.size(), second.Vertices.size()) << aWhat;
        for (size_t v = 0; v < first.Vertices.size(); ++v)
        {
            EXPECT_TRUE(SameHashedValues(first.Vertices[v], second.Vertices[v])) << aWhat << " vertex " << v;
        }
        EXPECT_EQ(first.MaterialIndex, second.MaterialIndex) << aWhat;
    }
    ASSERT_EQ(aFirst.Skeleton.Joints.size(), aSecond.Skeleton.Joints.size()) << aWhat;
    for (size_t j = 0; j < aFirst.Skeleton.Joints.size(); ++j)
    {
        EXPECT_TRUE(SameMatrix(aFirst.Skeleton.Joints[j].BindPoseInverse, aSecond.Skeleton.Joints[j].BindPoseInverse))
            << aWhat;
    }
    EXPECT_EQ(aFirst.Skeleton.Sockets.size(), aSecond.Skeleton.Sockets.size()) << aWhat;
}
} // namespace

TEST_F(ImporterTest, SkinnedBarReadsAsWorkedOutFromEveryEncoding)
{
    FBXModel reference;
    ASSERT_TRUE(LoadFBXModel(Write("Bar.fbx", MakeSkinnedBar()), reference, false, true)) << LastImporterError;

    const FBXSkeleton& skeleton = reference.Skeleton;
    EXPECT_EQ(skeleton.Name, "Rig");
    ASSERT_EQ(skeleton.Joints.size(), 2u);
    EXPECT_EQ(skeleton.Joints[0].ShortName, "Root");
    EXPECT_EQ(skeleton.Joints[1].Name, "Rig:Tip");
    EXPECT_EQ(skeleton.Joints[1].ParentIndex, 0);
    EXPECT_EQ(skeleton.Joints[0].Children, std::vector<int>{1});
    EXPECT_EQ(skeleton.JointNameToIndex.at("Tip"), 1);
    // (L^-1 T G) transposed with L a move by (0, 10, 0): the inverse's translation lands in column 4.
    EXPECT_EQ(skeleton.Joints[1].BindPoseInverse(2, 4), -10.0f);
    EXPECT_EQ(skeleton.Joints[1].BindPoseInverse(4, 2), 0.0f);
    EXPECT_TRUE(SameMatrix(skeleton.Joints[0].BindPoseInverse, FBXMatrix()));
    ASSERT_EQ(skeleton.Sockets.count("Gun_skt"), 1u);
    EXPECT_EQ(skeleton.Sockets.at("Gun_skt").ParentIndex, 1);
    EXPECT_EQ(skeleton.Sockets.at("Gun_skt").Transform(4, 2), 15.0f);

    // One mesh per material: "Wood" gets the lower quad (4 shared corners, 6 indices), "Metal" the upper.
    ASSERT_EQ(reference.Meshes.size(), 2u);
    ASSERT_EQ(reference.Materials.size(), 2u);
    EXPECT_EQ(reference.Materials[1].Name, "Metal");
    const FBXMesh& wood = reference.Meshes[0];
    const FBXMesh& metal = reference.Meshes[1];
    EXPECT_EQ(wood.Name, "Bar");
    EXPECT_EQ(wood.MaterialIndex, 0u);
    EXPECT_EQ(metal.MaterialIndex, 1u);
    EXPECT_EQ(wood.Vertices.size(), 4u);
    EXPECT_EQ(wood.Indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // Corner 2 of the lower quad: point (1, 10, 0), z turned round (still 0), UV (1, 0.5) stored with v flipped,
    // held half by each joint in cluster order, the normal +z turned to -z.
    const FBXVertex& corner = wood.Vertices[2];
    EXPECT_EQ(corner.Position[0], 1.0f);
    EXPECT_EQ(corner.Position[1], 10.0f);
    EXPECT_EQ(corner.Position[3], 1.0f);
    EXPECT_EQ(corner.UVs[0][0], 1.0f);
    EXPECT_EQ(corner.UVs[0][1], 0.5f);
    EXPECT_EQ(corner.Normal[2], -1.0f);
    EXPECT_EQ(corner.Bones[0], 0u);
    EXPECT_EQ(corner.Bones[1], 1u);
    EXPECT_EQ(corner.Weights[0], 0.5f);
    EXPECT_EQ(corner.Weights[1], 0.5f);
    EXPECT_EQ(corner.Weights[2], 0.0f);
    EXPECT_EQ(corner.Colors[0][3], 0.0f); // as the file has it; the factory makes it white
    EXPECT_NEAR(corner.Tangent[0], 1.0f, 1e-6f);
    // The upper mesh's bounds also reach over the lower mesh and the origin: y 0..20.
    EXPECT_EQ(metal.Bounds.Origin[1], 10.0f);
    EXPECT_EQ(metal.Bounds.BoxExtent[1], 10.0f);
    EXPECT_EQ(metal.Bounds.SphereRadius, 10.0f);
    EXPECT_EQ(reference.Box.Max[1], 20.0f);
    EXPECT_EQ(reference.Box.IsValid, 1);

    for (const FbxFormat format : {FbxFormat::Binary7400Zlib, FbxFormat::Binary7500Zlib, FbxFormat::Ascii})
    {
        FBXModel model;
        ASSERT_TRUE(LoadFBXModel(Write("Bar.fbx", MakeSkinnedBar(), format), model, false, true));
        ExpectSameModel(reference, model, FbxFormatName(format));
    }
}

TEST_F(ImporterTest, SkinnedBarAnimationSamplesEveryFrame)
{
    for (const FbxFormat format : {FbxFormat::Binary7400, FbxFormat::Ascii})
    {
        FBXAnimation animation;
        ASSERT_TRUE(LoadFBXAnimation(Write("Bar.fbx", MakeSkinnedBar(), format), animation));
        EXPECT_EQ(animation.FrameCount, 31u);
        ASSERT_EQ(animation.Frames.size(), 31u);
        EXPECT_DOUBLE_EQ(animation.Duration, 1.0);
        EXPECT_EQ(animation.FramesPerSecond, 30.0f);
        EXPECT_EQ(animation.EventNames, std::vector<std::string>{"Step_evt"});

        // Frame 15: the tip has turned 45 degrees about z (the z mirror leaves turns about z as they are).
        const FBXMatrix& local = animation.Frames[15].LocalTransforms.at("Tip");
        EXPECT_NEAR(local(1, 1), HALF_SQRT2, 1e-6f);
        EXPECT_NEAR(local(1, 2), HALF_SQRT2, 1e-6f);
        EXPECT_NEAR(local(2, 1), -HALF_SQRT2, 1e-6f);
        EXPECT_EQ(local(4, 2), 10.0f);
        EXPECT_TRUE(SameMatrix(animation.Frames[15].GlobalTransforms.at("Tip"), local));
        // Frame 30: turned 90 degrees, the socket 5 along the tip's y axis, now -x: (-5, 10, 0).
        const FBXMatrix& socket = animation.Frames[30].SocketTransforms.at("Gun_skt");
        EXPECT_NEAR(socket(4, 1), -5.0f, 1e-5f);
        EXPECT_NEAR(socket(4, 2), 10.0f, 1e-5f);
        // The event fires in frame 10 only.
        for (uint32_t frame = 0; frame < 31; ++frame)
        {
            EXPECT_EQ(animation.Frames[frame].TriggeredEvents.count("Step_evt"), frame == 10 ? 1u : 0u) << frame;
        }
    }
}

// A take works out each node's transform once a frame, however deep the hierarchy. Working out every ancestor
// again for each joint made a frame of a chain of n joints cost n(n+1)/2 local transforms, and a long take of such
// a file ran for hours.
TEST_F(ImporterTest, ADeepChainWorksOutEachJointsTransformsOnceAFrame)
{
    const int joints = FBX_MAX_NODE_DEPTH;
    const int frames = 60;
    FbxGen::Scene scene;
    for (int i = 0; i < joints; ++i)
    {
        FbxGen::NodeDesc joint;
        joint.myName = "J" + std::to_string(i);
        joint.myType = "LimbNode";
        joint.myParent = i > 0 ? "J" + std::to_string(i - 1) : "";
        joint.myTranslation = {1.0, 0.0, 0.0};
        scene.myNodes.push_back(joint);
    }
    scene.myStacks.push_back({});
    scene.myTakes.push_back({"Take 001", 0, FbxGen::FrameTicks(frames - 1, 30.0)});
    const std::string path = Write("Chain.fbx", scene);

    FbxTest::ResetAll();
    FBXAnimation animation;
    ASSERT_TRUE(LoadFBXAnimation(path, animation));
    ASSERT_EQ(animation.Frames.size(), static_cast<size_t>(frames));
    // Each joint is one step along x from its parent: the last one is 256 steps out.
    EXPECT_EQ(animation.Frames[frames - 1].GlobalTransforms.at("J" + std::to_string(joints - 1))(4, 1),
              static_cast<float>(joints));
    // A frame asks each joint for its global and its local transform: two local ones each, plus the few the load
    // needs before the take. Every ancestor again would be some 130 a joint.
    EXPECT_LE(FbxTest::GetCallCount(FbxTest::Call::LocalTransform), static_cast<uint64_t>(3 * joints * frames));
}

TEST_F(ImporterTest, SoftFailuresLeaveTheirText)
{
    std::vector<uint8_t> old = FbxBytes(QuadScene(), FbxFormat::Binary7400);
    old[23] = 6100 & 0xff;
    old[24] = 6100 >> 8;
    WriteBytes(myFolder.GetPath() / "Old.fbx", old.data(), old.size());
    myFolder.Write("Text.fbx", "not an FBX file");
    const std::string missing = (myFolder.GetPath() / "Missing.fbx").string();
    const struct
    {
        std::string myPath;
        std::string myError;
    } cases[] = {
        {missing, "FBX File not found! (" + missing + ")"},
        {(myFolder.GetPath() / "Old.fbx").string(),
         "Failed to initialize the FBX Importer! Error was: Unsupported file version 6100."},
        {(myFolder.GetPath() / "Text.fbx").string(),
         "Failed to initialize the FBX Importer! Error was: Unexpected file type."},
    };
    for (const auto& entry : cases)
    {
        FBXModel model;
        model.Path = "untouched";
        LastImporterError.clear();
        EXPECT_FALSE(LoadFBXModel(entry.myPath, model, false, true));
        EXPECT_EQ(LastImporterError, entry.myError);
        EXPECT_EQ(model.Path, "untouched");
        FBXAnimation animation;
        LastImporterError.clear();
        EXPECT_FALSE(LoadFBXAnimation(entry.myPath, animation));
        EXPECT_EQ(LastImporterError, entry.myError);
    }

    // Without a manager no importer can be made; InitImporter makes one again, once.
    const std::string quad = Write("Quad.fbx", QuadScene());
    UninitImporter();
    UninitImporter();
    FBXModel model;
    EXPECT_FALSE(LoadFBXModel(quad, model, false, true));
    EXPECT_EQ(LastImporterError, "Failed to create the FBX Importer! Did you call InitImporter()?");
    InitImporter();
    FbxManager* manager = GetImporterState().Manager;
    InitImporter();
    EXPECT_EQ(GetImporterState().Manager, manager);
    EXPECT_TRUE(LoadFBXModel(quad, model, false, true));

    // A file that breaks on import: the model loader says false without a message, the animation one throws.
    const std::vector<uint8_t> bytes = FbxBytes(MakeSkinnedBar(), FbxFormat::Binary7400);
    WriteBytes(myFolder.GetPath() / "Cut.fbx", bytes.data(), bytes.size() / 2);
    LastImporterError = "earlier";
    FBXModel broken;
    EXPECT_FALSE(LoadFBXModel((myFolder.GetPath() / "Cut.fbx").string(), broken, false, true));
    EXPECT_EQ(LastImporterError, "earlier");
    FBXAnimation animation;
    EXPECT_EQ(Thrown([&] { LoadFBXAnimation((myFolder.GetPath() / "Cut.fbx").string(), animation); }),
              "Failed to import the animation. File is corrupted: a record's end offset lies outside its parent");
}

TEST_F(ImporterTest, BrokenContentThrowsItsMessage)
{
    FBXModel model;
    FBXAnimation animation;
    const std::string noUVs = Write("NoUVs.fbx", QuadScene([](FbxGen::Scene& aScene) { aScene.myMeshes[0].myUVs.clear(); }));
    const std::string twins = Write("Twins.fbx", QuadScene([](FbxGen::Scene& aScene) {
                                        aScene.myNodes.push_back(Joint("A:Hand"));
                                        aScene.myNodes.push_back(Joint("B:Hand"));
                                    }));
    const std::string indexed = Write("Indexed.fbx", QuadScene([](FbxGen::Scene& aScene) {
                                          aScene.myMeshes[0].myNormals[0].myReference = "Index";
                                          aScene.myMeshes[0].myNormals[0].myIndices = {0, 1, 2, 3};
                                      }));
    const std::string meshOnly = Write("MeshOnly.fbx", QuadScene());
    const std::string endless = Write("Endless.fbx", QuadScene([](FbxGen::Scene& aScene) {
                                          aScene.myNodes.push_back(Joint("Hips"));
                                          aScene.myStacks.push_back({});
                                          aScene.myTakes.push_back({"Take 001", 0, FbxGen::FrameTicks(200000, 30.0)});
                                      }));
    const std::string noStack = Write("NoStack.fbx", QuadScene([](FbxGen::Scene& aScene) {
                                          aScene.myNodes.push_back(Joint("Hips"));
                                      }));
    const struct
    {
        const char* myName;
        std::function<void()> myCall;
        std::string myMessage;
    } cases[] = {
        {"no UV layers", [&] { LoadFBXModel(noUVs, model, false, true); },
         "Cannot load FBX file! No UV layers are present in the file."},
        {"two joints named Hand", [&] { LoadFBXModel(twins, model, false, true); },
         "Found more than one bone with the same name [B:Hand]!"},
        {"tangents refused",
         [&] {
             FbxTest::FailNext(FbxTest::Call::GenerateTangentsData);
             LoadFBXModel(meshOnly, model, false, true);
         },
         "Failed to generate Tangent/BiNormal data for the mesh Quad! FBX Error was: "},
        {"no skeleton", [&] { LoadFBXAnimation(meshOnly, animation); }, "The file [" + meshOnly + "] has no skeleton!"},
        {"no stack", [&] { LoadFBXAnimation(noStack, animation); }, "The file [" + noStack + "] has no animation stack!"},
        {"a take too long to sample", [&] { LoadFBXAnimation(endless, animation); },
         "The file [" + endless + "] has an animation too long to sample (200001 frames of 1 nodes)!"},
    };
    for (const auto& entry : cases)
    {
        try
        {
            entry.myCall();
            ADD_FAILURE() << entry.myName << ": no throw";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(error.what(), entry.myMessage) << entry.myName;
            // Thrown outside any handler: nothing nested inside.
            const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
            ASSERT_NE(nested, nullptr) << entry.myName;
            EXPECT_EQ(nested->nested_ptr(), nullptr);
        }
    }
    // The reference mode error is a plain exception, not a runtime_error.
    try
    {
        LoadFBXModel(indexed, model, false, true);
        ADD_FAILURE() << "no throw";
    }
    catch (const std::runtime_error&)
    {
        ADD_FAILURE() << "a runtime_error";
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "Invalid Reference Mode!");
    }
}

TEST_F(ImporterTest, MeshLoaderEdgeCases)
{
    // Skeleton names: before the first ':'; otherwise the file's name without its extension.
    {
        FBXModel model;
        ASSERT_TRUE(LoadFBXModel(Write("Hero.fbx", QuadScene([](FbxGen::Scene& aScene) {
                                           aScene.myNodes.push_back(Joint("Hips"));
                                       })),
                                 model, false, true));
        EXPECT_EQ(model.Skeleton.Name, "Hero");
    }
    // Sockets without joints are dropped; sockets and events carry their joint, other nulls add nothing.
    {
        FBXModel model = LoadModel(QuadScene([](FbxGen::Scene& aScene) { aScene.myNodes.push_back(Joint("Gun_skt", "", "Null")); }));
        EXPECT_TRUE(model.Skeleton.Joints.empty());
        EXPECT_TRUE(model.Skeleton.Sockets.empty());
        ImportedScene scene(Write("Sockets.fbx", QuadScene([](FbxGen::Scene& aScene) {
            aScene.myNodes.push_back(Joint("J0"));
            aScene.myNodes.push_back(Joint("J1", "J0"));
            aScene.myNodes.push_back(Joint("J2", "J1"));
            aScene.myNodes.push_back(Joint("J3", "J2"));
            aScene.myNodes.push_back(Joint("Gun_skt", "J3", "Null"));
            aScene.myNodes.push_back(Joint("Step_event", "", "Null"));
            aScene.myNodes.push_back(Joint("Pivot", "J1", "Null"));
        })));
        FBXSkeleton skeleton;
        std::vector<FBXJoint> events;
        std::vector<FBXSocket> sockets;
        ASSERT_TRUE(GatherSkeleton(scene->GetRootNode(), skeleton, events, sockets, -1));
        EXPECT_EQ(skeleton.Joints.size(), 4u);
        ASSERT_EQ(sockets.size(), 1u);
        EXPECT_EQ(sockets[0].ParentIndex, 3);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].ParentIndex, -1);
        EXPECT_EQ(events[0].Name, "Step_event");
    }
    // A mesh at x 10..20: the model's box still starts at 0.
    {
        FBXModel model = LoadModel(QuadScene([](FbxGen::Scene& aScene) {
            for (size_t i = 0; i < aScene.myMeshes[0].myPoints.size(); i += 3)
            {
                aScene.myMeshes[0].myPoints[i] = 10 + aScene.myMeshes[0].myPoints[i] * 5;
            }
        }));
        EXPECT_EQ(model.Box.Min[0], 0.0f);
        EXPECT_EQ(model.Box.Max[0], 20.0f);
    }
    // Materials but no material element: every polygon in the node's first material (the scene's second).
    {
        FBXModel model = LoadModel(QuadScene([](FbxGen::Scene& aScene) {
            aScene.myMaterials = {{"First", {}}, {"Second", {}}};
            aScene.myNodes[0].myMaterials = {"Second", "First"};
        }));
        ASSERT_EQ(model.Meshes.size(), 1u);
        EXPECT_EQ(model.Meshes[0].MaterialIndex, 1u);
        EXPECT_EQ(model.Meshes[0].Indices.size(), 6u);
    }
    // A cube with a normal per face: 24 distinct corners of 36 (merged), 36 (not merged).
    {
        FbxGen::Scene scene;
        FbxGen::MeshDesc cube;
        cube.myPoints = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
        cube.myPolygons = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
        FbxGen::LayerElement normals;
        const double faceNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
        for (const auto& normal : faceNormals)
        {
            for (int corner = 0; corner < 4; ++corner)
            {
                normals.myValues.insert(normals.myValues.end(), {normal[0], normal[1], normal[2]});
            }
        }
        cube.myNormals.push_back(normals);
        FbxGen::LayerElement uvs;
        uvs.myMapping = "ByControlPoint";
        uvs.myValues.assign(16, 0.5);
        cube.myUVs.push_back(uvs);
        scene.myMeshes.push_back(cube);
        scene.myNodes.push_back(MeshNode("Cube", 0));
        const FBXModel merged = LoadModel(scene, true);
        EXPECT_EQ(merged.Meshes[0].Vertices.size(), 24u);
        EXPECT_EQ(merged.Meshes[0].Indices.size(), 36u);
        const FBXModel unmerged = LoadModel(scene, false);
        EXPECT_EQ(unmerged.Meshes[0].Vertices.size(), 36u);
    }
    // Five influences on one point: the first four in cluster order.
    {
        FBXModel model = LoadModel(QuadScene([](FbxGen::Scene& aScene) {
            for (int j = 0; j < 5; ++j)
            {
                aScene.myNodes.push_back(Joint(("J" + std::to_string(j)).c_str()));
            }
            FbxGen::SkinDesc skin;
            for (int j = 4; j >= 0; --j)
            {
                skin.myClusters.push_back({"J" + std::to_string(j), {0}, {0.1 * (j + 1)}});
            }
            aScene.mySkins.push_back(skin);
        }));
        const FBXVertex& first = model.Meshes[0].Vertices[0];
        EXPECT_EQ(first.Bones[0], 4u);
        EXPECT_EQ(first.Bones[3], 1u);
        EXPECT_FLOAT_EQ(first.Weights[0], 0.5f);
        EXPECT_FLOAT_EQ(first.Weights[3], 0.2f);
    }
    // Six UV sets fill four; two colour sets fill two; (0.25, 0.1) is stored (0.25, 0.9).
    {
        FBXModel model = LoadModel(QuadScene([](FbxGen::Scene& aScene) {
            FbxGen::LayerElement uv = aScene.myMeshes[0].myUVs[0];
            uv.myValues = {0.25, 0.1, 0.25, 0.1, 0.25, 0.1, 0.25, 0.1};
            aScene.myMeshes[0].myUVs.assign(6, uv);
            FbxGen::LayerElement color;
            color.myMapping = "ByControlPoint";
            color.myValues.assign(16, 0.5);
            aScene.myMeshes[0].myColors.assign(2, color);
        }));
        const FBXVertex& vertex = model.Meshes[0].Vertices[0];
        EXPECT_EQ(vertex.UVs[3][0], 0.25f);
        EXPECT_EQ(vertex.UVs[3][1], 0.9f);
        EXPECT_EQ(vertex.Colors[1][2], 0.5f);
        EXPECT_EQ(vertex.Colors[2][2], 0.0f);
    }
    // Set 0's index reaches past the shorter set 1: set 1's UVs stay 0 instead of reading past its end.
    {
        FBXModel model = LoadModel(QuadScene([](FbxGen::Scene& aScene) {
            FbxGen::LayerElement& first = aScene.myMeshes[0].myUVs[0];
            // Entries 6-9 are used; set 1 holds one UV per corner, 6 once the quad is two triangles.
            first.myValues.assign(12, 0.0);
            first.myValues.insert(first.myValues.end(), {0.25, 0.75, 0.25, 0.75, 0.25, 0.75, 0.25, 0.75});
            first.myIndices = {6, 7, 8, 9};
            FbxGen::LayerElement second;
            second.myValues = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
            aScene.myMeshes[0].myUVs.push_back(second);
        }));
        ASSERT_FALSE(model.Meshes.empty());
        for (const FBXVertex& vertex : model.Meshes[0].Vertices)
        {
            EXPECT_EQ(vertex.UVs[0][1], 0.25f);
            EXPECT_EQ(vertex.UVs[1][0], 0.0f);
        }
    }
}

TEST_F(ImporterTest, MaterialsTexturesAndLodGroups)
{
    FbxGen::Scene scene = QuadScene([](FbxGen::Scene& aScene) {
        FbxGen::MaterialDesc wall{"Wall", {}};
        wall.myTextures.push_back({"DiffuseColor", {"Wall", "C:\\Art\\Textures\\Wall_C.dds", "Textures\\Wall_C.dds"}});
        wall.myTextures.push_back({"NormalMap", {"Layers", "", "", true, {{"A", "a.dds", "a.dds"}}}});
        aScene.myMaterials = {{"Unused", {}}, wall};
        // All polygons share the node's second material through an "AllSame" element of one entry.
        aScene.myNodes[0].myMaterials = {"Unused", "Wall"};
        aScene.myMeshes[0].myMaterials = FbxGen::LayerElement{"AllSame", "IndexToDirect", {}, {1}};
        // LOD levels: level 0 is itself a mesh (so it lands in Meshes), level 1 holds a mesh below a null.
        aScene.myMeshes.push_back(MakeQuadMesh());
        FbxGen::NodeDesc group = Joint("Lod", "", "LodGroup");
        group.myLodThresholds = {300};
        aScene.myNodes.push_back(group);
        aScene.myNodes.push_back(MeshNode("Level0", 1, "Lod"));
        aScene.myNodes.push_back(Joint("Level1", "Lod", "Null"));
        aScene.myNodes.push_back(MeshNode("Level1Mesh", 1, "Level1"));
    });
    const FBXModel model = LoadModel(scene);
    ASSERT_EQ(model.Materials.size(), 2u);
    const FBXMaterial& wall = model.Materials[1];
    EXPECT_EQ(wall.Diffuse.FileName, "Wall_C.dds");
    EXPECT_EQ(wall.Diffuse.RelativePath, "Textures\\Wall_C.dds");
    EXPECT_EQ(wall.Diffuse.AbsolutePath, "C:\\Art\\Textures\\Wall_C.dds");
    EXPECT_TRUE(wall.NormalMap.FileName.empty());
    EXPECT_TRUE(wall.NormalMap.AbsolutePath.empty());
    EXPECT_TRUE(wall.Emissive.FileName.empty());

    ASSERT_EQ(model.LodGroups.size(), 1u);
    ASSERT_EQ(model.LodGroups[0].size(), 2u);
    EXPECT_EQ(model.LodGroups[0][0].Threshold, 0.0f);
    EXPECT_EQ(model.LodGroups[0][1].Threshold, 300.0f);
    EXPECT_TRUE(model.LodGroups[0][0].Meshes.empty());
    ASSERT_EQ(model.LodGroups[0][1].Meshes.size(), 1u);
    EXPECT_EQ(model.LodGroups[0][1].Meshes[0].Name, "Level1Mesh");
    ASSERT_EQ(model.Meshes.size(), 2u);
    EXPECT_EQ(model.Meshes[0].Name, "Quad");
    EXPECT_EQ(model.Meshes[0].MaterialIndex, 1u);
    EXPECT_EQ(model.Meshes[0].Indices.size(), 6u);
    EXPECT_EQ(model.Meshes[1].Name, "Level0");
}

TEST_F(ImporterTest, TangentsAreMadeWhenEitherIsMissingAndUnitsBecomeCentimetres)
{
    FbxGen::Scene withTangents = QuadScene([](FbxGen::Scene& aScene) {
        FbxGen::LayerElement tangents;
        tangents.myValues.assign(12, 0.0);
        aScene.myMeshes[0].myTangents.push_back(tangents);
    });
    FBXModel model;
    ASSERT_TRUE(LoadFBXModel(Write("Tangents.fbx", withTangents), model, false, true));
    EXPECT_EQ(FbxTest::GetCallCount(FbxTest::Call::GenerateTangentsData), 1u);
    EXPECT_EQ(model.Meshes[0].Vertices[0].Binormal[1], 1.0f);

    // Metres become centimetres; the check after the conversion reports when the unit stays.
    FbxGen::Scene metres = QuadScene([](FbxGen::Scene& aScene) { aScene.myUnitScaleFactor = 100.0; });
    ASSERT_TRUE(LoadFBXModel(Write("Metres.fbx", metres), model, false, true));
    EXPECT_EQ(model.Meshes[0].Vertices[2].Position[0], 200.0f);
    ScopedAssertCapture capture;
    FbxTest::FailNext(FbxTest::Call::ConvertScene);
    ASSERT_TRUE(LoadFBXModel(Write("Metres.fbx", metres), model, false, true));
    EXPECT_TRUE(capture.Contains("fbxScene->GetGlobalSettings().GetSystemUnit() == FbxSystemUnit::cm"));
}

TEST_F(ImporterTest, ClustersWithoutAKnownJointLeaveJointZeroAlone)
{
    FBXModel model = LoadModel(QuadScene([](FbxGen::Scene& aScene) {
        aScene.myNodes.push_back(Joint("Root"));
        aScene.myNodes.push_back(Joint("Prop", "", "Null"));
        FbxGen::ClusterDesc root{"Root", {0}, {1.0}};
        root.myTransformLink = FbxGen::Matrix16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1};
        FbxGen::ClusterDesc unknown{"Prop", {1}, {0.75}};
        unknown.myTransformLink = FbxGen::Matrix16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 9, 0, 1};
        FbxGen::ClusterDesc unlinked{"", {2}, {0.5}};
        aScene.mySkins.push_back({0, {root, unknown, unlinked}});
    }));
    // Root's own cluster set its matrix (a move by -3 in x, transposed); Prop's did not overwrite it.
    EXPECT_EQ(model.Skeleton.Joints[0].BindPoseInverse(1, 4), -3.0f);
    EXPECT_EQ(model.Skeleton.Joints[0].BindPoseInverse(2, 4), 0.0f);
    const std::vector<FBXVertex>& vertices = model.Meshes[0].Vertices;
    EXPECT_EQ(vertices[1].Bones[0], 0u); // Prop's weights sit on joint 0 as written
    EXPECT_EQ(vertices[1].Weights[0], 0.75f);
    EXPECT_EQ(vertices[2].Weights[0], 0.0f); // the unlinked cluster is skipped
}

TEST(ImporterVertexMerge, EqualVerticesMergeAndCollisionsDoNot)
{
    FBXVertex a;
    a.Position[0] = 1.0f;
    FBXVertex negativeZero = a;
    negativeZero.Normal[1] = -0.0f;
    negativeZero.Position[3] = 7.0f; // w is not compared
    FBXVertex b = a;
    b.UVs[2][1] = 0.5f;
    EXPECT_EQ(HashVertex(a), HashVertex(negativeZero));
    EXPECT_TRUE(SameHashedValues(a, negativeZero));
    EXPECT_FALSE(SameHashedValues(a, b));

    // Every vertex hashing alike: equal ones still merge, different ones each keep their own index.
    FBXMesh mesh;
    VertexSlot slot(mesh, true, 2, [](const FBXVertex&) { return uint64_t{42}; });
    for (const FBXVertex& vertex : {a, b, negativeZero, b, a})
    {
        slot.Add(vertex);
    }
    EXPECT_EQ(mesh.Vertices.size(), 2u);
    EXPECT_EQ(mesh.Indices, (std::vector<uint32_t>{0, 1, 0, 1, 0}));
}
