// Platform-internal: what the three view kinds share: the viewed texture (one reference held, as in Direct3D)
// and a GL texture view of the viewed levels and slices in the view's format.
#pragma once

#include "D3D11/D3D11Texture2D.h"

namespace D3D11Impl
{
struct ViewTarget
{
    Ref<D3D11Texture2D> myTexture;
    GLuint myView = 0;
    TextureFormat myFormat;
    UINT myWidth = 0; // of the first viewed level
    UINT myHeight = 0;

    // Checks the resource, the binding and the format, and resolves the view's format (DXGI_FORMAT_UNKNOWN
    // takes the texture's). Reports and returns null on misuse.
    static D3D11Texture2D* CheckResource(ID3D11Resource* aResource, UINT aBindFlag, DXGI_FORMAT& aFormat,
                                         const char* aCall);
    // A view of one level and one slice (render targets and depth views): false and a report when outside.
    bool InitSingleLevel(D3D11Texture2D* aTexture, DXGI_FORMAT aFormat, UINT aMip, UINT aSlice, UINT aSliceCount,
                         const char* aCall);
    void Release(const CorePtr& aCore);
    void GetResource(ID3D11Resource** aResource) const;
};
} // namespace D3D11Impl
