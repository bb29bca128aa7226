// The shop's skill panel on the shipped skills: the rows of the values that grow, in their order
// with the flat ones left out, the two columns below the top level and one at it, the pictures,
// the upgrade for vouchers with its exchange on a shortfall, and the kind each charm level adds.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "frontend/UIShopAvatarPanelController.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopSkillDetailPanelController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "ui/UIMoneyController.h"

namespace {

// Formats a value with one decimal so that an expected row can be built as label plus number, for
// example One(2.25f + 1) gives a text such as "3.2" or "3.3" by the rounding of snprintf.
std::string One(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

// Loads the shop scene for real and works on the skill panel found there. The tests call the
// panel's handlers directly, then read its labels and the shared GameData, so a test that changes
// a level or a balance changes the state its later steps start from.
class SkillPanel : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("skill_panel");
        data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(world->LoadScene("UIShop"));
        Tick(30);
        shop = UIShopSceneController::Instance();
        ASSERT_NE(shop, nullptr);
        // The scene's slot is cast to the concrete panel; a panel of another type gives null, and
        // the assertion then stops before the lists are read.
        panel = dynamic_cast<UIShopSkillDetailPanelController*>(shop->SkillDetalPanel.Get());
        ASSERT_NE(panel, nullptr);
        // Seven rows per column: the level row plus the six values HP, damage, range, life time,
        // cooldown and frequency.
        ASSERT_EQ(panel->skill_info_list.size(), 7u);
        ASSERT_EQ(panel->skill_info_list_next.size(), 7u);
        // Installed last, so saves made while the shop opens are not counted.
        GameData::SetSaveObserver([this] { ++saves; });
    }
    void TearDown() override {
        // The observer holds this fixture's address, so it goes before the world closes and the
        // fixture is destroyed. GoogleTest runs TearDown even after a fatal failure in SetUp.
        GameData::SetSaveObserver(nullptr);
        frontend_test::CloseFrontendWorld(world);
    }
    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }
    SkillData* Skill(const std::string& name) { return data->GetSkillData(name); }
    // Puts a skill at a chosen level without paying for it. A failed assertion here leaves only
    // this helper, and the calling test goes on.
    void Open(const std::string& name, int level = 1) {
        SkillData* s = Skill(name);
        ASSERT_NE(s, nullptr) << name;
        s->level = level;
        // The values that depend on the level are refreshed before the panel reads them; otherwise
        // the rows would show those of the earlier level.
        s->ResetData();
        panel->ResetSkill(s);
        panel->Show();
    }
    // The texts of the rows shown, in order.
    static std::vector<std::string> Shown(const std::vector<engine::Handle<engine::GameObject>>& rows) {
        std::vector<std::string> out;
        // Hidden rows are skipped, so the result gives the order of the texts but not their
        // positions in the list.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->ActiveSelf()) out.push_back(UIShopSkillDetailPanelController::RowText(rows, i));
        return out;
    }
    static ZUIEvent Click() { return ZUIEvent{nullptr, 3, 0, 0, {}}; }
    // Gives null both when no box exists and when one exists but is hidden, so a closed box counts
    // as none.
    static ImageMsgBoxController* ImageBox() {
        ImageMsgBoxController* box = ImageMsgBoxController::Instance();
        return box && box->game_object->ActiveSelf() ? box : nullptr;
    }

    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
    UIShopSceneController* shop = nullptr;
    UIShopSkillDetailPanelController* panel = nullptr;
    int saves = 0;
};

TEST_F(SkillPanel, OnlyTheGrowingValuesHaveRowsInTheirOrderBesideTheNextLevel) {
    // The shipped curves: the chainsaw's damage, the charm's hit points, damage, range and rate,
    // the scarecrow's damage are flat.
    struct Case {
        const char* skill;
        std::vector<std::string> labels; // after the level row
    } cases[] = {
        {"Whirlwind", {"Range:", "Life Time:", "CD Time:", "Frequency:"}},
        {"Enchant", {"Life Time:", "CD Time:"}},
        {"Grenade", {"Range:", "CD Time:"}},
        {"BaseballRobot", {"Range:", "Life Time:", "CD Time:", "Frequency:"}},
        {"Scarecrow", {"HP:", "Range:", "Life Time:", "CD Time:", "Frequency:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        Open(c.skill);
        const SkillData* s = Skill(c.skill);
        // Maps a row's label to the field behind it. A label that matches none of the named ones
        // falls through to the frequency.
        auto now_of = [&](const std::string& l) {
            return l == "HP:" ? s->hp_capcity : l == "Damage:" ? s->damage_val : l == "Range:" ? s->range_val
                 : l == "Life Time:" ? s->life_time : l == "CD Time:" ? s->cd_interval : s->frequency_val;
        };
        auto next_of = [&](const std::string& l) {
            return l == "HP:" ? s->hp_capcity_next : l == "Damage:" ? s->damage_val_next : l == "Range:" ? s->range_val_next
                 : l == "Life Time:" ? s->life_time_next : l == "CD Time:" ? s->cd_interval_next : s->frequency_val_next;
        };
        // The expected columns start with their level rows and gain one text per label; for the
        // grenade that makes three rows: level, range and cooldown.
        std::vector<std::string> now = {"Level:1"}, next = {"Level:2"};
        for (const std::string& l : c.labels) {
            now.push_back(l + One(now_of(l)));
            next.push_back(l + One(next_of(l)));
            // Checks the case table itself: a value that stopped growing is reported here by its
            // label, not only as a difference between whole columns.
            EXPECT_NE(now_of(l), next_of(l)) << l << " grows";
        }
        // Comparing whole columns also catches a surplus row, such as a flat damage value, and
        // rows in the wrong order.
        EXPECT_EQ(Shown(panel->skill_info_list), now);
        EXPECT_EQ(Shown(panel->skill_info_list_next), next);
        EXPECT_FALSE(panel->skill_upgrade_button->m_bDisable);
        EXPECT_TRUE(panel->upgrade_arrow->ActiveSelf());
        EXPECT_EQ(panel->up_price_n->Text(), std::to_string(s->UpgradePrice()));
        EXPECT_EQ(panel->up_price_p->Text(), std::to_string(s->UpgradePrice()));
        EXPECT_EQ(panel->skill_name->Text(), s->config->show_name);
        EXPECT_EQ(panel->skill_content->Text(), s->config->skill_content.str());
    }
    // The chainsaw's first row after the level is its range: the flat damage left no gap.
    Open("Whirlwind");
    // Reads the list by position, because Shown would skip a hidden damage row and miss the gap.
    // With a start of 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(UIShopSkillDetailPanelController::RowText(panel->skill_info_list, 1).rfind("Range:", 0), 0u);
    EXPECT_EQ(UIShopSkillDetailPanelController::RowText(panel->skill_info_list, 1), "Range:" + One(Skill("Whirlwind")->range_val));
}

TEST_F(SkillPanel, AtTheTopLevelOnlyTheCurrentColumnShows) {
    // The pointer is taken before Open changes the level, but the values are read through it
    // afterwards, so the expected texts are those of the top level.
    SkillData* s = Skill("Grenade");
    Open("Grenade", s->config->max_level);
    EXPECT_EQ(Shown(panel->skill_info_list),
              (std::vector<std::string>{"Level:5", "Range:" + One(s->range_val), "CD Time:" + One(s->cd_interval)}));
    EXPECT_TRUE(Shown(panel->skill_info_list_next).empty()) << "the next column goes, its level row too";
    EXPECT_TRUE(panel->skill_upgrade_button->m_bDisable);
    EXPECT_FALSE(panel->upgrade_arrow->ActiveSelf());
    // Back below the top, everything shows again.
    Open("Grenade", 4);
    // Level, range and cooldown return, which shows that the top level's hiding is undone when the
    // panel is filled again.
    EXPECT_EQ(Shown(panel->skill_info_list_next).size(), 3u);
    EXPECT_TRUE(panel->upgrade_arrow->ActiveSelf());
}

TEST_F(SkillPanel, TheScarecrowsPictureHasItsSuffix) {
    ZUI* root = panel->game_object->GetComponentInParent<ZUI>();
    // Only the first pair is spelled out; it fixes the element type of the list, and the braced
    // ones convert to it.
    for (const auto& [skill, frame] : {std::pair{"Scarecrow", "skill_Scarecrow_1"}, {"Whirlwind", "skill_Whirlwind"},
                                       {"Enchant", "skill_Enchant"}, {"Grenade", "skill_Grenade"},
                                       {"BaseballRobot", "skill_BaseballRobot"}}) {
        Open(skill);
        EXPECT_EQ(panel->skill_img->texture(), frame);
        // A sprite can carry a name that no atlas knows, so the frame is looked up as well as
        // compared.
        EXPECT_NE(root->GetTextureInfo(frame), nullptr) << frame;
    }
}

TEST_F(SkillPanel, EachCharmLevelShowsTheKindItAdds) {
    const std::vector<EnemyType>& list = GameConfig::Instance()->Skill_Enchant_Monster_List;
    // The last case upgrades from level 3 to 4, so the list must hold at least four kinds.
    ASSERT_GE(list.size(), 4u);
    const struct {
        int from;
        const char* frame;
    } cases[] = {{1, "E_ZOMBIE"}, {2, "E_NURSE"}, {3, "E_BOOMER"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Open("Enchant", c.from);
        data->total_voucher = GameDataInt(100000);
        // Read before the upgrade, since afterwards the same call would price the next level.
        const int price = Skill("Enchant")->UpgradePrice();
        // Opening the panel comes before this reset, so the count of 1 belongs to the upgrade
        // alone.
        saves = 0;
        panel->OnSkillUpgrade(Click());
        EXPECT_EQ(Skill("Enchant")->level, c.from + 1);
        EXPECT_EQ(data->total_voucher.GetIntVal(), 100000 - price);
        EXPECT_EQ(saves, 1);
        ImageMsgBoxController* box = ImageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Image->texture(), c.frame) << "the kind at the new level's place";
        EXPECT_EQ(box->msg_content->Text(), "Now charm a zombie of this kind as your sidekick!");
        EXPECT_EQ(box->transform->Parent(), panel->transform);
        EXPECT_EQ(panel->skill_info_list[0].Get()->GetComponent<ZUILabel>()->Text(), "Level:" + std::to_string(c.from + 1));
        EXPECT_EQ(shop->MoneyController->VoucherLabel->Text(), std::to_string(100000 - price));
        // Closes the hint; left open after the last case, it would make the grenade's check for no
        // box fail.
        box->OnOKButton(Click());
    }
    // The other skills upgrade without a hint.
    Open("Grenade");
    panel->OnSkillUpgrade(Click());
    EXPECT_EQ(Skill("Grenade")->level, 2);
    EXPECT_EQ(ImageBox(), nullptr);
}

TEST_F(SkillPanel, AShortfallOfVouchersIsExchangedAndTheUpgradeRetried) {
    // At two vouchers per crystal, a shortfall of 7 costs 4 crystals, since 3 would bring only 6.
    // The exchange still grants 7, not 8.
    GameConfig::Instance()->crystal_to_voucher = 2;
    Open("Enchant");
    const int price = Skill("Enchant")->UpgradePrice();
    ASSERT_GT(price, 7);
    data->total_voucher = GameDataInt(price - 7);
    data->total_crystal = GameDataInt(4);
    panel->OnSkillUpgrade(Click());
    CrystalMsgBoxController* box = panel->ExchangeDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->msg_content->Text(), "You need 7 more vouchers to complete the action.");
    EXPECT_EQ(box->Exchange.Crystal, 4);
    EXPECT_EQ(box->Exchange.Voucher, 7);
    EXPECT_EQ(Skill("Enchant")->level, 1);
    // One press exchanges and upgrades: the vouchers go from price - 7 to price and then to 0, and
    // the 4 crystals are used up.
    box->OnOKButton(Click());
    EXPECT_EQ(Skill("Enchant")->level, 2);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 0);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 0);
    ASSERT_NE(ImageBox(), nullptr);
    EXPECT_EQ(ImageBox()->Image->texture(), "E_ZOMBIE");
    // Short of crystals too: the premium-currency panel, nothing upgraded.
    data->total_voucher = GameDataInt(0);
    // Both balances are now 0. The exchange is still offered, and only its OK button leads on to
    // the purchase panel.
    panel->OnSkillUpgrade(Click());
    ASSERT_NE(panel->ExchangeDialog(), nullptr);
    panel->ExchangeDialog()->OnOKButton(Click());
    EXPECT_EQ(shop->TopPanel(), shop->MoneyController->IapPanel.Get());
    EXPECT_EQ(Skill("Enchant")->level, 2);
    // At the top nothing is missing, so no exchange is offered.
    engine::LogCapture log;
    // The vouchers are still 0 here, so it is the top level, not the balance, that keeps the
    // exchange away.
    Open("Grenade", Skill("Grenade")->config->max_level);
    panel->OnSkillUpgrade(Click());
    EXPECT_EQ(panel->ExchangeDialog(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no exchange offered"));
}

TEST_F(SkillPanel, WithoutASkillItOnlySaysSo) {
    panel->cur_skill = nullptr;
    {
        // The expected error is tied to this block, and the count of two covers the refresh and
        // the upgrade together.
        testing_support::ExpectLogError logged("UpdateSkillInfo error!");
        panel->UpdateSkillInfo();
        panel->OnSkillUpgrade(Click());
        EXPECT_EQ(logged.Count(), 2);
    }
    EXPECT_EQ(panel->ExchangeDialog(), nullptr);
}

} // namespace
