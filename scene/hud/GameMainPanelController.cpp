#include "scene/hud/GameMainPanelController.h"

#include "engine/core/Fields.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

ENGINE_DEFINE_COMPONENT(GameMainPanelController) {
    b.Field("clean_panel", &GameMainPanelController::clean_panel);
    b.Field("time_alive_panel", &GameMainPanelController::time_alive_panel);
    b.Field("npc_res_panel", &GameMainPanelController::npc_res_panel);
    b.Field("npc_convoy_panel", &GameMainPanelController::npc_convoy_panel);
    b.Field("boss_panel", &GameMainPanelController::boss_panel);
    b.Field("npc_hp_bar", &GameMainPanelController::npc_hp_bar);
    b.Field("avatar_icon", &GameMainPanelController::avatar_icon);
    b.Field("mission_day_label", &GameMainPanelController::mission_day_label);
    b.Field("mission_day_label_time", &GameMainPanelController::mission_day_label_time);
    b.Method("HideMissionDayLabel", &GameMainPanelController::HideMissionDayLabel);
}

void GameMainPanelController::SetIcon(const std::string& frame) {
    if (avatar_icon) avatar_icon->SetTexture(frame);
}

void GameMainPanelController::HidePanels() {
    for (UIPanelController* p : {clean_panel, time_alive_panel, npc_res_panel, npc_convoy_panel, boss_panel})
        if (p) p->Hide();
}

void GameMainPanelController::ShowNpcHpBar(bool shown) {
    if (engine::GameObject* bar = npc_hp_bar.Get()) bar->SetActive(shown);
}

void GameMainPanelController::ShowMissionDayLabel(const std::string& text) {
    if (!mission_day_label) return;
    mission_day_label->SetText(text);
    mission_day_label->game_object->SetActive(true);
    CancelInvoke("HideMissionDayLabel");
    Invoke("HideMissionDayLabel", mission_day_label_time);
}

void GameMainPanelController::HideMissionDayLabel() {
    if (mission_day_label) mission_day_label->game_object->SetActive(false);
}
