/*
 * Fills the coop result screen from finished match data, doing no reward calculation of its own.
 * The panel walks the list it is given, makes a row object from the stored template for each
 * entry, lets the row's own component fill in portrait, texts and prize, then hangs the row under
 * the list root and steps down. Widget pointers may be unset, so the fill code tests them before
 * use.
 */
#include "coop/GameRewardCoopPanelController.h"

#include "data/GameConfig.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "scene/GameSceneController.h"
#include "scene/hud/GameRewardPanelController.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIMeshSpriteSliced.h"

// Binds the widget pointers by name. fragment_sell is not bound, since Init copies it from the row
// data.
ENGINE_DEFINE_COMPONENT(GameRewardCoopItem) {
    b.Field("user_icon", &GameRewardCoopItem::user_icon);
    b.Field("reward_money_icon", &GameRewardCoopItem::reward_money_icon);
    b.Field("reward_weapon", &GameRewardCoopItem::reward_weapon);
    b.Field("mvp_tip", &GameRewardCoopItem::mvp_tip);
    b.Field("self_bk", &GameRewardCoopItem::self_bk);
    b.Field("user_name", &GameRewardCoopItem::user_name);
    b.Field("user_damage", &GameRewardCoopItem::user_damage);
    b.Field("reward_money", &GameRewardCoopItem::reward_money);
    b.Field("weapon_fragment_item", &GameRewardCoopItem::weapon_fragment_item);
}

ENGINE_DEFINE_COMPONENT(GameRewardCoopPanelController) {
    b.Field("reward_item_ref", &GameRewardCoopPanelController::reward_item_ref);
    b.Field("reward_root", &GameRewardCoopPanelController::reward_root);
    b.Field("title_bk", &GameRewardCoopPanelController::title_bk);
}

namespace {

// Switches the whole game object rather than the component, so children go with it. An unbound
// widget is skipped.
void ShowIf(engine::Component* c, bool shown) {
    if (c) c->game_object->SetActive(shown);
}

} // namespace

std::string GameRewardCoopItem::IconFrame(AvatarType type, AvatarData::AvatarState state) {
    const GameConfig* cfg = GameConfig::Instance();
    const ConfigRow<AvatarConfig>* row = cfg ? cfg->AvatarConfig_Set.Find(type) : nullptr;
    if (!row || !*row) return {};
    // The zero is a literal, not padding: name "Foo" gives "Foo_02_icon" for state 2 and would
    // give "Foo_012_icon" for state 12.
    return (*row)->avatar_name + "_0" + std::to_string(int(state)) + "_icon";
}

void GameRewardCoopItem::Init(const GameRewardCoop& row) {
    const std::string icon = IconFrame(row.avatar_type, row.avatar_state);
    if (icon.empty())
        engine::Log::Warning("coop result row: no avatar row for type ", int(row.avatar_type), ", the portrait stays");
    else if (user_icon)
        user_icon->SetTexture(icon);
    if (user_name) user_name->SetText(row.nick_name);
    if (user_damage) user_damage->SetText(std::to_string(row.damage));

    using Money = GameRewardCoop::RewardMoneyType;
    // The MVP mark follows the currency alone: crystals show it, cash hides it.
    if (row.money_type == Money::CRYSTAL) {
        if (reward_money_icon) reward_money_icon->SetTexture(GameSceneController::frame_crystal);
        ShowIf(mvp_tip, true);
    } else if (row.money_type == Money::CASH) {
        if (reward_money_icon) reward_money_icon->SetTexture(GameSceneController::frame_cash);
        ShowIf(mvp_tip, false);
    }
    if (reward_money) reward_money->SetText(std::to_string(row.money_count));

    ShowIf(self_bk, row.is_myself);
    fragment_sell = row.fragment_sell;

    // Three cases: no prize hides the fragment widget, a whole weapon uses the plain weapon
    // picture instead of it, and any other reward type goes to the fragment widget with a count of
    // 1.
    if (!row.weapon_fragment) {
        ShowIf(weapon_fragment_item, false);
    } else if (row.weapon_fragment->reward_type == GameRewardType::WEAPON) {
        ShowIf(weapon_fragment_item, false);
        ShowIf(reward_weapon, true);
        if (reward_weapon) reward_weapon->SetTexture(row.weapon_fragment->reward_frame);
    } else if (weapon_fragment_item) {
        ShowIf(weapon_fragment_item, true);
        weapon_fragment_item->SetReward(row.weapon_fragment->reward_frame, 1, false);
    }
}

void GameRewardCoopPanelController::ResetGameReward(const std::vector<GameRewardCoop>& list) {
    engine::World* world = engine::World::Current();
    engine::GameObject* root = reward_root.Get();
    float y = kFirstRowY;
    for (const GameRewardCoop& entry : list) {
        engine::Log::Info("game_reward:", int(entry.avatar_type), " damage:", entry.damage, " money:", entry.money_count);
        engine::GameObject* row = world && !reward_item_ref.empty() ? world->Instantiate(reward_item_ref) : nullptr;
        // The entries share one template, so a failure ends the whole list. Rows made before it
        // stay on screen.
        if (!row) {
            engine::Log::Error("coop result panel: no row template ", reward_item_ref);
            return;
        }
        if (auto* item = row->GetComponent<GameRewardCoopItem>()) item->Init(entry);
        // The parent is set first because the position below is local to it. Without a reward_root
        // the row hangs under the panel itself.
        row->transform->SetParent(root ? root->transform : transform, false);
        row->transform->SetLocalPosition({0, y, -3});
        rows.emplace_back(row);
        y -= kRowSpace;
    }
}
