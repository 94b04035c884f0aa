// Device creation, failure injection, object lifetime, state sharing and the checks creation calls make.
#include "D3D11Fixture.h"

using namespace D3D11Testing;

// Fails each half of the combined creation call in turn and expects the same outcome for both:
// E_FAIL, three null outputs and no live object, so whatever was made before the failing step has
// to be released again.
TEST(D3D11CreateDeviceTest, InjectedFailureLeavesNothingAlive)
{
    // This is a plain TEST with no fixture behind it, so it resets the shared D3D11Test state
    // itself, before and after, to keep injected failures and live objects from crossing into
    // other tests.
    D3D11Test::ResetAll();
    HWND window = D3D11Test::CreateTestWindow(32, 32);
    DXGI_SWAP_CHAIN_DESC desc = SwapChainDesc(window);
    for (D3D11Test::Call call : {D3D11Test::Call::CreateDevice, D3D11Test::Call::CreateSwapChain})
    {
        // Without further arguments the next call of this kind fails with E_FAIL, and only that
        // one. The injection is used up inside the loop, which is why the call after the loop can
        // reach the window check.
        D3D11Test::FailCall(call);
        // The outputs start as a non-null junk value, so finding null afterwards proves that the
        // failing call wrote them. Starting from nullptr would hide a call that leaves its outputs
        // untouched.
        IDXGISwapChain* swapChain = reinterpret_cast<IDXGISwapChain*>(1);
        ID3D11Device* device = reinterpret_cast<ID3D11Device*>(1);
        ID3D11DeviceContext* context = reinterpret_cast<ID3D11DeviceContext*>(1);
        EXPECT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                                D3D11_SDK_VERSION, &desc, &swapChain, &device, nullptr, &context),
                  E_FAIL);
        EXPECT_EQ(swapChain, nullptr);
        EXPECT_EQ(device, nullptr);
        EXPECT_EQ(context, nullptr);
        EXPECT_EQ(D3D11Test::GetLiveObjectCount(), 0u);
    }
    // A swap chain needs a live window.
    desc.OutputWindow = nullptr;
    IDXGISwapChain* swapChain = nullptr;
    ID3D11Device* device = nullptr;
    EXPECT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                            D3D11_SDK_VERSION, &desc, &swapChain, &device, nullptr, nullptr),
              DXGI_ERROR_INVALID_CALL);
    EXPECT_EQ(D3D11Test::GetLiveObjectCount(), 0u);
    D3D11Test::DestroyTestWindow(window);
    D3D11Test::ResetAll();
}

TEST(IDXGIFactoryTest, EnumeratesScriptedAdaptersUntilNotFound)
{
    // Sizes are in bytes: 4096 << 20 is 4 GiB and 1 << 20 is 1 MiB, so shifting the second one
    // back by 20 below gives 1.
    D3D11Test::SetAdapters({{L"Some ATI card", 4096ull << 20}, {L"NVIDIA thing", 1ull << 20}});
    IDXGIFactory* factory = nullptr;
    ASSERT_EQ(CreateDXGIFactory(__uuidof(IDXGIFactory), reinterpret_cast<void**>(&factory)), S_OK);
    IDXGIAdapter* adapter = nullptr;
    DXGI_ADAPTER_DESC desc = {};
    // Index 1 must return the second scripted entry, which shows that adapters keep the order of
    // the script.
    ASSERT_EQ(factory->EnumAdapters(1, &adapter), S_OK);
    ASSERT_EQ(adapter->GetDesc(&desc), S_OK);
    EXPECT_EQ(std::wstring(desc.Description), L"NVIDIA thing");
    EXPECT_EQ(desc.DedicatedVideoMemory >> 20, 1u);
    // Injected only after GetDesc has succeeded once, so the E_FAIL below can come from nothing
    // but the injection.
    D3D11Test::FailCall(D3D11Test::Call::GetAdapterDesc);
    EXPECT_EQ(adapter->GetDesc(&desc), E_FAIL);
    // The reference has to go before the next EnumAdapters, which overwrites the pointer with
    // null.
    adapter->Release();
    // Two adapters are scripted, so 2 is the first index past the end. The pointer still holds its
    // old value here, so the null check shows that a failed lookup clears it.
    EXPECT_EQ(factory->EnumAdapters(2, &adapter), DXGI_ERROR_NOT_FOUND);
    EXPECT_EQ(adapter, nullptr);
    factory->Release();

    // Without a script there is one adapter, and a device can be made on it.
    D3D11Test::ResetAll();
    ASSERT_EQ(CreateDXGIFactory(__uuidof(IDXGIFactory), reinterpret_cast<void**>(&factory)), S_OK);
    ASSERT_EQ(factory->EnumAdapters(0, &adapter), S_OK);
    // With one adapter, index 1 is also out of range, yet the result is E_INVALIDARG and not
    // DXGI_ERROR_NOT_FOUND: the null output pointer takes precedence over the index.
    EXPECT_EQ(factory->EnumAdapters(1, nullptr), E_INVALIDARG);
    ID3D11Device* device = nullptr;
    // Direct3D 11 requires D3D_DRIVER_TYPE_UNKNOWN when an explicit adapter is passed; the
    // hardware type goes with a null adapter, as in the test above.
    EXPECT_EQ(D3D11CreateDevice(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &device,
                                nullptr, nullptr),
              S_OK);
    device->Release();
    adapter->Release();
    factory->Release();
    EXPECT_EQ(D3D11Test::GetLiveObjectCount(), 0u);
}

using ID3D11DeviceTest = D3D11Fixture;

TEST_F(ID3D11DeviceTest, ObjectsOutlivingTheDeviceReleaseSafely)
{
    ID3D11Buffer* buffer = MakeConstantBuffer(16);
    // The extra reference carries the buffer past ReleaseAll, which drops the one the fixture
    // holds. The shader below gets the same treatment.
    buffer->AddRef();
    ID3D11PixelShader* shader = MakePixelShader("ColorPS");
    shader->AddRef();
    D3D11_SAMPLER_DESC samplerDesc = {D3D11_FILTER_MIN_MAG_MIP_POINT,
                                      D3D11_TEXTURE_ADDRESS_WRAP,
                                      D3D11_TEXTURE_ADDRESS_WRAP,
                                      D3D11_TEXTURE_ADDRESS_WRAP,
                                      0,
                                      1,
                                      D3D11_COMPARISON_ALWAYS,
                                      {},
                                      0,
                                      D3D11_FLOAT32_MAX};
    // Created directly on the device and not handed to Keep, so its only reference belongs to this
    // test and no AddRef is needed.
    ID3D11SamplerState* sampler = nullptr;
    ASSERT_EQ(myDevice->CreateSamplerState(&samplerDesc, &sampler), S_OK);
    ReleaseAll();
    // The GL context is gone; these only free memory now.
    ID3D11Device* device = reinterpret_cast<ID3D11Device*>(1);
    // With the device gone there is nothing to return, so GetDevice must replace the junk value
    // with null and not hand out a dangling pointer.
    buffer->GetDevice(&device);
    EXPECT_EQ(device, nullptr);
    // A count of 0 shows that the test held the last reference, meaning ReleaseAll did give up the
    // fixture's own.
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(shader->Release(), 0u);
    EXPECT_EQ(sampler->Release(), 0u);
}

// Equal descriptions must yield the same object with one more reference, while a difference in a
// single field must yield another object.
TEST_F(ID3D11DeviceTest, StateObjectsAreSharedByDescription)
{
    D3D11_RASTERIZER_DESC desc = {D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, 0, 0, 0, TRUE, FALSE, TRUE, FALSE};
    ID3D11RasterizerState* first = nullptr;
    ID3D11RasterizerState* second = nullptr;
    ID3D11RasterizerState* other = nullptr;
    ASSERT_EQ(myDevice->CreateRasterizerState(&desc, &first), S_OK);
    ASSERT_EQ(myDevice->CreateRasterizerState(&desc, &second), S_OK);
    desc.FillMode = D3D11_FILL_WIREFRAME;
    ASSERT_EQ(myDevice->CreateRasterizerState(&desc, &other), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Two creations put two references on the one object, so the releases return 1 and then 0.
    // Each successful create therefore needs its own Release, even when the pointers are equal.
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(second->Release(), 0u);
    other->Release();

    // Blend factors are checked only while blending is on; the state stack's disabled mode uses zeros.
    D3D11_BLEND_DESC blend = {};
    // Everything else stays zero, including the blend factors. Zero is not a valid D3D11_BLEND
    // value, since the enumeration starts at 1, but it is accepted while BlendEnable is FALSE.
    blend.RenderTarget[0].RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    ID3D11BlendState* disabled = nullptr;
    EXPECT_EQ(myDevice->CreateBlendState(&blend, &disabled), S_OK);
    Keep(disabled);
    // Only this flag changes, so the same zero factors now make the description invalid.
    blend.RenderTarget[0].BlendEnable = TRUE;
    ID3D11BlendState* invalid = nullptr;
    // Set just before the one call that is meant to be rejected, so the valid calls above run
    // without misuse being expected.
    myExpectMisuse = true;
    EXPECT_EQ(myDevice->CreateBlendState(&blend, &invalid), E_INVALIDARG);
    EXPECT_EQ(invalid, nullptr);
}

TEST_F(ID3D11DeviceTest, CreationChecks)
{
    myExpectMisuse = true;
    const uint8_t bytes[64] = {};
    // The 64 bytes serve as initial data for buffers up to that size, and as four rows of 16 bytes
    // when read as a texture.
    const D3D11_SUBRESOURCE_DATA data = {bytes, 16, 0};
    struct BufferCase
    {
        const char* myName;
        D3D11_BUFFER_DESC myDesc;
        bool myWithData;
        HRESULT myExpected;
    };
    // Each rejected row breaks one rule and is otherwise valid, so a failure points at that rule.
    // For example, 20 bytes fails because constant buffer sizes must be multiples of 16, while 496
    // passes as 31 * 16. Keep new rows to a single fault as well.
    const BufferCase buffers[] = {
        {"zero bytes", {0, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, true, E_INVALIDARG},
        {"constant buffer of 20 bytes",
         {20, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0},
         false,
         E_INVALIDARG},
        {"constant buffer with other bindings",
         {16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER | D3D11_BIND_VERTEX_BUFFER, 0, 0, 0},
         false,
         E_INVALIDARG},
        {"immutable without data", {16, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, 0, 0}, false, E_INVALIDARG},
        {"dynamic without CPU write",
         {16, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0},
         false,
         E_INVALIDARG},
        {"dynamic constant buffer",
         {496, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0},
         false,
         S_OK},
        {"immutable index buffer", {64, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, 0, 0}, true, S_OK},
    };
    for (const BufferCase& test : buffers)
    {
        SCOPED_TRACE(test.myName);
        ID3D11Buffer* buffer = nullptr;
        EXPECT_EQ(myDevice->CreateBuffer(&test.myDesc, test.myWithData ? &data : nullptr, &buffer), test.myExpected);
        // The pointer and the result must agree: an object on success, null on failure.
        EXPECT_EQ(buffer != nullptr, SUCCEEDED(test.myExpected));
        // Runs for the rejected rows too, so Keep is also handed null here.
        Keep(buffer);
    }

    struct TextureCase
    {
        const char* myName;
        D3D11_TEXTURE2D_DESC myDesc;
        HRESULT myExpected;
    };
    const UINT shader = D3D11_BIND_SHADER_RESOURCE;
    // A 4x4 texture has three mip levels (4, 2, 1), so asking for 4 is one too many. A cube needs
    // six faces, so an array size of 5 is refused. The last row asks for 0 levels, which means the
    // full chain, and binds as both shader resource and render target because generating mips
    // requires both.
    const TextureCase textures[] = {
        {"width 0", {0, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, shader, 0, 0}, E_INVALIDARG},
        {"over 16384",
         {16385, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, shader, 0, 0},
         E_INVALIDARG},
        {"unsupported format",
         {4, 4, 1, 1, DXGI_FORMAT_UNKNOWN, {1, 0}, D3D11_USAGE_DEFAULT, shader, 0, 0},
         E_INVALIDARG},
        {"too many mips",
         {4, 4, 4, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, shader, 0, 0},
         E_INVALIDARG},
        {"cube of five faces",
         {4,
          4,
          1,
          5,
          DXGI_FORMAT_R8G8B8A8_UNORM,
          {1, 0},
          D3D11_USAGE_DEFAULT,
          shader,
          0,
          D3D11_RESOURCE_MISC_TEXTURECUBE},
         E_INVALIDARG},
        {"depth binding on a colour format",
         {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_DEPTH_STENCIL, 0, 0},
         E_INVALIDARG},
        {"full chain",
         {16,
          4,
          0,
          1,
          DXGI_FORMAT_R8G8B8A8_UNORM,
          {1, 0},
          D3D11_USAGE_DEFAULT,
          shader | D3D11_BIND_RENDER_TARGET,
          0,
          D3D11_RESOURCE_MISC_GENERATE_MIPS},
         S_OK},
    };
    for (const TextureCase& test : textures)
    {
        SCOPED_TRACE(test.myName);
        ID3D11Texture2D* texture = nullptr;
        EXPECT_EQ(myDevice->CreateTexture2D(&test.myDesc, nullptr, &texture), test.myExpected);
        Keep(texture);
        if (texture)
        {
            D3D11_TEXTURE2D_DESC desc = {};
            texture->GetDesc(&desc);
            // The requested 0 is reported back as the real count: 16x4, 8x2, 4x1, 2x1 and 1x1 make
            // 5. The check applies to every row that succeeds, so a further valid row with another
            // chain length would need its own expected value.
            EXPECT_EQ(desc.MipLevels, 5u);
        }
    }

    // Initial rows closer together than a row would be read past their end.
    D3D11_TEXTURE2D_DESC narrow = {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE, shader, 0, 0};
    // A row is 4 pixels of 4 bytes, 16 in all, but the pitch given is only 8. The description
    // itself is valid, so the pitch is the sole reason for the refusal.
    const D3D11_SUBRESOURCE_DATA shortRows = {bytes, 8, 0};
    ID3D11Texture2D* texture = nullptr;
    EXPECT_EQ(myDevice->CreateTexture2D(&narrow, &shortRows, &texture), E_INVALIDARG);

    // Views of nothing fail instead of crashing.
    ID3D11ShaderResourceView* view = reinterpret_cast<ID3D11ShaderResourceView*>(1);
    EXPECT_EQ(myDevice->CreateShaderResourceView(nullptr, nullptr, &view), E_INVALIDARG);
    EXPECT_EQ(view, nullptr);

    // Shader bytecode must be of this platform and of the right stage, and compile.
    const std::string pixel = ReadShader("ColorPS");
    // The stage line matches a pixel shader, so this source gets past the stage check and fails on
    // the undeclared name when compiled. The intact pixel shader covers the other case, being
    // passed as a vertex shader.
    const std::string broken = "// vesk-stage: fragment\n#version 450 core\nvoid main() { nonsense; }\n";
    ID3D11VertexShader* vertexShader = nullptr;
    ID3D11PixelShader* pixelShader = nullptr;
    EXPECT_EQ(myDevice->CreateVertexShader(pixel.data(), pixel.size(), nullptr, &vertexShader), E_INVALIDARG);
    EXPECT_EQ(myDevice->CreateVertexShader("", 0, nullptr, &vertexShader), E_INVALIDARG);
    EXPECT_EQ(myDevice->CreatePixelShader(broken.data(), broken.size(), nullptr, &pixelShader), E_INVALIDARG);
    EXPECT_EQ(vertexShader, nullptr);
    EXPECT_EQ(pixelShader, nullptr);
}

TEST_F(ID3D11DeviceTest, InputLayoutsMustCoverTheShaderInputs)
{
    myExpectMisuse = true;
    const std::string code = ReadShader("InstancedQuadVS");
    const D3D11_INPUT_ELEMENT_DESC* elements = INSTANCED_QUAD_ELEMENTS;
    ID3D11InputLayout* layout = nullptr;
    // All three elements are accepted first, as a baseline: each rejected layout below differs
    // from this one in a single respect.
    EXPECT_EQ(myDevice->CreateInputLayout(elements, 3, code.data(), code.size(), &layout), S_OK);
    Keep(layout);
    // The pointer still holds the layout kept above, so the null check at the end also shows that
    // failed calls do not leave the old object in place.
    EXPECT_EQ(myDevice->CreateInputLayout(elements, 2, code.data(), code.size(), &layout), E_INVALIDARG)
        << "an input without an element";
    // Works on a copy, because the shared element table is const and the next case has to start
    // from the unchanged elements again.
    D3D11_INPUT_ELEMENT_DESC floatInstead[3] = {elements[0], elements[1], elements[2]};
    floatInstead[1].Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
    EXPECT_EQ(myDevice->CreateInputLayout(floatInstead, 3, code.data(), code.size(), &layout), E_INVALIDARG)
        << "a uint input fed floats";
    D3D11_INPUT_ELEMENT_DESC mixedRates[3] = {elements[0], elements[1], elements[2]};
    // Input rate belongs to a whole slot, so switching one element to per-vertex data while
    // another in its slot stays per-instance is a contradiction.
    mixedRates[2].InputSlotClass = D3D11_INPUT_PER_VERTEX_DATA;
    EXPECT_EQ(myDevice->CreateInputLayout(mixedRates, 3, code.data(), code.size(), &layout), E_INVALIDARG)
        << "one slot with two rates";
    EXPECT_EQ(layout, nullptr);
}

TEST_F(ID3D11DeviceTest, InjectedCreationFailuresCountPerKindAndTogether)
{
    // The number picks which call fails, counted from here: the first buffer succeeds, the second
    // fails and the third succeeds again because the injection fires once.
    D3D11Test::FailCall(D3D11Test::Call::CreateBuffer, 2);
    const D3D11_BUFFER_DESC desc = {16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    EXPECT_EQ(myDevice->CreateBuffer(&desc, nullptr, &buffer), S_OK);
    Keep(buffer);
    EXPECT_EQ(myDevice->CreateBuffer(&desc, nullptr, &buffer), E_FAIL);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(myDevice->CreateBuffer(&desc, nullptr, &buffer), S_OK);
    Keep(buffer);

    // This count runs across kinds of object: the buffer is the first creation and the sampler the
    // second, so the sampler fails, with the result given here in place of E_FAIL. Another device
    // creation added in between would take the failure instead.
    D3D11Test::FailCall(D3D11Test::Call::AnyDeviceCreation, 2, E_OUTOFMEMORY);
    D3D11_SAMPLER_DESC sampler = {D3D11_FILTER_MIN_MAG_MIP_POINT,
                                  D3D11_TEXTURE_ADDRESS_WRAP,
                                  D3D11_TEXTURE_ADDRESS_WRAP,
                                  D3D11_TEXTURE_ADDRESS_WRAP,
                                  0,
                                  1,
                                  D3D11_COMPARISON_ALWAYS,
                                  {},
                                  0,
                                  D3D11_FLOAT32_MAX};
    ID3D11SamplerState* state = nullptr;
    EXPECT_EQ(myDevice->CreateBuffer(&desc, nullptr, &buffer), S_OK);
    Keep(buffer);
    EXPECT_EQ(myDevice->CreateSamplerState(&sampler, &state), E_OUTOFMEMORY);
    // The same description now succeeds, so the injected failure is spent and the failed attempt
    // left nothing that blocks a retry.
    EXPECT_EQ(myDevice->CreateSamplerState(&sampler, &state), S_OK);
    Keep(state);
}
