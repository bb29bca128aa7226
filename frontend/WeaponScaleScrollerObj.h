#pragma once
// One weapon picture of the weapon panels' carousel: it grows, fades in and comes forward as it
// nears the carousel's centre, tells by its tag whether the weapon is equipped or locked, shows
// the "new" badge of a weapon the last mission unlocked, and plays the purchase flash.
#include <functional>
#include <string>

#include "data/WeaponData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

class WeaponScaleScrollerObj : public engine::Component {
    ENGINE_COMPONENT(WeaponScaleScrollerObj, engine::Component)
public:
    static constexpr const char* TemplatePath = "ZUI/WeaponScaleScrollerObj";
    static constexpr const char* NewLabelTemplate = "ZUI/NewLabel";
    static constexpr const char* CraftClip = "guang";
    static constexpr const char* OwnedClip = "weaponOwnedEffect";
    static constexpr const char* CraftSound = "UI_craft";
    static constexpr const char* EquippedTag = "tag_equipped";
    static constexpr const char* LockedTag = "tag_locked";
    static constexpr const char* FramePrefix = "weapon_";
    // The flash ends once its clip has played this share of its length.
    static constexpr float kCraftEnd = 0.9f;
    // Past this distance from the centre a weapon that has been centred drops its badge.
    static constexpr float kBadgeKeep = 50;

    engine::Handle<ZUIMeshSprite> WeaponImage;
    engine::Handle<ZUIMeshSprite> BackgroundImage;
    engine::Handle<ZUIMeshSprite> ExistStateImage;
    engine::Handle<engine::GameObject> CraftEffect;
    engine::Handle<ZUILabel> Level;
    std::function<void()> OnAnimateCraftEffectEnd;

    engine::Vector3 oriPositon{0};
    float scaleFactor = 0.0016f;
    float alphaFactor = 0.0022222223f;
    float depthFactor = 0.03f;
    bool isAnimateCraftEffect = false;
    engine::Handle<engine::GameObject> newLabel;
    bool isNew = false;

    WeaponData* weaponData() const { return weapon_; }
    void SetWeaponData(WeaponData* data) { weapon_ = data; }

    void Init(WeaponData* data);
    void UpdateScaleScrollerView();
    void UpdateInfo();
    void UpdateEquipState(bool equipped);
    void LevelUp();
    void AnimateCraftEffect();
    void IsNotNew();

    // The distance from the carousel's centre along x, in the list's frame.
    float Distance() const;
    // The opacity the view gives at distance d.
    float OpacityAt(float d) const;

    void Update() override;

private:
    bool Owned() const { return weapon_ && weapon_->exist_state == WeaponExistState::Owned; }
    WeaponData* weapon_ = nullptr;
};

// A weapon model shown in the front end, by its controller. Scene data only: the panels do not
// use it. Held as a plain component so the front end stays below the weapons' library.
class WeaponUIItem : public engine::Component {
    ENGINE_COMPONENT(WeaponUIItem, engine::Component)
public:
    engine::Handle<engine::Component> weapon;
};

void RegisterWeaponCarouselTypes();
