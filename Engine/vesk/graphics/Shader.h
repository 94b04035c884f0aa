// A compiled vertex and pixel shader pair with its input layout: the base of the sprite, model, line and
// custom-shape shaders. Preparation binds the pair and brings the GPU state in line right before a draw.
#pragma once

#include "vesk/graphics/DX11.h"

#include <functional>
#include <string>

namespace Orv
{
class Shader
{
public:
    // Creates the input layout from the vertex bytecode and returns it (null on failure).
    using InputLayoutCallback = std::function<ID3D11InputLayout*(const std::string& aBytecode)>;

    Shader() = default;
    virtual ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The base has nothing to load.
    virtual bool Init() { return false; }
    // A layout of the derived shader's own; false selects the default layout.
    virtual bool CreateInputLayout(const std::string& aBytecode) { return false; }

    bool CreateShaders(const char* aVertexShaderName, const char* aPixelShaderName,
                       const InputLayoutCallback& aLayoutCallback = nullptr);
    // False, binding nothing, unless the shaders are loaded.
    bool PrepareRender();

    bool IsLoaded() const { return myIsLoaded; }
    ID3D11InputLayout* GetInputLayout() const { return myInputLayout; }

protected:
    void ReleaseInputLayout();

    DX11::VertexShaderRecord* myVertexShader = nullptr;
    ID3D11PixelShader** myPixelShader = nullptr;
    ID3D11InputLayout* myInputLayout = nullptr;
    bool myIsLoaded = false;
    std::string myVertexShaderName;
    std::string myPixelShaderName;
};

// The graphics state stack of the running engine, or null before it exists.
class GraphicsStateStack;
GraphicsStateStack* FindGraphicsStateStack();
} // namespace Orv
