// Input state from window messages, raw input and XInput pad 0.
#include "vesk/input/InputManager.h"

#include "Win32/Win32Messages.h"
#include "Win32/Win32RawInput.h"
#include "Win32/Win32VirtualKeys.h"
#include "XInput/XInputGamepad.h"

#include <algorithm>

namespace Orv
{
namespace
{
constexpr WORD PAD_MASKS[static_cast<int>(PadButton::Count)] = {
    XINPUT_GAMEPAD_A,
    XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_DPAD_UP,
    XINPUT_GAMEPAD_DPAD_DOWN,
    XINPUT_GAMEPAD_DPAD_RIGHT,
    XINPUT_GAMEPAD_DPAD_LEFT,
    XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_BACK,
};

constexpr float STICK_DEADZONE = 0.15f;
constexpr float STICK_THRESHOLD = 0.5f;

Vector2f ReadStick(SHORT aX, SHORT aY)
{
    Vector2f stick(static_cast<float>(aX / 32767.0), static_cast<float>(aY / 32767.0));
    if (stick.Length() < STICK_DEADZONE)
    {
        return {};
    }
    return {std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)};
}

bool IsKeyCode(int aKey)
{
    return aKey >= 0 && aKey < 256;
}
} // namespace

InputManager::InputManager(HWND aWindow) : myWindow(aWindow)
{
    RAWINPUTDEVICE mouse{};
    mouse.usUsagePage = 1;
    mouse.usUsage = 2;
    mouse.dwFlags = RIDEV_INPUTSINK;
    mouse.hwndTarget = aWindow;
    RegisterRawInputDevices(&mouse, 1, sizeof(mouse));
}

void InputManager::SetLiveKey(WPARAM aKey, bool aDown)
{
    // WPARAM is 64-bit: a code past 255 is ignored, never truncated into range.
    if (aKey < 256)
    {
        // A key that goes down while up is a press of its own, even if it is up again by the next Update; the
        // repeats of a held key are not.
        if (aDown && !myLiveKeys[aKey])
        {
            myKeysWentDown.set(aKey);
        }
        myLiveKeys.set(aKey, aDown);
    }
}

bool InputManager::HandleMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    switch (aMessage)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        SetLiveKey(aWParam, true);
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        SetLiveKey(aWParam, false);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        SetLiveKey(VK_LBUTTON, aMessage == WM_LBUTTONDOWN);
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        SetLiveKey(VK_RBUTTON, aMessage == WM_RBUTTONDOWN);
        return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        SetLiveKey(VK_MBUTTON, aMessage == WM_MBUTTONDOWN);
        return true;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        SetLiveKey(GET_XBUTTON_WPARAM(aWParam) == XBUTTON1 ? VK_XBUTTON1 : VK_XBUTTON2, aMessage == WM_XBUTTONDOWN);
        return true;
    case WM_MOUSEMOVE:
        myLiveMousePosition = {static_cast<SHORT>(LOWORD(aLParam)), static_cast<SHORT>(HIWORD(aLParam))};
        return true;
    case WM_INPUT: {
        // The record counts only when the call succeeded with at least a header and it is a mouse record; a failed
        // call leaves the zeroed buffer, which is not read.
        RAWINPUT raw{};
        UINT size = sizeof(raw);
        const UINT result =
            GetRawInputData(reinterpret_cast<HRAWINPUT>(aLParam), RID_INPUT, &raw, &size, sizeof(RAWINPUTHEADER));
        if (result != static_cast<UINT>(-1) && result >= sizeof(RAWINPUTHEADER) && raw.header.dwType == RIM_TYPEMOUSE)
        {
            myRawMotionSum.x += raw.data.mouse.lLastX;
            myRawMotionSum.y += raw.data.mouse.lLastY;
        }
        return true;
    }
    case WM_MOUSEWHEEL:
        return true;
    default:
        return false;
    }
}

void InputManager::Update()
{
    myPreviousMousePosition = myCurrentMousePosition;
    myCurrentMousePosition = myLiveMousePosition;
    myMouseDelta = myRawMotionSum;
    myRawMotionSum = {};
    myPreviousKeys = myCurrentKeys;
    // A tap that went down and up between two frames counts as down for this frame, so it is pressed now and
    // released in the next one. A key that was down in the last frame and went down again since was let go in
    // between: this frame sees it let go, and the new press is kept for the next one, so the second tap of a
    // quick double tap is not lost.
    const std::bitset<256> pressedAgain = myKeysWentDown & myPreviousKeys;
    myCurrentKeys = (myLiveKeys | myKeysWentDown) & ~pressedAgain;
    myKeysWentDown = pressedAgain;
}

void InputManager::PollGamepad()
{
    myPreviousPad = myCurrentPad;
    XINPUT_STATE state{};
    if (XInputGetState(0, &state) != ERROR_SUCCESS)
    {
        myCurrentPad = PadState{};
        return;
    }
    const XINPUT_GAMEPAD& pad = state.Gamepad;
    myCurrentPad.myConnected = true;
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
    {
        myCurrentPad.myButtons[i] = (pad.wButtons & PAD_MASKS[i]) != 0;
    }
    myCurrentPad.myLeftStick = ReadStick(pad.sThumbLX, pad.sThumbLY);
    myCurrentPad.myRightStick = ReadStick(pad.sThumbRX, pad.sThumbRY);
    myCurrentPad.myLeftTrigger = static_cast<float>(pad.bLeftTrigger / 255.0);
    myCurrentPad.myRightTrigger = static_cast<float>(pad.bRightTrigger / 255.0);
}

bool InputManager::IsKeyPressed(int aKey) const
{
    return IsKeyCode(aKey) && myCurrentKeys[aKey] && !myPreviousKeys[aKey];
}

bool InputManager::IsKeyHeld(int aKey) const
{
    return IsKeyCode(aKey) && myCurrentKeys[aKey] && myPreviousKeys[aKey];
}

bool InputManager::IsKeyReleased(int aKey) const
{
    return IsKeyCode(aKey) && !myCurrentKeys[aKey] && myPreviousKeys[aKey];
}

bool InputManager::IsPadDown(PadButton aButton) const
{
    return myCurrentPad.myButtons[static_cast<int>(aButton)];
}

bool InputManager::IsPadButtonPressed(PadButton aButton) const
{
    const int index = static_cast<int>(aButton);
    return myCurrentPad.myButtons[index] && !myPreviousPad.myButtons[index];
}

bool InputManager::IsPadReleased(PadButton aButton) const
{
    const int index = static_cast<int>(aButton);
    return !myCurrentPad.myButtons[index] && myPreviousPad.myButtons[index];
}

Vector2f InputManager::GetMousePosition() const
{
    return Vector2f(myCurrentMousePosition);
}

Vector2f InputManager::GetMouseDelta() const
{
    return Vector2f(myMouseDelta);
}

bool InputManager::HasMouseMoved() const
{
    return !(myCurrentMousePosition == myPreviousMousePosition) || !(myMouseDelta == Vector2i{});
}

bool InputManager::IsLeftStickUp() const
{
    return myCurrentPad.myLeftStick.y > STICK_THRESHOLD;
}

bool InputManager::IsLeftStickDown() const
{
    return myCurrentPad.myLeftStick.y < -STICK_THRESHOLD;
}

bool InputManager::IsLeftStickLeft() const
{
    return myCurrentPad.myLeftStick.x < -STICK_THRESHOLD;
}

bool InputManager::IsLeftStickRight() const
{
    return myCurrentPad.myLeftStick.x > STICK_THRESHOLD;
}

bool InputManager::IsConfirmPressed() const
{
    return IsPadButtonPressed(PadButton::A) || IsKeyPressed(VK_SPACE) || IsKeyPressed(VK_RETURN);
}

bool InputManager::IsJumpPressed() const
{
    return IsPadButtonPressed(PadButton::A) || IsKeyPressed('W') || IsKeyPressed(VK_SPACE) || IsKeyPressed(VK_UP);
}

bool InputManager::IsJumpReleased() const
{
    return IsKeyReleased(VK_SPACE) || IsKeyReleased('W') || IsKeyReleased(VK_UP) || IsPadReleased(PadButton::A);
}

// Keys count from their second frame (held), the pad from its first (down); the triggers have no deadzone.
bool InputManager::IsMoveLeftHeld() const
{
    return IsKeyHeld('A') || IsKeyHeld(VK_LEFT) || IsPadDown(PadButton::DPadLeft) ||
           myCurrentPad.myLeftStick.x < -STICK_THRESHOLD || myCurrentPad.myRightStick.x < -STICK_THRESHOLD ||
           myCurrentPad.myLeftTrigger != 0.0f;
}

bool InputManager::IsMoveRightHeld() const
{
    return IsKeyHeld('D') || IsKeyHeld(VK_RIGHT) || IsPadDown(PadButton::DPadRight) ||
           myCurrentPad.myLeftStick.x > STICK_THRESHOLD || myCurrentPad.myRightStick.x > STICK_THRESHOLD ||
           myCurrentPad.myRightTrigger != 0.0f;
}

bool InputManager::IsNavigateUpPressed() const
{
    return IsPadButtonPressed(PadButton::DPadUp) || IsKeyPressed('W') || IsKeyPressed(VK_UP);
}

bool InputManager::IsNavigateDownPressed() const
{
    return IsPadButtonPressed(PadButton::DPadDown) || IsKeyPressed('S') || IsKeyPressed(VK_DOWN);
}

bool InputManager::IsNavigateLeftPressed() const
{
    return IsPadButtonPressed(PadButton::DPadLeft) || IsKeyPressed('A') || IsKeyPressed(VK_LEFT);
}

bool InputManager::IsNavigateRightPressed() const
{
    return IsPadButtonPressed(PadButton::DPadRight) || IsKeyPressed('D') || IsKeyPressed(VK_RIGHT);
}

bool InputManager::IsAnyInputPressed() const
{
    if ((myCurrentKeys & ~myPreviousKeys).any())
    {
        return true;
    }
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
    {
        if (IsPadButtonPressed(static_cast<PadButton>(i)))
        {
            return true;
        }
    }
    return false;
}
} // namespace Orv
