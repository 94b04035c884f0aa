/*
 * Compares the noise at chosen points with a table of expected values, each within 1e-11.
 */
#include "vesk/particles/PerlinNoise.h"

#include <gtest/gtest.h>

TEST(PerlinNoise, MatchesTheReferenceNoise)
{
    struct Case
    {
        double myX, myY, myZ, myExpected;
    };
    // Points with three whole coordinates give 0.5, also when negative or above 255.
    const Case cases[] = {
        {0, 0, 0, 0.5},
        {17, -3, 255, 0.5},
        {256, 512, -1, 0.5}, // lattice points
        {0.5, 0.5, 0.5, 0.375},
        {-0.5, -0.5, 0.25, 0.3135986328125},
        {3.14, 42, 7, 0.568459979392},
    };
    const Orv::PerlinNoise noise;
    for (const Case& c : cases)
    {
        EXPECT_NEAR(noise.Noise(c.myX, c.myY, c.myZ), c.myExpected, 1e-11) << c.myX << ", " << c.myY << ", " << c.myZ;
    }
}
