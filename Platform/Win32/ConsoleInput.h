// The C runtime's _isatty, in the namespace of the other C runtime stand-ins (a leading underscore is reserved at
// global scope): whether a descriptor is a terminal a person types into.
#pragma once

namespace WinCrt
{
// Non-zero when aDescriptor (0 for standard input) is a terminal, else 0.
int _isatty(int aDescriptor);
} // namespace WinCrt
