// Reading helpers shared by the scene data readers. Wrong shapes surface as the JSON library's own exceptions and
// texts; the helpers only make sure no read goes past an array or mutates the document.
#pragma once

#include "vesk/core/JsonNumber.h"
#include "vesk/core/TextFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Orv::JsonRead
{
using json = nlohmann::json;

// aElement[aKey] without the const operator's undefined behaviour for a missing key: a null element or an absent
// key reads as null; any other non-object throws type_error 305 ("cannot use operator[] with a string argument").
inline const json& Member(const json& aElement, const char* aKey)
{
    static const json NULL_VALUE;
    if (aElement.is_null())
    {
        return NULL_VALUE;
    }
    if (!aElement.is_object())
    {
        return aElement[aKey]; // throws 305 for a non-object
    }
    const auto it = aElement.find(aKey);
    return it != aElement.end() ? *it : NULL_VALUE;
}

// The string itself, without copying; a non-string throws type_error 302 ("type must be string, but is ...").
inline const std::string& String(const json& aValue)
{
    if (!aValue.is_string())
    {
        (void)aValue.get<std::string>(); // throws the library's own 302
    }
    return aValue.get_ref<const std::string&>();
}

inline bool Bool(const json& aValue)
{
    return aValue.get<bool>(); // 302 "type must be boolean" for anything else
}

// Numbers through the clamping conversions every data reader shares.
using JsonNumber::Float;
using JsonNumber::Int;

// Elements 0 to aCount - 1 as floats. A non-array throws type_error 305 ("cannot use operator[] with a numeric
// argument"), a short array out_of_range 401, a non-number element type_error 302.
inline void Floats(const json& aValue, float* aOut, int aCount)
{
    if (!aValue.is_array())
    {
        (void)aValue[size_t{0}]; // throws 305 for every non-array, null included (const access never inserts)
    }
    for (int i = 0; i < aCount; ++i)
    {
        aOut[i] = Float(aValue.at(static_cast<size_t>(i)));
    }
}

// As Floats, but a non-array throws type_error 302 ("type must be array, but is ...").
inline void FloatsStrict(const json& aValue, float* aOut, int aCount)
{
    if (!aValue.is_array())
    {
        (void)aValue.get<json::array_t>(); // throws the library's own 302
    }
    Floats(aValue, aOut, aCount);
}
// Whole text files, folders refused.
using TextFile::ReadTextFile;
} // namespace Orv::JsonRead
