// The lottery on the player's way, headless: launch, the cover, a gift code redeemed against the
// test service for crystals, the shop, the lottery from the shop's room, the day's free spin and
// a paid one with their prizes' OK pressed by a finger, and back to the shop; then the profile
// read back from the disk agrees with the one in memory. The gift step sends the game's own
// gift-code requests (the request, then the accept) through the game's web client.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/GameCoverUIController.h"
#include "frontend/LoadingUIController.h"
#include "frontend/UIShopSceneController.h"
#include "services/wwwClient.h"
#include "tests/data/StatisticsRecorder.h"
#include "tests/frontend/LotteryTestWorld.h"

namespace {

// SetUp gives this string both to the service's options and to the client's service_key setting,
// so the two ends of a request work with the same key.
const std::string kKey = "LotteryKey-01234";
const std::string kCode = "LUCKY25";

// The base class brings up the world, the profile and a plain service. This class swaps that
// service for one that holds a key and a gift code, so the gift step, the server date and the
// spins run against a single service from launch to the end.
class LotteryRoad : public lottery_test::LotteryWorld {
protected:
    void SetUp() override {
        LotteryWorld::SetUp();
        // The base SetUp has already started a service without the key. It is stopped before its
        // pointer is replaced, and the new one has a base address of its own, so the URLs below
        // are set after Start.
        service->Stop();
        game_service::Options options;
        options.service_key = kKey;
        options.server_date = lottery_test::kServerDate;
        service = std::make_unique<game_service::GameService>(options);
        std::string error;
        ASSERT_TRUE(service->Start(&error)) << error;
        service->AddGiftCode(kCode, 25);
        engine::BuildSettings::Override("service_key", kKey);
        engine::BuildSettings::Override("account_url", service->BaseUrl() + "/game/morbrik/new_version/");
        engine::BuildSettings::Override("ads_config_url", service->BaseUrl() + "/static/corvane/CorvaneAds.txt");
        // The base pointed this at the service that has just been stopped. Left as it was, the
        // date would never arrive and the lottery would show no spin button.
        data->timeserver_url = service->BaseUrl() + std::string(GameServiceRequests::kTimeserverPath);
        data->redeem_get_url = service->BaseUrl() + std::string(GameServiceRequests::kRedeemGetPath);
        data->redeem_accept_url = service->BaseUrl() + std::string(GameServiceRequests::kRedeemAcceptPath);
    }
    bool Scene(const char* name) { return world->ActiveSceneName() == name; }

    // One gift-code step through the web client: the reply as the game reads it.
    GiftCodeReply GiftStep(const std::string& url, bool with_amount) {
        // The request answers through callbacks that fill these two locals by reference, so the
        // function stays in its frame loop until one of them has run.
        GiftCodeReply reply;
        bool done = false;
        wwwClient::Instance()->SendHttpRequest(
            url, GameServiceRequests::GiftCodeBody(kCode),
            [&](const std::string&, const wwwClient::Bytes& bytes) {
                reply = GameServiceRequests::ParseGiftCodeReply(bytes, with_amount);
                // Both callbacks set done, so a failed request ends the wait as well. The reply
                // then stays as it was constructed, and the caller's check of success decides.
                done = true;
            },
            [&](const std::string&, const wwwClient::Bytes&) { done = true; }, "gift");
        Until([&] { return done; });
        return reply;
    }
    // Presses OK on the prize dialogs, and those that follow, with the finger.
    ::testing::AssertionResult TakePrizes() {
        // One dialog is pressed per round, and the first round that finds none ends the loop. A
        // cash prize takes two rounds: OK in round 0, nothing up in round 1. Three presses still
        // leave a fourth round to see the end, which covers a fragment, the weapon it completes
        // and the bonus.
        for (int dialogs = 0; dialogs < 4; ++dialogs) {
            Tick(2);
            const char* ok = nullptr;
            if (AwardChangePanel* c = AwardChangePanel::Instance(); c && c->game_object->ActiveSelf())
                ok = "ZUI/ZUIControls/AwardChangePanel(Clone)/OkButton";
            else if (AwardGetPanel* g = AwardGetPanel::Instance(); g && g->game_object->ActiveSelf())
                ok = "ZUI/ZUIControls/AwardGetPanel(Clone)/OkButton";
            // Finding no dialog in the first round is a failure, so a spin that ended without
            // showing its prize can't pass as one whose dialogs were all closed.
            if (!ok) return dialogs ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no prize dialog";
            if (auto r = frontend_test::ClickByName(*world, ok); !r) return r;
        }
        return ::testing::AssertionFailure() << "the dialogs never ended";
    }
};

TEST_F(LotteryRoad, FromTheCoverWithAGiftCodeThroughTheShopToTwoSpinsAndBackAndTheSavesAgree) {
    data->is_enter_tutorial = false;
    ASSERT_TRUE(world->LoadScene("GameStart"));
    ASSERT_TRUE(Until([&] { return Scene("GameCover"); }, 10));
    GameCoverUIController* cover = GameCoverUIController::Instance();
    ASSERT_NE(cover, nullptr);
    // Reaching the scene is not enough to go on. The cover must also have its check_time_out flag
    // set and its fade idle before the test does anything with it.
    ASSERT_TRUE(Until([&] { return cover->check_time_out && cover->fade->state == ZUIFade::State::Idle; }));

    // The gift code: 25 at the profile's ratio 0.2 is 5 crystals.
    const int crystals_at_start = data->total_crystal.GetIntVal();
    // The first request reports the amount and the second accepts the code. That is why the amount
    // is parsed in the first reply alone and is taken from asked further down.
    const GiftCodeReply asked = GiftStep(data->redeem_get_url, true);
    ASSERT_TRUE(asked.success) << asked.text;
    EXPECT_EQ(asked.amount, 25);
    const GiftCodeReply accepted = GiftStep(data->redeem_accept_url, false);
    ASSERT_TRUE(accepted.success) << accepted.text;
    // The small term keeps a float product that lands just under a whole number from losing one:
    // 4.99999 would floor to 4, but 4.99999 + 0.0001 floors to 5.
    const int gift = static_cast<int>(std::floor(asked.amount * data->redeem_change_ratio + 0.0001f));
    EXPECT_EQ(gift, 5);
    // The two requests leave the balance alone, so the crystals are added here and saved. The
    // later check of crystals_at_start + 5 would fail if they were credited twice or lost on the
    // way to the lottery.
    data->total_crystal = data->total_crystal + gift;
    data->SaveData();
    int gift_requests = 0;
    // The service's own record shows that both steps reached it and were well formed. Requests on
    // other routes, such as the date, are passed over.
    for (const auto& r : service->Received())
        if (r.route == game_service::Route::GiftGet || r.route == game_service::Route::GiftAccept) {
            EXPECT_TRUE(r.valid) << r.problem;
            ++gift_requests;
        }
    EXPECT_EQ(gift_requests, 2);

    // Into the shop, and from its room into the lottery.
    ASSERT_TRUE(frontend_test::ClickByName(*world, "StartButton"));
    ASSERT_TRUE(Until([&] { return Scene("UIShop"); }));
    // The shop scene can be active while the loading screen is still up, so the test waits for its
    // controller to go before it looks for anything to touch.
    ASSERT_TRUE(Until([&] { return LoadingUIController::Instance() == nullptr; }, 60));
    Tick(30);
    UIShopSceneController* shop = UIShopSceneController::Instance();
    ASSERT_NE(shop, nullptr);
    // The way into the lottery is an object in the shop's room, not a button on the interface, so
    // the touch is aimed through the room's camera.
    engine::Camera* room = shop->MainCamera->GetComponent<engine::Camera>();
    // Recording starts after the gift and the shop's opening, so the events counted below come
    // from here on.
    StatisticsRecorder events;
    ASSERT_TRUE(frontend_test::TouchByName(*world, "Lottery Draw", room));
    ASSERT_TRUE(Until([&] { return Scene("UILottery"); }, 60));
    Tick();
    // OpenLottery normally sets scene and ring. This road comes in through the shop, so they are
    // set by hand, and RunSpin needs ring to follow the light.
    scene = UILotteryController::Instance();
    ASSERT_NE(scene, nullptr);
    ring = scene->lotter_manager.Get();
    // The free button comes up once the server date has arrived, so waiting for it also waits for
    // the day's refill that is checked next.
    ASSERT_TRUE(Until([&] { return Shown(scene->lottery_free_button); }));
    Tick(20);
    EXPECT_EQ(data->lottery_reset_count, 1) << "the day's free refill";
    EXPECT_EQ(data->daily_mode_enable, true);

    // The free spin, then a paid one.
    const int crystals_before = data->total_crystal.GetIntVal();
    EXPECT_EQ(crystals_before, crystals_at_start + 5);
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/LotteryFreeButton"));
    ASSERT_TRUE(RunSpin());
    ASSERT_TRUE(TakePrizes());
    EXPECT_TRUE(Shown(scene->lottery_button));
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/LotteryButton"));
    ASSERT_TRUE(RunSpin());
    ASSERT_TRUE(TakePrizes());
    EXPECT_EQ(data->lottery_count, 2);
    // The label counts paid spins, not all of them: two spins less the free one gives 1.
    EXPECT_EQ(scene->lottery_bar_label->Text(), "Free Spins:1");

    // The ring is dealt at random, so a prize may itself be crystals. Each award event is looked
    // up in the table and its crystals are added up. If the two spins won Crystal_10 and some
    // cash, the balance should be crystals_before - 3 + 10.
    int prizes = 0, paid = 0, won_crystals = 0;
    for (const auto& e : events.events) {
        if (e.action == "Lottery_Award") {
            ++prizes;
            const ConfigRow<GameAwardItem>* item = cfg->Lottery_AwardItem_Set.Find(e.data.at("AwardName").get<std::string>());
            // The test stops here if the name is not in the table or its row is empty, since the
            // next line reads through both.
            ASSERT_TRUE(item && *item);
            if ((*item)->award_type == AwardType::Crystal) won_crystals += (*item)->award_count;
        }
        if (e.action == "zCrystal_Use_Lottery") {
            ++paid;
            EXPECT_EQ(e.data.at("zCrystalNum"), 3);
        }
    }
    EXPECT_EQ(prizes, 2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(data->total_crystal.GetIntVal(), crystals_before - 3 + won_crystals);

    // Back to the shop.
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/ShopButton"));
    ASSERT_TRUE(Until([&] { return Scene("UIShop"); }, 60));
    Tick(5);
    ASSERT_NE(UIShopSceneController::Instance(), nullptr);

    // The disk agrees with memory.
    struct Snapshot {
        // The snapshot holds copies, not pointers, because ReadBack destroys the profile object
        // that the first one is taken from.
        int cash, crystals, vouchers, spins, refills;
        std::vector<std::string> ring;
        std::vector<std::pair<std::string, int>> weapons, fragments;
    };
    auto take = [](GameData* d) {
        Snapshot s{d->total_cash.GetIntVal(), d->total_crystal.GetIntVal(), d->total_voucher.GetIntVal(),
                   d->lottery_count, d->lottery_reset_count, d->lottery_seat_state, {}, {}};
        for (const auto& [name, w] : d->WeaponData_Set) s.weapons.emplace_back(name, static_cast<int>(w->exist_state));
        for (const auto& [name, p] : d->WeaponFragmentProbs_Set) s.fragments.emplace_back(name, p.count);
        return s;
    };
    // This has to come before ReadBack, which destroys the profile in memory and points data at
    // the one rebuilt from the disk.
    const Snapshot before = take(data);
    const Snapshot after = take(ReadBack());
    EXPECT_EQ(after.cash, before.cash);
    EXPECT_EQ(after.crystals, before.crystals);
    EXPECT_EQ(after.vouchers, before.vouchers);
    // Spins and refills are held against fixed numbers, so a count that was wrong in memory and on
    // disk alike would still be caught.
    EXPECT_EQ(after.spins, 2);
    EXPECT_EQ(after.refills, 1);
    EXPECT_EQ(after.ring, before.ring);
    EXPECT_EQ(after.weapons, before.weapons);
    EXPECT_EQ(after.fragments, before.fragments);
}

} // namespace
