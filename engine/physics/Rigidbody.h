#pragma once
// A rigid body: moves its object under gravity, forces and contacts, using the solid colliders
// on the same object as its shape. Kinematic bodies follow their transform and push dynamic
// ones. Bodies may be added and changed at run time.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsScene;
struct PhysicsBody;

enum class ForceMode {
    Force = 0,          // mass x distance / time^2, spread over the next step
    Impulse = 1,        // mass x distance / time, at once
    VelocityChange = 2, // distance / time, at once, whatever the mass
    Acceleration = 5,   // distance / time^2, spread over the next step, whatever the mass
};

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody, Component)
public:
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void  SetMass(float mass);                   // > 0
    // Linear and angular drag: the share of velocity lost per second, as 1 / (1 + drag x dt) per step.
    float Drag() const { return drag_; }
    void  SetDrag(float drag);
    float AngularDrag() const { return angular_drag_; }
    void  SetAngularDrag(float drag);
    bool  UseGravity() const { return use_gravity_; }
    void  SetUseGravity(bool use);
    bool  IsKinematic() const { return is_kinematic_; }
    void  SetIsKinematic(bool kinematic);
    // Kinetic energy per unit mass below which the body may fall asleep.
    float SleepThreshold() const { return sleep_threshold_; }
    void  SetSleepThreshold(float threshold);

    Vector3 Velocity() const;
    void    SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;             // radians per second, world axes
    void    SetAngularVelocity(const Vector3& velocity);
    // World position of the centre of mass (the object's position: colliders sit around it).
    Vector3 WorldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    void SettingsChanged();

    float mass_ = 1;
    float drag_ = 0;
    float angular_drag_ = 0.05f;
    bool  use_gravity_ = true;
    bool  is_kinematic_ = false;
    float sleep_threshold_ = 0.005f;
    // Kept while the body is not in the simulation, and carried across rebuilds.
    Vector3 velocity_{0};
    Vector3 angular_velocity_{0};

    PhysicsScene* scene_ = nullptr;
    PhysicsBody*  body_ = nullptr;
};

} // namespace engine
