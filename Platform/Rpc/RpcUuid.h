// The RPC runtime's UUID text parser: turns "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" into the 16-byte UUID record.
#pragma once

#include <cstdint>

using RPC_CSTR = unsigned char*;
using RPC_STATUS = int32_t;

inline constexpr RPC_STATUS RPC_S_OK = 0;
inline constexpr RPC_STATUS RPC_S_INVALID_STRING_UUID = 1705;

// Data1 is 32 bits here: Windows' unsigned long is 32-bit, but it is 64-bit on this platform.
struct UUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    unsigned char Data4[8];
};
static_assert(sizeof(UUID) == 16, "UUID must be exactly 16 bytes");

// Accepts exactly 36 characters: hex groups of 8, 4, 4, 4 and 12 digits (either case) joined by hyphens, no
// braces. Data1 to Data3 take the first three groups as numbers (stored in host order, little-endian here);
// Data4 takes the last two groups' bytes in text order. A null text gives the nil UUID and RPC_S_OK.
// Anything else gives RPC_S_INVALID_STRING_UUID and leaves *Uuid unchanged.
RPC_STATUS UuidFromStringA(RPC_CSTR StringUuid, UUID* Uuid);
