// Platform-internal: ID3D11Device. Owns the core (GL context) and the immediate context; its creation calls
// validate and build the objects of this folder. The last Release deletes the GL context: objects still alive
// after that only free memory.
#pragma once

#include "D3D11/D3D11DeviceContext.h"

namespace D3D11Impl
{
// Ties the lifetime of the GL core and the one immediate context to a reference-counted device.
// Construction is split: the private constructor makes the objects, and the static Create starts
// GL and hands out the device only if that worked. Creation calls pass the shared core on to what
// they build, so those objects can outlive the device. The destructor is private as well, so
// outside code ends the device through Release.
class D3D11Device final : public ComObject<ID3D11Device, ID3D11Device, IUnknown>
{
public:
    // S_OK with a device whose GL context is ready, or E_FAIL.
    static HRESULT Create(D3D11Device** aDevice);

    HRESULT CreateBuffer(const D3D11_BUFFER_DESC* aDesc, const D3D11_SUBRESOURCE_DATA* aInitialData,
                         ID3D11Buffer** aBuffer) override;
    HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* aDesc, const D3D11_SUBRESOURCE_DATA* aInitialData,
                            ID3D11Texture2D** aTexture) override;
    HRESULT CreateShaderResourceView(ID3D11Resource* aResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* aDesc,
                                     ID3D11ShaderResourceView** aView) override;
    HRESULT CreateRenderTargetView(ID3D11Resource* aResource, const D3D11_RENDER_TARGET_VIEW_DESC* aDesc,
                                   ID3D11RenderTargetView** aView) override;
    HRESULT CreateDepthStencilView(ID3D11Resource* aResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* aDesc,
                                   ID3D11DepthStencilView** aView) override;
    HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* aElements, UINT aElementCount,
                              const void* aVertexShaderBytecode, SIZE_T aBytecodeLength,
                              ID3D11InputLayout** aLayout) override;
    HRESULT CreateVertexShader(const void* aBytecode, SIZE_T aBytecodeLength, ID3D11ClassLinkage* aLinkage,
                               ID3D11VertexShader** aShader) override;
    HRESULT CreatePixelShader(const void* aBytecode, SIZE_T aBytecodeLength, ID3D11ClassLinkage* aLinkage,
                              ID3D11PixelShader** aShader) override;
    HRESULT CreateBlendState(const D3D11_BLEND_DESC* aDesc, ID3D11BlendState** aState) override;
    HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* aDesc, ID3D11DepthStencilState** aState) override;
    HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* aDesc, ID3D11RasterizerState** aState) override;
    HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* aDesc, ID3D11SamplerState** aState) override;
    void GetImmediateContext(ID3D11DeviceContext** aContext) override;
    // Fixed answer: the level does not depend on what the GL context offers.
    D3D_FEATURE_LEVEL GetFeatureLevel() override { return D3D_FEATURE_LEVEL_11_0; }
    UINT GetCreationFlags() override { return 0; }

    const CorePtr& GetCore() const { return myCore; }
    // Lends the pointer without AddRef, unlike GetImmediateContext: callers must not release it,
    // nor use it after the device is gone unless they took a reference.
    D3D11DeviceContext* GetContext() const { return myContext; }

private:
    D3D11Device();
    ~D3D11Device() override;

    // Shared ownership keeps the DeviceCore object in memory for surviving children, although
    // ~D3D11Device has already called Destroy on it.
    CorePtr myCore;
    // Holds one counted reference from the constructor to the destructor, so it is never null in a
    // finished device.
    D3D11DeviceContext* myContext = nullptr;
};
} // namespace D3D11Impl
