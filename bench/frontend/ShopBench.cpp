// The shop's frame, headless at 30 frames a second: the shipped room with every avatar display
// animating (idle, flourish and, every few seconds, the picked clip on all of them), the camera
// and the UI; printed as frames per CPU second. The reference, in the same process, is an empty
// UI scene (a UI root with its camera and controls, nothing in them): the ratio says what the
// room and its fifteen displays cost on top of a screen's own frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/Game.h"
#include "bench/BenchSupport.h"
#include "bench/ContentBenchMain.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "frontend/UIShopSceneController.h"
#include "ui/ZUI.h"
#include "ui/ZUIControlManager.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
double shop_fps = 0, empty_fps = 0;

std::unique_ptr<engine::World> OpenWorld() {
    engine::BuildSettings::Override("platform", "android");
    engine::Screen::SetSize(960, 640);
    app::RegisterGameTypes();
    engine::Physics::ReloadLayerMatrix();
    auto world = std::make_unique<engine::World>();
    world->MakeCurrent();
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    if (GameData* data = GameData::Instance()) data->statistics_url.clear();
    return world;
}

void BM_ShopFrame(benchmark::State& state) {
    bench::ScopedSaveDir save("shop-bench");
    auto world = OpenWorld();
    if (!world->LoadScene("UIShop")) {
        state.SkipWithError("the shop did not load");
        return;
    }
    for (int i = 0; i < 30; ++i) world->Tick(kFrame);
    UIShopSceneController* shop = UIShopSceneController::Instance();
    if (!shop || shop->avatarSet.size() != 15) {
        state.SkipWithError("the shop has not its fifteen displays");
        return;
    }
    int64_t frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        // Every 4 s each display is picked, then sent back: every clip of every display plays.
        if (frames % 120 == 0)
            for (auto& d : shop->avatarSet) d->SetPlayerState(d->OnclickState);
        if (frames % 120 == 60)
            for (auto& d : shop->avatarSet) d->OnBackFromClicked();
        const double c0 = bench::CpuSeconds();
        world->Tick(kFrame);
        cpu += bench::CpuSeconds() - c0;
        ++frames;
    }
    shop_fps = static_cast<double>(frames) / cpu;
    state.counters["frames_per_cpu_s"] = shop_fps;
    world.reset();
    engine::BuildSettings::ClearOverrides();
}

void BM_EmptyUiSceneFrame(benchmark::State& state) {
    bench::ScopedSaveDir save("shop-bench-empty");
    auto world = OpenWorld();
    engine::GameObject* root = engine::GameObject::Create("ZUI");
    root->SetLayer(8);
    ZUI* ui = root->AddComponent<ZUI>();
    ui->Camera();
    ui->ControlManager();
    for (int i = 0; i < 30; ++i) world->Tick(kFrame);
    int64_t frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = bench::CpuSeconds();
        world->Tick(kFrame);
        cpu += bench::CpuSeconds() - c0;
        ++frames;
    }
    empty_fps = static_cast<double>(frames) / cpu;
    state.counters["frames_per_cpu_s"] = empty_fps;
    world.reset();
    engine::BuildSettings::ClearOverrides();
}

BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_EmptyUiSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace

int main(int argc, char** argv) {
    const int status = bench::RunContentBenchmarks(argc, argv);
    if (shop_fps > 0 && empty_fps > 0)
        std::printf("shop frames per CPU second: %.0f; empty UI scene: %.0f; shop frame / empty frame: %.2f\n", shop_fps,
                    empty_fps, empty_fps / shop_fps);
    return status;
}
