#pragma once
// The input of the current frame: touches (id, phase, position, delta), the mouse and keys.
// Positions are screen pixels with the origin at the bottom-left corner, y upwards.
//
// Back ends feed it: BeginFrame once per frame before the platform's events, then the events.
// Tests set the state directly (SetTouches, SetMouseButton...) before a world tick.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int        finger_id = 0;
    Vector2    position{0};
    Vector2    deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None, Escape, Return, Space, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

class Input {
public:
    // Touches of this frame in the platform's order.
    static int   TouchCount();
    static Touch GetTouch(int index); // a default touch outside the list
    static const std::vector<Touch>& Touches();

    static bool    MousePresent();
    static Vector3 MousePosition();
    static bool    GetMouseButton(int button);      // held (0 primary, 1 secondary, 2 middle)
    static bool    GetMouseButtonDown(int button);  // went down this frame
    static bool    GetMouseButtonUp(int button);    // went up this frame

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static const std::string& InputString();        // text typed this frame

    // Counts every change fed in, so a reader can tell one frame's input from the next.
    static uint64_t Generation();

    // Feeding ------------------------------------------------------------------------------
    // Starts a new frame: ended and cancelled touches leave, the rest become stationary,
    // the went-down / went-up marks and the typed text are cleared.
    static void BeginFrame();
    // Platform touch events, gathered into this frame's touches. A finger changes phase once a
    // frame: an up or cancel in the frame of its down, or a down of a finger still listed this
    // frame, and what follows it for that finger, is held for the next BeginFrame.
    static void TouchDown(int finger_id, const Vector2& position);
    static void TouchMove(int finger_id, const Vector2& position);
    static void TouchUp(int finger_id, const Vector2& position);
    static void TouchCancel(int finger_id);
    // Replaces this frame's touches as a whole (tests, platforms that report whole lists).
    static void SetTouches(std::vector<Touch> touches);

    static void SetMousePresent(bool present);
    static void SetMousePosition(const Vector2& position);
    static void SetMouseButton(int button, bool down);
    static void SetKey(KeyCode key, bool down);
    static void AddInputText(const std::string& text);

    // Everything released and forgotten.
    static void Reset();
};

} // namespace engine
