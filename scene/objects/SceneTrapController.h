#pragma once
// An ambush trap: a trigger volume between two barrier doors. The player walking in shuts both
// doors; enemies rise inside the trap's area wave after wave until a budget that grows with the
// day level is spent and every one of them is gone; then the doors rise again. A trap works
// once, and is inert in coop play and in the escort and resource missions.
#include <vector>

#include "enemies/navigation/EnemyRailController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/physics/CollisionListener.h"

enum class EnemyType : int;
struct EnemyWaveInfoList;

class SceneDoorController : public engine::Component {
    ENGINE_COMPONENT(SceneDoorController, engine::Component)
public:
    enum class DoorState : int { None = 0, Rise = 1, Drop = 2 };
    static constexpr float kOpenHeight = 4;

    float door_speed = 3;                          // units per second
    engine::Handle<engine::GameObject> trap_door;  // the barrier; the child "railing" when unset
    DoorState door_state = DoorState::None;
    engine::Handle<EnemyRailController> enemy_rail;

    void Start() override;
    void Update() override;
    virtual void RiseDoor();
    virtual void DropDoor();
};

class SceneTrapController : public engine::Component, public engine::CollisionListener, public EnemyHolder {
    ENGINE_COMPONENT(SceneTrapController, engine::Component)
public:
    static constexpr size_t kMaxEnemies = 32;
    static constexpr float kFirstWaveDelay = 4;
    static constexpr float kSpawnInterval = 1;

    engine::Handle<engine::GameObject> Enter_door;
    engine::Handle<engine::GameObject> Exit_door;
    bool is_trigered = false;
    bool is_traping = false;
    float mission_life = 5;
    std::vector<engine::Handle<EnemyController>> enemy_trap_set;
    float last_check_time = 0;
    float check_rate = 0.5f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    int CheckTrapEnemyCount() const;
    // One enemy of `type` somewhere in the trap's area; the budget it used (0 for a crow).
    float SpwanZombiesFromGrave(EnemyType type);
    void CaculateDifficulty();
    void RemoveEnemy(EnemyController* enemy) override;

    // Whether this trap can never be set off in the running mission.
    static bool InertHere();

private:
    engine::Task TrapRoutine();
    SceneDoorController* Door(const engine::Handle<engine::GameObject>& door) const;
    const EnemyWaveInfoList* wave_list_ = nullptr;
};
