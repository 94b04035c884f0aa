// Platform-internal: the ".cso" format of this platform, read by CreateVertexShader and CreatePixelShader.
//
// A ".cso" file is GLSL text, written by the shader build (cmake/OrvShaders.cmake) from one source per shader:
//     // vesk-stage: vertex            (or: fragment)
//     #version 450 core
//     ... the shader ...
// The first line names the stage; the whole text is handed to the GL compiler (the line is a comment to it).
// Shaders follow the conventions in D3D11Interfaces.h: vertex inputs at `layout(location = k)` for input-layout
// element k (named a_<SEMANTIC><index>, e.g. a_TEXCOORD1, so layouts are checked against them by name too),
// uniform blocks `layout(std140, row_major, binding = k)` for vertex-shader slot k and `binding = 14 + k` for
// pixel-shader slot k, samplers `layout(binding = k)` for resource slot k, outputs `layout(location = 0) out
// vec4` for SV_Target. Vertex and pixel shaders link by varying names.
#pragma once

#include <cstddef>
#include <string>

namespace D3D11Impl
{
enum class ShaderStage
{
    None,
    Vertex,
    Fragment
};

// The stage named on the first line, or None when the bytes are not a ".cso" of this platform.
ShaderStage ParseShaderStage(const void* aBytecode, size_t aLength);
} // namespace D3D11Impl
