// _getcwd over POSIX getcwd, with a failure seam.
#include "Win32/WorkingDirectory.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{
constinit std::atomic<bool> gGetCwdFails{false};
} // namespace

namespace WinCrt
{
char* _getcwd(char* aBuffer, int aMaxLength)
{
    if (gGetCwdFails.load())
    {
        errno = ENOENT;
        return nullptr;
    }
    if (aBuffer != nullptr)
    {
        return aMaxLength > 0 ? ::getcwd(aBuffer, static_cast<size_t>(aMaxLength)) : nullptr;
    }
    // Grow until the directory fits, then hand out a malloc'd copy as the C runtime does.
    std::vector<char> buffer(static_cast<size_t>(aMaxLength > 256 ? aMaxLength : 256));
    while (::getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        if (errno != ERANGE)
        {
            return nullptr;
        }
        buffer.resize(buffer.size() * 2);
    }
    const size_t size = std::strlen(buffer.data()) + 1;
    char* result = static_cast<char*>(std::malloc(size > static_cast<size_t>(aMaxLength) ? size : aMaxLength));
    if (result != nullptr)
    {
        std::memcpy(result, buffer.data(), size);
    }
    return result;
}
} // namespace WinCrt

namespace Win32Test
{
void SetGetCwdFails(bool aFails)
{
    gGetCwdFails.store(aFails);
}
} // namespace Win32Test
