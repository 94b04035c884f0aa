// Small value vectors over a component type: float for positions, directions, sizes and UV rectangles, signed or
// unsigned int for pixel sizes and resolutions. Plain, trivially copyable aggregates so they can sit in GPU records
// and in fixed-size property storage.
#pragma once

#include <cmath>
#include <type_traits>

namespace Orv
{
// Two components with no other data. The member operators change the vector in place; the free
// operators generated further down work on copies and call these, so the arithmetic is defined
// here once.
template <typename T = float> struct Vector2
{
    // The braces zero the components, so a default vector is (0, 0) rather than uninitialised.
    T x{};
    T y{};

    constexpr Vector2() = default;
    constexpr Vector2(T aX, T aY) : x(aX), y(aY) {}
    // Conversions between component types are explicit, so an int resolution never silently becomes a float.
    template <typename U>
    constexpr explicit Vector2(const Vector2<U>& aOther) : x(static_cast<T>(aOther.x)), y(static_cast<T>(aOther.y))
    {
    }

    // Returns the vector itself, which lets calls be chained and lets the binary operators return
    // the result directly.
    constexpr Vector2& operator+=(const Vector2& aOther)
    {
        x += aOther.x;
        y += aOther.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& aOther)
    {
        x -= aOther.x;
        y -= aOther.y;
        return *this;
    }
    // Component by component, not a dot product: (2, 3) times (4, 5) is (8, 15).
    constexpr Vector2& operator*=(const Vector2& aOther)
    {
        x *= aOther.x;
        y *= aOther.y;
        return *this;
    }
    // No divisor is checked: a zero component gives infinity or NaN for floats and is undefined
    // behaviour for integers.
    constexpr Vector2& operator/=(const Vector2& aOther)
    {
        x /= aOther.x;
        y /= aOther.y;
        return *this;
    }
    // The scalar is taken by value, so v *= v.x uses the old x throughout: (2, 3) becomes (4, 6).
    // By reference, y would be multiplied by the new x.
    constexpr Vector2& operator*=(T aScalar)
    {
        x *= aScalar;
        y *= aScalar;
        return *this;
    }
    // Divides each component rather than multiplying by a reciprocal, which would be 0 for most
    // integer divisors. Integer results are truncated: (5, 4) / 2 is (2, 2).
    constexpr Vector2& operator/=(T aScalar)
    {
        x /= aScalar;
        y /= aScalar;
        return *this;
    }

    // Computed in T, so large integer components can overflow: 50000 * 50000 is already beyond a
    // 32-bit int.
    constexpr T Dot(const Vector2& aOther) const { return x * aOther.x + y * aOther.y; }
    // Skips the square root, which is enough for comparing lengths.
    constexpr T LengthSqr() const { return Dot(*this); }
    // The cast brings the root back to T. An integer vector therefore gets a truncated length: (3,
    // 4) gives 5, but (1, 1) gives 1.
    T Length() const { return static_cast<T>(std::sqrt(LengthSqr())); }
    // A zero vector stays zero instead of turning into NaNs.
    Vector2 GetNormalized() const
    {
        const T length = Length();
        // The test is for exactly zero, with no tolerance, so very short vectors are still scaled
        // up to unit length. Useful for floating-point components only, as integer division turns
        // (3, 4) / 5 into (0, 0).
        return length != T{} ? Vector2(x / length, y / length) : Vector2{};
    }
    void Normalize() { *this = GetNormalized(); }

    // Exact comparison of each component with no tolerance. For floats, 0 equals -0, and a vector
    // holding a NaN is not equal even to itself.
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

// Same pattern as Vector2 with a z component and a cross product added. Matrix4x4 uses the float
// form for translations, scales and rotation axes.
template <typename T = float> struct Vector3
{
    T x{};
    T y{};
    T z{};

    constexpr Vector3() = default;
    constexpr Vector3(T aX, T aY, T aZ) : x(aX), y(aY), z(aZ) {}
    // Each component goes through static_cast, so float to int drops the fraction: 2.7 becomes 2
    // and -2.7 becomes -2.
    template <typename U>
    constexpr explicit Vector3(const Vector3<U>& aOther)
        : x(static_cast<T>(aOther.x)), y(static_cast<T>(aOther.y)), z(static_cast<T>(aOther.z))
    {
    }

    constexpr Vector3& operator+=(const Vector3& aOther)
    {
        x += aOther.x;
        y += aOther.y;
        z += aOther.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& aOther)
    {
        x -= aOther.x;
        y -= aOther.y;
        z -= aOther.z;
        return *this;
    }
    // Multiplies axis by axis, as for a non-uniform scale. Each line reads only its own component
    // of aOther, so v *= v is well defined and squares each one.
    constexpr Vector3& operator*=(const Vector3& aOther)
    {
        x *= aOther.x;
        y *= aOther.y;
        z *= aOther.z;
        return *this;
    }
    // As for Vector2, every component of the divisor must be non-zero for a finite result.
    constexpr Vector3& operator/=(const Vector3& aOther)
    {
        x /= aOther.x;
        y /= aOther.y;
        z /= aOther.z;
        return *this;
    }
    // Scales the length by |aScalar|; a negative value also reverses the direction.
    constexpr Vector3& operator*=(T aScalar)
    {
        x *= aScalar;
        y *= aScalar;
        z *= aScalar;
        return *this;
    }
    // Matrix4x4::Decompose divides a row by its length this way, and tests for zero first because
    // this operator does not.
    constexpr Vector3& operator/=(T aScalar)
    {
        x /= aScalar;
        y /= aScalar;
        z /= aScalar;
        return *this;
    }

    // For unit vectors this is the cosine of the angle between them; for a unit aOther it is the
    // distance along that axis, which is how GetFastInverse uses it.
    constexpr T Dot(const Vector3& aOther) const { return x * aOther.x + y * aOther.y + z * aOther.z; }
    // Perpendicular to both inputs, with X cross Y giving +Z: (1, 0, 0) and (0, 1, 0) give (0, 0,
    // 1). Swapping the operands negates the result, and parallel inputs give zero. Its length is 1
    // only when the inputs are perpendicular unit vectors.
    constexpr Vector3 Cross(const Vector3& aOther) const
    {
        return {y * aOther.z - z * aOther.y, z * aOther.x - x * aOther.z, x * aOther.y - y * aOther.x};
    }
    constexpr T LengthSqr() const { return Dot(*this); }
    T Length() const { return static_cast<T>(std::sqrt(LengthSqr())); }
    Vector3 GetNormalized() const
    {
        const T length = Length();
        // A zero vector comes back as zero, so callers that need a real direction must check for
        // it.
        return length != T{} ? Vector3(x / length, y / length, z / length) : Vector3{};
    }
    // The normalised copy is complete before it is assigned, so no component is divided by a
    // length that has already changed.
    void Normalize() { *this = GetNormalized(); }

    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

// Four components treated alike by all the arithmetic here; w has no special role until a vector
// is multiplied by a Matrix4x4.
template <typename T = float> struct Vector4
{
    T x{};
    T y{};
    T z{};
    // Defaults to 0 like the rest, so a point that should pick up a matrix's translation needs w
    // set to 1 explicitly.
    T w{};

    constexpr Vector4() = default;
    constexpr Vector4(T aX, T aY, T aZ, T aW) : x(aX), y(aY), z(aZ), w(aW) {}
    // Extends a three-component vector, e.g. with w = 1 for a point or w = 0 for a direction
    // before a matrix product.
    constexpr Vector4(const Vector3<T>& aXyz, T aW) : x(aXyz.x), y(aXyz.y), z(aXyz.z), w(aW) {}
    template <typename U>
    constexpr explicit Vector4(const Vector4<U>& aOther)
        : x(static_cast<T>(aOther.x)), y(static_cast<T>(aOther.y)), z(static_cast<T>(aOther.z)),
          w(static_cast<T>(aOther.w))
    {
    }

    // Drops w without dividing by it, so a projected point needs its own division by w.
    constexpr Vector3<T> GetXYZ() const { return {x, y, z}; }

    // Includes w, so adding two points with w = 1 gives w = 2.
    constexpr Vector4& operator+=(const Vector4& aOther)
    {
        x += aOther.x;
        y += aOther.y;
        z += aOther.z;
        w += aOther.w;
        return *this;
    }
    // The difference of two points with w = 1 has w = 0, which makes it a direction.
    constexpr Vector4& operator-=(const Vector4& aOther)
    {
        x -= aOther.x;
        y -= aOther.y;
        z -= aOther.z;
        w -= aOther.w;
        return *this;
    }
    constexpr Vector4& operator*=(const Vector4& aOther)
    {
        x *= aOther.x;
        y *= aOther.y;
        z *= aOther.z;
        w *= aOther.w;
        return *this;
    }
    constexpr Vector4& operator/=(const Vector4& aOther)
    {
        x /= aOther.x;
        y /= aOther.y;
        z /= aOther.z;
        w /= aOther.w;
        return *this;
    }
    // Scales w along with the other three.
    constexpr Vector4& operator*=(T aScalar)
    {
        x *= aScalar;
        y *= aScalar;
        z *= aScalar;
        w *= aScalar;
        return *this;
    }
    constexpr Vector4& operator/=(T aScalar)
    {
        x /= aScalar;
        y /= aScalar;
        z /= aScalar;
        w /= aScalar;
        return *this;
    }

    // Sums over all four components, so a non-zero w contributes to the lengths below as well.
    // Matrix4x4::Decompose gets its row lengths from here.
    constexpr T Dot(const Vector4& aOther) const { return x * aOther.x + y * aOther.y + z * aOther.z + w * aOther.w; }
    constexpr T LengthSqr() const { return Dot(*this); }
    T Length() const { return static_cast<T>(std::sqrt(LengthSqr())); }

    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

// Component-wise binary operators and scalar scaling, shared by the three sizes.
#define ORV_VECTOR_OPERATORS(VectorType)                                                                               \
    template <typename T> constexpr VectorType<T> operator+(VectorType<T> aLeft, const VectorType<T>& aRight)          \
    {                                                                                                                  \
        return aLeft += aRight;                                                                                        \
    }                                                                                                                  \
    template <typename T> constexpr VectorType<T> operator-(VectorType<T> aLeft, const VectorType<T>& aRight)          \
    {                                                                                                                  \
        return aLeft -= aRight;                                                                                        \
    }                                                                                                                  \
    template <typename T> constexpr VectorType<T> operator*(VectorType<T> aLeft, const VectorType<T>& aRight)          \
    {                                                                                                                  \
        return aLeft *= aRight;                                                                                        \
    }                                                                                                                  \
    template <typename T> constexpr VectorType<T> operator/(VectorType<T> aLeft, const VectorType<T>& aRight)          \
    {                                                                                                                  \
        return aLeft /= aRight;                                                                                        \
    }                                                                                                                  \
    template <typename T> constexpr VectorType<T> operator*(VectorType<T> aLeft, std::type_identity_t<T> aScalar)      \
    {                                                                                                                  \
        return aLeft *= aScalar;                                                                                       \
    }                                                                                                                  \
    template <typename T> constexpr VectorType<T> operator*(std::type_identity_t<T> aScalar, VectorType<T> aRight)     \
    {                                                                                                                  \
        return aRight *= aScalar;                                                                                      \
    }                                                                                                                  \
    template <typename T> constexpr VectorType<T> operator/(VectorType<T> aLeft, std::type_identity_t<T> aScalar)      \
    {                                                                                                                  \
        return aLeft /= aScalar;                                                                                       \
    }                                                                                                                  \
    template <typename T> constexpr VectorType<T> operator-(VectorType<T> aVector)                                     \
    {                                                                                                                  \
        return aVector *= static_cast<T>(-1);                                                                          \
    }

// Each line generates the free operators for one size. The left operand is taken by value, so the
// compound operator changes a copy and the caller's vector stays as it was. Both vectors must
// share one component type. Wrapping the scalar in type_identity_t keeps it out of deduction, so a
// Vector2f times the int 2 compiles, with 2 converted to float. Negation multiplies by -1, which
// wraps around for unsigned components.
ORV_VECTOR_OPERATORS(Vector2)
ORV_VECTOR_OPERATORS(Vector3)
ORV_VECTOR_OPERATORS(Vector4)
#undef ORV_VECTOR_OPERATORS

template <typename T> constexpr T Dot(const Vector2<T>& aLeft, const Vector2<T>& aRight)
{
    // The free forms forward to the members, so both spellings give the same result.
    return aLeft.Dot(aRight);
}
template <typename T> constexpr T Dot(const Vector3<T>& aLeft, const Vector3<T>& aRight)
{
    return aLeft.Dot(aRight);
}
template <typename T> constexpr T Dot(const Vector4<T>& aLeft, const Vector4<T>& aRight)
{
    return aLeft.Dot(aRight);
}
template <typename T> constexpr Vector3<T> Cross(const Vector3<T>& aLeft, const Vector3<T>& aRight)
{
    // Operand order is kept, since reversing it would flip the sign.
    return aLeft.Cross(aRight);
}

using Vector2f = Vector2<float>;
using Vector3f = Vector3<float>;
using Vector4f = Vector4<float>;
using Vector2i = Vector2<int>;
using Vector2ui = Vector2<unsigned int>;

// Rules out padding, a virtual function or an extra member, any of which would shift the fields of
// records that embed these vectors.
static_assert(sizeof(Vector2f) == 8 && sizeof(Vector3f) == 12 && sizeof(Vector4f) == 16);
// Allows the vectors to be copied as raw bytes. A hand-written copy constructor or destructor
// would fail the build here.
static_assert(std::is_trivially_copyable_v<Vector2f> && std::is_trivially_copyable_v<Vector3f> &&
              std::is_trivially_copyable_v<Vector4f>);
} // namespace Orv
