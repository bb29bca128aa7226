#pragma once
// A fresh world per test with the shipped layer matrix, and small builders for scene objects
// with colliders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <LinearMath/btVector3.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

// The layer numbers every scene uses.
constexpr int PLAYER = 9, FLOOR = 10, WALL = 11, ENEMY = 12, PLAYER_PROJECTILE = 16, UI_OBJECT = 30;

// A float's exact bits as text, so a difference in the last bit shows in a failure message.
inline std::string Bits(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(f));
    return buf;
}
inline std::string Bits(const Vector3& v) { return Bits(v.x) + "," + Bits(v.y) + "," + Bits(v.z); }
inline std::string Bits(const btVector3& v) { return Bits(v.x()) + "," + Bits(v.y()) + "," + Bits(v.z()); }

inline int Mask(std::initializer_list<int> layers) {
    int m = 0;
    for (int l : layers) m |= 1 << l;
    return m;
}

// Writes every trigger and contact call it receives as "<phase> <other object's name>".
class Recorder : public Component, public CollisionListener {
    ENGINE_COMPONENT(Recorder, Component)
public:
    std::vector<std::string> calls;
    void OnTriggerEnter(Collider& o) override { calls.push_back("enter " + o.game_object->name); }
    void OnTriggerStay(Collider& o) override { calls.push_back("stay " + o.game_object->name); }
    void OnTriggerExit(Collider& o) override { calls.push_back("exit " + o.game_object->name); }
    void OnCollisionEnter(const Collision& c) override { Contact("hit", c); }
    void OnCollisionStay(const Collision& c) override { Contact("touch", c); }
    void OnCollisionExit(const Collision& c) override { Contact("leave", c); }
    std::vector<Collision> contacts;

private:
    void Contact(const char* phase, const Collision& c) {
        calls.push_back(std::string(phase) + " " + c.collider->game_object->name);
        contacts.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::ReloadLayerMatrix();
        Physics::SetQueriesHitTriggers(true);
    }

    template <class C>
    C* Make(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject* g = World::Current()->CreateObject(name);
        g->SetLayer(layer);
        g->transform->SetPosition(position);
        return g->AddComponent<C>();
    }
    BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0,
                     bool trigger = false) {
        auto* b = Make<BoxCollider>(name, position, layer);
        b->SetSize(size);
        b->SetTrigger(trigger);
        return b;
    }
    SphereCollider* Ball(const std::string& name, const Vector3& position, float radius, int layer = 0,
                         bool trigger = false) {
        auto* s = Make<SphereCollider>(name, position, layer);
        s->SetRadius(radius);
        s->SetTrigger(trigger);
        return s;
    }
    // One physics step per call, in the current world (a test may open its own).
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) World::Current()->Tick(0.02f);
    }

    World world;
};

} // namespace physics_test
