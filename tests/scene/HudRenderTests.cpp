// The HUD and the result panels drawn by OpenGL at 960 x 640 and at 1136 x 640 (16 : 9): the
// Depot mission under way with its crosshair and labelled controls, the crosshair's three looks,
// a skill button cooling down, the failed panel after a loss and the reward panel after a win.
// Each check compares the frame with the same frame drawn without the HUD, inside the screen
// rectangle where the UI camera puts the thing checked. Needs a display; without one the tests
// skip. MORBRIK_SAVE_FRAMES keeps the frames as PNG files in the test temp folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "player/PlayerController.h"
#include "player/SightBeadScript.h"
#include "player/SkillController.h"
#include "player/SkillUIController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameUnlockPanelController.h"
#include "tests/scene/CleanerRun.h"
#include "tests/scene/ServiceErrors.h"
#include "ui/ZUI.h"
#include "ui/ZUICamera.h"
#include "ui/ZUILabel.h"

#include "tests/support/GlWindow.h"

using namespace engine;

namespace {

int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct Box {
    int x0, y0, x1, y1;
};

class HudRender : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        std::tie(w, h) = GetParam();
        sdl::SdlWindow::Options o;
        o.title = "hud_render_tests";
        o.width = w;
        o.height = h;
        o.vsync = false;
        if (!window.Open(o))
            GTEST_SKIP() << "no OpenGL context (" << window.error()
                         << "): set DISPLAY, or run ./test, which starts Xvfb";
        Screen::SetSize(w, h);
        run = std::make_unique<cleaner_run::ScriptedCleanerRun>(cleaner_run::Options{.seed = 5, .crystals = 0});
        ASSERT_TRUE(run->Loaded());
        scene = run->Scene();
        for (int i = 0; i < 60 && !scene->Inited(); ++i) run->Frame();
        ASSERT_TRUE(scene->Inited());
        ui = GameObject::Find("ZUI");
        ASSERT_NE(ui, nullptr);
        camera = ui->GetComponent<ZUI>()->Camera();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        run.reset();
        window.Close();
        Screen::SetSize(960, 640);
    }
    // The frame with and without the HUD.
    void Render(const std::string& name) {
        Graphics::RenderFrame();
        full = Graphics::ReadPixels();
        ui->SetActive(false);
        Graphics::RenderFrame();
        bare = Graphics::ReadPixels();
        ui->SetActive(true);
        ASSERT_TRUE(full && bare);
        if (std::getenv("MORBRIK_SAVE_FRAMES"))
            full->SavePNG(testing::TempDir() + name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    }
    // Where the UI camera draws a square of `half` units around an object's centre.
    Box On(const Transform* t, float half_w, float half_h) const {
        const Vector3 lo = camera->UIToScreenPoint(t->Position() - Vector3(half_w, half_h, 0));
        const Vector3 hi = camera->UIToScreenPoint(t->Position() + Vector3(half_w, half_h, 0));
        return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x) + 1, static_cast<int>(hi.y) + 1};
    }
    Box On(const std::string& path, float half_w, float half_h) const {
        Transform* t = ui->transform->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? On(t, half_w, half_h) : Box{0, 0, 0, 0};
    }
    // Pixels the HUD changed inside a box.
    int Drawn(const Box& b) const { return Changed(*full, *bare, b); }
    int Changed(const Texture2D& a, const Texture2D& c, const Box& b) const {
        int n = 0;
        for (int y = std::max(b.y0, 0); y < std::min(b.y1, h); ++y)
            for (int x = std::max(b.x0, 0); x < std::min(b.x1, w); ++x)
                n += Diff(a.GetPixel32(x, y), c.GetPixel32(x, y)) > 30;
        return n;
    }
    // The share of a box's pixels that are near a colour.
    float ShareNear(const Box& b, Color32 c, int tolerance) const {
        int n = 0, all = 0;
        for (int y = std::max(b.y0, 0); y < std::min(b.y1, h); ++y)
            for (int x = std::max(b.x0, 0); x < std::min(b.x1, w); ++x, ++all)
                n += Diff(full->GetPixel32(x, y), c) < tolerance;
        return all ? static_cast<float>(n) / static_cast<float>(all) : 0;
    }
    int Area(const Box& b) const { return (b.x1 - b.x0) * (b.y1 - b.y0); }

    int w = 0, h = 0;
    testing_support::GlWindow window;
    std::unique_ptr<cleaner_run::ScriptedCleanerRun> run;
    GameSceneController* scene = nullptr;
    GameObject* ui = nullptr;
    ZUICamera* camera = nullptr;
    std::shared_ptr<Texture2D> full, bare;
};

const std::string kHud = "ZUIControls/GameMainPanel/";

TEST_P(HudRender, TheMissionUnderWayShowsTheCrosshairAndLabelledControls) {
    // Until the first enemies are out and the player has fired at them.
    while (run->spawn_frame < 0 || run->Frames() < run->spawn_frame + 90) {
        ASSERT_FALSE(run->GaveUp());
        run->Frame();
    }
    ASSERT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Gaming);
    Render("HudMission");
    // Every control draws its picture where it stands, and the screen's edge cuts none of them.
    const struct {
        const char* path;
        float half_w, half_h;
    } controls[] = {{"PauseButton", 14, 14},    {"FireArea/ShootJoy", 40, 40}, {"WeaponButton", 34, 18},
                    {"SkillButton1", 16, 16},   {"SwitchButton", 16, 16},      {"HpBack", 80, 6},
                    {"ComboBack", 78, 4},       {"IconBack", 16, 16},          {"CleanPanel/MissionBack", 85, 4},
                    {"AddBulletButton", 16, 16}};
    for (const auto& c : controls) {
        const Box b = On(kHud + c.path, c.half_w, c.half_h);
        EXPECT_GT(Drawn(b), Area(b) / 5) << c.path;
        EXPECT_GE(b.x0, 0) << c.path;
        EXPECT_LE(b.x1, w + 1) << c.path;
        EXPECT_LE(b.y1, h + 1) << c.path;
    }
    // The ammunition is written over the weapon button.
    EXPECT_GT(Drawn(On(kHud + "BulletLabel", 20, 5)), 10) << "the ammunition label";
    // The crosshair's four arms around its centre, in white or the lock red, and its centre open.
    SightBeadScript* bead = scene->SightBead;
    ASSERT_NE(bead, nullptr);
    for (ZUIMeshSprite* arm :
         {bead->Sight_Bead_Up, bead->Sight_Bead_Down, bead->Sight_Bead_Left, bead->Sight_Bead_Right})
        EXPECT_GT(Drawn(On(arm->transform, 3, 3)), 4) << arm->game_object->name;
    EXPECT_EQ(Drawn(On(bead->transform, 1.5f, 1.5f)), 0) << "the crosshair's centre";

    // The three looks of the arms: each draws, and each differs from the others.
    std::shared_ptr<Texture2D> looks[3];
    const Box around = On(bead->transform, 24, 24);
    const char* frames[] = {"zhunxin-1", "zhunxin-2", "zhunxin-3"};
    for (int i = 0; i < 3; ++i) {
        bead->ResetSightTexture(frames[i], i == 2 ? Quat::AngleAxis(45, Vector3{0, 0, 1}) : Quaternion{1, 0, 0, 0});
        run->World()->Tick(0);
        Render(std::string("Crosshair") + frames[i]);
        EXPECT_GT(Drawn(around), 20) << frames[i];
        looks[i] = full;
    }
    EXPECT_GT(Changed(*looks[0], *looks[1], around), 10);
    EXPECT_GT(Changed(*looks[1], *looks[2], around), 10);
    EXPECT_GT(Changed(*looks[0], *looks[2], around), 10);
}

TEST_P(HudRender, ASkillButtonCoolingDownShowsItsSeconds) {
    for (int i = 0; i < 10; ++i) run->Frame();
    SkillUIController* button = scene->SkillButton(0);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->avatar_skill, nullptr);
    const Box face = On(button->transform, 18, 18);
    Render("SkillReady");
    EXPECT_GT(Drawn(face), Area(face) / 2) << "the skill's picture";
    auto ready = full;
    scene->player_controller->ConjureSkill(0);
    for (int i = 0; i < 30; ++i) run->Frame();
    ASSERT_EQ(button->avatar_skill->skill_use_state, SkillUseState::Saving);
    ASSERT_FALSE(button->cd_label->text.empty());
    Render("SkillCoolingDown");
    // The seconds are written over the picture.
    EXPECT_GT(Changed(*ready, *full, On(button->transform, 10, 8)), 12);
}

TEST_P(HudRender, ALossShowsTheFailedPanel) {
    engine::LogCapture log;
    scene->OnKeyManDead(scene->player_controller);
    for (int i = 0; i < 6 * 30 && !scene->mission_finished_done; ++i) run->Frame();
    ASSERT_TRUE(scene->game_failed_panel->game_object->ActiveSelf());
    for (int i = 0; i < 5; ++i) run->Frame();
    Render("FailedPanel");
    const std::string panel = "ZUIControls/FailedPanel/";
    const Box back = On(panel + "Back", 100, 60);
    EXPECT_GT(Drawn(back), Area(back) * 3 / 4) << "the panel's back";
    // Its picture: the white cross on the red disc; its title written under it.
    EXPECT_GT(ShareNear(On(panel + "Picture", 20, 20), Color32{140, 20, 15, 255}, 60), 0.2f);
    EXPECT_GT(ShareNear(On(panel + "Picture", 6, 6), Color32{255, 255, 255, 255}, 60), 0.3f);
    EXPECT_GT(Changed(*full, *bare, On(panel + "Title", 50, 6)), 40) << "the title";
    EXPECT_EQ(scene_test::UnexpectedErrors(log), "");
}

TEST_P(HudRender, AWinShowsTheRewardPanelWithItsRows) {
    scene->MissionWin();
    for (int i = 0; i < 5 * 30 && !scene->mission_finished_done; ++i) run->Frame();
    ASSERT_TRUE(scene->game_reward_panel->game_object->ActiveSelf());
    ASSERT_FALSE(scene->reward_list.empty());
    for (int i = 0; i < 5; ++i) run->Frame();
    Render("RewardPanel");
    const std::string panel = "ZUIControls/RewardPanel/";
    EXPECT_GT(Drawn(On(panel + "Back", 100, 60)), Area(On(panel + "Back", 100, 60)) * 3 / 4);
    EXPECT_GT(ShareNear(On(panel + "Picture", 10, 10), Color32{255, 209, 51, 255}, 60), 0.3f) << "the gold star";
    EXPECT_GT(Drawn(On(panel + "Title", 50, 6)), 40) << "the title";
    EXPECT_GT(Drawn(On(panel + "RewardOk", 40, 12)), 40 * 12) << "the OK button";
    // The first row's icon: the gold of the cash.
    Transform* rows = ui->transform->Find(panel + "Rows");
    ASSERT_NE(rows, nullptr);
    ASSERT_GT(rows->ChildCount(), 0);
    Transform* first = rows->GetChild(0);
    EXPECT_GT(Drawn(On(first, 10, 10)), 100) << "the first reward row";
}

TEST_P(HudRender, AnUnlockedWeaponStandsInThePanelsOwnView) {
    scene->MissionWin();
    for (int i = 0; i < 5 * 30 && !scene->mission_finished_done; ++i) run->Frame();
    // The weapon the day unlocked, as a main day's win records it.
    scene->unlock_new_weapon = true;
    scene->unlock_new_weapon_name = "AK47";
    scene->OnRewardOkButton();
    auto* unlock = dynamic_cast<GameUnlockPanelController*>(scene->unlock_panel);
    ASSERT_NE(unlock, nullptr);
    ASSERT_NE(unlock->render_camera, nullptr);
    for (int i = 0; i < 30; ++i) run->World()->Tick(cleaner_run::kFrame);
    Render("UnlockPanel");
    auto with = full;
    unlock->render_camera->game_object->SetActive(false);
    Render("UnlockPanelWithoutItsView");
    unlock->render_camera->game_object->SetActive(true);
    // The view is the middle of the screen; the weapon turns in it.
    const Box view{w / 4, h * 15 / 100, w * 3 / 4, h * 85 / 100};
    EXPECT_GT(Changed(*with, *full, view), Area(view) / 100) << "the weapon is drawn";
    EXPECT_EQ(Changed(*with, *full, Box{0, 0, w / 5, h}), 0) << "and only in its view";
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudRender, ::testing::Values(std::pair{960, 640}, std::pair{1136, 640}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
