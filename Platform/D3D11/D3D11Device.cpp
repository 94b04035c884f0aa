// The device: creation calls with failure injection, the immediate context, and GL teardown at the end.
#include "D3D11/D3D11Device.h"

using D3D11Test::Call;

namespace D3D11Impl
{
namespace
{
// Fronts the device's creation calls and manages the lifetime of the core and immediate context. A
// creation call first asks EnterDeviceCreation through Injected; a failure code is returned at
// once, otherwise the matching class builds the object on the shared core. Construction and
// destruction mirror each other: the context is built on the core, and is shut down and released
// before the core is destroyed.
template <class T> HRESULT Injected(Call aCall, T** aOut)
{
    // Only failure codes stop a creation call. On one, the output is nulled here, because the
    // Create function that would have done it is not reached.
    const HRESULT result = EnterDeviceCreation(aCall);
    if (FAILED(result) && aOut)
    {
        *aOut = nullptr;
    }
    return result;
}
} // namespace

// The caller gets its own reference and must release it. A null core gives a null device; aDevice
// itself must not be null.
void GetDeviceOf(const CorePtr& aCore, ID3D11Device** aDevice)
{
    *aDevice = aCore ? aCore->myDevice : nullptr;
    if (*aDevice)
    {
        (*aDevice)->AddRef();
    }
}

HRESULT D3D11Device::Create(D3D11Device** aDevice)
{
    *aDevice = nullptr;
    // The constructor only builds the objects. GL starts with the core's Create, so InitGl has to
    // wait until that has succeeded.
    auto* device = new D3D11Device();
    if (!device->myCore->Create())
    {
        // This runs the full destructor, so the context's Shutdown and the core's Destroy must
        // cope with a core whose Create failed and a context that never saw InitGl.
        device->Release();
        return E_FAIL;
    }
    device->myContext->InitGl();
    *aDevice = device;
    return S_OK;
}

D3D11Device::D3D11Device() : myCore(std::make_shared<DeviceCore>())
{
    // Set before the context is built on this core, so GetDeviceOf can already find the device
    // from there.
    myCore->myDevice = this;
    myContext = new D3D11DeviceContext(myCore);
}

D3D11Device::~D3D11Device()
{
    // Shutdown comes first, while the core still stands. The Release after it drops only the
    // device's own reference: a caller that kept the context from GetImmediateContext keeps the
    // object alive, but already shut down.
    myContext->Shutdown();
    myContext->Release();
    // Last, since it ends GL for everyone holding the core. Objects that outlive the device share
    // the DeviceCore through their CorePtr and ask it before touching GL, as ~D3D11Buffer does
    // with CanCallGl.
    myCore->Destroy();
}

HRESULT D3D11Device::CreateBuffer(const D3D11_BUFFER_DESC* aDesc, const D3D11_SUBRESOURCE_DATA* aInitialData,
                                  ID3D11Buffer** aBuffer)
{
    const HRESULT injected = Injected(Call::CreateBuffer, aBuffer);
    // A null aBuffer reaches D3D11Buffer::Create, which then only validates and answers S_FALSE.
    return FAILED(injected) ? injected : D3D11Buffer::Create(myCore, aDesc, aInitialData, aBuffer);
}

HRESULT D3D11Device::CreateTexture2D(const D3D11_TEXTURE2D_DESC* aDesc, const D3D11_SUBRESOURCE_DATA* aInitialData,
                                     ID3D11Texture2D** aTexture)
{
    const HRESULT injected = Injected(Call::CreateTexture2D, aTexture);
    return FAILED(injected) ? injected : D3D11Texture2D::Create(myCore, aDesc, aInitialData, aTexture);
}

HRESULT D3D11Device::CreateShaderResourceView(ID3D11Resource* aResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* aDesc,
                                              ID3D11ShaderResourceView** aView)
{
    const HRESULT injected = Injected(Call::CreateShaderResourceView, aView);
    return FAILED(injected) ? injected : D3D11ShaderResourceView::Create(myCore, aResource, aDesc, aView);
}

HRESULT D3D11Device::CreateRenderTargetView(ID3D11Resource* aResource, const D3D11_RENDER_TARGET_VIEW_DESC* aDesc,
                                            ID3D11RenderTargetView** aView)
{
    const HRESULT injected = Injected(Call::CreateRenderTargetView, aView);
    return FAILED(injected) ? injected : D3D11RenderTargetView::Create(myCore, aResource, aDesc, aView);
}

HRESULT D3D11Device::CreateDepthStencilView(ID3D11Resource* aResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* aDesc,
                                            ID3D11DepthStencilView** aView)
{
    const HRESULT injected = Injected(Call::CreateDepthStencilView, aView);
    return FAILED(injected) ? injected : D3D11DepthStencilView::Create(myCore, aResource, aDesc, aView);
}

HRESULT D3D11Device::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* aElements, UINT aElementCount,
                                       const void* aVertexShaderBytecode, SIZE_T aBytecodeLength,
                                       ID3D11InputLayout** aLayout)
{
    const HRESULT injected = Injected(Call::CreateInputLayout, aLayout);
    return FAILED(injected) ? injected
                            : D3D11InputLayout::Create(myCore, aElements, aElementCount, aVertexShaderBytecode,
                                                       aBytecodeLength, aLayout);
}

// The class linkage is accepted but not used; only the bytecode reaches the shader.
// CreatePixelShader does the same.
HRESULT D3D11Device::CreateVertexShader(const void* aBytecode, SIZE_T aBytecodeLength, ID3D11ClassLinkage*,
                                        ID3D11VertexShader** aShader)
{
    const HRESULT injected = Injected(Call::CreateVertexShader, aShader);
    return FAILED(injected) ? injected : D3D11VertexShader::Create(myCore, aBytecode, aBytecodeLength, aShader);
}

HRESULT D3D11Device::CreatePixelShader(const void* aBytecode, SIZE_T aBytecodeLength, ID3D11ClassLinkage*,
                                       ID3D11PixelShader** aShader)
{
    const HRESULT injected = Injected(Call::CreatePixelShader, aShader);
    return FAILED(injected) ? injected : D3D11PixelShader::Create(myCore, aBytecode, aBytecodeLength, aShader);
}

HRESULT D3D11Device::CreateBlendState(const D3D11_BLEND_DESC* aDesc, ID3D11BlendState** aState)
{
    const HRESULT injected = Injected(Call::CreateBlendState, aState);
    return FAILED(injected) ? injected : D3D11BlendState::CreateShared(myCore, aDesc, aState);
}

HRESULT D3D11Device::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* aDesc, ID3D11DepthStencilState** aState)
{
    const HRESULT injected = Injected(Call::CreateDepthStencilState, aState);
    return FAILED(injected) ? injected : D3D11DepthStencilState::CreateShared(myCore, aDesc, aState);
}

HRESULT D3D11Device::CreateRasterizerState(const D3D11_RASTERIZER_DESC* aDesc, ID3D11RasterizerState** aState)
{
    const HRESULT injected = Injected(Call::CreateRasterizerState, aState);
    return FAILED(injected) ? injected : D3D11RasterizerState::CreateShared(myCore, aDesc, aState);
}

HRESULT D3D11Device::CreateSamplerState(const D3D11_SAMPLER_DESC* aDesc, ID3D11SamplerState** aState)
{
    const HRESULT injected = Injected(Call::CreateSamplerState, aState);
    return FAILED(injected) ? injected : D3D11SamplerState::CreateShared(myCore, aDesc, aState);
}

void D3D11Device::GetImmediateContext(ID3D11DeviceContext** aContext)
{
    // Each call adds a reference that the caller must release, on top of the one the device holds
    // until its destructor.
    myContext->AddRef();
    *aContext = myContext;
}
} // namespace D3D11Impl
