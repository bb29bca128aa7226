/*
 * Turns touch records into stick and wheel events for one captured finger. A Began inside the
 * control captures its finger, that finger's Moved records update the control, and Ended or
 * Canceled frees it. For the sticks, Track has to run first: it stores the direction and distance
 * that Show uses to place the knob and that Report may turn into the event's two floats. The wheel
 * keeps the last finger angle and turns by the difference at each move.
 */
#include "ui/ZUIJoystick.h"

#include <cmath>

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(ZUIJoystickBase) {
    b.Field("m_JoyStickObj", &ZUIJoystickBase::m_JoyStickObj);
    b.Field("m_MinDistance", &ZUIJoystickBase::m_MinDistance);
    b.Field("m_MaxDistance", &ZUIJoystickBase::m_MaxDistance);
}
ENGINE_DEFINE_COMPONENT(ZUIButtonJoystick) {}
ENGINE_DEFINE_COMPONENT(ZUIButtonJoystickSim) {}
ENGINE_DEFINE_COMPONENT(ZUIButtonWheel) {}

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kRadToDeg = 57.29578f;
} // namespace

// Sticks ----------------------------------------------------------------------------------------

engine::Vector2 ZUIJoystickBase::Track(const engine::Vector2& point) {
    const engine::Vector3 c = transform->Position();
    const engine::Vector2 d(point.x - c.x, point.y - c.y);
    m_Direction = std::atan2(d.y, d.x);
    // atan2 gives -pi to pi, so the lower half gets a full turn added: an offset of (0, -50) gives
    // -1.571 and is stored as 4.712.
    if (d.y < 0) m_Direction += kTwoPi;
    m_Distance = std::sqrt(d.x * d.x + d.y * d.y);
    // The cap applies to the stored distance, not to the returned offset. With a maximum of 50, an
    // offset of (60, 80) stores 50, puts the knob at (30, 40) and returns (60, 80).
    if (m_Distance > m_MaxDistance) m_Distance = m_MaxDistance;
    return d;
}

void ZUIJoystickBase::Show() {
    ZUIButton::Show();
    engine::GameObject* knob = m_JoyStickObj.Get();
    if (!knob) return;
    const float z = knob->transform->LocalPosition().z;
    knob->transform->SetLocalPosition({m_Distance * std::cos(m_Direction), m_Distance * std::sin(m_Direction), z});
}

void ZUIJoystickBase::Release() {
    m_bPressed = false;
    m_iFingerId = -1;
    // Zeroed before Show, which reads both to bring the knob back to the centre, and before Post,
    // so code run by CommandUp finds the stick at rest.
    m_Direction = 0;
    m_Distance = 0;
    Show();
    Post(CommandUp);
}

bool ZUIJoystickBase::HandleInput(const ZUIInput& input) {
    const bool captured = IsCaptured(input);
    // A lost touch releases even a stick disabled meanwhile: the player's input is gone.
    if (captured && input.inputType == ZUIInputType::Canceled) {
        Release();
        return false;
    }
    if (m_bDisable) return false;
    switch (input.inputType) {
    case ZUIInputType::Began: {
        // The hit test applies to Began alone; a captured finger keeps steering after it leaves
        // the control.
        if (!PtInControl(input.position)) return false;
        m_bPressed = true;
        m_iFingerId = input.fingerId;
        const engine::Vector2 r = Report(Track(input.position));
        Show();
        PostEvent(this, CommandDown, r.x, r.y, {});
        return true;
    }
    case ZUIInputType::Moved: {
        if (!captured) return false;
        const engine::Vector2 r = Report(Track(input.position));
        Show();
        PostEvent(this, CommandMove, r.x, r.y, {});
        return false;
    }
    case ZUIInputType::Ended:
        if (captured) Release();
        return false;
    default: return false;
    }
}

float ZUIButtonJoystick::Value() const {
    const float span = m_MaxDistance - m_MinDistance;
    // Track caps the distance at the maximum, so >= is met by equality: with both radii 50, a
    // finger at 80 gives 1 and one at 49 gives 0.
    if (span == 0) return m_Distance >= m_MaxDistance ? 1.0f : 0.0f;
    // With radii 10 and 60, a distance of 35 gives 0.5 and a distance of 5 gives -0.1.
    return (m_Distance - m_MinDistance) / span;
}

void ZUIButtonJoystickSim::SimPress(const ZUIInput& input) {
    if (input.inputType != ZUIInputType::Began) return;
    m_bPressed = true;
    m_iFingerId = input.fingerId;
    const engine::Vector2 offset = Track(input.position);
    Show();
    PostEvent(this, CommandDown, offset.x, offset.y, {});
}

// Wheel -----------------------------------------------------------------------------------------

float ZUIButtonWheel::AngleOf(const engine::Vector2& point) const {
    const engine::Vector3 c = transform->Position();
    return std::atan2(point.y - c.y, point.x - c.x);
}

void ZUIButtonWheel::Reset() { ZUIButton::Reset(); }

bool ZUIButtonWheel::HandleInput(const ZUIInput& input) {
    const bool captured = IsCaptured(input);
    if (captured && input.inputType == ZUIInputType::Canceled) {
        m_bPressed = false;
        m_iFingerId = -1;
        Show();
        Post(CommandUp);
        return false;
    }
    if (m_bDisable) return false;
    switch (input.inputType) {
    case ZUIInputType::Began:
        if (!PtInControl(input.position)) return false;
        m_bPressed = true;
        m_iFingerId = input.fingerId;
        // Turning is measured from where the finger lands, so the wheel does not jump to the
        // finger on touch.
        m_fLastAngle = AngleOf(input.position);
        Show();
        Post(CommandDown);
        return true;
    case ZUIInputType::Moved: {
        if (!captured) return false;
        const float angle = AngleOf(input.position);
        const float change = angle - m_fLastAngle;
        m_fLastAngle = angle;
        engine::Vector3 e = transform->LocalEulerAngles();
        // The transform takes degrees while the event carries radians: a move from 0.5 to 0.6
        // turns the wheel by 5.73 degrees and reports 0.1.
        e.z += change * kRadToDeg;
        transform->SetLocalEulerAngles(e);
        PostEvent(this, CommandRotate, change, 0, {});
        return false;
    }
    case ZUIInputType::Ended:
        if (!captured) return false;
        m_bPressed = false;
        m_iFingerId = -1;
        Show();
        Post(CommandUp);
        return false;
    default: return false;
    }
}

void ZUIButtonWheel::PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) {
    if (eventType == CommandDown) PostMessage(DownMethod);
    else if (eventType == CommandRotate) PostMessage(RotateMethod, wparam);
    else if (eventType == CommandUp) PostMessage(UpMethod);
    ZUIControl::PostEvent(control, eventType, wparam, lparam, data);
}
