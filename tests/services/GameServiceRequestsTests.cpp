// The game-service requests: statistics envelope and its byte form, gift-code and server-date
// reply rules, service addresses, and the round trips through the test game service.
#include "services/GameServiceRequests.h"

#include <array>
#include <map>

#include "engine/core/Log.h"
#include "services/XXTEAUtils.h"
#include "tests/services/GameServiceFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace services_testing;
using game_service::Fault;
using game_service::Route;
using Json = nlohmann::json;
using Status = GiftCodeReply::Status;

// Builds a reply body as the service would send it, enciphered with the test key. Calling value()
// on the result means a failed encryption stops the test instead of passing on an empty body,
// which the parsers treat as a missing reply.
Bytes Enciphered(std::string_view text) {
    return XXTEAUtils::Encrypt(B(text), B(kTestServiceKey)).value();
}

// For tests that call the request functions directly, with no world, client or service running.
// The key override is all they need, and it must equal the key used by Enciphered: with a
// different one, well-formed replies would fail to decipher and the tables would see BadFrame
// throughout.
class GameServiceRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::BuildSettings::Override("service_key", kTestServiceKey); }
    // Clears every override, so the service_host set inside the address test does not leak into
    // later tests either.
    void TearDown() override { engine::BuildSettings::ClearOverrides(); }
};

// Statistics -----------------------------------------------------------------------------------

TEST_F(GameServiceRequestsTest, StatisticsEnvelopeCarriesTheTableAsText) {
    // The table travels as JSON text inside a string member, not as a nested object, so its quotes
    // are escaped once: {"count":1} becomes "{\"count\":1}". An empty uuid stays in the envelope
    // as an empty string.
    std::string text = GameServiceRequests::BuildStatisticsEnvelope("Logout", Json{{"count", 1}}, "");
    Json expected = Json::parse(R"({"gamename":"com.corvanegame.morbrik","uuid":"","action":"Logout","data":"{\"count\":1}"})");
    // Compares content without regard to member order. If this holds and the byte comparison below
    // fails, only order, spacing or escaping has changed.
    EXPECT_EQ(Json::parse(text), expected);
    // Member order aside, the very bytes of the example.
    EXPECT_EQ(text, R"({"gamename":"com.corvanegame.morbrik","uuid":"","action":"Logout","data":"{\"count\":1}"})");

    // The quotes in the weapon name are escaped twice, once in the table's own text and again when
    // that text becomes a string member. Reading the value back therefore takes two parses.
    Json two = Json::parse(GameServiceRequests::BuildStatisticsEnvelope(
        "Gold_Use_Buy_Weapon", Json{{"WeaponName", "M4 \"Ace\""}, {"WeaponPrice", 1200}}, "device-7"));
    EXPECT_EQ(two["uuid"], "device-7");
    // Has to stop the test on failure, because get<std::string>() throws if data is a nested
    // object.
    ASSERT_TRUE(two["data"].is_string());
    EXPECT_EQ(Json::parse(two["data"].get<std::string>()),
              (Json{{"WeaponName", "M4 \"Ace\""}, {"WeaponPrice", 1200}}));
}

TEST_F(GameServiceRequestsTest, StatisticsBodyIsTheEnvelopeInTheCipherByteForm) {
    std::string envelope = GameServiceRequests::BuildStatisticsEnvelope("Logout", Json{{"count", 1}}, "");
    Bytes body = GameServiceRequests::StatisticsBody("Logout", Json{{"count", 1}}, "");
    // The envelope is padded to whole 4-byte words and one more word is added. Here its 89 bytes
    // need (89 + 3) / 4 = 23 words, so the body is 4 * 24 = 96 bytes.
    EXPECT_EQ(body.size(), 4 * ((envelope.size() + 3) / 4 + 1)) << "data words plus the length word";
    auto plain = XXTEAUtils::Decrypt(body, B(kTestServiceKey));
    ASSERT_TRUE(plain.has_value());
    // Deciphering must return the exact 89 bytes, not the 92 that the padded words hold, so the
    // padding has to be cut off again.
    EXPECT_EQ(S(*plain), envelope);
}

TEST_F(GameServiceRequestsTest, StatisticsRepliesOnlyLog) {
    // These are the messages the test provokes on purpose: the first comes from the empty reply in
    // the table, the second from HandleStatisticsError at the end.
    testing_support::ExpectLogError logged_error("OnStatisticsResponse:Logout response_data error");
    testing_support::ExpectLogError request_error("OnRequestError");
    struct Case {
        const char* name;
        Bytes reply;
        bool code_zero;
        const char* logged;
    };
    // Only the JSON number 0 makes the handler return true. The code is logged as JSON text, so a
    // string code keeps its quotes in the log and can be told apart from the number. A missing
    // code, an empty reply and a body that does not decipher all return false without throwing.
    const Case cases[] = {
        {"no reply", {}, false, "OnStatisticsResponse:Logout response_data error"},
        {"not a frame", B("garbage"), false, "OnStatisticsResponse:Logout"},
        {"code 0", Enciphered(R"({"code":0})"), true, "OnStatisticsResponse:Logout code:0"},
        {"code as a string", Enciphered(R"({"code":"0"})"), false, "OnStatisticsResponse:Logout code:\"0\""},
        {"no code", Enciphered(R"({"x":1})"), false, "OnStatisticsResponse:Logout code:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row matters, since the shorter expected texts are prefixes of
        // the longer ones and a line left over from an earlier row would satisfy them.
        engine::LogCapture log;
        EXPECT_EQ(GameServiceRequests::HandleStatisticsReply("Logout", c.reply), c.code_zero);
        EXPECT_TRUE(log.Contains(c.logged));
    }
    engine::LogCapture log;
    // This handler returns nothing that is checked here, so the error-level log line is what shows
    // it ran.
    GameServiceRequests::HandleStatisticsError("Logout", B("body"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnRequestError"));
}

// Gift codes -----------------------------------------------------------------------------------

TEST_F(GameServiceRequestsTest, GiftCodeReplyTable) {
    // with_amount is true for the request that asks what a code is worth and false for the one
    // that accepts it, where a reply without data is still a success.
    struct Case {
        const char* name;
        Bytes reply;
        bool with_amount;
        Status status;
        int amount;
    };
    // The statuses separate three kinds of failure: NoReply for an empty body, BadFrame for one
    // that does not decipher, and Refused for one that deciphers but breaks a rule, including text
    // that is not a JSON object. The code must be a number equal to 0, so 0.0 passes and "0" does
    // not. The amount may be an integer or a string of digits from 0 to 2147483647. One more,
    // 2147483648, is refused and does not wrap to a negative, and 25.0 is refused although it is
    // whole.
    const Case cases[] = {
        {"code as a string is a refusal", Enciphered(R"({"code":"0","data":"25"})"), true, Status::Refused, 0},
        {"amount as text", Enciphered(R"({"code":0,"data":"25"})"), true, Status::Accepted, 25},
        {"amount as a number", Enciphered(R"({"code":0,"data":25})"), true, Status::Accepted, 25},
        {"leading zeros", Enciphered(R"({"code":0,"data":"007"})"), true, Status::Accepted, 7},
        {"zero amount", Enciphered(R"({"code":0,"data":0})"), true, Status::Accepted, 0},
        {"largest amount", Enciphered(R"({"code":0,"data":2147483647})"), true, Status::Accepted, 2147483647},
        {"code 0.0 is the number 0", Enciphered(R"({"code":0.0,"data":3})"), true, Status::Accepted, 3},
        {"other code", Enciphered(R"({"code":1,"data":25})"), true, Status::Refused, 0},
        {"no code", Enciphered(R"({"data":25})"), true, Status::Refused, 0},
        {"no amount", Enciphered(R"({"code":0})"), true, Status::Refused, 0},
        {"accept needs no amount", Enciphered(R"({"code":0})"), false, Status::Accepted, 0},
        {"fraction", Enciphered(R"({"code":0,"data":"2.5"})"), true, Status::Refused, 0},
        {"float number", Enciphered(R"({"code":0,"data":25.0})"), true, Status::Refused, 0},
        {"negative", Enciphered(R"({"code":0,"data":"-5"})"), true, Status::Refused, 0},
        {"digits then letters", Enciphered(R"({"code":0,"data":"12abc"})"), true, Status::Refused, 0},
        {"beyond 32 bits", Enciphered(R"({"code":0,"data":2147483648})"), true, Status::Refused, 0},
        {"empty text", Enciphered(R"({"code":0,"data":""})"), true, Status::Refused, 0},
        {"null", Enciphered(R"({"code":0,"data":null})"), true, Status::Refused, 0},
        {"not JSON", Enciphered("code=0"), true, Status::Refused, 0},
        {"an array", Enciphered("[0,25]"), true, Status::Refused, 0},
        {"bad frame", B("garbage"), true, Status::BadFrame, 0},
        {"wrong key", XXTEAUtils::Encrypt(B(R"({"code":0,"data":25})"), B("another key")).value(), true,
         Status::BadFrame, 0},
        {"missing body", {}, true, Status::NoReply, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftCodeReply reply = GameServiceRequests::ParseGiftCodeReply(c.reply, c.with_amount);
        EXPECT_EQ(reply.status, c.status);
        // success carries no information of its own; it has to agree with the status in every row.
        EXPECT_EQ(reply.success, c.status == Status::Accepted);
        // Refused and unreadable replies must leave the amount at 0, so a caller that reads it
        // without checking the status grants nothing. In the "other code" row the reply does carry
        // 25, and it must not come through.
        EXPECT_EQ(reply.amount, c.amount);
    }
}

TEST_F(GameServiceRequestsTest, AnAmountThatIsNotAWholeNumberIsLogged) {
    engine::LogCapture log;
    // The second argument is left out, and the warning about 2.5 shows that the default is to
    // require an amount.
    GameServiceRequests::ParseGiftCodeReply(Enciphered(R"({"code":0,"data":"2.5"})"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "2.5"));
}

TEST_F(GameServiceRequestsTest, GiftCodeBodyIsTheCodeEnciphered) {
    EXPECT_EQ(GameServiceRequests::GiftCodeJson("ABC-123"), R"({"gcode":"ABC-123"})");
    // GiftCodeBody takes no key argument. That its result deciphers with the test key shows it
    // uses the service_key setting.
    auto plain = XXTEAUtils::Decrypt(GameServiceRequests::GiftCodeBody("ABC-123"), B(kTestServiceKey));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(S(*plain), R"({"gcode":"ABC-123"})");
}

// Server date ----------------------------------------------------------------------------------

TEST_F(GameServiceRequestsTest, ServerDateReplyTable) {
    // Unlike the gift-code table, the replies here are plain text: the server date is parsed
    // without deciphering.
    struct Case {
        const char* name;
        std::string reply;
        bool success;
        engine::WallClock::Date date;
    };
    // The fields are in the order year, month, day, hour, minute, second. All six differ, so two
    // swapped parts cannot go unnoticed.
    const engine::WallClock::Date kFeb3{2026, 2, 3, 4, 5, 6};
    // Parts are judged by value, not width, so "2", "02" and "002" all mean February. The
    // separators are strict: dashes, exactly one space, colons, and nothing after the seconds.
    // Each part must be digits only, without a sign, and the whole must be a real calendar moment,
    // which is why 29 February passes for 2024 and fails for 2026. A number too large to hold
    // counts as malformed.
    const Case cases[] = {
        {"the stated form", R"({"code":0,"datetime":"2026-02-03 04:05:06"})", true, kFeb3},
        {"without leading zeros", R"({"code":0,"datetime":"2026-2-3 4:5:6"})", true, kFeb3},
        {"extra leading zeros", R"({"code":0,"datetime":"02026-002-03 004:05:06"})", true, kFeb3},
        {"last moment of a year", R"({"code":0,"datetime":"2025-12-31 23:59:59"})", true, {2025, 12, 31, 23, 59, 59}},
        {"leap day", R"({"code":0,"datetime":"2024-02-29 00:00:00"})", true, {2024, 2, 29, 0, 0, 0}},
        {"code as a string", R"({"code":"0","datetime":"2026-02-03 04:05:06"})", false, {}},
        {"other code", R"({"code":1,"datetime":"2026-02-03 04:05:06"})", false, {}},
        {"no code", R"({"datetime":"2026-02-03 04:05:06"})", false, {}},
        {"no datetime", R"({"code":0})", false, {}},
        {"T between date and time", R"({"code":0,"datetime":"2026-02-03T04:05:06"})", false, {}},
        {"two spaces", R"({"code":0,"datetime":"2026-02-03  04:05:06"})", false, {}},
        {"slashes", R"({"code":0,"datetime":"2026/02/03 04:05:06"})", false, {}},
        {"no seconds", R"({"code":0,"datetime":"2026-02-03 04:05"})", false, {}},
        {"trailing text", R"({"code":0,"datetime":"2026-02-03 04:05:06 UTC"})", false, {}},
        {"empty part", R"({"code":0,"datetime":"2026--03 04:05:06"})", false, {}},
        {"signed part", R"({"code":0,"datetime":"2026-+2-03 04:05:06"})", false, {}},
        {"month 13", R"({"code":0,"datetime":"2026-13-01 00:00:00"})", false, {}},
        {"30 February", R"({"code":0,"datetime":"2026-02-30 00:00:00"})", false, {}},
        {"29 February of a common year", R"({"code":0,"datetime":"2026-02-29 00:00:00"})", false, {}},
        {"hour 24", R"({"code":0,"datetime":"2026-02-03 24:00:00"})", false, {}},
        {"overflowing digits", R"({"code":0,"datetime":"99999999999-02-03 04:05:06"})", false, {}},
        {"a number", R"({"code":0,"datetime":20260203})", false, {}},
        {"empty", R"({"code":0,"datetime":""})", false, {}},
        {"not JSON", "<html>busy</html>", false, {}},
        {"no reply", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerDateReply reply = GameServiceRequests::ParseServerDateReply(c.reply);
        ASSERT_EQ(reply.success, c.success);
        // Nothing is promised about the date of a failed reply, so it is not compared.
        if (!c.success) continue;
        const auto& d = reply.date;
        // The arrays compare all six parts in one check, so a failure prints both dates in full.
        // The element type is deduced, which requires the six members to share one type.
        EXPECT_EQ((std::array{d.year, d.month, d.day, d.hour, d.minute, d.second}),
                  (std::array{c.date.year, c.date.month, c.date.day, c.date.hour, c.date.minute, c.date.second}));
    }
}

TEST_F(GameServiceRequestsTest, AMalformedDatetimeIsLogged) {
    engine::LogCapture log;
    // The text has the right shape and fails only on the month, so this covers the calendar check,
    // not just the splitting into parts. The rejected text must appear in the warning.
    GameServiceRequests::ParseServerDateReply(std::string_view(R"({"code":0,"datetime":"2026-13-01 00:00:00"})"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "2026-13-01 00:00:00"));
}

// Addresses ------------------------------------------------------------------------------------

TEST_F(GameServiceRequestsTest, AddressesJoinTheHostSettingWithFixedPortsAndPaths) {
    // Pointers to the functions let one loop call them all; each takes no argument and reads the
    // host setting itself.
    struct Case {
        std::string (*url)();
        const char* expected;
    };
    // These rows rely on the default service_host, as the fixture overrides only the key. Each
    // kind of request has its own port: 7600 for time, 8081 for statistics, and 9218 for both
    // gift-code calls. The time query carries its command percent-encoded, with %7B, %22 and %7D
    // standing for the opening brace, the quote and the closing brace.
    const Case cases[] = {
        {&GameServiceRequests::DefaultTimeserverUrl,
         "http://127.0.0.1:7600/gameapi/GameCommonNo.do?action=groovy&json=%7B%22cmd%22:%22GetServerTime%22%7D"},
        {&GameServiceRequests::DefaultStatisticsUrl, "http://127.0.0.1:8081/gameapi/kestrelHub2.do?action=logAllInfo&json="},
        {&GameServiceRequests::DefaultRedeemGetUrl,
         "http://127.0.0.1:9218/gameapi/morbrikb.do?action=morbrikb/GetGiftPackage&json="},
        {&GameServiceRequests::DefaultRedeemAcceptUrl,
         "http://127.0.0.1:9218/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage&json="},
    };
    for (const Case& c : cases) EXPECT_EQ(c.url(), c.expected);

    // The trailing slash must be dropped, or the port would end up after it. DefaultStatisticsUrl
    // has already run once in the loop above, so the new result also shows that the address is
    // built on each call and not cached.
    engine::BuildSettings::Override("service_host", "http://games.test/");
    EXPECT_EQ(GameServiceRequests::DefaultStatisticsUrl(),
              "http://games.test:8081/gameapi/kestrelHub2.do?action=logAllInfo&json=");
}

// Round trips through the test service ---------------------------------------------------------

using GameServiceRoundTripTest = GameServiceFixture;

TEST_F(GameServiceRoundTripTest, StatisticsDecipherOnTheServiceToTheFourMembers) {
    std::string url = Url(GameServiceRequests::kStatisticsPath);
    engine::LogCapture log;
    // SendStatistics takes no callback, so the test follows the replies through the log.
    GameServiceRequests::SendStatistics(url, "Logout", Json{{"count", 1}}, "");
    GameServiceRequests::SendStatistics(url, "zCrystal_Gold", Json{{"zCrystalNum", 3}, {"GoldNum", 300}}, "u-1");
    // Each reply is expected to log one Info line, so two lines mean both round trips are over and
    // the service has recorded both requests.
    ASSERT_TRUE(TickUntil([&] { return log.Count(engine::LogLevel::Info) >= 2; }));

    auto received = service->Received();
    ASSERT_EQ(received.size(), 2u);
    // Keyed by action because two requests in flight may reach the service in either order.
    std::map<std::string, Json> by_action;
    for (const auto& r : received) {
        EXPECT_EQ(r.route, Route::Statistics);
        EXPECT_EQ(r.method, "POST");
        EXPECT_TRUE(r.valid) << r.problem;
        by_action[r.json.value("action", "")] = r.json;
    }
    // If the action never arrived, the lookup creates a null entry and the comparison fails,
    // without a crash.
    EXPECT_EQ(by_action["Logout"],
              Json::parse(R"({"gamename":"com.corvanegame.morbrik","uuid":"","action":"Logout","data":"{\"count\":1}"})"));
    EXPECT_EQ(Json::parse(by_action["zCrystal_Gold"]["data"].get<std::string>()),
              (Json{{"zCrystalNum", 3}, {"GoldNum", 300}}));
    // The numeric code in the log shows that the client deciphered the reply, so the key works in
    // both directions.
    EXPECT_TRUE(log.Contains("OnStatisticsResponse:Logout code:0"));
    EXPECT_TRUE(log.Contains("OnStatisticsResponse:zCrystal_Gold code:0"));
}

TEST_F(GameServiceRoundTripTest, AServiceWithAnotherKeyRefusesTheBody) {
    // This key has 16 characters like the test key, so the refusal comes from its content and not
    // from its length.
    game_service::GameService other(ServiceOptions("not the game key"));
    ASSERT_TRUE(other.Start());
    engine::LogCapture log;
    GameServiceRequests::SendStatistics(other.BaseUrl() + std::string(GameServiceRequests::kStatisticsPath), "Logout",
                                        Json{{"count", 1}}, "");
    // Waits for both ends. The count alone could hold while the reply is still on its way, and the
    // local service should not be destroyed before the client has finished with it.
    ASSERT_TRUE(TickUntil([&] { return other.ReceivedCount() == 1 && log.Contains("OnStatisticsResponse:Logout"); }));
    auto received = other.Received();
    EXPECT_FALSE(received[0].valid);
    EXPECT_EQ(received[0].problem, "body does not decipher");
}

TEST_F(GameServiceRoundTripTest, GiftCodeRequestThenAcceptOnce) {
    // The amount is given as text here and as a number for the second code further down, so both
    // forms pass through the service.
    service->AddGiftCode("ABC-123", "25");
    std::optional<GiftCodeReply> reply;
    // Sends one request and ticks until its callback has filled reply. The reset comes first
    // because a value left from the previous call would end the wait at once. with_amount is
    // captured by copy, since after a timeout the callback could still run when this lambda's
    // parameters are gone.
    auto send = [&](std::string_view path, const char* action, bool with_amount) {
        reply.reset();
        client->SendHttpRequest(
            Url(path), GameServiceRequests::GiftCodeBody("ABC-123"),
            [&, with_amount](const std::string&, const Bytes& data) {
                reply = GameServiceRequests::ParseGiftCodeReply(data, with_amount);
            },
            [&](const std::string&, const Bytes&) { reply = GiftCodeReply{}; }, action);
        // This has to be EXPECT, because ASSERT returns without a value and the lambda returns a
        // reply. After a timeout the value_or below supplies a default one.
        EXPECT_TRUE(TickUntil([&] { return reply.has_value(); }));
        return reply.value_or(GiftCodeReply{});
    };

    GiftCodeReply asked = send(GameServiceRequests::kRedeemGetPath, "sendCode", true);
    EXPECT_EQ(asked.status, Status::Accepted);
    EXPECT_EQ(asked.amount, 25);
    // Asking for the amount did not use the code up; only accepting it does, so this succeeds and
    // the repeat is refused.
    GiftCodeReply taken = send(GameServiceRequests::kRedeemAcceptPath, "acceptCode", false);
    EXPECT_EQ(taken.status, Status::Accepted);
    EXPECT_EQ(send(GameServiceRequests::kRedeemAcceptPath, "acceptCode", false).status, Status::Refused)
        << "a code is taken once";

    auto received = service->Received();
    // One query and two accepts: the refused accept is recorded as well. The indexing below
    // depends on this count.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].route, Route::GiftGet);
    EXPECT_EQ(received[1].route, Route::GiftAccept);
    EXPECT_EQ(received[0].plain, R"({"gcode":"ABC-123"})");

    // A service that answers the code as a string is refused, and one that answers garbage is a bad frame.
    service->AddGiftCode("XYZ", 5);
    // Faults are set by path without the query. The fault stays in force until another replaces
    // it, as happens below.
    service->SetFault("/gameapi/morbrikb.do", Fault{Fault::Kind::WrongCode});
    reply.reset();
    // On a transport error Failed() only records the call and reply stays empty, so the wait below
    // would run to its limit and fail there.
    client->SendHttpRequest(Url(GameServiceRequests::kRedeemGetPath), GameServiceRequests::GiftCodeBody("XYZ"),
                            [&](const std::string&, const Bytes& d) { reply = GameServiceRequests::ParseGiftCodeReply(d); },
                            Failed(), "sendCode");
    ASSERT_TRUE(TickUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->status, Status::Refused);
    // code holds the JSON text of the value, so a string keeps its quotes.
    EXPECT_EQ(reply->code, "\"0\"");

    // Garbage still arrives through the finished callback, as the transfer itself succeeds. It is
    // the parser that reports the bad frame.
    service->SetFault("/gameapi/morbrikb.do", Fault{Fault::Kind::Garbage});
    reply.reset();
    client->SendHttpRequest(Url(GameServiceRequests::kRedeemGetPath), GameServiceRequests::GiftCodeBody("XYZ"),
                            [&](const std::string&, const Bytes& d) { reply = GameServiceRequests::ParseGiftCodeReply(d); },
                            Failed(), "sendCode");
    ASSERT_TRUE(TickUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->status, Status::BadFrame);
}

TEST_F(GameServiceRoundTripTest, ServerDateTaskReadsTheServiceDate) {
    // Provoked by the HTTP 500 row below.
    testing_support::ExpectLogError logged_error("Server date request failed: HTTP");
    service->SetServerDate("2026-2-3 4:05:06");
    struct Case {
        const char* name;
        Fault fault;
        bool success;
    };
    const Case cases[] = {
        {"normal", Fault{}, true},
        {"http 500", Fault{Fault::Kind::Fail}, false},
        {"garbage", Fault{Fault::Kind::Garbage}, false},
        {"code as a string", Fault{Fault::Kind::WrongCode}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default Fault in the first row means normal service; each later row replaces the
        // fault of the row before it.
        service->SetFault("/gameapi/GameCommonNo.do", c.fault);
        // Without this the count of received requests would grow from row to row and the check for
        // exactly one would fail.
        service->ClearReceived();
        std::optional<ServerDateReply> reply;
        // The request is a coroutine, so it advances only while the world ticks. The callback must
        // run on failure too, since every row waits for it.
        client->StartCoroutine(GameServiceRequests::RequestServerDate(
            Url(GameServiceRequests::kTimeserverPath), [&](const ServerDateReply& r) { reply = r; }));
        ASSERT_TRUE(TickUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(reply->success, c.success);
        if (c.success) {
            EXPECT_EQ(reply->date.year, 2026);
            EXPECT_EQ(reply->date.day, 3);
            EXPECT_EQ(reply->date.minute, 5);
        }
        auto received = service->Received();
        // Exactly one request, also in the failing rows: a failed date request is not repeated.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, "GET");
        // valid describes the request and not the answer, so it holds even where the service was
        // told to reply badly.
        EXPECT_TRUE(received[0].valid) << "the query carries the command: " << received[0].problem;
    }
}

} // namespace
