// Blend states: description checks and the GL blend equations.
#include "D3D11/D3D11StateObjects.h"

namespace D3D11Impl
{
namespace
{
// Turns Direct3D blend descriptions into GL blend state in three steps that lean on each other.
// ValidateStateDesc refuses the values the ToGl switches have no case for, NormalizeStateDesc
// spreads target 0 over all eight slots when blending is not independent, and ApplyBlendState then
// sets the eight slots without looking at IndependentBlendEnable. A non-independent description
// that skipped the middle step would set slots 1 to 7 from fields nobody checked. No state is kept
// here between calls.
bool IsBlendFactor(D3D11_BLEND aBlend, bool aForAlpha)
{
    // Accepts 1 to 15 without 12 and 13, which name no factor. The dual-source factors start at 16
    // (D3D11_BLEND_SRC1_COLOR), so they fail here, in line with ToGl, which has no case for them.
    if (aBlend < D3D11_BLEND_ZERO || aBlend > D3D11_BLEND_INV_BLEND_FACTOR || aBlend == 12 || aBlend == 13)
    {
        return false;
    }
    // Direct3D refuses colour factors for the alpha channel.
    const bool isColor = aBlend == D3D11_BLEND_SRC_COLOR || aBlend == D3D11_BLEND_INV_SRC_COLOR ||
                         aBlend == D3D11_BLEND_DEST_COLOR || aBlend == D3D11_BLEND_INV_DEST_COLOR;
    return !(aForAlpha && isColor);
}

bool IsBlendOp(D3D11_BLEND_OP aOp)
{
    return aOp >= D3D11_BLEND_OP_ADD && aOp <= D3D11_BLEND_OP_MAX;
}

GLenum ToGl(D3D11_BLEND aBlend)
{
    switch (aBlend)
    {
    case D3D11_BLEND_ZERO:
        return GL_ZERO;
    case D3D11_BLEND_ONE:
        return GL_ONE;
    case D3D11_BLEND_SRC_COLOR:
        return GL_SRC_COLOR;
    case D3D11_BLEND_INV_SRC_COLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3D11_BLEND_SRC_ALPHA:
        return GL_SRC_ALPHA;
    case D3D11_BLEND_INV_SRC_ALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3D11_BLEND_DEST_ALPHA:
        return GL_DST_ALPHA;
    case D3D11_BLEND_INV_DEST_ALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3D11_BLEND_DEST_COLOR:
        return GL_DST_COLOR;
    case D3D11_BLEND_INV_DEST_COLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3D11_BLEND_SRC_ALPHA_SAT:
        return GL_SRC_ALPHA_SATURATE;
    // This serves the alpha slot as well: there GL takes the alpha component of the glBlendColor
    // value.
    case D3D11_BLEND_BLEND_FACTOR:
        return GL_CONSTANT_COLOR;
    case D3D11_BLEND_INV_BLEND_FACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    // Only values IsBlendFactor refuses get here. A target with blending off may hold one, but
    // ApplyBlendState does not translate its factors.
    return GL_ONE;
}

GLenum ToGl(D3D11_BLEND_OP aOp)
{
    switch (aOp)
    {
    case D3D11_BLEND_OP_ADD:
        return GL_FUNC_ADD;
    case D3D11_BLEND_OP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3D11_BLEND_OP_REV_SUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3D11_BLEND_OP_MIN:
        return GL_MIN;
    case D3D11_BLEND_OP_MAX:
        return GL_MAX;
    }
    return GL_FUNC_ADD;
}
} // namespace

bool ValidateStateDesc(const D3D11_BLEND_DESC& aDesc)
{
    // Without independent blending, targets 1 to 7 may hold anything: they are not checked, and
    // NormalizeStateDesc overwrites them with target 0.
    const int used = aDesc.IndependentBlendEnable ? 8 : 1;
    for (int i = 0; i < used; ++i)
    {
        const D3D11_RENDER_TARGET_BLEND_DESC& target = aDesc.RenderTarget[i];
        // Checked even with blending off, because ApplyBlendState sets the write mask either way.
        if (target.RenderTargetWriteMask > D3D11_COLOR_WRITE_ENABLE_ALL)
        {
            ReportMisuse("CreateBlendState: write mask above D3D11_COLOR_WRITE_ENABLE_ALL");
            return false;
        }
        // Factors and operations only count while blending is on.
        if (target.BlendEnable &&
            (!IsBlendFactor(target.SrcBlend, false) || !IsBlendFactor(target.DestBlend, false) ||
             !IsBlendFactor(target.SrcBlendAlpha, true) || !IsBlendFactor(target.DestBlendAlpha, true) ||
             !IsBlendOp(target.BlendOp) || !IsBlendOp(target.BlendOpAlpha)))
        {
            ReportMisuse("CreateBlendState: invalid blend factor or operation for render target " + std::to_string(i));
            return false;
        }
    }
    return true;
}

D3D11_BLEND_DESC NormalizeStateDesc(const D3D11_BLEND_DESC& aDesc)
{
    D3D11_BLEND_DESC desc;
    // Also zeroes the padding behind each one-byte write mask, which the field-by-field copy below
    // does not set.
    std::memset(&desc, 0, sizeof(desc));
    desc.AlphaToCoverageEnable = aDesc.AlphaToCoverageEnable ? TRUE : FALSE;
    desc.IndependentBlendEnable = aDesc.IndependentBlendEnable ? TRUE : FALSE;
    for (int i = 0; i < 8; ++i)
    {
        // Factors of a target with blending off are copied as they are, so descriptions that
        // differ only there stay different after normalising.
        const D3D11_RENDER_TARGET_BLEND_DESC& from = aDesc.RenderTarget[desc.IndependentBlendEnable ? i : 0];
        D3D11_RENDER_TARGET_BLEND_DESC& to = desc.RenderTarget[i];
        to.BlendEnable = from.BlendEnable ? TRUE : FALSE;
        to.SrcBlend = from.SrcBlend;
        to.DestBlend = from.DestBlend;
        to.BlendOp = from.BlendOp;
        to.SrcBlendAlpha = from.SrcBlendAlpha;
        to.DestBlendAlpha = from.DestBlendAlpha;
        to.BlendOpAlpha = from.BlendOpAlpha;
        to.RenderTargetWriteMask = from.RenderTargetWriteMask;
    }
    return desc;
}

D3D11_BLEND_DESC DefaultBlendDesc()
{
    D3D11_BLEND_DESC desc;
    std::memset(&desc, 0, sizeof(desc));
    for (D3D11_RENDER_TARGET_BLEND_DESC& target : desc.RenderTarget)
    {
        // Source times one plus destination times zero: the source colour is written unchanged to
        // all four channels.
        target = {FALSE,           D3D11_BLEND_ONE,  D3D11_BLEND_ZERO,   D3D11_BLEND_OP_ADD,
                  D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
    }
    return desc;
}

void ApplyBlendState(const D3D11_BLEND_DESC& aDesc, const FLOAT aFactor[4])
{
    // Normalised descriptions repeat target 0 when blending is not independent.
    for (GLuint i = 0; i < 8; ++i)
    {
        const D3D11_RENDER_TARGET_BLEND_DESC& target = aDesc.RenderTarget[i];
        if (target.BlendEnable)
        {
            glEnablei(GL_BLEND, i);
            glBlendFuncSeparatei(i, ToGl(target.SrcBlend), ToGl(target.DestBlend), ToGl(target.SrcBlendAlpha),
                                 ToGl(target.DestBlendAlpha));
            glBlendEquationSeparatei(i, ToGl(target.BlendOp), ToGl(target.BlendOpAlpha));
        }
        else
        {
            // The factors and equations of this slot keep their earlier values; GL ignores them
            // until blending is enabled again, and that path sets them anew.
            glDisablei(GL_BLEND, i);
        }
        const UINT8 mask = target.RenderTargetWriteMask;
        // Bits 1, 2, 4 and 8 are red, green, blue and alpha, so a mask of 7 writes colour and
        // keeps the stored alpha. GL applies this mask to clears as well as draws.
        glColorMaski(i, (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    }
    if (aDesc.AlphaToCoverageEnable)
    {
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    else
    {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    if (aFactor)
    {
        glBlendColor(aFactor[0], aFactor[1], aFactor[2], aFactor[3]);
    }
    else
    {
        // A null factor means all ones, the Direct3D default, rather than keeping the last colour
        // set.
        glBlendColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
} // namespace D3D11Impl
