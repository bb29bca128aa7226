#pragma once
// The avatar panel of the shop: the touched avatar's name, its three upgradable properties, its
// level badge, its primary weapon and first skill; buying, unlocking for crystals or upgrading
// by the record's state, with the exchange dialog when vouchers or cash run short. Also the
// level badge and the small dialog with a picture (the Doctor's charm hint).
#include <functional>
#include <string>
#include <vector>

#include "data/AvatarData.h"
#include "engine/core/GameObject.h"
#include "frontend/UIShopIapPanelController.h"
#include "frontend/WeaponCards.h"
#include "scene/hud/GameMsgBoxController.h"
#include "ui/UIPanelController.h"
#include "ui/UISceneController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

// The badge beside the avatar's name: worth so far against the worth of the next look.
class AvatarLevelTipController : public engine::Component {
    ENGINE_COMPONENT(AvatarLevelTipController, engine::Component)
public:
    AvatarData* avatar_data = nullptr;
    engine::Handle<ZUIMeshSprite> tip_icon;
    engine::Handle<ZUILabel> tip_label;
    engine::Handle<ZUIMeshSprite> tip_bk; // the background, parent of the other two

    void Init(AvatarData* avatar);
    // Shown only for an owned avatar.
    void ResetTip();
    // The worth that brings the next look: 0 past the last one.
    int NextLevelPrice() const;
};

// A one-button dialog with a picture above its text, one at a time, made from
// "ZUI/Message_Box_Image" under the caller's root.
class ImageMsgBoxController : public UIPanelController {
    ENGINE_COMPONENT(ImageMsgBoxController, UIPanelController)
public:
    static constexpr const char* TemplatePath = "ZUI/Message_Box_Image";

    engine::Handle<ZUIMeshSprite> Image;
    engine::Handle<ZUIButtonClick> ok_button;
    engine::Handle<ZUILabel> msg_content;
    std::function<void()> on_button_ok;
    std::function<void()> on_button_cancel; // kept only: the dialog has its one button
    bool m_auto_hide = true;

    static ImageMsgBoxController* Instance() { return instance_.Get(); }
    // The type is not consulted. None (logged) when the template cannot be made.
    static ImageMsgBoxController* ShowMsgBox(GameMsgBoxController::MsgBoxType type, const std::string& imageName,
                                             engine::GameObject* root_obj, const std::string& content,
                                             std::function<void()> OnButtonOk, std::function<void()> OnButtonCancel,
                                             bool auto_hide = true);
    static void DestroyMsgBox();

    void SetContent(const std::string& text);
    void OnOKButton(const ZUIEvent& e);
    void OnDestroy() override;

private:
    static inline engine::Handle<ImageMsgBoxController> instance_;
};

class UIShopAvatarPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UIShopAvatarPanelController, UIShopPanelController)
public:
    static constexpr const char* InClip = "AvatarPanelIn";
    static constexpr const char* NewLabelTemplate = "ZUI/NewLabel";
    static constexpr const char* CharmHintText = "Now charm a zombie of this kind as your sidekick!";
    static constexpr int kBuy = -1; // the pending action of a buy; 0, 1, 2 are the property rows

    AvatarData* currentPlayer = nullptr;
    engine::Handle<ZUILabel> Name;
    std::vector<engine::Handle<WeaponProperty>> Properties; // hit points, damage, armour: "Prop1".."Prop3"
    engine::Handle<ZUIMeshSprite> PrimaryWeapon;             // its parent holds the button "Btn"
    engine::Handle<ZUIMeshSprite> SecondaryWeapon;           // the first skill's picture; "Btn" beside it
    engine::Handle<engine::GameObject> BuyAvatar;            // with the label "Amount"
    engine::Handle<engine::GameObject> UnlockAvatar;         // with the labels "Amount" and "TipUnlock"
    engine::Handle<GameMsgBoxController> msgBox;             // the dialog open over the panel
    int upgradePropertyIdx = kBuy;
    engine::Handle<engine::GameObject> newLabel;
    engine::Handle<AvatarLevelTipController> avatar_level_tip;

    void Show() override;
    void Hide(bool isPopFromStack) override;

    void UpdateAvatarInfo();
    void UpdateProperty(int index);
    void ShowNewAvatarTip();

    void OnBuyAvatarEvent(const ZUIEvent& e);
    void OnUnlockAvatarEvent(const ZUIEvent& e);
    void OnUpgradePropertyEvent(const ZUIEvent& e);
    void OnShowPrimaryWeaponEvent(const ZUIEvent& e);
    void OnShowSecondaryWeaponEvent(const ZUIEvent& e);
    void OnShowSkillPanelEvent(const ZUIEvent& e);

    void OnCrystalUnlockOk();
    void OnExchangeMoneyOk();
    void OnMsgboxCancel();

    // The exchange dialog of an open shortfall, if any.
    CrystalMsgBoxController* ExchangeDialog() const { return shortfall_.Dialog(); }

private:
    bool Owned() const;
    // The exchange dialog for `missing` cash or vouchers, retrying the pending action on OK.
    void OfferExchange(int missing, bool cash);
    void RetryPending();
    void AfterBought();
    bool UpgradeRow(int index);
    int UpgradeRowPrice(int index) const;

    CrystalShortfall shortfall_;
};

// A shortfall of `missing` opens the exchange dialog; none is opened (and the odd amount
// logged) for nothing or less missing, so a downloaded table can never run an exchange backwards.
bool OfferShortfall(CrystalShortfall& shortfall, engine::GameObject* root, int missing, bool cash,
                    std::function<void()> retry);

void RegisterShopAvatarTypes();
