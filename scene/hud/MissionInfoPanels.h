#pragma once
// The small HUD panels that show each mission kind's goal and progress.
#include <string>

#include "engine/core/GameObject.h"
#include "ui/UIPanelController.h"

class ZUILabel;
class ZUIMeshSprite;
class ZUIRect;

// A text panel whose showing plays a short entry effect.
class MissionInfoPanelController : public UIPanelController {
    ENGINE_COMPONENT(MissionInfoPanelController, UIPanelController)
public:
    ZUILabel* mission_content = nullptr;
    engine::Handle<engine::GameObject> mission_eff;
    // How long the entry effect stays up, in seconds of game time, when it has no "mubiao" clip.
    float eff_time = 1;

    void Show() override;
    void SetContent(const std::string& text);
    void ShowEff();
    void HideEff();
};

// The clear-the-area panel: the share of the enemies already met, as a bar.
class MissionCleanPanelController : public MissionInfoPanelController {
    ENGINE_COMPONENT(MissionCleanPanelController, MissionInfoPanelController)
public:
    float mission_width = 178;
    float last_mission_update_time = 0;
    bool is_mission_update = false;
    float mission_target_width = 0;
    float mission_ori_width = 0;
    float mission_lerp_speed = 2;
    ZUIMeshSprite* mission_bar = nullptr;
    ZUIRect* mission_rect = nullptr;
    ZUIMeshSprite* mission_bar_icon = nullptr;

    void SetMissionBar(float percent);
    void Update() override { UpdateMissionBar(); }
    void UpdateMissionBar();
};

// The boss and escort panels carry an icon too.
class MissionIconPanelController : public MissionInfoPanelController {
    ENGINE_COMPONENT(MissionIconPanelController, MissionInfoPanelController)
public:
    ZUIMeshSprite* npc_icon = nullptr;
    void SetIcon(const std::string& frame);
};

class MissionBossPanelController : public MissionIconPanelController {
    ENGINE_COMPONENT(MissionBossPanelController, MissionIconPanelController)
};
class MissionNpcConvoyPanelController : public MissionIconPanelController {
    ENGINE_COMPONENT(MissionNpcConvoyPanelController, MissionIconPanelController)
};
class MissionNpcResPanelController : public MissionInfoPanelController {
    ENGINE_COMPONENT(MissionNpcResPanelController, MissionInfoPanelController)
};
class MissionTimeAlivePanelController : public MissionInfoPanelController {
    ENGINE_COMPONENT(MissionTimeAlivePanelController, MissionInfoPanelController)
};
// Shown plainly, without the entry effect.
class MissionTimeKillPanelController : public MissionInfoPanelController {
    ENGINE_COMPONENT(MissionTimeKillPanelController, MissionInfoPanelController)
public:
    void Show() override { UIPanelController::Show(); }
};
