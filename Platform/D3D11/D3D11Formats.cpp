// The DXGI to GL format table. B8G8R8A8 is stored as RGBA8 with GL_BGRA transfers, since GL has no BGRA storage.
#include "D3D11/D3D11Formats.h"

#include <algorithm>

namespace D3D11Impl
{
namespace
{
// Turns DXGI formats into the GL enums, byte sizes and flags needed to store, upload and fetch
// their data. GetTextureFormat builds its answer from small helpers: Plain and Block fill the
// uncompressed and compressed cases, while Depth and Typeless add flags to such a result.
// GetRowPitch and GetRowCount then take that description and choose texel or block arithmetic by
// its myBytesPerBlock. GetAttributeFormat is a separate, smaller table for vertex data. A format
// without an entry yields an all-zero description, so callers test myInternalFormat or
// myComponents for 0. Nothing here calls GL or keeps state.
enum Family
{
    // Stays first so that it equals the 0 a default TextureFormat has in myFamily.
    NONE,
    RGBA32,
    RGB32,
    RG32,
    R32,
    RGBA16,
    RG16,
    R16,
    RGBA8,
    // Kept apart from RGBA8 although both are stored as GL_RGBA8, so the two orders do not count
    // as viewable through each other.
    BGRA8,
    BGRX8,
    RG8,
    R8,
    RGB10A2,
    RG11B10,
    D24S8,
    BC1,
    BC2,
    BC3,
    BC4,
    BC5,
    BC6,
    BC7,
};

// Leaves myBytesPerBlock at 0, which is how GetRowPitch and GetRowCount recognise an uncompressed
// format. aBytes is the size of a texel in the caller's memory, which may differ from the GL
// storage.
TextureFormat Plain(GLenum aInternal, GLenum aUpload, GLenum aType, UINT aBytes, int aFamily, bool aSrgb = false)
{
    TextureFormat format;
    format.myInternalFormat = aInternal;
    format.myUploadFormat = aUpload;
    format.myUploadType = aType;
    format.myBytesPerPixel = aBytes;
    format.myFamily = aFamily;
    format.myIsSrgb = aSrgb;
    return format;
}

// Leaves the upload format, upload type and bytes per pixel at 0: GL's compressed uploads take the
// internal format and a byte count instead.
TextureFormat Block(GLenum aInternal, UINT aBytes, int aFamily, bool aSrgb = false)
{
    TextureFormat format;
    format.myInternalFormat = aInternal;
    format.myBytesPerBlock = aBytes;
    format.myFamily = aFamily;
    format.myIsSrgb = aSrgb;
    // Derived from the family, so typeless and sRGB variants get it too. BC4 to BC7 use RGTC and
    // BPTC, which are core in GL 4.5.
    format.myNeedsS3tc = aFamily == BC1 || aFamily == BC2 || aFamily == BC3;
    return format;
}

TextureFormat Depth(GLenum aInternal, GLenum aUpload, GLenum aType, UINT aBytes, int aFamily, bool aStencil)
{
    TextureFormat format = Plain(aInternal, aUpload, aType, aBytes, aFamily);
    format.myIsDepth = true;
    format.myHasStencil = aStencil;
    return format;
}

// Works on a copy and changes only the flag. GL has no typeless storage, so the internal format
// stays a concrete one, such as GL_RGBA8 for R8G8B8A8_TYPELESS.
TextureFormat Typeless(TextureFormat aFormat)
{
    aFormat.myIsTypeless = true;
    return aFormat;
}
} // namespace

// aForDepth changes the result for R32_TYPELESS, R32_FLOAT and R16_TYPELESS only; the other cases
// ignore it.
TextureFormat GetTextureFormat(DXGI_FORMAT aFormat, bool aForDepth)
{
    switch (aFormat)
    {
    case DXGI_FORMAT_R32G32B32A32_TYPELESS:
        return Typeless(Plain(GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, RGBA32));
    case DXGI_FORMAT_R32G32B32A32_FLOAT:
        return Plain(GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, RGBA32);
    case DXGI_FORMAT_R32G32B32A32_UINT:
        return Plain(GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, RGBA32);
    case DXGI_FORMAT_R32G32B32A32_SINT:
        return Plain(GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, 16, RGBA32);
    case DXGI_FORMAT_R32G32B32_FLOAT:
        return Plain(GL_RGB32F, GL_RGB, GL_FLOAT, 12, RGB32);
    case DXGI_FORMAT_R32G32_FLOAT:
        return Plain(GL_RG32F, GL_RG, GL_FLOAT, 8, RG32);
    case DXGI_FORMAT_R16G16B16A16_TYPELESS:
        return Typeless(Plain(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, RGBA16));
    case DXGI_FORMAT_R16G16B16A16_FLOAT:
        return Plain(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, RGBA16);
    case DXGI_FORMAT_R16G16B16A16_UNORM:
        return Plain(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, 8, RGBA16);
    case DXGI_FORMAT_R16G16_FLOAT:
        return Plain(GL_RG16F, GL_RG, GL_HALF_FLOAT, 4, RG16);
    case DXGI_FORMAT_R16G16_UNORM:
        return Plain(GL_RG16, GL_RG, GL_UNSIGNED_SHORT, 4, RG16);
    case DXGI_FORMAT_R16_FLOAT:
        return Plain(GL_R16F, GL_RED, GL_HALF_FLOAT, 2, R16);
    case DXGI_FORMAT_R16_UNORM:
        return Plain(GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2, R16);
    case DXGI_FORMAT_R10G10B10A2_UNORM:
        // The REV packing puts red in the lowest 10 bits and alpha in the top 2, which is the DXGI
        // bit order, so the data needs no conversion.
        return Plain(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4, RGB10A2);
    case DXGI_FORMAT_R11G11B10_FLOAT:
        return Plain(GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, 4, RG11B10);
    case DXGI_FORMAT_R8G8B8A8_TYPELESS:
        return Typeless(Plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, RGBA8));
    case DXGI_FORMAT_R8G8B8A8_UNORM:
        return Plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, RGBA8);
    case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
        // Only the internal format differs from the UNORM case; the transfer format and type are
        // the same, so uploaded bytes are taken as already encoded.
        return Plain(GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, RGBA8, true);
    case DXGI_FORMAT_R8G8B8A8_UINT:
        return Plain(GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, 4, RGBA8);
    case DXGI_FORMAT_R8G8B8A8_SNORM:
        return Plain(GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, 4, RGBA8);
    case DXGI_FORMAT_B8G8R8A8_TYPELESS:
        return Typeless(Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, BGRA8));
    case DXGI_FORMAT_B8G8R8A8_UNORM:
        return Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, BGRA8);
    case DXGI_FORMAT_B8G8R8A8_UNORM_SRGB:
        return Plain(GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, BGRA8, true);
    case DXGI_FORMAT_B8G8R8X8_TYPELESS:
        // The source still has 4 bytes per texel, hence GL_BGRA and a size of 4, but GL_RGB8
        // storage drops the fourth, so alpha samples as 1.
        return Typeless(Plain(GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, 4, BGRX8));
    case DXGI_FORMAT_B8G8R8X8_UNORM:
        return Plain(GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, 4, BGRX8);
    case DXGI_FORMAT_B8G8R8X8_UNORM_SRGB:
        return Plain(GL_SRGB8, GL_BGRA, GL_UNSIGNED_BYTE, 4, BGRX8, true);
    case DXGI_FORMAT_R8G8_UNORM:
        return Plain(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, RG8);
    case DXGI_FORMAT_R8_UNORM:
        return Plain(GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, R8);
    case DXGI_FORMAT_R32_TYPELESS:
        // Both branches share family R32, so a depth texture and its R32_FLOAT view count as
        // compatible whichever storage is chosen.
        return aForDepth ? Typeless(Depth(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, R32, false))
                         : Typeless(Plain(GL_R32F, GL_RED, GL_FLOAT, 4, R32));
    case DXGI_FORMAT_D32_FLOAT:
        return Depth(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, R32, false);
    case DXGI_FORMAT_R32_FLOAT:
        return aForDepth ? Depth(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, R32, false)
                         : Plain(GL_R32F, GL_RED, GL_FLOAT, 4, R32);
    case DXGI_FORMAT_R32_UINT:
        return Plain(GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, R32);
    case DXGI_FORMAT_R24G8_TYPELESS:
        return Typeless(Depth(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, D24S8, true));
    case DXGI_FORMAT_D24_UNORM_S8_UINT:
    // Despite its name this is not marked typeless: it is the format that views the depth part of
    // an R24G8 texture, so it gets the same concrete entry as D24_UNORM_S8_UINT.
    case DXGI_FORMAT_R24_UNORM_X8_TYPELESS:
        return Depth(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, D24S8, true);
    case DXGI_FORMAT_R16_TYPELESS:
        return aForDepth ? Typeless(Depth(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, R16, false))
                         : Typeless(Plain(GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2, R16));
    case DXGI_FORMAT_D16_UNORM:
        return Depth(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, R16, false);
    case DXGI_FORMAT_BC1_TYPELESS:
        // The RGBA form of DXT1 keeps the one-bit alpha of BC1; the RGB form would make
        // transparent texels opaque.
        return Typeless(Block(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 8, BC1));
    case DXGI_FORMAT_BC1_UNORM:
        return Block(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 8, BC1);
    case DXGI_FORMAT_BC1_UNORM_SRGB:
        return Block(GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 8, BC1, true);
    case DXGI_FORMAT_BC2_TYPELESS:
        return Typeless(Block(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 16, BC2));
    case DXGI_FORMAT_BC2_UNORM:
        return Block(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 16, BC2);
    case DXGI_FORMAT_BC2_UNORM_SRGB:
        return Block(GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 16, BC2, true);
    case DXGI_FORMAT_BC3_TYPELESS:
        return Typeless(Block(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16, BC3));
    case DXGI_FORMAT_BC3_UNORM:
        return Block(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16, BC3);
    case DXGI_FORMAT_BC3_UNORM_SRGB:
        return Block(GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 16, BC3, true);
    case DXGI_FORMAT_BC4_TYPELESS:
        return Typeless(Block(GL_COMPRESSED_RED_RGTC1, 8, BC4));
    case DXGI_FORMAT_BC4_UNORM:
        return Block(GL_COMPRESSED_RED_RGTC1, 8, BC4);
    case DXGI_FORMAT_BC4_SNORM:
        return Block(GL_COMPRESSED_SIGNED_RED_RGTC1, 8, BC4);
    case DXGI_FORMAT_BC5_TYPELESS:
        return Typeless(Block(GL_COMPRESSED_RG_RGTC2, 16, BC5));
    case DXGI_FORMAT_BC5_UNORM:
        return Block(GL_COMPRESSED_RG_RGTC2, 16, BC5);
    case DXGI_FORMAT_BC5_SNORM:
        return Block(GL_COMPRESSED_SIGNED_RG_RGTC2, 16, BC5);
    case DXGI_FORMAT_BC6H_TYPELESS:
        return Typeless(Block(GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 16, BC6));
    case DXGI_FORMAT_BC6H_UF16:
        return Block(GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 16, BC6);
    case DXGI_FORMAT_BC6H_SF16:
        return Block(GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT, 16, BC6);
    case DXGI_FORMAT_BC7_TYPELESS:
        return Typeless(Block(GL_COMPRESSED_RGBA_BPTC_UNORM, 16, BC7));
    case DXGI_FORMAT_BC7_UNORM:
        return Block(GL_COMPRESSED_RGBA_BPTC_UNORM, 16, BC7);
    case DXGI_FORMAT_BC7_UNORM_SRGB:
        return Block(GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM, 16, BC7, true);
    default:
        // myInternalFormat 0 marks the format as unsupported for textures.
        return {};
    }
}

// The input layout uses myBytes to place appended elements and myIsInteger to choose the GL call
// that sets up the attribute, so both must agree with the component count and type.
AttributeFormat GetAttributeFormat(DXGI_FORMAT aFormat)
{
    switch (aFormat)
    {
    case DXGI_FORMAT_R32G32B32A32_FLOAT:
        return {4, GL_FLOAT, false, false, 16};
    case DXGI_FORMAT_R32G32B32_FLOAT:
        return {3, GL_FLOAT, false, false, 12};
    case DXGI_FORMAT_R32G32_FLOAT:
        return {2, GL_FLOAT, false, false, 8};
    case DXGI_FORMAT_R32_FLOAT:
        return {1, GL_FLOAT, false, false, 4};
    case DXGI_FORMAT_R32G32B32A32_UINT:
        return {4, GL_UNSIGNED_INT, false, true, 16};
    case DXGI_FORMAT_R32G32B32_UINT:
        return {3, GL_UNSIGNED_INT, false, true, 12};
    case DXGI_FORMAT_R32G32_UINT:
        return {2, GL_UNSIGNED_INT, false, true, 8};
    case DXGI_FORMAT_R32_UINT:
        return {1, GL_UNSIGNED_INT, false, true, 4};
    case DXGI_FORMAT_R32G32B32A32_SINT:
        return {4, GL_INT, false, true, 16};
    case DXGI_FORMAT_R32G32B32_SINT:
        return {3, GL_INT, false, true, 12};
    case DXGI_FORMAT_R32G32_SINT:
        return {2, GL_INT, false, true, 8};
    case DXGI_FORMAT_R32_SINT:
        return {1, GL_INT, false, true, 4};
    case DXGI_FORMAT_R16G16B16A16_FLOAT:
        return {4, GL_HALF_FLOAT, false, false, 8};
    case DXGI_FORMAT_R16G16_FLOAT:
        return {2, GL_HALF_FLOAT, false, false, 4};
    case DXGI_FORMAT_R8G8B8A8_UNORM:
        // Normalized: a byte of 255 reaches the shader as 1.0, while the UINT case below delivers
        // the integer 255.
        return {4, GL_UNSIGNED_BYTE, true, false, 4};
    case DXGI_FORMAT_R8G8B8A8_UINT:
        return {4, GL_UNSIGNED_BYTE, false, true, 4};
    case DXGI_FORMAT_B8G8R8A8_UNORM:
        // GL takes GL_BGRA in place of a component count and swaps red and blue while fetching. It
        // requires a normalized attribute for this, so the flag must stay true. Code that reads
        // myComponents as a number must allow for this value.
        return {GL_BGRA, GL_UNSIGNED_BYTE, true, false, 4};
    default:
        return {};
    }
}

// Bytes in one row of texels, or in one row of blocks for compressed formats, without padding. At
// width 10, RGBA8 gives 10 * 4 = 40, and BC1 gives (10 + 3) / 4 = 3 blocks * 8 = 24.
UINT GetRowPitch(const TextureFormat& aFormat, UINT aWidth)
{
    if (aFormat.myBytesPerBlock)
    {
        // The minimum of one block matters only for width 0, where the division gives 0; widths 1
        // to 4 already round up to one block.
        return std::max(1u, (aWidth + 3) / 4) * aFormat.myBytesPerBlock;
    }
    return aWidth * aFormat.myBytesPerPixel;
}

// Counts rows of the size GetRowPitch returns, so the product of the two is the size of a level. A
// 10 x 6 BC1 level has (6 + 3) / 4 = 2 rows of 24 bytes, 48 in all.
UINT GetRowCount(const TextureFormat& aFormat, UINT aHeight)
{
    return aFormat.myBytesPerBlock ? std::max(1u, (aHeight + 3) / 4) : aHeight;
}

// Levels down to 1 x 1, the full-size one included. 256 x 64 gives 9, and 5 x 3 gives 3 (sizes 5,
// 2, 1). A size of 0 x 0 still gives 1.
UINT GetFullMipCount(UINT aWidth, UINT aHeight)
{
    UINT levels = 1;
    // The larger side decides, since the smaller one stays at 1 once it gets there. The division
    // rounds down, as mip sizes do.
    for (UINT size = std::max(aWidth, aHeight); size > 1; size /= 2)
    {
        ++levels;
    }
    return levels;
}
} // namespace D3D11Impl
