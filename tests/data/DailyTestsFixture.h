#pragma once
// A world with a configuration of hand-set values and a profile that is not built from tables:
// just the fields the daily, mission and exchange operations read. The phone path with a test
// key, so the daily save really goes through the cipher. Statistics events are seen through the
// profile's observer and never leave the machine; saves are seen as files appearing in a fresh
// save folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/Configure.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/Utils.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "tests/data/StatisticsRecorder.h"
#include "tests/support/TestSupport.h"

namespace daily_tests {

// Daily prices in crystals: first and later mission, easy and hard, and the wait.
constexpr int kEasy1 = 3, kEasy2 = 6, kHard1 = 5, kHard2 = 10, kCd = 4;

class DailyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::FreshSaveDir("daily");
        engine::BuildSettings::Override("platform", "android");
        engine::BuildSettings::Override("save_key", "DailyTestKey-15");
        engine::BuildSettings::Override("scramble_mask", "41");
        world = std::make_unique<engine::World>();
        config = world->CreateObject("GameConfig")->AddComponent<GameConfig>();
        config->Load_finished = true; // the tables this fixture fills are the whole configuration
        profile = world->CreateObject("GameData")->AddComponent<GameData>();
        profile->statistics_url.clear();
        profile->day_level = 1;
        config->daily_price_easy1 = kEasy1;
        config->daily_price_easy2 = kEasy2;
        config->daily_price_hard1 = kHard1;
        config->daily_price_hard2 = kHard2;
        config->daily_price_cd = kCd;
    }

    void TearDown() override {
        world.reset();
        engine::BuildSettings::ClearOverrides();
    }

    // Daily mode on for `key`, as after a fetch, with `count` missions played.
    void DailyMode(int count, const std::string& key = "20150707") {
        profile->daily_mode_enable = true;
        profile->cur_save_date = key;
        profile->save_date = key;
        profile->daily_mission_count = count;
    }

    bool MainSaved() const { return std::filesystem::exists(GameData::MainSavePath()); }
    bool DailySaved() const { return std::filesystem::exists(GameData::DailySavePath()); }

    void WriteDailySave(const std::string& plain) const {
        Utils::FileWriteString(GameData::DailySavePath(), GameData::DataEncipher(plain));
    }
    // The daily save as a document; none when it is missing or cannot be decoded.
    std::optional<Configure> ReadDailySave() const {
        std::string stored;
        if (!Utils::FileReadString(GameData::DailySavePath(), stored)) return std::nullopt;
        auto text = GameData::DataDecrypt(stored);
        if (!text) return std::nullopt;
        Configure doc;
        doc.Load(*text);
        return doc;
    }
    std::optional<std::string> DailyEntry(const std::string& key) const {
        auto doc = ReadDailySave();
        return doc ? doc->GetSingle("Save", key) : std::nullopt;
    }

    int Crystals() const { return profile->total_crystal.GetIntVal(); }

    std::unique_ptr<engine::World> world;
    GameConfig* config = nullptr;
    GameData* profile = nullptr;
    StatisticsRecorder recorder;
    std::vector<SeenEvent>& events = recorder.events;
};

} // namespace daily_tests
