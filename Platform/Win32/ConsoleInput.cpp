// _isatty over POSIX isatty.
#include "Win32/ConsoleInput.h"

#include <unistd.h>

namespace WinCrt
{
int _isatty(int aDescriptor)
{
    return ::isatty(aDescriptor) == 1 ? 1 : 0;
}
} // namespace WinCrt
