/*
 * Checks that a new particle property reads as zero and that asking for another type's value
 * raises an assert, yet still returns storage that can be used.
 */
#include "vesk/particles/ParticleProperty.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

using namespace Orv;

TEST(ParticleProperty, StartsZeroedAndReportsAWrongKindButStillGivesStorage)
{
    ParticleProperty easing(ParticlePropertyType::Easing);
    EXPECT_EQ(easing.GetType(), ParticlePropertyType::Easing);
    EXPECT_EQ(easing.GetEasing().myFunction, 0);
    EXPECT_EQ(easing.GetEasing().myEnd, 0.0f);
    EXPECT_EQ(ParticleProperty(ParticlePropertyType::Color).GetColor(), (Color{0, 0, 0, 0}));

    Orv::Test::ScopedAssertCapture capture;
    // The write goes through a getter of the wrong type, and the next read must find it in the
    // same storage.
    easing.GetConstant().myMin = 3.0f;
    EXPECT_EQ(easing.GetConstant().myMin, 3.0f);
    easing.GetVector3();
    easing.GetColor();
    EXPECT_TRUE(capture.Contains("myType == ParticlePropertyType::Constant"));
    EXPECT_TRUE(capture.Contains("myType == ParticlePropertyType::Vector3"));
    EXPECT_TRUE(capture.Contains("myType == ParticlePropertyType::Color"));
    capture.Clear();
    ParticleProperty(ParticlePropertyType::Constant).GetEasing();
    EXPECT_TRUE(capture.Contains("myType == ParticlePropertyType::Easing"));
}
