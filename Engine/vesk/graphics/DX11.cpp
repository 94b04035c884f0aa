// The Direct3D 11 device and the shader caches; see DX11.h.
#include "vesk/graphics/DX11.h"

#include "vesk/core/Assert.h"
#include "vesk/core/Hash.h"
#include "vesk/engine/Engine.h"
#include "vesk/engine/WindowHandler.h"
#include "vesk/settings/Settings.h"

#include "WinFS/AssetPath.h"

#include <cwchar>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Orv
{
// Creates the device and swap chain for one window, wraps the back buffer in an sRGB view, a
// linear view and a depth buffer, and loads shaders by name on first request. The members own the
// COM references; these statics are plain copies that hold none, so they must be cleared before
// the members are released. Init must succeed before a frame begins, and each frame runs from
// BeginFrame to EndFrame. Resize empties the targets and builds them again in place. The counters
// and shader caches are process-wide and outlive an instance.
ID3D11Device* DX11::Device = nullptr;
ID3D11DeviceContext* DX11::Context = nullptr;
IDXGISwapChain* DX11::SwapChain = nullptr;
RenderTarget* DX11::BackBuffer = nullptr;
RenderTarget* DX11::LinearBackBuffer = nullptr;
DepthBuffer* DX11::BackBufferDepth = nullptr;

namespace
{
bool IsCreated = false;
// Set at the end of a successful Init; until then it is the id of no thread, so IsMainThread
// answers false.
std::thread::id MainThreadId;
// The draw total at the last frame start's clears, while that mark holds (no resize since).
bool HasClearMark = false;
uint64_t DrawsAtClear = 0;
// Counts up in PublishTargets and is not reset with the statics, so a later instance does not
// repeat an earlier one's numbers.
uint64_t BackBufferGeneration = 0;
Vector4f BackBufferClearColor{0.f, 0.f, 0.f, 0.f};
uint64_t FrameNumber = 0;

struct NameHash
{
    size_t operator()(const std::string& aName) const { return static_cast<size_t>(Fnv1a64(aName)); }
};

// Node-based maps: the getters hand out pointers to the values, which must not move when others are added.
std::unordered_map<std::string, DX11::VertexShaderRecord, NameHash>& VertexShaders()
{
    static std::unordered_map<std::string, DX11::VertexShaderRecord, NameHash> cache;
    return cache;
}

// The values are bare pointers that own one reference each, given back in ReleaseShaderCaches.
std::unordered_map<std::string, ID3D11PixelShader*, NameHash>& PixelShaders()
{
    static std::unordered_map<std::string, ID3D11PixelShader*, NameHash> cache;
    return cache;
}

// The whole file, or nothing when it does not open. Shader names mix "shaders/" and "Shaders/", so the file is
// found ignoring letter case.
std::string ReadShaderFile(const std::string& aName)
{
    const std::filesystem::path path =
        WinFS::ResolveOnDisk(std::filesystem::path(GetCookedAssetsPath()) / WinFS::ToGenericPath(aName + ".cso"));
    std::vector<uint8_t> bytes;
    WinFS::ReadWholeFile(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The length is capped at 128, the size of the adapter description array, so the scan stays inside
// it even without a terminator. The match is case-sensitive.
bool Contains(const WCHAR* aText, const wchar_t* aWord)
{
    return std::wstring_view(aText, wcsnlen(aText, 128)).find(aWord) != std::wstring_view::npos;
}
} // namespace

DX11::DX11()
{
    ORV_ASSERT(IsCreated == false);
    IsCreated = true;
    UnpublishAll();
}

// The views are emptied here, not left to the member destructors, because those run after this
// body, when the device has already been released. The shader caches are not touched.
DX11::~DX11()
{
    ORV_ASSERT(IsCreated == true);
    IsCreated = false;
    UnpublishAll();
    myDepthBuffer.ReleaseViews();
    myBackBuffer = RenderTarget();
    myLinearBackBuffer = RenderTarget();
    ReleaseDevice();
}

// Clears the shared pointers without releasing anything; the references belong to the members.
void DX11::UnpublishAll()
{
    HasClearMark = false;
    Device = nullptr;
    Context = nullptr;
    SwapChain = nullptr;
    BackBuffer = nullptr;
    LinearBackBuffer = nullptr;
    BackBufferDepth = nullptr;
}

// Each pointer is nulled after its release, so this can run again on a partly built or already
// emptied instance.
void DX11::ReleaseDevice()
{
    if (mySwapChain)
    {
        mySwapChain->Release();
        mySwapChain = nullptr;
    }
    if (myContext)
    {
        myContext->Release();
        myContext = nullptr;
    }
    if (myDevice)
    {
        myDevice->Release();
        myDevice = nullptr;
    }
}

// Starts from the first adapter listed and moves to the NVIDIA or ATI one with the most dedicated
// memory. With an unmatched adapter first and an NVIDIA one of 8192 MiB second, the second is
// chosen; with no match the first stays.
IDXGIAdapter* DX11::FindBestAdapter()
{
    IDXGIFactory* factory = nullptr;
    if (FAILED(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory))) || !factory)
    {
        return nullptr;
    }
    struct Entry
    {
        IDXGIAdapter* myAdapter;
        DXGI_ADAPTER_DESC myDesc;
    };
    std::vector<Entry> adapters;
    IDXGIAdapter* adapter = nullptr;
    for (UINT index = 0; factory->EnumAdapters(index, &adapter) != DXGI_ERROR_NOT_FOUND; ++index)
    {
        if (!adapter)
        {
            continue;
        }
        // The entry takes over the reference that EnumAdapters added.
        Entry entry{adapter, {}};
        adapter->GetDesc(&entry.myDesc);
        adapters.push_back(entry);
        adapter = nullptr;
    }

    IDXGIAdapter* candidate = nullptr;
    if (!adapters.empty())
    {
        candidate = adapters[0].myAdapter;
        int32_t bestMemory = 0;
        for (const Entry& entry : adapters)
        {
            if (!Contains(entry.myDesc.Description, L"NVIDIA") && !Contains(entry.myDesc.Description, L"ATI"))
            {
                continue;
            }
            // Bytes to whole MiB, which keeps the number within 32 bits: 8 GiB becomes 8192.
            const int32_t memory = static_cast<int32_t>(entry.myDesc.DedicatedVideoMemory >> 20);
            // Strictly greater, so on equal memory the adapter listed earlier wins.
            if (memory > bestMemory)
            {
                bestMemory = memory;
                candidate = entry.myAdapter;
            }
        }
    }
    // Gives back every reference except the candidate's, which passes to the caller.
    for (const Entry& entry : adapters)
    {
        if (entry.myAdapter != candidate)
        {
            entry.myAdapter->Release();
        }
    }
    factory->Release();

    if (candidate)
    {
        DXGI_ADAPTER_DESC desc{};
        if (FAILED(candidate->GetDesc(&desc)))
        {
            candidate->Release();
            return nullptr;
        }
    }
    return candidate;
}

bool DX11::Init(WindowHandler* aWindowHandler)
{
    return Init(aWindowHandler ? aWindowHandler->GetWindowHandle() : nullptr);
}

// The adapter is looked up before the old device is released, so finding none leaves the members
// as they were.
bool DX11::Init(HWND aWindow)
{
    IDXGIAdapter* adapter = FindBestAdapter();
    if (!adapter)
    {
        return false;
    }
    ReleaseDevice();

    DXGI_SWAP_CHAIN_DESC desc{};
    // Zero width and height make DXGI take the window's client size.
    desc.BufferDesc.Width = 0;
    desc.BufferDesc.Height = 0;
    desc.BufferDesc.RefreshRate = {0, 0};
    // A plain UNORM buffer; the sRGB and linear views are both laid over it in
    // CreateBackBufferTargets.
    desc.BufferDesc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    desc.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
    desc.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = aWindow;
    desc.Windowed = TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    desc.Flags = 0;
    // Direct3D requires the UNKNOWN driver type when an explicit adapter is passed; HARDWARE would
    // be refused.
    const HRESULT result =
        D3D11CreateDeviceAndSwapChain(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                      &desc, &mySwapChain, &myDevice, nullptr, &myContext);
    adapter->Release();
    if (FAILED(result) || !myDevice || !myContext || !mySwapChain)
    {
        ReleaseDevice();
        return false;
    }
    // Published before the targets are made, because DepthBuffer::Create reaches the device
    // through the static.
    Device = myDevice;
    Context = myContext;
    SwapChain = mySwapChain;

    if (!CreateBackBufferTargets())
    {
        return false;
    }
    PublishTargets();
    MainThreadId = std::this_thread::get_id();
    return true;
}

// Shared by Init and Resize. GetBuffer adds a reference to the texture, which is released once the
// views exist, since a leftover one would block the next ResizeBuffers.
bool DX11::CreateBackBufferTargets()
{
    ID3D11Texture2D* texture = nullptr;
    if (FAILED(mySwapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&texture))) || !texture)
    {
        return false;
    }
    myBackBuffer = RenderTarget::Create(texture, DXGI_FORMAT_B8G8R8A8_UNORM_SRGB);
    myLinearBackBuffer = RenderTarget::Create(texture);
    D3D11_TEXTURE2D_DESC textureDesc{};
    texture->GetDesc(&textureDesc);
    // Sized from the texture itself, as the swap chain was asked for 0 by 0 and chose its own
    // size.
    myDepthBuffer = DepthBuffer::Create(textureDesc.Width, textureDesc.Height);
    texture->Release();
    myBackBuffer.SetAsActiveTarget(&myDepthBuffer);
    return true;
}

void DX11::PublishTargets()
{
    ++BackBufferGeneration;
    BackBuffer = &myBackBuffer;
    LinearBackBuffer = &myLinearBackBuffer;
    BackBufferDepth = &myDepthBuffer;
}

void DX11::BeginFrame(const Color& aClearColor)
{
    // The sRGB view encodes on writing, so the colour is made linear first to come out as
    // authored.
    const Color linear = aClearColor.ToLinear();
    BackBufferClearColor = {linear.r, linear.g, linear.b, linear.a};
    ++FrameNumber;
    myBackBuffer.Clear(BackBufferClearColor);
    myDepthBuffer.Clear(1.0f, 0);
    if (BackBuffer)
    {
        // Bound without a depth buffer, although the depth buffer has just been cleared.
        BackBuffer->SetAsActiveTarget(nullptr);
    }
    HasClearMark = true;
    // Taken after the clears, so a later difference in the total means something was drawn.
    DrawsAtClear = GetDrawCallTotal();
}

bool DX11::IsBackBufferUntouched()
{
    // Comparing draw totals catches draws into other targets too: the answer may be false for an
    // untouched back buffer, but one draw anywhere is enough to end it.
    if (!HasClearMark || GetDrawCallTotal() != DrawsAtClear || !BackBuffer || BackBuffer->IsEmpty() ||
        RenderTarget::GetActiveRenderTargetView() != BackBuffer->GetRenderTargetView())
    {
        return false;
    }
    ID3D11DepthStencilView* depth = RenderTarget::GetActiveDepthStencilView();
    return depth == nullptr || (BackBufferDepth && depth == BackBufferDepth->GetDepthStencilView());
}

uint64_t DX11::GetFrameNumber()
{
    return FrameNumber;
}

const Vector4f& DX11::GetBackBufferClearColor()
{
    return BackBufferClearColor;
}

uint64_t DX11::GetBackBufferGeneration()
{
    return BackBufferGeneration;
}

void DX11::EndFrame(bool aVsync)
{
    if (mySwapChain)
    {
        // Interval 1 waits for the next vertical blank; 0 presents at once.
        mySwapChain->Present(aVsync ? 1 : 0, 0);
    }
}

// The order matters: unbind everything, empty the targets, flush, resize, then rebuild and
// publish. On failure the targets stay empty and the generation does not change.
bool DX11::Resize()
{
    if (myContext)
    {
        ID3D11RenderTargetView* noTarget = nullptr;
        myContext->OMSetRenderTargets(1, &noTarget, nullptr);
        RenderTarget::ForgetActiveTarget();
        myContext->OMSetDepthStencilState(nullptr, 0);
        myContext->ClearState();
    }
    // The cleared pixels go with the old buffer, so the mark is void until the next BeginFrame.
    HasClearMark = false;
    if (!mySwapChain)
    {
        return false;
    }
    // The swap chain refuses to resize while any view of its buffer lives. The published pointers keep pointing
    // at the (now empty) members, so users bind and clear nothing and read a size of (0, 0) until a resize works.
    myBackBuffer = RenderTarget();
    myLinearBackBuffer = RenderTarget();
    myDepthBuffer = DepthBuffer();
    if (myContext)
    {
        // Direct3D 11 defers destroying released objects; the flush makes it finish, so no view
        // still holds the buffer.
        myContext->Flush();
    }
    // Zeros and UNKNOWN keep the buffer count and format and take the size from the window.
    if (mySwapChain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 0) != S_OK)
    {
        return false;
    }
    if (!CreateBackBufferTargets())
    {
        return false;
    }
    PublishTargets();
    return true;
}

Vector2ui DX11::GetResolution()
{
    return BackBuffer ? BackBuffer->GetSize() : Vector2ui{0, 0};
}

bool DX11::IsMainThread()
{
    return std::this_thread::get_id() == MainThreadId;
}

DX11::VertexShaderRecord* DX11::GetVertexShader(const char* aName)
{
    // A null name becomes the empty string, since std::string cannot be built from null.
    const std::string name = aName ? aName : "";
    auto found = VertexShaders().find(name);
    if (found != VertexShaders().end())
    {
        return &found->second;
    }
    return LoadVertexShader(name);
}

ID3D11PixelShader** DX11::GetPixelShader(const char* aName)
{
    const std::string name = aName ? aName : "";
    auto found = PixelShaders().find(name);
    if (found != PixelShaders().end())
    {
        return &found->second;
    }
    return LoadPixelShader(name);
}

DX11::VertexShaderRecord* DX11::LoadVertexShader(const std::string& aName)
{
    auto& cache = VertexShaders();
    // The entry is added first so that the shader is created straight into its final place, whose
    // address is returned.
    VertexShaderRecord& record = cache[aName];
    record.myBytecode = ReadShaderFile(aName);
    if (!Device ||
        FAILED(Device->CreateVertexShader(record.myBytecode.data(), record.myBytecode.size(), nullptr,
                                          &record.myShader)) ||
        !record.myShader)
    {
        cache.erase(aName); // not cached, so a later request tries the file again
        return nullptr;
    }
    return &record;
}

ID3D11PixelShader** DX11::LoadPixelShader(const std::string& aName)
{
    auto& cache = PixelShaders();
    // A reference to the map's own slot, so creation fills the cache and callers get the slot's
    // address.
    ID3D11PixelShader*& shader = cache[aName];
    const std::string bytes = ReadShaderFile(aName);
    if (!Device || FAILED(Device->CreatePixelShader(bytes.data(), bytes.size(), nullptr, &shader)) || !shader)
    {
        cache.erase(aName);
        return nullptr;
    }
    return &shader;
}

// Clearing destroys the entries, so pointers handed out by the getters must not be used after
// this.
void DX11::ReleaseShaderCaches()
{
    for (auto& [name, record] : VertexShaders())
    {
        if (record.myShader)
        {
            record.myShader->Release();
        }
    }
    VertexShaders().clear();
    for (auto& [name, shader] : PixelShaders())
    {
        if (shader)
        {
            shader->Release();
        }
    }
    PixelShaders().clear();
}
} // namespace Orv
