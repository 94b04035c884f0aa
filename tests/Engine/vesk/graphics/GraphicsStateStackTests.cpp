// The state stack sends exactly what changed, keeps its buffers' byte layout, and survives misuse.
#include "vesk/graphics/GraphicsStateStack.h"

#include "Engine/vesk/graphics/GpuTestContext.h"
#include "support/AssertCapture.h"

#include "vesk/graphics/ConstantBufferData.h"

#include <cstring>

using namespace Orv;
using D3D11Test::Call;
using D3D11Test::GetCallCount;

namespace
{
// Checks GraphicsStateStack through the scripted device's call counts, its pipeline snapshot and
// the bytes in its constant buffers. Setters change the top state, and UpdateGpuStates sends what
// differs from the state last applied. Init has already sent a full default state when a test body
// starts, so tests that count calls reset the counters first. The context is declared before the
// stack: it is built first and destroyed last, so the stack's Direct3D objects are gone when the
// context checks for leftovers.
class GraphicsStateStackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(myContext.IsReady());
        ASSERT_TRUE(myStack.Init());
    }

    D3D11Test::PipelineSnapshot Pipeline() const { return D3D11Test::GetPipeline(DX11::Context); }
    ID3D11Buffer* CameraBuffer() const { return Pipeline().myVSConstantBuffers[CAMERA_BUFFER_SLOT]; }

    Orv::Test::GpuTestContext myContext;
    GraphicsStateStack myStack;
};

// Copies a buffer's bytes into a T, which must be trivially copyable. The size check does not stop
// the test, so the copy is limited to the smaller size; a short buffer leaves the rest of T at its
// defaults.
template <class T> T ReadAs(ID3D11Buffer* aBuffer)
{
    const std::vector<uint8_t> bytes = D3D11Test::ReadBuffer(aBuffer);
    T value{};
    EXPECT_EQ(bytes.size(), sizeof(T));
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof(T)));
    return value;
}
} // namespace

TEST_F(GraphicsStateStackTest, FullRebindBindsTheSharedBuffersToBothStages)
{
    // Nothing is set or updated here: the snapshot shows what Init alone has bound.
    const D3D11Test::PipelineSnapshot pipeline = Pipeline();
    for (UINT slot = 0; slot < 4; ++slot)
    {
        EXPECT_NE(pipeline.myVSConstantBuffers[slot], nullptr) << slot;
        EXPECT_EQ(pipeline.myVSConstantBuffers[slot], pipeline.myPSConstantBuffers[slot]) << slot;
    }
    EXPECT_NE(pipeline.myBlendState, nullptr);
    EXPECT_NE(pipeline.myRasterizerState, nullptr); // NoFaceCulling by default
    EXPECT_NE(pipeline.myPSResources[0], nullptr);  // the white cube map
}

TEST_F(GraphicsStateStackTest, PoppedStateIsSentAgain)
{
    D3D11Test::ResetCallCounts();
    myStack.Push();
    myStack.SetBlendState(BlendState::Additive);
    myStack.UpdateGpuStates(false);
    // Kept so that the state bound after the pop can be told apart from this one.
    ID3D11BlendState* additive = Pipeline().myBlendState;
    myStack.Pop();
    myStack.UpdateGpuStates(false);
    // One call switched to additive and one switched back. Pop itself sends nothing; the update
    // after it does.
    EXPECT_EQ(GetCallCount(Call::OMSetBlendState), 2u);
    EXPECT_NE(Pipeline().myBlendState, additive);
    // Nothing else changed, so nothing else was sent.
    EXPECT_EQ(GetCallCount(Call::OMSetDepthStencilState), 0u);
    EXPECT_EQ(GetCallCount(Call::PSSetSamplers), 0u);
    EXPECT_EQ(GetCallCount(Call::Map), 0u);
    // With nothing changed since the last update, the count has to stay at 2.
    myStack.UpdateGpuStates(false);
    EXPECT_EQ(GetCallCount(Call::OMSetBlendState), 2u);
}

TEST_F(GraphicsStateStackTest, EverySetCameraUploadsTheCameraAgain)
{
    Camera camera;
    D3D11Test::ResetCallCounts();
    myStack.SetCamera(camera);
    myStack.UpdateGpuStates(false);
    myStack.SetCamera(camera);
    myStack.UpdateGpuStates(false);
    // The camera is identical both times, so the second upload shows that a new version number,
    // not a comparison of contents, triggers it.
    EXPECT_EQ(GetCallCount(Call::Map), 2u);
}

TEST_F(GraphicsStateStackTest, DefaultResetWithoutRebindKeepsTheGpuCameraButResetsModes)
{
    Camera camera;
    Matrix4x4 placed;
    placed(4, 1) = 3.f;
    placed(4, 2) = 4.f;
    placed(4, 3) = 5.f;
    camera.SetTransform(placed);
    myStack.SetCamera(camera);
    myStack.SetBlendState(BlendState::Disabled);
    myStack.SetSamplerState(SamplerFilter::Point, SamplerAddressMode::Clamp);
    myStack.UpdateGpuStates(false);
    // Taken after the update, so these bytes hold the placed camera that the reset must leave in
    // the buffer.
    const std::vector<uint8_t> cameraBytes = D3D11Test::ReadBuffer(CameraBuffer());

    D3D11Test::ResetCallCounts();
    // Sends its changes at once, with no UpdateGpuStates call. Blend and sampler were both moved
    // off their defaults above, hence one call for each.
    myStack.SetDefaultState(false);
    EXPECT_EQ(GetCallCount(Call::Map), 0u);
    EXPECT_EQ(GetCallCount(Call::OMSetBlendState), 1u);
    EXPECT_EQ(GetCallCount(Call::PSSetSamplers), 1u);
    EXPECT_EQ(D3D11Test::ReadBuffer(CameraBuffer()), cameraBytes);
}

TEST_F(GraphicsStateStackTest, CameraBufferHoldsViewTransformProjectionAndInverse)
{
    Camera camera;
    Matrix4x4 placed;
    placed(4, 1) = 3.f;
    placed(4, 2) = 4.f;
    placed(4, 3) = 5.f;
    camera.SetTransform(placed);
    camera.SetPerspectiveProjection(90.f, {64.f, 64.f}, 1.f, 100.f);
    myStack.SetCamera(camera);
    myStack.UpdateGpuStates(false);
    const CameraBufferData data = ReadAs<CameraBufferData>(CameraBuffer());
    // The view is the inverse of the camera's transform. For a pure translation in row 4 that is
    // just the negated offset: (3, 4, 5) becomes (-3, -4, -5).
    EXPECT_EQ(data.myView(4, 1), -3.f);
    EXPECT_EQ(data.myView(4, 2), -4.f);
    EXPECT_EQ(data.myView(4, 3), -5.f);
    EXPECT_EQ(data.myCameraTransform, placed);
    EXPECT_EQ(data.myProjection, camera.GetProjection());
    EXPECT_EQ(data.myInverseProjection, camera.GetProjection().GetInverse());
    EXPECT_EQ(data.myFirstShaderValue, 1.f);
    EXPECT_EQ(data.mySecondShaderValue, 10000.f);
}

TEST_F(GraphicsStateStackTest, LightBufferOfTheDefaultRecord)
{
    // Raw bytes are compared rather than a struct, because a struct with reordered fields would
    // still agree with itself while the shader read the wrong offsets.
    const std::vector<uint8_t> bytes = D3D11Test::ReadBuffer(Pipeline().myPSConstantBuffers[LIGHT_BUFFER_SLOT]);
    ASSERT_EQ(bytes.size(), 496u);
    // Eight zero light slots (count 0), count, scalar and padding.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 400), std::vector<uint8_t>(400, 0));
    float tail[24];
    std::memcpy(tail, bytes.data() + 400, sizeof(tail));
    // 24 floats of 4 bytes fill the 96 bytes from 400 to 496. The last 16 of them, from byte 432,
    // are a 4 x 4 identity matrix.
    const float expected[24] = {1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_EQ(tail[i], expected[i]) << "float " << i << " after the lights";
    }
}

TEST_F(GraphicsStateStackTest, SamplerTableIsIndexedByFilterThenMode)
{
    myStack.SetSamplerState(SamplerFilter::Trilinear, SamplerAddressMode::Mirror);
    myStack.UpdateGpuStates(false);
    D3D11_SAMPLER_DESC desc{};
    ASSERT_NE(Pipeline().myPSSamplers[0], nullptr);
    // Asking the bound sampler for its description checks what the chosen table entry was created
    // with, not just that some entry was bound.
    Pipeline().myPSSamplers[0]->GetDesc(&desc);
    EXPECT_EQ(desc.Filter, D3D11_FILTER_MIN_MAG_MIP_LINEAR);
    EXPECT_EQ(desc.AddressU, D3D11_TEXTURE_ADDRESS_MIRROR);
    myStack.SetSamplerState(SamplerFilter::Point, SamplerAddressMode::Wrap);
    myStack.UpdateGpuStates(false);
    Pipeline().myPSSamplers[0]->GetDesc(&desc);
    EXPECT_EQ(desc.Filter, D3D11_FILTER_MIN_MAG_MIP_POINT);
    EXPECT_EQ(desc.AddressV, D3D11_TEXTURE_ADDRESS_WRAP);
}

TEST_F(GraphicsStateStackTest, FailedMapIsRetriedByTheNextUpdate)
{
    myStack.SetCamera(Camera());
    D3D11Test::ResetCallCounts();
    D3D11Test::FailCall(Call::Map);
    myStack.UpdateGpuStates(false);
    myStack.UpdateGpuStates(false);
    // The failed attempt counts too. It must not mark the camera as applied, or the second update
    // would see no difference and skip the upload.
    EXPECT_EQ(GetCallCount(Call::Map), 2u);
    EXPECT_EQ(myStack.GetLastApplied().myCameraVersion, myStack.GetTop().myCameraVersion);
}

TEST_F(GraphicsStateStackTest, UnbalancedUseIsReportedAndRepaired)
{
    Orv::Test::ScopedAssertCapture capture;
    // The bottom state can't be popped: the call is reported and the depth stays at 1, so there is
    // still a top state to read.
    myStack.Pop();
    EXPECT_TRUE(capture.Contains("myRenderStateStack.size() > 1"));
    EXPECT_EQ(myStack.GetDepth(), 1u);

    myStack.Push();
    myStack.Push();
    // Two pushes without pops leave a depth of 3; BeginFrame reports this and drops back to the
    // single bottom state, so a missed Pop does not build up over frames.
    myStack.BeginFrame();
    EXPECT_TRUE(capture.Contains("myRenderStateStack.size() == 1"));
    EXPECT_EQ(myStack.GetDepth(), 1u);
}

TEST_F(GraphicsStateStackTest, BeginFrameWritesTheFrameBuffer)
{
    myStack.BeginFrame();
    const FrameBufferData frame = ReadAs<FrameBufferData>(Pipeline().myVSConstantBuffers[FRAME_BUFFER_SLOT]);
    EXPECT_EQ(frame.myRenderWidth, 64.f);
    EXPECT_EQ(frame.myRenderHeight, 64.f);
}

// A plain TEST, since the fixture's SetUp demands an Init that succeeds. The counts add up to 3 +
// 5 + 3 + 9 + 4 = 24, so step 12 is the first sampler state. Adding a state or buffer moves the
// last step, and 24 has to move with it.
TEST(GraphicsStateStackInit, FailsAtEachCreationStep)
{
    // 3 blend, 5 depth, 3 rasterizer and 9 sampler states, then 4 buffers: the first, a middle and the last.
    for (const int step : {1, 12, 24})
    {
        Orv::Test::GpuTestContext context;
        ASSERT_TRUE(context.IsReady());
        // Set only once the context is ready, so that the context's own creations don't use up
        // steps.
        D3D11Test::FailCall(Call::AnyDeviceCreation, step);
        // Destroyed before the context, whose destructor then checks that the objects made before
        // the failing step were released.
        GraphicsStateStack stack;
        EXPECT_FALSE(stack.Init()) << "step " << step;
        D3D11Test::ResetFailures();
    }
}
