#pragma once
// A mission-like world for the player: configuration and profile with one Human record, the
// scene driver, the input on the phone path, a floor, and the avatar the driver's start-up
// makes from the real model template. A scripted weapon stands in for the weapon kinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AnimationUtil.h"
#include "coop/ZNetConnection.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/model/Model.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "player/PlayerTypes.h"
#include "scene/SceneTypes.h"
#include "net/ZNetObject.h"
#include "player/PhysicsLayer.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "tests/support/TestSupport.h"

namespace player_test {

using engine::Vector3;
constexpr float kFrame = 1.0f / 30.0f;

// Fires one cartridge per fire step; the test says when the shoot clip is done.
class ScriptedWeapon : public WeaponController {
    ENGINE_COMPONENT(ScriptedWeapon, WeaponController)
public:
    WeaponData record;
    std::shared_ptr<WeaponConfig> row = std::make_shared<WeaponConfig>();
    bool clip_done = false;
    int shots = 0, stops = 0, releases = 0;

    void Setup(int clip, int total, int capacity, float after_fire) {
        row->afterFireTime = after_fire;
        row->buy_bullet_count = 30;
        record.config = row;
        record.weapon_type = WeaponType::AssaultRifle;
        record.exist_state = WeaponExistState::Owned;
        record.clip_bullet_count = clip;
        record.total_bullet_count = total;
        record.clip_capacity = capacity;
        weapon_data = &record;
    }
    void FireUpdate(PlayerController* player, float) override {
        if (record.OnFire()) ++shots;
        player->could_enter_after_fire = true;
    }
    bool FinishFireAni(PlayerController*) override { return clip_done; }
    void StopFire(PlayerController*) override { ++stops; }
    void OnFireRelease(PlayerController*) override { ++releases; }
    std::string GetFireStateAnimation(PlayerStateType, PlayerStateType fire) const override {
        switch (fire) {
        case PlayerStateType::Shoot: return "AK_UpperBody_Shooting01";
        case PlayerStateType::Reload: return "AK_UpperBody_Reload01";
        default: return "AK_UpperBody_Idle01";
        }
    }
    std::string GetMoveIdleAnimation(PlayerStateType) const override { return "AK_LowerBody_Idle01"; }
};

struct WorldOptions {
    bool coop = false;
    bool connection = false;
    // The avatar's record: no skills and no weapon unless a test names them (a test gives the
    // player its own weapons; a name no kind answers to is an error the test expects).
    std::vector<std::string> skills{"null", "null"};
    std::string weapon = "None";
    std::string platform = "android";
};

class PlayerWorld {
public:
    explicit PlayerWorld(const WorldOptions& o = {}) {
        testing_support::FreshSaveDir("player");
        engine::BuildSettings::Override("platform", o.platform);
        engine::Input::Reset();
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        RegisterPlayerTypes();
        RegisterSceneTypes();
        world = std::make_unique<engine::World>();
        engine::Physics::ReloadLayerMatrix();
        config = world->CreateObject("GameConfig")->AddComponent<GameConfig>();
        config->Load_finished = true;
        config->hp_package_ratio = 0.3f;
        config->bullet_package_ratio = 0.5f;
        config->cash_package_val = 500;
        profile = world->CreateObject("GameData")->AddComponent<GameData>();
        profile->statistics_url.clear();
        profile->NickName = "Tester";
        profile->cur_game_type = o.coop ? GamePlayType::Coop : GamePlayType::Normal;
        if (o.connection) ZNetConnection::SetConnection(ZNetObjectPtr(ZNetObjectPtr(), &net));  // the fixture owns it

        auto row = std::make_shared<AvatarConfig>();
        row->avatar_name = "Human";
        row->avatar_type = AvatarType::Human;
        row->max_level = 10;
        row->speed_conf = {1.5f, 1.5f};
        row->hp_conf = {200, 200};
        row->avatar_worth_1 = 100; // a new avatar is of the Normal state
        row->avatar_worth_2 = 200;
        auto record = std::make_unique<AvatarData>();
        record->avatar_name = "Human";
        record->avatar_type = AvatarType::Human;
        record->primary_equipment = o.weapon;
        record->config = row;
        record->skill_list = o.skills;
        record->cur_exp = GameDataInt(30);
        record->next_level_exp = GameDataInt(120);
        avatar = record.get();
        profile->AvatarData_Set.Set(AvatarType::Human, std::move(record));
        profile->cur_avatar = AvatarType::Human;

        engine::GameObject* floor = world->CreateObject("Floor");
        floor->SetLayer(PhysicsLayer::FLOOR);
        floor->transform->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});

        engine::GameObject* driver = world->CreateObject("GameScene");
        driver->SetActive(false); // the driver wakes as a room for the player: no mission start-up
        scene = driver->AddComponent<GameSceneController>();
        scene->run_mission = false;
        driver->SetActive(true);
        // The base player on the bare model: the avatar classes have tests of their own.
        scene->player_template = "Prefabs/AvatarModel/Human";
        input = world->CreateObject("Input")->AddComponent<PlatformInputController>();
    }
    ~PlayerWorld() {
        world.reset();
        ZNetConnection::SetConnection(nullptr);
        engine::BuildSettings::ClearOverrides();
        engine::Input::Reset();
    }

    // Runs frames until the driver has made and registered the player.
    PlayerController* StartPlayer() {
        for (int i = 0; i < 10 && !scene->player_controller; ++i) Tick();
        player = scene->player_controller;
        return player;
    }
    ScriptedWeapon* GiveWeapon(int clip = 10, int total = 100, int capacity = 10, float after_fire = 0.8f) {
        engine::GameObject* g = world->CreateObject("Weapon");
        g->transform->SetParent(player->transform, false);
        g->AddComponent<engine::Renderer>();
        auto* w = g->AddComponent<ScriptedWeapon>();
        w->Setup(clip, total, capacity, after_fire);
        w->record.weapon_name = "Scripted" + std::to_string(player->primary_weapon.size());
        player->primary_weapon.push_back(w);
        player->ChangePrimaryWeapon(w);
        return w;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    void HoldFire(bool held) { input->is_primary_fire = held; }
    PlayerStateType Fire() const { return player->FireStateType(); }
    PlayerStateType Move() const { return player->MoveStateType(); }

    std::unique_ptr<engine::World> world;
    ZNetRecorder net;
    GameConfig* config = nullptr;
    GameData* profile = nullptr;
    AvatarData* avatar = nullptr;
    GameSceneController* scene = nullptr;
    PlatformInputController* input = nullptr;
    PlayerController* player = nullptr;
};

} // namespace player_test
