// Math constants and the scalar helpers the engine and the game share.
#pragma once

#include <algorithm>

namespace Orv::FMath
{
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float TwoPi = 2.0f * Pi;
inline constexpr float HalfPi = 0.5f * Pi;
// Degree and radian factors in single precision, as every angle conversion of the engine uses them.
inline constexpr float DegToRad = 0.017453292f;
inline constexpr float RadToDeg = 57.295776f;
// The smallest near plane a camera accepts.
inline constexpr float KindaSmallNumber = 1e-4f;
inline constexpr float SmallNumber = 1e-8f;

// a + t (b - a), with t unclamped.
template <typename T, typename U> constexpr T Lerp(const T& aFrom, const T& aTo, U aT)
{
    return aFrom + (aTo - aFrom) * aT;
}

template <typename T> constexpr T Clamp(const T& aValue, const T& aMin, const T& aMax)
{
    return std::min(std::max(aValue, aMin), aMax);
}
} // namespace Orv::FMath
