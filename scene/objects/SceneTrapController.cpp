/*
 * Shuts the player in between two doors and spawns enemies until a budget is used up.
 * OnTriggerEnter sets is_trigered and is_traping and drops the doors; TrapRoutine, started earlier
 * and waiting on those flags, pays for each spawn out of mission_life; Update polls and raises the
 * doors once the budget is gone and no enemy is left alive. The routine and Update meet only
 * through these fields, so every way out of the spawn loop has to leave mission_life at 0 or less,
 * or the doors would stay shut. Each SceneDoorController moves one barrier and starts or releases
 * its enemy rail.
 */
#include "scene/objects/SceneTrapController.h"

#include <algorithm>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "enemies/EnemyWaveInfo.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "player/PhysicsLayer.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/missions/MissionController.h"

ENGINE_DEFINE_COMPONENT(SceneDoorController) {
    b.Field("door_speed", &SceneDoorController::door_speed);
    b.Field("trap_door", &SceneDoorController::trap_door);
    b.Field("enemy_rail", &SceneDoorController::enemy_rail);
}

ENGINE_DEFINE_COMPONENT(SceneTrapController) {
    b.Field("Enter_door", &SceneTrapController::Enter_door);
    b.Field("Exit_door", &SceneTrapController::Exit_door);
    b.Field("mission_life", &SceneTrapController::mission_life);
    b.Field("check_rate", &SceneTrapController::check_rate);
}

namespace {

// Scaled time, so the interval between checks stretches when the game is slowed and stands still
// when it is stopped.
float Now() { return static_cast<float>(engine::Time::ScaledTime()); }

// The price of one enemy in the trap's budget. Without a config or a filled row for the type it is
// 0, so such an enemy does not bring the trap any nearer to its end.
float MissionWeight(EnemyType type) {
    const GameConfig* cfg = GameConfig::Instance();
    const ConfigRow<EnemyConfig>* row = cfg ? cfg->EnemyConfig_Set.Find(type) : nullptr;
    return row && *row ? (*row)->missionWeight : 0.0f;
}

} // namespace

// Doors -------------------------------------------------------------------------------------------

void SceneDoorController::Start() {
    // A barrier assigned in the scene is kept; the child is looked up only when there is none.
    if (!trap_door)
        if (engine::Transform* railing = transform->Find("railing")) trap_door = railing->game_object;
    if (!trap_door) engine::Log::Error("SceneDoorController: no barrier \"railing\" under ", game_object->name);
}

void SceneDoorController::Update() {
    engine::GameObject* barrier = trap_door.Get();
    if (!barrier || door_state == DoorState::None) return;
    engine::Vector3 p = barrier->transform->LocalPosition();
    // The step follows the frame time: at the default speed of 3 the 4 units of travel take about
    // 1.33 s.
    const float step = door_speed * engine::Time::DeltaTime();
    if (door_state == DoorState::Drop) {
        p.y -= step;
        if (p.y <= 0) {
            // Cuts off the overshoot: a height of 0.02 less a step of 0.05 would end at -0.03, so
            // the barrier is put exactly on its end position and the movement stops.
            p = engine::Vector3(0);
            door_state = DoorState::None;
        }
    } else {
        p.y += step;
        if (p.y >= kOpenHeight) {
            p = engine::Vector3(0, kOpenHeight, 0);
            door_state = DoorState::None;
        }
    }
    barrier->transform->SetLocalPosition(p);
}

// Only the direction is set here and Update does the moving, so an order given halfway reverses
// the barrier from its present height. The rail is released at once, before the barrier is up.
void SceneDoorController::RiseDoor() {
    door_state = DoorState::Rise;
    if (EnemyRailController* rail = enemy_rail.Get()) rail->ReleaseRailEnemys();
}

void SceneDoorController::DropDoor() {
    door_state = DoorState::Drop;
    if (EnemyRailController* rail = enemy_rail.Get()) rail->StartRail();
}

// The trap ----------------------------------------------------------------------------------------

bool SceneTrapController::InertHere() {
    const GameData* profile = GameData::Instance();
    // Without a profile there is nothing to rule the trap out, so it is live.
    if (!profile) return false;
    // In coop play the peers would spawn apart: traps stay inert there.
    if (profile->cur_game_type == GamePlayType::Coop) return true;
    const QuestInfo* quest = profile->cur_quest_info.get();
    return quest && (quest->mission_type == MissionType::Npc_Convoy || quest->mission_type == MissionType::Npc_Resources);
}

void SceneTrapController::Start() { StartCoroutine(TrapRoutine()); }

SceneDoorController* SceneTrapController::Door(const engine::Handle<engine::GameObject>& door) const {
    engine::GameObject* g = door.Get();
    return g ? g->GetComponent<SceneDoorController>() : nullptr;
}

void SceneTrapController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* obj = other.game_object;
    // The flag is never cleared, so later entries, including those after the doors have opened
    // again, do nothing.
    if (is_trigered || !obj || obj->Layer() != PhysicsLayer::PLAYER) return;
    is_trigered = true;
    is_traping = true;
    engine::Log::Info("Trap is trigered!:", obj->name);
    if (SceneDoorController* door = Door(Enter_door)) door->DropDoor();
    if (SceneDoorController* door = Door(Exit_door)) door->DropDoor();
}

void SceneTrapController::CaculateDifficulty() {
    const GameData* profile = GameData::Instance();
    const int day = profile ? profile->day_level : 0;
    // Replaces whatever value the scene gave the field. Day 3 gives a budget of 11; day 0, or no
    // profile, gives 5.
    mission_life = static_cast<float>(day * 2 + 5);
}

engine::Task SceneTrapController::TrapRoutine() {
    if (InertHere()) {
        // Marking the trap as used while is_traping stays false disables it fully: OnTriggerEnter
        // returns at its first test and Update has nothing to check.
        is_trigered = true;
        co_return;
    }
    co_await engine::NextFrame();
    CaculateDifficulty();
    const GameConfig* cfg = GameConfig::Instance();
    const GameSceneController* scene = GameSceneController::Instance();
    const int day = scene ? scene->DayLevel() : 1;
    wave_list_ = cfg ? MissionController::ChooseWaveList(cfg->EnemyWaveInfo_Normal_Set, day) : nullptr;
    co_await engine::NextFrame();
    // The player may walk in before the routine gets this far; the flags stay set, so the entry is
    // not lost.
    co_await engine::WaitUntil([this] { return is_trigered; });
    co_await engine::WaitUntil([this] { return is_traping; });

    const EnemyWaveInfoList* list = wave_list_;
    if (!list || list->wave_info_list.empty()) {
        // Nothing to spawn: the doors open again once the checks find the trap empty.
        engine::Log::Warning("Trap: no wave list for day ", day, ", the trap spawns nothing");
        mission_life = 0;
        co_return;
    }
    while (mission_life > 0) {
        // The upper bound is exclusive: three waves give a pick of 0, 1 or 2. The list was checked
        // above, so the range is never empty.
        const int pick = engine::Random::Range(0, static_cast<int>(list->wave_info_list.size()));
        const EnemyWaveInfo& wave = list->wave_info_list[static_cast<size_t>(pick)];
        // Despite its name, the delay comes before every wave, not just the first.
        co_await engine::WaitSeconds(kFirstWaveDelay);
        bool spent = false;
        for (const EnemySpawnInfo& line : wave.spawn_info_list) {
            for (int i = 0; i < line.Count(); ++i) {
                while (CheckTrapEnemyCount() >= static_cast<int>(kMaxEnemies)) co_await engine::WaitSeconds(1);
                const float used = SpwanZombiesFromGrave(line.EType());
                spent = spent || used > 0;
                // The budget may be overdrawn by the last enemy: with 7 left and enemies costing 3
                // each it goes 4, 1, -2, so a third one still appears before the test below sets
                // it to 0 and ends the routine.
                mission_life -= used;
                co_await engine::WaitSeconds(kSpawnInterval);
                if (mission_life <= 0) {
                    mission_life = 0;
                    co_return;
                }
            }
        }
        if (!spent) {
            // A wave that costs nothing would keep the player shut in for ever.
            engine::Log::Warning("Trap: a wave spent none of the budget, the trap ends");
            mission_life = 0;
            co_return;
        }
    }
}

float SceneTrapController::SpwanZombiesFromGrave(EnemyType type) {
    // The object's scale serves as the size of the area: a scale of 10 along x gives offsets from
    // -5 to 5 around the centre. The height is not varied.
    const engine::Vector3 s = transform->LocalScale();
    const float x = engine::Random::Range(-0.5f * s.x, 0.5f * s.x);
    const float z = engine::Random::Range(-0.5f * s.z, 0.5f * s.z);
    // Crows are not spawned here and cost nothing, so a wave made up only of crows leaves spent
    // false and ends the trap.
    if (type == EnemyType::E_CROW) return 0;
    const engine::Vector3 at = transform->Position() + engine::Vector3(x, 0, z);
    EnemyController* enemy = EnemyFactory::CreateEnemyForTrap(type, at);
    // An enemy that could not be created is still charged, so the budget keeps falling and the
    // trap can come to an end.
    if (!enemy) return MissionWeight(type);
    enemy->trap_controller = this;
    // The set holds handles, not owning pointers: an enemy destroyed elsewhere simply stops
    // counting in CheckTrapEnemyCount, even if RemoveEnemy was not called for it.
    enemy_trap_set.emplace_back(enemy);
    return MissionWeight(type);
}

int SceneTrapController::CheckTrapEnemyCount() const {
    return static_cast<int>(std::count_if(enemy_trap_set.begin(), enemy_trap_set.end(),
                                          [](const auto& h) { return h.IsAlive(); }));
}

void SceneTrapController::RemoveEnemy(EnemyController* enemy) {
    enemy_trap_set.erase(std::remove_if(enemy_trap_set.begin(), enemy_trap_set.end(),
                                        [&](const auto& h) { return h.Get() == enemy; }),
                         enemy_trap_set.end());
}

void SceneTrapController::Update() {
    if (!is_trigered || !is_traping) return;
    const float now = Now();
    if (now - last_check_time < check_rate) return;
    last_check_time = now;
    // Both tests are needed. The count alone is 0 during the delay before the first enemy and
    // would open the doors at once; the budget alone would open them while the last enemies still
    // live.
    if (CheckTrapEnemyCount() == 0 && mission_life <= 0) {
        engine::Log::Info("Open Door!");
        // Ends the polling; is_trigered stays set, so the trap does not arm itself again.
        is_traping = false;
        if (SceneDoorController* door = Door(Enter_door)) door->RiseDoor();
        if (SceneDoorController* door = Door(Exit_door)) door->RiseDoor();
    }
}
