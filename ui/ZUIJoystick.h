#pragma once
// Analogue controls from a finger's position about the control's centre: the joystick reports a
// normalised distance and an angle, the joystick-sim the raw offset (and can be pressed for a
// touch that began elsewhere, SimPress), the wheel turns its own object with the finger.
//
// Only the Began is consumed, so the tracked finger's moves and release also reach the controls
// behind (the HUD's camera drag). A captured finger whose touch is cancelled (the platform took
// it, or the input limiter began holding input) releases the stick as a release would, so the
// avatar never keeps running on a lost touch.
#include "ui/ZUIButton.h"

// The fields and the direction and distance rule shared by both sticks.
class ZUIJoystickBase : public ZUIButton {
    ENGINE_COMPONENT(ZUIJoystickBase, ZUIButton)
public:
    static constexpr int CommandDown = 1;
    static constexpr int CommandMove = 2;
    static constexpr int CommandUp = 3;

    engine::Handle<engine::GameObject> m_JoyStickObj;
    float m_MinDistance = 0;
    float m_MaxDistance = 0;
    float m_Direction = 0; // radians, [0, 2pi), 0 along +x, counter-clockwise
    float m_Distance = 0;  // capped at m_MaxDistance

    // The button look, then the knob at the finger's capped offset.
    void Show() override;
    bool HandleInput(const ZUIInput& input) override;

protected:
    // Offset of the point from the centre; sets direction and distance.
    engine::Vector2 Track(const engine::Vector2& point);
    void Release();
    // The floats of events 1 and 2.
    virtual engine::Vector2 Report(const engine::Vector2& offset) const = 0;
};

class ZUIButtonJoystick : public ZUIJoystickBase {
    ENGINE_COMPONENT(ZUIButtonJoystick, ZUIJoystickBase)
public:
    // (d - min) / (max - min), not clamped below. Equal radii make an on/off stick: 1 from the
    // radius outward, 0 inside it, rather than a division by zero.
    float Value() const;

protected:
    engine::Vector2 Report(const engine::Vector2&) const override { return {Value(), m_Direction}; }
};

class ZUIButtonJoystickSim : public ZUIJoystickBase {
    ENGINE_COMPONENT(ZUIButtonJoystickSim, ZUIJoystickBase)
public:
    // Presses the stick for a Began that landed on it (checked by the caller, so neither the
    // hit test nor the disabled flag applies); other input types do nothing.
    void SimPress(const ZUIInput& input);
    void SimPress(int fingerId, ZUIInputType inputType, float x, float y) {
        SimPress(ZUIInput{fingerId, inputType, engine::Vector2(x, y)});
    }

protected:
    engine::Vector2 Report(const engine::Vector2& offset) const override { return offset; }
};

class ZUIButtonWheel : public ZUIButton {
    ENGINE_COMPONENT(ZUIButtonWheel, ZUIButton)
public:
    static constexpr int CommandDown = 1;
    static constexpr int CommandRotate = 2;
    static constexpr int CommandUp = 3;
    static constexpr const char* DownMethod = "OnDown";
    static constexpr const char* UpMethod = "OnUp";
    static constexpr const char* RotateMethod = "OnUp";

    float m_fLastAngle = 0; // radians, -pi to pi

    void Reset() override;
    bool HandleInput(const ZUIInput& input) override;
    void PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) override;

private:
    float AngleOf(const engine::Vector2& point) const;
};
