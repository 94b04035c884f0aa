// The gamepad buttons the input manager tracks, in the order of its pad state.
#pragma once

namespace Orv
{
enum class PadButton
{
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    LB = 4,
    RB = 5,
    DPadUp = 6,
    DPadDown = 7,
    DPadRight = 8,
    DPadLeft = 9,
    Start = 10,
    Back = 11,
    Count = 12
};
} // namespace Orv
