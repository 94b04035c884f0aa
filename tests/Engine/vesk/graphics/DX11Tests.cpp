// The device object: adapter choice, start-up failures, the clear colour through the sRGB view, resize, and the
// shader caches.
#include "vesk/graphics/DX11.h"

#include "Engine/vesk/graphics/GpuTestContext.h"
#include "support/AssertCapture.h"

using namespace Orv;
using D3D11Test::Call;

namespace
{
// Drives Orv::DX11 on a scripted Direct3D layer: a test sets the adapters, makes a chosen call
// fail or resizes the window, then checks return values, the static members of DX11 and call
// counts. The adapter, start-up and lifetime tests build their own DX11, while the frame, resize
// and cache tests borrow one from GpuTestContext. The script is global state, so it has to be
// reset before the next test, and references must be released for the live object count to reach
// 0.
std::wstring DescriptionOf(IDXGIAdapter* aAdapter)
{
    DXGI_ADAPTER_DESC desc{};
    aAdapter->GetDesc(&desc);
    return desc.Description;
}

// Adapter memory is counted in bytes. 16384 * MIB is 2^34, which needs a 64-bit SIZE_T; in 32 bits
// it would wrap to 0.
constexpr SIZE_T MIB = 1024 * 1024;
} // namespace

// Vendors are told by name. "RADIATION" wins because it contains "ATI"; "nvidia lower" has the
// same 8 MiB and comes earlier, so it would win the tie if case were ignored.
TEST(DX11FindBestAdapter, PrefersTheLargestVendorAdapter)
{
    const struct
    {
        const char* myName;
        std::vector<D3D11Test::ScriptedAdapter> myAdapters;
        std::wstring myExpected;
    } cases[] = {
        {"no vendor name: adapter 0 whatever the memory",
         {{L"Basic A", 8 * MIB}, {L"Basic B", 16384 * MIB}},
         L"Basic A"},
        {"ties keep the earlier one",
         {{L"Basic", 0}, {L"ATI Radeon", 4096 * MIB}, {L"NVIDIA GeForce", 4096 * MIB}},
         L"ATI Radeon"},
        {"more memory wins", {{L"ATI Radeon", 2048 * MIB}, {L"NVIDIA GeForce", 4096 * MIB}}, L"NVIDIA GeForce"},
        {"under 1 MiB never replaces adapter 0", {{L"Basic", 0}, {L"NVIDIA Tiny", 512 * 1024}}, L"Basic"},
        {"case-sensitive substring",
         {{L"Basic", 0}, {L"nvidia lower", 8 * MIB}, {L"RADIATION", 8 * MIB}},
         L"RADIATION"},
    };
    for (const auto& c : cases)
    {
        D3D11Test::SetAdapters(c.myAdapters);
        DX11 dx11;
        IDXGIAdapter* adapter = dx11.FindBestAdapter();
        ASSERT_NE(adapter, nullptr) << c.myName;
        EXPECT_EQ(DescriptionOf(adapter), c.myExpected) << c.myName;
        // The returned adapter carries a reference that the caller owns; without this release the
        // live object count below would not be 0.
        adapter->Release();
    }
    D3D11Test::ResetAll();
    EXPECT_EQ(D3D11Test::GetLiveObjectCount(), 0u) << "adapters or factories leaked";
}

TEST(DX11Init, FailsCleanlyWithoutAdapterDeviceOrBuffer)
{
    HWND window = D3D11Test::CreateTestWindow(32, 32);
    for (const Call call : {Call::CreateDXGIFactory, Call::CreateDevice, Call::GetBuffer})
    {
        D3D11Test::FailCall(call);
        {
            // The inner scope destroys the object while the failure is still set, so the
            // destructor also has to cope with a start-up that stopped halfway.
            DX11 dx11;
            EXPECT_FALSE(dx11.Init(window)) << static_cast<int>(call);
            EXPECT_EQ(DX11::BackBuffer, nullptr);
        }
        D3D11Test::ResetFailures();
    }
    // Unlike the failed calls above, here the factory can be made but has no adapter to offer.
    D3D11Test::SetAdapters({});
    {
        DX11 dx11;
        EXPECT_FALSE(dx11.Init(window));
    }
    D3D11Test::DestroyTestWindow(window);
    D3D11Test::ResetAll();
    EXPECT_EQ(D3D11Test::GetLiveObjectCount(), 0u);
}

TEST(DX11Lifetime, OneInstanceAtATime)
{
    Orv::Test::ScopedAssertCapture capture;
    {
        // Locals die in reverse order, so second goes before first. The scope ends before the last
        // check because that message comes from a destructor, once the shared flag has already
        // been cleared.
        DX11 first;
        DX11 second;
        EXPECT_TRUE(capture.Contains("IsCreated == false"));
    }
    EXPECT_TRUE(capture.Contains("IsCreated == true"));
}

TEST(DX11Frame, ClearColourIsStoredAsAuthored)
{
    Orv::Test::GpuTestContext context;
    ASSERT_TRUE(context.IsReady());
    EXPECT_EQ(DX11::GetResolution(), (Vector2ui{64, 64}));
    // An sRGB view encodes what is written: a plain 0.5 would be stored as about 188. To read back
    // 128 (0.5 x 255 = 127.5), the colour has to be made linear before the clear. The tolerance of
    // 1 covers rounding on the way.
    context.GetDX11().BeginFrame({0.5f, 0.25f, 1.0f, 1.0f});
    const std::vector<uint8_t> pixels = D3D11Test::ReadBackBuffer(DX11::SwapChain);
    ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
    EXPECT_NEAR(pixels[0], 128, 1);
    EXPECT_NEAR(pixels[1], 64, 1);
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[3], 255);
    const D3D11Test::PipelineSnapshot pipeline = D3D11Test::GetPipeline(DX11::Context);
    EXPECT_EQ(pipeline.myRenderTargets[0], DX11::BackBuffer->GetRenderTargetView());
    EXPECT_EQ(pipeline.myDepthStencilView, nullptr);
}

TEST(DX11Resize, RebuildsTheTargetsAtTheNewSize)
{
    Orv::Test::GpuTestContext context;
    ASSERT_TRUE(context.IsReady());
    D3D11Test::ResizeTestWindow(context.GetWindow(), 80, 40);
    // Resize takes no size: it has to read 80 x 40 from the window, and the depth target must
    // follow the back buffer.
    ASSERT_TRUE(context.GetDX11().Resize());
    EXPECT_EQ(DX11::GetResolution(), (Vector2ui{80, 40}));
    EXPECT_EQ(DX11::BackBufferDepth->GetViewport().Width, 80.f);
    context.GetDX11().BeginFrame({1.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(D3D11Test::ReadBackBuffer(DX11::SwapChain).size(), 80u * 40u * 4u);
}

TEST(DX11Resize, FailureLeavesEmptyTargetsUntilARetryWorks)
{
    Orv::Test::GpuTestContext context;
    ASSERT_TRUE(context.IsReady());
    D3D11Test::ResizeTestWindow(context.GetWindow(), 48, 32);
    // The failure is used up by the first Resize, which is why the retry at the end works without
    // ResetFailures.
    D3D11Test::FailCall(Call::ResizeBuffers);
    EXPECT_FALSE(context.GetDX11().Resize());
    // The target object survives the failure and is merely empty, so code that dereferences
    // BackBuffer between the two attempts still has something to ask.
    ASSERT_NE(DX11::BackBuffer, nullptr);
    EXPECT_TRUE(DX11::BackBuffer->IsEmpty());
    EXPECT_EQ(DX11::GetResolution(), (Vector2ui{0, 0}));
    // Frames go on without binding or clearing anything.
    D3D11Test::ResetCallCounts();
    context.GetDX11().BeginFrame({0.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(D3D11Test::GetCallCount(Call::OMSetRenderTargets), 0u);
    EXPECT_EQ(D3D11Test::GetCallCount(Call::ClearRenderTargetView), 0u);

    EXPECT_TRUE(context.GetDX11().Resize());
    EXPECT_EQ(DX11::GetResolution(), (Vector2ui{48, 32}));
}

TEST(DX11ShaderCache, LoadsOnceAndRetriesMissingFiles)
{
    Orv::Test::GpuTestContext context(64, 64, false);
    ASSERT_TRUE(context.IsReady());
    D3D11Test::ResetCallCounts();
    DX11::VertexShaderRecord* sprite = DX11::GetVertexShader("shaders/instanced_sprite_shader_VS");
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->myShader, nullptr);
    // CreateInputLayout needs the vertex shader's bytecode, which cannot be read back from the
    // shader object, so the record has to keep it.
    EXPECT_FALSE(sprite->myBytecode.empty());
    EXPECT_EQ(DX11::GetVertexShader("shaders/instanced_sprite_shader_VS"), sprite);
    EXPECT_EQ(D3D11Test::GetCallCount(Call::CreateVertexShader), 1u);

    // "Shaders/" and "shaders/" name the same folder.
    ID3D11PixelShader** copy = DX11::GetPixelShader("Shaders/PostprocessCopyPS");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(*copy, nullptr);

    EXPECT_EQ(DX11::GetVertexShader("shaders/missing_VS"), nullptr);
    EXPECT_EQ(DX11::GetVertexShader("shaders/missing_VS"), nullptr);
    // One creation for the sprite shader plus one for each missing lookup makes 3: failures are
    // not cached, and they still reach the creation call.
    EXPECT_EQ(D3D11Test::GetCallCount(Call::CreateVertexShader), 3u) << "a missing file is tried again";
    // A pixel shader's file is not a vertex shader.
    EXPECT_EQ(DX11::GetVertexShader("shaders/lineshader_PS"), nullptr);
}
