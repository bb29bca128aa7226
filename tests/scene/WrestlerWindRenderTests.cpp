// The wrestler's whirlwind drawn: in a boss mission on the Depot arena the wrestler spins his way
// to the player; seen from his view point, the whirlwind round him is in the picture and goes with
// its loop.
// Needs a display; without one the test skips.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bosses/wrestler/WrestlerController.h"
#include "bosses/wrestler/WrestlerStates.h"
#include "tests/scene/RenderCheck.h"

using namespace engine;

TEST(WrestlerWindRender, TheWhirlwindIsDrawnRoundTheSpinningWrestler) {
    testing_support::GlWindow window;
    if (!render_check::OpenWindow(window, "wrestler_wind_render_tests")) GTEST_SKIP() << render_check::NoDisplay(window);
    {
        cleaner_run::Options options;
        options.seed = 8;
        options.mission_type = MissionType::Boss;
        options.boss_type = EnemyType::E_WRESTLER;
        cleaner_run::ScriptedCleanerRun run(options);
        ASSERT_TRUE(run.Loaded());
        GameSceneController* scene = run.Scene();
        WrestlerController* boss = render_check::AwaitBoss<WrestlerController>(run);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < 30 * 30 && (boss->CurrentStateType() == EnemyStateType::None ||
                                        boss->CurrentStateType() == EnemyStateType::Show);
             ++i)
            run.Frame();
        // A long spin, and nothing else for him to do after it.
        boss->wind_time = 30;
        boss->bellow_enable = boss->rush_enable = false;
        boss->SetState(boss->SKILL_WIND_STATE);
        auto* wind = dynamic_cast<WrestlerWind*>(boss->SKILL_WIND_STATE);
        ASSERT_NE(wind, nullptr);
        for (int i = 0; i < 30 * 3 && wind->skill_stpe < 1; ++i) run.Frame();
        ASSERT_EQ(wind->skill_stpe, 1) << "in the loop";
        // He spins his way to the player, who turns to him.
        PlayerController* player = scene->player_controller;
        ASSERT_NE(player, nullptr);
        auto apart = [&] { return glm::length(boss->transform->Position() - player->transform->Position()); };
        for (int i = 0; i < 30 * 25 && apart() > 7; ++i) run.Frame();
        ASSERT_LE(apart(), 7) << "the whirlwind carries him after the player";
        for (int i = 0; i < 15; ++i) run.Frame();
        ASSERT_EQ(wind->skill_stpe, 1);
        ASSERT_TRUE(boss->eff_wind);
        EXPECT_TRUE(boss->eff_wind->ActiveInHierarchy());
        // Seen from his own view point, as his rage shows him.
        engine::Transform* view = boss->transform->FindDeep("cg_view");
        ASSERT_NE(view, nullptr);
        scene->main_camera->camera_pause = true;
        scene->main_camera->transform->SetParent(view, false);
        scene->main_camera->transform->SetLocalPosition(Vector3(0));
        scene->main_camera->transform->SetLocalRotation(Quaternion(1, 0, 0, 0));
        run.Frame();

        auto with = render_check::Grab("WrestlerWind");
        ASSERT_TRUE(with);
        auto without = render_check::GrabWithout(boss->eff_wind.Get());
        ASSERT_TRUE(without);
        EXPECT_GT(render_check::ChangedIn(*with, *without).count, 200) << "the whirlwind is drawn";

        // The loop's end takes it away.
        wind->cur_wind_time = 30;
        run.Frame();
        EXPECT_FALSE(boss->eff_wind->ActiveInHierarchy());
    }
    window.Close();
}
