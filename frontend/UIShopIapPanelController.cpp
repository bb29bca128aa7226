/*
 * Fills a shop panel with two rows of tiles and runs the trades of crystals for cash or vouchers.
 * A tile is set up either as a pack or as an exchange offer, and its click handler branches on
 * that. A pack goes to the pack centre and comes back through success, error or cancel callbacks,
 * while an exchange asks for confirmation and then changes the player's data. The shortfall helper
 * is a separate route for other panels: it prices a missing amount, opens its own dialog, and on
 * OK exchanges and calls the stored retry. Both routes read the balance from GameData and redraw
 * the money display after a trade.
 */
#include "frontend/UIShopIapPanelController.h"

#include <array>
#include <cmath>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "services/CorvaneGlobalUI.h"
#include "ui/IndicatorBlockController.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUIButton.h"

ENGINE_DEFINE_COMPONENT(UIShopIapPanelController) {
    b.Field("Scroller", &UIShopIapPanelController::Scroller);
    b.Field("ScrollerObjList", &UIShopIapPanelController::ScrollerObjList);
    b.Field("space", &UIShopIapPanelController::space);
    b.Method("OnTapJoyButton", &UIShopIapPanelController::OnTapJoyButton);
}
ENGINE_DEFINE_COMPONENT(IapDataObj) {
    b.Field("Name", &IapDataObj::Name);
    b.Field("Image", &IapDataObj::Image);
    b.Field("Price", &IapDataObj::Price);
    b.Field("PriceCrystal", &IapDataObj::PriceCrystal);
    b.Method("OnBuyIapEvent", &IapDataObj::OnBuyIapEvent);
}
ENGINE_DEFINE_COMPONENT(CrystalMsgBoxController) {
    b.Method("OnOKButton", &CrystalMsgBoxController::OnOKButton);
    b.Method("OnCancelButton", &CrystalMsgBoxController::OnCancelButton);
}

namespace {
// The one event type the click handlers below act on; they ignore events of other types.
constexpr int kClick = 3;

// Does nothing when there is no scene or no money display, so callers need no check of their own.
void RefreshMoney() {
    if (UISceneController* scene = UISceneController::Instance())
        if (UIMoneyController* money = scene->MoneyController.Get()) money->UpdateInfo();
}

void PlayClick() {
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(UISceneController::ClickSound);
}

// The fixed offers of the exchange row, in column order.
constexpr std::array<CrystalExchangeCash, 6> kExchangeOffers{{
    {50, 100000, 0, true},
    {50, 0, 40, false},
    {500, 1600000, 0, true},
    {500, 0, 640, false},
    {2500, 12500000, 0, true},
    {2500, 0, 5000, false},
}};

void SetLabel(const engine::Handle<ZUILabel>& label, const std::string& text) {
    if (ZUILabel* l = label.Get()) l->SetText(text);
}
} // namespace

// The sign is split off first and put back at the end, so it never counts as a digit: -100 gives
// "-100", not "-,100".
std::string GroupedNumber(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three. For 1600000
        // that is at i = 1 (6 left) and i = 4 (3 left), giving "1,600,000".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// Panel ------------------------------------------------------------------------------------------

engine::GameObject* UIShopIapPanelController::MakeTile(float x, float y) {
    engine::World* world = engine::World::Current();
    engine::GameObject* list = ScrollerObjList.Get();
    // Callers must expect null here, and also when the template cannot be made.
    if (!world || !list) return nullptr;
    // The tile has to hang directly under the list, because IapDataObj::Root() climbs exactly two
    // parents to find the object that carries the dialogs.
    engine::GameObject* tile = world->Instantiate(TileTemplate, list->transform);
    if (!tile) return nullptr;
    tile->transform->SetLocalPosition({x, y, 0});
    return tile;
}

void UIShopIapPanelController::Show() {
    UIShopPanelController::Show();
    ChangeMask("Mask");
    engine::GameObject* list = ScrollerObjList.Get();
    if (!list) {
        engine::Log::Error("premium-currency panel: no tile list");
        return;
    }
    // The tiles are built once for the panel's life.
    if (list->transform->ChildCount() > 0) return;
    // Column x is id * space + kFirstColumnX; with the default space of 100, column 2 lands at 200
    // - 174 = 26. A tile that fails to build leaves its column empty and the loop goes on.
    for (int id = 0; id < static_cast<int>(IapCenter::IapIdName::Count); ++id) {
        engine::GameObject* tile = MakeTile(static_cast<float>(id) * space + kFirstColumnX, kPackRowY);
        if (IapDataObj* obj = tile ? tile->GetComponent<IapDataObj>() : nullptr)
            obj->Init(static_cast<IapCenter::IapIdName>(id));
    }
    for (size_t i = 0; i < kExchangeOffers.size(); ++i) CreateExchangeObject(kExchangeOffers[i], static_cast<int>(i));
    if (ZUIScrollerEx* scroller = Scroller.Get()) {
        // The negated x of column 5, the last one of the exchange row: -(500 - 174) = -326 with
        // the default space. Adding offers to the table means raising the 5 as well.
        const float limit = -(5 * space + kFirstColumnX);
        scroller->borderXMin = limit;
        scroller->rangeXMin = limit;
    }
}

void UIShopIapPanelController::CreateExchangeObject(const CrystalExchangeCash& exchange, int index) {
    engine::GameObject* tile = MakeTile(static_cast<float>(index) * space + kFirstColumnX, kExchangeRowY);
    if (IapDataObj* obj = tile ? tile->GetComponent<IapDataObj>() : nullptr) obj->Init(exchange);
}

void UIShopIapPanelController::OnTapJoyButton(const ZUIEvent& e) {
    if (e.eventType == kClick) engine::Log::Info("show tap joy.");
}

// Tile ---------------------------------------------------------------------------------------

void IapDataObj::Init(IapCenter::IapIdName id) {
    IapId = id;
    ExchangeId.reset();
    SetLabel(Name, GroupedNumber(IapCenter::GetIapCrystalCount(id)));
    if (ZUIMeshSprite* s = Image.Get()) s->SetTexture("zCrystal_" + IapCenter::IdName(id));
    SetLabel(Price, "$" + GetDollarAmount());
    // The crystal mark beside the price is for exchange offers, which are paid in crystals; a pack
    // shows a "$" price instead.
    if (engine::GameObject* g = PriceCrystal.Get()) g->SetActive(false);
}

// The CashOrVoucher flag decides which amount is shown and which picture is used, so it must agree
// with the amount that is filled in. The offer of 640 vouchers for 500 crystals shows "640", the
// price "500" and the texture "exchange_500Voucher".
void IapDataObj::Init(const CrystalExchangeCash& id) {
    IapId = IapCenter::IapIdName::None;
    ExchangeId = id;
    SetLabel(Name, GroupedNumber(id.CashOrVoucher ? id.Cash : id.Voucher));
    if (ZUIMeshSprite* s = Image.Get())
        s->SetTexture("exchange_" + std::to_string(id.Crystal) + (id.CashOrVoucher ? "Gold" : "Voucher"));
    SetLabel(Price, GroupedNumber(id.Crystal));
    if (engine::GameObject* g = PriceCrystal.Get()) g->SetActive(true);
}

// Null when the tile has no parent or grandparent.
engine::GameObject* IapDataObj::Root() const {
    engine::Transform* list = transform->Parent();
    engine::Transform* root = list ? list->Parent() : nullptr;
    return root ? root->game_object : nullptr;
}

void IapDataObj::OnBuyIapEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    // While input is limited the tap is dropped before the click sound; with no limiter present it
    // goes through.
    if (CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance(); limiter && limiter->IsLimitInput()) return;
    PlayClick();
    engine::GameObject* root = Root();
    using Box = GameMsgBoxController::MsgBoxType;
    if (IapId != IapCenter::IapIdName::None) {
        // Tested before the indicator and mask go up, so this early return has nothing to take
        // down.
        if (!engine::Reachability::HasNetwork()) {
            GameMsgBoxController::ShowMsgBox(Box::SingleButton, root, NoNetworkText, [this] { OnMsgBoxHide(); }, nullptr);
            return;
        }
        engine::Log::Warning("++++++");
        // From here on the indicator and mask are up, and each way out of the request has to pass
        // through EndPackRequest() to remove them.
        IndicatorBlockController::ShowIndicator(root, "");
        if (engine::World* world = engine::World::Current())
            if (engine::GameObject* mask = world->Instantiate(BlockMaskTemplate, root ? root->transform : nullptr)) {
                // EndPackRequest() finds the mask again by this name alone, as no handle to it is
                // kept.
                mask->name = BlockMaskName;
                mask->transform->SetLocalPosition({0, 0, -10});
            }
        IapCenter::CheckIapCenter();
        IapCenter* center = IapCenter::Instance();
        if (!center) {
            engine::Log::Error("crystal pack: no pack centre");
            EndPackRequest();
            return;
        }
        // The tile may be gone when a late advert result arrives.
        engine::Handle<IapDataObj> self(this);
        // If the tile is gone, a success still redraws the money display, whereas an error or
        // cancel does nothing.
        center->NowPurchaseProduct(
            IapId, "1",
            [self](IapCenter::IapIdName id) { if (IapDataObj* t = self.Get()) t->OnIapBuySuccess(id); else RefreshMoney(); },
            [self](IapCenter::IapIdName id) { if (IapDataObj* t = self.Get()) t->OnIapBuyError(id); },
            [self](IapCenter::IapIdName id) { if (IapDataObj* t = self.Get()) t->OnIapBuyCancel(id); });
        return;
    }
    // A tile on which neither Init has run has no pack and no offer, so the tap ends here.
    if (!ExchangeId) return;
    GameData* data = GameData::Instance();
    const CrystalExchangeCash& offer = *ExchangeId;
    // Without player data the tap takes the "not enough" branch. Nothing is spent yet: the
    // exchange waits for OK in the confirmation dialog.
    if (data && data->total_crystal >= offer.Crystal) {
        const std::string text = "Do you want to buy " + std::to_string(offer.CashOrVoucher ? offer.Cash : offer.Voucher) +
                                 (offer.CashOrVoucher ? " gold for " : " vouchers for ") + std::to_string(offer.Crystal) +
                                 " zCrystals?";
        GameMsgBoxController::ShowMsgBox(Box::DoubleButton, root, text, [this] { OnDoExchange(); },
                                         [this] { OnMsgBoxHide(); });
    } else {
        GameMsgBoxController::ShowMsgBox(Box::SingleButton, root, NotEnoughText, [this] { OnMsgBoxHide(); }, nullptr);
    }
}

void IapDataObj::EndPackRequest() {
    IndicatorBlockController::Hide();
    if (engine::GameObject* root = Root())
        if (engine::Transform* mask = root->transform->Find(BlockMaskName))
            if (engine::World* world = engine::World::Current()) {
                // Renamed so a second outcome in the same frame finds nothing to remove.
                mask->game_object->name = "BlockMask(removed)";
                world->Destroy(mask->game_object);
            }
}

// Adds no crystals itself; it only ends the busy state and redraws the balance.
void IapDataObj::OnIapBuySuccess(IapCenter::IapIdName) {
    EndPackRequest();
    RefreshMoney();
}

// The busy state is ended first, so that the failure message does not open beneath the mask's
// block.
void IapDataObj::OnIapBuyError(IapCenter::IapIdName) {
    EndPackRequest();
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, Root(), FailedText,
                                     [this] { OnMsgBoxHide(); }, nullptr);
}

void IapDataObj::OnIapBuyCancel(IapCenter::IapIdName) { EndPackRequest(); }

// Runs from the OK button of the confirmation dialog.
void IapDataObj::OnDoExchange() {
    GameData* data = GameData::Instance();
    if (!data || !ExchangeId) return;
    const CrystalExchangeCash& offer = *ExchangeId;
    // Arguments are currency paid, currency received, amount paid, amount received; the same flag
    // must pick both the received currency and its amount.
    data->OnExchgCurrcy(GameCurrencyType::Crystal, offer.CashOrVoucher ? GameCurrencyType::Cash : GameCurrencyType::Voucher,
                        offer.Crystal, offer.CashOrVoucher ? offer.Cash : offer.Voucher);
    RefreshMoney();
    // Saved last, so the stored data already includes the exchange.
    data->SaveData();
}

// Exchange dialog ----------------------------------------------------------------------------

CrystalMsgBoxController* CrystalMsgBoxController::ShowMsgBox(const CrystalExchangeCash& exchange,
                                                             engine::GameObject* root_obj, const std::string& content,
                                                             std::function<void()> OnButtonOk,
                                                             std::function<void()> OnButtonCancel) {
    engine::World* world = engine::World::Current();
    engine::GameObject* g = world ? world->Instantiate(TemplatePath, root_obj ? root_obj->transform : nullptr) : nullptr;
    CrystalMsgBoxController* box = g ? g->GetComponent<CrystalMsgBoxController>() : nullptr;
    if (!box) {
        engine::Log::Error("exchange dialog: no dialog in ", TemplatePath, "; message was: ", content);
        // The template was made but lacks the dialog component, so the instance is removed rather
        // than left on screen without handlers.
        if (g) world->Destroy(g);
        return nullptr;
    }
    box->transform->SetLocalPosition({0, 0, -20});
    box->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    box->SetContent(content);
    box->on_button_ok = std::move(OnButtonOk);
    box->on_button_cancel = std::move(OnButtonCancel);
    if (ZUIButtonClick* ok = box->ok_button) {
        const std::string price = std::to_string(exchange.Crystal);
        // Both looks of the button get the price, so the number stays the same while it is
        // pressed.
        for (engine::GameObject* look : {ok->m_NormalLabelObj.Get(), ok->m_PressLabelObj.Get()})
            if (ZUILabel* label = look ? look->GetComponent<ZUILabel>() : nullptr) label->SetText(price);
    }
    // The dialog carries its own offer; CrystalShortfall::OnExchangeMoneyOk() reads the amounts
    // back from here.
    box->Exchange = exchange;
    return box;
}

void CrystalMsgBoxController::OnOKButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    // Called through a copy, because the action may close the dialog and clear on_button_ok, which
    // would destroy the function while it is still running.
    if (auto action = on_button_ok) action();
}

void CrystalMsgBoxController::OnCancelButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    // Copied for the same reason as in OnOKButton.
    if (auto action = on_button_cancel) action();
}

// Shortfall ----------------------------------------------------------------------------------

int CrystalShortfall::CrystalsFor(int missing, bool cash) {
    const GameConfig* cfg = GameConfig::Instance();
    // The rate is how much cash or how many vouchers one crystal buys; with no config it falls
    // back to 1.
    const float rate = cfg ? (cash ? cfg->crystal_to_cash : cfg->crystal_to_voucher) : 1.0f;
    // Written as a negation so that a NaN rate is caught too, along with zero and negative ones,
    // before the division.
    if (!(rate > 0)) {
        engine::Log::Error("exchange rate of crystals is not positive: ", rate);
        return GameData::DAILY_PRICE_UNAVAILABLE;
    }
    // Rounds up so the crystals always cover the gap: 1500 missing at a rate of 1000 is 1.5, so 2
    // crystals. The division is done in double, since an integer one would already have dropped
    // the fraction.
    return static_cast<int>(std::ceil(static_cast<double>(missing) / static_cast<double>(rate)));
}

// Also returns false when the dialog cannot be made. The dialog's callbacks hold this object's
// address, so it must stay alive and in place while the dialog is open.
bool CrystalShortfall::Offer(engine::GameObject* root, int missing, bool cash, std::function<void()> retry) {
    if (missing <= 0) return false;
    // Any earlier dialog goes first, and its retry is replaced below, so an old OK cannot run the
    // new action.
    CloseDialog();
    CrystalExchangeCash offer;
    offer.Crystal = CrystalsFor(missing, cash);
    // Exactly the missing amount is granted, even when the crystal price was rounded up.
    offer.Cash = cash ? missing : 0;
    offer.Voucher = cash ? 0 : missing;
    offer.CashOrVoucher = cash;
    retry_ = std::move(retry);
    const std::string text = "You need " + std::to_string(missing) + (cash ? " more cash" : " more vouchers") +
                             " to complete the action.";
    dialog_ = CrystalMsgBoxController::ShowMsgBox(offer, root, text, [this] { OnExchangeMoneyOk(); },
                                                  [this] { OnMsgboxCancel(); });
    return dialog_.Get() != nullptr;
}

void CrystalShortfall::CloseDialog() {
    if (CrystalMsgBoxController* box = dialog_.Get()) {
        // Emptied before the destroy, so a click that still reaches the old dialog calls nothing.
        box->on_button_ok = nullptr;
        box->on_button_cancel = nullptr;
        if (engine::World* world = engine::World::Current()) world->Destroy(box->game_object);
    }
    // Makes Dialog() report none at once, without depending on when the object is really removed.
    dialog_.Reset();
}

void CrystalShortfall::OnExchangeMoneyOk() {
    CrystalMsgBoxController* box = dialog_.Get();
    GameData* data = GameData::Instance();
    if (!box || !data) return;
    // Copied by value, because CloseDialog() destroys the dialog that holds it.
    const CrystalExchangeCash offer = box->Exchange;
    // Taken out before it is called, since the retried action may meet another shortfall and call
    // Offer(), which stores a new retry_ that must not be overwritten afterwards.
    auto retry = std::move(retry_);
    retry_ = nullptr;
    CloseDialog();
    // With too few crystals nothing is exchanged and the retry is dropped: the premium-currency
    // panel opens, and the player has to start the action again.
    if (!(data->total_crystal >= offer.Crystal)) {
        if (UISceneController* scene = UISceneController::Instance())
            if (UIMoneyController* money = scene->MoneyController.Get())
                if (UIShopPanelController* iap = money->IapPanel.Get()) iap->Show();
        return;
    }
    data->OnExchgCurrcy(GameCurrencyType::Crystal, offer.CashOrVoucher ? GameCurrencyType::Cash : GameCurrencyType::Voucher,
                        offer.Crystal, offer.CashOrVoucher ? offer.Cash : offer.Voucher);
    // Runs after the exchange, so the action finds the added currency, and before the redraw, so
    // the display shows the balance left after both.
    if (retry) retry();
    RefreshMoney();
}

// Forgets the pending action along with the dialog; no currency changes hands.
void CrystalShortfall::OnMsgboxCancel() {
    retry_ = nullptr;
    CloseDialog();
}
