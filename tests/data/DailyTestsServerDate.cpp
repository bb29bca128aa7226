// The server-date fetch against the test game service on loopback: what turns daily mode on,
// what leaves it off, and the daily save rolling over when the server's day moves on.
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "scene/QuestInfo.h"
#include "services/GameServiceRequests.h"
#include "tests/data/DailyTestsFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/game-service/GameService.h"

namespace daily_tests {
namespace {

using game_service::Fault;

class ServerDateTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        service = std::make_unique<game_service::GameService>();
        std::string error;
        ASSERT_TRUE(service->Start(&error)) << error;
        profile->timeserver_url = service->BaseUrl() + std::string(GameServiceRequests::kTimeserverPath);
        profile->reset_nist_time_finish = [this] { ++finished; };
        profile->reset_nist_time_error = [this] { ++failed; };
    }

    void TearDown() override {
        world.reset(); // ends a request still running before the service goes
        service->Stop();
        DailyFixture::TearDown();
    }

    // Runs one fetch as a screen does and waits for its callback; false when none came.
    bool Fetch(const std::function<void()>& start = {}) {
        const int before = finished + failed;
        if (start) start();
        else profile->StartCoroutine(profile->ResetCurServerTime());
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (finished + failed == before && std::chrono::steady_clock::now() < limit) {
            world->Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return finished + failed == before + 1;
    }

    bool FetchDate(const std::string& datetime) {
        service->SetServerDate(datetime);
        return Fetch();
    }

    void EnterDaily() {
        QuestInfo daily;
        daily.scene_name = "Church";
        daily.mission_type = MissionType::Cleaner;
        daily.mission_day_type = MissionDayType::Daily;
        ASSERT_TRUE(profile->MapSceneQuestInfoWrite(daily));
    }

    std::unique_ptr<game_service::GameService> service;
    int finished = 0;
    int failed = 0;
};

TEST_F(ServerDateTest, TheLastSecondOfTheYearGivesTodaysKeyAndMidnightOneSecondAway) {
    engine::LogCapture log;
    ASSERT_TRUE(FetchDate("2015-12-31 23:59:59"));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(profile->daily_mode_enable);
    EXPECT_EQ(profile->EnableDailyMission(), GameData::DailyMissionStatus::Free);
    EXPECT_EQ(profile->cur_save_date, "20151231");
    const GameData::DateTime& now = profile->last_checked_date_now;
    const GameData::DateTime& next = profile->next_cd_date;
    EXPECT_EQ((std::array{now.year, now.month, now.day, now.hour, now.minute, now.second}),
              (std::array{2015, 12, 31, 23, 59, 59}));
    EXPECT_EQ((std::array{next.year, next.month, next.day, next.hour, next.minute, next.second}),
              (std::array{2016, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(log.Contains("cd:00:00:01 totalSec:1"));
    // The first fetch starts the daily save with the counters as they are.
    EXPECT_EQ(DailyEntry("SavDate"), "20151231");
    EXPECT_EQ(DailyEntry("DailyMissionCount"), "0");

    const auto received = service->Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].route, game_service::Route::ServerDate);
}

TEST_F(ServerDateTest, MidnightFallsOnTheNextDayOfTheMonthAndOfALeapFebruary) {
    struct Case { const char* now; int year, month, day; };
    const Case cases[] = {
        {"2016-02-28 08:00:00", 2016, 2, 29},
        {"2016-02-29 00:00:00", 2016, 3, 1},
        {"2015-02-28 12:30:00", 2015, 3, 1},
        {"2015-4-30 1:2:3", 2015, 5, 1}, // leading zeros are optional
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        ASSERT_TRUE(FetchDate(c.now));
        const GameData::DateTime& next = profile->next_cd_date;
        EXPECT_EQ((std::array{next.year, next.month, next.day, next.hour, next.minute, next.second}),
                  (std::array{c.year, c.month, c.day, 0, 0, 0}));
    }
}

TEST_F(ServerDateTest, AnyAnswerButCodeZeroAndAWellFormedDateLeavesDailyModeOff) {
    testing_support::ExpectLogError logged_error("Server date request failed");
    struct Case {
        const char* what;
        Fault fault;
        const char* datetime;
    };
    const Case cases[] = {
        {"code as the string \"0\"", {Fault::Kind::WrongCode}, "2015-07-07 10:00:00"},
        {"datetime with a T", {}, "2015-07-07T10:00:00"},
        {"datetime without a time", {}, "2015-07-07"},
        {"datetime that is no day", {}, "2015-02-30 10:00:00"},
        {"server error", {Fault::Kind::Fail}, "2015-07-07 10:00:00"},
        {"not JSON", {Fault::Kind::Garbage}, "2015-07-07 10:00:00"},
        {"no answer in time", {Fault::Kind::Stall}, "2015-07-07 10:00:00"},
    };
    engine::BuildSettings::Override("http_timeout_seconds", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FreshSaveDir("server-date-fail");
        service->ClearFaults();
        service->SetFault("/gameapi/GameCommonNo.do", c.fault);
        service->SetServerDate(c.datetime);
        // Daily mode was on from an earlier fetch: a failed one turns it off.
        DailyMode(2, "20150706");
        finished = failed = 0;

        ASSERT_TRUE(Fetch());
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(finished, 0);
        EXPECT_FALSE(profile->daily_mode_enable);
        EXPECT_EQ(profile->EnableDailyMission(), GameData::DailyMissionStatus::Disenable);
        EXPECT_EQ(profile->GetDailyMissionPrice(false), GameData::DAILY_PRICE_UNAVAILABLE);
        // The daily save is neither read nor written.
        EXPECT_EQ(profile->daily_mission_count, 2);
        EXPECT_EQ(profile->cur_save_date, "20150706");
        EXPECT_FALSE(DailySaved());
    }
}

TEST_F(ServerDateTest, NoCallbackSetIsNoCrash) {
    testing_support::ExpectLogError logged_error("Server date request failed: HTTP");
    // Without callbacks the fetch still does its work: each outcome flips daily mode, and the
    // wait below ends only once the task has really finished. Calling an empty callback would
    // throw inside the task, which logs "task failed" and so fails the test.
    profile->reset_nist_time_finish = nullptr;
    profile->reset_nist_time_error = nullptr;
    auto run_until = [&](bool daily_mode) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (profile->daily_mode_enable != daily_mode && std::chrono::steady_clock::now() < limit) {
            world->Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return profile->daily_mode_enable == daily_mode;
    };
    service->SetServerDate("2015-03-02 10:00:00");
    profile->StartCoroutine(profile->ResetCurServerTime());
    ASSERT_TRUE(run_until(true)) << "a fetch without a finish callback did not turn daily mode on";
    EXPECT_EQ(profile->cur_save_date, "20150302");

    service->SetFault("/gameapi/GameCommonNo.do", {Fault::Kind::Fail});
    profile->StartCoroutine(profile->ResetCurServerTime());
    ASSERT_TRUE(run_until(false)) << "a failed fetch without an error callback left daily mode on";
    EXPECT_EQ(finished + failed, 0);
}

TEST_F(ServerDateTest, TheDailySaveRollsOverWhenTheServersDayMovesOn) {
    profile->total_crystal = GameDataInt(100);
    ASSERT_TRUE(FetchDate("2015-01-11 09:00:00"));
    EnterDaily();
    EnterDaily();
    ASSERT_TRUE(profile->ResetDailyCD());
    profile->lottery_count = 3;
    profile->SaveDailyData(); // as the lottery screen does

    // Later the same day, on the profile's own task: the counters carry on.
    ASSERT_TRUE(Fetch([this] { profile->ResetCurNistTime(); }));
    EXPECT_EQ(profile->daily_mission_count, 2);
    EXPECT_EQ(profile->lottery_count, 3);
    EXPECT_TRUE(profile->is_daily_cd_crystal);
    EXPECT_EQ(profile->EnableDailyMission(), GameData::DailyMissionStatus::CrystalEnable);

    // 1 November once shared 11 January's key; it is another day.
    ASSERT_TRUE(FetchDate("2015-11-01 00:00:05"));
    EXPECT_EQ(profile->cur_save_date, "20151101");
    EXPECT_EQ(profile->daily_mission_count, 0);
    EXPECT_EQ(profile->lottery_count, 0);
    EXPECT_FALSE(profile->is_daily_cd_crystal);
    EXPECT_EQ(profile->EnableDailyMission(), GameData::DailyMissionStatus::Free);
    EXPECT_EQ(DailyEntry("SavDate"), "20151101");
    EXPECT_EQ(DailyEntry("DailyMissionCount"), "0");
    EXPECT_EQ(finished, 3);
}

TEST_F(ServerDateTest, ANewStartOnTheSameDayPicksUpTheDaysCountFromTheFile) {
    ASSERT_TRUE(FetchDate("2015-07-07 10:00:00"));
    profile->total_crystal = GameDataInt(100);
    for (int i = 0; i < 5; ++i) EnterDaily();

    // A fresh profile, as after a restart: nothing in memory, the day's count in the file.
    world->DestroyImmediate(profile->game_object);
    profile = world->CreateObject("GameData")->AddComponent<GameData>();
    profile->statistics_url.clear();
    profile->timeserver_url = service->BaseUrl() + std::string(GameServiceRequests::kTimeserverPath);
    profile->reset_nist_time_finish = [this] { ++finished; };
    EXPECT_EQ(profile->EnableDailyMission(), GameData::DailyMissionStatus::Disenable);

    ASSERT_TRUE(FetchDate("2015-07-07 22:00:00"));
    EXPECT_EQ(profile->daily_mission_count, 5);
    EXPECT_EQ(profile->EnableDailyMission(), GameData::DailyMissionStatus::CrystalDisenable);
    EXPECT_FALSE(profile->ResetDailyCD());
}

} // namespace
} // namespace daily_tests
