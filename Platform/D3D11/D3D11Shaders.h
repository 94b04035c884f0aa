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

private:
    D3D11Shader(CorePtr aCore, GLuint aName);
    ~D3D11Shader() override;

    GLuint myName = 0;
    uint64_t myId = 0;
};

using D3D11VertexShader = D3D11Shader<ID3D11VertexShader>;
using D3D11PixelShader = D3D11Shader<ID3D11PixelShader>;

// The active inputs of vertex shader bytecode (compiling it when the core has not seen it); false when it does
// not compile.
bool GetVertexInputs(const CorePtr& aCore, const void* aBytecode, SIZE_T aLength, std::vector<VertexInput>& aInputs);
} // namespace D3D11Impl
