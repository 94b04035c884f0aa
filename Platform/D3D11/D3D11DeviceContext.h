// Platform-internal: the immediate context. It records what is bound (holding references, as Direct3D does),
// translates state changes into GL as they are made, and attaches vertex buffers and links programs at draws.
//
// A deliberate choice in how the depth test is carried out, which is this layer's to decide: the context follows
// whether a depth buffer has been written since its last clear (D3D11Texture2D::DepthContents). While it has not,
// a draw that tests depth without writing it meets the cleared value at every pixel, so GL's depth test (which
// reads the whole buffer for every fragment, on a software rasteriser a full pass of memory) is turned off and
// the pixel shader makes the same comparison of gl_FragCoord.z with that one value instead; a fragment exactly at
// the cleared depth is rejected by LESS as it would be by GL. The clear itself waits until a draw writes depth or
// something reads the buffer, so a frame that never writes depth never clears it; a draw of no vertices or no
// instances writes nothing, whatever its depth state. Nothing drawn changes.
//
// Colour clears wait in the same way: a clear of a view bound for output, of a texture of one level and slice,
// is recorded on the texture (D3D11Texture2D::ColorClear) and done through the same kind of view, so GL converts
// the colour as it would have, right before the first draw into the texture or anything that reads or partly
// writes its texels (a bound shader resource, an update, a copy from it, a read-back, the present). A copy that
// replaces all of its texels first leaves the clear out: a frame whose backdrop is copied in over its clear then
// never makes the software rasteriser finish a scene that holds nothing but the clear before the copy can run.
#pragma once

#include "D3D11/D3D11Buffer.h"
#include "D3D11/D3D11DepthStencilView.h"
#include "D3D11/D3D11InputLayout.h"
#include "D3D11/D3D11RenderTargetView.h"
#include "D3D11/D3D11ShaderResourceView.h"
#include "D3D11/D3D11Shaders.h"
#include "D3D11/D3D11StateObjects.h"

namespace D3D11Impl
{
// Units 0-15 are pixel-shader resource slots, 16-31 vertex-shader ones.
constexpr UINT RESOURCE_SLOTS = 16;
constexpr UINT VERTEX_SHADER_FIRST_UNIT = 16;
constexpr UINT PIXEL_SHADER_FIRST_BINDING = D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT;

class D3D11DeviceContext final
    : public ComObject<DeviceChild<ID3D11DeviceContext>, ID3D11DeviceContext, ID3D11DeviceChild, IUnknown>
{
public:
    explicit D3D11DeviceContext(CorePtr aCore);

    // Creates the context's own GL objects (draw framebuffer, empty vertex array, default sampler) and applies
    // the Direct3D defaults. Called once the GL context exists.
    void InitGl();
    // Drops every binding and GL object; called when the device goes, before the GL context is deleted.
    void Shutdown();

    D3D11Test::PipelineSnapshot Snapshot() const;

    void IASetInputLayout(ID3D11InputLayout* aLayout) override;
    void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY aTopology) override;
    void IASetVertexBuffers(UINT aStartSlot, UINT aCount, ID3D11Buffer* const* aBuffers, const UINT* aStrides,
                            const UINT* aOffsets) override;
    void IASetIndexBuffer(ID3D11Buffer* aBuffer, DXGI_FORMAT aFormat, UINT aOffset) override;
    void VSSetShader(ID3D11VertexShader* aShader, ID3D11ClassInstance* const* aInstances, UINT aInstanceCount) override;
    void PSSetShader(ID3D11PixelShader* aShader, ID3D11ClassInstance* const* aInstances, UINT aInstanceCount) override;
    void GSSetShader(ID3D11GeometryShader* aShader, ID3D11ClassInstance* const* aInstances,
                     UINT aInstanceCount) override;
    void VSSetConstantBuffers(UINT aStartSlot, UINT aCount, ID3D11Buffer* const* aBuffers) override;
    void PSSetConstantBuffers(UINT aStartSlot, UINT aCount, ID3D11Buffer* const* aBuffers) override;
    void VSSetShaderResources(UINT aStartSlot, UINT aCount, ID3D11ShaderResourceView* const* aViews) override;
    void PSSetShaderResources(UINT aStartSlot, UINT aCount, ID3D11ShaderResourceView* const* aViews) override;
    void PSSetSamplers(UINT aStartSlot, UINT aCount, ID3D11SamplerState* const* aSamplers) override;
    void RSSetState(ID3D11RasterizerState* aState) override;
    void RSSetViewports(UINT aCount, const D3D11_VIEWPORT* aViewports) override;
    void RSSetScissorRects(UINT aCount, const D3D11_RECT* aRects) override;
    void OMSetRenderTargets(UINT aCount, ID3D11RenderTargetView* const* aViews,
                            ID3D11DepthStencilView* aDepthView) override;
    void OMSetBlendState(ID3D11BlendState* aState, const FLOAT aBlendFactor[4], UINT aSampleMask) override;
    void OMSetDepthStencilState(ID3D11DepthStencilState* aState, UINT aStencilRef) override;
    HRESULT Map(ID3D11Resource* aResource, UINT aSubresource, D3D11_MAP aMapType, UINT aMapFlags,
                D3D11_MAPPED_SUBRESOURCE* aMapped) override;
    void Unmap(ID3D11Resource* aResource, UINT aSubresource) override;
    void UpdateSubresource(ID3D11Resource* aResource, UINT aSubresource, const D3D11_BOX* aBox, const void* aData,
                           UINT aRowPitch, UINT aDepthPitch) override;
    void CopyResource(ID3D11Resource* aDestination, ID3D11Resource* aSource) override;
    void GenerateMips(ID3D11ShaderResourceView* aView) override;
    void ClearRenderTargetView(ID3D11RenderTargetView* aView, const FLOAT aColor[4]) override;
    void ClearDepthStencilView(ID3D11DepthStencilView* aView, UINT aClearFlags, FLOAT aDepth, UINT8 aStencil) override;
    void Draw(UINT aVertexCount, UINT aStartVertex) override;
    void DrawIndexed(UINT aIndexCount, UINT aStartIndex, INT aBaseVertex) override;
    void DrawInstanced(UINT aVertexCountPerInstance, UINT aInstanceCount, UINT aStartVertex,
                       UINT aStartInstance) override;
    void DrawIndexedInstanced(UINT aIndexCountPerInstance, UINT aInstanceCount, UINT aStartIndex, INT aBaseVertex,
                              UINT aStartInstance) override;
    void ClearState() override;
    void Flush() override;

private:
    ~D3D11DeviceContext() override;

    // ClearState without being counted: also the context's start.
    void ResetState();
    // Records the draw and readies GL for it; false when nothing can be drawn. aFirstVertex and aFirstInstance are
    // the first records the draw reads of per-vertex and per-instance buffers (an indexed draw may read any vertex).
    bool PrepareDraw(D3D11Test::Call aCall, UINT aCount, UINT aInstances, bool aIndexed, UINT aFirstVertex = 0,
                     UINT aFirstInstance = 0);
    GLenum GetGlTopology() const;
    void ApplyRenderTargets();
    void ApplyDepthStencil();
    // Readies the depth test for a draw: GL's test, or the comparison in the pixel shader against a depth buffer
    // that holds one value (the D3D11_COMPARISON_FUNC to compare with, else 0), doing a pending clear when GL
    // is to read or write the buffer.
    int PrepareDepthTest();
    // Does the bound depth buffer's pending clear, through the bound framebuffer where it can.
    void ResolveBoundDepthClear();
    // Does aTexture's pending colour clear (see the top of this file); the core's resolver calls it.
    void ResolveColorClear(D3D11Texture2D& aTexture);
    void SetGlDepthTest(bool aOn);
    bool IsBoundAsInput(const D3D11Texture2D* aTexture) const;
    void ApplyBlend();
    void ApplyRasterizer();
    void ApplySamplers();
    void ApplyViewports();
    // Every bound output view has aTarget's size (then a framebuffer clear covers all of aTarget).
    bool AreBoundViewsSized(const ViewTarget& aTarget) const;
    // The draw buffer of the bound framebuffer that holds aTarget's texels, or -1. aEncodeSrgb: it is the linear
    // view of the texture aTarget views as sRGB, so a colour for aTarget needs encoding on the way.
    int FindBoundColorAttachment(const ViewTarget& aTarget, bool& aEncodeSrgb) const;
    void BindUnit(UINT aUnit, D3D11ShaderResourceView* aView);
    bool IsBoundAsOutput(const D3D11Texture2D* aTexture) const;
    void UnbindInputsOf(const D3D11Texture2D* aTexture);
    void SetConstantBuffers(Ref<D3D11Buffer>* aSlots, GLuint aFirstBinding, UINT aStartSlot, UINT aCount,
                            ID3D11Buffer* const* aBuffers, const char* aCall);
    void SetShaderResources(Ref<D3D11ShaderResourceView>* aSlots, UINT aFirstUnit, UINT aStartSlot, UINT aCount,
                            ID3D11ShaderResourceView* const* aViews, const char* aCall);

    Ref<D3D11InputLayout> myInputLayout;
    D3D11_PRIMITIVE_TOPOLOGY myTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    Ref<D3D11Buffer> myVertexBuffers[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    UINT myStrides[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    UINT myOffsets[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    Ref<D3D11Buffer> myIndexBuffer;
    DXGI_FORMAT myIndexFormat = DXGI_FORMAT_UNKNOWN;
    UINT myIndexOffset = 0;
    Ref<D3D11VertexShader> myVertexShader;
    Ref<D3D11PixelShader> myPixelShader;
    Ref<D3D11Buffer> myVSConstantBuffers[D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT];
    Ref<D3D11Buffer> myPSConstantBuffers[D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT];
    Ref<D3D11ShaderResourceView> myVSResources[RESOURCE_SLOTS];
    Ref<D3D11ShaderResourceView> myPSResources[RESOURCE_SLOTS];
    Ref<D3D11SamplerState> myPSSamplers[RESOURCE_SLOTS];
    Ref<D3D11RasterizerState> myRasterizerState;
    Ref<D3D11BlendState> myBlendState;
    FLOAT myBlendFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Ref<D3D11DepthStencilState> myDepthStencilState;
    UINT myStencilRef = 0;
    Ref<D3D11RenderTargetView> myRenderTargets[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
    Ref<D3D11DepthStencilView> myDepthStencilView;
    D3D11_VIEWPORT myViewports[D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE] = {};
    UINT myViewportCount = 0;

    GLuint myFramebuffer = 0;
    GLuint myEmptyVertexArray = 0;
    GLuint myDefaultSampler = 0;
    GLuint myCurrentProgram = 0;
    bool myHasTargets = false;
    // Whether GL_DEPTH_TEST is on, as this context last set it.
    bool myGlDepthTest = false;
};
} // namespace D3D11Impl
