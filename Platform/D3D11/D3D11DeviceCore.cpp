// The device's GL context: a hidden SDL window with a 4.5 core context, set up for Direct3D conventions.
#include "D3D11/D3D11DeviceCore.h"

#include "D3D11/D3D11Tracking.h"
#include "Win32/Win32Sdl.h"

#include <SDL.h>

#include <string>
#include <string_view>

namespace D3D11Impl
{
namespace
{
void GLAPIENTRY OnGlDebugMessage(GLenum aSource, GLenum aType, GLuint aId, GLenum aSeverity, GLsizei aLength,
                                 const GLchar* aMessage, const void* aUserData)
{
    if (aType == GL_DEBUG_TYPE_ERROR)
    {
        ReportMisuse(std::string("GL error: ") + std::string(aMessage, aLength < 0 ? strlen(aMessage) : aLength));
    }
}
} // namespace

DeviceCore::~DeviceCore()
{
    Destroy();
}

bool DeviceCore::Create()
{
    if (!Win32Sdl::EnsureVideo())
    {
        return false;
    }
    Win32Sdl::SetGlWindowAttributes();
    myHiddenWindow = SDL_CreateWindow("D3D11 device", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!myHiddenWindow)
    {
        return false;
    }
    myContext = SDL_GL_CreateContext(myHiddenWindow);
    if (!myContext || !MakeCurrent(myHiddenWindow) || epoxy_gl_version() < 45 || epoxy_is_desktop_gl() == 0)
    {
        Destroy();
        return false;
    }
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    if ((profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0)
    {
        Destroy();
        return false;
    }
    myThread = std::this_thread::get_id();
    myHasS3tc =
        epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc") && epoxy_has_gl_extension("GL_EXT_texture_sRGB");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view rendererName = renderer ? renderer : "";
    myIsSoftwareRasterizer = rendererName.find("llvmpipe") != std::string_view::npos ||
                             rendererName.find("softpipe") != std::string_view::npos;

    // Direct3D's clip space (y up, depth 0..1) and its top-left window origin: texel row 0 is the top row.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Only sRGB attachments encode, as only sRGB views do in Direct3D.
    glEnable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glDisable(GL_DITHER);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_DEBUG_OUTPUT);
    glDebugMessageCallback(OnGlDebugMessage, nullptr);
    return true;
}

void DeviceCore::Destroy()
{
    if (myContext)
    {
        // Wherever the context is current (a swap chain's window, or nowhere once another device took the
        // thread), it is made current once more to take the debug callback away before it goes.
        if (IsDeviceThread())
        {
            if (SDL_GL_GetCurrentContext() != myContext)
            {
                MakeCurrent(myHiddenWindow);
            }
            glDebugMessageCallback(nullptr, nullptr);
        }
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(myContext);
        myContext = nullptr;
    }
    myPrograms.clear();
    myDepthTestMains.clear();
    if (myHiddenWindow)
    {
        SDL_DestroyWindow(myHiddenWindow);
        myHiddenWindow = nullptr;
    }
    myDevice = nullptr;
}

bool DeviceCore::CanCallGl()
{
    if (!myContext || !IsDeviceThread())
    {
        return false;
    }
    // Current on any window will do: the device's own objects never draw to a window's framebuffer. A context
    // that is not current (another device's is, or its window was destroyed and SDL released it) goes to the
    // hidden window, which lives as long as the context.
    if (SDL_GL_GetCurrentContext() != myContext)
    {
        MakeCurrent(myHiddenWindow);
    }
    return true;
}

bool DeviceCore::MakeCurrent(SDL_Window* aWindow)
{
    if (SDL_GL_GetCurrentContext() == myContext && SDL_GL_GetCurrentWindow() == aWindow)
    {
        return true;
    }
    CountCall(D3D11Test::Call::MakeCurrent);
    return SDL_GL_MakeCurrent(aWindow, myContext) == 0;
}

void DeviceCore::LeaveWindow(SDL_Window* aWindow)
{
    if (aWindow && aWindow != myHiddenWindow && SDL_GL_GetCurrentContext() == myContext &&
        SDL_GL_GetCurrentWindow() == aWindow)
    {
        MakeCurrent(myHiddenWindow);
    }
}

bool DeviceCore::BeginGl(const char* aCall)
{
    if (myContext && !IsDeviceThread())
    {
        ReportMisuse(std::string(aCall) + " called off the thread that created the device");
        return false;
    }
    return CanCallGl();
}

namespace
{
// The fragment's depth against the reference as a D3D11_COMPARISON_FUNC compares them, in GLSL.
const char* DepthComparison(int aFunc)
{
    switch (aFunc)
    {
    case D3D11_COMPARISON_NEVER:
        return "false";
    case D3D11_COMPARISON_LESS:
        return "gl_FragCoord.z < vesk_depthReference";
    case D3D11_COMPARISON_EQUAL:
        return "gl_FragCoord.z == vesk_depthReference";
    case D3D11_COMPARISON_LESS_EQUAL:
        return "gl_FragCoord.z <= vesk_depthReference";
    case D3D11_COMPARISON_GREATER:
        return "gl_FragCoord.z > vesk_depthReference";
    case D3D11_COMPARISON_NOT_EQUAL:
        return "gl_FragCoord.z != vesk_depthReference";
    case D3D11_COMPARISON_GREATER_EQUAL:
        return "gl_FragCoord.z >= vesk_depthReference";
    default:
        return "true";
    }
}
} // namespace

GLuint DeviceCore::GetProgram(uint64_t aVertexId, GLuint aVertexShader, uint64_t aPixelId, GLuint aPixelShader,
                              int aDepthFunc)
{
    const auto key = std::make_tuple(aVertexId, aPixelId, aDepthFunc);
    if (auto found = myPrograms.find(key); found != myPrograms.end())
    {
        return found->second;
    }
    GLuint depthTestMain = 0;
    if (aDepthFunc != 0)
    {
        GLuint& main = myDepthTestMains[aDepthFunc];
        if (!main)
        {
            // After the shader ran, so its derivatives see every fragment of a quad; the test GL would make
            // there is made on the same depth, gl_FragCoord.z.
            main = CompileGlShader(GL_FRAGMENT_SHADER,
                                   std::string("#version 450 core\n"
                                               "layout(location = ") +
                                       std::to_string(DEPTH_REFERENCE_LOCATION) +
                                       ") uniform float vesk_depthReference;\n"
                                       "void vesk_user_main();\n"
                                       "void main()\n{\n    vesk_user_main();\n    if (!(" +
                                       DepthComparison(aDepthFunc) + "))\n    {\n        discard;\n    }\n}\n",
                                   "the depth test's main");
        }
        depthTestMain = main;
        if (!depthTestMain || !aPixelShader)
        {
            myPrograms.emplace(key, 0);
            return 0;
        }
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, aVertexShader);
    if (aPixelShader)
    {
        glAttachShader(program, aPixelShader);
    }
    if (depthTestMain)
    {
        glAttachShader(program, depthTestMain);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        ReportMisuse(std::string("vertex and pixel shader do not link: ") + log);
        glDeleteProgram(program);
        program = 0;
    }
    myPrograms.emplace(key, program);
    return program;
}

void DeviceCore::ForgetShader(uint64_t aShaderId)
{
    for (auto it = myPrograms.begin(); it != myPrograms.end();)
    {
        if (std::get<0>(it->first) == aShaderId || std::get<1>(it->first) == aShaderId)
        {
            if (it->second && CanCallGl())
            {
                glDeleteProgram(it->second);
            }
            it = myPrograms.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

GLuint CompileGlShader(GLenum aStage, const std::string& aSource, const char* aWhat)
{
    GLuint shader = glCreateShader(aStage);
    const GLchar* text = aSource.c_str();
    const GLint length = static_cast<GLint>(aSource.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        ReportMisuse(std::string(aWhat) + " does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace D3D11Impl
