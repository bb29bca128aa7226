/*
 * Builds a small running game for a test and lets it advance frame by frame. A test fills
 * AvatarOptions and passes them to AvatarWorld, whose constructor resets the process-wide
 * settings, registers the types, and then creates the configuration, profile, floor, spawn points,
 * camera, driver and input. The avatar comes later, out of the frames that StartPlayer runs. Game
 * time moves only through Tick, which Run and StartPlayer use too. Build overrides and input state
 * are shared by the whole process and cleared by the destructor, so two such worlds must not
 * overlap.
 */
#pragma once
// A mission-like world for the avatars: configuration, a profile holding the five avatars and
// their skills, the scene driver with three spawn points, the input, the aiming camera on a main
// camera, a floor, and the avatar the driver makes through the avatar factory. Standing enemies
// record what the skills and guardians ask of them.
#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/SkillData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/model/Model.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "audio/AudioTypes.h"
#include "audio/EffectScripts.h"
#include "player/PhysicsLayer.h"
#include "player/PlatformInputController.h"
#include "player/PlayerTypes.h"
#include "player/ShooterGameCamera.h"
#include "player/avatars/AvatarFactory.h"
#include "player/avatars/Avatars.h"
#include "player/avatars/GuardianForceController.h"
#include "player/avatars/Skills.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "tests/support/TestSupport.h"
#include "weapons/WeaponTypes.h"

namespace avatar_test {

using engine::Vector3;
// The fixed length of one frame, so that a test sees the same steps at whatever speed it really
// runs.
constexpr float kFrame = 1.0f / 30.0f;

// An enemy that records the charm and the pushes it is given.
class RecordingEnemy : public EnemyController {
    ENGINE_COMPONENT(RecordingEnemy, EnemyController)
public:
    // Counts calls, so charming the same enemy twice gives 2.
    int charms = 0;
    std::vector<Vector3> pushes;
    // Damage as it was passed in, before the base class deals with it.
    std::vector<float> hits;
    // Charmed enemies leave the registry for the charmed one.
    bool EnchantMonster() override {
        ++charms;
        is_enchant = true;
        // Without a driver the charm is still counted and flagged. A repeated charm does no harm
        // to the sets: the erase finds nothing and the same entry is written again.
        if (GameSceneController* scene = GameSceneController::Instance()) {
            scene->Enemy_Set.erase(enemy_id);
            scene->Enemy_Enchant_Set[enemy_id] = this;
        }
        return true;
    }
    // Recorded and not passed on, so the base class's own reaction to a push does not run.
    void OnRepel(const Vector3& force) override { pushes.push_back(force); }
    // Set: a chainsaw's grab is refused, so the saw only cuts (a bare test enemy has no body to
    // break when the finisher kills it).
    bool refuse_grab = false;
    bool OnChaisawSpecialHit(float damage, WeaponController* weapon, ObjectController* player,
                             const Vector3& hit_point, const Vector3& hit_normal) override {
        // When refused, the base method is not called at all; otherwise its answer stands.
        return !refuse_grab && EnemyController::OnChaisawSpecialHit(damage, weapon, player, hit_point, hit_normal);
    }
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const Vector3& hit_point,
               const Vector3& hit_normal) override {
        // Asked before the base class handles the hit, so the blow that kills is still recorded.
        // Later hits on the dead enemy reach the base class but not the list.
        if (!IsDead()) hits.push_back(damage);
        EnemyController::OnHit(damage, weapon, controller, hit_point, hit_normal);
    }
};

// Tests fill this by position, so the order of the fields matters: {3, 1, 0, 50, 0.25f, 4} is a cd
// of 3, life 1, hp 0, damage 50, frequency 0.25 and range 4, while level keeps its 1.
struct SkillValues {
    float cd = 10, life = 5, hp = 100, damage = 100, frequency = 0.5f, range = 5;
    int level = 1;
};

// The type picks the current avatar, but state and skill_list go to all five records. In skills, a
// name outside the five the world creates has no effect, and a skill not named gets the defaults
// of SkillValues.
struct AvatarOptions {
    AvatarType type = AvatarType::Human;
    AvatarData::AvatarState state = AvatarData::AvatarState::Normal;
    std::map<std::string, SkillValues> skills;
    // Overrides the avatar's own skill list when not empty.
    std::vector<std::string> skill_list;
    bool make_player = true;
};

// Also written into the profile as the avatar's name, and used by tests to build the expected
// object name, such as Human_1(Clone).
inline const char* AvatarName(AvatarType t) {
    switch (t) {
    case AvatarType::Human: return "Human";
    case AvatarType::Doctor: return "Doctor";
    case AvatarType::Swat: return "Swat";
    case AvatarType::Mike: return "Mike";
    case AvatarType::Cowboy: return "Cowboy";
    default: return "None";
    }
}

// Each avatar's skill in the first slot, the second empty, as the shipped table gives them.
inline std::vector<std::string> SkillsOf(AvatarType t) {
    // The empty slot is the text null, an ordinary string, so the list has two entries for every
    // type.
    switch (t) {
    case AvatarType::Human: return {"Whirlwind", "null"};
    case AvatarType::Doctor: return {"Enchant", "null"};
    case AvatarType::Swat: return {"Grenade", "null"};
    case AvatarType::Mike: return {"BaseballRobot", "null"};
    case AvatarType::Cowboy: return {"Scarecrow", "null"};
    default: return {"null", "null"};
    }
}

// The mission's effect list and templates, as the scene base gives them to the driver.
inline void UseSceneBaseEffects(GameSceneController& scene) {
    // A failed ASSERT leaves this function but not the test that called it; the failure is
    // recorded and the caller goes on.
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAllText(engine::Resources::Locate("Prefabs/Scene/GameSceneBase").value_or(""), text));
    const auto doc = nlohmann::json::parse(text);
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        // A node without components or children is read as having an empty array, which also ends
        // the descent at the leaves.
        for (const auto& c : node.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "GameSceneController") {
                const auto& f = c["fields"];
                scene.Eff_Accessory = f["Eff_Accessory"].get<std::vector<std::string>>();
                scene.pgm_sight = f["pgm_sight"].get<std::string>();
                scene.hp_bar_ref = f["hp_bar_ref"].get<std::string>();
            }
        for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
    };
    walk(doc["root"]);
    // Also catches a prefab in which no driver was found, since the scene's list would then not
    // have been filled here.
    ASSERT_EQ(scene.Eff_Accessory.size(), 23u);
}

// Owns the world and keeps plain pointers into it for the tests. They are valid until the
// destructor and must not be deleted.
class AvatarWorld {
public:
    explicit AvatarWorld(const AvatarOptions& o = {}) {
        // Comes before the configuration and profile are created, so that they start without the
        // saves of an earlier test.
        testing_support::FreshSaveDir("avatars");
        engine::BuildSettings::Override("platform", "android");
        engine::Input::Reset();
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        RegisterAudioTypes();
        RegisterEffectScriptTypes();
        RegisterPlayerTypes();
        RegisterWeaponTypes();
        RegisterSceneTypes();
        RegisterAvatarTypes();
        enemy_target::RegisterTypes();
        (void)RecordingEnemy::StaticType();
        world = std::make_unique<engine::World>();
        engine::Physics::ReloadLayerMatrix();
        config = world->CreateObject("GameConfig")->AddComponent<GameConfig>();
        // Marks the configuration as loaded without running Init; a test that wants the real
        // tables calls Init itself.
        config->Load_finished = true;
        profile = world->CreateObject("GameData")->AddComponent<GameData>();
        profile->statistics_url.clear();
        profile->NickName = "Tester";
        for (AvatarType t : {AvatarType::Human, AvatarType::Doctor, AvatarType::Swat, AvatarType::Mike, AvatarType::Cowboy}) {
            auto row = std::make_shared<AvatarConfig>();
            row->avatar_name = AvatarName(t);
            row->avatar_type = t;
            row->max_level = 10;
            row->speed_conf = {1.5f, 1.5f};
            row->hp_conf = {200, 200};
            row->avatar_worth_1 = 100;
            row->avatar_worth_2 = 200;
            auto record = std::make_unique<AvatarData>();
            record->avatar_name = AvatarName(t);
            record->avatar_type = t;
            record->primary_equipment = "None";
            record->config = row;
            record->skill_list = o.skill_list.empty() ? SkillsOf(t) : o.skill_list;
            record->avatar_state = o.state;
            // The plain pointer is taken before the move, which leaves record empty and makes the
            // profile the owner.
            records[t] = record.get();
            profile->AvatarData_Set.Set(t, std::move(record));
        }
        for (const char* name : {"Whirlwind", "Enchant", "Grenade", "Scarecrow", "BaseballRobot"}) {
            SkillValues v;
            // Replaces the whole set of values: fields a test leaves out fall back to the defaults
            // of SkillValues.
            if (auto it = o.skills.find(name); it != o.skills.end()) v = it->second;
            auto s = std::make_unique<SkillData>();
            s->skill_name = name;
            s->level = v.level;
            s->cd_interval = v.cd;
            s->life_time = v.life;
            s->hp_capcity = v.hp;
            s->damage_val = v.damage;
            s->frequency_val = v.frequency;
            s->range_val = v.range;
            skill_records[name] = s.get();
            profile->Skill_Avatar_Set.Set(name, std::move(s));
        }
        profile->cur_avatar = o.type;

        engine::GameObject* floor = world->CreateObject("Floor");
        floor->SetLayer(PhysicsLayer::FLOOR);
        floor->transform->SetPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, so its upper face lies at height 0.
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});

        // Three spawn points; the avatar takes the first.
        engine::GameObject* config_root = world->CreateObject("Scene_Config");
        engine::GameObject* spawn = world->CreateObject("PlayerSpawn");
        spawn->transform->SetParent(config_root->transform, false);
        const float yaws[] = {35, 120, 250};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* p = world->CreateObject("Spawn" + std::to_string(i));
            p->transform->SetParent(spawn->transform, false);
            // The points stand at x = 0, 10 and 20 with different headings, so a position or a
            // heading shows which one was taken.
            p->transform->SetPosition({static_cast<float>(i) * 10, 0.05f, 0});
            p->transform->SetEulerAngles({0, yaws[i], 0});
            spawns.push_back(p->transform);
        }

        engine::GameObject* cam = world->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        view = cam->AddComponent<engine::Camera>();
        view->field_of_view = 70;
        camera = cam->AddComponent<ShooterGameCamera>();
        aim = world->CreateObject("Target");
        camera->target = aim;

        engine::GameObject* driver = world->CreateObject("GameScene");
        driver->SetActive(false); // the driver wakes as a room for the player: no mission start-up
        scene = driver->AddComponent<GameSceneController>();
        // Has to be set while the object is inactive, because the driver wakes on the activation
        // in the next line.
        scene->run_mission = false;
        driver->SetActive(true);
        input = world->CreateObject("Input")->AddComponent<PlatformInputController>();
        // Last, because it runs frames and those need everything created above.
        if (o.make_player) StartPlayer();
    }
    ~AvatarWorld() {
        // The world goes first, so its objects are destroyed while the overrides they ran under
        // still hold.
        world.reset();
        engine::BuildSettings::ClearOverrides();
        engine::Input::Reset();
    }

    PlayerController* StartPlayer() {
        // Waits at most 10 frames and stops as soon as the driver has an avatar. If none appears
        // the result is null, so tests assert on it before use.
        for (int i = 0; i < 10 && !scene->player_controller; ++i) Tick();
        player = scene->player_controller;
        Tick(5); // the driver sets up the skills a few frames later
        return player;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    // Runs frames for `seconds` of game time.
    void Run(float seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5f)); }

    RecordingEnemy* Enemy(const Vector3& feet, float hp = 1000, EnemyType type = EnemyType::E_ZOMBIE) {
        engine::GameObject* g = world->CreateObject("Enemy");
        g->SetLayer(PhysicsLayer::ENEMY);
        g->transform->SetPosition(feet);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize({0.8f, 2, 0.8f});
        // Raised by half its height, so the box stands on the given point and reaches 2 units up.
        // A test aiming at its middle places the feet 1 unit lower.
        box->SetCenter({0, 1, 0});
        auto* e = g->AddComponent<RecordingEnemy>();
        e->enemy_data.enemy_type = type;
        // Both values are set, so the enemy starts at full health.
        e->enemy_data.hp_capacity = e->enemy_data.cur_hp = hp;
        return e;
    }
    WoodBoxController* Box(const Vector3& at, float hp = 1000) { return enemy_target::SpawnWoodBox(*world, at, hp); }
    // Placed by its centre, unlike Enemy: a wall 2 units high stands on the floor when its centre
    // is at height 1.
    engine::GameObject* Wall(const Vector3& center, const Vector3& size) {
        engine::GameObject* w = world->CreateObject("Wall");
        w->SetLayer(PhysicsLayer::WALL);
        w->transform->SetPosition(center);
        w->AddComponent<engine::BoxCollider>()->SetSize(size);
        return w;
    }
    // Needs a started player. Gives null for a skill the avatar does not have; otherwise the
    // player keeps the ownership.
    SkillController* Skill(const std::string& name) const {
        auto it = player->skill_set.find(name);
        return it == player->skill_set.end() ? nullptr : it->second.get();
    }

    std::unique_ptr<engine::World> world;
    GameConfig* config = nullptr;
    GameData* profile = nullptr;
    // These point to records owned by the profile, so a change made through them is a change to
    // the profile.
    std::map<AvatarType, AvatarData*> records;
    std::map<std::string, SkillData*> skill_records;
    std::vector<engine::Transform*> spawns;
    engine::Camera* view = nullptr;
    ShooterGameCamera* camera = nullptr;
    engine::GameObject* aim = nullptr;
    GameSceneController* scene = nullptr;
    PlatformInputController* input = nullptr;
    // Stays null until StartPlayer is called, which the constructor leaves out when make_player is
    // false.
    PlayerController* player = nullptr;
};

} // namespace avatar_test
