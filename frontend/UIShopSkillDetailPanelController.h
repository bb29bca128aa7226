#pragma once
// The skill panel of the shop: one avatar skill with its picture and text, the values of its
// level beside those of the next, and the upgrade for vouchers (through the exchange dialog when
// they run short). Upgrading the charm names the enemy kind the new level wins over.
#include <string>
#include <vector>

#include "data/SkillData.h"
#include "engine/core/GameObject.h"
#include "frontend/UIShopIapPanelController.h"
#include "ui/UISceneController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

class UIShopSkillDetailPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UIShopSkillDetailPanelController, UIShopPanelController)
public:
    static constexpr const char* NoSkillError = "UpdateSkillInfo error!";

    SkillData* cur_skill = nullptr;
    engine::Handle<ZUILabel> skill_name;
    engine::Handle<ZUILabel> skill_content;
    engine::Handle<ZUIMeshSprite> skill_img;
    // Rows of the current and of the next level's values, each an object with a label; row 0
    // is the level.
    std::vector<engine::Handle<engine::GameObject>> skill_info_list;
    std::vector<engine::Handle<engine::GameObject>> skill_info_list_next;
    engine::Handle<ZUIButtonClick> skill_upgrade_button;
    engine::Handle<ZUILabel> up_price_n, up_price_p;
    engine::Handle<engine::GameObject> upgrade_arrow;
    // A value row shows only when its curve varies by more than this.
    float diff_val = 0.0001f;

    void UpdateSkillInfo();
    void ResetSkill(SkillData* skill);

    void OnSkillUpgrade(const ZUIEvent& e);
    void OnExchangeMoneyOk();
    void OnMsgboxCancel();

    CrystalMsgBoxController* ExchangeDialog() const { return shortfall_.Dialog(); }
    // The text of row `i` of a list; empty when it has none.
    static std::string RowText(const std::vector<engine::Handle<engine::GameObject>>& list, size_t i);

private:
    bool Upgrade();
    CrystalShortfall shortfall_;
};
