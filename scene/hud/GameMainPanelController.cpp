/*
 * Turns values handed in by the game into bars, labels, icons and short effects on the HUD. Bar
 * setters only record a target; Update then moves the rectangles, so a new value shows from the
 * next Update on. Timed effects switch an object on, start its clip through PlayClip and use
 * Invoke to hide it after the length that comes back. SetComboBarStar ties the combo parts
 * together and reads the current bonuses from the scene's player. Widgets may be missing, and the
 * setters then skip them.
 */
#include "scene/hud/GameMainPanelController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerController.h"
#include "player/SkillUIController.h"
#include "scene/GameSceneController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

ENGINE_DEFINE_COMPONENT(GameMainPanelController) {
    b.Field("avatar_icon", &GameMainPanelController::avatar_icon);
    b.Field("Hp_bar", &GameMainPanelController::Hp_bar);
    b.Field("Hp_rect", &GameMainPanelController::Hp_rect);
    b.Field("Exp_bar", &GameMainPanelController::Exp_bar);
    b.Field("Exp_rect", &GameMainPanelController::Exp_rect);
    b.Field("Combo_bar", &GameMainPanelController::Combo_bar);
    b.Field("Combo_rect", &GameMainPanelController::Combo_rect);
    b.Field("npc_hp_bar", &GameMainPanelController::npc_hp_bar);
    b.Field("npc_hp_bar_sprite", &GameMainPanelController::npc_hp_bar_sprite);
    b.Field("npc_hp_rect", &GameMainPanelController::npc_hp_rect);
    b.Field("npc_hp_bar_icon", &GameMainPanelController::npc_hp_bar_icon);
    b.Field("bullet_label", &GameMainPanelController::bullet_label);
    b.Field("combo_label", &GameMainPanelController::combo_label);
    b.Field("add_bullet_button", &GameMainPanelController::add_bullet_button);
    b.Field("add_bullet_button_label", &GameMainPanelController::add_bullet_button_label);
    b.Field("weapon_button", &GameMainPanelController::weapon_button);
    b.Field("skill_button_list", &GameMainPanelController::skill_button_list);
    b.Field("clean_panel", &GameMainPanelController::clean_panel);
    b.Field("time_alive_panel", &GameMainPanelController::time_alive_panel);
    b.Field("npc_res_panel", &GameMainPanelController::npc_res_panel);
    b.Field("npc_convoy_panel", &GameMainPanelController::npc_convoy_panel);
    b.Field("boss_panel", &GameMainPanelController::boss_panel);
    b.Field("rebirth_panel", &GameMainPanelController::rebirth_panel);
    b.Field("buff_icon_1", &GameMainPanelController::buff_icon_1);
    b.Field("buff_icon_2", &GameMainPanelController::buff_icon_2);
    b.Field("buff_label_1", &GameMainPanelController::buff_label_1);
    b.Field("buff_label_2", &GameMainPanelController::buff_label_2);
    b.Field("combo_eff", &GameMainPanelController::combo_eff);
    b.Field("help_eff", &GameMainPanelController::help_eff);
    b.Field("game_tip_label", &GameMainPanelController::game_tip_label);
    b.Field("mission_day_label", &GameMainPanelController::mission_day_label);
    b.Field("skill_cd_label_1", &GameMainPanelController::skill_cd_label_1);
    b.Field("mission_day_label_time", &GameMainPanelController::mission_day_label_time);
    b.Field("combo_eff_time", &GameMainPanelController::combo_eff_time);
    b.Field("help_eff_time", &GameMainPanelController::help_eff_time);
    // Invoke finds these three by name, so the strings here must match those passed to it in
    // ShowMissionDayLabel, ShowComboLabelEff and ShowHelpLabelEff.
    b.Method("HideMissionDayLabel", &GameMainPanelController::HideMissionDayLabel);
    b.Method("HideComboLabelEff", &GameMainPanelController::HideComboLabelEff);
    b.Method("HideHelpLabelEff", &GameMainPanelController::HideHelpLabelEff);
}

namespace {

// The bars' Set and Step compare times with each other, so both must be given this same clock.
float Now() { return static_cast<float>(engine::Time::ScaledTime()); }

void Shown(engine::Component* c, bool shown) {
    if (c) c->game_object->SetActive(shown);
}

void SetRectWidth(ZUIRect* rect, ZUIMeshSprite* bar, float width) {
    if (!rect) return;
    rect->SetSize({width, rect->Size().y});
    // Both are marked: the rectangle has a new size, and the sprite it clips has to be drawn again
    // to show it.
    rect->SetNeedUpdate(true);
    if (bar) bar->SetNeedUpdate(true);
}

} // namespace

// percent is a fraction and is not clamped: 0.5 of a 162 wide bar aims at 81. Starting from the
// width now shown lets a second change in the middle of a move carry on from there instead of
// jumping back.
void HudBar::Set(float percent, ZUIRect* rect, float now) {
    last_update_time = now;
    updating = true;
    target_width = full_width * percent;
    ori_width = rect ? rect->Size().x : 0;
}

void HudBar::Step(ZUIRect* rect, ZUIMeshSprite* bar, float now) {
    if (!updating) return;
    // With lerp_speed 2, a move from 162 to 81 stands at 121.5 after 0.25 seconds. The clamp keeps
    // a late frame, say at 0.7 seconds, from running past the target.
    const float t = std::clamp((now - last_update_time) * lerp_speed, 0.0f, 1.0f);
    SetRectWidth(rect, bar, ori_width + (target_width - ori_width) * t);
    // Checked after the width is set, so the last step lands on the target before the move is
    // switched off.
    if (now - last_update_time >= 1 / lerp_speed) updating = false;
}

void GameMainPanelController::Start() {
    if (weapon_button) {
        weapon_frame_n = weapon_button->GetControl<ZUIMeshSprite>("button_n");
        weapon_frame_p = weapon_button->GetControl<ZUIMeshSprite>("button_p");
    }
    // The empty check keeps a second run from adding the stars twice.
    if (Combo_bar && combo_stars.empty())
        for (const char* name : {"star_1", "star_2", "star_3"})
            if (engine::Transform* star = Combo_bar->transform->Find(name)) {
                // A star and its effect are pushed together, null included, so that one index fits
                // both lists.
                combo_stars.push_back(star->game_object->GetComponent<ZUIMeshSprite>());
                engine::Transform* eff = star->Find("star_eff");
                combo_stars_eff.push_back(eff ? eff->GetComponent<engine::ParticleSystem>() : nullptr);
            }
    Shown(buff_icon_1, false);
    Shown(buff_icon_2, false);
    // Entries can be null when the scene leaves a panel out, so check them before use.
    panel_list = {clean_panel, time_alive_panel, boss_panel, npc_res_panel, npc_convoy_panel};
    started_ = true;
}

void GameMainPanelController::Update() {
    const float now = Now();
    hp.Step(Hp_rect, Hp_bar, now);
    exp.Step(Exp_rect, Exp_bar, now);
    // Takes the target straight away; the start width and time that Set stored play no part for
    // this bar.
    if (combo.updating) {
        SetRectWidth(Combo_rect, Combo_bar, combo.target_width);
        combo.updating = false;
    }
    engine::GameObject* npc_root = npc_hp_bar.Get();
    // While this bar is hidden its move is not stepped, but the clock runs on. Shown again more
    // than half a second after the last Set, it goes to its target in one frame.
    if (npc_root && npc_root->ActiveInHierarchy()) npc_hp.Step(npc_hp_rect, npc_hp_bar_sprite, now);
}

void GameMainPanelController::SetHpBar(float percent) { hp.Set(percent, Hp_rect, Now()); }
void GameMainPanelController::SetExpBar(float percent) { exp.Set(percent, Exp_rect, Now()); }
void GameMainPanelController::SetComboBar(float percent) { combo.Set(percent, Combo_rect, Now()); }
void GameMainPanelController::SetNpcHpBar(float percent) { npc_hp.Set(percent, npc_hp_rect, Now()); }

void GameMainPanelController::SetNpcBarIcon(const std::string& frame) {
    if (npc_hp_bar_icon) npc_hp_bar_icon->SetTexture(frame);
}

void GameMainPanelController::EnableNpcHpBar(bool shown) {
    if (engine::GameObject* bar = npc_hp_bar.Get()) bar->SetActive(shown);
}

void GameMainPanelController::SetIcon(const std::string& frame) {
    if (avatar_icon) avatar_icon->SetTexture(frame);
}

void GameMainPanelController::UpdateBulletLabel(const std::string& text) {
    if (bullet_label) bullet_label->SetText(text);
}

void GameMainPanelController::UpdateWeaponFrame(const std::string& frame, bool usable) {
    // Both button sprites get the same icon and greying, so the weapon looks the same whichever of
    // them is showing.
    for (ZUIMeshSprite* icon : {weapon_frame_n, weapon_frame_p}) {
        if (!icon) continue;
        icon->SetTexture(frame);
        icon->SetGrayStyle(!usable);
    }
}

void GameMainPanelController::SetComboLabel(const std::string& text) {
    if (combo_label) combo_label->SetText("Combo:" + text);
}

std::string GameMainPanelController::GetPersentString(float ratio) {
    // Halves go to the even neighbour.
    return std::to_string(static_cast<int>(std::nearbyint((ratio - 1) * 100))) + "%";
}

// For n = 2 the first two stars take the lit frame, the third the unlit one, and only the second
// star's effect plays. The switch then sets icons and labels for that tier.
void GameMainPanelController::SetComboBarStar(int n) {
    for (size_t i = 0; i < combo_stars.size() && i < 3; ++i) {
        if (combo_stars[i]) combo_stars[i]->SetTexture(static_cast<int>(i) < n ? "xx-2" : "xx-1");
        // The star just reached sparkles; above three nothing new was reached.
        if (static_cast<int>(i) + 1 == n && i < combo_stars_eff.size() && combo_stars_eff[i])
            combo_stars_eff[i]->Play();
    }
    const GameSceneController* scene = GameSceneController::Instance();
    const PlayerController* player = scene ? scene->player_controller : nullptr;
    // With no scene or player the ratio falls back to 1, which reads as 0%.
    const std::string damage = "Damage + " + GetPersentString(player ? player->ComboDamageRatio() : 1);
    const std::string rate = "Rate of Fire + " + GetPersentString(player ? player->ComboRateRatio() : 1);
    // Icons share two places, x = -53 for the first and -23 for the second. Tier two shows only
    // the second icon, so it moves into the first place and leaves no gap.
    const auto place = [](ZUIMeshSprite* icon, float x) {
        if (!icon) return;
        icon->game_object->SetActive(true);
        icon->transform->SetLocalPosition({x, -32, -1});
    };
    switch (n) {
    case 1:
        place(buff_icon_1, -53);
        Shown(buff_icon_2, false);
        ShowComboLabelEff("cool", "combo_eff1");
        ShowBuffLabelEff1(damage, "buff_label_eff");
        // The second label may still be up from tier three, so the one-bonus tiers put it away.
        HideBuffLabelEff2();
        break;
    case 2:
        Shown(buff_icon_1, false);
        place(buff_icon_2, -53);
        ShowComboLabelEff("IMPRESSIVE!", "combo_eff1");
        ShowBuffLabelEff1(rate, "buff_label_eff");
        HideBuffLabelEff2();
        break;
    case 3:
        place(buff_icon_1, -53);
        place(buff_icon_2, -23);
        // This string is a texture frame name, not text for the player, so its spelling has to
        // stay as the atlas has it.
        ShowComboLabelEff("nubelievable", "combo_eff1");
        ShowBuffLabelEff1(damage, "buff_label_eff");
        ShowBuffLabelEff2(rate, "buff_label_eff");
        break;
    default:
        // Zero stars come here, and everything the tiers switched on is put away.
        Shown(buff_icon_1, false);
        Shown(buff_icon_2, false);
        HideComboLabelEff();
        HideBuffLabelEff1();
        HideBuffLabelEff2();
        break;
    }
}

void GameMainPanelController::ShowAddBulletButton(bool enabled) {
    if (!add_bullet_button) return;
    add_bullet_button->SetEnabled(enabled);
    // The button's own look follows: greyed while it cannot be bought.
    add_bullet_button->Disable(!enabled);
}

void GameMainPanelController::ShowAddBulletLabel(bool shown) {
    if (engine::GameObject* label = add_bullet_button_label.Get()) label->SetActive(shown);
}

// Callers use the returned length to time the hiding of what they show. It is the length of one
// pass, also when the clip loops.
float GameMainPanelController::PlayClip(engine::Component* on, const std::string& clip, bool loop, float otherwise) {
    auto* player = on ? on->GetComponent<engine::Animation>() : nullptr;
    engine::AnimationState* state = player ? player->GetState(clip) : nullptr;
    if (!state) return otherwise;
    // Set on every call, because the state belongs to the clip player and may hold the mode of an
    // earlier call.
    state->wrap_mode = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
    // A clip still running from the last time starts over.
    player->Stop(clip);
    player->Play(clip);
    return state->Length();
}

void GameMainPanelController::ShowHelpLabelEff(const std::string& clip) {
    // A call while the flash is already up is ignored, so it neither restarts the clip nor queues
    // a second hide.
    if (!help_eff || help_eff->game_object->ActiveSelf()) return;
    help_eff->game_object->SetActive(true);
    // Stays for three passes of the looping clip: a 0.5 second clip hides after 1.5 seconds.
    // Without a clip, the default of 1 gives 3 seconds.
    Invoke("HideHelpLabelEff", 3 * PlayClip(help_eff, clip, true, help_eff_time));
}

void GameMainPanelController::HideHelpLabelEff() { Shown(help_eff, false); }

// Has no timer: the tip stays until HideGameTipLabel is called.
void GameMainPanelController::ShowGameTipLabel(const std::string& text, float r, float g, float b, float a) {
    if (!game_tip_label) return;
    game_tip_label->game_object->SetActive(true);
    game_tip_label->color = engine::Color(r, g, b, a);
    game_tip_label->SetText(text);
}

void GameMainPanelController::HideGameTipLabel() { Shown(game_tip_label, false); }

void GameMainPanelController::ShowMissionDayLabel(const std::string& text) {
    if (!mission_day_label) return;
    mission_day_label->SetText(text);
    mission_day_label->game_object->SetActive(true);
    // Drops the hide left over from an earlier caption. Otherwise, with 3 seconds a caption, one
    // shown 2 seconds after another would vanish after 1.
    CancelInvoke("HideMissionDayLabel");
    Invoke("HideMissionDayLabel", PlayClip(mission_day_label, "Mission_day_ani", false, mission_day_label_time));
}

void GameMainPanelController::HideMissionDayLabel() { Shown(mission_day_label, false); }

void GameMainPanelController::SetSkillCdLabel(const std::string& text) {
    if (skill_cd_label_1) skill_cd_label_1->SetText(text);
}

void GameMainPanelController::ShowComboLabelEff(const std::string& frame, const std::string& clip) {
    if (!combo_eff) return;
    combo_eff->game_object->SetActive(true);
    combo_eff->SetTexture(frame);
    // The hide follows the clip's length, or combo_eff_time if the object has no such clip.
    Invoke("HideComboLabelEff", PlayClip(combo_eff, clip, false, combo_eff_time));
}

void GameMainPanelController::HideComboLabelEff() { Shown(combo_eff, false); }

void GameMainPanelController::ShowBuffLabelEff1(const std::string& text, const std::string& clip) {
    if (!buff_label_1) return;
    buff_label_1->game_object->SetActive(true);
    buff_label_1->SetText(text);
    // The length is not needed, hence the 0: no hide is queued, and the label stays until
    // SetComboBarStar puts it away.
    PlayClip(buff_label_1, clip, false, 0);
}

void GameMainPanelController::ShowBuffLabelEff2(const std::string& text, const std::string& clip) {
    if (!buff_label_2) return;
    buff_label_2->game_object->SetActive(true);
    buff_label_2->SetText(text);
    PlayClip(buff_label_2, clip, false, 0);
}

void GameMainPanelController::HideBuffLabelEff1() { Shown(buff_label_1, false); }
void GameMainPanelController::HideBuffLabelEff2() { Shown(buff_label_2, false); }

void GameMainPanelController::HidePanels() {
    // Goes through the fields, not panel_list, so it also works before Start has filled that list.
    for (UIPanelController* p : {clean_panel, time_alive_panel, npc_res_panel, npc_convoy_panel, boss_panel})
        if (p) p->Hide();
}

// A negative index gives null just like one past the end, so callers must check the result: with
// three buttons, only 0 to 2 can return one.
SkillUIController* GameMainPanelController::SkillButton(int index) const {
    return index >= 0 && static_cast<size_t>(index) < skill_button_list.size()
        ? skill_button_list[static_cast<size_t>(index)]
        : nullptr;
}
