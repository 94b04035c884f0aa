// Pixels drawn through the stand-in and read back: clears, blending, orientation, depth, sampling, instancing.
#include "D3D11Fixture.h"

#include <cmath>
#include <cstring>
#include <functional>

using namespace D3D11Testing;

namespace
{
// The factors passed in steer colour alone. Alpha is combined with MAX, which ignores its factors,
// so a draw at alpha 0.5 over an opaque target leaves alpha at 1 and the tests can expect 255
// there. With aEnable FALSE the source replaces the target whatever the factors say.
constexpr D3D11_BLEND_DESC BlendDesc(BOOL aEnable, D3D11_BLEND aSource, D3D11_BLEND aDestination)
{
    // The zeroed rest matters: IndependentBlendEnable stays FALSE, so the settings of target 0
    // hold for whatever is bound, and alpha to coverage stays off.
    D3D11_BLEND_DESC desc = {};
    desc.RenderTarget[0] = {aEnable,         aSource,         aDestination,       D3D11_BLEND_OP_ADD,
                            D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_OP_MAX, D3D11_COLOR_WRITE_ENABLE_ALL};
    return desc;
}

// Compares channel by channel, red first and alpha last. The default tolerance of 1 absorbs
// rounding: 0.5 * 255 is 127.5 and may be stored as 127 or 128. Callers that need exact bytes pass
// 0.
void ExpectNear(const std::array<int, 4>& aPixel, const std::array<int, 4>& aExpected, int aTolerance = 1)
{
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(aPixel[i], aExpected[i], aTolerance) << "channel " << i;
    }
}
} // namespace

using ID3D11DeviceContextTest = D3D11Fixture;

TEST_F(ID3D11DeviceContextTest, ClearEncodesThroughSrgbViewsOnly)
{
    // 0.214 is the linear value whose sRGB encoding is about 0.5, hence 128 when read back. Alpha
    // is not encoded, so 1.0 becomes 255 directly.
    const float linearHalf[4] = {0.214f, 0.214f, 0.214f, 1.0f};
    myContext->ClearRenderTargetView(mySrgbTarget, linearHalf);
    ExpectNear(Pixel(10, 10), {128, 128, 128, 255});

    // Through the linear view the values are scaled and nothing more: 0.5 gives 128, 0.25 gives
    // 63.75 and so 64, and alpha 0 stays 0.
    const float half[4] = {0.5f, 0.25f, 1.0f, 0.0f};
    myContext->ClearRenderTargetView(myLinearTarget, half);
    ExpectNear(Pixel(63, 63), {128, 64, 255, 0});

    // The sRGB view cleared while the linear view of the same buffer is bound: encoded once, and draws still
    // land in the bound view.
    BindBackBuffer(false);
    myContext->ClearRenderTargetView(mySrgbTarget, linearHalf);
    // The number tells the possible mistakes apart: with no encoding 0.214 would read 55, and
    // encoded twice it would read 188.
    ExpectNear(Pixel(10, 10), {128, 128, 128, 255});
    // Blue here shows that clearing through the other view did not leave that view, or no view, as
    // the output. The values 0 and 1 are the same encoded or not, so this checks where the draw
    // lands and not how it is encoded.
    DrawFullscreen(MakePixelShader("ColorPS"), {0, 0, 1, 1});
    ExpectNear(Pixel(10, 10), {0, 0, 255, 255});
}

TEST_F(ID3D11DeviceContextTest, ClearsThatWaitComeOutAsClearsMadeAtOnce)
{
    // Each sequence starts with the back buffer bound and a clear of it, then needs its texels in another way;
    // drawn with the clear left waiting and with it made at once, every picture it leaves must be the same bytes.
    const float lightGrey[4] = {0.3f, 0.45f, 0.6f, 1.0f};
    const float teal[4] = {0.0f, 0.5f, 0.5f, 0.25f};
    ID3D11PixelShader* color = MakePixelShader("ColorPS");
    ID3D11PixelShader* texture = MakePixelShader("TexturePS");
    D3D11_BLEND_DESC blendDesc = BlendDesc(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA);
    ID3D11BlendState* blend = nullptr;
    ASSERT_EQ(myDevice->CreateBlendState(&blendDesc, &blend), S_OK);
    Keep(blend);
    // Texels for the copy and update cases. The multiplier is odd, so the low 24 bits differ for
    // indices below 2^24 and no two texels share a colour; a shifted or partial copy therefore
    // shows up in the bytes. Alpha is forced to 255.
    std::vector<uint32_t> pattern(SIZE * SIZE);
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        pattern[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u & 0xffffffu);
    }
    // A target of its own that is also sampled, and a texture to copy from.
    ID3D11Texture2D* other = MakeTexture(SIZE, SIZE, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, nullptr,
                                         D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    // This target gets a clear of its own in the last case, so that a clear still waiting on a
    // texture has to be made before that texture is sampled.
    ID3D11RenderTargetView* otherTarget = nullptr;
    ASSERT_EQ(myDevice->CreateRenderTargetView(other, nullptr, &otherTarget), S_OK);
    Keep(otherTarget);
    ID3D11ShaderResourceView* otherView = MakeView(other);
    D3D11_TEXTURE2D_DESC backDesc = {};
    myBackBuffer->GetDesc(&backDesc);
    // Takes the back buffer's own size and format because CopyResource runs between the two in
    // both directions and needs them to match.
    ID3D11Texture2D* picture = MakeTexture(SIZE, SIZE, backDesc.Format, pattern.data());
    // Covers columns 8 to 23 and rows 8 to 19, as right and bottom are exclusive. The texels
    // outside it must still show the clear, so the clear cannot be dropped in favour of the
    // update.
    const D3D11_BOX corner = {8, 8, 0, 24, 20, 1};
    // Half of what is drawn is the clear's colour.
    const auto DrawBlended = [&](const std::array<float, 4>& aColor) {
        myContext->OMSetBlendState(blend, nullptr, ~0u);
        DrawFullscreen(color, aColor);
        // Back to the default state, so that the blend does not carry over into the case that runs
        // next.
        myContext->OMSetBlendState(nullptr, nullptr, ~0u);
    };

    const struct
    {
        const char* myName;
        // Runs right after the light grey clear. The lambdas capture the locals above by
        // reference, so they can only be called while this test's body is running.
        std::function<void()> myAfterClear;
    } cases[] = {
        {"a draw blended over it", [&] { DrawBlended({1, 0, 0, 0.5f}); }},
        {"drawn through its other view",
         [&] {
             // The clear was made through the sRGB view, so its bytes must be the encoded ones by
             // the time this view, which takes stored values as they are, blends over them.
             BindBackBuffer(false);
             DrawBlended({0, 1, 0, 0.5f});
         }},
        {"cleared again", [&] { myContext->ClearRenderTargetView(mySrgbTarget, teal); }},
        {"cleared through its linear view, then drawn through the sRGB one",
         [&] {
             BindBackBuffer(false);
             // The same teal gives different bytes by view: 0.5 is stored as 128 through the
             // linear view but would be 188 through the sRGB one. A waiting clear must therefore
             // remember which view it came through, even when the other view is bound before the
             // next draw.
             myContext->ClearRenderTargetView(myLinearTarget, teal);
             BindBackBuffer(true);
             DrawBlended({0, 0, 1, 0.5f});
         }},
        {"read back at once", [] {}},
        {"replaced by a copy", [&] { myContext->CopyResource(myBackBuffer, picture); }},
        {"copied from", [&] { myContext->CopyResource(picture, myBackBuffer); }},
        {"partly updated",
         [&] { myContext->UpdateSubresource(myBackBuffer, 0, &corner, pattern.data(), SIZE * 4, 0); }},
        {"a target sampled after it", [&] {
             ID3D11RenderTargetView* targets[] = {otherTarget};
             myContext->OMSetRenderTargets(1, targets, nullptr);
             myContext->ClearRenderTargetView(otherTarget, teal);
             // The back buffer has to be bound before the texture is set for reading: a texture
             // still bound for output is refused as a shader input, and the slot would stay empty.
             BindBackBuffer(true);
             myContext->PSSetShaderResources(0, 1, &otherView);
             myContext->OMSetBlendState(blend, nullptr, ~0u);
             DrawFullscreen(texture, {1, 1, 0, 0});
             // Empties the input slot so that the texture is not left bound for reading after the
             // case ends.
             ID3D11ShaderResourceView* none = nullptr;
             myContext->PSSetShaderResources(0, 1, &none);
             myContext->OMSetBlendState(nullptr, nullptr, ~0u);
         }},
    };
    for (const auto& c : cases)
    {
        // The first index says whether clears were deferred, the second which picture was read: 0
        // for the back buffer, 1 for the copy texture.
        std::vector<uint8_t> frames[2][2];
        for (const bool deferred : {true, false})
        {
            // Set before the clear, as the choice between waiting and clearing at once has to be
            // in force when the clear is issued.
            D3D11Test::SetColorClearDeferral(deferred);
            BindBackBuffer(true);
            myContext->ClearRenderTargetView(mySrgbTarget, lightGrey);
            c.myAfterClear();
            frames[deferred][0] = D3D11Test::ReadBackBuffer(mySwapChain);
            // Read in every case, though only the case that copies from the back buffer changes
            // it. That case comes after the one that copies the pattern out of this texture, which
            // therefore still finds the pattern there.
            frames[deferred][1] = D3D11Test::ReadTexture(picture);
        }
        // Deferral is switched back on before the comparisons, so the present check below runs
        // with a clear that may still be waiting.
        D3D11Test::SetColorClearDeferral(true);
        EXPECT_EQ(frames[1][0], frames[0][0]) << c.myName;
        EXPECT_EQ(frames[1][1], frames[0][1]) << c.myName;
    }

    // The present shows a clear that nothing was drawn over.
    D3D11Test::SetPresentCapture(true);
    // Zeros and ones come through sRGB encoding unchanged, which lets the bytes shown be compared
    // exactly.
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    BindBackBuffer(true);
    myContext->ClearRenderTargetView(mySrgbTarget, green);
    ASSERT_EQ(mySwapChain->Present(0, 0), S_OK);
    D3D11Test::SetPresentCapture(false);
    const std::vector<uint8_t> shown = D3D11Test::ReadLastPresent(mySwapChain);
    // Guards the four bytes taken below: on an empty capture, begin() + 4 would lie past the end
    // of the vector.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(shown.begin(), shown.begin() + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST_F(ID3D11DeviceContextTest, ClearIgnoresWriteMaskAndScissorAndLeavesThemForDraws)
{
    D3D11_BLEND_DESC desc = BlendDesc(FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO);
    // With a mask of 0 a draw writes no channel, so a clear that obeyed the mask would leave the
    // target as it was.
    desc.RenderTarget[0].RenderTargetWriteMask = 0;
    ID3D11BlendState* noWrites = nullptr;
    ASSERT_EQ(myDevice->CreateBlendState(&desc, &noWrites), S_OK);
    Keep(noWrites);
    D3D11_RASTERIZER_DESC rasterizerDesc = {};
    // Fill and cull mode must be set by hand, since the zeros of an empty description are not
    // valid values for either. Depth clipping likewise would be off, unlike in the default state.
    rasterizerDesc.FillMode = D3D11_FILL_SOLID;
    rasterizerDesc.CullMode = D3D11_CULL_NONE;
    rasterizerDesc.DepthClipEnable = TRUE;
    rasterizerDesc.ScissorEnable = TRUE;
    ID3D11RasterizerState* scissored = nullptr;
    ASSERT_EQ(myDevice->CreateRasterizerState(&rasterizerDesc, &scissored), S_OK);
    Keep(scissored);
    // Covers pixels 0 to 7 both ways, so (0, 0) lies inside it and (63, 63) outside.
    const D3D11_RECT topLeft = {0, 0, 8, 8};

    BindBackBuffer(false);
    myContext->RSSetState(scissored);
    myContext->RSSetScissorRects(1, &topLeft);
    myContext->OMSetBlendState(noWrites, nullptr, ~0u);
    const float red[4] = {1, 0, 0, 1};
    myContext->ClearRenderTargetView(myLinearTarget, red);
    ExpectNear(Pixel(0, 0), {255, 0, 0, 255});
    // Outside the scissor rectangle, so red here means that the clear covered the whole target.
    ExpectNear(Pixel(63, 63), {255, 0, 0, 255});

    // The mask and the scissor still hold for draws after the clear.
    ID3D11PixelShader* color = MakePixelShader("ColorPS");
    DrawFullscreen(color, {0, 0, 1, 1});
    // Inside the scissor but still red: the blue draw was stopped by the write mask, which the
    // clear must have put back if it changed it.
    ExpectNear(Pixel(0, 0), {255, 0, 0, 255});
    myContext->OMSetBlendState(nullptr, nullptr, ~0u);
    DrawFullscreen(color, {0, 1, 0, 1});
    ExpectNear(Pixel(0, 0), {0, 255, 0, 255});
    // With the mask gone the green draw reaches (0, 0), yet not this corner, so the scissor also
    // survived the clear.
    ExpectNear(Pixel(63, 63), {255, 0, 0, 255});
}

TEST_F(ID3D11DeviceContextTest, BlendModesOverBlack)
{
    struct Case
    {
        const char* myName;
        D3D11_BLEND_DESC myDesc;
        // The red byte expected. Both blended cases give 1 * 0.5 + 0 = 0.5 linear, which encodes
        // to 188; blending the encoded values would give 128 instead. The disabled case has ZERO
        // for both factors, so it would come out 0 if blending were wrongly on.
        int myExpected;
    };
    // White at alpha 0.5 drawn into an sRGB target over black; blending happens on linear values.
    const Case cases[] = {
        {"disabled", BlendDesc(FALSE, D3D11_BLEND_ZERO, D3D11_BLEND_ZERO), 255},
        {"alpha blend", BlendDesc(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA), 188},
        {"additive", BlendDesc(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE), 188},
    };
    ID3D11PixelShader* color = MakePixelShader("ColorPS");
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.myName);
        ID3D11BlendState* state = nullptr;
        ASSERT_EQ(myDevice->CreateBlendState(&test.myDesc, &state), S_OK);
        Keep(state);
        const float black[4] = {0, 0, 0, 1};
        // Each case starts from black again, otherwise the additive one would add to what the case
        // before it left.
        myContext->ClearRenderTargetView(mySrgbTarget, black);
        BindBackBuffer(true);
        myContext->OMSetBlendState(state, nullptr, ~0u);
        DrawFullscreen(color, {1, 1, 1, 0.5f});
        EXPECT_NEAR(Pixel(32, 32)[0], test.myExpected, 2);
    }
}

TEST_F(ID3D11DeviceContextTest, TopRowOfTextureAndScreenIsRowZero)
{
    // Row 0 red, row 1 blue: sampled with uv (0, 0) at the top left, the top half of the screen is red.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    ID3D11ShaderResourceView* view = MakeView(MakeTexture(1, 2, DXGI_FORMAT_R8G8B8A8_UNORM, pixels));
    BindBackBuffer(false);
    myContext->PSSetShaderResources(0, 1, &view);
    DrawFullscreen(MakePixelShader("TexturePS"), {1, 1, 0, 0});
    // Rows 5 and 60 lie at v of about 0.09 and 0.95, outside the two texel centres at 0.25 and
    // 0.75. With clamped addressing even a bilinear filter gives the pure colours there, so the
    // check does not hang on the filter.
    ExpectNear(Pixel(5, 5), {255, 0, 0, 255});
    ExpectNear(Pixel(5, 60), {0, 0, 255, 255});
}

TEST_F(ID3D11DeviceContextTest, DepthTestAndReadOnlyDepth)
{
    ID3D11Texture2D* depthTexture = nullptr;
    // The format is typeless because the texture is made for two uses, depth output and shader
    // input, and each view names its own typed format; the depth view below reads it as D32_FLOAT.
    D3D11_TEXTURE2D_DESC desc = {SIZE,
                                 SIZE,
                                 1,
                                 1,
                                 DXGI_FORMAT_R32_TYPELESS,
                                 {1, 0},
                                 D3D11_USAGE_DEFAULT,
                                 D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE,
                                 0,
                                 0};
    ASSERT_EQ(myDevice->CreateTexture2D(&desc, nullptr, &depthTexture), S_OK);
    Keep(depthTexture);
    D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc = {};
    viewDesc.Format = DXGI_FORMAT_D32_FLOAT;
    viewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    ID3D11DepthStencilView* depth = nullptr;
    ASSERT_EQ(myDevice->CreateDepthStencilView(depthTexture, &viewDesc, &depth), S_OK);
    Keep(depth);

    D3D11_DEPTH_STENCIL_DESC readOnlyDesc = {};
    readOnlyDesc.DepthEnable = TRUE;
    // The test stays on while writes are off, so draws under this state are rejected or shown by
    // the buffer's contents but cannot change them.
    readOnlyDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    readOnlyDesc.DepthFunc = D3D11_COMPARISON_LESS;
    ID3D11DepthStencilState* readOnly = nullptr;
    ASSERT_EQ(myDevice->CreateDepthStencilState(&readOnlyDesc, &readOnly), S_OK);
    Keep(readOnly);

    ID3D11PixelShader* color = MakePixelShader("ColorPS");
    const float black[4] = {0, 0, 0, 1};
    myContext->ClearRenderTargetView(myLinearTarget, black);
    // A read-only frame leaves the depth buffer alone, and the next clear still resets it.
    myContext->OMSetDepthStencilState(readOnly, 0);
    // Cleared before it is bound and while the read-only state is set. The stencil flag has
    // nothing to act on, as D32_FLOAT has no stencil part.
    myContext->ClearDepthStencilView(depth, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    BindBackBuffer(false, depth);
    DrawFullscreen(color, {1, 0, 0, 1}, 0.3f);
    // The red draw at 0.3 passed against 1.0, as its colour shows, but the mask kept 0.3 out of
    // the buffer.
    EXPECT_FLOAT_EQ(D3D11Test::ReadDepth(depthTexture)[0], 1.0f);
    ExpectNear(Pixel(1, 1), {255, 0, 0, 255});

    // The device default writes depth with LESS: a nearer draw shows, a farther one does not.
    myContext->OMSetDepthStencilState(nullptr, 0);
    myContext->ClearDepthStencilView(depth, D3D11_CLEAR_DEPTH, 1.0f, 0);
    DrawFullscreen(color, {0, 1, 0, 1}, 0.5f);
    // 0.7 is not less than the 0.5 written by the green draw, so green must stay on screen and 0.5
    // in the buffer.
    DrawFullscreen(color, {0, 0, 1, 1}, 0.7f);
    ExpectNear(Pixel(1, 1), {0, 255, 0, 255});
    EXPECT_NEAR(D3D11Test::ReadDepth(depthTexture)[0], 0.5f, 1e-6);

    // The bound view cleared under the read-only state: the clear writes, and the draws after it still do not.
    myContext->OMSetDepthStencilState(readOnly, 0);
    // In GL a clear obeys the depth write mask while in Direct3D it does not, so under this state
    // the value gets into the buffer only if the mask is lifted for the clear.
    myContext->ClearDepthStencilView(depth, D3D11_CLEAR_DEPTH, 0.6f, 0);
    DrawFullscreen(color, {0, 0, 1, 1}, 0.7f);
    ExpectNear(Pixel(1, 1), {0, 255, 0, 255});
    DrawFullscreen(color, {1, 0, 1, 1}, 0.4f);
    ExpectNear(Pixel(1, 1), {255, 0, 255, 255});
    // This is the check that proves the clear. Had 0.5 stayed in the buffer, the draw at 0.7 would
    // still have failed and the one at 0.4 still passed, and the colours would look the same.
    EXPECT_NEAR(D3D11Test::ReadDepth(depthTexture)[0], 0.6f, 1e-6);
}

TEST_F(ID3D11DeviceContextTest, SamplerFilterAndAddressModes)
{
    // Two texels, black then white, stretched over the screen's width.
    const uint8_t pixels[] = {0, 0, 0, 255, 255, 255, 255, 255};
    ID3D11ShaderResourceView* view = MakeView(MakeTexture(2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, pixels));
    ID3D11PixelShader* sample = MakePixelShader("TexturePS");
    struct Case
    {
        const char* myName;
        D3D11_FILTER myFilter;
        D3D11_TEXTURE_ADDRESS_MODE myAddress;
        // Multiplies u across the screen. At pixel x the coordinate is (x + 0.5) / 64 times this,
        // so a scale of 2 at x = 40 gives about 1.27, beyond the texture's edge.
        float myScale;
        int myX;
        int myExpected;
    };
    // At scale 1, x = 31 has u of about 0.49, just inside the black texel, while x = 32 has about
    // 0.51, where a linear filter mixes the two nearly evenly. At u of about 1.27, wrap gives 0.27
    // and black, mirror gives 0.73 and white, and clamp stays at white.
    const Case cases[] = {
        {"point is hard at the middle", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 1, 31, 0},
        {"bilinear blends at the middle", D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 1, 32,
         128},
        {"trilinear blends too", D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_CLAMP, 1, 32, 128},
        // uv 1.25: clamp stays on the last texel, wrap comes back to the first, mirror to the last.
        {"clamp", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 2, 40, 255},
        {"wrap", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, 2, 40, 0},
        {"mirror", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_MIRROR, 2, 40, 255},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.myName);
        // The same address mode is used on all three axes, and the LOD range is left open. The
        // anisotropy of 16 has no effect, as none of the filters tested is anisotropic.
        D3D11_SAMPLER_DESC desc = {test.myFilter,
                                   test.myAddress,
                                   test.myAddress,
                                   test.myAddress,
                                   0,
                                   16,
                                   D3D11_COMPARISON_ALWAYS,
                                   {0, 0, 0, 0},
                                   0,
                                   D3D11_FLOAT32_MAX};
        ID3D11SamplerState* sampler = nullptr;
        ASSERT_EQ(myDevice->CreateSamplerState(&desc, &sampler), S_OK);
        Keep(sampler);
        BindBackBuffer(false);
        myContext->PSSetSamplers(0, 1, &sampler);
        myContext->PSSetShaderResources(0, 1, &view);
        DrawFullscreen(sample, {test.myScale, 1, 0, 0});
        // A wide tolerance, because x = 32 is half a pixel right of the exact middle: the mix
        // there is about 0.516, or 131 to 132, and not 128. The hard cases expect 0 or 255 and
        // stay clearly apart.
        EXPECT_NEAR(Pixel(test.myX, 10)[0], test.myExpected, 6);
    }
}

TEST_F(ID3D11DeviceContextTest, InstancedQuadsWithIntegerAttributesAndRowMajorTransform)
{
    // One record of the instance stream: 16 bytes of integer colour and 8 of offset, 24 in all,
    // which is the stride handed to BindInstancedQuads.
    struct Instance
    {
        uint32_t myColor[4];
        float myOffset[2];
    };
    // The second instance moves right by one: the top-right quarter.
    const Instance instances[] = {{{255, 0, 0, 255}, {0, 0}}, {{0, 255, 0, 255}, {1, 0}}};
    const D3D11_BUFFER_DESC instanceDesc = {
        sizeof(instances), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    ID3D11Buffer* instanceBuffer = nullptr;
    ASSERT_EQ(myDevice->CreateBuffer(&instanceDesc, nullptr, &instanceBuffer), S_OK);
    Keep(instanceBuffer);
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    ASSERT_EQ(myContext->Map(instanceBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    // Fills the whole buffer, as after WRITE_DISCARD a caller cannot count on old contents in
    // Direct3D, and this buffer was created without any.
    std::memcpy(mapped.pData, instances, sizeof(instances));
    myContext->Unmap(instanceBuffer, 0);
    ID3D11Buffer* camera = BindInstancedQuads(instanceBuffer, sizeof(Instance));
    // The log is emptied after the set-up, so the count of 1 below speaks for the instanced draw
    // alone.
    D3D11Test::ClearDraws();
    myContext->DrawInstanced(6, 2, 0, 0);

    ExpectNear(Pixel(16, 4), {0, 0, 0, 255});    // above the moved quads
    ExpectNear(Pixel(16, 24), {255, 0, 0, 255}); // first instance, left
    ExpectNear(Pixel(48, 24), {0, 255, 0, 255}); // second instance, right
    // Must be an ASSERT: the checks after it index the first entry.
    ASSERT_EQ(D3D11Test::GetDraws().size(), 1u);
    EXPECT_EQ(D3D11Test::GetDraws()[0].myInstanceCount, 2u);
    // The camera buffer is the one BindInstancedQuads returned, and the log must show it in vertex
    // shader slot 1.
    EXPECT_EQ(D3D11Test::GetDraws()[0].myVSConstantBuffers[1], camera);
}

TEST_F(ID3D11DeviceContextTest, CounterClockwiseTrianglesAreCulledByDefault)
{
    const std::string code = ReadShader("InstancedQuadVS");
    // The elements match Vertex below: position at 0, colour at 8, offset at 24, in a stride of
    // 32. The shader is the one named for instancing, but here all three elements advance per
    // vertex from a single buffer, so a plain Draw can feed it.
    const D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_UINT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 0, 24, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    ID3D11InputLayout* layout = nullptr;
    ASSERT_EQ(myDevice->CreateInputLayout(elements, 3, code.data(), code.size(), &layout), S_OK);
    Keep(layout);
    struct Vertex
    {
        float myPosition[2];
        uint32_t myColor[4];
        float myOffset[2];
    };
    // Left: clockwise on screen (front). Right: counter-clockwise (back).
    const Vertex vertices[] = {
        {{-1, 1}, {255, 255, 255, 255}, {}}, {{0, 1}, {255, 255, 255, 255}, {}},  {{-1, -1}, {255, 255, 255, 255}, {}},
        {{0, 1}, {255, 255, 255, 255}, {}},  {{1, -1}, {255, 255, 255, 255}, {}}, {{1, 1}, {255, 255, 255, 255}, {}},
    };
    // An immutable buffer cannot be written later, so its contents have to be given at creation.
    const D3D11_BUFFER_DESC desc = {sizeof(vertices), D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    const D3D11_SUBRESOURCE_DATA data = {vertices, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    ASSERT_EQ(myDevice->CreateBuffer(&desc, &data, &buffer), S_OK);
    Keep(buffer);
    // With the identity as camera and zero offsets, the positions above are used as clip
    // coordinates, so the winding on screen is the one written in the table.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ID3D11Buffer* camera = MakeConstantBuffer(64, identity);
    const float black[4] = {0, 0, 0, 1};
    myContext->ClearRenderTargetView(myLinearTarget, black);
    BindBackBuffer(false);
    const UINT stride = sizeof(Vertex);
    const UINT offset = 0;
    myContext->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    myContext->IASetInputLayout(layout);
    myContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    myContext->VSSetShader(MakeVertexShader("InstancedQuadVS"), nullptr, 0);
    myContext->VSSetConstantBuffers(1, 1, &camera);
    myContext->PSSetShader(MakePixelShader("VertexColorPS"), nullptr, 0);
    // No rasterizer state is set here, so Direct3D's default applies: clockwise is front and back
    // faces are culled. GL's own defaults differ in both points, counter-clockwise being front and
    // culling being off.
    myContext->Draw(6, 0);
    ExpectNear(Pixel(4, 8), {255, 255, 255, 255});
    // This pixel lies well inside the second triangle, so black means that the triangle was culled
    // and not that it missed the pixel.
    ExpectNear(Pixel(60, 8), {0, 0, 0, 255});
}

TEST_F(ID3D11DeviceContextTest, RenderTargetDrawnIntoAndSampledBack)
{
    ID3D11Texture2D* texture = MakeTexture(SIZE, SIZE, DXGI_FORMAT_R8G8B8A8_UNORM, nullptr,
                                           D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET);
    ID3D11RenderTargetView* target = nullptr;
    ASSERT_EQ(myDevice->CreateRenderTargetView(texture, nullptr, &target), S_OK);
    Keep(target);
    ID3D11ShaderResourceView* view = MakeView(texture);
    const float clear[4] = {0, 0, 0, 1};
    myContext->ClearRenderTargetView(target, clear);
    myContext->OMSetRenderTargets(1, &target, nullptr);
    // Only the top half is drawn blue and the rest keeps the black clear. The asymmetry is needed:
    // if rendering into a texture and sampling it back disagreed about which row is first, blue
    // would show up at the bottom.
    const D3D11_VIEWPORT topHalf = {0, 0, SIZE, SIZE / 2, 0, 1};
    myContext->RSSetViewports(1, &topHalf);
    DrawFullscreen(MakePixelShader("ColorPS"), {0, 0, 1, 1});

    // While the texture is bound for output, it cannot be bound for reading, as in Direct3D.
    myContext->PSSetShaderResources(0, 1, &view);
    EXPECT_EQ(D3D11Test::GetPipeline(myContext).myPSResources[0], nullptr);

    BindBackBuffer(false);
    // Set again, since the earlier attempt was refused and left the slot empty. It can succeed now
    // because the back buffer has taken the texture's place as output.
    myContext->PSSetShaderResources(0, 1, &view);
    DrawFullscreen(MakePixelShader("TexturePS"), {1, 1, 0, 0});
    ExpectNear(Pixel(10, 10), {0, 0, 255, 255});
    ExpectNear(Pixel(10, 50), {0, 0, 0, 255});

    // Binding it for output again unbinds it from the inputs.
    myContext->OMSetRenderTargets(1, &target, nullptr);
    EXPECT_EQ(D3D11Test::GetPipeline(myContext).myPSResources[0], nullptr);
}

TEST_F(ID3D11DeviceContextTest, CubeMapFacesAndCompressedBlocks)
{
    // Six 1 x 1 faces, stored +X, -X, +Y, -Y, +Z, -Z.
    const uint32_t faces[6] = {0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xff00ffffu, 0xffff00ffu, 0xffffff00u};
    D3D11_SUBRESOURCE_DATA data[6];
    for (int i = 0; i < 6; ++i)
    {
        // One entry per array slice, in face order. A row is a single texel, hence the pitch of 4
        // bytes.
        data[i] = {&faces[i], 4, 0};
    }
    D3D11_TEXTURE2D_DESC desc = {1,
                                 1,
                                 1,
                                 6,
                                 DXGI_FORMAT_R8G8B8A8_UNORM,
                                 {1, 0},
                                 D3D11_USAGE_IMMUTABLE,
                                 D3D11_BIND_SHADER_RESOURCE,
                                 0,
                                 D3D11_RESOURCE_MISC_TEXTURECUBE};
    ID3D11Texture2D* cube = nullptr;
    ASSERT_EQ(myDevice->CreateTexture2D(&desc, data, &cube), S_OK);
    Keep(cube);
    ID3D11ShaderResourceView* cubeView = MakeView(cube);
    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc = {};
    cubeView->GetDesc(&viewDesc);
    EXPECT_EQ(viewDesc.ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);
    BindBackBuffer(false);
    myContext->PSSetShaderResources(0, 1, &cubeView);
    // The vector is the direction to look up, straight down the Y axis, so the same face is
    // expected over the whole screen.
    DrawFullscreen(MakePixelShader("CubePS"), {0, -1, 0, 0});
    ExpectNear(Pixel(0, 0), {255, 255, 0, 255}); // -Y is face 3

    // One BC1 block whose colour 0 is pure red (RGB565 0xf800) and whose indices all pick it.
    const uint8_t block[8] = {0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0};
    D3D11_TEXTURE2D_DESC blockDesc = {
        4, 4, 1, 1, DXGI_FORMAT_BC1_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE, D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // For block formats the pitch counts a row of blocks: a 4-texel-wide BC1 texture has one block
    // of 8 bytes per row.
    const D3D11_SUBRESOURCE_DATA blockData = {block, 8, 0};
    ID3D11Texture2D* compressed = nullptr;
    ASSERT_EQ(myDevice->CreateTexture2D(&blockDesc, &blockData, &compressed), S_OK);
    Keep(compressed);
    ID3D11ShaderResourceView* compressedView = MakeView(compressed);
    myContext->PSSetShaderResources(0, 1, &compressedView);
    DrawFullscreen(MakePixelShader("TexturePS"), {1, 1, 0, 0});
    ExpectNear(Pixel(30, 30), {255, 0, 0, 255});
}

TEST_F(ID3D11DeviceContextTest, MapKeepsUnwrittenBytesAndChecksUsage)
{
    const uint8_t initial[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const D3D11_BUFFER_DESC desc = {16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    const D3D11_SUBRESOURCE_DATA data = {initial, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    ASSERT_EQ(myDevice->CreateBuffer(&desc, &data, &buffer), S_OK);
    Keep(buffer);
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    ASSERT_EQ(myContext->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    // Writes one byte of sixteen. Direct3D leaves the others undefined after WRITE_DISCARD, but
    // here bytes 1 to 15 are expected to keep their initial values, a rule stricter than the
    // API's.
    static_cast<uint8_t*>(mapped.pData)[0] = 99;
    myContext->Unmap(buffer, 0);
    std::vector<uint8_t> expected(initial, initial + 16);
    expected[0] = 99;
    EXPECT_EQ(D3D11Test::ReadBuffer(buffer), expected);

    D3D11Test::FailCall(D3D11Test::Call::Map);
    EXPECT_EQ(myContext->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), E_FAIL);
    // The structure still held the pointer of the first Map, so null here means that a failing Map
    // clears it.
    EXPECT_EQ(mapped.pData, nullptr);

    // Set before the call that breaks the rules: the buffer below cannot be mapped for writing.
    // Its result is E_INVALIDARG and not E_FAIL, so the forced failure above applied to a single
    // call.
    myExpectMisuse = true;
    ID3D11Buffer* fixed = MakeConstantBuffer(16);
    EXPECT_EQ(myContext->Map(fixed, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), E_INVALIDARG);
}

TEST_F(ID3D11DeviceContextTest, SrgbTexturesDecodeWhenSampled)
{
    // A dynamic sRGB texture with initial data, as image loaders make them: byte 128 is 0.216 linear, which a
    // linear target stores as 55.
    const uint8_t pixel[4] = {128, 128, 128, 255};
    D3D11_TEXTURE2D_DESC desc = {1,
                                 1,
                                 1,
                                 1,
                                 DXGI_FORMAT_R8G8B8A8_UNORM_SRGB,
                                 {1, 0},
                                 D3D11_USAGE_DYNAMIC,
                                 D3D11_BIND_SHADER_RESOURCE,
                                 D3D11_CPU_ACCESS_WRITE,
                                 0};
    const D3D11_SUBRESOURCE_DATA data = {pixel, 4, 0};
    ID3D11Texture2D* texture = nullptr;
    ASSERT_EQ(myDevice->CreateTexture2D(&desc, &data, &texture), S_OK);
    Keep(texture);
    // Reading the texture back gives the stored bytes without decoding; the change from 128 to 55
    // belongs to sampling.
    EXPECT_EQ(D3D11Test::ReadTexture(texture), std::vector<uint8_t>(pixel, pixel + 4)) << "stored as given";
    ID3D11ShaderResourceView* view = MakeView(texture);
    BindBackBuffer(false);
    myContext->PSSetShaderResources(0, 1, &view);
    DrawFullscreen(MakePixelShader("TexturePS"), {1, 1, 0, 0});
    ExpectNear(Pixel(3, 3), {55, 55, 55, 255});
}

TEST_F(ID3D11DeviceContextTest, UpdateSubresourceThenGenerateMips)
{
    // A 4 x 4 checkerboard of black and white: its 1 x 1 level averages to grey.
    D3D11_TEXTURE2D_DESC desc = {4,
                                 4,
                                 0,
                                 1,
                                 DXGI_FORMAT_R8G8B8A8_UNORM,
                                 {1, 0},
                                 D3D11_USAGE_DEFAULT,
                                 D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET,
                                 0,
                                 D3D11_RESOURCE_MISC_GENERATE_MIPS};
    ID3D11Texture2D* texture = nullptr;
    ASSERT_EQ(myDevice->CreateTexture2D(&desc, nullptr, &texture), S_OK);
    Keep(texture);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    for (int i = 0; i < 16; ++i)
    {
        // i % 4 is the column and i / 4 the row, so texels with an odd sum are white. Each 2 x 2
        // block holds two white and two black ones, which makes the next level an even grey of
        // about 127.5.
        const uint8_t value = ((i % 4) + (i / 4)) % 2 ? 255 : 0;
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = value;
        pixels[i * 4 + 3] = 255;
    }
    myContext->UpdateSubresource(texture, 0, nullptr, pixels.data(), 16, 0);
    // Checked before the mips are made, so that a wrong upload is not mistaken for a wrong
    // average.
    EXPECT_EQ(D3D11Test::ReadTexture(texture, 0), pixels);
    myContext->GenerateMips(MakeView(texture));
    // Level 2 is the last of the three, a single texel of four bytes.
    const std::vector<uint8_t> smallest = D3D11Test::ReadTexture(texture, 2);
    ASSERT_EQ(smallest.size(), 4u);
    EXPECT_NEAR(smallest[0], 128, 2);
}

namespace
{
// A 64 x 64 depth texture (R32 or R16) with its D32 or D16 view.
ID3D11DepthStencilView* MakeDepthView(ID3D11Device* aDevice, ID3D11Texture2D** aTexture, bool aSixteenBits = false)
{
    D3D11_TEXTURE2D_DESC desc = {64,
                                 64,
                                 1,
                                 1,
                                 aSixteenBits ? DXGI_FORMAT_R16_TYPELESS : DXGI_FORMAT_R32_TYPELESS,
                                 {1, 0},
                                 D3D11_USAGE_DEFAULT,
                                 D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE,
                                 0,
                                 0};
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
    // the view. The caller owns both the texture handed out through aTexture and the view, and
    // passes them to Keep.
    EXPECT_EQ(aDevice->CreateTexture2D(&desc, nullptr, aTexture), S_OK);
    D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc = {};
    viewDesc.Format = aSixteenBits ? DXGI_FORMAT_D16_UNORM : DXGI_FORMAT_D32_FLOAT;
    viewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    ID3D11DepthStencilView* view = nullptr;
    EXPECT_EQ(aDevice->CreateDepthStencilView(*aTexture, &viewDesc, &view), S_OK);
    return view;
}

// Stencil stays off from the zeroed description. The caller owns the state returned; the tests
// hand it to Keep.
ID3D11DepthStencilState* MakeDepthState(ID3D11Device* aDevice, D3D11_COMPARISON_FUNC aFunc, bool aWrites)
{
    D3D11_DEPTH_STENCIL_DESC desc = {};
    desc.DepthEnable = TRUE;
    desc.DepthWriteMask = aWrites ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
    desc.DepthFunc = aFunc;
    ID3D11DepthStencilState* state = nullptr;
    EXPECT_EQ(aDevice->CreateDepthStencilState(&desc, &state), S_OK);
    return state;
}
} // namespace

// Checks shortcuts around the depth test by their results: draws are made with the shortcut on and
// off and the frames compared, or the depth buffer is read back. The fixture gives the tests a 64
// x 64 float depth buffer and a plain colour shader.
class DepthTestElision : public D3D11Fixture
{
protected:
    void SetUp() override
    {
        D3D11Fixture::SetUp();
        // The call fills in myDepthTexture as well, so the texture can be passed to Keep only
        // after it. Both need the device that the base SetUp made.
        myDepth = Keep(MakeDepthView(myDevice, &myDepthTexture));
        Keep(myDepthTexture);
        myColor = MakePixelShader("ColorPS");
    }

    // Depth runs evenly from aLeft at the left edge to aRight at the right, so pixel x gets aLeft
    // + (aRight - aLeft) * (x + 0.5) / 64 at its centre. Equal ends give a flat draw.
    void DrawRamp(const std::array<float, 4>& aColor, float aLeft, float aRight)
    {
        DrawFullscreen(myColor, aColor, aLeft, aRight);
    }

    std::vector<uint8_t> Frame() { return D3D11Test::ReadBackBuffer(mySwapChain); }

    ID3D11Texture2D* myDepthTexture = nullptr;
    ID3D11DepthStencilView* myDepth = nullptr;
    ID3D11PixelShader* myColor = nullptr;
};

TEST_F(DepthTestElision, ReadOnlyDrawsOnAClearedBufferComeOutAsUnderGlsTest)
{
    // Each function against buffers cleared to 1 and to 0.5, with draws flat at the cleared value itself (a
    // fragment exactly at z = 1.0 among them), flat a hair behind it, flat in front of it, and sloping through it (and
    // past the far plane, where clipping cuts the triangle); in a 32-bit float buffer and in a 16-bit one, where GL
    // rounds both depths before it compares them.
    const D3D11_COMPARISON_FUNC funcs[] = {D3D11_COMPARISON_NEVER,         D3D11_COMPARISON_LESS,
                                           D3D11_COMPARISON_EQUAL,         D3D11_COMPARISON_LESS_EQUAL,
                                           D3D11_COMPARISON_GREATER,       D3D11_COMPARISON_NOT_EQUAL,
                                           D3D11_COMPARISON_GREATER_EQUAL, D3D11_COMPARISON_ALWAYS};
    const float black[4] = {0, 0, 0, 1};
    ID3D11Texture2D* sixteenTexture = nullptr;
    ID3D11DepthStencilView* sixteen = Keep(MakeDepthView(myDevice, &sixteenTexture, true));
    Keep(sixteenTexture);
    for (const D3D11_COMPARISON_FUNC func : funcs)
    {
        // Writes are off, so the buffer holds one known value through the draw and the outcome of
        // a flat draw can be told without reading the buffer.
        ID3D11DepthStencilState* state = Keep(MakeDepthState(myDevice, func, false));
        for (const auto& [depthView, clear] :
             {std::pair{myDepth, 1.0f}, std::pair{myDepth, 0.5f}, std::pair{sixteen, 0.5f}})
        {
            // The offset of 1e-6 is several float steps near 1.0, so a 32-bit buffer tells it from
            // the cleared value, but it is far below the 16-bit step of 1/65535. With a clear to
            // 1.0 the last ramp runs from 0.9 to 1.1 and passes the far plane halfway across.
            const std::array<float, 2> ramps[] = {
                {clear, clear}, {clear + 1e-6f, clear + 1e-6f}, {0.25f, 0.25f}, {clear - 0.1f, clear + 0.1f}};
            for (const std::array<float, 2>& ramp : ramps)
            {
                std::vector<uint8_t> frames[2];
                for (const bool elide : {true, false})
                {
                    D3D11Test::SetDepthTestElision(elide);
                    myContext->ClearRenderTargetView(myLinearTarget, black);
                    // Bound first: a 16-bit buffer cleared unbound rounds the value otherwise than GL's test.
                    BindBackBuffer(false, depthView);
                    myContext->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH, clear, 0);
                    myContext->OMSetDepthStencilState(state, 0);
                    DrawRamp({1, 0, 0, 1}, ramp[0], ramp[1]);
                    // Index 0 holds the frame drawn with the shortcut and index 1 the frame drawn
                    // with GL's own test.
                    frames[elide ? 0 : 1] = Frame();
                }
                EXPECT_EQ(frames[0], frames[1])
                    << "function " << func << ", cleared to " << clear << ", drawn from " << ramp[0] << " to "
                    << ramp[1] << (depthView == sixteen ? " in 16 bits" : "");
            }
        }
    }
    D3D11Test::SetDepthTestElision(true);

    // By hand: at exactly the cleared depth 1.0, LESS keeps nothing and LESS_EQUAL everything.
    for (const auto& [func, expected] :
         {std::pair{D3D11_COMPARISON_LESS, 0}, std::pair{D3D11_COMPARISON_LESS_EQUAL, 255}})
    {
        myContext->ClearRenderTargetView(myLinearTarget, black);
        // Here the clear can come before the binding, as the float buffer holds 1.0 exactly. The
        // shortcut is on again, so these two results check it against known answers and not just
        // against GL.
        myContext->ClearDepthStencilView(myDepth, D3D11_CLEAR_DEPTH, 1.0f, 0);
        BindBackBuffer(false, myDepth);
        myContext->OMSetDepthStencilState(Keep(MakeDepthState(myDevice, func, false)), 0);
        DrawRamp({1, 0, 0, 1}, 1.0f, 1.0f);
        ExpectNear(Pixel(32, 32), {expected, 0, 0, 255}, 0);
    }
}

TEST_F(DepthTestElision, ClearWaitsForTheFirstDepthWriteOrReader)
{
    const float black[4] = {0, 0, 0, 1};
    myContext->ClearRenderTargetView(myLinearTarget, black);
    BindBackBuffer(false, myDepth);
    // The value 0.6 lies between the depths drawn below, so each draw's outcome shows whether it
    // was tested against the clear.
    myContext->ClearDepthStencilView(myDepth, D3D11_CLEAR_DEPTH, 0.6f, 0);
    myContext->OMSetDepthStencilState(Keep(MakeDepthState(myDevice, D3D11_COMPARISON_LESS, false)), 0);
    DrawRamp({0, 0, 1, 1}, 0.7f, 0.7f); // behind the cleared value: nothing
    ExpectNear(Pixel(32, 32), {0, 0, 0, 255}, 0);
    // Draws of nothing under a writing state write nothing: the buffer still holds its clear.
    ID3D11DepthStencilState* writing = Keep(MakeDepthState(myDevice, D3D11_COMPARISON_LESS, true));
    myContext->OMSetDepthStencilState(writing, 0);
    // No vertices here and no instances in the next call. Both run under a state that writes
    // depth, so the state alone must not be taken as a write.
    myContext->Draw(0, 0);
    myContext->DrawInstanced(3, 0, 0, 0);
    // Nothing so far has changed the depth: the first draw was read-only and the other two were
    // empty.
    EXPECT_TRUE(D3D11Test::HoldsClearedDepth(myDepthTexture));
    // A writing draw from 0.2 at the left to 0.8 at the right: where it is in front of 0.6 (the left two
    // thirds) it writes its depth, and the right third keeps the clear that had to come before it.
    myContext->OMSetDepthStencilState(Keep(MakeDepthState(myDevice, D3D11_COMPARISON_LESS, true)), 0);
    // The ramp reaches 0.6 after two thirds of the width, near pixel 42. If the waiting clear were
    // not made first, the pixels beyond that would be tested against, and keep, whatever the
    // buffer held before.
    DrawRamp({0, 1, 0, 1}, 0.2f, 0.8f);
    EXPECT_FALSE(D3D11Test::HoldsClearedDepth(myDepthTexture));
    std::vector<float> depth = D3D11Test::ReadDepth(myDepthTexture);
    ASSERT_EQ(depth.size(), 64u * 64u);
    EXPECT_NEAR(depth[32 * 64 + 1], 0.2f + 0.6f * 1.5f / 64.0f, 1e-4f); // at the centre of pixel 1
    // At pixel 62 the ramp is about 0.79, which fails LESS against 0.6, so the cleared value must
    // still be there unchanged.
    EXPECT_FLOAT_EQ(depth[32 * 64 + 62], 0.6f);
    // Read-only draws after the write test against what was written.
    myContext->OMSetDepthStencilState(Keep(MakeDepthState(myDevice, D3D11_COMPARISON_LESS, false)), 0);
    // Flat at 0.5, this would pass everywhere against the clear of 0.6. Pixel 2 now holds about
    // 0.22, so it must stay green, while pixel 61 still holds 0.6 and turns red; a shortcut that
    // went on using the cleared value would paint both red.
    DrawRamp({1, 0, 0, 1}, 0.5f, 0.5f);
    ExpectNear(Pixel(2, 32), {0, 255, 0, 255}, 0);
    ExpectNear(Pixel(61, 32), {255, 0, 0, 255}, 0);

    // A buffer cleared while unbound and then sampled shows the cleared value.
    BindBackBuffer(false);
    // Cleared only after the back buffer was bound without it, so the next use of this depth
    // buffer is the sampling below and not a depth test.
    myContext->ClearDepthStencilView(myDepth, D3D11_CLEAR_DEPTH, 0.8f, 0);
    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc = {};
    // Reads the typeless texture as a single float channel. The channels it lacks come out as 0
    // for green and blue and 1 for alpha, which explains the colour expected below.
    viewDesc.Format = DXGI_FORMAT_R32_FLOAT;
    viewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    viewDesc.Texture2D = {0, 1};
    ID3D11ShaderResourceView* view = nullptr;
    ASSERT_EQ(myDevice->CreateShaderResourceView(myDepthTexture, &viewDesc, &view), S_OK);
    Keep(view);
    myContext->OMSetDepthStencilState(nullptr, 0);
    myContext->PSSetShaderResources(0, 1, &view);
    DrawFullscreen(MakePixelShader("TexturePS"), {1, 1, 0, 0});
    // 0.8 * 255 is 204, stored without encoding as the linear view is bound. Had the clear still
    // been waiting, the 0.6 and the ramp from before would show instead.
    ExpectNear(Pixel(32, 32), {204, 0, 0, 255});
}
