// What blend descriptions leave of the target at source alpha 0 and 1, worked out by hand per description.
#include "vesk/graphics/BlendOutcome.h"

#include <gtest/gtest.h>

namespace
{
// Turns short blend descriptions into D3D11_BLEND_DESC values and holds
// Orv::KeepsTargetAtZeroAlpha and Orv::ReplacesTargetAtFullAlpha to the expected answers in a
// table. Desc fills render target 0 and zeroes the rest, so alpha to coverage stays off until a
// caller turns it on. Colour and alpha have separate equations, and both must hold for a true
// answer.
D3D11_BLEND_DESC Desc(BOOL aEnable, D3D11_BLEND aSource, D3D11_BLEND aDestination, D3D11_BLEND_OP aOp,
                      D3D11_BLEND aSourceAlpha, D3D11_BLEND aDestinationAlpha, D3D11_BLEND_OP aAlphaOp,
                      UINT8 aMask = D3D11_COLOR_WRITE_ENABLE_ALL)
{
    D3D11_BLEND_DESC desc = {};
    // The values are given by position, so they must follow the member order of
    // D3D11_RENDER_TARGET_BLEND_DESC; two swapped factors would still compile.
    desc.RenderTarget[0] = {aEnable, aSource, aDestination, aOp, aSourceAlpha, aDestinationAlpha, aAlphaOp, aMask};
    return desc;
}

TEST(BlendOutcome, ZeroAlphaKeepsTheTargetAndFullAlphaReplacesIt)
{
    constexpr auto ZERO = D3D11_BLEND_ZERO;
    constexpr auto ONE = D3D11_BLEND_ONE;
    constexpr auto SA = D3D11_BLEND_SRC_ALPHA;
    constexpr auto ISA = D3D11_BLEND_INV_SRC_ALPHA;
    constexpr auto DA = D3D11_BLEND_DEST_ALPHA;
    constexpr auto ADD = D3D11_BLEND_OP_ADD;
    constexpr auto SUB = D3D11_BLEND_OP_SUBTRACT;
    constexpr auto REV = D3D11_BLEND_OP_REV_SUBTRACT;
    constexpr auto MAX = D3D11_BLEND_OP_MAX;
    constexpr auto MIN = D3D11_BLEND_OP_MIN;
    const struct
    {
        const char* myName;
        D3D11_BLEND_DESC myDesc;
        // Alpha blend at a = 0 gives s x 0 + d x 1 = d and alpha max(0, a_d) = a_d, so the target
        // is kept. Premultiplied gives s + d there, and s need not be black.
        bool myKeepsAtZero;
        // At a = 1 alpha blend gives s x 1 + d x 0 = s and alpha max(1, a_d) = 1. Additive gives s
        // + d and alpha MIN leaves a_d, so neither replaces the target.
        bool myReplacesAtOne;
    } cases[] = {
        // The engine's three states.
        {"opaque (blending off)", Desc(FALSE, ZERO, ZERO, ADD, ZERO, ZERO, ADD), false, true},
        {"alpha blend", Desc(TRUE, SA, ISA, ADD, ONE, ONE, MAX), true, true},
        {"additive", Desc(TRUE, SA, ONE, ADD, ONE, ONE, MAX), true, false},
        // Colour: c = s x 0 + d x 1 needs a source factor that vanishes and a target factor of 1.
        {"premultiplied: s x 1 + d x (1 - a)", Desc(TRUE, ONE, ISA, ADD, ONE, ISA, ADD), false, true},
        {"zero source, one target", Desc(TRUE, ZERO, ONE, ADD, ZERO, ONE, ADD), true, false},
        {"target factor the target's alpha", Desc(TRUE, SA, DA, ADD, ONE, ONE, MAX), false, false},
        {"d x 1 - s x 0", Desc(TRUE, SA, ISA, REV, ONE, ONE, MAX), true, false},
        {"s x 0 - d x 1", Desc(TRUE, SA, ISA, SUB, ONE, ONE, MAX), false, false},
        {"max of the colours", Desc(TRUE, SA, ISA, MAX, ONE, ONE, MAX), false, false},
        // Alpha: a = 0 x f + a_d x g.
        {"alpha ADD with target factor 1 - a", Desc(TRUE, SA, ISA, ADD, SA, ISA, ADD), true, true},
        {"alpha ADD with target factor 0", Desc(TRUE, SA, ISA, ADD, ONE, ZERO, ADD), false, true},
        {"alpha MIN gives 0", Desc(TRUE, SA, ISA, ADD, ONE, ONE, MIN), false, false},
        {"alpha 0 - a_d", Desc(TRUE, SA, ISA, ADD, ONE, ONE, SUB), false, false},
        // Full alpha must write every channel.
        {"alpha blend writing colour only", Desc(TRUE, SA, ISA, ADD, ONE, ONE, MAX, 7), true, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Orv::KeepsTargetAtZeroAlpha(c.myDesc), c.myKeepsAtZero) << c.myName;
        EXPECT_EQ(Orv::ReplacesTargetAtFullAlpha(c.myDesc), c.myReplacesAtOne) << c.myName;
    }
    // The same description as the table's alpha blend, which does replace the target, so the
    // coverage flag alone must turn the answer to false.
    D3D11_BLEND_DESC coverage = Desc(TRUE, SA, ISA, ADD, ONE, ONE, MAX);
    coverage.AlphaToCoverageEnable = TRUE;
    EXPECT_FALSE(Orv::ReplacesTargetAtFullAlpha(coverage)) << "alpha to coverage";
}
} // namespace
