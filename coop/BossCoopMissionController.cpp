/*
 * Runs a coop boss match as a chain of coroutines: MissionStart waits for the player and the
 * master flag, then goes through BeforeTheBoss, BringInTheBoss and WithTheBoss. Spawning creates
 * the enemy locally first and then broadcasts it with its id. Progress is read from the scene's
 * enemy counter and the boss handle, not from private counts, which lets a new master carry on.
 * The scene, the boss or the enemy count can change during any wait, so conditions are tested
 * again afterwards.
 */
#include "coop/BossCoopMissionController.h"

#include <utility>

#include "audio/ObjectPool.h"
#include "coop/CoopBossCfg.h"
#include "coop/CoopMessages.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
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

ENGINE_DEFINE_COMPONENT(BossCoopMissionController) {
    b.Method("MissionStart", &BossCoopMissionController::MissionStart);
    b.Method("FatcookSummon", &BossCoopMissionController::FatcookSummon);
    b.Method("HalloweenSummon", &BossCoopMissionController::HalloweenSummon);
}

ENGINE_DEFINE_COMPONENT(CoopMissionController) { b.Method("MissionStart", &CoopMissionController::MissionStart); }

namespace {

const engine::Quaternion kNoRotation(1, 0, 0, 0);

float MissionWeight(EnemyType type) {
    const GameConfig* cfg = GameConfig::Instance();
    const ConfigRow<EnemyConfig>* row = cfg ? cfg->EnemyConfig_Set.Find(type) : nullptr;
    // The table can hold a row whose pointer is empty, hence the second test; a missing config,
    // row or pointer weighs 0.
    return row && *row ? (*row)->missionWeight : 0.0f;
}

// The big kinds rise without the ground bursting open.
bool BurstsFromTheGround(EnemyType type) {
    return type != EnemyType::E_FATCOOK && type != EnemyType::E_HAOKE_A && type != EnemyType::E_HAOKE_B;
}

engine::GameObject* PickOne(const std::vector<engine::Handle<engine::GameObject>>& list) {
    if (list.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: three points give an index from 0 to 2.
    return list[size_t(engine::Random::Range(0, int(list.size())))].Get();
}

} // namespace

// ---- Tables ------------------------------------------------------------------------------------

const CoopBossCfg* BossCoopMissionController::BossRow() {
    const GameData* data = GameData::Instance();
    return data ? coop_message::BossConfig(data->cur_coop_boss) : nullptr;
}

const EnemyWaveInfoList* BossCoopMissionController::CoopWaveList(int day_level) {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return nullptr;
    // Depends on the table's order: with keys 5, 10, 20, day 7 gets the list of 10 and day 21 gets
    // none. A key with an empty list is passed over.
    for (const auto& [key, list] : cfg->EnemyWaveInfo_Boss_Coop_Set)
        if (key >= day_level && list) return list.get();
    return nullptr;
}

std::vector<EnemyType> BossCoopMissionController::GetMissionEnemyTypeList() {
    const CoopBossCfg* row = BossRow();
    // Without a row or a matching list this passes null, which WaveEnemyTypes has to accept.
    std::vector<EnemyType> types = WaveEnemyTypes(row ? CoopWaveList(row->day_level) : nullptr);
    if (row) types.push_back(row->boss_type);
    return types;
}

EnemyController* BossCoopMissionController::MissionBoss() const { return boss.Get(); }

const EnemyData* BossCoopMissionController::MissionBossData() const {
    EnemyController* b = boss.Get();
    // Points into the boss itself, so it must not be kept beyond the boss's life.
    return b ? &b->enemy_data : nullptr;
}

bool BossCoopMissionController::BossAlive() const {
    EnemyController* b = boss.Get();
    // A boss that was never made and one already removed both read as not alive; MissionStart
    // therefore checks the handle before it takes this for a win.
    return b && b->enemy_data.cur_hp > 0;
}

// ---- Scene and connection ----------------------------------------------------------------------

GameSceneController* BossCoopMissionController::Scene() const { return GameSceneController::Instance(); }

int BossCoopMissionController::EnemiesMade() const {
    const GameSceneController* scene = Scene();
    return scene ? scene->GetCurEnemyIndex() : 0;
}

ZNetObject* BossCoopMissionController::Net() {
    // Lets go when the holder has shut down or holds another connection. Use the returned pointer
    // at once, because a later call may release it.
    if (znetObj && (!ZNetConnection::IsInitialized() || ZNetConnection::Connection() != znetObj)) znetObj.reset();
    return znetObj.get();
}

// ---- Spawning ----------------------------------------------------------------------------------

float BossCoopMissionController::SpawnAt(EnemyType type, const engine::Vector3& position,
                                         const engine::Quaternion& rotation) {
    EnemyController* enemy = EnemyFactory::CreateEnemyGetEnemyController(type, position, rotation);
    // Nothing is announced for an enemy that was not made; the weight is returned all the same.
    if (!enemy) return MissionWeight(type);
    // Follows creation because the message carries the new enemy's id. The angles stay empty here,
    // while the boss's announcement fills them in.
    coop_message::Broadcast(Net(), coop_message::WriteSpawnEnemy({type, enemy->EnemyID(), position, {}}), true);
    GameSceneController* scene = Scene();
    const QuestInfo* quest = scene ? scene->CurQuest() : nullptr;
    const bool tutorial = quest && quest->mission_type == MissionType::Tutorial;
    // The burst is decoration: a tutorial quest, a big kind or a scene without the pool skips it,
    // and the spawn stands.
    if (BurstsFromTheGround(type) && !tutorial && scene && scene->ground_stone_pool.Get()) {
        if (auto* pool = scene->ground_stone_pool.Get()->GetComponent<ObjectPool>()) pool->CreateObject(position, kNoRotation);
    }
    return MissionWeight(type);
}

float BossCoopMissionController::SpwanZombiesFromNest(EnemyType type, engine::GameObject* nest) {
    if (!nest) {
        engine::Log::Error("Spwan zombie from nest, nest is null.");
        return 0;
    }
    return SpawnAt(type, nest->transform->Position(), nest->transform->Rotation());
}

float BossCoopMissionController::SpwanZombiesFromGrave(EnemyType type, engine::GameObject* grave) {
    if (!grave) {
        engine::Log::Error("Spwan zombie from grave, grave is null.");
        return 0;
    }
    const engine::Vector3 scale = grave->transform->LocalScale();
    engine::Vector3 point = grave->transform->Position();
    // The grave's scale serves as its size along the world axes, with its rotation ignored: scale
    // 4 at x 10 gives x from 8 to 12. The height is unchanged.
    point.x += engine::Random::Range(-scale.x * 0.5f, scale.x * 0.5f);
    point.z += engine::Random::Range(-scale.z * 0.5f, scale.z * 0.5f);
    return SpawnAt(type, point, kNoRotation);
}

EnemyController* BossCoopMissionController::SpwanBossFromNest(EnemyType type, engine::GameObject* point) {
    if (!point) {
        engine::Log::Error("Spwan zombie from nest, nest is null.");
        return nullptr;
    }
    const engine::Vector3 at = point->transform->Position();
    // Goes to the factory directly and not through SpawnAt, so the boss gets its own message and
    // no ground burst.
    EnemyController* enemy = EnemyFactory::CreateEnemyGetEnemyController(type, at, point->transform->Rotation());
    if (!enemy) return nullptr;
    if (coop_message::Broadcast(Net(), coop_message::WriteSpawnBoss({type, enemy->EnemyID(), at, point->transform->EulerAngles()}),
                                true))
        engine::Log::Info("send spawnBoss info...");
    return enemy;
}

bool BossCoopMissionController::SpawnFromLine(const EnemySpawnInfo& line) {
    if (line.From() == SpawnFromType::Nest) {
        // A scene without nests is told once a match, not at every pick.
        if (zombie_nest_array.empty()) {
            // exchange returns the old flag while setting it, so only the first miss is logged.
            if (!std::exchange(told_no_nest_, true)) engine::Log::Error("Spwan zombie from nest, nest is null.");
            return false;
        }
        // The result is ignored: true means the scene has this kind of point, not that an enemy
        // was made.
        SpwanZombiesFromNest(line.EType(), PickOne(zombie_nest_array));
        return true;
    }
    if (line.From() == SpawnFromType::Grave) {
        if (zombie_grave_array.empty()) {
            if (!std::exchange(told_no_grave_, true)) engine::Log::Error("Spwan zombie from grave, grave is null.");
            return false;
        }
        // The grave is the one closest to the local player, taken from the scene first and from
        // the remembered handle second; with neither, distance is measured from the origin.
        engine::Vector3 from(0);
        GameSceneController* scene = Scene();
        if (PlayerController* p = scene && scene->player_controller ? scene->player_controller : player.Get())
            from = p->transform->Position();
        SpwanZombiesFromGrave(line.EType(), FindClosedGrave(from));
        return true;
    }
    return false;
}

engine::Task BossCoopMissionController::WaitForRoom() {
    // Both looked at again after either wait: enemies made during a cut-scene (another peer's,
    // a summon) must not take the scene past the cap.
    for (GameSceneController* scene = Scene(); scene; scene = Scene()) {
        // Passes with 31 enemies and holds at 32, so one spawn after it reaches the cap at most.
        // The loop also ends when the scene is gone, and callers test their own stop condition
        // again after it.
        if (int(scene->Enemy_Set.size()) < MISSION_ENEMY_LIMIT && !scene->is_play_cg) break;
        co_await engine::WaitSeconds(1);
    }
}

// ---- The routine -------------------------------------------------------------------------------

engine::Task BossCoopMissionController::MissionStart() {
    // Collects the scene's points that the spawns later pick from, so it comes before everything
    // else.
    InitMissionController();
    mission_type = MissionType::Boss;
    CaculateDifficulty();
    co_await engine::NextFrame();

    znetObj = ZNetConnection::Connection();
    co_await WaitForPlayer();
    GameSceneController* scene = Scene();
    // Looked up only after the wait, during which the scene may have come or gone.
    if (!scene) co_return;
    player = scene->player_controller;

    const CoopBossCfg* row = BossRow();
    if (!row) {
        const GameData* data = GameData::Instance();
        // Not the end of the routine: it goes on without waves and stops further down if no boss
        // has been set either. The -1 stands for missing game data.
        engine::Log::Error("coop boss mission: no boss row for the room's boss ", data ? int(data->cur_coop_boss) : -1);
    }
    GameMainPanelController* hud = scene->game_main_panel;
    if (auto* panel = hud ? dynamic_cast<MissionIconPanelController*>(hud->boss_panel) : nullptr) {
        if (row) panel->SetIcon(row->boss_name + "_icon_s");
        panel->SetContent("0 / 1");
    }
    co_await engine::WaitSeconds(3);

    // Every other peer stays here until a master change names it.
    while (!ZNetConnection::IsServer) {
        // Called for its side effect: a waiting peer sends nothing, so without this it would hold
        // on to a dropped connection.
        Net();
        co_await engine::NextFrame();
    }
    while ((scene = Scene()) && scene->IsMissionFinished()) co_await engine::NextFrame();
    while ((scene = Scene()) && scene->is_boss_dead) co_await engine::NextFrame();
    // Both loops above reassign scene and also stop when it is null, so this catches a scene lost
    // while waiting.
    if (!scene) co_return;

    wave_list = row ? CoopWaveList(row->day_level) : nullptr;
    if (row && !wave_list) engine::Log::Error("coop boss mission: no coop waves for day ", row->day_level, ", the boss comes alone");
    if (PlayerController* p = player.Get()) p->UpdateWeaponUIShow();
    co_await engine::WaitSeconds(1);

    // BeforeTheBoss uses wave_list without a check, so this test has to stay.
    if (wave_list) co_await BeforeTheBoss();
    // A master that took over after the boss was announced finds it set and makes none.
    if (!boss && row) BringInTheBoss(*row);
    if (!boss) {
        // Without a boss the match cannot be won; it is not declared finished either.
        engine::Log::Error("coop boss mission: the boss could not be made, no win without it");
        co_return;
    }
    co_await WithTheBoss();
    // WithTheBoss has returned, so the boss is down and no further wave needs the connection.
    znetObj.reset();
    MissionFinished();
}

engine::Task BossCoopMissionController::BeforeTheBoss() {
    // Counts what the scene has made in total, not what this routine made: a new master that finds
    // 3 adds one more, and one that finds 4 adds none.
    while (EnemiesMade() < kEnemiesBeforeBoss) {
        bool spawned = false;
        const auto& waves = wave_list->wave_info_list;
        if (!waves.empty()) {
            ++wave_passes;
            // A copy: it keeps the table's lines alive across the waits.
            const EnemyWaveInfo wave = waves[size_t(engine::Random::Range(0, int(waves.size())))];
            bool wave_over = false;
            for (const EnemySpawnInfo& line : wave.spawn_info_list) {
                if (wave_over || EnemiesMade() >= kEnemiesBeforeBoss) break;
                for (int i = 0; i < line.Count(); ++i) {
                    co_await WaitForRoom();
                    // The count can grow during WaitForRoom, so it is read again before spawning.
                    // The flag carries the stop out to the loop over the lines.
                    if (EnemiesMade() >= kEnemiesBeforeBoss) {
                        wave_over = true;
                        break;
                    }
                    // The scene lacks this line's kind of point, so its remaining count would fail
                    // too; the next line still gets its turn.
                    if (!SpawnFromLine(line)) break;
                    spawned = true;
                    co_await engine::WaitSeconds(1);
                }
            }
        }
        // A pass that made nothing still lets a second go by before the next pick.
        if (!spawned && EnemiesMade() < kEnemiesBeforeBoss) co_await engine::WaitSeconds(1);
    }
}

void BossCoopMissionController::BringInTheBoss(const CoopBossCfg& row) {
    engine::GameObject* point = PickOne(zombie_boss_array);
    if (!point) {
        engine::Log::Error("coop boss mission: the scene has no boss point, the boss comes at a nest");
        // If there is no nest either, SpwanBossFromNest logs it and returns null, boss stays empty
        // and MissionStart reports it.
        point = PickOne(zombie_nest_array);
    }
    EnemyController* made = SpwanBossFromNest(row.boss_type, point);
    if (!made) return;
    // Set first, so MissionBoss and BossAlive already answer for this enemy while the row is
    // applied and the arrival is shown.
    boss = made;
    made->SetEnemyBeCoopBoss(row);
    // Optional: without a driver's camera the boss simply appears.
    if (boss_arrival_show) boss_arrival_show(made);
}

engine::Task BossCoopMissionController::WithTheBoss() {
    const GameConfig* cfg = GameConfig::Instance();
    // Without a config the intervals are the struct's own defaults.
    const EnemyWaveIntervalInfo interval = cfg ? cfg->EnemyWave_Interval_Boss_Coop : EnemyWaveIntervalInfo{};
    while (BossAlive()) {
        const bool has_waves = wave_list && !wave_list->wave_info_list.empty();
        if (!has_waves) {
            // The boss alone: its death is looked for once a second.
            co_await engine::WaitSeconds(1);
            continue;
        }
        const auto& waves = wave_list->wave_info_list;
        const EnemyWaveInfo wave = waves[size_t(engine::Random::Range(0, int(waves.size())))];
        ++wave_passes;
        bool spawned = false;
        for (const EnemySpawnInfo& line : wave.spawn_info_list) {
            // The boss can fall during any wait, so this is tested per line and again after each
            // WaitForRoom. The intervals below are still waited out: with 2 for the line and 5 for
            // the wave, a boss that falls while a line is spawning ends the loop about 7 seconds
            // later.
            if (!BossAlive()) break;
            for (int i = 0; i < line.Count(); ++i) {
                co_await WaitForRoom();
                if (!BossAlive()) break;
                if (!SpawnFromLine(line)) break;
                spawned = true;
                co_await engine::WaitSeconds(0.1f);
            }
            co_await engine::WaitSeconds(interval.line_interval);
        }
        co_await engine::WaitSeconds(interval.wave_interval);
        // Keeps a pass that made nothing from starting over at once when the intervals are 0.
        if (!spawned && BossAlive()) co_await engine::WaitSeconds(1);
    }
}

// ---- Summons -----------------------------------------------------------------------------------

engine::Task BossCoopMissionController::SummonFromNearestGrave(EnemyType type, int count) {
    // Spawns are announced by the master alone, so another peer must not make its own.
    if (!ZNetConnection::IsServer) {
        engine::Log::Warning("coop summon ignored: this peer is not the room master");
        co_return;
    }
    engine::Vector3 from(0);
    GameSceneController* scene = Scene();
    if (EnemyController* b = boss.Get())
        from = b->transform->Position();
    else if (scene && scene->player_controller)
        from = scene->player_controller->transform->Position();
    // Chosen once, so the whole summon rises from one grave even if the boss walks on. It is kept
    // as a handle because the loop waits between spawns.
    engine::Handle<engine::GameObject> grave = FindClosedGrave(from);
    if (!grave) {
        SpwanZombiesFromGrave(type, nullptr);  // logs the missing grave, once for the whole summon
        co_return;
    }
    // Does not go through WaitForRoom; the waves give way instead. With 31 alive, a summon of 4
    // makes 35, and no wave enemy follows until fewer than 32 are left.
    for (int i = 0; i < count; ++i) {
        SpwanZombiesFromGrave(type, grave.Get());
        co_await engine::NextFrame();
    }
}

engine::Task BossCoopMissionController::FatcookSummon() { return SummonFromNearestGrave(EnemyType::E_BOOMER_TIMER, 4); }

engine::Task BossCoopMissionController::HalloweenSummon() { return SummonFromNearestGrave(EnemyType::E_HALLOWEEN_SUB, 2); }

// ---- The kind no driver adds -------------------------------------------------------------------

std::vector<EnemyType> CoopMissionController::GetMissionEnemyTypeList() {
    // The member pointer tells the shared helper which wave table to read, here the single-player
    // one.
    std::vector<EnemyType> types = TodaysEnemyTypes(&GameConfig::EnemyWaveInfo_Boss_Set);
    GameSceneController* scene = GameSceneController::Instance();
    const QuestInfo* quest = scene ? scene->CurQuest() : nullptr;
    // Without a scene or quest the list holds the wave types alone.
    if (quest) types.push_back(quest->boss_type);
    return types;
}

engine::Task CoopMissionController::MissionStart() {
    InitMissionController();
    mission_type = MissionType::Coop;
    co_await engine::NextFrame();
    // Unlike the boss mission, this does not wait for the player: after one frame it takes
    // whatever the scene has, which may be null.
    if (GameSceneController* scene = GameSceneController::Instance()) player = scene->player_controller;
}
