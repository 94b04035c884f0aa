// The model factory on the headless device: primitives, models from our FBX fixtures (cache, reload, vertex
// colours, textures by name), the limits of 4 meshes and 128 joints, failed buffers, and animations.
#include "vesk/model/ModelFactory.h"

#include "support/AssertCapture.h"
#include "support/FbxFixtures.h"
#include "support/GraphicsTestEngine.h"
#include "support/TempFolder.h"

#include "vesk/core/TextConvert.h"
#include "vesk/engine/FileWatcher.h"
#include "vesk/scene/SceneAssetReferences.h"

#include "D3D11/D3D11TestSeams.h"
#include "FBX/FbxTestSeams.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace Orv;
using Orv::Test::GraphicsTestEngine;

namespace
{
class ModelFactoryTest : public Orv::Test::GraphicsTestSuite<>
{
protected:
    void SetUp() override
    {
        FbxTest::ResetAll();
        D3D11Test::ResetFailures();
        myFactory = ModelFactory::GetInstance();
    }

    void TearDown() override { delete ModelFactory::FindInstance(); }

    std::string Write(const std::string& aName, const FbxGen::Scene& aScene)
    {
        return Orv::Test::WriteFbx(myFolder.GetPath() / aName, aScene).string();
    }

    static FbxGen::NodeDesc QuadNode(const std::string& aName, int aMesh = 0)
    {
        FbxGen::NodeDesc node;
        node.myName = aName;
        node.myType = "Mesh";
        node.myMesh = aMesh;
        return node;
    }

    static FbxGen::Scene Quads(int aCount)
    {
        FbxGen::Scene scene;
        scene.myMeshes.push_back(Orv::Test::MakeQuadMesh());
        for (int i = 0; i < aCount; ++i)
        {
            scene.myNodes.push_back(QuadNode("Quad" + std::to_string(i)));
        }
        return scene;
    }

    Orv::Test::TempFolder myFolder;
    ModelFactory* myFactory = nullptr;
};

// The engine's file watching switched on for one test, and off again after it.
struct WatchedFiles
{
    WatchedFiles()
    {
        myEngine->GetCreateParameters().myDebugFeatures |= static_cast<uint32_t>(DebugFeature::Filewatcher);
        myEngine->SetFileWatcherForTesting(&myWatcher);
    }
    ~WatchedFiles()
    {
        myEngine->SetFileWatcherForTesting(nullptr);
        myEngine->GetCreateParameters().myDebugFeatures = myFeatures;
    }
    WatchedFiles(const WatchedFiles&) = delete;
    WatchedFiles& operator=(const WatchedFiles&) = delete;

    Engine* myEngine = Engine::GetInstance();
    uint32_t myFeatures = myEngine->GetCreateParameters().myDebugFeatures;
    FileWatcher myWatcher;
};

Vector4f ColorOf(const ModelVertex& aVertex)
{
    return {aVertex.myColors[0][0], aVertex.myColors[0][1], aVertex.myColors[0][2], aVertex.myColors[0][3]};
}
} // namespace

TEST_F(ModelFactoryTest, PrimitivesAreBuiltAtStart)
{
    const std::shared_ptr<Model> cube = myFactory->GetModel("Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(myFactory->GetModel("Cube"), cube);
    EXPECT_EQ(cube->GetPath(), "Cube");
    ASSERT_EQ(cube->GetMeshes().size(), 1u);
    const Model::MeshData& mesh = cube->GetMeshes()[0];
    EXPECT_EQ(mesh.myVertexCount, 24u);
    EXPECT_EQ(mesh.myIndexCount, 36u);
    EXPECT_EQ(mesh.myStride, 180u);
    EXPECT_NE(mesh.myVertexBuffer, nullptr);
    EXPECT_FLOAT_EQ(mesh.myBounds.myRadius, 86.60254f);
    EXPECT_EQ(mesh.myBounds.myHalfExtents, Vector3f(50, 50, 50));
    EXPECT_EQ(mesh.myBounds.myCenter, Vector3f(0, 0, 0));
    // Face 3 (the -z face) is green; its second corner is (-50, 50, -50) with UV (0, 0).
    EXPECT_EQ(ColorOf(mesh.myVertices[8]), Vector4f(0, 1, 0, 1));
    EXPECT_EQ(mesh.myVertices[9].myPosition[1], 50.0f);
    EXPECT_EQ(mesh.myVertices[9].myUVs[0][1], 0.0f);
    EXPECT_EQ(mesh.myIndices[6], 4u);
    // The vertex buffer holds the CPU copy.
    const std::vector<uint8_t> uploaded = D3D11Test::ReadBuffer(mesh.myVertexBuffer);
    ASSERT_EQ(uploaded.size(), 24u * 180u);
    EXPECT_EQ(std::memcmp(uploaded.data(), mesh.myVertices.data(), uploaded.size()), 0);
    ASSERT_NE(cube->myTextures[0][Model::COLOR], nullptr);
    EXPECT_EQ(cube->myTextures[0][Model::COLOR]->GetPath(), "Textures/T_Default_c.dds");
    EXPECT_EQ(cube->myTextures[0][Model::EFFECTS]->GetPath(), "Textures/T_Default_fx.dds");
    EXPECT_EQ(cube->myTextures[1][Model::COLOR], nullptr); // no second mesh

    const std::shared_ptr<Model> plane = myFactory->GetModel("Plane");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetMeshes()[0].myVertexCount, 4u);
    EXPECT_EQ(plane->GetMeshes()[0].myIndices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));

    // The cube has no joints, so it makes no animated instance; the static one copies its textures.
    EXPECT_EQ(myFactory->GetAnimatedModelInstance("Cube").GetModel(), nullptr);
    const ModelInstance instance = myFactory->GetModelInstance("Cube");
    EXPECT_EQ(instance.GetModel(), cube);
    EXPECT_EQ(instance.myTextures[0][Model::NORMAL], cube->myTextures[0][Model::NORMAL]);

    // The model editor learns mesh names through the factory.
    std::vector<std::string> names;
    ASSERT_NE(gModelMeshNamesQuery, nullptr);
    EXPECT_TRUE(gModelMeshNamesQuery(StringRegistry::RegisterOrGetString("Cube"), names));
    EXPECT_EQ(names, std::vector<std::string>{""});
    EXPECT_FALSE(gModelMeshNamesQuery(StringRegistry::RegisterOrGetString("Missing.fbx"), names));
}

TEST_F(ModelFactoryTest, SkinnedModelLoadsOnceAndReloadsWhenItsFileChanges)
{
    WatchedFiles watched;
    FileWatcher& watcher = watched.myWatcher;

    const std::string path = Write("Bar.fbx", Orv::Test::MakeSkinnedBar());
    const std::shared_ptr<Model> bar = myFactory->GetModel(path);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(myFactory->GetModel(path), bar);
    EXPECT_EQ(bar->GetPath(), path);
    ASSERT_EQ(bar->GetMeshes().size(), 2u);
    EXPECT_EQ(bar->GetMeshes()[0].myName, "Bar");
    EXPECT_EQ(bar->GetMeshes()[0].myMaterialName, "Wood");
    EXPECT_EQ(bar->GetMeshes()[1].myMaterialName, "Metal");
    // Corner 2: held by joints 0 and 1 (as floats now), colour (0, 0, 0, 0) made white.
    const ModelVertex& corner = bar->GetMeshes()[0].myVertices[2];
    EXPECT_EQ(corner.myBones[1], 1.0f);
    EXPECT_EQ(corner.myWeights[1], 0.5f);
    EXPECT_EQ(ColorOf(corner), Vector4f(1, 1, 1, 1));
    // The mesh's own bounds: x -1..1, y 0..10.
    EXPECT_EQ(bar->GetMeshes()[0].myBounds.myCenter, Vector3f(0, 5, 0));
    const Skeleton& skeleton = bar->GetSkeleton();
    ASSERT_EQ(skeleton.myJoints.size(), 2u);
    EXPECT_EQ(skeleton.myJoints[1].myName, "Tip");
    EXPECT_EQ(skeleton.myJointIndex.at("Tip"), 1u);
    // Transposed back to the row-vector form: the tip's inverse bind moves by -10 in y, in row 4.
    EXPECT_EQ(skeleton.myJoints[1].myInverseBind(4, 2), -10.0f);
    EXPECT_EQ(myFactory->GetAnimatedModelInstance(path).GetModel(), bar);

    // A change on disk drops the cached model at the next frame start; the old one stays usable.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::shared_ptr<Model> reloaded = bar;
    while (reloaded == bar && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        watcher.FlushChanges();
        reloaded = myFactory->GetModel(path);
    }
    EXPECT_NE(reloaded, bar);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetMeshes().size(), 2u);
    EXPECT_EQ(D3D11Test::ReadBuffer(bar->GetMeshes()[0].myVertexBuffer).size(), 4u * 180u);
}

TEST_F(ModelFactoryTest, AModelBrokenByAWriteComesBackAtTheNextGoodWrite)
{
    WatchedFiles watched;
    FileWatcher& watcher = watched.myWatcher;
    const std::string path = Write("Bar.fbx", Orv::Test::MakeSkinnedBar());
    const std::vector<uint8_t> good = Orv::Test::FbxBytes(Orv::Test::MakeSkinnedBar(), Orv::Test::FbxFormat::Binary7400);
    const std::shared_ptr<Model> bar = myFactory->GetModel(path);
    ASSERT_NE(bar, nullptr);

    // Each write is dated later than the last, so the watcher sees it whatever the clock's resolution.
    auto writeAndFlushUntil = [&](const std::vector<uint8_t>& aBytes, bool aExpectModel) {
        const auto written = std::filesystem::last_write_time(path);
        Orv::Test::WriteBytes(path, aBytes.data(), aBytes.size());
        std::filesystem::last_write_time(path, written + std::chrono::seconds(2));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::shared_ptr<Model> model = bar;
        while ((model == bar || (model != nullptr) != aExpectModel) && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            watcher.FlushChanges();
            model = myFactory->GetModel(path);
        }
        return model;
    };
    // Cut short: the cached model is dropped and the broken file makes none.
    EXPECT_EQ(writeAndFlushUntil(std::vector<uint8_t>(good.begin(), good.begin() + 600), false), nullptr);
    const std::shared_ptr<Model> fixed = writeAndFlushUntil(good, true);
    ASSERT_NE(fixed, nullptr);
    EXPECT_NE(fixed, bar);
    EXPECT_EQ(fixed->GetMeshes().size(), 2u);
}

TEST_F(ModelFactoryTest, VertexColoursAndTexturesByName)
{
    // Colours summing to exactly 0 become white: (0, 0, 0, 0) and (1, 0, 0, -1); (0, 0, 0, 1) stays. One colour
    // per control point, under the mapping name exporters write for it.
    FbxGen::Scene colours = Quads(1);
    FbxGen::LayerElement color;
    color.myMapping = "ByVertice";
    color.myValues = {0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0.25, 0.5, 0.75, 1};
    colours.myMeshes[0].myColors.push_back(color);
    const std::shared_ptr<Model> quad = myFactory->GetModel(Write("Colours.fbx", colours));
    ASSERT_NE(quad, nullptr);
    const std::vector<ModelVertex>& vertices = quad->GetMeshes()[0].myVertices;
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(ColorOf(vertices[0]), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(ColorOf(vertices[1]), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(ColorOf(vertices[2]), Vector4f(0, 0, 0, 1));
    EXPECT_EQ(ColorOf(vertices[3]), Vector4f(0.25f, 0.5f, 0.75f, 1));

    // The colour texture of a mesh with material Rock in Props/Stone.fbx: the first that loads of Rock_C,
    // Rock_D, Stone_C, Stone_D next to the model, else the default. Normal maps likewise, by _N.
    FbxGen::Scene stone = Quads(1);
    stone.myMaterials = {{"Rock", {}}};
    stone.myNodes[0].myMaterials = {"Rock"};
    const struct
    {
        std::vector<const char*> myFiles;
        const char* myColor;
        const char* myNormal;
    } cases[] = {
        {{"Rock_C.dds", "Rock_D.dds", "Stone_C.dds", "Stone_D.dds", "Rock_N.dds", "Stone_N.dds"}, "Rock_C.dds",
         "Rock_N.dds"},
        {{"Rock_D.dds", "Stone_C.dds", "Stone_N.dds"}, "Rock_D.dds", "Stone_N.dds"},
        {{"Stone_C.dds", "Stone_D.dds"}, "Stone_C.dds", nullptr},
        {{"Stone_D.dds"}, "Stone_D.dds", nullptr},
        {{}, nullptr, nullptr},
    };
    int folder = 0;
    for (const auto& entry : cases)
    {
        const std::filesystem::path props = myFolder.GetPath() / ("Case" + std::to_string(folder++)) / "Props";
        for (const char* file : entry.myFiles)
        {
            std::filesystem::create_directories(props);
            // Image files of any kind load whatever their name says.
            std::filesystem::copy_file(ORV_GENERATED_DIR "/game/Sprites/T_White.png", props / file);
        }
        const std::string path = Orv::Test::WriteFbx(props / "Stone.fbx", stone).string();
        const std::shared_ptr<Model> model = myFactory->GetModel(path);
        ASSERT_NE(model, nullptr);
        const std::string expectedColor = entry.myColor ? (props / entry.myColor).string() : "Textures/T_Default_c.dds";
        const std::string expectedNormal = entry.myNormal ? (props / entry.myNormal).string() : "Textures/T_Default_n.dds";
        EXPECT_EQ(model->myTextures[0][Model::COLOR]->GetPath(), expectedColor);
        EXPECT_EQ(model->myTextures[0][Model::COLOR]->GetSrgbMode(), SrgbMode::ForceSrgb);
        EXPECT_EQ(model->myTextures[0][Model::NORMAL]->GetPath(), expectedNormal);
        EXPECT_EQ(model->myTextures[0][Model::NORMAL]->GetSrgbMode(), SrgbMode::IgnoreSrgb);
    }
}

TEST_F(ModelFactoryTest, LimitsAndFailuresLeaveNothingBehind)
{
    Orv::Test::ScopedAssertCapture capture;
    // Five meshes: reported, four kept, the fifth's buffers released with the model.
    const std::string five = Write("Five.fbx", Quads(5));
    ASSERT_NE(myFactory->LoadModel(five), nullptr); // the default textures are cached from here on
    const size_t before = D3D11Test::GetLiveObjectCount();
    {
        const std::shared_ptr<Model> model = myFactory->LoadModel(Write("FiveAgain.fbx", Quads(5)));
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(capture.Contains("someMeshData.size() <= MAX_MESHES_PER_MODEL"));
        EXPECT_EQ(model->GetMeshes().size(), 4u);
        EXPECT_EQ(model->GetMeshes()[3].myName, "Quad3");
        EXPECT_EQ(D3D11Test::GetLiveObjectCount(), before + 8);
        myFactory->OnModelFileChanged(myFolder.GetPath() / "FiveAgain.fbx");
    }
    EXPECT_EQ(D3D11Test::GetLiveObjectCount(), before);

    // 129 joints: reported, no model, nothing cached, no buffer made.
    FbxGen::Scene joints = Quads(1);
    for (int i = 0; i < 129; ++i)
    {
        FbxGen::NodeDesc joint;
        joint.myName = "Joint" + std::to_string(i);
        joint.myType = "LimbNode";
        joint.myParent = i > 0 ? "Joint" + std::to_string(i - 1) : "";
        joints.myNodes.push_back(joint);
    }
    const size_t cached = myFactory->GetCachedModelCount();
    capture.Clear();
    EXPECT_EQ(myFactory->GetModel(Write("Joints.fbx", joints)), nullptr);
    EXPECT_TRUE(capture.Contains("MAX_ANIMATION_BONES >= mdlSkeleton.Joints.size() && \"More joints in animation "
                                 "than defined in EngingeDefines.h\""));
    EXPECT_EQ(myFactory->GetCachedModelCount(), cached);
    EXPECT_EQ(D3D11Test::GetLiveObjectCount(), before);

    // A refused buffer (the first mesh's index buffer, then the second mesh's vertex buffer): no model, and
    // the buffers already made are released.
    const std::string two = Write("Two.fbx", Quads(2));
    for (const int failing : {2, 3})
    {
        D3D11Test::FailCall(D3D11Test::Call::CreateBuffer, failing);
        EXPECT_EQ(myFactory->GetModel(two), nullptr) << failing;
        EXPECT_EQ(D3D11Test::GetLiveObjectCount(), before) << failing;
    }
    EXPECT_NE(myFactory->GetModel(two), nullptr); // a failed load is not remembered

    // Paths that do not resolve and files that do not import give null without a message.
    EXPECT_EQ(myFactory->GetModel("NoSuchModel.fbx"), nullptr);
    EXPECT_EQ(myFactory->GetModelInstance("NoSuchModel.fbx").GetModel(), nullptr);
    myFolder.Write("Text.fbx", "; FBX but nothing more");
    EXPECT_EQ(myFactory->GetModel((myFolder.GetPath() / "Text.fbx").string()), nullptr);
    // Broken content passes the importer's exception on.
    FbxGen::Scene noUVs = Quads(1);
    noUVs.myMeshes[0].myUVs.clear();
    EXPECT_THROW(myFactory->GetModel(Write("NoUVs.fbx", noUVs)), std::runtime_error);
}

TEST_F(ModelFactoryTest, AnimationsDecomposeLocalTransformsPerModel)
{
    const std::string barPath = Write("Bar.fbx", Orv::Test::MakeSkinnedBar());
    // The same skeleton with a joint the animation file lacks.
    FbxGen::Scene plus = Orv::Test::MakeSkinnedBar();
    FbxGen::NodeDesc extra;
    extra.myName = "Rig:Extra";
    extra.myType = "LimbNode";
    extra.myParent = "Rig:Root";
    extra.myTranslation = {4, 0, 0};
    plus.myNodes.push_back(extra);
    const std::shared_ptr<Model> bar = myFactory->GetModel(barPath);
    const std::shared_ptr<Model> barPlus = myFactory->GetModel(Write("BarPlus.fbx", plus));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(barPlus, nullptr);

    const std::shared_ptr<Animation> clip = myFactory->LoadAnimation(barPath, bar);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(myFactory->LoadAnimation(barPath, bar), clip);
    EXPECT_EQ(clip->myFrameCount, 31u);
    EXPECT_EQ(clip->myFrames.size(), 31u);
    EXPECT_EQ(clip->myFramesPerSecond, 30.0f);
    EXPECT_EQ(clip->myDuration, 1.0f);
    EXPECT_EQ(clip->myPath, ToWideString(barPath));
    // Frame 15: the tip 10 up, turned 45 degrees about z (a quaternion of half that angle).
    const JointTransform& tip = clip->myFrames[15].myJoints[1];
    EXPECT_NEAR(tip.myTranslation.y, 10.0f, 1e-5f);
    EXPECT_NEAR(tip.myRotation.w, std::cos(0.3926991f), 1e-5f);
    EXPECT_NEAR(std::fabs(tip.myRotation.z), std::sin(0.3926991f), 1e-5f);
    EXPECT_NEAR(tip.myScale.x, 1.0f, 1e-5f);
    EXPECT_EQ(clip->myFrames[15].myJointCount, 2u);

    // Per model: the extra joint stays at the identity in every frame.
    const std::shared_ptr<Animation> onPlus = myFactory->LoadAnimation(barPath, barPlus);
    ASSERT_NE(onPlus, nullptr);
    EXPECT_NE(onPlus, clip);
    EXPECT_EQ(myFactory->GetCachedAnimationCount(), 2u);
    const uint64_t extraIndex = barPlus->GetSkeleton().myJointIndex.at("Extra");
    for (const LocalSpacePose& pose : onPlus->myFrames)
    {
        EXPECT_EQ(pose.myJointCount, 3u);
        EXPECT_EQ(pose.myJoints[extraIndex].myTranslation, Vector3f(0, 0, 0));
    }

    // Players: the clip and its rate; without a model nothing is loaded (and nothing fails).
    const AnimationPlayer player = myFactory->GetAnimationPlayer(barPath, bar);
    EXPECT_EQ(player.myAnimation, clip);
    EXPECT_EQ(player.myFramesPerSecond, 30.0f);
    EXPECT_EQ(player.myState, AnimationState::Created);
    const uint64_t imports = FbxTest::GetCallCount(FbxTest::Call::Import);
    const AnimationPlayer empty = myFactory->GetAnimationPlayer(barPath, nullptr);
    EXPECT_EQ(empty.myAnimation, nullptr);
    EXPECT_EQ(FbxTest::GetCallCount(FbxTest::Call::Import), imports);
    EXPECT_EQ(myFactory->GetAnimationPlayer("NoSuchClip.fbx", bar).myAnimation, nullptr);
}
