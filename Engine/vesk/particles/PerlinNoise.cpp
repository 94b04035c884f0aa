// The permutation is one static table shared by every generator: all generators hold the same values, and a
// per-particle copy would cost 2 KB for each spawn.
#include "vesk/particles/PerlinNoise.h"

#include <array>
#include <cmath>

namespace Orv
{
namespace
{
constexpr std::array<int, 256> PERMUTATION = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The permutation stored twice in a row, so corner hashes up to 511 need no wrap.
constexpr std::array<int, 512> MakeTable()
{
    // Built at compile time; the mask repeats the 256 entries, so table[256] equals table[0].
    std::array<int, 512> table{};
    for (int i = 0; i < 512; ++i)
    {
        table[i] = PERMUTATION[i & 255];
    }
    return table;
}
constexpr std::array<int, 512> P = MakeTable();

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero first and second derivatives at both ends, so
// neighbouring cells join without a visible crease.
double Fade(double aT)
{
    return aT * aT * aT * (aT * (aT * 6.0 - 15.0) + 10.0);
}

double Lerp(double aT, double aA, double aB)
{
    return aA + aT * (aB - aA);
}

// Dot product of the offset with one of twelve edge directions, picked by the low four bits of the
// hash; four directions appear twice to fill sixteen cases. Hash 5 gives -x + z, hash 12 gives y +
// x.
double Grad(int aHash, double aX, double aY, double aZ)
{
    const int h = aHash & 15;
    const double a = h < 8 ? aX : aY;
    const double b = h < 4 ? aY : (h == 12 || h == 14 ? aX : aZ);
    return ((h & 1) == 0 ? a : -a) + ((h & 2) == 0 ? b : -b);
}
} // namespace

double PerlinNoise::Noise(double aX, double aY, double aZ) const
{
    // Floor rather than a plain cast keeps negative coordinates continuous: -0.25 gives cell 255
    // and offset 0.75. The mask makes the pattern repeat every 256 units along each axis. The
    // floored value must fit in an int.
    const int cellX = static_cast<int>(std::floor(aX)) & 255;
    const int cellY = static_cast<int>(std::floor(aY)) & 255;
    const int cellZ = static_cast<int>(std::floor(aZ)) & 255;
    const double x = aX - std::floor(aX);
    const double y = aY - std::floor(aY);
    const double z = aZ - std::floor(aZ);
    const double u = Fade(x);
    const double v = Fade(y);
    const double w = Fade(z);

    // Chained lookups hash the eight cell corners. Each sum is at most 255 + 255 = 510, so the + 1
    // neighbours reach at most 511, the last index of P.
    const int a = P[cellX] + cellY;
    const int aa = P[a] + cellZ;
    const int ab = P[a + 1] + cellZ;
    const int b = P[cellX + 1] + cellY;
    const int ba = P[b] + cellZ;
    const int bb = P[b + 1] + cellZ;

    // Each corner's gradient takes the offset from that corner, hence the - 1 on the far sides.
    // Blending runs along x, then y, then z.
    const double front = Lerp(v, Lerp(u, Grad(P[aa], x, y, z), Grad(P[ba], x - 1, y, z)),
                              Lerp(u, Grad(P[ab], x, y - 1, z), Grad(P[bb], x - 1, y - 1, z)));
    const double back = Lerp(v, Lerp(u, Grad(P[aa + 1], x, y, z - 1), Grad(P[ba + 1], x - 1, y, z - 1)),
                             Lerp(u, Grad(P[ab + 1], x, y - 1, z - 1), Grad(P[bb + 1], x - 1, y - 1, z - 1)));
    return (Lerp(w, front, back) + 1.0) * 0.5;
}
} // namespace Orv
