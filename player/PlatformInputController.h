#pragma once
// The mission's input: turns the hands into a movement direction for the avatar's motor, look
// deltas for the camera, the fire flag and the moving flag. On phones the HUD's move area with
// its floating joystick and the fire area with the fire joystick feed it; elsewhere the desktop
// axes and buttons do.
#include <any>
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "ui/ZUIControl.h"
#include "ui/ZUIInput.h"

namespace engine {
class SimpleCharacterMotor;
}
class ZUIEventRect;

class PlatformInputController : public engine::Component {
    ENGINE_COMPONENT(PlatformInputController, engine::Component)
public:
    engine::SimpleCharacterMotor* motor = nullptr;
    bool is_mobile = false;
    float sensitivity_fire = 1;
    float rotationX = 0, rotationY = 0;
    float moveX = 0, moveY = 0;
    bool is_primary_fire = false;
    bool is_move = false;
    engine::Handle<engine::GameObject> move_joy, shoot_joy;
    engine::Handle<engine::GameObject> move_event_rect_obj, fire_event_rect_obj;
    int shootingTouchFingerId = -1;
    engine::Vector2 lastFireTouch{0};
    bool is_primary_fire_this_time = false;

    // How the input presses its two joysticks for a finger and asks whether the move joystick
    // is held. Wired at start to the joystick controls on move_joy and shoot_joy; a joystick
    // releases itself when its touch is lost, Release is for sticks that do not.
    struct Joystick {
        std::function<void(int fingerId, ZUIInputType type, float x, float y)> SimPress;
        std::function<void()> Release;
        std::function<bool()> Pressed;
    };
    Joystick move_joystick, shoot_joystick;

    engine::SimpleCharacterMotor* Motor() const { return motor; }
    void SetMotor(engine::SimpleCharacterMotor* m) { motor = m; }
    bool PrimaryFire() const { return is_primary_fire; }
    bool Fire() const { return is_primary_fire; }
    bool Moving() const { return is_move; }
    float SensitivityVal() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The move area's events (begin, move, end).
    void OnMoveStart(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data);
    // The move joystick's events (down, move, up; the finger's offset from its centre).
    void OnMoveButton(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data);
    // The fire area's touch callback.
    void OnFireEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data);
    void ResetInput();
    // The same two handlers as scene files bind them, with the event as one record.
    void OnMoveStartEvent(const ZUIEvent& e);
    void OnMoveButtonEvent(const ZUIEvent& e);

    ZUIEventRect* MoveEventRect() const;
    ZUIEventRect* FireEventRect() const;

    // The move area's size after a release on a w x h pixel screen.
    static engine::Vector2 MoveAreaSize(float w, float h);
    // A direction at most 1 long, shaped so half a tilt gives a quarter of the speed.
    static engine::Vector3 ShapeMove(engine::Vector3 v);

    static constexpr int JoystickDown = 1, JoystickMove = 2, JoystickUp = 3;

private:
    void ParkMoveJoystick();
    int move_finger_ = -1;
};
