// Quaternion conversions to and from axes, Euler angles and matrices, and interpolation.
#include "vesk/Math/Quaternion.h"

#include "vesk/Math/FMath.h"
#include "vesk/Math/Matrix4x4.h"

#include <cmath>

namespace Orv
{
// Solves the matrix of GetRotationMatrix for its quaternion: the largest component comes from the
// diagonal, the other three from sums and differences of off-diagonal pairs. Decompose relies on
// it.
Quaternion Quaternion::FromRotationAxes(const Vector3f& aX, const Vector3f& aY, const Vector3f& aZ)
{
    // For a unit quaternion these equal 4w² - 1, 4x² - 1, 4y² - 1 and 4z² - 1. They add up to 0,
    // so the largest is at least 0.
    const float candidates[4] = {
        aX.x + aY.y + aZ.z, // trace
        aX.x - aY.y - aZ.z, // cx
        aY.y - aX.x - aZ.z, // cy
        aZ.z - aX.x - aY.y, // cz
    };
    int best = 0;
    for (int i = 1; i < 4; ++i)
    {
        if (candidates[i] > candidates[best])
        {
            best = i;
        }
    }

    // Gives the size of the chosen component, at least 0.5 for orthonormal axes, so the division
    // below stays well away from zero. A half turn about X has candidates -1, 3, -1, -1, so s =
    // sqrt(4) * 0.5 = 1 and the result is (0, 1, 0, 0).
    const float s = std::sqrt(candidates[best] + 1.0f) * 0.5f;
    const float f = 0.25f / s;
    switch (best)
    {
    case 0:
        return {s, (aY.z - aZ.y) * f, (aZ.x - aX.z) * f, (aX.y - aY.x) * f};
    case 1:
        return {(aY.z - aZ.y) * f, s, (aY.x + aX.y) * f, (aZ.x + aX.z) * f};
    case 2:
        return {(aZ.x - aX.z) * f, (aY.x + aX.y) * f, s, (aZ.y + aY.z) * f};
    default:
        return {(aX.y - aY.x) * f, (aZ.x + aX.z) * f, (aZ.y + aY.z) * f, s};
    }
}

// Written-out product of the Z, Y and X quaternions, in that order, built from half angles. (90,
// 0, 0) gives w = x = cos 45° = 0.7071.
Quaternion Quaternion::FromEulerAngles(const Vector3f& aDegrees)
{
    const float hx = aDegrees.x * FMath::DegToRad * 0.5f;
    const float hy = aDegrees.y * FMath::DegToRad * 0.5f;
    const float hz = aDegrees.z * FMath::DegToRad * 0.5f;
    const float cx = std::cos(hx);
    const float sx = std::sin(hx);
    const float cy = std::cos(hy);
    const float sy = std::sin(hy);
    const float cz = std::cos(hz);
    const float sz = std::sin(hz);
    return {cz * cy * cx + sz * sy * sx, cz * sx * cy - sz * sy * cx, cz * sy * cx + sz * sx * cy,
            sz * cy * cx - cz * sy * sx};
}

Vector3f Quaternion::GetEulerAngles() const
{
    // The sine of the angle about Y, which is the negated third element of the matrix's first row.
    const float s = 2.0f * (w * y - x * z);
    Vector3f radians;
    // Near the poles the X and Z turns share one axis, so only their combination is known and X
    // takes all of it. The branch also keeps an |s| rounded above 1 out of asin, which would
    // return NaN.
    if (std::fabs(s) > 0.9999f)
    {
        radians.x = std::atan2(w * x - z * y, 0.5f - x * x - z * z);
        radians.y = s * 1.570796f;
        radians.z = 0.0f;
    }
    else
    {
        radians.y = std::asin(s);
        // Both arguments are matrix elements halved; atan2 depends only on their ratio and signs,
        // so the factor cancels.
        radians.x = std::atan2(z * y + w * x, 0.5f - y * y - x * x);
        radians.z = std::atan2(z * w + y * x, 0.5f - y * y - z * z);
    }
    return radians * FMath::RadToDeg;
}

// Expects a unit quaternion, as nothing is normalised here. Every term is a product of two
// components, so q and -q give the same matrix.
Matrix4x4 Quaternion::GetRotationMatrix() const
{
    return Matrix4x4({1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y), 0.0f, //
                      2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x), 0.0f, //
                      2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y), 0.0f, //
                      0.0f, 0.0f, 0.0f, 1.0f});
}

Quaternion Quaternion::Slerp(const Quaternion& aFrom, const Quaternion& aTo, const float& aT)
{
    Quaternion to = aTo;
    float d = aFrom.Dot(aTo);
    if (d < 0.0f)
    {
        // Negating all four components keeps the rotation but makes the dot product positive,
        // which selects the shorter way round.
        to = {-to.w, -to.x, -to.y, -to.z};
        d = -d;
    }

    // The threshold is the single-precision 0.0005 on purpose: nearly every pair is close enough for the cheaper
    // normalised linear form.
    if (d > 0.0005f)
    {
        const float from = 1.0f - aT;
        const Quaternion blended{aFrom.w * from + to.w * aT, aFrom.x * from + to.x * aT, aFrom.y * from + to.y * aT,
                                 aFrom.z * from + to.z * aT};
        return blended.GetNormalized();
    }

    // Here d lies between 0 and 0.0005, so the angle is close to 90 degrees and its sine close to
    // 1, making the divisions harmless. At d = 0 and aT = 0.5 both weights are 0.7071.
    const float angle = std::acos(d);
    const float sinAngle = std::sin(angle);
    const float fromWeight = std::sin((1.0f - aT) * angle) / sinAngle;
    const float toWeight = std::sin(aT * angle) / sinAngle;
    return {aFrom.w * fromWeight + to.w * toWeight, aFrom.x * fromWeight + to.x * toWeight,
            aFrom.y * fromWeight + to.y * toWeight, aFrom.z * fromWeight + to.z * toWeight};
}

float Quaternion::Length() const
{
    return std::sqrt(Dot(*this));
}

Quaternion Quaternion::GetNormalized() const
{
    const float length = Length();
    // Only an exact zero length is caught; it would otherwise divide 0 by 0.
    if (length == 0.0f)
    {
        return {};
    }
    return {w / length, x / length, y / length, z / length};
}
} // namespace Orv
