#pragma once
// The input of the current frame: touches (id, phase, position, delta), the mouse and keys, and
// named axes and buttons read through a key map. Positions are screen pixels with the origin at
// the bottom-left corner, y upwards. Each world keeps its own input.
//
// Back ends and tests feed events between frames (or set the state directly: SetTouches,
// SetMouseButton...). The first event after a world frame, or that world's next frame, starts a
// new input frame; BeginFrame does it by hand where no world ticks.
//
// While a mouse is present (the desktop window) its primary button is a touch: pressing,
// dragging and releasing it are one touch with finger id kMouseFingerId. Presence belongs to
// the process, not to a world: it holds for worlds made after it was set, and Reset keeps it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Symbol.h"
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
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Mouse0, Mouse1, Mouse2, // the mouse buttons, as the key map names them
    Count
};

class Input {
public:
    static constexpr int kMouseFingerId = 0;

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

    // Named axes and buttons from the key map ("Horizontal", "Vertical", "Mouse X", "Mouse Y",
    // "Mouse ScrollWheel", "Fire1", "Jump", "SwitchGun", "Reload", "Skill1", "Skill2"). Key axes
    // give -1, 0 or 1; mouse axes give the frame's motion in pixels (the wheel's in notches)
    // times their sensitivity. The map comes from
    // the settings ("input.<button>", "input.<axis>.negative" / ".positive" as key names
    // separated by spaces, "input.<mouse axis>.sensitivity"), with defaults for every name.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool  GetButton(const std::string& name);
    static bool  GetButtonDown(const std::string& name);
    static bool  GetButtonUp(const std::string& name);
    // The same by interned name, for callers that ask every frame.
    static float GetAxis(Symbol name);
    static bool  GetButton(Symbol name);
    static bool  GetButtonDown(Symbol name);
    // No key or mouse button is held and none went down or up this frame: every key axis then
    // reads 0 and no button is held, down or up (mouse axes still move). For callers that read
    // several names a frame.
    static bool  KeysIdle();
    // Reads the key map from the settings again.
    static void  ReloadKeyMap();
    // "A", "Space", "LeftArrow", "Mouse0"...; KeyCode::None for an unknown name.
    static KeyCode KeyFromName(const std::string& name);

    // Counts every change fed in, so a reader can tell one frame's input from the next.
    static uint64_t Generation();

    // Feeding ------------------------------------------------------------------------------
    // Starts a new frame: ended and cancelled touches leave, the rest become stationary,
    // the went-down / went-up marks, the mouse motion and the typed text are cleared.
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

    // The machine has a mouse (the window sets it while open, tests that stand in for one clear
    // it again).
    static void SetMousePresent(bool present);
    static void SetMousePosition(const Vector2& position);
    static void SetMouseButton(int button, bool down);
    // The wheel turned by this many notches (away from the user positive); "Mouse ScrollWheel".
    static void AddMouseWheel(float notches);
    static void SetKey(KeyCode key, bool down);
    static void AddInputText(const std::string& text);

    // Everything released and forgotten, but for the mouse's presence.
    static void Reset();
};

} // namespace engine
