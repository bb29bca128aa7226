/*
 * Runs the shop panel of the picked avatar: its badge, weapon and skill pictures and property
 * rows, and the buying, crystal unlocking and upgrading behind its buttons. Show takes the avatar
 * from the shop's current display into currentPlayer, and the purchase and upgrade handlers work
 * on that pointer. When a purchase or upgrade fails for lack of money, the missing sum is offered
 * as an exchange. upgradePropertyIdx, either kBuy or a row index, remembers the action that
 * RetryPending then repeats, so it must be set before the offer is made. The image dialog is a
 * single shared instance, created on first use.
 */
#include "frontend/UIShopAvatarPanelController.h"

#include <string_view>

#include "data/EnemyTypeName.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/SkillData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopSkillDetailPanelController.h"
#include "ui/UIMoneyController.h"

ENGINE_DEFINE_COMPONENT(AvatarLevelTipController) {
    b.Field("tip_icon", &AvatarLevelTipController::tip_icon);
    b.Field("tip_label", &AvatarLevelTipController::tip_label);
    b.Field("tip_bk", &AvatarLevelTipController::tip_bk);
}

ENGINE_DEFINE_COMPONENT(ImageMsgBoxController) {
    b.Field("Image", &ImageMsgBoxController::Image);
    b.Field("ok_button", &ImageMsgBoxController::ok_button);
    b.Field("msg_content", &ImageMsgBoxController::msg_content);
    b.Method("OnOKButton", &ImageMsgBoxController::OnOKButton);
}

ENGINE_DEFINE_COMPONENT(UIShopAvatarPanelController) {
    b.Field("Name", &UIShopAvatarPanelController::Name);
    b.Field("Properties", &UIShopAvatarPanelController::Properties);
    b.Field("PrimaryWeapon", &UIShopAvatarPanelController::PrimaryWeapon);
    b.Field("SecondaryWeapon", &UIShopAvatarPanelController::SecondaryWeapon);
    b.Field("BuyAvatar", &UIShopAvatarPanelController::BuyAvatar);
    b.Field("UnlockAvatar", &UIShopAvatarPanelController::UnlockAvatar);
    b.Field("avatar_level_tip", &UIShopAvatarPanelController::avatar_level_tip);
    b.Method("OnBuyAvatarEvent", &UIShopAvatarPanelController::OnBuyAvatarEvent);
    b.Method("OnUnlockAvatarEvent", &UIShopAvatarPanelController::OnUnlockAvatarEvent);
    b.Method("OnUpgradePropertyEvent", &UIShopAvatarPanelController::OnUpgradePropertyEvent);
    b.Method("OnShowPrimaryWeaponEvent", &UIShopAvatarPanelController::OnShowPrimaryWeaponEvent);
    b.Method("OnShowSecondaryWeaponEvent", &UIShopAvatarPanelController::OnShowSecondaryWeaponEvent);
    b.Method("OnShowSkillPanelEvent", &UIShopAvatarPanelController::OnShowSkillPanelEvent);
}

void RegisterShopAvatarTypes() {
    AvatarLevelTipController::StaticType();
    ImageMsgBoxController::StaticType();
    UIShopAvatarPanelController::StaticType();
    UIShopSkillDetailPanelController::StaticType();
}

namespace {
constexpr int kClick = 3;

// Does nothing without a scene or money display, so callers need no checks of their own.
void RefreshMoney() {
    if (UISceneController* scene = UISceneController::Instance())
        if (UIMoneyController* money = scene->MoneyController.Get()) money->UpdateInfo();
}

// Opened when a crystal unlock fails; crystals have no exchange offer here.
void ShowPremiumPanel() {
    if (UISceneController* scene = UISceneController::Instance())
        if (UIMoneyController* money = scene->MoneyController.Get())
            if (UIShopPanelController* iap = money->IapPanel.Get()) iap->Show();
}

void PlayClick() {
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(UISceneController::ClickSound);
}

void SetText(const engine::Handle<ZUILabel>& label, const std::string& text) {
    if (ZUILabel* l = label.Get()) l->SetText(text);
}

void SetChildText(engine::GameObject* group, const char* child, const std::string& text) {
    // A missing group, child or label drops the text without a log entry, so a child renamed in
    // the scene shows up only as a label that no longer changes.
    engine::Transform* t = group ? group->transform->Find(child) : nullptr;
    if (ZUILabel* l = t ? t->game_object->GetComponent<ZUILabel>() : nullptr) l->SetText(text);
}

// The button "Btn" beside a picture (a child of the picture's parent).
ZUIButtonClick* ButtonBeside(const engine::Handle<ZUIMeshSprite>& picture) {
    // A null at any step gives a null result, which the caller has to test.
    ZUIMeshSprite* s = picture.Get();
    engine::Transform* parent = s ? s->transform->Parent() : nullptr;
    engine::Transform* btn = parent ? parent->Find("Btn") : nullptr;
    return btn ? btn->game_object->GetComponent<ZUIButtonClick>() : nullptr;
}

// The plus sign is fixed, so next is expected not to be below now: 120 and 150 with no decimals
// give +30.
std::string Gain(float now, float next, int decimals) { return "+" + FormatGrouped(next - now, decimals); }
} // namespace

bool OfferShortfall(CrystalShortfall& shortfall, engine::GameObject* root, int missing, bool cash,
                    std::function<void()> retry) {
    // With nothing missing, the purchase failed for a reason that money can't cure. A price of 500
    // against 600 in cash arrives here as -100, and no exchange is offered.
    if (missing <= 0) {
        engine::Log::Warning("no exchange offered: the shortfall of ", cash ? "cash" : "vouchers", " is ", missing);
        return false;
    }
    return shortfall.Offer(root, missing, cash, std::move(retry));
}

// Level badge ------------------------------------------------------------------------------------

void AvatarLevelTipController::Init(AvatarData* avatar) {
    // The badge keeps the raw pointer and reads through it at each ResetTip, so the avatar's data
    // must stay alive until another Init replaces it.
    avatar_data = avatar;
    ResetTip();
}

int AvatarLevelTipController::NextLevelPrice() const {
    if (!avatar_data || !avatar_data->config) return 0;
    // Each state has the worth needed to leave it. Super is the last level and falls to the
    // default, 0.
    switch (avatar_data->avatar_state) {
    case AvatarData::AvatarState::Normal: return avatar_data->config->avatar_worth_1;
    case AvatarData::AvatarState::Strong: return avatar_data->config->avatar_worth_2;
    default: return 0;
    }
}

void AvatarLevelTipController::ResetTip() {
    ZUIMeshSprite* bk = tip_bk.Get();
    // For an avatar not owned the badge is only hidden; its label and icon keep their old contents
    // until the next refresh of an owned one.
    if (!avatar_data || avatar_data->exist_state != AvatarExistState::Owned) {
        if (bk) bk->game_object->SetActive(false);
        return;
    }
    if (bk) bk->game_object->SetActive(true);
    if (!avatar_data->config) return;
    const bool super = avatar_data->avatar_state == AvatarData::AvatarState::Super;
    // A Super avatar has no next level and NextLevelPrice would give 0, so the last threshold
    // stays as the target: with a worth of 900 and a threshold of 800 the label reads 900/800, not
    // 900/0.
    const int target = super ? avatar_data->config->avatar_worth_2 : NextLevelPrice();
    SetText(tip_label, std::to_string(avatar_data->avatar_worth) + "/" + std::to_string(target));
    // The picture number is the state's enum value plus one, with Super set to 3 outright. A state
    // of value 0 gives look 1 and a texture name ending in _01_icon.
    const int look = super ? 3 : static_cast<int>(avatar_data->avatar_state) + 1;
    if (ZUIMeshSprite* icon = tip_icon.Get())
        icon->SetTexture(avatar_data->config->avatar_name + "_0" + std::to_string(look) + "_icon");
}

// Image dialog -----------------------------------------------------------------------------------

ImageMsgBoxController* ImageMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType, const std::string& imageName,
                                                         engine::GameObject* root_obj, const std::string& content,
                                                         std::function<void()> OnButtonOk,
                                                         std::function<void()> OnButtonCancel, bool auto_hide) {
    engine::World* world = engine::World::Current();
    // The dialog is created on the first call and reused afterwards. Once it has been destroyed,
    // the handle is empty and the next call makes a new one.
    if (!instance_ && world) {
        engine::GameObject* g = world->Instantiate(TemplatePath);
        instance_ = g ? g->GetComponent<ImageMsgBoxController>() : nullptr;
        // A template without the dialog component is of no use, and its object would otherwise
        // stay in the world, one more for each call.
        if (!instance_ && g) world->Destroy(g);
    }
    ImageMsgBoxController* box = instance_.Get();
    if (!box) {
        engine::Log::Error("image dialog: no dialog in ", TemplatePath, "; message was: ", content);
        return nullptr;
    }
    // The parent is set on each call because a reused dialog may still hang under the previous
    // caller's root. The local position and rotation come after it, as they are relative to the
    // new parent.
    box->transform->SetParent(root_obj ? root_obj->transform : nullptr, false);
    box->transform->SetLocalPosition({0, 0, -60});
    box->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    box->m_auto_hide = auto_hide;
    box->Show();
    box->SetContent(content);
    if (ZUIMeshSprite* image = box->Image.Get()) image->SetTexture(imageName);
    // Both callbacks are replaced on each call, also by null, so an earlier caller's action can't
    // run from a later message.
    box->on_button_ok = std::move(OnButtonOk);
    box->on_button_cancel = std::move(OnButtonCancel);
    if (ZUIButtonClick* ok = box->ok_button.Get()) {
        ok->game_object->SetActive(true);
        const engine::Vector3 at = ok->transform->LocalPosition();
        // Only x changes: the single button is centred and keeps its height and depth.
        ok->transform->SetLocalPosition({0, at.y, at.z});
    }
    return box;
}

void ImageMsgBoxController::DestroyMsgBox() {
    ImageMsgBoxController* box = instance_.Get();
    if (!box) return;
    // Dropping the callbacks releases whatever they captured now, without waiting for the object's
    // own OnDestroy.
    box->on_button_ok = nullptr;
    box->on_button_cancel = nullptr;
    // The handle is emptied before the object is destroyed, so a ShowMsgBox that follows at once
    // builds a new dialog and does not pick up the dying one.
    instance_.Reset();
    if (engine::World* world = engine::World::Current()) world->Destroy(box->game_object);
}

void ImageMsgBoxController::SetContent(const std::string& text) { SetText(msg_content, text); }

void ImageMsgBoxController::OnOKButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    // Hiding comes before the action; an action that opens the dialog again would otherwise see it
    // closed right afterwards.
    if (m_auto_hide) Hide();
    // The callback is copied first, since the action may itself show or destroy the dialog and so
    // overwrite on_button_ok while it is running.
    if (auto action = on_button_ok) action();
}

void ImageMsgBoxController::OnDestroy() {
    on_button_ok = nullptr;
    on_button_cancel = nullptr;
    // Only the current instance clears the handle. An older dialog that is destroyed late must not
    // detach a newer one.
    if (instance_.Get() == this) instance_.Reset();
}

// Avatar panel -----------------------------------------------------------------------------------

bool UIShopAvatarPanelController::Owned() const {
    // No picked avatar counts as not owned.
    return currentPlayer && currentPlayer->exist_state == AvatarExistState::Owned;
}

void UIShopAvatarPanelController::Show() {
    UISceneController* scene = UISceneController::Instance();
    // Back from a weapon or skill panel this panel is on top already and does not slide in again.
    const bool slide_in = !scene || scene->TopPanel() != this;
    // Called after slide_in has been worked out, because showing the panel can change which one is
    // on top.
    UIShopPanelController::Show();
    ChangeMask("MaskAva");
    if (slide_in)
        if (engine::Animation* anim = GetComponent<engine::Animation>())
            if (engine::AnimationState* clip = anim->GetState(InClip)) {
                clip->wrap_mode = engine::WrapMode::Once;
                // Stopped before playing, so that a clip still under way starts from its
                // beginning.
                anim->Stop(InClip);
                anim->Play(InClip);
            }

    UIShopSceneController* shop = UIShopSceneController::Instance();
    UIShopPlayerController* display = shop ? shop->CurrentAvatar() : nullptr;
    // Fetched anew on each Show, as the player may have picked another avatar. Without one the
    // pointer becomes null, and the buy, unlock and upgrade handlers then ignore clicks.
    currentPlayer = display ? display->avatarData() : nullptr;
    if (!currentPlayer) {
        engine::Log::Warning("avatar panel: no avatar picked");
        return;
    }
    if (AvatarLevelTipController* tip = avatar_level_tip.Get()) tip->Init(currentPlayer);
    SetText(Name, currentPlayer->show_name);
    UpdateAvatarInfo();
    if (ZUIMeshSprite* weapon = PrimaryWeapon.Get()) weapon->SetTexture("weapon_" + currentPlayer->primary_equipment);
    // Only the first skill has a picture; an avatar without skills gets an empty texture name.
    if (ZUIMeshSprite* skill = SecondaryWeapon.Get())
        skill->SetTexture(currentPlayer->skill_list.empty() ? std::string() : "skill_" + currentPlayer->skill_list.front());

    // One "new" badge on the weapon button while the last mission unlocked a weapon.
    if (engine::GameObject* old = newLabel.Get()) {
        // Show can run again on a panel that is still on top, so the earlier badge has to go first
        // or badges would pile up on the button.
        if (engine::World* world = engine::World::Current()) world->Destroy(old);
        newLabel.Reset();
    }
    GameData* data = GameData::Instance();
    ZUIMeshSprite* weapon = PrimaryWeapon.Get();
    engine::World* world = engine::World::Current();
    if (!data || !weapon || !weapon->transform->Parent() || !world) return;
    for (const UnlockInGame& unlocked : data->UnlockList) {
        // Other kinds of unlock are passed over, and the search ends at the first weapon: a list
        // with two weapons still gives one badge.
        if (unlocked.Type != UnlockInGame::UnlockType::Weapon) continue;
        if (engine::GameObject* badge = world->Instantiate(NewLabelTemplate, weapon->transform->Parent())) {
            badge->transform->SetLocalPosition({-78, 35, -1});
            newLabel = badge;
        }
        break;
    }
}

void UIShopAvatarPanelController::Hide(bool isPopFromStack) {
    UIShopPanelController::Hide(isPopFromStack);
    // Camera and display go back only when the panel leaves the stack. Otherwise they stay on the
    // avatar, while the badge below is removed in both cases.
    if (isPopFromStack)
        if (UIShopSceneController* shop = UIShopSceneController::Instance()) {
            if (UIShopCamera* camera = shop->MainCamera.Get()) camera->SmoothCameraTo(shop->CameraOrigin.Get());
            if (UIShopPlayerController* display = shop->CurrentAvatar()) display->OnBackFromClicked();
        }
    if (engine::GameObject* badge = newLabel.Get())
        if (engine::World* world = engine::World::Current()) world->Destroy(badge);
    newLabel.Reset();
}

void UIShopAvatarPanelController::UpdateAvatarInfo() {
    if (!currentPlayer) return;
    const bool owned = Owned();
    // The buttons beside the weapon and skill pictures can be used only for an owned avatar.
    for (ZUIButtonClick* btn : {ButtonBeside(PrimaryWeapon), ButtonBeside(SecondaryWeapon)})
        if (btn) btn->Disable(!owned);
    engine::GameObject* buy = BuyAvatar.Get();
    engine::GameObject* unlock = UnlockAvatar.Get();
    // May be null; the prices and the unlock day are then shown as 0.
    const AvatarConfig* cfg = currentPlayer->config.get();
    // At most one of the two purchase groups is visible: none for an owned avatar, the buy group
    // for an unlocked one, the unlock group for the rest. Each branch sets both, because the panel
    // is reused for different avatars.
    if (owned) {
        if (buy) buy->SetActive(false);
        if (unlock) unlock->SetActive(false);
    } else if (currentPlayer->exist_state == AvatarExistState::Unlocked) {
        if (buy) {
            buy->SetActive(true);
            SetChildText(buy, "Amount", std::to_string(cfg ? cfg->price.GetIntVal() : 0));
            // The price's currency: vouchers for a voucher avatar, cash otherwise.
            const bool vouchers = cfg && cfg->is_voucher_avatar;
            // Both icons are set each time, so the one left from an avatar with the other currency
            // disappears.
            if (engine::Transform* icon = buy->transform->Find("IconVoucher")) icon->game_object->SetActive(vouchers);
            if (engine::Transform* icon = buy->transform->Find("IconCash")) icon->game_object->SetActive(!vouchers);
        }
        if (unlock) unlock->SetActive(false);
    } else {
        if (buy) buy->SetActive(false);
        if (unlock) {
            unlock->SetActive(true);
            // A locked avatar shows two ways in: its price in crystals, and the day to complete.
            // An unlockDay of 5 gives a tip with DAY  5 in it.
            SetChildText(unlock, "Amount", std::to_string(cfg ? cfg->crystal_unlock_price.GetIntVal() : 0));
            SetChildText(unlock, "TipUnlock",
                         "COMPLETE  DAY  " + std::to_string(cfg ? cfg->unlockDay : 0) + "  TO  UNLOCK");
        }
    }
    for (int i = 0; i < static_cast<int>(Properties.size()); ++i) UpdateProperty(i);
    if (AvatarLevelTipController* tip = avatar_level_tip.Get()) tip->ResetTip();
}

int UIShopAvatarPanelController::UpgradeRowPrice(int index) const {
    if (!currentPlayer) return 0;
    // Row order is health, damage, armor. UpgradeRow and UpdateProperty use the same order, and
    // the three must change together, or a row would show one property's price and raise another.
    switch (index) {
    case 0: return currentPlayer->UpgradeHpPrice();
    case 1: return currentPlayer->UpgradeDamagePrice();
    default: return currentPlayer->UpgradeArmorPrice();
    }
}

void UIShopAvatarPanelController::UpdateProperty(int index) {
    // An index without a row is ignored. The index can come from a button's object name, so it
    // isn't bound to the size of the list.
    if (index < 0 || index >= static_cast<int>(Properties.size()) || !currentPlayer) return;
    WeaponProperty* row = Properties[static_cast<size_t>(index)].Get();
    if (!row) return;
    ZUIButtonClick* button = row->UpgradeButton.Get();
    const bool owned = Owned();
    // Without a config the maximum is 0, so a row at level 0 or higher counts as full and its
    // button is disabled.
    const int max_level = currentPlayer->config ? currentPlayer->config->max_level : 0;
    int level = 0;
    switch (index) {
    case 0:
        level = currentPlayer->hp_level;
        row->SetName("HP(LV " + std::to_string(level) + ")");
        row->SetValue(FormatGrouped(currentPlayer->hp_capacity, 0));
        row->SetGain(Gain(currentPlayer->hp_capacity, currentPlayer->hp_capacity_next, 0));
        break;
    case 1:
        level = currentPlayer->damage_level;
        row->SetName("Damage(LV " + std::to_string(level) + ")");
        row->SetValue(FormatGrouped(currentPlayer->damage_val, 1));
        row->SetGain(Gain(currentPlayer->damage_val, currentPlayer->damage_val_next, 1));
        break;
    case 2:
        level = currentPlayer->armor_level;
        row->SetName("Armor(LV " + std::to_string(level) + ")");
        row->SetValue(FormatGrouped(currentPlayer->armor_val, 1));
        row->SetGain(Gain(currentPlayer->armor_val, currentPlayer->armor_val_next, 1));
        break;
    default:
        // A row without a property of its own: only its button.
        if (button) {
            // The owner gets an enabled button with no price on it; others don't see it.
            button->game_object->SetActive(owned);
            if (owned) {
                button->Disable(false);
                SetButtonText(button, "");
            }
        }
        return;
    }
    // At the maximum, the gain written in the switch is blanked again: level 10 of 10 shows its
    // value with no increase and a disabled button. One level lower, the button carries the price
    // of the next step.
    const bool at_max = level >= max_level;
    if (at_max) row->SetGain("");
    if (!button) return;
    button->game_object->SetActive(owned);
    if (!owned) return;
    button->Disable(at_max);
    if (!at_max) SetButtonText(button, std::to_string(UpgradeRowPrice(index)));
}

// Buying -----------------------------------------------------------------------------------------

void UIShopAvatarPanelController::AfterBought() {
    // The shared end of a direct buy, a crystal unlock and a repeated buy. It must run after the
    // avatar's state has changed, because the shaders and the panel are redrawn from that state.
    RefreshMoney();
    if (UIShopSceneController* shop = UIShopSceneController::Instance()) shop->UpdateAvatarShaders();
    UpdateAvatarInfo();
    ShowNewAvatarTip();
}

void UIShopAvatarPanelController::OfferExchange(int missing, bool cash) {
    // upgradePropertyIdx has to be set before this call, since RetryPending reads it to know what
    // to repeat.
    OfferShortfall(shortfall_, game_object, missing, cash, [this] { RetryPending(); });
}

void UIShopAvatarPanelController::OnBuyAvatarEvent(const ZUIEvent& e) {
    if (e.eventType != kClick || !currentPlayer) return;
    PlayClick();
    // Buy only reports success or failure, so the missing sum is worked out separately below.
    if (currentPlayer->Buy()) {
        AfterBought();
        return;
    }
    GameData* data = GameData::Instance();
    const AvatarConfig* cfg = currentPlayer->config.get();
    if (!data || !cfg) return;
    // A voucher avatar lacks vouchers; the others are paid in cash and lack cash.
    const bool cash = !cfg->is_voucher_avatar;
    // A price of 500 against 380 in cash leaves 120 to exchange.
    const int missing = cfg->price.GetIntVal() - (cash ? data->total_cash : data->total_voucher).GetIntVal();
    // Marks the buy as the pending action and overwrites a row index left from an earlier upgrade.
    upgradePropertyIdx = kBuy;
    OfferExchange(missing, cash);
}

void UIShopAvatarPanelController::OnUnlockAvatarEvent(const ZUIEvent& e) {
    if (e.eventType != kClick || !currentPlayer || !currentPlayer->config) return;
    PlayClick();
    const std::string text = "Spend " + std::to_string(currentPlayer->config->crystal_unlock_price.GetIntVal()) +
                             " zCrystals to own this avatar directly?";
    // The box is kept in msgBox so that OnMsgboxCancel can tell it from a box somebody else has
    // opened since.
    msgBox = GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::DoubleButton, game_object, text,
                                              [this] { OnCrystalUnlockOk(); }, [this] { OnMsgboxCancel(); }, true);
}

void UIShopAvatarPanelController::OnCrystalUnlockOk() {
    // The question is removed before the unlock is tried, since either outcome can open something
    // else: the premium panel or the new-avatar dialog.
    GameMsgBoxController::DestroyMsgBox();
    msgBox.Reset();
    if (!currentPlayer) return;
    // A refused unlock is taken as a lack of crystals and leads to the premium panel.
    if (!currentPlayer->CrystalUnlock()) {
        ShowPremiumPanel();
        return;
    }
    AfterBought();
}

// Upgrades ---------------------------------------------------------------------------------------

bool UIShopAvatarPanelController::UpgradeRow(int index) {
    // Doesn't test currentPlayer; both callers do so before they get here.
    switch (index) {
    case 0: return currentPlayer->UpgradeHp();
    case 1: return currentPlayer->UpgradeDamage();
    default: return currentPlayer->UpgradeArmor();
    }
}

void UIShopAvatarPanelController::OnUpgradePropertyEvent(const ZUIEvent& e) {
    if (e.eventType != kClick || !currentPlayer) return;
    PlayClick();
    engine::Transform* row = e.control ? e.control->transform->Parent() : nullptr;
    const std::string name = row ? row->game_object->name : std::string();
    // The row number is read from the name of the button's parent, counted from one: Prop2 gives 2
    // and so index 1, Prop12 gives 12. A character that isn't a digit makes k negative, and later
    // digits keep it so: PropX5 ends at -9995.
    int k = 0;
    if (name.size() > 4 && std::string_view(name).substr(0, 4) == "Prop")
        for (char c : name.substr(4)) k = c >= '0' && c <= '9' ? k * 10 + (c - '0') : -1000;
    // Prop0 is refused too, as k - 1 would be no row.
    if (k <= 0) {
        // Without its row the pending action would read as a buy.
        engine::Log::Error("avatar panel: an upgrade button outside a \"Prop\" row: ", name);
        return;
    }
    // Set before the upgrade is tried, so that a failure can offer an exchange for this same row.
    upgradePropertyIdx = k - 1;
    const bool upgraded = UpgradeRow(upgradePropertyIdx);
    UIShopSceneController* shop = UIShopSceneController::Instance();
    // The display and the badge are refreshed whether or not the upgrade went through.
    if (shop) shop->CheckAvatarPosInShop();
    if (AvatarLevelTipController* tip = avatar_level_tip.Get()) tip->ResetTip();
    if (upgraded) {
        RefreshMoney();
        // One row is enough here, since the other properties were not touched.
        UpdateProperty(upgradePropertyIdx);
        return;
    }
    GameData* data = GameData::Instance();
    if (!data) return;
    // Upgrades are priced in vouchers: 30 needed and 12 at hand leave 18 to exchange. If the
    // upgrade failed with enough vouchers, the result is zero or less, and OfferShortfall only
    // logs it.
    OfferExchange(UpgradeRowPrice(upgradePropertyIdx) - data->total_voucher.GetIntVal(), false);
}

void UIShopAvatarPanelController::RetryPending() {
    if (!currentPlayer) return;
    if (upgradePropertyIdx == kBuy) {
        // A buy that fails again only redraws the panel; no second offer is made.
        if (currentPlayer->Buy())
            AfterBought();
        else
            UpdateAvatarInfo();
        return;
    }
    // Copied because the member is reset below, once the row has been redrawn.
    const int index = upgradePropertyIdx;
    UpgradeRow(index);
    UpdateProperty(index);
    // Back to the resting value, so the finished upgrade is no longer pending.
    upgradePropertyIdx = kBuy;
    if (UIShopSceneController* shop = UIShopSceneController::Instance()) shop->CheckAvatarPosInShop();
    if (AvatarLevelTipController* tip = avatar_level_tip.Get()) tip->ResetTip();
}

void UIShopAvatarPanelController::OnExchangeMoneyOk() { shortfall_.OnExchangeMoneyOk(); }

void UIShopAvatarPanelController::OnMsgboxCancel() {
    // Serves both the unlock question and the exchange offer. The question's box is destroyed only
    // while it is still the current one, so a box opened later by other code stays up.
    if (GameMsgBoxController* box = msgBox.Get()) {
        msgBox.Reset();
        if (box == GameMsgBoxController::Instance()) GameMsgBoxController::DestroyMsgBox();
    }
    shortfall_.OnMsgboxCancel();
}

// The other panels -------------------------------------------------------------------------------

void UIShopAvatarPanelController::OnShowPrimaryWeaponEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    if (UIShopSceneController* shop = UIShopSceneController::Instance())
        if (UIShopPanelController* panel = shop->PrimaryWeaponPanel.Get()) panel->Show();
}

void UIShopAvatarPanelController::OnShowSecondaryWeaponEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    if (UIShopSceneController* shop = UIShopSceneController::Instance())
        if (UIShopPanelController* panel = shop->SecondaryWeaponPanel.Get()) panel->Show();
}

void UIShopAvatarPanelController::OnShowSkillPanelEvent(const ZUIEvent& e) {
    if (e.eventType != kClick || !currentPlayer) return;
    PlayClick();
    // The panel opens on the first skill, the one whose picture the button shows.
    const std::string skill = currentPlayer->skill_list.empty() ? std::string() : currentPlayer->skill_list.front();
    engine::Log::Info("OnShowSkillPanelEvent...:", skill);
    UIShopSceneController* shop = UIShopSceneController::Instance();
    // The shop holds the panel by a more general type. Any other kind of panel there casts to
    // null, and the click then does nothing beyond its sound.
    auto* panel = shop ? dynamic_cast<UIShopSkillDetailPanelController*>(shop->SkillDetalPanel.Get()) : nullptr;
    GameData* data = GameData::Instance();
    if (!panel || !data) return;
    auto* record = data->Skill_Avatar_Set.Find(skill);
    // A skill that isn't in the set leaves the panel without one. Otherwise the set keeps
    // ownership of the record.
    panel->cur_skill = record ? record->get() : nullptr;
    // Filled in before Show, so the panel doesn't open with the previous skill's text.
    panel->UpdateSkillInfo();
    panel->Show();
}

void UIShopAvatarPanelController::ShowNewAvatarTip() {
    // Of all avatar types only the Doctor gets this hint, after a buy as well as after an unlock.
    if (!currentPlayer || currentPlayer->avatar_type != AvatarType::Doctor) return;
    const GameConfig* cfg = GameConfig::Instance();
    // The empty list has to be ruled out here, because front() below is undefined on it.
    if (!cfg || cfg->Skill_Enchant_Monster_List.empty()) return;
    // The picture is named after the first enemy type in the list. There are no callbacks, so OK
    // simply hides the dialog.
    ImageMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton,
                                      EnemyTypeName(cfg->Skill_Enchant_Monster_List.front()), game_object,
                                      CharmHintText, nullptr, nullptr, true);
}
