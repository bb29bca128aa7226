// The test game service itself: what it accepts, what it serves, its faults, and the program's
// start and clean stop.
#include "tools/game-service/GameService.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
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

const std::string kKey = "ToolTestKey-1234";
const std::string kStatistics = "/gameapi/kestrelHub2.do?action=logAllInfo&json=";

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string S(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes Enciphered(const std::string& text) { return XXTEAUtils::Encrypt(B(text), B(kKey)).value(); }
std::string Deciphered(const Bytes& bytes) {
    auto plain = XXTEAUtils::Decrypt(bytes, B(kKey));
    return plain ? S(*plain) : std::string();
}

game_service::Options WithKey() {
    game_service::Options options;
    options.service_key = kKey;
    return options;
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Waits for a request without a world: the test thread is the main thread here.
bool WaitDone(const HttpRequest& request, double seconds = 10.0) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!request.IsDone() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return request.IsDone();
}

TEST(GameServiceTest, StatisticsMustDecipherToTheFourMemberEnvelope) {
    GameService service(WithKey());
    const std::string good = R"({"gamename":"com.corvanegame.morbrik","uuid":"","action":"Logout","data":"{\"count\":1}"})";
    struct Case {
        const char* name;
        const char* method;
        Bytes body;
        bool valid;
    };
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
        service.ClearReceived();
        GameService::Reply reply = service.Handle(c.method, kStatistics, c.body);
        auto received = service.Received();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].route, Route::Statistics);
        EXPECT_EQ(received[0].valid, c.valid) << received[0].problem;
        EXPECT_EQ(Json::parse(Deciphered(reply.body), nullptr, false)["code"], c.valid ? 0 : 1);
    }
}

TEST(GameServiceTest, FilesAreServedByTheLongestTailOfThePathInsideTheRoot) {
    std::string dir = testing_support::MakeTempDir("service-root");
    std::filesystem::path root = std::filesystem::path(dir) / "root";
    WriteFile(root / "Morbrik_version.bytes", "version");
    WriteFile(root / "Config" / "abc.bytes", "table");
    WriteFile(std::filesystem::path(dir) / "outside.txt", "secret");
    game_service::Options options;
    options.root = root.string();
    GameService service(options);
    service.PutFile("mem.bytes", B("memory"));
    struct Case {
        const char* method;
        const char* target;
        int status;
        const char* body;
    };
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
        if (c.body) {
            EXPECT_EQ(S(reply.body), c.body);
        }
    }
}

TEST(GameServiceTest, TheLongestFaultPrefixWins) {
    GameService service(WithKey());
    service.AddGiftCode("CODE", 25);
    service.SetFault("/gameapi/morbrikb.do", Fault{Fault::Kind::Fail});
    service.SetFault("/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage", Fault{Fault::Kind::WrongCode});
    Bytes body = Enciphered(R"({"gcode":"CODE"})");

    auto get = service.Handle("POST", "/gameapi/morbrikb.do?action=morbrikb/GetGiftPackage&json=", body);
    EXPECT_EQ(get.status, 500);
    auto accept = service.Handle("POST", "/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage&json=", body);
    EXPECT_EQ(accept.status, 200);
    EXPECT_EQ(Json::parse(Deciphered(accept.body)), (Json{{"code", "0"}}));

    // A faulty answer takes no code: once the faults are gone the code is still there to take.
    service.ClearFaults();
    auto again = service.Handle("POST", "/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage&json=", body);
    EXPECT_EQ(Json::parse(Deciphered(again.body)), (Json{{"code", 0}}));
    auto twice = service.Handle("POST", "/gameapi/morbrikb.do?action=morbrikb/AcceptGiftPackage&json=", body);
    EXPECT_EQ(Json::parse(Deciphered(twice.body)), (Json{{"code", 2}}));
    EXPECT_EQ(service.ReceivedCount(), 4u);
}

TEST(GameServiceTest, StopClosesAStalledConnection) {
    GameService service;
    ASSERT_TRUE(service.Start());
    service.SetFault("/", Fault{Fault::Kind::Stall});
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
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(GAME_SERVICE_EXE, GAME_SERVICE_EXE, "--port", "0", "--root", root.c_str(), "--settings", settings.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* output = fdopen(out[0], "r");
    char line[256] = {};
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

    kill(pid, SIGTERM);
    int status = 0;
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) kill(pid, SIGKILL), waitpid(pid, &status, 0);
    ASSERT_EQ(done, pid) << "the program did not stop on SIGTERM";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string rest;
    while (fgets(line, sizeof line, output)) rest += line;
    fclose(output);
    EXPECT_NE(rest.find("stopped after 1 requests"), std::string::npos) << rest;
}

} // namespace
