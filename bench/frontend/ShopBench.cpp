// The shop's frame, headless at 30 frames a second: the shipped room with every avatar display
// animating (idle, flourish and, every few seconds, the picked clip on all of them), the camera
// and the UI; printed as frames per CPU second. The reference, in the same process, is an empty
// UI scene (a UI root with its camera and controls, nothing in them): the ratio says what the
// room and its fifteen displays cost on top of a screen's own frame.
// The weapon panel's carousel of every primary weapon, dragged by a finger from the first page to
// the last and back again and again, is printed beside the idle shop (the same room with no
// panel open and nothing touched).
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
#include "engine/input/Input.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopWeaponPanelController.h"
#include "ui/ZUI.h"
#include "ui/ZUIControlManager.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
double shop_fps = 0, empty_fps = 0, idle_shop_fps = 0, carousel_fps = 0;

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

// The shipped shop, loaded and settled for a second; false (the run skipped) when it did not load.
bool OpenShop(benchmark::State& state, engine::World& world) {
    if (!world.LoadScene("UIShop")) {
        state.SkipWithError("the shop did not load");
        return false;
    }
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    return true;
}

// Each iteration: `before(frame)` (what touches or picks the frame), then the frame itself, of
// which only the frame is timed. Frames per CPU second.
template <class Before> double TimeFrames(benchmark::State& state, engine::World& world, Before before) {
    int64_t frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        before(frames);
        const double c0 = bench::CpuSeconds();
        world.Tick(kFrame);
        cpu += bench::CpuSeconds() - c0;
        ++frames;
    }
    return static_cast<double>(frames) / cpu;
}

// The run's frames per CPU second reported, then its world closed.
void Close(benchmark::State& state, std::unique_ptr<engine::World>& world, double fps) {
    state.counters["frames_per_cpu_s"] = fps;
    world.reset();
    engine::BuildSettings::ClearOverrides();
}

void BM_ShopFrame(benchmark::State& state) {
    bench::ScopedSaveDir save("shop-bench");
    auto world = OpenWorld();
    if (!OpenShop(state, *world)) return;
    UIShopSceneController* shop = UIShopSceneController::Instance();
    if (!shop || shop->avatarSet.size() != 15) {
        state.SkipWithError("the shop has not its fifteen displays");
        return;
    }
    shop_fps = TimeFrames(state, *world, [&](int64_t frame) {
        // Every 4 s each display is picked, then sent back: every clip of every display plays.
        if (frame % 120 == 0)
            for (auto& d : shop->avatarSet) d->SetPlayerState(d->OnclickState);
        if (frame % 120 == 60)
            for (auto& d : shop->avatarSet) d->OnBackFromClicked();
    });
    Close(state, world, shop_fps);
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
    empty_fps = TimeFrames(state, *world, [](int64_t) {});
    Close(state, world, empty_fps);
}

// Frames of the shop on its own (no panel, no touch), per CPU second.
void BM_IdleShopFrame(benchmark::State& state) {
    bench::ScopedSaveDir save("shop-bench-idle");
    auto world = OpenWorld();
    if (!OpenShop(state, *world)) return;
    idle_shop_fps = TimeFrames(state, *world, [](int64_t) {});
    Close(state, world, idle_shop_fps);
}

// The primary-weapon carousel dragged end to end: strokes of a finger across the screen, each
// released to settle on a page, towards the last page and then back towards the first.
void BM_WeaponCarouselDragFrame(benchmark::State& state) {
    bench::ScopedSaveDir save("shop-bench-carousel");
    auto world = OpenWorld();
    if (!OpenShop(state, *world)) return;
    UIShopSceneController* shop = UIShopSceneController::Instance();
    auto* panel = shop ? dynamic_cast<UIShopWeaponPanelController*>(shop->PrimaryWeaponPanel.Get()) : nullptr;
    ZUI* root = panel ? panel->game_object->GetComponentInParent<ZUI>() : nullptr;
    if (!panel || !root || !panel->Scroller.Get()) {
        state.SkipWithError("the shop has no primary-weapon panel");
        return;
    }
    panel->Show();
    for (int i = 0; i < 5; ++i) world->Tick(kFrame);
    const int last = static_cast<int>(panel->weaponList.size()) - 1;
    if (last < 1 || static_cast<int>(panel->Items().size()) != last + 1) {
        state.SkipWithError("the carousel was not built");
        return;
    }
    const float y = root->Camera()->UIToScreenPoint(panel->Scroller->transform->Position()).y;
    constexpr int kFinger = 1, kStroke = 60;
    constexpr float kFrom = 860, kStep = 12; // screen pixels
    int direction = -1; // finger to the left: towards the last page
    int step = -1;      // -1: between strokes
    int64_t turns = 0;
    carousel_fps = TimeFrames(state, *world, [&](int64_t) {
        if (step < 0 && !panel->Scroller->scroll) {
            const int page = panel->Scroller->cur_page;
            if ((direction < 0 && page >= last) || (direction > 0 && page <= 0)) {
                direction = -direction;
                ++turns;
            }
            step = 0;
        }
        if (step >= 0) {
            const float x0 = direction < 0 ? kFrom : 960 - kFrom;
            const float x = x0 + float(direction) * kStep * float(step);
            const engine::TouchPhase phase = step == 0        ? engine::TouchPhase::Began
                                             : step < kStroke ? engine::TouchPhase::Moved
                                                              : engine::TouchPhase::Ended;
            engine::Input::SetTouches({{kFinger, {x, y}, {float(direction) * kStep, 0}, phase}});
            step = step < kStroke ? step + 1 : -1;
        } else {
            engine::Input::SetTouches({});
        }
    });
    engine::Input::SetTouches({});
    if (turns < 1) state.SkipWithError("the carousel never reached its last page");
    state.counters["end_to_end_runs"] = static_cast<double>(turns);
    Close(state, world, carousel_fps);
}

BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_EmptyUiSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_IdleShopFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_WeaponCarouselDragFrame)->Unit(benchmark::kMicrosecond)->Iterations(1800);

} // namespace

int main(int argc, char** argv) {
    const int status = bench::RunContentBenchmarks(argc, argv);
    if (shop_fps > 0 && empty_fps > 0)
        std::printf("shop frames per CPU second: %.0f; empty UI scene: %.0f; shop frame / empty frame: %.2f\n", shop_fps,
                    empty_fps, empty_fps / shop_fps);
    if (idle_shop_fps > 0 && carousel_fps > 0)
        std::printf("weapon carousel dragged end to end, frames per CPU second: %.0f; idle shop: %.0f; carousel frame / "
                    "idle shop frame: %.2f\n",
                    carousel_fps, idle_shop_fps, idle_shop_fps / carousel_fps);
    return status;
}
