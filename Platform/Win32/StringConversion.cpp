// UTF-8 to UTF-32 and back, with the Win32 calling conventions of the two conversion calls.
#include "Win32/StringConversion.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace
{
constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsKnownCodePage(UINT aCodePage)
{
    return aCodePage == CP_ACP || aCodePage == CP_UTF8;
}

// Decodes one UTF-8 sequence at aText[aIndex], advancing aIndex; malformed, overlong and surrogate forms give
// U+FFFD and consume one byte, so decoding always moves on.
char32_t DecodeOne(const unsigned char* aText, size_t aLength, size_t& aIndex)
{
    const unsigned char lead = aText[aIndex];
    if (lead < 0x80)
    {
        ++aIndex;
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    // Smallest value that needs a sequence of this length. A result below it is an overlong form:
    // C0 80 decodes to 0, under 0x80, and is refused.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    }
    else
    {
        ++aIndex;
        return REPLACEMENT;
    }
    // The last continuation byte sits at aIndex + extra and must lie inside the text. A three-byte
    // lead at index 4 of 6 bytes gives 4 + 2 >= 6, so nothing past the end is read.
    if (aIndex + extra >= aLength)
    {
        ++aIndex; // truncated sequence
        return REPLACEMENT;
    }
    for (int i = 1; i <= extra; ++i)
    {
        const unsigned char next = aText[aIndex + i];
        if ((next & 0xC0) != 0x80)
        {
            // Skips the lead only, because the byte that broke the sequence may start a character
            // of its own: C3 41 gives U+FFFD, then 'A'.
            ++aIndex;
            return REPLACEMENT;
        }
        // Each continuation byte appends six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    {
        ++aIndex;
        return REPLACEMENT;
    }
    aIndex += extra + 1;
    return value;
}

void EncodeOne(char32_t aValue, std::string& aOut)
{
    // Replaced before the length is chosen, so an invalid value is written as the three bytes EF
    // BF BD. A negative wchar_t arrives here as a huge unsigned value and is caught too.
    if (aValue > 0x10FFFF || (aValue >= 0xD800 && aValue <= 0xDFFF))
    {
        aValue = REPLACEMENT;
    }
    if (aValue < 0x80)
    {
        aOut.push_back(static_cast<char>(aValue));
    }
    else if (aValue < 0x800)
    {
        aOut.push_back(static_cast<char>(0xC0 | (aValue >> 6)));
        aOut.push_back(static_cast<char>(0x80 | (aValue & 0x3F)));
    }
    else if (aValue < 0x10000)
    {
        aOut.push_back(static_cast<char>(0xE0 | (aValue >> 12)));
        aOut.push_back(static_cast<char>(0x80 | ((aValue >> 6) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | (aValue & 0x3F)));
    }
    else
    {
        aOut.push_back(static_cast<char>(0xF0 | (aValue >> 18)));
        aOut.push_back(static_cast<char>(0x80 | ((aValue >> 12) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | ((aValue >> 6) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | (aValue & 0x3F)));
    }
}
} // namespace

int MultiByteToWideChar(UINT aCodePage, DWORD, LPCSTR aMultiByteStr, int aMultiByteCount, LPWSTR aWideCharStr,
                        int aWideCharCount)
{
    // Counts below -1 must stop here, since the cast to size_t below would make them enormous
    // lengths.
    if (!IsKnownCodePage(aCodePage) || aMultiByteStr == nullptr || aMultiByteCount == 0 || aMultiByteCount < -1 ||
        aWideCharCount < 0 || (aWideCharCount > 0 && aWideCharStr == nullptr))
    {
        return 0;
    }
    // -1 takes the terminator along, so it is converted and counted like any other character.
    const size_t length = aMultiByteCount == -1 ? std::strlen(aMultiByteStr) + 1 : static_cast<size_t>(aMultiByteCount);
    // Converted in full into a temporary first, so the size query and the real call agree on the
    // count, and a too-small output is left untouched.
    std::wstring wide;
    const auto* bytes = reinterpret_cast<const unsigned char*>(aMultiByteStr);
    for (size_t index = 0; index < length;)
    {
        wide.push_back(static_cast<wchar_t>(DecodeOne(bytes, length, index)));
    }
    if (aWideCharCount == 0)
    {
        return static_cast<int>(wide.size());
    }
    if (wide.size() > static_cast<size_t>(aWideCharCount))
    {
        return 0;
    }
    std::wmemcpy(aWideCharStr, wide.data(), wide.size());
    // The count includes a terminator only if the input range held one; an explicit length without
    // a NUL leaves the output unterminated.
    return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT aCodePage, DWORD, LPCWSTR aWideCharStr, int aWideCharCount, LPSTR aMultiByteStr,
                        int aMultiByteCount, LPCSTR, BOOL* aUsedDefaultChar)
{
    // Cleared ahead of the argument checks, so the caller's flag is defined even when the call
    // returns 0.
    if (aUsedDefaultChar != nullptr)
    {
        *aUsedDefaultChar = FALSE;
    }
    if (!IsKnownCodePage(aCodePage) || aWideCharStr == nullptr || aWideCharCount == 0 || aWideCharCount < -1 ||
        aMultiByteCount < 0 || (aMultiByteCount > 0 && aMultiByteStr == nullptr))
    {
        return 0;
    }
    const size_t length = aWideCharCount == -1 ? std::wcslen(aWideCharStr) + 1 : static_cast<size_t>(aWideCharCount);
    std::string narrow;
    for (size_t i = 0; i < length; ++i)
    {
        EncodeOne(static_cast<char32_t>(aWideCharStr[i]), narrow);
    }
    if (aMultiByteCount == 0)
    {
        return static_cast<int>(narrow.size());
    }
    // Both sizes are in bytes, not characters: a single U+20AC needs room for three.
    if (narrow.size() > static_cast<size_t>(aMultiByteCount))
    {
        return 0;
    }
    std::memcpy(aMultiByteStr, narrow.data(), narrow.size());
    return static_cast<int>(narrow.size());
}
