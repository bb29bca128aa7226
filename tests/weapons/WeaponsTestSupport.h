/*
 * Gives each weapon test a world of its own, whose time moves only when the test calls Frame or
 * RunTo. SetUp registers the types, reloads the layer matrix and seeds the random numbers before
 * it creates the world, and TearDown destroys it. A derived fixture has to run this SetUp before
 * it uses world_.
 */
#pragma once
// A world on a manual clock over the shipped content, with every type templates name.
#include <gtest/gtest.h>

#include <memory>

#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "weapons/WeaponTypes.h"

namespace weapons_test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        RegisterEffectScriptTypes();
        RegisterWeaponTypes();
        engine::Physics::ReloadLayerMatrix();
        engine::Random::InitState(11);
        world_ = std::make_unique<engine::World>();
    }
    void TearDown() override { world_.reset(); }

    void Frame(float dt = 0.02f) { world_->Tick(dt); }
    // The 1e-6 keeps a rounding error in the summed steps from costing an extra frame.
    void RunTo(double t, float dt = 0.25f) {
        while (engine::Time::ScaledTime() + 1e-6 < t) Frame(dt);
    }
    static double Now() { return engine::Time::ScaledTime(); }

    std::unique_ptr<engine::World> world_;
};

} // namespace weapons_test
