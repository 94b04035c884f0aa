// Readers for the small arrays of the canvas format. Items are taken with at(), so a short array fails the load
// with the JSON library's out_of_range error instead of reading past the value. Numbers go through the scene
// readers' clamping conversions, since converting a double beyond the target's range is undefined.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Vector.h"
#include "vesk/scene/JsonRead.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <type_traits>

namespace Orv::UIJson
{
// Items 0 and 1 as floats (any number, or a boolean as 0 or 1).
inline void ReadFloatPair(const nlohmann::json& aObject, const char* aKey, Vector2<float>& aOut)
{
    if (aObject.contains(aKey))
    {
        const nlohmann::json& value = aObject.at(aKey);
        aOut = Vector2<float>(JsonRead::Float(value.at(0)), JsonRead::Float(value.at(1)));
    }
}

// Items 0 to 3 as r, g, b and a.
inline void ReadColor(const nlohmann::json& aObject, const char* aKey, Color& aOut)
{
    if (aObject.contains(aKey))
    {
        const nlohmann::json& value = aObject.at(aKey);
        aOut = Color(JsonRead::Float(value.at(0)), JsonRead::Float(value.at(1)), JsonRead::Float(value.at(2)),
                     JsonRead::Float(value.at(3)));
    }
}

// An int or float through the clamping readers; a double beyond the int range reads as its nearest end.
template <typename T> T Number(const nlohmann::json& aValue)
{
    if constexpr (std::is_same_v<T, float>)
    {
        return JsonRead::Float(aValue);
    }
    else
    {
        static_assert(std::is_same_v<T, int32_t>);
        return JsonRead::Int(aValue);
    }
}

template <typename T> void Read(const nlohmann::json& aObject, const char* aKey, T& aOut)
{
    if (aObject.contains(aKey))
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            aOut = aObject.at(aKey).get<bool>();
        }
        else
        {
            aOut = Number<T>(aObject.at(aKey));
        }
    }
}

// aObject.value(aKey, aDefault) for a float: a non-object still raises the JSON library's type error 306.
inline float FloatValue(const nlohmann::json& aObject, const char* aKey, float aDefault)
{
    return JsonRead::Float(aObject.value(aKey, nlohmann::json(aDefault)));
}

// A JSON string copied into a fixed buffer, cut to its size less one and NUL-terminated.
template <size_t N> void ReadText(const nlohmann::json& aObject, const char* aKey, char (&aOut)[N])
{
    if (aObject.contains(aKey))
    {
        const std::string text = aObject.at(aKey).get<std::string>();
        const size_t length = text.size() < N - 1 ? text.size() : N - 1;
        text.copy(aOut, length);
        aOut[length] = '\0';
    }
}
} // namespace Orv::UIJson
