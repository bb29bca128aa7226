/*
 * Runs a coop boss match on one device: set-up, network traffic, death and revival, the decision
 * and the way out. FixedUpdate pumps the connection, whose messages reach the nested Hooks class,
 * and Hooks applies them to the player, enemy, box and item tables. The room master alone tests
 * for win or failure and broadcasts the result; the other devices follow that message. The outcome
 * member ties it together: it leaves Open once, and later deaths, offers and results check it
 * first. The closing steps are timed with Invoke, so rewards come before the result panel and the
 * disconnect after it.
 */
#include "coop/GameSceneCoopController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/EffectScripts.h"
#include "audio/ZAudioController.h"
#include "audio/ZAudioManager.h"
#include "bosses/BossRules.h"
#include "coop/BossCoopMissionController.h"
#include "coop/CoopBossCfg.h"
#include "coop/CoopMessages.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "player/GameItemController.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/UITeammateBar.h"
#include "player/avatars/AvatarFactory.h"
#include "player/avatars/AvatarsCoop.h"
#include "player/avatars/PlayerCoopController.h"
#include "weapons/WeaponReplicas.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"
#include "scene/hud/GameCgPanelController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameMsgBoxController.h"
#include "scene/hud/GamePausePanelController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/missions/MissionController.h"
#include "ui/UIPanelController.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

// Some of the method names bound here are also the strings given to Invoke further down, such as
// "ShowMissionLabel" and "CoopOverToShop". Renaming one means changing both places.
ENGINE_DEFINE_COMPONENT(GameSceneCoopController) {
    b.Field("ui_teammate_bar_ref", &GameSceneCoopController::ui_teammate_bar_ref);
    b.Field("team_bar_root", &GameSceneCoopController::team_bar_root);
    b.Field("reward_coop_panel", &GameSceneCoopController::reward_coop_panel);
    b.Field("game_item_ref_list", &GameSceneCoopController::game_item_ref_list);
    b.Field("wait_server_tip", &GameSceneCoopController::wait_server_tip);
    b.Field("teammate_bar_space", &GameSceneCoopController::teammate_bar_space);
    b.Method("ShowMissionLabel", &GameSceneCoopController::ShowMissionLabel);
    b.Method("MissionRewardFailed", &GameSceneCoopController::MissionRewardFailed);
    b.Method("CoopOverToShop", &GameSceneCoopController::CoopOverToShop);
    b.Method("DestroyNetConnection", &GameSceneCoopController::DestroyNetConnection);
    b.Method("OnAwardChangeButton", &GameSceneCoopController::OnAwardChangeButton);
    b.Method("OnOnConnectionLostButton", &GameSceneCoopController::OnOnConnectionLostButton);
}

using coop_message::Key;

namespace {

const char* PlayingStateName(GameSceneController::PlayingState s) {
    switch (s) {
    case GameSceneController::PlayingState::CG: return "CG";
    case GameSceneController::PlayingState::Gaming: return "Gaming";
    case GameSceneController::PlayingState::Lose: return "Lose";
    case GameSceneController::PlayingState::Win: return "Win";
    }
    return "?";
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Gives null for an unknown id, for a null entry and for an actor that is not an EnemyController,
// so callers need a single test.
EnemyController* InTable(const std::map<int, EnemyActor*>& table, int id) {
    auto it = table.find(id);
    return it != table.end() ? dynamic_cast<EnemyController*>(it->second) : nullptr;
}

// Handles whose object is gone are left out, so the result can be shorter than the input, or
// empty.
std::vector<engine::Transform*> Spawns(const std::vector<engine::Handle<engine::GameObject>>& points) {
    std::vector<engine::Transform*> out;
    for (const auto& h : points)
        if (engine::GameObject* g = h.Get()) out.push_back(g->transform);
    return out;
}

} // namespace

// The driver's handlers of the coop messages: the checks live in the dispatch, the effects here.
class GameSceneCoopController::Hooks : public SceneCoopHooks {
public:
    // Holds a plain reference to the driver. The driver owns this object through hooks_, so the
    // reference stays valid as long as the hooks exist.
    explicit Hooks(GameSceneCoopController& d) : d_(d) {}

    // Passes on the already parsed avatar. False means that no teammate was made and nothing was
    // registered.
    bool CreateTeammate(const ZNetUser& user, const coop_message::AvatarVar& avatar) override {
        return d_.OnZNetPlayerBirth(user, avatar);
    }
    bool WoodBoxRegistered(int id) override { return d_.woodbox_set.count(id) != 0; }
    // Gives the id of the first box in list order within reach of the point, which need not be the
    // nearest. Destroyed boxes are skipped.
    std::optional<int> WoodBoxNear(const engine::Vector3& point) override {
        for (const auto& h : d_.wood_box_list) {
            engine::GameObject* g = h.Get();
            auto* box = g ? g->GetComponent<WoodBoxController>() : nullptr;
            if (box && glm::distance(g->transform->Position(), point) <= coop_message::kWoodBoxReach) return box->coop_id;
        }
        return std::nullopt;
    }

    // Ordinary enemies carry no rotation over from the message: the quaternion is written w first,
    // so 1, 0, 0, 0 is no rotation.
    bool OnSpawnEnemy(const coop_message::Spawn& s) override {
        return EnemyFactory::CreateRemoteEnemy(s.type, s.position, engine::Quaternion(1, 0, 0, 0), s.id, false) != nullptr;
    }
    bool OnSpawnBoss(const coop_message::Spawn& s) override {
        // The message carries Euler angles in degrees, while the quaternion constructor expects
        // radians.
        const engine::Quaternion rotation = engine::Quaternion(glm::radians(s.angles));
        EnemyController* boss = EnemyFactory::CreateRemoteEnemy(s.type, s.position, rotation, s.id, true);
        if (!boss) return false;
        // A missing configuration row is logged but does not refuse the boss: it keeps the values
        // the factory gave it and the handler still returns true. Refusing is left to the case
        // where the factory makes no boss.
        if (const CoopBossCfg* cfg = RoomBossCfg()) {
            boss->SetEnemyBeCoopBoss(*cfg);
            engine::Log::Info("boss_cfg:", cfg->boss_name, " hp_capacity:", cfg->hp_capacity);
        } else {
            engine::Log::Error("coop boss: the room's boss has no CoopBossCfg row");
        }
        // A boss made from a message is handed to the mission here, so that the mission controller
        // on this device knows it too.
        if (auto* kind = dynamic_cast<BossCoopMissionController*>(d_.mission_controller)) kind->boss = boss;
        d_.OnBossBirthCameraShow(boss);
        return true;
    }
    void OnTrans(const ZNetUser& sender, const coop_message::Trans& t) override {
        // As in the handlers below, a sender without a registered teammate is ignored. This covers
        // messages from a member whose avatar was not made or who has left.
        if (PlayerCoopController* mate = d_.Teammate(sender)) mate->UpdateNetworkTrans(NetworkTransform::FromTrans(t));
    }
    void OnPlayerInjured(const ZNetUser& sender, const coop_message::Hp& hp) override {
        if (PlayerCoopController* mate = d_.Teammate(sender)) mate->OnRemoteInjured(hp.hp, hp.capacity);
    }
    void OnComboBuff(const ZNetUser& sender, int level) override {
        if (PlayerCoopController* mate = d_.Teammate(sender)) mate->OnRemoteComboBuff(level);
    }
    void OnPlayerRecover(const ZNetUser& sender, const coop_message::Hp& hp) override {
        if (PlayerCoopController* mate = d_.Teammate(sender)) mate->OnRemoteRecover(hp.hp, hp.capacity);
    }
    void OnPlayerRebirth(const ZNetUser& sender, const coop_message::Hp& hp) override {
        if (PlayerCoopController* mate = d_.Teammate(sender)) mate->OnRemoteRebirth(hp.hp, hp.capacity);
    }
    void OnRpgFire(const ZNetUser& sender, const engine::Vector3& point) override {
        PlayerCoopController* mate = d_.Teammate(sender);
        // The cast checks what the teammate holds at this moment. If its current weapon here is
        // not an RPG, the shot is dropped; the ion cannon and PGM handlers work the same way.
        if (auto* rpg = mate ? dynamic_cast<RPGCoopController*>(mate->CurWeapon()) : nullptr) rpg->OnRemoteFire(mate, point);
    }
    void OnIonFire(const ZNetUser& sender, const engine::Vector3& point) override {
        PlayerCoopController* mate = d_.Teammate(sender);
        if (auto* ion = mate ? dynamic_cast<IonCannonCoopController*>(mate->CurWeapon()) : nullptr) ion->OnRemoteFire(mate, point);
    }
    void OnPgmFire(const ZNetUser& sender, const std::vector<engine::Vector3>& points) override {
        PlayerCoopController* mate = d_.Teammate(sender);
        if (auto* pgm = mate ? dynamic_cast<PGMCoopController*>(mate->CurWeapon()) : nullptr) pgm->OnRemoteFire(mate, points);
    }
    void OnSkill(const ZNetUser& sender, const std::string& skill) override {
        if (PlayerController* mate = d_.Teammate(sender)) mate->ConjureSkill(skill);
    }
    // The member's scarecrow went off on its device; only a Cowboy carries one.
    void OnSkillEvent(const ZNetUser& sender, const std::string& event) override {
        if (event != "ScarecrowTriger") return;
        if (auto* cowboy = dynamic_cast<CowboyCoopController*>(d_.Teammate(sender))) cowboy->OnRemoteScarecrowTriger();
    }
    // Boxes are matched by position, because the id is not known until this message gives it. The
    // first box within reach takes the id and enters woodbox_set, where OnWoodBoxDestory later
    // looks it up. Returns false when no box is close enough.
    bool OnWoodBoxId(const coop_message::WoodBox& b) override {
        for (const auto& h : d_.wood_box_list) {
            engine::GameObject* g = h.Get();
            auto* box = g ? g->GetComponent<WoodBoxController>() : nullptr;
            if (!box || glm::distance(g->transform->Position(), b.position) > coop_message::kWoodBoxReach) continue;
            box->coop_id = b.id;
            d_.woodbox_set[b.id] = box;
            return true;
        }
        return false;
    }
    // An id that was never registered is ignored, and so is an entry without a box.
    void OnWoodBoxDestory(const ZNetUser&, int id) override {
        auto it = d_.woodbox_set.find(id);
        if (it != d_.woodbox_set.end() && it->second) it->second->OnRemoteDead();
    }
    bool OnGameItemId(const coop_message::Item& item) override {
        // The item type is an index into game_item_ref_list. With five templates, 0 to 4 are
        // accepted, while -1 and 5 are refused.
        if (item.type < 0 || static_cast<size_t>(item.type) >= d_.game_item_ref_list.size()) return false;
        engine::World* world = engine::World::Current();
        engine::GameObject* g =
            world ? world->Instantiate(d_.game_item_ref_list[static_cast<size_t>(item.type)], item.position,
                                       engine::Quaternion(1, 0, 0, 0))
                  : nullptr;
        auto* pick = g ? g->GetComponent<GameItemController>() : nullptr;
        if (!pick) {
            engine::Log::Error("GameItemId: no pick-up template for item type ", item.type);
            // An instance without a GameItemController could never be picked up or looked up by
            // id, so it is removed again before the failure is reported.
            if (g) world->Destroy(g);
            return false;
        }
        pick->coop_id = item.id;
        d_.game_item_set[item.id] = pick;
        return true;
    }
    void OnItemGet(const ZNetUser& sender, const coop_message::ItemGet& get) override {
        auto it = d_.game_item_set.find(get.id);
        // The teammate may be null here when the sender is not registered; the item is still told
        // that it was taken.
        if (it != d_.game_item_set.end() && it->second) it->second->OnRemoteGet(d_.Teammate(sender));
    }
    // Runs as a coroutine because the message can name an enemy that this device has not made yet.
    void OnChangeTar(const coop_message::TargetChange& c) override {
        d_.StartCoroutine(d_.EnemySetTargetPlayerRemote(c.enemy_id, c.target_type, c.target_id));
    }
    // The hit is applied whoever sent it, but damage is credited only for a known teammate and an
    // enemy in Enemy_Set. Hits on enchanted enemies change those enemies and earn nothing. The
    // finite test matters because one infinite value would spoil the running total for the rest of
    // the match.
    void OnEnemyInjured(const ZNetUser& sender, const coop_message::EnemyHit& hit) override {
        PlayerController* mate = d_.Teammate(sender);
        if (EnemyController* e = InTable(d_.Enemy_Set, hit.enemy_id)) {
            e->OnHitRemote(hit.damage, mate, hit.frozen, hit.freeze_seconds);
            // Damage no weapon deals counts for nobody.
            if (mate && std::isfinite(hit.damage) && hit.damage > 0) d_.Player_damage_Set[mate->player_id] += hit.damage;
        } else if (EnemyController* friendly = InTable(d_.Enemy_Enchant_Set, hit.enemy_id)) {
            friendly->OnHitRemote(hit.damage, mate, hit.frozen, hit.freeze_seconds);
        }
    }
    // Looks among the hostile enemies first and then among the enchanted ones, since either may
    // die. An id in neither table is ignored.
    void OnEnemyDead(const ZNetUser& sender, const coop_message::EnemyDeath& death) override {
        EnemyController* e = InTable(d_.Enemy_Set, death.enemy_id);
        if (!e) e = InTable(d_.Enemy_Enchant_Set, death.enemy_id);
        if (e) e->OnDeadRemote(death.damage, d_.Teammate(sender));
    }
    void OnMissionWin() override { d_.OnRemoteMissionWin(); }
    // Marks the teammate as out for good. CheckCoopMissionOver reads this flag on the master.
    void OnPlayerCoopDead(const ZNetUser& sender) override {
        if (PlayerController* mate = d_.Teammate(sender)) mate->is_coop_dead = true;
    }
    // A dead teammate may still buy a revival, so is_coop_dead stays untouched. It is only taken
    // out of the hate sets, which makes enemies stop counting it as a target.
    void OnPlayerDead(const ZNetUser& sender) override {
        PlayerController* mate = d_.Teammate(sender);
        if (!mate) return;
        for (auto& [id, enemy] : d_.Enemy_Set)
            if (enemy) enemy->RemoveTargetFromHateSet(mate);
    }
    void OnMissionFailed() override { d_.OnRemoteMissionFailed(); }
    // Only Enemy_Set is searched, here and in OnEnchant, so an id found only among the enchanted
    // enemies has no effect.
    void OnAskEnchant(int enemy_id) override {
        if (EnemyController* e = InTable(d_.Enemy_Set, enemy_id)) e->EnchantMonster();
    }
    void OnEnchant(int enemy_id) override {
        if (EnemyController* e = InTable(d_.Enemy_Set, enemy_id)) e->RemoteEnchantMonster();
    }
    // The state arrives as a plain number and is cast without a range test here, because such
    // tests belong to the dispatch.
    void OnMoveState(const ZNetUser& user, int state) override {
        if (PlayerController* mate = d_.Teammate(user)) mate->SetMoveStateType(static_cast<PlayerStateType>(state));
    }
    void OnFireState(const ZNetUser& user, int state) override {
        if (PlayerController* mate = d_.Teammate(user)) mate->SetFireStateType(static_cast<PlayerStateType>(state));
    }

private:
    GameSceneCoopController& d_;
};

// Creation ----------------------------------------------------------------------------------------

GameSceneCoopController* GameSceneCoopController::Instance() {
    return dynamic_cast<GameSceneCoopController*>(GameSceneController::Instance());
}

int GameSceneCoopController::engine_random(int count) { return engine::Random::Range(0, count); }

// The base class is set up first. The hooks must exist before RegisterListeners, which hands a
// reference to them to the dispatch. Without a connection the scene still comes up, but no
// listener is registered and FixedUpdate has nothing to pump.
void GameSceneCoopController::Awake() {
    GameSceneController::Awake();
    hooks_ = std::make_unique<Hooks>(*this);
    if (ZNetConnection::IsInitialized()) {
        znetObj = ZNetConnection::Connection();
        RegisterListeners();
    } else {
        engine::Log::Error("ZNetConnection init error!");
    }
    const GameData* profile = GameData::Instance();
    const EnemyType boss = profile ? GameConfig::GetEnemyTypeFromBossType(profile->cur_coop_boss) : EnemyType::E_NONE;
    // Without a clip_draw function the draw is 0, which picks the clip ending in 1. An empty name
    // leaves enable_spawn_ani at its earlier value.
    const std::string clip = BossArrivalClip(boss, clip_draw ? clip_draw() : 0);
    if (!clip.empty()) enable_spawn_ani = clip;
    if (wait_server_tip) wait_server_tip->game_object->SetActive(false);
}

void GameSceneCoopController::RegisterListeners() {
    // The flag makes a second call harmless; otherwise each event would be handled twice.
    if (!znetObj || listeners_registered_) return;
    listeners_registered_ = true;
    // Wraps a member function in a callback that holds the raw this pointer. The callbacks must
    // therefore not outlive the driver, which is why OnDestroy unregisters them.
    const auto on = [this](void (GameSceneCoopController::*handler)(const ZNetEventData&)) {
        return [this, handler](const ZNetEventData& d) { (this->*handler)(d); };
    };
    znetObj->AddEventListener(ZNetEventSystem::CONNECTION_KILLED, on(&GameSceneCoopController::OnConnectionLost));
    znetObj->AddEventListener(ZNetEventSystem::REVERSE_HEART_RENEW, on(&GameSceneCoopController::OnReverseHearRenew));
    znetObj->AddEventListener(ZNetEventSystem::REVERSE_HEART_TIMEOUT, on(&GameSceneCoopController::OnReverseHearTimeout));
    znetObj->AddEventListener(ZNetEventSystem::REVERSE_HEART_WAITING, on(&GameSceneCoopController::OnReverseHearWaiting));
    znetObj->AddEventListener(ZNetEventRoom::USER_ENTER_ROOM, on(&GameSceneCoopController::OnUserEnterRoom));
    znetObj->AddEventListener(ZNetEventRoom::USER_EXIT_ROOM, on(&GameSceneCoopController::OnUserExitRoom));
    // The game messages and the user and room variables go through the receiver's checks.
    dispatch_ = std::make_unique<CoopMessageDispatch>(znetObj, *hooks_);
    dispatch_->Register();
    znetObj->AddEventListener(ZNetEventRoom::LOCK_STH, on(&GameSceneCoopController::OnLockSth));
    znetObj->AddEventListener(ZNetEventRoom::ROOM_MASTER_CHANGE, on(&GameSceneCoopController::OnMasterChange));
}

void GameSceneCoopController::OnDestroy() {
    // Done before the base class tears down, so that no network callback reaches a half destroyed
    // scene.
    ZNetConnection::UnregisterSceneCallbacks();
    GameSceneController::OnDestroy();
}

// Odd draws pick the second clip and even ones the first: E_SHARK with draw 3 gives
// "Zombie_Guter_Tennung_Camera_Show02", with draw 4 the one ending in 01. Both E_HAOKE types share
// a pair. Other types give an empty string, which Awake takes as no special clip.
std::string GameSceneCoopController::BossArrivalClip(EnemyType type, int draw) {
    const char* base = nullptr;
    switch (type) {
    case EnemyType::E_FATCOOK: base = "Boss_FatCook_Camera_Show0"; break;
    case EnemyType::E_HAOKE_A:
    case EnemyType::E_HAOKE_B: base = "Haoke_Camera_Show0"; break;
    case EnemyType::E_WRESTLER: base = "Wrestler_Camera_Show0"; break;
    case EnemyType::E_HALLOWEEN: base = "Hook_Demon_Camera_Show0"; break;
    case EnemyType::E_SHARK: base = "Zombie_Guter_Tennung_Camera_Show0"; break;
    default: return {};
    }
    return std::string(base) + (draw % 2 != 0 ? "2" : "1");
}

// The scene name's prefix picks the material set, and each material in it gets a white _Color.
// Scenes with neither prefix are left as they are.
void GameSceneCoopController::OnSceneColorReset() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    const std::string scene = world->ActiveSceneName();
    const char* set_path = StartsWith(scene, "MORBRIK_") ? "Prefabs/ChannelMaterialSet"
                           : StartsWith(scene, "Lab_")   ? "Prefabs/LabMaterialSet"
                                                         : nullptr;
    if (!set_path) return;
    engine::GameObject* set = world->Instantiate(set_path);
    auto* ref = set ? set->GetComponent<MaterialTemplateReference>() : nullptr;
    if (!ref) {
        engine::Log::Error("scene colour: no material set in ", set_path);
        return;
    }
    for (const auto& material : ref->material_set)
        if (material) material->SetColor("_Color", engine::Color::White());
}

// Mission set-up ------------------------------------------------------------------------------------

void GameSceneCoopController::InitMissionController() {
    if (game_main_panel) game_main_panel->HidePanels();
    // The result panel hides and shows with the others.
    if (reward_coop_panel && std::find(panel_set.begin(), panel_set.end(), reward_coop_panel) == panel_set.end()) {
        panel_set.push_back(reward_coop_panel);
        reward_coop_panel->Hide();
    }
    auto* kind = game_object->AddComponent<BossCoopMissionController>();
    kind->mission_type = MissionType::Boss;
    // The mission calls this for the boss it brings in itself; a boss made from a network message
    // gets the same camera show through OnSpawnBoss.
    kind->boss_arrival_show = [this](EnemyController* boss) { OnBossBirthCameraShow(boss); };
    // Must be set before the enemy map is reset below, since the list of enemy types is read
    // through mission_controller.
    mission_controller = kind;
    cur_game_info_panel = game_main_panel ? game_main_panel->boss_panel : nullptr;
    if (QuestInfo* quest = CurQuest()) quest->camera_roam_enable = false;
    if (engine::GameObject* bar = game_main_panel ? game_main_panel->npc_hp_bar.Get() : nullptr) bar->SetActive(false);
    if (enemy_ref_map) enemy_ref_map->ResetEnemyMapInfo(mission_controller->GetMissionEnemyTypeList());
    ResetMissionDifficulty();
    GamePlayingState = PlayingState::Gaming;
    if (cur_game_info_panel) cur_game_info_panel->Show();
    Invoke("ShowMissionLabel", 0.5f);
}

void GameSceneCoopController::ShowMissionLabel() {
    hud.mission_label = "COOP MISSION";
    if (game_main_panel) game_main_panel->ShowMissionDayLabel(hud.mission_label);
}

// Gives the row for the boss chosen in the profile, or null when the profile, the configuration or
// the row is missing. The row belongs to the configuration, so callers do not free it.
const CoopBossCfg* GameSceneCoopController::RoomBossCfg() {
    const GameData* profile = GameData::Instance();
    const GameConfig* cfg = GameConfig::Instance();
    if (!profile || !cfg) return nullptr;
    const auto* row = cfg->Coop_Boss_Cfg_Set.Find(GameConfig::GetEnemyTypeFromBossType(profile->cur_coop_boss));
    return row && *row ? row->get() : nullptr;
}

// Sets enemy health, damage and rewards from the boss's day level and starts the match clock.
// Health and damage grow in a straight line from the chosen table row. If the profile,
// configuration or boss row is missing, nothing is changed; if one table has no row, only its own
// value stays as it was.
void GameSceneCoopController::ResetMissionDifficulty() {
    GameData* profile = GameData::Instance();
    const GameConfig* cfg = GameConfig::Instance();
    const CoopBossCfg* boss = RoomBossCfg();
    if (!profile || !cfg || !boss) {
        engine::Log::Error("coop mission difficulty: no profile, configuration or boss row");
        return;
    }
    const int d = boss->day_level;
    enemy_standard_reward = profile->GetSideEnemyStandardReward();
    enemy_standard_reward_total = profile->GetSideEnemyStandardRewardTotal();
    // The last key, in table order, not above the boss's day; 0 when none is.
    const auto last_key = [d](const auto& table) {
        // With keys 1, 10 and 20 and day 12 this ends on 10. The loop runs through the whole
        // table, so it depends on ascending keys to end on the largest one that fits.
        int key = 0;
        for (const auto& [k, v] : table)
            if (k <= d) key = k;
        return table.Find(key);
    };
    // Example: day 12 and a row with hp_n 10, hpParaA 100 and hpParaB 5 give 100 + 2 * 5 = 110.
    if (const auto* h = last_key(cfg->Side_Quest_Hp_Difficulty_Set); h && *h)
        enemy_standard_hp = (*h)->hpParaA + static_cast<float>(d - (*h)->hp_n) * (*h)->hpParaB;
    else
        engine::Log::Error("coop mission difficulty: the side hp table has no row for day ", d);
    // The factor comes from the local player's current avatar and scales damage only, not health.
    // It stays 1 when the avatar or its configuration is missing.
    float fix = 1;
    if (auto* found = profile->AvatarData_Set.Find(profile->cur_avatar); found && *found && (*found)->config)
        fix = (*found)->config->fix_val;
    if (const auto* m = last_key(cfg->Side_Quest_Dmg_Difficulty_Set); m && *m)
        enemy_standard_dps = ((*m)->dmgParaA + (*m)->dmgParaB * static_cast<float>(d - (*m)->dmg_n)) * fix;
    else
        engine::Log::Error("coop mission difficulty: the side damage table has no row for day ", d);
    // The ratio is applied to the single reward only; the total read above keeps its value.
    enemy_standard_reward *= cfg->Mission_Enemy_Reward_Info.side_ratio;
    profile->UploadStatistics("Coop_Mission", nlohmann::json{{"Boss", boss->boss_name}});
    coop_start_time = static_cast<float>(engine::Time::ScaledTime());
}

// Course of the match ---------------------------------------------------------------------------------

void GameSceneCoopController::FixedUpdate() {
    // Waits for set-up to finish, and stops once DestroyNetConnection has dropped the connection.
    if (!is_inited || !znetObj) return;
    // The pump may end in a listener that drops the connection; it keeps itself alive meanwhile.
    const ZNetObjectPtr net = znetObj;
    net->Pump(engine::Time::FixedDeltaTime());
}

// The checks run at most once per check_mission_rate of scaled time, and not while time stands
// still. The win is tested first: MissionWin closes the outcome at once, so if the last enemy and
// the last player fall in the same interval, the failure test finds the match decided.
void GameSceneCoopController::Update() {
    if (engine::Time::DeltaTime() == 0 || engine::Time::TimeScale() == 0) return;
    const float now = static_cast<float>(engine::Time::ScaledTime());
    if (now - last_check_mission_finished < check_mission_rate) return;
    last_check_mission_finished = now;
    CheckMissionFinished();
    CheckCoopMissionOver();
}

void GameSceneCoopController::CheckMissionFinished() {
    if (!ZNetConnection::IsServer) return;
    // The mission must have ended its own course and Enemy_Set must be empty. Enemies in
    // Enemy_Enchant_Set do not hold up the win.
    if (!mission_controller_finished || mission_check_finished || outcome != Outcome::Open || !Enemy_Set.empty()) return;
    engine::Log::Info("send MissionWin");
    coop_message::Broadcast(znetObj, coop_message::WriteText(Key::MissionWin, "0"), true);
    MissionWin();
}

void GameSceneCoopController::CheckCoopMissionOver() {
    // The is_inited test matters because the loop below takes an empty Player_Set to mean that
    // nobody is left, which would fail a match still being set up.
    if (!ZNetConnection::IsServer || !is_inited || outcome != Outcome::Open) return;
    // One player not yet out is enough to go on. A player who is down but still has the revival
    // offer open counts as in, because is_coop_dead is set only when the offer is declined or
    // cannot be made.
    for (const auto& [user, player] : Player_Set)
        if (player && !player->is_coop_dead) return;
    engine::Log::Info("Coop Mission Over...");
    OnRemoteMissionFailed();
    coop_message::Broadcast(znetObj, coop_message::WriteText(Key::MissionFailed, "0"), true);
}

// Win -------------------------------------------------------------------------------------------------

void GameSceneCoopController::OnRemoteMissionWin() {
    engine::Log::Info("Remote MissionWin");
    MissionWin();
}

// Reached directly on the master and through OnRemoteMissionWin elsewhere. The outcome is closed
// before anything else, so a repeated message or a late death changes nothing. Rewards follow
// after 1 second in SetWinState, and the result panel after 4.
void GameSceneCoopController::MissionWin() {
    if (outcome != Outcome::Open) {
        engine::Log::Warning("MissionWin dropped: the match is decided already");
        return;
    }
    outcome = Outcome::Won;
    mission_won = true;
    mission_controller_finished = true;
    mission_check_finished = true;
    CloseRevivalOffer();
    Invoke("SetWinState", 1);
    Invoke("MissionFinished", 4);
}

void GameSceneCoopController::SetWinState() {
    // Also replaces the Lose state of a player who was down when the team won.
    GamePlayingState = PlayingState::Win;
    CleanSceneEnemy();
    MissionReward();
    engine::Log::Info("SetWinState");
}

// Death and revival -------------------------------------------------------------------------------------

void GameSceneCoopController::OnKeyManDead(ObjectController* actor) {
    ++hud.key_man_dead;
    if (outcome != Outcome::Open) {
        engine::Log::Info("the local player died after the match was decided; ignored");
        return;
    }
    ++player_death_count;
    cur_rebirth_man = actor;
    if (main_camera && actor) main_camera->player = actor->game_object;
    if (mission_controller) mission_controller->SetMissionPaused(true);
    is_logic_paused = true;
    Invoke("SetLoseState", 1);
}

// Leaves the outcome open: it leads to the revival offer, not to the end of the match. The final
// failure goes through OnRemoteMissionFailed.
void GameSceneCoopController::MissionFailed() {
    if (outcome != Outcome::Open) return;
    is_logic_paused = true;
    mission_check_finished = true;
    Invoke("SetLoseState", 1);
}

void GameSceneCoopController::SetLoseState() {
    // Checked again because the match can be decided during the second between the death and this
    // call.
    if (outcome != Outcome::Open) {
        engine::Log::Info("SetLoseState: the match is decided; no revival offer");
        return;
    }
    GamePlayingState = PlayingState::Lose;
    // The price doubles with each death: 2 crystals after the first, 4 after the second, 8 after
    // the third. The clamp at 30 keeps the shift within an int.
    cur_rebirth_cost = 1 << std::clamp(player_death_count, 0, 30);
    const GameData* profile = GameData::Instance();
    // A player who cannot pay is not asked and is out at once.
    if (!profile || profile->total_crystal.GetIntVal() < cur_rebirth_cost) {
        SetPlayerCoopDead();
        return;
    }
    GameRebirthPanelController* offer = game_main_panel ? game_main_panel->rebirth_panel : nullptr;
    if (!offer) {
        engine::Log::Error("coop mission: the HUD has no revival panel; the player is out of the match");
        SetPlayerCoopDead();
        return;
    }
    offer->Show();
}

// Nothing is charged until each test has passed: the match is open, the player is down and not
// out, and the crystals are still there. After that the price is taken and saved, the player
// revived, and what the death had paused is set going again. The refusals for a decided match and
// for missing crystals also close the offer.
void GameSceneCoopController::KeyManRebirth() {
    GameData* profile = GameData::Instance();
    GameRebirthPanelController* offer = game_main_panel ? game_main_panel->rebirth_panel : nullptr;
    PlayerController* player = player_controller;
    if (outcome != Outcome::Open) {
        engine::Log::Info("KeyManRebirth: the match is decided; nothing charged");
        if (offer) offer->ObRebirthOver();
        return;
    }
    if (GamePlayingState != PlayingState::Lose || !player || player->is_coop_dead) return;
    // The balance was tested when the offer was shown, but it can have changed while the panel was
    // open. Falling short now counts as declining.
    if (!profile || profile->total_crystal.GetIntVal() < cur_rebirth_cost) {
        engine::Log::Info("revival: ", cur_rebirth_cost, " crystals can no longer be paid; declined");
        if (offer) offer->ObRebirthOver();
        OnCancelRebirth();
        return;
    }
    profile->total_crystal = profile->total_crystal - cur_rebirth_cost;
    profile->SaveData();
    player->Rebirth();
    GamePlayingState = PlayingState::Gaming;
    is_logic_paused = false;
    // Undoes the flag that MissionFailed sets; while it is set, CheckMissionFinished cannot report
    // a win.
    mission_check_finished = false;
    if (offer) offer->ObRebirthOver();
    if (mission_controller) mission_controller->SetMissionPaused(false);
    if (main_camera) main_camera->player = player->game_object;
    HidePanels();
    ShowGameMainPanel();
    profile->UploadStatistics("zCrystal_Revive", nlohmann::json{{"zCrystalNum", cur_rebirth_cost}});
}

void GameSceneCoopController::OnCancelRebirth() {
    engine::Log::Info("OnCancelRebirth");
    SetPlayerCoopDead();
}

// Final for this match, since KeyManRebirth refuses a player with this flag. The early return
// keeps the message from being sent twice. On the master, the next CheckCoopMissionOver sees the
// flag.
void GameSceneCoopController::SetPlayerCoopDead() {
    PlayerController* player = player_controller;
    if (!player || player->is_coop_dead) return;
    player->is_coop_dead = true;
    coop_message::Broadcast(znetObj, coop_message::WriteText(Key::PlayerCoopDead, "0"));
}

// Covers both moments: an offer still waiting in the one second delay is cancelled, and one
// already on screen is closed.
void GameSceneCoopController::CloseRevivalOffer() {
    CancelInvoke("SetLoseState");
    GameRebirthPanelController* offer = game_main_panel ? game_main_panel->rebirth_panel : nullptr;
    if (offer && offer->game_object->ActiveSelf()) offer->ObRebirthOver();
}

// Failure ------------------------------------------------------------------------------------------------

void GameSceneCoopController::OnRemoteMissionFailed() {
    if (outcome != Outcome::Open) {
        engine::Log::Warning("MissionFailed dropped: the match is decided already");
        return;
    }
    engine::Log::Info("Remote MissionFailed");
    outcome = Outcome::Failed;
    CloseRevivalOffer();
    is_logic_paused = true;
    GamePlayingState = PlayingState::Lose;
    mission_controller_finished = true;
    mission_check_finished = true;
    Invoke("MissionRewardFailed", 0.5f);
    Invoke("MissionFinished", 1);
}

// The end ----------------------------------------------------------------------------------------------

void GameSceneCoopController::MissionFinished() {
    // Keeps the result, the save and the leave request from running a second time.
    if (finished_) return;
    finished_ = true;
    engine::Log::Info("Mission Finished:", PlayingStateName(GamePlayingState));
    HidePanels();
    ZAudioController* audio = main_camera ? main_camera->GetComponent<ZAudioController>() : nullptr;
    // Must come before music_name is overwritten below, because the name is what identifies the
    // track to stop.
    if (audio && !music_name.empty()) audio->StopAudio(music_name);
    // The title follows what the match decided, not whether this player happens to be down.
    const bool won = outcome == Outcome::Won;
    if (reward_coop_panel && reward_coop_panel->title_bk) reward_coop_panel->title_bk->SetTexture(won ? "BIAOTILAN" : "BIAOTILAN-2");
    music_name = won ? "MusicWin" : "MusicLose";
    if (reward_coop_panel) reward_coop_panel->Show();
    if (audio) audio->PlayAudio(music_name);
    if (GameData* profile = GameData::Instance()) profile->SaveData();
    SendLeaveRoom();
    // The gap lets the leave request sent just above go out before the connection is closed.
    Invoke("DestroyNetConnection", 0.5f);
}

void GameSceneCoopController::SendLeaveRoom() {
    // Without a live connection there is nobody to tell, so it returns quietly. The request goes
    // out first and the scene's callbacks are taken off after it.
    if (!znetObj || !znetObj->IsConnected()) return;
    znetObj->Send(LeaveRoomRequest());
    ZNetConnection::UnregisterSceneCallbacks();
}

// Dropping znetObj makes FixedUpdate and SendLeaveRoom return at their null tests. It may run
// twice, once after the result and again from CoopOverToShop.
void GameSceneCoopController::DestroyNetConnection() {
    ZNetConnection::UnregisterSceneCallbacks();
    ZNetConnection::Disconnect();
    znetObj.reset();
}

// Ways out -----------------------------------------------------------------------------------------------

void GameSceneCoopController::GoShopScene() { GameSceneController::GoShopScene(); }

// Tells the room first and changes scene only after the delay, when CoopOverToShop closes the
// connection.
void GameSceneCoopController::QuitGameForDisconnect(float delay) {
    SendLeaveRoom();
    Invoke("CoopOverToShop", delay);
}

void GameSceneCoopController::CoopOverToShop() {
    DestroyNetConnection();
    GoShopScene();
}

// Shows the pause panel and mutes music and sound. No time scale is set here, unlike in
// OnConnectionLost.
void GameSceneCoopController::OnGamePause() {
    HidePanels();
    if (game_pause_panel) {
        game_pause_panel->Show();
        if (auto* pause = dynamic_cast<GamePausePanelController*>(game_pause_panel)) pause->ResetButtonState();
    }
    if (ZAudioManager* audio = ZAudioManager::instance()) {
        audio->musicVolume(0);
        audio->soundVolume(0);
    }
}

void GameSceneCoopController::OnGameResume() {
    HidePanels();
    ShowGameMainPanel();
    if (ZAudioManager* audio = ZAudioManager::instance()) {
        audio->musicVolume(1);
        audio->soundVolume(1);
    }
}

void GameSceneCoopController::OnGameQuit() {
    // Leaving from the pause panel does not pass through OnGameResume, so the volume that
    // OnGamePause took away is given back here.
    if (ZAudioManager* audio = ZAudioManager::instance()) {
        audio->musicVolume(1);
        audio->soundVolume(1);
    }
    QuitGameForDisconnect(0.2f);
}

// Services for actors ------------------------------------------------------------------------------------

void GameSceneCoopController::FatCookSummon() {
    // Only the master starts the summoning, so that the devices do not each call up their own
    // helpers.
    if (ZNetConnection::IsServer && mission_controller) mission_controller->StartCoroutine("FatcookSummon");
}

void GameSceneCoopController::HalloweenSummon() {
    if (ZNetConnection::IsServer && mission_controller) mission_controller->StartCoroutine("HalloweenSummon");
}

const EnemyData* GameSceneCoopController::GetBossData() const {
    return mission_controller ? mission_controller->MissionBossData() : nullptr;
}

void GameSceneCoopController::OnEnemySpawn(float) {}

void GameSceneCoopController::OnBossMissionOver() { GameSceneController::OnBossMissionOver(); }

void GameSceneCoopController::OnBossDeadOver() {
    // This is the mission controller's MissionFinished, not the method of the same name in this
    // class, which shows the result.
    if (mission_controller) mission_controller->MissionFinished();
}

void GameSceneCoopController::ShowUnlockWeaponPanel() { GameSceneController::ShowUnlockWeaponPanel(); }

void GameSceneCoopController::OnBossBirthCameraShow(EnemyController* boss) {
    if (!boss) return;
    // Plays the clip held in enable_spawn_ani, which Awake picks to suit the room's boss.
    boss_rules::PlayRageShow(*boss, enable_spawn_ani);
}

engine::Task GameSceneCoopController::EnemySetTargetPlayerRemote(int enemy_id, int target_type, int target_id) {
    co_await engine::NextFrame();
    // Waits up to 100 frames for the enemy to appear in Enemy_Set. An id that is only in
    // Enemy_Enchant_Set is found after the full wait, and one in neither table is dropped without
    // a word.
    for (int frame = 0; frame < 100 && !Enemy_Set.count(enemy_id); ++frame) co_await engine::NextFrame();
    EnemyController* e = InTable(Enemy_Set, enemy_id);
    if (!e) e = InTable(Enemy_Enchant_Set, enemy_id);
    if (e) e->StartTargetPlayerRemote(static_cast<ObjectController::ControllerType>(target_type), target_id);
}

// Teammates --------------------------------------------------------------------------------------------

PlayerCoopController* GameSceneCoopController::Teammate(const ZNetUser& user) const {
    // Tries the table's own ordering first, then compares ids alone, in case the key held here and
    // the user given differ in something else. Gives null for a stranger and for a player that is
    // not a PlayerCoopController.
    auto it = Player_Set.find(user);
    if (it == Player_Set.end()) {
        for (auto i = Player_Set.begin(); i != Player_Set.end(); ++i)
            if (i->first.Id() == user.Id()) it = i;
    }
    return it != Player_Set.end() ? dynamic_cast<PlayerCoopController*>(it->second) : nullptr;
}

// For a user whose avatar variable is already set. A missing or unreadable variable makes no
// teammate and returns false.
bool GameSceneCoopController::OnZNetPlayerBirth(const ZNetUser& user) {
    const NetDataObject* variable = user.GetVariable(ZNetUserVarType::AvatarData);
    const std::optional<coop_message::AvatarVar> avatar = variable ? coop_message::ReadAvatarData(*variable) : std::nullopt;
    return avatar && OnZNetPlayerBirth(user, *avatar);
}

// Builds a complete avatar record from the sender's data, has the factory make the teammate from
// it, and then registers it in the player and damage tables. Both failures, an unknown avatar type
// and a factory that makes nothing, return before any table is touched.
bool GameSceneCoopController::OnZNetPlayerBirth(const ZNetUser& user, const coop_message::AvatarVar& avatar) {
    const GameConfig* cfg = GameConfig::Instance();
    const auto* row = cfg ? cfg->AvatarConfig_Set.Find(avatar.avatar_type) : nullptr;
    if (!row || !*row) {
        engine::Log::Error("teammate ", user.Id(), ": no AvatarConfig row for avatar ", static_cast<int>(avatar.avatar_type),
                           "; not made");
        return false;
    }
    const auto state = static_cast<AvatarData::AvatarState>(avatar.avatar_level);
    // The record lives with the teammate it describes.
    auto record = std::make_unique<AvatarData>();
    record->show_name = (*row)->show_name;
    record->avatar_name = (*row)->avatar_name;
    record->avatar_type = avatar.avatar_type;
    record->config = *row;
    record->level = 1;
    record->cur_exp = GameDataInt(0);
    record->exist_state = AvatarExistState::Owned;
    record->hp_level = avatar.hp_level;
    record->damage_level = avatar.damage_level;
    record->armor_level = avatar.armor_level;
    record->primary_equipment = avatar.weapon;
    record->skill_list.push_back(avatar.skill0);
    record->skill_list.push_back(avatar.skill1);
    // Must run before the state is set below, because it would otherwise replace the sender's
    // look.
    record->ResetData();
    // The sender's look, not the one this profile's worth rule would give it.
    record->avatar_state = state;
    PlayerCoopController* mate = AvatarFactory::CreateAvatarCoop(record.get(), Spawns(player_spawn_array));
    if (!mate) {
        engine::Log::Error("teammate ", user.Id(), " (", avatar.nickname, "): the avatar factory made none; not registered");
        return false;
    }
    // The factory was given the record's raw address. Moving the unique_ptr does not change that
    // address, and the table keeps the record alive from here on.
    teammate_records_[user.Id()] = std::move(record);
    mate->znet_user = user;
    mate->player_id = PlayerID(avatar.avatar_type, state, avatar.nickname, user.Id());
    mate->InitSkill();
    Player_Set[user] = mate;
    // Starts the total at 0, so a teammate who never deals damage still has an entry.
    Player_damage_Set.Add(mate->player_id, 0);
    StartCoroutine(CreateTeammateBar(user));
    return true;
}

// The user is taken by value because the coroutine goes on after the caller's reference may be
// gone. It waits for the HUD before making the bar.
engine::Task GameSceneCoopController::CreateTeammateBar(ZNetUser user) {
    while (!game_main_panel) co_await engine::NextFrame();
    // A teammate that left meanwhile gets no bar.
    PlayerCoopController* mate = Teammate(user);
    if (!mate) co_return;
    engine::World* world = engine::World::Current();
    engine::GameObject* bar = world && !ui_teammate_bar_ref.empty() ? world->Instantiate(ui_teammate_bar_ref) : nullptr;
    if (!bar) {
        engine::Log::Error("teammate bar: cannot make ", ui_teammate_bar_ref);
        co_return;
    }
    if (engine::GameObject* root = team_bar_root.Get()) bar->transform->SetParent(root->transform, false);
    const AvatarData* a = mate->avatar_data;
    // For avatar_name "Foo" in state 1 this gives "Foo_01_icon_s", the result row's frame name
    // with "_s" added.
    const std::string icon = (a ? a->avatar_name : std::string()) + "_0" +
                             std::to_string(static_cast<int>(mate->player_id.state)) + "_icon_s";
    auto* face = bar->GetComponent<UITeammateBar>();
    if (face) face->SetHpbarInfo(icon, mate->player_id.name);
    else engine::Log::Error("teammate bar: ", ui_teammate_bar_ref, " has no UITeammateBar");
    // The teammate keeps its bar, which is how OnUserExitRoom finds the entry to take off the
    // list.
    mate->ui_teammate_bar = face;
    ui_teammate_bar_list.emplace_back(bar);
    ResetTeammateBarPos();
}

void GameSceneCoopController::ResetTeammateBarPos() {
    // Bars of teammates gone are dropped first, so the rest close up.
    std::erase_if(ui_teammate_bar_list, [](const auto& h) { return !h.Get(); });
    // Bars stack downwards from 0: with a space of 40 the first three sit at 0, -40 and -80.
    for (size_t i = 0; i < ui_teammate_bar_list.size(); ++i)
        ui_teammate_bar_list[i].Get()->transform->SetLocalPosition({0, -teammate_bar_space * static_cast<float>(i), 0});
}

// Network listeners ---------------------------------------------------------------------------------------

void GameSceneCoopController::OnUserEnterRoom(const ZNetEventData& data) {
    const ZNetUserPtr user = data.GetUser("user");
    engine::Log::Info("User: ", user ? user->Name() : std::string(), " has just joined Room.");
}

// Takes a teammate out of the match. References to it, in the bar list, the player table and the
// enemies' hate sets, are cleared before its object is destroyed. Once it is out of Player_Set,
// CheckCoopMissionOver no longer waits for it. The device's own exit is ignored here.
void GameSceneCoopController::OnUserExitRoom(const ZNetEventData& data) {
    const ZNetUserPtr user = data.GetUser("user");
    if (!user) return;
    engine::Log::Info("User: ", user->Name(), " has just left Room.");
    if (znetObj && user->Id() == znetObj->Myself().Id()) return;
    PlayerCoopController* mate = Teammate(*user);
    if (!mate) return;
    if (UITeammateBar* bar = mate->ui_teammate_bar.Get()) {
        engine::GameObject* g = bar->game_object;
        std::erase_if(ui_teammate_bar_list, [g](const auto& h) { return h.Get() == g; });
    }
    // Compares the player, not the key, because Teammate may have found it by id alone.
    for (auto it = Player_Set.begin(); it != Player_Set.end();)
        it = it->second == mate ? Player_Set.erase(it) : std::next(it);
    for (auto& [id, enemy] : Enemy_Set)
        if (enemy) enemy->RemoveTargetFromHateSet(mate);
    mate->OnUserExit();
    engine::World::Current()->Destroy(mate->game_object);
    ResetTeammateBarPos();
}

void GameSceneCoopController::OnMasterChange(const ZNetEventData& data) {
    const ZNetUserPtr user = data.GetUser("user");
    if (!user || !znetObj) return;
    // From here on this device runs the win and failure checks and the boss's summons. Another
    // member becoming master changes nothing here.
    if (user->Id() == znetObj->Myself().Id()) {
        engine::Log::Info("I become master!");
        ZNetConnection::IsServer = true;
    }
}

void GameSceneCoopController::OnLockSth(const ZNetEventData& data) {
    // No lock is ever asked for; the reply is read and left.
    (void)data.GetInt("result");
    (void)data.GetText("key");
}

void GameSceneCoopController::OnReverseHearWaiting(const ZNetEventData&) {
    if (wait_server_tip) wait_server_tip->game_object->SetActive(true);
    engine::Log::Warning("OnReverseHearWaiting");
}

void GameSceneCoopController::OnReverseHearRenew(const ZNetEventData&) {
    if (wait_server_tip) wait_server_tip->game_object->SetActive(false);
    engine::Log::Warning("OnReverseHearRenew");
}

void GameSceneCoopController::OnReverseHearTimeout(const ZNetEventData& data) {
    if (wait_server_tip) wait_server_tip->game_object->SetActive(false);
    engine::Log::Warning("OnReverseHearTimeout");
    // A heartbeat that ran out is handled like a killed connection, after the waiting tip is
    // hidden.
    OnConnectionLost(data);
}

// Cuts the scene off from the network, puts up a message with a single button and stops time
// behind it. With time at 0, Update skips its checks, so no result is decided while the message is
// open.
void GameSceneCoopController::OnConnectionLost(const ZNetEventData&) {
    engine::Log::Info("OnConnectionLost");
    ZNetConnection::UnregisterSceneCallbacks();
    ZNetConnection::Disconnect();
    engine::GameObject* root = game_main_panel && game_main_panel->transform->Parent()
                                   ? game_main_panel->transform->Parent()->game_object
                                   : nullptr;
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, root,
                                     "Unable to connect to the server! Please try again later.",
                                     [this] { OnOnConnectionLostButton(); }, nullptr);
    engine::Time::SetTimeScale(0);
}

void GameSceneCoopController::OnOnConnectionLostButton() {
    engine::Log::Warning("OnOnConnectionLostButton");
    // Time must run again before the delayed exit is scheduled, since OnConnectionLost had stopped
    // it.
    engine::Time::SetTimeScale(1);
    QuitGameForDisconnect(0.2f);
}

void GameSceneCoopController::OnConnectionTimeOut(const ZNetEventData&) { engine::Log::Info("OnConnectionTimeOut"); }
void GameSceneCoopController::OnDisConnection(const ZNetEventData&) { engine::Log::Info("OnDisConnection"); }
