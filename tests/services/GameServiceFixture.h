#pragma once
// A world with the web client, and the test game service on loopback, both fresh per test.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "services/GameServiceRequests.h"
#include "services/wwwClient.h"
#include "tools/game-service/GameService.h"

namespace services_testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string S(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A 16-character key unlike the shipped one, so a test that passes proves the key travels.
inline const std::string kTestServiceKey = "TestKey-0123456Z";

inline game_service::Options ServiceOptions(const std::string& key) {
    game_service::Options options;
    options.service_key = key;
    return options;
}

// One callback as the test saw it.
struct Call {
    bool finished = false;   // true: finished callback, false: error callback
    std::string action;
    Bytes data;
    std::thread::id thread;
    bool inside_tick = false;
};

class GameServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BuildSettings::Override("service_key", kTestServiceKey);
        service = std::make_unique<game_service::GameService>(ServiceOptions(kTestServiceKey));
        std::string error;
        ASSERT_TRUE(service->Start(&error)) << error;
        world = std::make_unique<engine::World>();
        wwwClient::CheckWwwClient();
        client = wwwClient::Instance();
        ASSERT_NE(client, nullptr);
    }

    void TearDown() override {
        world.reset();
        service->Stop();
        engine::BuildSettings::ClearOverrides();
    }

    // Path and query on the test service.
    std::string Url(std::string_view path_and_query) const { return service->BaseUrl() + std::string(path_and_query); }

    wwwClient::OnRequestFinished Finished() {
        return [this](const std::string& action, const Bytes& data) { Record(true, action, data); };
    }
    wwwClient::OnRequestError Failed() {
        return [this](const std::string& action, const Bytes& data) { Record(false, action, data); };
    }

    // Ticks frames (with a short real pause each) until `done` holds or `seconds` of real time pass.
    bool TickUntil(const std::function<bool()>& done, double seconds = 10.0) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < limit) {
            Tick();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    void Tick() {
        in_tick = true;
        world->Tick(1.0f / 60.0f);
        in_tick = false;
    }

    std::unique_ptr<game_service::GameService> service;
    std::unique_ptr<engine::World> world;
    wwwClient* client = nullptr;
    std::vector<Call> calls;
    bool in_tick = false;
    const std::thread::id main_thread = std::this_thread::get_id();

private:
    void Record(bool finished, const std::string& action, const Bytes& data) {
        calls.push_back({finished, action, data, std::this_thread::get_id(), in_tick});
    }
};

} // namespace services_testing
