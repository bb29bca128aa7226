#pragma once
// The base of the mission kinds: a component the driver adds to its own object once the player,
// the pools and the panels exist. The base collects the scene's spawn points and keeps the play
// time; the kinds replace the start routine, spawn their waves and report the end of spawning.
#include <functional>
#include <map>
#include <vector>

#include "data/GameEnums.h"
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
    // The shared wave loop of the kinds that fight waves: spawns the waves of `waves` with the
    // waits of `interval` until `stop` holds; `on_stop` runs where the stop test cuts a wave or
    // a line short. Until the waves are filled in it only waits for the stop test.
    struct WaveLoop {
        const EnemyWaveInfoList* waves = nullptr;
        const EnemyWaveIntervalInfo* interval = nullptr;
        std::function<bool()> stop;
        std::function<void()> on_stop;
    };
    virtual engine::Task RunWaveLoop(WaveLoop loop);
    // The Cleaner kind's spawn budget: each enemy set up takes its reward value off.
    virtual void SpendMissionLife(float /*exp*/) {}
    // The mission boss's data; only the boss kind has one.
    virtual const EnemyData* MissionBossData() const { return nullptr; }

    // The component a kind is built from, by mission type. A kind not registered yet gets this
    // base under its type, so a scene still comes up; types that no scene kind exists for
    // (None, Coop, MainMission, anything unknown) have none.
    using Factory = std::function<MissionController*(engine::GameObject*)>;
    static void RegisterKind(MissionType type, Factory factory);
    static bool IsSceneKind(MissionType type);
    static MissionController* AddKind(engine::GameObject* owner, MissionType type);

private:
    static std::map<MissionType, Factory>& Kinds();
};
