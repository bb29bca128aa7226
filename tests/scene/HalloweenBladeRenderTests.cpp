// The Halloween boss's fan of blades drawn: in a boss mission on the Depot arena the boss throws
// its three blades; seen from above, each blade is drawn where it flies, the middle one straight
// ahead of the boss and the other two either side of it. Needs a display; without one the test
// skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bosses/halloween/HalloweenController.h"
#include "bosses/halloween/HalloweenProjectile.h"
#include "engine/render/Camera.h"
#include "tests/scene/RenderCheck.h"

using namespace engine;
using render_check::Change;

TEST(HalloweenBladeRender, TheFanIsDrawnWhereItsThreeBladesFly) {
    testing_support::GlWindow window;
    if (!render_check::OpenWindow(window, "halloween_blade_render_tests")) GTEST_SKIP() << render_check::NoDisplay(window);
    {
        cleaner_run::Options options;
        options.seed = 4;
        options.mission_type = MissionType::Boss;
        options.boss_type = EnemyType::E_HALLOWEEN;
        cleaner_run::ScriptedCleanerRun run(options);
        ASSERT_TRUE(run.Loaded());
        GameSceneController* scene = run.Scene();
        HalloweenController* boss = render_check::AwaitBoss<HalloweenController>(run);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < 30 * 30 && (boss->CurrentStateType() == EnemyStateType::Show ||
                                        boss->CurrentStateType() == EnemyStateType::None);
             ++i)
            run.Frame();
        ASSERT_NE(boss->CurrentStateType(), EnemyStateType::Show);
        // Turned away from the player, so the blades fly into the open yard.
        PlayerController* player = scene->player_controller;
        ASSERT_NE(player, nullptr);
        Vector3 away = boss->transform->Position() - player->transform->Position();
        away.y = 0;
        boss->transform->SetRotation(Quat::LookRotation(glm::normalize(away)));
        const Vector3 forward = boss->transform->Forward(), origin = boss->transform->Position();
        boss->enemyState = boss->SKILL_WINDSWORD_STATE;
        boss->CheckHit();
        boss->enemyState = boss->IDLE_STATE;
        boss->SetState(boss->CATCHING_STATE);
        std::vector<HalloweenProjectile*> blades;
        for (auto* b : GameObject::FindObjectsOfType<HalloweenProjectile>())
            if (b->object_controller.Get() == boss) blades.push_back(b);
        ASSERT_EQ(blades.size(), 3u);
        // A quarter second of flight: about three units out, apart enough to tell.
        for (auto* b : blades) b->transform->SetPosition(origin + b->launch_dir * 3.0f);
        // Looking straight down on the boss, its facing up the screen.
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        camera->transform->SetPosition(origin + forward * 2.5f + Vector3(0, 9, 0));
        camera->transform->SetRotation(Quat::LookRotation(Vector3(0, -1, 0), forward));

        auto full = render_check::Grab("HalloweenBlades");
        ASSERT_TRUE(full);
        struct Seen {
            float turn;  // of its direction from the boss's facing, degrees, about the vertical
            Change change;
            Vector3 screen;
        };
        std::vector<Seen> seen;
        for (HalloweenProjectile* b : blades) {
            const Vector3 d = b->launch_dir;
            const float turn = std::atan2(glm::dot(glm::cross(forward, d), Vector3(0, 1, 0)), glm::dot(forward, d)) * 57.29578f;
            auto without = render_check::GrabWithout(b->game_object);
            ASSERT_TRUE(without);
            seen.push_back({turn, render_check::ChangedIn(*full, *without), camera->WorldToScreenPoint(b->transform->Position())});
        }
        std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.turn < b.turn; });
        EXPECT_NEAR(seen[0].turn, -25, 0.5f);
        EXPECT_NEAR(seen[1].turn, 0, 0.5f);
        EXPECT_NEAR(seen[2].turn, 25, 0.5f);
        for (const Seen& s : seen) {
            SCOPED_TRACE(s.turn);
            EXPECT_GT(s.change.count, 30) << "the blade is drawn";
            EXPECT_NEAR(s.change.x, s.screen.x, 25) << "where it flies";
        }
        // The middle blade between the outer two, which lie either side of it.
        EXPECT_LT(std::min(seen[0].change.x, seen[2].change.x), seen[1].change.x - 20);
        EXPECT_GT(std::max(seen[0].change.x, seen[2].change.x), seen[1].change.x + 20);
        EXPECT_NEAR(std::fabs(seen[0].change.x - seen[1].change.x), std::fabs(seen[2].change.x - seen[1].change.x), 15);
    }
    window.Close();
}
