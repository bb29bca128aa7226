#pragma once
// The base of everything that flies or lies in the scene on its own once launched: rockets,
// grenades, mines, capsules, thrown balls and the enemies' and bosses' shots. The launcher copies
// the template, fills the launch fields and leaves it alone; the base gives it a life time,
// turns trigger contacts into two hooks and asks the class to move it once a frame.
//
// Destroy is deferred to the end of the frame, so one physics step may report several contacts
// after a class has ended its projectile. A class that ends it on a contact calls Spend(); the
// base then passes no further contacts on. Classes that take contacts without ending (mines)
// never call it.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/CollisionListener.h"
#include "player/ObjectController.h"
#include "player/WeaponController.h"

class ProjectileController : public engine::Component, public engine::CollisionListener {
    ENGINE_COMPONENT(ProjectileController, engine::Component)
public:
    engine::Vector3 launch_dir{0};    // unit direction of straight flight, world space
    float explode_radius = 0;
    engine::Vector3 launch_speed{0};  // ballistic velocity, units per second
    float fly_speed = 0;              // straight-flight speed, units per second
    float life = 2;                   // seconds before the base destroys it
    float damage = 0;
    float createdTime = 0;            // game time of its first frame
    engine::Handle<ObjectController> object_controller; // the actor credited with its hits
    engine::Handle<WeaponController> weapon_controller; // none for enemies, bosses, guardians

    // The centre of its blasts and effects.
    virtual engine::Vector3 centroid() const;

    void Start() override;
    void Update() override;

    virtual void OnProjectileCollideEnter(engine::GameObject* obj) {}
    virtual void OnProjectileCollideStay(engine::GameObject* obj) {}
    virtual void UpdateTransform(float dt) {}

    // Ends the projectile: no contact reaches it any more and its object goes at the end of
    // the frame.
    void Spend();
    bool IsSpent() const { return spent_; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // A rigid body's sleep threshold is kinetic energy per unit mass; the rests the projectiles
    // wait for are speeds.
    static constexpr float SleepThresholdForSpeed(float speed) { return 0.5f * speed * speed; }

protected:
    // The two ways of flight the classes use.
    void MoveStraight(float dt);
    void MoveBallistic(float dt, const engine::Vector3& gravity);

private:
    bool spent_ = false;
};
