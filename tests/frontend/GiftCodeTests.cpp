// The cover's gift-code panels on the shipped cover against the test game service on loopback:
// a code typed through the window's text events is checked, asked for, accepted and paid in
// crystals at the profile's ratio; codes refused here, by the service or by a bad reply; no
// connection at either step; editor builds' test codes; and replies that come after the cover
// was reloaded (a long absence) and its panels destroyed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "data/GameDefine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "frontend/GameCoverUIController.h"
#include "frontend/UIRedeemPanels.h"
#include "scene/hud/GameMsgBoxController.h"
#include "services/GameServiceRequests.h"
#include "tests/frontend/ServiceTestWorld.h"
#include "tools/game-service/GameService.h"
#include "ui/IndicatorBlockController.h"

namespace {

using game_service::Fault;
using game_service::Route;
using Bytes = std::vector<std::uint8_t>;
// Used both by the fixture's service and by the short-lived one in the no-connection test.
const std::string kKey = "GiftCodeKey-0123";
// Faults are set on these prefixes, which lets a test spoil one of the two steps and leave the
// other to be answered as usual.
const std::string kAcceptPrefix = "/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage";
const std::string kRequestPrefix = "/gameapi/morbrikb.do?action=morbrikb/GetGiftPackage";

// Points the profile's two gift addresses at the test service and gives the tests a player's
// steps. A test calls Open, then Enter, waits in Settled, and reads crystals, saves, message and
// award panel. Open has to come first, because the helpers reach the panels through cover and
// MaskDown dereferences it. As cover is a plain pointer, it must be read again whenever the scene
// is reloaded.
class GiftCodes : public frontend_test::ServiceWorld {
protected:
    GiftCodes() : ServiceWorld("gift_codes", kKey) {}
    void SetUp() override {
        ServiceWorld::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this check
        // the lines below would go on to use a service and data that may not be there.
        if (HasFatalFailure()) return;
        ASSERT_NE(GameConfig::Instance(), nullptr);
        const std::string base = service->BaseUrl();
        data->redeem_get_url = base + std::string(GameServiceRequests::kRedeemGetPath);
        data->redeem_accept_url = base + std::string(GameServiceRequests::kRedeemAcceptPath);
        // At this ratio a code worth 25 pays 5 crystals; the amounts expected in the tests below
        // rest on it.
        data->redeem_change_ratio = 0.2f;
        GameConfig* config = GameConfig::Instance();
        for (const auto& [name, version] : config->Remote_Config_Version_Set)
            config->Config_Version_Set.Set(name, version);
        GameData::SetSaveObserver([this] { ++saves; });
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture, so it is removed before the base tears
        // down and before the fixture itself is gone.
        GameData::SetSaveObserver(nullptr);
        ServiceWorld::TearDown();
    }
    // The shipped cover, past its start-up and fade-in.
    GameCoverUIController* Open() {
        EXPECT_TRUE(world->LoadScene("GameCover"));
        Tick(20);
        cover = GameCoverUIController::Instance();
        EXPECT_NE(cover, nullptr);
        return cover;
    }
    // Looked up through cover on each call: null before Open, and the new panel once cover has
    // been read again after a reload.
    UIRedeemPanelController* Panel() { return cover ? cover->redeem_panel.Get() : nullptr; }
    UIRedeemAwardPanelController* Award() { return cover ? cover->redeem_award_panel.Get() : nullptr; }
    ::testing::AssertionResult Click(const std::string& path) { return frontend_test::ClickByName(*world, path); }
    // The gift button, the entry's edit button, the typed text, and OK, as a player does it.
    void Enter(const std::string& code) {
        // A failed ASSERT here leaves Enter but not the test that called it, so the test runs on
        // to its own checks.
        ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemButton"));
        ASSERT_TRUE(Panel()->game_object->ActiveSelf());
        ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemPanel/EditButton"));
        ASSERT_TRUE(Panel()->is_input);
        // The panel takes the text during the following tick, so input_str is compared only after
        // it.
        engine::Input::AddInputText(code);
        Tick();
        ASSERT_EQ(Panel()->input_str, code);
        ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemPanel/OkButton"));
    }
    // Counts one route, since other traffic such as statistics can be in the same record.
    size_t Sent(Route route) const {
        size_t n = 0;
        for (const auto& r : service->Received()) n += r.route == route;
        return n;
    }
    bool MaskDown() const {
        // Two masks can cover the screen, the shared indicator block and the cover's own; both
        // must be hidden, and a block that does not exist counts as hidden.
        IndicatorBlockController* block = IndicatorBlockController::Instance();
        return (!block || !block->game_object->ActiveSelf()) && !cover->mask_ui->ActiveSelf();
    }
    static std::string Message() {
        // A missing box and a hidden one both give an empty text, so comparing with "" means that
        // no message is showing.
        GameMsgBoxController* box = GameMsgBoxController::Instance();
        return box && box->game_object->ActiveSelf() ? box->msg_content->Text() : std::string();
    }
    int Crystals() const { return data->total_crystal.GetIntVal(); }
    // Until both steps (or the one step) have been answered and the mask is down again.
    bool Settled(size_t requests, size_t accepts) {
        // The counts must match exactly, so one request too many keeps this false. They run from
        // the last ClearReceived: a test that enters two codes without clearing waits for
        // Settled(2, 2). The mask is part of the condition because the service records a request
        // before the panel has dealt with its reply.
        return TickUntil(
            [&] { return Sent(Route::GiftGet) == requests && Sent(Route::GiftAccept) == accepts && MaskDown(); });
    }

    GameCoverUIController* cover = nullptr;
    // Saves seen by the observer since a test last set this to zero.
    int saves = 0;
};

TEST_F(GiftCodes, AGoodCodeIsAskedForAcceptedAndPaidAtTheRatio) {
    const struct {
        const char* code;
        // A json value, so that the table can hold the number 25 as well as the text "40".
        nlohmann::json amount;
        int credited;
        const char* shown;
    } cases[] = {
        {"SPRING-25", 25, 5, "25"}, // 25 x 0.2
        {"seven7", 7, 1, "7"}, // 7 x 0.2 = 1.4, truncated
        {"Quoted-40", "40", 8, "40"}, // the amount may come as a text of digits
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        service->AddGiftCode(c.code, c.amount);
        // The record and the save count start afresh for each code, so Settled(1, 1) and the
        // single save below speak of this code alone.
        service->ClearReceived();
        saves = 0;
        const int before = Crystals();
        Enter(c.code);
        EXPECT_FALSE(Panel()->game_object->ActiveSelf()) << "the entry hides while the request runs";
        EXPECT_FALSE(MaskDown()) << "the busy mask is up";
        ASSERT_TRUE(Settled(1, 1));
        for (const auto& r : service->Received()) {
            if (r.route != Route::GiftGet && r.route != Route::GiftAccept) continue;
            EXPECT_TRUE(r.valid) << r.problem;
            EXPECT_EQ(r.method, "POST");
            // The whole body is compared, so an extra field fails too; both steps send the same
            // one.
            EXPECT_EQ(r.json, nlohmann::json({{"gcode", c.code}}));
        }
        EXPECT_EQ(Crystals(), before + c.credited);
        EXPECT_EQ(saves, 1);
        ASSERT_TRUE(Award()->game_object->ActiveSelf());
        EXPECT_EQ(Award()->transform->LocalPosition().y, 0);
        EXPECT_EQ(cover->redeem_award_cout_label->Text(), c.shown) << "the amount given, not the crystals";
        EXPECT_EQ(Message(), "");
        ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemAwardPanel/OkButton"));
        EXPECT_FALSE(Award()->game_object->ActiveSelf());
        EXPECT_EQ(Award()->transform->LocalPosition().y, 2000) << "out of sight";
    }
    // What was credited is on disk: a profile read back from the save agrees.
    const int credited = Crystals();
    // Cleared in memory first; otherwise a LoadData that read nothing would still leave the
    // expected number in place.
    data->total_crystal = GameDataInt(0);
    ASSERT_TRUE(data->LoadData());
    EXPECT_EQ(Crystals(), credited);
}

TEST_F(GiftCodes, TypingFillsTheCodeAndBackspaceTakesItBack) {
    Open();
    ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemButton"));
    UIRedeemPanelController* panel = Panel();
    // This early text must not turn up later either: the code checked at the end starts with
    // "AB-", not "ab".
    engine::Input::AddInputText("ab");
    Tick();
    EXPECT_EQ(panel->input_str, "") << "nothing is taken before the entry opens";
    ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemPanel/EditButton"));
    engine::Input::AddInputText("AB-");
    Tick();
    // A second piece in a later tick shows that typing adds to the code instead of replacing it:
    // "AB-" and "12x" make "AB-12x", and one Backspace leaves "AB-12".
    engine::Input::AddInputText("12x");
    Tick();
    engine::Input::SetKey(engine::KeyCode::Backspace, true);
    Tick();
    engine::Input::SetKey(engine::KeyCode::Backspace, false);
    Tick();
    EXPECT_EQ(panel->input_str, "AB-12");
    EXPECT_EQ(panel->label_code->Text(), "AB-12");
    // Cancel closes the entry; typing no longer reaches it.
    ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemPanel/CancelButton"));
    EXPECT_FALSE(panel->game_object->ActiveSelf());
    EXPECT_FALSE(panel->is_input);
    engine::Input::AddInputText("zz");
    Tick();
    EXPECT_EQ(panel->input_str, "AB-12");
    // Statistics are the one kind of traffic allowed here, so they are taken off the total before
    // it is compared with zero.
    EXPECT_EQ(service->ReceivedCount() - Sent(Route::Statistics), 0u);
}

TEST_F(GiftCodes, ACodeOutsideLettersDigitsAndDashesIsRefusedBeforeSending) {
    Open();
    // The accented letter is given as its two UTF-8 bytes. Its literal is split because a hex
    // escape takes in every hex digit that follows, and B and C are hex digits.
    for (const std::string code : {"", "AB CD", "AB_CD", "_",
                                   "\xc3\x84"
                                   "BC",
                                   "AB+1"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemButton"));
        // The code is set directly, without the edit button or typing, so the check made by OK is
        // tested by itself.
        Panel()->SetCode(code);
        ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemPanel/OkButton"));
        EXPECT_EQ(Message(), "Invalid code. Please try again!");
        EXPECT_TRUE(Panel()->game_object->ActiveSelf()) << "the entry stays";
        EXPECT_TRUE(MaskDown());
        // The box's OK opens the entry again, empty.
        GameMsgBoxController::Instance()->OnOKButton(ZUIEvent{nullptr, 3, 0, 0, {}});
        EXPECT_TRUE(Panel()->is_input);
        EXPECT_EQ(Panel()->input_str, "");
        EXPECT_EQ(Panel()->label_code->Text(), "");
        Tick(3);
    }
    // The record is not cleared between the codes, so this one count covers the whole loop.
    EXPECT_EQ(Sent(Route::GiftGet), 0u);
    // Letters, digits and dashes are sent as they are.
    Panel()->SetCode("Ab-9-z");
    // The entry is still open from the last refusal, so the gift button is not pressed again. The
    // service was never given this code, hence one request and no accept.
    ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemPanel/OkButton"));
    ASSERT_TRUE(Settled(1, 0));
    EXPECT_EQ(service->Received().back().json, nlohmann::json({{"gcode", "Ab-9-z"}}));
}

// A refusal at either step, and a code worth nothing, take the mask down and change and show
// nothing; no accept follows a refused request.
TEST_F(GiftCodes, ARefusingReplyChangesAndShowsNothing) {
    // The first three codes are known to the service but carry amounts that must not be paid: 0,
    // -5 and the text "2.5". The last three have good amounts, so what stops them is an earlier
    // use or a fault set in the table below.
    service->AddGiftCode("ZERO", 0);
    service->AddGiftCode("NEGATIVE", -5);
    service->AddGiftCode("HALF", "2.5");
    service->AddGiftCode("TAKEN", 10);
    service->AddGiftCode("STRINGCODE", 25);
    service->AddGiftCode("ACCEPTREFUSED", 25);
    const struct {
        const char* code;
        // Without a prefix no fault is set, and the code itself or its amount has to bring about
        // the refusal.
        std::optional<std::string> fault_prefix;
        // Accept requests expected: 1 only where the request step goes through and the accept is
        // what gets refused.
        size_t accepts;
        const char* why;
    } cases[] = {
        {"UNKNOWN", std::nullopt, 0, "the service does not know it"},
        {"ZERO", std::nullopt, 0, "worth 0"},
        {"NEGATIVE", std::nullopt, 0, "worth less than nothing"},
        {"HALF", std::nullopt, 0, "not a whole amount"},
        {"STRINGCODE", kRequestPrefix, 0, "code \"0\" as a string"},
        {"ACCEPTREFUSED", kAcceptPrefix, 1, "the accept says \"0\" as a string"},
        {"TAKEN", std::nullopt, 0, "taken once already"},
    };
    Open();
    // TAKEN is taken first.
    Enter("TAKEN");
    ASSERT_TRUE(Settled(1, 1));
    // The award panel from this good round would otherwise still be showing when the first case
    // checks that none is.
    Award()->Hide();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        service->ClearReceived();
        // A fault left from the case before would hide the real reason: TAKEN follows
        // ACCEPTREFUSED and must be refused for its earlier use alone.
        service->ClearFaults();
        if (c.fault_prefix) service->SetFault(*c.fault_prefix, Fault(Fault::Kind::WrongCode));
        saves = 0;
        const int before = Crystals();
        engine::LogCapture log;
        Enter(c.code);
        ASSERT_TRUE(Settled(1, c.accepts));
        // A few more ticks give a wrongly sent accept or a late message time to appear before the
        // checks that nothing happened.
        Tick(5);
        EXPECT_EQ(Sent(Route::GiftAccept), c.accepts);
        EXPECT_EQ(Crystals(), before);
        EXPECT_EQ(saves, 0);
        EXPECT_FALSE(Award()->game_object->ActiveSelf());
        EXPECT_EQ(Message(), "");
        // Shows that the reply did reach its handler, so the unchanged state above is not just a
        // reply that never came.
        EXPECT_TRUE(log.Contains("OnRedeemCodeFinish, code:"));
    }
}

TEST_F(GiftCodes, AnUndecipherableRequestReplySaysInvalidCodeAndABadAcceptOnlyLogs) {
    service->AddGiftCode("GARBLED", 25);
    service->AddGiftCode("GARBLEDACCEPT", 25);
    Open();
    const int before = Crystals();
    service->SetFault(kRequestPrefix, Fault(Fault::Kind::Garbage));
    engine::LogCapture log;
    Enter("GARBLED");
    ASSERT_TRUE(Settled(1, 0));
    // This text is shorter than the one for a code refused before sending, which also asks the
    // player to try again.
    EXPECT_EQ(Message(), "Invalid code.");
    EXPECT_TRUE(log.Contains("gcode error!"));
    // The box is closed so that its text is not still showing when the second half expects no
    // message.
    GameMsgBoxController::Instance()->OnOKButton(ZUIEvent{nullptr, 3, 0, 0, {}});

    service->ClearFaults();
    service->ClearReceived();
    service->SetFault(kAcceptPrefix, Fault(Fault::Kind::Garbage));
    // Both steps log the same words, so the first step's line must go or it would satisfy the
    // check for the accept.
    log.Clear();
    Enter("GARBLEDACCEPT");
    ASSERT_TRUE(Settled(1, 1));
    Tick(3);
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(log.Contains("gcode error!"));
    // The starting number was taken before both halves, so this covers the two bad replies
    // together.
    EXPECT_EQ(Crystals(), before);
    EXPECT_FALSE(Award()->game_object->ActiveSelf());
}

TEST_F(GiftCodes, AnEmptyReplyOnlyLogsAndTakesTheMaskDown) {
    Open();
    UIRedeemPanelController* panel = Panel();
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accept" : "request");
        // The expected error differs by step, and the object lives for one round of the loop, so
        // each round answers for its own message.
        testing_support::ExpectLogError empty(accept ? "OnAcceptRedeemCodeFinish:acceptCode result_data error"
                                                     : "OnRedeemCodeFinish:sendCode result_data error");
        // The handlers are called directly and no request runs, so the mask they should take down
        // is put up by hand.
        cover->ShowMask(true);
        // Leaves a value pending, so that an accept handler that paid in spite of the empty reply
        // would have something to credit.
        panel->cur_redeem_val = GameDataInt(25);
        const int before = Crystals();
        if (accept)
            panel->OnAcceptRedeemCodeFinish("acceptCode", {});
        else
            panel->OnRedeemCodeFinish("sendCode", {});
        EXPECT_TRUE(MaskDown());
        EXPECT_EQ(Message(), "");
        EXPECT_EQ(Crystals(), before);
    }
    EXPECT_EQ(Sent(Route::GiftAccept), 0u);
}

TEST_F(GiftCodes, NoConnectionShowsTheConnectionBoxAtEitherStep) {
    service->AddGiftCode("OFFLINE", 25);
    Open();
    const int before = Crystals();
    {
        // The request step: nobody listens at the address.
        testing_support::ExpectLogError failed("wwwClient sendCode");
        game_service::Options options;
        options.service_key = kKey;
        game_service::GameService gone(options);
        ASSERT_TRUE(gone.Start());
        // The address is read while this second service is running and used after it has stopped,
        // which gives a well-formed address with no listener.
        const std::string url = gone.BaseUrl() + std::string(GameServiceRequests::kRedeemGetPath);
        gone.Stop();
        data->redeem_get_url = url;
        Enter("OFFLINE");
        // Settled does not fit here: the request never reaches the fixture's service, so its count
        // stays at 0. The message and the mask are waited for instead.
        ASSERT_TRUE(TickUntil([&] { return MaskDown() && !Message().empty(); }));
        EXPECT_EQ(Message(), "Unable to connect to the server! Please try again later.");
        // Closed before the second step, whose wait and check would otherwise be met by this same
        // text.
        GameMsgBoxController::Instance()->OnOKButton(ZUIEvent{nullptr, 3, 0, 0, {}});
    }
    {
        // The accept step: the service fails it.
        testing_support::ExpectLogError failed("wwwClient acceptCode");
        // The working address is put back so that the request step succeeds and only the accept
        // fails. The code is still unused, as the first attempt never reached this service.
        data->redeem_get_url = service->BaseUrl() + std::string(GameServiceRequests::kRedeemGetPath);
        service->SetFault(kAcceptPrefix, Fault(Fault::Kind::Fail));
        Enter("OFFLINE");
        ASSERT_TRUE(TickUntil([&] { return Sent(Route::GiftAccept) == 1 && MaskDown() && !Message().empty(); }));
        EXPECT_EQ(Message(), "Unable to connect to the server! Please try again later.");
    }
    EXPECT_EQ(Crystals(), before) << "nothing is credited";
    EXPECT_FALSE(Award()->game_object->ActiveSelf());
}

TEST_F(GiftCodes, EditorBuildsFillTheTestCodesTheStandInServiceKnows) {
    // Set before the cover is loaded, so the panel runs as in an editor build from the start.
    engine::BuildSettings::Override("platform", "editor");
    service->AddGiftCode(UIRedeemPanelController::TestCode, 25);
    service->AddGiftCode(UIRedeemPanelController::TestEditCode, 7);
    Open();
    const int before = Crystals();
    ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemButton"));
    EXPECT_EQ(Panel()->input_str, UIRedeemPanelController::TestCode);
    EXPECT_EQ(Panel()->label_code->Text(), UIRedeemPanelController::TestCode);
    ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemPanel/OkButton"));
    ASSERT_TRUE(Settled(1, 1));
    EXPECT_EQ(cover->redeem_award_cout_label->Text(), "25");
    Award()->Hide();
    ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemButton"));
    // On this platform the edit button puts in the second test code instead of opening the entry
    // for typing.
    ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemPanel/EditButton"));
    EXPECT_FALSE(Panel()->is_input) << "no typing in editor builds";
    EXPECT_EQ(Panel()->input_str, UIRedeemPanelController::TestEditCode);
    ASSERT_TRUE(Click("ZUI/ZUIControls/RedeemPanel/OkButton"));
    // Running totals: the record was not cleared after the first code.
    ASSERT_TRUE(Settled(2, 2));
    // The first code pays 25 x 0.2 = 5 and the second 7 x 0.2 = 1.4, cut to 1.
    EXPECT_EQ(Crystals(), before + 5 + 1);
}

// The long-absence resume reloads the cover while a request runs: the old panels are gone and
// their late replies are dropped, at either step.
TEST_F(GiftCodes, RepliesAfterALongAbsenceReloadedTheCoverAreDropped) {
    service->AddGiftCode("LATE", 25);
    data->is_enter_tutorial = false;
    for (const std::string& prefix : {kRequestPrefix, kAcceptPrefix}) {
        SCOPED_TRACE(prefix);
        Open();
        service->ClearReceived();
        service->ClearFaults();
        // The delay holds back the reply of the chosen step so that the reload below can happen
        // while it is still on its way.
        service->SetFault(prefix, Fault(Fault::Kind::Delay, std::chrono::milliseconds(600)));
        const bool at_accept = prefix == kAcceptPrefix;
        const int before = Crystals();
        saves = 0;
        engine::LogCapture log;
        Enter("LATE");
        // The cover may be reloaded only once the service has the request; sooner, there would be
        // no late reply to drop.
        ASSERT_TRUE(TickUntil([&] { return Sent(at_accept ? Route::GiftAccept : Route::GiftGet) == 1; }));
        // A handle reads as null once its object is destroyed, which a plain pointer could not
        // show.
        const engine::Handle<UIRedeemPanelController> old_panel(Panel());
        // Dates the last save three hours back, so the resume on the next line counts as a long
        // absence and reloads the cover.
        data->finally_save_date = engine::WallClock::ToLocal(engine::WallClock::NowSeconds() - 3 * 3600);
        data->OnApplicationPause(false);
        Tick(20);
        ASSERT_TRUE(log.Contains("Long time no see."));
        EXPECT_EQ(old_panel.Get(), nullptr) << "the reload destroyed the panel";
        // The reload replaced the old cover, so the helpers need the new one before any of them is
        // used again.
        cover = GameCoverUIController::Instance();
        ASSERT_NE(cover, nullptr);
        // Waits until the late reply has come and been dropped; without this the checks below
        // could pass simply because it had not arrived yet.
        ASSERT_TRUE(TickUntil([&] { return log.Contains("after the panel closed, dropped:"); }, 5));
        Tick(5);
        // In the second round the accept had already gone out before the reload, so one is
        // expected there.
        EXPECT_EQ(Sent(Route::GiftAccept), at_accept ? 1u : 0u) << "no accept follows a dropped request";
        EXPECT_EQ(Crystals(), before);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(Message(), "");
        EXPECT_FALSE(Award()->game_object->ActiveSelf());
        EXPECT_TRUE(MaskDown()) << "the new cover's mask is its own";
        // The service took the code at the accept: the second round asks for a fresh one.
        service->AddGiftCode("LATE", 25);
    }
}

TEST(GiftCodeCrystals, AmountTimesRatioInSinglePrecisionTruncatedNeverNegative) {
    // Fractions are cut, not rounded: 4 x 0.2 = 0.8 gives 0, so a code with a positive amount can
    // still be worth no crystals. A negative amount or ratio gives 0, never a deduction, and a
    // product above the money limit, as with 2000000000 x 1, is held at that limit.
    const struct {
        int amount;
        float ratio;
        int crystals;
    } cases[] = {
        {25, 0.2f, 5},  {7, 0.2f, 1},   {4, 0.2f, 0},
        {10, 0.3f, 3},  {1, 1.0f, 1},   {100, 0.0f, 0},
        {-10, 0.2f, 0}, {10, -0.5f, 0}, {2000000000, 1.0f, GameDefine::USER_MONEY_LIMIT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIRedeemPanelController::CrystalsFor(c.amount, c.ratio), c.crystals) << c.amount << " x " << c.ratio;
}

} // namespace
