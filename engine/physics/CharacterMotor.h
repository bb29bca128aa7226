#pragma once
// Walking on a character controller. CharacterMotor is the locomotion base: speeds, the limit on
// velocity change per step, gravity, jump settings, the grounded and jumping results and the
// desired movement direction, with an overridable desired velocity. SimpleCharacterMotor is the
// avatar's motor: its speed depends on the angle between the facing and the direction, and one
// step turns the direction into a velocity and moves the controller.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class CharacterController;

class CharacterMotor : public Component {
    ENGINE_COMPONENT(CharacterMotor, Component)
public:
    // Units per second at 0, 90 and 180 degrees from the facing.
    float maxForwardSpeed = 1.5f;
    float maxSidewaysSpeed = 1.5f;
    float maxBackwardsSpeed = 1.5f;
    // The largest change of velocity in one step.
    float maxVelocityChange = 0.2f;
    float gravity = 10;
    bool  canJump = true;
    float jumpHeight = 1;
    // The jump button as the input sees it this frame.
    bool  inputJump = false;

    // Results of the last step.
    bool grounded = false;
    bool jumping = false;

    const Vector3& DesiredMovementDirection() const { return desired_direction_; }
    // A direction longer than 1 is kept normalised.
    void SetDesiredMovementDirection(const Vector3& direction);
    virtual Vector3 desiredVelocity() const;

    // `v` without its part along the plane's normal.
    static Vector3 ProjectOntoPlane(const Vector3& v, const Vector3& normal);

private:
    Vector3 desired_direction_{0};
};

class SimpleCharacterMotor : public CharacterMotor {
    ENGINE_COMPONENT(SimpleCharacterMotor, CharacterMotor)
public:
    bool firstframe = true;

    void Start() override;
    // One step; nothing while the frame time or the time scale is 0.
    void DoLogic();
    void UpdateVelocity();
    Vector3 desiredVelocity() const override;
    // The speed for the desired direction: forward to sideways over the first 90 degrees from
    // the facing, sideways to backwards over the next 90.
    float UpdateSpeedVal() const;

    CharacterController* Controller() const { return controller_; }

private:
    CharacterController* controller_ = nullptr;
};

} // namespace engine
