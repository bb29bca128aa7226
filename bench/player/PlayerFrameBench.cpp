// A frame of the player in the test scene (floor and walls, the Human avatar): the whole world
// tick with the avatar running and turning, and the input and player steps alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "bench/BenchSupport.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/PlayerTypes.h"
#include "scene/SceneTypes.h"
#include "scene/GameSceneController.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

struct SceneRun {
    SceneRun() {
        engine::BuildSettings::Override("platform", "android");
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        RegisterPlayerTypes();
        RegisterSceneTypes();
        engine::Physics::ReloadLayerMatrix();
        world = std::make_unique<engine::World>();
        world->LoadScene("PlayerTest");
        scene = GameSceneController::Instance();
        for (int i = 0; i < 30 && scene && !scene->player_controller; ++i) world->Tick(kFrame);
        player = scene ? scene->player_controller : nullptr;
        input = scene ? scene->input_controller : nullptr;
    }
    bool Ready() const { return player && input; }
    // Runs in a square so that the avatar keeps turning and never reaches a wall.
    void Steer(uint64_t frame) {
        static const float dirs[4][2] = {{0, 40}, {40, 0}, {0, -40}, {-40, 0}};
        const float* d = dirs[(frame / 45) % 4];
        input->moveX = d[0];
        input->moveY = d[1];
    }
    bench::ScopedSaveDir saves{"player-bench"};
    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    PlayerController* player = nullptr;
    PlatformInputController* input = nullptr;
};

void BM_PlayerSceneFrame(benchmark::State& state) {
    SceneRun run;
    if (!run.Ready()) {
        state.SkipWithError("the player test scene did not make its player");
        return;
    }
    uint64_t frame = 0;
    for (auto _ : state) {
        run.Steer(frame++);
        run.world->Tick(kFrame);
    }
    benchmark::DoNotOptimize(run.player->transform->Position());
}
BENCHMARK(BM_PlayerSceneFrame)->Unit(benchmark::kMicrosecond);

// The input's and the player's own steps (states, clips chosen, spine bend, the motor's move).
void BM_PlayerControllerStep(benchmark::State& state) {
    SceneRun run;
    if (!run.Ready()) {
        state.SkipWithError("the player test scene did not make its player");
        return;
    }
    run.world->Tick(kFrame); // a frame time for the steps below
    uint64_t frame = 0;
    for (auto _ : state) {
        run.Steer(frame++);
        run.input->Update();
        run.player->Update();
    }
    benchmark::DoNotOptimize(run.player->transform->Position());
}
BENCHMARK(BM_PlayerControllerStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
