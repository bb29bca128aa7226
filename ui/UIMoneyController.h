#pragma once
// The currency display of the front-end scenes: the profile's three totals, and the buttons that
// open and close the premium-currency top-up panel (on their click only).
#include "ui/UISceneController.h"
#include "ui/ZUILabel.h"

class UIMoneyController : public engine::Component {
    ENGINE_COMPONENT(UIMoneyController, engine::Component)
public:
    engine::Handle<ZUILabel> CashLabel;
    engine::Handle<ZUILabel> CrystalLabel;
    engine::Handle<ZUILabel> VoucherLabel;
    engine::Handle<UIShopPanelController> IapPanel;

    // Screens call it again after they change the totals.
    void UpdateInfo();
    void OnShowIapEvent(const ZUIEvent& e);
    void OnHideIapEvent(const ZUIEvent& e);

    void Start() override { UpdateInfo(); }
};
