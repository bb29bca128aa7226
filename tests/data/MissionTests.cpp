// The mission map's list of the day, the chosen mission, mission rewards by day type, and the
// currency exchange with its offers.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/CrystalExchangeCash.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "scene/QuestInfo.h"
#include "tests/data/DailyTestsFixture.h"
#include "tests/support/TestSupport.h"

namespace daily_tests {
namespace {

// Builds one table row; fields not named here keep the defaults of QuestInfo. The tag stays empty
// unless a test has to recognise the row's own text.
std::shared_ptr<QuestInfo> Quest(const std::string& scene, MissionType type, MissionDayType day,
                                 const std::string& tag = "") {
    auto q = std::make_shared<QuestInfo>();
    q->scene_name = scene;
    q->mission_type = type;
    q->mission_day_type = day;
    q->mission_tag = tag;
    return q;
}

// Thirty side missions and twelve spares, as the shipped tables have them. Side 2 and spare 9
// are main-mission slots; side 5 is one whose main mission is missing.
class MissionListTest : public DailyFixture {
protected:
    // The three comments are different words, so the tag of a listed mission shows which mission
    // type's comment was put on it.
    void SetUp() override {
        DailyFixture::SetUp();
        config->clean_mission_comment = "clean";
        config->time_mission_comment = "time";
        config->boss_mission_comment = "boss";
        for (int k = 1; k <= 30; ++k) {
            // Slots 2 and 5 both point to a main mission, but Main_Quest_Order gets a row for 2
            // and none for 5. Day 5 therefore runs the fallback that keeps the side slot.
            const bool main = k == 2 || k == 5;
            config->Side_Quest_Order.Set(k, Quest("Side" + std::to_string(k),
                                                  main ? MissionType::MainMission : MissionType::Cleaner,
                                                  MissionDayType::Side, "row tag"));
        }
        // Spares other than 9 are Time_ALive, so a spare is told from a Cleaner side mission by
        // its "time" tag as well as by its scene name.
        for (int k = 1; k <= 12; ++k)
            config->Side_Quest_Order_Spare.Set(k, Quest("Spare" + std::to_string(k),
                                                        k == 9 ? MissionType::MainMission : MissionType::Time_ALive,
                                                        MissionDayType::Side));
        // The key is the slot number within the side or spare list, not the day. Main9 is reached
        // from spare 9, which first comes up on day 33.
        config->Main_Quest_Order.Set(2, Quest("Main2", MissionType::Boss, MissionDayType::Main, "the fat cook"));
        config->Main_Quest_Order.Set(9, Quest("Main9", MissionType::Npc_Convoy, MissionDayType::Main, "escort"));
    }
};

TEST_F(MissionListTest, EachDayGetsItsSideOrMainMissionThenADailyOne) {
    // Only the day 5 case logs this error; the object has to exist before the call that logs it.
    testing_support::ExpectLogError logged_error("SetMapMissionList: no main mission for key");
    struct Case {
        int day;
        const char* scene;
        const char* tag;
        MissionDayType day_type;
    };
    // Days 1 to 30 use the side list directly. Later days go through the spares: day 42 gives (41
    // mod 12) + 1 = 6, day 43 gives (42 mod 12) + 1 = 7, and day 33 gives (32 mod 12) + 1 = 9, a
    // main slot. Day 31 thus starts at spare 7, not spare 1.
    const Case cases[] = {
        {1, "Side1", "clean", MissionDayType::Side},
        {2, "Main2", "the fat cook", MissionDayType::Main},   // the main mission keeps its own text
        {5, "Side5", "row tag", MissionDayType::Side},        // no main mission: the slot stays
        {30, "Side30", "clean", MissionDayType::Side},
        {31, "Spare7", "time", MissionDayType::Side},         // ((31 - 1) mod 12) + 1
        {42, "Spare6", "time", MissionDayType::Side},
        {43, "Spare7", "time", MissionDayType::Side},
        {33, "Main9", "escort", MissionDayType::Main},        // a spare main slot, by the spare's key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day);
        profile->day_level = c.day;
        // The one entry put in beforehand must survive: a final size of 3 shows that
        // SetMapMissionList appends, with the day's mission at index 1 and the daily one at index
        // 2.
        std::vector<QuestInfo> list(1); // the map's list may hold something already
        profile->SetMapMissionList(list);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[1].scene_name, c.scene);
        EXPECT_EQ(list[1].mission_tag, c.tag);
        EXPECT_EQ(list[1].mission_day_type, c.day_type);

        // The daily mission is the same kind on whichever day, a Cleaner, and so carries the
        // "clean" comment even when the day's own mission has another tag.
        const QuestInfo& daily = list[2];
        EXPECT_EQ(daily.mission_type, MissionType::Cleaner);
        EXPECT_EQ(daily.mission_day_type, MissionDayType::Daily);
        EXPECT_EQ(daily.mission_tag, "clean");
    }
    // The tables themselves are left as they were.
    EXPECT_EQ((*config->Side_Quest_Order.Find(1))->mission_tag, "row tag");
}

TEST_F(MissionListTest, TheDailyMissionIsPlayedOnOneOfTheThreeDailyScenes) {
    // A fixed seed makes the 60 draws repeat from run to run, so the set of scenes found cannot
    // vary by chance.
    engine::Random::InitState(7);
    std::set<std::string> scenes;
    for (int i = 0; i < 60; ++i) {
        std::vector<QuestInfo> list;
        profile->SetMapMissionList(list);
        // The daily mission is appended last, so back() finds it whatever the day's own mission
        // is.
        scenes.insert(list.back().scene_name);
    }
    EXPECT_EQ(scenes, (std::set<std::string>{"Church", "Depot", "Junkyard"}));
}

TEST_F(MissionListTest, ABrokenTableStillOffersTheDailyMission) {
    testing_support::ExpectLogError logged_error("SetMapMissionList: no spare side mission for day");
    // Day 31 is the first day that needs a spare, so emptying the spares leaves the day's own
    // mission without a source. The failed lookup must skip that one entry and still go on to the
    // daily mission, which then stands at index 0.
    config->Side_Quest_Order_Spare.Clear();
    profile->day_level = 31;
    engine::LogCapture log;
    std::vector<QuestInfo> list;
    profile->SetMapMissionList(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mission_day_type, MissionDayType::Daily);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SetMapMissionList"));
}

TEST_F(MissionListTest, ChoosingASideMissionMakesItCurrentAndChargesNothing) {
    // With no crystals held, a hidden price would show up as a refusal or a negative balance.
    profile->total_crystal = GameDataInt(0);
    profile->day_level = 3;
    std::vector<QuestInfo> list;
    profile->SetMapMissionList(list);
    // The list began empty, so index 0 is the side mission of day 3 and not the daily one.
    ASSERT_TRUE(profile->MapSceneQuestInfoWrite(list[0]));
    ASSERT_NE(profile->cur_quest_info, nullptr);
    EXPECT_EQ(profile->cur_quest_info->scene_name, "Side3");
    EXPECT_EQ(profile->loading_to_scene, "Side3");
    // Choosing a side mission changes the profile in memory only: no event goes out, the daily
    // counter stays at 0 and neither save is written.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(profile->daily_mission_count, 0);
    EXPECT_FALSE(DailySaved());
    EXPECT_FALSE(MainSaved());
}

// Standard enemy on day 4: 10 + 2 x (4 - 1)^2 = 28; the day's count 5 + (4 - 1) x 1 = 8; T = 224.
class RewardTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        // ParaC is the base of 10 and ParaB the 1 taken from the day; ParaA and ParaK are both 2,
        // the factor and the exponent.
        config->Standary_Enemy_Info = {.ParaA = 2, .ParaB = 1, .ParaC = 10, .ParaK = 2};
        // The row stands under key 1 and still serves day 4, so the count is not looked up by the
        // exact day. Its 5 is the starting count and its 1 the growth per day.
        config->Standary_Enemy_Count_Set.Set(1, std::make_shared<StandaryEnemyCountInfo>(StandaryEnemyCountInfo{5, 1}));
        // Cash ratios apply to the total of 224: side 0.25 gives 56, easy daily 0.5 gives 112,
        // hard daily 1.5 gives 336. Daily vouchers apply theirs to the base of 10 instead: 2.5
        // pays 2 and 7.5 pays 7.
        config->Mission_Finish_Reward_Info = {.side_ratio = 0.25f,
                                              .daily_ratio_a = 0.5f,
                                              .daily_ratio_b = 1.5f,
                                              .daily_ratio_voucher_a = 0.25f,
                                              .daily_ratio_voucher_b = 0.75f,
                                              .daily_ratio_voucher_base = 10};
        auto main = std::make_shared<MainQuestDifficultyInfo>();
        // The fraction shows that rewards are cut, not rounded: 123.9 pays 123.
        main->finish_reward = 123.9f;
        // Day 4 is the one day with a difficulty row; a test that moves to another day finds no
        // main reward.
        config->Main_Quest_Difficulty_Set.Set(4, main);
        // The tutorial pays these three starting amounts, so they differ from one another to show
        // which one ended up where.
        config->init_cash = 500;
        config->init_crystal = 7;
        config->init_voucher = 3;
        profile->day_level = 4;
    }
};

TEST_F(RewardTest, StandardRewardFollowsTheCurveAndTheDaysCount) {
    EXPECT_FLOAT_EQ(profile->GetSideEnemyStandardReward(), 28.0f);
    EXPECT_FLOAT_EQ(profile->GetSideEnemyStandardRewardTotal(), 224.0f);
}

TEST_F(RewardTest, EachDayTypePaysItsCashCrystalsAndVouchers) {
    struct Case {
        const char* what;
        MissionDayType day;
        MissionType kind;     // never changes the reward
        int crazy_daily;
        bool profile_hard;    // is_crazy_daily
        int cash, crystal, voucher;
    };
    // crazy_daily picks the daily ratio: 1 is easy, 2 is hard, 0 falls back to the profile's
    // is_crazy_daily, and 3 matches nothing and pays 0. The rows with 1 and 2 set the profile flag
    // the opposite way, to prove that the argument wins.
    const Case cases[] = {
        {"main", MissionDayType::Main, MissionType::Boss, 0, false, 123, 1, 0},
        {"tutorial", MissionDayType::Tutorial, MissionType::Tutorial, 0, false, 500, 7, 3},
        {"side", MissionDayType::Side, MissionType::Cleaner, 0, false, 56, 0, 1},
        {"side, another kind", MissionDayType::Side, MissionType::Npc_Convoy, 2, true, 56, 0, 1},
        {"none", MissionDayType::None, MissionType::None, 0, false, 56, 0, 1},
        {"daily easy", MissionDayType::Daily, MissionType::Cleaner, 1, true, 112, 0, 2},
        {"daily hard", MissionDayType::Daily, MissionType::Cleaner, 2, false, 336, 0, 7},
        {"daily, the profile's easy", MissionDayType::Daily, MissionType::Cleaner, 0, false, 112, 0, 2},
        {"daily, the profile's hard", MissionDayType::Daily, MissionType::Cleaner, 0, true, 336, 0, 7},
        {"daily, no such difficulty", MissionDayType::Daily, MissionType::Cleaner, 3, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->is_crazy_daily = c.profile_hard;
        EXPECT_EQ(profile->GetMissionRewardCash(c.kind, c.day, c.crazy_daily), c.cash);
        // The crystal reward takes no difficulty argument: of the day types here, main pays 1, the
        // tutorial pays init_crystal and the others pay none.
        EXPECT_EQ(profile->GetMissionRewardCrystal(c.kind, c.day), c.crystal);
        EXPECT_EQ(profile->GetMissionRewardVoucher(c.kind, c.day, c.crazy_daily), c.voucher);
    }
}

TEST_F(RewardTest, DailyVouchersDoNotGrowWithTheDayButCashDoes) {
    const int cash_day4 = profile->GetMissionRewardCash(MissionType::Cleaner, MissionDayType::Daily, 2);
    // The enemy reward alone goes from 28 to 10 + 2 x 19^2 = 732 by day 20, which lifts the cash.
    // The voucher sum holds no day at all, so it stays at 10 x 0.75, cut to 7.
    profile->day_level = 20;
    EXPECT_GT(profile->GetMissionRewardCash(MissionType::Cleaner, MissionDayType::Daily, 2), cash_day4);
    EXPECT_EQ(profile->GetMissionRewardVoucher(MissionType::Cleaner, MissionDayType::Daily, 2), 7);
}

TEST_F(RewardTest, ADayWithNoRowPaysNothingAndSaysSo) {
    testing_support::ExpectLogError logged_error("GetMissionRewardCash: no main difficulty row for day");
    testing_support::ExpectLogError no_count_row("GetStandaryEnemyCount: no StandardMonsterCount row");
    // Only the main reward fails on day 5; the count row from SetUp still covers that day until it
    // is cleared further down.
    profile->day_level = 5; // no main difficulty row
    engine::LogCapture log;
    EXPECT_EQ(profile->GetMissionRewardCash(MissionType::Boss, MissionDayType::Main, 0), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no main difficulty row"));

    config->Standary_Enemy_Count_Set.Clear(); // no standard count for any day
    log.Clear();
    EXPECT_EQ(profile->GetMissionRewardCash(MissionType::Cleaner, MissionDayType::Side, 0), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "StandardMonsterCount"));
}

// The exchange family: crystals into cash or vouchers and back. It never saves.
using ExchangeTest = DailyFixture;

TEST_F(ExchangeTest, ExchangeTakesTheSourceGivesTheDestinationAndReports) {
    using C = GameCurrencyType;
    struct Case {
        const char* what;
        C src, des;
        int src_count, des_count;
        bool ok;
        const char* event;       // when ok; none for no event
        nlohmann::json fields;
    };
    // Both counts come from the caller. The refusals cover a source short by one and
    // GameCurrencyType::None on either side; the exact balance of 12 must still pass. Cash to
    // crystals succeeds without an event, hence the null event name beside ok = true.
    const Case cases[] = {
        {"crystals to cash", C::Crystal, C::Cash, 5, 500, true, "zCrystal_Gold",
         {{"zCrystalNum", 5}, {"GoldNum", 500}}},
        {"crystals to vouchers, exact balance", C::Crystal, C::Voucher, 12, 30, true, "zCrystal_Vouchers",
         {{"zCrystalNum", 12}, {"VouchersNum", 30}}},
        {"crystals to cash, short by one", C::Crystal, C::Cash, 13, 1300, false, nullptr, {}},
        {"cash to crystals", C::Cash, C::Crystal, 100, 1, true, nullptr, {}},
        {"cash to crystals, short by one", C::Cash, C::Crystal, 1001, 10, false, nullptr, {}},
        {"into no currency", C::Crystal, C::None, 5, 5, false, nullptr, {}},
        {"out of no currency", C::None, C::Cash, 5, 5, false, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // Balances are set again for each case, because a successful exchange would otherwise
        // shift the limits of 12 crystals and 1000 cash that the next cases are built on.
        profile->total_crystal = GameDataInt(12);
        profile->total_cash = GameDataInt(1000);
        profile->total_voucher = GameDataInt(40);
        auto total = [this](C type) { return profile->GetCurrencyTotal(type)->GetIntVal(); };
        const int cash = total(C::Cash), voucher = total(C::Voucher), crystal = total(C::Crystal);

        engine::LogCapture log;
        EXPECT_EQ(profile->OnExchgCurrcy(c.src, c.des, c.src_count, c.des_count), c.ok);

        // A refusal must leave all three totals alone, and a success must not touch the third
        // currency. For 5 crystals into 500 cash: crystals 12 - 5 = 7, cash 1000 + 500 = 1500,
        // vouchers still 40.
        auto expected = [&](C type, int before) {
            if (!c.ok) return before;
            return before - (type == c.src ? c.src_count : 0) + (type == c.des ? c.des_count : 0);
        };
        EXPECT_EQ(total(C::Cash), expected(C::Cash, cash));
        EXPECT_EQ(total(C::Voucher), expected(C::Voucher, voucher));
        EXPECT_EQ(total(C::Crystal), expected(C::Crystal, crystal));
        if (c.event) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].action, c.event);
            EXPECT_EQ(events[0].data, c.fields);
        } else {
            EXPECT_TRUE(events.empty());
        }
        if (!c.ok) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ExchgCurrcy refused"));
        }
        EXPECT_FALSE(MainSaved());
    }
}

TEST_F(ExchangeTest, ExchangingEveryLastCrystalLeavesZeroAndWarns) {
    profile->total_crystal = GameDataInt(12);
    engine::LogCapture log;
    ASSERT_TRUE(profile->OnExchgCurrcy(GameCurrencyType::Crystal, GameCurrencyType::Cash, 12, 1200));
    EXPECT_EQ(Crystals(), 0);
    // The warning does not mean refusal here: the exchange has returned true and the crystals are
    // gone. The text carries the source type and the count taken.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ExchgCurrcy warning src type:Crystal count:12"));
}

TEST_F(ExchangeTest, AnOfferCoversTheShortfallForTheCrystalsRoundedUp) {
    config->crystal_to_cash = 100;
    config->crystal_to_voucher = 2.5f;
    struct Case { GameCurrencyType currency; int shortfall; int crystal, cash, voucher; bool cash_or_voucher; };
    // At 100 cash per crystal a shortfall of 250 needs 2.5, so 3 crystals, and 300 needs exactly
    // 3. At 2.5 vouchers per crystal 5 needs 2, and 6 needs 2.4, so 3. A zero shortfall, or one in
    // crystals themselves, gives an empty offer.
    const Case cases[] = {
        {GameCurrencyType::Cash, 250, 3, 250, 0, true},
        {GameCurrencyType::Cash, 300, 3, 300, 0, true},
        {GameCurrencyType::Voucher, 5, 2, 0, 5, false},
        {GameCurrencyType::Voucher, 6, 3, 0, 6, false},
        {GameCurrencyType::Cash, 0, 0, 0, 0, false},
        {GameCurrencyType::Crystal, 10, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.currency) << " short by " << c.shortfall);
        const CrystalExchangeCash offer = CrystalExchangeCash::ForShortfall(c.currency, c.shortfall);
        EXPECT_EQ(offer.Crystal, c.crystal);
        // The offer holds the shortfall itself, not what the crystals are worth: 3 crystals bring
        // 250 cash here, not 300.
        EXPECT_EQ(offer.Cash, c.cash);
        EXPECT_EQ(offer.Voucher, c.voucher);
        EXPECT_EQ(offer.CashOrVoucher, c.cash_or_voucher);
    }

    // Accepting an offer makes the price affordable.
    profile->total_cash = GameDataInt(700);
    // Exactly the crystals the offer costs: 700 + 300 meets the price of 1000 and nothing is left
    // over, so a crystal too many in the price would be refused.
    profile->total_crystal = GameDataInt(3);
    const CrystalExchangeCash offer = CrystalExchangeCash::ForShortfall(GameCurrencyType::Cash, 1000 - 700);
    ASSERT_TRUE(profile->OnExchgCurrcy(GameCurrencyType::Crystal, GameCurrencyType::Cash, offer.Crystal, offer.Cash));
    EXPECT_GE(profile->total_cash, 1000);
    EXPECT_EQ(Crystals(), 0);
}

} // namespace
} // namespace daily_tests
