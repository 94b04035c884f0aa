// Platform-internal: how each DXGI format is stored, uploaded and read as a vertex attribute in GL.
#pragma once

#include "D3D11/DXGIFormat.h"

#include <epoxy/gl.h>

namespace D3D11Impl
{
struct TextureFormat
{
    GLenum myInternalFormat = 0; // 0: not a texture format here
    GLenum myUploadFormat = 0;   // transfer format of pixel data (GL_BGRA for B8G8R8A8: bytes stay B, G, R, A)
    GLenum myUploadType = 0;
    UINT myBytesPerPixel = 0; // uncompressed formats
    UINT myBytesPerBlock = 0; // block-compressed formats (4 x 4 texels)
    bool myIsSrgb = false;
    bool myIsDepth = false;
    bool myHasStencil = false;
    bool myIsTypeless = false;
    bool myNeedsS3tc = false; // BC1-BC3: an extension, not core GL
    int myFamily = 0;         // formats that may view each other share a family
};

// The format as a texture; aForDepth selects the depth storage of typeless and float formats (R32_TYPELESS with
// the depth-stencil binding, R32_FLOAT viewing such a texture).
TextureFormat GetTextureFormat(DXGI_FORMAT aFormat, bool aForDepth = false);

struct AttributeFormat
{
    GLint myComponents = 0; // 0: not a vertex format
    GLenum myType = 0;      // GL_BGRA components mark B8G8R8A8
    bool myNormalized = false;
    bool myIsInteger = false;
    UINT myBytes = 0;
};

AttributeFormat GetAttributeFormat(DXGI_FORMAT aFormat);

// Row and total byte sizes of one level (block formats round up to whole 4 x 4 blocks).
UINT GetRowPitch(const TextureFormat& aFormat, UINT aWidth);
UINT GetRowCount(const TextureFormat& aFormat, UINT aHeight);

UINT GetFullMipCount(UINT aWidth, UINT aHeight);
} // namespace D3D11Impl
