// The cook's rage drawn: in a boss mission on the Depot arena the boss is brought to half health;
// during his rage the camera looks from his "cg_view", and the aura, the rage prop and his health
// bar are all in the picture. Needs a display; without one the test skips.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bosses/BossRules.h"
#include "bosses/fatcook/FatCookController.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "scene/missions/BossMissionController.h"
#include "tests/scene/CleanerRun.h"
#include "tests/support/GlWindow.h"
#include "ui/SceneZUIMeshSprite.h"

using namespace engine;

namespace {

constexpr int kWidth = 480, kHeight = 320;

int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

int Changed(const Texture2D& a, const Texture2D& b) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) n += Diff(a.GetPixel32(x, y), b.GetPixel32(x, y)) > 24;
    return n;
}

} // namespace

TEST(BossRageRender, TheRageShowsTheAuraThePropAndTheBar) {
    sdl::SdlWindow::Options o;
    o.title = "boss_rage_render_tests";
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    testing_support::GlWindow window;
    if (!window.Open(o))
        GTEST_SKIP() << "no OpenGL context (" << window.error() << "): set DISPLAY, or run ./test, which starts Xvfb";
    Screen::SetSize(kWidth, kHeight);
    {
        cleaner_run::Options options;
        options.seed = 4;
        options.mission_type = MissionType::Boss;
        cleaner_run::ScriptedCleanerRun run(options);
        ASSERT_TRUE(run.Loaded());
        GameSceneController* scene = run.Scene();
        run.hold_fire = true;
        run.Frame();
        scene->StopCameraRoam();
        FatCookController* boss = nullptr;
        for (int i = 0; i < 30 * 30 && !boss; ++i) {
            run.Frame();
            auto* kind = dynamic_cast<BossMissionController*>(scene->mission_controller);
            boss = kind ? dynamic_cast<FatCookController*>(kind->MissionBoss()) : nullptr;
        }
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

        Graphics::RenderFrame();
        auto full = Graphics::ReadPixels();
        ASSERT_TRUE(full);
        if (std::getenv("MORBRIK_SAVE_FRAMES")) full->SavePNG(testing::TempDir() + "BossRage.png");
        struct Part {
            const char* what;
            GameObject* object;
        } parts[] = {{"the rage aura", boss->eff_angry_obj.Get()},
                     {"the rage prop", boss->rage_prop.Get()},
                     {"the health bar", boss->hp_bar->game_object}};
        for (const Part& p : parts) {
            SCOPED_TRACE(p.what);
            p.object->SetActive(false);
            Graphics::RenderFrame();
            auto without = Graphics::ReadPixels();
            p.object->SetActive(true);
            ASSERT_TRUE(without);
            EXPECT_GT(Changed(*full, *without), 20) << "it is drawn";
        }
    }
    window.Close();
}
