// The test game service itself: what it accepts, what it serves, its faults, and the program's
// start and clean stop.
#include "tools/game-service/GameService.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Settings.h"
#include "services/HttpRequest.h"
#include "services/XXTEAUtils.h"
#include "tests/support/TestSupport.h"

namespace {

using game_service::Bytes;
using game_service::Fault;
using game_service::GameService;
using game_service::Route;
using Json = nlohmann::json;

// Sixteen bytes, the full width of an XXTEA key. WithKey hands it to the service and Enciphered
// and Deciphered use it on the client side, so both ends must hold the same value.
const std::string kKey = "ToolTestKey-1234";
// Nothing follows "json=" because the enciphered payload travels in the POST body, not in the
// query.
const std::string kStatistics = "/gameapi/kestrelHub2.do?action=logAllInfo&json=";

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string S(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
// value() throws when encryption fails, so a test stops there instead of sending an empty body.
Bytes Enciphered(const std::string& text) { return XXTEAUtils::Encrypt(B(text), B(kKey)).value(); }
// Text that does not decipher comes back empty, so the caller's JSON check fails on it rather than
// on a dereferenced empty result.
std::string Deciphered(const Bytes& bytes) {
    auto plain = XXTEAUtils::Decrypt(bytes, B(kKey));
    return plain ? S(*plain) : std::string();
}

// The other options keep their defaults; tests that need ports or a date add them to the returned
// copy.
game_service::Options WithKey() {
    game_service::Options options;
    options.service_key = kKey;
    return options;
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the service looks for it.
    std::ofstream(path, std::ios::binary) << text;
}

// Waits for a request without a world: the test thread is the main thread here.
bool WaitDone(const HttpRequest& request, double seconds = 10.0) {
    // Counted on the steady clock, so a change of the system time can neither cut the wait short
    // nor stretch it.
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!request.IsDone() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked once more after the loop: a request that finishes during the last sleep still counts
    // as done.
    return request.IsDone();
}

TEST(GameServiceTest, StatisticsMustDecipherToTheFourMemberEnvelope) {
    GameService service(WithKey());
    // The member `data` is a string that itself holds JSON text, hence the escaped quotes. The
    // cases below turn on this: a real object there is refused, and so is text that parses to an
    // array.
    const std::string good = R"({"gamename":"com.corvanegame.morbrik","uuid":"","action":"Logout","data":"{\"count\":1}"})";
    struct Case {
        const char* name;
        const char* method;
        Bytes body;
        bool valid;
    };
    // Each refused row breaks one rule: a member too many, one missing, `data` of the wrong type
    // or content, a foreign game name, a body that was not enciphered, or the wrong method.
    const Case cases[] = {
        {"the envelope", "POST", Enciphered(good), true},
        {"a fifth member", "POST",
         Enciphered(R"({"gamename":"com.corvanegame.morbrik","uuid":"","action":"Logout","data":"{}","x":1})"), false},
        {"no uuid", "POST", Enciphered(R"({"gamename":"com.corvanegame.morbrik","action":"Logout","data":"{}"})"), false},
        {"data as an object", "POST",
         Enciphered(R"({"gamename":"com.corvanegame.morbrik","uuid":"","action":"Logout","data":{"count":1}})"), false},
        {"data not an object's text", "POST",
         Enciphered(R"({"gamename":"com.corvanegame.morbrik","uuid":"","action":"Logout","data":"[1]"})"), false},
        {"another game", "POST", Enciphered(R"({"gamename":"other","uuid":"","action":"Logout","data":"{}"})"), false},
        {"plain text", "POST", B("{\"a\":1}"), false},
        {"a GET", "GET", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the records of earlier rows would pile up and the size check of one below
        // would fail from the second row on.
        service.ClearReceived();
        GameService::Reply reply = service.Handle(c.method, kStatistics, c.body);
        auto received = service.Received();
        ASSERT_EQ(received.size(), 1u);
        // The route follows from the target alone, so a refused request is still filed under
        // statistics, with `valid` and `problem` telling what went wrong.
        EXPECT_EQ(received[0].route, Route::Statistics);
        EXPECT_EQ(received[0].valid, c.valid) << received[0].problem;
        // Refusals are answered in cipher too, even for the plain text and GET rows. Code 0 means
        // taken and 1 means refused.
        EXPECT_EQ(Json::parse(Deciphered(reply.body), nullptr, false)["code"], c.valid ? 0 : 1);
    }
}

// Leading folders of the request are dropped until the remainder names a file.
// "/game/morbrik/new_version/Config/abc.bytes" ends up at Config/abc.bytes under the root, while
// ".../ConfigTest/abc.bytes" finds neither ConfigTest/abc.bytes nor a bare abc.bytes and gets 404.
TEST(GameServiceTest, FilesAreServedByTheLongestTailOfThePathInsideTheRoot) {
    std::string dir = testing_support::MakeTempDir("service-root");
    std::filesystem::path root = std::filesystem::path(dir) / "root";
    WriteFile(root / "Morbrik_version.bytes", "version");
    WriteFile(root / "Config" / "abc.bytes", "table");
    // A real file one level above the root, so that the dot-dot row would have something to reach
    // if the path were followed.
    WriteFile(std::filesystem::path(dir) / "outside.txt", "secret");
    game_service::Options options;
    options.root = root.string();
    GameService service(options);
    // Files put in memory are found by the same tail rule as those on disk, as the
    // "/any/where/mem.bytes" row shows.
    service.PutFile("mem.bytes", B("memory"));
    struct Case {
        const char* method;
        const char* target;
        int status;
        const char* body;
    };
    // The query plays no part in the lookup. A "." or ".." segment gives 404 even where the
    // resolved path exists, and so does a folder. POST to a file path is 404, whereas DELETE is
    // refused as a method with 405.
    const Case cases[] = {
        {"GET", "/game/morbrik/new_version/Morbrik_version.bytes?rand=42", 200, "version"},
        {"GET", "/game/morbrik/new_version/Config/abc.bytes?rand=7", 200, "table"},
        {"GET", "/game/morbrik/new_version/ConfigTest/abc.bytes?rand=7", 404, nullptr},
        {"GET", "/any/where/mem.bytes", 200, "memory"},
        {"GET", "/../outside.txt", 404, nullptr},
        {"GET", "/Config/./abc.bytes", 404, nullptr},
        {"GET", "/Config", 404, nullptr},
        {"POST", "/Config/abc.bytes", 404, nullptr},
        {"DELETE", "/Config/abc.bytes", 405, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        GameService::Reply reply = service.Handle(c.method, c.target, {});
        EXPECT_EQ(reply.status, c.status);
        // Rows with a null body check the status alone.
        if (c.body) {
            EXPECT_EQ(S(reply.body), c.body);
        }
    }
}

TEST(GameServiceTest, TheLongestFaultPrefixWins) {
    GameService service(WithKey());
    service.AddGiftCode("CODE", 25);
    // This prefix covers both gift actions; the longer one set next takes over for
    // AcceptGiftPackage, so the two requests below must fail in different ways.
    service.SetFault("/gameapi/morbrikb.do", Fault{Fault::Kind::Fail});
    service.SetFault("/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage", Fault{Fault::Kind::WrongCode});
    Bytes body = Enciphered(R"({"gcode":"CODE"})");

    // GetGiftPackage matches just the shorter prefix, so it gets the plain failure.
    auto get = service.Handle("POST", "/gameapi/morbrikb.do?action=morbrikb/GetGiftPackage&json=", body);
    EXPECT_EQ(get.status, 500);
    auto accept = service.Handle("POST", "/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage&json=", body);
    EXPECT_EQ(accept.status, 200);
    // The wrong code is the text "0" where a good reply has the number 0. The JSON comparison
    // keeps the two types apart, so this check would not pass on an ordinary success.
    EXPECT_EQ(Json::parse(Deciphered(accept.body)), (Json{{"code", "0"}}));

    // A faulty answer takes no code: once the faults are gone the code is still there to take.
    service.ClearFaults();
    auto again = service.Handle("POST", "/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage&json=", body);
    EXPECT_EQ(Json::parse(Deciphered(again.body)), (Json{{"code", 0}}));
    // The same body a second time: the code was used up by the request before, so the answer
    // changes from 0 to 2.
    auto twice = service.Handle("POST", "/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage&json=", body);
    EXPECT_EQ(Json::parse(Deciphered(twice.body)), (Json{{"code", 2}}));
    // Faulty replies are recorded like good ones: one Get and three Accepts make four.
    EXPECT_EQ(service.ReceivedCount(), 4u);
}

// Sends raw bytes to the service on loopback and reads until it closes (or `seconds` pass).
struct RawReply {
    std::string text;
    // Set when the service ends the connection. It stays false when Exchange stops because a whole
    // reply has arrived or the time is up.
    bool closed = false;
    // In "HTTP/1.1 200 OK" the status starts at offset 9 and atoi stops at the space after it. A
    // reply too short to hold a status, or none at all, gives 0.
    int Status() const { return text.size() > 12 ? std::atoi(text.c_str() + 9) : 0; }
    std::string Body() const {
        size_t end = text.find("\r\n\r\n");
        // The four characters skipped are the blank line between headers and body.
        return end == std::string::npos ? std::string() : text.substr(end + 4);
    }
};

// Written on bare sockets so that tests can send malformed requests and see the exact bytes of the
// reply. A failed connect returns an empty reply, which shows up as status 0.
RawReply Exchange(std::uint16_t port, const std::string& request, double seconds = 10.0) {
    RawReply reply;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return reply;
    }
    // With MSG_NOSIGNAL a connection the service has already closed makes send return an error
    // instead of raising SIGPIPE, which would end the whole test binary.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < limit) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 20 ms so that the deadline is looked at again even when nothing
        // arrives.
        if (poll(&p, 1, 20) <= 0) continue;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative value an error such as a reset; both count as
        // the service having cut the connection.
        if (n <= 0) {
            reply.closed = true;
            break;
        }
        reply.text.append(buffer, size_t(n));
        // A whole reply is enough: a refused body is not waited out.
        size_t end = reply.text.find("\r\n\r\n");
        // The header name with its colon and space is 16 characters long, hence the 16 below. With
        // the blank line at offset 60 and a length of 5, the reply is whole at 60 + 4 + 5 = 69
        // bytes. The name must stand before the blank line, so the same words inside a body are
        // not taken for the header.
        size_t length = reply.text.find("Content-Length: ");
        if (end != std::string::npos && length != std::string::npos && length < end &&
            reply.text.size() >= end + 4 + size_t(std::atoi(reply.text.c_str() + length + 16)))
            break;
    }
    close(fd);
    return reply;
}

// Content-Length is written even for an empty body, as 0, so the service knows where each request
// ends.
std::string Request(const std::string& method, const std::string& target, const std::string& body = {}) {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

TEST(GameServiceTest, FaultsAndRefusalsGoOverTheWire) {
    game_service::Options options = WithKey();
    // Port 0 lets the system pick a free port, here twice, so the service listens on two different
    // ones.
    options.ports = {0, 0};
    // A fixed date lets the reply be compared with a literal instead of the clock.
    options.server_date = "2026-01-02 03:04:05";
    GameService service(options);
    ASSERT_TRUE(service.Start());
    ASSERT_NE(service.Port(0), service.Port(1));
    service.PutFile("Morbrik_version.bytes", B("v1"));
    service.SetFault("/fail", Fault{Fault::Kind::Fail});
    service.SetFault("/garbage", Fault{Fault::Kind::Garbage});
    // Exchange does not follow redirects, so nothing needs to listen at this target.
    service.SetFault("/moved", Fault{Fault::Kind::Redirect, std::chrono::milliseconds(0), "http://127.0.0.1:1/x"});
    // The escapes decode to {"cmd":"GetServerTime"}. The target is kept escaped because the record
    // is compared with it further down.
    const std::string date = "/gameapi/GameCommonNo.do?json=%7B%22cmd%22%3A%22GetServerTime%22%7D";
    struct Case {
        const char* name;
        std::string request;
        int status;
        const char* body_part;  // in the reply body; none to skip
    };
    // The fault and dot-dot rows end in the name of a file that is served, so without the fault or
    // the refusal they would give 200 and "v1". The row past the limit sends headers alone: the
    // 413 has to come from the announced length, without waiting for a body.
    const Case cases[] = {
        {"a file", Request("GET", "/new_version/Morbrik_version.bytes?rand=3"), 200, "v1"},
        {"the server date", Request("GET", date), 200, "2026-01-02 03:04:05"},
        {"a failing path", Request("GET", "/fail/Morbrik_version.bytes"), 500, "fault"},
        {"garbage", Request("GET", "/garbage/Morbrik_version.bytes"), 200, "not a frame"},
        {"a redirect", Request("GET", "/moved/a"), 302, nullptr},
        {"a dot-dot path", Request("GET", "/../Morbrik_version.bytes"), 404, nullptr},
        {"statistics", Request("POST", "/gameapi/kestrelHub2.do?action=logAllInfo&json=", S(Enciphered(R"({"gamename":"com.corvanegame.morbrik","uuid":"","action":"Logout","data":"{}"})"))), 200, nullptr},
        {"an unknown method", Request("DELETE", "/Config/abc.bytes"), 405, nullptr},
        {"a body past the limit", "POST /gameapi/kestrelHub2.do HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", 413, nullptr},
        {"not HTTP at all", "\x16\x03\x01 hello\r\n\r\n", 400, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table runs over the second port and the redirect check after it over the first, so
        // both listeners are exercised.
        RawReply reply = Exchange(service.Port(1), c.request);
        EXPECT_NE(reply.text.find("Connection: close"), std::string::npos) << "one request per connection";
        EXPECT_EQ(reply.Status(), c.status) << reply.text;
        if (c.body_part) {
            EXPECT_NE(reply.Body().find(c.body_part), std::string::npos) << reply.text;
        }
    }
    RawReply moved = Exchange(service.Port(0), Request("GET", "/moved/a"));
    EXPECT_NE(moved.text.find("Location: http://127.0.0.1:1/x"), std::string::npos) << moved.text;
    // The target is recorded as sent, query and escapes included; a POST body arrives whole.
    bool seen_date = false, seen_statistics = false;
    for (const auto& r : service.Received()) {
        // Matches just if the service keeps the raw target; a decoded or shortened one would
        // differ from the escaped string.
        seen_date = seen_date || r.target == date;
        seen_statistics = seen_statistics || (r.route == Route::Statistics && r.valid);
    }
    EXPECT_TRUE(seen_date);
    EXPECT_TRUE(seen_statistics);
    service.Stop();
}

TEST(GameServiceTest, ALateReplyComesAfterItsDelayAndDoesNotHoldOthers) {
    GameService service(WithKey());
    ASSERT_TRUE(service.Start());
    service.PutFile("a.bytes", B("late"));
    service.PutFile("b.bytes", B("quick"));
    service.SetFault("/slow", Fault{Fault::Kind::Delay, std::chrono::milliseconds(400)});
    // Taken before the slow request is sent, so the time measured for it cannot come out below its
    // 400 ms delay.
    auto start = std::chrono::steady_clock::now();
    RawReply late;
    // Exchange blocks until its reply is in, so the slow request needs a thread of its own.
    std::thread slow([&] { late = Exchange(service.Port(), Request("GET", "/slow/a.bytes")); });
    // Gives the slow request a head start, so that it is already being held when the quick one
    // arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    RawReply quick = Exchange(service.Port(), Request("GET", "/b.bytes"));
    // This span includes the 50 ms head start, leaving the quick request about 350 ms before it
    // would pass the limit.
    auto quick_took = std::chrono::steady_clock::now() - start;
    // The join must come before `late` is read, since the other thread writes it.
    slow.join();
    auto late_took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(quick.Body(), "quick");
    EXPECT_LT(quick_took, std::chrono::milliseconds(400));
    EXPECT_EQ(late.Body(), "late");
    EXPECT_GE(late_took, std::chrono::milliseconds(400));
    service.Stop();
}

TEST(GameServiceTest, StopCutsOffAStallWithoutAnAnswer) {
    GameService service;
    ASSERT_TRUE(service.Start());
    // The prefix "/" matches any target, so the request hangs whatever it asks for.
    service.SetFault("/", Fault{Fault::Kind::Stall});
    RawReply reply;
    std::thread client([&] { reply = Exchange(service.Port(), Request("GET", "/x"), 10.0); });
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Stop must meet a request the service has already taken, so the test waits until one is
    // recorded.
    while (service.ReceivedCount() == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A little more time for the recorded request to settle into its stall before the service is
    // stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    service.Stop();
    client.join();
    // Tells a connection cut by Stop from an Exchange that merely ran out of its own ten seconds.
    EXPECT_TRUE(reply.closed);
    EXPECT_EQ(reply.text, "") << "a stalled request gets no status line";
}

TEST(GameServiceTest, AHeldPortFailsToStart) {
    GameService first;
    ASSERT_TRUE(first.Start());
    game_service::Options options;
    // The first service still listens on this port, so the second cannot bind it.
    options.ports = {first.Port()};
    GameService second(options);
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(second.IsRunning());
}

TEST(GameServiceTest, StopClosesAStalledConnection) {
    GameService service;
    ASSERT_TRUE(service.Start());
    service.SetFault("/", Fault{Fault::Kind::Stall});
    // Far longer than the ten seconds WaitDone allows, so the error expected below comes from the
    // closed connection and not from the client's own timeout.
    engine::BuildSettings::Override("http_timeout_seconds", "60");
    HttpRequest request = HttpRequest::Get(service.BaseUrl() + "/anything");
    request.Send();
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (service.ReceivedCount() == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(service.ReceivedCount(), 1u);
    service.Stop();
    EXPECT_FALSE(service.IsRunning());
    ASSERT_TRUE(WaitDone(request)) << "the client should see the connection close";
    EXPECT_TRUE(request.HasError());
    engine::BuildSettings::ClearOverrides();
}

TEST(GameServiceTest, TheProgramServesAndStopsCleanlyOnSigterm) {
    std::string dir = testing_support::MakeTempDir("service-program");
    WriteFile(std::filesystem::path(dir) / "root" / "Morbrik_version.bytes", "version text");
    WriteFile(std::filesystem::path(dir) / "settings.json", R"({"service_key": "ProgramKey-12345"})");

    // Everything the child needs is built before the fork: it only execs.
    std::string root = dir + "root", settings = dir + "settings.json";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child's standard output becomes the pipe's write end, which is how the test reads the
    // address the program prints.
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(GAME_SERVICE_EXE, GAME_SERVICE_EXE, "--port", "0", "--root", root.c_str(), "--settings", settings.c_str(),
              static_cast<char*>(nullptr));
        // Reached when execl fails. _exit leaves without running the exit handlers or flushing the
        // buffers copied from the test process.
        _exit(127);
    }
    // While the parent held a write end of its own, the reads at the end of the test would never
    // see the end of the output.
    close(out[1]);
    FILE* output = fdopen(out[0], "r");
    char line[256] = {};
    // Blocks until the program prints a line, so it also serves as the wait for the service to be
    // listening.
    ASSERT_NE(fgets(line, sizeof line, output), nullptr) << "the program printed nothing";
    std::string first = line;
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    std::string base = first.substr(std::string("listening on ").size());
    while (!base.empty() && (base.back() == '\n' || base.back() == '\r')) base.pop_back();

    HttpRequest request = HttpRequest::Get(base + "/game/morbrik/new_version/Morbrik_version.bytes?rand=12");
    request.Send();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_FALSE(request.HasError()) << request.Error();
    EXPECT_EQ(S(request.Body()), "version text");

    // Without --gift it knows the gift panel's two editor test codes.
    const Bytes program_key = B("ProgramKey-12345");
    for (auto [code, amount] : {std::pair{"MORBRIK-TEST1", 25}, {"MORBRIK-TEST2", 7}}) {
        SCOPED_TRACE(code);
        const std::string body = std::string(R"({"gcode":")") + code + "\"}";
        HttpRequest gift = HttpRequest::Post(base + "/gameapi/morbrikb.do?action=morbrikb/GetGiftPackage&json=",
                                             XXTEAUtils::Encrypt(B(body), program_key).value());
        gift.Send();
        ASSERT_TRUE(WaitDone(gift));
        ASSERT_FALSE(gift.HasError()) << gift.Error();
        auto plain = XXTEAUtils::Decrypt(gift.Body(), program_key);
        ASSERT_TRUE(plain);
        // GetGiftPackage answers with the amount a code is worth: code 0 and data 25 for the
        // first, 7 for the second.
        EXPECT_EQ(nlohmann::json::parse(S(*plain), nullptr, false), nlohmann::json({{"code", 0}, {"data", amount}}));
    }

    kill(pid, SIGTERM);
    int status = 0;
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t done = 0;
    // WNOHANG makes waitpid return 0 while the program still runs, so the wait can be limited to
    // ten seconds.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The forced kill keeps a hung program from outliving the test. `done` stays 0, so the check
    // below still fails.
    if (done == 0) kill(pid, SIGKILL), waitpid(pid, &status, 0);
    ASSERT_EQ(done, pid) << "the program did not stop on SIGTERM";
    // True for a program that returned by itself, false for one ended by the signal, so SIGTERM
    // has to be handled.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string rest;
    while (fgets(line, sizeof line, output)) rest += line;
    fclose(output);
    // The count covers the version file and the two gift requests.
    EXPECT_NE(rest.find("stopped after 3 requests"), std::string::npos) << rest;
}

} // namespace
