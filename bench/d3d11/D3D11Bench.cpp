// What a frame's draws cost through the stand-in: state changes alone, and a constant-buffer update plus a draw.
#include "D3D11/D3D11TestSeams.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Positions come from gl_VertexID, so no vertex buffer or input layout is needed: vertices 0, 1
// and 2 land at (0,0), (1,0) and (0,1), moved right by u_Offset.x.
const std::string VERTEX_SHADER = "// vesk-stage: vertex\n#version 450 core\n"
                                  "layout(std140, row_major, binding = 0) uniform Frame { vec4 u_Offset; };\n"
                                  "void main() { gl_Position = vec4(float(gl_VertexID & 1) + u_Offset.x, "
                                  "float(gl_VertexID >> 1), 0.5, 1.0); }\n";
const std::string PIXEL_SHADER = "// vesk-stage: fragment\n#version 450 core\n"
                                 "layout(location = 0) out vec4 o_Target0;\n"
                                 "void main() { o_Target0 = vec4(1.0); }\n";

// A device drawing into a 64 x 64 render target, with two blend states and a dynamic constant buffer.
struct BenchDevice
{
    // Each non-null pointer holds one reference that the destructor gives back. The null defaults
    // let it run after a constructor that stopped early.
    ID3D11Device* myDevice = nullptr;
    ID3D11DeviceContext* myContext = nullptr;
    ID3D11Texture2D* myTexture = nullptr;
    ID3D11RenderTargetView* myTarget = nullptr;
    ID3D11VertexShader* myVertexShader = nullptr;
    ID3D11PixelShader* myPixelShader = nullptr;
    ID3D11BlendState* myBlendStates[2] = {};
    ID3D11Buffer* myBuffer = nullptr;

    // Leaves every pointer null when no device can be made, so users must test myDevice before
    // touching the context.
    BenchDevice()
    {
        // Has to precede device creation to have an effect on it. The final 0 keeps a value
        // already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &myDevice,
                          nullptr, &myContext);
        if (!myDevice)
        {
            return;
        }
        D3D11_TEXTURE2D_DESC desc = {
            64, 64, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
        myDevice->CreateTexture2D(&desc, nullptr, &myTexture);
        myDevice->CreateRenderTargetView(myTexture, nullptr, &myTarget);
        myDevice->CreateVertexShader(VERTEX_SHADER.data(), VERTEX_SHADER.size(), nullptr, &myVertexShader);
        myDevice->CreatePixelShader(PIXEL_SHADER.data(), PIXEL_SHADER.size(), nullptr, &myPixelShader);
        // State 0 has blending off and state 1 has alpha blending on. They must differ, since
        // Direct3D 11 may hand back the same object for equal descriptions.
        for (int i = 0; i < 2; ++i)
        {
            D3D11_BLEND_DESC blend = {};
            blend.RenderTarget[0] = {
                i == 1 ? TRUE : FALSE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD,
                D3D11_BLEND_ONE,       D3D11_BLEND_ONE,       D3D11_BLEND_OP_MAX,        D3D11_COLOR_WRITE_ENABLE_ALL};
            myDevice->CreateBlendState(&blend, &myBlendStates[i]);
        }
        // 16 bytes hold the single vec4 of the Frame block, and constant buffer sizes must be
        // multiples of 16. Dynamic usage with CPU write access is what permits the discarding Map
        // in BM_MapAndDraw.
        const D3D11_BUFFER_DESC buffer = {
            16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
        myDevice->CreateBuffer(&buffer, nullptr, &myBuffer);
        // Bindings stay on the context until changed, so the loops need not repeat this setup for
        // each draw.
        myContext->OMSetRenderTargets(1, &myTarget, nullptr);
        const D3D11_VIEWPORT viewport = {0, 0, 64, 64, 0, 1};
        myContext->RSSetViewports(1, &viewport);
        myContext->VSSetShader(myVertexShader, nullptr, 0);
        myContext->PSSetShader(myPixelShader, nullptr, 0);
        myContext->VSSetConstantBuffers(0, 1, &myBuffer);
        myContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    }

    ~BenchDevice()
    {
        // Unbinds everything first, so that the context no longer holds on to the objects released
        // below.
        if (myContext)
        {
            myContext->ClearState();
        }
        // The context and the device come last, after the objects created from them.
        IUnknown* objects[] = {myBuffer, myBlendStates[0], myBlendStates[1], myPixelShader, myVertexShader,
                               myTarget, myTexture,        myContext,        myDevice};
        for (IUnknown* object : objects)
        {
            if (object)
            {
                object->Release();
            }
        }
    }
};

// Times binding calls alone; nothing is drawn, so the cost of applying the state at a draw call
// shows up only in BM_MapAndDraw.
void BM_StateChanges(benchmark::State& aState)
{
    BenchDevice device;
    if (!device.myDevice)
    {
        aState.SkipWithError("no GL 4.5 device");
        return;
    }
    int i = 0;
    for (auto _ : aState)
    {
        // The index runs 1, 0, 1, 0, so each call sets a different blend state from the one
        // before, while the next line binds the same buffer again. The mask ~0u enables all
        // samples.
        device.myContext->OMSetBlendState(device.myBlendStates[++i & 1], nullptr, ~0u);
        device.myContext->VSSetConstantBuffers(0, 1, &device.myBuffer);
    }
}
BENCHMARK(BM_StateChanges);

// Times a whole small draw: map, write, unmap and a three-vertex draw, with ClearDraws inside the
// loop and so part of the figure.
void BM_MapAndDraw(benchmark::State& aState)
{
    BenchDevice device;
    if (!device.myDevice)
    {
        aState.SkipWithError("no GL 4.5 device");
        return;
    }
    float offset = 0.0f;
    for (auto _ : aState)
    {
        D3D11_MAPPED_SUBRESOURCE mapped = {};
        device.myContext->Map(device.myBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
        // Climbs in steps of 0.01 until it passes 0.5, then restarts at 0, so successive draws get
        // different data and the triangle stays partly in view.
        offset = offset > 0.5f ? 0.0f : offset + 0.01f;
        // Writes only the first 4 of the 16 bytes. After a discard the others are undefined, which
        // is harmless as the shader reads u_Offset.x alone.
        std::memcpy(mapped.pData, &offset, sizeof(offset));
        device.myContext->Unmap(device.myBuffer, 0);
        device.myContext->Draw(3, 0);
        D3D11Test::ClearDraws();
    }
    // Submits what is still queued, outside the timed loop, before the device is torn down.
    device.myContext->Flush();
}
BENCHMARK(BM_MapAndDraw);
} // namespace
