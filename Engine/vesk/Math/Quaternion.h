// A rotation quaternion stored as w, x, y, z; the default is the identity. Rotations are unit quaternions, and
// their matrices follow the row-vector convention of Matrix4x4 (left-handed axis rotations).
#pragma once

#include "vesk/Math/Vector.h"

#include <type_traits>

namespace Orv
{
class Matrix4x4;

struct Quaternion
{
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float aW, float aX, float aY, float aZ) : w(aW), x(aX), y(aY), z(aZ) {}

    // From the three orthonormal axes (the rows of a rotation matrix). The largest of trace, cx, cy, cz picks the
    // formula; ties go to the earlier one.
    static Quaternion FromRotationAxes(const Vector3f& aX, const Vector3f& aY, const Vector3f& aZ);
    // Angles about X, Y and Z in degrees; the rotation turns about X first, then Y, then Z.
    static Quaternion FromEulerAngles(const Vector3f& aDegrees);
    // Angles about X, Y and Z in degrees. Near the poles of Y (|s| > 0.9999) the angle about Z is 0.
    Vector3f GetEulerAngles() const;
    Matrix4x4 GetRotationMatrix() const;
    // From aFrom to aTo at aT along the short arc. Any pair whose dot product exceeds 0.0005 (almost every pair)
    // takes normalised linear interpolation; only rotations about half a turn apart use the spherical formula.
    static Quaternion Slerp(const Quaternion& aFrom, const Quaternion& aTo, const float& aT);

    constexpr float Dot(const Quaternion& aOther) const
    {
        return w * aOther.w + x * aOther.x + y * aOther.y + z * aOther.z;
    }
    float Length() const;
    // A zero quaternion becomes the identity.
    Quaternion GetNormalized() const;
    void Normalize() { *this = GetNormalized(); }
    constexpr Quaternion GetConjugate() const { return {w, -x, -y, -z}; }

    // Hamilton product: (a * b) rotates by b first, then by a, so its matrix is b's matrix x a's matrix.
    friend constexpr Quaternion operator*(const Quaternion& aLeft, const Quaternion& aRight)
    {
        return {aLeft.w * aRight.w - aLeft.x * aRight.x - aLeft.y * aRight.y - aLeft.z * aRight.z,
                aLeft.w * aRight.x + aLeft.x * aRight.w + aLeft.y * aRight.z - aLeft.z * aRight.y,
                aLeft.w * aRight.y - aLeft.x * aRight.z + aLeft.y * aRight.w + aLeft.z * aRight.x,
                aLeft.w * aRight.z + aLeft.x * aRight.y - aLeft.y * aRight.x + aLeft.z * aRight.w};
    }
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

static_assert(sizeof(Quaternion) == 16 && std::is_trivially_copyable_v<Quaternion>);
} // namespace Orv
