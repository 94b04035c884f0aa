// Readers for the small arrays of the canvas format. Items are taken with at(), so a short array fails the load
// with the JSON library's out_of_range error instead of reading past the value.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Vector.h"

#include <nlohmann/json.hpp>

namespace Orv::UIJson
{
// Items 0 and 1 as floats (any number, or a boolean as 0 or 1).
inline void ReadFloatPair(const nlohmann::json& aObject, const char* aKey, Vector2<float>& aOut)
{
    if (aObject.contains(aKey))
    {
        const nlohmann::json& value = aObject.at(aKey);
        aOut = Vector2<float>(value.at(0).get<float>(), value.at(1).get<float>());
    }
}

// Items 0 to 3 as r, g, b and a.
inline void ReadColor(const nlohmann::json& aObject, const char* aKey, Color& aOut)
{
    if (aObject.contains(aKey))
    {
        const nlohmann::json& value = aObject.at(aKey);
        aOut = Color(value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>(),
                     value.at(3).get<float>());
    }
}

template <typename T> void Read(const nlohmann::json& aObject, const char* aKey, T& aOut)
{
    if (aObject.contains(aKey))
    {
        aOut = aObject.at(aKey).get<T>();
    }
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
