// The connection against the loopback room server: connecting, the heartbeat and clock on a
// stepped game clock, what reaches the wire, and every fault the server can be made to commit.
#include "tests/net/service/ServiceSupport.h"
#include "tests/net/NetTestUtil.h"
#include "tests/support/TestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace net_service;
using room_server::Fault;
using net_test::ToHex;

namespace {

TEST(ConnectionService, ConnectsAndHeartbeatsOnTheGameClock) {
    Server server;
    Client c;
    EXPECT_EQ(c.net->GetStatus(), STATUS::kReady);
    ASSERT_TRUE(c.Connect(server.Port()));
    EXPECT_EQ(c.net->GetStatus(), STATUS::kConnected);
    EXPECT_TRUE(c.net->IsConnected());

    // One beat: send at t, let the reply wait in the ring, then let `ping` ms of game time pass.
    std::vector<std::string> expected = {"ff ff"};  // 65535 before any reply
    auto beat = [&](double t, double ping_ms) {
        c.clock = t;
        c.net->Pump(3.0f);  // the interval reaches the 3 s rate
        ASSERT_TRUE(Eventually([&] { return c.net->PendingEvents() > 0; }));
        c.clock = t + ping_ms / 1000.0;
        const int before = c.Count(2);
        c.net->Pump(0);
        ASSERT_EQ(c.Count(2), before + 1);
        // The next beat carries this round trip on the float game clock, cut to whole ms.
        const int whole = int(c.net->TimeManager().LastPing());
        EXPECT_NEAR(c.net->TimeManager().LastPing(), ping_ms, 0.05);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x %02x", whole >> 8, whole & 0xff);
        expected.push_back(hex);
    };
    beat(3, 80);
    beat(6, 60);
    beat(9, 70);
    beat(12, 123.7);
    const ZNetTimeManager& time = c.net->TimeManager();
    EXPECT_TRUE(time.IsSynchronized());
    EXPECT_NEAR(time.MinPing(), 30, 0.05);
    EXPECT_NEAR(time.LastPing(), 123.7, 0.05);
    // The server's clock is the wall clock in ms; the estimate starts from the 60 ms beat.
    EXPECT_GT(time.NetworkTime(), 1.6e12);

    ASSERT_TRUE(Eventually([&] { return server.Got(1, 1).size() == 4; }));
    c.clock = 15;
    c.net->Pump(3.0f);
    ASSERT_TRUE(Eventually([&] { return server.Got(1, 1).size() == 5; }));
    std::vector<std::string> pings;
    for (auto& f : server.Got(1, 1)) pings.push_back(ToHex(f.body));
    EXPECT_EQ(pings, expected);
    EXPECT_EQ(pings.back(), "00 7b");  // 123.7 ms goes as 123
    EXPECT_EQ(c.Count(994), 0);
}

TEST(ConnectionService, TheMeanOfEightySixtySeventyIsSeventy) {
    Server server;
    Client c;
    ASSERT_TRUE(c.Connect(server.Port()));
    double t = 0;
    for (double ping : {80.0, 60.0, 70.0}) {
        t += 3;
        c.clock = t;
        c.net->Pump(3.0f);
        ASSERT_TRUE(Eventually([&] { return c.net->PendingEvents() > 0; }));
        c.clock = t + ping / 1000;
        c.net->Pump(0);
    }
    EXPECT_NEAR(c.net->TimeManager().AveragePing(), 70, 0.05);
    EXPECT_NEAR(c.net->TimeManager().MinPing(), 30, 0.05);
}

TEST(ConnectionService, SilenceRaisesWaitingThenTimeOutOnce) {
    Server server;
    Client c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.Login("Quiet"));
    server.server.Inject(Fault::Stall, c.Id());

    auto step_to = [&](double until) {
        while (c.clock < until - 1e-9) {
            c.clock += 1;
            c.net->Pump(1.0f);
        }
    };
    step_to(10);
    EXPECT_EQ(c.Count(994), 0);  // 10 s is not more than 10
    step_to(12);
    EXPECT_EQ(c.Count(994), 1);
    step_to(13);
    EXPECT_EQ(c.Count(994), 1);

    // The server answers again, once the four stalled beats are in; the next beat's reply renews.
    ASSERT_TRUE(Eventually([&] { return server.Got(1, 1).size() == 4; }));
    server.server.SetStalled(c.Id(), false);
    step_to(15);  // a beat leaves at 15
    ASSERT_TRUE(c.PumpUntil([&] { return c.Count(993) == 1; }));
    EXPECT_EQ(c.Count(2), 1);

    server.server.Inject(Fault::Stall, c.Id());
    step_to(25);
    EXPECT_EQ(c.Count(994), 1);
    step_to(26);  // waiting again after the renewal
    EXPECT_EQ(c.Count(994), 2);
    step_to(46);  // 31 s after the last reply
    EXPECT_EQ(c.Count(995), 1);
    step_to(120);
    EXPECT_EQ(c.Count(995), 1);
    EXPECT_EQ(c.Count(994), 2);
    EXPECT_TRUE(c.net->IsConnected());  // a time-out only tells; the owner decides
}

TEST(ConnectionService, ARefusedPortRaisesConnectionTimeout) {
    testing_support::ExpectLogError not_yet("Send Error, STATUS.kConnected:kConnecting");
    int port = 0;
    {
        Server gone;
        port = gone.Port();
    }
    Client c;
    c.net->Connect("127.0.0.1", port);
    ASSERT_TRUE(c.PumpUntil([&] { return c.Count(996) == 1; }));
    EXPECT_EQ(c.net->GetStatus(), STATUS::kConnecting);
    // The object takes no second attempt.
    c.net->Connect("127.0.0.1", port);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    c.net->Pump(0);
    EXPECT_EQ(c.Count(996), 1);
    // Sending outside kConnected is refused with the state's name.
    engine::LogCapture log;
    c.net->Send(LeaveRoomRequest());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Send Error, STATUS.kConnected:kConnecting"));
}

TEST(ConnectionService, AnUnknownHostRaisesGetHostAddressesError) {
    Client c;
    engine::LogCapture log;
    c.net->Connect("no such host.invalid", 1);
    EXPECT_EQ(c.Count(992), 1);
    EXPECT_EQ(c.net->GetStatus(), STATUS::kReady);
    EXPECT_EQ(c.net->GetHostAddresses("no such host.invalid"), "");
    EXPECT_EQ(c.Count(992), 2);
    EXPECT_EQ(c.net->GetHostAddresses("127.0.0.1"), "127.0.0.1");
}

TEST(ConnectionService, RequestBodiesReachTheServerByteForByte) {
    testing_support::ExpectLogError outside("room id 70000 is outside 0..65535");
    Server server;
    Client c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.Login("Bob"));
    c.net->Send(JoinRoomRequest(5));
    c.net->Send(JoinRoomRequest(70000));  // no frame: never room 4464
    auto object_of = [](size_t size) {
        NetDataObject o;
        o.PutUtfString("s", std::string(size - 9, 'x'));
        return o;
    };
    c.net->Send(BroadcastMessageRequest(object_of(250)));
    c.net->Send(BroadcastMessageRequest(object_of(254)));
    c.net->Send(LeaveRoomRequest());
    ASSERT_TRUE(Eventually([&] { return server.Got(2, 11).size() == 1; }));

    ASSERT_EQ(server.Got(1, 3).size(), 1u);
    EXPECT_EQ(ToHex(server.Got(1, 3)[0].body), "00 00 00 00 00 03 42 6f 62");
    ASSERT_EQ(server.Got(2, 8).size(), 1u);
    EXPECT_EQ(ToHex(server.Got(2, 8)[0].body), "00 05 00 00");
    auto casts = server.Got(2, 24);
    ASSERT_EQ(casts.size(), 2u);
    EXPECT_EQ(casts[0].compressed, 0);
    EXPECT_EQ(casts[0].body.size(), 252u);
    EXPECT_EQ(casts[1].compressed, 1);
    EXPECT_EQ(casts[1].body.size(), 256u);  // as the server inflated it
    EXPECT_EQ(casts[1].body[0], 0x00);
    EXPECT_EQ(casts[1].body[1], 254);
    EXPECT_TRUE(server.Got(2, 11)[0].body.empty());
    // A request object can be sent again: the cipher works on a copy of its frame.
    LeaveRoomRequest again;
    c.net->Send(again);
    c.net->Send(again);
    ASSERT_TRUE(Eventually([&] { return server.Got(2, 11).size() == 3; }));
}

// Each fault knob: what the client must make of it.
TEST(ConnectionService, FaultKnobs) {
    struct Case {
        Fault fault;
        std::vector<std::string> messages;  // "key=value" of every message that must arrive, in order
        const char* logged;                 // a warning or error that must be written, or null
        bool killed;
    };
    const Case cases[] = {
        {Fault::Length9, {"before=length-9"}, "packet error", true},
        {Fault::Length4097, {"before=length-4097"}, "packet error", true},
        {Fault::SplitFrame, {"split=after 12 bytes", "split=after 4 bytes", "sentinel=split-frame"}, nullptr, false},
        {Fault::TwoInOneWrite, {"pair=first", "pair=second", "sentinel=two-in-one-write"}, nullptr, false},
        {Fault::TruncatedBody, {"sentinel=truncated-body"}, "shorter than its fields", false},
        {Fault::CorruptZlib, {"sentinel=corrupt-zlib"}, "is not a whole zlib stream", false},
        {Fault::InflateBomb, {"sentinel=inflate-bomb"}, "inflates past 1 MiB", false},
        {Fault::Command997, {"sentinel=command-997"}, "belongs to the connection's own events", false},
        {Fault::Command999, {"sentinel=command-999"}, "belongs to the connection's own events", false},
        {Fault::AbruptClose, {}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(room_server::FaultName(c.fault));
        Server server;
        Client client;
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.Login("Target"));
        const int me = client.Id();
        engine::LogCapture log;
        // A broken length is an error; the other faults are warnings.
        testing_support::ExpectLogError broken(c.killed && c.logged ? c.logged : "");
        server.server.Inject(c.fault, me);
        if (c.killed) {
            ASSERT_TRUE(client.PumpUntil([&] { return client.Count(997) == 1; }));
            EXPECT_EQ(client.net->GetStatus(), STATUS::kReady);
            EXPECT_FALSE(client.net->Inited());
        } else {
            ASSERT_TRUE(client.WaitForSentinel(room_server::FaultName(c.fault)));
            EXPECT_TRUE(client.net->IsConnected());
            EXPECT_EQ(client.Count(997), 0);
        }
        std::vector<std::string> got;
        for (auto& d : client.room[25]) {
            NetDataObject m = d.GetObject("message");
            for (const std::string& key : m.GetKeys()) got.push_back(key + "=" + m.GetUtfString(key));
        }
        EXPECT_EQ(got, c.messages);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // Nothing the faults carried changed the model or reached another listener.
        EXPECT_EQ(client.Id(), me);
        EXPECT_EQ(client.net->Myself().Name(), "Target");
        EXPECT_EQ(client.net->CurRoom(), nullptr);
        EXPECT_TRUE(client.room[9].empty());
        EXPECT_TRUE(client.room[10].empty());
        EXPECT_EQ(client.Count(4), 1);
        EXPECT_EQ(client.Count(999), 1);
        if (c.killed) {
            // The frames cut before the error came first; a later pump raises nothing more.
            client.net->Pump(0);
            EXPECT_EQ(client.Count(997), 1);
            EXPECT_EQ(client.Count(998), 0);
        }
    }
}

TEST(ConnectionService, AFullRingHoldsFiveHundredElevenEventsAndKeepsTheClose) {
    Server server;
    Client c;
    ASSERT_TRUE(c.Connect(server.Port()));
    ASSERT_TRUE(c.Login("Flooded"));
    // 520 message frames in one write while the client does not pump.
    std::vector<uint8_t> burst;
    for (int i = 0; i < 520; ++i) {
        NetDataObject m;
        m.PutInt("n", i);
        ZNetSdk::BinaryProtocol::BufferWriter body;
        body.PushUInt16(0);
        body.PushObject(m);
        auto frame = server.server.MakeFrame(2, 25, body.ToByteArray());
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    server.server.SendRaw(c.Id(), {burst});
    ASSERT_TRUE(Eventually([&] { return c.net->PendingEvents() == 511; }));
    server.server.Inject(Fault::AbruptClose, c.Id());
    ASSERT_TRUE(Eventually([&] { return server.server.SessionCount() == 0; }));
    ASSERT_TRUE(Eventually([&] { return c.net->HeldEvents() == 1; }));  // the reset met the full ring

    engine::LogCapture log;
    c.net->Pump(0);
    ASSERT_EQ(c.room[25].size(), 511u);
    EXPECT_EQ(c.room[25].front().GetObject("message").GetInt("n"), 0);
    EXPECT_EQ(c.room[25].back().GetObject("message").GetInt("n"), 510);
    int dropped = 0;
    for (auto& line : log.Lines()) dropped += line.text.find("the event ring is full; dropped frame 2/25") != std::string::npos;
    EXPECT_EQ(dropped, 9);
    EXPECT_EQ(c.net->HeldEvents(), 0);
    // The close met a full ring and was kept: the kill follows.
    ASSERT_TRUE(c.PumpUntil([&] { return c.Count(997) == 1; }));
    EXPECT_EQ(c.net->GetStatus(), STATUS::kReady);
}

TEST(ConnectionService, CloseRaisesDisconnectAndReleasingClosesTheSocket) {
    Server server;
    {
        Client c;
        ASSERT_TRUE(c.Connect(server.Port()));
        ASSERT_TRUE(Eventually([&] { return server.server.SessionCount() == 1; }));
        c.net->Close();  // kClosed until the worker has finished the disconnect
        EXPECT_NE(c.net->GetStatus(), STATUS::kConnected);
        ASSERT_TRUE(c.PumpUntil([&] { return c.Count(998) == 1; }));
        EXPECT_EQ(c.net->GetStatus(), STATUS::kReady);
        EXPECT_FALSE(c.net->Inited());
        EXPECT_TRUE(Eventually([&] { return server.server.SessionCount() == 0; }));
        c.net->Close();  // in kReady: nothing
        c.net->Pump(0);
        EXPECT_EQ(c.Count(998), 1);
        EXPECT_EQ(c.Count(997), 0);
    }
    // Released while frames stream in: the socket closes, and no completion outlives its hold.
    for (int round = 0; round < 5; ++round) {
        Client c;
        ASSERT_TRUE(c.Connect(server.Port()));
        ASSERT_TRUE(c.Login("Leaving"));
        std::vector<std::vector<uint8_t>> writes;
        for (int i = 0; i < 20; ++i) {
            NetDataObject m;
            m.PutUtfString("pad", std::string(3000, char('a' + i)));
            ZNetSdk::BinaryProtocol::BufferWriter body;
            body.PushUInt16(0);
            body.PushObject(m);
            writes.push_back(server.server.MakeFrame(2, 25, body.ToByteArray()));
        }
        server.server.SendRaw(c.Id(), writes);
        for (int i = 0; i < 10; ++i) c.net->Send(HeartBeatRequest(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 15));
        c.net.reset();
        EXPECT_TRUE(Eventually([&] { return server.server.SessionCount() == 0; }));
        EXPECT_EQ(c.Count(998) + c.Count(997), 0);
    }
}

} // namespace
