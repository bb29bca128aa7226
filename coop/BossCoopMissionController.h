#pragma once
// The mission kind of every coop match. It runs on every peer, but only the room master spawns:
// ordinary enemies from the coop wave table until four have been made, then the room's boss, then
// waves until the boss is down, each one announced to the other peers. The others make the
// announced enemies through the message receiver and wait here; when the master flag comes to
// this peer the routine takes over where the scene's counters stand. It also runs the boss's
// summons on the master.
#include <functional>
#include <vector>

#include "coop/ZNetConnection.h"
#include "engine/core/Task.h"
#include "scene/missions/MissionController.h"

struct CoopBossCfg;
class EnemyController;
class GameSceneController;
class PlayerController;

class BossCoopMissionController : public MissionController {
    ENGINE_COMPONENT(BossCoopMissionController, MissionController)
public:
    // The boss comes once this many enemies have been made.
    static constexpr int kEnemiesBeforeBoss = 4;

    // The room-server connection, taken at the start of the routine and let go as soon as the
    // holder no longer holds it, so the kind never keeps a dropped socket open.
    ZNetObjectPtr znetObj;
    // The coop boss once made; on the other peers set by the boss announcement's receiver.
    engine::Handle<EnemyController> boss;
    engine::Handle<PlayerController> player;
    // The match's waves: none when the table has no key at or above the boss's day.
    const EnemyWaveInfoList* wave_list = nullptr;
    // Waves picked so far, before and with the boss.
    int wave_passes = 0;
    // The driver's boss-arrival camera; the coop driver sets it when it adds the kind.
    std::function<void(EnemyController*)> boss_arrival_show;

    engine::Task MissionStart() override;
    // The mission time is not counted.
    void Update() override {}
    // The driver sets the difficulty.
    void CaculateDifficulty() override {}
    // Every distinct type of the match's waves, in order of first appearance, then the boss.
    std::vector<EnemyType> GetMissionEnemyTypeList() override;
    const EnemyData* MissionBossData() const override;

    // One enemy at a random spot of the grave's footprint, announced on the master; the type's
    // mission weight (0 without a grave).
    float SpwanZombiesFromGrave(EnemyType type, engine::GameObject* grave) override;
    // One enemy at the nest's pose, announced on the master; the type's mission weight.
    float SpwanZombiesFromNest(EnemyType type, engine::GameObject* nest) override;
    // The boss at the point's pose, announced with the point's angles on the master; none
    // (logged) without a point.
    EnemyController* SpwanBossFromNest(EnemyType type, engine::GameObject* point);

    EnemyController* MissionBoss() const;
    // Four timed boomers, one per frame, from the grave nearest the boss (the local player
    // without one). Master only.
    engine::Task FatcookSummon();
    // Two sub-bosses the same way.
    engine::Task HalloweenSummon();

    // The room's boss row (the profile's chosen coop boss); none without one.
    static const CoopBossCfg* BossRow();
    // The waves of the first key, in table order, not below the day; none when every key is below.
    static const EnemyWaveInfoList* CoopWaveList(int day_level);
    // The boss is still there with hp above 0.
    bool BossAlive() const;

private:
    // The connection while the holder still holds it (dropped otherwise); none without one.
    ZNetObject* Net();
    GameSceneController* Scene() const;
    // The enemies made so far: the scene's next enemy id.
    int EnemiesMade() const;
    // One enemy of the line from its kind of point, false when the line spawns nothing (a From
    // that is neither nest nor grave, or a scene without that kind of point).
    bool SpawnFromLine(const EnemySpawnInfo& line);
    // Made, announced, with the ground bursting open for the small kinds.
    float SpawnAt(EnemyType type, const engine::Vector3& position, const engine::Quaternion& rotation);
    // Waits until fewer than 32 are alive and no cut-scene plays, looking once a second.
    engine::Task WaitForRoom();
    engine::Task BeforeTheBoss();
    void BringInTheBoss(const CoopBossCfg& row);
    engine::Task WithTheBoss();
    engine::Task SummonFromNearestGrave(EnemyType type, int count);

    bool told_no_nest_ = false, told_no_grave_ = false;
};

// The second coop kind, which no driver adds: it collects the scene's points, marks itself a coop
// mission, remembers the local player and spawns nothing.
class CoopMissionController : public MissionController {
    ENGINE_COMPONENT(CoopMissionController, MissionController)
public:
    engine::Handle<EnemyController> boss;
    engine::Handle<PlayerController> player;

    engine::Task MissionStart() override;
    void Update() override {}
    void CaculateDifficulty() override {}
    // Today's single-player boss waves' types, then the quest's boss.
    std::vector<EnemyType> GetMissionEnemyTypeList() override;
};
