// Matrix products, inverses, decomposition and the transform builders.
#include "vesk/Math/Matrix4x4.h"

#include "vesk/Math/Quaternion.h"
#include "vesk/core/Assert.h"

#include <cmath>

namespace Orv
{
namespace
{
// Bounds test shared by element and row access. The macro's result is returned, so each caller can
// take its own fallback instead of indexing myData. The row accessors pass column 1, so only their
// row is really tested.
bool IsInRange(int aRow, int aColumn)
{
    return ORV_ASSERT(aRow > 0 && aRow < 5 && aColumn > 0 && aColumn < 5 && "Argument out of bounds");
}

// Where an out-of-range access lands: per thread, and reset on every use so a bad write never leaks into a
// later bad read.
float& Scratch()
{
    // Because the variable outlives the call, a reference to it can be returned. All out-of-range
    // accesses on one thread share this float, so the next one zeroes whatever an earlier
    // reference wrote.
    thread_local float scratch = 0.0f;
    scratch = 0.0f;
    return scratch;
}
} // namespace

float& Matrix4x4::operator()(int aRow, int aColumn)
{
    if (!IsInRange(aRow, aColumn))
    {
        return Scratch();
    }
    // Turns the 1-based pair into a storage index, e.g. (4, 1) gives 3 * 4 + 0 = 12, the x of the
    // translation.
    return myData[(aRow - 1) * 4 + (aColumn - 1)];
}

const float& Matrix4x4::operator()(int aRow, int aColumn) const
{
    if (!IsInRange(aRow, aColumn))
    {
        return Scratch();
    }
    return myData[(aRow - 1) * 4 + (aColumn - 1)];
}

// Element (row, column) is the row of this matrix dotted with the column of aOther. The order
// matters: a translation by (1, 0, 0) times a scale of 2 has (2, 0, 0) in row 4, since the scale
// is applied after the move.
Matrix4x4& Matrix4x4::operator*=(const Matrix4x4& aOther)
{
    // Collected apart from myData because aOther may be this very matrix; writing in place would
    // feed finished sums into later ones.
    std::array<float, 16> result{};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += myData[row * 4 + k] * aOther.myData[k * 4 + column];
            }
            result[row * 4 + column] = sum;
        }
    }
    myData = result;
    return *this;
}

Vector4f Matrix4x4::GetRow(int aRow) const
{
    if (!IsInRange(aRow, 1))
    {
        // A bad row reads as four zeros, the vector form of the scratch value.
        return {};
    }
    const int base = (aRow - 1) * 4;
    return {myData[base], myData[base + 1], myData[base + 2], myData[base + 3]};
}

void Matrix4x4::SetRow(int aRow, const Vector4f& aValue)
{
    if (!IsInRange(aRow, 1))
    {
        // A bad row is dropped whole, without touching the scratch value.
        return;
    }
    const int base = (aRow - 1) * 4;
    myData[base] = aValue.x;
    myData[base + 1] = aValue.y;
    myData[base + 2] = aValue.z;
    myData[base + 3] = aValue.w;
}

Matrix4x4 Matrix4x4::GetInverse() const
{
    const std::array<float, 16>& m = myData;
    std::array<float, 16> inv{};

    // These sixteen sums are the cofactors, already stored transposed: inv[4] belongs to m[1],
    // inv[1] to m[4]. Each is a signed 3x3 determinant of the elements outside that row and
    // column, so a changed index or sign spoils one element of every inverse.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];

    // Expands along the first row, reusing the cofactors above. For a scale of (2, 4, 5), inv[0]
    // is 4 * 5 * 1 = 20 and the determinant 2 * 20 = 40, so element 0 ends as 20 / 40 = 0.5.
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // A singular matrix (a zero render size, a zero scale) has no inverse; the identity keeps every later
    // product finite instead of spreading NaNs through the frame.
    if (determinant == 0.0f || !std::isfinite(determinant))
    {
        return {};
    }
    const float inverseDeterminant = 1.0f / determinant;
    for (float& value : inv)
    {
        value *= inverseDeterminant;
    }
    return Matrix4x4(inv);
}

// For orthonormal axes the transpose undoes the rotation, and the new translation is the old one,
// negated and measured along each old axis. With unrotated axes, a position of (3, 0, 0) becomes
// (-3, 0, 0). Nothing checks the axes: a row of length 2 would stay at 2 instead of becoming 0.5,
// so scaled matrices need GetInverse.
Matrix4x4 Matrix4x4::GetFastInverse() const
{
    const std::array<float, 16>& t = myData;
    const Vector3f position{t[12], t[13], t[14]};
    const Vector3f row1{t[0], t[1], t[2]};
    const Vector3f row2{t[4], t[5], t[6]};
    const Vector3f row3{t[8], t[9], t[10]};
    return Matrix4x4({t[0], t[4], t[8], 0.0f,  //
                      t[1], t[5], t[9], 0.0f,  //
                      t[2], t[6], t[10], 0.0f, //
                      -position.Dot(row1), -position.Dot(row2), -position.Dot(row3), t[15]});
}

Matrix4x4 Matrix4x4::GetTransposed() const
{
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Written to a separate result, since swapping into myData would overwrite elements
            // still to be read.
            result.myData[column * 4 + row] = myData[row * 4 + column];
        }
    }
    return result;
}

// Undoes Compose for positive scales, up to rounding and the sign of the quaternion. Lengths carry
// no sign, so the returned scale is never negative.
void Matrix4x4::Decompose(Vector3f& aTranslation, Quaternion& aRotation, Vector3f& aScale) const
{
    aTranslation = GetTranslation();
    Vector3f axes[3];
    float scale[3];
    for (int row = 0; row < 3; ++row)
    {
        // The length includes the fourth element of the row; only the first three are divided.
        const Vector4f values = GetRow(row + 1);
        scale[row] = values.Length();
        // E.g. the row (0, 3, 0, 0) gives scale 3 and axis (0, 1, 0).
        axes[row] = scale[row] != 0.0f ? values.GetXYZ() / scale[row] : Vector3f{};
    }
    aScale = {scale[0], scale[1], scale[2]};
    aRotation = Quaternion::FromRotationAxes(axes[0], axes[1], axes[2]);
}

Matrix4x4 Matrix4x4::Compose(const Vector3f& aScale, const Quaternion& aRotation, const Vector3f& aTranslation)
{
    // With the scale on the left, each row of the rotation is multiplied by its own factor, so
    // scaling follows the object's own axes. Swapping the factors would scale along the parent's
    // axes and shear rotated objects.
    Matrix4x4 result = CreateScale(aScale) * aRotation.GetRotationMatrix();
    // Row 4 of the product is still (0, 0, 0, 1), so writing the translation here equals
    // multiplying by a translation matrix on the right; it is neither scaled nor rotated.
    result.SetTranslation(aTranslation);
    return result;
}

Matrix4x4 Matrix4x4::CreateScale(const Vector3f& aScale)
{
    Matrix4x4 result;
    result.myData[0] = aScale.x;
    result.myData[5] = aScale.y;
    result.myData[10] = aScale.z;
    return result;
}

Matrix4x4 Matrix4x4::CreateTranslation(const Vector3f& aTranslation)
{
    Matrix4x4 result;
    result.SetTranslation(aTranslation);
    return result;
}

Matrix4x4 Matrix4x4::CreateRotationAroundX(float aRadians)
{
    const float c = std::cos(aRadians);
    const float s = std::sin(aRadians);
    // The sine is positive in row 2 and negative in row 3; swapping the two signs would reverse
    // the turn.
    return Matrix4x4({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
}

Matrix4x4 Matrix4x4::CreateRotationAroundY(float aRadians)
{
    const float c = std::cos(aRadians);
    const float s = std::sin(aRadians);
    // The signs sit the other way round than for X and Z: at 90 degrees row 3 is (1, 0, 0), so the
    // Z axis turns towards +X.
    return Matrix4x4({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
}

Matrix4x4 Matrix4x4::CreateRotationAroundZ(float aRadians)
{
    const float c = std::cos(aRadians);
    const float s = std::sin(aRadians);
    // At 90 degrees row 1 is (0, 1, 0), so the X axis turns towards +Y.
    return Matrix4x4({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

// Each component is the vector dotted with one column. With w = 1 the translation in row 4 is
// added, as for a point; with w = 0 it drops out, as for a direction. The result is not divided by
// its w.
Vector4f operator*(const Vector4f& aVector, const Matrix4x4& aMatrix)
{
    const float* m = aMatrix.GetData();
    return {aVector.x * m[0] + aVector.y * m[4] + aVector.z * m[8] + aVector.w * m[12],
            aVector.x * m[1] + aVector.y * m[5] + aVector.z * m[9] + aVector.w * m[13],
            aVector.x * m[2] + aVector.y * m[6] + aVector.z * m[10] + aVector.w * m[14],
            aVector.x * m[3] + aVector.y * m[7] + aVector.z * m[11] + aVector.w * m[15]};
}
} // namespace Orv
