#pragma once
// A teammate's bar in the HUD: its avatar icon, its nickname and a health rectangle that eases
// to each new width over 1 / hp_lerp_speed seconds of game time.
#include <string>

#include "engine/core/Component.h"

class ZUILabel;
class ZUIMeshSprite;
class ZUIRect;

class UITeammateBar : public engine::Component {
    ENGINE_COMPONENT(UITeammateBar, engine::Component)
public:
    ZUIMeshSprite* npc_hp_bar = nullptr;
    ZUIRect* hp_rect = nullptr;
    ZUIMeshSprite* hp_bar_icon = nullptr;
    ZUILabel* label_name = nullptr;
    float hp_width = 85;
    float hp_lerp_speed = 2;
    float last_hp_update_time = 0;
    bool is_hp_update = false;
    float hp_target_width = 0;
    float hp_ori_width = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetHpbarInfo(const std::string& icon, const std::string& text);
    // fraction: health / capacity, held to 0..1 (a peer's capacity of 0 or an hp above it must
    // not draw a NaN or an over-wide bar).
    void SetHpBar(float fraction);
    void UpdateHpBar();

private:
    bool bar_set_ = false;
};
