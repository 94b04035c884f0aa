// Rasterizer states: description checks and the GL fill, culling, depth bias and clipping settings.
#include "D3D11/D3D11StateObjects.h"

namespace D3D11Impl
{
// Checks, normalizes and applies rasterizer descriptions, turning Direct3D fields into global GL
// state. ValidateStateDesc rejects unknown fill and cull values, a zeroed description included,
// since both enums start above zero. ApplyRasterizerState writes the on and the off case of its
// switches, so a setting from the previously applied state does not stay enabled.
bool ValidateStateDesc(const D3D11_RASTERIZER_DESC& aDesc)
{
    if ((aDesc.FillMode != D3D11_FILL_SOLID && aDesc.FillMode != D3D11_FILL_WIREFRAME) ||
        aDesc.CullMode < D3D11_CULL_NONE || aDesc.CullMode > D3D11_CULL_BACK)
    {
        ReportMisuse("CreateRasterizerState: invalid fill or cull mode");
        return false;
    }
    return true;
}

D3D11_RASTERIZER_DESC NormalizeStateDesc(const D3D11_RASTERIZER_DESC& aDesc)
{
    D3D11_RASTERIZER_DESC desc = aDesc;
    // Any nonzero BOOL becomes TRUE, so 5 and 1 end up as the same value and descriptions that
    // mean the same also compare equal.
    desc.FrontCounterClockwise = aDesc.FrontCounterClockwise ? TRUE : FALSE;
    desc.DepthClipEnable = aDesc.DepthClipEnable ? TRUE : FALSE;
    desc.ScissorEnable = aDesc.ScissorEnable ? TRUE : FALSE;
    desc.MultisampleEnable = aDesc.MultisampleEnable ? TRUE : FALSE;
    desc.AntialiasedLineEnable = aDesc.AntialiasedLineEnable ? TRUE : FALSE;
    return desc;
}

D3D11_RASTERIZER_DESC DefaultRasterizerDesc()
{
    return {D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, FALSE};
}

void ApplyRasterizerState(const D3D11_RASTERIZER_DESC& aDesc)
{
    glPolygonMode(GL_FRONT_AND_BACK, aDesc.FillMode == D3D11_FILL_WIREFRAME ? GL_LINE : GL_FILL);
    if (aDesc.CullMode == D3D11_CULL_NONE)
    {
        glDisable(GL_CULL_FACE);
    }
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(aDesc.CullMode == D3D11_CULL_FRONT ? GL_FRONT : GL_BACK);
    }
    // With the upper-left clip origin GL judges winding as seen on screen with y down, as Direct3D does.
    glFrontFace(aDesc.FrontCounterClockwise ? GL_CCW : GL_CW);
    if (aDesc.DepthBias != 0 || aDesc.SlopeScaledDepthBias != 0.0f)
    {
        // GL switches the offset per polygon mode: wireframe needs the LINE switch, solid the FILL
        // one.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glPolygonOffset(aDesc.SlopeScaledDepthBias, static_cast<float>(aDesc.DepthBias));
    }
    else
    {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    // The sense is inverted: GL clips at the near and far planes unless depth clamping is on.
    if (aDesc.DepthClipEnable)
    {
        glDisable(GL_DEPTH_CLAMP);
    }
    else
    {
        glEnable(GL_DEPTH_CLAMP);
    }
    if (aDesc.ScissorEnable)
    {
        glEnable(GL_SCISSOR_TEST);
    }
    else
    {
        glDisable(GL_SCISSOR_TEST);
    }
}
} // namespace D3D11Impl
