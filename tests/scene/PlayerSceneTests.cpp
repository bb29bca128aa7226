// The player test scene with its floor and walls, loaded from its file with the real tables and
// a new profile: the avatar is made at the spawn point and walks, turns and stops by the touch
// handlers and by the desktop keys, and a wall stops it.
#include <gtest/gtest.h>

#include <memory>

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/model/Model.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/PlayerTypes.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class PlayerSceneTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testing_support::FreshSaveDir("player_scene");
        engine::BuildSettings::Override("platform", GetParam());
        engine::Input::Reset();
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        RegisterPlayerTypes();
        RegisterSceneTypes();
        engine::Physics::ReloadLayerMatrix();
        world = mission_test::OpenMissionWorld("player_scene"); // the tables and a profile that sends nothing
        engine::BuildSettings::Override("platform", GetParam());
        ASSERT_TRUE(world->LoadScene("PlayerTest"));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 20 && !scene->player_controller; ++i) Tick(1);
        player = scene->player_controller;
        ASSERT_NE(player, nullptr);
        input = scene->input_controller;
        ASSERT_NE(input, nullptr);
        Tick(10); // lands on the floor
        speed = player->character_motor->maxForwardSpeed;
        ASSERT_GT(speed, 0);
    }
    void TearDown() override {
        world.reset();
        engine::Input::Reset();
        engine::BuildSettings::ClearOverrides();
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    bool Mobile() const { return std::string(GetParam()) == "android"; }
    // Pushes the stick (phone) or the keys (desktop) towards the screen's right and up.
    void Push(int right, int up) {
        if (Mobile()) {
            if (right == 0 && up == 0) {
                input->OnMoveButton(nullptr, PlatformInputController::JoystickUp, 0, 0, {});
            } else {
                input->OnMoveStart(nullptr, 1, 0, 0, std::any(ZUIInput{1, ZUIInputType::Began, {-300, -100}}));
                input->OnMoveButton(nullptr, PlatformInputController::JoystickMove, 40.0f * right, 40.0f * up, {});
            }
            return;
        }
        engine::Input::SetKey(engine::KeyCode::D, right > 0);
        engine::Input::SetKey(engine::KeyCode::A, right < 0);
        engine::Input::SetKey(engine::KeyCode::W, up > 0);
        engine::Input::SetKey(engine::KeyCode::S, up < 0);
    }
    Vector3 At() const { return player->transform->Position(); }

    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    PlayerController* player = nullptr;
    PlatformInputController* input = nullptr;
    float speed = 0;
};

TEST_P(PlayerSceneTest, WalksTurnsAndStopsWhereExpected) {
    const Vector3 start = At();
    EXPECT_NEAR(start.x, 0, 0.01f);
    EXPECT_NEAR(start.z, 0, 0.01f);
    EXPECT_LT(std::abs(start.y - 0.02f), 0.1f) << "standing on the floor";

    // Forward, away from the camera, for a second.
    Push(0, 1);
    Tick(30);
    EXPECT_EQ(player->MoveStateType(), PlayerStateType::Run);
    Vector3 a = At();
    EXPECT_NEAR(a.x, 0, 0.05f);
    EXPECT_NEAR(a.z, speed * 1.0f, 0.25f * speed);

    // Turn right: the path bends towards +x at the sideways speed.
    Push(1, 0);
    Tick(30);
    Vector3 b = At();
    EXPECT_GT(b.x - a.x, 0.5f * speed * 0.8f);
    EXPECT_NEAR(b.z - a.z, 0, 0.2f * speed);

    // Let go: it stops within a few frames and stays.
    Push(0, 0);
    Tick(10);
    EXPECT_EQ(player->MoveStateType(), PlayerStateType::Idle);
    Vector3 c = At();
    Tick(30);
    EXPECT_NEAR(glm::length(At() - c), 0, 0.01f);

    // Walk into the north wall (inner face at z = 5.5): stopped by it, not through it.
    Push(0, 1);
    Tick(30 * 8);
    const float reach = 5.5f - 0.35f;
    EXPECT_NEAR(At().z, reach, 0.1f);
    EXPECT_LT(std::abs(At().y - c.y), 0.05f);
    Push(0, 0);
}

// On the touch platform played on a desktop, the keys move the avatar while the stick is idle.
class TouchPlatformKeys : public PlayerSceneTest {};

TEST_P(TouchPlatformKeys, TheMovementKeysStandInForAnIdleStick) {
    const Vector3 start = At();
    engine::Input::SetKey(engine::KeyCode::W, true);
    Tick(30);
    EXPECT_NEAR(At().z - start.z, speed * 1.0f, 0.25f * speed);
    EXPECT_NEAR(At().x - start.x, 0, 0.05f);
    engine::Input::SetKey(engine::KeyCode::W, false);
    Tick(10);
    const Vector3 stopped = At();
    Tick(30);
    EXPECT_NEAR(glm::length(At() - stopped), 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Desktop, TouchPlatformKeys, ::testing::Values("android"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Platforms, PlayerSceneTest, ::testing::Values("android", "editor"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
