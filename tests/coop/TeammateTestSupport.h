/*
 * Each TeammateWorld puts the process-wide registries, settings, connection and profile into a
 * known state and leaves one running scene; its destructor takes the world down and resets what a
 * later test would inherit. Var fills in a member's data, and Make hands it to
 * TeammateHooks::CreateTeammate, runs three frames and returns the teammate, looked up again by
 * user id. The hooks turn a message's sender into its teammate through the same lookup and pass
 * the value on. Frames pass only through Tick and Run, so a test decides how many lie between a
 * message and a check.
 */
#pragma once
// A coop mission room for teammates: the shipped configuration and weapons, a quiet profile in a
// coop game, the scene driver with its effect templates and pools (no local player: no input
// component), three spawn points, and the harness that stands in for the match driver: it makes
// each member's teammate from its AvatarData, gives it a bar, and routes the member's messages
// and state variables to it as the driver will.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/AudioTypes.h"
#include "audio/EffectScripts.h"
#include "coop/CoopMessageDispatch.h"
#include "coop/CoopTypes.h"
#include "coop/SceneCoopHooks.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/model/Model.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "player/GameItemController.h"
#include "player/PlayerTypes.h"
#include "player/UITeammateBar.h"
#include "player/avatars/AvatarFactory.h"
#include "player/avatars/PlayerCoopController.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"
#include "ui/UiTypes.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"
#include "weapons/WeaponTypes.h"

namespace teammate_test {

using engine::Vector3;
// The fixed step of every default Tick. Tests work out per-frame amounts from it, so another value
// shifts their expected numbers.
constexpr float kFrame = 1.0f / 30.0f;

// Spelled as in the model and icon names: the tests expect objects called "Swat_2(Clone)", and the
// bar asks for "Swat_02_icon_s".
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
inline const AvatarType kAvatars[] = {AvatarType::Human, AvatarType::Doctor, AvatarType::Swat, AvatarType::Mike,
                                      AvatarType::Cowboy};

// The match driver's part, as the harness plays it.
class TeammateHooks : public SceneCoopHooks {
public:
    // Handed to the factory whole. Tests expect a new teammate at the first one, so the order
    // matters.
    std::vector<engine::Transform*> spawns;
    engine::Transform* bar_root = nullptr;
    // Builds a bar when set (the driver copies its template); none otherwise.
    std::function<UITeammateBar*(engine::Transform* root)> make_bar;
    // Keyed by user id alone, so a second teammate with the same id replaces the first here and
    // the first gets no more messages. The pointers own nothing.
    std::map<int, PlayerCoopController*> mates;
    // Owns the records whose raw pointers went to the factory. Holding them by unique_ptr keeps
    // each address fixed while the vector grows.
    std::vector<std::unique_ptr<AvatarData>> records;
    std::vector<UITeammateBar*> bars;

    // Null for a user without a teammate; every route below tests for it, so a message from an
    // unknown sender is dropped.
    PlayerCoopController* Mate(const ZNetUser& user) const {
        auto it = mates.find(user.Id());
        return it == mates.end() ? nullptr : it->second;
    }

    // The record the driver builds from the member's AvatarData.
    static std::unique_ptr<AvatarData> Record(const coop_message::AvatarVar& v) {
        const auto* row = GameConfig::Instance()->AvatarConfig_Set.Find(v.avatar_type);
        // Two checks: the type may have no row, and a row may hold no config.
        if (!row || !*row) return nullptr;
        auto r = std::make_unique<AvatarData>();
        r->show_name = (*row)->show_name;
        r->avatar_name = (*row)->avatar_name;
        r->avatar_type = v.avatar_type;
        r->config = *row;
        // Fixed at 1, since the message brings separate hp, damage and armor levels and no overall
        // one.
        r->level = 1;
        r->exist_state = AvatarExistState::Owned;
        // The message's avatar_level is the model's state, 1 to 3 in the tests, and not an
        // experience level.
        r->avatar_state = static_cast<AvatarData::AvatarState>(v.avatar_level);
        r->hp_level = v.hp_level;
        r->damage_level = v.damage_level;
        r->armor_level = v.armor_level;
        r->primary_equipment = v.weapon;
        r->skill_list = {v.skill0, v.skill1};
        return r;
    }

    // Makes the record first, then the teammate, its identity and skills, the scene entries and
    // the bar, and enters it in the lookup last. Both failures return before anything is stored,
    // so HasTeammate stays false for that user.
    bool CreateTeammate(const ZNetUser& user, const coop_message::AvatarVar& v) override {
        std::unique_ptr<AvatarData> record = Record(v);
        if (!record) return false;
        PlayerCoopController* mate = AvatarFactory::CreateAvatarCoop(record.get(), spawns);
        if (!mate) return false;
        mate->znet_user = user;
        // Must be set before the scene entries below, because Player_damage_Set is keyed by it.
        mate->player_id = PlayerID(v.avatar_type, record->avatar_state, v.nickname, user.Id());
        mate->InitSkill();
        // The scene keeps two tables with different keys, the user for the teammate and the player
        // id for its damage, which starts at 0.
        if (GameSceneController* scene = GameSceneController::Instance()) {
            scene->Player_Set[user] = mate;
            scene->Player_damage_Set[mate->player_id] = 0;
        }
        if (make_bar) {
            if (UITeammateBar* bar = make_bar(bar_root)) {
                // The state is appended after a literal "_0", so Doctor in state 3 gives
                // "Doctor_03_icon_s"; this form holds for single digits only.
                bar->SetHpbarInfo(std::string(AvatarName(v.avatar_type)) + "_0" + std::to_string(v.avatar_level) + "_icon_s",
                                  v.nickname);
                mate->ui_teammate_bar = bar;
                bars.push_back(bar);
                // Places the whole stack again from the top, 40 apart: the first bar at 0, the
                // second at -40, the third at -80.
                for (size_t i = 0; i < bars.size(); ++i)
                    bars[i]->transform->SetLocalPosition({0, -40.0f * static_cast<float>(i), 0});
            }
        }
        mates[user.Id()] = mate;
        // Moved only at the end; until here the local still owns the record, and avatar_state was
        // read from it above.
        records.push_back(std::move(record));
        return true;
    }
    bool HasTeammate(const ZNetUser& user) override { return Mate(user) != nullptr; }

    void OnTrans(const ZNetUser& s, const coop_message::Trans& t) override {
        if (auto* m = Mate(s)) m->UpdateNetworkTrans(NetworkTransform::FromTrans(t));
    }
    void OnPlayerInjured(const ZNetUser& s, const coop_message::Hp& hp) override {
        if (auto* m = Mate(s)) m->OnRemoteInjured(hp.hp, hp.capacity);
    }
    void OnPlayerRecover(const ZNetUser& s, const coop_message::Hp& hp) override {
        if (auto* m = Mate(s)) m->OnRemoteRecover(hp.hp, hp.capacity);
    }
    void OnPlayerRebirth(const ZNetUser& s, const coop_message::Hp& hp) override {
        if (auto* m = Mate(s)) m->OnRemoteRebirth(hp.hp, hp.capacity);
    }
    void OnComboBuff(const ZNetUser& s, int level) override {
        if (auto* m = Mate(s)) m->OnRemoteComboBuff(level);
    }
    void OnSkill(const ZNetUser& s, const std::string& skill) override {
        if (auto* m = Mate(s)) m->ConjureSkill(skill);
    }
    // Only raises the flag. The visible death comes separately, through the fire state.
    void OnPlayerCoopDead(const ZNetUser& s) override {
        if (auto* m = Mate(s)) m->is_coop_dead = true;
    }
    // The number is cast unchecked, so values outside the table reach the teammate, which has to
    // cope with them itself.
    void OnMoveState(const ZNetUser& u, int state) override {
        if (auto* m = Mate(u)) m->SetMoveStateType(static_cast<PlayerStateType>(state));
    }
    void OnFireState(const ZNetUser& u, int state) override {
        if (auto* m = Mate(u)) m->SetFireStateType(static_cast<PlayerStateType>(state));
    }
};

// A bar wired by hand as the driver's template wires it: the icon, the nickname to its right
// and below it the health rectangle, 85 wide, that cuts the fill sprite; on the UI layer.
inline UITeammateBar* HandBar(engine::Transform* root) {
    // Needs a current world, so it can only be called once MakeCurrent has run.
    engine::World* world = engine::World::Current();
    engine::GameObject* g = world->CreateObject("TeammateBar");
    g->SetLayer(8);
    // With false the bar keeps its local placement under the root, which the stacking in
    // CreateTeammate relies on; a null root leaves it without a parent.
    if (root) g->transform->SetParent(root, false);
    auto* bar = g->AddComponent<UITeammateBar>();
    auto child = [&](const char* name, const Vector3& at, const Vector3& scale = Vector3(1)) {
        engine::GameObject* c = world->CreateObject(name);
        c->SetLayer(8);
        c->transform->SetParent(g->transform, false);
        c->transform->SetLocalPosition(at);
        c->transform->SetLocalScale(scale);
        return c;
    };
    bar->hp_bar_icon = child("Icon", {0, 0, 0})->AddComponent<ZUIMeshSprite>();
    bar->label_name = child("Name", {44, 6, -1})->AddComponent<ZUILabel>();
    // Both sprites scale by the same divisors, 128 and 12, so in one unit the back is 90 by 10 and
    // the fill 85 by 6, which leaves a rim around the fill.
    child("HpBack", {44, -8, 1}, {90.0f / 128, 10.0f / 12, 1})->AddComponent<ZUIMeshSprite>()->SetTexture("bar_back");
    bar->hp_rect = child("HpRect", {44, -8, 0})->AddComponent<ZUIRect>();
    // The full width. The bar's targets are this times the health fraction, so 0.5 gives 42.5.
    bar->hp_rect->SetSize({85, 10});
    engine::GameObject* fill = child("HpBar", {44, -8, 0}, {85.0f / 128, 6.0f / 12, 1});
    bar->npc_hp_bar = fill->AddComponent<ZUIMeshSprite>();
    // Ties the fill to the rectangle, so health shows by narrowing the rectangle while the sprite
    // keeps its scale.
    bar->npc_hp_bar->m_showClipObj = bar->hp_rect->game_object;
    bar->npc_hp_bar->SetTexture("bar_fill");
    return bar;
}

class TeammateWorld {
public:
    // The order matters: types are registered before any object is made, the world is current
    // before anything asks for World::Current, and the profile is set to coop before the scene
    // first runs.
    TeammateWorld() {
        testing_support::FreshSaveDir("teammate");
        engine::BuildSettings::Override("platform", "android");
        engine::Input::Reset();
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        RegisterUiTypes();
        RegisterAudioTypes();
        RegisterEffectScriptTypes();
        RegisterPlayerTypes();
        RegisterWeaponTypes();
        RegisterSceneTypes();
        RegisterAvatarTypes();
        RegisterCoopTypes();
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        engine::Physics::ReloadLayerMatrix();
        GameConfig::CheckGameConfig();
        profile = testing_support::CheckGameDataQuietly();
        profile->cur_game_type = GamePlayType::Coop;
        // The connection is static, so one left by an earlier test would still be there.
        ZNetConnection::Disconnect();

        engine::GameObject* config_root = world->CreateObject("Scene_Config");
        engine::GameObject* spawn = world->CreateObject("PlayerSpawn");
        spawn->transform->SetParent(config_root->transform, false);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* p = world->CreateObject("Spawn" + std::to_string(i));
            p->transform->SetParent(spawn->transform, false);
            // Spawn points at x 0, 4 and 8, turned 0, 30 and 60 degrees, so a wrong choice shows
            // in position and in facing.
            p->transform->SetPosition({static_cast<float>(i) * 4, 0, 0});
            p->transform->SetEulerAngles({0, 30.0f * static_cast<float>(i), 0});
            hooks.spawns.push_back(p->transform);
        }
        engine::GameObject* driver = world->CreateObject("GameScene");
        // Inactive while its fields are filled, so that the controller first runs with run_mission
        // off and the effect list in place.
        driver->SetActive(false);
        scene = driver->AddComponent<GameSceneController>();
        scene->run_mission = false;
        UseCoopBaseEffects();
        driver->SetActive(true);
        hooks.bar_root = world->CreateObject("team_bar_root")->transform;
        hooks.make_bar = HandBar;
        // One frame, so that the scene has run before the first teammate is made.
        Tick();
    }
    ~TeammateWorld() {
        // The world goes first, while the hooks and their records still exist, because its
        // teammates were made from pointers to those records.
        world.reset();
        ZNetConnection::Disconnect();
        engine::BuildSettings::ClearOverrides();
        engine::Input::Reset();
        if (GameData* p = GameData::Instance()) p->cur_game_type = GamePlayType::Normal;
    }

    // The coop scene base's effect list: entries 5, 11 and 12 are the heal and pick-up effects.
    void UseCoopBaseEffects() {
        // A void method of its own because ASSERT macros cannot be used in a constructor. A failed
        // one leaves this method only; the constructor carries on.
        std::string text;
        ASSERT_TRUE(engine::Files::ReadAllText(engine::Resources::Locate("Prefabs/Scene/GameSceneCoopBase").value_or(""), text));
        const auto doc = nlohmann::json::parse(text);
        // A std::function, since a plain lambda cannot call itself by name. It goes through the
        // tree parent first, and if several controllers match, the last one visited wins.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            for (const auto& c : node.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "GameSceneController" || c.value("type", "") == "GameSceneCoopController") {
                    const auto& f = c["fields"];
                    scene->Eff_Accessory = f["Eff_Accessory"].get<std::vector<std::string>>();
                    scene->pgm_sight = f["pgm_sight"].get<std::string>();
                    scene->hp_bar_ref = f["hp_bar_ref"].get<std::string>();
                }
            for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
        };
        walk(doc["root"]);
        // Entry 12 is the highest one the tests read, so at least 13 are needed.
        ASSERT_GE(scene->Eff_Accessory.size(), 13u);
    }

    // The state goes into avatar_level, and the text "null" in a skill slot yields no skill.
    static coop_message::AvatarVar Var(AvatarType type, int state = 1, const std::string& weapon = "AK47",
                                       const std::string& nick = "Bea") {
        coop_message::AvatarVar v;
        v.nickname = nick;
        v.avatar_type = type;
        v.hp_level = v.armor_level = v.damage_level = 1;
        v.avatar_level = state;
        v.weapon = weapon;
        v.skill0 = "null";
        v.skill1 = "null";
        return v;
    }
    // A member's teammate, its weapon routine run.
    PlayerCoopController* Make(const coop_message::AvatarVar& v, int user_id = 2) {
        // Tests that make several teammates in one world pass a different id for each, because the
        // lookup is by id.
        const ZNetUser user(user_id, v.nickname);
        if (!hooks.CreateTeammate(user, v)) return nullptr;
        Tick(3);
        return hooks.Mate(user);
    }
    void Tick(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world->Tick(dt);
    }
    // Rounds to the nearest whole frame: 0.6 s is 18 frames and 2 s is 60.
    void Run(float seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5f)); }

    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;
    GameSceneController* scene = nullptr;
    // Destroyed after the destructor's body has run, and so after the world.
    TeammateHooks hooks;
};

} // namespace teammate_test
