// Daily missions: status and prices by the day's count, the crystal spends (entering a daily
// mission, buying off the wait), the daily save and its roll-over to a new day.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "scene/QuestInfo.h"
#include "tests/data/DailyTestsFixture.h"
#include "tests/support/TestSupport.h"

namespace daily_tests {
namespace {

using Status = GameData::DailyMissionStatus;
// Expected wherever a mission or a wait has no price, so a refusal can't be mistaken for a price
// of zero.
constexpr int kNone = GameData::DAILY_PRICE_UNAVAILABLE;

// Status and prices come from the mode flag and the count alone; dates and crystals play no part
// in these checks.
TEST_F(DailyFixture, StatusAndPricesFollowTheDaysCount) {
    struct Case {
        bool mode;
        int count;
        Status status;
        int easy, hard, cd;
    };
    // The rows sit on the borders of the count: 0 is Free, 1 to 4 are CrystalEnable, and from 5 on
    // nothing can be bought. Free still carries a price, the lower first-mission one (3 easy, 5
    // hard); count 1 moves to 6 and 10. The wait has a price just for counts 1 to 4, and with the
    // mode off the count makes no difference.
    const Case cases[] = {
        {false, 0, Status::Disenable, kNone, kNone, kNone},
        {false, 2, Status::Disenable, kNone, kNone, kNone},
        {true, 0, Status::Free, kEasy1, kHard1, kNone},
        {true, 1, Status::CrystalEnable, kEasy2, kHard2, kCd},
        {true, 4, Status::CrystalEnable, kEasy2, kHard2, kCd},
        {true, 5, Status::CrystalDisenable, kNone, kNone, kNone},
        {true, 9, Status::CrystalDisenable, kNone, kNone, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " count " << c.count);
        profile->daily_mode_enable = c.mode;
        profile->daily_mission_count = c.count;
        EXPECT_EQ(profile->EnableDailyMission(), c.status);
        EXPECT_EQ(profile->GetDailyMissionPrice(false), c.easy);
        EXPECT_EQ(profile->GetDailyMissionPrice(true), c.hard);
        EXPECT_EQ(profile->GetDailyCDPrice(), c.cd);
    }
}

// Every crystal spend of the daily family: what it needs, what it charges, the event it sends
// and what it writes. None of them writes the main save.
TEST_F(DailyFixture, CrystalSpendsChargeReportAndWriteOnlyWhatTheyShould) {
    enum class Op { EnterEasy, EnterHard, BuyOffWait };
    struct Case {
        const char* what;
        Op op;
        bool mode;
        int count;
        int crystals;
        bool ok;
        int price;           // charged when ok; the event's "zCrystalNum"
        const char* event;   // when ok
        bool daily_save;     // the daily save is written
    };
    // Balances are tried at the border: a second hard mission costs 10, so 10 crystals buy it and
    // 9 do not. Most of the refusals by count or mode hold 200000 crystals, so a shortage can't be
    // what stops them.
    const Case cases[] = {
        {"first easy mission", Op::EnterEasy, true, 0, 10, true, kEasy1, "zCrystal_DaiLy", true},
        {"first hard mission", Op::EnterHard, true, 0, 10, true, kHard1, "zCrystal_DaiLy", true},
        {"second hard, exact balance", Op::EnterHard, true, 1, kHard2, true, kHard2, "zCrystal_DaiLy", true},
        {"second hard, short by one", Op::EnterHard, true, 1, kHard2 - 1, false, 0, nullptr, false},
        {"fifth easy, exact balance", Op::EnterEasy, true, 4, kEasy2, true, kEasy2, "zCrystal_DaiLy", true},
        {"none left today", Op::EnterEasy, true, 5, 200000, false, 0, nullptr, false},
        {"daily mode off", Op::EnterEasy, false, 0, 200000, false, 0, nullptr, false},
        {"wait, exact balance", Op::BuyOffWait, true, 1, kCd, true, kCd, "zCrystal_SpeedUp", false},
        {"wait, short by one", Op::BuyOffWait, true, 1, kCd - 1, false, 0, nullptr, false},
        {"no wait before the first", Op::BuyOffWait, true, 0, 100, false, 0, nullptr, false},
        {"no wait after the last", Op::BuyOffWait, true, 5, 200000, false, 0, nullptr, false},
        {"wait with daily mode off", Op::BuyOffWait, false, 1, 200000, false, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // MainSaved and DailySaved look just for a file's existence, so a save left by the
        // previous row would be taken for one written by this row. The recorded events are emptied
        // for the same reason.
        testing_support::FreshSaveDir("daily-spend");
        events.clear();
        DailyMode(c.count);
        // Has to follow DailyMode, which switches the mode on; the other way round the rows with
        // daily mode off would run with it on.
        profile->daily_mode_enable = c.mode;
        profile->is_daily_cd_crystal = false;
        profile->total_crystal = GameDataInt(c.crystals);
        // Marker values: a refused entry, and a bought-off wait as well, must leave the scene name
        // and the quest pointer exactly like this.
        profile->loading_to_scene = "before";
        profile->cur_quest_info = nullptr;

        bool ok = false;
        if (c.op == Op::BuyOffWait) {
            ok = profile->ResetDailyCD();
        } else {
            // The difficulty reaches the price through this profile flag, not through the
            // QuestInfo, so it must be set before the call.
            profile->is_crazy_daily = c.op == Op::EnterHard;
            QuestInfo daily;
            daily.scene_name = "Depot";
            daily.mission_type = MissionType::Cleaner;
            daily.mission_day_type = MissionDayType::Daily;
            ok = profile->MapSceneQuestInfoWrite(daily);
        }

        EXPECT_EQ(ok, c.ok);
        // The second hard mission at exact balance goes from 10 to 0, while the one short by one
        // stays at 9: a refused spend takes nothing.
        EXPECT_EQ(Crystals(), c.crystals - (c.ok ? c.price : 0));
        // Asserted, not just expected, because events[0] is read below and would be out of range
        // on an empty list.
        ASSERT_EQ(events.size(), c.ok ? 1u : 0u);
        if (c.ok) {
            EXPECT_EQ(events[0].action, c.event);
            EXPECT_EQ(events[0].data, (nlohmann::json{{"zCrystalNum", c.price}}));
        }
        EXPECT_FALSE(MainSaved());
        EXPECT_EQ(DailySaved(), c.daily_save);

        // Both operations spend crystals, but just an entry moves the count, the scene and the
        // quest. Buying off the wait sets is_daily_cd_crystal and leaves the count alone.
        const bool entered = c.ok && c.op != Op::BuyOffWait;
        EXPECT_EQ(profile->daily_mission_count, c.count + (entered ? 1 : 0));
        EXPECT_EQ(profile->is_daily_cd_crystal, c.ok && c.op == Op::BuyOffWait);
        EXPECT_EQ(profile->loading_to_scene, entered ? "Depot" : "before");
        EXPECT_EQ(profile->cur_quest_info != nullptr, entered);
        // Reads the entry back through the cipher. The fifth easy mission starts at count 4 and
        // must leave "5" in the file, so the save has to be written after the count has moved.
        if (c.daily_save) {
            EXPECT_EQ(DailyEntry("DailyMissionCount"), std::to_string(c.count + 1));
        }
    }
}

// With one mission played the later prices apply, 6 easy and 10 hard. A balance of 6 therefore
// passes for easy and fails for hard, and 10 is enough for hard.
TEST_F(DailyFixture, EnteringIsAllowedOnlyWithTheCrystalsForTheChosenDifficulty) {
    DailyMode(1);
    profile->total_crystal = GameDataInt(kEasy2);
    profile->is_crazy_daily = false;
    EXPECT_TRUE(profile->EnableEnterDailyMission());
    profile->is_crazy_daily = true; // the hard price is higher
    EXPECT_FALSE(profile->EnableEnterDailyMission());
    profile->total_crystal = GameDataInt(kHard2);
    EXPECT_TRUE(profile->EnableEnterDailyMission());
}

// Without padding, 1 November and 11 January 2015 would both give 2015111, and the counters of one
// day would pass for those of the other. Padded they are 20151101 and 20150111.
TEST_F(DailyFixture, DateKeyIsZeroPaddedSoNoTwoDaysShareOne) {
    EXPECT_EQ(GameData::DailyDateKey({2015, 3, 7, 23, 59, 59}), "20150307");
    EXPECT_EQ(GameData::DailyDateKey({2015, 12, 31, 0, 0, 0}), "20151231");
    EXPECT_NE(GameData::DailyDateKey({2015, 11, 1, 0, 0, 0}), GameData::DailyDateKey({2015, 1, 11, 0, 0, 0}));
}

TEST_F(DailyFixture, DailySaveIsItsOwnEncipheredFileWithTheFourEntriesInOrder) {
    // The file name is spelled out because saves already written are found by it; a changed name
    // would leave them behind.
    EXPECT_EQ(GameData::DailySavePath(), Utils::SavePath() + "34ed8bc10a66c0e83ca4a9f45be1d645.bytes");
    EXPECT_NE(GameData::DailySavePath(), GameData::MainSavePath());

    // Date and counters all differ, so two swapped entries would show in the exact text compared
    // below.
    DailyMode(3, "20150707");
    profile->lottery_reset_count = 2;
    profile->lottery_count = 7;
    profile->SaveDailyData();

    std::string stored;
    ASSERT_TRUE(Utils::FileReadString(GameData::DailySavePath(), stored));
    EXPECT_EQ(stored.find("DailyMissionCount"), std::string::npos) << "the phone keeps it enciphered";
    // The whole text is compared, so the order of the entries, their spelling and the closing
    // blank lines are all part of the format.
    EXPECT_EQ(GameData::DataDecrypt(stored),
              "[Save]\nSavDate = 20150707\nDailyMissionCount = 3\nLotteryResetCount = 2\nLotteryCount = 7\n\n\n");
}

// LoadDailyData with today's key 20150708 and counters 2 / 1 / 1 in the profile beforehand.
TEST_F(DailyFixture, LoadingKeepsTodaysCountersAndResetsAnyOtherDay) {
    testing_support::ExpectLogError logged_error("LoadDailyData: the daily save cannot be read; it is written");
    testing_support::ExpectLogError logged_error_2("DataDecrypt: cannot decode the data file: not Base");
    struct Case {
        const char* what;
        std::optional<std::string> file;  // plain text of the daily save; none for no file
        bool raw;                         // written as it stands, not through the cipher
        bool result;
        int missions, resets, draws;
        bool cd_reset;                    // is_daily_cd_crystal cleared
        bool error;                       // an error is logged
    };
    // The file's 4 / 3 / 9 differ from the profile's 2 / 1 / 1, so each outcome can be told apart:
    // loaded, reset to 0, or left alone. Entries missing from today's save keep the profile's
    // value, as the lottery counts do in the third row. The unpadded 201578 does not equal
    // 20150708 and so counts as another day.
    const Case cases[] = {
        {"no daily save", std::nullopt, false, false, 2, 1, 1, false, false},
        {"today", "[Save]\nSavDate = 20150708\nDailyMissionCount = 4\nLotteryResetCount = 3\nLotteryCount = 9\n",
         false, true, 4, 3, 9, false, false},
        {"today, no lottery counts", "[Save]\nSavDate = 20150708\nDailyMissionCount = 4\n", false, true, 4, 1, 1,
         false, false},
        {"yesterday", "[Save]\nSavDate = 20150707\nDailyMissionCount = 4\nLotteryResetCount = 3\nLotteryCount = 9\n",
         false, true, 0, 0, 0, true, false},
        {"the old unpadded key", "[Save]\nSavDate = 201578\nDailyMissionCount = 4\n", false, true, 0, 0, 0, true,
         false},
        {"no date", "[Save]\nDailyMissionCount = 4\n", false, true, 0, 0, 0, true, false},
        {"count is not a number", "[Save]\nSavDate = 20150708\nDailyMissionCount = four\n", false, true, 0, 0, 0,
         true, true},
        {"not a daily save at all", "garbage that is not Base64", true, true, 0, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FreshSaveDir("daily-load");
        // Raw text makes the decoding itself fail; the other texts go through the cipher, so
        // decoding succeeds and the contents decide the result.
        if (c.file && c.raw) Utils::FileWriteString(GameData::DailySavePath(), *c.file);
        else if (c.file) WriteDailySave(*c.file);
        profile->cur_save_date = "20150708";
        // The profile's own date is a day behind. That is why the two unreadable rows end in a
        // reset: with today's date here, the counters would be kept, as the next test shows.
        profile->save_date = "20150707";
        profile->daily_mission_count = 2;
        profile->lottery_reset_count = 1;
        profile->lottery_count = 1;
        // Starts out true so that a reset, which clears it, can be seen.
        profile->is_daily_cd_crystal = true;

        // Made anew for each row and after its set-up, so the checks see just what this load logs.
        engine::LogCapture log;
        EXPECT_EQ(profile->LoadDailyData(), c.result);
        EXPECT_EQ(profile->daily_mission_count, c.missions);
        EXPECT_EQ(profile->lottery_reset_count, c.resets);
        EXPECT_EQ(profile->lottery_count, c.draws);
        EXPECT_EQ(profile->is_daily_cd_crystal, !c.cd_reset);
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.error);
        EXPECT_EQ(log.Contains("Reset DailyMissionCount!"), c.cd_reset);
        if (c.result) {
            EXPECT_EQ(profile->save_date, "20150708");
            // A reset is written back at once under today's key.
            EXPECT_EQ(DailyEntry("SavDate"), "20150708");
            EXPECT_EQ(DailyEntry("DailyMissionCount"), std::to_string(c.missions));
        }
    }
}

// DailyMode sets both dates to the same day, which is the one thing that separates this from the
// garbage row above: there the count became 0, here it stays 3.
TEST_F(DailyFixture, AnUnreadableSaveOnTheSameDayKeepsTheCountersTheProfileHolds) {
    testing_support::ExpectLogError logged_error("DataDecrypt: cannot decode the data file: not Base");
    testing_support::ExpectLogError logged_error_2("LoadDailyData: the daily save cannot be read; it is written");
    // The day's count is already known from an earlier load; a broken file must not hand out
    // the day's missions again.
    DailyMode(3, "20150708");
    Utils::FileWriteString(GameData::DailySavePath(), "garbage that is not Base64");
    EXPECT_TRUE(profile->LoadDailyData());
    EXPECT_EQ(profile->daily_mission_count, 3);
    // The garbage has been replaced by a save that can be decoded and holds the kept count, so the
    // next load has a good file to read.
    EXPECT_EQ(DailyEntry("DailyMissionCount"), "3");
}

} // namespace
} // namespace daily_tests
