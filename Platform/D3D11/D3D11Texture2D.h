// Platform-internal: ID3D11Texture2D over a GL texture with immutable storage (GL_TEXTURE_2D, a cube map for
// D3D11_RESOURCE_MISC_TEXTURECUBE, else GL_TEXTURE_2D_ARRAY for arrays), so views can reinterpret formats.
#pragma once

#include "D3D11/ComObject.h"
#include "D3D11/D3D11DeviceCore.h"
#include "D3D11/D3D11Formats.h"

#include <vector>

namespace D3D11Impl
{
class D3D11Texture2D final
    : public ComObject<DeviceChild<ID3D11Texture2D>, ID3D11Texture2D, ID3D11Resource, ID3D11DeviceChild, IUnknown>
{
public:
    static HRESULT Create(const CorePtr& aCore, const D3D11_TEXTURE2D_DESC* aDesc,
                          const D3D11_SUBRESOURCE_DATA* aInitialData, ID3D11Texture2D** aTexture);

    void GetType(D3D11_RESOURCE_DIMENSION* aDimension) override { *aDimension = D3D11_RESOURCE_DIMENSION_TEXTURE2D; }
    void GetDesc(D3D11_TEXTURE2D_DESC* aDesc) override { *aDesc = myDesc; }

    const D3D11_TEXTURE2D_DESC& GetDescRef() const { return myDesc; }
    const TextureFormat& GetFormat() const { return myFormat; }
    GLuint GetName() const { return myName; }
    GLenum GetTarget() const { return myTarget; }
    bool IsCube() const { return myTarget == GL_TEXTURE_CUBE_MAP; }
    UINT GetMipWidth(UINT aMip) const;
    UINT GetMipHeight(UINT aMip) const;

    // Writes a region of one subresource from rows aRowPitch bytes apart (block rows for compressed formats).
    void Upload(UINT aMip, UINT aSlice, UINT aX, UINT aY, UINT aWidth, UINT aHeight, const void* aData, UINT aRowPitch);

    // Map of dynamic textures: a CPU copy of level 0.
    std::vector<uint8_t> myMapShadow;
    bool myIsMapped = false;

    // What a depth texture of one level and slice without stencil holds since its last clear, while nothing has
    // written depth into it: every texel myValue, and whether GL still has that clear to do (the context leaves
    // it until something needs the texels, see D3D11DeviceContext.h). Not uniform once anything else wrote it.
    struct DepthContents
    {
        bool myIsUniform = false;
        bool myIsClearPending = false;
        float myValue = 1.0f;
    };
    DepthContents myDepthContents;
    // A texture whose depth contents the context follows.
    bool IsDepthTracked() const;
    // Does a pending clear now, straight into the texture.
    void ResolveDepthClear();
    // Something wrote texels the context did not follow (a copy, an upload): a pending clear goes first.
    void ForgetDepthContents();

    // A colour clear of this texture that the context recorded and has not done yet (see D3D11DeviceContext.h):
    // the internal format of the view it was made through, and the colour as given.
    struct ColorClear
    {
        bool myIsPending = false;
        GLenum myViewFormat = 0;
        float myColor[4] = {};
    };
    ColorClear myColorClear;
    // A texture whose colour clears may wait: one level and one slice of a colour format, so a clear of any of
    // its views covers every texel.
    bool CanDeferColorClear() const;
    // Does a pending colour clear now, before something reads or partly writes the texels.
    void ResolveColorClear();

    // A GL texture view of part of this texture in another compatible format (the caller deletes it).
    GLuint CreateGlView(GLenum aTarget, GLenum aInternalFormat, UINT aFirstMip, UINT aMipCount, UINT aFirstSlice,
                        UINT aSliceCount) const;

private:
    D3D11Texture2D(CorePtr aCore, const D3D11_TEXTURE2D_DESC& aDesc, const TextureFormat& aFormat);
    ~D3D11Texture2D() override;

    D3D11_TEXTURE2D_DESC myDesc;
    TextureFormat myFormat;
    GLenum myTarget = GL_TEXTURE_2D;
    GLuint myName = 0;
};
} // namespace D3D11Impl
