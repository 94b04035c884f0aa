// The graphics state stack; see GraphicsStateStack.h.
#include "vesk/graphics/GraphicsStateStack.h"

#include "vesk/core/Assert.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/ConstantBufferData.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GpuBuffers.h"
#include "vesk/loaders/TextureManager.h"

#include <algorithm>
#include <cfloat>

namespace Orv
{
namespace
{
// Keeps a stack of render settings and brings the Direct3D context in line with the top record.
// Init creates the state objects and constant buffers once, so later changes only select among
// them or rewrite them. Setters, Push and Pop touch just the records; UpdateGpuStates compares the
// top with the last applied record and sends what differs. Modes are compared by value, while
// object data, camera and lights are compared by version numbers. BeginFrame expects a single
// record, writes the frame data and rebinds everything from defaults.
D3D11_BLEND_DESC MakeBlendDesc(BlendState aState)
{
    D3D11_BLEND_DESC desc{};
    desc.AlphaToCoverageEnable = FALSE;
    // With independent blending off, the entry for target 0 applies to all render targets.
    desc.IndependentBlendEnable = FALSE;
    D3D11_RENDER_TARGET_BLEND_DESC& target = desc.RenderTarget[0];
    target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    if (aState == BlendState::Disabled)
    {
        target.BlendEnable = FALSE;
        target.SrcBlend = target.DestBlend = D3D11_BLEND_ZERO;
        target.SrcBlendAlpha = target.DestBlendAlpha = D3D11_BLEND_ZERO;
        target.BlendOp = target.BlendOpAlpha = D3D11_BLEND_OP_ADD;
        return desc;
    }
    target.BlendEnable = TRUE;
    target.SrcBlend = D3D11_BLEND_SRC_ALPHA;
    // With a source alpha of 0.25, alpha blending gives 0.25 of the source plus 0.75 of the
    // target, and additive gives 0.25 of the source plus the whole target.
    target.DestBlend = aState == BlendState::Additive ? D3D11_BLEND_ONE : D3D11_BLEND_INV_SRC_ALPHA;
    target.BlendOp = D3D11_BLEND_OP_ADD;
    target.SrcBlendAlpha = D3D11_BLEND_ONE;
    target.DestBlendAlpha = D3D11_BLEND_ONE;
    // The larger alpha wins and the factors above are ignored by this operation: 0.25 drawn over
    // 0.8 leaves 0.8, so drawing never lowers the target's alpha.
    target.BlendOpAlpha = D3D11_BLEND_OP_MAX;
    return desc;
}

D3D11_DEPTH_STENCIL_DESC MakeDepthStencilDesc(DepthStencilState aState)
{
    struct Row
    {
        BOOL myEnable;
        D3D11_DEPTH_WRITE_MASK myMask;
        D3D11_COMPARISON_FUNC myFunc;
    };
    // Rows follow the order of DepthStencilState, which indexes them directly: ReadOnly is 2 and
    // picks the third row, which tests with LESS but writes nothing. A new enum value needs its
    // row at the same position.
    constexpr Row ROWS[] = {
        {TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS},
        {TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS_EQUAL},
        {TRUE, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_LESS},
        {TRUE, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_LESS_EQUAL},
        {FALSE, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_ALWAYS},
    };
    const Row& row = ROWS[static_cast<int>(aState)];
    D3D11_DEPTH_STENCIL_DESC desc{}; // stencil off; its masks and face operations stay zero
    desc.DepthEnable = row.myEnable;
    desc.DepthWriteMask = row.myMask;
    desc.DepthFunc = row.myFunc;
    desc.StencilEnable = FALSE;
    return desc;
}

// Meant for the values from NoFaceCulling on. BackfaceCulling must not be passed, since it would
// come out as wireframe without culling; CreateStateObjects starts at 1 for that reason.
D3D11_RASTERIZER_DESC MakeRasterizerDesc(RasterizerState aState)
{
    D3D11_RASTERIZER_DESC desc{};
    desc.FillMode = (aState == RasterizerState::NoFaceCulling) ? D3D11_FILL_SOLID : D3D11_FILL_WIREFRAME;
    desc.CullMode = (aState == RasterizerState::Wireframe) ? D3D11_CULL_BACK : D3D11_CULL_NONE;
    desc.FrontCounterClockwise = FALSE;
    desc.DepthBias = 0;
    desc.DepthBiasClamp = 0.f;
    desc.SlopeScaledDepthBias = 0.f;
    desc.DepthClipEnable = TRUE;
    desc.ScissorEnable = FALSE;
    desc.MultisampleEnable = (aState == RasterizerState::NoFaceCulling) ? TRUE : FALSE;
    desc.AntialiasedLineEnable = FALSE;
    return desc;
}

D3D11_SAMPLER_DESC MakeSamplerDesc(SamplerFilter aFilter, SamplerAddressMode aMode)
{
    // Both tables are indexed by enum value. Bilinear, 1, smooths within a mip level but takes the
    // nearest level, while Trilinear, 2, also blends between two levels.
    constexpr D3D11_FILTER FILTERS[] = {D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT,
                                        D3D11_FILTER_MIN_MAG_MIP_LINEAR};
    constexpr D3D11_TEXTURE_ADDRESS_MODE MODES[] = {D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_WRAP,
                                                    D3D11_TEXTURE_ADDRESS_MIRROR};
    D3D11_SAMPLER_DESC desc{};
    desc.Filter = FILTERS[static_cast<int>(aFilter)];
    desc.AddressU = desc.AddressV = desc.AddressW = MODES[static_cast<int>(aMode)];
    desc.MipLODBias = 0.f;
    // Used by anisotropic filters only, so it has no effect with the three above.
    desc.MaxAnisotropy = 16;
    desc.ComparisonFunc = D3D11_COMPARISON_ALWAYS;
    desc.MinLOD = 0.f;
    desc.MaxLOD = FLT_MAX;
    return desc;
}

// The record stores its light colours in sRGB; they are converted here on the way to the light
// buffer.
Vector4f ToLinearVector(const Color& aColor)
{
    const Color linear = aColor.ToLinear();
    return {linear.r, linear.g, linear.b, linear.a};
}

// Takes the pointer by reference so that the member itself becomes null, which makes a second call
// harmless.
template <class T> void Release(T*& aObject)
{
    if (aObject)
    {
        aObject->Release();
        aObject = nullptr;
    }
}
} // namespace

// The bound blend and depth-stencil pointers are copies out of these arrays without a reference of
// their own, so they are not released.
GraphicsStateStack::~GraphicsStateStack()
{
    Release(myObjectBuffer);
    Release(myFrameBuffer);
    Release(myCameraBuffer);
    Release(myLightBuffer);
    for (auto& row : mySamplerStates)
    {
        for (ID3D11SamplerState*& sampler : row)
        {
            Release(sampler);
        }
    }
    for (ID3D11DepthStencilState*& state : myDepthStencilStates)
    {
        Release(state);
    }
    for (ID3D11RasterizerState*& state : myRasterizerStates)
    {
        Release(state);
    }
    for (ID3D11BlendState*& state : myBlendStates)
    {
        Release(state);
    }
}

// Creates every state object up front, which turns a later mode change into an array lookup. It
// stops at the first failure; objects made by then stay in the arrays for the destructor.
bool GraphicsStateStack::CreateStateObjects()
{
    for (int i = 0; i < static_cast<int>(BlendState::Count); ++i)
    {
        const D3D11_BLEND_DESC desc = MakeBlendDesc(static_cast<BlendState>(i));
        if (FAILED(DX11::Device->CreateBlendState(&desc, &myBlendStates[i])) || !myBlendStates[i])
        {
            return false;
        }
    }
    for (int i = 0; i < static_cast<int>(DepthStencilState::Count); ++i)
    {
        const D3D11_DEPTH_STENCIL_DESC desc = MakeDepthStencilDesc(static_cast<DepthStencilState>(i));
        if (FAILED(DX11::Device->CreateDepthStencilState(&desc, &myDepthStencilStates[i])) || !myDepthStencilStates[i])
        {
            return false;
        }
    }
    // BackfaceCulling stays null: the device default (solid, back faces culled).
    for (int i = 1; i < static_cast<int>(RasterizerState::Count); ++i)
    {
        const D3D11_RASTERIZER_DESC desc = MakeRasterizerDesc(static_cast<RasterizerState>(i));
        if (FAILED(DX11::Device->CreateRasterizerState(&desc, &myRasterizerStates[i])) || !myRasterizerStates[i])
        {
            return false;
        }
    }
    // One sampler for each pair, as Direct3D keeps filter and address mode in one object: [1][2]
    // is bilinear with mirroring.
    for (int filter = 0; filter < FILTER_COUNT; ++filter)
    {
        for (int mode = 0; mode < ADDRESS_MODE_COUNT; ++mode)
        {
            const D3D11_SAMPLER_DESC desc =
                MakeSamplerDesc(static_cast<SamplerFilter>(filter), static_cast<SamplerAddressMode>(mode));
            ID3D11SamplerState*& sampler = mySamplerStates[filter][mode];
            if (FAILED(DX11::Device->CreateSamplerState(&desc, &sampler)) || !sampler)
            {
                return false;
            }
        }
    }
    return true;
}

// The chain stops at the first buffer that fails. The camera buffer comes last, so once it is set
// the other three exist too, and UpdateGpuStates need test only that one.
bool GraphicsStateStack::CreateBuffers()
{
    return (myObjectBuffer = CreateDynamicBuffer(sizeof(ObjectBufferData), D3D11_BIND_CONSTANT_BUFFER)) &&
           (myFrameBuffer = CreateDynamicBuffer(sizeof(FrameBufferData), D3D11_BIND_CONSTANT_BUFFER)) &&
           (myLightBuffer = CreateDynamicBuffer(sizeof(LightBufferData), D3D11_BIND_CONSTANT_BUFFER)) &&
           (myCameraBuffer = CreateDynamicBuffer(sizeof(CameraBufferData), D3D11_BIND_CONSTANT_BUFFER));
}

bool GraphicsStateStack::Init()
{
    if (!DX11::Device || !DX11::Context || !CreateStateObjects() || !CreateBuffers())
    {
        return false;
    }
    myRenderStateStack.clear();
    // The bottom record has to exist before SetDefaultState, which returns at once on an empty
    // stack.
    myRenderStateStack.push_back(GraphicsState{});
    // Loaded before the full rebind below, because that rebind already binds the white cube map,
    // the default choice.
    if (TextureManager* textures = Engine::GetInstance() ? Engine::GetInstance()->GetTextureManager() : nullptr)
    {
        myWhiteCubeMap = textures->GetTexture("Textures/whiteCubeMap.dds", SrgbMode::Default, false);
        myHorizonCubeMap = textures->GetTexture("Textures/horizonCubeMap.dds", SrgbMode::Default, false);
    }
    SetDefaultState(true);
    return true;
}

void GraphicsStateStack::BeginFrame()
{
    if (!ORV_ASSERT(myRenderStateStack.size() == 1))
    {
        // Unbalanced pushes would otherwise grow the stack every frame: start again from the bottom record.
        if (myRenderStateStack.empty())
        {
            myRenderStateStack.push_back(GraphicsState{});
        }
        myRenderStateStack.resize(1);
    }
    if (!myFrameBuffer || !DX11::Context)
    {
        return;
    }
    const Vector2ui resolution = DX11::GetResolution();
    Engine* engine = Engine::GetInstance();
    const FrameBufferData frame = {static_cast<float>(resolution.x), static_cast<float>(resolution.y),
                                   engine ? static_cast<float>(engine->GetTotalTime()) : 0.f,
                                   engine ? static_cast<float>(engine->GetDeltaTime()) : 0.f};
    // If the write fails, the defaults are not applied either, and the top record stays as it was.
    if (!WriteDynamicBuffer(myFrameBuffer, &frame, sizeof(frame)))
    {
        return;
    }
    SetDefaultState(true);
}

// The copy includes the version numbers, so a push alone causes no buffer writes at the next
// update.
void GraphicsStateStack::Push()
{
    myRenderStateStack.push_back(myRenderStateStack.back());
}

// Sends nothing itself. If the camera was version 1 before a push and 2 was applied above it, the
// uncovered record says 1 again, and the next UpdateGpuStates sees the difference and rewrites the
// older camera.
void GraphicsStateStack::Pop()
{
    if (!ORV_ASSERT(myRenderStateStack.size() > 1))
    {
        return; // the bottom record stays
    }
    myRenderStateStack.pop_back();
}

void GraphicsStateStack::SetDefaultState(bool aFullRebind)
{
    if (myRenderStateStack.empty())
    {
        return;
    }
    GraphicsState state;
    const Vector2ui resolution = DX11::GetResolution();
    state.myCamera = Camera();
    state.myCamera.SetTransform(Matrix4x4());
    // One unit is one pixel: at 1920 by 1080 the default camera spans 0 to 1920 and 0 to 1080,
    // with depth from -1 to 1.
    state.myCamera.SetOrthographicProjection(0.f, static_cast<float>(resolution.x), 0.f,
                                             static_cast<float>(resolution.y), -1.f, 1.f);
    GraphicsState& top = myRenderStateStack.back();
    if (aFullRebind)
    {
        myObjectDataVersion = 0;
        myLightVersion = 0;
        myCameraVersion = 0;
    }
    else
    {
        // Keep the versions, so the buffers the GPU already has are not sent again.
        state.myObjectDataVersion = top.myObjectDataVersion;
        state.myLightVersion = top.myLightVersion;
        state.myCameraVersion = top.myCameraVersion;
    }
    // Overwrites the top record in place, so the stack keeps its depth and the records below are
    // untouched.
    top = state;
    UpdateGpuStates(aFullRebind);
}

// Only recorded here; like the other setters, it takes effect at the next UpdateGpuStates.
void GraphicsStateStack::SetBlendState(BlendState aState)
{
    myRenderStateStack.back().myBlendState = aState;
}

void GraphicsStateStack::SetDepthStencilState(DepthStencilState aState)
{
    myRenderStateStack.back().myDepthStencilState = aState;
}

void GraphicsStateStack::SetSamplerState(SamplerFilter aFilter, SamplerAddressMode aAddressMode)
{
    myRenderStateStack.back().mySamplerFilter = aFilter;
    myRenderStateStack.back().mySamplerAddressMode = aAddressMode;
}

// The counter is shared by all levels and is not wound back by Pop, so cameras set at different
// levels between two full rebinds get different numbers.
void GraphicsStateStack::SetCamera(const Camera& aCamera)
{
    GraphicsState& top = myRenderStateStack.back();
    // Count first: a stored 0 would equal the version of a full rebind and never be sent.
    top.myCameraVersion = ++myCameraVersion;
    top.myCamera = aCamera;
}

// Refers into the top record, so it should not be held across a Push or Pop, which can move or
// remove that record.
const Matrix4x4& GraphicsStateStack::GetTransform() const
{
    return myRenderStateStack.back().myTransform;
}

bool GraphicsStateStack::WriteObjectData(const GraphicsState& aState)
{
    ObjectBufferData data{};
    data.myVector = aState.myObjectDataVector;
    data.myScalar = aState.myObjectDataScalar;
    // Sends the leading part given by the constant, not sizeof(data). As the map discards the old
    // contents, shaders must not rely on any bytes after it.
    return WriteDynamicBuffer(myObjectBuffer, &data, OBJECT_BUFFER_WRITTEN_BYTES);
}

bool GraphicsStateStack::WriteCamera(const GraphicsState& aState)
{
    const Camera& camera = aState.myCamera;
    CameraBufferData data{};
    // The view matrix undoes the camera's placement: with the camera moved to x = 5, a point at x
    // = 5 lands at 0 in view space.
    data.myView = camera.GetTransform().GetFastInverse();
    data.myCameraTransform = camera.GetTransform();
    data.myProjection = camera.GetProjection();
    data.myInverseProjection = Matrix4x4::GetInverse(camera.GetProjection());
    data.myFirstShaderValue = camera.GetFirstShaderValue();
    data.mySecondShaderValue = camera.GetSecondShaderValue();
    return WriteDynamicBuffer(myCameraBuffer, &data, CAMERA_BUFFER_WRITTEN_BYTES);
}

bool GraphicsStateStack::WriteLights(const GraphicsState& aState)
{
    LightBufferData data{};
    // Keeps the copy inside the fixed array: a count of 12 copies 8 lights and a count of -1
    // copies none.
    const int count = std::clamp(aState.myLightCount, 0, MAX_POINT_LIGHTS);
    for (int i = 0; i < count; ++i)
    {
        const PointLight& light = aState.myPointLights[i];
        data.myPointLights[i].myPosition = light.myPosition;
        data.myPointLights[i].myColor = ToLinearVector(light.myColor);
        data.myPointLights[i].myRange = light.myRange;
        data.myPointLights[i].myIntensity = light.myIntensity;
    }
    data.myLightCount = aState.myLightCount;
    data.myLightingScalar = aState.myLightingScalar;
    data.mySecondLightColor = ToLinearVector(aState.mySecondLightColor);
    data.myFirstLightColor = ToLinearVector(aState.myFirstLightColor);
    data.myLightingMatrix = aState.myLightingMatrix;
    return WriteDynamicBuffer(myLightBuffer, &data, sizeof(data));
}

// The environment map has no version of its own. UpdateGpuStates calls this only together with the
// lights, so a changed choice or texture needs a new light version to become visible.
void GraphicsStateStack::BindEnvironmentMap(const GraphicsState& aState)
{
    const Texture* texture = nullptr;
    switch (aState.myEnvironmentMapChoice)
    {
    case 0:
        texture = myWhiteCubeMap;
        break;
    case 1:
        texture = myHorizonCubeMap;
        break;
    case 2:
        texture = aState.myEnvironmentTexture;
        break;
    default:
        break;
    }
    // An unknown choice or a missing texture binds a null view, which clears slot 0 instead of
    // leaving the previous texture there.
    ID3D11ShaderResourceView* view = texture ? texture->GetShaderResourceView() : nullptr;
    DX11::Context->PSSetShaderResources(0, 1, &view);
}

// Describes the state last bound by UpdateGpuStates, not a mode that is merely recorded. Before
// the first bind it returns false and leaves aDesc untouched.
bool GraphicsStateStack::GetBoundBlendDesc(D3D11_BLEND_DESC& aDesc) const
{
    if (myBoundBlendState == nullptr)
    {
        return false;
    }
    myBoundBlendState->GetDesc(&aDesc);
    return true;
}

bool GraphicsStateStack::GetBoundDepthStencilDesc(D3D11_DEPTH_STENCIL_DESC& aDesc) const
{
    if (myBoundDepthStencilState == nullptr)
    {
        return false;
    }
    myBoundDepthStencilState->GetDesc(&aDesc);
    return true;
}

// Sends the differences between the top record and the last applied one, or everything on a full
// rebind. For example, SetCamera after a full rebind makes the version 1 against an applied 0, so
// the camera is written once; the next update finds 1 on both sides and skips it. The record's
// transform is not sent from here.
void GraphicsStateStack::UpdateGpuStates(bool aFullRebind)
{
    ID3D11DeviceContext* context = DX11::Context;
    if (myRenderStateStack.empty() || !context || !myCameraBuffer)
    {
        return;
    }
    const GraphicsState& top = myRenderStateStack.back();
    const GraphicsState& last = myLastApplied;
    const bool all = aFullRebind;

    if (all || top.myBlendState != last.myBlendState)
    {
        myBoundBlendState = myBlendStates[static_cast<int>(top.myBlendState)];
        // A null blend factor means all ones, which these modes do not use, and the full mask lets
        // every sample be written.
        context->OMSetBlendState(myBoundBlendState, nullptr, 0xffffffffu);
    }
    if (all || top.myDepthStencilState != last.myDepthStencilState)
    {
        myBoundDepthStencilState = myDepthStencilStates[static_cast<int>(top.myDepthStencilState)];
        context->OMSetDepthStencilState(myBoundDepthStencilState, 0);
    }
    if (all || top.myRasterizerState != last.myRasterizerState)
    {
        // BackfaceCulling passes null here, which selects the device's default rasterizer state.
        context->RSSetState(myRasterizerStates[static_cast<int>(top.myRasterizerState)]);
    }
    if (all || top.mySamplerFilter != last.mySamplerFilter || top.mySamplerAddressMode != last.mySamplerAddressMode)
    {
        ID3D11SamplerState* sampler =
            mySamplerStates[static_cast<int>(top.mySamplerFilter)][static_cast<int>(top.mySamplerAddressMode)];
        context->PSSetSamplers(0, 1, &sampler);
    }
    // A failed map stops here with the last applied record unchanged, so the next update sends it again.
    if ((all || top.myObjectDataVersion != last.myObjectDataVersion) && !WriteObjectData(top))
    {
        return;
    }
    if ((all || top.myCameraVersion != last.myCameraVersion) && !WriteCamera(top))
    {
        return;
    }
    if (all || top.myLightVersion != last.myLightVersion)
    {
        if (!WriteLights(top))
        {
            return;
        }
        BindEnvironmentMap(top);
    }
    // Rewriting a buffer keeps the same buffer object, so the slots need binding only on a full
    // rebind. Both shader stages get all four buffers.
    if (all)
    {
        ID3D11Buffer* const buffers[] = {myFrameBuffer, myCameraBuffer, myObjectBuffer, myLightBuffer};
        const UINT slots[] = {FRAME_BUFFER_SLOT, CAMERA_BUFFER_SLOT, OBJECT_BUFFER_SLOT, LIGHT_BUFFER_SLOT};
        for (int i = 0; i < 4; ++i)
        {
            context->VSSetConstantBuffers(slots[i], 1, &buffers[i]);
            context->PSSetConstantBuffers(slots[i], 1, &buffers[i]);
        }
    }
    // Recorded last, once every needed write has succeeded; later updates trust this copy to match
    // what the GPU holds.
    myLastApplied = top;
}
} // namespace Orv
