/*
 * Runs a mission that lasts as long as its enemy-value budget. CaculateDifficulty fills the budget
 * from the scene's reward total, SpendMissionLife draws it down, and the wave loop started by
 * MissionStart stops once it is used up. Update works beside that coroutine and passes the spent
 * share to the clean panel.
 */
#include "scene/missions/CleanerMissionController.h"

#include <algorithm>

#include "data/GameConfig.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "scene/GameSceneController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"

ENGINE_DEFINE_COMPONENT(CleanerMissionController) {
    b.Field("mission_life", &CleanerMissionController::mission_life);
    b.Field("mission_life_total", &CleanerMissionController::mission_life_total);
    b.Method("MissionStart", &CleanerMissionController::MissionStart);
}

void CleanerMissionController::Register() {
    RegisterKind(MissionType::Cleaner, [](engine::GameObject* owner) -> MissionController* {
        return owner->AddComponent<CleanerMissionController>();
    });
}

void CleanerMissionController::CaculateDifficulty() {
    GameSceneController* scene = GameSceneController::Instance();
    // Without a scene the budget is 0, which counts as already spent, so no wave would start.
    mission_life = mission_life_total = scene ? scene->enemy_standard_reward_total : 0;
}

std::vector<EnemyType> CleanerMissionController::GetMissionEnemyTypeList() {
    // The same table and day level as in MissionStart, so the list matches what the waves can
    // spawn.
    return TodaysEnemyTypes(&GameConfig::EnemyWaveInfo_Normal_Set);
}

float CleanerMissionController::SpentShare() const {
    // An empty budget counts as fully spent, which also keeps the division below from dividing by
    // zero.
    if (mission_life_total <= 0) return 1;
    // With a total of 200 and 50 left, this gives 1 - 50 / 200 = 0.75. An overdrawn budget of -10
    // is taken as 0 and gives 1.
    return std::clamp(1 - std::max(mission_life, 0.0f) / mission_life_total, 0.0f, 1.0f);
}

engine::Task CleanerMissionController::MissionStart() {
    InitMissionController();
    mission_type = MissionType::Cleaner;
    CaculateDifficulty();
    co_await engine::NextFrame();

    co_await WaitForPlayer();
    GameSceneController* scene = GameSceneController::Instance();
    player = scene->player_controller;

    const GameConfig* cfg = GameConfig::Instance();
    wave_list = cfg ? ChooseWaveList(cfg->EnemyWaveInfo_Normal_Set, scene->DayLevel()) : nullptr;
    if (!wave_list) engine::Log::Error("Cleaner mission: no waves for day ", scene->DayLevel());

    while (scene->GamePlayingState == GameSceneController::PlayingState::CG) co_await engine::NextFrame();
    co_await engine::WaitSeconds(4);

    WaveLoop loop;
    loop.waves = wave_list;
    if (cfg) loop.interval = cfg->EnemyWave_Interval_Normal;
    loop.stop = [this] { return BudgetSpent(); };
    // The last kill can overdraw the budget, so a stop noticed inside a wave sets it back to 0.
    loop.on_stop_in_wave = [this] { mission_life = 0; };
    if (!BudgetSpent()) co_await RunWaves(std::move(loop));
    MissionFinished();
}

void CleanerMissionController::Update() {
    MissionController::Update();
    // Compared as shown (never below 0): a spent budget would otherwise restart the bar's move
    // every frame and never let it reach full.
    const float shown = std::max(mission_life, 0.0f);
    if (is_mission_finished || shown == last_mission_life) return;
    // Stored before the panel is looked for, so a value that found no panel is not tried again
    // until the budget changes.
    last_mission_life = shown;
    GameSceneController* scene = GameSceneController::Instance();
    GameMainPanelController* hud = scene ? scene->game_main_panel : nullptr;
    if (auto* panel = hud ? dynamic_cast<MissionCleanPanelController*>(hud->clean_panel) : nullptr)
        panel->SetMissionBar(SpentShare());
}
