#pragma once
// The shop's two weapon panels, stacked over the avatar panel: a carousel of weapon pictures and,
// for the weapon at its centre, the buying or owned card (primary weapons) or the property rows
// and the whole-level upgrade (secondary weapons). Money that runs short goes through the
// exchange dialog, which retries the action once the crystals are exchanged.
#include <string>
#include <vector>

#include "data/AvatarData.h"
#include "data/WeaponData.h"
#include "engine/core/Task.h"
#include "frontend/UIShopIapPanelController.h"
#include "frontend/WeaponCards.h"
#include "frontend/WeaponScaleScrollerObj.h"
#include "ui/UISceneController.h"
#include "ui/ZUIScroller.h"

// What the two panels share: the paged carousel below `ScrollerObjList`, built once per opening.
class UIShopWeaponCarouselPanel : public UIShopPanelController {
    ENGINE_COMPONENT(UIShopWeaponCarouselPanel, UIShopPanelController)
public:
    static constexpr float ScrollerPageDistance = 100;
    static constexpr float ScrollerPageDepthDistance = 3;
    static constexpr int kScrollEnd = 3;

    WeaponData* currentWeapon = nullptr;
    engine::Handle<WeaponScaleScrollerObj> currentWeaponObj;
    std::vector<WeaponData*> weaponList;
    engine::Handle<ZUIScrollerEx> Scroller;
    engine::Handle<engine::GameObject> ScrollerObjList;

    void OnScrollEvent(const ZUIEvent& e);
    void UpdateScaleScrollerObjectsView();
    virtual void UpdateWeaponInfo() {}

    // The carousel's items, in page order (none pending destruction).
    std::vector<WeaponScaleScrollerObj*> Items() const;
    // The scene's avatar record whose weapons the panels show: the one last touched, else the
    // profile's current avatar.
    static AvatarData* CurrentAvatarData();

protected:
    // Builds the carousel of `weaponList` centred on `currentWeapon`; `settle` frames after the
    // first view refresh end the task.
    engine::Task BuildCarousel(int settle);
    void DestroyItems();
    bool HasItems() const { return !Items().empty(); }
    // Items built by the task get this end-of-flash action.
    virtual void PrepareItem(WeaponScaleScrollerObj&) {}
    static void RefreshMoney();
};

class UIShopWeaponPanelController : public UIShopWeaponCarouselPanel {
    ENGINE_COMPONENT(UIShopWeaponPanelController, UIShopWeaponCarouselPanel)
public:
    static constexpr const char* OwnedCardTemplate = "ZUI/WeaponInfoOwned";
    static constexpr const char* BuyingCardTemplate = "ZUI/WeaponInfoNotOwned";
    // The pending actions a confirmed exchange retries.
    static constexpr int kBuyAction = -1;
    static constexpr int kAmmoAction = 5;

    engine::Handle<ZUILabel> Name;
    engine::Handle<WeaponInfoNotOwned> AreaNotOwned;
    engine::Handle<WeaponInfoOwned> AreaOwned;
    engine::Handle<GameMsgBoxController> msgBox;
    int upgradePropertyIdx = kBuyAction;

    void Show() override;
    void Hide(bool isPopFromStack) override;
    void UpdateWeaponInfo() override;

    void OnWeaponCraftBuyEvent(const ZUIEvent& e);
    void OnEquipWeaponEvent(const ZUIEvent& e);
    void OnBuyAmmoEvent(const ZUIEvent& e);
    void OnUpgradePropertyEvent(const ZUIEvent& e);
    void OnCrystalUnlockOk();
    void OnExchangeMoneyOk();
    void OnMsgboxCancel();

    // The open exchange offer, if any.
    CrystalMsgBoxController* ExchangeDialog() const { return shortfall_.Dialog(); }

    void Awake() override;

protected:
    void PrepareItem(WeaponScaleScrollerObj& item) override;

private:
    // The cards from their templates when the scene gives none, their buttons bound to this panel.
    void MakeCards();
    void Bind(ZUIButtonClick* button, const char* method);
    void StartCraftEffect();
    // Offers the missing amount of `currency` for an action costing `price`; the premium panel
    // for a currency the exchange does not give.
    void OfferShortfall(GameCurrencyType currency, int price);
    void RetryPending();
    void ShowIapPanel();
    CrystalShortfall shortfall_;
};

class UIShopSubWeaponPanelController : public UIShopWeaponCarouselPanel {
    ENGINE_COMPONENT(UIShopSubWeaponPanelController, UIShopWeaponCarouselPanel)
public:
    static constexpr int kRows = 4;

    engine::Handle<ZUILabel> Name;
    engine::Handle<ZUILabel> Description;
    std::vector<engine::Handle<WeaponProperty>> WeaponInfoObjs;
    engine::Handle<engine::GameObject> Upgrade;
    engine::Handle<ZUILabel> UpgradePrice;
    engine::Handle<engine::GameObject> UpgradeMax;
    engine::Handle<GameMsgBoxController> msgBox;

    void Show() override;
    void Hide(bool isPopFromStack) override;
    void UpdateWeaponInfo() override;
    void UpdateProperty(int propertyIdx, bool isShow, WeaponPropertyType type);

    void OnUpgradeEvent(const ZUIEvent& e);
    void OnExchangeMoneyOk();
    void OnMsgboxCancel();

    CrystalMsgBoxController* ExchangeDialog() const { return shortfall_.Dialog(); }

private:
    void AfterUpgrade();
    CrystalShortfall shortfall_;
};

void RegisterWeaponPanelTypes();
