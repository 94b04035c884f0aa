// UTF-8 to wide text and back through the Win32 conversion calls, with their size query.
#include "vesk/core/TextConvert.h"

#include "Win32/StringConversion.h"

#include <climits>

namespace Orv
{
// Each direction calls Win32 twice: once without a buffer to learn the length, then again to fill
// a string of that size. Lengths are passed explicitly, so the views need no terminator.
std::wstring ToWideString(std::string_view aText)
{
    if (aText.empty() || aText.size() > INT_MAX)
    {
        return {};
    }
    const int length = static_cast<int>(aText.size());
    std::wstring result(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, aText.data(), length, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, aText.data(), length, result.data(), static_cast<int>(result.size()));
    return result;
}

std::string ToNarrowString(std::wstring_view aText)
{
    // Win32 rejects a zero length, hence the early return; the division by 4 keeps up to four
    // bytes per wide character within int.
    if (aText.empty() || aText.size() > INT_MAX / 4)
    {
        return {};
    }
    const int length = static_cast<int>(aText.size());
    std::string result(
        static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, aText.data(), length, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_ACP, 0, aText.data(), length, result.data(), static_cast<int>(result.size()), nullptr,
                        nullptr);
    return result;
}
} // namespace Orv
