// Test seams of the XInput stand-in: scripted pads in place of SDL's controllers.
#pragma once

#include "XInput/XInputGamepad.h"

#include <optional>

namespace XInputTest
{
// From now on pad aUserIndex reads aPad (nullopt: unplugged) and SDL is not asked for it.
void SetPad(DWORD aUserIndex, std::optional<XINPUT_GAMEPAD> aPad);
// Queues one reading for the next XInputGetState of that pad; after the queue runs dry the last set reading
// stays.
void QueuePad(DWORD aUserIndex, std::optional<XINPUT_GAMEPAD> aPad);
// Back to SDL's controllers for every pad.
void Reset();
} // namespace XInputTest
