// A device with a swap chain on a 64 x 64 test window, and helpers to draw with the test shaders and read pixels.
#pragma once

#include "D3D11/D3D11TestSeams.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace D3D11Testing
{
// Releases on destruction.
template <class T> struct Com
{
    T* my = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() { Reset(); }
    void Reset()
    {
        if (my)
        {
            my->Release();
        }
        my = nullptr;
    }
    T** operator&() { return &my; }
    T* operator->() const { return my; }
    operator T*() const { return my; }
};

std::string ReadShader(const char* aName);

// The engine's swap chain: one B8G8R8A8_UNORM buffer at the window's client size.
DXGI_SWAP_CHAIN_DESC SwapChainDesc(HWND aWindow);

// The inputs of InstancedQuadVS: a corner per vertex, an integer colour and an offset per instance.
inline const D3D11_INPUT_ELEMENT_DESC INSTANCED_QUAD_ELEMENTS[3] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_UINT, 1, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
    {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_INSTANCE_DATA, 1},
};

class D3D11Fixture : public testing::Test
{
protected:
    static constexpr int SIZE = 64;

    void SetUp() override;
    void TearDown() override;

    // Releases every object of the fixture, the device last.
    void ReleaseAll();

    ID3D11Buffer* MakeConstantBuffer(UINT aBytes, const void* aData = nullptr);
    ID3D11Texture2D* MakeTexture(UINT aWidth, UINT aHeight, DXGI_FORMAT aFormat, const void* aPixels,
                                 UINT aBindFlags = D3D11_BIND_SHADER_RESOURCE);
    ID3D11ShaderResourceView* MakeView(ID3D11Texture2D* aTexture);
    ID3D11VertexShader* MakeVertexShader(const char* aName);
    ID3D11PixelShader* MakePixelShader(const char* aName);

    // Binds the back buffer through an sRGB (or linear) view and a 64 x 64 viewport.
    void BindBackBuffer(bool aSrgb, ID3D11DepthStencilView* aDepth = nullptr);
    // The full-screen triangle at depth aDepth with pixel shader aPixelShader and b0 data for it.
    void DrawFullscreen(ID3D11PixelShader* aPixelShader, const std::array<float, 4>& aPixelData, float aDepth = 0.5f);
    // The same with its depth running from aLeft at the viewport's left edge to aRight at its right edge.
    void DrawFullscreen(ID3D11PixelShader* aPixelShader, const std::array<float, 4>& aPixelData, float aLeft,
                        float aRight);
    // Clears the linear back buffer to black and binds it with InstancedQuadVS and VertexColorPS: slot 0 a quad
    // (two clockwise triangles) over the top-left quarter of clip space, slot 1 aInstances, and in b1 a transform
    // moving everything down by half the screen, so instance offset 0 fills the left half of the middle band and
    // offset 1 its right half. Returns the transform's buffer.
    ID3D11Buffer* BindInstancedQuads(ID3D11Buffer* aInstances, UINT aInstanceStride);
    // R, G, B, A of the back buffer at column aX, row aY (row 0 at the top).
    std::array<int, 4> Pixel(int aX, int aY);

    // Objects released in TearDown, newest first.
    template <class T> T* Keep(T* aObject)
    {
        if (aObject)
        {
            myKept.push_back(aObject);
        }
        return aObject;
    }

    HWND myWindow = nullptr;
    Com<IDXGISwapChain> mySwapChain;
    Com<ID3D11Device> myDevice;
    Com<ID3D11DeviceContext> myContext;
    Com<ID3D11Texture2D> myBackBuffer;
    Com<ID3D11RenderTargetView> mySrgbTarget;
    Com<ID3D11RenderTargetView> myLinearTarget;
    bool myExpectMisuse = false;
    std::vector<IUnknown*> myKept;
    std::vector<uint8_t> myPixels;
};
} // namespace D3D11Testing
