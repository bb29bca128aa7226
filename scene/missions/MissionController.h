#pragma once
// The base of the mission kinds: a component the driver adds to its own object once the player,
// the pools and the panels exist. The base collects the scene's spawn points and keeps the play
// time; the kinds replace the start routine, spawn their waves and report the end of spawning.
#include <functional>
#include <map>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameEnums.h"
#include "enemies/EnemyWaveInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"

struct EnemyWaveInfoList;
struct EnemyWaveIntervalInfo;

class EnemyData;

class MissionController : public engine::Component {
    ENGINE_COMPONENT(MissionController, engine::Component)
public:
    MissionType mission_type = MissionType::None;
    std::vector<engine::Handle<engine::GameObject>> zombie_nest_array;
    std::vector<engine::Handle<engine::GameObject>> zombie_grave_array;
    std::vector<engine::Handle<engine::GameObject>> zombie_boss_array;
    bool is_mission_finished = false;
    bool is_mission_paused = false;
    float mission_total_time = 0;

    void Start() override;
    void Update() override;

    // The kind's own routine, from its first frame; the base waits a frame and ends.
    virtual engine::Task MissionStart();
    virtual void CaculateDifficulty() {}
    // The children of "Scene_Config/Nest", "Grave" and "Boss", in child order.
    virtual void InitMissionController();
    // The kind's spawning is over: tells the driver.
    virtual void MissionFinished();
    virtual void SetMissionPaused(bool paused) { is_mission_paused = paused; }
    // The enemy kinds this mission can spawn, so their templates load up front.
    virtual std::vector<EnemyType> GetMissionEnemyTypeList() { return {}; }
    // The kinds that wait for a friendly character before their waves begin.
    virtual void StartSpawnEnemy() {}
    // The Cleaner kind's spawn budget: each enemy set up takes its reward value off.
    virtual void SpendMissionLife(float /*exp*/) {}
    // The mission boss's data; only the boss kind has one.
    virtual const EnemyData* MissionBossData() const { return nullptr; }

    // Registered enemies at which spawning waits.
    static constexpr int MISSION_ENEMY_LIMIT = 32;
    using WaveTable = OrderedMap<int, ConfigRow<EnemyWaveInfoList>>;

    // One enemy at a random spot of the grave's footprint (its local scale x and z); a crow goes
    // to the first crow way point instead. Returns the type's mission weight.
    virtual float SpwanZombiesFromGrave(EnemyType type, engine::GameObject* grave);
    // One enemy at the nest's pose. Returns the type's mission weight.
    virtual float SpwanZombiesFromNest(EnemyType type, engine::GameObject* nest);
    // The nearest grave closer than about 100 units (squared distance below 9999); ties keep the
    // earlier one.
    engine::GameObject* FindClosedGrave(const engine::Vector3& position) const;

    // The waves of the smallest key not below the day level; above every key, the last key's.
    static const EnemyWaveInfoList* ChooseWaveList(const WaveTable& table, int day_level);
    // The distinct enemy types of every line of every wave, in order of first appearance.
    static std::vector<EnemyType> WaveEnemyTypes(const EnemyWaveInfoList* list);
    // The enemy types of today's waves in one of the config's wave tables; none without a config
    // or a scene.
    static std::vector<EnemyType> TodaysEnemyTypes(WaveTable GameConfig::*table);

    // What a wave kind gives the shared wave loop.
    struct WaveLoop {
        const EnemyWaveInfoList* waves = nullptr;
        EnemyWaveIntervalInfo interval;
        std::function<bool()> stop;
        // Called when the stop test ends a line or a wave early (the Cleaner kind zeroes its budget).
        std::function<void()> on_stop_in_wave;
    };
    // Runs waves until the stop test holds at the top of a pass, then returns.
    engine::Task RunWaves(WaveLoop loop);
    // A kind's own hold before each spawn, looked at again every second (the Boss kind waits out
    // its cut-scenes).
    virtual bool HoldSpawning() const { return false; }
    // Frame by frame until the scene has its player.
    engine::Task WaitForPlayer();
    // Frame by frame while the scene plays a cut-scene.
    engine::Task WaitOutCutScene();

    // The component a kind is built from, by mission type. Only registered kinds are made: a scene
    // kind not built yet has none, as the types no scene kind exists for (None, Coop, MainMission,
    // anything unknown), so its quest goes back to the shop instead of a mission that never ends.
    // An empty factory takes a registration back.
    using Factory = std::function<MissionController*(engine::GameObject*)>;
    static void RegisterKind(MissionType type, Factory factory);
    static bool IsSceneKind(MissionType type);
    static MissionController* AddKind(engine::GameObject* owner, MissionType type);

private:
    static std::map<MissionType, Factory>& Kinds();
};
