// XInputGetState over SDL game controllers, or over scripted readings while a test has set them.
#include "XInput/XInputGamepad.h"

#include "XInput/XInputTestSeams.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace
{
struct ScriptedPad
{
    bool active = false;
    std::optional<XINPUT_GAMEPAD> current;
    std::deque<std::optional<XINPUT_GAMEPAD>> queue;
};

// What a controller's events showed since its last reading: a button that went down and up again in between,
// or a trigger pulled and let go, would be missed by the state SDL holds at the moment of the reading.
struct SeenSince
{
    WORD wentDown = 0;
    WORD wentUp = 0;
    int leftTriggerPeak = 0;
    int rightTriggerPeak = 0;
};

// Filled by the event watch, on whichever thread SDL pushes the events from; keyed by joystick instance.
struct EventLatch
{
    std::mutex mutex;
    std::unordered_map<SDL_JoystickID, SeenSince> seen;
};

struct PadState
{
    std::array<ScriptedPad, XUSER_MAX_COUNT> scripted;
    std::array<SDL_GameController*, XUSER_MAX_COUNT> controllers{};
    std::array<DWORD, XUSER_MAX_COUNT> packets{};
    std::array<XINPUT_GAMEPAD, XUSER_MAX_COUNT> last{};
    // Buttons pressed again while held: the reading that saw them let go reports them up, the next one down.
    std::array<WORD, XUSER_MAX_COUNT> pressedAgain{};
    bool sdlStarted = false;
    bool sdlFailed = false;
};

// Never freed: SDL keeps calling the watch for as long as it runs, through the end of static destruction.
EventLatch& GetLatch()
{
    static EventLatch* latch = new EventLatch;
    return *latch;
}

PadState& GetPads()
{
    static PadState pads;
    return pads;
}

// The aUserIndex-th attached joystick that SDL knows as a game controller.
SDL_GameController* FindController(PadState& aPads, DWORD aUserIndex)
{
    SDL_GameController*& controller = aPads.controllers[aUserIndex];
    if (controller != nullptr && SDL_GameControllerGetAttached(controller))
    {
        return controller;
    }
    if (controller != nullptr)
    {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    DWORD seen = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (!SDL_IsGameController(i))
        {
            continue;
        }
        if (seen++ == aUserIndex)
        {
            controller = SDL_GameControllerOpen(i);
            break;
        }
    }
    return controller;
}

SHORT Thumb(SDL_GameController* aController, SDL_GameControllerAxis aAxis, bool aNegate)
{
    const int value = SDL_GameControllerGetAxis(aController, aAxis);
    // SDL's y axes grow downwards, XInput's upwards; -(-32768) does not fit and becomes 32767.
    const int xinput = aNegate ? -value : value;
    return static_cast<SHORT>(std::clamp(xinput, -32768, 32767));
}

BYTE TriggerByte(int aValue)
{
    const int value = std::clamp(aValue, 0, 32767);
    return static_cast<BYTE>(std::lround(value * 255.0 / 32767.0));
}

BYTE Trigger(SDL_GameController* aController, SDL_GameControllerAxis aAxis)
{
    return TriggerByte(SDL_GameControllerGetAxis(aController, aAxis));
}

const std::pair<SDL_GameControllerButton, WORD> BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
};

WORD ButtonMask(Uint8 aButton)
{
    for (const auto& [button, mask] : BUTTONS)
    {
        if (button == aButton)
        {
            return mask;
        }
    }
    return 0;
}

// Runs as SDL pushes each event and takes none from the queue, so the window's own message loop still gets
// every event.
int SDLCALL WatchControllerEvents(void* aLatch, SDL_Event* aEvent)
{
    EventLatch& latch = *static_cast<EventLatch*>(aLatch);
    if (aEvent->type == SDL_CONTROLLERBUTTONDOWN || aEvent->type == SDL_CONTROLLERBUTTONUP)
    {
        const WORD mask = ButtonMask(aEvent->cbutton.button);
        const std::lock_guard lock(latch.mutex);
        SeenSince& seen = latch.seen[aEvent->cbutton.which];
        (aEvent->type == SDL_CONTROLLERBUTTONDOWN ? seen.wentDown : seen.wentUp) |= mask;
    }
    else if (aEvent->type == SDL_CONTROLLERAXISMOTION && (aEvent->caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                                                          aEvent->caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT))
    {
        const std::lock_guard lock(latch.mutex);
        SeenSince& seen = latch.seen[aEvent->caxis.which];
        int& peak =
            aEvent->caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? seen.leftTriggerPeak : seen.rightTriggerPeak;
        peak = std::max<int>(peak, aEvent->caxis.value);
    }
    return 1;
}

// Takes what the events showed for one controller since the last call.
SeenSince TakeSeen(EventLatch& aLatch, SDL_GameController* aController)
{
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(aController));
    const std::lock_guard lock(aLatch.mutex);
    const auto found = aLatch.seen.find(id);
    if (found == aLatch.seen.end())
    {
        return {};
    }
    const SeenSince seen = found->second;
    aLatch.seen.erase(found);
    return seen;
}

bool StartSdl(PadState& aPads)
{
    if (aPads.sdlStarted || aPads.sdlFailed)
    {
        return aPads.sdlStarted;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    aPads.sdlStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    aPads.sdlFailed = !aPads.sdlStarted;
    if (aPads.sdlStarted)
    {
        SDL_AddEventWatch(WatchControllerEvents, &GetLatch());
    }
    return aPads.sdlStarted;
}

XINPUT_GAMEPAD ReadController(SDL_GameController* aController)
{
    XINPUT_GAMEPAD pad{};
    for (const auto& [button, mask] : BUTTONS)
    {
        if (SDL_GameControllerGetButton(aController, button))
        {
            pad.wButtons |= mask;
        }
    }
    pad.bLeftTrigger = Trigger(aController, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    pad.bRightTrigger = Trigger(aController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    pad.sThumbLX = Thumb(aController, SDL_CONTROLLER_AXIS_LEFTX, false);
    pad.sThumbLY = Thumb(aController, SDL_CONTROLLER_AXIS_LEFTY, true);
    pad.sThumbRX = Thumb(aController, SDL_CONTROLLER_AXIS_RIGHTX, false);
    pad.sThumbRY = Thumb(aController, SDL_CONTROLLER_AXIS_RIGHTY, true);
    return pad;
}

bool SamePad(const XINPUT_GAMEPAD& aLeft, const XINPUT_GAMEPAD& aRight)
{
    return aLeft.wButtons == aRight.wButtons && aLeft.bLeftTrigger == aRight.bLeftTrigger &&
           aLeft.bRightTrigger == aRight.bRightTrigger && aLeft.sThumbLX == aRight.sThumbLX &&
           aLeft.sThumbLY == aRight.sThumbLY && aLeft.sThumbRX == aRight.sThumbRX && aLeft.sThumbRY == aRight.sThumbRY;
}

// A button or trigger the events showed down since the last reading reads down in this one, even when it is up
// again now; the next reading sees the live state. A button that was down in the last reading and let go and
// pressed again since reads up now and down in the next reading, so neither the release nor the press is lost.
void AddSeen(XINPUT_GAMEPAD& aReading, const SeenSince& aSeen, WORD aLastButtons, WORD& aPressedAgain)
{
    const WORD carried = aPressedAgain;
    aPressedAgain = aSeen.wentDown & aSeen.wentUp & aLastButtons;
    aReading.wButtons = static_cast<WORD>((aReading.wButtons | aSeen.wentDown | carried) & ~aPressedAgain);
    aReading.bLeftTrigger = std::max(aReading.bLeftTrigger, TriggerByte(aSeen.leftTriggerPeak));
    aReading.bRightTrigger = std::max(aReading.bRightTrigger, TriggerByte(aSeen.rightTriggerPeak));
}
} // namespace

DWORD XInputGetState(DWORD aUserIndex, XINPUT_STATE* aState)
{
    if (aUserIndex >= XUSER_MAX_COUNT || aState == nullptr)
    {
        return ERROR_BAD_ARGUMENTS;
    }
    PadState& pads = GetPads();
    std::optional<XINPUT_GAMEPAD> reading;
    ScriptedPad& scripted = pads.scripted[aUserIndex];
    if (scripted.active)
    {
        if (!scripted.queue.empty())
        {
            scripted.current = scripted.queue.front();
            scripted.queue.pop_front();
        }
        reading = scripted.current;
    }
    else if (StartSdl(pads))
    {
        SDL_GameControllerUpdate();
        if (SDL_GameController* controller = FindController(pads, aUserIndex))
        {
            reading = ReadController(controller);
            AddSeen(*reading, TakeSeen(GetLatch(), controller), pads.last[aUserIndex].wButtons,
                    pads.pressedAgain[aUserIndex]);
        }
    }
    if (!reading)
    {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    // The packet number changes whenever the reading does, as XInput's does.
    if (!SamePad(*reading, pads.last[aUserIndex]))
    {
        ++pads.packets[aUserIndex];
        pads.last[aUserIndex] = *reading;
    }
    aState->dwPacketNumber = pads.packets[aUserIndex];
    aState->Gamepad = *reading;
    return ERROR_SUCCESS;
}

namespace XInputTest
{
void SetPad(DWORD aUserIndex, std::optional<XINPUT_GAMEPAD> aPad)
{
    if (aUserIndex < XUSER_MAX_COUNT)
    {
        ScriptedPad& pad = GetPads().scripted[aUserIndex];
        pad.active = true;
        pad.current = aPad;
        pad.queue.clear();
    }
}

void QueuePad(DWORD aUserIndex, std::optional<XINPUT_GAMEPAD> aPad)
{
    if (aUserIndex < XUSER_MAX_COUNT)
    {
        ScriptedPad& pad = GetPads().scripted[aUserIndex];
        pad.active = true;
        pad.queue.push_back(aPad);
    }
}

void Reset()
{
    for (ScriptedPad& pad : GetPads().scripted)
    {
        pad = ScriptedPad{};
    }
}
} // namespace XInputTest
