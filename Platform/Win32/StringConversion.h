// MultiByteToWideChar and WideCharToMultiByte. Here the ANSI code page is UTF-8 (the narrow encoding of Linux
// file names and of our data) and wchar_t holds UTF-32, so CP_ACP and CP_UTF8 convert alike.
#pragma once

#include "Win32/WinTypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

// As on Windows: a length of -1 converts through the terminating NUL and counts it; an output size of 0 returns
// the size needed; a too-small output or bad arguments return 0. Invalid input becomes U+FFFD (narrow to wide)
// or the UTF-8 form of U+FFFD (wide to narrow); flags and the default character are ignored.
int MultiByteToWideChar(UINT aCodePage, DWORD aFlags, LPCSTR aMultiByteStr, int aMultiByteCount, LPWSTR aWideCharStr,
                        int aWideCharCount);
int WideCharToMultiByte(UINT aCodePage, DWORD aFlags, LPCWSTR aWideCharStr, int aWideCharCount, LPSTR aMultiByteStr,
                        int aMultiByteCount, LPCSTR aDefaultChar, BOOL* aUsedDefaultChar);
