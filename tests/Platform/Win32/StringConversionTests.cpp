/*
 * Checks the conversion between UTF-8 and wide text in both directions, and the call that returns
 * the working directory. The two helpers convert in two passes, first asking for the size and then
 * filling a string of just that size, and the decoding test compares their results with the
 * expected text. The size rules are tested on the raw calls, because the helpers always pass a
 * buffer that fits. The directory test switches on a forced failure and has to switch it off
 * again.
 */
#include "Win32/StringConversion.h"
#include "Win32/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
std::wstring ToWide(const std::string& aText)
{
    // With an explicit length no terminator is converted or counted, so the result holds the text
    // alone.
    const int size = MultiByteToWideChar(CP_ACP, 0, aText.data(), static_cast<int>(aText.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, aText.data(), static_cast<int>(aText.size()), result.data(), size), size);
    return result;
}

std::string ToNarrow(const std::wstring& aText)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()), result.data(), size,
                                  nullptr, nullptr),
              size);
    return result;
}
} // namespace

TEST(MultiByteToWideChar, DecodesUtf8)
{
    struct Case
    {
        std::string myNarrow;
        std::wstring myWide;
    };
    const Case cases[] = {
        {"Textures/T_Default_c.dds", L"Textures/T_Default_c.dds"},
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", L"Caf\u00E9 \u20AC \U0001F600"},
        // Invalid bytes each become U+FFFD and decoding goes on.
        {"a\xFF"
         "b",
         L"a\uFFFDb"},
        {"\xC0\xAF", L"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"x\xE2\x82", L"x\uFFFD\uFFFD"},         // truncated at the end
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(ToWide(c.myNarrow) == c.myWide) << c.myNarrow;
    }
    EXPECT_EQ(ToNarrow(L"Caf\u00E9 \u20AC \U0001F600"), "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    // A lone surrogate has no UTF-8 form and comes out as U+FFFD, which is EF BF BD.
    EXPECT_EQ(ToNarrow(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

TEST(MultiByteToWideChar, FollowsTheWin32SizeRules)
{
    // -1 converts through the terminator and counts it.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, buffer, 4), 4);
    EXPECT_EQ(buffer[3], L'\0');
    // Too small an output converts nothing; bad arguments give 0.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, buffer, 3), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 3, buffer, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, buffer, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, buffer, 4), 0);

    char narrow[8] = {};
    // U+00E9 takes two bytes and the terminator a third, so a buffer of 2 is refused and one of 8
    // is enough.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u00E9", -1, nullptr, 0, nullptr, nullptr), 3);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u00E9", -1, narrow, 2, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u00E9", -1, narrow, 8, nullptr, nullptr), 3);
    EXPECT_STREQ(narrow, "\xC3\xA9");
}

TEST(GetCwd, AllocatesAnyLengthAndFailsOnRequest)
{
    char* allocated = WinCrt::_getcwd(nullptr, 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::filesystem::path(allocated), std::filesystem::current_path());
    // Given a null buffer, the call allocates one, and the caller has to free it.
    std::free(allocated);

    // Two bytes hold no more than "/" and its terminator, so the tests must not run in the root
    // directory.
    char tiny[2];
    EXPECT_EQ(WinCrt::_getcwd(tiny, sizeof(tiny)), nullptr);

    Win32Test::SetGetCwdFails(true);
    EXPECT_EQ(WinCrt::_getcwd(nullptr, 0), nullptr);
    Win32Test::SetGetCwdFails(false);
}
