// The coop result panel on the shipped row template: where the rows stand, what each row shows of
// its player's money and prize, and which row is highlighted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coop/CoopTypes.h"
#include "coop/GameRewardCoopPanelController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "scene/SceneTypes.h"
#include "scene/hud/GameRewardPanelController.h"
#include "tests/coop/CoopTestSupport.h"
#include "ui/UiTypes.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIMeshSpriteSliced.h"

namespace {

using Money = GameRewardCoop::RewardMoneyType;
using State = AvatarData::AvatarState;

// Builds one result row with a fixed Human in the Normal state, a damage of 1234 and a last flag
// of false, so that a test names just the values it checks. The 1234 comes back as the text of
// user_damage in the first test.
GameRewardCoop Row(const std::string& name, Money money = Money::CASH, int count = 100, bool mine = false,
                   std::optional<GameReward> prize = std::nullopt) {
    return GameRewardCoop(AvatarType::Human, State::Normal, name, 1234, money, count, std::move(prize), mine, false);
}

// A null pointer counts as not shown, so an expectation of hidden does not by itself prove that
// the widget exists.
bool Shown(const engine::Component* c) { return c && c->game_object->ActiveSelf(); }

class CoopRewardPanel : public CoopConfigTest {
protected:
    // The types are registered before any object is made, and world is first used after the base
    // has set up. The panel then gets its template path and the parent for its rows, which
    // ResetGameReward needs before it can place a row.
    void SetUp() override {
        RegisterUiTypes();
        RegisterSceneTypes();
        RegisterCoopTypes();
        CoopConfigTest::SetUp();
        engine::GameObject* g = world->CreateObject("RewardCoopPanel");
        panel = g->AddComponent<GameRewardCoopPanelController>();
        panel->reward_item_ref = "ZUI/RewardCoopItem";
        engine::GameObject* rows = world->CreateObject("Rows");
        rows->transform->SetParent(g->transform, false);
        panel->reward_root = rows;
    }
    // Gives null for an index past the end, for a row that is gone and for a row without the
    // widget, so a test can assert on the result instead of crashing on it.
    GameRewardCoopItem* Item(size_t i) const {
        engine::GameObject* row = i < panel->rows.size() ? panel->rows[i].Get() : nullptr;
        return row ? row->GetComponent<GameRewardCoopItem>() : nullptr;
    }
    GameRewardCoopPanelController* panel = nullptr;
};

TEST_F(CoopRewardPanel, FourRowsStandFortyFiveApartFromFiftyDown) {
    panel->ResetGameReward({Row("a"), Row("b"), Row("c"), Row("d")});
    ASSERT_EQ(panel->rows.size(), 4u);
    // The heights follow 50 - 45 * i, which gives 50, 5, -40 and -85 for the four rows.
    const float ys[] = {50, 5, -40, -85};
    const char* names[] = {"a", "b", "c", "d"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GameRewardCoopItem* item = Item(i);
        ASSERT_NE(item, nullptr) << "the shipped template carries the row widget";
        EXPECT_EQ(item->transform->Parent(), panel->reward_root->transform);
        const engine::Vector3 at = item->transform->LocalPosition();
        EXPECT_FLOAT_EQ(at.x, 0);
        EXPECT_FLOAT_EQ(at.y, ys[i]);
        EXPECT_FLOAT_EQ(at.z, -3);
        ASSERT_NE(item->user_name, nullptr);
        EXPECT_EQ(item->user_name->Text(), names[i]) << "in list order";
        ASSERT_NE(item->user_damage, nullptr);
        EXPECT_EQ(item->user_damage->Text(), "1234");
    }
    // A second result adds its rows from the top again; the first ones stay.
    panel->ResetGameReward({Row("e")});
    ASSERT_EQ(panel->rows.size(), 5u);
    EXPECT_TRUE(panel->rows[0]);
    // The new row has index 4 in rows but stands at 50, because its place counts within the list
    // of its own call. Counting on from the earlier rows would put it at 50 - 45 * 4 = -130.
    EXPECT_FLOAT_EQ(Item(4)->transform->LocalPosition().y, 50);
}

TEST_F(CoopRewardPanel, CrystalsCarryTheMvpMarkCashDoesNotAndNoneLeavesBoth) {
    panel->ResetGameReward({Row("top", Money::CRYSTAL, 5), Row("other", Money::CASH, 300)});
    GameRewardCoopItem* top = Item(0);
    GameRewardCoopItem* other = Item(1);
    ASSERT_TRUE(top && other);
    ASSERT_TRUE(top->reward_money_icon && top->mvp_tip && top->reward_money);
    EXPECT_EQ(top->reward_money_icon->texture(), "shuijing");
    EXPECT_TRUE(Shown(top->mvp_tip));
    EXPECT_EQ(top->reward_money->Text(), "5");
    EXPECT_EQ(other->reward_money_icon->texture(), "jinbi");
    EXPECT_FALSE(Shown(other->mvp_tip));
    EXPECT_EQ(other->reward_money->Text(), "300");

    // NONE changes neither the icon nor the mark, whatever they show: only the amount.
    top->Init(Row("again", Money::NONE, 7));
    EXPECT_EQ(top->reward_money_icon->texture(), "shuijing");
    EXPECT_TRUE(Shown(top->mvp_tip));
    EXPECT_EQ(top->reward_money->Text(), "7");
    // The second row starts from the opposite state, gold icon and hidden mark. With both rows
    // tried, a NONE that reset the row to either look would fail on one of them.
    other->Init(Row("again", Money::NONE, 8));
    EXPECT_EQ(other->reward_money_icon->texture(), "jinbi");
    EXPECT_FALSE(Shown(other->mvp_tip));
}

TEST_F(CoopRewardPanel, OnlyTheOwnRowIsHighlighted) {
    // The own row is the second one, so a panel that simply marked the first or the last row would
    // fail.
    panel->ResetGameReward({Row("a"), Row("me", Money::CASH, 1, true), Row("c"), Row("d")});
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Item(i), nullptr);
        ASSERT_NE(Item(i)->self_bk, nullptr);
        EXPECT_EQ(Shown(Item(i)->self_bk), i == 1);
    }
}

TEST_F(CoopRewardPanel, AWeaponShowsItsPictureAFragmentTheItemWithoutACount) {
    const struct {
        const char* what;
        std::optional<GameReward> prize;
        bool weapon_shown, fragment_shown;
        const char* frame;  // on the shown one
    } cases[] = {
        {"weapon", GameReward(GameRewardType::WEAPON, "Gameui_XM12", 1), true, false, "Gameui_XM12"},
        {"fragment", GameReward(GameRewardType::WEAPONFRAGMENT, "XM12_Part2", 1), false, true, "XM12_Part2"},
        {"nothing", std::nullopt, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel->ResetGameReward({Row("p", Money::CASH, 10, false, c.prize)});
        // Rows pile up over the cases, since a new result keeps the earlier ones. The row just
        // made is therefore the last: index 0 for the weapon, 1 for the fragment, 2 for no prize.
        GameRewardCoopItem* item = Item(panel->rows.size() - 1);
        ASSERT_TRUE(item && item->reward_weapon && item->weapon_fragment_item);
        EXPECT_EQ(Shown(item->reward_weapon), c.weapon_shown);
        EXPECT_EQ(Shown(item->weapon_fragment_item), c.fragment_shown);
        // The picture is compared just on the widget that is shown; the table gives no expected
        // frame for a hidden one.
        if (c.weapon_shown) {
            EXPECT_EQ(item->reward_weapon->texture(), c.frame);
        }
        if (c.fragment_shown) {
            ASSERT_TRUE(item->weapon_fragment_item->reward_frame && item->weapon_fragment_item->reward_count);
            EXPECT_EQ(item->weapon_fragment_item->reward_frame->texture(), c.frame);
            EXPECT_EQ(item->weapon_fragment_item->reward_count->Text(), "") << "one piece shows no number";
        }
    }
}

TEST_F(CoopRewardPanel, ThePortraitIsTheAvatarsStateIcon) {
    const struct {
        AvatarType type;
        State state;
        const char* frame;
    } cases[] = {{AvatarType::Human, State::Normal, "Human_01_icon"},
                 {AvatarType::Doctor, State::Strong, "Doctor_02_icon"},
                 {AvatarType::Cowboy, State::Super, "Cowboy_03_icon"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // Built without Row, which fixes the avatar, the state and the last flag. The state picks
        // the number in the frame name: Normal gives 01, Strong 02 and Super 03, so a strong
        // Doctor shows Doctor_02_icon.
        panel->ResetGameReward({GameRewardCoop(c.type, c.state, "n", 0, Money::CASH, 0, std::nullopt, false, true)});
        GameRewardCoopItem* item = Item(panel->rows.size() - 1);
        ASSERT_TRUE(item && item->user_icon);
        EXPECT_EQ(item->user_icon->texture(), c.frame);
        EXPECT_TRUE(item->fragment_sell) << "carried to the widget";
    }
}

TEST_F(CoopRewardPanel, WithoutARowTemplateNothingIsMadeAndItIsLogged) {
    // Both expectations must stand before the call that logs. The first message names the path
    // that was not found, the second comes from the panel itself.
    testing_support::ExpectLogError missing("no template at ZUI/NoSuchRow");
    testing_support::ExpectLogError expected("coop result panel: no row template");
    panel->reward_item_ref = "ZUI/NoSuchRow";
    panel->ResetGameReward({Row("a"), Row("b")});
    // Two rows were asked for and not even an empty entry may be left for either.
    EXPECT_TRUE(panel->rows.empty());
}

} // namespace
