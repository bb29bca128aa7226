// The premium-currency panel on the shipped shop: its two rows of tiles and where they lie, the
// fixed exchange offers and their questions, a pack request's busy block, and the exchange
// dialog of the shortfall path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "frontend/UIShopIapPanelController.h"
#include "frontend/UIShopSceneController.h"
#include "scene/hud/GameMsgBoxController.h"
#include "services/CorvaneGlobalUI.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "ui/IndicatorBlockController.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUITextureManager.h"

using Iap = IapCenter::IapIdName;

namespace {

// Loads the shop afresh for each test and keeps raw pointers to its controller, its premium panel
// and the game data, all of which are of use only while `world` is open. Tests open the panel by a
// screen click or by Show, then mostly call tile and dialog handlers directly and read the results
// back from the tiles, the shared message box, the busy block, the balances and the count of
// saves.
class PremiumPanel : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("premium_panel");
        data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(world->LoadScene("UIShop"));
        Tick(30); // past the fade-in
        shop = UIShopSceneController::Instance();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(shop->MoneyController.Get(), nullptr);
        // The cast gives null when the handle is empty or holds another kind of panel, and the
        // assertion below then ends the set-up before a test can use it.
        panel = dynamic_cast<UIShopIapPanelController*>(shop->MoneyController->IapPanel.Get());
        ASSERT_NE(panel, nullptr);
        // Installed last, so saves made while the shop loads are not counted. The lambda captures
        // the fixture, so it must be removed before the fixture goes.
        GameData::SetSaveObserver([this] { ++saves; });
    }
    void TearDown() override {
        // Removed before the world closes, so nothing saved on the way out calls back into the
        // fixture.
        GameData::SetSaveObserver(nullptr);
        frontend_test::CloseFrontendWorld(world);
    }
    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }

    // Collects the tiles in child order and skips children without the component. The tests rely
    // on that order: index 0 is the first pack and index 6 the first exchange offer.
    std::vector<IapDataObj*> Tiles() const {
        std::vector<IapDataObj*> tiles;
        for (engine::Transform* t : panel->ScrollerObjList->transform->Children())
            if (IapDataObj* tile = t->game_object->GetComponent<IapDataObj>()) tiles.push_back(tile);
        return tiles;
    }
    // Finds an offer by its price and kind: Exchange(500, false) is the tile selling 640 vouchers.
    // Packs hold no ExchangeId and are passed over. Null means no such offer, so a caller that
    // dereferences at once relies on the fixed price list.
    IapDataObj* Exchange(int crystal, bool cash) const {
        for (IapDataObj* t : Tiles())
            if (t->ExchangeId && t->ExchangeId->Crystal == crystal && t->ExchangeId->CashOrVoucher == cash) return t;
        return nullptr;
    }
    static ZUIEvent Click() { return ZUIEvent{nullptr, 3, 0, 0, {}}; }
    static std::string Text(const engine::Handle<ZUILabel>& l) { return l ? l->Text() : "<none>"; }
    // A missing box, a hidden one and one without a label all read as the empty string, so
    // comparing with "" checks that no message is showing.
    static std::string BoxText() {
        GameMsgBoxController* box = GameMsgBoxController::Instance();
        return box && box->game_object->ActiveSelf() && box->msg_content ? box->msg_content->Text() : "";
    }
    // Asks for the whole hierarchy, so a block that is active itself but sits under a hidden
    // parent counts as not shown.
    static bool BlockShown() {
        IndicatorBlockController* b = IndicatorBlockController::Instance();
        return b && b->game_object->ActiveInHierarchy();
    }
    void SetCrystals(int n) { data->total_crystal = GameDataInt(n); }

    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
    UIShopSceneController* shop = nullptr;
    UIShopIapPanelController* panel = nullptr;
    int saves = 0;
};

// Opens the panel through the real button, then holds each tile against a table whose row number
// is the tile's index.
TEST_F(PremiumPanel, TheMoneyDisplayOpensThePanelWithTwoRowsOfTilesBuiltOnce) {
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/Money/IapButton"));
    EXPECT_TRUE(panel->game_object->ActiveSelf());
    EXPECT_EQ(shop->TopPanel(), panel);
    std::vector<IapDataObj*> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 12u);
    // Packs in id order along the top row, then the offers along the bottom one.
    const struct {
        // The frame name is checked twice below, as the sprite's texture and as an entry known to
        // the UI root, so a name with no picture behind it fails.
        const char* name;
        const char* frame;
        const char* price;
        bool crystal_icon;
    } expected[] = {
        {"25", "zCrystal_Cent99", "$0", false},           {"150", "zCrystal_Cent499", "$0", false},
        {"350", "zCrystal_Cent999", "$0", false},         {"800", "zCrystal_Cent1999", "$0", false},
        {"2,500", "zCrystal_Cent4999", "$0", false},      {"6,200", "zCrystal_Cent9999", "$0", false},
        {"100,000", "exchange_50Gold", "50", true},       {"40", "exchange_50Voucher", "50", true},
        {"1,600,000", "exchange_500Gold", "500", true},   {"640", "exchange_500Voucher", "500", true},
        {"12,500,000", "exchange_2500Gold", "2,500", true}, {"5,000", "exchange_2500Voucher", "2,500", true},
    };
    ZUI* root = panel->game_object->GetComponentInParent<ZUI>();
    ASSERT_NE(root, nullptr);
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        IapDataObj* t = tiles[i];
        // Six tiles to a row, 100 apart: index 7 is column 1 of the bottom row, at x = 1 * 100 -
        // 174 = -74 and y = -70.
        const int column = static_cast<int>(i % 6);
        const float y = i < 6 ? 70.0f : -70.0f;
        EXPECT_EQ(t->transform->LocalPosition(), (engine::Vector3{column * 100.0f - 174.0f, y, 0}));
        EXPECT_EQ(Text(t->Name), expected[i].name);
        EXPECT_EQ(t->Image->texture(), expected[i].frame);
        EXPECT_NE(root->GetTextureInfo(expected[i].frame), nullptr) << "no frame " << expected[i].frame;
        EXPECT_EQ(Text(t->Price), expected[i].price);
        EXPECT_EQ(t->PriceCrystal->ActiveSelf(), expected[i].crystal_icon);
        // Pack ids are expected to equal the tile index, so the enum's order and the row's order
        // have to change together. Offers carry None and an ExchangeId instead.
        EXPECT_EQ(t->IapId, i < 6 ? static_cast<Iap>(i) : Iap::None);
        EXPECT_EQ(t->ExchangeId.has_value(), i >= 6);
    }
    EXPECT_FLOAT_EQ(panel->Scroller->borderXMin, -326);
    EXPECT_FLOAT_EQ(panel->Scroller->rangeXMin, -326);
    // Hidden and shown again: the same tiles.
    panel->Hide(true);
    panel->Show();
    // The vectors hold pointers, so equality means the very same objects: a rebuilt row would
    // differ in its addresses and an appended one in its length.
    EXPECT_EQ(Tiles(), tiles);
}

// Taps offers one crystal short of the price and exactly at it, 49 and 50 against 50, so a balance
// equal to the price must be enough. Then one question is confirmed and another cancelled.
TEST_F(PremiumPanel, ExchangeTilesAskFirstAndExchangeTheFixedAmounts) {
    panel->Show();
    struct Case {
        int crystals;
        int price;
        bool cash;
        const char* question;
    } cases[] = {
        {49, 50, true, "Not enough zCrystals!"},
        {49, 50, false, "Not enough zCrystals!"},
        {50, 50, true, "Do you want to buy 100000 gold for 50 zCrystals?"},
        {50, 50, false, "Do you want to buy 40 vouchers for 50 zCrystals?"},
        {2499, 2500, true, "Not enough zCrystals!"},
        {2500, 2500, false, "Do you want to buy 5000 vouchers for 2500 zCrystals?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        SetCrystals(c.crystals);
        IapDataObj* tile = Exchange(c.price, c.cash);
        ASSERT_NE(tile, nullptr);
        tile->OnBuyIapEvent(Click());
        EXPECT_EQ(BoxText(), c.question);
        // The box is shared, so it is removed after each case; otherwise the next case could read
        // this one's text.
        GameMsgBoxController::DestroyMsgBox();
    }
    // Confirmed: 700 crystals pay 500 for 640 vouchers, saved once.
    SetCrystals(700);
    const int vouchers = data->total_voucher.GetIntVal();
    const int cash = data->total_cash.GetIntVal();
    // Zeroed here so that the count covers the confirmed exchange alone.
    saves = 0;
    Exchange(500, false)->OnBuyIapEvent(Click());
    ASSERT_NE(GameMsgBoxController::Instance(), nullptr);
    // OK carries out the exchange within the call: balances, save and label are all checked with
    // no frame in between.
    GameMsgBoxController::Instance()->OnOKButton(Click());
    EXPECT_EQ(data->total_crystal.GetIntVal(), 200);
    EXPECT_EQ(data->total_voucher.GetIntVal(), vouchers + 640);
    EXPECT_EQ(data->total_cash.GetIntVal(), cash);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Text(shop->MoneyController->CrystalLabel), "200");
    // Cancelled: nothing changes.
    Exchange(50, true)->OnBuyIapEvent(Click());
    // The remaining 200 crystals cover the price of 50, so the box being cancelled is the question
    // and not the shortage message.
    GameMsgBoxController::Instance()->OnCancelButton(Click());
    EXPECT_EQ(data->total_crystal.GetIntVal(), 200);
    EXPECT_EQ(saves, 1);
}

// Runs a pack through its outcomes: a request that cannot start, success with a cancel after it,
// an error, and no network. The last two show a message; the others have to stay silent.
TEST_F(PremiumPanel, APackRequestHoldsTheBlockUntilItsOutcome) {
    panel->Show();
    IapDataObj* pack = Tiles().front();
    // The block and its mask hang on the scroller list's parent, so the lookups by name below
    // start there.
    engine::GameObject* root = panel->ScrollerObjList->transform->Parent()->game_object;
    // No advert facade in the shop: the request is cancelled, the block comes down, no message.
    {
        // The expected error has a scope of its own and so covers the tap alone.
        testing_support::ExpectLogError logged("NowPurchaseProduct: no advert facade");
        pack->OnBuyIapEvent(Click());
    }
    // The block has to be gone within two frames, not inside the call itself.
    Tick(2);
    EXPECT_FALSE(BlockShown());
    EXPECT_EQ(root->transform->Find(IapDataObj::BlockMaskName), nullptr);
    EXPECT_EQ(BoxText(), "");
    // A block held by hand: success, then the cancel that follows it, remove it once.
    IndicatorBlockController::ShowIndicator(root, "");
    engine::GameObject* mask = world->Instantiate(IapDataObj::BlockMaskTemplate, root->transform);
    ASSERT_NE(mask, nullptr);
    // The check after the outcomes looks the mask up by this name. Without it the lookup would
    // find nothing even if the mask had been left behind.
    mask->name = IapDataObj::BlockMaskName;
    pack->OnIapBuySuccess(Iap::Cent99);
    // Sent in the same frame as the success, so this second outcome arrives before any frame could
    // tidy up after the first.
    pack->OnIapBuyCancel(Iap::Cent99);
    Tick(2);
    EXPECT_FALSE(BlockShown());
    EXPECT_EQ(root->transform->Find(IapDataObj::BlockMaskName), nullptr);
    EXPECT_EQ(BoxText(), "");
    pack->OnIapBuyError(Iap::Cent99);
    EXPECT_EQ(BoxText(), "Purchase failed!");
    GameMsgBoxController::DestroyMsgBox();
    // Without network: the message, and no request at all.
    engine::Reachability::SetNetwork(false);
    pack->OnBuyIapEvent(Click());
    EXPECT_EQ(BoxText(), "Unable to connect to the server! Please try again later.");
    EXPECT_FALSE(BlockShown());
}

TEST_F(PremiumPanel, ATileTappedWhileTheMakersDialogHoldsInputDoesNothing) {
    panel->Show();
    std::vector<std::string> sounds;
    shop->SceneAudio->SetAudioEventPlayDelegate([&sounds](std::string& name) { sounds.push_back(name); });
    // Enough for the offer, so the tap after the release gets its question rather than the
    // shortage message.
    SetCrystals(5000);
    CorvaneGlobalUI::Instance()->SetLimit(true);
    // One pack and one offer, as the hold has to stop both kinds of tile before the sound, the
    // question and the request.
    for (IapDataObj* t : {Tiles().front(), Exchange(50, true)}) t->OnBuyIapEvent(Click());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(BoxText(), "");
    EXPECT_FALSE(BlockShown());
    // Released: the same tap clicks and asks.
    CorvaneGlobalUI::Instance()->SetLimit(false);
    Exchange(50, true)->OnBuyIapEvent(Click());
    // Exactly one click: the two taps made during the hold were dropped, not kept for later.
    EXPECT_EQ(sounds, std::vector<std::string>{"UI_click"});
    EXPECT_EQ(BoxText(), "Do you want to buy 100000 gold for 50 zCrystals?");
}

// Follows a shortfall from the price in crystals through the dialog to the retry, first with
// enough crystals, then without, then cancelled.
TEST_F(PremiumPanel, TheShortfallDialogOffersExactlyTheMissingAmount) {
    GameConfig* cfg = GameConfig::Instance();
    cfg->crystal_to_cash = 200;
    cfg->crystal_to_voucher = 0.5f;
    // Crystals are rounded up: 1500 / 200 = 7.5 gives 8, 1600 gives exactly 8, and 1601 already
    // needs 9. For vouchers 3 / 0.5 = 6.
    EXPECT_EQ(CrystalShortfall::CrystalsFor(1500, true), 8);
    EXPECT_EQ(CrystalShortfall::CrystalsFor(1600, true), 8);
    EXPECT_EQ(CrystalShortfall::CrystalsFor(1601, true), 9);
    EXPECT_EQ(CrystalShortfall::CrystalsFor(3, false), 6);

    CrystalShortfall shortfall;
    int retried = 0;
    engine::GameObject* over = shop->ZUIControls.Get();
    // With nothing missing there is no offer and the callback is not run.
    EXPECT_FALSE(shortfall.Offer(over, 0, true, [&] { ++retried; }));
    ASSERT_TRUE(shortfall.Offer(over, 1500, true, [&] { ++retried; }));
    CrystalMsgBoxController* box = shortfall.Dialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->msg_content->Text(), "You need 1500 more cash to complete the action.");
    EXPECT_EQ(box->ok_button->m_NormalLabelObj->GetComponent<ZUILabel>()->Text(), "8");
    EXPECT_EQ(box->ok_button->m_PressLabelObj->GetComponent<ZUILabel>()->Text(), "8");
    EXPECT_EQ(box->transform->LocalPosition(), (engine::Vector3{0, 0, -20}));
    EXPECT_EQ(box->Exchange.Crystal, 8);
    // The dialog grants the missing 1500 and not the 1600 that 8 crystals would fetch at this
    // rate; the rounding is not paid out.
    EXPECT_EQ(box->Exchange.Cash, 1500);
    EXPECT_EQ(box->Exchange.Voucher, 0);
    // Each shortfall gets a dialog of its own, apart from the shared one.
    EXPECT_NE(static_cast<GameMsgBoxController*>(box), GameMsgBoxController::Instance());

    SetCrystals(10);
    const int cash = data->total_cash.GetIntVal();
    box->OnOKButton(Click());
    // 10 crystals less the price of 8.
    EXPECT_EQ(data->total_crystal.GetIntVal(), 2);
    EXPECT_EQ(data->total_cash.GetIntVal(), cash + 1500);
    // The retry has already run when the handler returns, after the balances were changed, while
    // the dialog is given one more frame to go.
    EXPECT_EQ(retried, 1);
    Tick();
    EXPECT_EQ(shortfall.Dialog(), nullptr);

    // Crystals short as well: the premium-currency panel instead, nothing exchanged or retried.
    ASSERT_TRUE(shortfall.Offer(over, 30, false, [&] { ++retried; }));
    EXPECT_EQ(shortfall.Dialog()->msg_content->Text(), "You need 30 more vouchers to complete the action.");
    // 30 vouchers at 0.5 a crystal cost 60 crystals and 2 are left, so OK cannot pay.
    shortfall.Dialog()->OnOKButton(Click());
    EXPECT_EQ(retried, 1);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 2);
    EXPECT_EQ(shop->TopPanel(), panel);
    // Cancel only closes.
    ASSERT_TRUE(shortfall.Offer(over, 30, false, [&] { ++retried; }));
    shortfall.Dialog()->OnCancelButton(Click());
    Tick();
    EXPECT_EQ(shortfall.Dialog(), nullptr);
    EXPECT_EQ(retried, 1);
}

// Needs no world. The table takes both sides of the first comma, 999 and 1,000, and a negative
// number, whose sign must not count as a digit of its group.
TEST(GroupedNumbers, ThousandsAreGroupedByCommas) {
    const std::pair<long long, const char*> table[] = {
        {0, "0"}, {25, "25"}, {999, "999"}, {1000, "1,000"}, {12500000, "12,500,000"}, {-4200, "-4,200"}};
    for (auto [n, text] : table) EXPECT_EQ(GroupedNumber(n), text) << n;
}

} // namespace
