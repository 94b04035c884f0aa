// Platform-internal: what a device shares with every object it created: the GL context, the creating thread,
// the state-object caches and the linked GL programs. Objects hold it by shared_ptr, so they can tell whether
// the GL context still exists before they call GL (objects may outlive the device).
#pragma once

#include "D3D11/D3D11Interfaces.h"

#include <epoxy/gl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Window;

namespace D3D11Impl
{
class D3D11Device;
class D3D11Texture2D;

// An active input of a vertex shader, as linked.
struct VertexInput
{
    std::string myName;
    GLint myLocation = -1;
    bool myIsInteger = false;
};

class DeviceCore
{
public:
    ~DeviceCore();

    // Creates the hidden window and the GL 4.5 core context (current on the hidden window) and sets the Direct3D
    // conventions up.
    bool Create();
    // Deletes the context (and with it every GL object); later GL calls of the device's objects are skipped.
    void Destroy();

    // True when GL may be called: the context exists and this is the device's thread. Makes the context
    // current when another one is. Reports calls from other threads.
    bool BeginGl(const char* aCall);
    // As BeginGl without the report, for releases.
    bool CanCallGl();
    // Makes the context current on aWindow unless it already is. With Mesa a change of drawable costs tens of
    // milliseconds (the window's buffers are set up again), so the context stays on whatever window it was last
    // put on: the hidden window until a swap chain presents, then that swap chain's window. False when the
    // window takes no context.
    bool MakeCurrent(SDL_Window* aWindow);
    // Moves the context back to the hidden window when it is current on aWindow (a window losing its swap chain).
    void LeaveWindow(SDL_Window* aWindow);
    bool IsAlive() const { return myContext != nullptr; }
    bool IsDeviceThread() const { return std::this_thread::get_id() == myThread; }

    void* GetGlContext() const { return myContext; }
    bool HasS3tc() const { return myHasS3tc; }
    // Mesa's llvmpipe or softpipe: the "GPU" draws with the CPU into ordinary memory.
    bool IsSoftwareRasterizer() const { return myIsSoftwareRasterizer; }

    // Unique ids for objects (never reused, unlike addresses).
    uint64_t NextId() { return ++myLastId; }

    // The program that links a vertex and a pixel shader (0 for none: link errors are reported once). With a depth
    // function (a D3D11_COMPARISON_FUNC other than 0), aPixelShader is the pixel shader's depth-testing form
    // (D3D11PixelShader::GetDepthTestingName) and the program's main runs it, then discards the fragment unless
    // its depth compares with DEPTH_REFERENCE_LOCATION's value as the function says: GL's depth test against a
    // buffer that holds that one value everywhere, without reading the buffer.
    GLuint GetProgram(uint64_t aVertexId, GLuint aVertexShader, uint64_t aPixelId, GLuint aPixelShader,
                      int aDepthFunc = 0);
    static constexpr GLint DEPTH_REFERENCE_LOCATION = 1023;
    void ForgetShader(uint64_t aShaderId);

    // Does a texture's pending colour clear; set by the immediate context, which owns the framebuffers and the
    // state the clear must leave as it found (D3D11Texture2D::ResolveColorClear).
    std::function<void(D3D11Texture2D&)> myColorClearResolver;

    // Inputs of vertex shaders by bytecode, filled when they are created, for CreateInputLayout.
    std::map<std::string, std::vector<VertexInput>, std::less<>> myVertexInputs;

    // State objects by description bytes (see D3D11StateCache.h).
    std::unordered_map<std::string, IUnknown*> myStateCache[4];

    D3D11Device* myDevice = nullptr;

private:
    SDL_Window* myHiddenWindow = nullptr;
    void* myContext = nullptr;
    std::thread::id myThread;
    bool myHasS3tc = false;
    bool myIsSoftwareRasterizer = false;
    uint64_t myLastId = 0;
    // Keyed by vertex shader, pixel shader and depth function (0: none).
    std::map<std::tuple<uint64_t, uint64_t, int>, GLuint> myPrograms;
    // The mains that make the depth comparison, by depth function.
    std::map<int, GLuint> myDepthTestMains;
};

using CorePtr = std::shared_ptr<DeviceCore>;

// The device of a core, AddRef'd, or null once it is gone.
void GetDeviceOf(const CorePtr& aCore, ID3D11Device** aDevice);

// The DeviceChild part every device-created object shares: its core and GetDevice.
template <class Base> class DeviceChild : public Base
{
public:
    void GetDevice(ID3D11Device** aDevice) override { GetDeviceOf(myCore, aDevice); }

    const CorePtr& GetCore() const { return myCore; }

protected:
    explicit DeviceChild(CorePtr aCore) : myCore(std::move(aCore)) {}

    CorePtr myCore;
};

// Compiles one GLSL stage; 0 and a report (with the compiler log) on failure.
GLuint CompileGlShader(GLenum aStage, const std::string& aSource, const char* aWhat);
} // namespace D3D11Impl
