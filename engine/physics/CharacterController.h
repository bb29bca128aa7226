#pragma once
// A capsule moved by displacements, sliding along what it meets instead of passing through it.
// It is a collider too: casts hit it, triggers see it and dynamic bodies bounce off it. The
// capsule stays upright whatever its object's rotation.
#include "engine/physics/Collider.h"

namespace engine {

// Where the last Move touched something, as bits.
enum CollisionFlags : int {
    CollisionNone  = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

class CharacterController : public Collider {
    ENGINE_COMPONENT(CharacterController, Collider)
public:
    float Radius() const { return radius_; }
    float Height() const { return height_; }
    float SkinWidth() const { return skin_width_; }
    void  SetRadius(float radius);
    void  SetHeight(float height);
    // The gap the capsule keeps to what it rests against.
    void  SetSkinWidth(float width);

    // False: other characters pass through this one (its own moves still stop at them). For a
    // character placed from elsewhere, which must not shove the ones that walk here.
    bool DetectCollisions() const { return detect_collisions_; }
    void SetDetectCollisions(bool detect);

    // Moves the object by `motion` (world units), stopping at and sliding along solid colliders
    // of layers the matrix lets it touch. Returns where it touched.
    int  Move(const Vector3& motion);
    // The speed of the last Move: its displacement over that frame's time.
    const Vector3& Velocity() const { return velocity_; }
    int  LastCollisionFlags() const { return flags_; }
    bool IsGrounded() const { return (flags_ & CollisionBelow) != 0; }

    ColliderShape BuildShape(const Vector3& scale) const override;
    // The capsule grown by the skin: what Move sweeps, so the real one keeps that gap.
    ColliderShape BuildSweepShape(const Vector3& scale) const;

private:
    // World radius and end-to-end height at a lossy scale.
    void WorldSize(const Vector3& scale, float& radius, float& height) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float skin_width_ = 0.02f;
    bool detect_collisions_ = true;
    Vector3 velocity_{0};
    int flags_ = CollisionNone;
};

} // namespace engine
