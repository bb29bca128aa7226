/*
 * Holds what the mission kinds share: a registry from mission type to factory, the scene's spawn
 * points, spawning from nests and graves, the choice of a day's waves and the loop that plays
 * them. Start launches the virtual MissionStart as a coroutine. A kind's own version calls
 * InitMissionController before spawning, since the point lists are empty until then, waits for the
 * player, plays its waves through RunWaves and ends with MissionFinished. A kind steers the loop
 * through the callbacks in WaveLoop and through HoldSpawning.
 */
#include "scene/missions/MissionController.h"

#include <algorithm>
#include <utility>

#include "audio/ObjectPool.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"

namespace {

const engine::Quaternion kNoRotation(1, 0, 0, 0);

// A type without a config row weighs 0, so callers need no separate check.
float MissionWeight(EnemyType type) {
    const GameConfig* cfg = GameConfig::Instance();
    const ConfigRow<EnemyConfig>* row = cfg ? cfg->EnemyConfig_Set.Find(type) : nullptr;
    return row && *row ? (*row)->missionWeight : 0.0f;
}

bool InCrowlessScene() {
    const engine::World* world = engine::World::Current();
    return world && world->ActiveSceneName() == "test_new1";
}

// Nothing is made without a crow way point; the caller still gets the weight.
void SpawnCrow(MissionController& kind) {
    // In this scene a crow is dropped without an error, while a missing way point elsewhere is
    // logged.
    if (InCrowlessScene()) return;
    GameSceneController* scene = GameSceneController::Instance();
    engine::GameObject* entry = scene && !scene->way_points.empty() ? scene->way_points[0].Get() : nullptr;
    if (!entry) {
        engine::Log::Error("Spwan crow, the scene has no crow way point.");
        return;
    }
    // A crow enters at the first way point, whatever nest or grave the caller had chosen.
    kind.StartCoroutine(EnemyFactory::CreateEnemy(EnemyType::E_CROW, entry->transform->Position(), kNoRotation));
}

} // namespace

ENGINE_DEFINE_COMPONENT(MissionController) {
    b.Field("mission_type", &MissionController::mission_type);
    b.Method("MissionStart", &MissionController::MissionStart);
}

void MissionController::Start() { StartCoroutine(MissionStart()); }

void MissionController::Update() { mission_total_time += engine::Time::DeltaTime(); }

// A kind that does not override this only lets one frame pass and never reports a finish.
engine::Task MissionController::MissionStart() { co_await engine::NextFrame(); }

void MissionController::InitMissionController() {
    const struct {
        const char* path;
        std::vector<engine::Handle<engine::GameObject>>* list;
    } groups[] = {{"Scene_Config/Nest", &zombie_nest_array},
                  {"Scene_Config/Grave", &zombie_grave_array},
                  {"Scene_Config/Boss", &zombie_boss_array}};
    // Points are appended, not replaced, so a second call would list each one twice. A group
    // absent from the scene leaves its list as it was, and RunWaves skips the lines that need it.
    for (const auto& g : groups) {
        engine::GameObject* root = engine::GameObject::Find(g.path);
        if (!root) continue;
        for (int i = 0; i < root->transform->ChildCount(); ++i)
            g.list->push_back(root->transform->GetChild(i)->game_object);
    }
}

float MissionController::SpwanZombiesFromGrave(EnemyType type, engine::GameObject* grave) {
    if (!grave) {
        engine::Log::Error("Spwan zombie from grave, grave is null.");
        return 0;
    }
    // The grave's scale serves as its footprint: a scale.x of 4 spreads the enemies from -2 to 2
    // around its centre. The height stays that of the grave.
    const engine::Vector3 scale = grave->transform->LocalScale();
    engine::Vector3 point = grave->transform->Position();
    point.x += engine::Random::Range(-scale.x * 0.5f, scale.x * 0.5f);
    point.z += engine::Random::Range(-scale.z * 0.5f, scale.z * 0.5f);
    if (type == EnemyType::E_CROW) {
        SpawnCrow(*this);
        return MissionWeight(type);
    }
    // The enemy is made in a coroutine of its own, so the returned weight does not prove that it
    // exists yet.
    StartCoroutine(EnemyFactory::CreateEnemy(type, point, kNoRotation));
    const bool big = type == EnemyType::E_FATCOOK || type == EnemyType::E_HAOKE_A || type == EnemyType::E_HAOKE_B;
    GameSceneController* scene = GameSceneController::Instance();
    const QuestInfo* quest = scene ? scene->CurQuest() : nullptr;
    const bool tutorial = quest && quest->mission_type == MissionType::Tutorial;
    // The pooled object at the spawn point is left out for the three big types and throughout the
    // tutorial. A missing pool only costs this extra; the enemy has already been started.
    if (!big && !tutorial && scene && scene->ground_stone_pool.Get()) {
        if (auto* pool = scene->ground_stone_pool.Get()->GetComponent<ObjectPool>()) pool->CreateObject(point, kNoRotation);
    }
    return MissionWeight(type);
}

float MissionController::SpwanZombiesFromNest(EnemyType type, engine::GameObject* nest) {
    if (!nest) {
        engine::Log::Error("Spwan zombie from nest, nest is null.");
        return 0;
    }
    if (type == EnemyType::E_CROW)
        SpawnCrow(*this);
    else
        StartCoroutine(EnemyFactory::CreateEnemy(type, nest->transform->Position(), nest->transform->Rotation()));
    return MissionWeight(type);
}

// Returns null when no grave is in reach, which SpwanZombiesFromGrave logs and answers with 0. On
// a tie the earlier grave wins.
engine::GameObject* MissionController::FindClosedGrave(const engine::Vector3& position) const {
    engine::GameObject* best = nullptr;
    // This is a squared distance, so graves from about 100 units away are ignored: one 120 away
    // gives 14400 and is passed over, one 50 away gives 2500 and counts.
    float best_sq = 9999;
    for (const auto& handle : zombie_grave_array) {
        engine::GameObject* grave = handle.Get();
        if (!grave) continue;
        const engine::Vector3 d = grave->transform->Position() - position;
        const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
        if (sq < best_sq) {
            best_sq = sq;
            best = grave;
        }
    }
    return best;
}

// Picks the first key at or above the day level, which relies on the table being walked in
// ascending order. With keys 5, 10 and 20, level 5 takes 5, level 7 takes 10, and level 25 falls
// back to 20 with a warning. Entries without a list are passed over, and a table with none gives
// null.
const EnemyWaveInfoList* MissionController::ChooseWaveList(const WaveTable& table, int day_level) {
    const EnemyWaveInfoList* last = nullptr;
    for (const auto& [key, list] : table) {
        if (key >= day_level && list) return list.get();
        if (list) last = list.get();
    }
    if (last) engine::Log::Warning("wave table: day level ", day_level, " is above every key, the last key's waves are used");
    return last;
}

// Each type is listed once, in the order of its first appearance. A null list gives an empty
// result, so a failed choice can be passed straight in.
std::vector<EnemyType> MissionController::WaveEnemyTypes(const EnemyWaveInfoList* list) {
    std::vector<EnemyType> types;
    if (!list) return types;
    for (const EnemyWaveInfo& wave : list->wave_info_list)
        for (const EnemySpawnInfo& line : wave.spawn_info_list)
            if (std::find(types.begin(), types.end(), line.EType()) == types.end()) types.push_back(line.EType());
    return types;
}

// The table comes as a member pointer so that it is read only after the config is known to exist.
std::vector<EnemyType> MissionController::TodaysEnemyTypes(WaveTable GameConfig::*table) {
    const GameConfig* cfg = GameConfig::Instance();
    GameSceneController* scene = GameSceneController::Instance();
    if (!cfg || !scene) return {};
    return WaveEnemyTypes(ChooseWaveList(cfg->*table, scene->DayLevel()));
}

// Callers rely on the scene and its player both being there on return. The scene is fetched again
// each frame because it may not exist when the wait begins.
engine::Task MissionController::WaitForPlayer() {
    GameSceneController* scene = GameSceneController::Instance();
    while (!scene || !scene->player_controller) {
        co_await engine::NextFrame();
        scene = GameSceneController::Instance();
    }
}

engine::Task MissionController::WaitOutCutScene() {
    GameSceneController* scene = nullptr;
    // A scene controller that goes away ends the wait too, so callers must fetch it again and
    // check it.
    while ((scene = GameSceneController::Instance()) && scene->GamePlayingState == GameSceneController::PlayingState::CG)
        co_await engine::NextFrame();
}

// The loop settings are taken by value, so the callbacks stay alive in the coroutine across all
// its waits. What those callbacks capture must live as long as the run.
engine::Task MissionController::RunWaves(WaveLoop loop) {
    auto stop = [&] { return loop.stop && loop.stop(); };
    // Only a stop noticed inside a wave calls on_stop_in_wave; one seen at the top of the loop
    // does not. The callback can run twice for one stop, once among a line's spawns and again at
    // the next line, so it must bear repetition.
    auto stopped_in_wave = [&] {
        if (!stop()) return false;
        if (loop.on_stop_in_wave) loop.on_stop_in_wave();
        return true;
    };
    // Broken scene data is reported once a run, not on every pass of the loop.
    bool told_no_points = false, told_no_crow_path = false;
    while (!stop()) {
        const uint64_t pass_start = engine::Time::FrameCount();
        if (loop.waves && !loop.waves->wave_info_list.empty()) {
            const auto& waves = loop.waves->wave_info_list;
            const EnemyWaveInfo& wave = waves[engine::Random::Range(0, int(waves.size()))];
            for (const EnemySpawnInfo& line : wave.spawn_info_list) {
                if (stopped_in_wave()) break;
                GameSceneController* scene = GameSceneController::Instance();
                const bool nest = line.From() == SpawnFromType::Nest;
                const bool grave = line.From() == SpawnFromType::Grave;
                if ((nest && zombie_nest_array.empty()) || (grave && zombie_grave_array.empty())) {
                    if (!std::exchange(told_no_points, true))
                        engine::Log::Warning("wave line skipped: the scene has no ", nest ? "nest" : "grave", " points");
                    continue;
                }
                // In the crowless scene the line goes through on purpose: SpawnCrow makes nothing
                // there and needs no way points.
                if (line.EType() == EnemyType::E_CROW && !InCrowlessScene() && (!scene || scene->way_points.empty())) {
                    if (!std::exchange(told_no_crow_path, true))
                        engine::Log::Warning("wave line skipped: the scene has no crow way points");
                    continue;
                }
                for (int i = 0; i < line.Count(); ++i) {
                    while ((scene = GameSceneController::Instance()) && int(scene->Enemy_Set.size()) >= MISSION_ENEMY_LIMIT)
                        co_await engine::WaitSeconds(1);
                    while (HoldSpawning()) co_await engine::WaitSeconds(1);
                    // The two waits above can last for many seconds, so the stop test is repeated
                    // right before the spawn. Without it one more enemy could appear after the
                    // mission was decided.
                    if (stopped_in_wave()) break;
                    if (nest) {
                        const int pick = engine::Random::Range(0, int(zombie_nest_array.size()));
                        SpwanZombiesFromNest(line.EType(), zombie_nest_array[pick].Get());
                        co_await engine::WaitSeconds(0.1f);
                    } else if (grave) {
                        engine::Vector3 at;
                        // The player's position is read for each enemy, so successive spawns move
                        // to another grave as the player moves.
                        if (scene && scene->player_controller) at = scene->player_controller->transform->Position();
                        SpwanZombiesFromGrave(line.EType(), FindClosedGrave(at));
                        co_await engine::WaitSeconds(0.1f);
                    }
                }
                co_await engine::WaitSeconds(loop.interval.line_interval);
            }
        }
        // Both waits also run after a stop inside a wave. With a line interval of 2 s and a wave
        // interval of 5 s, a stop among a line's spawns returns about 7 s later.
        co_await engine::WaitSeconds(loop.interval.wave_interval);
        // A pass that spawned nothing with zero waits must still give the frame back.
        if (engine::Time::FrameCount() == pass_start) co_await engine::NextFrame();
    }
}

void MissionController::MissionFinished() {
    // Set before the scene is told, so code run from that call already sees the mission as
    // finished.
    is_mission_finished = true;
    if (GameSceneController* scene = GameSceneController::Instance()) scene->MissionControllerFinished();
}

std::map<MissionType, MissionController::Factory>& MissionController::Kinds() {
    // A function-local static is built on first use, so kinds can register during static
    // initialisation whatever the order of the source files.
    static std::map<MissionType, Factory> kinds;
    return kinds;
}

// An empty factory removes the kind, and a second registration replaces the first.
void MissionController::RegisterKind(MissionType type, Factory factory) {
    if (factory)
        Kinds()[type] = std::move(factory);
    else
        Kinds().erase(type);
}

// Types outside this list get no controller from AddKind, even when a factory is registered for
// them.
bool MissionController::IsSceneKind(MissionType type) {
    switch (type) {
    case MissionType::Cleaner:
    case MissionType::Time_ALive:
    case MissionType::Npc_Resources:
    case MissionType::Npc_Convoy:
    case MissionType::Boss:
    case MissionType::Tutorial:
        return true;
    default:
        return false;
    }
}

// Null means no owner, a type that is not a scene kind, no registered factory, or a factory that
// made nothing.
MissionController* MissionController::AddKind(engine::GameObject* owner, MissionType type) {
    if (!owner || !IsSceneKind(type)) return nullptr;
    auto it = Kinds().find(type);
    if (it == Kinds().end()) return nullptr;
    MissionController* kind = it->second(owner);
    // Set here so that the type can be read at once, before the kind's MissionStart has run.
    if (kind) kind->mission_type = type;
    return kind;
}
