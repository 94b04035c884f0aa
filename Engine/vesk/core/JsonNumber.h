// JSON numbers as the narrower types the data readers store. A double outside the target's range makes the plain
// conversion undefined, so those are clamped; everything else converts as the JSON library converts it.
#pragma once

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cstdint>

namespace Orv::JsonNumber
{
// Any number or a boolean. Doubles beyond the float range are clamped; anything else throws type_error 302
// ("type must be number, but is ...").
inline float Float(const nlohmann::json& aValue)
{
    if (aValue.is_number_float())
    {
        const double value = aValue.get<double>();
        return value > FLT_MAX ? FLT_MAX : (value < -FLT_MAX ? -FLT_MAX : static_cast<float>(value));
    }
    return aValue.get<float>();
}

// Numbers clamped to the int range and truncated toward zero, whether the JSON library holds them as doubles or
// as 64-bit integers, so 3000000000 reads as 3e9 does; booleans read as 0 or 1; anything else throws type_error
// 302.
inline int32_t Int(const nlohmann::json& aValue)
{
    if (aValue.is_number_float())
    {
        const double value = aValue.get<double>();
        if (value >= static_cast<double>(INT32_MAX))
        {
            return INT32_MAX;
        }
        return value <= static_cast<double>(INT32_MIN) ? INT32_MIN : static_cast<int32_t>(value);
    }
    if (aValue.is_number_unsigned())
    {
        const uint64_t value = aValue.get<uint64_t>();
        return value > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(value);
    }
    if (aValue.is_number_integer())
    {
        const int64_t value = aValue.get<int64_t>();
        return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
    }
    return aValue.get<int32_t>();
}
} // namespace Orv::JsonNumber
