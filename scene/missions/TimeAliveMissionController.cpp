/*
 * Runs the survival mission, which is won by outlasting a clock. The start routine picks the day's
 * waves, waits out any cut-scene and then sets mission_started, which lets Update count
 * mission_life_time down. Both sides share that field: the wave loop stops when it reaches zero,
 * and Update reports the finish.
 */
#include "scene/missions/TimeAliveMissionController.h"

#include <cstdio>
#include <utility>

#include "data/GameConfig.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "scene/GameSceneController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"

ENGINE_DEFINE_COMPONENT(TimeAliveMissionController) {
    b.Field("mission_life_time", &TimeAliveMissionController::mission_life_time);
    b.Field("update_info_rate", &TimeAliveMissionController::update_info_rate);
    b.Method("MissionStart", &TimeAliveMissionController::MissionStart);
}

void TimeAliveMissionController::Register() {
    RegisterKind(MissionType::Time_ALive, [](engine::GameObject* owner) -> MissionController* {
        return owner->AddComponent<TimeAliveMissionController>();
    });
}

std::vector<EnemyType> TimeAliveMissionController::GetMissionEnemyTypeList() {
    return TodaysEnemyTypes(&GameConfig::EnemyWaveInfo_Normal_Set);
}

// Whole seconds, cut off and not rounded: 125.9 gives "02:05". Zero or less gives "00:00", and
// minutes wrap at 60, so 3725 also gives "02:05".
std::string TimeAliveMissionController::FormatTimeLeft(float seconds) {
    const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (whole / 60) % 60, whole % 60);
    return text;
}

void TimeAliveMissionController::Update() {
    MissionController::Update();
    GameSceneController* scene = GameSceneController::Instance();
    // The clock stands still during a cut-scene, as it does while paused.
    if (scene && scene->GamePlayingState == GameSceneController::PlayingState::CG) return;
    if (!mission_started || is_mission_finished || is_mission_paused) return;
    // Tested before the subtraction, so the finish comes on the pass after the clock has run out.
    if (mission_life_time <= 0) {
        MissionFinished();
        return;
    }
    mission_life_time -= engine::Time::DeltaTime();
    const float now = static_cast<float>(engine::Time::ScaledTime());
    // refreshed_ lets the first pass write at once; later ones wait for update_info_rate. The
    // clock itself runs every pass.
    if (refreshed_ && now - last_update_info_time < update_info_rate) return;
    refreshed_ = true;
    last_update_info_time = now;
    shown_ = FormatTimeLeft(mission_life_time);
    GameMainPanelController* hud = scene ? scene->game_main_panel : nullptr;
    if (auto* panel = hud ? dynamic_cast<MissionInfoPanelController*>(hud->time_alive_panel) : nullptr)
        panel->SetContent(shown_);
}

engine::Task TimeAliveMissionController::MissionStart() {
    InitMissionController();
    mission_type = MissionType::Time_ALive;
    CaculateDifficulty();
    co_await engine::NextFrame();

    co_await WaitForPlayer();
    GameSceneController* scene = GameSceneController::Instance();
    const GameConfig* cfg = GameConfig::Instance();
    const EnemyWaveInfoList* waves = cfg ? ChooseWaveList(cfg->EnemyWaveInfo_Normal_Set, scene->DayLevel()) : nullptr;
    if (!waves) engine::Log::Error("Survival mission: no waves for day ", scene->DayLevel());

    co_await WaitOutCutScene();
    // The clock starts here, so the second waited next already comes off the survival time.
    mission_started = true;
    co_await engine::WaitSeconds(1);

    WaveLoop loop;
    loop.waves = waves;
    if (cfg) loop.interval = cfg->EnemyWave_Interval_Normal;
    // Tests the clock and not is_mission_finished, so a pause, which stops the clock, cannot bring
    // the end of the waves nearer.
    loop.stop = [this] { return mission_life_time <= 0; };
    co_await RunWaves(std::move(loop));
    engine::Log::Info("Mission Life Over~");
}
