/*
 * Drives one picture of the weapon carousel: its size, depth and opacity follow its distance from
 * the centre, and its tags follow the weapon's state. Init must run first, as it sets the weapon
 * and the factors that UpdateScaleScrollerView uses on each refresh. A newly unlocked weapon gets
 * a badge, whose notice is removed from the profile once the item reaches the centre.
 * AnimateCraftEffect starts a flash that Update later ends, refreshing the item and then calling
 * the end action.
 */
#include "frontend/WeaponScaleScrollerObj.h"

#include <algorithm>
#include <cmath>

#include "audio/AnimationUtil.h"
#include "data/GameData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "frontend/WeaponCards.h"
#include "ui/UISceneController.h"

ENGINE_DEFINE_COMPONENT(WeaponScaleScrollerObj) {
    b.Field("WeaponImage", &WeaponScaleScrollerObj::WeaponImage);
    b.Field("BackgroundImage", &WeaponScaleScrollerObj::BackgroundImage);
    b.Field("ExistStateImage", &WeaponScaleScrollerObj::ExistStateImage);
    b.Field("CraftEffect", &WeaponScaleScrollerObj::CraftEffect);
    b.Field("Level", &WeaponScaleScrollerObj::Level);
}

ENGINE_DEFINE_COMPONENT(WeaponUIItem) { b.Field("weapon", &WeaponUIItem::weapon); }

void RegisterWeaponCarouselTypes() {
    WeaponScaleScrollerObj::StaticType();
    WeaponUIItem::StaticType();
}

namespace {
constexpr float kCentred = 0.0001f;
constexpr float kOwnedBonus = 0.2f;
// The bonus stops short of this distance: an owned item has opacity 1.0 at the centre, but at
// exactly 60 it gets no bonus.
constexpr float kOwnedReach = 60; // 0.6 of a page
constexpr float kMinOpacity = 0.1f;
constexpr engine::Vector3 kBadgeAt{-95, 37, -1};

// The first notice of a weapon unlocked by the last mission with this name.
std::vector<UnlockInGame>::iterator FindUnlock(GameData& data, const std::string& name) {
    // The type is compared as well as the name, so a notice for something other than a weapon
    // never matches. No match gives the list's end.
    return std::find_if(data.UnlockList.begin(), data.UnlockList.end(),
                        [&](const UnlockInGame& u) { return u.Type == UnlockInGame::UnlockType::Weapon && u.Name == name; });
}
} // namespace

void WeaponScaleScrollerObj::Init(WeaponData* data) {
    weapon_ = data;
    oriPositon = engine::Vector3(0);
    // At a page distance of 100 these factors give a scale of 0.84, an opacity of about 0.58
    // before any bonus, and a depth of 3.
    scaleFactor = 0.0016f;
    alphaFactor = 0.0022222223f;
    depthFactor = 0.03f;
    if (!data) return;
    if (ZUIMeshSprite* image = WeaponImage.Get()) image->SetTexture(FramePrefix + data->weapon_name);
    UpdateInfo();
    if (engine::GameObject* flash = CraftEffect.Get()) flash->SetActive(false);
    if (ZUILabel* level = Level.Get()) {
        level->game_object->SetActive(data->is_secondary);
        if (data->is_secondary) LevelUp();
    }
    GameData* profile = GameData::Instance();
    engine::World* world = engine::World::Current();
    // The notice is only looked up here, not consumed; it stays in the profile until the item is
    // centred.
    if (!profile || !world || FindUnlock(*profile, data->weapon_name) == profile->UnlockList.end()) return;
    if (engine::GameObject* badge = world->Instantiate(NewLabelTemplate, transform)) {
        badge->transform->SetLocalPosition(kBadgeAt);
        newLabel = badge;
    }
    // Set even if the badge could not be created, so the notice is still removed when the item is
    // centred.
    isNew = true;
}

// Scrolling moves the parent list, so its offset is added to the item's own: an item at 200 in a
// list moved to -200 is at distance 0.
float WeaponScaleScrollerObj::Distance() const {
    const engine::Transform* list = transform->Parent();
    const float list_x = list ? list->LocalPosition().x : 0.0f;
    return std::fabs(oriPositon.x - (transform->LocalPosition().x + list_x));
}

float WeaponScaleScrollerObj::OpacityAt(float d) const {
    float a = 0.8f - d * alphaFactor;
    if (Owned() && d < kOwnedReach) a += kOwnedBonus;
    // The floor keeps distant items faintly visible; without the bonus it takes over at a distance
    // of about 315.
    return std::max(a, kMinOpacity);
}

void WeaponScaleScrollerObj::UpdateScaleScrollerView() {
    const float d = Distance();
    // Centring marks the weapon as seen but keeps the badge on show. The badge is destroyed only
    // once the item has moved further away than kBadgeKeep.
    if (isNew && d < kCentred) IsNotNew();
    if (!isNew && d > kBadgeKeep)
        if (engine::GameObject* badge = newLabel.Get()) {
            if (engine::World* world = engine::World::Current()) world->Destroy(badge);
            newLabel.Reset();
        }

    // Clamped because beyond a distance of 625 the scale would turn negative and mirror the
    // picture.
    const float s = std::max(0.0f, 1 - d * scaleFactor);
    transform->SetLocalScale({s, s, 1});
    const engine::Vector3 p = transform->LocalPosition();
    transform->SetLocalPosition({p.x, p.y, d * depthFactor});

    const float a = OpacityAt(d);
    const engine::Color tint(1, 1, 1, a);
    if (ZUIMeshSprite* back = BackgroundImage.Get()) back->SetColor(tint);
    if (ZUIMeshSprite* image = WeaponImage.Get()) {
        // A grey picture draws through its grey material, whose colour carries the opacity.
        const std::shared_ptr<engine::Material>& grey = image->GrayMaterial();
        if (image->GrayStyle() && grey) grey->SetColor(engine::Material::kColor, tint);
        else image->SetColor(tint);
    }
}

void WeaponScaleScrollerObj::UpdateInfo() {
    if (!weapon_) return;
    if (ZUIMeshSprite* image = WeaponImage.Get()) image->SetGrayStyle(!Owned());
    ZUIMeshSprite* tag = ExistStateImage.Get();
    if (!tag) return;
    // The equipped tag wins over the locked one. An unlocked or owned weapon that is not equipped
    // has its tag cleared.
    if (IsCurrentPrimaryWeapon(*weapon_)) tag->SetTexture(EquippedTag);
    else if (weapon_->exist_state == WeaponExistState::Locked) tag->SetTexture(LockedTag);
    else tag->SetTexture("");
}

void WeaponScaleScrollerObj::UpdateEquipState(bool equipped) {
    ZUIMeshSprite* tag = ExistStateImage.Get();
    if (!tag) return;
    if (equipped) tag->SetTexture(EquippedTag);
    else if (tag->texture() == EquippedTag) tag->SetTexture("");
}

// Only shows the level the weapon data already holds; it does not raise it. Primary weapons are
// ignored.
void WeaponScaleScrollerObj::LevelUp() {
    if (!weapon_ || !weapon_->is_secondary) return;
    if (ZUILabel* level = Level.Get()) level->SetText("LV" + std::to_string(weapon_->level));
}

void WeaponScaleScrollerObj::AnimateCraftEffect() {
    engine::GameObject* flash = CraftEffect.Get();
    if (flash) flash->SetActive(true);
    // Set even without a flash object, so the next Update still finishes the effect and the end
    // action runs.
    isAnimateCraftEffect = true;
    if (flash) AnimationUtil::PlayAnimate(flash, CraftClip, engine::WrapMode::Once);
    if (ZUIMeshSprite* image = WeaponImage.Get())
        AnimationUtil::PlayAnimate(image->game_object, OwnedClip, engine::WrapMode::Once);
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(CraftSound);
}

// Erasing the notice from the profile keeps the badge from returning when the carousel is built
// again.
void WeaponScaleScrollerObj::IsNotNew() {
    if (GameData* profile = GameData::Instance(); profile && weapon_) {
        auto it = FindUnlock(*profile, weapon_->weapon_name);
        if (it != profile->UnlockList.end()) profile->UnlockList.erase(it);
    }
    isNew = false;
}

void WeaponScaleScrollerObj::Update() {
    if (!isAnimateCraftEffect) return;
    engine::GameObject* flash = CraftEffect.Get();
    // A flash whose clip is missing or has stopped ends too, so the panel never waits on it.
    const bool playing = flash && AnimationUtil::IsPlayingAnimation(flash, CraftClip);
    if (playing && !AnimationUtil::IsAnimationPlayedPercentage(flash, CraftClip, kCraftEnd)) return;
    if (flash) flash->SetActive(false);
    // Cleared before the end action runs, so the action may start a new flash and is not called
    // twice for this one.
    isAnimateCraftEffect = false;
    UpdateInfo();
    // Calls a local copy, so the action may replace or clear the member while it runs.
    if (auto end = OnAnimateCraftEffectEnd) end();
}
