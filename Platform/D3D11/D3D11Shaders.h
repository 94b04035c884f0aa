// Platform-internal: ID3D11VertexShader and ID3D11PixelShader, each one compiled GL shader object. The context
// links a vertex and a pixel shader into a program when they are first drawn together.
#pragma once

#include "D3D11/ComObject.h"
#include "D3D11/D3D11DeviceCore.h"

namespace D3D11Impl
{
template <class Interface>
class D3D11Shader final : public ComObject<DeviceChild<Interface>, Interface, ID3D11DeviceChild, IUnknown>
{
public:
    // Vertex shaders also record their inputs in the core, for CreateInputLayout.
    static HRESULT Create(const CorePtr& aCore, const void* aBytecode, SIZE_T aLength, Interface** aShader);

    GLuint GetName() const { return myName; }
    uint64_t GetId() const { return myId; }

    // Pixel shaders: the shader compiled again with its main renamed vesk_user_main, for a program whose own
    // main calls it and then makes the depth comparison (DeviceCore::GetProgram); 0 when that cannot stand in
    // for GL's depth test (the shader writes gl_FragDepth or asks for early fragment tests).
    GLuint GetDepthTestingName();

private:
    D3D11Shader(CorePtr aCore, GLuint aName);
    ~D3D11Shader() override;

    GLuint myName = 0;
    uint64_t myId = 0;
    std::string mySource;
    GLuint myDepthTestingName = 0;
    bool myHasTriedDepthTesting = false;
};

using D3D11VertexShader = D3D11Shader<ID3D11VertexShader>;
using D3D11PixelShader = D3D11Shader<ID3D11PixelShader>;

// The active inputs of vertex shader bytecode (compiling it when the core has not seen it); false when it does
// not compile.
bool GetVertexInputs(const CorePtr& aCore, const void* aBytecode, SIZE_T aLength, std::vector<VertexInput>& aInputs);
} // namespace D3D11Impl
