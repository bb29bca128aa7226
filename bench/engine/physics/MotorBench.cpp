// One frame of an avatar walking in a walled yard: the motor's step (sweeps of the character
// controller) and the world's frame with its physics step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"

namespace {

using namespace engine;

void BM_MotorFrame(benchmark::State& state) {
    World world;
    auto box = [&](Vector3 position, Vector3 size, int layer) {
        GameObject* g = world.CreateObject("box");
        g->SetLayer(layer);
        g->transform->SetPosition(position);
        g->AddComponent<BoxCollider>()->SetSize(size);
    };
    box({0, -0.5f, 0}, {40, 1, 40}, 10);
    for (float side : {-20.0f, 20.0f}) {
        box({side, 2, 0}, {1, 4, 40}, 11);
        box({0, 2, side}, {40, 4, 1}, 11);
    }
    // Scattered crates to walk into.
    for (int i = 0; i < 30; ++i) box({-15.0f + (i % 6) * 6, 0.5f, -15.0f + (i / 6) * 6}, {1, 1, 1}, 25);
    GameObject* avatar = world.CreateObject("avatar");
    avatar->SetLayer(9);
    avatar->transform->SetPosition({1, 1.02f, 1});
    avatar->AddComponent<CharacterController>();
    auto* motor = avatar->AddComponent<SimpleCharacterMotor>();
    motor->maxForwardSpeed = 3;
    world.Tick(1.0f / 60);
    float angle = 0;
    for (auto _ : state) {
        // Walks in a slow circle, so it keeps meeting walls and crates.
        angle += 0.01f;
        motor->SetDesiredMovementDirection({std::sin(angle), 0, std::cos(angle)});
        motor->DoLogic();
        world.Tick(1.0f / 60);
    }
    benchmark::DoNotOptimize(avatar->transform->Position());
}
BENCHMARK(BM_MotorFrame)->Unit(benchmark::kMicrosecond);

} // namespace
