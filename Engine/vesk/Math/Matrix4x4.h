// A row-major 4x4 float matrix. Points are row vectors multiplied on the left (p' = p x M): rows 1-3 hold the
// transformed X, Y and Z axes, row 4 the translation, and applying A then B is the product A x B. Element access is
// 1-based, (row, column).
#pragma once

#include "vesk/Math/Vector.h"

#include <array>
#include <type_traits>

namespace Orv
{
struct Quaternion;

class Matrix4x4
{
public:
    // The identity.
    constexpr Matrix4x4() = default;
    // Sixteen values in storage (row-major) order.
    constexpr explicit Matrix4x4(const std::array<float, 16>& aValues) : myData(aValues) {}

    // Row and column from 1 to 4. Outside that range the access is reported and lands on a scratch value (0 on
    // every access), so a bad index never writes outside the sixteen elements.
    float& operator()(int aRow, int aColumn);
    const float& operator()(int aRow, int aColumn) const;

    // Storage index 0..15, (row - 1) x 4 + (column - 1).
    float& operator[](int aIndex) { return myData[aIndex]; }
    const float& operator[](int aIndex) const { return myData[aIndex]; }
    const float* GetData() const { return myData.data(); }

    // this := this x aOther; the product is built in a temporary, so m *= m squares m.
    Matrix4x4& operator*=(const Matrix4x4& aOther);
    friend Matrix4x4 operator*(Matrix4x4 aLeft, const Matrix4x4& aRight) { return aLeft *= aRight; }
    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

    // Row 1..4 as a vector; rows outside the range are reported like element access.
    Vector4f GetRow(int aRow) const;
    void SetRow(int aRow, const Vector4f& aValue);
    Vector3f GetTranslation() const { return {myData[12], myData[13], myData[14]}; }
    void SetTranslation(const Vector3f& aTranslation)
    {
        myData[12] = aTranslation.x;
        myData[13] = aTranslation.y;
        myData[14] = aTranslation.z;
    }

    // The general inverse (adjugate over determinant). A singular matrix gives the identity rather than
    // non-finite values.
    Matrix4x4 GetInverse() const;
    static Matrix4x4 GetInverse(const Matrix4x4& aMatrix) { return aMatrix.GetInverse(); }

    // The inverse of a rigid transform (orthonormal rows 1-3, translation in row 4), as a camera's view matrix.
    Matrix4x4 GetFastInverse() const;
    static Matrix4x4 GetFastInverse(const Matrix4x4& aTransform) { return aTransform.GetFastInverse(); }

    Matrix4x4 GetTransposed() const;

    // Translation from row 4, scale from the lengths of rows 1-3 as four-element vectors, rotation from those rows
    // divided by their lengths. A zero-length row gives scale 0 and a zero axis instead of dividing by zero.
    void Decompose(Vector3f& aTranslation, Quaternion& aRotation, Vector3f& aScale) const;

    // Scale, then rotation, then translation: S x R with the translation written into row 4. Joint transforms and
    // scene objects build their matrices this way.
    static Matrix4x4 Compose(const Vector3f& aScale, const Quaternion& aRotation, const Vector3f& aTranslation);

    static Matrix4x4 CreateScale(const Vector3f& aScale);
    static Matrix4x4 CreateTranslation(const Vector3f& aTranslation);
    // Left-handed rotations in radians, e.g. about X the Y axis turns towards +Z.
    static Matrix4x4 CreateRotationAroundX(float aRadians);
    static Matrix4x4 CreateRotationAroundY(float aRadians);
    static Matrix4x4 CreateRotationAroundZ(float aRadians);

private:
    std::array<float, 16> myData{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};

// p x M for a row vector.
Vector4f operator*(const Vector4f& aVector, const Matrix4x4& aMatrix);

static_assert(sizeof(Matrix4x4) == 64 && std::is_trivially_copyable_v<Matrix4x4>);
} // namespace Orv
