// Vectors, matrices and time of the FBX interface; see FbxMath.h.
#include "FBX/FbxMath.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace
{
constexpr double DEGREES_TO_RADIANS = std::numbers::pi / 180.0;
constexpr double RADIANS_TO_DEGREES = 180.0 / std::numbers::pi;

// Shared by every FbxTime in the process: eCustom reads it, SetCustomFrameRate writes it. It stays
// positive and finite, which GetOneFrameTicks needs because it divides by the rate.
double gCustomFrameRate = 30.0;
} // namespace

FbxAMatrix::FbxAMatrix()
{
    SetIdentity();
}

FbxAMatrix::FbxAMatrix(const FbxVector4& aTranslation, const FbxVector4& aRotation, const FbxVector4& aScaling)
{
    SetIdentity();
    // The order matters: SetR overwrites the upper 3x3, so a scale set earlier would be lost,
    // while SetS only stretches the rows it finds. SetIdentity comes first because none of the
    // three setters fills column 3 of rows 0-2.
    SetR(aRotation);
    SetS(aScaling);
    SetT(aTranslation);
}

void FbxAMatrix::SetIdentity()
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            myRows[r][c] = r == c ? 1.0 : 0.0;
        }
    }
}

FbxVector4 FbxAMatrix::GetRow(int aRow) const
{
    const double* row = myRows[aRow & 3];
    return {row[0], row[1], row[2], row[3]};
}

void FbxAMatrix::SetRow(int aRow, const FbxVector4& aRow4)
{
    for (int c = 0; c < 4; ++c)
    {
        myRows[aRow & 3][c] = aRow4[c];
    }
}

FbxVector4 FbxAMatrix::GetT() const
{
    return {myRows[3][0], myRows[3][1], myRows[3][2], 1.0};
}

FbxVector4 FbxAMatrix::GetS() const
{
    FbxVector4 scale(0.0, 0.0, 0.0, 1.0);
    for (int r = 0; r < 3; ++r)
    {
        // A length carries no sign, so a mirrored axis reads as positive: row (-2, 0, 0) gives 2.
        scale[r] = std::sqrt(myRows[r][0] * myRows[r][0] + myRows[r][1] * myRows[r][1] + myRows[r][2] * myRows[r][2]);
    }
    return scale;
}

FbxVector4 FbxAMatrix::GetR() const
{
    // The rows are R's columns: the stored form of Rz Ry Rx has m[0][2] = -sin y, m[1][2] = sin x cos y,
    // m[2][2] = cos x cos y, m[0][1] = cos y sin z, m[0][0] = cos y cos z.
    const FbxVector4 scale = GetS();
    double m[3][3];
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            // Dividing by the row length leaves pure rotation. A zero row has no direction and
            // stays zero instead of becoming NaN.
            m[r][c] = scale[r] != 0.0 ? myRows[r][c] / scale[r] : 0.0;
        }
    }
    // Rounding can push the value slightly past 1, where asin would return NaN.
    const double sinY = std::fmax(-1.0, std::fmin(1.0, -m[0][2]));
    double x = 0.0;
    double z = 0.0;
    const double y = std::asin(sinY);
    // Close to 90 degrees cos y nears 0, and with it both arguments of the two atan2 calls below,
    // so x and z would be noise. The limit lies at about 89.97 degrees.
    if (std::fabs(sinY) < 0.9999999)
    {
        x = std::atan2(m[1][2], m[2][2]);
        z = std::atan2(m[0][1], m[0][0]);
    }
    else
    {
        // Gimbal lock: only x +- z is defined; z is taken as 0.
        x = std::atan2(-m[2][1], m[1][1]);
    }
    return {x * RADIANS_TO_DEGREES, y * RADIANS_TO_DEGREES, z * RADIANS_TO_DEGREES, 0.0};
}

void FbxAMatrix::SetT(const FbxVector4& aTranslation)
{
    myRows[3][0] = aTranslation[0];
    myRows[3][1] = aTranslation[1];
    myRows[3][2] = aTranslation[2];
    myRows[3][3] = 1.0;
}

void FbxAMatrix::SetR(const FbxVector4& aRotation)
{
    // The right-hand factor is applied first, so X turns first, then Y, then Z.
    const FbxAMatrix rotation =
        FbxRotationZ(aRotation[2]) * FbxRotationY(aRotation[1]) * FbxRotationX(aRotation[0]);
    // Only the upper 3x3 is copied, so the translation survives. Any scale held in those rows is
    // gone, since the rotation's rows have length 1.
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            myRows[r][c] = rotation.myRows[r][c];
        }
    }
}

void FbxAMatrix::SetS(const FbxVector4& aScaling)
{
    const FbxVector4 current = GetS();
    for (int r = 0; r < 3; ++r)
    {
        // Scales relative to the present length, so the result is the requested size and not a
        // product of sizes: a row of length 2 asked for 3 gets factor 1.5. A zero row has no
        // direction to stretch and stays zero.
        const double factor = current[r] != 0.0 ? aScaling[r] / current[r] : 0.0;
        for (int c = 0; c < 3; ++c)
        {
            myRows[r][c] *= factor;
        }
    }
}

FbxVector4 FbxAMatrix::MultT(const FbxVector4& aPoint) const
{
    FbxVector4 result(0.0, 0.0, 0.0, 1.0);
    for (int c = 0; c < 3; ++c)
    {
        // The row vector (x, y, z, 1) times the rows; the point's own w is not read. Column 3 is
        // left out, so there is no perspective divide.
        result[c] = aPoint[0] * myRows[0][c] + aPoint[1] * myRows[1][c] + aPoint[2] * myRows[2][c] + myRows[3][c];
    }
    return result;
}

FbxVector4 FbxAMatrix::MultR(const FbxVector4& aDirection) const
{
    // The direction's w is passed through unchanged.
    FbxVector4 result(0.0, 0.0, 0.0, aDirection[3]);
    for (int c = 0; c < 3; ++c)
    {
        result[c] = aDirection[0] * myRows[0][c] + aDirection[1] * myRows[1][c] + aDirection[2] * myRows[2][c];
    }
    return result;
}

FbxAMatrix FbxAMatrix::Transpose() const
{
    FbxAMatrix result;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            result.myRows[r][c] = myRows[c][r];
        }
    }
    return result;
}

FbxAMatrix FbxAMatrix::operator*(const FbxAMatrix& aOther) const
{
    // Applies aOther first: the stored rows are aOther's rows times ours.
    FbxAMatrix result;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
            {
                sum += aOther.myRows[r][k] * myRows[k][c];
            }
            result.myRows[r][c] = sum;
        }
    }
    return result;
}

FbxAMatrix FbxAMatrix::Inverse() const
{
    // Gauss-Jordan elimination with partial pivoting on a copy.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // The left half holds the matrix and the right half the identity. The row operations
            // that turn the left half into the identity turn the right half into the inverse.
            a[r][c] = myRows[r][c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column)
    {
        // Taking the largest remaining entry of the column limits rounding error and gets past a
        // zero on the diagonal.
        int pivot = column;
        for (int r = column + 1; r < 4; ++r)
        {
            if (std::fabs(a[r][column]) > std::fabs(a[pivot][column]))
            {
                pivot = r;
            }
        }
        // Written as a negated comparison so that a NaN pivot also counts as singular.
        if (!(std::fabs(a[pivot][column]) > 1e-300))
        {
            return FbxAMatrix();
        }
        if (pivot != column)
        {
            for (int c = 0; c < 8; ++c)
            {
                std::swap(a[pivot][c], a[column][c]);
            }
        }
        const double scale = 1.0 / a[column][column];
        for (int c = 0; c < 8; ++c)
        {
            a[column][c] *= scale;
        }
        for (int r = 0; r < 4; ++r)
        {
            if (r != column && a[r][column] != 0.0)
            {
                // Copied before the loop, which zeroes a[r][column] itself when c reaches column.
                const double factor = a[r][column];
                for (int c = 0; c < 8; ++c)
                {
                    a[r][c] -= factor * a[column][c];
                }
            }
        }
    }
    FbxAMatrix result;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            result.myRows[r][c] = a[r][c + 4];
        }
    }
    return result;
}

// Points are row vectors, so +s sits above the diagonal: at 90 degrees MultT takes +Y to +Z.
FbxAMatrix FbxRotationX(double aDegrees)
{
    const double c = std::cos(aDegrees * DEGREES_TO_RADIANS);
    const double s = std::sin(aDegrees * DEGREES_TO_RADIANS);
    FbxAMatrix m;
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
    return m;
}

// The signs are mirrored against the X and Z matrices, which keeps the same handedness: at 90
// degrees +Z goes to +X.
FbxAMatrix FbxRotationY(double aDegrees)
{
    const double c = std::cos(aDegrees * DEGREES_TO_RADIANS);
    const double s = std::sin(aDegrees * DEGREES_TO_RADIANS);
    FbxAMatrix m;
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
    return m;
}

// At 90 degrees +X goes to +Y.
FbxAMatrix FbxRotationZ(double aDegrees)
{
    const double c = std::cos(aDegrees * DEGREES_TO_RADIANS);
    const double s = std::sin(aDegrees * DEGREES_TO_RADIANS);
    FbxAMatrix m;
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return m;
}

void FbxTime::SetSecondDouble(double aSeconds)
{
    // Rounds to the nearest tick: 0.5 seconds become 23093079000 ticks.
    myTicks = static_cast<FbxLongLong>(std::llround(aSeconds * static_cast<double>(TICKS_PER_SECOND)));
}

double FbxTime::GetFrameRate(EMode aMode)
{
    switch (aMode)
    {
    case eFrames120:
        return 120.0;
    case eFrames100:
        return 100.0;
    case eFrames60:
        return 60.0;
    case eFrames50:
        return 50.0;
    case eFrames48:
        return 48.0;
    case eNTSCDropFrame:
    case eNTSCFullFrame:
        return 29.97;
    case ePAL:
        return 25.0;
    case eFrames24:
        return 24.0;
    case eFrames1000:
        return 1000.0;
    case eFilmFullFrame:
        return 23.976;
    case eCustom:
        return gCustomFrameRate;
    case eFrames96:
        return 96.0;
    case eFrames72:
        return 72.0;
    case eFrames59dot94:
        return 59.94;
    case eFrames119dot88:
        return 119.88;
    default: // eDefaultMode, eFrames30, eFrames30Drop and anything unknown
        return 30.0;
    }
}

void FbxTime::SetCustomFrameRate(double aRate)
{
    // Zero, negative, infinite and NaN rates are ignored and the previous rate stays in force.
    if (aRate > 0.0 && std::isfinite(aRate))
    {
        gCustomFrameRate = aRate;
    }
}

FbxLongLong FbxTime::GetOneFrameTicks(EMode aMode)
{
    // At 30 frames per second this is exactly 1539538600. At 29.97 the quotient is not whole and
    // rounds to 1541079680.
    const FbxLongLong ticks = std::llround(static_cast<double>(TICKS_PER_SECOND) / GetFrameRate(aMode));
    // A huge custom rate would round to 0 ticks, and GetFrameCount divides by this result.
    return ticks > 0 ? ticks : 1;
}

void FbxTime::SetFrame(FbxLongLong aFrames, EMode aMode)
{
    // Frames past the 64-bit range of ticks stop at its ends.
    if (__builtin_mul_overflow(aFrames, GetOneFrameTicks(aMode), &myTicks))
    {
        // A frame is at least one tick, so the sign of the frame number alone tells which end was
        // passed.
        myTicks = aFrames < 0 ? INT64_MIN : INT64_MAX;
    }
}

FbxLongLong FbxTime::GetFrameCount(EMode aMode) const
{
    const FbxLongLong frame = GetOneFrameTicks(aMode);
    // Integer division rounds towards zero, so a negative time with a remainder needs one frame
    // less: at 30 frames per second, -1 tick divides to 0 but lies in frame -1.
    FbxLongLong count = myTicks / frame;
    if (myTicks % frame != 0 && myTicks < 0)
    {
        --count;
    }
    return count;
}
