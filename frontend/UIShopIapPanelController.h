#pragma once
// The premium-currency panel: a row of crystal packs (each earned by a rewarded advert) and a row
// of fixed exchange offers that turn crystals into cash or vouchers; the exchange dialog of the
// shop panels' shortfall path.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "scene/hud/GameMsgBoxController.h"
#include "services/IapCenter.h"
#include "ui/UISceneController.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIScroller.h"

// One offer: pay `Crystal`, receive `Cash` (a cash offer) or `Voucher`.
struct CrystalExchangeCash {
    int Crystal = 0;
    int Cash = 0;
    int Voucher = 0;
    bool CashOrVoucher = true;
};

// Whole numbers with thousands grouped by commas ("1,600,000").
std::string GroupedNumber(long long value);

class UIShopIapPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UIShopIapPanelController, UIShopPanelController)
public:
    static constexpr const char* TileTemplate = "ZUI/iapInfo";
    static constexpr float kPackRowY = 70;
    static constexpr float kExchangeRowY = -70;
    static constexpr float kFirstColumnX = -174;

    engine::Handle<ZUIScrollerEx> Scroller;
    engine::Handle<engine::GameObject> ScrollerObjList;
    float space = 100;

    void Show() override;
    void CreateExchangeObject(const CrystalExchangeCash& exchange, int index);
    void OnTapJoyButton(const ZUIEvent& e);

private:
    engine::GameObject* MakeTile(float x, float y);
};

class IapDataObj : public engine::Component {
    ENGINE_COMPONENT(IapDataObj, engine::Component)
public:
    static constexpr const char* BlockMaskTemplate = "ZUI/BlockMask";
    static constexpr const char* BlockMaskName = "BlockMask";
    static constexpr const char* NoNetworkText = "Unable to connect to the server! Please try again later.";
    static constexpr const char* NotEnoughText = "Not enough zCrystals!";
    static constexpr const char* FailedText = "Purchase failed!";

    engine::Handle<ZUILabel> Name;
    IapCenter::IapIdName IapId = IapCenter::IapIdName::None;
    std::optional<CrystalExchangeCash> ExchangeId;
    engine::Handle<ZUIMeshSprite> Image;
    engine::Handle<ZUILabel> Price;
    engine::Handle<engine::GameObject> PriceCrystal;

    void Init(IapCenter::IapIdName id);
    void Init(const CrystalExchangeCash& id);
    static std::string GetDollarAmount() { return "0"; }

    void OnBuyIapEvent(const ZUIEvent& e);
    void OnIapBuySuccess(IapCenter::IapIdName id);
    void OnIapBuyError(IapCenter::IapIdName id);
    void OnIapBuyCancel(IapCenter::IapIdName id);
    void OnDoExchange();
    void OnMsgBoxHide() {}

private:
    // The tile's grandparent: the panel area the dialogs and the busy block cover.
    engine::GameObject* Root() const;
    void EndPackRequest();
};

// The exchange dialog: made anew for every shortfall from "ZUI/Message_Box_Crystal"; the panel
// that opened it destroys it.
class CrystalMsgBoxController : public GameMsgBoxController {
    ENGINE_COMPONENT(CrystalMsgBoxController, GameMsgBoxController)
public:
    static constexpr const char* TemplatePath = "ZUI/Message_Box_Crystal";

    CrystalExchangeCash Exchange;

    // None (logged) when the template cannot be made.
    static CrystalMsgBoxController* ShowMsgBox(const CrystalExchangeCash& exchange, engine::GameObject* root_obj,
                                               const std::string& content, std::function<void()> OnButtonOk,
                                               std::function<void()> OnButtonCancel);
    void OnOKButton(const ZUIEvent& e);
    void OnCancelButton(const ZUIEvent& e);
};

// The shortfall path of the shop's panels: offers exactly the missing cash or vouchers for
// crystals at the configured rate, and on OK exchanges them and retries the action (or opens the
// premium-currency panel when the crystals are short too). One open offer at a time.
class CrystalShortfall {
public:
    // Crystals for `missing` of the currency: the ceiling of missing / rate.
    static int CrystalsFor(int missing, bool cash);
    // Opens the dialog under `root`; false (nothing opened) when nothing is missing.
    bool Offer(engine::GameObject* root, int missing, bool cash, std::function<void()> retry);
    void OnExchangeMoneyOk();
    void OnMsgboxCancel();
    CrystalMsgBoxController* Dialog() const { return dialog_.Get(); }

private:
    void CloseDialog();
    engine::Handle<CrystalMsgBoxController> dialog_;
    std::function<void()> retry_;
};
