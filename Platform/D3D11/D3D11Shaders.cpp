// Vertex and pixel shaders from ".cso" bytecode, and the reflection of vertex inputs.
#include "D3D11/D3D11Shaders.h"

#include "D3D11/ShaderBytecode.h"

namespace D3D11Impl
{
namespace
{
// Compiles shader bytecode, which here is GLSL text, into GL shader objects, with one template for
// both stages. Creating a vertex shader also records its inputs in the core under the full source
// text, where GetVertexInputs finds them or has them made on demand. Pixel shaders keep their
// source instead, so that GetDepthTestingName can build a second variant when first asked.
template <class Interface> constexpr bool IS_VERTEX = std::is_same_v<Interface, ID3D11VertexShader>;

// GL passes integer inputs through separate attribute calls, so the two kinds must be told apart.
bool IsIntegerType(GLenum aType)
{
    switch (aType)
    {
    case GL_INT:
    case GL_INT_VEC2:
    case GL_INT_VEC3:
    case GL_INT_VEC4:
    case GL_UNSIGNED_INT:
    case GL_UNSIGNED_INT_VEC2:
    case GL_UNSIGNED_INT_VEC3:
    case GL_UNSIGNED_INT_VEC4:
        return true;
    default:
        return false;
    }
}

// Links the vertex shader alone to list its active inputs.
std::vector<VertexInput> ReflectInputs(GLuint aShader)
{
    std::vector<VertexInput> inputs;
    // Active attributes belong to a linked program and not to a shader, hence this temporary one.
    GLuint program = glCreateProgram();
    glAttachShader(program, aShader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    // A failed link skips the loop and gives an empty list, not an error.
    for (GLint i = 0; linked && i < count; ++i)
    {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        VertexInput input;
        input.myName = name;
        // The index of an active attribute need not equal its location, so the location is looked
        // up by name.
        input.myLocation = glGetAttribLocation(program, name);
        input.myIsInteger = IsIntegerType(type);
        if (input.myLocation >= 0) // built-ins such as gl_VertexID have no location
        {
            inputs.push_back(input);
        }
    }
    // Deleting the program detaches the shader, which stays valid for Create.
    glDeleteProgram(program);
    return inputs;
}
} // namespace

template <class Interface>
HRESULT D3D11Shader<Interface>::Create(const CorePtr& aCore, const void* aBytecode, SIZE_T aLength, Interface** aShader)
{
    if (aShader)
    {
        *aShader = nullptr;
    }
    const char* what = IS_VERTEX<Interface> ? "CreateVertexShader" : "CreatePixelShader";
    const ShaderStage expected = IS_VERTEX<Interface> ? ShaderStage::Vertex : ShaderStage::Fragment;
    const ShaderStage stage = ParseShaderStage(aBytecode, aLength);
    if (stage != expected)
    {
        ReportMisuse(std::string(what) + (stage == ShaderStage::None ? ": not shader bytecode of this platform"
                                                                     : ": bytecode of the other stage"));
        return E_INVALIDARG;
    }
    if (!aCore->BeginGl(what))
    {
        return E_FAIL;
    }
    const std::string source(static_cast<const char*>(aBytecode), aLength);
    const GLuint name = CompileGlShader(IS_VERTEX<Interface> ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, source, what);
    if (!name)
    {
        return E_INVALIDARG;
    }
    if constexpr (IS_VERTEX<Interface>)
    {
        // Must happen before the null check below: GetVertexInputs passes no output pointer and
        // then expects this entry.
        aCore->myVertexInputs[source] = ReflectInputs(name);
    }
    if (!aShader)
    {
        // No object will own the compiled shader, so it is deleted here.
        glDeleteShader(name);
        return S_FALSE;
    }
    auto* shader = new D3D11Shader(aCore, name);
    if constexpr (!IS_VERTEX<Interface>)
    {
        shader->mySource = source;
    }
    *aShader = shader;
    return S_OK;
}

// Returns the variant's GL name, or 0 for vertex shaders, unsuitable sources and failed compiles.
template <class Interface> GLuint D3D11Shader<Interface>::GetDepthTestingName()
{
    if (myHasTriedDepthTesting || IS_VERTEX<Interface>)
    {
        return myDepthTestingName;
    }
    // Set before the attempt, so a failure is remembered and not retried on later calls.
    myHasTriedDepthTesting = true;
    // The comparison made after the shader ran must see the depth GL would test: a shader that sets its own
    // depth, or needs the test before it runs, keeps GL's test.
    const size_t version = mySource.find("#version");
    if (version == std::string::npos || mySource.find("gl_FragDepth") != std::string::npos ||
        mySource.find("early_fragment_tests") != std::string::npos ||
        mySource.find("vesk_user_main") != std::string::npos || !this->myCore->BeginGl("Draw"))
    {
        return 0;
    }
    const size_t lineEnd = mySource.find('\n', version);
    if (lineEnd == std::string::npos)
    {
        return 0;
    }
    std::string source = mySource;
    // GLSL wants #version ahead of other code, so the define goes on the line after it. The
    // shader's own main then compiles as vesk_user_main, which is why a source already using that
    // name was turned down above.
    source.insert(lineEnd + 1, "#define main vesk_user_main\n");
    myDepthTestingName = CompileGlShader(GL_FRAGMENT_SHADER, source, "the depth-testing pixel shader");
    return myDepthTestingName;
}

template <class Interface>
D3D11Shader<Interface>::D3D11Shader(CorePtr aCore, GLuint aName)
    : ComObject<DeviceChild<Interface>, Interface, ID3D11DeviceChild, IUnknown>(std::move(aCore)), myName(aName)
{
    myId = this->myCore->NextId();
}

template <class Interface> D3D11Shader<Interface>::~D3D11Shader()
{
    // Runs even when GL can no longer be called, as it only needs the id.
    this->myCore->ForgetShader(myId);
    if (this->myCore->CanCallGl())
    {
        if (myName)
        {
            glDeleteShader(myName);
        }
        if (myDepthTestingName)
        {
            glDeleteShader(myDepthTestingName);
        }
    }
}

// The template bodies live in this source file, so both versions are instantiated here for other
// files to link against.
template class D3D11Shader<ID3D11VertexShader>;
template class D3D11Shader<ID3D11PixelShader>;

// Returns false for empty bytecode or a failed compile and then leaves aInputs untouched.
bool GetVertexInputs(const CorePtr& aCore, const void* aBytecode, SIZE_T aLength, std::vector<VertexInput>& aInputs)
{
    if (!aBytecode || aLength == 0)
    {
        return false;
    }
    const std::string source(static_cast<const char*>(aBytecode), aLength);
    auto found = aCore->myVertexInputs.find(source);
    if (found == aCore->myVertexInputs.end())
    {
        // With a null output Create returns S_FALSE on success, which FAILED does not count as an
        // error.
        if (FAILED(D3D11VertexShader::Create(aCore, aBytecode, aLength, nullptr)))
        {
            return false;
        }
        // Create has added the entry by now, so the search is repeated to replace the end
        // iterator.
        found = aCore->myVertexInputs.find(source);
    }
    aInputs = found->second;
    return true;
}
} // namespace D3D11Impl
