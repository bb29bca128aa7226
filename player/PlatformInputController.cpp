/*
 * Gathers touches or desktop axes into a few shared values and, once a frame, hands the motor a
 * movement direction. The touch handlers work only when is_mobile is set and leave their results
 * in moveX and moveY, rotationX and rotationY, and is_primary_fire; Update turns the stick values
 * into a direction in the avatar's own frame. Elsewhere Update reads the mouse and the fire button
 * itself. Two finger ids, -1 when free, tie the stick and the fire area to one touch each. Update
 * does nothing until motor is set.
 */
#include "player/PlatformInputController.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "player/DesktopInput.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "ui/ZUIEventRect.h"
#include "ui/ZUIJoystick.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// The pointer form of any_cast gives null instead of throwing when the event carries no touch, so
// callers test the result.
const ZUIInput* TouchOf(const std::any& data) { return std::any_cast<ZUIInput>(&data); }

// The names read every frame, interned once.
struct Names {
    engine::Symbol horizontal{"Horizontal"}, vertical{"Vertical"}, mouse_x{"Mouse X"}, mouse_y{"Mouse Y"};
    engine::Symbol jump{"Jump"}, fire{"Fire1"}, switch_gun{"SwitchGun"}, reload{"Reload"};
    engine::Symbol skill1{"Skill1"}, skill2{"Skill2"};
};
const Names& N() {
    static const Names names;
    return names;
}
} // namespace

// Scene files refer to the quoted names, and some differ from the members behind them:
// "OnMoveStart" binds the one-record OnMoveStartEvent, and "move_event_rect" fills
// move_event_rect_obj.
ENGINE_DEFINE_COMPONENT(PlatformInputController) {
    b.Field("sensitivity_fire", &PlatformInputController::sensitivity_fire);
    b.Field("move_joy", &PlatformInputController::move_joy);
    b.Field("shoot_joy", &PlatformInputController::shoot_joy);
    b.Field("move_event_rect", &PlatformInputController::move_event_rect_obj);
    b.Field("fire_event_rect", &PlatformInputController::fire_event_rect_obj);
    b.Method("OnMoveStart", &PlatformInputController::OnMoveStartEvent);
    b.Method("OnMoveButton", &PlatformInputController::OnMoveButtonEvent);
    b.Method("ResetInput", &PlatformInputController::ResetInput);
}

ZUIEventRect* PlatformInputController::MoveEventRect() const {
    return move_event_rect_obj ? move_event_rect_obj->GetComponent<ZUIEventRect>() : nullptr;
}
ZUIEventRect* PlatformInputController::FireEventRect() const {
    return fire_event_rect_obj ? fire_event_rect_obj->GetComponent<ZUIEventRect>() : nullptr;
}

// The touch path multiplies a finger's travel by this directly, while Update also multiplies by
// the frame time, hence the larger desktop figure. Without a profile the ratio 0.4 gives 0.4 on
// mobile and 20 elsewhere.
float PlatformInputController::SensitivityVal() const {
    const float ratio = GameData::Instance() ? GameData::Instance()->sensitivity_ratio : 0.4f;
    return is_mobile ? ratio : 50 * ratio;
}

Vector2 PlatformInputController::MoveAreaSize(float w, float h) {
    return ZUIEventRect::GrownSize(Vector2(210, 320), w, h);
}

// The direction is kept and the length squared after capping at 1: (3, 4, 0) becomes (0.6, 0.8,
// 0), and (0.3, 0.4, 0), of length 0.5, becomes (0.15, 0.2, 0). The test for zero length avoids a
// division by zero.
Vector3 PlatformInputController::ShapeMove(Vector3 v) {
    float len = glm::length(v);
    if (len > 1) {
        v /= len;
        len = 1;
    }
    return len > 0 ? v / len * (len * len) : Vector3(0);
}

void PlatformInputController::Start() {
    if (GameSceneController* scene = GameSceneController::Instance()) scene->input_controller = this;
    is_mobile = engine::BuildSettings::Platform() == "android";
    // The HUD's joystick controls, unless the scene wired the sticks itself.
    auto wire = [](Joystick& stick, const engine::Handle<engine::GameObject>& obj) {
        ZUIButtonJoystickSim* joy = obj ? obj->GetComponent<ZUIButtonJoystickSim>() : nullptr;
        if (!joy) return;
        // The callbacks hold a handle, not the bare pointer, so a press after the control is gone
        // does nothing.
        engine::Handle<ZUIButtonJoystickSim> h(joy);
        if (!stick.SimPress)
            stick.SimPress = [h](int f, ZUIInputType t, float x, float y) {
                if (h) h->SimPress(f, t, x, y);
            };
        if (!stick.Pressed) stick.Pressed = [h] { return h && h->m_bPressed; };
    };
    wire(move_joystick, move_joy);
    wire(shoot_joystick, shoot_joy);
    if (ZUIEventRect* fire = FireEventRect())
        fire->on_touch_event = [this](ZUIControl* c, int id, float w, float l, const std::any& d) { OnFireEvent(c, id, w, l, d); };
}

void PlatformInputController::OnDestroy() {
    // The callback captured this object, so it must be cleared before the rect can call it again.
    if (ZUIEventRect* fire = FireEventRect()) fire->on_touch_event = nullptr;
    GameSceneController* scene = GameSceneController::Instance();
    // Clears the scene's pointer only while it still names this controller, leaving one that
    // registered later in place.
    if (scene && scene->input_controller == this) scene->input_controller = nullptr;
}

void PlatformInputController::OnMoveStart(ZUIControl*, int, float, float, const std::any& data) {
    if (!is_mobile) return;
    const ZUIInput* touch = TouchOf(data);
    if (!touch) return;
    // A lost touch ends the move as a lifted one does, so the avatar does not run on by itself.
    if (touch->inputType == ZUIInputType::Canceled && touch->fingerId == move_finger_) {
        if (move_joystick.Release) move_joystick.Release();
        OnMoveButton(nullptr, JoystickUp, 0, 0, {});
        return;
    }
    // A lifted finger is only forgotten here; moveX and moveY return to zero through the
    // joystick's up event in OnMoveButton.
    if (touch->inputType == ZUIInputType::Ended && touch->fingerId == move_finger_) move_finger_ = -1;
    if (touch->inputType != ZUIInputType::Began) return;
    // While the stick is held, a second finger in the area must not drag it away from the first.
    if (move_joystick.Pressed && move_joystick.Pressed()) return;
    if (move_joy) {
        Vector3 p = move_joy->transform->LocalPosition();
        move_joy->transform->SetLocalPosition(Vector3(touch->position.x, touch->position.y, p.z));
    }
    move_finger_ = touch->fingerId;
    if (move_joystick.SimPress) move_joystick.SimPress(touch->fingerId, ZUIInputType::Began, touch->position.x, touch->position.y);
    // The area shrinks to nothing while the stick is out; ParkMoveJoystick gives it its size back.
    // Without that step no further move could begin.
    if (ZUIEventRect* area = MoveEventRect()) area->size = Vector2(0);
}

void PlatformInputController::ParkMoveJoystick() {
    if (move_joy) {
        Vector3 p = move_joy->transform->LocalPosition();
        move_joy->transform->SetLocalPosition(Vector3(0, 2000, p.z));
    }
    if (ZUIEventRect* area = MoveEventRect())
        area->size = MoveAreaSize(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
}

void PlatformInputController::OnMoveButton(ZUIControl*, int eventType, float wparam, float lparam, const std::any&) {
    if (!is_mobile) return;
    if (eventType == JoystickMove) {
        moveX = wparam;
        moveY = lparam;
    } else if (eventType == JoystickUp) {
        // Update reads these values each frame, so they must be zeroed on release or the avatar
        // would keep walking.
        moveX = moveY = 0;
        move_finger_ = -1;
        ParkMoveJoystick();
    }
}

void PlatformInputController::OnFireEvent(ZUIControl*, int, float, float, const std::any& data) {
    if (!is_mobile) return;
    const ZUIInput* touch = TouchOf(data);
    if (!touch || static_cast<int>(touch->inputType) > 4) return;
    const int finger = touch->fingerId;
    switch (touch->inputType) {
    case ZUIInputType::Began: {
        // The first finger owns the fire area until it lifts; a second one is ignored and cannot
        // alter the aim or the fire flag.
        if (shootingTouchFingerId != -1 && shootingTouchFingerId != finger) return;
        is_primary_fire = is_primary_fire_this_time = false;
        ZUIControlImpl* joy = shoot_joy ? shoot_joy->GetComponent<ZUIControlImpl>() : nullptr;
        if (joy && joy->PtInControl(touch->position)) {
            // The second flag remembers that this touch began on the fire joystick. A touch that
            // begins beside it leaves both false and only turns the view.
            is_primary_fire = is_primary_fire_this_time = true;
            if (shoot_joystick.SimPress) shoot_joystick.SimPress(finger, ZUIInputType::Began, touch->position.x, touch->position.y);
            GameSceneController* scene = GameSceneController::Instance();
            if (scene && scene->player_controller) scene->player_controller->CheckFireWeapon();
        }
        shootingTouchFingerId = finger;
        lastFireTouch = touch->position;
        break;
    }
    case ZUIInputType::Moved:
    case ZUIInputType::Stationary: {
        if (finger != shootingTouchFingerId) return;
        // Measured from the previous event, not from where the touch began, so a resting finger
        // gives zero and stops the turn. Ten units to the right at a ratio of 0.4 make rotationX
        // 4, times sensitivity_fire while firing.
        const Vector2 d = touch->position - lastFireTouch;
        const float s = SensitivityVal() * (is_primary_fire ? sensitivity_fire : 1.0f);
        rotationX = d.x * s;
        rotationY = d.y * s;
        lastFireTouch = touch->position;
        // Restores the fire flag if Update or ResetInput cleared it while the finger stayed down.
        is_primary_fire = is_primary_fire_this_time;
        break;
    }
    case ZUIInputType::Ended:
    case ZUIInputType::Canceled:
        if (finger != shootingTouchFingerId) return;
        is_primary_fire = is_primary_fire_this_time = false;
        shootingTouchFingerId = -1;
        break;
    }
}

void PlatformInputController::OnMoveStartEvent(const ZUIEvent& e) { OnMoveStart(e.control, e.eventType, e.wparam, e.lparam, e.data); }
void PlatformInputController::OnMoveButtonEvent(const ZUIEvent& e) { OnMoveButton(e.control, e.eventType, e.wparam, e.lparam, e.data); }

// Leaves shootingTouchFingerId and is_primary_fire_this_time alone, so a finger still held on the
// fire joystick takes up firing again at its next move event.
void PlatformInputController::ResetInput() {
    is_primary_fire = false;
    rotationX = rotationY = 0;
}

void PlatformInputController::Update() {
    GameSceneController* scene = GameSceneController::Instance();
    // During a CG the motor and the flags are left as they are; the other states outside play stop
    // the avatar just below.
    if (!motor || !scene || scene->GamePlayingState == GameSceneController::PlayingState::CG) return;
    if (scene->GamePlayingState != GameSceneController::PlayingState::Gaming) {
        motor->SetDesiredMovementDirection(Vector3(0));
        is_primary_fire = false;
        return;
    }
    const Names& n = N();
    // With no key touched the named keys read 0 and up: most frames skip their look-ups.
    const bool idle = desktop_input::KeysIdle();
    const auto keys_move = [&] {
        return idle ? Vector3(0) : Vector3(desktop_input::GetAxis(n.horizontal), desktop_input::GetAxis(n.vertical), 0);
    };
    Vector3 v(0);
    if (is_mobile) {
        v = Vector3(moveX, moveY, 0);
        // On a desktop the movement keys stand in for the stick while no finger holds it.
        if (glm::dot(v, v) == 0) v = keys_move();
        // Only the stick's direction counts, not its tilt: (0.3, 0.4) becomes (0.6, 0.8). The
        // length test keeps a zero vector out of normalize.
        if (glm::length(v) > 0) v = glm::normalize(v);
    } else {
        v = keys_move();
    }
    // Only movement is withheld here; look, jump and fire below are still read.
    if (!scene->EnableControll()) v = Vector3(0);
    v = ShapeMove(v);

    // Camera-relative: the stick's up becomes the camera's forward laid on the ground.
    engine::Camera* cam = engine::Camera::Main();
    if (cam) {
        const engine::Quaternion cam_rot = cam->transform->Rotation();
        v = cam_rot * v;
        // Turning the camera's back onto the avatar's up lays the camera's up flat as forward.
        // With an unrotated camera and avatar, back is (0, 0, -1) and the stick's (0, 1, 0) ends
        // as (0, 0, 1), while sideways input stays sideways.
        const Vector3 back = -(cam_rot * Vector3(0, 0, 1));
        v = engine::Quat::FromToRotation(back, transform->Up()) * v;
    } else {
        // Without a camera the stick's up is the world's forward.
        v = Vector3(v.x, 0, v.y);
    }
    // From world space into the avatar's own frame, which is what the motor is given.
    v = glm::inverse(transform->Rotation()) * v;

    if (!is_mobile) {
        // The fire flag is still last frame's here, as it is read anew further down. At a ratio of
        // 0.4 and a 0.02 second frame, one unit of mouse axis gives 0.4.
        const float s = SensitivityVal() * engine::Time::DeltaTime() * (is_primary_fire ? sensitivity_fire : 1.0f);
        rotationX = desktop_input::GetAxis(n.mouse_x) * s;
        rotationY = desktop_input::GetAxis(n.mouse_y) * s;
    }
    motor->SetDesiredMovementDirection(v);
    motor->inputJump = !idle && desktop_input::GetButton(n.jump);
    // Compares the squared length, so the limit is a length of 0.01; after ShapeMove that is a
    // tilt of 0.1.
    is_move = glm::dot(v, v) > 0.0001f;

    PlayerController* player = scene->player_controller;
    if (!is_mobile) {
        is_primary_fire = !idle && desktop_input::GetButton(n.fire);
        // Called each frame of play, fire held or not, and after the flag is updated; on mobile
        // the call comes from the touch that begins on the joystick.
        if (player) player->CheckFireWeapon();
    }
    if (!player || idle) return;
    if (desktop_input::GetButtonDown(n.switch_gun)) player->ChangeNextPrimaryWeapon();
    if (desktop_input::GetButtonDown(n.reload) && player->EnableReload()) player->WeaponReload();
    if (desktop_input::GetButtonDown(n.skill1)) player->ConjureSkill(0);
    if (desktop_input::GetButtonDown(n.skill2)) player->ConjureSkill(1);
}
