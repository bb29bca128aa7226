/*
 * Eases a health rectangle to the width last asked for. SetHpBar stores the target, the width now
 * drawn and the time; Update then interpolates between the two widths until the ease is over.
 */
#include "player/UITeammateBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "ui/ZUIFont.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

ENGINE_DEFINE_COMPONENT(UITeammateBar) {
    b.Field("npc_hp_bar", &UITeammateBar::npc_hp_bar);
    b.Field("hp_rect", &UITeammateBar::hp_rect);
    b.Field("hp_bar_icon", &UITeammateBar::hp_bar_icon);
    b.Field("label_name", &UITeammateBar::label_name);
    b.Field("hp_width", &UITeammateBar::hp_width);
    b.Field("hp_lerp_speed", &UITeammateBar::hp_lerp_speed);
}

namespace {
float Now() { return static_cast<float>(engine::Time::ScaledTime()); }
} // namespace

void UITeammateBar::Awake() {
    // A bar copied from its template into the HUD writes with the HUD's font.
    if (label_name && !label_name->fontHD) label_name->fontHD = engine::GameObject::FindObjectOfType<ZUIFont>();
}

void UITeammateBar::Start() {
    // Full until told otherwise; a health the teammate gave before this frame stands.
    if (!bar_set_) SetHpBar(1);
}

void UITeammateBar::Update() { UpdateHpBar(); }

void UITeammateBar::SetHpbarInfo(const std::string& icon, const std::string& text) {
    if (hp_bar_icon) hp_bar_icon->SetTexture(icon);
    if (label_name) label_name->SetText(text);
}

void UITeammateBar::SetHpBar(float fraction) {
    // Must precede the clamp, which would let NaN through. Infinity also becomes 0, not 1.
    if (!std::isfinite(fraction)) fraction = 0;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    bar_set_ = true;
    last_hp_update_time = Now();
    is_hp_update = true;
    hp_target_width = hp_width * fraction;
    // Starts from the width on screen, so a change in mid-ease goes on without a jump.
    hp_ori_width = hp_rect ? hp_rect->Size().x : 0;
}

void UITeammateBar::UpdateHpBar() {
    // A hidden bar keeps its pending ease; the clock runs on, so it may show the final width at
    // once when it reappears.
    if (!game_object->ActiveInHierarchy() || !is_hp_update || !hp_rect) return;
    const float elapsed = Now() - last_hp_update_time;
    // From 85 to 34 at speed 2, after 0.25 s t is 0.5 and the width 59.5.
    const float t = std::clamp(elapsed * hp_lerp_speed, 0.0f, 1.0f);
    hp_rect->SetSize({hp_ori_width + (hp_target_width - hp_ori_width) * t, hp_rect->Size().y});
    hp_rect->SetNeedUpdate(true);
    if (npc_hp_bar) npc_hp_bar->SetNeedUpdate(true);
    // Cleared only after the size is written, so the last step lands on the target. The first test
    // keeps a speed of 0 out of the division.
    if (hp_lerp_speed <= 0 || elapsed >= 1 / hp_lerp_speed) is_hp_update = false;
}
