#pragma once
// The in-mission HUD: the player's hp, experience and combo bars, the friendly character's bar,
// the ammunition text, the weapon button's icon, the portrait, the combo stars with their bonus
// labels, the captions, the five mission info panels and the revival offer. It has no logic of
// its own: the driver and the actors call its setters.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/UIPanelController.h"

namespace engine {
class ParticleSystem;
} // namespace engine

class GameRebirthPanelController;
class SkillUIController;
class ZUIButtonClick;
class ZUIMeshSprite;
class ZUILabel;
class ZUIRect;

// A bar whose clip rectangle widens or narrows to its target over 1 / lerp_speed seconds of
// game time.
struct HudBar {
    float full_width = 162;
    float lerp_speed = 2;
    float last_update_time = 0;
    bool updating = false;
    float target_width = 0;
    float ori_width = 0;

    // Starts a move to full_width x percent from what the rectangle shows now.
    void Set(float percent, ZUIRect* rect, float now);
    // One frame of the move; false once it has ended.
    void Step(ZUIRect* rect, ZUIMeshSprite* bar, float now);
};

class GameMainPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameMainPanelController, UIPanelController)
public:
    ZUIMeshSprite* avatar_icon = nullptr;
    ZUIMeshSprite* Hp_bar = nullptr;
    ZUIRect* Hp_rect = nullptr;
    ZUIMeshSprite* Exp_bar = nullptr;
    ZUIRect* Exp_rect = nullptr;
    ZUIMeshSprite* Combo_bar = nullptr;
    ZUIRect* Combo_rect = nullptr;
    std::vector<ZUIMeshSprite*> combo_stars;
    std::vector<engine::ParticleSystem*> combo_stars_eff;
    // The friendly character's bar: its root, sprite, clip and icon.
    engine::Handle<engine::GameObject> npc_hp_bar;
    ZUIMeshSprite* npc_hp_bar_sprite = nullptr;
    ZUIRect* npc_hp_rect = nullptr;
    ZUIMeshSprite* npc_hp_bar_icon = nullptr;
    ZUILabel* bullet_label = nullptr;
    ZUILabel* combo_label = nullptr;
    ZUIButtonClick* add_bullet_button = nullptr;
    engine::Handle<engine::GameObject> add_bullet_button_label;
    ZUIButtonClick* weapon_button = nullptr;
    ZUIMeshSprite* weapon_frame_n = nullptr;
    ZUIMeshSprite* weapon_frame_p = nullptr;
    // One button per skill slot of the avatar, in slot order.
    std::vector<SkillUIController*> skill_button_list;

    HudBar hp{162}, exp{151}, combo{160}, npc_hp{85};

    UIPanelController* clean_panel = nullptr;
    UIPanelController* time_alive_panel = nullptr;
    UIPanelController* npc_res_panel = nullptr;
    UIPanelController* npc_convoy_panel = nullptr;
    UIPanelController* boss_panel = nullptr;
    GameRebirthPanelController* rebirth_panel = nullptr;
    ZUIMeshSprite* buff_icon_1 = nullptr;
    ZUIMeshSprite* buff_icon_2 = nullptr;
    ZUILabel* buff_label_1 = nullptr;
    ZUILabel* buff_label_2 = nullptr;
    ZUIMeshSprite* combo_eff = nullptr;
    ZUIMeshSprite* help_eff = nullptr;
    std::vector<UIPanelController*> panel_list;
    ZUILabel* game_tip_label = nullptr;
    ZUILabel* mission_day_label = nullptr;
    ZUILabel* skill_cd_label_1 = nullptr;
    // How long the caption, the praise and the help flash stay up, in seconds of game time, when
    // their objects carry no clip of the asked name (with one, the clip's length counts).
    float mission_day_label_time = 3;
    float combo_eff_time = 1;
    float help_eff_time = 1;

    void Start() override;
    void Update() override;

    void SetHpBar(float percent);
    void SetExpBar(float percent);
    // The combo bar jumps to its target on the next frame.
    void SetComboBar(float percent);
    void SetNpcHpBar(float percent);
    void SetNpcBarIcon(const std::string& frame);
    void EnableNpcHpBar(bool shown);
    // The portrait's atlas frame.
    void SetIcon(const std::string& frame);
    void UpdateBulletLabel(const std::string& text);
    void UpdateWeaponFrame(const std::string& frame, bool usable);
    void SetComboLabel(const std::string& text);
    void SetLevelLabel(int) {}
    // Lights n of the three stars and shows the bonuses of the tier.
    void SetComboBarStar(int n);
    void ShowAddBulletButton(bool enabled);
    void ShowAddBulletLabel(bool shown);
    void ShowHelpLabelEff(const std::string& clip);
    void HideHelpLabelEff();
    void ShowGameTipLabel(const std::string& text, float r, float g, float b, float a);
    void HideGameTipLabel();
    // Shows the caption for a few seconds.
    void ShowMissionDayLabel(const std::string& text);
    void HideMissionDayLabel();
    void SetSkillCdLabel(const std::string& text);
    void ShowComboLabelEff(const std::string& frame, const std::string& clip);
    void HideComboLabelEff();
    void ShowBuffLabelEff1(const std::string& text, const std::string& clip);
    void ShowBuffLabelEff2(const std::string& text, const std::string& clip);
    void HideBuffLabelEff1();
    void HideBuffLabelEff2();
    // The bonus of a multiplier as a percent: 1.2 gives "20%".
    static std::string GetPersentString(float ratio);
    // Hides the five info panels.
    void HidePanels();
    void ShowNpcHpBar(bool shown) { EnableNpcHpBar(shown); }
    // The skill button of a slot; none past the list.
    SkillUIController* SkillButton(int index) const;

    // Plays the named clip on the object's own clip player, from its start; the clip's length,
    // or `otherwise` when the object has no such clip.
    static float PlayClip(engine::Component* on, const std::string& clip, bool loop, float otherwise);

private:
    bool started_ = false;
};
