// How a single-player mission ends: the win with its rewards and unlocks, the loss with the paid
// revival offer, the common end with the result panel, statistics and save, and the ways out.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "audio/EffectScripts.h"
#include "audio/ZAudioController.h"
#include "audio/ZAudioManager.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "player/EnemyActor.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameCgPanelController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "scene/hud/GameRewardPanelController.h"
#include "scene/hud/GameUnlockPanelController.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/missions/MissionController.h"
#include "ui/UIPanelController.h"

namespace {

// With no default case, a compiler that warns on incomplete switches points out a newly added
// state. The "?" after the switch covers a value cast from outside the enum.
const char* PlayingStateName(GameSceneController::PlayingState s) {
    switch (s) {
    case GameSceneController::PlayingState::CG: return "CG";
    case GameSceneController::PlayingState::Gaming: return "Gaming";
    case GameSceneController::PlayingState::Lose: return "Lose";
    case GameSceneController::PlayingState::Win: return "Win";
    }
    return "?";
}

// These strings are more than log text: MissionReward appends "_01_icon" to build the reward row's
// icon frame, so Cowboy gives "Cowboy_01_icon". Changing a name here changes which frame is asked
// for.
const char* AvatarTypeName(AvatarType t) {
    switch (t) {
    case AvatarType::Human: return "Human";
    case AvatarType::Doctor: return "Doctor";
    case AvatarType::Swat: return "Swat";
    case AvatarType::Mike: return "Mike";
    case AvatarType::Cowboy: return "Cowboy";
    case AvatarType::Armer: return "Armer";
    default: return "None";
    }
}

// Shared way out for the shop, retry and quit paths. The final target goes into the profile and
// only the loading scene is loaded here, so the target has to be stored before LoadScene runs.
// Profile, driver and world are each optional; a missing one skips just its own step.
void LoadThroughLoading(const std::string& target) {
    if (GameData* profile = GameData::Instance()) profile->loading_to_scene = target;
    if (GameSceneController* scene = GameSceneController::Instance()) scene->requested_scene = SceneName::LOADING;
    engine::World* world = engine::World::Current();
    // Without a loading screen the mission stays on its last panel and the request stays
    // readable; the world has already logged the missing scene, once is enough.
    if (world && !world->LoadScene(SceneName::LOADING))
        engine::Log::Info("mission: staying on the result panel; ", target, " is reached through the loading screen");
}

} // namespace

// Latches the flag that IsMissionFinished returns and does nothing else: it neither declares a win
// nor schedules the end. Repeated reports are dropped, so the log line appears once.
void GameSceneController::MissionControllerFinished() {
    if (mission_controller_finished) return;
    engine::Log::Info("Mission Controller Finished.");
    mission_controller_finished = true;
}

// Win -----------------------------------------------------------------------------------------------

void GameSceneController::MissionWin() {
    // This guard is what keeps the reward from being paid twice. The flag goes up before
    // MissionReward, so a death reported from here on is ignored, and a SetLoseState already
    // pending returns without effect.
    if (mission_won) return;
    mission_won = true;
    mission_check_finished = true;
    MissionReward();
    // Both delays count from now: the state becomes Win after 1 s and the end follows at 4 s.
    // MissionFinished picks the reward panel by that state, so its delay must stay the longer one.
    // The names are strings, which the compiler doesn't check against the methods.
    Invoke("SetWinState", 1);
    Invoke("MissionFinished", 4);
}

void GameSceneController::SetWinState() {
    GamePlayingState = PlayingState::Win;
    CleanSceneEnemy();
}

void GameSceneController::CleanSceneEnemy() {
    // Dying enemies leave the registry, so walk a copy.
    std::vector<EnemyActor*> enemies;
    for (const auto& [id, enemy] : Enemy_Set)
        if (enemy) enemies.push_back(enemy);
    // Only actors that are EnemyController objects are killed; others in the registry are left
    // alone. Each gets its own centroid as the hit point and a straight-down direction.
    for (EnemyActor* enemy : enemies)
        if (auto* e = dynamic_cast<EnemyController*>(enemy))
            e->OnMissionOverDead(player_controller, e->centroid(), engine::Vector3(0, -1, 0));
}

// Pays the currencies, applies the day's unlocks, fills the reward panel, then advances the day
// and saves. It runs at the moment of winning, before the state turns to Win, so nothing in here
// may depend on GamePlayingState. Without a profile it stops before touching any reward field,
// while MissionWin still schedules the end.
void GameSceneController::MissionReward() {
    GameData* profile = GameData::Instance();
    if (!profile) {
        engine::Log::Error("mission reward: no profile");
        return;
    }
    const MissionType type = mission_controller ? mission_controller->mission_type : MissionType::None;
    const QuestInfo* quest = CurQuest();
    // The quest's own day type wins; the driver's field is used only when there is no quest.
    const MissionDayType day_type = quest ? quest->mission_day_type : mission_day_type;
    reward_list.clear();

    const int cash = profile->GetMissionRewardCash(type, day_type, 0);
    if (cash > 0) {
        // The sum is made in 64 bits so it can't overflow before the cap is applied. With 99999990
        // held and 50 earned, the sum 100000040 is stored as 99999999, while the reward row still
        // shows 50.
        const int64_t total = static_cast<int64_t>(profile->total_cash.GetIntVal()) + cash;
        profile->total_cash = GameDataInt(static_cast<int>(std::min<int64_t>(total, kMaxCash)));
        reward_list.emplace_back(GameRewardType::CASH, frame_cash, cash);
        engine::Log::Info("Mission reward cash:", cash);
    }
    const int crystal = profile->GetMissionRewardCrystal(type, day_type);
    if (crystal > 0) {
        profile->total_crystal = profile->total_crystal + crystal;
        reward_list.emplace_back(GameRewardType::CRYSTAL, frame_crystal, crystal);
        engine::Log::Info("Mission reward crystal:", crystal);
    }
    const int voucher = profile->GetMissionRewardVoucher(type, day_type, 0);
    if (voucher > 0) {
        profile->total_voucher = profile->total_voucher + voucher;
        reward_list.emplace_back(GameRewardType::VOUCHER, frame_voucher, voucher);
        engine::Log::Info("Mission reward voucher:", voucher);
    }

    // The unlock belongs to the day just played, so it is looked up before the day advances.
    const GameConfig* cfg = GameConfig::Instance();
    // Only main-line days carry unlocks. Find gives a pointer to the stored quest pointer, or none
    // for a day without an entry, hence the two checks below.
    const auto* entry = day_type == MissionDayType::Main && cfg ? cfg->Main_Quest_Order.Find(profile->day_level) : nullptr;
    if (entry && *entry) {
        const QuestInfo& main = **entry;
        if (!main.reward_weapon.empty()) {
            engine::Log::Info("unlock weapon:", main.reward_weapon);
            auto* weapon = profile->WeaponData_Set.Find(main.reward_weapon);
            // The unlock flag, the name and the UnlockList entry all depend on Unlock() returning
            // true. A weapon gets no row in reward_list; it is presented by its own panel from
            // OnRewardOkButton.
            if (weapon && *weapon && (*weapon)->Unlock()) {
                engine::Log::Info("weapon:", main.reward_weapon, " is unlocked, it enable combie.");
                unlock_new_weapon = true;
                unlock_new_weapon_name = main.reward_weapon;
                profile->UnlockList.push_back({UnlockInGame::UnlockType::Weapon, main.reward_weapon});
            }
        }
        // Independent of the weapon: one day may grant both. Unlike a weapon, the avatar also adds
        // a row to the reward panel, with an amount of 1.
        if (main.avatar != AvatarType::None) {
            auto* avatar = profile->AvatarData_Set.Find(main.avatar);
            if (avatar && *avatar && (*avatar)->Unlock()) {
                engine::Log::Info(AvatarTypeName(main.avatar), " unlocked.");
                unlock_new_avatar = true;
                unlock_new_avatar_name = (*avatar)->avatar_name;
                reward_list.emplace_back(GameRewardType::AVATAR, std::string(AvatarTypeName(main.avatar)) + "_01_icon", 1);
                profile->UnlockList.push_back({UnlockInGame::UnlockType::Avatar, (*avatar)->avatar_name});
            }
        }
    }
    // A won tutorial clears the flag, and the save at the end of this method keeps it cleared.
    if (day_type == MissionDayType::Tutorial) profile->is_enter_tutorial = false;
    // Adds to whatever the mission total already holds; MissionStatistics sends the result as
    // "Income". The max keeps a negative reward from lowering it.
    mission_total_cash += std::max(cash, 0);
    // The panel is filled now but shown only by MissionFinished, so the rows must be complete at
    // this point.
    if (auto* panel = dynamic_cast<GameRewardPanelController*>(game_reward_panel)) panel->ResetGameReward(reward_list);

    // Paid means kept: the day advances and the profile is saved with the reward, so quitting
    // before the result panel can neither lose the reward nor replay the day for another.
    mission_day_level = profile->day_level;
    // Main and side days move the calendar on; other day types leave it. A win on day 7 looks up
    // unlocks with 7, stores 7 in mission_day_level and saves 8, and the statistics later report
    // 7.
    if (day_type == MissionDayType::Main || day_type == MissionDayType::Side) profile->day_level += 1;
    profile->SaveData();
}

void GameSceneController::OnRewardOkButton() {
    // The weapon takes precedence when both flags are set. Either unlock panel goes on to the shop
    // by its own timer, so GoShopScene is called directly only when there is nothing to present.
    if (unlock_new_weapon) ShowUnlockWeaponPanel();
    else if (unlock_new_avatar) ShowUnlockAvatarPanel();
    else GoShopScene();
}

namespace {

// Makes the shown model of a "Prefabs/UIWeapon/" or "Prefabs/UIAvatar/" reference.
void ShowUnlockModel(UIPanelController* panel, const std::string& path, bool rotate) {
    // Checked before anything is instantiated, so a panel of another class leaves no stray models
    // in the world.
    auto* unlock = dynamic_cast<GameUnlockPanelController*>(panel);
    engine::World* world = engine::World::Current();
    if (!unlock || !world) return;
    // The prefab at this path is only a holder: its SingleTemplateReference names the real model
    // and an optional effect. It is instantiated to read those names and destroyed on both the
    // success and the error path.
    engine::GameObject* ref_obj = world->Instantiate(path);
    auto* ref = ref_obj ? ref_obj->GetComponent<SingleTemplateReference>() : nullptr;
    if (!ref) {
        engine::Log::Error("unlock panel: no model reference in ", path);
        if (ref_obj) world->Destroy(ref_obj);
        return;
    }
    // Either result may be null, for an empty name or a failed instantiation, and is handed to the
    // panel as it is. Only the first accessory is used as the effect.
    engine::GameObject* model = ref->Instance.empty() ? nullptr : world->Instantiate(ref->Instance);
    engine::GameObject* effect = ref->Accessory.empty() ? nullptr : world->Instantiate(ref->Accessory[0]);
    if (model && rotate) model->AddComponent<ItemRotateScript>()->enableUpandDown = false;
    // The holder may go only after both names have been read, because ref is a component of it.
    world->Destroy(ref_obj);
    unlock->EnableCameraTexture(model, effect);
}

} // namespace

void GameSceneController::ShowUnlockWeaponPanel() {
    engine::Log::Info("ShowUnlockWeaponPanel weapon:", unlock_new_weapon_name);
    // HidePanels comes before Show, since it would hide the unlock panel too if that is in
    // panel_set. The same order holds in the other methods that switch panels.
    HidePanels();
    if (unlock_panel) unlock_panel->Show();
    ShowUnlockModel(unlock_panel, "Prefabs/UIWeapon/" + unlock_new_weapon_name, true);
    Invoke("GoShopScene", 5);
}

// Same course as the weapon panel, except that the model is not given the rotation script.
void GameSceneController::ShowUnlockAvatarPanel() {
    engine::Log::Info("ShowUnlockAvatarPanel avatar:", unlock_new_avatar_name);
    HidePanels();
    if (unlock_panel) unlock_panel->Show();
    ShowUnlockModel(unlock_panel, "Prefabs/UIAvatar/" + unlock_new_avatar_name, false);
    Invoke("GoShopScene", 5);
}

// Loss and revival ----------------------------------------------------------------------------------

void GameSceneController::OnKeyManDead(ObjectController* actor) {
    // Counted before the early returns, so this HUD figure includes deaths that are ignored;
    // player_death_count includes only those that can lose the mission.
    ++hud.key_man_dead;
    // The room for trying the player has no mission to lose.
    if (!run_mission) return;
    // A decided win stays a win.
    if (mission_won) {
        engine::Log::Info("key actor died after the win; ignored");
        return;
    }
    ++player_death_count;
    // Remembered so that KeyManRebirth can tell the actor to revive from those it merely heals.
    // The camera is moved to the same actor, and a revival moves it back to the player.
    cur_rebirth_man = actor;
    if (main_camera && actor) main_camera->player = actor->game_object;
    if (mission_controller) mission_controller->SetMissionPaused(true);
    MissionFailed();
}

// Freezes the logic and stops the outcome check at once, but the state turns to Lose only a second
// later. KeyManRebirth refuses to act until then.
void GameSceneController::MissionFailed() {
    if (mission_won) return;
    is_logic_paused = true;
    mission_check_finished = true;
    Invoke("SetLoseState", 1);
}

void GameSceneController::SetLoseState() {
    // Asked again because a win may have been decided during the one-second delay.
    if (mission_won) return;
    GamePlayingState = PlayingState::Lose;
    // The price doubles with every counted death in the mission: 2 crystals for the first, 4 for
    // the second, 8 for the third. The cap at 30 keeps the shift within a signed 32-bit int. A
    // loss without a counted death gives 1.
    cur_rebirth_cost = 1 << std::min(player_death_count, 30);
    const QuestInfo* quest = CurQuest();
    const bool tutorial = quest && quest->mission_type == MissionType::Tutorial;
    const GameData* profile = GameData::Instance();
    GameRebirthPanelController* offer = game_main_panel ? game_main_panel->rebirth_panel : nullptr;
    const bool can_pay = !tutorial && profile && profile->total_crystal.GetIntVal() >= cur_rebirth_cost;
    // With an offer on screen no end is scheduled: the mission waits for KeyManRebirth or
    // OnCancelRebirth. In every other case, the tutorial included, the end comes by itself after 4
    // s.
    if (can_pay && offer) {
        offer->Show();
    } else {
        if (can_pay) engine::Log::Error("mission: the HUD has no revival panel; the mission ends");
        Invoke("MissionFinished", 4);
    }
}

void GameSceneController::KeyManRebirth() {
    GameData* profile = GameData::Instance();
    GameRebirthPanelController* offer = game_main_panel ? game_main_panel->rebirth_panel : nullptr;
    // Also stops a second confirmation from charging again, because a successful revival sets the
    // state back to Gaming.
    if (mission_won || GamePlayingState != PlayingState::Lose) return;
    // The crystals can change while the offer is up; one that can no longer be paid is declined.
    if (!profile || profile->total_crystal.GetIntVal() < cur_rebirth_cost) {
        engine::Log::Info("revival: ", cur_rebirth_cost, " crystals can no longer be paid; declined");
        // The offer is closed first; OnCancelRebirth then ends the mission at once, with the state
        // still Lose, so the failed panel appears.
        if (offer) offer->ObRebirthOver();
        OnCancelRebirth();
        return;
    }
    // Paid and saved before anyone is revived, so the charge is already on record when play
    // resumes.
    profile->total_crystal = profile->total_crystal - cur_rebirth_cost;
    profile->SaveData();

    // Copied first: a revived character's own work may touch the registry.
    std::vector<NPCController*> npcs;
    for (auto& [id, npc] : NPC_Set) npcs.push_back(npc);
    for (NPCController* npc : npcs) {
        if (!npc) continue;
        // The fallen actor is reborn; every other NPC is healed by its full capacity. The player
        // is treated the same way below, so a revival for a dead NPC heals the player too.
        if (npc == cur_rebirth_man) npc->Rebirth();
        else npc->Recover(npc->npc_data.hp_capacity);
    }
    PlayerController* player = player_controller;
    if (player) {
        if (cur_rebirth_man == player) player->Rebirth();
        else if (player->avatar_data) player->Recover(player->avatar_data->hp_capacity);
    }
    // Undoes what OnKeyManDead, MissionFailed and SetLoseState set: state, logic pause, outcome
    // check, mission pause and camera target. A new field changed on the loss path needs its reset
    // here as well.
    GamePlayingState = PlayingState::Gaming;
    is_logic_paused = false;
    mission_check_finished = false;
    if (offer) offer->ObRebirthOver();
    if (mission_controller) mission_controller->SetMissionPaused(false);
    if (main_camera && player) main_camera->player = player->game_object;
    HidePanels();
    ShowGameMainPanel();
    profile->UploadStatistics("zCrystal_Revive", nlohmann::json{{"zCrystalNum", cur_rebirth_cost}});
}

void GameSceneController::OnCancelRebirth() { MissionFinished(); }

// The common end ------------------------------------------------------------------------------------

void GameSceneController::MissionFinished() {
    // The end can be reached by timer or by a declined revival; the latch lets only the first
    // through, so panels, statistics and save happen once.
    if (mission_finished_done) return;
    mission_finished_done = true;
    engine::Log::Info("Mission Finished:", PlayingStateName(GamePlayingState));
    HidePanels();
    ZAudioController* audio = main_camera ? main_camera->GetComponent<ZAudioController>() : nullptr;
    // The mission's track must be stopped before music_name is overwritten with the result track
    // below.
    if (audio && !music_name.empty()) audio->StopAudio(music_name);
    const QuestInfo* quest = CurQuest();
    const bool tutorial = quest && quest->mission_type == MissionType::Tutorial;
    // Any state other than Win counts as a loss. A win sets no timer here and leaves through
    // OnRewardOkButton; a loss goes to the shop after 5 s, except in the tutorial, where the
    // failed panel stays up.
    if (GamePlayingState == PlayingState::Win) {
        if (game_reward_panel) game_reward_panel->Show();
        music_name = "MusicWin";
    } else {
        if (game_failed_panel) game_failed_panel->Show();
        music_name = "MusicLose";
        if (!tutorial) Invoke("GoShopScene", 5);
    }
    if (audio) audio->PlayAudio(music_name);
    MissionStatistics();
    // A win was saved with its reward; a loss keeps the cash looted on the way.
    if (GameData* profile = GameData::Instance()) profile->SaveData();
}

void GameSceneController::MissionStatistics() {
    GameData* profile = GameData::Instance();
    const QuestInfo* quest = CurQuest();
    if (!profile || !quest) return;
    const bool win = GamePlayingState == PlayingState::Win;
    // After a win the profile already holds the next day, so the level kept by MissionReward is
    // used; after a loss the profile's day is still the one played.
    const int level = mission_won ? mission_day_level : profile->day_level;
    const char* day_event = quest->mission_day_type == MissionDayType::Main    ? "Main_Day"
                            : quest->mission_day_type == MissionDayType::Side  ? "Side_Day"
                            : quest->mission_day_type == MissionDayType::Daily ? "Daily_Day"
                                                                               : nullptr;
    // Other day types, such as the tutorial, send no day event; the kind event below is decided
    // separately.
    if (day_event)
        profile->UploadStatistics(day_event,
                                  nlohmann::json{{"Level", level}, {"Result", win ? 1 : 0}, {"Income", mission_total_cash}});
    const char* kind_event = nullptr;
    switch (quest->mission_type) {
    case MissionType::Cleaner: kind_event = "Mission_Clear"; break;
    case MissionType::Time_ALive: kind_event = "Mission_ALive"; break;
    case MissionType::Npc_Resources: kind_event = "Mission_Resource"; break;
    case MissionType::Npc_Convoy: kind_event = "Mission_Rescue"; break;
    case MissionType::Boss: kind_event = "Mission_Boss"; break;
    default: break;
    }
    if (kind_event) {
        // Whole seconds, cut rather than rounded: 83.9 is sent as 83. Without a mission controller
        // the time is 0.
        const int seconds = mission_controller ? static_cast<int>(mission_controller->mission_total_time) : 0;
        profile->UploadStatistics(kind_event, nlohmann::json{{"Time", seconds}});
    }
}

// Ways out --------------------------------------------------------------------------------------------

void GameSceneController::GoShopScene() {
    // No advert facade runs on the desktop, so there is no pending interstitial to cancel.
    LoadThroughLoading(SceneName::MAIN_SHOP);
}

// Reloads the active scene by naming it as the loading screen's target. Without a world nothing
// can be loaded, and the shop is merely recorded as the target.
void GameSceneController::RetryMission() {
    engine::World* world = engine::World::Current();
    LoadThroughLoading(world ? world->ActiveSceneName() : std::string(SceneName::MAIN_SHOP));
}

void GameSceneController::OnGameQuit() {
    // Time scale and volumes are set through the engine and the audio manager, not through this
    // scene, so they are put back to normal before leaving.
    engine::Time::SetTimeScale(1);
    if (ZAudioManager* audio = ZAudioManager::instance()) {
        audio->musicVolume(1);
        audio->soundVolume(1);
    }
    LoadThroughLoading(SceneName::MAIN_SHOP);
}

// Boss death --------------------------------------------------------------------------------------------

void GameSceneController::OnBossMissionOver() {
    is_boss_dead = true;
    if (auto* panel = game_main_panel ? dynamic_cast<MissionBossPanelController*>(game_main_panel->boss_panel) : nullptr)
        panel->SetContent("1 / 1");
    CleanSceneEnemy();
    HidePanels();
    if (cg_panel) cg_panel->Show();
    // The death show cannot be skipped.
    if (auto* cg = dynamic_cast<GameCgPanelController*>(cg_panel)) cg->HideSkipButton();
}

void GameSceneController::OnBossDeadOver() {
    // This calls the mission controller's MissionFinished, not the driver's method of the same
    // name. Any other kind of mission, or none, only logs a warning.
    if (mission_controller && mission_controller->mission_type == MissionType::Boss)
        mission_controller->MissionFinished();
    else
        engine::Log::Warning("OnBossDeadOver Error.");
}
