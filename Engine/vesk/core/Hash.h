// The one string hash of the engine: 64-bit FNV-1a, used by every string-keyed table.
#pragma once

#include <cstdint>
#include <string_view>

namespace Orv
{
inline constexpr uint64_t FNV1A_OFFSET_BASIS = 0xcbf29ce484222325ull;
inline constexpr uint64_t FNV1A_PRIME = 0x100000001b3ull;

constexpr uint64_t Fnv1a64(std::string_view aText)
{
    uint64_t hash = FNV1A_OFFSET_BASIS;
    for (const char c : aText)
    {
        hash ^= static_cast<uint8_t>(c);
        hash *= FNV1A_PRIME;
    }
    return hash;
}

static_assert(Fnv1a64("") == 0xcbf29ce484222325ull);
static_assert(Fnv1a64("a") == 0xaf63dc4c8601ec8cull);
static_assert(Fnv1a64("foobar") == 0x85944171f73967e8ull);
} // namespace Orv
