#pragma once
// The room server and the game service a coop test starts on 127.0.0.1, on ports the system
// picks, and the version file through which the service names the room server to the game.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/KeyHolder.h"
#include "services/GameVersion.h"
#include "tools/game-service/GameService.h"
#include "tools/room-server/RoomServer.h"

namespace coop_service {

// A room server speaking the game's cipher; false with the reason.
inline bool StartRoomServer(std::unique_ptr<room_server::RoomServer>& server, std::string& error) {
    room_server::Options o;
    o.key = ZNetSdk::KeyHolder::GetKey();
    server = std::make_unique<room_server::RoomServer>(o);
    return server->Start(error);
}

// The game service and a room server; false with the reason.
inline bool StartLoopbackServers(std::unique_ptr<game_service::GameService>& service,
                                 std::unique_ptr<room_server::RoomServer>& server, std::string& error) {
    service = std::make_unique<game_service::GameService>();
    return service->Start(&error) && StartRoomServer(server, error);
}

// The address the game reads its version file under, on this service.
inline std::string AccountUrl(const game_service::GameService& service) {
    return service.BaseUrl() + "/game/morbrik/new_version/";
}

// The version file naming the room server at `port`, with some keys replaced ("<absent>" drops one).
inline std::string VersionText(int port, const std::map<std::string, std::string>& replace = {}) {
    std::map<std::string, std::string> keys = {{"VerAndroid", "2.1.2"},          {"TestVerAndroid", "2.0.0"},
                                               {"CoopIPName", "127.0.0.1"},      {"CoopPort", std::to_string(port)},
                                               {"CoopIPAndroidName", "127.0.0.1"}, {"CoopPortAndroid", std::to_string(port)}};
    for (auto& [k, v] : replace) keys[k] = v;
    std::string text = "[Morbrik]\n";
    for (auto& [k, v] : keys)
        if (v != "<absent>") text += k + " = " + v + "\n";
    return text;
}

// Hands out `plain` as the version file, scrambled as the game reads it.
inline void ServeVersionFile(game_service::GameService& service, const std::string& plain) {
    const std::string scrambled = GameVersion::Encipher(plain);
    service.PutFile("game/morbrik/new_version/Morbrik_version.bytes", std::vector<uint8_t>(scrambled.begin(), scrambled.end()));
}

} // namespace coop_service
