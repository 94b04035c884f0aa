// Pixels read back from the back buffer and from render targets: blend modes, sampler filters and address modes,
// a render target sampled back, what each full-screen effect draws, and the depth modes.
#include "vesk/graphics/FullscreenEffect.h"

#include "Engine/vesk/graphics/GpuTestContext.h"

#include "vesk/drawers/SpriteRecords.h"
#include "vesk/graphics/CustomShapeDrawer.h"
#include "vesk/graphics/GpuBuffers.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/SpriteShader.h"
#include "vesk/loaders/TargaLoader.h"

#include <cmath>
#include <cstring>

using namespace Orv;

namespace
{
int LinearToSrgbByte(float aLinear)
{
    const float s = aLinear <= 0.0031308f ? aLinear * 12.92f : 1.055f * std::pow(aLinear, 1.f / 2.4f) - 0.055f;
    return static_cast<int>(std::lround(s * 255.f));
}

// A small RGBA8 texture, as a shader resource view.
ID3D11ShaderResourceView* MakeTexture(UINT aWidth, UINT aHeight, const std::vector<uint8_t>& aPixels)
{
    ID3D11Texture2D* texture = Orv::Test::CreateTestTexture(aWidth, aHeight, DXGI_FORMAT_R8G8B8A8_UNORM,
                                                            D3D11_BIND_SHADER_RESOURCE, aPixels.data());
    ID3D11ShaderResourceView* view = nullptr;
    EXPECT_EQ(DX11::Device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    texture->Release();
    return view;
}

class RenderReadbackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(myContext.IsReady());
        ASSERT_TRUE(myStack.Init());
        ASSERT_TRUE(myCopy.Init("Shaders/PostprocessCopyPS"));
    }

    void TearDown() override
    {
        DX11::Context->ClearState();
        for (ID3D11ShaderResourceView* view : myViews)
        {
            view->Release();
        }
    }

    ID3D11ShaderResourceView* Texture(UINT aWidth, UINT aHeight, const std::vector<uint8_t>& aPixels)
    {
        myViews.push_back(MakeTexture(aWidth, aHeight, aPixels));
        return myViews.back();
    }

    // Clears the back buffer to an sRGB grey and copies aView over all of it with
    // the stack's current modes.
    std::vector<uint8_t> CopyOver(ID3D11ShaderResourceView* aView, float aClearGrey = 0.f)
    {
        myContext.GetDX11().BeginFrame({aClearGrey, aClearGrey, aClearGrey, 1.f});
        myStack.UpdateGpuStates(false);
        DX11::Context->PSSetShaderResources(0, 1, &aView);
        myCopy.Render();
        return D3D11Test::ReadBackBuffer(DX11::SwapChain);
    }

    static int Red(const std::vector<uint8_t>& aPixels, int aX, int aY) { return aPixels[(aY * 64 + aX) * 4]; }

    // Draws aEffect with aSource in slot t0 over a fresh aWidth x aHeight R8G8B8A8_UNORM target, with point
    // sampling and no blending, and reads the target back (RGBA bytes, row 0 at the top, values not sRGB-encoded).
    std::vector<uint8_t> DrawEffect(FullscreenEffect& aEffect, ID3D11ShaderResourceView* aSource, UINT aWidth,
                                    UINT aHeight)
    {
        ID3D11Texture2D* texture = Orv::Test::CreateTestTexture(
            aWidth, aHeight, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
        if (texture == nullptr)
        {
            return {};
        }
        {
            RenderTarget target = RenderTarget::Create(texture);
            myStack.SetBlendState(BlendState::Disabled);
            myStack.SetSamplerState(SamplerFilter::Point, SamplerAddressMode::Clamp);
            myStack.UpdateGpuStates(false);
            target.Clear({0.f, 0.f, 0.f, 0.f});
            target.SetAsActiveTarget(nullptr);
            DX11::Context->PSSetShaderResources(0, 1, &aSource);
            aEffect.Render();
            DX11::Context->ClearState();
        }
        std::vector<uint8_t> pixels = D3D11Test::ReadTexture(texture);
        texture->Release();
        return pixels;
    }

    Orv::Test::GpuTestContext myContext;
    GraphicsStateStack myStack;
    FullscreenEffect myCopy;
    std::vector<ID3D11ShaderResourceView*> myViews;
};
} // namespace

TEST_F(RenderReadbackTest, BlendModes)
{
    ID3D11ShaderResourceView* halfWhite = Texture(1, 1, {255, 255, 255, 128});
    const float background = 0.5f; // sRGB, about 0.214 linear
    const float linearBackground = Color::ChannelToLinear(background);
    const float alpha = 128.f / 255.f;
    const struct
    {
        BlendState myState;
        int myExpected;
    } cases[] = {
        {BlendState::Disabled, 255},
        {BlendState::AlphaBlend, LinearToSrgbByte(alpha + (1.f - alpha) * linearBackground)},
        {BlendState::Additive, LinearToSrgbByte(alpha + linearBackground)},
    };
    for (const auto& c : cases)
    {
        myStack.SetBlendState(c.myState);
        const std::vector<uint8_t> pixels = CopyOver(halfWhite, background);
        EXPECT_NEAR(Red(pixels, 10, 10), c.myExpected, 2) << static_cast<int>(c.myState);
        if (c.myState != BlendState::Disabled)
        {
            EXPECT_EQ(pixels[3], 255) << "alpha takes the larger value";
        }
    }
    // Half-transparent white over black: 50 % linear, stored as about 188.
    myStack.SetBlendState(BlendState::AlphaBlend);
    EXPECT_NEAR(Red(CopyOver(halfWhite, 0.f), 32, 32), 188, 2);
}

TEST_F(RenderReadbackTest, SamplerFiltersAndAddressModes)
{
    // Black then white, magnified to 64 pixels: texel centres at u 0.25 and 0.75.
    ID3D11ShaderResourceView* blackWhite = Texture(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
    myStack.SetBlendState(BlendState::Disabled);
    const struct
    {
        SamplerFilter myFilter;
        SamplerAddressMode myMode;
        int myLeftEdge;      // x 0
        int myLeftOfMiddle;  // x 31
        int myRightOfMiddle; // x 32
    } cases[] = {
        {SamplerFilter::Point, SamplerAddressMode::Clamp, 0, 0, 255},
        {SamplerFilter::Point, SamplerAddressMode::Wrap, 0, 0, 255},
        {SamplerFilter::Bilinear, SamplerAddressMode::Clamp, 0, -1, -1},
        {SamplerFilter::Bilinear, SamplerAddressMode::Wrap, -1, -1, -1},
        {SamplerFilter::Bilinear, SamplerAddressMode::Mirror, 0, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "filter " << static_cast<int>(c.myFilter) << " mode "
                                        << static_cast<int>(c.myMode));
        myStack.SetSamplerState(c.myFilter, c.myMode);
        const std::vector<uint8_t> pixels = CopyOver(blackWhite);
        // -1: a blend of both texels, neither black nor white.
        for (const auto& [x, expected] :
             {std::pair{0, c.myLeftEdge}, std::pair{31, c.myLeftOfMiddle}, std::pair{32, c.myRightOfMiddle}})
        {
            if (expected < 0)
            {
                EXPECT_GT(Red(pixels, x, 5), 60) << "x " << x;
                EXPECT_LT(Red(pixels, x, 5), 240) << "x " << x;
            }
            else
            {
                EXPECT_NEAR(Red(pixels, x, 5), expected, 1) << "x " << x;
            }
        }
    }
}

TEST_F(RenderReadbackTest, TopTexelRowIsDrawnAtTheTop)
{
    ID3D11ShaderResourceView* redOverBlue = Texture(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    myStack.SetBlendState(BlendState::Disabled);
    myStack.SetSamplerState(SamplerFilter::Point, SamplerAddressMode::Clamp);
    const std::vector<uint8_t> pixels = CopyOver(redOverBlue);
    EXPECT_EQ(Red(pixels, 0, 0), 255);
    EXPECT_EQ(pixels[(63 * 64) * 4 + 2], 255);
    EXPECT_EQ(Red(pixels, 0, 63), 0);
}

TEST_F(RenderReadbackTest, RenderTargetIsSampledBack)
{
    ID3D11Texture2D* texture = Orv::Test::CreateTestTexture(16, 16, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB,
                                                            D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    ASSERT_NE(texture, nullptr);
    ID3D11ShaderResourceView* view = nullptr;
    ASSERT_EQ(DX11::Device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    myViews.push_back(view);
    {
        RenderTarget target = RenderTarget::Create(texture);
        texture->Release();
        // Draw the copy of a green texture into the target, then copy the target
        // onto the back buffer.
        ID3D11ShaderResourceView* green = Texture(1, 1, {0, 255, 0, 255});
        myStack.SetBlendState(BlendState::Disabled);
        myStack.UpdateGpuStates(false);
        target.Clear({1.f, 0.f, 0.f, 1.f});
        target.SetAsActiveTarget(nullptr);
        DX11::Context->PSSetShaderResources(0, 1, &green);
        myCopy.Render();
        DX11::Context->ClearState();
    }
    myStack.UpdateGpuStates(true);
    const std::vector<uint8_t> pixels = CopyOver(view);
    EXPECT_EQ(Red(pixels, 20, 20), 0);
    EXPECT_EQ(pixels[(20 * 64 + 20) * 4 + 1], 255);
}

TEST_F(RenderReadbackTest, PixelateShowsEachCellsCentreAndKeepsResizePossible)
{
    // 16 x 16 cells on the 64 x 64 window. A cell's centre falls between its texels 7 and 8 on each axis; only
    // those four texels carry the cell's colour (red for odd columns of cells, green for odd rows), the rest of
    // the cell is white. Pixelated, every cell is its centre colour throughout and no white is left.
    std::vector<uint8_t> source;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const bool centre = (x % 16 == 7 || x % 16 == 8) && (y % 16 == 7 || y % 16 == 8);
            const uint8_t red = centre ? static_cast<uint8_t>((x / 16) % 2 * 255) : 255;
            const uint8_t green = centre ? static_cast<uint8_t>((y / 16) % 2 * 255) : 255;
            source.insert(source.end(), {red, green, static_cast<uint8_t>(centre ? 0 : 255), 255});
        }
    }
    FullscreenPixelateEffect pixelate;
    ASSERT_TRUE(pixelate.Init("Shaders/PostprocessPixelate_PS"));
    ASSERT_FLOAT_EQ(pixelate.GetPixelSize(), 16.f);
    myStack.SetBlendState(BlendState::Disabled);
    myStack.SetSamplerState(SamplerFilter::Point, SamplerAddressMode::Clamp);
    myStack.UpdateGpuStates(false);
    pixelate.GetSourceTarget().SetAsActiveTarget(nullptr);
    ID3D11ShaderResourceView* pattern = Texture(64, 64, source);
    DX11::Context->PSSetShaderResources(0, 1, &pattern);
    myCopy.Render();

    myContext.GetDX11().BeginFrame({0.f, 0.f, 1.f, 1.f});
    myStack.UpdateGpuStates(false);
    D3D11Test::ResetCallCounts();
    pixelate.Render();
    EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::Draw), 1u);
    const std::vector<uint8_t> pixels = D3D11Test::ReadBackBuffer(DX11::SwapChain);
    ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
    int wrong = 0;
    for (int y = 0; y < 64 && wrong < 5; ++y)
    {
        for (int x = 0; x < 64 && wrong < 5; ++x)
        {
            const uint8_t* p = &pixels[static_cast<size_t>(y * 64 + x) * 4];
            const std::vector<int> expected = {(x / 16) % 2 * 255, (y / 16) % 2 * 255, 0};
            const std::vector<int> actual = {p[0], p[1], p[2]};
            if (actual != expected)
            {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << actual[0] << " " << actual[1] << " "
                              << actual[2] << ", its cell's centre " << expected[0] << " " << expected[1] << " 0";
            }
        }
    }

    DX11::Context->ClearState();
    D3D11Test::ResizeTestWindow(myContext.GetWindow(), 32, 32);
    EXPECT_TRUE(myContext.GetDX11().Resize()) << "the effect must not hold the back buffer";
}

TEST_F(RenderReadbackTest, GaussianBlursWeighTheTapsAcrossAnEdgeInTheirOwnDirection)
{
    // Red steps from 0 to 255 between columns 31 and 32, green between rows 31 and 32. The nine taps, one texel
    // apart, weigh w0 0.2270270 at the centre and w1..w4 0.1945946, 0.1216216, 0.0540541, 0.0162162 to each side:
    // a pixel d texels before the edge gets the taps beyond it, one after gets the centre too.
    std::vector<uint8_t> source;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            source.insert(source.end(), {static_cast<uint8_t>(x >= 32 ? 255 : 0),
                                         static_cast<uint8_t>(y >= 32 ? 255 : 0), 0, 255});
        }
    }
    ID3D11ShaderResourceView* edges = Texture(64, 64, source);
    const struct
    {
        int myAt;       // column (horizontal blur) or row (vertical blur)
        int myExpected; // 255 x the weights of the white taps
    } across[] = {
        {27, 0},   // no tap reaches the edge
        {28, 4},   // w4
        {29, 18},  // w3 + w4
        {30, 49},  // w2 + w3 + w4
        {31, 99},  // w1 + w2 + w3 + w4
        {32, 156}, // w0 + w1 + w2 + w3 + w4
        {33, 206}, // 1 - (w2 + w3 + w4)
        {34, 237}, // 1 - (w3 + w4)
        {35, 251}, // 1 - w4
        {36, 255},
    };
    for (const bool horizontal : {true, false})
    {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        FullscreenEffect blur;
        ASSERT_TRUE(blur.Init(horizontal ? "Shaders/PostprocessGaussianH_PS" : "Shaders/PostprocessGaussianV_PS"));
        const std::vector<uint8_t> pixels = DrawEffect(blur, edges, 64, 64);
        ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
        const auto channel = [&](int aX, int aY, int aChannel) { return pixels[(aY * 64 + aX) * 4 + aChannel]; };
        for (const auto& c : across)
        {
            // The blurred channel across its edge, at row (or column) 10; the other channel stays a sharp step.
            const int blurred = horizontal ? channel(c.myAt, 10, 0) : channel(10, c.myAt, 1);
            const int sharp = horizontal ? channel(10, c.myAt, 1) : channel(c.myAt, 10, 0);
            EXPECT_NEAR(blurred, c.myExpected, 1) << "at " << c.myAt;
            EXPECT_EQ(sharp, c.myAt >= 32 ? 255 : 0) << "at " << c.myAt;
            EXPECT_EQ(channel(c.myAt, c.myAt, 3), 255) << "the weights sum to 1";
        }
    }
}

TEST_F(RenderReadbackTest, TonemapTakesHighRangeLevelsThroughTheFilmicCurve)
{
    // f(x) = x (2.51 x + 0.03) / (x (2.43 x + 0.59) + 0.14), clamped to 0..1; alpha passes through.
    const float texels[2][4] = {{0.f, 0.18f, 0.5f, 1.f}, {1.f, 4.f, 16.f, 0.5f}};
    const int expected[2][4] = {
        {0, 68, 157, 255},  // f(0.18) = 0.26690, f(0.5) = 0.61631
        {205, 248, 255, 128}, // f(1) = 0.80380, f(4) = 0.97342, f(16) = 1.018 clamped
    };
    ID3D11Texture2D* texture = Orv::Test::CreateTestTexture(2, 1, DXGI_FORMAT_R32G32B32A32_FLOAT,
                                                            D3D11_BIND_SHADER_RESOURCE, texels, sizeof(texels[0]));
    ASSERT_NE(texture, nullptr);
    ID3D11ShaderResourceView* view = nullptr;
    EXPECT_EQ(DX11::Device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    texture->Release();
    ASSERT_NE(view, nullptr);
    myViews.push_back(view);

    FullscreenEffect tonemap;
    ASSERT_TRUE(tonemap.Init("Shaders/PostprocessTonemapPS"));
    const std::vector<uint8_t> pixels = DrawEffect(tonemap, view, 2, 1);
    ASSERT_EQ(pixels.size(), 8u);
    for (int texel = 0; texel < 2; ++texel)
    {
        for (int channel = 0; channel < 4; ++channel)
        {
            EXPECT_NEAR(pixels[texel * 4 + channel], expected[texel][channel], 1)
                << "input " << texels[texel][channel];
        }
    }
}

namespace
{
// Two full-window quads at two depths through the custom-shape shader (world
// units are pixels under the default orthographic camera, z maps to depth 0.5 +
// z / 2).
class DepthReadbackTest : public RenderReadbackTest
{
protected:
    void SetUp() override
    {
        RenderReadbackTest::SetUp();
        ASSERT_TRUE(myShapes.Init());
        ASSERT_TRUE(myShapes.IsLoaded());
        const Matrix4x4 identity;
        ASSERT_TRUE(WriteDynamicBuffer(myShapes.GetConstantBuffer(), &identity, sizeof(identity)));
        myWhite = Texture(1, 1, {255, 255, 255, 255});
    }

    void DrawQuad(float aZ, const Vector4f& aColor)
    {
        struct Vertex
        {
            float myPosition[3];
            Vector4f myColor;
            float myUV[2];
        };
        static_assert(sizeof(Vertex) == 36);
        const Vertex corners[6] = {
            {{0, 0, aZ}, aColor, {0, 1}},  {{0, 64, aZ}, aColor, {0, 0}}, {{64, 0, aZ}, aColor, {1, 1}},
            {{64, 0, aZ}, aColor, {1, 1}}, {{0, 64, aZ}, aColor, {0, 0}}, {{64, 64, aZ}, aColor, {1, 0}},
        };
        ASSERT_TRUE(WriteDynamicBuffer(myShapes.GetVertexBuffer(), corners, sizeof(corners)));
        ASSERT_TRUE(myShapes.PrepareRender());
        myStack.UpdateGpuStates(false);
        ID3D11Buffer* buffer = myShapes.GetVertexBuffer();
        const UINT stride = sizeof(Vertex), offset = 0;
        DX11::Context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
        ID3D11Buffer* shapeBuffer = myShapes.GetConstantBuffer();
        DX11::Context->VSSetConstantBuffers(CustomShapeDrawer::CONSTANT_BUFFER_SLOT, 1, &shapeBuffer);
        DX11::Context->PSSetShaderResources(1, 1, &myWhite);
        DX11::Context->Draw(6, 0);
    }

    std::vector<uint8_t> Pixel()
    {
        const std::vector<uint8_t> pixels = D3D11Test::ReadBackBuffer(DX11::SwapChain);
        return {pixels.begin() + (32 * 64 + 32) * 4, pixels.begin() + (32 * 64 + 32) * 4 + 3};
    }

    void BeginFrameWithDepth()
    {
        myContext.GetDX11().BeginFrame({0.f, 0.f, 0.f, 1.f});
        DX11::BackBuffer->SetAsActiveTarget(DX11::BackBufferDepth);
    }

    CustomShapeDrawer myShapes;
    ID3D11ShaderResourceView* myWhite = nullptr;
};

const Vector4f RED{1, 0, 0, 1};
const Vector4f BLUE{0, 0, 1, 1};
const std::vector<uint8_t> RED_BYTES{255, 0, 0};
const std::vector<uint8_t> BLUE_BYTES{0, 0, 255};
} // namespace

TEST_F(DepthReadbackTest, WriteHidesFartherDrawsAndReadOnlyDoesNot)
{
    myStack.SetBlendState(BlendState::Disabled);
    BeginFrameWithDepth();
    myStack.SetDepthStencilState(DepthStencilState::Write);
    DrawQuad(0.2f, RED);
    DrawQuad(0.6f, BLUE);
    EXPECT_EQ(Pixel(), RED_BYTES);

    BeginFrameWithDepth();
    myStack.SetDepthStencilState(DepthStencilState::ReadOnly);
    DrawQuad(0.2f, RED);
    DrawQuad(0.6f, BLUE);
    EXPECT_EQ(Pixel(), BLUE_BYTES) << "a read-only draw leaves no depth behind";

    // The frame start clears depth even while a read-only state is bound.
    BeginFrameWithDepth();
    myStack.SetDepthStencilState(DepthStencilState::Write);
    DrawQuad(0.2f, RED);
    myStack.SetDepthStencilState(DepthStencilState::ReadOnly);
    myStack.UpdateGpuStates(false);
    BeginFrameWithDepth();
    myStack.SetDepthStencilState(DepthStencilState::Write);
    DrawQuad(0.6f, BLUE);
    EXPECT_EQ(Pixel(), BLUE_BYTES);

    BeginFrameWithDepth();
    myStack.SetDepthStencilState(DepthStencilState::Off);
    DrawQuad(0.2f, RED);
    DrawQuad(0.6f, BLUE);
    EXPECT_EQ(Pixel(), BLUE_BYTES);
}

namespace
{
// One sprite through the sprite shader, with the drawer's quad and instance records.
class SpriteReadbackTest : public RenderReadbackTest
{
protected:
    void SetUp() override
    {
        RenderReadbackTest::SetUp();
        ASSERT_TRUE(
            myShader.Init("shaders/instanced_sprite_shader_VS", "shaders/model_shader_vertex_color_textured_PS"));
    }

    void TearDown() override
    {
        RenderReadbackTest::TearDown();
        for (ID3D11Buffer* buffer : myBuffers)
        {
            buffer->Release();
        }
    }

    ID3D11Buffer* Buffer(const void* aData, UINT aBytes)
    {
        D3D11_BUFFER_DESC desc{aBytes, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
        const D3D11_SUBRESOURCE_DATA data{aData, 0, 0};
        ID3D11Buffer* buffer = nullptr;
        EXPECT_EQ(DX11::Device->CreateBuffer(&desc, &data, &buffer), S_OK);
        myBuffers.push_back(buffer);
        return buffer;
    }

    std::vector<uint8_t> Draw(const SpriteInstanceBufferData& aInstance, Orv::Texture* aTexture)
    {
        const SpriteQuadVertex quad[6] = {{{0, -1, 0, 1}, {0}}, {{0, 0, 0, 1}, {1}},  {{1, -1, 0, 1}, {2}},
                                          {{1, 0, 0, 1}, {3}},  {{1, -1, 0, 1}, {4}}, {{0, 0, 0, 1}, {5}}};
        ID3D11Buffer* buffers[2] = {Buffer(quad, sizeof(quad)), Buffer(&aInstance, sizeof(aInstance))};
        const UINT strides[2] = {sizeof(SpriteQuadVertex), sizeof(SpriteInstanceBufferData)};
        const UINT offsets[2] = {0, 0};
        myContext.GetDX11().BeginFrame({0.f, 0.f, 0.f, 1.f});
        SpriteSharedData shared;
        shared.myColorTexture = aTexture;
        EXPECT_TRUE(myShader.PrepareRender(shared));
        myStack.UpdateGpuStates(false);
        DX11::Context->IASetVertexBuffers(0, 2, buffers, strides, offsets);
        DX11::Context->DrawInstanced(6, 1, 0, 0);
        return D3D11Test::ReadBackBuffer(DX11::SwapChain);
    }

    SpriteShader myShader;
    std::vector<ID3D11Buffer*> myBuffers;
};
} // namespace

TEST_F(SpriteReadbackTest, ScreenSpriteShowsTheTopTexelRowAtTheTop)
{
    // Red over blue, as a 1 x 2 Targa-style sRGB texture through the texture manager's Targa path.
    TargaImage image;
    image.myWidth = 1;
    image.myHeight = 2;
    image.myBitsPerPixel = 32;
    image.myData = new uint8_t[8]{255, 0, 0, 255, 0, 0, 255, 255};
    std::unique_ptr<Orv::Texture> texture(myContext.GetTextureManager()->CreateTextureFromTarga(&image));
    ASSERT_NE(texture, nullptr);

    Sprite2DInstanceData sprite;
    sprite.myPosition = {0.f, 64.f}; // top-left corner at the top of the window (y up)
    sprite.myPivot = {0.f, 0.f};
    sprite.mySize = {64.f, 64.f};
    SpriteInstanceBufferData record{};
    WriteSpriteInstance(sprite, 0, Matrix4x4(), record);
    myStack.SetSamplerState(SamplerFilter::Point, SamplerAddressMode::Clamp);
    const std::vector<uint8_t> pixels = Draw(record, texture.get());
    EXPECT_EQ(Red(pixels, 1, 1), 255);
    EXPECT_EQ(pixels[(1 * 64 + 1) * 4 + 2], 0);
    EXPECT_EQ(Red(pixels, 1, 62), 0);
    EXPECT_EQ(pixels[(62 * 64 + 1) * 4 + 2], 255);
    DX11::Context->ClearState();
}

TEST_F(SpriteReadbackTest, WorldSpriteAtTheOriginSitsAtTheCentre)
{
    Camera camera;
    Matrix4x4 placed;
    placed(4, 3) = -5.f;
    camera.SetTransform(placed);
    camera.SetPerspectiveProjection(90.f, {64.f, 64.f}, 0.1f, 100.f);
    myStack.SetCamera(camera);
    Sprite3DInstanceData sprite;
    sprite.myColor = {0.f, 1.f, 0.f, 1.f};
    SpriteInstanceBufferData record{};
    WriteSpriteInstance(sprite, Matrix4x4(), record);
    const std::vector<uint8_t> pixels = Draw(record, nullptr); // the white square
    EXPECT_EQ(pixels[(32 * 64 + 32) * 4 + 1], 255);
    EXPECT_EQ(pixels[(2 * 64 + 2) * 4 + 1], 0);
    EXPECT_EQ(pixels[(32 * 64 + 10) * 4 + 1], 0);
    DX11::Context->ClearState();
}
