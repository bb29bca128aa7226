/*
 * Runs the boss fight as one coroutine. MissionStart gathers the spawn points, fills the panel,
 * waits until the scene lets the boss in and spawns it at a random boss point. It then hands over
 * to the shared wave loop, with BossDown as the stop test, and reports the mission finished when
 * that returns. A start that cannot produce a boss leaves through GiveUp instead. The boss handle
 * ties the parts together: the stop test, the data getters and the summons all read it.
 */
#include "scene/missions/BossMissionController.h"

#include "data/GameConfig.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"

ENGINE_DEFINE_COMPONENT(BossMissionController) {
    b.Field("check_rate", &BossMissionController::check_rate);
    b.Method("MissionStart", &BossMissionController::MissionStart);
    b.Method("FatcookSummon", &BossMissionController::FatcookSummon);
    b.Method("HalloweenSummon", &BossMissionController::HalloweenSummon);
}

void BossMissionController::Register() {
    RegisterKind(MissionType::Boss, [](engine::GameObject* owner) -> MissionController* {
        return owner->AddComponent<BossMissionController>();
    });
}

namespace {

// Null when the config is not there, has no entry for the type, or holds an empty entry.
const EnemyConfig* BossRow(EnemyType type) {
    const GameConfig* cfg = GameConfig::Instance();
    const ConfigRow<EnemyConfig>* row = cfg ? cfg->EnemyConfig_Set.Find(type) : nullptr;
    return row && *row ? row->get() : nullptr;
}

EnemyType QuestBossType() {
    GameSceneController* scene = GameSceneController::Instance();
    const QuestInfo* quest = scene ? scene->CurQuest() : nullptr;
    return quest ? quest->boss_type : EnemyType::E_NONE;
}

} // namespace

std::vector<EnemyType> BossMissionController::GetMissionEnemyTypeList() {
    std::vector<EnemyType> types = TodaysEnemyTypes(&GameConfig::EnemyWaveInfo_Boss_Set);
    // The boss type goes last and is not compared with the wave types, so it can appear twice.
    // Without a current quest the last entry is E_NONE.
    types.push_back(QuestBossType());
    return types;
}

EnemyController* BossMissionController::MissionBoss() const { return boss.Get(); }

const EnemyData* BossMissionController::MissionBossData() const {
    EnemyController* b = boss.Get();
    return b ? &b->enemy_data : nullptr;
}

bool BossMissionController::HoldSpawning() const {
    GameSceneController* scene = GameSceneController::Instance();
    return scene && scene->is_play_cg;
}

bool BossMissionController::BossDown() const {
    EnemyController* b = boss.Get();
    // A handle that no longer resolves counts as down, so the waves also end once the boss object
    // is gone. It reads true before the spawn as well, so the test means something only after boss
    // is set.
    return !b || b->enemy_data.cur_hp <= 0;
}

EnemyController* BossMissionController::SpwanBossFromNest(EnemyType type, engine::GameObject* point) {
    if (!point) {
        engine::Log::Error("Spwan zombie from nest, nest is null.");
        return nullptr;
    }
    return EnemyFactory::CreateEnemyGetEnemyController(type, point->transform->Position(), point->transform->Rotation());
}

void BossMissionController::GiveUp(const char* why) {
    engine::Log::Error("Boss mission: ", why, "; back to the shop");
    if (GameSceneController* scene = GameSceneController::Instance()) scene->GoShopScene();
}

engine::Task BossMissionController::MissionStart() {
    InitMissionController();
    mission_type = MissionType::Boss;
    CaculateDifficulty();
    co_await engine::NextFrame();

    // This returns only when both the scene and its player exist, which is why the two lines below
    // use them without a check.
    co_await WaitForPlayer();
    GameSceneController* scene = GameSceneController::Instance();
    player = scene->player_controller;

    const EnemyType boss_type = QuestBossType();
    // The row is fetched early for the icon; a missing one ends the mission only further down,
    // after the wait for the boss's entrance.
    const EnemyConfig* row = BossRow(boss_type);
    GameMainPanelController* hud = scene->game_main_panel;
    if (auto* panel = hud ? dynamic_cast<MissionIconPanelController*>(hud->boss_panel) : nullptr) {
        if (row) panel->SetIcon(row->enemy_name + "_icon_s");
        panel->SetContent("0 / 1");
    }

    const GameConfig* cfg = GameConfig::Instance();
    wave_list = cfg ? ChooseWaveList(cfg->EnemyWaveInfo_Boss_Set, scene->DayLevel()) : nullptr;
    // Missing waves do not stop the mission: the boss still comes, and the wave loop just idles
    // until it falls.
    if (!wave_list) engine::Log::Error("Boss mission: no waves for day ", scene->DayLevel());

    while ((scene = GameSceneController::Instance()) && !scene->enable_boss_spawn) co_await engine::NextFrame();
    // The wait above also ends when the scene controller has gone, and then there is nobody to
    // report a finish to.
    if (!scene) co_return;

    // Without its boss the mission could never end: it is given up rather than finished.
    if (zombie_boss_array.empty()) {
        GiveUp("the scene has no Scene_Config/Boss point");
        co_return;
    }
    if (!row) {
        GiveUp("no enemy row for the boss type");
        co_return;
    }
    engine::GameObject* point = zombie_boss_array[size_t(engine::Random::Range(0, int(zombie_boss_array.size())))].Get();
    EnemyController* spawned = SpwanBossFromNest(boss_type, point);
    if (!spawned) {
        GiveUp("the boss could not be made");
        co_return;
    }
    boss = spawned;
    spawned->SetBoss(true);
    // Applied once, to the live value: a boss created with 500 hp starts the fight with 2000.
    spawned->enemy_data.cur_hp *= GLOBLE_HP_RATE;

    while ((scene = GameSceneController::Instance()) && scene->GamePlayingState == GameSceneController::PlayingState::CG)
        co_await engine::NextFrame();
    if (player) player->UpdateWeaponUIShow();
    co_await engine::WaitSeconds(1);

    WaveLoop loop;
    loop.waves = wave_list;
    if (cfg) loop.interval = cfg->EnemyWave_Interval_Boss;
    loop.stop = [this] { return BossDown(); };
    // A boss that falls during the waits above skips the waves, and the mission finishes at once.
    if (!BossDown()) co_await RunWaves(std::move(loop));
    MissionFinished();
}

void BossMissionController::Update() {
    MissionController::Update();
    if (is_mission_finished) return;
    last_check_time += engine::Time::DeltaTime();
    if (last_check_time >= check_rate) last_check_time = 0;
}

engine::Task BossMissionController::SummonFromNearestGrave(EnemyType type, int count) {
    // The search starts from the boss, else from the player, else from the origin.
    engine::Vector3 from(0);
    if (EnemyController* b = boss.Get()) {
        from = b->transform->Position();
    } else if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->player_controller) {
        from = scene->player_controller->transform->Position();
    }
    // The grave is picked once, so the whole group rises at the same place even if the boss walks
    // on. It is kept as a handle because frames pass between spawns; if it disappears, the spawn
    // call logs an error and makes nothing.
    engine::Handle<engine::GameObject> grave = FindClosedGrave(from);
    for (int i = 0; i < count; ++i) {
        SpwanZombiesFromGrave(type, grave.Get());
        co_await engine::NextFrame();
    }
}

engine::Task BossMissionController::FatcookSummon() { return SummonFromNearestGrave(EnemyType::E_BOOMER_TIMER, 4); }

engine::Task BossMissionController::HalloweenSummon() { return SummonFromNearestGrave(EnemyType::E_HALLOWEEN_SUB, 2); }
