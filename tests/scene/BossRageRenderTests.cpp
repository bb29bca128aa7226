// The cook's rage drawn: in a boss mission on the Depot arena the boss is brought to half health;
// during his rage the camera looks from his "cg_view", and the aura, the rage prop and his health
// bar are all in the picture. Needs a display; without one the test skips.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bosses/BossRules.h"
#include "bosses/fatcook/FatCookController.h"
#include "tests/scene/RenderCheck.h"
#include "ui/SceneZUIMeshSprite.h"

using namespace engine;

TEST(BossRageRender, TheRageShowsTheAuraThePropAndTheBar) {
    testing_support::GlWindow window;
    if (!render_check::OpenWindow(window, "boss_rage_render_tests")) GTEST_SKIP() << render_check::NoDisplay(window);
    {
        cleaner_run::Options options;
        options.seed = 4;
        options.mission_type = MissionType::Boss;
        cleaner_run::ScriptedCleanerRun run(options);
        ASSERT_TRUE(run.Loaded());
        GameSceneController* scene = run.Scene();
        FatCookController* boss = render_check::AwaitBoss<FatCookController>(run);
        ASSERT_NE(boss, nullptr);
        // Out of his show, then down to half health: the next choice rages.
        for (int i = 0; i < 30 * 30 && boss->CurrentStateType() == EnemyStateType::Show; ++i) run.Frame();
        boss->enemy_data.cur_hp = boss->enemy_data.hp_capacity * 0.5f;
        boss->UpdateCurHpBar();
        for (int i = 0; i < 5 * 30 && boss->CurrentStateType() != EnemyStateType::HalfHp; ++i) run.Frame();
        ASSERT_EQ(boss->CurrentStateType(), EnemyStateType::HalfHp);
        for (int i = 0; i < 20; ++i) run.Frame();
        ASSERT_EQ(boss->CurrentStateType(), EnemyStateType::HalfHp);
        EXPECT_TRUE(scene->is_play_cg);
        ASSERT_TRUE(boss->rage_prop);
        ASSERT_TRUE(boss->eff_angry_obj);
        ASSERT_NE(boss->hp_bar, nullptr);
        EXPECT_EQ(scene->main_camera->transform->Parent(), boss->transform->FindDeep("cg_view"));

        auto full = render_check::Grab("BossRage");
        ASSERT_TRUE(full);
        struct Part {
            const char* what;
            GameObject* object;
        } parts[] = {{"the rage aura", boss->eff_angry_obj.Get()},
                     {"the rage prop", boss->rage_prop.Get()},
                     {"the health bar", boss->hp_bar->game_object}};
        for (const Part& p : parts) {
            SCOPED_TRACE(p.what);
            auto without = render_check::GrabWithout(p.object);
            ASSERT_TRUE(without);
            EXPECT_GT(render_check::ChangedIn(*full, *without).count, 20) << "it is drawn";
        }
    }
    window.Close();
}
