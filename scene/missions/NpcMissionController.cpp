/*
 * Gives the friendly-character kinds their common parts. A kind's Update calls LookAtKeyMan, while
 * its start routine fetches the waves and awaits RunNpcWaves. The two sides meet in
 * is_mission_finished, which ends both the looks and the waves.
 */
#include "scene/missions/NpcMissionController.h"

#include <utility>

#include "data/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"

ENGINE_DEFINE_COMPONENT(NpcMissionController) {}

std::vector<EnemyType> NpcMissionController::GetMissionEnemyTypeList() {
    return TodaysEnemyTypes(&GameConfig::EnemyWaveInfo_Npc_Set);
}

NpcMissionController::KeyMan NpcMissionController::LookAtKeyMan(NPCController* key_man) {
    if (is_mission_finished || !key_man || is_mission_paused) return KeyMan::NotLooked;
    const float now = static_cast<float>(engine::Time::ScaledTime());
    // With the default rate of 0.5, a look at 10.0 s is followed by none before 10.5 s.
    if (now - last_check_info_time < check_info_rate) return KeyMan::NotLooked;
    last_check_info_time = now;
    if (key_man->Npc_State() != key_man->DEAD_STATE) return KeyMan::Alive;
    if (GameSceneController* scene = GameSceneController::Instance()) scene->OnKeyManDead(key_man);
    return KeyMan::Dead;
}

void NpcMissionController::GiveUp(const std::string& why) {
    engine::Log::Error(KindName(), ": ", why, "; back to the shop");
    // Set before leaving, so no further look can report a death.
    is_mission_finished = true;
    if (GameSceneController* scene = GameSceneController::Instance()) scene->GoShopScene();
}

const EnemyWaveInfoList* NpcMissionController::TodaysNpcWaves() const {
    const GameConfig* cfg = GameConfig::Instance();
    GameSceneController* scene = GameSceneController::Instance();
    // Null without a configuration or a scene; callers pass it on to the wave loop as it is.
    const EnemyWaveInfoList* waves = cfg && scene ? ChooseWaveList(cfg->EnemyWaveInfo_Npc_Set, scene->DayLevel()) : nullptr;
    if (!waves && scene) engine::Log::Error(KindName(), ": no waves for day ", scene->DayLevel());
    return waves;
}

engine::Task NpcMissionController::RunNpcWaves(const EnemyWaveInfoList* waves, const GameConfig* cfg) {
    WaveLoop loop;
    loop.waves = waves;
    // Without a configuration the interval keeps its defaults.
    if (cfg) loop.interval = cfg->EnemyWave_Interval_Npc;
    loop.stop = [this] { return is_mission_finished; };
    co_await RunWaves(std::move(loop));
    engine::Log::Info("Mission Life Over~");
}
