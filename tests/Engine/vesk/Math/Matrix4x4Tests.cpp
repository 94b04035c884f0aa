/*
 * Checks the 4x4 matrix: storage and element access, product order, the general and the fast
 * inverse, and the way between a matrix and its translation, rotation and scale. Vectors are rows
 * multiplied from the left, so translation sits in row 4 and the left factor of a product acts
 * first; the expected numbers depend on this. Fixed cases compare against hand-worked values,
 * random ones against an identity that must hold within a tolerance. Each random test seeds its
 * own generator, so the tests share no state and need no order.
 */
#include "MathTestHelpers.h"

#include "support/AssertCapture.h"
#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Orv
{
namespace
{
using Test::MatrixNear;
using Test::VectorNear;

// The expected report is the text of the asserted condition, so rewording that condition means
// changing this string too. Rows and columns count from 1 to 4.
constexpr const char* OUT_OF_BOUNDS =
    "aRow > 0 && aRow < 5 && aColumn > 0 && aColumn < 5 && \"Argument out of bounds\"";

// An invertible matrix with no symmetry, so swapped rows and columns show up. The determinant of
// its 3x3 block is 2 * 12 + 1 * 1 = 25, and its translation is (5, 6, 7).
Matrix4x4 Sample()
{
    return Matrix4x4({2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, 6, 7, 1});
}
} // namespace

TEST(Matrix4x4, DefaultIsIdentityAndElementsAreRowMajor)
{
    Matrix4x4 m;
    EXPECT_EQ(m, Matrix4x4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    // Row and column count from 1, so (4, 1) is element 3 * 4 + 0 = 12 and (2, 3) is 1 * 4 + 2 =
    // 6.
    m(4, 1) = 7.0f;
    m(2, 3) = 9.0f;
    EXPECT_EQ(m[12], 7.0f);
    EXPECT_EQ(m[6], 9.0f);
    EXPECT_EQ(m.GetTranslation(), Vector3f(7, 0, 0));
}

TEST(Matrix4x4, OutOfRangeAccessIsReportedAndWritesNothing)
{
    // Each index is tried below and above its range. (1, 5) matters most: its flat index would be
    // 4, which lies inside the array, so only a check of the column itself can catch it.
    for (const auto& [row, column] : {std::pair{0, 1}, {1, 5}, {5, 1}, {1, 0}, {-3, 2}})
    {
        SCOPED_TRACE(testing::Message() << row << ", " << column);
        Orv::Test::ScopedAssertCapture capture;
        Matrix4x4 m = Sample();
        m(row, column) = 42.0f;
        EXPECT_EQ(m, Sample());
        const Matrix4x4& constM = m;
        EXPECT_EQ(constM(row, column), 0.0f);
        // One report comes from the write and one from the const read. The capture is created anew
        // for each pair, so the count starts from zero.
        ASSERT_EQ(capture.Count(), 2u);
        EXPECT_TRUE(capture.Contains(OUT_OF_BOUNDS));
        EXPECT_EQ(capture.Reports()[0].myFile, "Engine/vesk/Math/Matrix4x4.cpp");
    }
}

TEST(Matrix4x4, ProductAppliesLeftOperandFirst)
{
    // Scale by 2, then move by (10, 0, 0): the point (1, 1, 1) lands on (12, 2, 2).
    const Matrix4x4 scaleThenMove = Matrix4x4::CreateScale({2, 2, 2}) * Matrix4x4::CreateTranslation({10, 0, 0});
    const Vector4f moved = Vector4f(1, 1, 1, 1) * scaleThenMove;
    EXPECT_EQ(moved, Vector4f(12, 2, 2, 1));
    // With the factors swapped the move comes first: (1 + 10) * 2 = 22.
    const Vector4f other =
        Vector4f(1, 1, 1, 1) * (Matrix4x4::CreateTranslation({10, 0, 0}) * Matrix4x4::CreateScale({2, 2, 2}));
    EXPECT_EQ(other, Vector4f(22, 2, 2, 1));

    // Hand-computed product with itself, through the in-place operator.
    Matrix4x4 m = Sample();
    // Both operands are the matrix being overwritten, so elements written early must not feed into
    // later sums. Row 1 is 2 * (2, 0, 1, 0) + 1 * (0, 1, 4, 0) = (4, 1, 6, 0).
    m *= m;
    EXPECT_EQ(m, Matrix4x4({4, 1, 6, 0, 5, 9, 1, 0, 1, 7, 16, 0, 21, 31, 40, 1}));
}

TEST(Matrix4x4, GeneralInverse)
{
    // Hand-computed: the inverse of the sample's 3x3 block has determinant 25.
    const Matrix4x4 inverse = Sample().GetInverse();
    // The last row is the negated translation times the inverted block; its first element is -(5 *
    // 12 - 6 * 4 + 7 * 1) / 25 = -43 / 25.
    const Matrix4x4 expected({12.0f / 25, 1.0f / 25, -3.0f / 25, 0, -4.0f / 25, 8.0f / 25, 1.0f / 25, 0, 1.0f / 25,
                              -2.0f / 25, 6.0f / 25, 0, -43.0f / 25, -39.0f / 25, -33.0f / 25, 1});
    EXPECT_TRUE(MatrixNear(inverse, expected));
    EXPECT_TRUE(MatrixNear(Matrix4x4::GetInverse(Sample()) * Sample(), Matrix4x4()));

    std::mt19937 random(1);
    std::uniform_real_distribution<float> uniform(-2.0f, 2.0f);
    int checked = 0;
    for (int i = 0; i < Orv::Test::RANDOM_CASES; ++i)
    {
        std::array<float, 16> values;
        for (float& value : values)
        {
            value = uniform(random);
        }
        const Matrix4x4 m(values);
        const Matrix4x4 product = m.GetInverse() * m;
        // Skip the rare nearly singular draw, where float precision alone breaks the identity.
        if (std::fabs(m.GetInverse()[0]) < 100.0f)
        {
            ++checked;
            EXPECT_TRUE(MatrixNear(product, Matrix4x4(), 2e-3f)) << "case " << i;
        }
    }
    // At least 180 of the 200 draws must be compared, so the skip above cannot quietly empty the
    // test.
    EXPECT_GE(checked, Orv::Test::RANDOM_CASES * 9 / 10) << "too many draws skipped";
}

TEST(Matrix4x4, SingularInverseIsIdentity)
{
    // A zero scale on one axis makes the determinant 0, and the result is then exactly the
    // identity.
    EXPECT_EQ(Matrix4x4::CreateScale({1920, 0, 1}).GetInverse(), Matrix4x4());
    EXPECT_EQ(Matrix4x4(std::array<float, 16>{}).GetInverse(), Matrix4x4());
}

TEST(Matrix4x4, FastInverseOfRigidTransforms)
{
    const Matrix4x4 camera = Matrix4x4::CreateTranslation({3, 4, 5});
    EXPECT_EQ(camera.GetFastInverse().GetRow(4), Vector4f(-3, -4, -5, 1));

    std::mt19937 random(2);
    for (int i = 0; i < Orv::Test::RANDOM_CASES; ++i)
    {
        // The scale stays at 1 because the fast inverse is compared with the general one for
        // rotation and translation only. Translations reach 100, hence the wider tolerance.
        const Matrix4x4 transform = Matrix4x4::Compose({1, 1, 1}, Orv::Test::RandomRotation(random),
                                                       Orv::Test::RandomVector(random, -100.0f, 100.0f));
        EXPECT_TRUE(MatrixNear(Matrix4x4::GetFastInverse(transform), transform.GetInverse(), 1e-3f)) << "case " << i;
    }
}

TEST(Matrix4x4, DecomposeReadsRowsAsFourElementVectors)
{
    Vector3f translation;
    Quaternion rotation;
    Vector3f scale;
    Matrix4x4 m;
    m.SetRow(1, {2, 0, 0, 0});
    m.SetRow(4, {1, 2, 3, 1});
    m.Decompose(translation, rotation, scale);
    EXPECT_EQ(translation, Vector3f(1, 2, 3));
    EXPECT_EQ(scale, Vector3f(2, 1, 1));
    EXPECT_EQ(rotation, Quaternion());

    // The fourth element counts towards the scale.
    m.SetRow(2, {0, 3, 0, 4});
    m.Decompose(translation, rotation, scale);
    EXPECT_EQ(scale, Vector3f(2, 5, 1));

    // A zero row gives a zero scale and stays finite.
    m.SetRow(3, {0, 0, 0, 0});
    // Dividing the row by its length of 0 would give NaN, which would spread into the quaternion.
    m.Decompose(translation, rotation, scale);
    EXPECT_EQ(scale.z, 0.0f);
    EXPECT_TRUE(std::isfinite(rotation.w) && std::isfinite(rotation.x) && std::isfinite(rotation.y) &&
                std::isfinite(rotation.z));
}

TEST(Matrix4x4, ComposeAndDecomposeRoundTrip)
{
    std::mt19937 random(3);
    for (int i = 0; i < Orv::Test::RANDOM_CASES; ++i)
    {
        // Scales stay positive because Decompose reads them as row lengths, which carry no sign,
        // and at least 0.1 so that each row still gives a clear direction.
        const Vector3f scale = Orv::Test::RandomVector(random, 0.1f, 5.0f);
        const Quaternion rotation = Orv::Test::RandomRotation(random);
        const Vector3f translation = Orv::Test::RandomVector(random, -50.0f, 50.0f);
        const Matrix4x4 m = Matrix4x4::Compose(scale, rotation, translation);

        // Scale applies before rotation: row k is the rotated axis k times scale k.
        const Matrix4x4 r = rotation.GetRotationMatrix();
        EXPECT_TRUE(VectorNear(m.GetRow(1).GetXYZ(), r.GetRow(1).GetXYZ() * scale.x));

        Vector3f outTranslation;
        Quaternion outRotation;
        Vector3f outScale;
        m.Decompose(outTranslation, outRotation, outScale);
        EXPECT_TRUE(VectorNear(outTranslation, translation)) << "case " << i;
        EXPECT_TRUE(VectorNear(outScale, scale)) << "case " << i;
        EXPECT_TRUE(Orv::Test::SameRotation(outRotation, rotation, 1e-3f)) << "case " << i;
    }
}
} // namespace Orv
