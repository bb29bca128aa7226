// The mission played in a window as a newcomer plays it: the window opens before the world, as
// the game's main does, and the mouse's events go through SDL's own queue into the window's
// event pump, frame by frame. On both platforms a drag on the right half turns the camera, a
// hold on the fire stick fires the rifle, and a click on the pause button pauses. Needs a
// display (./test starts Xvfb); skipped without one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Game.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "player/PlayerController.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "tests/support/GlWindow.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"
#include "ui/UIPanelController.h"
#include "ui/ZUICamera.h"
#include "ui/ZUILabel.h"

using namespace engine;

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr float kFrame = 1.0f / 30;

class WindowedPlay : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testing_support::FreshSaveDir(std::string("windowed-play-") + GetParam());
        BuildSettings::Override("platform", GetParam());
        Input::Reset();
        Time::SetTimeScale(1);
        // As main does: the window first, then the types, the tables and the world.
        sdl::SdlWindow::Options o;
        o.title = "windowed_play_tests";
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        if (!window_.Open(o)) GTEST_SKIP() << "no window (" << window_.error() << ")";
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        app::RegisterGameTypes();
        world_ = std::make_unique<World>();
        GameConfig::CheckGameConfig();
        testing_support::CheckGameDataQuietly();
        ASSERT_TRUE(world_->LoadScene("Depot"));
        scene_ = GameSceneController::Instance();
        ASSERT_NE(scene_, nullptr);
        // Up to the mission proper: the opening camera flight, if any, is over.
        for (int i = 0; i < 600 && !(scene_->Inited() && scene_->player_controller &&
                                      scene_->GamePlayingState == GameSceneController::PlayingState::Gaming);
             ++i)
            Frame();
        ASSERT_TRUE(scene_->Inited());
        ASSERT_NE(scene_->player_controller, nullptr);
        ASSERT_EQ(scene_->GamePlayingState, GameSceneController::PlayingState::Gaming);
        for (int i = 0; i < 10; ++i) Frame();
    }
    void TearDown() override {
        world_.reset();
        window_.Close();
        Time::SetTimeScale(1);
        Input::Reset();
        BuildSettings::ClearOverrides();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(app::WindowFrame(*window_.operator->(), *world_, kFrame));
    }

    // Where a HUD object is, in window points (top-left origin), as a mouse would reach it.
    SDL_Point WindowPointOf(const std::string& path) const {
        GameObject* o = GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o || !scene_->zui_camera) return {0, 0};
        const Vector3 p = scene_->zui_camera->UIToScreenPoint(o->transform->Position());
        return {static_cast<int>(std::lround(p.x * kWidth / Screen::Width())),
                static_cast<int>(std::lround((Screen::Height() - p.y) * kHeight / Screen::Height()))};
    }

    static void PushMotion(SDL_Point at, bool held) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = at.x;
        e.motion.y = at.y;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        SDL_PushEvent(&e);
    }
    static void PushButton(SDL_Point at, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        SDL_PushEvent(&e);
    }
    // A finger's press, a walk of `steps` frames by `step` points each, and its lift.
    void Drag(SDL_Point from, SDL_Point step, int steps) {
        PushMotion(from, false);
        Frame();
        PushButton(from, true);
        Frame();
        SDL_Point at = from;
        for (int i = 0; i < steps; ++i) {
            at.x += step.x;
            at.y += step.y;
            PushMotion(at, true);
            Frame();
        }
        PushButton(at, false);
        Frame(2);
    }

    PlayerController* Player() const { return scene_->player_controller; }

    testing_support::GlWindow window_;
    std::unique_ptr<World> world_;
    GameSceneController* scene_ = nullptr;
};

TEST_P(WindowedPlay, ADragOnTheRightHalfTurnsTheCamera) {
    ASSERT_TRUE(Input::MousePresent()) << "the window's mouse reaches the world made after it";
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Vector3 forward = camera->transform->Forward(), right = camera->transform->Right();
    // The right half, above the fire stick: looking only.
    Drag({kWidth * 3 / 4, kHeight / 3}, {12, 0}, 10);
    const Vector3 turned = camera->transform->Forward();
    const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(Vector3(forward.x, 0, forward.z) / glm::length(Vector3(forward.x, 0, forward.z)),
                                                                   Vector3(turned.x, 0, turned.z) / glm::length(Vector3(turned.x, 0, turned.z))),
                                                          -1.0f, 1.0f)));
    EXPECT_GT(degrees, 5.0f) << "the camera turned";
    EXPECT_GT(glm::dot(turned, right), 0.05f) << "a drag to the right turns the view to the right";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "looking does not pause";
}

TEST_P(WindowedPlay, AHoldOnTheFireStickFiresTheRifle) {
    PlayerController* player = Player();
    WeaponController* weapon = player->CurWeapon();
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapon->weapon_data, nullptr);
    const int clip = weapon->weapon_data->clip_bullet_count;
    ASSERT_GT(clip, 3);
    auto* animation = player->game_object->GetComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_FALSE(animation->IsPlaying(weapon->ANI_SHOOT));

    const SDL_Point stick = WindowPointOf("ZUI/ZUIControls/GameMainPanel/FireArea/ShootJoy");
    PushMotion(stick, false);
    Frame();
    PushButton(stick, true);
    bool clip_played = false;
    for (int i = 0; i < 20; ++i) {
        Frame();
        clip_played |= animation->IsPlaying(weapon->ANI_SHOOT);
    }
    EXPECT_TRUE(clip_played) << "the avatar plays its shooting clip";
    const int after_hold = weapon->weapon_data->clip_bullet_count;
    EXPECT_LE(after_hold, clip - 3) << "a held stick fires round after round";
    PushButton(stick, false);
    Frame(10);
    const int after_release = weapon->weapon_data->clip_bullet_count;
    EXPECT_GE(after_release, after_hold - 1) << "the rifle stops with the finger";
}

TEST_P(WindowedPlay, AClickOnPauseShowsThePausePanel) {
    ASSERT_NE(scene_->game_pause_panel, nullptr);
    ASSERT_FALSE(scene_->game_pause_panel->game_object->ActiveSelf());
    const SDL_Point pause = WindowPointOf("ZUI/ZUIControls/GameMainPanel/PauseButton");
    ASSERT_GE(pause.x, 0);
    ASSERT_LT(pause.x, kWidth) << "the pause button's middle is on the screen";
    PushMotion(pause, false);
    Frame();
    PushButton(pause, true);
    Frame(2);
    PushButton(pause, false);
    Frame(2);
    EXPECT_TRUE(scene_->game_pause_panel->game_object->ActiveSelf()) << "the pause panel shows";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the game stands still";

    // What the scene's camera draws while paused is the arena alone: with the HUD's camera off,
    // the frame is the one drawn with the HUD taken away (the shown panel, in UI units, once
    // stood in the arena as blue walls the yard's width behind the avatar).
    Graphics::RenderFrame();
    auto paused = Graphics::ReadPixels();
    Camera* ui_camera = scene_->zui_camera->GetComponent<Camera>();
    ASSERT_NE(ui_camera, nullptr);
    ui_camera->SetEnabled(false);
    Graphics::RenderFrame();
    auto scene_camera_only = Graphics::ReadPixels();
    ui_camera->SetEnabled(true);
    GameObject* hud = GameObject::Find("ZUI");
    ASSERT_NE(hud, nullptr);
    hud->SetActive(false);
    Graphics::RenderFrame();
    auto without_hud = Graphics::ReadPixels();
    hud->SetActive(true);
    ASSERT_TRUE(paused && scene_camera_only && without_hud);
    if (std::getenv("MORBRIK_SAVE_FRAMES")) paused->SavePNG(testing::TempDir() + "Paused-" + GetParam() + ".png");
    const auto differing = [](const Texture2D& a, const Texture2D& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
            }
        return n;
    };
    EXPECT_LT(differing(*scene_camera_only, *without_hud), kWidth * kHeight / 200) << "the scene's camera draws no HUD";
    EXPECT_GT(differing(*paused, *without_hud), 1000) << "the pause panel is drawn by the HUD's camera";
}

INSTANTIATE_TEST_SUITE_P(Platforms, WindowedPlay, ::testing::Values("android", "editor"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
