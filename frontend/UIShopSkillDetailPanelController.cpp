/*
 * Draws one skill's current and next-level values side by side and sells the next level.
 * ResetSkill picks the skill and UpdateSkillInfo redraws the whole panel from it, so a changed
 * skill shows after another pass through that method. A click goes through OnSkillUpgrade to
 * Upgrade, which buys, redraws and refreshes the money display. When Upgrade refuses, the missing
 * vouchers go to the shortfall helper with a retry that calls Upgrade again. Both value lists are
 * filled by the same row index, which keeps each pair of values on one line.
 */
#include "frontend/UIShopSkillDetailPanelController.h"

#include <cmath>
#include <cstdio>

#include "data/EnemyTypeName.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "frontend/UIShopAvatarPanelController.h"
#include "ui/UIMoneyController.h"

ENGINE_DEFINE_COMPONENT(UIShopSkillDetailPanelController) {
    b.Field("skill_name", &UIShopSkillDetailPanelController::skill_name);
    b.Field("skill_content", &UIShopSkillDetailPanelController::skill_content);
    b.Field("skill_img", &UIShopSkillDetailPanelController::skill_img);
    b.Field("skill_info_list", &UIShopSkillDetailPanelController::skill_info_list);
    b.Field("skill_info_list_next", &UIShopSkillDetailPanelController::skill_info_list_next);
    b.Field("skill_upgrade_button", &UIShopSkillDetailPanelController::skill_upgrade_button);
    b.Field("up_price_n", &UIShopSkillDetailPanelController::up_price_n);
    b.Field("up_price_p", &UIShopSkillDetailPanelController::up_price_p);
    b.Field("upgrade_arrow", &UIShopSkillDetailPanelController::upgrade_arrow);
    b.Field("diff_val", &UIShopSkillDetailPanelController::diff_val);
    b.Method("OnSkillUpgrade", &UIShopSkillDetailPanelController::OnSkillUpgrade);
}

namespace {
constexpr int kClick = 3;

using Rows = std::vector<engine::Handle<engine::GameObject>>;

// Prefers a label on the row object itself over one on a child. An index past the list, an empty
// handle or a row without a label gives null, which makes SetRow skip it quietly.
ZUILabel* LabelOf(const Rows& list, size_t i) {
    engine::GameObject* row = i < list.size() ? list[i].Get() : nullptr;
    if (!row) return nullptr;
    if (ZUILabel* l = row->GetComponent<ZUILabel>()) return l;
    return row->GetComponentInChildren<ZUILabel>(true);
}

void SetRow(const Rows& list, size_t i, const std::string& text) {
    if (ZUILabel* l = LabelOf(list, i)) l->SetText(text);
}

void ShowRows(const Rows& list, size_t from, bool shown) {
    for (size_t i = from; i < list.size(); ++i)
        if (engine::GameObject* row = list[i].Get()) row->SetActive(shown);
}

// One decimal, fixed-point, no grouping.
std::string OneDecimal(float v) {
    // The longest finite float needs a sign, 39 digits, the point and one decimal: 42 characters
    // plus the terminator, so 48 is enough.
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}
} // namespace

std::string UIShopSkillDetailPanelController::RowText(const Rows& list, size_t i) {
    const ZUILabel* l = LabelOf(list, i);
    return l ? l->Text() : std::string();
}

// Keeps the bare pointer without owning the skill. With null the redraw logs an error and leaves
// the previous texts standing.
void UIShopSkillDetailPanelController::ResetSkill(SkillData* skill) {
    cur_skill = skill;
    UpdateSkillInfo();
}

void UIShopSkillDetailPanelController::UpdateSkillInfo() {
    SkillData* skill = cur_skill;
    if (!skill || !skill->config) {
        engine::Log::Error(NoSkillError);
        return;
    }
    const SkillConfig& cfg = *skill->config;
    if (ZUILabel* l = skill_name.Get()) l->SetText(cfg.show_name);
    if (ZUILabel* l = skill_content.Get()) l->SetText(cfg.skill_content.str());
    if (ZUIMeshSprite* img = skill_img.Get())
        img->SetTexture("skill_" + skill->skill_name + (skill->skill_name == SkillName::skill_scarecrow ? "_1" : ""));

    // An earlier skill may have hidden rows at the end of either list, so both are shown in full
    // first and the unused tail is hidden at the bottom.
    ShowRows(skill_info_list, 0, true);
    ShowRows(skill_info_list_next, 0, true);
    SetRow(skill_info_list, 0, "Level:" + std::to_string(skill->level));
    // At the top level there is no next level: the button is disabled, the arrow and the next list
    // are hidden, and the price labels keep their old text.
    const bool below_max = skill->level < cfg.max_level;
    if (below_max) {
        SetRow(skill_info_list_next, 0, "Level:" + std::to_string(skill->level + 1));
        const std::string price = std::to_string(skill->UpgradePrice());
        if (ZUILabel* l = up_price_n.Get()) l->SetText(price);
        if (ZUILabel* l = up_price_p.Get()) l->SetText(price);
    }
    if (ZUIButtonClick* button = skill_upgrade_button.Get()) button->Disable(!below_max);
    if (engine::GameObject* arrow = upgrade_arrow.Get()) arrow->SetActive(below_max);

    // The order here is the order on screen. Each entry pairs the curve that decides whether the
    // value is listed with its present and next amounts.
    const struct {
        const UpgradeConfig& curve;
        const char* text;
        float now, next;
    } values[] = {
        {cfg.hp_cfg, "HP:", skill->hp_capcity, skill->hp_capcity_next},
        {cfg.damage_cfg, "Damage:", skill->damage_val, skill->damage_val_next},
        {cfg.range_cfg, "Range:", skill->range_val, skill->range_val_next},
        {cfg.life_time_cfg, "Life Time:", skill->life_time, skill->life_time_next},
        {cfg.cd_time_cfg, "CD Time:", skill->cd_interval, skill->cd_interval_next},
        {cfg.frequency_cfg, "Frequency:", skill->frequency_val, skill->frequency_val_next},
    };
    // Row 0 holds the level. Skipped values leave no gap: if just HP and CD Time vary, they take
    // rows 1 and 2 and the rows from 3 on are hidden.
    size_t row = 1;
    for (const auto& v : values) {
        // Written as a negated "greater than" so that a NaN in the curve also skips the row.
        if (!(std::fabs(v.curve.base_data - v.curve.max_data) > diff_val)) continue;
        SetRow(skill_info_list, row, v.text + OneDecimal(v.now));
        if (below_max) SetRow(skill_info_list_next, row, v.text + OneDecimal(v.next));
        ++row;
    }
    ShowRows(skill_info_list, row, false);
    ShowRows(skill_info_list_next, below_max ? row : 0, false);
}

// False means nothing was bought, and OnSkillUpgrade then offers the exchange. A missing charm
// kind still returns true, because the level has been paid for by then.
bool UIShopSkillDetailPanelController::Upgrade() {
    if (!cur_skill || !cur_skill->Upgrade()) return false;
    UpdateSkillInfo();
    if (UISceneController* scene = UISceneController::Instance())
        if (UIMoneyController* money = scene->MoneyController.Get()) money->UpdateInfo();
    if (cur_skill->skill_name != SkillName::skill_enchant) return true;
    // A charm of level L wins over the kinds at 0..L of the list: the new level adds the L-th.
    const GameConfig* cfg = GameConfig::Instance();
    const auto& kinds = cfg ? cfg->Skill_Enchant_Monster_List : std::vector<EnemyType>{};
    // Read after the purchase, so this is the new level: reaching level 2 names kinds[2], the
    // third entry. A negative level is clamped to 0, since it would turn into a huge index.
    const size_t added = static_cast<size_t>(std::max(cur_skill->level, 0));
    if (added >= kinds.size()) {
        engine::Log::Warning("charm level ", cur_skill->level, " adds no kind to the charm list");
        return true;
    }
    ImageMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, EnemyTypeName(kinds[added]),
                                      game_object, UIShopAvatarPanelController::CharmHintText, nullptr, nullptr, true);
    return true;
}

void UIShopSkillDetailPanelController::OnSkillUpgrade(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(UISceneController::ClickSound);
    if (!cur_skill) {
        engine::Log::Error(NoSkillError);
        return;
    }
    if (Upgrade()) return;
    GameData* data = GameData::Instance();
    if (!data) return;
    // With a price of 50 and 20 vouchers held, 30 are asked for. The false marks them as vouchers
    // rather than cash. The retry reads cur_skill when it runs, not at the time of the click.
    OfferShortfall(shortfall_, game_object, cur_skill->UpgradePrice() - data->total_voucher.GetIntVal(), false,
                   [this] { Upgrade(); });
}

void UIShopSkillDetailPanelController::OnExchangeMoneyOk() { shortfall_.OnExchangeMoneyOk(); }

void UIShopSkillDetailPanelController::OnMsgboxCancel() { shortfall_.OnMsgboxCancel(); }
