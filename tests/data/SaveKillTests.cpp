// A process killed at any point of a save leaves the old or the new main save whole: a forked
// writer saves over and over and is killed at random moments.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
    std::string out;
    engine::Files::ReadAllBytes(path, out);
    return out;
}

TEST(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewSaveWhole) {
    const std::string dir = testing_support::FreshSaveDir("save-kill");
    engine::BuildSettings::Override("platform", "android");
    engine::WallClock::SetOverride(1436961600); // the same save text for the same profile
    auto world = std::make_unique<engine::World>();
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    GameData* profile = GameData::Instance();
    ASSERT_NE(profile, nullptr);
    const std::string path = GameData::MainSavePath();

    // The two saves the writer alternates between, and how long one takes.
    profile->day_level = 42;
    profile->total_cash = GameDataInt(987654);
    profile->SaveData();
    const std::string new_bytes = ReadBytes(path);
    profile->day_level = 1;
    profile->total_cash = GameDataInt(0);
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) profile->SaveData();
    const auto one_save = (std::chrono::steady_clock::now() - before) / 5;
    const std::string old_bytes = ReadBytes(path);
    ASSERT_NE(old_bytes, new_bytes);
    ASSERT_FALSE(old_bytes.empty());

    std::mt19937 rng(20151); // the same kill points on every run
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(one_save * 4).count() + 200;
    std::uniform_int_distribution<long> delay(0, long(span));
    int saw_old = 0, saw_new = 0;
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The delay counts from here, not from the fork, whose cost varies with the load.
            ::close(ready[0]);
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(1);
            for (;;) {
                profile->day_level = 42;
                profile->total_cash = GameDataInt(987654);
                profile->SaveData();
                profile->day_level = 1;
                profile->total_cash = GameDataInt(0);
                profile->SaveData();
            }
        }
        ::close(ready[1]);
        char go = 0;
        const bool started = ::read(ready[0], &go, 1) == 1;
        ::close(ready[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == old_bytes || now == new_bytes) << "a torn main save of " << now.size() << " bytes";
        (now == old_bytes ? saw_old : saw_new)++;
        // A killed writer may leave its temporary file; nothing else is left behind.
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".bytes.tmp") != std::string::npos) fs::remove(entry.path());
        }
    }
    // Both outcomes happen, so the kills did land inside the writes.
    EXPECT_GT(saw_old, 0);
    EXPECT_GT(saw_new, 0);
    std::printf("kills: %d left the old save, %d the new one\n", saw_old, saw_new);

    // And the game starts from what is there.
    world.reset();
    world = std::make_unique<engine::World>();
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    ASSERT_NE(GameData::Instance(), nullptr);
    const int day = GameData::Instance()->day_level;
    EXPECT_TRUE(day == 1 || day == 42) << day;

    world.reset();
    engine::WallClock::SetOverride(std::nullopt);
    engine::BuildSettings::ClearOverrides();
}

} // namespace
