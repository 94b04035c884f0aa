// Depth-stencil states: description checks and the GL depth and stencil tests.
#include "D3D11/D3D11StateObjects.h"

namespace D3D11Impl
{
namespace
{
// Checks Direct3D depth-stencil descriptions and sets the GL depth and stencil tests from them.
// The range checks matter to the later steps: ToGlComparison computes its result by offset and
// trusts its input, while stencil operations go through a switch. ApplyDepthStencilState also
// takes two values that are not part of the description, the stencil reference and whether the
// bound depth view is read-only.
bool IsComparison(D3D11_COMPARISON_FUNC aFunc)
{
    return aFunc >= D3D11_COMPARISON_NEVER && aFunc <= D3D11_COMPARISON_ALWAYS;
}

bool IsStencilOp(D3D11_STENCIL_OP aOp)
{
    return aOp >= D3D11_STENCIL_OP_KEEP && aOp <= D3D11_STENCIL_OP_DECR;
}

bool IsFaceValid(const D3D11_DEPTH_STENCILOP_DESC& aFace)
{
    return IsStencilOp(aFace.StencilFailOp) && IsStencilOp(aFace.StencilDepthFailOp) &&
           IsStencilOp(aFace.StencilPassOp) && IsComparison(aFace.StencilFunc);
}

GLenum ToGl(D3D11_STENCIL_OP aOp)
{
    switch (aOp)
    {
    case D3D11_STENCIL_OP_KEEP:
        return GL_KEEP;
    case D3D11_STENCIL_OP_ZERO:
        return GL_ZERO;
    case D3D11_STENCIL_OP_REPLACE:
        return GL_REPLACE;
    // The saturating operations map to plain GL_INCR and GL_DECR, which clamp, and the plain
    // Direct3D ones to the WRAP variants. At 255 in an 8-bit buffer, INCR_SAT stays at 255 and
    // INCR goes to 0.
    case D3D11_STENCIL_OP_INCR_SAT:
        return GL_INCR;
    case D3D11_STENCIL_OP_DECR_SAT:
        return GL_DECR;
    case D3D11_STENCIL_OP_INVERT:
        return GL_INVERT;
    case D3D11_STENCIL_OP_INCR:
        return GL_INCR_WRAP;
    case D3D11_STENCIL_OP_DECR:
        return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

void ApplyFace(GLenum aFace, const D3D11_DEPTH_STENCILOP_DESC& aDesc, UINT aRef, UINT8 aReadMask)
{
    // Both faces get the same reference and read mask; only the function and operations differ per
    // face.
    glStencilFuncSeparate(aFace, ToGlComparison(aDesc.StencilFunc), static_cast<GLint>(aRef), aReadMask);
    glStencilOpSeparate(aFace, ToGl(aDesc.StencilFailOp), ToGl(aDesc.StencilDepthFailOp), ToGl(aDesc.StencilPassOp));
}
} // namespace

// Needs a value IsComparison accepts. For example, D3D11_COMPARISON_LESS_EQUAL is 4, three past
// NEVER, and GL_NEVER + 3 is GL_LEQUAL.
GLenum ToGlComparison(D3D11_COMPARISON_FUNC aFunc)
{
    // GL_NEVER .. GL_ALWAYS run in the same order as D3D11_COMPARISON_NEVER .. ALWAYS.
    return GL_NEVER + (static_cast<GLenum>(aFunc) - D3D11_COMPARISON_NEVER);
}

bool ValidateStateDesc(const D3D11_DEPTH_STENCIL_DESC& aDesc)
{
    // Unlike the stencil fields, these are checked even when DepthEnable is off.
    if (aDesc.DepthWriteMask > D3D11_DEPTH_WRITE_MASK_ALL || !IsComparison(aDesc.DepthFunc))
    {
        ReportMisuse("CreateDepthStencilState: invalid depth write mask or function");
        return false;
    }
    // Stencil fields only count while the stencil test is on.
    if (aDesc.StencilEnable && (!IsFaceValid(aDesc.FrontFace) || !IsFaceValid(aDesc.BackFace)))
    {
        ReportMisuse("CreateDepthStencilState: invalid stencil operation or function");
        return false;
    }
    return true;
}

D3D11_DEPTH_STENCIL_DESC NormalizeStateDesc(const D3D11_DEPTH_STENCIL_DESC& aDesc)
{
    D3D11_DEPTH_STENCIL_DESC desc;
    // Clears the two padding bytes after the one-byte stencil masks too, which no assignment below
    // touches.
    std::memset(&desc, 0, sizeof(desc));
    desc.DepthEnable = aDesc.DepthEnable ? TRUE : FALSE;
    desc.DepthWriteMask = aDesc.DepthWriteMask;
    desc.DepthFunc = aDesc.DepthFunc;
    desc.StencilEnable = aDesc.StencilEnable ? TRUE : FALSE;
    desc.StencilReadMask = aDesc.StencilReadMask;
    desc.StencilWriteMask = aDesc.StencilWriteMask;
    desc.FrontFace = aDesc.FrontFace;
    desc.BackFace = aDesc.BackFace;
    return desc;
}

D3D11_DEPTH_STENCIL_DESC DefaultDepthStencilDesc()
{
    D3D11_DEPTH_STENCIL_DESC desc;
    // StencilEnable is not assigned below, so it stays FALSE from here.
    std::memset(&desc, 0, sizeof(desc));
    desc.DepthEnable = TRUE;
    desc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    desc.DepthFunc = D3D11_COMPARISON_LESS;
    desc.StencilReadMask = D3D11_DEFAULT_STENCIL_READ_MASK;
    desc.StencilWriteMask = D3D11_DEFAULT_STENCIL_WRITE_MASK;
    desc.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
    desc.BackFace = desc.FrontFace;
    return desc;
}

void ApplyDepthStencilState(const D3D11_DEPTH_STENCIL_DESC& aDesc, UINT aStencilRef, bool aReadOnlyDepth)
{
    // With the test off GL writes no depth either, as Direct3D.
    if (aDesc.DepthEnable)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(ToGlComparison(aDesc.DepthFunc));
    }
    else
    {
        glDisable(GL_DEPTH_TEST);
    }
    // A read-only view overrides the state: the depth test still runs, but nothing is written,
    // even with D3D11_DEPTH_WRITE_MASK_ALL.
    glDepthMask(aDesc.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL && !aReadOnlyDepth ? GL_TRUE : GL_FALSE);
    if (aDesc.StencilEnable)
    {
        glEnable(GL_STENCIL_TEST);
        ApplyFace(GL_FRONT, aDesc.FrontFace, aStencilRef, aDesc.StencilReadMask);
        ApplyFace(GL_BACK, aDesc.BackFace, aStencilRef, aDesc.StencilReadMask);
        // Sets the write mask of both faces at once.
        glStencilMask(aDesc.StencilWriteMask);
    }
    else
    {
        // Functions, operations and the stencil write mask stay as last set; draws ignore them
        // while the test is off.
        glDisable(GL_STENCIL_TEST);
    }
}
} // namespace D3D11Impl
