// The test seams that look inside objects: the bound pipeline, buffer contents and texture read-back.
#include "D3D11/D3D11Device.h"
#include "D3D11/DXGISwapChain.h"

#include <algorithm>

using namespace D3D11Impl;

namespace D3D11Test
{
// Casts the public interfaces to this platform's own classes and copies their state out for
// inspection. A null object gives an empty or false result instead of an error. Texture reads
// first resolve clears on the texture, then fetch texels from GL into CPU memory; ReadBackBuffer
// goes through ReadTexture, while buffer and last-present data come from copies the objects
// already hold.
PipelineSnapshot GetPipeline(ID3D11DeviceContext* aContext)
{
    return aContext ? static_cast<D3D11DeviceContext*>(aContext)->Snapshot() : PipelineSnapshot{};
}

std::vector<uint8_t> ReadBuffer(ID3D11Buffer* aBuffer)
{
    return aBuffer ? static_cast<D3D11Buffer*>(aBuffer)->GetShadow() : std::vector<uint8_t>{};
}

// Returns four bytes per pixel for one level and slice, or an empty vector when GL cannot be
// called, the format has a nonzero myBytesPerBlock, or the level or slice is out of range.
std::vector<uint8_t> ReadTexture(ID3D11Texture2D* aTexture, UINT aMip, UINT aArraySlice)
{
    auto* texture = static_cast<D3D11Texture2D*>(aTexture);
    if (!texture || !texture->GetCore()->CanCallGl() || texture->GetFormat().myBytesPerBlock ||
        aMip >= texture->GetDescRef().MipLevels || aArraySlice >= texture->GetDescRef().ArraySize)
    {
        return {};
    }
    texture->ResolveDepthClear();
    texture->ResolveColorClear();
    const TextureFormat& format = texture->GetFormat();
    const GLsizei width = static_cast<GLsizei>(texture->GetMipWidth(aMip));
    const GLsizei height = static_cast<GLsizei>(texture->GetMipHeight(aMip));
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // sRGB storage is read through a linear view of the same bytes, so nothing is decoded.
    GLuint source = texture->GetName();
    GLuint view = 0;
    if (format.myIsSrgb)
    {
        // The view spans all levels and slices from 0, so aMip and aArraySlice index it just as
        // they index the texture.
        view = texture->CreateGlView(texture->GetTarget() == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_2D_ARRAY,
                                     format.myInternalFormat == GL_SRGB8 ? GL_RGB8 : GL_RGBA8, 0,
                                     texture->GetDescRef().MipLevels, 0, texture->GetDescRef().ArraySize);
        source = view;
    }
    if (format.myIsDepth || format.myUploadType == GL_FLOAT || format.myUploadType == GL_HALF_FLOAT)
    {
        std::vector<float> values(static_cast<size_t>(width) * height);
        // The slice goes in as the z offset with a depth of 1. The buffer size lets GL refuse the
        // read rather than write past the vector.
        glGetTextureSubImage(source, static_cast<GLint>(aMip), 0, 0, static_cast<GLint>(aArraySlice), width, height, 1,
                             format.myIsDepth ? GL_DEPTH_COMPONENT : GL_RED, GL_FLOAT,
                             static_cast<GLsizei>(values.size() * sizeof(float)), values.data());
        for (size_t i = 0; i < values.size(); ++i)
        {
            // Clamps, scales and rounds to nearest: 0.25 gives 63.75 + 0.5 = 64.25, stored as 64,
            // and 1.5 is clamped to 1 and stored as 255.
            const auto byte = static_cast<uint8_t>(std::clamp(values[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = byte;
            pixels[i * 4 + 3] = 255;
        }
    }
    else
    {
        glGetTextureSubImage(source, static_cast<GLint>(aMip), 0, 0, static_cast<GLint>(aArraySlice), width, height, 1,
                             GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(pixels.size()), pixels.data());
    }
    if (view)
    {
        // Deleting the view leaves the texture's storage alone, and the pixels are already copied.
        glDeleteTextures(1, &view);
    }
    return pixels;
}

bool HoldsClearedDepth(ID3D11Texture2D* aTexture)
{
    const auto* texture = static_cast<D3D11Texture2D*>(aTexture);
    return texture && texture->IsDepthTracked() && texture->myDepthContents.myIsUniform;
}

// Reads level 0 of slice 0 as raw floats, without the clamping and 8-bit rounding that ReadTexture
// applies.
std::vector<float> ReadDepth(ID3D11Texture2D* aTexture)
{
    auto* texture = static_cast<D3D11Texture2D*>(aTexture);
    if (!texture || !texture->GetCore()->CanCallGl() || texture->GetFormat().myBytesPerBlock)
    {
        return {};
    }
    texture->ResolveDepthClear();
    const GLsizei width = static_cast<GLsizei>(texture->GetDescRef().Width);
    const GLsizei height = static_cast<GLsizei>(texture->GetDescRef().Height);
    std::vector<float> values(static_cast<size_t>(width) * height);
    glGetTextureSubImage(texture->GetName(), 0, 0, 0, 0, width, height, 1,
                         texture->GetFormat().myIsDepth ? GL_DEPTH_COMPONENT : GL_RED, GL_FLOAT,
                         static_cast<GLsizei>(values.size() * sizeof(float)), values.data());
    return values;
}

std::vector<uint8_t> ReadBackBuffer(IDXGISwapChain* aSwapChain)
{
    return aSwapChain ? ReadTexture(static_cast<DXGISwapChain*>(aSwapChain)->GetBackBuffer()) : std::vector<uint8_t>{};
}

// Both size pointers are optional; a null swap chain reports 0 by 0 and no pixels.
std::vector<uint8_t> ReadLastPresent(IDXGISwapChain* aSwapChain, int* aWidth, int* aHeight)
{
    auto* swapChain = static_cast<DXGISwapChain*>(aSwapChain);
    if (aWidth)
    {
        *aWidth = swapChain ? swapChain->myLastPresentWidth : 0;
    }
    if (aHeight)
    {
        *aHeight = swapChain ? swapChain->myLastPresentHeight : 0;
    }
    return swapChain ? swapChain->myLastPresent : std::vector<uint8_t>{};
}
} // namespace D3D11Test
