// The C runtime's _getcwd, kept in a namespace of its own because a leading underscore is reserved at global
// scope. With a null buffer it allocates (malloc) one of at least aMaxLength characters, large enough for any
// working directory, so deep folders never hit the 260-character limit of a fixed buffer.
#pragma once

namespace WinCrt
{
// Returns aBuffer (or the allocated buffer), or null when the directory is unavailable or does not fit.
char* _getcwd(char* aBuffer, int aMaxLength);
} // namespace WinCrt

namespace Win32Test
{
// While set, _getcwd fails as if the working directory had been removed.
void SetGetCwdFails(bool aFails);
} // namespace Win32Test
