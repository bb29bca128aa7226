/*
 * Runs a scene from load to result. Awake registers the current instance and fills in a missing
 * profile and quest, then Start launches one of two coroutines: the full mission start-up, or a
 * short one when run_mission is off. StartUp waits for camera, input, player and tables in turn,
 * then builds the effect pools and panels and adds the mission kind that matches the quest. After
 * that Update polls for the end of the mission, and the kind decides between win and failure. The
 * remaining methods serve the player, enemies and HUD with auto-aim, loot, pause and display
 * values.
 */
#include "scene/GameSceneController.h"

#include <cstdint>

#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "audio/ZAudioController.h"
#include "audio/ZAudioManager.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "player/SkillUIController.h"
#include "player/WeaponController.h"
#include "player/avatars/AvatarFactory.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GamePausePanelController.h"
#include "scene/hud/ScreenBloodController.h"
#include "scene/hud/GuideController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/missions/MissionController.h"
#include "scene/missions/NPCConvoyMissionController.h"
#include "scene/missions/NPCResourcesMissionController.h"
#include "ui/UIPanelController.h"
#include "ui/ZUICamera.h"
#include "ui/ZUIControl.h"

ENGINE_DEFINE_COMPONENT(GameSceneController) {
    b.Field("run_mission", &GameSceneController::run_mission);
    b.Field("GamePlayingState", &GameSceneController::GamePlayingState);
    b.Field("player_template", &GameSceneController::player_template);
    b.Field("SightBead", &GameSceneController::SightBead);
    b.Field("zui_camera", &GameSceneController::zui_camera);
    b.Field("game_main_panel", &GameSceneController::game_main_panel);
    b.Field("game_reward_panel", &GameSceneController::game_reward_panel);
    b.Field("game_failed_panel", &GameSceneController::game_failed_panel);
    b.Field("game_pause_panel", &GameSceneController::game_pause_panel);
    b.Field("screen_blood", &GameSceneController::screen_blood);
    b.Field("boss_screen_blood1", &GameSceneController::boss_screen_blood1);
    b.Field("screen_blood_shield", &GameSceneController::screen_blood_shield);
    b.Field("cg_panel", &GameSceneController::cg_panel);
    b.Field("unlock_panel", &GameSceneController::unlock_panel);
    b.Field("tutorial_panel", &GameSceneController::tutorial_panel);
    b.Field("check_mission_rate", &GameSceneController::check_mission_rate);
    b.Field("Auto_Lock_Rect", &GameSceneController::Auto_Lock_Rect);
    b.Field("PGM_Lock_Rect", &GameSceneController::PGM_Lock_Rect);
    b.Field("Eff_Accessory", &GameSceneController::Eff_Accessory);
    b.Field("pgm_sight", &GameSceneController::pgm_sight);
    b.Field("hp_bar_ref", &GameSceneController::hp_bar_ref);
    b.Field("auto_lock_time_interval", &GameSceneController::auto_lock_time_interval);
    // The Invoke calls further down pass ShowMissionLabel, OnGameCgEnd and StopCgLimit as strings
    // that match the names bound here, so a renamed method needs both places changed.
    b.Method("StartUp", &GameSceneController::StartUp);
    b.Method("ShowMissionLabel", &GameSceneController::ShowMissionLabel);
    b.Method("OnGameCgEnd", &GameSceneController::OnGameCgEnd);
    b.Method("StopCameraRoam", &GameSceneController::StopCameraRoam);
    b.Method("StopCgLimit", &GameSceneController::StopCgLimit);
    b.Method("OnGamePause", &GameSceneController::OnGamePause);
    b.Method("OnGameResume", &GameSceneController::OnGameResume);
    b.Method("OnAddBulletButton", &GameSceneController::OnAddBulletButton);
    b.Method("SetWinState", &GameSceneController::SetWinState);
    b.Method("SetLoseState", &GameSceneController::SetLoseState);
    b.Method("MissionFinished", &GameSceneController::MissionFinished);
    b.Method("GoShopScene", &GameSceneController::GoShopScene);
    b.Method("KeyManRebirth", &GameSceneController::KeyManRebirth);
    b.Method("OnRewardOkButton", &GameSceneController::OnRewardOkButton);
    b.Method("RetryMission", &GameSceneController::RetryMission);
    b.Method("OnGameQuit", &GameSceneController::OnGameQuit);
}

namespace {

// The scenes whose look is final; only the channel and lab scenes take a tint.
bool IsPlainMissionScene(const std::string& name) {
    return name == SceneName::MISSION_DEPOT || name == SceneName::MISSION_CHURCH ||
           name == SceneName::MISSION_TUTORIAL || name == SceneName::MISSION_JUNKYARD;
}

// rfind with start position 0 can match nowhere but at the front, so it does not scan the string:
// "Lab_2" passes for "Lab_", "MyLab_2" does not.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The day's first quest of the map, for a mission scene opened directly.
std::shared_ptr<QuestInfo> FirstQuestOfDay(GameData& profile) {
    // The list is local, so the front quest is copied into a shared object that outlives it. With
    // an empty list the result is null and the profile stays without a quest.
    std::vector<QuestInfo> list;
    profile.SetMapMissionList(list);
    if (list.empty()) return nullptr;
    return std::make_shared<QuestInfo>(list.front());
}

} // namespace

// Creation ----------------------------------------------------------------------------------------

void GameSceneController::Awake() {
    // Set before the early return below, so scenes that run no mission can be reached through the
    // instance too.
    instance_ = this;
    // A mission started on its own (tests, --scene) builds the tables and the profile itself.
    if (!GameConfig::Instance()) GameConfig::CheckGameConfig();
    if (!GameData::Instance()) GameData::CheckGameData();
    if (!run_mission) return;
    // A map already placed on the object is reused; one is added when there is none, so
    // InitMissionController has a map to load the enemy templates into.
    enemy_ref_map = GetComponent<EnemyMap>();
    if (!enemy_ref_map) enemy_ref_map = game_object->AddComponent<EnemyMap>();
    GameData* profile = GameData::Instance();
    if (profile) {
        profile->scene_state = GameData::GameSceneState::Gaming;
        // A quest chosen earlier is left alone; the fallback applies when the mission scene was
        // entered without one.
        if (!profile->cur_quest_info) {
            profile->cur_quest_info = FirstQuestOfDay(*profile);
            if (profile->cur_quest_info)
                engine::Log::Info("mission scene opened without a chosen quest; playing the day's first");
        }
        const GameConfig* cfg = GameConfig::Instance();
        if (cfg && cfg->editor_mode.is_enable && profile->cur_quest_info) {
            // Editor mode rewrites the quest held by the profile, not a copy. The roam flag set
            // here can still be overruled: InitMissionController turns it on for Npc_Resources and
            // Boss whatever the editor says.
            profile->cur_quest_info->mission_type = static_cast<MissionType>(cfg->editor_mode.editor_mission_type);
            profile->cur_quest_info->camera_roam_enable = cfg->editor_mode.editor_camera_roam;
        }
    }
    InitTagSceneObjects();
    OnSceneColorReset();
}

void GameSceneController::OnDestroy() {
    // The check matters when another controller has already run its Awake before this one is
    // destroyed: clearing without it would wipe the newer instance.
    if (instance_ == this) instance_ = nullptr;
}

// StartUp takes the mission path with its panels and mission kind; PlayerRoomStartUp brings up
// little more than the player, its input and its skill.
void GameSceneController::Start() { StartCoroutine(run_mission ? StartUp() : PlayerRoomStartUp()); }

void GameSceneController::InitTagSceneObjects() {
    engine::GameObject* conf = engine::GameObject::Find("Scene_Config");
    _root_obj_conf = conf;
    // Cleared before the search, so a scene without Scene_Config ends with an empty list instead
    // of old entries.
    player_spawn_array.clear();
    if (!conf) return;
    if (engine::Transform* spawn = conf->transform->Find("PlayerSpawn"))
        for (int i = 0; i < spawn->ChildCount(); ++i) player_spawn_array.emplace_back(spawn->GetChild(i)->game_object);
}

// Day 0 stands for a missing profile, so the label text can be built without a check.
int GameSceneController::DayLevel() const {
    const GameData* profile = GameData::Instance();
    return profile ? profile->day_level : 0;
}

// The pointer is borrowed: the profile's shared pointer owns the quest, so fetch it again instead
// of keeping it across a change of quest. It is null without a profile or a quest.
QuestInfo* GameSceneController::CurQuest() const {
    GameData* profile = GameData::Instance();
    return profile ? profile->cur_quest_info.get() : nullptr;
}

void GameSceneController::OnSceneColorReset() {
    engine::World* world = engine::World::Current();
    if (world) ApplySceneColor(world->ActiveSceneName());
}

// Chooses a material set by the prefix of the scene name, then paints its materials with the
// colour the config lists under the full name. "Lab_2" loads the lab set and looks up "Lab_2"; a
// name with neither prefix is left untouched.
void GameSceneController::ApplySceneColor(const std::string& scene_name) {
    if (IsPlainMissionScene(scene_name)) return;
    const char* set_path = StartsWith(scene_name, "MORBRIK_") ? "Prefabs/ChannelMaterialSet"
                           : StartsWith(scene_name, "Lab_")   ? "Prefabs/LabMaterialSet"
                                                              : nullptr;
    if (!set_path) return;
    // The world is used unchecked here; OnSceneColorReset has tested it before calling.
    engine::GameObject* set = engine::World::Current()->Instantiate(set_path);
    auto* ref = set ? set->GetComponent<MaterialTemplateReference>() : nullptr;
    if (!ref) {
        engine::Log::Error("scene colour: no material set in ", set_path);
        return;
    }
    // White stays in force when the tables are absent or have no entry for this scene.
    engine::Color color = engine::Color::White();
    if (const GameConfig* cfg = GameConfig::Instance())
        if (const engine::Color32* c = cfg->Channel_Scene_Color_Set.Find(scene_name)) color = c->ToColor();
    for (const auto& material : ref->material_set)
        if (material) material->SetColor("_Color", color);
}

// Start-up ------------------------------------------------------------------------------------------

engine::Task GameSceneController::StartUp() {
    // No advert facade runs on the desktop, so there is no pending interstitial to cancel.
    co_await engine::NextFrame();

    while (!main_camera) co_await engine::NextFrame();
    while (!input_controller) co_await engine::NextFrame();

    // A missing profile is logged but does not end the start-up; the uses of profile below test it
    // again.
    GameData* profile = GameData::Instance();
    if (!profile) engine::Log::Error("GameData.Instance == null");
    engine::Log::Info(" AvatarFactory.CreateAvatar, type:", profile ? static_cast<int>(profile->cur_avatar) : -1);
    // The result is replaced after the waits below. If no avatar could be made, the coroutine goes
    // on waiting for player_controller and the mission does not begin.
    PlayerController* player = SpawnPlayer();
    co_await engine::NextFrame();

    while (!player_controller) co_await engine::NextFrame();
    while (!GameConfig::Instance() || !GameConfig::Instance()->Load_finished) co_await engine::NextFrame();
    // From here the player is the one held in player_controller, which the wait above has seen
    // set, so the unchecked uses of player below rely on that wait.
    player = player_controller;

    if (input_controller) input_controller->SetMotor(player->character_motor);
    if (main_camera) main_camera->player = player->game_object;
    // Cleared first so that a second run would not list the same points twice. Children of
    // CrowPath count by name prefix, so other helpers can sit beside the way points.
    way_points.clear();
    if (engine::GameObject* crow = engine::GameObject::Find("Scene_Config/CrowPath"))
        for (int i = 0; i < crow->transform->ChildCount(); ++i) {
            engine::Transform* c = crow->transform->GetChild(i);
            if (StartsWith(c->game_object->name, "WayPoint")) way_points.emplace_back(c->game_object);
        }
    // DoAutoLock goes through this list for its box targets. It holds handles, and a box destroyed
    // during play is skipped there when its handle gives null.
    wood_box_list.clear();
    if (engine::GameObject* boxes = engine::GameObject::Find("Scene"))
        for (int i = 0; i < boxes->transform->ChildCount(); ++i) {
            engine::Transform* c = boxes->transform->GetChild(i);
            if (StartsWith(c->game_object->name, "Wood_Box")) wood_box_list.emplace_back(c->game_object);
        }
    co_await engine::NextFrame();

    // The pools exist before the mission kind is added, so an effect is not asked for by the first
    // enemies before its pool has been made.
    CreateEffectPools();
    // Must be filled before HidePanels, which walks this list and would otherwise hide nothing.
    // Panels the scene does not have stay in as null and are skipped there.
    panel_set = {game_main_panel, game_reward_panel, game_failed_panel, game_pause_panel, cg_panel, unlock_panel,
                 tutorial_panel};
    // The guided launcher's lock markers hang on the HUD panel.
    if (game_main_panel && !lock_marker_parent) lock_marker_parent = game_main_panel->transform;
    // Hiding everything first and then showing the main panel leaves one panel of the set on
    // screen, whatever was visible in the scene as loaded.
    HidePanels();
    ShowGameMainPanel();
    co_await engine::NextFrame();

    player->InitSkill();
    if (profile)
        if (auto* found = profile->AvatarData_Set.Find(profile->cur_avatar)) {
            const AvatarData& a = **found;
            // The state number is joined to a fixed "_0": a name "Avatar" with state 2 gives
            // "Avatar_02_icon". The frame name has two digits as long as the state is below 10.
            hud.icon = a.avatar_name + "_0" + std::to_string(static_cast<int>(a.avatar_state)) + "_icon";
            if (game_main_panel) game_main_panel->SetIcon(hud.icon);
        }
    // Comes after the panels and the player's skill, because it picks an info panel from the HUD
    // and may start play or the opening show right away.
    InitMissionController();
    if (!mission_controller) co_return; // the quest has no kind here: already on the way back to the shop
    co_await engine::NextFrame();

    // Reached when a mission kind exists; the return above leaves the flag as it was for a scene
    // on its way back to the shop. It is set before the loading hook runs, so the hook sees a
    // finished scene.
    is_inited = true;
    engine::Log::Info("mission scene ready: ", engine::World::Current()->ActiveSceneName(), ", mission type ",
                      static_cast<int>(mission_controller->mission_type));
    if (finished_loading_hook) finished_loading_hook();
    if (player_controller) player_controller->UpdateWeaponUIShow();
    if (main_camera) {
        auto* audio = main_camera->game_object->AddComponent<ZAudioController>();
        const std::string scene = engine::World::Current()->ActiveSceneName();
        // Depot and church have their own tracks and the other scenes share MusicMap03. The name
        // is kept in music_name as well as played.
        music_name = scene == SceneName::MISSION_DEPOT    ? "MusicMap01"
                     : scene == SceneName::MISSION_CHURCH ? "MusicMap02"
                                                          : "MusicMap03";
        audio->PlayAudio(music_name);
    }
    if (profile) profile->UploadStatistics("Game_Count", nlohmann::json{{"Count", 1}});
}

// Builds the pools from one table: a row ties a handle field to a pool name, a position in
// Eff_Accessory, a count and a life. The positions are a contract with the scene's list, so
// inserting an entry in its middle would shift later pools to other effects.
void GameSceneController::CreateEffectPools() {
    const auto eff = [this](int index) -> std::string {
        // The index is tested for a negative value before the cast, since a negative int would
        // turn into a huge size_t. A list that is too short is logged by index, and the loop goes
        // on with the other pools.
        if (index >= 0 && static_cast<size_t>(index) < Eff_Accessory.size()) return Eff_Accessory[index];
        engine::Log::Error("effect pools: no effect template ", index);
        return {};
    };
    // The row stores a pointer to member, which lets the loop below assign twenty different fields
    // through one statement.
    const struct {
        engine::Handle<engine::GameObject> GameSceneController::*field;
        const char* name;
        int index; // -1: the guided-missile sight
        int count;
        float life;
    } pools[] = {
        {&GameSceneController::boom_l_pool, "BoomLPool", 0, 1, 3},
        {&GameSceneController::boom_m_pool, "BoomMPool", 1, 3, 3},
        {&GameSceneController::blood_pool, "HitBloodPool", 2, 5, 0.6f},
        {&GameSceneController::fire_line_pool, "FireLinePool", 3, 5, 1},
        {&GameSceneController::level_up_pool, "LevelUpPool", 4, 1, 3},
        {&GameSceneController::pgm_sight_pool, "PgmSightPool", -1, 3, -1},
        {&GameSceneController::ground_stone_pool, "GroundStonePool", 7, 3, 3},
        {&GameSceneController::assault_cartridge_pool, "AssaultCartridgePool", 8, 3, 1},
        {&GameSceneController::shotgun_cartridge_pool, "ShotgunCartridgePool", 9, 2, 1},
        {&GameSceneController::add_item_pool, "AddItemPool", 10, 1, 3},
        {&GameSceneController::stone_boom_pool, "StoneBoomPool", 13, 1, 3},
        {&GameSceneController::stone_boom_g_pool, "StoneBoomGPool", 14, 1, 3},
        {&GameSceneController::hp_add_ring_pool, "HpAddRingPool", 15, 1, 3},
        {&GameSceneController::boom_s_pool, "BoomSPool", 16, 3, 3},
        {&GameSceneController::combo_get_pool1, "ComboGetPool1", 17, 1, 1.5f},
        {&GameSceneController::combo_get_pool2, "ComboGetPool2", 18, 1, 1.5f},
        {&GameSceneController::combo_get_pool3, "ComboGetPool3", 19, 1, 1.5f},
        {&GameSceneController::boom_blood_pool, "BoomBloodPool", 20, 1, 1.5f},
        {&GameSceneController::blood_ground, "BloodGroundPool", 21, 1, 6},
        {&GameSceneController::boom_ion_pool, "BoomIonPool", 22, 3, 3},
    };
    for (const auto& p : pools) {
        // A negative index bypasses the list and takes the path from pgm_sight, so that row does
        // not depend on the length of Eff_Accessory.
        const std::string path = p.index < 0 ? pgm_sight : eff(p.index);
        ObjectPool* pool = ObjectPool::CreatePool(p.name, path, p.count, p.life);
        // A pool that could not be made leaves its handle empty, so users of these fields have to
        // expect null.
        this->*p.field = pool ? pool->game_object : nullptr;
    }
}

// Turns the quest into a running mission: adds the controller for its type, picks the matching
// info panel, loads enemy templates and sets the difficulty, then starts either the opening show
// or play itself.
void GameSceneController::InitMissionController() {
    if (game_main_panel) game_main_panel->HidePanels();
    QuestInfo* quest = CurQuest();
    // No quest is treated as type None. The code after the null check uses quest directly, so it
    // relies on AddKind giving no controller for None.
    const MissionType type = quest ? quest->mission_type : MissionType::None;
    mission_controller = MissionController::AddKind(game_object, type);
    if (!mission_controller) {
        engine::Log::Error("mission scene: quest of mission type ", static_cast<int>(type), " has no mission kind here",
                           MissionController::IsSceneKind(type) ? " (not built yet)" : "", "; back to the shop");
        GoShopScene();
        return;
    }
    // Types that match no case, Tutorial among them, keep a null info panel; the places that show
    // it test for that.
    cur_game_info_panel = nullptr;
    bool npc_bar = false;
    GameMainPanelController* hud_panel = game_main_panel;
    switch (type) {
    case MissionType::Cleaner: cur_game_info_panel = hud_panel ? hud_panel->clean_panel : nullptr; break;
    case MissionType::Time_ALive: cur_game_info_panel = hud_panel ? hud_panel->time_alive_panel : nullptr; break;
    case MissionType::Npc_Resources:
        cur_game_info_panel = hud_panel ? hud_panel->npc_res_panel : nullptr;
        npc_bar = true;
        // The opening show is forced on for this type, and for Boss below, overriding the flag in
        // the quest. The branch after the setup reads the flag, so it has to be changed before
        // then.
        quest->camera_roam_enable = true;
        break;
    case MissionType::Npc_Convoy:
        cur_game_info_panel = hud_panel ? hud_panel->npc_convoy_panel : nullptr;
        npc_bar = true;
        break;
    case MissionType::Boss:
        cur_game_info_panel = hud_panel ? hud_panel->boss_panel : nullptr;
        quest->camera_roam_enable = true;
        break;
    default: break;
    }
    // Called with false as well, so the bar is put away for the types that have no one to protect.
    if (hud_panel) hud_panel->ShowNpcHpBar(npc_bar);
    // The enemy templates the kind can spawn load before play.
    if (enemy_ref_map) enemy_ref_map->ResetEnemyMapInfo(mission_controller->GetMissionEnemyTypeList());
    // Follows the creation of the controller and the choice of type, so the difficulty is set for
    // the mission that is about to run and before its first moment of play.
    ResetMissionDifficulty();
    CheckMissionDayType();
    if (quest->camera_roam_enable) {
        // Must be set before StartCameraRoam. Without a usable show that call goes straight to
        // OnGameCgEnd, which sets Gaming; in the reverse order the state would be put back to CG
        // and CheckMissionFinished would refuse to judge the mission.
        GamePlayingState = PlayingState::CG;
        StartCameraRoam();
    } else {
        // The path without a show repeats the end of OnGameCgEnd: state, info panel, then the
        // label half a second later. A change to one usually belongs in the other.
        GamePlayingState = PlayingState::Gaming;
        if (cur_game_info_panel) cur_game_info_panel->Show();
        Invoke("ShowMissionLabel", 0.5f);
    }
}

void GameSceneController::CheckMissionDayType() {
    if (QuestInfo* quest = CurQuest()) mission_day_type = quest->mission_day_type;
}

// Opening show --------------------------------------------------------------------------------------

void GameSceneController::StartCameraRoam() {
    // Switches to the cut-scene panel before the path is looked up; the fallback below undoes this
    // through OnGameCgEnd.
    OnGameCgStart();
    QuestInfo* quest = CurQuest();
    std::string name = "SceneRoamPath";
    // Boss missions look for "SceneRoamPath_Boss", resource missions for "SceneRoamPath_Res", and
    // other types for the bare name, so one scene can hold several shows.
    if (quest && quest->mission_type == MissionType::Boss) name += "_Boss";
    else if (quest && quest->mission_type == MissionType::Npc_Resources) name += "_Res";
    engine::GameObject* path = engine::GameObject::Find(name);
    engine::Transform* order_object = path ? path->transform->Find("CameraRoamOrder") : nullptr;
    RoamOrder* order = order_object ? order_object->GetComponent<RoamOrder>() : nullptr;
    // Remembered so that StopCameraRoam can end the running show; it becomes null when the scene
    // has none.
    roam_order = order;
    engine::Camera* camera = main_camera ? main_camera->GetComponent<engine::Camera>() : nullptr;
    if (!order || !camera) {
        // A scene without its show would stay in the cut-scene for good: play begins at once.
        engine::Log::Error("opening show: no ", order ? "main camera" : name + "/CameraRoamOrder",
                           "; play begins at once");
        // StopCameraRoam sets the same flag on a skip. No show runs here to lead to it, so it is
        // set by hand before play begins.
        enable_boss_spawn = true;
        OnGameCgEnd();
        return;
    }
    // The camera starts where the first roam starts; the order's end listeners call OnGameCgEnd.
    order->OnShow(camera, true);
}

void GameSceneController::OnGameCgStart() {
    HidePanels();
    if (cg_panel) cg_panel->Show();
}

// Goes from cut-scene to play. Hiding the whole set removes cg_panel, and the state change is what
// lets CheckMissionFinished act again.
void GameSceneController::OnGameCgEnd() {
    HidePanels();
    ShowGameMainPanel();
    GamePlayingState = PlayingState::Gaming;
    if (cur_game_info_panel) cur_game_info_panel->Show();
    Invoke("ShowMissionLabel", 0.5f);
}

void GameSceneController::StopCameraRoam() {
    // Raised before OnEnd, so whatever OnEnd sets off can already see that the show was skipped.
    is_skip_cg = true;
    if (RoamOrder* order = roam_order.Get()) order->OnEnd();
    enable_boss_spawn = true;
    // Play resumes one second after the skip. The call is scheduled even when no order is held, so
    // a skip leads out of the cut-scene in either case.
    Invoke("OnGameCgEnd", 1.0f);
}

std::string GameSceneController::MissionLabelText() const {
    switch (mission_day_type) {
    case MissionDayType::Main: return "IMPORTANT MISSION";
    case MissionDayType::Daily: return "DAILY MISSION";
    // Day types other than Main and Daily show the day number, with two spaces after the word: day
    // level 7 gives "DAY  7".
    default: return "DAY  " + std::to_string(DayLevel());
    }
}

void GameSceneController::ShowMissionLabel() {
    hud.mission_label = MissionLabelText();
    if (game_main_panel) game_main_panel->ShowMissionDayLabel(hud.mission_label);
}

// Course of the mission ---------------------------------------------------------------------------

void GameSceneController::Update() {
    // While paused the time scale is 0, so a mission cannot be won or lost behind the pause panel.
    if (engine::Time::DeltaTime() == 0 || engine::Time::TimeScale() == 0) return;
    const float now = static_cast<float>(engine::Time::ScaledTime());
    // Throttles the check by scaled time: with a rate of 0.5 a check at 10.0 is followed by the
    // next on the first frame at or after 10.5. The time is stored before the check, so the wait
    // starts anew whatever the result.
    if (now - last_check_mission_finished >= check_mission_rate) {
        last_check_mission_finished = now;
        CheckMissionFinished();
    }
}

// Gives the verdict once the mission kind has reported its end through
// mission_controller_finished. The state test keeps it from judging during the opening show, and
// mission_check_finished closes it after a verdict.
void GameSceneController::CheckMissionFinished() {
    if (!mission_controller_finished || mission_check_finished || GamePlayingState != PlayingState::Gaming ||
        !mission_controller)
        return;
    switch (mission_controller->mission_type) {
    case MissionType::Cleaner:
    case MissionType::Boss:
    case MissionType::Tutorial:
        // The end of the mission is not enough for these kinds: living entries in Enemy_Set hold
        // the win back, and a later check tries again until the set is empty.
        if (Enemy_Set.empty()) MissionWin();
        break;
    // Surviving is the whole goal, so enemies still on the field do not delay the win.
    case MissionType::Time_ALive: MissionWin(); break;
    case MissionType::Npc_Resources: {
        auto* kind = dynamic_cast<NPCResourcesMissionController*>(mission_controller);
        // Both outcomes end the mission here. A controller that is not of the expected class gives
        // a null cast and counts as a failure; the convoy case below works the same way.
        if (kind && kind->TargetReached()) MissionWin();
        else MissionFailed();
        break;
    }
    case MissionType::Npc_Convoy: {
        auto* kind = dynamic_cast<NPCConvoyMissionController*>(mission_controller);
        if (kind && kind->ArrivedHome()) MissionWin();
        else MissionFailed();
        break;
    }
    default: break;
    }
}

void GameSceneController::ShowScreenBlood(bool random_rot) {
    // The counter goes up even when the scene has no blood overlay, so hud records the hit either
    // way.
    ++hud.screen_blood;
    if (screen_blood) screen_blood->OnInjured(random_rot);
}

void GameSceneController::ShowBossScreenBlood(bool random_rot) {
    ++hud.boss_screen_blood;
    if (boss_screen_blood1) boss_screen_blood1->OnInjured(random_rot);
}

// Swaps the panels, mutes music and sound and stops scaled time. OnGameResume has to reverse these
// three steps, so a new step here needs its partner there.
void GameSceneController::OnGamePause() {
    HidePanels();
    if (game_pause_panel) {
        game_pause_panel->Show();
        // Opened showing the settings as they are.
        if (auto* pause = dynamic_cast<GamePausePanelController*>(game_pause_panel)) pause->ResetButtonState();
    }
    if (ZAudioManager* audio = ZAudioManager::instance()) {
        audio->musicVolume(0);
        audio->soundVolume(0);
    }
    engine::Time::SetTimeScale(0);
}

void GameSceneController::OnGameResume() {
    HidePanels();
    ShowGameMainPanel();
    if (ZAudioManager* audio = ZAudioManager::instance()) {
        // Volumes and time scale are set to fixed values of 1; nothing from before the pause is
        // stored or read back.
        audio->musicVolume(1);
        audio->soundVolume(1);
    }
    engine::Time::SetTimeScale(1);
}

void GameSceneController::HidePanels() {
    for (UIPanelController* p : panel_set)
        if (p) p->Hide();
}

void GameSceneController::TriggerGuide(const std::string& type) { GuideController::TriggerGuide(type); }

void GameSceneController::ShowGameMainPanel() {
    if (game_main_panel) game_main_panel->Show();
}

// Services --------------------------------------------------------------------------------------------

// The Boss kind registers its summon routines by name; they run on the kind's component.
void GameSceneController::FatCookSummon() {
    // The type test comes first because the routine is started by string on whatever controller is
    // present, and the summon belongs to the Boss kind. A call in another mission leaves a warning
    // and does nothing else.
    if (!mission_controller || mission_controller->mission_type != MissionType::Boss)
        engine::Log::Warning("fatcook summon disenable.");
    else
        mission_controller->StartCoroutine("FatcookSummon");
}

void GameSceneController::HalloweenSummon() {
    if (!mission_controller || mission_controller->mission_type != MissionType::Boss)
        engine::Log::Warning("halloween summon disenable.");
    else
        mission_controller->StartCoroutine("HalloweenSummon");
}

// Null means either no mission yet or a mission that is not of the Boss kind, so callers must test
// the result.
const EnemyData* GameSceneController::GetBossData() const {
    return mission_controller && mission_controller->mission_type == MissionType::Boss ? mission_controller->MissionBossData()
                                                                                       : nullptr;
}

// Spawning an enemy uses up mission life by its exp in Cleaner missions; the call has no effect in
// the other kinds, so spawners can make it without knowing the type.
void GameSceneController::OnEnemySpawn(float exp) {
    if (mission_controller && mission_controller->mission_type == MissionType::Cleaner)
        mission_controller->SpendMissionLife(exp);
}

void GameSceneController::OnStartConvoyed() {
    // Enemies of a convoy come from this call and not from the mission's setup here; outside a
    // convoy it is ignored. OnStartTakeRes does the same for resource missions.
    if (!mission_controller || mission_controller->mission_type != MissionType::Npc_Convoy) return;
    mission_controller->StartSpawnEnemy();
    engine::Log::Info("On start npc convoy! Monster come out!");
}

void GameSceneController::OnStartTakeRes() {
    if (mission_controller && mission_controller->mission_type == MissionType::Npc_Resources)
        mission_controller->StartSpawnEnemy();
}

void GameSceneController::LootCash(int cash) {
    // The mission's own tally takes the raw amount, even without a profile or when the clamp below
    // cuts the total, so the two can differ.
    mission_total_cash += cash;
    GameData* profile = GameData::Instance();
    if (!profile) return;
    // Summed wide so a large loot cannot wrap before the clamp.
    int64_t total = static_cast<int64_t>(profile->total_cash.GetIntVal()) + cash;
    // The total stays between 0 and kMaxCash: 100 held with a loot of -250 sums to -150 and is
    // stored as 0. The upper clamp also keeps the cast back to int in range.
    if (total < 0) total = 0;
    if (total > kMaxCash) total = kMaxCash;
    profile->total_cash = GameDataInt(static_cast<int>(total));
}

// The first death of a type creates its entry at zero before the count is added, so no set-up per
// type is needed.
void GameSceneController::UpdateEnemyDeathInfo(EnemyType type, int count) { enemy_death_info_set[type] += count; }

void GameSceneController::StartCgLimit(float seconds) {
    is_play_cg = true;
    Invoke("StopCgLimit", seconds);
}

engine::GameObject* GameSceneController::CreateAudioOncePlayer(const std::string& event_name, float life,
                                                               const engine::Vector3& position) {
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::CreateAudioOncePlayer(event_name, life, position);
}

void GameSceneController::OnAddBulletButton() {
    if (!player_controller) return;
    WeaponController* weapon = player_controller->CurPrimaryWeapon();
    // The labels are refreshed when BuyBulletBattle reports success; a refused purchase changes
    // nothing on screen.
    if (weapon && weapon->weapon_data && weapon->weapon_data->BuyBulletBattle()) player_controller->UpdateWeaponUIShow();
}

void GameSceneController::SetSightBeadMaxStretch(float stretch) {
    if (SightBead) SightBead->stretch_range = stretch;
}

// Auto-aim --------------------------------------------------------------------------------------------

bool GameSceneController::ProjectToUI(const engine::Vector3& world, engine::Vector2& ui) const {
    const engine::Camera* cam = main_camera ? main_camera->GetComponent<engine::Camera>() : nullptr;
    if (!cam) return false;
    const engine::Vector3 screen = cam->WorldToScreenPoint(world);
    // A negative depth means the point lies behind the camera, where its x and y would still look
    // like a valid spot on the screen.
    if (screen.z < 0) return false;
    // Without a UI camera the plain screen position is used as it is.
    const engine::Vector3 p = zui_camera ? zui_camera->ScreenToUIPoint(screen) : screen;
    ui = {p.x, p.y};
    return true;
}

bool GameSceneController::IsLockable(const engine::Vector3& point, engine::Vector2& ui) const {
    if (!ProjectToUI(point, ui)) return false;
    if (Auto_Lock_Rect && !Auto_Lock_Rect->PtInControl(ui)) return false;
    // Runs last, after the projection and the rectangle have ruled out points off the sight.
    // main_camera needs no test because ProjectToUI has already failed without it.
    return !CheckBlockBetween(point, main_camera->transform->Position());
}

void GameSceneController::ResetAutoLock() {
    auto_lock_target = {};
    // A zero timer means that a full interval must pass before DoAutoLock searches again.
    cur_auto_lock_time = 0;
}

// Works in three stages: follow the held target on each call, check or replace it once per
// interval, then place the sight bead. The search tests many points for obstacles, so it runs at
// the slower rate while the bead still moves smoothly.
void GameSceneController::DoAutoLock(float deltaTime, WeaponController* weapon) {
    // Counts before the weapon is examined, so the time spent with a weapon without auto-lock adds
    // up too, and the first call after a change to one with it may search at once.
    cur_auto_lock_time += deltaTime;
    if (SightBead && weapon) {
        const bool shown = weapon->GetWeaponType() != WeaponType::PGM;
        // SetActive is called on a change, not on each frame.
        if (SightBead->game_object->ActiveSelf() != shown) SightBead->game_object->SetActive(shown);
    }
    const auto unlock = [this] {
        if (!SightBead) return;
        // The local origin is the resting place of the bead, the point it returns to when nothing
        // is locked.
        SightBead->transform->SetLocalPosition(engine::Vector3(0));
        SightBead->SetUnLockColor();
    };
    const bool auto_lock = weapon && weapon->weapon_data && weapon->weapon_data->config &&
                           weapon->weapon_data->config->is_auto_lock;
    if (!auto_lock) {
        unlock();
        return;
    }

    // Keep the held target up to date between searches.
    if (auto_lock_target.type != NearestTargetType::None) {
        // The target is held through a handle: if the actor was destroyed, Get gives null and the
        // target is dropped below.
        ObjectController* actor = auto_lock_target.target_obj.Get();
        const EnemyActor* enemy = EnemyActor::Of(actor);
        const auto* box = actor && auto_lock_target.type == NearestTargetType::Box
                              ? actor->game_object->GetComponent<WoodBoxController>()
                              : nullptr;
        // A broken box stays a frame until its drop; it is as gone as a destroyed one.
        if (!actor || !actor->game_object->ActiveInHierarchy() || (enemy && enemy->IsDead()) ||
            (box && box->Broken())) {
            auto_lock_target = {};
        } else if (auto_lock_target.transform) {
            engine::Vector2 ui;
            // When the point cannot be projected the last screen position stays; whether the
            // target is still valid is decided by the interval check below.
            if (ProjectToUI(auto_lock_target.LockPosition(), ui)) auto_lock_target.screenPos = ui;
        }
    }

    // With an interval of 0.25 and steps of 0.125, each second call gets in here. The excess over
    // the interval is discarded.
    if (cur_auto_lock_time >= auto_lock_time_interval && main_camera) {
        cur_auto_lock_time = 0;
        bool keep = false;
        if (auto_lock_target.type != NearestTargetType::None) {
            engine::Vector2 ui;
            // A held target stays as long as it can be locked, even if another is now nearer,
            // which keeps the bead from jumping between enemies. If it fails the test, a new one
            // is sought in the same pass.
            keep = IsLockable(auto_lock_target.LockPosition(), ui);
            if (!keep) auto_lock_target = {};
        }
        if (!keep) {
            const engine::Vector3 eye = main_camera->transform->Position();
            // Starting value for the nearest distance; it also acts as the outer limit, since a
            // candidate at 99999 or beyond is refused.
            float best = 99999;
            const auto consider = [&](ObjectController* actor, NearestTargetType type) {
                const engine::Vector3 at = actor->centroid();
                const float dist = glm::length(at - eye);
                engine::Vector2 ui;
                // The distance is compared first, so farther candidates skip the costlier
                // projection and obstacle test. Equal distances keep the earlier candidate.
                if (dist >= best || !IsLockable(at, ui)) return;
                best = dist;
                auto_lock_target.type = type;
                auto_lock_target.transform = actor->transform;
                auto_lock_target.screenPos = ui;
                auto_lock_target.target_obj = actor;
            };
            for (const auto& [id, actor] : Enemy_Set) {
                if (!actor || actor->IsDead()) continue;
                consider(actor, NearestTargetType::Enemy);
            }
            // Boxes compete with enemies for the same best distance: an enemy at 12 loses to a box
            // at 8. Enemies were looked at first, so a tie goes to the enemy.
            for (const auto& handle : wood_box_list) {
                engine::GameObject* obj = handle.Get();
                auto* box = obj ? obj->GetComponent<WoodBoxController>() : nullptr;
                if (!box || box->Broken()) continue;
                consider(box, NearestTargetType::Box);
            }
        }
    }

    // Tested once more because either stage above may have dropped the target; the bead then goes
    // back to rest in the same call.
    if (auto_lock_target.type != NearestTargetType::None && SightBead) {
        SightBead->transform->SetLocalPosition({auto_lock_target.screenPos.x, auto_lock_target.screenPos.y, 0});
        SightBead->SetLockColor();
    } else {
        unlock();
    }
}

// Player and camera -----------------------------------------------------------------------------------

bool GameSceneController::EnableControll() const { return player_controller && player_controller->EnableControll(); }

// The list of spawns may be empty, and choosing a place is left to the factory. A set
// player_template takes the place of the profile's avatar, so a scene can bring its own model.
PlayerController* GameSceneController::SpawnPlayer() {
    GameData* profile = GameData::Instance();
    std::vector<engine::Transform*> spawns;
    if (engine::GameObject* spawn = engine::GameObject::Find("Scene_Config/PlayerSpawn"))
        for (int i = 0; i < spawn->transform->ChildCount(); ++i) spawns.push_back(spawn->transform->GetChild(i));
    if (!player_template.empty()) return AvatarFactory::CreateFromModel(player_template, spawns);
    PlayerController* player = AvatarFactory::CreateAvatar(profile ? profile->cur_avatar : AvatarType::None, spawns);
    // The mission cannot start without its player; the scene stays up and says why.
    if (!player) engine::Log::Error("GameSceneController: the mission cannot start: no avatar was created");
    return player;
}

engine::Task GameSceneController::PlayerRoomStartUp() {
    // A room given the effect templates shows its shots' effects as a mission does.
    if (!Eff_Accessory.empty()) CreateEffectPools();
    while (!input_controller) co_await engine::NextFrame();
    PlayerController* player = SpawnPlayer();
    // Unlike StartUp, this path ends quietly without a player instead of waiting for one.
    if (!player) co_return;
    while (!player_controller) co_await engine::NextFrame();
    input_controller->SetMotor(player->character_motor);
    if (main_camera) main_camera->player = player->game_object;
    // The skill is set up three frames after the motor and camera are linked, so it must not be
    // relied on in the first frames of the room.
    co_await engine::WaitFrames(3);
    player->InitSkill();
}

void GameSceneController::CameraZoomOut(float deltaTime) {
    if (main_camera) main_camera->ZoomOut(deltaTime);
}

float GameSceneController::CameraPitch() const { return main_camera ? main_camera->AngleV() : 0; }

// Gives the screen position of the bead, wherever auto-lock has moved it. With no bead or UI
// camera it falls back to the middle of the screen: 1920 by 1080 gives 960, 540.
engine::Vector3 GameSceneController::GetSightScreenPos() const {
    const engine::Camera* cam = zui_camera ? zui_camera->GetComponent<engine::Camera>() : nullptr;
    if (!SightBead || !cam)
        return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.5f, 0};
    return cam->WorldToScreenPoint(SightBead->transform->Position());
}

// HUD feeds ---------------------------------------------------------------------------------------------

void GameSceneController::SetHpBar(float fraction) {
    // The value is stored in hud before the panel is tried, so it can be read back when no panel
    // exists. The setters below follow the same pattern, and a new one should too.
    hud.hp = fraction;
    if (game_main_panel) game_main_panel->SetHpBar(fraction);
}

void GameSceneController::SetExpBar(float fraction) {
    hud.exp = fraction;
    if (game_main_panel) game_main_panel->SetExpBar(fraction);
}

void GameSceneController::SetComboBar(float fraction) {
    hud.combo = fraction;
    if (game_main_panel) game_main_panel->SetComboBar(fraction);
}

void GameSceneController::SetComboLabel(const std::string& tier) {
    hud.combo_label = tier;
    if (game_main_panel) game_main_panel->SetComboLabel(tier);
}

void GameSceneController::SetComboBarStar(int stars) {
    hud.combo_stars = stars;
    if (game_main_panel) game_main_panel->SetComboBarStar(stars);
}

void GameSceneController::UpdateBulletLabel(const std::string& text) {
    hud.bullets = text;
    if (game_main_panel) game_main_panel->UpdateBulletLabel(text);
}

void GameSceneController::UpdateAddBulletButton(bool enabled) {
    hud.add_bullet_button = enabled;
    if (game_main_panel) game_main_panel->ShowAddBulletButton(enabled);
}

void GameSceneController::UpdateAddBulletLabel(bool shown) {
    hud.add_bullet_label = shown;
    if (game_main_panel) game_main_panel->ShowAddBulletLabel(shown);
}

void GameSceneController::UpdateWeaponFrame(const std::string& frame, bool status) {
    hud.weapon_frame = frame;
    // The frame name is kept in hud, while status goes to the panel and is not stored.
    if (game_main_panel) game_main_panel->UpdateWeaponFrame(frame, status);
}

void GameSceneController::HideGameTipLabel() {
    if (game_main_panel) game_main_panel->HideGameTipLabel();
}

// A filled skill_button_list has priority over the panel. An index outside it gives null and does
// not fall through to the panel's buttons: with two entries, index 2 is null even if the panel has
// a third.
SkillUIController* GameSceneController::SkillButton(int index) const {
    if (!skill_button_list.empty())
        return index >= 0 && static_cast<size_t>(index) < skill_button_list.size()
            ? skill_button_list[static_cast<size_t>(index)]
            : nullptr;
    return game_main_panel ? game_main_panel->SkillButton(index) : nullptr;
}

void GameSceneController::HideSkillButton(int index) {
    // An unknown index yields no button and the call does nothing.
    if (SkillUIController* button = SkillButton(index)) button->game_object->SetActive(false);
}
