#pragma once
// The world every front-end test starts from (a fresh save, the touch platform, the shipped
// tables and a profile that sends no statistics), and a finger that presses controls and room
// objects by their object names, where the screen shows them.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"
#include "ui/ZUI.h"
#include "ui/ZUICamera.h"
#include "ui/ZUIControl.h"
#include "ui/ZUIInput.h"

namespace frontend_test {

constexpr float kFrame = 1.0f / 30.0f;

inline std::unique_ptr<engine::World> OpenFrontendWorld(const std::string& save_name) {
    testing_support::FreshSaveDir(save_name);
    engine::BuildSettings::Override("platform", "android");
    engine::Input::Reset();
    ZUIInputManager::Reset();
    engine::Time::SetTimeScale(1);
    engine::Random::InitState(0x5eed1234u);
    engine::Screen::SetSize(960, 640);
    app::RegisterGameTypes();
    engine::Physics::ReloadLayerMatrix();
    auto world = std::make_unique<engine::World>();
    world->MakeCurrent();
    GameConfig::CheckGameConfig();
    testing_support::CheckGameDataQuietly();
    return world;
}

inline void CloseFrontendWorld(std::unique_ptr<engine::World>& world) {
    world.reset();
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    ZUIInputManager::Reset();
    engine::BuildSettings::ClearOverrides();
    engine::Screen::SetSize(960, 640);
}

inline void Tick(engine::World& world, int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
}

// One finger: down for a frame at a screen point, then up there, then gone.
inline void PressAt(engine::World& world, engine::Vector2 at) {
    constexpr int kFinger = 7;
    engine::Input::SetTouches({{kFinger, at, {0, 0}, engine::TouchPhase::Began}});
    world.Tick(kFrame);
    engine::Input::SetTouches({{kFinger, at, {0, 0}, engine::TouchPhase::Ended}});
    world.Tick(kFrame);
    engine::Input::SetTouches({});
    world.Tick(kFrame);
}

// Where the screen shows a control: through the camera of the UI root above it.
inline bool ScreenPointOfControl(const std::string& name, engine::Vector2& at) {
    engine::GameObject* obj = engine::GameObject::Find(name);
    if (!obj) return false;
    ZUI* root = obj->GetComponentInParent<ZUI>();
    ZUICamera* camera = root ? root->Camera() : nullptr;
    if (!camera) return false;
    const engine::Vector3 p = camera->UIToScreenPoint(obj->transform->Position());
    at = {p.x, p.y};
    return true;
}

// Clicks the control named `name` (an object name or a path from a root) as a finger would.
inline ::testing::AssertionResult ClickByName(engine::World& world, const std::string& name) {
    engine::Vector2 at;
    if (!ScreenPointOfControl(name, at)) return ::testing::AssertionFailure() << "no control on screen named " << name;
    PressAt(world, at);
    return ::testing::AssertionSuccess();
}

// Where `camera` shows the middle of a room object's first collider (its position without one).
inline bool ScreenPointOfObject(const std::string& name, engine::Camera* camera, engine::Vector2& at) {
    engine::GameObject* obj = engine::GameObject::Find(name);
    if (!obj || !camera) return false;
    engine::Vector3 centre = obj->transform->Position();
    if (engine::Collider* c = obj->GetComponent<engine::Collider>()) centre = c->GetBounds().center;
    const engine::Vector3 p = camera->WorldToScreenPoint(centre);
    if (p.z <= 0) return false;
    at = {p.x, p.y};
    return true;
}

// Touches the room object named `name` where `camera` shows it.
inline ::testing::AssertionResult TouchByName(engine::World& world, const std::string& name, engine::Camera* camera) {
    engine::Vector2 at;
    if (!ScreenPointOfObject(name, camera, at)) return ::testing::AssertionFailure() << "no room object in view named " << name;
    PressAt(world, at);
    return ::testing::AssertionSuccess();
}

} // namespace frontend_test
