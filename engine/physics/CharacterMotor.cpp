/*
 * Turns a desired direction into a velocity and drives a CharacterController with it. Each step
 * starts from the velocity the controller reports for its last move, steers it within a limit
 * while grounded, adds jump and gravity, and moves. The grounded result of that move decides what
 * the next step may do.
 */
#include "engine/physics/CharacterMotor.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(CharacterMotor) {
    b.Field("maxForwardSpeed", &CharacterMotor::maxForwardSpeed);
    b.Field("maxSidewaysSpeed", &CharacterMotor::maxSidewaysSpeed);
    b.Field("maxBackwardsSpeed", &CharacterMotor::maxBackwardsSpeed);
    b.Field("maxVelocityChange", &CharacterMotor::maxVelocityChange);
    b.Field("gravity", &CharacterMotor::gravity);
    b.Field("canJump", &CharacterMotor::canJump);
    b.Field("jumpHeight", &CharacterMotor::jumpHeight);
}

// Shorter directions keep their length, so one of length 0.5 asks for half the speed.
void CharacterMotor::SetDesiredMovementDirection(const Vector3& direction) {
    float len = glm::length(direction);
    desired_direction_ = len > 1 ? direction / len : direction;
}

Vector3 CharacterMotor::desiredVelocity() const { return desired_direction_ * maxForwardSpeed; }

Vector3 CharacterMotor::ProjectOntoPlane(const Vector3& v, const Vector3& normal) {
    return Vec::ProjectOnPlane(v, normal);
}

ENGINE_DEFINE_COMPONENT(SimpleCharacterMotor) { b.Method("DoLogic", &SimpleCharacterMotor::DoLogic); }

// The controller is looked up once here; without one, UpdateVelocity returns before changing
// anything.
void SimpleCharacterMotor::Start() {
    controller_ = GetComponent<CharacterController>();
    if (!controller_) Log::Error("SimpleCharacterMotor on ", game_object->name, " has no CharacterController");
}

void SimpleCharacterMotor::DoLogic() {
    // A skipped step leaves grounded and jumping as the previous step set them.
    if (Time::DeltaTime() == 0 || Time::TimeScale() == 0) return;
    UpdateVelocity();
}

void SimpleCharacterMotor::UpdateVelocity() {
    if (!controller_) return;
    const float dt = Time::DeltaTime();
    const Vector3 up = transform->Up();
    Vector3 v = controller_->Velocity();
    // The first step starts from rest, whatever the controller reports.
    if (firstframe) {
        v = Vector3(0);
        firstframe = false;
    }
    if (grounded || v.y > 1) v -= up * glm::dot(v, up);
    jumping = false;
    if (grounded) {
        Vector3 change = desiredVelocity() - v;
        float len = glm::length(change);
        // The limit applies per call and is not scaled by the frame time. At the defaults a change
        // of 1.5 is cut to 0.2, keeping its direction.
        if (len > maxVelocityChange) change *= maxVelocityChange / len;
        v += change;
        if (canJump && inputJump) {
            // This is the launch speed for a height under constant gravity: height 1 and gravity
            // 10 give sqrt(20), about 4.47.
            v += up * std::sqrt(2 * jumpHeight * gravity);
            jumping = true;
        }
    }
    // Gravity also applies on the ground, which presses the capsule down so that the move can
    // report CollisionBelow again.
    v += up * (-gravity * dt);
    // The take-off step gets half the gravity.
    if (jumping) v -= up * (-gravity * dt) / 2.0f;
    grounded = (controller_->Move(v * dt) & CollisionBelow) != 0;
}

Vector3 SimpleCharacterMotor::desiredVelocity() const {
    // A zero direction has no angle to the facing, so it is answered before UpdateSpeedVal.
    if (DesiredMovementDirection() == Vector3(0)) return Vector3(0);
    return DesiredMovementDirection() * UpdateSpeedVal();
}

// Two straight lines that meet at 90 degrees. With speeds 4 forward, 2 sideways and 1 backwards,
// 45 degrees gives 4 - 1 = 3, and 135 degrees gives 3 - 1.5 = 1.5.
float SimpleCharacterMotor::UpdateSpeedVal() const {
    float a = Vec::Angle(transform->Forward(), DesiredMovementDirection());
    if (a <= 90) return maxForwardSpeed + (maxSidewaysSpeed - maxForwardSpeed) * a / 90;
    return (2 * maxSidewaysSpeed - maxBackwardsSpeed) + (maxBackwardsSpeed - maxSidewaysSpeed) * a / 90;
}

} // namespace engine
