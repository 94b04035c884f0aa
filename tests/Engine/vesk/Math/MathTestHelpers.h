// Comparisons and seeded random inputs shared by the math tests.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <random>

namespace Orv::Test
{
// The tolerance is an absolute difference applied to each element, so it has to grow with the size
// of the values compared. The check stops at the first element beyond it and reports the flat
// index: 12 is row 4, column 1.
inline ::testing::AssertionResult MatrixNear(const Matrix4x4& aActual, const Matrix4x4& aExpected,
                                             float aTolerance = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
    {
        if (std::fabs(aActual[i] - aExpected[i]) > aTolerance)
        {
            return ::testing::AssertionFailure() << "element " << i << ": " << aActual[i] << " vs " << aExpected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult VectorNear(const Vector3f& aActual, const Vector3f& aExpected,
                                             float aTolerance = 1e-4f)
{
    if (std::fabs(aActual.x - aExpected.x) > aTolerance || std::fabs(aActual.y - aExpected.y) > aTolerance ||
        std::fabs(aActual.z - aExpected.z) > aTolerance)
    {
        return ::testing::AssertionFailure() << "(" << aActual.x << ", " << aActual.y << ", " << aActual.z << ") vs ("
                                             << aExpected.x << ", " << aExpected.y << ", " << aExpected.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Same rotation: q and -q are equal rotations.
inline ::testing::AssertionResult SameRotation(const Quaternion& aActual, const Quaternion& aExpected,
                                               float aTolerance = 1e-4f)
{
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // and the outer fabs folds -1 onto 1. The cosine is flat near 1, so the default 1e-4 still
    // accepts about 1.6 degrees of difference.
    if (std::fabs(std::fabs(aActual.Dot(aExpected)) - 1.0f) > aTolerance)
    {
        return ::testing::AssertionFailure()
               << "(" << aActual.w << ", " << aActual.x << ", " << aActual.y << ", " << aActual.z << ") vs ("
               << aExpected.w << ", " << aExpected.x << ", " << aExpected.y << ", " << aExpected.z << ")";
    }
    return ::testing::AssertionSuccess();
}

inline Quaternion RandomRotation(std::mt19937& aRandom)
{
    std::normal_distribution<float> normal;
    // Four independent normal draws have no preferred direction, so normalising them spreads the
    // rotations evenly; uniform draws would crowd towards the corners of a cube.
    return Quaternion(normal(aRandom), normal(aRandom), normal(aRandom), normal(aRandom)).GetNormalized();
}

inline Vector3f RandomVector(std::mt19937& aRandom, float aMin, float aMax)
{
    std::uniform_real_distribution<float> uniform(aMin, aMax);
    // A braced list is evaluated left to right, so x, y and z take consecutive draws.
    return {uniform(aRandom), uniform(aRandom), uniform(aRandom)};
}

inline constexpr int RANDOM_CASES = 200;
} // namespace Orv::Test
