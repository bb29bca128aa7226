/*
 * Runs the shop's two weapon panels on a shared carousel. Show fills weaponList, picks
 * currentWeapon and starts BuildCarousel; the end of a scroll selects another weapon, and
 * UpdateWeaponInfo redraws the details for it. The primary panel switches between an owned and a
 * buying card, while the secondary panel fills up to four property rows and sells whole levels. A
 * refused cash or voucher purchase goes through OfferExchange, which takes a retry of the same
 * action. Items survive while a panel is merely covered and are destroyed when it is popped from
 * the stack.
 */
#include "frontend/UIShopWeaponPanelController.h"

#include <cmath>
#include <cstdlib>

#include "data/AvatarData.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "frontend/UIShopSceneController.h"
#include "ui/UIMoneyController.h"

ENGINE_DEFINE_COMPONENT(UIShopWeaponCarouselPanel) {
    b.Field("Scroller", &UIShopWeaponCarouselPanel::Scroller);
    b.Field("ScrollerObjList", &UIShopWeaponCarouselPanel::ScrollerObjList);
    b.Method("OnScrollEvent", &UIShopWeaponCarouselPanel::OnScrollEvent);
}
ENGINE_DEFINE_COMPONENT(UIShopWeaponPanelController) {
    b.Field("Name", &UIShopWeaponPanelController::Name);
    b.Field("AreaNotOwned", &UIShopWeaponPanelController::AreaNotOwned);
    b.Field("AreaOwned", &UIShopWeaponPanelController::AreaOwned);
    // Bind refers to these four handlers by the same strings, so a rename has to be made in both
    // places.
    b.Method("OnWeaponCraftBuyEvent", &UIShopWeaponPanelController::OnWeaponCraftBuyEvent);
    b.Method("OnEquipWeaponEvent", &UIShopWeaponPanelController::OnEquipWeaponEvent);
    b.Method("OnBuyAmmoEvent", &UIShopWeaponPanelController::OnBuyAmmoEvent);
    b.Method("OnUpgradePropertyEvent", &UIShopWeaponPanelController::OnUpgradePropertyEvent);
}
ENGINE_DEFINE_COMPONENT(UIShopSubWeaponPanelController) {
    b.Field("Name", &UIShopSubWeaponPanelController::Name);
    b.Field("Description", &UIShopSubWeaponPanelController::Description);
    b.Field("WeaponInfoObjs", &UIShopSubWeaponPanelController::WeaponInfoObjs);
    b.Field("Upgrade", &UIShopSubWeaponPanelController::Upgrade);
    b.Field("UpgradePrice", &UIShopSubWeaponPanelController::UpgradePrice);
    b.Field("UpgradeMax", &UIShopSubWeaponPanelController::UpgradeMax);
    b.Method("OnUpgradeEvent", &UIShopSubWeaponPanelController::OnUpgradeEvent);
}

void RegisterWeaponPanelTypes() {
    RegisterWeaponCarouselTypes();
    UIShopWeaponCarouselPanel::StaticType();
    UIShopWeaponPanelController::StaticType();
    UIShopSubWeaponPanelController::StaticType();
}

namespace {
constexpr int kClick = 3;
// A difference between two levels no larger than this counts as no change, and its gain text stays
// empty.
constexpr float kGrowEpsilon = 0.00001f;

void PlayClick() {
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(UISceneController::ClickSound);
}

void SetText(const engine::Handle<ZUILabel>& label, const std::string& text) {
    if (ZUILabel* l = label.Get()) l->SetText(text);
}

// A GameObject is switched directly, a component through the object it sits on. The choice is made
// at compile time because the two branches need different members of T.
template <class T> void SetShown(const engine::Handle<T>& h, bool shown) {
    if (T* c = h.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) c->SetActive(shown);
        else c->game_object->SetActive(shown);
    }
}

// What the player holds of a currency; one without a case here counts as 0.
int TotalOf(const GameData& data, GameCurrencyType currency) {
    switch (currency) {
    case GameCurrencyType::Cash: return data.total_cash.GetIntVal();
    case GameCurrencyType::Voucher: return data.total_voucher.GetIntVal();
    case GameCurrencyType::Crystal: return data.total_crystal.GetIntVal();
    default: return 0;
    }
}

// Opens the premium-currency panel of the scene's money display.
void ShowPremiumPanel() {
    if (UISceneController* scene = UISceneController::Instance())
        if (UIMoneyController* money = scene->MoneyController.Get())
            if (UIShopPanelController* iap = money->IapPanel.Get()) iap->Show();
}

// The exchange offer for an action costing `price` in `currency`; false when none fits.
bool OfferExchange(CrystalShortfall& shortfall, engine::GameObject* root, GameCurrencyType currency, int price,
                   std::function<void()> retry) {
    GameData* data = GameData::Instance();
    if (!data) return false;
    // The exchange sells cash and vouchers. For another currency the premium panel opens instead
    // and the retry is dropped, so the player has to press the button again afterwards.
    if (currency != GameCurrencyType::Cash && currency != GameCurrencyType::Voucher) {
        ShowPremiumPanel();
        return false;
    }
    // A price of 500 with 380 held gives 120 to exchange for. With 500 or more held the result is
    // zero or negative and the refusal had another cause.
    const int missing = price - TotalOf(*data, currency);
    // A refusal for another reason (state, level, a full store) is no shortfall: nothing to sell.
    if (missing <= 0) {
        engine::Log::Warning("weapon panel: shortfall of ", missing, ", no exchange offered");
        return false;
    }
    return shortfall.Offer(root, missing, currency == GameCurrencyType::Cash, std::move(retry));
}
} // namespace

// Carousel ---------------------------------------------------------------------------------------

AvatarData* UIShopWeaponCarouselPanel::CurrentAvatarData() {
    // The avatar shown in the shop comes first, so weapons are equipped on the one being looked
    // at. Without a shop scene, avatar or record, the profile's current avatar is used; null
    // remains possible when there is no game data.
    if (UIShopSceneController* shop = UIShopSceneController::Instance())
        if (UIShopPlayerController* current = shop->CurrentAvatar())
            if (AvatarData* record = current->avatarData()) return record;
    GameData* data = GameData::Instance();
    return data ? data->GetAvatarData(data->cur_avatar) : nullptr;
}

void UIShopWeaponCarouselPanel::RefreshMoney() {
    if (UISceneController* scene = UISceneController::Instance())
        if (UIMoneyController* money = scene->MoneyController.Get()) money->UpdateInfo();
}

// Collected afresh from the list's children on each call. Objects that DestroyItems has already
// marked are skipped, so a carousel on its way out is not taken for a live one.
std::vector<WeaponScaleScrollerObj*> UIShopWeaponCarouselPanel::Items() const {
    std::vector<WeaponScaleScrollerObj*> out;
    const engine::GameObject* list = ScrollerObjList.Get();
    if (!list) return out;
    for (engine::Transform* child : list->transform->Children()) {
        if (child->game_object->IsDestroyPending()) continue;
        if (auto* item = child->game_object->GetComponent<WeaponScaleScrollerObj>()) out.push_back(item);
    }
    return out;
}

// Items returns its own vector, so destroying objects does not disturb the loop. The selected
// weapon and weaponList stay; just the handle to the selected item is cleared.
void UIShopWeaponCarouselPanel::DestroyItems() {
    engine::World* world = engine::World::Current();
    for (WeaponScaleScrollerObj* item : Items())
        if (world) world->Destroy(item->game_object);
    currentWeaponObj.Reset();
}

// Started as a coroutine by both Show methods, after weaponList and currentWeapon are set. The
// items are created without a pause between them; the waits come after the loop.
engine::Task UIShopWeaponCarouselPanel::BuildCarousel(int settle) {
    engine::World* world = engine::World::Current();
    engine::GameObject* list = ScrollerObjList.Get();
    ZUIScrollerEx* scroller = Scroller.Get();
    if (!world || !list || !scroller) {
        engine::Log::Error("weapon panel ", game_object->name, ": no carousel to build");
        co_return;
    }
    const int n = static_cast<int>(weaponList.size());
    // Item i stands at i times the page distance and the list moves left by as much to show it.
    // With a distance of 100 and three weapons the items are at 0, 100 and 200, the pages at 0,
    // -100 and -200, and the left border at -300.
    scroller->borderXMin = -(ScrollerPageDistance * static_cast<float>(n));
    scroller->rangeXMin = scroller->borderXMin;
    scroller->pageX.assign(static_cast<size_t>(n), 0.0f);
    const float row_y = scroller->transform->LocalPosition().y;
    for (int i = 0; i < n; ++i) {
        WeaponData* weapon = weaponList[static_cast<size_t>(i)];
        engine::GameObject* obj = world->Instantiate(WeaponScaleScrollerObj::TemplatePath, list->transform);
        WeaponScaleScrollerObj* item = obj ? obj->GetComponent<WeaponScaleScrollerObj>() : nullptr;
        // Without its component the item is of no use: the fresh object is destroyed and building
        // stops. Items made before it stay, and the remaining pages keep the 0 they were given
        // above.
        if (!item) {
            engine::Log::Error("weapon panel: no carousel item in ", WeaponScaleScrollerObj::TemplatePath);
            if (obj) world->Destroy(obj);
            co_return;
        }
        const float x = ScrollerPageDistance * static_cast<float>(i);
        obj->transform->SetLocalPosition({x, row_y, ScrollerPageDepthDistance * static_cast<float>(i)});
        // The item gets its weapon before PrepareItem, the hook in which the primary panel
        // attaches its callback.
        item->Init(weapon);
        PrepareItem(*item);
        scroller->pageX[static_cast<size_t>(i)] = -x;
        // Opens the carousel on the selected weapon. The page number, the list's position and the
        // scroller's own position are set together, so that they agree before the first scroll. If
        // the selection is not in the list, all three stay as they were.
        if (currentWeapon && weapon && weapon->weapon_name == currentWeapon->weapon_name) {
            scroller->cur_page = i;
            list->transform->SetLocalPosition({-x, 0, list->transform->LocalPosition().z});
            scroller->position = {-x, 0};
        }
    }
    // The update after this wait also finds currentWeaponObj. Until it or a scroll event has run
    // on a new carousel, there is no selected item to play an effect on.
    co_await engine::WaitFrames(1);
    UpdateScaleScrollerObjectsView();
    co_await engine::WaitFrames(settle);
}

// Rescales the items and, on the way, points currentWeaponObj at the one holding currentWeapon.
// Items are matched by pointer, so the selection has to be an entry of weaponList for its item to
// be found.
void UIShopWeaponCarouselPanel::UpdateScaleScrollerObjectsView() {
    for (WeaponScaleScrollerObj* item : Items()) {
        item->UpdateScaleScrollerView();
        if (item->weaponData() == currentWeapon) currentWeaponObj = item;
    }
}

void UIShopWeaponCarouselPanel::OnScrollEvent(const ZUIEvent& e) {
    // While the list is moving just the item views follow. The selection and the details wait for
    // the end of the scroll, which spares a redraw of the card on every step.
    if (e.eventType != kScrollEnd) {
        UpdateScaleScrollerObjectsView();
        return;
    }
    if (ZUIScrollerEx* scroller = Scroller.Get()) {
        // The selection is changed before the views are updated, because that update looks up
        // currentWeaponObj by it. A page outside the list keeps the previous weapon.
        const int page = scroller->cur_page;
        if (page >= 0 && page < static_cast<int>(weaponList.size())) currentWeapon = weaponList[static_cast<size_t>(page)];
    }
    UpdateScaleScrollerObjectsView();
    UpdateWeaponInfo();
}

// Primary weapons --------------------------------------------------------------------------------

void UIShopWeaponPanelController::Awake() { MakeCards(); }

// Routes a button's event to this panel by component and method name. The buttons sit on cards
// created at run time, so the target is filled in from here.
void UIShopWeaponPanelController::Bind(ZUIButtonClick* button, const char* method) {
    if (!button) return;
    button->invokeOnEvent = true;
    button->invokeObject = game_object;
    button->componentName = "UIShopWeaponPanelController";
    button->invokeFunctionName = method;
}

// Called from Awake. Cards already assigned to the handles are kept and just the missing ones are
// instantiated, under the child "Cards" or, without it, under the panel itself. Both are wired and
// then hidden until UpdateWeaponInfo chooses one.
void UIShopWeaponPanelController::MakeCards() {
    engine::World* world = engine::World::Current();
    engine::Transform* at = transform->Find("Cards");
    if (!at) at = transform;
    const auto make = [&](const char* path) -> engine::GameObject* {
        return world ? world->Instantiate(path, at) : nullptr;
    };
    if (!AreaOwned.Get())
        if (engine::GameObject* card = make(OwnedCardTemplate)) AreaOwned = card->GetComponent<WeaponInfoOwned>();
    if (!AreaNotOwned.Get())
        if (engine::GameObject* card = make(BuyingCardTemplate)) AreaNotOwned = card->GetComponent<WeaponInfoNotOwned>();
    if (WeaponInfoOwned* owned = AreaOwned.Get()) {
        Bind(owned->EquipButton.Get(), "OnEquipWeaponEvent");
        // The property rows share one handler, which tells them apart by the name of the button's
        // parent object.
        for (auto& row : owned->Properties)
            if (WeaponProperty* r = row.Get()) Bind(r->UpgradeButton.Get(), "OnUpgradePropertyEvent");
        if (WeaponProperty* ammo = owned->Ammo.Get()) Bind(ammo->UpgradeButton.Get(), "OnBuyAmmoEvent");
        owned->game_object->SetActive(false);
    }
    if (WeaponInfoNotOwned* buying = AreaNotOwned.Get()) {
        Bind(buying->Button.Get(), "OnWeaponCraftBuyEvent");
        buying->game_object->SetActive(false);
    }
}

void UIShopWeaponPanelController::PrepareItem(WeaponScaleScrollerObj& item) {
    // The callback is held by the item and may be called when the panel is gone, so it captures a
    // handle and checks it instead of using a bare this.
    item.OnAnimateCraftEffectEnd = [self = engine::Handle<UIShopWeaponPanelController>(this)] {
        if (UIShopWeaponPanelController* panel = self.Get()) panel->UpdateWeaponInfo();
    };
}

void UIShopWeaponPanelController::Show() {
    UIShopPanelController::Show();
    ChangeMask("Mask");
    // Items still present mean the panel was covered, not popped. Returning here keeps the weapon
    // the player had scrolled to.
    if (HasItems()) return;
    GameData* data = GameData::Instance();
    if (!data) return;
    weaponList = data->GetPrimaryWeapons();
    const AvatarData* avatar = CurrentAvatarData();
    // The carousel starts on the avatar's equipped weapon. A name that gives no weapon, or gives a
    // secondary one, falls back to the first primary weapon below.
    currentWeapon = avatar ? data->GetWeaponData(avatar->primary_equipment) : nullptr;
    // An avatar with nothing equipped starts on the first weapon.
    if ((!currentWeapon || currentWeapon->is_secondary) && !weaponList.empty()) currentWeapon = weaponList.front();
    StartCoroutine(BuildCarousel(2));
    // The card needs just currentWeapon, so it is filled now without waiting for the carousel's
    // frames.
    UpdateWeaponInfo();
}

// Being covered by another panel leaves the items in place. A pop removes them, and the next Show
// reads the weapon list and the equipped weapon again.
void UIShopWeaponPanelController::Hide(bool isPopFromStack) {
    UIShopPanelController::Hide(isPopFromStack);
    if (isPopFromStack) DestroyItems();
}

// Shows one of the two cards and hides the other. A state other than Owned counts as not owned,
// and a hidden card is not filled.
void UIShopWeaponPanelController::UpdateWeaponInfo() {
    if (!currentWeapon || !currentWeapon->config) return;
    SetText(Name, currentWeapon->config->show_name);
    const bool owned = currentWeapon->exist_state == WeaponExistState::Owned;
    if (WeaponInfoOwned* card = AreaOwned.Get()) {
        card->game_object->SetActive(owned);
        if (owned) card->UpdateInfo(currentWeapon);
    }
    if (WeaponInfoNotOwned* card = AreaNotOwned.Get()) {
        card->game_object->SetActive(!owned);
        if (!owned) card->UpdateInfo(currentWeapon);
    }
}

// The item reports the end of its effect through the callback set in PrepareItem, which redraws
// the card. Without a selected item there is no such report, so the redraw happens at once.
void UIShopWeaponPanelController::StartCraftEffect() {
    if (WeaponScaleScrollerObj* item = currentWeaponObj.Get()) item->AnimateCraftEffect();
    else UpdateWeaponInfo();
}

void UIShopWeaponPanelController::ShowIapPanel() { ShowPremiumPanel(); }

// The retry carries no arguments: RetryPending reads upgradePropertyIdx to learn what to repeat.
// Callers therefore set that field before they come here.
void UIShopWeaponPanelController::OfferShortfall(GameCurrencyType currency, int price) {
    OfferExchange(shortfall_, game_object, currency, price, [this] { RetryPending(); });
}

void UIShopWeaponPanelController::OnWeaponCraftBuyEvent(const ZUIEvent& e) {
    if (e.eventType != kClick || !currentWeapon || !currentWeapon->config) return;
    WeaponInfoNotOwned* card = AreaNotOwned.Get();
    // The card's button text decides between a direct unlock with crystals and a normal purchase.
    // The comparison has to use the same constant that the card writes on its button.
    if (card && card->ButtonText() == WeaponInfoNotOwned::UnlockText) {
        PlayClick();
        const std::string text =
            "Spend " + std::to_string(currentWeapon->CrystalUnlockPrice()) + " zCrystals to own this weapon directly?";
        // Both answers arrive later from the message box, so they go through a handle that is
        // checked first.
        engine::Handle<UIShopWeaponPanelController> self(this);
        msgBox = GameMsgBoxController::ShowMsgBox(
            GameMsgBoxController::MsgBoxType::DoubleButton, game_object, text,
            [self] { if (UIShopWeaponPanelController* p = self.Get()) p->OnCrystalUnlockOk(); },
            [self] { if (UIShopWeaponPanelController* p = self.Get()) p->OnMsgboxCancel(); }, true);
        return;
    }
    if (currentWeapon->Buy()) {
        RefreshMoney();
        StartCraftEffect();
    } else {
        PlayClick();
        const WeaponConfig& cfg = *currentWeapon->config;
        // A refused cash purchase is noted as kBuyAction and offered as an exchange. A weapon sold
        // for another currency leads to the premium panel, with nothing noted for a retry.
        if (cfg.BuyCurrencyType == GameCurrencyType::Cash) {
            upgradePropertyIdx = kBuyAction;
            OfferShortfall(GameCurrencyType::Cash, cfg.price.GetIntVal());
        } else {
            ShowIapPanel();
        }
    }
    UpdateWeaponInfo();
}

// The box is closed before anything else, so it goes away even when no weapon is selected or the
// unlock is refused. A refusal opens the premium panel.
void UIShopWeaponPanelController::OnCrystalUnlockOk() {
    GameMsgBoxController::DestroyMsgBox();
    msgBox.Reset();
    if (!currentWeapon) return;
    if (currentWeapon->CrystalUnlock()) {
        RefreshMoney();
        StartCraftEffect();
    } else {
        ShowIapPanel();
    }
    UpdateWeaponInfo();
}

// Serves two dialogs: the unlock question kept in msgBox and the exchange dialog of the shortfall
// helper. Each is closed just when it is open.
void UIShopWeaponPanelController::OnMsgboxCancel() {
    if (msgBox.Get()) {
        GameMsgBoxController::DestroyMsgBox();
        msgBox.Reset();
    }
    if (shortfall_.Dialog()) shortfall_.OnMsgboxCancel();
}

void UIShopWeaponPanelController::OnEquipWeaponEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    AvatarData* avatar = CurrentAvatarData();
    if (!avatar || !currentWeapon || currentWeapon->exist_state != WeaponExistState::Owned) return;
    // Kept in memory: the next save of the profile writes it.
    avatar->primary_equipment = currentWeapon->weapon_name;
    // Visits every item rather than the chosen one alone, so the mark also leaves the weapon that
    // was equipped before.
    for (WeaponScaleScrollerObj* item : Items()) item->UpdateEquipState(item->weaponData() == currentWeapon);
    UpdateWeaponInfo();
}

void UIShopWeaponPanelController::OnBuyAmmoEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    WeaponInfoOwned* card = AreaOwned.Get();
    if (!card || !currentWeapon || !currentWeapon->config) return;
    if (card->BuyAmmo()) {
        RefreshMoney();
        return;
    }
    const WeaponConfig& cfg = *currentWeapon->config;
    // A full store refuses the refill whatever the money: nothing to exchange for.
    if (static_cast<long long>(currentWeapon->total_bullet_count) + cfg.buy_bullet_count >
        GameDefine::WEAPON_BULLET_COUNT_LIMIT)
        return;
    upgradePropertyIdx = kAmmoAction;
    OfferShortfall(cfg.BulletShopCurrencyType, cfg.bulletShopPrice.GetIntVal());
}

void UIShopWeaponPanelController::OnUpgradePropertyEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    WeaponInfoOwned* card = AreaOwned.Get();
    // The button does not say which property it belongs to, so the number is read from its
    // parent's name: "Prop3" gives 3 and index 2, as the names count from 1 and the card's rows
    // from 0. A control without a parent, or a name without the prefix, is ignored.
    const engine::Transform* row = e.control ? e.control->transform->Parent() : nullptr;
    const std::string name = row ? row->game_object->name : std::string();
    if (!card || !currentWeapon || !currentWeapon->config || name.rfind("Prop", 0) != 0) return;
    const int k = std::atoi(name.c_str() + 4);
    upgradePropertyIdx = k - 1;
    // Filled in by UpgradeProperty when it refuses, with the cash that is missing.
    int extraCash = 0;
    if (card->UpgradeProperty(k - 1, extraCash)) {
        RefreshMoney();
        return;
    }
    const GameData* data = GameData::Instance();
    // The card tells the cash missing; the price is that plus the cash held.
    const int price = extraCash + (data ? data->total_cash.GetIntVal() : 0);
    OfferShortfall(currentWeapon->config->UpgradeCurrencyType, price);
}

void UIShopWeaponPanelController::OnExchangeMoneyOk() { shortfall_.OnExchangeMoneyOk(); }

// Repeats the action noted in upgradePropertyIdx: the ammo refill, the purchase, or otherwise the
// upgrade of the property with that index. Weapon and card are read now, not at the time of the
// offer.
void UIShopWeaponPanelController::RetryPending() {
    WeaponInfoOwned* card = AreaOwned.Get();
    if (upgradePropertyIdx == kAmmoAction) {
        if (card) card->BuyAmmo();
        RefreshMoney();
    } else if (upgradePropertyIdx == kBuyAction) {
        const bool bought = currentWeapon && currentWeapon->Buy();
        RefreshMoney();
        // The flash's end refreshes the panel.
        if (bought) StartCraftEffect();
        else UpdateWeaponInfo();
    } else {
        // Required by the call but not read afterwards: a retry that is refused again makes no
        // second offer.
        int extraCash = 0;
        if (card) card->UpgradeProperty(upgradePropertyIdx, extraCash);
        RefreshMoney();
    }
    // Returns the field to its buying value, so an old property or ammo choice does not linger
    // into a later offer.
    upgradePropertyIdx = kBuyAction;
}

// Secondary weapons ------------------------------------------------------------------------------

void UIShopSubWeaponPanelController::Show() {
    UIShopPanelController::Show();
    ChangeMask("Mask");
    if (HasItems()) return;
    GameData* data = GameData::Instance();
    const AvatarData* avatar = CurrentAvatarData();
    if (!data || !avatar) return;
    // The secondary weapons of the avatar whose panel opened this one; it starts on the first.
    weaponList = data->GetSecondaryWeaponsFor(avatar->avatar_type);
    // An avatar without secondary weapons clears the selection, which makes UpdateWeaponInfo and
    // the upgrade handler return early.
    currentWeapon = weaponList.empty() ? nullptr : weaponList.front();
    if (!currentWeapon) {
        engine::Log::Warning("secondary weapon panel: no secondary weapon for ", avatar->avatar_name);
        return;
    }
    StartCoroutine(BuildCarousel(1));
    UpdateWeaponInfo();
}

void UIShopSubWeaponPanelController::Hide(bool isPopFromStack) {
    UIShopPanelController::Hide(isPopFromStack);
    if (!isPopFromStack) return;
    DestroyItems();
    // The rows belong to the panel and outlive the items. Hiding them keeps the last weapon's
    // values from showing on the next opening, notably for a weapon type that UpdateWeaponInfo has
    // no case for.
    for (auto& row : WeaponInfoObjs) SetShown(row, false);
}

void UIShopSubWeaponPanelController::UpdateWeaponInfo() {
    if (!currentWeapon || !currentWeapon->config) return;
    const WeaponConfig& cfg = *currentWeapon->config;
    SetText(Name, currentWeapon->weapon_name);
    SetText(Description, cfg.comment.str());
    using T = WeaponPropertyType;
    // Each listed type sets all four rows, hiding those it does not need. Scrolling from a pistol
    // to a shield thus rewrites row 0 and hides rows 1 to 3, with nothing left over from the
    // pistol.
    switch (currentWeapon->weapon_type) {
    case WeaponType::Saw:
    case WeaponType::Baseball:
        UpdateProperty(0, true, T::Damage);
        UpdateProperty(1, true, T::Frequency);
        UpdateProperty(2, true, T::Durability);
        UpdateProperty(3, false, T::None);
        break;
    case WeaponType::Pistol:
        UpdateProperty(0, true, T::Damage);
        UpdateProperty(1, true, T::Frequency);
        UpdateProperty(2, true, T::Accuracy);
        UpdateProperty(3, true, T::Ammo);
        break;
    case WeaponType::Medicine:
        UpdateProperty(0, true, T::Ammo);
        UpdateProperty(1, true, T::Damage);
        UpdateProperty(2, false, T::None);
        UpdateProperty(3, false, T::None);
        break;
    case WeaponType::Shield:
        UpdateProperty(0, true, T::Durability);
        UpdateProperty(1, false, T::None);
        UpdateProperty(2, false, T::None);
        UpdateProperty(3, false, T::None);
        break;
    default: break; // the rows are left as they are
    }
    // The upgrade control and the sign for the top level replace each other. At the top there is
    // no price to write, and the label keeps its old text out of use.
    const bool below_top = currentWeapon->level < cfg.max_level;
    SetShown(Upgrade, below_top);
    SetShown(UpgradeMax, !below_top);
    if (below_top) SetText(UpgradePrice, std::to_string(currentWeapon->UpgradePrice()));
}

// Fills one row, or hides it when isShow is false; the type is then ignored. An index beyond the
// rows the panel has is skipped, so a shorter list is allowed.
void UIShopSubWeaponPanelController::UpdateProperty(int propertyIdx, bool isShow, WeaponPropertyType type) {
    if (propertyIdx < 0 || propertyIdx >= static_cast<int>(WeaponInfoObjs.size())) return;
    WeaponProperty* row = WeaponInfoObjs[static_cast<size_t>(propertyIdx)].Get();
    if (!row) return;
    if (!isShow) {
        row->game_object->SetActive(false);
        return;
    }
    row->Show(type);
    if (!currentWeapon || !currentWeapon->config) return;
    const WeaponData& w = *currentWeapon;
    const WeaponConfig& cfg = *w.config;
    const bool medicine = w.weapon_type == WeaponType::Medicine;
    // Text of the growth to the next level. Without a real change it is empty, so a value that
    // stays the same shows no "+0". The flag puts a plus sign in front; the rate of fire goes
    // without one.
    const auto gain = [](double diff, int decimals, bool plus) {
        if (std::fabs(diff) <= kGrowEpsilon) return std::string();
        return (plus ? "+" : "") + FormatGrouped(diff, decimals);
    };
    switch (type) {
    case WeaponPropertyType::Ammo:
        if (medicine) {
            row->SetName("Amount");
            row->SetValue(FormatGrouped(w.clip_capacity, 0));
            row->SetGain(w.clip_capacity_next > w.clip_capacity ? "+" + FormatGrouped(cfg.buy_bullet_count, 0) : "");
        } else {
            row->SetName("Ammo");
            row->SetValue(FormatGrouped(w.total_bullet_count, 0));
            row->SetGain("+" + FormatGrouped(cfg.buy_bullet_count, 0));
        }
        break;
    case WeaponPropertyType::Damage: {
        // Medicine uses the damage value as its healing amount, under another name and in whole
        // numbers.
        const int decimals = medicine ? 0 : 2;
        row->SetName(medicine ? "Treatment" : "Damage");
        row->SetValue(FormatGrouped(w.damage_val, decimals));
        row->SetGain(gain(w.damage_val_next - w.damage_val, decimals, true));
        break;
    }
    case WeaponPropertyType::Frequency:
        row->SetName("Rate of Fire");
        row->SetValue(FormatGrouped(w.frequency_val, 3));
        row->SetGain(gain(w.frequency_val_next - w.frequency_val, 3, false));
        break;
    case WeaponPropertyType::Accuracy:
        row->SetName("Accuracy");
        // stretch_max counts against accuracy, so it is taken from 100: 20 shows as 80%. The gain
        // is subtracted the other way round for the same reason: going from 20 to 15 is a gain of
        // 5.
        row->SetValue(FormatGrouped(100 - w.stretch_max, 2) + "%");
        row->SetGain(gain(w.stretch_max - w.stretch_max_next, 2, true));
        break;
    case WeaponPropertyType::Durability:
        row->SetName("Durability");
        // A shield's durability is kept in its clip capacity. The other weapons with this row have
        // no figure to show.
        if (w.weapon_type == WeaponType::Shield) {
            row->SetValue(FormatGrouped(w.clip_capacity, 0));
            row->SetGain(gain(w.clip_capacity_next - w.clip_capacity, 0, true));
        } else {
            row->SetValue("N/A");
            row->SetGain("");
        }
        break;
    default: break; // reload and range rows keep their texts
    }
}

// Shared by the direct upgrade and the one after an exchange, so both end alike: new texts, the
// item's level-up and the new balance. The item is skipped when none is selected yet.
void UIShopSubWeaponPanelController::AfterUpgrade() {
    UpdateWeaponInfo();
    if (WeaponScaleScrollerObj* item = currentWeaponObj.Get()) item->LevelUp();
    RefreshMoney();
}

void UIShopSubWeaponPanelController::OnUpgradeEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    if (!currentWeapon || !currentWeapon->config) return;
    // The whole-level upgrade saves nothing; the next save of the profile writes it.
    if (currentWeapon->Upgrade()) {
        AfterUpgrade();
        return;
    }
    // At the top level the refusal has nothing to do with money, so no exchange is offered.
    if (currentWeapon->level >= currentWeapon->config->max_level) return;
    OfferExchange(shortfall_, game_object, currentWeapon->config->UpgradeCurrencyType, currentWeapon->UpgradePrice(),
                  [this] {
                      // The weapon is looked up again when the exchange is done, and the panel is
                      // refreshed just when the upgrade goes through this time.
                      if (currentWeapon && currentWeapon->Upgrade()) AfterUpgrade();
                  });
}

void UIShopSubWeaponPanelController::OnExchangeMoneyOk() { shortfall_.OnExchangeMoneyOk(); }

void UIShopSubWeaponPanelController::OnMsgboxCancel() { shortfall_.OnMsgboxCancel(); }
