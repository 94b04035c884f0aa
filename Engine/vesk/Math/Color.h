// An RGBA colour of four floats, authored in sRGB (alpha linear), converted to linear before it reaches the GPU.
#pragma once

#include <cmath>
#include <type_traits>

namespace Orv
{
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float aR, float aG, float aB, float aA = 1.0f) : r(aR), g(aG), b(aB), a(aA) {}

    // sRGB to linear for r, g and b; alpha is copied. Every sprite instance converts its colour each frame, and a
    // frame holds few distinct colours, so each thread keeps the channels it converted lately (Color.cpp): the
    // same bits as ChannelToLinear, without the power function's cost.
    Color ToLinear() const;

    static float ChannelToLinear(float aValue)
    {
        return aValue >= 0.04045f ? std::pow((aValue + 0.055f) / 1.055f, 2.4f) : aValue / 12.92f;
    }

    constexpr Color& operator+=(const Color& aOther)
    {
        r += aOther.r;
        g += aOther.g;
        b += aOther.b;
        a += aOther.a;
        return *this;
    }
    constexpr Color& operator-=(const Color& aOther)
    {
        r -= aOther.r;
        g -= aOther.g;
        b -= aOther.b;
        a -= aOther.a;
        return *this;
    }
    // Component-wise, as a tint.
    constexpr Color& operator*=(const Color& aOther)
    {
        r *= aOther.r;
        g *= aOther.g;
        b *= aOther.b;
        a *= aOther.a;
        return *this;
    }
    constexpr Color& operator*=(float aScalar)
    {
        r *= aScalar;
        g *= aScalar;
        b *= aScalar;
        a *= aScalar;
        return *this;
    }

    friend constexpr Color operator+(Color aLeft, const Color& aRight) { return aLeft += aRight; }
    friend constexpr Color operator-(Color aLeft, const Color& aRight) { return aLeft -= aRight; }
    friend constexpr Color operator*(Color aLeft, const Color& aRight) { return aLeft *= aRight; }
    friend constexpr Color operator*(Color aLeft, float aScalar) { return aLeft *= aScalar; }
    friend constexpr Color operator*(float aScalar, Color aRight) { return aRight *= aScalar; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

static_assert(sizeof(Color) == 16 && std::is_trivially_copyable_v<Color>);
} // namespace Orv
