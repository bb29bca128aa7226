/*
 * Copies the profile's totals into three labels and opens or closes the top-up panel on a click.
 * Labels are not bound to the data, so they change only when UpdateInfo runs; an unset label or
 * panel is skipped.
 */
#include "ui/UIMoneyController.h"

#include "data/GameData.h"
#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(UIMoneyController) {
    b.Field("CashLabel", &UIMoneyController::CashLabel);
    b.Field("CrystalLabel", &UIMoneyController::CrystalLabel);
    b.Field("VoucherLabel", &UIMoneyController::VoucherLabel);
    b.Field("IapPanel", &UIMoneyController::IapPanel);
    b.Method("UpdateInfo", &UIMoneyController::UpdateInfo);
    b.Method("OnShowIapEvent", &UIMoneyController::OnShowIapEvent);
    b.Method("OnHideIapEvent", &UIMoneyController::OnHideIapEvent);
}

namespace {
constexpr int kClick = 3;

void PlayClick() {
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(UISceneController::ClickSound);
}
} // namespace

void UIMoneyController::UpdateInfo() {
    GameData* data = GameData::Instance();
    // Without game data the labels keep their present text.
    if (!data) return;
    if (ZUILabel* l = CashLabel.Get()) l->SetText(data->total_cash.ToString());
    if (ZUILabel* l = CrystalLabel.Get()) l->SetText(data->total_crystal.ToString());
    if (ZUILabel* l = VoucherLabel.Get()) l->SetText(data->total_voucher.ToString());
}

void UIMoneyController::OnShowIapEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    if (UIShopPanelController* p = IapPanel.Get()) p->Show();
}

void UIMoneyController::OnHideIapEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    // False leaves the panel on the scene's stack: the panel below is not shown, and a later Show
    // finds it on top and does not push it twice.
    if (UIShopPanelController* p = IapPanel.Get()) p->Hide(false);
}
