// Narrow (UTF-8, the ANSI code page here) to wide text and back, over the Win32 conversion calls. Paths and
// titles are built from these rather than from std::filesystem's own conversions, which throw on non-ASCII text
// under the C locale a program starts in.
#pragma once

#include <string>
#include <string_view>

namespace Orv
{
std::wstring ToWideString(std::string_view aText);
std::string ToNarrowString(std::wstring_view aText);
} // namespace Orv
