// The model drawer and shader on the headless device: what each draw binds and uploads, what a drawer whose
// shaders are missing does, and two read-backs: the cube's near face, and a skinned quad before and after its
// joint moves.
#include "vesk/model/ModelDrawer.h"
#include "vesk/model/ModelFactory.h"
#include "vesk/model/ModelShader.h"

#include "support/FbxFixtures.h"
#include "support/GraphicsTestEngine.h"
#include "support/TempFolder.h"

#include "vesk/graphics/Camera.h"

#include "D3D11/D3D11TestSeams.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Orv;
using Orv::Test::GraphicsTestEngine;

namespace
{
class ModelDrawerTest : public Orv::Test::GraphicsTestSuite<>
{
protected:
    void SetUp() override
    {
        D3D11Test::ClearDraws();
        myFactory = ModelFactory::GetInstance();
    }

    void TearDown() override { delete ModelFactory::FindInstance(); }

    static ModelDrawer& Drawer() { return Engine::GetInstance()->GetGraphicsEngine()->GetModelDrawer(); }
    static GraphicsStateStack& States() { return Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack(); }

    // The back buffer with depth, a perspective camera at (0, 0, -300) looking along +z (90 degrees across).
    static void BeginPerspectiveFrame()
    {
        GraphicsTestEngine::BeginFrame();
        DX11::BackBuffer->SetAsActiveTarget(DX11::BackBufferDepth);
        States().Push();
        Camera camera;
        camera.SetPerspectiveProjection(90.0f, {GraphicsTestEngine::WIDTH, GraphicsTestEngine::HEIGHT}, 1.0f, 2000.0f);
        Matrix4x4 transform;
        transform.SetTranslation({0, 0, -300});
        camera.SetTransform(transform);
        States().SetCamera(camera);
        States().SetDepthStencilState(DepthStencilState::Write);
    }

    static std::array<int, 4> Pixel(const std::vector<uint8_t>& aFrame, int aX, int aY)
    {
        return GraphicsTestEngine::PixelFromBottom(aFrame, aX, aY);
    }

    Orv::Test::TempFolder myFolder;
    ModelFactory* myFactory = nullptr;
};

constexpr int CENTER_X = GraphicsTestEngine::WIDTH / 2;
constexpr int CENTER_Y = GraphicsTestEngine::HEIGHT / 2;
} // namespace

TEST_F(ModelDrawerTest, EachMeshIsOneDrawWithItsTexturesAndTransform)
{
    FbxGen::Scene scene;
    scene.myMeshes.push_back(Orv::Test::MakeQuadMesh());
    for (const char* name : {"A", "B", "C"})
    {
        FbxGen::NodeDesc node;
        node.myName = name;
        node.myType = "Mesh";
        node.myMesh = 0;
        scene.myNodes.push_back(node);
    }
    ModelInstance instance =
        myFactory->GetModelInstance(Orv::Test::WriteFbx(myFolder.GetPath() / "Three.fbx", scene).string());
    ASSERT_NE(instance.GetModel(), nullptr);
    // Mesh 0 has Color and Normal but no Material: two views, and Effects stays unbound though it is set.
    Texture* white = Engine::GetInstance()->GetTextureManager()->GetWhiteTexture();
    instance.myTextures[0][Model::MATERIAL] = nullptr;
    instance.myTextures[0][Model::EFFECTS] = white;
    const Matrix4x4 transform({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1});
    instance.SetTransform(transform);

    ID3D11ShaderResourceView* none[2] = {};
    DX11::Context->PSSetShaderResources(3, 2, none);
    const uint32_t counted = GetDrawCallCounter();
    Drawer().Draw(instance);
    EXPECT_EQ(GetDrawCallCounter(), counted + 3);
    const std::vector<D3D11Test::PipelineSnapshot>& draws = D3D11Test::GetDraws();
    ASSERT_EQ(draws.size(), 3u);
    const D3D11Test::PipelineSnapshot& first = draws[0];
    EXPECT_EQ(first.myDraw, D3D11Test::Call::DrawIndexed);
    EXPECT_EQ(first.myCount, 6u);
    EXPECT_EQ(first.myStrides[0], 180u);
    EXPECT_EQ(first.myVertexBuffers[0], instance.GetModel()->GetMeshes()[0].myVertexBuffer);
    EXPECT_EQ(first.myPSResources[1], instance.myTextures[0][Model::COLOR]->GetShaderResourceView());
    EXPECT_EQ(first.myPSResources[2], instance.myTextures[0][Model::NORMAL]->GetShaderResourceView());
    EXPECT_EQ(first.myPSResources[3], nullptr);
    EXPECT_EQ(first.myPSResources[4], nullptr);
    EXPECT_EQ(draws[1].myPSResources[3], instance.myTextures[1][Model::MATERIAL]->GetShaderResourceView());
    EXPECT_EQ(draws[2].myVertexBuffers[0], instance.GetModel()->GetMeshes()[2].myVertexBuffer);
    // The object buffer (b4, both stages) holds the instance transform times the state's (the identity).
    ASSERT_NE(first.myVSConstantBuffers[4], nullptr);
    EXPECT_EQ(first.myPSConstantBuffers[4], first.myVSConstantBuffers[4]);
    const std::vector<uint8_t> object = D3D11Test::ReadBuffer(first.myVSConstantBuffers[4]);
    ASSERT_EQ(object.size(), 64u);
    EXPECT_EQ(std::memcmp(object.data(), transform.GetData(), 64), 0);
    EXPECT_NE(first.myVSConstantBuffers[5], nullptr);

    // No model: nothing drawn, nothing counted.
    D3D11Test::ClearDraws();
    Drawer().Draw(ModelInstance());
    EXPECT_TRUE(D3D11Test::GetDraws().empty());
    EXPECT_EQ(GetDrawCallCounter(), counted + 3);
}

TEST_F(ModelDrawerTest, AnimatedInstancesUploadTheirBones)
{
    const std::string path = Orv::Test::WriteFbx(myFolder.GetPath() / "Bar.fbx", Orv::Test::MakeSkinnedBar()).string();
    AnimatedModelInstance instance = myFactory->GetAnimatedModelInstance(path);
    ASSERT_NE(instance.GetModel(), nullptr);
    // Before any pose: identity bones, the bind pose as stored.
    Drawer().DrawAnimated(instance);
    ASSERT_EQ(D3D11Test::GetDraws().size(), 2u);
    std::vector<uint8_t> bones = D3D11Test::ReadBuffer(D3D11Test::GetDraws()[0].myVSConstantBuffers[5]);
    ASSERT_EQ(bones.size(), 8192u);
    const Matrix4x4 identity;
    EXPECT_EQ(std::memcmp(bones.data() + 64 * 127, identity.GetData(), 64), 0);

    // A pose from the player: bone 1 is the tip's inverse bind followed by its model-space matrix.
    AnimationPlayer player = myFactory->GetAnimationPlayer(path, instance.GetModel());
    player.myTime = 1.0f;
    player.myState = AnimationState::Finished;
    player.UpdatePose();
    instance.SetPoseFromPlayer(player);
    D3D11Test::ClearDraws();
    Drawer().DrawAnimated(instance);
    bones = D3D11Test::ReadBuffer(D3D11Test::GetDraws()[0].myVSConstantBuffers[5]);
    EXPECT_EQ(std::memcmp(bones.data() + 64, instance.GetBones()[1].GetData(), 64), 0);
    EXPECT_NE(instance.GetBones()[1], identity);
}

TEST_F(ModelDrawerTest, CubeNearFaceShowsGreen)
{
    BeginPerspectiveFrame();
    Drawer().Draw(myFactory->GetModelInstance("Cube"));
    States().Pop();
    const std::vector<uint8_t> frame = GraphicsTestEngine::ReadFrame();
    // Face 3 (-z, green) faces the camera: white texture times green.
    EXPECT_EQ(Pixel(frame, CENTER_X, CENTER_Y), (std::array<int, 4>{0, 255, 0, 255}));
    // 50 units across at 250 away, 90 degrees over 320 pixels: 32 pixels each side. The corners are clear.
    EXPECT_EQ(Pixel(frame, CENTER_X + 28, CENTER_Y), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(frame, CENTER_X + 40, CENTER_Y), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(frame, 2, 2), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(frame, GraphicsTestEngine::WIDTH - 3, GraphicsTestEngine::HEIGHT - 3),
              (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(ModelDrawerTest, SkinnedQuadFollowsItsJoint)
{
    // A quad 120 across, every corner held fully by joint 0 (bound at the origin).
    FbxGen::Scene scene;
    FbxGen::MeshDesc quad = Orv::Test::MakeQuadMesh();
    quad.myPoints = {-60, -60, 0, 60, -60, 0, 60, 60, 0, -60, 60, 0};
    scene.myMeshes.push_back(quad);
    FbxGen::NodeDesc mesh;
    mesh.myName = "Quad";
    mesh.myType = "Mesh";
    mesh.myMesh = 0;
    FbxGen::NodeDesc joint;
    joint.myName = "Root";
    joint.myType = "LimbNode";
    scene.myNodes = {mesh, joint};
    scene.mySkins.push_back({0, {{"Root", {0, 1, 2, 3}, {1, 1, 1, 1}}}});
    AnimatedModelInstance instance =
        myFactory->GetAnimatedModelInstance(Orv::Test::WriteFbx(myFolder.GetPath() / "Skinned.fbx", scene).string());
    ASSERT_NE(instance.GetModel(), nullptr);

    // Probe A at the centre, probe B where 150 units to the right lands: 150 / 300 x 160 = 80 pixels.
    auto draw = [&] {
        BeginPerspectiveFrame();
        Drawer().DrawAnimated(instance);
        States().Pop();
        const std::vector<uint8_t> frame = GraphicsTestEngine::ReadFrame();
        return std::make_pair(Pixel(frame, CENTER_X, CENTER_Y)[0], Pixel(frame, CENTER_X + 80, CENTER_Y)[0]);
    };
    const auto bind = draw();
    EXPECT_EQ(bind.first, 255);
    EXPECT_EQ(bind.second, 0);

    LocalSpacePose pose;
    pose.myJointCount = 1;
    pose.myJoints[0].myTranslation = {150, 0, 0};
    instance.SetPose(pose);
    const auto moved = draw();
    EXPECT_EQ(moved.first, 0);
    EXPECT_EQ(moved.second, 255);
}

// A drawer on a device whose shader folder holds only some model shaders: Init stops at the first missing pair,
// and drawing with a shader that never came to be does nothing instead of crashing. With every shader there, all
// six pairs load.
TEST(ModelDrawerInit, StopsAtTheFirstMissingShaderAndLoadsAllSixWhenAllAreThere)
{
    Orv::Test::TempFolder cooked;
    std::filesystem::create_directories(cooked.GetPath() / "shaders");
    SettingsTest::Reset();
    SettingsTest::SetAssetPaths(cooked.GetPath().string(), cooked.GetPath().string(), cooked.GetPath().string());
    ASSERT_NE(Engine::CreateForTesting(), nullptr);
    HWND window = D3D11Test::CreateTestWindow(64, 64);
    {
        DX11 device;
        ASSERT_TRUE(device.Init(window));
        AnimatedModelInstance animated;
        ModelInstance still;
        {
            // Nothing there: the default pair fails, and the animated one is never made.
            ModelDrawer drawer;
            EXPECT_FALSE(drawer.Init());
            EXPECT_NE(drawer.GetDefaultShader(), nullptr);
            EXPECT_FALSE(drawer.GetDefaultShader()->IsLoaded());
            EXPECT_EQ(drawer.GetAnimatedShader(), nullptr);
            drawer.DrawAnimated(animated);
            drawer.Draw(still);
        }
        for (const char* name : {"model_shader_VS.cso", "model_shader_PS.cso"})
        {
            std::filesystem::copy_file(std::filesystem::path(ORV_GENERATED_DIR) / "cooked/shaders" / name,
                                       cooked.GetPath() / "shaders" / name);
        }
        {
            // The default pair loads; the animated one is made and fails, and the rest are not made.
            ModelDrawer drawer;
            EXPECT_FALSE(drawer.Init());
            EXPECT_TRUE(drawer.GetDefaultShader()->IsLoaded());
            ASSERT_NE(drawer.GetAnimatedShader(), nullptr);
            EXPECT_FALSE(drawer.GetAnimatedShader()->IsLoaded());
            EXPECT_EQ(drawer.GetLambertShader(), nullptr);
        }
        std::filesystem::copy(std::filesystem::path(ORV_GENERATED_DIR) / "cooked/shaders", cooked.GetPath() / "shaders",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        {
            ModelDrawer drawer;
            EXPECT_TRUE(drawer.Init());
            for (const ModelShader* shader :
                 {drawer.GetDefaultShader(), drawer.GetAnimatedShader(), drawer.GetLambertShader(),
                  drawer.GetAnimatedLambertShader(), drawer.GetPbrShader(), drawer.GetAnimatedPbrShader()})
            {
                EXPECT_TRUE(shader != nullptr && shader->IsLoaded());
            }
        }
        DX11::ReleaseShaderCaches();
    }
    Engine::DestroyForTesting();
    D3D11Test::DestroyTestWindow(window);
    SettingsTest::Reset();
}
