// Platform-internal: blend, depth-stencil, rasterizer and sampler states. As in Direct3D, each distinct
// description makes one object, shared from a cache keyed by the description (creating it again AddRefs the
// same object); the object leaves the cache when its last reference goes. The per-kind description checks and
// the GL translation live in D3D11BlendState.cpp, D3D11DepthStencilState.cpp, D3D11RasterizerState.cpp and
// D3D11SamplerState.cpp.
#pragma once

#include "D3D11/ComObject.h"
#include "D3D11/D3D11DeviceCore.h"

#include <cstring>

namespace D3D11Impl
{
// Per kind: the cache slot, a check that reports misuse, and a copy without padding garbage (the cache key).
bool ValidateStateDesc(const D3D11_BLEND_DESC& aDesc);
bool ValidateStateDesc(const D3D11_DEPTH_STENCIL_DESC& aDesc);
bool ValidateStateDesc(const D3D11_RASTERIZER_DESC& aDesc);
bool ValidateStateDesc(const D3D11_SAMPLER_DESC& aDesc);
D3D11_BLEND_DESC NormalizeStateDesc(const D3D11_BLEND_DESC& aDesc);
D3D11_DEPTH_STENCIL_DESC NormalizeStateDesc(const D3D11_DEPTH_STENCIL_DESC& aDesc);
D3D11_RASTERIZER_DESC NormalizeStateDesc(const D3D11_RASTERIZER_DESC& aDesc);
D3D11_SAMPLER_DESC NormalizeStateDesc(const D3D11_SAMPLER_DESC& aDesc);
constexpr int StateCacheSlot(const D3D11_BLEND_DESC*)
{
    return 0;
}
constexpr int StateCacheSlot(const D3D11_DEPTH_STENCIL_DESC*)
{
    return 1;
}
constexpr int StateCacheSlot(const D3D11_RASTERIZER_DESC*)
{
    return 2;
}
constexpr int StateCacheSlot(const D3D11_SAMPLER_DESC*)
{
    return 3;
}

GLenum ToGlComparison(D3D11_COMPARISON_FUNC aFunc);

// GL: samplers are GL sampler objects; the other kinds are applied by the context.
GLuint CreateGlSampler(const D3D11_SAMPLER_DESC& aDesc);
void ApplyBlendState(const D3D11_BLEND_DESC& aDesc, const FLOAT aFactor[4]);
// aReadOnlyDepth: the bound depth view forbids writes.
void ApplyDepthStencilState(const D3D11_DEPTH_STENCIL_DESC& aDesc, UINT aStencilRef, bool aReadOnlyDepth);
void ApplyRasterizerState(const D3D11_RASTERIZER_DESC& aDesc);
// The states Direct3D uses when none is bound.
D3D11_BLEND_DESC DefaultBlendDesc();
D3D11_DEPTH_STENCIL_DESC DefaultDepthStencilDesc();
D3D11_RASTERIZER_DESC DefaultRasterizerDesc();
D3D11_SAMPLER_DESC DefaultSamplerDesc();

template <class Interface, class Desc>
class D3D11State final : public ComObject<DeviceChild<Interface>, Interface, ID3D11DeviceChild, IUnknown>
{
public:
    static HRESULT CreateShared(const CorePtr& aCore, const Desc* aDesc, Interface** aState)
    {
        if (aState)
        {
            *aState = nullptr;
        }
        if (!aDesc || !ValidateStateDesc(*aDesc))
        {
            return E_INVALIDARG;
        }
        if (!aState)
        {
            return S_FALSE;
        }
        const Desc normal = NormalizeStateDesc(*aDesc);
        std::string key(reinterpret_cast<const char*>(&normal), sizeof(normal));
        auto& cache = aCore->myStateCache[StateCacheSlot(aDesc)];
        if (auto found = cache.find(key); found != cache.end())
        {
            found->second->AddRef();
            *aState = static_cast<D3D11State*>(found->second);
            return S_OK;
        }
        auto* state = new D3D11State(aCore, normal, key);
        if constexpr (std::is_same_v<Desc, D3D11_SAMPLER_DESC>)
        {
            if (aCore->BeginGl("CreateSamplerState"))
            {
                state->myGlName = CreateGlSampler(normal);
            }
        }
        cache.emplace(std::move(key), static_cast<IUnknown*>(static_cast<Interface*>(state)));
        *aState = state;
        return S_OK;
    }

    void GetDesc(Desc* aDesc) override { *aDesc = myDesc; }
    const Desc& GetDescRef() const { return myDesc; }
    GLuint GetGlName() const { return myGlName; }

private:
    D3D11State(CorePtr aCore, const Desc& aDesc, std::string aKey)
        : ComObject<DeviceChild<Interface>, Interface, ID3D11DeviceChild, IUnknown>(std::move(aCore)), myDesc(aDesc),
          myKey(std::move(aKey))
    {
    }
    ~D3D11State() override
    {
        this->myCore->myStateCache[StateCacheSlot(&myDesc)].erase(myKey);
        if (myGlName && this->myCore->CanCallGl())
        {
            glDeleteSamplers(1, &myGlName);
        }
    }

    Desc myDesc;
    std::string myKey;
    GLuint myGlName = 0;
};

using D3D11BlendState = D3D11State<ID3D11BlendState, D3D11_BLEND_DESC>;
using D3D11DepthStencilState = D3D11State<ID3D11DepthStencilState, D3D11_DEPTH_STENCIL_DESC>;
using D3D11RasterizerState = D3D11State<ID3D11RasterizerState, D3D11_RASTERIZER_DESC>;
using D3D11SamplerState = D3D11State<ID3D11SamplerState, D3D11_SAMPLER_DESC>;
} // namespace D3D11Impl
