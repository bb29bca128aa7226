#pragma once
// A front-end world against the test game service on loopback: the service started with its own
// key, which the game then signs with, and the profile's statistics sent to it. A fixture derives,
// names its save folder and key, and points whatever else it needs at the service.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "services/GameServiceRequests.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tools/game-service/GameService.h"

namespace frontend_test {

class ServiceWorld : public ::testing::Test {
protected:
    ServiceWorld(std::string save_name, std::string key) : save_name_(std::move(save_name)), key_(std::move(key)) {}

    // A fixture that adds to the set-up calls this first and stops on a fatal failure.
    void SetUp() override {
        world = OpenFrontendWorld(save_name_);
        data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        game_service::Options options;
        options.service_key = key_;
        service = std::make_unique<game_service::GameService>(options);
        std::string error;
        ASSERT_TRUE(service->Start(&error)) << error;
        engine::BuildSettings::Override("service_key", key_);
        data->statistics_url = service->BaseUrl() + std::string(GameServiceRequests::kStatisticsPath);
    }
    void TearDown() override {
        CloseFrontendWorld(world);
        if (service) service->Stop();
    }

    // The account's version folder on the service (the cover's table check).
    void UseServiceAccount() {
        engine::BuildSettings::Override("account_url", service->BaseUrl() + "/game/morbrik/new_version/");
    }
    // The advert set-up from the service.
    void UseServiceAds() {
        engine::BuildSettings::Override("ads_config_url", service->BaseUrl() + "/static/corvane/CorvaneAds.txt");
    }

    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }
    // Frames with a short real pause each, until `done` or `seconds` of real time.
    bool TickUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < limit) {
            Tick();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Frames (with a short real pause, for the service's replies) until `done` or a frame limit.
    bool Until(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            Tick();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<game_service::GameService> service;
    GameData* data = nullptr;

private:
    std::string save_name_, key_;
};

} // namespace frontend_test
