// Keyboard, mouse, raw mouse motion and gamepad 0 as per-frame state: window messages are recorded as they
// arrive, Update latches them once per frame, PollGamepad samples the pad. Queried by virtual-key code, by pad
// button and through the game's combined actions.
#pragma once

#include "vesk/Math/Vector.h"
#include "vesk/input/PadButton.h"

#include "Win32/WinTypes.h"

#include <bitset>

namespace Orv
{
class InputManager
{
public:
    explicit InputManager(HWND aWindow);

    // True for the input messages (keys, mouse buttons, move, wheel, raw input), which are then recorded.
    bool HandleMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam);
    void Update();
    void PollGamepad();

    // Virtual-key codes 0..255 (mouse buttons included as 1, 2, 4, 5, 6); other codes answer false.
    bool IsKeyPressed(int aKey) const;
    bool IsKeyHeld(int aKey) const;
    bool IsKeyReleased(int aKey) const;
    bool IsPadButtonPressed(PadButton aButton) const;

    Vector2f GetMousePosition() const;
    Vector2f GetMouseDelta() const;
    // The pointer moved in this frame: a new position in the window, or raw motion. A pointer resting over the
    // window answers false however long it rests.
    bool HasMouseMoved() const;

    bool IsLeftStickUp() const;
    bool IsLeftStickDown() const;
    bool IsLeftStickLeft() const;
    bool IsLeftStickRight() const;

    bool IsConfirmPressed() const;
    bool IsJumpPressed() const;
    bool IsJumpReleased() const;
    bool IsMoveLeftHeld() const;
    bool IsMoveRightHeld() const;
    bool IsNavigateUpPressed() const;
    bool IsNavigateDownPressed() const;
    bool IsNavigateLeftPressed() const;
    bool IsNavigateRightPressed() const;
    bool IsAnyInputPressed() const;

    struct PadState
    {
        bool myConnected = false;
        float myLeftTrigger = 0.0f;
        float myRightTrigger = 0.0f;
        Vector2f myLeftStick;
        Vector2f myRightStick;
        bool myButtons[static_cast<int>(PadButton::Count)] = {};
    };

private:
    void SetLiveKey(WPARAM aKey, bool aDown);
    bool IsPadDown(PadButton aButton) const;
    bool IsPadReleased(PadButton aButton) const;

    std::bitset<256> myLiveKeys;
    // Keys that went down since the last Update, whether or not they are still down (and the presses kept back
    // for the next Update).
    std::bitset<256> myKeysWentDown;
    std::bitset<256> myCurrentKeys;
    std::bitset<256> myPreviousKeys;
    HWND myWindow = nullptr;
    Vector2i myLiveMousePosition;
    Vector2i myCurrentMousePosition;
    Vector2i myPreviousMousePosition;
    Vector2i myRawMotionSum;
    Vector2i myMouseDelta;
    PadState myCurrentPad;
    PadState myPreviousPad;
};
} // namespace Orv
