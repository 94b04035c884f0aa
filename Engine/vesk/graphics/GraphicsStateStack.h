// The render settings as a stack of GraphicsState records. Setters change the top record only; the GPU is
// brought in line with the top by UpdateGpuStates, which every shader's preparation calls right before a draw,
// and which sends only what differs from the record it applied last. The stack owns the state objects the
// modes select and the four constant buffers shared by all shaders.
#pragma once

#include "vesk/graphics/GraphicsState.h"

#include "D3D11/Direct3D11.h"

#include <vector>

namespace Orv
{
class GraphicsStateStack
{
public:
    GraphicsStateStack() = default;
    ~GraphicsStateStack();
    GraphicsStateStack(const GraphicsStateStack&) = delete;
    GraphicsStateStack& operator=(const GraphicsStateStack&) = delete;

    bool Init();
    void BeginFrame();

    void Push();
    void Pop();
    void SetDefaultState(bool aFullRebind);

    void SetBlendState(BlendState aState);
    void SetDepthStencilState(DepthStencilState aState);
    void SetSamplerState(SamplerFilter aFilter, SamplerAddressMode aAddressMode);
    void SetCamera(const Camera& aCamera);
    const Matrix4x4& GetTransform() const;

    void UpdateGpuStates(bool aFullRebind);

    // For tests and tools: the top record and the one last sent to the GPU.
    const GraphicsState& GetTop() const { return myRenderStateStack.back(); }
    const GraphicsState& GetLastApplied() const { return myLastApplied; }
    size_t GetDepth() const { return myRenderStateStack.size(); }

    // The descriptions of the blend and depth-stencil states bound last (what the next draw blends and tests
    // with); false while none is.
    bool GetBoundBlendDesc(D3D11_BLEND_DESC& aDesc) const;
    bool GetBoundDepthStencilDesc(D3D11_DEPTH_STENCIL_DESC& aDesc) const;

private:
    static constexpr int FILTER_COUNT = static_cast<int>(SamplerFilter::Count);
    static constexpr int ADDRESS_MODE_COUNT = static_cast<int>(SamplerAddressMode::Count);

    bool CreateStateObjects();
    bool CreateBuffers();
    bool WriteObjectData(const GraphicsState& aState);
    bool WriteCamera(const GraphicsState& aState);
    bool WriteLights(const GraphicsState& aState);
    void BindEnvironmentMap(const GraphicsState& aState);

    GraphicsState myLastApplied;
    std::vector<GraphicsState> myRenderStateStack;
    int myObjectDataVersion = 0;
    int myLightVersion = 0;
    int myCameraVersion = 0;

    ID3D11SamplerState* mySamplerStates[FILTER_COUNT][ADDRESS_MODE_COUNT] = {};
    ID3D11DepthStencilState* myDepthStencilStates[static_cast<int>(DepthStencilState::Count)] = {};
    ID3D11RasterizerState* myRasterizerStates[static_cast<int>(RasterizerState::Count)] = {}; // [0] stays null
    ID3D11BlendState* myBlendStates[static_cast<int>(BlendState::Count)] = {};
    // Bound by the last update: a failed map keeps the last applied record, not the states already sent.
    ID3D11BlendState* myBoundBlendState = nullptr;
    ID3D11DepthStencilState* myBoundDepthStencilState = nullptr;

    ID3D11Buffer* myObjectBuffer = nullptr;
    ID3D11Buffer* myFrameBuffer = nullptr;
    ID3D11Buffer* myCameraBuffer = nullptr;
    ID3D11Buffer* myLightBuffer = nullptr;

    Texture* myWhiteCubeMap = nullptr;
    Texture* myHorizonCubeMap = nullptr;
};
} // namespace Orv
