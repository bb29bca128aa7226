// The Cleaner mission drawn at its midpoint: the scripted player has spent half the spawn budget
// and enemies stand in front of the camera. The HUD is drawn over the arena, and every enemy the
// camera projects on screen shows where it is projected. Needs a display; without one the test
// skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/missions/CleanerMissionController.h"
#include "tests/scene/RenderCheck.h"

using namespace engine;
using render_check::kHeight;
using render_check::kWidth;

namespace {

int ChangedIn(const Texture2D& a, const Texture2D& b, int x0, int y0, int x1, int y1) {
    return render_check::ChangedIn(a, b, x0, y0, x1, y1).count;
}

struct OnScreen {
    EnemyActor* enemy;
    Vector3 screen;
};

// Enemies whose middle the camera projects well inside the frame.
std::vector<OnScreen> VisibleEnemies(GameSceneController& scene) {
    std::vector<OnScreen> out;
    const Camera* cam = Camera::Main();
    if (!cam) return out;
    for (const auto& [id, enemy] : scene.Enemy_Set) {
        if (!enemy || enemy->IsDead()) continue;
        const Vector3 s = cam->WorldToScreenPoint(enemy->transform->Position() + Vector3(0, 0.9f, 0));
        if (s.z > 1 && s.z < 25 && s.x > 40 && s.x < kWidth - 40 && s.y > 40 && s.y < kHeight - 40)
            out.push_back({enemy, s});
    }
    return out;
}

TEST(CleanerMidpointRender, TheHudAndTheEnemiesAreDrawnHalfwayThroughTheMission) {
    testing_support::GlWindow window;
    if (!render_check::OpenWindow(window, "cleaner_midpoint_render_tests")) GTEST_SKIP() << render_check::NoDisplay(window);
    {
        cleaner_run::ScriptedCleanerRun run(cleaner_run::Options{.seed = 5});
        ASSERT_TRUE(run.Loaded());
        GameSceneController* scene = run.Scene();
        // Halfway: half the budget spent, and enemies in view for the picture.
        std::vector<OnScreen> seen;
        while (!run.AtShop() && !run.GaveUp()) {
            run.Frame();
            auto* cleaner = dynamic_cast<CleanerMissionController*>(scene->mission_controller);
            if (!cleaner || cleaner->SpentShare() < 0.5f) continue;
            seen = VisibleEnemies(*scene);
            if (seen.size() >= 2) break;
        }
        ASSERT_GE(seen.size(), 2u) << "no enemies in view after half the budget";
        EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Gaming);
        ASSERT_NE(scene->game_main_panel, nullptr);
        EXPECT_TRUE(scene->game_main_panel->game_object->ActiveInHierarchy());
        EXPECT_TRUE(scene->cur_game_info_panel && scene->cur_game_info_panel->game_object->ActiveInHierarchy());

        GameObject* ui = GameObject::Find("ZUI");
        ASSERT_NE(ui, nullptr);
        auto full = render_check::Grab("CleanerMidpoint");
        ui->SetActive(false);
        auto arena = render_check::Grab();
        std::vector<GameObject*> hidden;
        for (const OnScreen& s : seen) {
            s.enemy->game_object->SetActive(false);
            hidden.push_back(s.enemy->game_object);
        }
        auto empty = render_check::Grab();
        ASSERT_TRUE(full && arena && empty);

        // The HUD: bars and buttons along the edges of the frame.
        const int hud = ChangedIn(*full, *arena, 0, 0, kWidth, kHeight);
        EXPECT_GT(hud, kWidth * kHeight / 100) << "the HUD is drawn";
        EXPECT_GT(ChangedIn(*full, *arena, 0, kHeight * 3 / 4, kWidth, kHeight), 100) << "the HUD's top band is drawn";

        // Each enemy in view changes the picture around where the camera projects it.
        for (const OnScreen& s : seen) {
            const int half = std::max(8, static_cast<int>(60.0f / s.screen.z * kHeight / 320.0f));
            const int near = ChangedIn(*arena, *empty, static_cast<int>(s.screen.x) - half, static_cast<int>(s.screen.y) - 2 * half,
                                       static_cast<int>(s.screen.x) + half, static_cast<int>(s.screen.y) + 2 * half);
            EXPECT_GT(near, 10) << "enemy at screen (" << s.screen.x << ", " << s.screen.y << ") depth " << s.screen.z;
        }
        for (GameObject* g : hidden) g->SetActive(true);
        ui->SetActive(true);
    }
    window.Close();
}

} // namespace
