// The outcome of a blend description at source alpha 0 and 1; see BlendOutcome.h.
#include "vesk/graphics/BlendOutcome.h"

namespace Orv
{
namespace
{
// The factor's value for a source alpha of aSourceAlpha, when it depends on nothing else; -1 when it does (the
// target's values or the blend factor).
float FactorAt(D3D11_BLEND aBlend, float aSourceAlpha)
{
    switch (aBlend)
    {
    case D3D11_BLEND_ZERO:
        return 0.f;
    case D3D11_BLEND_ONE:
        return 1.f;
    case D3D11_BLEND_SRC_ALPHA:
        return aSourceAlpha;
    case D3D11_BLEND_INV_SRC_ALPHA:
        return 1.f - aSourceAlpha;
    default:
        return -1.f;
    }
}

// result = source x source factor (op) target x target factor, with the source term 0 at source alpha 0 for the
// colour (its factor is 0) and for the alpha (the source alpha itself is 0).
bool KeepsChannel(D3D11_BLEND_OP aOp, float aTargetFactor)
{
    switch (aOp)
    {
    case D3D11_BLEND_OP_ADD:
    case D3D11_BLEND_OP_REV_SUBTRACT:
        return aTargetFactor == 1.f;
    case D3D11_BLEND_OP_MAX:
        return true; // max(0, target) for a target in 0..1; Direct3D ignores the factors of MIN and MAX
    default:
        return false;
    }
}
} // namespace

bool KeepsTargetAtZeroAlpha(const D3D11_BLEND_DESC& aDesc)
{
    const D3D11_RENDER_TARGET_BLEND_DESC& target = aDesc.RenderTarget[0];
    if (!target.BlendEnable)
    {
        return false;
    }
    const bool colorSourceVanishes = target.SrcBlend == D3D11_BLEND_SRC_ALPHA || target.SrcBlend == D3D11_BLEND_ZERO;
    const bool colorKept = colorSourceVanishes && target.BlendOp != D3D11_BLEND_OP_MAX &&
                           target.BlendOp != D3D11_BLEND_OP_MIN &&
                           (target.DestBlend == D3D11_BLEND_INV_SRC_ALPHA || target.DestBlend == D3D11_BLEND_ONE) &&
                           KeepsChannel(target.BlendOp, FactorAt(target.DestBlend, 0.f));
    // The alpha's source term is the source alpha (0) times any factor the alpha may use, so only the target's
    // factor and the operation count.
    return colorKept && KeepsChannel(target.BlendOpAlpha, FactorAt(target.DestBlendAlpha, 0.f));
}

bool ReplacesTargetAtFullAlpha(const D3D11_BLEND_DESC& aDesc)
{
    const D3D11_RENDER_TARGET_BLEND_DESC& target = aDesc.RenderTarget[0];
    if (target.RenderTargetWriteMask != D3D11_COLOR_WRITE_ENABLE_ALL || aDesc.AlphaToCoverageEnable)
    {
        return false;
    }
    if (!target.BlendEnable)
    {
        return true;
    }
    const bool colorReplaced = target.BlendOp == D3D11_BLEND_OP_ADD && FactorAt(target.SrcBlend, 1.f) == 1.f &&
                               FactorAt(target.DestBlend, 1.f) == 0.f;
    // MAX gives max(1, target) = 1 for a target in 0..1.
    const bool alphaReplaced =
        target.BlendOpAlpha == D3D11_BLEND_OP_MAX ||
        (target.BlendOpAlpha == D3D11_BLEND_OP_ADD && FactorAt(target.SrcBlendAlpha, 1.f) == 1.f &&
         FactorAt(target.DestBlendAlpha, 1.f) == 0.f);
    return colorReplaced && alphaReplaced;
}
} // namespace Orv
