/*
 * Fills the owned and buying weapon cards from a WeaponData and its config. Both cards clear their
 * property rows first, then pack the listed properties into them from the top, so a row's index
 * says nothing about which property it holds; its Type does. On the owned card, UpdateInfo stores
 * the weapon and the equipped flag that the later row, ammunition and upgrade calls read, so it
 * has to run before them. The buying card stores no weapon and paints everything in one call,
 * including the button label that ButtonText reads back. Unset handles are skipped, so a card may
 * lack some widgets.
 */
#include "frontend/WeaponCards.h"

#include <cmath>
#include <cstdio>

#include "data/AvatarData.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "engine/core/Fields.h"
#include "frontend/UIShopIapPanelController.h"
#include "frontend/UIShopSceneController.h"

// Type is left out of the fields because it is run-time state: Clear and Show set it.
ENGINE_DEFINE_COMPONENT(WeaponProperty) {
    b.Field("Name", &WeaponProperty::Name);
    b.Field("Value", &WeaponProperty::Value);
    b.Field("UpgradeValue", &WeaponProperty::UpgradeValue);
    b.Field("UpgradeButton", &WeaponProperty::UpgradeButton);
}
// weaponData and showUpgrade are not fields; UpdateInfo sets both each time a weapon is shown.
ENGINE_DEFINE_COMPONENT(WeaponInfoOwned) {
    b.Field("EquipButton", &WeaponInfoOwned::EquipButton);
    b.Field("Properties", &WeaponInfoOwned::Properties);
    b.Field("Ammo", &WeaponInfoOwned::Ammo);
}
ENGINE_DEFINE_COMPONENT(WeaponInfoNotOwned) {
    b.Field("Button", &WeaponInfoNotOwned::Button);
    b.Field("GreenPointAD", &WeaponInfoNotOwned::GreenPointAD);
    b.Field("Debris", &WeaponInfoNotOwned::Debris);
    b.Field("Properties", &WeaponInfoNotOwned::Properties);
    b.Field("PriceCrystal", &WeaponInfoNotOwned::PriceCrystal);
    b.Field("PriceCash", &WeaponInfoNotOwned::PriceCash);
    b.Field("PriceAmount", &WeaponInfoNotOwned::PriceAmount);
    b.Field("unlock_day_label", &WeaponInfoNotOwned::unlock_day_label);
}

// Asks each of the three card components for its static type, so one call covers them all.
void RegisterWeaponCardTypes() {
    WeaponProperty::StaticType();
    WeaponInfoOwned::StaticType();
    WeaponInfoNotOwned::StaticType();
}

namespace {
// Property values are floats, so a step of this size or less counts as no change between levels.
constexpr float kGrowEpsilon = 0.00001f;

// The absolute difference makes a falling value count too: accuracy improves as stretch_max drops,
// for example from 12.5 to 11.
bool Grows(float now, float next) { return std::fabs(next - now) > kGrowEpsilon; }

void SetText(const engine::Handle<ZUILabel>& label, const std::string& text) {
    if (ZUILabel* l = label.Get()) l->SetText(text);
}
std::string TextOf(const engine::Handle<ZUILabel>& label) {
    const ZUILabel* l = label.Get();
    return l ? l->Text() : std::string();
}
void SetShown(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
// For a component handle the whole object that carries it is switched, not just the component. An
// unset handle is ignored.
template <class T> void SetShown(const engine::Handle<T>& h, bool shown) {
    if (T* c = h.Get()) c->game_object->SetActive(shown);
}
} // namespace

std::string FormatGrouped(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    long long scaled = std::llround(std::fabs(value) * scale);
    // The sign is judged after rounding, so -0.001 with two decimals gives "0.00" and not "-0.00".
    const bool negative = value < 0 && scaled != 0;
    const long long whole = scaled / static_cast<long long>(scale);
    std::string text = GroupedNumber(whole);
    if (decimals > 0) {
        std::string frac = std::to_string(scaled % static_cast<long long>(scale));
        // The remainder loses its leading zeros as a number, so they are put back: 1.05 leaves a
        // remainder of 5, padded to "05".
        text += "." + std::string(static_cast<size_t>(decimals) - frac.size(), '0') + frac;
    }
    return negative ? "-" + text : text;
}

// Accepts a null button, which lets the cards pass on an unset handle unchecked. Each of the two
// label objects is optional on its own.
void SetButtonText(ZUIButton* button, const std::string& text) {
    if (!button) return;
    for (engine::GameObject* look : {button->m_NormalLabelObj.Get(), button->m_PressLabelObj.Get()})
        if (ZUILabel* l = look ? look->GetComponent<ZUILabel>() : nullptr) l->SetText(text);
}

// The avatar shown in the shop comes first; the profile's current avatar is used only when the
// shop gives none. With neither, no weapon counts as equipped. The match is by weapon name, not by
// pointer.
bool IsCurrentPrimaryWeapon(const WeaponData& data) {
    const AvatarData* avatar = nullptr;
    if (UIShopSceneController* shop = UIShopSceneController::Instance())
        if (UIShopPlayerController* current = shop->CurrentAvatar()) avatar = current->avatarData();
    if (!avatar)
        if (GameData* profile = GameData::Instance()) avatar = profile->GetAvatarData(profile->cur_avatar);
    return avatar && avatar->primary_equipment == data.weapon_name;
}

// Row ---------------------------------------------------------------------------------------------

void WeaponProperty::Clear() {
    // Resetting Type along with hiding the row matters: UpdateProperty and UpgradeProperty switch
    // on Type, so a cleared row does nothing even if its index is used.
    Type = WeaponPropertyType::None;
    game_object->SetActive(false);
}

void WeaponProperty::Show(WeaponPropertyType type) {
    game_object->SetActive(true);
    Type = type;
}

void WeaponProperty::SetName(const std::string& text) const { SetText(Name, text); }
void WeaponProperty::SetValue(const std::string& text) const { SetText(Value, text); }
void WeaponProperty::SetGain(const std::string& text) const { SetText(UpgradeValue, text); }
std::string WeaponProperty::NameText() const { return TextOf(Name); }
std::string WeaponProperty::ValueText() const { return TextOf(Value); }
std::string WeaponProperty::GainText() const { return TextOf(UpgradeValue); }

// Owned card --------------------------------------------------------------------------------------

WeaponProperty* WeaponInfoOwned::Row(int index) const {
    // An index outside the list gives null, as does an unset handle, so callers need a single
    // check.
    if (index < 0 || index >= static_cast<int>(Properties.size())) return nullptr;
    return Properties[static_cast<size_t>(index)].Get();
}

// The card keeps the pointer without owning it, so the weapon data must outlive its use here. Null
// is stored as well, which makes later refreshes, refills and upgrades return early.
void WeaponInfoOwned::UpdateInfo(WeaponData* data) {
    weaponData = data;
    if (!data) return;
    // Must be settled before CheckWeaponProperty, since UpdateProperty reads it to decide whether
    // the rows show upgrade buttons. The equip button and the ammunition row exclude each other:
    // only the equipped weapon can be refilled.
    showUpgrade = IsCurrentPrimaryWeapon(*data);
    SetShown(EquipButton, !showUpgrade);
    SetShown(Ammo, showUpgrade);
    if (showUpgrade) UpdateAmmo();
    CheckWeaponProperty();
}

// Rebuilds the row layout from scratch. Rows are cleared before the null check, so a card without
// a weapon shows no properties left from the last one.
void WeaponInfoOwned::CheckWeaponProperty() {
    for (auto& h : Properties)
        if (WeaponProperty* row = h.Get()) row->Clear();
    if (!weaponData || !weaponData->config) return;
    const WeaponData& w = *weaponData;
    const int top = w.config->max_level;
    struct Candidate {
        WeaponPropertyType type;
        bool listed;
    };
    // A property is listed if its next level changes the value, or if it is already at the top
    // level, where there may be no further growth but the reached value should still be seen. The
    // array order is the display order.
    const Candidate candidates[] = {
        {WeaponPropertyType::Damage, w.damage_level >= top || Grows(w.damage_val, w.damage_val_next)},
        {WeaponPropertyType::Frequency, w.frequency_level >= top || Grows(w.frequency_val, w.frequency_val_next)},
        {WeaponPropertyType::Accuracy, w.stretch_level >= top || Grows(w.stretch_max, w.stretch_max_next)},
        {WeaponPropertyType::Reload, w.clip_level >= top || w.clip_capacity_next - w.clip_capacity > 0},
        {WeaponPropertyType::Range, w.range_level >= top || Grows(w.range_val, w.range_val_next)},
    };
    // Advances only for listed properties, which leaves no gaps: if damage does not grow but rate
    // of fire does, rate of fire takes row 0. Properties beyond the last usable row are dropped.
    int next = 0;
    for (const Candidate& c : candidates) {
        if (!c.listed) continue;
        WeaponProperty* row = Row(next);
        if (!row) break;
        // Show comes first because UpdateProperty picks its texts by the row's Type.
        row->Show(c.type);
        UpdateProperty(next);
        ++next;
    }
}

// Repaints one row in place without changing the layout, so it can also be called after a single
// upgrade. It relies on the Type set by CheckWeaponProperty.
void WeaponInfoOwned::UpdateProperty(int propertyIdx) {
    WeaponProperty* row = Row(propertyIdx);
    if (!row || !weaponData || !weaponData->config) return;
    const WeaponData& w = *weaponData;
    const int top = w.config->max_level;
    int level = 0;
    int price = 0;
    std::string name, value, gain;
    switch (row->Type) {
    case WeaponPropertyType::Damage:
        level = w.damage_level;
        name = "Damage (LV " + std::to_string(level) + ")";
        value = FormatGrouped(w.damage_val, 2);
        gain = "+" + FormatGrouped(w.damage_val_next - w.damage_val, 2);
        price = w.UpgradeDamagePrice();
        break;
    case WeaponPropertyType::Frequency:
        level = w.frequency_level;
        name = "Rate of Fire (LV " + std::to_string(level) + ")";
        value = FormatGrouped(w.frequency_val, 3);
        // No plus is put in front here, so a value that falls with the next level shows its own
        // minus sign.
        gain = FormatGrouped(w.frequency_val_next - w.frequency_val, 3);
        price = w.UpgradeFrequencyPrice();
        break;
    case WeaponPropertyType::Accuracy:
        level = w.stretch_level;
        name = "Accuracy (LV " + std::to_string(level) + ")";
        // stretch_max is shown inverted, as a share of 100, and the gain is therefore current
        // minus next. Going from 12.5 to 11 reads "87.50%" with "+1.50%".
        value = FormatGrouped(100 - w.stretch_max, 2) + "%";
        gain = "+" + FormatGrouped(w.stretch_max - w.stretch_max_next, 2) + "%";
        price = w.UpgradeStretchPrice();
        break;
    // The Reload type stands for the magazine size here: its level, value and price all come from
    // the clip members.
    case WeaponPropertyType::Reload:
        level = w.clip_level;
        name = "Magazine Capacity (LV " + std::to_string(level) + ")";
        value = FormatGrouped(w.clip_capacity, 0);
        gain = "+" + FormatGrouped(w.clip_capacity_next - w.clip_capacity, 0);
        price = w.UpgradeClipPrice();
        break;
    case WeaponPropertyType::Range:
        level = w.range_level;
        name = "Range (LV " + std::to_string(level) + ")";
        value = FormatGrouped(w.range_val, 2);
        gain = "+" + FormatGrouped(w.range_val_next - w.range_val, 2);
        price = w.UpgradeRangePrice();
        break;
    default: return;
    }
    const bool at_top = level >= top;
    row->SetName(name);
    row->SetValue(value);
    // At the top level there is no next step, so the gain is blanked and the button below is
    // disabled without a new price.
    row->SetGain(at_top ? std::string() : gain);
    ZUIButtonClick* button = row->UpgradeButton.Get();
    if (!button) return;
    // Upgrades are offered only for the equipped weapon. For another owned weapon the row keeps
    // its texts and the button is hidden, so its state and price need no update.
    button->game_object->SetActive(showUpgrade);
    if (!showUpgrade) return;
    button->Disable(at_top);
    if (!at_top) SetButtonText(button, std::to_string(price));
}

void WeaponInfoOwned::UpdateAmmo() {
    WeaponProperty* row = Ammo.Get();
    if (!row || !weaponData || !weaponData->config) return;
    const WeaponConfig& cfg = *weaponData->config;
    row->SetValue(std::to_string(weaponData->total_bullet_count));
    // Full means that a whole pack no longer fits: with packs of 30, the refill closes once there
    // is room for fewer than 30 rounds. A pack that lands exactly on the limit is still sold. The
    // sum is widened so that it cannot overflow an int.
    const bool full = static_cast<long long>(weaponData->total_bullet_count) + cfg.buy_bullet_count >
                      GameDefine::WEAPON_BULLET_COUNT_LIMIT;
    ZUIButtonClick* button = row->UpgradeButton.Get();
    row->SetGain(full ? std::string() : "+" + std::to_string(cfg.buy_bullet_count));
    if (!button) return;
    button->Disable(full);
    if (!full) SetButtonText(button, std::to_string(cfg.bulletShopPrice.GetIntVal()));
}

// BuyBulletShop decides and carries out the purchase; the row is repainted only when it succeeds.
// False covers both a refusal and a card with no weapon.
bool WeaponInfoOwned::BuyAmmo() {
    if (!weaponData || !weaponData->BuyBulletShop()) return false;
    UpdateAmmo();
    return true;
}

// The row's Type picks the upgrade, so the index must come from the current layout. On success
// only this row is repainted and extraCash is left untouched.
bool WeaponInfoOwned::UpgradeProperty(int index, int& extraCash) {
    WeaponProperty* row = Row(index);
    if (!row || !weaponData) return false;
    WeaponData& w = *weaponData;
    bool done = false;
    int price = 0;
    switch (row->Type) {
    case WeaponPropertyType::Damage: done = w.UpgradeDamage(); price = w.UpgradeDamagePrice(); break;
    case WeaponPropertyType::Frequency: done = w.UpgradeFrequency(); price = w.UpgradeFrequencyPrice(); break;
    case WeaponPropertyType::Accuracy: done = w.UpgradeStretch(); price = w.UpgradeStretchPrice(); break;
    case WeaponPropertyType::Reload: done = w.UpgradeClip(); price = w.UpgradeClipPrice(); break;
    case WeaponPropertyType::Range: done = w.UpgradeRange(); price = w.UpgradeRangePrice(); break;
    default: return false;
    }
    if (done) {
        UpdateProperty(index);
        return true;
    }
    const GameData* profile = GameData::Instance();
    // With a price of 1200 and 900 cash held, the shortfall is 300. Without a profile the cash
    // counts as zero and the whole price is reported.
    extraCash = price - (profile ? profile->total_cash.GetIntVal() : 0);
    return false;
}

// Buying card -------------------------------------------------------------------------------------

void WeaponInfoNotOwned::CheckWeaponProperty(WeaponData* data) {
    for (auto& h : Properties)
        if (WeaponProperty* row = h.Get()) row->Clear();
    if (!data) return;
    const WeaponData& w = *data;
    struct Candidate {
        WeaponPropertyType type;
        bool grows;
        const char* name;
        std::string value;
    };
    const Candidate candidates[] = {
        {WeaponPropertyType::Damage, Grows(w.damage_val, w.damage_val_next), "Damage", FormatGrouped(w.damage_val, 2)},
        {WeaponPropertyType::Frequency, Grows(w.frequency_val, w.frequency_val_next), "Rate of Fire",
         FormatGrouped(w.frequency_val, 3)},
        {WeaponPropertyType::Accuracy, Grows(w.stretch_max, w.stretch_max_next), "Accuracy",
         FormatGrouped(100 - w.stretch_max, 2) + "%"},
        {WeaponPropertyType::Reload, w.clip_capacity_next - w.clip_capacity > 0, "Magazine Capacity",
         FormatGrouped(w.clip_capacity, 0)},
        {WeaponPropertyType::Range, Grows(w.range_val, w.range_val_next), "Range", FormatGrouped(w.range_val, 2)},
    };
    // Counts filled rows, not candidates, so skipped properties leave no gap. The loop ends at the
    // first unset row or when the rows run out.
    size_t next = 0;
    for (const Candidate& c : candidates) {
        if (!c.grows) continue;
        if (next >= Properties.size()) break;
        WeaponProperty* row = Properties[next].Get();
        if (!row) break;
        row->Show(c.type);
        row->SetName(c.name);
        row->SetValue(c.value);
        ++next;
    }
}

void WeaponInfoNotOwned::UpdateInfo(WeaponData* data) {
    // Runs ahead of the null check so that a null weapon still clears the old property rows.
    CheckWeaponProperty(data);
    if (!data || !data->config) return;
    const WeaponConfig& cfg = *data->config;
    const auto hide_debris = [this] {
        for (auto& h : Debris) SetShown(h.Get(), false);
    };
    // Availability has three forms: crystal weapons show as available whatever their state,
    // weapons without fragments depend on the unlock day, and the rest show their fragment slots.
    // The currency is tested first, so a crystal weapon never shows fragments here.
    if (cfg.BuyCurrencyType == GameCurrencyType::Crystal) {
        SetShown(GreenPointAD, true);
        SetShown(unlock_day_label, false);
        hide_debris();
    } else if (cfg.combination_count <= 0) {
        const bool unlocked = data->exist_state == WeaponExistState::Unlocked;
        SetShown(GreenPointAD, unlocked);
        SetShown(unlock_day_label, !unlocked);
        if (!unlocked) SetText(unlock_day_label, "COMPLETE DAY " + std::to_string(cfg.unlock_day) + " TO UNLOCK");
        hide_debris();
    } else if (const GameData* profile = GameData::Instance()) {
        const std::vector<WeaponFragmentList> rows = profile->GetWeaponFragmentProbsState(data->weapon_name);
        if (!rows.empty()) {
            SetShown(GreenPointAD, false);
            SetShown(unlock_day_label, false);
            for (size_t j = 0; j < rows.size() && j < Debris.size(); ++j) {
                engine::GameObject* slot = Debris[j].Get();
                if (!slot) continue;
                slot->SetActive(true);
                // A fragment the player holds none of is drawn grey.
                const bool missing = rows[j].count <= 0;
                // The slot's child objects are found by these names. All three share the grey
                // style, but only "image" takes the fragment's own picture.
                for (const char* part : {"bk", "bk2", "image"}) {
                    engine::Transform* t = slot->transform->Find(part);
                    ZUIMeshSprite* sprite = t ? t->game_object->GetComponent<ZUIMeshSprite>() : nullptr;
                    if (!sprite) continue;
                    sprite->SetGrayStyle(missing);
                    if (std::string(part) == "image") sprite->SetTexture(rows[j].image_name);
                }
            }
        }
    }

    ZUIButtonClick* button = Button.Get();
    // The label written here is also what ButtonText returns, so changing one of these texts
    // changes what the panel reads as the button's action. An owned weapon leaves the button and
    // price as they are.
    switch (data->exist_state) {
    case WeaponExistState::Unlocked:
        if (cfg.BuyCurrencyType == GameCurrencyType::Cash) {
            SetButtonText(button, "Craft");
            SetShown(PriceCrystal, false);
            SetShown(PriceCash, true);
            SetText(PriceAmount, std::to_string(cfg.price.GetIntVal()));
        } else if (cfg.BuyCurrencyType == GameCurrencyType::Crystal) {
            SetButtonText(button, "Buy");
            SetShown(PriceCrystal, true);
            SetShown(PriceCash, false);
            SetShown(PriceAmount, true);
            SetText(PriceAmount, std::to_string(cfg.price.GetIntVal()));
        }
        break;
    case WeaponExistState::Locked:
        SetButtonText(button, UnlockText);
        SetShown(PriceCrystal, true);
        SetShown(PriceCash, false);
        // Unlocking early has its own crystal price, separate from the config price used once the
        // weapon is unlocked.
        SetText(PriceAmount, std::to_string(data->CrystalUnlockPrice()));
        break;
    case WeaponExistState::Owned: break;
    }
}

// Reads the normal label, one of the two that SetButtonText writes. An unset button or label gives
// an empty string, which matches none of the actions.
std::string WeaponInfoNotOwned::ButtonText() const {
    const ZUIButtonClick* button = Button.Get();
    const engine::GameObject* look = button ? button->m_NormalLabelObj.Get() : nullptr;
    const ZUILabel* label = look ? look->GetComponent<ZUILabel>() : nullptr;
    return label ? label->Text() : std::string();
}
