#pragma once
// The coop result: one row per player of the match with its portrait, nickname, damage dealt,
// money and, when it won one, the weapon or weapon fragment. The own row is highlighted and the
// row paid in crystals carries the MVP mark. Who gets what is decided by the match's rewards; the
// driver sets the title and shows the panel.
#include <optional>
#include <string>
#include <vector>

#include "data/AvatarData.h"
#include "data/GameEnums.h"
#include "engine/core/GameObject.h"
#include "scene/GameReward.h"
#include "ui/UIPanelController.h"

class GameRewardItem;
class ZUILabel;
class ZUIMeshSprite;
class ZUIMeshSpriteSliced;

// One result row.
struct GameRewardCoop {
    enum class RewardMoneyType : int { NONE = 0, CASH = 1, CRYSTAL = 2 };

    GameRewardCoop(AvatarType avatar_type, AvatarData::AvatarState avatar_state, std::string nick_name, int damage,
                   RewardMoneyType money_type, int money_count, std::optional<GameReward> weapon_fragment,
                   bool is_myself, bool fragment_sell)
        : avatar_type(avatar_type), avatar_state(avatar_state), nick_name(std::move(nick_name)), damage(damage),
          money_type(money_type), money_count(money_count), weapon_fragment(std::move(weapon_fragment)),
          is_myself(is_myself), fragment_sell(fragment_sell) {}

    AvatarType avatar_type = AvatarType::None;
    AvatarData::AvatarState avatar_state = AvatarData::AvatarState::Normal;
    std::string nick_name;
    int damage = 0;
    RewardMoneyType money_type = RewardMoneyType::NONE;
    int money_count = 0;
    // The weapon or fragment won; none when the row won nothing.
    std::optional<GameReward> weapon_fragment;
    bool is_myself = false;
    // The local player's drawn fragment was turned into cash; carried, not shown.
    bool fragment_sell = false;
};

// The row widget.
class GameRewardCoopItem : public engine::Component {
    ENGINE_COMPONENT(GameRewardCoopItem, engine::Component)
public:
    ZUIMeshSprite *user_icon = nullptr, *reward_money_icon = nullptr, *reward_weapon = nullptr, *mvp_tip = nullptr;
    ZUIMeshSpriteSliced* self_bk = nullptr;
    ZUILabel *user_name = nullptr, *user_damage = nullptr, *reward_money = nullptr;
    GameRewardItem* weapon_fragment_item = nullptr;
    bool fragment_sell = false;

    // Fills the row. Money NONE leaves the template's icon and MVP mark as they are.
    void Init(const GameRewardCoop& row);
    // The portrait frame: the avatar's name, "_0", its state number and "_icon"; empty without a
    // configuration row for the type.
    static std::string IconFrame(AvatarType type, AvatarData::AvatarState state);
};

class GameRewardCoopPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameRewardCoopPanelController, UIPanelController)
public:
    static constexpr float kFirstRowY = 50, kRowSpace = 45;

    // The stored template of one row (it carries a GameRewardCoopItem).
    std::string reward_item_ref;
    engine::Handle<engine::GameObject> reward_root;
    // The title's back: "BIAOTILAN" after a win, "BIAOTILAN-2" after a loss (set by the driver).
    ZUIMeshSprite* title_bk = nullptr;
    // Every row made, in order; earlier rows stay.
    std::vector<engine::Handle<engine::GameObject>> rows;

    // One row per entry, in list order, at y 50, 5, -40, -85, ...
    void ResetGameReward(const std::vector<GameRewardCoop>& list);
};
