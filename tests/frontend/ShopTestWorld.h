#pragma once
// A front-end world in the shipped shop, past its fade-in, with the profile's saves counted. A
// fixture derives, names its save folder and picks its panels from `shop`.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "frontend/UIShopSceneController.h"
#include "tests/frontend/FrontendTestWorld.h"

namespace frontend_test {

class ShopWorld : public ::testing::Test {
protected:
    explicit ShopWorld(std::string save_name) : save_name_(std::move(save_name)) {}

    // A fixture that adds to the set-up calls this first and stops on a fatal failure.
    void SetUp() override {
        world = OpenFrontendWorld(save_name_);
        data = GameData::Instance();
        cfg = GameConfig::Instance();
        ASSERT_TRUE(data && cfg);
        ASSERT_TRUE(world->LoadScene("UIShop"));
        Tick(30); // past the fade-in
        shop = UIShopSceneController::Instance();
        ASSERT_NE(shop, nullptr);
        GameData::SetSaveObserver([this] { ++saves; });
    }
    void TearDown() override {
        GameData::SetSaveObserver(nullptr);
        CloseFrontendWorld(world);
    }
    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }

    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
    GameConfig* cfg = nullptr;
    UIShopSceneController* shop = nullptr;
    int saves = 0;

private:
    std::string save_name_;
};

} // namespace frontend_test
