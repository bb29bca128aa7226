/*
 * Holds a body's settings and velocities in plain fields and mirrors them into Bullet. Setters
 * store the value first, then hand the component to the scene it is registered with, or stop there
 * while scene_ is null. Motion is read from the Bullet body when there is one and from the fields
 * otherwise. Forces, torques and sleep calls act on a live, non-kinematic body alone and are
 * dropped without one, so they are not saved up for later.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
} // namespace

ENGINE_DEFINE_COMPONENT(Rigidbody) {
    b.Field("mass", &Rigidbody::mass_);
    b.Field("drag", &Rigidbody::drag_);
    b.Field("angular_drag", &Rigidbody::angular_drag_);
    b.Field("use_gravity", &Rigidbody::use_gravity_);
    b.Field("is_kinematic", &Rigidbody::is_kinematic_);
    b.Field("sleep_threshold", &Rigidbody::sleep_threshold_);
    b.Field("velocity", &Rigidbody::velocity_);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    // The mass field is bound directly to mass_, past the check in SetMass, so the range is
    // enforced again before the scene sees the body.
    if (mass_ <= 0) {
        Log::Warning("Rigidbody on ", game_object->name, ": mass must be above 0, using 1");
        mass_ = 1;
    }
    if (PhysicsScene* scene = PhysicsScene::Of(game_object->GetWorld(), true)) scene->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (scene_) scene_->RemoveRigidbody(*this);
}

void Rigidbody::SettingsChanged() {
    if (scene_) scene_->ApplySettings(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN, which fails every ordering comparison, is refused too;
    // the old mass stays.
    if (!(mass > 0)) {
        Log::Warning("Rigidbody on ", game_object ? game_object->name : std::string("?"), ": mass must be above 0");
        return;
    }
    mass_ = mass;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    // Negative drag becomes 0, and so does NaN, because std::max keeps its first argument unless
    // the second compares greater.
    drag_ = std::max(0.0f, drag);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
    angular_drag_ = std::max(0.0f, drag);
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    use_gravity_ = use;
    SettingsChanged();
    // Bullet does not move a sleeping body, so without this one at rest would hang in place after
    // gravity is switched on.
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == is_kinematic_) return;
    is_kinematic_ = kinematic;
    // Cleared before Rebuild, because these fields carry velocity across a rebuild.
    if (kinematic) velocity_ = angular_velocity_ = Vector3(0);
    // Static, kinematic and dynamic objects sit in different places of Bullet's world.
    if (scene_) scene_->Rebuild(*game_object);
}

void Rigidbody::SetSleepThreshold(float threshold) {
    sleep_threshold_ = std::max(0.0f, threshold);
    SettingsChanged();
}

Vector3 Rigidbody::Velocity() const {
    btRigidBody* b = body_ ? body_->Rigid() : nullptr;
    return b ? FromBt(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    // Stored even with no body, so a velocity set early is not lost. A kinematic body's Bullet
    // velocity is left alone, as it follows its transform.
    velocity_ = velocity;
    if (btRigidBody* b = body_ ? body_->Rigid() : nullptr; b && !is_kinematic_) {
        b->setLinearVelocity(ToBt(velocity));
        b->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    btRigidBody* b = body_ ? body_->Rigid() : nullptr;
    return b ? FromBt(b->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    angular_velocity_ = velocity;
    if (btRigidBody* b = body_ ? body_->Rigid() : nullptr; b && !is_kinematic_) {
        b->setAngularVelocity(ToBt(velocity));
        b->activate(true);
    }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    btRigidBody* b = body_ ? body_->Rigid() : nullptr;
    return b ? FromBt(b->getCenterOfMassPosition()) : transform->Position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Pushing at the centre of mass makes the arm zero, so the force adds no spin.
    AddForceAtPosition(force, WorldCenterOfMass(), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* b = body_ ? body_->Rigid() : nullptr;
    if (!b || is_kinematic_) return;
    btVector3 f = ToBt(force);
    // Bullet wants the arm from the centre of mass in world axes, not a world point. With the
    // centre at (1,0,0) and position (1,2,0) the arm is (0,2,0), and a force of (3,0,0) gives a
    // torque of (0,0,-6).
    btVector3 arm = ToBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b->applyForce(f, arm); break;
    case ForceMode::Acceleration: b->applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: b->applyImpulse(f, arm); break;
    // Bullet divides by the mass, so multiplying first cancels it: with mass 4, a change of 3
    // becomes an impulse of 12 and again a speed change of 3.
    case ForceMode::VelocityChange: b->applyImpulse(f * mass_, arm); break;
    }
    // Bullet leaves a sleeping body asleep under a push.
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = body_ ? body_->Rigid() : nullptr;
    if (!b || is_kinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    // Per unit of inertia: scale by the inertia tensor.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
    // Bullet keeps the inverse tensor, so it is inverted back; applying the result multiplies by
    // the inverse again and leaves a change in angular velocity of exactly t.
    case ForceMode::VelocityChange: b->applyTorqueImpulse(b->getInvInertiaTensorWorld().inverse() * t); break;
    }
    b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = body_ ? body_->Rigid() : nullptr;
    // A body that merely wants to deactivate still counts as awake.
    return b && !is_kinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* b = body_ ? body_->Rigid() : nullptr;
    if (!b || is_kinematic_) return;
    // Velocities are zeroed so that the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = body_ ? body_->Rigid() : nullptr; b && !is_kinematic_) b->activate(true);
}

} // namespace engine
