#pragma once
// A configuration under test: its own world, save folder and content root holding a copy of the
// shipped tables, which a test may rewrite before loading.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/Utils.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace config_tests {

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        save_dir = testing_support::FreshSaveDir("config-save");
        content_dir = testing_support::MakeTempDir("config-content");
        const fs::path assets = GAME_ASSETS_DIR;
        fs::copy_file(assets / "build_settings.json", fs::path(content_dir) / "build_settings.json");
        fs::create_directories(fs::path(content_dir) / "resources");
        fs::copy(assets / "resources" / "Config", fs::path(content_dir) / "resources" / "Config");
        fs::copy_file(assets / "resources" / "GameConfig.json", fs::path(content_dir) / "resources" / "GameConfig.json");
        fs::copy(assets / "scenes", fs::path(content_dir) / "scenes");
        engine::Paths::SetContentRoot(content_dir);
        world = std::make_unique<engine::World>();
    }

    void TearDown() override {
        world.reset();
        engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
        engine::BuildSettings::ClearOverrides();
    }

    static void UseEditor() { engine::BuildSettings::Override("platform", "editor"); }
    static void UsePhone() { engine::BuildSettings::Override("platform", "android"); }

    std::string ShippedPath(const std::string& name) const { return content_dir + "resources/Config/" + name + ".xml"; }
    std::string Shipped(const std::string& name) const {
        std::string text;
        engine::Files::ReadAllBytes(ShippedPath(name), text);
        return text;
    }
    void SetShipped(const std::string& name, const std::string& xml) const { engine::Files::WriteAllText(ShippedPath(name), xml); }
    // Rewrites one piece of a shipped table; the piece must be there.
    void EditShipped(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = Shipped(name);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << name;
        text.replace(at, from.size(), to);
        SetShipped(name, text);
    }

    GameConfig* NewConfig() { return world->CreateObject("GameConfig")->AddComponent<GameConfig>(); }

    // The deciphered text of a table's local copy, or none when there is no readable copy.
    std::optional<std::string> LocalCopy(const std::string& name) const {
        std::string stored;
        if (!engine::Files::ReadAllText(GameConfig::LocalCopyPath(name), stored)) return std::nullopt;
        return GameData::DataDecrypt(stored);
    }

    std::string save_dir;
    std::string content_dir;
    std::unique_ptr<engine::World> world;
};

} // namespace config_tests
