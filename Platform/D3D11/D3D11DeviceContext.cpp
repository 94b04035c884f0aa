// The immediate context over GL 4.5: bindings, state translation, resource updates, clears and draws.
#include "D3D11/D3D11DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using D3D11Test::Call;

namespace D3D11Impl
{
namespace
{
// The cast is unchecked, so the pointer must come from this implementation's own objects. A null
// interface pointer comes out as null, which is how the setters below pass an unbind through.
template <class Concrete, class Interface> Concrete* Cast(Interface* aObject)
{
    return static_cast<Concrete*>(aObject);
}

// The sRGB transfer curve for one colour channel, with the input held to 0..1 first. Values up to
// 0.0031308 take the straight segment, so 0.001 gives 0.01292; above it the power curve applies,
// so 0.5 gives about 0.735. Alpha is not meant to go through it.
float EncodeSrgb(float aLinear)
{
    const float c = std::clamp(aLinear, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Asks the resource for its dimension before downcasting, because the unchecked cast would turn a
// texture into a bogus buffer pointer. Anything that is not a buffer gives null, so callers test
// the result and then try AsTexture. The resource itself must not be null.
D3D11Buffer* AsBuffer(ID3D11Resource* aResource)
{
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    aResource->GetType(&dimension);
    return dimension == D3D11_RESOURCE_DIMENSION_BUFFER ? Cast<D3D11Buffer>(static_cast<ID3D11Buffer*>(aResource))
                                                        : nullptr;
}

// Counterpart of AsBuffer with the same precondition. The cast goes down through ID3D11Texture2D,
// the interface the concrete class is reached by, and 1D or 3D textures give null.
D3D11Texture2D* AsTexture(ID3D11Resource* aResource)
{
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    aResource->GetType(&dimension);
    return dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D
               ? Cast<D3D11Texture2D>(static_cast<ID3D11Texture2D*>(aResource))
               : nullptr;
}
} // namespace

// Makes no GL call and creates no GL objects; InitGl does that and has to run before the first
// draw.
D3D11DeviceContext::D3D11DeviceContext(CorePtr aCore) : ComObject(std::move(aCore))
{
}

D3D11DeviceContext::~D3D11DeviceContext()
{
    Shutdown();
}

// Needs a usable GL context. The framebuffer, the empty vertex array and the default sampler are
// made before ResetState runs, because ResetState attaches to the first and binds the last to the
// texture units.
void D3D11DeviceContext::InitGl()
{
    glCreateFramebuffers(1, &myFramebuffer);
    glCreateVertexArrays(1, &myEmptyVertexArray);
    myDefaultSampler = CreateGlSampler(DefaultSamplerDesc());
    glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
    // The callback captures this context, so it must not outlive it; Shutdown removes it.
    myCore->myColorClearResolver = [this](D3D11Texture2D& aTexture) { ResolveColorClear(aTexture); };
    ResetState();
}

// Runs from the destructor and may also be called earlier. The slots are emptied and the names set
// to 0 at the end, so a second run finds nothing left to release, and GL ignores the name 0 when
// deleting.
void D3D11DeviceContext::Shutdown()
{
    // Goes first, so that nothing can call back into a context that is being taken apart.
    myCore->myColorClearResolver = nullptr;
    myInputLayout.Reset(nullptr);
    for (auto& buffer : myVertexBuffers)
        buffer.Reset(nullptr);
    myIndexBuffer.Reset(nullptr);
    myVertexShader.Reset(nullptr);
    myPixelShader.Reset(nullptr);
    for (UINT i = 0; i < D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT; ++i)
    {
        myVSConstantBuffers[i].Reset(nullptr);
        myPSConstantBuffers[i].Reset(nullptr);
    }
    for (UINT i = 0; i < RESOURCE_SLOTS; ++i)
    {
        myVSResources[i].Reset(nullptr);
        myPSResources[i].Reset(nullptr);
        myPSSamplers[i].Reset(nullptr);
    }
    myRasterizerState.Reset(nullptr);
    myBlendState.Reset(nullptr);
    myDepthStencilState.Reset(nullptr);
    for (auto& target : myRenderTargets)
        target.Reset(nullptr);
    myDepthStencilView.Reset(nullptr);
    // The GL objects are deleted only while GL can be called. The names are forgotten in either
    // case.
    if (myCore->CanCallGl())
    {
        glDeleteFramebuffers(1, &myFramebuffer);
        glDeleteVertexArrays(1, &myEmptyVertexArray);
        glDeleteSamplers(1, &myDefaultSampler);
    }
    myFramebuffer = 0;
    myEmptyVertexArray = 0;
    myDefaultSampler = 0;
    myCurrentProgram = 0;
}

// Copies what is bound at this moment for the draw log. It reads the context's own fields, not GL,
// so it works when no GL call can be made.
D3D11Test::PipelineSnapshot D3D11DeviceContext::Snapshot() const
{
    D3D11Test::PipelineSnapshot snapshot;
    snapshot.myTopology = myTopology;
    snapshot.myInputLayout = myInputLayout.Get();
    for (UINT i = 0; i < D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT; ++i)
    {
        snapshot.myVertexBuffers[i] = myVertexBuffers[i].Get();
        snapshot.myStrides[i] = myStrides[i];
    }
    snapshot.myIndexBuffer = myIndexBuffer.Get();
    snapshot.myVertexShader = myVertexShader.Get();
    snapshot.myPixelShader = myPixelShader.Get();
    for (UINT i = 0; i < D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT; ++i)
    {
        snapshot.myVSConstantBuffers[i] = myVSConstantBuffers[i].Get();
        snapshot.myPSConstantBuffers[i] = myPSConstantBuffers[i].Get();
    }
    for (UINT i = 0; i < RESOURCE_SLOTS; ++i)
    {
        snapshot.myPSResources[i] = myPSResources[i].Get();
        snapshot.myPSSamplers[i] = myPSSamplers[i].Get();
    }
    snapshot.myBlendState = myBlendState.Get();
    snapshot.myDepthStencilState = myDepthStencilState.Get();
    snapshot.myRasterizerState = myRasterizerState.Get();
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
    {
        snapshot.myRenderTargets[i] = myRenderTargets[i].Get();
    }
    snapshot.myDepthStencilView = myDepthStencilView.Get();
    // Just the first viewport is recorded, and a zeroed one stands in when none is set.
    snapshot.myViewport = myViewportCount ? myViewports[0] : D3D11_VIEWPORT{};
    return snapshot;
}

// ---- Input assembler

void D3D11DeviceContext::IASetInputLayout(ID3D11InputLayout* aLayout)
{
    CountCall(Call::IASetInputLayout);
    // Nothing goes to GL here. PrepareDraw picks the layout's vertex array, since the buffers and
    // the layout may be set in either order.
    myInputLayout.Reset(Cast<D3D11InputLayout>(aLayout));
}

void D3D11DeviceContext::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY aTopology)
{
    CountCall(Call::IASetPrimitiveTopology);
    myTopology = aTopology;
}

// Records buffers, strides and offsets for PrepareDraw, which attaches them to the vertex array at
// each draw. A range that fails the check leaves all the bindings as they were, whereas a buffer
// without the vertex flag empties just its own slot and the rest of the call goes on.
void D3D11DeviceContext::IASetVertexBuffers(UINT aStartSlot, UINT aCount, ID3D11Buffer* const* aBuffers,
                                            const UINT* aStrides, const UINT* aOffsets)
{
    CountCall(Call::IASetVertexBuffers);
    if (aStartSlot + aCount > D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT || (aCount && !aBuffers))
    {
        ReportMisuse("IASetVertexBuffers: slots outside 0..31");
        return;
    }
    for (UINT i = 0; i < aCount; ++i)
    {
        D3D11Buffer* buffer = Cast<D3D11Buffer>(aBuffers[i]);
        if (buffer && (buffer->GetDescRef().BindFlags & D3D11_BIND_VERTEX_BUFFER) == 0)
        {
            ReportMisuse("IASetVertexBuffers: the buffer lacks D3D11_BIND_VERTEX_BUFFER");
            buffer = nullptr;
        }
        myVertexBuffers[aStartSlot + i].Reset(buffer);
        // Null stride or offset arrays count as zeros, so a call that unbinds buffers may leave
        // them out.
        myStrides[aStartSlot + i] = aStrides ? aStrides[i] : 0;
        myOffsets[aStartSlot + i] = aOffsets ? aOffsets[i] : 0;
    }
}

// A null buffer unbinds and may come with any format. A bound buffer is either R16_UINT or
// R32_UINT after this check, which the indexed draws rely on when they treat every format other
// than R16_UINT as four bytes per index.
void D3D11DeviceContext::IASetIndexBuffer(ID3D11Buffer* aBuffer, DXGI_FORMAT aFormat, UINT aOffset)
{
    CountCall(Call::IASetIndexBuffer);
    D3D11Buffer* buffer = Cast<D3D11Buffer>(aBuffer);
    if (buffer && ((buffer->GetDescRef().BindFlags & D3D11_BIND_INDEX_BUFFER) == 0 ||
                   (aFormat != DXGI_FORMAT_R32_UINT && aFormat != DXGI_FORMAT_R16_UINT)))
    {
        ReportMisuse("IASetIndexBuffer: needs D3D11_BIND_INDEX_BUFFER and R16_UINT or R32_UINT");
        buffer = nullptr;
    }
    myIndexBuffer.Reset(buffer);
    myIndexFormat = aFormat;
    myIndexOffset = aOffset;
}

// ---- Shader stages

void D3D11DeviceContext::VSSetShader(ID3D11VertexShader* aShader, ID3D11ClassInstance* const*, UINT)
{
    CountCall(Call::VSSetShader);
    // Programs are linked from a vertex and pixel shader pair, so the GL program is chosen in
    // PrepareDraw once both are known.
    myVertexShader.Reset(Cast<D3D11VertexShader>(aShader));
}

void D3D11DeviceContext::PSSetShader(ID3D11PixelShader* aShader, ID3D11ClassInstance* const*, UINT)
{
    CountCall(Call::PSSetShader);
    myPixelShader.Reset(Cast<D3D11PixelShader>(aShader));
}

void D3D11DeviceContext::GSSetShader(ID3D11GeometryShader* aShader, ID3D11ClassInstance* const*, UINT)
{
    CountCall(Call::GSSetShader);
    // Null is accepted, since callers commonly unbind the stage as part of their setup. Nothing is
    // stored for a shader that is passed.
    if (aShader)
    {
        ReportMisuse("GSSetShader: geometry shaders are not supported");
    }
}

// Shared by both stages. GL has one set of uniform buffer bindings where Direct3D has one per
// stage, so aFirstBinding moves each stage to its own range: vertex slot 2 is binding 2, pixel
// slot 2 is PIXEL_SHADER_FIRST_BINDING + 2.
void D3D11DeviceContext::SetConstantBuffers(Ref<D3D11Buffer>* aSlots, GLuint aFirstBinding, UINT aStartSlot,
                                            UINT aCount, ID3D11Buffer* const* aBuffers, const char* aCall)
{
    if (aStartSlot + aCount > D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT || (aCount && !aBuffers))
    {
        ReportMisuse(std::string(aCall) + ": slots outside 0..13");
        return;
    }
    // Asked once for the whole call. The slots are still recorded when GL cannot be used, so
    // Snapshot shows them.
    const bool gl = myCore->BeginGl(aCall);
    for (UINT i = 0; i < aCount; ++i)
    {
        D3D11Buffer* buffer = Cast<D3D11Buffer>(aBuffers[i]);
        if (buffer && (buffer->GetDescRef().BindFlags & D3D11_BIND_CONSTANT_BUFFER) == 0)
        {
            ReportMisuse(std::string(aCall) + ": the buffer lacks D3D11_BIND_CONSTANT_BUFFER");
            buffer = nullptr;
        }
        aSlots[aStartSlot + i].Reset(buffer);
        if (gl)
        {
            glBindBufferBase(GL_UNIFORM_BUFFER, aFirstBinding + aStartSlot + i, buffer ? buffer->GetName() : 0);
        }
    }
}

void D3D11DeviceContext::VSSetConstantBuffers(UINT aStartSlot, UINT aCount, ID3D11Buffer* const* aBuffers)
{
    CountCall(Call::VSSetConstantBuffers);
    SetConstantBuffers(myVSConstantBuffers, 0, aStartSlot, aCount, aBuffers, "VSSetConstantBuffers");
}

void D3D11DeviceContext::PSSetConstantBuffers(UINT aStartSlot, UINT aCount, ID3D11Buffer* const* aBuffers)
{
    CountCall(Call::PSSetConstantBuffers);
    SetConstantBuffers(myPSConstantBuffers, PIXEL_SHADER_FIRST_BINDING, aStartSlot, aCount, aBuffers,
                       "PSSetConstantBuffers");
}

void D3D11DeviceContext::BindUnit(UINT aUnit, D3D11ShaderResourceView* aView)
{
    // Unbinding first clears every target of the unit, so a 2D texture never lingers beside a cube map.
    glBindTextureUnit(aUnit, 0);
    // A null view, or one without a GL view behind it, leaves the unit empty.
    if (aView && aView->GetTarget().myView)
    {
        glBindTextureUnit(aUnit, aView->GetTarget().myView);
    }
}

// Compares textures, not views: a render target view and a shader view of the same texture are
// different objects, and may differ in format or level, but still count as a conflict.
bool D3D11DeviceContext::IsBoundAsOutput(const D3D11Texture2D* aTexture) const
{
    for (const auto& target : myRenderTargets)
    {
        if (target && target->GetTarget().myTexture.Get() == aTexture)
        {
            return true;
        }
    }
    return myDepthStencilView && myDepthStencilView->GetTarget().myTexture.Get() == aTexture;
}

// Empties each pixel and vertex slot that reads the texture, whichever view it is read through.
// The other half of the rule that a texture is not input and output at once is in
// SetShaderResources, which refuses views of bound outputs.
void D3D11DeviceContext::UnbindInputsOf(const D3D11Texture2D* aTexture)
{
    // The slots are emptied even when GL cannot be called, so the recorded state keeps the rule by
    // itself.
    const bool gl = myCore->CanCallGl();
    for (UINT slot = 0; slot < RESOURCE_SLOTS; ++slot)
    {
        if (myPSResources[slot] && myPSResources[slot]->GetTarget().myTexture.Get() == aTexture)
        {
            myPSResources[slot].Reset(nullptr);
            if (gl)
            {
                BindUnit(slot, nullptr);
            }
        }
        if (myVSResources[slot] && myVSResources[slot]->GetTarget().myTexture.Get() == aTexture)
        {
            myVSResources[slot].Reset(nullptr);
            if (gl)
            {
                BindUnit(VERTEX_SHADER_FIRST_UNIT + slot, nullptr);
            }
        }
    }
}

// Shared by both stages. Pixel slots start at texture unit 0 and vertex slots at
// VERTEX_SHADER_FIRST_UNIT, because GL has a single range of units for all stages.
void D3D11DeviceContext::SetShaderResources(Ref<D3D11ShaderResourceView>* aSlots, UINT aFirstUnit, UINT aStartSlot,
                                            UINT aCount, ID3D11ShaderResourceView* const* aViews, const char* aCall)
{
    if (aStartSlot + aCount > RESOURCE_SLOTS || (aCount && !aViews))
    {
        ReportMisuse(std::string(aCall) + ": this platform offers resource slots 0..15");
        return;
    }
    const bool gl = myCore->BeginGl(aCall);
    for (UINT i = 0; i < aCount; ++i)
    {
        D3D11ShaderResourceView* view = Cast<D3D11ShaderResourceView>(aViews[i]);
        // As the Direct3D runtime does, a texture bound for output cannot be read at the same time; GL would
        // sample it in an undefined feedback loop.
        if (view && IsBoundAsOutput(view->GetTarget().myTexture.Get()))
        {
            view = nullptr;
        }
        // Clears that were put off have to reach the texels before a shader can sample them.
        // ClearDepthStencilView keeps the depth side true afterwards by clearing at once any
        // tracked texture that is bound as an input.
        if (view && gl)
        {
            view->GetTarget().myTexture->ResolveDepthClear();
            view->GetTarget().myTexture->ResolveColorClear();
        }
        aSlots[aStartSlot + i].Reset(view);
        if (gl)
        {
            BindUnit(aFirstUnit + aStartSlot + i, view);
        }
    }
}

void D3D11DeviceContext::VSSetShaderResources(UINT aStartSlot, UINT aCount, ID3D11ShaderResourceView* const* aViews)
{
    CountCall(Call::VSSetShaderResources);
    SetShaderResources(myVSResources, VERTEX_SHADER_FIRST_UNIT, aStartSlot, aCount, aViews, "VSSetShaderResources");
}

void D3D11DeviceContext::PSSetShaderResources(UINT aStartSlot, UINT aCount, ID3D11ShaderResourceView* const* aViews)
{
    CountCall(Call::PSSetShaderResources);
    SetShaderResources(myPSResources, 0, aStartSlot, aCount, aViews, "PSSetShaderResources");
}

void D3D11DeviceContext::PSSetSamplers(UINT aStartSlot, UINT aCount, ID3D11SamplerState* const* aSamplers)
{
    CountCall(Call::PSSetSamplers);
    if (aStartSlot + aCount > RESOURCE_SLOTS || (aCount && !aSamplers))
    {
        ReportMisuse("PSSetSamplers: slots outside 0..15");
        return;
    }
    // The slots are only recorded here. ApplySamplers then binds all units again, because a change
    // to slot 0 also changes each unit that has no sampler of its own.
    for (UINT i = 0; i < aCount; ++i)
    {
        myPSSamplers[aStartSlot + i].Reset(Cast<D3D11SamplerState>(aSamplers[i]));
    }
    ApplySamplers();
}

void D3D11DeviceContext::ApplySamplers()
{
    if (!myCore->BeginGl("PSSetSamplers"))
    {
        return;
    }
    // Unit k samples with sampler slot k when one is bound there, else with slot 0 (see D3D11Interfaces.h).
    for (UINT unit = 0; unit < RESOURCE_SLOTS; ++unit)
    {
        // With sampler A in slot 0 and B in slot 3, unit 3 samples with B, while units 1 and 2,
        // whose slots are empty, sample with A. With slot 0 empty as well, the default sampler is
        // used.
        const D3D11SamplerState* sampler = myPSSamplers[unit] ? myPSSamplers[unit].Get() : myPSSamplers[0].Get();
        glBindSampler(unit, sampler ? sampler->GetGlName() : myDefaultSampler);
        // The vertex units keep the default sampler whatever PSSetSamplers binds.
        glBindSampler(VERTEX_SHADER_FIRST_UNIT + unit, myDefaultSampler);
    }
}

// ---- Rasterizer and output merger

void D3D11DeviceContext::RSSetState(ID3D11RasterizerState* aState)
{
    CountCall(Call::RSSetState);
    myRasterizerState.Reset(Cast<D3D11RasterizerState>(aState));
    ApplyRasterizer();
}

// Sends the recorded state, or the Direct3D default when none is bound. The clears also call it to
// put back the scissor test they turn off.
void D3D11DeviceContext::ApplyRasterizer()
{
    if (myCore->BeginGl("RSSetState"))
    {
        ApplyRasterizerState(myRasterizerState ? myRasterizerState->GetDescRef() : DefaultRasterizerDesc());
    }
}

void D3D11DeviceContext::RSSetViewports(UINT aCount, const D3D11_VIEWPORT* aViewports)
{
    CountCall(Call::RSSetViewports);
    if (aCount > D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE || (aCount && !aViewports))
    {
        ReportMisuse("RSSetViewports: more than 16 viewports");
        return;
    }
    // A count of 0 may come with a null pointer; the copy then has an empty range.
    std::copy(aViewports, aViewports + aCount, myViewports);
    myViewportCount = aCount;
    ApplyViewports();
}

// Sends the first myViewportCount entries to the GL viewports of the same index, each with its own
// depth range.
void D3D11DeviceContext::ApplyViewports()
{
    if (!myCore->BeginGl("RSSetViewports"))
    {
        return;
    }
    // With the upper-left origin, window y 0 is texel row 0, so TopLeftY goes to GL unchanged.
    for (UINT i = 0; i < myViewportCount; ++i)
    {
        const D3D11_VIEWPORT& viewport = myViewports[i];
        glViewportIndexedf(i, viewport.TopLeftX, viewport.TopLeftY, viewport.Width, viewport.Height);
        glDepthRangeIndexed(i, viewport.MinDepth, viewport.MaxDepth);
    }
}

// The rectangles go straight to GL and the context keeps no copy. Whether they limit drawing is up
// to the rasterizer state, which is applied separately.
void D3D11DeviceContext::RSSetScissorRects(UINT aCount, const D3D11_RECT* aRects)
{
    CountCall(Call::RSSetScissorRects);
    if (aCount > D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE || (aCount && !aRects) ||
        !myCore->BeginGl("RSSetScissorRects"))
    {
        return;
    }
    for (UINT i = 0; i < aCount; ++i)
    {
        // Direct3D gives edges where GL wants a corner and a size. A rectangle with left 10 and
        // right 4 becomes width 0, which lets nothing through, where a negative width would be a
        // GL error and leave the old rectangle in force.
        glScissorIndexed(i, aRects[i].left, aRects[i].top, std::max(0, aRects[i].right - aRects[i].left),
                         std::max(0, aRects[i].bottom - aRects[i].top));
    }
}

// Replaces the whole output binding. The order matters: targets are recorded, then their textures
// are dropped from the shader inputs, and only then does GL attach them, so no attachment is also
// sampled.
void D3D11DeviceContext::OMSetRenderTargets(UINT aCount, ID3D11RenderTargetView* const* aViews,
                                            ID3D11DepthStencilView* aDepthView)
{
    CountCall(Call::OMSetRenderTargets);
    if (aCount > D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT || (aCount && !aViews))
    {
        ReportMisuse("OMSetRenderTargets: more than 8 render targets");
        return;
    }
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
    {
        // Slots from aCount upwards are emptied. Setting two targets therefore unbinds slots 2 to
        // 7 too.
        myRenderTargets[i].Reset(i < aCount ? Cast<D3D11RenderTargetView>(aViews[i]) : nullptr);
    }
    myDepthStencilView.Reset(Cast<D3D11DepthStencilView>(aDepthView));
    // Binding for output unbinds the same textures from the shader inputs, as in Direct3D.
    for (const auto& target : myRenderTargets)
    {
        if (target)
        {
            UnbindInputsOf(target->GetTarget().myTexture.Get());
        }
    }
    if (myDepthStencilView)
    {
        UnbindInputsOf(myDepthStencilView->GetTarget().myTexture.Get());
    }
    ApplyRenderTargets();
    // The depth state depends on the view as well as on the state object: a read-only depth view
    // has to be passed on, so a change of view applies it again.
    ApplyDepthStencil();
}

// Rebuilds the attachments of the context's single framebuffer from the recorded views. It also
// recomputes myHasTargets, which PrepareDraw returns to decide whether there is anything to draw
// into.
void D3D11DeviceContext::ApplyRenderTargets()
{
    if (!myCore->BeginGl("OMSetRenderTargets"))
    {
        return;
    }
    GLenum drawBuffers[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    myHasTargets = false;
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
    {
        const GLuint view = myRenderTargets[i] ? myRenderTargets[i]->GetTarget().myView : 0;
        // Level 0 is level 0 of the GL view, which already starts at the level the Direct3D view
        // selects. A view name of 0 detaches what was there.
        glNamedFramebufferTexture(myFramebuffer, GL_COLOR_ATTACHMENT0 + i, view, 0);
        // Draw buffer i always names attachment i or nothing, so shader output i reaches slot i
        // even with gaps. Targets in slots 0 and 2 give attachment 0, none, attachment 2, then
        // none for the rest.
        drawBuffers[i] = view ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        myHasTargets = myHasTargets || view != 0;
    }
    glNamedFramebufferDrawBuffers(myFramebuffer, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT, drawBuffers);
    // Both depth points are cleared before one is filled. Without this, going from a depth-stencil
    // texture to a depth-only one would leave the old stencil attached.
    glNamedFramebufferTexture(myFramebuffer, GL_DEPTH_ATTACHMENT, 0, 0);
    glNamedFramebufferTexture(myFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    if (myDepthStencilView && myDepthStencilView->GetTarget().myView)
    {
        const ViewTarget& target = myDepthStencilView->GetTarget();
        glNamedFramebufferTexture(myFramebuffer,
                                  target.myFormat.myHasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  target.myView, 0);
        myHasTargets = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
}

void D3D11DeviceContext::OMSetBlendState(ID3D11BlendState* aState, const FLOAT aBlendFactor[4], UINT aSampleMask)
{
    CountCall(Call::OMSetBlendState);
    myBlendState.Reset(Cast<D3D11BlendState>(aState));
    for (int i = 0; i < 4; ++i)
    {
        // A null factor array means 1 for all four components, as Direct3D defines it.
        myBlendFactor[i] = aBlendFactor ? aBlendFactor[i] : 1.0f;
    }
    ApplyBlend();
    // The sample mask is kept in GL alone, with no field for it, so ResetState has to set it back
    // by hand.
    if (myCore->BeginGl("OMSetBlendState"))
    {
        glSampleMaski(0, aSampleMask);
    }
}

// Sends the recorded state or the default one. The colour clears call it too, since they open the
// colour write masks and this closes them again.
void D3D11DeviceContext::ApplyBlend()
{
    if (myCore->BeginGl("OMSetBlendState"))
    {
        ApplyBlendState(myBlendState ? myBlendState->GetDescRef() : DefaultBlendDesc(), myBlendFactor);
    }
}

void D3D11DeviceContext::OMSetDepthStencilState(ID3D11DepthStencilState* aState, UINT aStencilRef)
{
    CountCall(Call::OMSetDepthStencilState);
    myDepthStencilState.Reset(Cast<D3D11DepthStencilState>(aState));
    myStencilRef = aStencilRef;
    ApplyDepthStencil();
}

// Puts the depth and stencil state into GL from the recorded objects. Besides the setters, the
// depth clears call it to restore the write masks they open.
void D3D11DeviceContext::ApplyDepthStencil()
{
    if (myCore->BeginGl("OMSetDepthStencilState"))
    {
        const D3D11_DEPTH_STENCIL_DESC& desc =
            myDepthStencilState ? myDepthStencilState->GetDescRef() : DefaultDepthStencilDesc();
        ApplyDepthStencilState(desc, myStencilRef, myDepthStencilView && myDepthStencilView->IsDepthReadOnly());
        // myGlDepthTest mirrors GL's depth test switch. It must be written wherever that switch
        // changes, because SetGlDepthTest makes no GL call when the mirror already agrees.
        myGlDepthTest = desc.DepthEnable != FALSE;
    }
}

// Switches the test for one draw without touching the bound state object, so PrepareDepthTest can
// turn it off and a later draw can turn it on again.
void D3D11DeviceContext::SetGlDepthTest(bool aOn)
{
    if (aOn != myGlDepthTest)
    {
        if (aOn)
        {
            glEnable(GL_DEPTH_TEST);
        }
        else
        {
            glDisable(GL_DEPTH_TEST);
        }
        myGlDepthTest = aOn;
    }
}

// Carries out a put-off clear of the bound depth buffer. A depth view must be bound. The record
// that the buffer holds one value stays, since the clear makes the texels match it.
void D3D11DeviceContext::ResolveBoundDepthClear()
{
    D3D11Texture2D* texture = myDepthStencilView->GetTarget().myTexture.Get();
    if (!texture->myDepthContents.myIsClearPending)
    {
        return;
    }
    // As ClearDepthStencilView clears a bound view: through the framebuffer, so the rasteriser's threads do it
    // with the draws that follow.
    if (!AreBoundViewsSized(myDepthStencilView->GetTarget()))
    {
        // With views of different sizes a framebuffer clear would miss part of the texture, so the
        // texture does the clear itself.
        texture->ResolveDepthClear();
        return;
    }
    // The scissor test and the depth write mask both limit GL clears, so they are lifted for this
    // one. The two Apply calls at the end bring back the bound states, the depth test switch
    // included.
    texture->myDepthContents.myIsClearPending = false;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearNamedFramebufferfv(myFramebuffer, GL_DEPTH, 0, &texture->myDepthContents.myValue);
    ApplyDepthStencil();
    ApplyRasterizer();
}

// Decides who does the depth test for the next draw. A result of 0 means GL's own switch is set as
// needed; any other result is the comparison the pixel shader must make against the buffer's
// single value. A buffer cleared to 1.0, tested with LESS and not written, returns 2 with GL's
// test off, and a pending clear stays pending.
int D3D11DeviceContext::PrepareDepthTest()
{
    const D3D11_DEPTH_STENCIL_DESC& desc =
        myDepthStencilState ? myDepthStencilState->GetDescRef() : DefaultDepthStencilDesc();
    D3D11Texture2D* texture = myDepthStencilView && myDepthStencilView->GetTarget().myView
                                  ? myDepthStencilView->GetTarget().myTexture.Get()
                                  : nullptr;
    // No test, no depth texture, or one whose contents are not followed: GL's switch simply
    // follows the state object.
    if (!desc.DepthEnable || !texture || !texture->IsDepthTracked())
    {
        SetGlDepthTest(desc.DepthEnable != FALSE);
        return 0;
    }
    D3D11Texture2D::DepthContents& contents = texture->myDepthContents;
    // A draw writes depth only if the state's mask allows it and the view is not read-only.
    const bool writes = desc.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL && !myDepthStencilView->IsDepthReadOnly();
    const D3D11_RASTERIZER_DESC& rasterizer =
        myRasterizerState ? myRasterizerState->GetDescRef() : DefaultRasterizerDesc();
    // Depth clamping would move fragments onto the viewport's depth range before GL's test, which the
    // comparison in the shader does not do.
    if (contents.myIsUniform && !writes && !desc.StencilEnable && rasterizer.DepthClipEnable && myPixelShader &&
        IsDepthTestElisionOn())
    {
        // The buffer holds one value and the draw cannot change it, so its texels need not be
        // read. The stencil test must be off because it does need the buffer, and a pixel shader
        // must be bound because the comparison runs in it.
        SetGlDepthTest(false);
        // ALWAYS passes every fragment, so the ordinary program will do. The other functions
        // return their Direct3D number, which GetProgram takes to build the variant.
        return desc.DepthFunc == D3D11_COMPARISON_ALWAYS ? 0 : static_cast<int>(desc.DepthFunc);
    }
    // From here GL tests against the real texels, so a clear that was put off has to be in them
    // first.
    ResolveBoundDepthClear();
    if (writes)
    {
        // Set before the draw is issued: once it writes, the buffer can no longer be treated as
        // one value until the next depth clear.
        contents.myIsUniform = false;
    }
    SetGlDepthTest(true);
    return 0;
}

// Looks through both stages, by texture and not by view. ClearDepthStencilView uses it to decide
// whether a clear may wait.
bool D3D11DeviceContext::IsBoundAsInput(const D3D11Texture2D* aTexture) const
{
    for (UINT slot = 0; slot < RESOURCE_SLOTS; ++slot)
    {
        if ((myPSResources[slot] && myPSResources[slot]->GetTarget().myTexture.Get() == aTexture) ||
            (myVSResources[slot] && myVSResources[slot]->GetTarget().myTexture.Get() == aTexture))
        {
            return true;
        }
    }
    return false;
}

// ---- Resources

HRESULT D3D11DeviceContext::Map(ID3D11Resource* aResource, UINT aSubresource, D3D11_MAP aMapType, UINT,
                                D3D11_MAPPED_SUBRESOURCE* aMapped)
{
    // The result is zeroed before any check, so each failure below leaves the caller with a null
    // data pointer.
    if (aMapped)
    {
        *aMapped = {};
    }
    // An injected failure returns before the resource is marked as mapped, so no Unmap is owed for
    // it.
    const HRESULT injected = EnterCall(Call::Map);
    if (FAILED(injected))
    {
        return injected;
    }
    if (!aResource || !aMapped)
    {
        ReportMisuse("Map: null resource or result");
        return E_INVALIDARG;
    }
    // Both accepted modes only write, so nothing ever has to be read back from GL.
    if (aMapType != D3D11_MAP_WRITE_DISCARD && aMapType != D3D11_MAP_WRITE_NO_OVERWRITE)
    {
        ReportMisuse("Map: only D3D11_MAP_WRITE_DISCARD and D3D11_MAP_WRITE_NO_OVERWRITE are supported");
        return E_INVALIDARG;
    }
    if (D3D11Buffer* buffer = AsBuffer(aResource))
    {
        const D3D11_BUFFER_DESC& desc = buffer->GetDescRef();
        if (desc.Usage != D3D11_USAGE_DYNAMIC || (desc.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE) == 0 ||
            aSubresource != 0 || buffer->myIsMapped)
        {
            ReportMisuse("Map: the buffer is not dynamic with CPU write access, or is mapped already");
            return E_INVALIDARG;
        }
        buffer->myIsMapped = true;
        // The caller writes to the buffer's copy in main memory, not to GL memory. Both modes hand
        // out the same bytes with their earlier contents, and GL sees the changes when Unmap
        // uploads them.
        aMapped->pData = buffer->GetShadow().data();
        aMapped->RowPitch = desc.ByteWidth;
        aMapped->DepthPitch = desc.ByteWidth;
        return S_OK;
    }
    D3D11Texture2D* texture = AsTexture(aResource);
    // Only subresource 0 of a dynamic texture can be mapped, and a second Map before Unmap fails.
    if (!texture || texture->GetDescRef().Usage != D3D11_USAGE_DYNAMIC || aSubresource != 0 || texture->myIsMapped)
    {
        ReportMisuse("Map: the texture is not dynamic, or is mapped already");
        return E_INVALIDARG;
    }
    texture->myIsMapped = true;
    aMapped->pData = texture->myMapShadow.data();
    // Unmap computes the pitch with the same call. The two must stay alike, or the rows would be
    // read back skewed.
    aMapped->RowPitch = GetRowPitch(texture->GetFormat(), texture->GetDescRef().Width);
    aMapped->DepthPitch = static_cast<UINT>(texture->myMapShadow.size());
    return S_OK;
}

void D3D11DeviceContext::Unmap(ID3D11Resource* aResource, UINT aSubresource)
{
    CountCall(Call::Unmap);
    if (!aResource)
    {
        return;
    }
    if (D3D11Buffer* buffer = AsBuffer(aResource))
    {
        if (!buffer->myIsMapped)
        {
            ReportMisuse("Unmap: the buffer is not mapped");
            return;
        }
        // The mapping ends even when GL cannot be called; in that case only the upload is left
        // out.
        buffer->myIsMapped = false;
        if (myCore->BeginGl("Unmap"))
        {
            buffer->UploadMapped();
        }
        return;
    }
    D3D11Texture2D* texture = AsTexture(aResource);
    if (!texture || !texture->myIsMapped)
    {
        ReportMisuse("Unmap: the texture is not mapped");
        return;
    }
    texture->myIsMapped = false;
    if (myCore->BeginGl("Unmap"))
    {
        const D3D11_TEXTURE2D_DESC& desc = texture->GetDescRef();
        // Uploads the whole of level 0, since there is no record of which texels the caller wrote.
        texture->Upload(0, 0, 0, 0, desc.Width, desc.Height, texture->myMapShadow.data(),
                        GetRowPitch(texture->GetFormat(), desc.Width));
    }
}

void D3D11DeviceContext::UpdateSubresource(ID3D11Resource* aResource, UINT aSubresource, const D3D11_BOX* aBox,
                                           const void* aData, UINT aRowPitch, UINT)
{
    CountCall(Call::UpdateSubresource);
    if (!aResource || !aData || !myCore->BeginGl("UpdateSubresource"))
    {
        return;
    }
    if (D3D11Buffer* buffer = AsBuffer(aResource))
    {
        const D3D11_BUFFER_DESC& desc = buffer->GetDescRef();
        // For a buffer the box's left and right are byte offsets, and the other fields are
        // ignored. No box means the whole buffer.
        const UINT left = aBox ? aBox->left : 0;
        const UINT right = aBox ? aBox->right : desc.ByteWidth;
        if (desc.Usage != D3D11_USAGE_DEFAULT || left >= right || right > desc.ByteWidth ||
            (aBox && (desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER)))
        {
            ReportMisuse("UpdateSubresource: needs a default-usage buffer and a range inside it (constant buffers "
                         "are updated whole)");
            return;
        }
        // The copy in main memory is kept in step with GL, because CopyResource takes a source
        // buffer's contents from there.
        std::memcpy(buffer->GetShadow().data() + left, aData, right - left);
        buffer->Upload(left, right - left);
        return;
    }
    D3D11Texture2D* texture = AsTexture(aResource);
    if (!texture)
    {
        return;
    }
    const D3D11_TEXTURE2D_DESC& desc = texture->GetDescRef();
    // Direct3D numbers subresources level by level within each slice. In a texture with 4 levels,
    // subresource 6 is level 2 of slice 1.
    const UINT mip = aSubresource % desc.MipLevels;
    const UINT slice = aSubresource / desc.MipLevels;
    const UINT width = texture->GetMipWidth(mip);
    const UINT height = texture->GetMipHeight(mip);
    // Empty or reversed boxes are rejected below along with those that leave the level. A row
    // pitch of 0 passes the check and goes to Upload as it is.
    const D3D11_BOX box = aBox ? *aBox : D3D11_BOX{0, 0, 0, width, height, 1};
    if (desc.Usage != D3D11_USAGE_DEFAULT || slice >= desc.ArraySize || box.left >= box.right ||
        box.top >= box.bottom || box.right > width || box.bottom > height ||
        (aRowPitch != 0 && aRowPitch < GetRowPitch(texture->GetFormat(), box.right - box.left)))
    {
        ReportMisuse("UpdateSubresource: needs a default-usage texture, a region inside the subresource and a pitch of "
                     "at least a row");
        return;
    }
    // New texels may break the record of a single depth value, so it is dropped before the upload.
    texture->ForgetDepthContents();
    // A waiting clear is older than this update and must land first; done later, it would wipe the
    // new texels.
    texture->ResolveColorClear();
    texture->Upload(mip, slice, box.left, box.top, box.right - box.left, box.bottom - box.top, aData, aRowPitch);
}

// Copies buffers through their copies in main memory and textures inside GL. Copying a resource
// onto itself does nothing. A pair that does not match as buffers falls through to the texture
// checks, where buffers give null and the misuse is reported.
void D3D11DeviceContext::CopyResource(ID3D11Resource* aDestination, ID3D11Resource* aSource)
{
    CountCall(Call::CopyResource);
    if (!aDestination || !aSource || aDestination == aSource || !myCore->BeginGl("CopyResource"))
    {
        return;
    }
    D3D11Buffer* destinationBuffer = AsBuffer(aDestination);
    D3D11Buffer* sourceBuffer = AsBuffer(aSource);
    if (destinationBuffer && sourceBuffer &&
        destinationBuffer->GetDescRef().ByteWidth == sourceBuffer->GetDescRef().ByteWidth &&
        destinationBuffer->GetDescRef().Usage != D3D11_USAGE_IMMUTABLE)
    {
        // Equal sizes were checked above, so the destination's copy keeps the length its
        // description promises.
        destinationBuffer->GetShadow() = sourceBuffer->GetShadow();
        destinationBuffer->Upload(0, destinationBuffer->GetDescRef().ByteWidth);
        return;
    }
    D3D11Texture2D* destination = AsTexture(aDestination);
    D3D11Texture2D* source = AsTexture(aSource);
    if (!destination || !source || destination->GetDescRef().Width != source->GetDescRef().Width ||
        destination->GetDescRef().Height != source->GetDescRef().Height ||
        destination->GetDescRef().MipLevels != source->GetDescRef().MipLevels ||
        destination->GetDescRef().ArraySize != source->GetDescRef().ArraySize ||
        destination->GetFormat().myFamily != source->GetFormat().myFamily ||
        destination->GetDescRef().Usage == D3D11_USAGE_IMMUTABLE)
    {
        ReportMisuse("CopyResource: the resources differ in kind, size, levels or format family");
        return;
    }
    // The source must hold its real contents before GL reads it, so both kinds of waiting clear
    // are done first.
    source->ResolveDepthClear();
    source->ResolveColorClear();
    destination->ForgetDepthContents();
    // The copy replaces every texel, so a clear still waiting for the destination never needs doing.
    destination->myColorClear.myIsPending = false;
    // One GL call per level copies all slices together, as the array size is passed as the depth.
    // A texture with 3 levels and 6 slices takes 3 calls.
    for (UINT mip = 0; mip < source->GetDescRef().MipLevels; ++mip)
    {
        glCopyImageSubData(source->GetName(), source->GetTarget(), mip, 0, 0, 0, destination->GetName(),
                           destination->GetTarget(), mip, 0, 0, 0, source->GetMipWidth(mip), source->GetMipHeight(mip),
                           source->GetDescRef().ArraySize);
    }
}

void D3D11DeviceContext::GenerateMips(ID3D11ShaderResourceView* aView)
{
    CountCall(Call::GenerateMips);
    D3D11ShaderResourceView* view = Cast<D3D11ShaderResourceView>(aView);
    if (!view || !myCore->BeginGl("GenerateMips"))
    {
        return;
    }
    if ((view->GetTarget().myTexture->GetDescRef().MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) == 0)
    {
        ReportMisuse("GenerateMips: the texture was not created with D3D11_RESOURCE_MISC_GENERATE_MIPS");
        return;
    }
    // The smaller levels are computed from the view's first one, so a clear still waiting has to
    // be in the texels before that.
    view->GetTarget().myTexture->ResolveColorClear();
    glGenerateTextureMipmap(view->GetTarget().myView);
}

// ---- Clears. A view bound for output is cleared through the bound framebuffer: Mesa's software rasteriser
// records that clear in the scene the following draws join, so its threads write it as part of the frame's work,
// where glClearTexImage fills every texel on this thread before it returns. A GL clear covers only the area all
// attachments share, so this needs every bound view of the cleared one's size. As in Direct3D, the clear covers
// the whole view: the scissor test and the write masks that would limit a GL clear are lifted for it and put back
// after. Other views are written with glClearTexImage, which scissor and masks do not touch and which stores
// values without sRGB conversion, so sRGB views get the colour encoded here.

bool D3D11DeviceContext::AreBoundViewsSized(const ViewTarget& aTarget) const
{
    // With an 800 by 600 target and a 400 by 300 depth buffer bound together, a framebuffer clear
    // would reach only 400 by 300 texels. The target slots and the depth view are checked for
    // this; empty ones do not count.
    const auto sized = [&aTarget](const ViewTarget& aBound) {
        return aBound.myWidth == aTarget.myWidth && aBound.myHeight == aTarget.myHeight;
    };
    for (const auto& target : myRenderTargets)
    {
        if (target && !sized(target->GetTarget()))
        {
            return false;
        }
    }
    return !myDepthStencilView || sized(myDepthStencilView->GetTarget());
}

// Returns the colour attachment through which the view can be cleared, or -1 if it needs
// glClearTexImage. aEncodeSrgb is set when the attachment is a linear view of the same texels, so
// the caller must convert the colour itself.
int D3D11DeviceContext::FindBoundColorAttachment(const ViewTarget& aTarget, bool& aEncodeSrgb) const
{
    aEncodeSrgb = false;
    // Integer targets are left out because the framebuffer clear used here takes floats, which GL
    // does not define for integer attachments.
    const bool isInteger =
        aTarget.myFormat.myUploadFormat == GL_RGBA_INTEGER || aTarget.myFormat.myUploadFormat == GL_RED_INTEGER;
    if (isInteger || !AreBoundViewsSized(aTarget))
    {
        return -1;
    }
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
    {
        if (!myRenderTargets[i])
        {
            continue;
        }
        const ViewTarget& bound = myRenderTargets[i]->GetTarget();
        if (bound.myView == aTarget.myView)
        {
            return static_cast<int>(i);
        }
        // The linear view of a single-level texture bound while its sRGB view is cleared (a back buffer drawn
        // both ways): the same texels, so the clear goes through the bound view with the colour encoded here.
        const D3D11_TEXTURE2D_DESC& desc = aTarget.myTexture->GetDescRef();
        if (bound.myTexture.Get() == aTarget.myTexture.Get() && desc.MipLevels == 1 && desc.ArraySize == 1 &&
            aTarget.myFormat.myInternalFormat == GL_SRGB8_ALPHA8 && bound.myFormat.myInternalFormat == GL_RGBA8)
        {
            aEncodeSrgb = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes one of three ways: record the clear for later, clear through the bound framebuffer, or
// write the texture directly. The first two need the view to be among the bound targets.
void D3D11DeviceContext::ClearRenderTargetView(ID3D11RenderTargetView* aView, const FLOAT aColor[4])
{
    CountCall(Call::ClearRenderTargetView);
    D3D11RenderTargetView* view = Cast<D3D11RenderTargetView>(aView);
    if (!view || !aColor || !view->GetTarget().myView || !myCore->BeginGl("ClearRenderTargetView"))
    {
        return;
    }
    const ViewTarget& target = view->GetTarget();
    bool encodeSrgb = false;
    const int attachment = FindBoundColorAttachment(target, encodeSrgb);
    float color[4] = {aColor[0], aColor[1], aColor[2], aColor[3]};
    // The new clear covers the whole texture or a level of it: one still waiting is not needed any more where it
    // covers the same texels, and must be done first where it does not.
    D3D11Texture2D* texture = target.myTexture.Get();
    if (texture->CanDeferColorClear())
    {
        texture->myColorClear.myIsPending = false;
    }
    else
    {
        texture->ResolveColorClear();
    }
    // Putting the clear off costs nothing if another clear follows, since that replaces the
    // record. The view's format is stored so that ResolveColorClear can have GL convert the colour
    // in the same way. PrepareDraw carries it out before a draw to the target.
    if (attachment >= 0 && !encodeSrgb && texture->CanDeferColorClear() && IsColorClearDeferralOn())
    {
        texture->myColorClear = {true, target.myFormat.myInternalFormat, {color[0], color[1], color[2], color[3]}};
        return;
    }
    if (attachment >= 0)
    {
        // GL encodes for an sRGB attachment itself (GL_FRAMEBUFFER_SRGB is on).
        for (int i = 0; encodeSrgb && i < 3; ++i)
        {
            // Only red, green and blue are encoded; alpha is linear in sRGB formats.
            color[i] = EncodeSrgb(color[i]);
        }
        const GLuint index = static_cast<GLuint>(attachment);
        glDisable(GL_SCISSOR_TEST);
        glColorMaski(index, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearNamedFramebufferfv(myFramebuffer, GL_COLOR, static_cast<GLint>(index), color);
        // Closes the colour mask opened above, and the next call brings the scissor test back to
        // the bound state.
        ApplyBlend();
        ApplyRasterizer();
        return;
    }
    if (target.myFormat.myIsSrgb)
    {
        for (int i = 0; i < 3; ++i)
        {
            color[i] = EncodeSrgb(color[i]);
        }
    }
    const bool isInteger =
        target.myFormat.myUploadFormat == GL_RGBA_INTEGER || target.myFormat.myUploadFormat == GL_RED_INTEGER;
    if (isInteger)
    {
        // The float colour is converted by dropping the fraction, so 3.7 clears to 3.
        const GLuint values[4] = {static_cast<GLuint>(color[0]), static_cast<GLuint>(color[1]),
                                  static_cast<GLuint>(color[2]), static_cast<GLuint>(color[3])};
        glClearTexImage(target.myView, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, values);
    }
    else
    {
        glClearTexImage(target.myView, 0, GL_RGBA, GL_FLOAT, color);
    }
}

// Carries out a clear recorded by ClearRenderTargetView and does nothing if none is waiting.
// InitGl also hands it to the core as a callback. It leaves the bound framebuffer as it was.
void D3D11DeviceContext::ResolveColorClear(D3D11Texture2D& aTexture)
{
    D3D11Texture2D::ColorClear& clear = aTexture.myColorClear;
    if (!clear.myIsPending)
    {
        return;
    }
    clear.myIsPending = false;
    // As ClearRenderTargetView clears a bound view: through the bound framebuffer when a view of the texture in
    // the format the clear was made through is attached there, so the rasteriser's threads do it with the draws
    // that follow; otherwise through a framebuffer of its own holding such a view. Either way GL converts the
    // colour as it did for the clear.
    glDisable(GL_SCISSOR_TEST);
    // Stays -1 unless a bound target matches. The format is compared too, because an sRGB view and
    // a linear view of the same texture would store different texels for one colour.
    GLint index = -1;
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT && index < 0; ++i)
    {
        const D3D11RenderTargetView* bound = myRenderTargets[i].Get();
        if (bound && bound->GetTarget().myTexture.Get() == &aTexture &&
            bound->GetTarget().myFormat.myInternalFormat == clear.myViewFormat &&
            AreBoundViewsSized(bound->GetTarget()))
        {
            index = static_cast<GLint>(i);
        }
    }
    if (index >= 0)
    {
        glColorMaski(static_cast<GLuint>(index), GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearNamedFramebufferfv(myFramebuffer, GL_COLOR, index, clear.myColor);
    }
    else
    {
        // The texture can be attached directly when its own format is the one the clear was made
        // in. Otherwise a temporary view of one level and one slice is made in that format.
        const bool sameFormat = aTexture.GetFormat().myInternalFormat == clear.myViewFormat;
        const GLuint view =
            sameFormat ? aTexture.GetName() : aTexture.CreateGlView(GL_TEXTURE_2D, clear.myViewFormat, 0, 1, 0, 1);
        GLuint framebuffer = 0;
        glCreateFramebuffers(1, &framebuffer);
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, view, 0);
        // The clear goes to draw buffer 0 of the temporary framebuffer, and the colour masks
        // belong to the context and not to a framebuffer, so mask 0 is the one to open.
        glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, clear.myColor);
        glDeleteFramebuffers(1, &framebuffer);
        // The name belongs to the texture when the formats match, so only a view made here is
        // deleted.
        if (!sameFormat)
        {
            glDeleteTextures(1, &view);
        }
    }
    ApplyBlend();
    ApplyRasterizer();
}

// Depth is clamped to 0..1, and a stencil flag is ignored for formats without stencil. The clear
// is then put off, done through the bound framebuffer, written directly, or done through a
// temporary framebuffer, in that order of preference.
void D3D11DeviceContext::ClearDepthStencilView(ID3D11DepthStencilView* aView, UINT aClearFlags, FLOAT aDepth,
                                               UINT8 aStencil)
{
    CountCall(Call::ClearDepthStencilView);
    D3D11DepthStencilView* view = Cast<D3D11DepthStencilView>(aView);
    if (!view || !view->GetTarget().myView || !myCore->BeginGl("ClearDepthStencilView"))
    {
        return;
    }
    const ViewTarget& target = view->GetTarget();
    const float depth = std::clamp(aDepth, 0.0f, 1.0f);
    const bool clearDepth = (aClearFlags & D3D11_CLEAR_DEPTH) != 0;
    const bool clearStencil = (aClearFlags & D3D11_CLEAR_STENCIL) != 0 && target.myFormat.myHasStencil;
    D3D11Texture2D* texture = target.myTexture.Get();
    if (clearDepth && texture->IsDepthTracked())
    {
        // The texture holds one value from now on. A buffer no shader reads right now is cleared when a draw
        // needs its texels (see the top of D3D11DeviceContext.h); one that is read is cleared now.
        texture->myDepthContents = {true, true, depth};
        if (IsDepthTestElisionOn() && !IsBoundAsInput(texture))
        {
            return;
        }
        // The code below does the clear now, so nothing is left waiting. The record of a single
        // value stays, and later draws that do not write depth can still use it in place of the
        // buffer.
        texture->myDepthContents.myIsClearPending = false;
    }
    if (myDepthStencilView && myDepthStencilView->GetTarget().myView == target.myView && AreBoundViewsSized(target))
    {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        // The stencil write mask limits a GL clear just as the depth mask does, so all 8 bits are
        // opened.
        glStencilMask(0xff);
        if (clearDepth && clearStencil)
        {
            glClearNamedFramebufferfi(myFramebuffer, GL_DEPTH_STENCIL, 0, depth, aStencil);
        }
        else if (clearDepth)
        {
            glClearNamedFramebufferfv(myFramebuffer, GL_DEPTH, 0, &depth);
        }
        else if (clearStencil)
        {
            const GLint stencil = aStencil;
            glClearNamedFramebufferiv(myFramebuffer, GL_STENCIL, 0, &stencil);
        }
        // Restores both write masks, and the next call restores the scissor test.
        ApplyDepthStencil();
        ApplyRasterizer();
        return;
    }
    if (!target.myFormat.myHasStencil)
    {
        if (clearDepth)
        {
            glClearTexImage(target.myView, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        }
        return;
    }
    if (clearDepth && clearStencil)
    {
        // The layout GL expects for this type: a 32-bit float, then a 32-bit word with the stencil
        // in its low 8 bits. Stencil 5 is stored as the word 5.
        const struct
        {
            float myDepth;
            uint32_t myStencil;
        } value = {depth, aStencil};
        glClearTexImage(target.myView, 0, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, &value);
        return;
    }
    // One of depth and stencil alone: a framebuffer clear, with the masks and scissor that would limit it lifted.
    GLuint framebuffer = 0;
    // glClearTexImage accepts only both values together for a depth-stencil format, which would
    // overwrite the half that was to be kept.
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, target.myView, 0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    if (clearDepth)
    {
        glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depth);
    }
    if (clearStencil)
    {
        const GLint stencil = aStencil;
        glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &stencil);
    }
    glDeleteFramebuffers(1, &framebuffer);
    ApplyDepthStencil();
    ApplyRasterizer();
}

// ---- Draws

GLenum D3D11DeviceContext::GetGlTopology() const
{
    switch (myTopology)
    {
    case D3D11_PRIMITIVE_TOPOLOGY_POINTLIST:
        return GL_POINTS;
    case D3D11_PRIMITIVE_TOPOLOGY_LINELIST:
        return GL_LINES;
    case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP:
        return GL_LINE_STRIP;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST:
        return GL_TRIANGLES;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    default:
        return GL_NONE;
    }
}

// Brings GL up to date for one draw and returns true if the caller should issue it. The steps
// depend on each other: waiting colour clears come first, then the depth decision, which selects
// the program, and last the vertex and index buffers.
bool D3D11DeviceContext::PrepareDraw(Call aCall, UINT aCount, UINT aInstances, bool aIndexed, UINT aFirstVertex,
                                     UINT aFirstInstance)
{
    CountCall(aCall);
    // The snapshot is taken only while the log has room. It comes before the checks, so draws that
    // are turned down below are logged too.
    if (!IsDrawLogFull())
    {
        D3D11Test::PipelineSnapshot snapshot = Snapshot();
        snapshot.myDraw = aCall;
        snapshot.myCount = aCount;
        snapshot.myInstanceCount = aInstances;
        RecordDraw(snapshot);
    }

    if (!myCore->BeginGl("Draw"))
    {
        return false;
    }
    if (!myVertexShader || GetGlTopology() == GL_NONE)
    {
        ReportMisuse("Draw without a vertex shader or a primitive topology");
        return false;
    }
    if (aIndexed && !myIndexBuffer)
    {
        ReportMisuse("DrawIndexed without an index buffer");
        return false;
    }
    // A draw of no vertices or no instances changes nothing, the depth buffer included: it must neither do a
    // pending depth clear nor count as having written depth.
    if (aCount == 0 || aInstances == 0)
    {
        return false;
    }
    // A clear left waiting on a target would otherwise be done after this draw and wipe it.
    for (const auto& target : myRenderTargets)
    {
        if (target && target->GetTarget().myTexture->myColorClear.myIsPending)
        {
            ResolveColorClear(*target->GetTarget().myTexture.Get());
        }
    }
    // Not 0 only when a pixel shader and a depth view are bound, which is why both are used below
    // without a check.
    const int depthFunc = PrepareDepthTest();
    GLuint program = 0;
    if (depthFunc != 0)
    {
        program = myCore->GetProgram(myVertexShader->GetId(), myVertexShader->GetName(), myPixelShader->GetId(),
                                     myPixelShader->GetDepthTestingName(), depthFunc);
        if (program)
        {
            // Sent with each such draw, because the same program may serve buffers cleared to
            // different values. It is written to the program object directly, so the program need
            // not be in use yet.
            glProgramUniform1f(program, DeviceCore::DEPTH_REFERENCE_LOCATION,
                               myDepthStencilView->GetTarget().myTexture->myDepthContents.myValue);
        }
        else
        {
            // No comparison in the shader: GL's own test on the cleared buffer.
            ResolveBoundDepthClear();
            // PrepareDepthTest turned the test off. ResolveBoundDepthClear returns early when no
            // clear is waiting, so it cannot be relied on to turn it back on.
            SetGlDepthTest(true);
        }
    }
    if (!program)
    {
        // Without a pixel shader the program is asked for with id and name 0.
        program = myCore->GetProgram(myVertexShader->GetId(), myVertexShader->GetName(),
                                     myPixelShader ? myPixelShader->GetId() : 0,
                                     myPixelShader ? myPixelShader->GetName() : 0);
    }
    if (!program)
    {
        return false;
    }
    // myCurrentProgram remembers what this context last put in use, which saves a GL call when
    // consecutive draws share a program.
    if (program != myCurrentProgram)
    {
        glUseProgram(program);
        myCurrentProgram = program;
    }
    // Core GL needs a vertex array even when the shader reads no vertex buffers, so the empty one
    // serves draws without a layout.
    const GLuint vertexArray = myInputLayout ? myInputLayout->GetVertexArray() : myEmptyVertexArray;
    if (myInputLayout)
    {
        for (const D3D11InputLayout::Slot& read : myInputLayout->GetSlots())
        {
            const UINT slot = read.mySlot;
            if (!myVertexBuffers[slot])
            {
                ReportMisuse("Draw: the input layout reads slot " + std::to_string(slot) + ", which has no buffer");
                return false;
            }
            // The bytes up to the end of the last record the draw reads from the slot (both counts are above 0).
            uint64_t bytesRead = std::numeric_limits<UINT>::max();
            // The range is known for non-indexed draws and for per-instance slots. Per-vertex
            // slots of an indexed draw depend on the index values, which are not examined, so they
            // keep the largest value.
            if (read.myDivisor != 0 || !aIndexed)
            {
                const uint64_t first = read.myDivisor != 0 ? aFirstInstance : aFirstVertex;
                // Per-instance data moves on once every myDivisor instances, rounded up: 5
                // instances with a divisor of 2 read 3 records. The first instance is not divided,
                // as GL adds it after the division.
                const uint64_t records =
                    read.myDivisor != 0 ? (aInstances + read.myDivisor - 1) / read.myDivisor : aCount;
                // The last record counts only up to its extent, not a full stride. Offset 16,
                // first vertex 10, 3 vertices, stride 20 and extent 12 give 16 + 12 * 20 + 12 =
                // 268 bytes.
                bytesRead = myOffsets[slot] + (first + records - 1) * myStrides[slot] + read.myExtent;
            }
            // The sum is made in 64 bits and capped, since GetNameForDraw takes a UINT. The buffer
            // is attached afresh for each draw because layouts have their own vertex arrays and
            // the bindings may have changed.
            glVertexArrayVertexBuffer(vertexArray, slot,
                                      myVertexBuffers[slot]->GetNameForDraw(static_cast<UINT>(
                                          std::min<uint64_t>(bytesRead, std::numeric_limits<UINT>::max()))),
                                      myOffsets[slot], static_cast<GLsizei>(myStrides[slot]));
        }
    }
    // The element buffer is part of the vertex array, so it is set each time, and taken off for
    // draws without indices.
    glVertexArrayElementBuffer(vertexArray,
                               aIndexed ? myIndexBuffer->GetNameForDraw(std::numeric_limits<UINT>::max()) : 0);
    glBindVertexArray(vertexArray);
    // Direct3D draws into nothing when no target is bound; an empty GL framebuffer would be an error.
    return myHasTargets;
}

void D3D11DeviceContext::Draw(UINT aVertexCount, UINT aStartVertex)
{
    // A plain draw counts as one instance. The start vertex is passed along because it moves the
    // range of bytes the vertex buffers must provide.
    if (PrepareDraw(Call::Draw, aVertexCount, 1, false, aStartVertex))
    {
        glDrawArrays(GetGlTopology(), static_cast<GLint>(aStartVertex), static_cast<GLsizei>(aVertexCount));
    }
}

void D3D11DeviceContext::DrawIndexed(UINT aIndexCount, UINT aStartIndex, INT aBaseVertex)
{
    if (PrepareDraw(Call::DrawIndexed, aIndexCount, 1, true))
    {
        // GL takes the start as a byte offset into the index buffer. With 16-bit indices, a buffer
        // offset of 100 and start index 6, it is 100 + 6 * 2 = 112.
        const UINT size = myIndexFormat == DXGI_FORMAT_R16_UINT ? 2 : 4;
        glDrawElementsBaseVertex(GetGlTopology(), static_cast<GLsizei>(aIndexCount),
                                 size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(static_cast<uintptr_t>(myIndexOffset) +
                                                               static_cast<uintptr_t>(aStartIndex) * size),
                                 aBaseVertex);
    }
}

void D3D11DeviceContext::DrawInstanced(UINT aVertexCountPerInstance, UINT aInstanceCount, UINT aStartVertex,
                                       UINT aStartInstance)
{
    // Both starting points matter here: the first vertex for per-vertex slots and the first
    // instance for per-instance ones.
    if (PrepareDraw(Call::DrawInstanced, aVertexCountPerInstance, aInstanceCount, false, aStartVertex, aStartInstance))
    {
        glDrawArraysInstancedBaseInstance(GetGlTopology(), static_cast<GLint>(aStartVertex),
                                          static_cast<GLsizei>(aVertexCountPerInstance),
                                          static_cast<GLsizei>(aInstanceCount), aStartInstance);
    }
}

void D3D11DeviceContext::DrawIndexedInstanced(UINT aIndexCountPerInstance, UINT aInstanceCount, UINT aStartIndex,
                                              INT aBaseVertex, UINT aStartInstance)
{
    // The first vertex is given as 0 because indexed draws do not use it. The first instance is
    // needed, since per-instance slots have a known range even with indices.
    if (PrepareDraw(Call::DrawIndexedInstanced, aIndexCountPerInstance, aInstanceCount, true, 0, aStartInstance))
    {
        const UINT size = myIndexFormat == DXGI_FORMAT_R16_UINT ? 2 : 4;
        glDrawElementsInstancedBaseVertexBaseInstance(
            GetGlTopology(), static_cast<GLsizei>(aIndexCountPerInstance),
            size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(myIndexOffset) +
                                          static_cast<uintptr_t>(aStartIndex) * size),
            static_cast<GLsizei>(aInstanceCount), aBaseVertex, aStartInstance);
    }
}

// Kept apart from ResetState so that InitGl can use the reset without it being counted as an API
// call.
void D3D11DeviceContext::ClearState()
{
    CountCall(Call::ClearState);
    ResetState();
}

// Puts the recorded state back to the Direct3D defaults and then makes GL match. All fields are
// reset before the Apply calls at the end, because those read the fields to decide what to send.
void D3D11DeviceContext::ResetState()
{
    myInputLayout.Reset(nullptr);
    myTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    for (UINT i = 0; i < D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT; ++i)
    {
        myVertexBuffers[i].Reset(nullptr);
        myStrides[i] = 0;
        myOffsets[i] = 0;
    }
    myIndexBuffer.Reset(nullptr);
    myVertexShader.Reset(nullptr);
    myPixelShader.Reset(nullptr);
    myRasterizerState.Reset(nullptr);
    myBlendState.Reset(nullptr);
    std::fill(std::begin(myBlendFactor), std::end(myBlendFactor), 1.0f);
    myDepthStencilState.Reset(nullptr);
    myStencilRef = 0;
    for (auto& target : myRenderTargets)
    {
        target.Reset(nullptr);
    }
    myDepthStencilView.Reset(nullptr);
    myViewportCount = 0;
    // The slots are emptied even when GL cannot be used; only the matching GL calls are skipped.
    const bool gl = myCore->BeginGl("ClearState");
    for (UINT i = 0; i < D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT; ++i)
    {
        myVSConstantBuffers[i].Reset(nullptr);
        myPSConstantBuffers[i].Reset(nullptr);
        if (gl)
        {
            glBindBufferBase(GL_UNIFORM_BUFFER, i, 0);
            glBindBufferBase(GL_UNIFORM_BUFFER, PIXEL_SHADER_FIRST_BINDING + i, 0);
        }
    }
    for (UINT i = 0; i < RESOURCE_SLOTS; ++i)
    {
        myVSResources[i].Reset(nullptr);
        myPSResources[i].Reset(nullptr);
        myPSSamplers[i].Reset(nullptr);
        if (gl)
        {
            glBindTextureUnit(i, 0);
            glBindTextureUnit(VERTEX_SHADER_FIRST_UNIT + i, 0);
        }
    }
    if (gl)
    {
        // Opens all samples. No Apply call covers the mask, as it is not recorded.
        glSampleMaski(0, ~0u);
        glUseProgram(0);
        // Must go together with glUseProgram(0). With the old name left here, the next draw using
        // that program would skip glUseProgram and run without one.
        myCurrentProgram = 0;
    }
    // With empty slots these send the defaults, and ApplyRenderTargets detaches everything and
    // clears myHasTargets.
    ApplySamplers();
    ApplyBlend();
    ApplyRasterizer();
    ApplyRenderTargets();
    ApplyDepthStencil();
}

// Submits the queued GL commands without waiting for them to finish. Clears that are still
// recorded as waiting are not carried out by it.
void D3D11DeviceContext::Flush()
{
    CountCall(Call::Flush);
    if (myCore->BeginGl("Flush"))
    {
        glFlush();
    }
}
} // namespace D3D11Impl
