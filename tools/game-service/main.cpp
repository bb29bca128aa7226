// morbrik-game-service: the test game service as a program, for a player to start beside the
// game. Serves on 127.0.0.1 until SIGINT or SIGTERM.
//
//   morbrik-game-service [--port N]... [--root DIR] [--settings FILE] [--date "Y-M-D h:m:s"]
//                        [--gift CODE=AMOUNT]...
//
// Without --port it listens on the game's default service ports. It serves the version file
// (scrambled from assets/resources/Morbrik_version.txt), --root's files and its own (the advert
// configuration, tools/game-service/files). Without --gift it knows the two codes the gift panel
// fills in on editor builds: MORBRIK-TEST1 (25) and MORBRIK-TEST2 (7). The service key comes from
// the build settings file (the game's own by default), never from the command line.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>
#include <pthread.h>

#include "services/GameServiceRequests.h"
#include "services/Utf8.h"
#include "tools/game-service/GameService.h"

namespace {

int Usage(const char* why) {
    if (why) std::cerr << "morbrik-game-service: " << why << "\n";
    std::cerr << "usage: morbrik-game-service [--port N]... [--root DIR] [--settings FILE]"
                 " [--date \"Y-M-D h:m:s\"] [--gift CODE=AMOUNT]...\n";
    return 2;
}

bool ReadPort(const std::string& text, std::uint16_t& port) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    game_service::Options options;
    options.ports.clear();
    std::string settings = GAME_ASSETS_DIR "/build_settings.json";
    std::vector<std::pair<std::string, nlohmann::json>> gifts;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage(nullptr), 0;
        if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
        std::string value = argv[++i];
        if (arg == "--port") {
            std::uint16_t port = 0;
            if (!ReadPort(value, port)) return Usage("bad port");
            options.ports.push_back(port);
        } else if (arg == "--root") {
            options.root = value;
        } else if (arg == "--settings") {
            settings = value;
        } else if (arg == "--date") {
            options.server_date = value;
        } else if (arg == "--gift") {
            size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0) return Usage("--gift takes CODE=AMOUNT");
            gifts.emplace_back(value.substr(0, eq), nlohmann::json::parse(value.substr(eq + 1), nullptr, false));
            if (gifts.back().second.is_discarded()) gifts.back().second = value.substr(eq + 1);
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (options.ports.empty())
        options.ports = {GameServiceRequests::kTimeserverPort, GameServiceRequests::kStatisticsPort,
                         GameServiceRequests::kRedeemPort};

    std::ifstream in(settings);
    nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    if (!in || !build.is_object()) {
        std::cerr << "morbrik-game-service: cannot read the build settings " << settings << "\n";
        return 1;
    }
    if (build.contains("service_key") && build["service_key"].is_string())
        options.service_key = build["service_key"].get<std::string>();

    // Signals are taken by sigwait below, not by the serving thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    game_service::GameService service(options);
    // The version file, scrambled from the shipped plain text as the developer tool does it.
    std::ifstream version_in(GAME_ASSETS_DIR "/resources/Morbrik_version.txt");
    std::string version_text((std::istreambuf_iterator<char>(version_in)), std::istreambuf_iterator<char>());
    int mask = std::atoi(build.value("version_mask", std::string("0")).c_str());
    if (version_text.empty() || mask < 1 || mask > 0x7F) {
        std::cerr << "morbrik-game-service: no version file (text or version_mask missing)\n";
    } else {
        std::string scrambled = utf8::XorUtf16Units(version_text, static_cast<std::uint8_t>(mask));
        service.PutFile("Morbrik_version.bytes", game_service::Bytes(scrambled.begin(), scrambled.end()));
    }
    if (gifts.empty()) gifts = {{"MORBRIK-TEST1", 25}, {"MORBRIK-TEST2", 7}};
    for (auto& [code, amount] : gifts) service.AddGiftCode(code, amount);
    std::string error;
    if (!service.Start(&error)) {
        std::cerr << "morbrik-game-service: " << error << "\n";
        return 1;
    }
    for (size_t i = 0; i < options.ports.size(); ++i) std::cout << "listening on " << service.BaseUrl(i) << "\n";
    std::cout.flush();

    int signal = 0;
    sigwait(&signals, &signal);
    service.Stop();
    std::cout << "stopped after " << service.ReceivedCount() << " requests\n";
    return 0;
}
