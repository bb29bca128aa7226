#pragma once
// A loopback room server per test and clients that pump on a stepped game clock.
#include "net/KeyHolder.h"
#include "net/ZNetObject.h"
#include "tools/room-server/RoomServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace net_service {

struct Server {
    room_server::RoomServer server;
    explicit Server(int max_rooms = 64) : server([&] {
        room_server::Options o;
        o.key = ZNetSdk::KeyHolder::GetKey();
        o.max_rooms = max_rooms;
        return o;
    }()) {
        std::string error;
        EXPECT_TRUE(server.Start(error)) << error;
    }
    int Port() const { return server.Port(); }
    // What the server received of one kind, in order.
    std::vector<room_server::ReceivedFrame> Got(uint16_t protocol, uint16_t command) const {
        std::vector<room_server::ReceivedFrame> out;
        for (auto& f : server.Received())
            if (f.protocol == protocol && f.command == command) out.push_back(f);
        return out;
    }
};

// Waits on the real clock for something that the network brings.
inline bool Eventually(const std::function<bool()>& done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A client whose game clock only moves when the test says so.
struct Client {
    double clock = 0;
    std::unique_ptr<ZNetObject> net = std::make_unique<ZNetObject>([this] { return clock; });
    std::vector<int> system;                            // system event ids, in order
    std::map<int, std::vector<ZNetEventData>> room;     // room events by id

    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    Client() {
        for (int id : {2, 4, 992, 993, 994, 995, 996, 997, 998, 999})
            net->AddEventListener(ZNetEventSystem(id), [this, id](const ZNetEventData&) { system.push_back(id); });
        for (int id : {2, 4, 6, 7, 9, 10, 12, 14, 16, 18, 20, 22, 25, 27, 29, 31, 32, 34})
            net->AddEventListener(ZNetEventRoom(id), [this, id](const ZNetEventData& d) { room[id].push_back(d); });
    }

    int Count(int system_id) const { return int(std::count(system.begin(), system.end(), system_id)); }

    // Pumps with no game time passing until `done`.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        return Eventually([&] {
            net->Pump(0);
            return done();
        }, seconds);
    }

    bool Connect(int port) {
        net->Connect("127.0.0.1", port);
        return PumpUntil([&] { return Count(999) > 0; });
    }

    bool Login(const std::string& name) {
        const size_t before = system.size();
        net->Send(LoginRequest(name));
        return PumpUntil([&] { return system.size() > before && net->MyselfUser() != nullptr; });
    }

    int Id() const { return net->Myself().Id(); }

    // The messages that reached this client: the text under `key` of each.
    std::vector<std::string> Messages(const std::string& key) const {
        std::vector<std::string> out;
        auto it = room.find(25);
        if (it == room.end()) return out;
        for (auto& d : it->second) {
            NetDataObject m = d.GetObject("message");
            if (m.ContainsKey(key)) out.push_back(m.GetUtfString(key));
        }
        return out;
    }

    bool WaitForSentinel(const std::string& fault) {
        return PumpUntil([&] {
            auto s = Messages(room_server::kSentinelKey);
            return std::find(s.begin(), s.end(), fault) != s.end();
        });
    }
};

} // namespace net_service
