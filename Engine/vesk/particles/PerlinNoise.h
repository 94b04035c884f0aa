// Improved gradient noise in three dimensions, returned in [0, 1]; every particle owns one generator.
#pragma once

namespace Orv
{
class PerlinNoise
{
public:
    // (n + 1) / 2 of the classic improved noise n in [-1, 1]; every integer lattice point gives 0.5.
    double Noise(double aX, double aY, double aZ) const;
};
} // namespace Orv
