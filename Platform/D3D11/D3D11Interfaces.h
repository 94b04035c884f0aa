// The Direct3D 11 interfaces the renderer calls: abstract classes in the COM shape, implemented in this folder
// over OpenGL 4.5 core (one file per object: D3D11Device, D3D11DeviceContext, D3D11Buffer, ...).
//
// How Direct3D conventions land in OpenGL (every shader source follows these; see ShaderBytecode.h for the
// ".cso" contents):
// - Clip space and orientation: glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE). Texel row 0 is the top row, as in
//   Direct3D: uploads, read-back, D3D11_VIEWPORT::TopLeftY, gl_FragCoord and texture coordinates (0, 0) at the
//   top left all match Direct3D; only IDXGISwapChain::Present flips the image onto the window.
// - Winding: front faces are clockwise on screen unless FrontCounterClockwise is set, as in Direct3D.
// - sRGB: GL_FRAMEBUFFER_SRGB is always on, so writes through a *_SRGB render target view encode linear shader
//   output, and reads through a *_SRGB shader resource view decode. The swap chain's buffer is
//   B8G8R8A8_UNORM (stored RGBA8; the sRGB view of it is B8G8R8A8_UNORM_SRGB). Clears of sRGB views encode the
//   linear colour on the CPU, as Direct3D does.
// - Constant buffers: vertex-shader slot k is uniform-buffer binding k (0-13), pixel-shader slot k is binding
//   14 + k (14-27). Blocks are declared `layout(std140, row_major, binding = N) uniform ...`: matrices stay in
//   the row-major order the C++ side stores (p' = p x M with row vectors), so GLSL writes `v * M`.
// - Shader resources and samplers: pixel-shader resource slot k is texture unit k (0-15; a unit holds one 2D or
//   one cube texture). A texture in unit k is sampled with the sampler in sampler slot k when one is bound
//   there, else with the sampler in slot 0 (the renderer binds only slot 0).
// - Input layouts: element k (declaration order) is attribute location k; shaders declare
//   `layout(location = k) in`. D3D11_APPEND_ALIGNED_ELEMENT offsets count per input slot. *_UINT and *_SINT
//   formats are integer attributes (uvec/ivec in GLSL); the rest are float attributes. Per-instance elements
//   use divisors (InstanceDataStepRate).
// - Pixel shaders write SV_Target n as `layout(location = n) out vec4`.
// - Lifetime: objects do not keep the device alive. The device's last Release deletes the GL context; objects
//   released after that free their memory only and never call GL.
#pragma once

#include "D3D11/D3D11Types.h"
#include "D3D11/Unknown.h"

ORV_DECLARE_IID(ID3D11DeviceChild, 1)
ORV_DECLARE_IID(ID3D11Resource, 2)
ORV_DECLARE_IID(ID3D11Buffer, 3)
ORV_DECLARE_IID(ID3D11Texture2D, 4)
ORV_DECLARE_IID(ID3D11View, 5)
ORV_DECLARE_IID(ID3D11ShaderResourceView, 6)
ORV_DECLARE_IID(ID3D11RenderTargetView, 7)
ORV_DECLARE_IID(ID3D11DepthStencilView, 8)
ORV_DECLARE_IID(ID3D11InputLayout, 9)
ORV_DECLARE_IID(ID3D11VertexShader, 10)
ORV_DECLARE_IID(ID3D11PixelShader, 11)
ORV_DECLARE_IID(ID3D11GeometryShader, 12)
ORV_DECLARE_IID(ID3D11ClassLinkage, 13)
ORV_DECLARE_IID(ID3D11ClassInstance, 14)
ORV_DECLARE_IID(ID3D11BlendState, 15)
ORV_DECLARE_IID(ID3D11DepthStencilState, 16)
ORV_DECLARE_IID(ID3D11RasterizerState, 17)
ORV_DECLARE_IID(ID3D11SamplerState, 18)
ORV_DECLARE_IID(ID3D11Device, 19)
ORV_DECLARE_IID(ID3D11DeviceContext, 20)

class ID3D11Device;

class ID3D11DeviceChild : public IUnknown
{
public:
    // The creating device, AddRef'd; null once the device is gone.
    virtual void GetDevice(ID3D11Device** aDevice) = 0;
};

class ID3D11Resource : public ID3D11DeviceChild
{
public:
    virtual void GetType(D3D11_RESOURCE_DIMENSION* aDimension) = 0;
};

class ID3D11Buffer : public ID3D11Resource
{
public:
    virtual void GetDesc(D3D11_BUFFER_DESC* aDesc) = 0;
};

class ID3D11Texture2D : public ID3D11Resource
{
public:
    // MipLevels is the real level count (never 0).
    virtual void GetDesc(D3D11_TEXTURE2D_DESC* aDesc) = 0;
};

class ID3D11View : public ID3D11DeviceChild
{
public:
    // The viewed resource, AddRef'd: callers Release it.
    virtual void GetResource(ID3D11Resource** aResource) = 0;
};

class ID3D11ShaderResourceView : public ID3D11View
{
public:
    virtual void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* aDesc) = 0;
};

class ID3D11RenderTargetView : public ID3D11View
{
public:
    virtual void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* aDesc) = 0;
};

class ID3D11DepthStencilView : public ID3D11View
{
public:
    virtual void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* aDesc) = 0;
};

class ID3D11InputLayout : public ID3D11DeviceChild
{
};

class ID3D11VertexShader : public ID3D11DeviceChild
{
};

class ID3D11PixelShader : public ID3D11DeviceChild
{
};

// Never created here; declared so that GSSetShader(nullptr, ...) and the class-linkage arguments type-check.
class ID3D11GeometryShader : public ID3D11DeviceChild
{
};

class ID3D11ClassLinkage : public ID3D11DeviceChild
{
};

class ID3D11ClassInstance : public ID3D11DeviceChild
{
};

// State objects: one object per distinct description, shared (creating an equal description again returns the
// same object with one more reference).
class ID3D11BlendState : public ID3D11DeviceChild
{
public:
    virtual void GetDesc(D3D11_BLEND_DESC* aDesc) = 0;
};

class ID3D11DepthStencilState : public ID3D11DeviceChild
{
public:
    virtual void GetDesc(D3D11_DEPTH_STENCIL_DESC* aDesc) = 0;
};

class ID3D11RasterizerState : public ID3D11DeviceChild
{
public:
    virtual void GetDesc(D3D11_RASTERIZER_DESC* aDesc) = 0;
};

class ID3D11SamplerState : public ID3D11DeviceChild
{
public:
    virtual void GetDesc(D3D11_SAMPLER_DESC* aDesc) = 0;
};

class ID3D11DeviceContext;

// Creation calls validate as Direct3D does and return E_INVALIDARG for bad descriptions or a null resource,
// E_OUTOFMEMORY when GL cannot allocate; the out pointer is then null. A null out pointer with valid arguments
// returns S_FALSE (the Direct3D "validate only" form).
class ID3D11Device : public IUnknown
{
public:
    virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* aDesc, const D3D11_SUBRESOURCE_DATA* aInitialData,
                                 ID3D11Buffer** aBuffer) = 0;
    virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* aDesc, const D3D11_SUBRESOURCE_DATA* aInitialData,
                                    ID3D11Texture2D** aTexture) = 0;
    // A null description views the whole resource in its own format.
    virtual HRESULT CreateShaderResourceView(ID3D11Resource* aResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* aDesc,
                                             ID3D11ShaderResourceView** aView) = 0;
    virtual HRESULT CreateRenderTargetView(ID3D11Resource* aResource, const D3D11_RENDER_TARGET_VIEW_DESC* aDesc,
                                           ID3D11RenderTargetView** aView) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D11Resource* aResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* aDesc,
                                           ID3D11DepthStencilView** aView) = 0;
    virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* aElements, UINT aElementCount,
                                      const void* aVertexShaderBytecode, SIZE_T aBytecodeLength,
                                      ID3D11InputLayout** aLayout) = 0;
    virtual HRESULT CreateVertexShader(const void* aBytecode, SIZE_T aBytecodeLength, ID3D11ClassLinkage* aLinkage,
                                       ID3D11VertexShader** aShader) = 0;
    virtual HRESULT CreatePixelShader(const void* aBytecode, SIZE_T aBytecodeLength, ID3D11ClassLinkage* aLinkage,
                                      ID3D11PixelShader** aShader) = 0;
    virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* aDesc, ID3D11BlendState** aState) = 0;
    virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* aDesc,
                                            ID3D11DepthStencilState** aState) = 0;
    virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* aDesc, ID3D11RasterizerState** aState) = 0;
    virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* aDesc, ID3D11SamplerState** aState) = 0;
    virtual void GetImmediateContext(ID3D11DeviceContext** aContext) = 0;
    virtual D3D_FEATURE_LEVEL GetFeatureLevel() = 0;
    virtual UINT GetCreationFlags() = 0;
};

// The immediate context. Bind calls take references on what they bind (released on rebind and ClearState);
// misuse is reported by the validation layer (D3D11TestSeams.h) and the call is then ignored, as the Direct3D
// debug layer would report it and the runtime drop it.
class ID3D11DeviceContext : public ID3D11DeviceChild
{
public:
    // Input assembler.
    virtual void IASetInputLayout(ID3D11InputLayout* aLayout) = 0;
    virtual void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY aTopology) = 0;
    virtual void IASetVertexBuffers(UINT aStartSlot, UINT aCount, ID3D11Buffer* const* aBuffers, const UINT* aStrides,
                                    const UINT* aOffsets) = 0;
    virtual void IASetIndexBuffer(ID3D11Buffer* aBuffer, DXGI_FORMAT aFormat, UINT aOffset) = 0;

    // Shader stages.
    virtual void VSSetShader(ID3D11VertexShader* aShader, ID3D11ClassInstance* const* aInstances,
                             UINT aInstanceCount) = 0;
    virtual void PSSetShader(ID3D11PixelShader* aShader, ID3D11ClassInstance* const* aInstances,
                             UINT aInstanceCount) = 0;
    virtual void GSSetShader(ID3D11GeometryShader* aShader, ID3D11ClassInstance* const* aInstances,
                             UINT aInstanceCount) = 0;
    virtual void VSSetConstantBuffers(UINT aStartSlot, UINT aCount, ID3D11Buffer* const* aBuffers) = 0;
    virtual void PSSetConstantBuffers(UINT aStartSlot, UINT aCount, ID3D11Buffer* const* aBuffers) = 0;
    virtual void VSSetShaderResources(UINT aStartSlot, UINT aCount, ID3D11ShaderResourceView* const* aViews) = 0;
    virtual void PSSetShaderResources(UINT aStartSlot, UINT aCount, ID3D11ShaderResourceView* const* aViews) = 0;
    virtual void PSSetSamplers(UINT aStartSlot, UINT aCount, ID3D11SamplerState* const* aSamplers) = 0;

    // Rasterizer and output merger.
    virtual void RSSetState(ID3D11RasterizerState* aState) = 0;
    virtual void RSSetViewports(UINT aCount, const D3D11_VIEWPORT* aViewports) = 0;
    virtual void RSSetScissorRects(UINT aCount, const D3D11_RECT* aRects) = 0;
    virtual void OMSetRenderTargets(UINT aCount, ID3D11RenderTargetView* const* aViews,
                                    ID3D11DepthStencilView* aDepthView) = 0;
    // A null blend factor means (1, 1, 1, 1).
    virtual void OMSetBlendState(ID3D11BlendState* aState, const FLOAT aBlendFactor[4], UINT aSampleMask) = 0;
    virtual void OMSetDepthStencilState(ID3D11DepthStencilState* aState, UINT aStencilRef) = 0;

    // Resources. Map supports D3D11_MAP_WRITE_DISCARD and D3D11_MAP_WRITE_NO_OVERWRITE on dynamic resources with
    // CPU write access (buffers, and subresource 0 of dynamic textures); Unmap uploads what was written.
    virtual HRESULT Map(ID3D11Resource* aResource, UINT aSubresource, D3D11_MAP aMapType, UINT aMapFlags,
                        D3D11_MAPPED_SUBRESOURCE* aMapped) = 0;
    virtual void Unmap(ID3D11Resource* aResource, UINT aSubresource) = 0;
    virtual void UpdateSubresource(ID3D11Resource* aResource, UINT aSubresource, const D3D11_BOX* aBox,
                                   const void* aData, UINT aRowPitch, UINT aDepthPitch) = 0;
    virtual void CopyResource(ID3D11Resource* aDestination, ID3D11Resource* aSource) = 0;
    virtual void GenerateMips(ID3D11ShaderResourceView* aView) = 0;

    // Clears ignore the bound state (masks, scissor, viewport), as in Direct3D.
    virtual void ClearRenderTargetView(ID3D11RenderTargetView* aView, const FLOAT aColor[4]) = 0;
    virtual void ClearDepthStencilView(ID3D11DepthStencilView* aView, UINT aClearFlags, FLOAT aDepth,
                                       UINT8 aStencil) = 0;

    // Draws.
    virtual void Draw(UINT aVertexCount, UINT aStartVertex) = 0;
    virtual void DrawIndexed(UINT aIndexCount, UINT aStartIndex, INT aBaseVertex) = 0;
    virtual void DrawInstanced(UINT aVertexCountPerInstance, UINT aInstanceCount, UINT aStartVertex,
                               UINT aStartInstance) = 0;
    virtual void DrawIndexedInstanced(UINT aIndexCountPerInstance, UINT aInstanceCount, UINT aStartIndex,
                                      INT aBaseVertex, UINT aStartInstance) = 0;

    // Unbinds everything and restores the default states (depth test LESS with writes, back faces culled,
    // blending off).
    virtual void ClearState() = 0;
    virtual void Flush() = 0;
};
