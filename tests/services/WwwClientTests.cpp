// The web client against the test game service on loopback: methods and bodies, main-thread
// callbacks in completion order, transport errors, time-outs and request tasks' lifetimes.
#include "services/wwwClient.h"

#include <chrono>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/services/GameServiceFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace services_testing;
using game_service::Fault;

using WwwClientTest = GameServiceFixture;

TEST_F(WwwClientTest, NoBodyIsAGetAndABodyIsAPostSentUnchanged) {
    service->PutFile("hello.txt", B("hello"));
    service->PutFile("empty.txt", {});
    // The body is optional because no body and an empty body are different requests: std::nullopt
    // sends a GET, while an empty Bytes still sends a POST.
    struct Case {
        const char* name;
        std::string path;
        std::optional<Bytes> body;
        const char* method;
    };
    // The first POST holds zero bytes, bytes above 0x7f, a quote and a line break, which would be
    // cut short or altered if the body were handled as a C string or as text.
    const Case cases[] = {
        {"get", "/files/hello.txt?rand=42", std::nullopt, "GET"},
        {"post with every byte value kind", "/gameapi/kestrelHub2.do?action=logAllInfo&json=",
         Bytes{0x00, 0x01, 0x7f, 0x80, 0xff, '{', '"', '\r', '\n', 0x00}, "POST"},
        {"post with an empty body", "/gameapi/kestrelHub2.do?action=logAllInfo&json=", Bytes{}, "POST"},
        {"get of an empty reply", "/files/empty.txt", std::nullopt, "GET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearReceived();
        // `calls` is filled by the callbacks from Finished and Failed. It is emptied for each case
        // so that the wait below ends on this request's callback.
        calls.clear();
        client->SendHttpRequest(Url(c.path), c.body, Finished(), Failed(), c.name);
        ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
        auto received = service->Received();
        // Exactly one request may arrive, so neither a repeat nor an extra probe goes unnoticed.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, c.method);
        EXPECT_EQ(received[0].target, c.path);
        EXPECT_EQ(received[0].body, c.body.value_or(Bytes{}));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].finished);
        EXPECT_EQ(calls[0].action, c.name);
    }
    // The GET's finished callback carried the file.
    service->ClearReceived();
    calls.clear();
    client->SendHttpRequest(Url("/hello.txt"), std::nullopt, Finished(), Failed(), "file");
    ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(S(calls[0].data), "hello");
}

TEST_F(WwwClientTest, TwoRequestsInOneFrameBothCompleteWithCallbacksFromTheFrameLoop) {
    service->PutFile("a.txt", B("first"));
    service->PutFile("b.txt", B("second"));
    client->SendHttpRequest(Url("/a.txt"), std::nullopt, Finished(), Failed(), "a");
    client->SendHttpRequest(Url("/b.txt"), std::nullopt, Finished(), Failed(), "b");
    EXPECT_TRUE(calls.empty()) << "sending must not wait for the reply";

    ASSERT_TRUE(TickUntil([&] { return calls.size() == 2; }));
    for (const Call& call : calls) {
        EXPECT_TRUE(call.finished);
        EXPECT_EQ(call.thread, main_thread);
        // The callback has to run during a frame, on the main thread, and not whenever the
        // transfer happens to end.
        EXPECT_TRUE(call.inside_tick) << call.action;
        // Either reply may come first, so the expected text is chosen by the action name and not
        // by position.
        EXPECT_EQ(S(call.data), call.action == "a" ? "first" : "second");
    }
    // Two calls with the same action would mean that one request was reported twice and the other
    // not at all.
    EXPECT_NE(calls[0].action, calls[1].action);
    EXPECT_EQ(service->ReceivedCount(), 2u);
}

TEST_F(WwwClientTest, CallbacksKeepCompletionOrderWhenBothFinishBetweenTwoFrames) {
    service->PutFile("slow.txt", B("slow"));
    service->PutFile("fast.txt", B("fast"));
    service->SetFault("/slow.txt", Fault{Fault::Kind::Delay, std::chrono::milliseconds(150)});
    client->SendHttpRequest(Url("/slow.txt"), std::nullopt, Finished(), Failed(), "slow");
    client->SendHttpRequest(Url("/fast.txt"), std::nullopt, Finished(), Failed(), "fast");

    // Both transfers end while no frame runs; the slower one was started first.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits without running a frame until the service has both requests. The limit of ten seconds
    // keeps a lost request from hanging the test.
    while (service->ReceivedCount() < 2 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(service->ReceivedCount(), 2u);
    // Much longer than the 150 ms delay, so the slow transfer has ended too before the first
    // frame. The order seen below then comes from the recorded completions and not from when the
    // frames ran.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_TRUE(TickUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[0].action, "fast");
    EXPECT_EQ(calls[1].action, "slow");
}

TEST_F(WwwClientTest, TransportErrorsCallTheErrorCallbackWithTheSentBody) {
    // The fragments match the case names, which the client writes into its log line. This one
    // covers the three cases whose names start with "http"; the others each have their own.
    testing_support::ExpectLogError logged_error("wwwClient http");
    testing_support::ExpectLogError logged_error_2("wwwClient refused connection");
    testing_support::ExpectLogError logged_error_3("wwwClient redirect: HTTP");
    testing_support::ExpectLogError logged_error_4("wwwClient file scheme: Unsupported protocol");
    // Starting and stopping a second service yields a loopback address with a port that was just
    // given up, so the connection is refused at once.
    game_service::GameService closed;
    ASSERT_TRUE(closed.Start());
    std::string closed_url = closed.BaseUrl() + "/gameapi/kestrelHub2.do?action=logAllInfo&json=";
    closed.Stop(); // nothing listens there any more

    service->SetFault("/gameapi/kestrelHub2.do", Fault{Fault::Kind::Fail});
    service->SetFault("/missing", Fault{Fault::Kind::Fail});
    // Addresses partly come from a downloaded file: a redirect is not followed, and only web
    // schemes are spoken.
    service->PutFile("elsewhere.txt", B("elsewhere"));
    service->SetFault("/moved", Fault{Fault::Kind::Redirect, {}, Url("/elsewhere.txt")});
    std::string local_file = testing_support::MakeTempDir("www-file") + "local.txt";
    std::ofstream(local_file) << "local";
    struct Case {
        const char* name;
        std::string url;
        std::optional<Bytes> body;
    };
    const Case cases[] = {
        {"http 500 on a post", Url("/gameapi/kestrelHub2.do?action=logAllInfo&json="), B("sent body")},
        {"http 500 on a get", Url("/missing"), std::nullopt},
        {"http 404", Url("/no-such-file.bytes"), std::nullopt},
        {"refused connection", closed_url, B("another body")},
        {"redirect", Url("/moved/elsewhere.txt"), std::nullopt},
        {"file scheme", "file://" + local_file, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        engine::LogCapture log;
        client->SendHttpRequest(c.url, c.body, Finished(), Failed(), c.name);
        ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].finished);
        EXPECT_EQ(calls[0].action, c.name);
        // The error callback gets back the body that was sent, not the server's reply; for a GET
        // that is empty.
        EXPECT_EQ(calls[0].data, c.body.value_or(Bytes{}));
        EXPECT_EQ(calls[0].thread, main_thread);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.name));
    }
    // The service's record is not cleared between the cases, so this looks at every request they
    // made.
    for (const auto& r : service->Received()) EXPECT_NE(r.target, "/elsewhere.txt") << "the redirect was followed";
}

TEST_F(WwwClientTest, AStalledRequestFailsAfterTheTimeOut) {
    testing_support::ExpectLogError logged_error("wwwClient sendCode: Timeout was reached");
    // Has to be set before the request is sent. One second keeps the test short, and the 20
    // seconds allowed below are far beyond it, so running out of them means that no time-out
    // happened.
    engine::BuildSettings::Override("http_timeout_seconds", "1");
    service->SetFault("/gameapi/morbrikb.do", Fault{Fault::Kind::Stall});
    auto started = std::chrono::steady_clock::now();
    client->SendHttpRequest(Url("/gameapi/morbrikb.do?action=morbrikb/GetGiftPackage&json="), B("code"), Finished(),
                            Failed(), "sendCode");
    ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }, 20.0)) << "a stalled request must not wait forever";
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Slightly under the full second, to leave room for timer rounding. A much earlier failure
    // would have some cause other than the time-out.
    EXPECT_GE(waited, 0.9) << "it failed before the service could have answered";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].finished);
    EXPECT_EQ(calls[0].data, B("code"));
    // A request that timed out is not sent a second time.
    EXPECT_EQ(service->ReceivedCount(), 1u);
}

TEST_F(WwwClientTest, SendRequestSendsNothingUntilItsTaskStarts) {
    service->PutFile("v.bytes", B("v"));
    // SendRequest only builds the task. The address and the callbacks wait inside it until a
    // component starts it.
    engine::Task task = wwwClient::SendRequest(Url("/v.bytes"), std::nullopt, Finished(), Failed(), "later");
    for (int i = 0; i < 10; ++i) Tick();
    // Gives a request sent by mistake time to reach the service, so that the zero below means
    // something.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(service->ReceivedCount(), 0u);

    client->StartCoroutine(std::move(task));
    ASSERT_TRUE(TickUntil([&] { return !calls.empty(); }));
    EXPECT_TRUE(calls[0].finished);
    EXPECT_EQ(calls[0].action, "later");

    // A built task that is dropped never sends.
    service->ClearReceived();
    { engine::Task dropped = wwwClient::SendRequest(Url("/v.bytes"), std::nullopt, Finished(), Failed(), "x"); }
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(service->ReceivedCount(), 0u);
}

TEST_F(WwwClientTest, ARequestWhoseOwnerGoesAwayCallsNothing) {
    service->SetFault("/stall", Fault{Fault::Kind::Stall});
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    // A client of its own on a separate object, so that destroying the panel ends this request
    // while the shared client lives on.
    auto* owner = panel->AddComponent<wwwClient>();
    owner->SendHttpRequest(Url("/stall"), B("body"), Finished(), Failed(), "panel");
    // The panel is destroyed only after the service has the request; otherwise the test might
    // cover a transfer that had not begun.
    ASSERT_TRUE(TickUntil([&] { return service->ReceivedCount() == 1; }));
    world->Destroy(panel);
    for (int i = 0; i < 5; ++i) Tick();
    service->Stop(); // the aborted transfer's connection is gone with it
    // Frames run once more after the service has stopped, so that a late connection error would
    // also have its chance to reach a callback.
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_TRUE(calls.empty());
}

TEST_F(WwwClientTest, CheckWwwClientMakesOnePersistentClient) {
    engine::GameObject* object = engine::GameObject::Find("wwwClient");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetComponent<wwwClient>(), wwwClient::Instance());
    // The client exists already, so this second call must find it and not add another.
    wwwClient::CheckWwwClient();
    int clients = 0;
    // The comparison adds 1 for each object with the client's name and 0 for the rest.
    for (auto& o : world->Objects()) clients += o->name == "wwwClient";
    EXPECT_EQ(clients, 1);
    // Instance must give null after this and not a pointer to the destroyed client. Other test
    // helpers remove the client in the same way.
    world->DestroyImmediate(object);
    EXPECT_EQ(wwwClient::Instance(), nullptr);
}

} // namespace
