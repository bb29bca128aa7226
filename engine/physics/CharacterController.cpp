/*
 * Turns the controller's radius, height and skin into Bullet capsules and hands its moves to the
 * physics scene. The setters end in ShapeChanged so that the simulated copy follows, while Move
 * stores the flags and velocity that the getters report until the next move.
 */
#include "engine/physics/CharacterController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(CharacterController) {
    b.Field("radius", &CharacterController::radius_);
    b.Field("height", &CharacterController::height_);
    b.Field("skin_width", &CharacterController::skin_width_);
    b.Field("detectCollisions", &CharacterController::detect_collisions_);
}

void CharacterController::SetDetectCollisions(bool detect) {
    if (detect == detect_collisions_) return;
    detect_collisions_ = detect;
    // Rebuilt, so no move remembered against the old body stands.
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CharacterController::SetSkinWidth(float width) {
    skin_width_ = std::max(0.0f, width);
    ShapeChanged();
}

// Radius follows the wider of x and z, and height is raised to at least one diameter. With radius
// 0.5 and height 2 at scale (2, 1, 1) both the world radius and the diameter limit apply: radius
// 1, height 2, a plain sphere.
void CharacterController::WorldSize(const Vector3& scale, float& radius, float& height) const {
    radius = std::max(1e-3f, std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    height = std::max(2 * radius, std::fabs(height_) * std::fabs(scale.y));
}

ColliderShape CharacterController::BuildShape(const Vector3& scale) const {
    float r = 0, h = 0;
    WorldSize(scale, r, h);
    ColliderShape out;
    out.shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
    return out;
}

ColliderShape CharacterController::BuildSweepShape(const Vector3& scale) const {
    float r = 0, h = 0;
    WorldSize(scale, r, h);
    ColliderShape out;
    // Bullet adds the caps to the cylinder length, so growing only the radius widens the capsule
    // and also lengthens it by one skin at each end. The skin is in world units and is not scaled.
    out.shape = std::make_unique<btCapsuleShape>(r + std::max(0.0f, skin_width_), h - 2 * r);
    return out;
}

int CharacterController::Move(const Vector3& motion) {
    // Clearing the flags makes IsGrounded false while the controller cannot move.
    if (!scene_ || !IsActiveAndEnabled()) {
        flags_ = CollisionNone;
        return flags_;
    }
    flags_ = scene_->MoveCharacter(*this, motion, velocity_);
    return flags_;
}

} // namespace engine
