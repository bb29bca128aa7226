#pragma once
// The two cards the weapon panels show under their carousel, built from property rows: the
// owned card (equip, ammunition with its refill, one-level upgrades of the growing properties)
// and the buying card (the weapon's values, its availability, fragment slots and price).
#include <string>
#include <vector>

#include "data/WeaponData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

enum class WeaponPropertyType { None = 0, Ammo = 1, Damage = 2, Frequency = 3, Accuracy = 4, Reload = 5, Range = 6, Durability = 7 };

// Grouped decimal text ("1,234.50") with `decimals` places; the sign is kept.
std::string FormatGrouped(double value, int decimals);

// Sets the normal and pressed labels of a button (the disabled look keeps its own text).
void SetButtonText(ZUIButton* button, const std::string& text);

// One row of a card or panel: the property's name, value and next-level gain, and its button.
class WeaponProperty : public engine::Component {
    ENGINE_COMPONENT(WeaponProperty, engine::Component)
public:
    WeaponPropertyType Type = WeaponPropertyType::None;
    engine::Handle<ZUILabel> Name;
    engine::Handle<ZUILabel> Value;
    engine::Handle<ZUILabel> UpgradeValue;
    engine::Handle<ZUIButtonClick> UpgradeButton;

    void Clear();
    void Show(WeaponPropertyType type);
    bool Shown() const { return Type != WeaponPropertyType::None && game_object->ActiveSelf(); }

    void SetName(const std::string& text) const;
    void SetValue(const std::string& text) const;
    void SetGain(const std::string& text) const;
    std::string NameText() const;
    std::string ValueText() const;
    std::string GainText() const;
};

class WeaponInfoOwned : public engine::Component {
    ENGINE_COMPONENT(WeaponInfoOwned, engine::Component)
public:
    static constexpr int kRows = 5;

    engine::Handle<ZUIButtonClick> EquipButton;
    std::vector<engine::Handle<WeaponProperty>> Properties;
    engine::Handle<WeaponProperty> Ammo;
    WeaponData* weaponData = nullptr;
    bool showUpgrade = false;

    void UpdateInfo(WeaponData* data);
    void CheckWeaponProperty();
    void UpdateProperty(int propertyIdx);
    void UpdateAmmo();
    bool BuyAmmo();
    // False with extraCash = the next level's price minus the cash held when the upgrade is
    // refused; a row of another type answers false and leaves extraCash alone.
    bool UpgradeProperty(int index, int& extraCash);

private:
    WeaponProperty* Row(int index) const;
};

class WeaponInfoNotOwned : public engine::Component {
    ENGINE_COMPONENT(WeaponInfoNotOwned, engine::Component)
public:
    static constexpr const char* UnlockText = "Unlock";

    engine::Handle<ZUIButtonClick> Button;
    engine::Handle<ZUIMeshSprite> GreenPointAD;
    std::vector<engine::Handle<engine::GameObject>> Debris;
    std::vector<engine::Handle<WeaponProperty>> Properties;
    engine::Handle<ZUIMeshSprite> PriceCrystal;
    engine::Handle<ZUIMeshSprite> PriceCash;
    engine::Handle<ZUILabel> PriceAmount;
    engine::Handle<ZUILabel> unlock_day_label;

    void UpdateInfo(WeaponData* data);
    void CheckWeaponProperty(WeaponData* data);
    // The button's normal label, which tells the panel what a press does.
    std::string ButtonText() const;
};

// Whether the weapon is the current avatar's equipped primary weapon.
bool IsCurrentPrimaryWeapon(const WeaponData& data);

void RegisterWeaponCardTypes();
