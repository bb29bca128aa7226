// The shop's avatar panel on the shipped shop and tables: what it offers for each exist state, its
// property rows and level badge, buying (vouchers or cash), the crystal unlock and the upgrades,
// each shortfall through the exchange dialog with the exact amount and the retried action, the
// Doctor's charm hint in the image dialog, and the way back from a weapon panel.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "data/AvatarData.h"
#include "data/EnemyTypeName.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "frontend/UIShopAvatarPanelController.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopSkillDetailPanelController.h"
#include "tests/frontend/ShopTestWorld.h"
#include "ui/UIMoneyController.h"

namespace {

using Exist = AvatarExistState;
using State = AvatarData::AvatarState;

// Opens the shop through ShopWorld, takes hold of its avatar panel and collects the statistics
// events sent during a test as pairs of id and envelope. Tests set up records and money, open the
// panel with Pick, press something, then read labels, balances, records and events back through
// the small helpers.
class AvatarPanel : public frontend_test::ShopWorld {
protected:
    AvatarPanel() : ShopWorld("avatar_panel") {}
    void SetUp() override {
        ShopWorld::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here before `shop` is used.
        if (HasFatalFailure()) return;
        panel = dynamic_cast<UIShopAvatarPanelController*>(shop->AvatarPanel.Get());
        ASSERT_NE(panel, nullptr) << "the shop's avatar panel is the real one";
        // The observer captures this fixture, which is why TearDown has to clear it.
        GameData::SetStatisticsObserver(
            [this](const std::string& id, const std::string& envelope) { events.push_back({id, envelope}); });
    }
    void TearDown() override {
        // Cleared before the world is taken down, so that nothing sent during the shutdown reaches
        // a fixture that is going away.
        GameData::SetStatisticsObserver(nullptr);
        ShopWorld::TearDown();
    }

    AvatarData* Record(AvatarType type) { return data->GetAvatarData(type); }
    // Gives null for a look that is not in the shop, which lets callers assert on the name they
    // tried.
    UIShopPlayerController* Display(const std::string& name) {
        engine::GameObject* g = engine::GameObject::Find("AvatarSet/" + name);
        return g ? g->GetComponent<UIShopPlayerController>() : nullptr;
    }
    // The avatar touched: the panel opens on it and the camera glides to it.
    void Pick(AvatarType type) {
        // A failed assertion in here leaves only Pick; the calling test carries on with whatever
        // panel is open.
        AvatarData* r = Record(type);
        ASSERT_NE(r, nullptr);
        shop->CheckAvatarPosInShop();
        // Looks are named by the avatar and the number of its state, so Human in the Strong state
        // is "Human_2".
        const std::string look = r->avatar_name + "_" + std::to_string(static_cast<int>(r->avatar_state));
        ASSERT_NE(Display(look), nullptr) << look;
        shop->ShowAvatarPanel(Display(look));
        Tick(40); // the glide and the slide-in are over
        ASSERT_EQ(panel->currentPlayer, r);
    }
    // Overwrites all three balances, so a test also states the currencies it expects to stay
    // untouched.
    void SetMoney(int cash, int vouchers, int crystals) {
        data->total_cash = GameDataInt(cash);
        data->total_voucher = GameDataInt(vouchers);
        data->total_crystal = GameDataInt(crystals);
    }
    // A copy of the avatar's table row with a change, as a downloaded table would give.
    void ChangeRow(AvatarType type, const std::function<void(AvatarConfig&)>& change) {
        // The record is pointed at a new row instead of the old one being edited, so any other
        // holder of the old row keeps its values.
        auto row = std::make_shared<AvatarConfig>(*Record(type)->config);
        change(*row);
        Record(type)->config = row;
    }
    // The event type the handlers act on. The image dialog test sends type 1 in its place and
    // expects it to be ignored.
    static ZUIEvent Click(ZUIControl* control = nullptr) { return ZUIEvent{control, 3, 0, 0, {}}; }
    static std::string Text(const ZUILabel* l) { return l ? l->Text() : "<none>"; }
    std::string ChildText(const engine::Handle<engine::GameObject>& group, const char* child) const {
        engine::Transform* t = group->transform->Find(child);
        return t ? Text(t->game_object->GetComponent<ZUILabel>()) : "<none>";
    }
    // The button is a sibling of the picture, so it is reached through their common parent.
    ZUIButtonClick* Btn(const engine::Handle<ZUIMeshSprite>& picture) const {
        return picture->transform->Parent()->Find("Btn")->game_object->GetComponent<ZUIButtonClick>();
    }
    WeaponProperty* Row(int i) const { return panel->Properties[static_cast<size_t>(i)].Get(); }
    ZUIButtonClick* RowButton(int i) const { return Row(i)->UpgradeButton.Get(); }
    // Reads the caption of the normal look only. The pressed look has a label of its own, which
    // the property row test checks separately.
    static std::string Caption(ZUIButton* b) { return Text(b->m_NormalLabelObj->GetComponent<ZUILabel>()); }
    int CountEvents(const std::string& id) const {
        int n = 0;
        for (const auto& e : events) n += e.first == id;
        return n;
    }
    // The table of the first event of that name; null when none was sent.
    nlohmann::json EventData(const std::string& id) const {
        // Two parses are needed, because the envelope is JSON whose "data" member is a string that
        // itself holds JSON.
        for (const auto& e : events)
            if (e.first == id) return nlohmann::json::parse(nlohmann::json::parse(e.second).at("data").get<std::string>());
        return nullptr;
    }
    static ImageMsgBoxController* ImageBox() {
        // The dialog object outlives being hidden and is reused, so an existing but inactive one
        // counts as no dialog here.
        ImageMsgBoxController* box = ImageMsgBoxController::Instance();
        return box && box->game_object->ActiveSelf() ? box : nullptr;
    }
    UIShopPanelController* Premium() const { return shop->MoneyController->IapPanel.Get(); }

    UIShopAvatarPanelController* panel = nullptr;
    std::vector<std::pair<std::string, std::string>> events;
};

// Each exist state -------------------------------------------------------------------------------

TEST_F(AvatarPanel, OffersBuyUnlockOrUpgradesByTheRecordsExistState) {
    // Swat and Mike start out locked, so they are opened up by hand to reach the buy offer. Human,
    // Doctor and Cowboy keep the state the data gives them.
    Record(AvatarType::Swat)->exist_state = Exist::Unlocked;
    Record(AvatarType::Mike)->exist_state = Exist::Unlocked;
    const struct {
        AvatarType type;
        const char* name;
        bool buy, unlock, upgrades;
        const char* amount;
        bool voucher_icon;
        const char* skill_frame;
    } cases[] = {
        {AvatarType::Human, "Joe", false, false, true, "", false, "skill_Whirlwind"},
        {AvatarType::Swat, "Swat", true, false, false, "120", true, "skill_Grenade"},
        {AvatarType::Mike, "Mike", true, false, false, "25000", false, "skill_BaseballRobot"},
        {AvatarType::Doctor, "Doctor", false, true, false, "60", false, "skill_Enchant"},
        {AvatarType::Cowboy, "Cowboy", false, true, false, "200", false, "skill_Scarecrow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel of the previous case is put away first, so that each avatar opens it anew.
        shop->HidePanels();
        Pick(c.type);
        AvatarData* r = Record(c.type);
        EXPECT_EQ(Text(panel->Name.Get()), c.name);
        EXPECT_EQ(panel->PrimaryWeapon->texture(), "weapon_" + r->primary_equipment);
        EXPECT_EQ(panel->SecondaryWeapon->texture(), c.skill_frame);
        EXPECT_EQ(panel->BuyAvatar->ActiveSelf(), c.buy);
        EXPECT_EQ(panel->UnlockAvatar->ActiveSelf(), c.unlock);
        // Both slots follow the same rule, so the loop goes over pointers to the two picture
        // handles. Disabled is the opposite of owned.
        for (const auto* picture : {&panel->PrimaryWeapon, &panel->SecondaryWeapon})
            EXPECT_EQ(Btn(*picture)->m_bDisable, !c.upgrades) << "the weapon and skill buttons follow ownership";
        // An avatar that is not owned has its upgrade buttons hidden. That differs from a property
        // at its top level, where the button stays visible but disabled.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(RowButton(i)->game_object->ActiveSelf(), c.upgrades) << "row " << i;
        if (c.buy) {
            EXPECT_EQ(ChildText(panel->BuyAvatar, "Amount"), c.amount);
            // Exactly one currency icon may show: Swat's 120 is in vouchers, Mike's 25000 in cash.
            EXPECT_EQ(panel->BuyAvatar->transform->Find("IconVoucher")->game_object->ActiveSelf(), c.voucher_icon);
            EXPECT_EQ(panel->BuyAvatar->transform->Find("IconCash")->game_object->ActiveSelf(), !c.voucher_icon);
        }
        if (c.unlock) {
            EXPECT_EQ(ChildText(panel->UnlockAvatar, "Amount"), c.amount);
            EXPECT_EQ(ChildText(panel->UnlockAvatar, "TipUnlock"),
                      "COMPLETE  DAY  " + std::to_string(r->config->unlockDay) + "  TO  UNLOCK");
        }
    }
    // The panel still shows the last case, Cowboy, so this pins the whole sentence literally,
    // whereas the loop builds its text from the table.
    EXPECT_EQ(ChildText(panel->UnlockAvatar, "TipUnlock"), "COMPLETE  DAY  999  TO  UNLOCK") << "two spaces around each word";
}

TEST_F(AvatarPanel, PropertyRowsShowLevelValueGainAndPrice) {
    Pick(AvatarType::Human);
    AvatarData* r = Record(AvatarType::Human);
    // Values are chosen to show the rounding: 1300 - 1234.4 is 65.6 and reads "+66", while 13.0 -
    // 12.34 is 0.66 and reads "+0.7". HP has no decimals and a thousands separator; the other two
    // have one decimal.
    r->hp_capacity = 1234.4f;
    r->hp_capacity_next = 1300;
    r->damage_val = 12.34f;
    r->damage_val_next = 13.0f;
    r->armor_val = 5;
    r->armor_val_next = 5.5f;
    // At the top level the gain must stay empty although the next value, 5.5, is still higher than
    // the current one.
    r->armor_level = r->config->max_level;
    // The record was changed behind the open panel, so it has to be told to read it again.
    panel->UpdateAvatarInfo();
    const struct {
        const char* name;
        const char* value;
        const char* gain;
        bool at_max;
        int price;
    } rows[] = {
        {"HP(LV 1)", "1,234", "+66", false, r->UpgradeHpPrice()},
        {"Damage(LV 1)", "12.3", "+0.7", false, r->UpgradeDamagePrice()},
        {"Armor(LV 10)", "5.0", "", true, 0},
    };
    // The row order HP, damage, armor is also the order of the index kept in upgradePropertyIdx.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(Row(i)->game_object->name, "Prop" + std::to_string(i + 1));
        EXPECT_EQ(Row(i)->NameText(), rows[i].name);
        EXPECT_EQ(Row(i)->ValueText(), rows[i].value);
        EXPECT_EQ(Row(i)->GainText(), rows[i].gain);
        EXPECT_TRUE(RowButton(i)->game_object->ActiveSelf());
        EXPECT_EQ(RowButton(i)->m_bDisable, rows[i].at_max);
        if (!rows[i].at_max) {
            EXPECT_GT(rows[i].price, 0);
            EXPECT_EQ(Caption(RowButton(i)), std::to_string(rows[i].price));
            // The pressed look must show the same price, or the number would change under the
            // finger.
            EXPECT_EQ(Text(RowButton(i)->m_PressLabelObj->GetComponent<ZUILabel>()), std::to_string(rows[i].price));
        }
    }
}

TEST_F(AvatarPanel, TheLevelBadgeShowsWorthTowardsTheNextLook) {
    Pick(AvatarType::Human);
    AvatarLevelTipController* tip = panel->avatar_level_tip.Get();
    ASSERT_NE(tip, nullptr);
    AvatarData* r = Record(AvatarType::Human);
    // The labels below are built on these two thresholds, so a changed table stops the test here
    // and not at a puzzling label.
    ASSERT_EQ(r->config->avatar_worth_1, 346);
    ASSERT_EQ(r->config->avatar_worth_2, 693);
    // Normal counts towards the first threshold and Strong towards the second. Super has no
    // further look, so it keeps the second threshold and the last icon, and its next price is 0.
    const struct {
        State state;
        int worth;
        const char* label;
        const char* icon;
        int next;
    } cases[] = {
        {State::Normal, 100, "100/346", "Human_02_icon", 346},
        {State::Strong, 400, "400/693", "Human_03_icon", 693},
        {State::Super, 800, "800/693", "Human_03_icon", 0},
    };
    ZUI* root = panel->game_object->GetComponentInParent<ZUI>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        r->avatar_state = c.state;
        r->avatar_worth = c.worth;
        // The badge is refreshed by hand, since the record is changed directly and no upgrade
        // runs.
        tip->ResetTip();
        EXPECT_TRUE(tip->tip_bk->game_object->ActiveSelf());
        EXPECT_EQ(Text(tip->tip_label.Get()), c.label);
        EXPECT_EQ(tip->tip_icon->texture(), c.icon);
        EXPECT_NE(root->GetTextureInfo(c.icon), nullptr) << "the shop has the badge icon";
        EXPECT_EQ(tip->NextLevelPrice(), c.next);
    }
    // Not owned: the badge goes and keeps what it showed.
    r->exist_state = Exist::Unlocked;
    // Only the background goes; the label still holds the text of the last case, 800/693.
    tip->ResetTip();
    EXPECT_FALSE(tip->tip_bk->game_object->ActiveSelf());
    EXPECT_EQ(Text(tip->tip_label.Get()), "800/693");
}

// Buying -----------------------------------------------------------------------------------------

TEST_F(AvatarPanel, BuyingAVoucherAvatarPaysAndMakesItThePlayers) {
    Record(AvatarType::Swat)->exist_state = Exist::Unlocked;
    SetMoney(0, 200, 0);
    Pick(AvatarType::Swat);
    // The press goes through the button's path in the scene and not straight to the handler, so
    // the link from button to handler is covered too. Swat's 120 out of 200 vouchers leaves 80.
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/AvatarPanel/BuyAvatar/Button"));
    AvatarData* r = Record(AvatarType::Swat);
    EXPECT_EQ(r->exist_state, Exist::Owned);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 80);
    EXPECT_EQ(data->cur_avatar, AvatarType::Swat) << "the bought avatar becomes the player's";
    EXPECT_EQ(Text(shop->MoneyController->VoucherLabel.Get()), "80");
    EXPECT_FALSE(panel->BuyAvatar->ActiveSelf());
    EXPECT_TRUE(RowButton(0)->game_object->ActiveSelf()) << "upgrades are offered now";
    EXPECT_EQ(CountEvents("Vouchers_Use_Buy_Avartar"), 1);
    EXPECT_GE(saves, 1);
    EXPECT_EQ(ImageBox(), nullptr) << "the charm hint is the Doctor's only";
}

TEST_F(AvatarPanel, SevenVouchersShortAtTwoACrystalCostFourAndTheBuyIsRetried) {
    // The rate is fixed here so that the division does not come out even: 120 - 113 leaves 7
    // missing, and 7 / 2 rounds up to 4 crystals.
    cfg->crystal_to_voucher = 2;
    Record(AvatarType::Swat)->exist_state = Exist::Unlocked;
    SetMoney(0, 113, 10);
    Pick(AvatarType::Swat);
    panel->OnBuyAvatarEvent(Click());
    CrystalMsgBoxController* box = panel->ExchangeDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->msg_content->Text(), "You need 7 more vouchers to complete the action.");
    EXPECT_EQ(box->Exchange.Crystal, 4);
    // The exchange credits the 7 that are missing, not the 8 that four crystals would be worth.
    EXPECT_EQ(box->Exchange.Voucher, 7);
    EXPECT_EQ(box->Exchange.Cash, 0);
    // False stands for vouchers, true for cash, as the cash exchange test shows.
    EXPECT_FALSE(box->Exchange.CashOrVoucher);
    EXPECT_EQ(box->transform->Parent(), panel->transform) << "over the panel";
    // The panel remembers which action to repeat once the exchange is done: kBuy for the purchase,
    // or the row index for an upgrade.
    EXPECT_EQ(panel->upgradePropertyIdx, UIShopAvatarPanelController::kBuy);
    // Reset so that the count below covers only what pressing OK sets off.
    saves = 0;
    box->OnOKButton(Click());
    EXPECT_EQ(data->total_crystal.GetIntVal(), 6);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 0) << "exactly 7 credited and 120 paid";
    EXPECT_EQ(Record(AvatarType::Swat)->exist_state, Exist::Owned);
    EXPECT_EQ(EventData("zCrystal_Vouchers"), (nlohmann::json{{"zCrystalNum", 4}, {"VouchersNum", 7}}));
    EXPECT_EQ(CountEvents("Vouchers_Use_Buy_Avartar"), 1);
    EXPECT_EQ(saves, 1) << "the retried purchase saves, the exchange does not";
    Tick();
    EXPECT_EQ(panel->ExchangeDialog(), nullptr);
}

TEST_F(AvatarPanel, ACashAvatarShortOfCashIsOfferedTheCashExchange) {
    // Here the division is even: 25000 - 24000 leaves 1000 missing, which at 200 a crystal is 5
    // crystals.
    cfg->crystal_to_cash = 200;
    Record(AvatarType::Mike)->exist_state = Exist::Unlocked;
    // The 5000 vouchers would show up in the balance if the panel took the wrong currency.
    SetMoney(24000, 5000, 20);
    Pick(AvatarType::Mike);
    panel->OnBuyAvatarEvent(Click());
    CrystalMsgBoxController* box = panel->ExchangeDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->msg_content->Text(), "You need 1000 more cash to complete the action.");
    EXPECT_EQ(box->Exchange.Crystal, 5);
    EXPECT_EQ(box->Exchange.Cash, 1000);
    EXPECT_EQ(box->Exchange.Voucher, 0);
    EXPECT_TRUE(box->Exchange.CashOrVoucher);
    box->OnOKButton(Click());
    EXPECT_EQ(data->total_crystal.GetIntVal(), 15);
    EXPECT_EQ(data->total_cash.GetIntVal(), 0) << "the exchange was crystal to cash, then the buy paid 25000";
    EXPECT_EQ(data->total_voucher.GetIntVal(), 5000) << "vouchers untouched";
    EXPECT_EQ(Record(AvatarType::Mike)->exist_state, Exist::Owned);
    EXPECT_EQ(CountEvents("zCrystal_Gold"), 1);
    EXPECT_EQ(CountEvents("zCrystal_Vouchers"), 0);
}

TEST_F(AvatarPanel, TheDoctorBoughtForCashShowsItsCharmHint) {
    // Unlocked by hand, the Doctor is sold for cash instead of crystals; his price of 8000 leaves
    // 1000 out of 9000.
    Record(AvatarType::Doctor)->exist_state = Exist::Unlocked;
    SetMoney(9000, 0, 0);
    Pick(AvatarType::Doctor);
    panel->OnBuyAvatarEvent(Click());
    EXPECT_EQ(Record(AvatarType::Doctor)->exist_state, Exist::Owned);
    EXPECT_EQ(data->total_cash.GetIntVal(), 1000);
    EXPECT_EQ(CountEvents("Vouchers_Use_Buy_Avartar"), 0) << "a cash avatar sends no event";
    ImageMsgBoxController* box = ImageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Image->texture(), "E_ZOMBIE_COMMIS");
    EXPECT_EQ(box->msg_content->Text(), "Now charm a zombie of this kind as your sidekick!");
    EXPECT_EQ(box->transform->Parent(), panel->transform);
    EXPECT_EQ(box->transform->LocalPosition(), (engine::Vector3{0, 0, -60}));
    EXPECT_NE(panel->game_object->GetComponentInParent<ZUI>()->GetTextureInfo("E_ZOMBIE_COMMIS"), nullptr);
    // The path runs through the avatar panel, so the click also depends on the dialog hanging
    // below that panel.
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/AvatarPanel/Message_Box_Image(Clone)/OkButton"));
    EXPECT_EQ(ImageBox(), nullptr) << "OK hides it";
}

TEST_F(AvatarPanel, TooFewCrystalsForTheExchangeOpenThePremiumPanel) {
    cfg->crystal_to_voucher = 2;
    Record(AvatarType::Swat)->exist_state = Exist::Unlocked;
    // Seven vouchers short at 2 a crystal needs 4 crystals, and only 3 are held.
    SetMoney(0, 113, 3);
    Pick(AvatarType::Swat);
    panel->OnBuyAvatarEvent(Click());
    ASSERT_NE(panel->ExchangeDialog(), nullptr);
    panel->ExchangeDialog()->OnOKButton(Click());
    EXPECT_EQ(shop->TopPanel(), Premium());
    // A refused exchange must take and credit nothing, not even the part the crystals would have
    // covered.
    EXPECT_EQ(data->total_crystal.GetIntVal(), 3);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 113);
    EXPECT_EQ(Record(AvatarType::Swat)->exist_state, Exist::Unlocked);
    EXPECT_EQ(panel->ExchangeDialog(), nullptr);
    // Cancel only closes.
    Premium()->Hide(true);
    // The balances are unchanged, so the same shortfall brings the exchange dialog up a second
    // time, now to be cancelled.
    panel->OnBuyAvatarEvent(Click());
    panel->ExchangeDialog()->OnCancelButton(Click());
    EXPECT_EQ(panel->ExchangeDialog(), nullptr);
    EXPECT_EQ(Record(AvatarType::Swat)->exist_state, Exist::Unlocked);
}

TEST_F(AvatarPanel, NothingOrLessMissingOpensNoExchange) {
    engine::LogCapture log;
    // A Locked avatar cannot be bought, whatever it costs and whatever is held: the shortfall is
    // below nothing.
    const struct {
        const char* what;
        AvatarType type;
        int cash, vouchers;
    } cases[] = {
        {"a locked cash avatar with cash enough", AvatarType::Doctor, 100000, 0},
        {"a locked voucher avatar with vouchers enough", AvatarType::Swat, 0, 500},
        {"a locked cash avatar with exactly its price", AvatarType::Mike, 25000, 0},
    };
    // Swat's shortfall is 120 - 500 = -380 and Mike's is 25000 - 25000 = 0. Offering an exchange
    // for either would ask for no crystals or a negative number of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases rest on the shipped state. An avatar that had become unlocked would simply be
        // bought.
        ASSERT_EQ(Record(c.type)->exist_state, Exist::Locked);
        SetMoney(c.cash, c.vouchers, 100);
        shop->HidePanels();
        Pick(c.type);
        // Emptied after the panel has opened, so that the warning found below comes from this
        // press.
        log.Clear();
        panel->OnBuyAvatarEvent(Click());
        EXPECT_EQ(Record(c.type)->exist_state, Exist::Locked);
        EXPECT_EQ(panel->ExchangeDialog(), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no exchange offered")) << "logged";
        EXPECT_EQ(data->total_crystal.GetIntVal(), 100);
        EXPECT_EQ(data->total_cash.GetIntVal(), c.cash);
    }
    // An upgrade at the top costs 0: refused, and no exchange either.
    Record(AvatarType::Human)->hp_level = Record(AvatarType::Human)->config->max_level;
    shop->HidePanels();
    Pick(AvatarType::Human);
    log.Clear();
    // The row is taken from the control in the event, so the click has to carry the button of row
    // 0, which is HP.
    panel->OnUpgradePropertyEvent(Click(RowButton(0)));
    EXPECT_EQ(panel->ExchangeDialog(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no exchange offered: the shortfall of vouchers is"));
}

// Crystal unlock ---------------------------------------------------------------------------------

TEST_F(AvatarPanel, ALockedAvatarIsUnlockedForCrystalsAfterAsking) {
    SetMoney(0, 0, 100);
    Pick(AvatarType::Doctor);
    // The button only asks; nothing is spent until OK is pressed in the question.
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/AvatarPanel/UnlockAvatar/Button"));
    GameMsgBoxController* box = GameMsgBoxController::Instance();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->msg_content->Text(), "Spend 60 zCrystals to own this avatar directly?");
    EXPECT_EQ(box->transform->Parent(), panel->transform);
    EXPECT_TRUE(box->cancel_button->game_object->ActiveSelf()) << "two buttons";
    box->OnOKButton(Click());
    // The crystals take the avatar from Locked straight to Owned, without passing through
    // Unlocked.
    EXPECT_EQ(Record(AvatarType::Doctor)->exist_state, Exist::Owned);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 40);
    EXPECT_EQ(data->cur_avatar, AvatarType::Doctor);
    EXPECT_EQ(CountEvents("zCrystal_Use_Buy_Avartar"), 1);
    EXPECT_FALSE(panel->UnlockAvatar->ActiveSelf());
    ASSERT_NE(ImageBox(), nullptr) << "the Doctor's charm hint";
    EXPECT_EQ(ImageBox()->Image->texture(), "E_ZOMBIE_COMMIS");
    Tick();
    EXPECT_EQ(GameMsgBoxController::Instance(), nullptr) << "the question is gone";
}

TEST_F(AvatarPanel, ACrystalPriceOfNothingOrTooFewCrystalsOpenThePremiumPanel) {
    // A price of 0 does not mean free: even with 500 crystals it leads to the premium panel. The
    // second case is a single crystal short, 59 against 60.
    for (const auto& [what, price, crystals] : {std::tuple{"price 0", 0, 500}, std::tuple{"short of crystals", 60, 59}}) {
        SCOPED_TRACE(what);
        ChangeRow(AvatarType::Doctor, [p = price](AvatarConfig& row) { row.crystal_unlock_price = GameDataInt(p); });
        SetMoney(0, 0, crystals);
        shop->HidePanels();
        Pick(AvatarType::Doctor);
        panel->OnUnlockAvatarEvent(Click());
        // The question comes up in both cases; price and balance decide only after OK.
        ASSERT_NE(GameMsgBoxController::Instance(), nullptr);
        GameMsgBoxController::Instance()->OnOKButton(Click());
        EXPECT_EQ(shop->TopPanel(), Premium());
        EXPECT_EQ(Record(AvatarType::Doctor)->exist_state, Exist::Locked);
        EXPECT_EQ(data->total_crystal.GetIntVal(), crystals);
        // Lets the closed question go before the next round asks for a new one.
        Tick();
    }
    // Cancel closes the question and changes nothing.
    ChangeRow(AvatarType::Doctor, [](AvatarConfig& row) { row.crystal_unlock_price = GameDataInt(60); });
    // With the price back at 60 and 500 crystals held the unlock would succeed, so only the cancel
    // can account for the Locked state below.
    SetMoney(0, 0, 500);
    shop->HidePanels();
    Pick(AvatarType::Doctor);
    panel->OnUnlockAvatarEvent(Click());
    GameMsgBoxController::Instance()->OnCancelButton(Click());
    Tick();
    EXPECT_EQ(GameMsgBoxController::Instance(), nullptr);
    EXPECT_EQ(Record(AvatarType::Doctor)->exist_state, Exist::Locked);
}

// Upgrades ---------------------------------------------------------------------------------------

TEST_F(AvatarPanel, AnUpgradeButtonRaisesItsOwnRowAndTheBadge) {
    SetMoney(0, 100000, 0);
    Pick(AvatarType::Human);
    AvatarData* r = Record(AvatarType::Human);
    const char* rows[] = {"Prop1", "Prop2", "Prop3"};
    // The worth grows by exactly the vouchers spent on upgrades, so the loop keeps its own running
    // total to compare with.
    int worth = r->avatar_worth;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i]);
        // The price is read before the press, because the press moves the record on to the next
        // level.
        const int price = i == 0 ? r->UpgradeHpPrice() : i == 1 ? r->UpgradeDamagePrice() : r->UpgradeArmorPrice();
        ASSERT_TRUE(frontend_test::ClickByName(*world, std::string("ZUI/ZUIControls/AvatarPanel/") + rows[i] + "/UpgradeButton"));
        EXPECT_EQ(panel->upgradePropertyIdx, i);
        // Listed in row order, so that index i picks the level belonging to the pressed row.
        const std::array<int, 3> levels{r->hp_level, r->damage_level, r->armor_level};
        EXPECT_EQ(levels[static_cast<size_t>(i)], 2);
        EXPECT_NE(Row(i)->NameText().find("(LV 2)"), std::string::npos) << Row(i)->NameText();
        worth += price;
        EXPECT_EQ(r->avatar_worth, worth);
        // The "/346" also requires that the three upgrades together stay below the first
        // threshold; past it the badge would count towards 693.
        EXPECT_EQ(Text(panel->avatar_level_tip->tip_label.Get()), std::to_string(worth) + "/346");
    }
    // Holds because the worth starts at 0 here, which makes it the sum of the three prices paid.
    EXPECT_EQ(data->total_voucher.GetIntVal(), 100000 - worth);
    EXPECT_EQ(Text(shop->MoneyController->VoucherLabel.Get()), std::to_string(100000 - worth)) << "the money display follows";
    EXPECT_EQ(CountEvents("Vouchers_Use_Upgrade_Avartar_Hp") + CountEvents("Vouchers_Use_Upgrade_Avartar_Damage") +
                  CountEvents("Vouchers_Use_Upgrade_Avartar_Armor"),
              3);
}

TEST_F(AvatarPanel, AnUpgradeThatReachesTheNextLookBringsItUpAndMovesTheBadgeOn) {
    SetMoney(0, 1000000, 0);
    Pick(AvatarType::Human);
    AvatarData* r = Record(AvatarType::Human);
    int presses = 0;
    // The limit of 30 ends the loop should the state never change; the assertion after it then
    // reports the worth that was reached.
    while (r->avatar_state == State::Normal && presses < 30) {
        // Rotating through the rows spreads the upgrades, so that no single property has to carry
        // the whole worth up to its top level.
        panel->OnUpgradePropertyEvent(Click(RowButton(presses % 3)));
        ++presses;
    }
    ASSERT_EQ(r->avatar_state, State::Strong) << "worth " << r->avatar_worth;
    EXPECT_GE(r->avatar_worth, 346);
    // Reaching the threshold changes two things: the shop shows another display object, while the
    // panel keeps the record it already had.
    EXPECT_EQ(shop->CurrentAvatar(), Display("Human_2")) << "the look the worth reached is the one shown";
    EXPECT_EQ(Text(panel->avatar_level_tip->tip_label.Get()), std::to_string(r->avatar_worth) + "/693");
    EXPECT_EQ(panel->avatar_level_tip->tip_icon->texture(), "Human_03_icon");
    EXPECT_EQ(panel->currentPlayer, r) << "the panel stays on the same record";
}

TEST_F(AvatarPanel, AnUpgradeShortOfVouchersIsRetriedAfterTheExchange) {
    // At 5 vouchers a crystal the 3 missing ones cost one whole crystal. Only 3 are credited, so
    // nothing is left after the upgrade is paid.
    cfg->crystal_to_voucher = 5;
    Pick(AvatarType::Human);
    AvatarData* r = Record(AvatarType::Human);
    const int price = r->UpgradeDamagePrice();
    // Keeps price - 3 above zero, so the test starts from a real balance that is just too small.
    ASSERT_GT(price, 3);
    SetMoney(0, price - 3, 50);
    panel->OnUpgradePropertyEvent(Click(RowButton(1)));
    CrystalMsgBoxController* box = panel->ExchangeDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->msg_content->Text(), "You need 3 more vouchers to complete the action.");
    EXPECT_EQ(box->Exchange.Crystal, 1);
    EXPECT_EQ(box->Exchange.Voucher, 3);
    EXPECT_EQ(panel->upgradePropertyIdx, 1);
    box->OnOKButton(Click());
    EXPECT_EQ(r->damage_level, 2);
    // The retry must go to the remembered row, damage, and not to the first one.
    EXPECT_EQ(r->hp_level, 1);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 0);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 49);
    EXPECT_EQ(Row(1)->NameText(), "Damage(LV 2)");
    // kBuy doubles as the resting value, so it also means that no row is waiting to be upgraded.
    EXPECT_EQ(panel->upgradePropertyIdx, UIShopAvatarPanelController::kBuy) << "nothing pending after the retry";
}

TEST_F(AvatarPanel, ABuyNeedingTheExchangeAfterAPlainUpgradeBuys) {
    cfg->crystal_to_voucher = 2;
    SetMoney(0, 10000, 10);
    Pick(AvatarType::Human);
    AvatarData* human = Record(AvatarType::Human);
    panel->OnUpgradePropertyEvent(Click(RowButton(1)));
    ASSERT_EQ(human->damage_level, 2);
    // An upgrade that goes through without an exchange leaves its row index behind. This is the
    // setup the test needs: unless the buy replaces it with kBuy, the exchange would end in a
    // damage upgrade instead of a purchase.
    ASSERT_EQ(panel->upgradePropertyIdx, 1);

    Record(AvatarType::Swat)->exist_state = Exist::Unlocked;
    // Back to seven vouchers short, since the purchase has to pass through the exchange for the
    // remembered action to matter.
    SetMoney(0, 113, 10);
    shop->HidePanels();
    Pick(AvatarType::Swat);
    panel->OnBuyAvatarEvent(Click());
    EXPECT_EQ(panel->upgradePropertyIdx, UIShopAvatarPanelController::kBuy);
    ASSERT_NE(panel->ExchangeDialog(), nullptr);
    panel->ExchangeDialog()->OnOKButton(Click());
    EXPECT_EQ(Record(AvatarType::Swat)->exist_state, Exist::Owned) << "the pending action was the buy";
    // Still 1, so the retry did not upgrade the new avatar in place of buying it.
    EXPECT_EQ(Record(AvatarType::Swat)->damage_level, 1);
    EXPECT_EQ(human->damage_level, 2);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 0);
}

TEST_F(AvatarPanel, AButtonOutsideAPropertyRowUpgradesNothing) {
    SetMoney(0, 100000, 0);
    Pick(AvatarType::Human);
    // Declared ahead of the press so that the error is logged while this expectation is alive.
    testing_support::ExpectLogError logged("an upgrade button outside a \"Prop\" row");
    // The parent of this button is the buy group, whose name does not begin with "Prop", so no row
    // index can be had from it.
    ZUIButtonClick* buy = panel->BuyAvatar->transform->Find("Button")->game_object->GetComponent<ZUIButtonClick>();
    panel->OnUpgradePropertyEvent(Click(buy));
    const AvatarData* r = Record(AvatarType::Human);
    // Three levels of 1 each: none of the properties moved.
    EXPECT_EQ(r->hp_level + r->damage_level + r->armor_level, 3);
    EXPECT_EQ(panel->upgradePropertyIdx, UIShopAvatarPanelController::kBuy);
}

// The way in and back ----------------------------------------------------------------------------

TEST_F(AvatarPanel, BackFromAWeaponPanelTheClipIsNotReplayedAndTheBadgeIsMadeAgain) {
    // Stand-ins for the weapon panels, which this shop's tests do not build.
    auto make_panel = [&](const char* name) {
        // A bare panel will do, as the test only needs something that can be shown on top of the
        // avatar panel and hidden again.
        engine::GameObject* g = engine::GameObject::Create(name);
        g->SetActive(false);
        g->transform->SetParent(shop->ZUIControls->transform, false);
        g->transform->SetLocalPosition({0, 0, -8});
        g->SetLayer(8);
        g->AddComponent<ZUIControl>();
        return g->AddComponent<UIShopPanelController>();
    };
    shop->PrimaryWeaponPanel = make_panel("Primary");
    shop->SecondaryWeaponPanel = make_panel("Secondary");
    // The avatar entry must not count towards the weapon badge, and the two weapons must share a
    // single one. It has to come first, because the end of the test keeps only the first entry.
    data->UnlockList.push_back({UnlockInGame::UnlockType::Avatar, "Doctor"});
    data->UnlockList.push_back({UnlockInGame::UnlockType::Weapon, "AK47"});
    data->UnlockList.push_back({UnlockInGame::UnlockType::Weapon, "M16"});

    engine::Animation* anim = panel->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    shop->ShowAvatarPanel(Display("Human_1"));
    ASSERT_NE(anim->GetState(UIShopAvatarPanelController::InClip), nullptr);
    EXPECT_TRUE(anim->IsPlaying(UIShopAvatarPanelController::InClip)) << "opened from the room, it slides in";
    Tick();
    // One tick in, the clip still has the panel below full size; the ticks that follow let it
    // finish.
    EXPECT_LT(panel->transform->LocalScale().x, 1.0f);
    Tick(40);
    EXPECT_NEAR(panel->transform->LocalScale().x, 1.0f, 1e-4f) << "and rests at its size";
    engine::GameObject* badge = panel->newLabel.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->transform->Parent(), panel->PrimaryWeapon->transform->Parent());
    EXPECT_EQ(badge->transform->LocalPosition(), (engine::Vector3{-78, 35, -1}));
    // The count includes the badge. It is checked again after each return, where a leftover badge
    // would make it 6.
    EXPECT_EQ(panel->PrimaryWeapon->transform->Parent()->ChildCount(), 5u) << "one badge for two weapons";

    // Kept to compare exactly later: opening a weapon panel must not start another camera move.
    const engine::Vector3 at_avatar = shop->MainCamera->transform->Position();
    for (const char* button : {"WeaponSlot/Btn", "SecondaryButton"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(frontend_test::ClickByName(*world, std::string("ZUI/ZUIControls/AvatarPanel/") + button));
        // The avatar panel stays on the stack below the weapon panel, which is what lets the way
        // back find it.
        ASSERT_EQ(shop->PanelStack.size(), 2u);
        EXPECT_FALSE(panel->game_object->ActiveSelf()) << "hidden below, not popped";
        Tick(2);
        EXPECT_EQ(panel->newLabel.Get(), nullptr);
        EXPECT_EQ(shop->MainCamera->transform->Position(), at_avatar) << "the camera stays at the avatar";
        shop->TopPanel()->Hide(true); // the back button
        EXPECT_EQ(shop->TopPanel(), panel);
        EXPECT_FALSE(anim->IsPlaying(UIShopAvatarPanelController::InClip)) << "no slide-in on the way back";
        ASSERT_NE(panel->newLabel.Get(), nullptr) << "the badge is made again";
        EXPECT_NE(panel->newLabel.Get(), badge);
        // Replaced each round, so that the second return is compared with the badge made by the
        // first.
        badge = panel->newLabel.Get();
        Tick(2);
        EXPECT_EQ(panel->PrimaryWeapon->transform->Parent()->ChildCount(), 5u);
    }
    // Closed with a pop: the camera glides home and the avatar idles again.
    panel->Hide(true);
    EXPECT_TRUE(shop->PanelStack.empty());
    // Time for the camera to glide back; the origin is checked only after that.
    Tick(40);
    EXPECT_TRUE(shop->CheckShopCameraAtOrigin());
    EXPECT_EQ(Display("Human_1")->PlayerState()->GetStateType(), UIShopPlayerStateType::Idle);
    EXPECT_EQ(panel->newLabel.Get(), nullptr);
    // Without a weapon unlocked there is no badge.
    data->UnlockList.erase(data->UnlockList.begin() + 1, data->UnlockList.end());
    // Only the avatar entry is left in the list now, and that alone must not bring up the badge.
    shop->ShowAvatarPanel(Display("Human_1"));
    EXPECT_EQ(panel->newLabel.Get(), nullptr);
}

TEST_F(AvatarPanel, TheSkillButtonOpensTheSkillPanelOnTheFirstSkill) {
    Pick(AvatarType::Doctor);
    Record(AvatarType::Doctor)->exist_state = Exist::Owned;
    // The buttons follow ownership only when the panel reads the record again, so a changed state
    // needs this call before the click.
    panel->UpdateAvatarInfo();
    engine::LogCapture log;
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/AvatarPanel/SkillSlot/Btn"));
    auto* skills = dynamic_cast<UIShopSkillDetailPanelController*>(shop->SkillDetalPanel.Get());
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(shop->TopPanel(), skills);
    // "Enchant" is the key the record's skill list uses; "Charm" is the name shown to the player.
    EXPECT_EQ(skills->cur_skill, data->GetSkillData("Enchant"));
    EXPECT_EQ(Text(skills->skill_name.Get()), "Charm");
    EXPECT_TRUE(log.Contains("OnShowSkillPanelEvent...:Enchant"));
    // A locked avatar's buttons take no press: it passes on to the back button behind them.
    skills->Hide(true);
    Record(AvatarType::Doctor)->exist_state = Exist::Locked;
    panel->UpdateAvatarInfo();
    // The same click as before. It still reports success because something takes it, only no
    // longer the skill button.
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/AvatarPanel/SkillSlot/Btn"));
    EXPECT_FALSE(skills->game_object->ActiveSelf());
    EXPECT_TRUE(shop->PanelStack.empty()) << "the back button closed the panel";
}

// Image dialog -----------------------------------------------------------------------------------

TEST_F(AvatarPanel, TheImageDialogIsOneAtATimeWithItsOneButton) {
    engine::GameObject* root = shop->ZUIControls.Get();
    int oks = 0;
    // Two buttons are asked for, yet the dialog has just one and centres it. Auto-hide is off, so
    // OK runs the callback and leaves the box open.
    ImageMsgBoxController* box = ImageMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::DoubleButton,
                                                                   "E_BOOMER_TIMER", root, "first", [&] { ++oks; },
                                                                   nullptr, false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform->Parent(), root->transform);
    EXPECT_EQ(box->transform->LocalPosition(), (engine::Vector3{0, 0, -60}));
    EXPECT_EQ(box->ok_button->transform->LocalPosition().x, 0) << "the one button, centred";
    EXPECT_EQ(box->Image->texture(), "E_BOOMER_TIMER");
    box->OnOKButton(Click());
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(box->game_object->ActiveSelf()) << "no auto-hide: it stays";
    // The next one reuses it under its new root, auto-hiding.
    ImageMsgBoxController* again = ImageMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton,
                                                                     "E_NURSE", panel->game_object, "second", nullptr,
                                                                     nullptr, true);
    // There is one dialog, moved and refilled for each message. The callback goes with the old
    // message, which is why the counter still reads 1 after the second OK.
    EXPECT_EQ(again, box);
    EXPECT_EQ(box->transform->Parent(), panel->transform);
    EXPECT_EQ(box->msg_content->Text(), "second");
    box->OnOKButton(ZUIEvent{nullptr, 1, 0, 0, {}});
    EXPECT_TRUE(box->game_object->ActiveSelf()) << "only a click counts";
    box->OnOKButton(Click());
    EXPECT_FALSE(box->game_object->ActiveSelf());
    EXPECT_EQ(oks, 1);
    ImageMsgBoxController::DestroyMsgBox();
    // The instance is given up at once, without waiting for a tick.
    EXPECT_EQ(ImageMsgBoxController::Instance(), nullptr);
    Tick();
    ImageMsgBoxController::DestroyMsgBox(); // nothing left: nothing happens
}

// Content ----------------------------------------------------------------------------------------

// Shown for every avatar and skill, every picture of the two panels resolves in the shop's atlases
// and every control names a handler its object has.
TEST_F(AvatarPanel, ForEveryAvatarAndSkillThePanelsPicturesAndHandlersExist) {
    ZUI* root = panel->game_object->GetComponentInParent<ZUI>();
    auto* skills = dynamic_cast<UIShopSkillDetailPanelController*>(shop->SkillDetalPanel.Get());
    ASSERT_NE(skills, nullptr);
    // Checks everything below one object as it stands at that moment, so it has to be called again
    // after each change of state. An assertion failing inside leaves only this lambda, and the
    // loops go on.
    auto check = [&](engine::GameObject* top) {
        for (ZUIMeshSprite* sprite : top->GetComponentsInChildren<ZUIMeshSprite>(false)) {
            // rfind from position 0 is a test for the prefix. Weapon pictures and empty sprites
            // are left out of the atlas check.
            if (sprite->texture().empty() || sprite->texture().rfind("weapon_", 0) == 0) continue;
            EXPECT_NE(root->GetTextureInfo(sprite->texture()), nullptr)
                << sprite->game_object->name << " shows \"" << sprite->texture() << "\"";
        }
        for (ZUIControl* control : top->GetComponentsInChildren<ZUIControl>(true)) {
            if (!control->invokeOnEvent) continue;
            // Handlers are stored as names and looked up at run time, so a misspelt one would show
            // only when its control is used. Component type, method and target object are
            // therefore checked one by one.
            const engine::TypeInfo* type = engine::TypeRegistry::Find(control->componentName);
            ASSERT_NE(type, nullptr) << control->game_object->name;
            EXPECT_NE(type->FindMethod(control->invokeFunctionName), nullptr) << control->invokeFunctionName;
            ASSERT_TRUE(control->invokeObject) << control->game_object->name;
            bool found = false;
            // A component derived from the named type counts as well.
            for (const auto& c : control->invokeObject->Components()) found = found || c->GetType().IsA(*type);
            EXPECT_TRUE(found) << control->game_object->name;
        }
    };
    // Each state shows other parts of the panel, so all three are forced on every record whatever
    // its data says.
    for (const auto& [type, record] : data->AvatarData_Set) {
        for (Exist state : {Exist::Locked, Exist::Unlocked, Exist::Owned}) {
            SCOPED_TRACE(record->avatar_name + " in state " + std::to_string(static_cast<int>(state)));
            record->exist_state = state;
            shop->HidePanels();
            Pick(type);
            check(panel->game_object);
            if (ImageMsgBoxController* box = ImageMsgBoxController::Instance()) check(box->game_object);
        }
        // Each avatar contributes the first skill of its list, the one its skill button opens.
        SkillData* skill = data->GetSkillData(record->skill_list.front());
        ASSERT_NE(skill, nullptr) << record->skill_list.front();
        skills->ResetSkill(skill);
        skills->Show();
        check(skills->game_object);
    }
    // The charm hint's dialog, for every kind the charm can win over.
    shop->HidePanels();
    Pick(AvatarType::Doctor);
    // The name of the enemy kind is also the name of its picture, so a kind added to this list
    // needs a picture of that name in the shop's atlases.
    for (EnemyType kind : cfg->Skill_Enchant_Monster_List) {
        ImageMsgBoxController* box = ImageMsgBoxController::ShowMsgBox(
            GameMsgBoxController::MsgBoxType::SingleButton, EnemyTypeName(kind), panel->game_object,
            UIShopAvatarPanelController::CharmHintText, nullptr, nullptr, true);
        ASSERT_NE(box, nullptr);
        check(box->game_object);
    }
}

} // namespace
