// morbrik-room-server: the room server as a program, for coop play beside the game. Serves until
// SIGINT or SIGTERM.
//
//   morbrik-room-server [--bind ADDRESS] [--port N] [--max-rooms N] [--settings FILE] [--fault NAME]
//
// It binds to 127.0.0.1 unless --bind names a LAN address, and prints "listening on ADDRESS:PORT"
// once it serves. The frame cipher key comes from the build settings file (the game's own by
// default), never from the command line. --fault commits one fault knob (length-9, split-frame,
// stall, abrupt-close, ...) against every client right after it logs in.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>
#include <pthread.h>

#include "tools/room-server/RoomServer.h"

namespace {

int Usage(const char* why) {
    if (why) std::cerr << "morbrik-room-server: " << why << "\n";
    std::cerr << "usage: morbrik-room-server [--bind ADDRESS] [--port N] [--max-rooms N] [--settings FILE]"
                 " [--fault NAME]\n";
    return 2;
}

bool ReadNumber(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out >= low && out <= high;
}

} // namespace

int main(int argc, char** argv) {
    room_server::Options options;
    options.port = 9933;
    std::string settings = GAME_ASSETS_DIR "/build_settings.json";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage(nullptr), 0;
        if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
        std::string value = argv[++i];
        long number = 0;
        if (arg == "--bind") options.bind = value;
        else if (arg == "--port") {
            if (!ReadNumber(value, 0, 65535, number)) return Usage("bad port");
            options.port = uint16_t(number);
        } else if (arg == "--max-rooms") {
            if (!ReadNumber(value, 1, 65535, number)) return Usage("bad room count");
            options.max_rooms = int(number);
        } else if (arg == "--settings") settings = value;
        else if (arg == "--fault") {
            room_server::Fault fault;
            if (!room_server::FaultFromName(value, fault)) return Usage(("unknown fault " + value).c_str());
            options.fault_on_login = fault;
        }
        else return Usage(("unknown option " + arg).c_str());
    }

    std::ifstream in(settings);
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        std::cerr << "morbrik-room-server: cannot read " << settings << "\n";
        return 1;
    }
    options.key = json.value("net_cipher_key", std::string());

    static std::mutex log_mutex;
    options.log = [](const std::string& line) {
        std::lock_guard<std::mutex> lock(log_mutex);
        std::cerr << line << "\n";
    };

    // Signals wait for sigwait on this thread; the server's thread never sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    room_server::RoomServer server(options);
    std::string error;
    if (!server.Start(error)) {
        std::cerr << "morbrik-room-server: " << error << "\n";
        return 1;
    }
    std::cout << "listening on " << options.bind << ":" << server.Port() << (options.key.empty() ? " (cipher off)" : "")
              << std::endl;
    int signal = 0;
    sigwait(&signals, &signal);
    server.Stop();
    std::cout << "stopped" << std::endl;
    return 0;
}
