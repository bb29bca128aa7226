/*
 * Drives the mission panels: a text panel with a timed entry effect, an icon panel and an animated
 * progress bar. The effect runs as a chain of delayed calls from Show to ShowEff to HideEff. The
 * bar is split in two: SetMissionBar records a start, a target and a time, and UpdateMissionBar
 * must then be called repeatedly to move the bar there.
 */
#include "scene/hud/MissionInfoPanels.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "scene/hud/GameMainPanelController.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

ENGINE_DEFINE_COMPONENT(MissionInfoPanelController) {
    b.Field("mission_content", &MissionInfoPanelController::mission_content);
    b.Field("mission_eff", &MissionInfoPanelController::mission_eff);
    b.Field("eff_time", &MissionInfoPanelController::eff_time);
    // ShowEff and HideEff are also passed to Invoke as strings, so renaming either means changing
    // those strings too.
    b.Method("ShowEff", &MissionInfoPanelController::ShowEff);
    b.Method("HideEff", &MissionInfoPanelController::HideEff);
}
ENGINE_DEFINE_COMPONENT(MissionCleanPanelController) {
    b.Field("mission_width", &MissionCleanPanelController::mission_width);
    b.Field("mission_lerp_speed", &MissionCleanPanelController::mission_lerp_speed);
    b.Field("mission_bar", &MissionCleanPanelController::mission_bar);
    b.Field("mission_rect", &MissionCleanPanelController::mission_rect);
    b.Field("mission_bar_icon", &MissionCleanPanelController::mission_bar_icon);
}
ENGINE_DEFINE_COMPONENT(MissionIconPanelController) { b.Field("npc_icon", &MissionIconPanelController::npc_icon); }
ENGINE_DEFINE_COMPONENT(MissionBossPanelController) {}
ENGINE_DEFINE_COMPONENT(MissionNpcConvoyPanelController) {}
ENGINE_DEFINE_COMPONENT(MissionNpcResPanelController) {}
ENGINE_DEFINE_COMPONENT(MissionTimeAlivePanelController) {}
ENGINE_DEFINE_COMPONENT(MissionTimeKillPanelController) {}

void MissionInfoPanelController::Show() {
    if (engine::GameObject* eff = mission_eff.Get()) eff->SetActive(true);
    UIPanelController::Show();
    Invoke("ShowEff", 0.5f);
}

void MissionInfoPanelController::SetContent(const std::string& text) {
    if (mission_content) mission_content->SetText(text);
}

void MissionInfoPanelController::ShowEff() {
    engine::GameObject* eff = mission_eff.Get();
    if (!eff) return;
    // Activated again because a HideEff left over from an earlier Show may have switched it off
    // during the half-second wait.
    eff->SetActive(true);
    // The entry effect's clip runs once and the effect goes with its end.
    Invoke("HideEff", GameMainPanelController::PlayClip(eff->transform, "mubiao", false, eff_time));
}

void MissionInfoPanelController::HideEff() {
    if (engine::GameObject* eff = mission_eff.Get()) eff->SetActive(false);
}

void MissionIconPanelController::SetIcon(const std::string& frame) {
    if (npc_icon) npc_icon->SetTexture(frame);
}

void MissionCleanPanelController::SetMissionBar(float percent) {
    last_mission_update_time = static_cast<float>(engine::Time::ScaledTime());
    is_mission_update = true;
    // The percent is a fraction: 0.5 of a mission_width of 200 gives a target of 100. It is not
    // clamped here.
    mission_target_width = mission_width * percent;
    // Starting from the width now on screen lets a new value arrive in mid-animation without a
    // jump.
    mission_ori_width = mission_rect ? mission_rect->Size().x : 0;
}

void MissionCleanPanelController::UpdateMissionBar() {
    if (!is_mission_update) return;
    const float elapsed = static_cast<float>(engine::Time::ScaledTime()) - last_mission_update_time;
    // The speed is the inverse of the duration and must be positive; 2 means half a second. From
    // width 40 to 100, after 0.25 s t is 0.5 and the width 70.
    const float t = std::clamp(elapsed * mission_lerp_speed, 0.0f, 1.0f);
    const float width = mission_ori_width + (mission_target_width - mission_ori_width) * t;
    if (mission_rect) {
        mission_rect->SetSize({width, mission_rect->Size().y});
        mission_rect->SetNeedUpdate(true);
    }
    if (mission_bar) mission_bar->SetNeedUpdate(true);
    if (mission_bar_icon) {
        engine::Vector3 p = mission_bar_icon->transform->LocalPosition();
        // The icon follows the bar at half its width left of the origin, so a width of 70 puts it
        // at x -35.
        p.x = -width / 2;
        mission_bar_icon->transform->SetLocalPosition(p);
    }
    // Tested after the width is written, so the last pass still places the bar at its target
    // before the updates stop.
    if (elapsed >= 1 / mission_lerp_speed) is_mission_update = false;
}
