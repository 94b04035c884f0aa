// Render targets and depth buffers: shared views and viewports, failed creation, clears read back.
#include "vesk/graphics/RenderTarget.h"

#include "Engine/vesk/graphics/GpuTestContext.h"
#include "support/AssertCapture.h"

#include "vesk/graphics/DepthBuffer.h"

using namespace Orv;
using D3D11Test::Call;

namespace
{
// Both bind flags are needed so that one texture can be drawn into and also sampled. The caller
// owns the returned reference and has to release it.
ID3D11Texture2D* CreateColorTexture(UINT aWidth, UINT aHeight)
{
    return Orv::Test::CreateTestTexture(aWidth, aHeight, DXGI_FORMAT_R8G8B8A8_UNORM,
                                        D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
}
} // namespace

TEST(RenderTarget, CopyOutlivesTheOriginal)
{
    Orv::Test::GpuTestContext context(64, 64, false);
    ASSERT_TRUE(context.IsReady());
    // Width and height differ so that swapping them would show in the size and viewport checks
    // below.
    ID3D11Texture2D* texture = CreateColorTexture(8, 4);
    RenderTarget copy;
    {
        // The inner block ends the original's lifetime, so everything after it runs on views that
        // only the copy still holds. A copy that borrowed the views without its own references
        // would be left with released ones.
        RenderTarget original = RenderTarget::Create(texture);
        copy = original;
        copy = copy; // self-assignment keeps the views
    }
    EXPECT_EQ(copy.GetSize(), (Vector2ui{8, 4}));
    // Clearing works on the view directly, so the target need not be bound first. The format is
    // plain UNORM, so 1.0 reads back as 255 with no sRGB conversion.
    copy.Clear({1.f, 0.f, 0.f, 1.f});
    const std::vector<uint8_t> pixels = D3D11Test::ReadTexture(texture);
    ASSERT_EQ(pixels.size(), 8u * 4u * 4u);
    EXPECT_EQ((std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));

    copy.SetAsActiveTarget(nullptr);
    const D3D11Test::PipelineSnapshot pipeline = D3D11Test::GetPipeline(DX11::Context);
    EXPECT_EQ(pipeline.myRenderTargets[0], copy.GetRenderTargetView());
    EXPECT_EQ(pipeline.myDepthStencilView, nullptr);
    EXPECT_EQ(pipeline.myViewport.Width, 8.f);
    // The context holds references to bound views, so unbinding comes first. Assigning an empty
    // target then drops the copy's views, and the test's own texture reference goes last.
    DX11::Context->ClearState();
    copy = RenderTarget();
    texture->Release();
}

TEST(RenderTarget, FailedCreationGivesAnEmptyTargetThatDoesNothing)
{
    Orv::Test::GpuTestContext context(64, 64, false);
    ASSERT_TRUE(context.IsReady());
    // The capture has to be in place before the creation, because the failed result raises the
    // assert whose text is checked next.
    Orv::Test::ScopedAssertCapture capture;
    RenderTarget target = RenderTarget::Create(nullptr);
    EXPECT_TRUE(capture.Contains("SUCCEEDED(result)"));
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(target.GetSize(), (Vector2ui{0, 0}));
    // Resetting here leaves only the two calls below in the counts. Zero for both shows that an
    // empty target returns before it reaches the context, so whatever was bound stays bound.
    D3D11Test::ResetCallCounts();
    target.SetAsActiveTarget(nullptr);
    target.Clear({1.f, 1.f, 1.f, 1.f});
    EXPECT_EQ(D3D11Test::GetCallCount(Call::OMSetRenderTargets), 0u);
    EXPECT_EQ(D3D11Test::GetCallCount(Call::ClearRenderTargetView), 0u);
    EXPECT_EQ(RenderTarget().GetSize(), (Vector2ui{0, 0}));
}

TEST(DepthBuffer, ClearsAndBindsWithItsTarget)
{
    Orv::Test::GpuTestContext context(64, 64, false);
    ASSERT_TRUE(context.IsReady());
    DepthBuffer depth = DepthBuffer::Create(16, 8);
    ASSERT_NE(depth.GetDepthStencilView(), nullptr);
    ASSERT_NE(depth.GetShaderResourceView(), nullptr);
    depth.Clear(0.25f, 0);
    ID3D11Resource* resource = nullptr;
    // GetResource adds a reference to the texture, which is why it is released once the depth
    // values are read. The depth buffer's own views keep the texture alive.
    depth.GetShaderResourceView()->GetResource(&resource);
    const std::vector<float> values = D3D11Test::ReadDepth(static_cast<ID3D11Texture2D*>(resource));
    resource->Release();
    ASSERT_EQ(values.size(), 16u * 8u);
    // 0.25 is exact in binary, and the first and last of the 128 values stand for the whole
    // surface.
    EXPECT_FLOAT_EQ(values[0], 0.25f);
    EXPECT_FLOAT_EQ(values.back(), 0.25f);

    DX11::BackBuffer->SetAsActiveTarget(&depth);
    EXPECT_EQ(D3D11Test::GetPipeline(DX11::Context).myDepthStencilView, depth.GetDepthStencilView());
    DX11::Context->ClearState();
}

TEST(DepthBuffer, ReplacingABufferReleasesTheOldOne)
{
    Orv::Test::GpuTestContext context(64, 64, false);
    ASSERT_TRUE(context.IsReady());
    DepthBuffer depth = DepthBuffer::Create(16, 16);
    // The baseline already includes one complete depth buffer. Each assignment creates a new set
    // of objects and must drop the old set, so the count ends where it began; a leak would raise
    // it on each of the three passes.
    const size_t live = D3D11Test::GetLiveObjectCount();
    for (int i = 0; i < 3; ++i)
    {
        depth = DepthBuffer::Create(32, 32);
    }
    EXPECT_EQ(D3D11Test::GetLiveObjectCount(), live);
    EXPECT_EQ(depth.GetViewport().Width, 32.f);
}

TEST(DepthBuffer, FailedTextureCreationLeavesNoViews)
{
    Orv::Test::GpuTestContext context(64, 64, false);
    ASSERT_TRUE(context.IsReady());
    Orv::Test::ScopedAssertCapture capture;
    D3D11Test::ResetCallCounts();
    // The failure is armed only after the context is ready, so that it hits the depth texture and
    // not a texture the context makes for itself.
    D3D11Test::FailCall(Call::CreateTexture2D);
    DepthBuffer depth = DepthBuffer::Create(16, 16);
    EXPECT_TRUE(capture.Contains("SUCCEEDED(result)"));
    EXPECT_EQ(depth.GetDepthStencilView(), nullptr);
    EXPECT_EQ(depth.GetShaderResourceView(), nullptr);
    EXPECT_EQ(D3D11Test::GetCallCount(Call::CreateDepthStencilView), 0u);
    // Clearing with no views must simply return; there is nothing to expect here beyond getting
    // through the call.
    depth.Clear();
}
