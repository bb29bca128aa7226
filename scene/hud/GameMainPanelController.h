#pragma once
// The in-mission HUD panel as far as the driver sets it up: the avatar portrait, the day
// caption, the five mission info panels and the friendly character's health bar. The HUD's
// bars, buttons and handlers grow on this class.
#include <string>

#include "engine/core/GameObject.h"
#include "ui/UIPanelController.h"

class ZUIMeshSprite;
class ZUILabel;

class GameMainPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameMainPanelController, UIPanelController)
public:
    UIPanelController* clean_panel = nullptr;
    UIPanelController* time_alive_panel = nullptr;
    UIPanelController* npc_res_panel = nullptr;
    UIPanelController* npc_convoy_panel = nullptr;
    UIPanelController* boss_panel = nullptr;
    engine::Handle<engine::GameObject> npc_hp_bar;
    ZUIMeshSprite* avatar_icon = nullptr;
    ZUILabel* mission_day_label = nullptr;
    // How long the caption stays up, in seconds of game time.
    float mission_day_label_time = 3;

    // The portrait's atlas frame.
    void SetIcon(const std::string& frame);
    // Hides the five info panels.
    void HidePanels();
    void ShowNpcHpBar(bool shown);
    // Shows the caption for a few seconds.
    void ShowMissionDayLabel(const std::string& text);
    void HideMissionDayLabel();
};
