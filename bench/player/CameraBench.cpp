// The aiming camera's late step in the player test scene (floor, walls, the Human avatar):
// turning with the look input while the avatar runs a square, so the wall cast and the aim ray
// run every frame; and the same with a common shake replayed on top.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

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
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"

namespace {

// World time advanced by a tick. The counts below rest on it: 30 ticks are one second of play, 45
// are a second and a half.
constexpr float kFrame = 1.0f / 30.0f;

struct CameraRun {
    // The save folder, the platform override and the registered types are all in place before
    // LoadScene, because the scene is built from them. The process id in the folder name keeps two
    // runs at once apart.
    CameraRun() {
        path = std::filesystem::temp_directory_path() / ("morbrik-camera-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        engine::Paths::SetSaveDir(path.string() + "/");
        engine::BuildSettings::Override("platform", "android");
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        RegisterPlayerTypes();
        RegisterSceneTypes();
        engine::Physics::ReloadLayerMatrix();
        world = std::make_unique<engine::World>();
        world->LoadScene("PlayerTest");
        scene = GameSceneController::Instance();
        // Stops as soon as the camera is inited and gives up after 30 ticks. With no scene the
        // loop ends at once and the pointers below stay null, which Ready() reports.
        for (int i = 0; i < 30 && scene && !(scene->main_camera && scene->main_camera->inited); ++i) world->Tick(kFrame);
        camera = scene ? scene->main_camera : nullptr;
        input = scene ? scene->input_controller : nullptr;
    }
    // The world goes first, while its save folder still exists. The error_code overload keeps a
    // failed removal from throwing out of a destructor.
    ~CameraRun() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    bool Ready() const { return camera && camera->inited && input; }
    // One leg lasts 45 frames, so the square closes after 180. Frame 100 gives 100 / 45 = 2, the
    // leg with moveY -40. The vertical look changes sign every 30 frames and so cancels out over
    // 60, while the horizontal look keeps turning one way.
    void Steer(uint64_t frame) {
        static const float dirs[4][2] = {{0, 40}, {40, 0}, {0, -40}, {-40, 0}};
        const float* d = dirs[(frame / 45) % 4];
        input->moveX = d[0];
        input->moveY = d[1];
        input->rotationX = 2;
        input->rotationY = (frame / 30) % 2 ? 1.0f : -1.0f;
    }
    std::filesystem::path path;
    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    ShooterGameCamera* camera = nullptr;
    PlatformInputController* input = nullptr;
};

void BM_CameraLateStep(benchmark::State& state) {
    CameraRun run;
    if (!run.Ready()) {
        state.SkipWithError("the player test scene did not set up its camera");
        return;
    }
    const bool shake = state.range(0) != 0;
    uint64_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.Steer(frame);
        if (shake && frame % 15 == 0) run.camera->StartCommonShake();
        run.world->Tick(kFrame); // the frame as a whole moves the avatar and runs the camera once
        // The same frame number is steered again, so the timed step reads the input values the
        // tick began with, whatever the tick did to them. The counter moves on only here.
        run.Steer(frame++);
        state.ResumeTiming();
        // A second late step within the same frame, and the only work inside the timed span.
        run.camera->LateUpdate();
    }
    benchmark::DoNotOptimize(run.camera->transform->Position());
}
BENCHMARK(BM_CameraLateStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
