// 2D textures and cube maps: validation as Direct3D does it, immutable GL storage and subresource uploads.
#include "D3D11/D3D11Texture2D.h"

#include <algorithm>
#include <cstring>

namespace D3D11Impl
{
namespace
{
// Turns a Direct3D texture description into a GL texture with immutable storage, fills it, and
// later uploads regions, makes views and settles postponed clears. Create runs its checks first,
// then allocates storage, uploads each subresource and, for dynamic textures, fills a CPU copy.
// Failed checks go through a helper that reports the reason and returns false, so a check can
// report and fail in one statement. Depth and colour clears may be left as records on the texture,
// and have to be resolved before other code reads or partly writes the texels.
bool Invalid(const std::string& aWhy)
{
    ReportMisuse("CreateTexture2D: " + aWhy);
    return false;
}

// Checks run in order and the first failure is the one reported. aInitialData is only tested for
// presence here; Create checks its entries once the mip count is known.
bool IsValid(const D3D11_TEXTURE2D_DESC& aDesc, const TextureFormat& aFormat,
             const D3D11_SUBRESOURCE_DATA* aInitialData)
{
    if (aDesc.Width == 0 || aDesc.Height == 0 || aDesc.Width > D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION ||
        aDesc.Height > D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION)
    {
        return Invalid("size " + std::to_string(aDesc.Width) + " x " + std::to_string(aDesc.Height) +
                       " outside 1..16384");
    }
    // An internal format of 0 marks a format the lookup has no GL equivalent for.
    if (aFormat.myInternalFormat == 0)
    {
        return Invalid("unsupported format " + std::to_string(aDesc.Format));
    }
    // MipLevels of 0 passes, since it asks for the full chain, which Create fills in later. A 256
    // x 64 texture may have up to 9 levels, 256 down to 1.
    if (aDesc.MipLevels > GetFullMipCount(aDesc.Width, aDesc.Height))
    {
        return Invalid("more mip levels than the size has");
    }
    if (aDesc.ArraySize == 0 || aDesc.ArraySize > 2048)
    {
        return Invalid("ArraySize outside 1..2048");
    }
    if (aDesc.SampleDesc.Count != 1 || aDesc.SampleDesc.Quality != 0)
    {
        return Invalid("only single-sampled textures are supported");
    }
    // Exactly six slices are accepted, so a cube array of 12 is refused. This lets Create allocate
    // a cube map with the 2D storage call.
    if ((aDesc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) && (aDesc.ArraySize != 6 || aDesc.Width != aDesc.Height))
    {
        return Invalid("a cube map needs six square faces");
    }
    if ((aDesc.BindFlags & D3D11_BIND_DEPTH_STENCIL) && !aFormat.myIsDepth)
    {
        return Invalid("the depth-stencil binding needs a depth format");
    }
    if ((aDesc.BindFlags & D3D11_BIND_RENDER_TARGET) && aFormat.myIsDepth)
    {
        return Invalid("a depth format cannot be a render target");
    }
    if ((aDesc.BindFlags & (D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER)) != 0)
    {
        return Invalid("buffer bind flags on a texture");
    }
    // Both bindings must be present: the mask keeps just these two bits and compares them with the
    // full pair, so having one of them is not enough.
    if ((aDesc.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) &&
        (aDesc.BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE)) !=
            (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE))
    {
        return Invalid("D3D11_RESOURCE_MISC_GENERATE_MIPS needs the render-target and shader-resource bindings");
    }
    if (aDesc.Usage == D3D11_USAGE_IMMUTABLE && !aInitialData)
    {
        return Invalid("an immutable texture needs initial data");
    }
    // One level and one slice mean that the single myMapShadow buffer covers the whole texture
    // when it is mapped.
    if (aDesc.Usage == D3D11_USAGE_DYNAMIC)
    {
        if ((aDesc.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE) == 0 || aDesc.MipLevels != 1 || aDesc.ArraySize != 1 ||
            (aDesc.BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL)) != 0)
        {
            return Invalid("a dynamic texture needs CPU write access, one level, one slice and no output binding");
        }
    }
    else if (aDesc.Usage != D3D11_USAGE_STAGING && aDesc.CPUAccessFlags != 0)
    {
        return Invalid("CPU access needs dynamic or staging usage");
    }
    return true;
}
} // namespace

HRESULT D3D11Texture2D::Create(const CorePtr& aCore, const D3D11_TEXTURE2D_DESC* aDesc,
                               const D3D11_SUBRESOURCE_DATA* aInitialData, ID3D11Texture2D** aTexture)
{
    // Cleared before any check, so each failure path leaves the caller with null.
    if (aTexture)
    {
        *aTexture = nullptr;
    }
    if (!aDesc)
    {
        return E_INVALIDARG;
    }
    // The depth binding takes part in the format lookup, so the same DXGI format can resolve
    // differently for a depth texture.
    const bool forDepth = (aDesc->BindFlags & D3D11_BIND_DEPTH_STENCIL) != 0;
    const TextureFormat format = GetTextureFormat(aDesc->Format, forDepth);
    if (!IsValid(*aDesc, format, aInitialData))
    {
        return E_INVALIDARG;
    }
    // The copy is what the texture keeps, so GetDesc reports the real number of levels even when
    // the caller passed 0.
    D3D11_TEXTURE2D_DESC desc = *aDesc;
    if (desc.MipLevels == 0)
    {
        desc.MipLevels = GetFullMipCount(desc.Width, desc.Height);
    }
    if (aInitialData)
    {
        // Subresources are ordered by slice, then by mip within the slice, so the remainder gives
        // the mip. With 3 levels, i = 4 is mip 1 of slice 1, and a 256-wide texture has 128 texels
        // per row there. A pitch of 0 is let through, and Upload takes it to mean tightly packed
        // rows.
        for (UINT i = 0; i < desc.MipLevels * desc.ArraySize; ++i)
        {
            const UINT mipWidth = std::max(1u, desc.Width >> (i % desc.MipLevels));
            // Rows closer together than a row's bytes would read past the caller's data.
            if (!aInitialData[i].pSysMem ||
                (aInitialData[i].SysMemPitch != 0 && aInitialData[i].SysMemPitch < GetRowPitch(format, mipWidth)))
            {
                Invalid("initial data without pSysMem, or with a pitch below the row size, for subresource " +
                        std::to_string(i));
                return E_INVALIDARG;
            }
        }
    }
    // Direct3D's validate-only call: a null out pointer with valid arguments gives S_FALSE and
    // creates nothing. It comes before BeginGl, so it needs no GL.
    if (!aTexture)
    {
        return S_FALSE;
    }
    if (!aCore->BeginGl("CreateTexture2D"))
    {
        return E_FAIL;
    }
    if (format.myNeedsS3tc && !aCore->HasS3tc())
    {
        Invalid("this GL has no S3TC support");
        return E_INVALIDARG;
    }

    auto* texture = new D3D11Texture2D(aCore, desc, format);
    // The target decides how storage is allocated and how Upload addresses slices. An array of one
    // slice stays GL_TEXTURE_2D.
    if (desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE)
    {
        texture->myTarget = GL_TEXTURE_CUBE_MAP;
    }
    else if (desc.ArraySize > 1)
    {
        texture->myTarget = GL_TEXTURE_2D_ARRAY;
    }
    // Drains errors left by earlier GL calls, so that the check after allocation sees only errors
    // raised by creating this texture.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glCreateTextures(texture->myTarget, 1, &texture->myName);
    if (texture->myTarget == GL_TEXTURE_2D_ARRAY)
    {
        glTextureStorage3D(texture->myName, desc.MipLevels, format.myInternalFormat, desc.Width, desc.Height,
                           desc.ArraySize);
    }
    else
    {
        // For a cube map this one call allocates all six faces.
        glTextureStorage2D(texture->myName, desc.MipLevels, format.myInternalFormat, desc.Width, desc.Height);
    }
    if (glGetError() != GL_NO_ERROR)
    {
        // The destructor is private, so the object goes through Release, and the destructor then
        // deletes the GL name.
        texture->Release();
        return E_OUTOFMEMORY;
    }
    // The level index is zero-based, so 9 levels give a maximum of 8.
    glTextureParameteri(texture->myName, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.MipLevels - 1));
    if (aInitialData)
    {
        for (UINT slice = 0; slice < desc.ArraySize; ++slice)
        {
            for (UINT mip = 0; mip < desc.MipLevels; ++mip)
            {
                // Same order as in the check above: with 3 levels, mip 1 of slice 2 is entry 7.
                const D3D11_SUBRESOURCE_DATA& data = aInitialData[mip + slice * desc.MipLevels];
                texture->Upload(mip, slice, 0, 0, texture->GetMipWidth(mip), texture->GetMipHeight(mip), data.pSysMem,
                                data.SysMemPitch);
            }
        }
    }
    if (desc.Usage == D3D11_USAGE_DYNAMIC)
    {
        // Sized for level 0 with tightly packed rows, and block rows for compressed formats.
        // Without initial data it stays zeroed.
        texture->myMapShadow.assign(
            static_cast<size_t>(GetRowPitch(format, desc.Width)) * GetRowCount(format, desc.Height), 0);
        if (aInitialData)
        {
            // The caller's rows may be padded while the copy's are not, so each row is copied
            // separately with its own stride on either side.
            const UINT rowBytes = GetRowPitch(format, desc.Width);
            for (UINT row = 0; row < GetRowCount(format, desc.Height); ++row)
            {
                std::memcpy(texture->myMapShadow.data() + static_cast<size_t>(row) * rowBytes,
                            static_cast<const uint8_t*>(aInitialData[0].pSysMem) +
                                static_cast<size_t>(row) * aInitialData[0].SysMemPitch,
                            rowBytes);
            }
        }
    }
    *aTexture = texture;
    return S_OK;
}

D3D11Texture2D::D3D11Texture2D(CorePtr aCore, const D3D11_TEXTURE2D_DESC& aDesc, const TextureFormat& aFormat)
    : ComObject(std::move(aCore)), myDesc(aDesc), myFormat(aFormat)
{
}

// The name is deleted only while GL can still be called, as the last reference may go after that
// has ended.
D3D11Texture2D::~D3D11Texture2D()
{
    if (myName && myCore->CanCallGl())
    {
        glDeleteTextures(1, &myName);
    }
}

// One recorded value can stand for the whole texture only if there is a single level and slice,
// and no stencil data beside the depth.
bool D3D11Texture2D::IsDepthTracked() const
{
    // 32-bit float depth only: GL compares the fragment's depth with the stored value unrounded there, as the
    // pixel shader's comparison does, where a 16-bit buffer would round both first.
    return myFormat.myIsDepth && !myFormat.myHasStencil && myFormat.myInternalFormat == GL_DEPTH_COMPONENT32F &&
           myDesc.MipLevels == 1 && myDesc.ArraySize == 1 && myTarget == GL_TEXTURE_2D;
}

// Leaves myIsUniform set: after the clear the texels really do hold myValue, so the record still
// holds. Calling it with nothing pending does nothing.
void D3D11Texture2D::ResolveDepthClear()
{
    if (!myDepthContents.myIsClearPending)
    {
        return;
    }
    myDepthContents.myIsClearPending = false;
    if (myName && myCore->CanCallGl())
    {
        // Clears all of level 0 without binding a framebuffer, so the scissor and depth mask in
        // force do not affect it. Level 0 is enough because tracked textures have one level.
        glClearTexImage(myName, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &myDepthContents.myValue);
    }
}

// Compressed formats, which have a nonzero myBytesPerBlock, and integer formats are left out, as
// are depth formats, which have their own record in myDepthContents.
bool D3D11Texture2D::CanDeferColorClear() const
{
    const bool isInteger =
        myFormat.myUploadFormat == GL_RGBA_INTEGER || myFormat.myUploadFormat == GL_RED_INTEGER;
    return !myFormat.myIsDepth && !myFormat.myBytesPerBlock && !isInteger && myDesc.MipLevels == 1 &&
           myDesc.ArraySize == 1 && myTarget == GL_TEXTURE_2D;
}

void D3D11Texture2D::ResolveColorClear()
{
    // The clear itself is done by a callback held in the core, which reads the view format and
    // colour from myColorClear. The pending flag is dropped only after it returns, and also when
    // the callback could not run.
    if (myColorClear.myIsPending && myCore->CanCallGl() && myCore->myColorClearResolver)
    {
        myCore->myColorClearResolver(*this);
    }
    myColorClear.myIsPending = false;
}

void D3D11Texture2D::ForgetDepthContents()
{
    // The order matters: a pending clear done after the caller's write would wipe it out. Once the
    // clear is in the texture, a partial write leaves the remaining texels at the cleared value.
    ResolveDepthClear();
    myDepthContents.myIsUniform = false;
}

// The view shares this texture's storage, so writes through either show in both. GL allows this
// only for immutable storage, which Create allocates. Returns 0 when GL cannot be called.
GLuint D3D11Texture2D::CreateGlView(GLenum aTarget, GLenum aInternalFormat, UINT aFirstMip, UINT aMipCount,
                                    UINT aFirstSlice, UINT aSliceCount) const
{
    if (!myCore->CanCallGl())
    {
        return 0;
    }
    // glTextureView needs a name that was never bound, which glGenTextures gives and glCreateTextures does not.
    GLuint view = 0;
    glGenTextures(1, &view);
    glTextureView(view, aTarget, myName, aInternalFormat, aFirstMip, aMipCount, aFirstSlice, aSliceCount);
    return view;
}

UINT D3D11Texture2D::GetMipWidth(UINT aMip) const
{
    // Halves per level but never drops below 1: for 256 x 16, level 5 is 8 wide and, by the same
    // rule, 1 high.
    return std::max(1u, myDesc.Width >> aMip);
}

UINT D3D11Texture2D::GetMipHeight(UINT aMip) const
{
    return std::max(1u, myDesc.Height >> aMip);
}

// aData must hold every row of the region. A pitch of 0 or one equal to the row size is used in
// place without copying.
void D3D11Texture2D::Upload(UINT aMip, UINT aSlice, UINT aX, UINT aY, UINT aWidth, UINT aHeight, const void* aData,
                            UINT aRowPitch)
{
    if (!myCore->CanCallGl())
    {
        return;
    }
    // Rows are repacked tightly when the caller's pitch has padding, so one path serves every format.
    const UINT rowBytes = GetRowPitch(myFormat, aWidth);
    const UINT rows = GetRowCount(myFormat, aHeight);
    const uint8_t* source = static_cast<const uint8_t*>(aData);
    std::vector<uint8_t> packed;
    // For example, rows of 400 bytes given 512 apart are copied to offsets 0, 400, 800 and so on,
    // dropping the 112 padding bytes after each.
    if (aRowPitch != 0 && aRowPitch != rowBytes)
    {
        packed.resize(static_cast<size_t>(rowBytes) * rows);
        for (UINT row = 0; row < rows; ++row)
        {
            std::memcpy(packed.data() + static_cast<size_t>(row) * rowBytes,
                        source + static_cast<size_t>(row) * aRowPitch, rowBytes);
        }
        source = packed.data();
    }
    const GLsizei size = static_cast<GLsizei>(static_cast<size_t>(rowBytes) * rows);
    // Cube maps count as layered too: the 3D upload calls take the face index as the z offset, so
    // aSlice serves both array slices and faces, with a depth of 1.
    const bool layered = myTarget != GL_TEXTURE_2D;
    // Compressed data needs its own calls, which take the internal format and the exact byte size
    // instead of an upload format and type.
    if (myFormat.myBytesPerBlock)
    {
        if (layered)
        {
            glCompressedTextureSubImage3D(myName, aMip, aX, aY, aSlice, aWidth, aHeight, 1, myFormat.myInternalFormat,
                                          size, source);
        }
        else
        {
            glCompressedTextureSubImage2D(myName, aMip, aX, aY, aWidth, aHeight, myFormat.myInternalFormat, size,
                                          source);
        }
    }
    else if (layered)
    {
        glTextureSubImage3D(myName, aMip, aX, aY, aSlice, aWidth, aHeight, 1, myFormat.myUploadFormat,
                            myFormat.myUploadType, source);
    }
    else
    {
        glTextureSubImage2D(myName, aMip, aX, aY, aWidth, aHeight, myFormat.myUploadFormat, myFormat.myUploadType,
                            source);
    }
}
} // namespace D3D11Impl
