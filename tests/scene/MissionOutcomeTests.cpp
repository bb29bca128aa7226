// The end of a mission on the Depot arena with the real tables and a fresh profile: the day's
// difficulty, the win with its rewards, timeline, statistics, day advance and save, the loss with
// the paid revival, and the Cleaner kind's budget.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "audio/EffectScripts.h"
#include "data/AvatarData.h"
#include "data/DataCipher.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/Utils.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/model/Model.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "scene/hud/GameRewardPanelController.h"
#include "scene/hud/GameUnlockPanelController.h"
#include "scene/hud/GuideController.h"
#include "ui/ZUIControl.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/missions/CleanerMissionController.h"
#include "tests/data/StatisticsRecorder.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/scene/ServiceErrors.h"
#include "tests/support/TestSupport.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIRect.h"

namespace {

// Length of one simulated frame: 30 frames make a second, so the timelines below are stepped frame
// by frame and do not depend on how fast the test runs.
constexpr float kFrame = 1.0f / 30.0f;

// Wraps a copy of a table row as a shared pointer to const, the form the configuration tables
// store. The type is deduced from the row passed in, so one helper serves the main, side and daily
// tables.
template <class T> std::shared_ptr<const T> Row(T value) { return std::make_shared<const T>(value); }

// Collects the error lines of the log while alive.
struct ErrorLog {
    std::vector<std::string> lines;
    int hook;
    // The hook captures this object's address, so it may stay registered only while the object
    // lives; the destructor takes it out again. Lines below error level are dropped.
    ErrorLog() {
        hook = engine::Log::AddHook([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLog() { engine::Log::RemoveHook(hook); }
    // Matches on a substring, so a case can name just the telling part of a message.
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Fixture for tests that step a whole mission. A test calls Play, pokes the scene driver directly
// (MissionWin, OnKeyManDead, OnEnemySpawn), lets time run with Seconds, then reads the driver, the
// profile and the panels. Tests that need only the difficulty rule call SetQuest alone and build a
// bare driver.
class MissionOutcome : public ::testing::Test {
protected:
    void SetUp() override {
        world = mission_test::OpenMissionWorld("mission_outcome");
        // The two singletons are read only after the test world is open. A failed assertion in
        // SetUp keeps the test body from running with null pointers.
        profile = GameData::Instance();
        config = GameConfig::Instance();
        ASSERT_NE(profile, nullptr);
        ASSERT_NE(config, nullptr);
    }
    void TearDown() override { mission_test::CloseMissionWorld(world); }
    // Writes the mission into the profile, where the scene driver finds it. It must run before the
    // arena loads or the difficulty is computed.
    void SetQuest(MissionType type, MissionDayType day_type, int day) {
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = "Depot";
        quest->mission_type = type;
        quest->mission_day_type = day_type;
        profile->cur_quest_info = quest;
        profile->day_level = day;
        // Tests that play several missions in a row end each at the shop. Without this reset
        // "UIShop" from the previous round would still stand here, and the checks that the shop is
        // not yet requested would fail.
        profile->loading_to_scene.clear();
    }
    // Loads the arena with the quest and runs its start-up.
    void Play(MissionType type, MissionDayType day_type, int day) {
        SetQuest(type, day_type, day);
        ASSERT_TRUE(world->LoadScene("Depot"));
        // Fetched anew after each load, because every load of the arena brings its own driver and
        // a pointer kept from the last round would be stale.
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        // Start-up is spread over frames. The limit of 40 frames, about 1.3 s, turns a start-up
        // that never completes into a failure instead of an endless loop.
        for (int i = 0; i < 40 && !scene->Inited(); ++i) Tick();
        ASSERT_TRUE(scene->Inited());
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    // Rounds to the nearest whole frame. The added 0.5 matters because a quotient such as 0.9 /
    // (1/30) may come out just under 27, and the cast alone would then drop a frame.
    void Seconds(float s) { Tick(static_cast<int>(s / kFrame + 0.5f)); }
    // Looks at the panel object's own active flag and not at its parents. A null panel counts as
    // not shown.
    bool Shown(UIPanelController* p) const { return p && p->game_object->ActiveSelf(); }
    // The day level in the main save on disk.
    int SavedDayLevel() const {
        std::string text;
        if (!Utils::FileReadString(GameData::MainSavePath(), text)) return -1;
        const auto plain = GameData::DataDecrypt(text);
        std::smatch m;
        // The \D* part skips the quotes and punctuation between the key and its number.
        if (!plain || !std::regex_search(*plain, m, std::regex("DayLevel\\D*(-?\\d+)"))) return -2;
        return std::stoi(m[1]);
    }
    // A revival panel on the HUD, as the scene data will carry it.
    GameRebirthPanelController* AddRebirthPanel() {
        // Puts a fresh, hidden panel in the main panel's rebirth_panel slot, replacing what was
        // there. It needs a loaded scene, so call it after each Play and before the death that
        // should open the offer.
        engine::GameObject* o = engine::GameObject::Create("RebirthPanel");
        auto* panel = o->AddComponent<GameRebirthPanelController>();
        panel->Hide();
        scene->game_main_panel->rebirth_panel = panel;
        return panel;
    }

    // The fixture owns the world; the three raw pointers below only borrow. The scene pointer
    // stays null until Play sets it.
    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;
    GameConfig* config = nullptr;
    GameSceneController* scene = nullptr;
};

// Difficulty ------------------------------------------------------------------------------------------

TEST_F(MissionOutcome, DifficultyFollowsTheDayTypeAndItsTables) {
    // R = 20 on every day, 20 standard enemies: T = 400.
    config->Standary_Enemy_Info = {0, 0, 20, 1};
    // The tables are emptied before rows are added, so only the keys set here exist. The cases for
    // a missing day and for a day below the first key depend on that.
    config->Standary_Enemy_Count_Set = {};
    config->Standary_Enemy_Count_Set.Set(0, Row(StandaryEnemyCountInfo{20, 0}));
    config->Main_Quest_Difficulty_Set = {};
    config->Main_Quest_Difficulty_Set.Set(3, Row(MainQuestDifficultyInfo{100, 10, 20, 2, 10, 1.5f, 600, 0}));
    config->Main_Quest_Difficulty_Set.Set(6, Row(MainQuestDifficultyInfo{200, 10, 20, 4, 10, 1, 800, 0}));
    for (auto* t : {&config->Side_Quest_Hp_Difficulty_Set, &config->Daily_Quest_Hp_Difficulty_Set}) *t = {};
    for (auto* t : {&config->Side_Quest_Dmg_Difficulty_Set, &config->Daily_Quest_Dmg_Difficulty_Set}) *t = {};
    // Side and daily rows read as {first day, value, growth per day}. Day 7 takes the row of day
    // 5: hit points 50 + (7 - 5) * 4 = 58, damage 10 + 2 * 1 = 12. Day 0 lies under the first key
    // and counts back from row 1: 20 - 2 = 18 and 3 - 1 = 2.
    config->Side_Quest_Hp_Difficulty_Set.Set(1, Row(SideQuestHpDifficultyInfo{1, 20, 2}));
    config->Side_Quest_Hp_Difficulty_Set.Set(5, Row(SideQuestHpDifficultyInfo{5, 50, 4}));
    config->Side_Quest_Dmg_Difficulty_Set.Set(1, Row(SideQuestDmgDifficultyInfo{1, 3, 1}));
    config->Side_Quest_Dmg_Difficulty_Set.Set(5, Row(SideQuestDmgDifficultyInfo{5, 10, 1}));
    // On day 3 the daily rows give 100 + 2 * 10 = 120 hit points and 30 + 2 * 2 = 34 damage.
    config->Daily_Quest_Hp_Difficulty_Set.Set(1, Row(SideQuestHpDifficultyInfo{1, 100, 10}));
    config->Daily_Quest_Dmg_Difficulty_Set.Set(1, Row(SideQuestDmgDifficultyInfo{1, 30, 2}));
    // Multiples of R = 20: a side enemy is worth 20 * 2 = 40, a daily one 20 * 3 = 60, a hard
    // daily one 20 * 5 = 100.
    config->Mission_Enemy_Reward_Info = {0.5f, 2, 3, 5};
    // An avatar whose damage factor is not 1, so the side rule shows it and the daily one not.
    AvatarData* avatar = profile->GetAvatarData(profile->cur_avatar);
    // Changes a copy of the configuration and points the avatar at it, so the shared row that came
    // with the avatar keeps its factor.
    auto avatar_config = std::make_shared<AvatarConfig>(*avatar->config);
    avatar_config->fix_val = 0.75f;
    avatar->config = avatar_config;
    const float fix = 0.75f;

    // Main day 4 lies between the keys 3 and 6. Day 3 is nearer, so the case expects exactly the
    // numbers of day 3 plus a logged error.
    const struct {
        const char* name;
        MissionDayType day_type;
        int day;
        bool crazy;
        float hp, dps, reward, total;
        const char* logged; // a data error the case must log, or none
    } cases[] = {
        {"main day 3", MissionDayType::Main, 3, false, 90, 10, 30, 2400, nullptr},
        {"main day without a row takes the nearest", MissionDayType::Main, 4, false, 90, 10, 30, 2400, "no main-day row for day 4"},
        {"side day 7", MissionDayType::Side, 7, false, 58, fix * 12, 40, 1600, nullptr},
        {"side day below the first key", MissionDayType::Side, 0, false, 18, fix * 2, 40, 1600, "using its first row"},
        {"daily", MissionDayType::Daily, 3, false, 120, 34, 60, 1600, nullptr},
        {"daily hard", MissionDayType::Daily, 3, true, 120, 34, 100, 1600, nullptr},
        {"tutorial takes the side rule", MissionDayType::Tutorial, 7, false, 58, fix * 12, 40, 1600, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so each case sees only its own errors.
        ErrorLog log;
        testing_support::ExpectLogError expected(c.logged ? c.logged : "");
        SetQuest(MissionType::Cleaner, c.day_type, c.day);
        profile->is_crazy_daily = c.crazy;
        // A driver on an empty object is enough here: the difficulty comes from the profile and
        // the tables, with no arena loaded.
        auto* driver = engine::GameObject::Create("Driver")->AddComponent<GameSceneController>();
        driver->ResetMissionDifficulty();
        EXPECT_FLOAT_EQ(driver->enemy_standard_hp, c.hp);
        EXPECT_FLOAT_EQ(driver->enemy_standard_dps, c.dps);
        EXPECT_FLOAT_EQ(driver->enemy_standard_reward, c.reward);
        EXPECT_FLOAT_EQ(driver->enemy_standard_reward_total, c.total);
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged));
        } else {
            // The streamed front() is evaluated only when the check fails, and then the list has
            // at least one line, so an empty list is never accessed.
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        }
        // Removed at once, so no driver from one case is still in the world during the next.
        world->DestroyImmediate(driver->game_object);
    }

    // An avatar without its configuration row is a data error; its enemies still hurt, unscaled.
    avatar->config = nullptr;
    testing_support::ExpectLogError expected("has no configuration row");
    SetQuest(MissionType::Cleaner, MissionDayType::Side, 7);
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<GameSceneController>();
    driver->ResetMissionDifficulty();
    EXPECT_FLOAT_EQ(driver->enemy_standard_dps, 12);
    EXPECT_FLOAT_EQ(driver->enemy_standard_hp, 58);
    EXPECT_EQ(expected.Count(), 1);
}

TEST_F(MissionOutcome, ACoopMatchKeepsItsOwnDifficulty) {
    SetQuest(MissionType::Cleaner, MissionDayType::Side, 7);
    profile->cur_game_type = GamePlayType::Coop;
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<GameSceneController>();
    // An arbitrary mark that the side rule would overwrite with a computed value; finding it
    // unchanged shows that the reset left a coop match alone.
    driver->enemy_standard_hp = 123;
    driver->ResetMissionDifficulty();
    EXPECT_EQ(driver->enemy_standard_hp, 123);
    profile->cur_game_type = GamePlayType::Normal;
}

// Cleaner kind ------------------------------------------------------------------------------------------

TEST_F(MissionOutcome, TheCleanerBudgetRunsOutAtTheEnemyThatSpendsIt) {
    // With 1000 and 30 each, 33 enemies spend 990 and leave 10, so a 34th still comes and takes
    // the budget to -20. With 90 the third enemy lands exactly on 0, which already counts as
    // spent.
    const struct {
        float total, each;
        int stops_after; // 0: spent before any enemy
    } cases[] = {{1000, 30, 34}, {90, 30, 3}, {0, 30, 0}, {10, 30, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        CleanerMissionController kind;
        kind.mission_life = kind.mission_life_total = c.total;
        int spawned = 0;
        // The limit of 1000 ends the loop should the budget never run out.
        while (!kind.BudgetSpent() && spawned < 1000) {
            kind.SpendMissionLife(c.each);
            ++spawned;
        }
        EXPECT_EQ(spawned, c.stops_after);
        // A budget pushed below 0 shows a full bar.
        if (c.total > 0) {
            // Unclamped, 34 enemies at 30 would give 1020 / 1000 = 1.02. A total of 0 is left out,
            // since a share of nothing has no meaningful value.
            EXPECT_EQ(kind.SpentShare(), 1.0f);
        }
    }
}

TEST_F(MissionOutcome, TheCleanerKindTakesTheBudgetAndReportsTheBarShare) {
    Play(MissionType::Cleaner, MissionDayType::Side, 7);
    auto* kind = dynamic_cast<CleanerMissionController*>(scene->mission_controller);
    ASSERT_NE(kind, nullptr);
    Tick(2);
    EXPECT_EQ(kind->mission_type, MissionType::Cleaner);
    // The kind's budget is the driver's reward total for the day, so the difficulty rule also
    // decides how long a Cleaner mission lasts.
    EXPECT_FLOAT_EQ(kind->mission_life_total, scene->enemy_standard_reward_total);
    EXPECT_GT(kind->mission_life_total, 0);
    EXPECT_EQ(kind->SpentShare(), 0.0f);
    // The driver's spawn report takes each enemy's value off.
    scene->OnEnemySpawn(kind->mission_life_total / 4);
    EXPECT_FLOAT_EQ(kind->SpentShare(), 0.25f);
    EXPECT_FALSE(kind->is_mission_finished);
}

TEST_F(MissionOutcome, AnEmptyBudgetEndsTheCleanerAfterTheOpeningWaitAndTheMissionIsWon) {
    Play(MissionType::Cleaner, MissionDayType::Daily, 3);
    auto* kind = dynamic_cast<CleanerMissionController*>(scene->mission_controller);
    ASSERT_NE(kind, nullptr);
    Tick(2);
    // The budget is emptied right at the start, so only the opening wait can hold the end back. It
    // must still hold after 3.5 s and be over by 4.5 s; the win itself follows about a second
    // later.
    kind->mission_life = 0;
    Seconds(3.5f);
    EXPECT_FALSE(kind->is_mission_finished);
    Seconds(1);
    EXPECT_TRUE(kind->is_mission_finished);
    EXPECT_TRUE(scene->IsMissionFinished());
    Seconds(1.1f);
    EXPECT_TRUE(scene->mission_won);
}

TEST_F(MissionOutcome, TheArenaHudFollowsTheBudgetAndTheResultPanelListsTheRewards) {
    Play(MissionType::Cleaner, MissionDayType::Side, 7);
    auto* kind = dynamic_cast<CleanerMissionController*>(scene->mission_controller);
    auto* clean = dynamic_cast<MissionCleanPanelController*>(scene->game_main_panel->clean_panel);
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(clean, nullptr);
    ASSERT_NE(clean->mission_rect, nullptr);
    Seconds(1);
    EXPECT_FLOAT_EQ(clean->mission_rect->Size().x, 0) << "nothing spent yet";
    scene->OnEnemySpawn(kind->mission_life_total / 2);
    Seconds(0.6f);
    // The full bar is 178 wide, so half the budget gives 89. The 0.6 s before each reading gives
    // the panel time to catch up with the budget.
    EXPECT_FLOAT_EQ(clean->mission_rect->Size().x, 89);
    // Half is already gone, so a further whole budget leaves minus one half. The raw share would
    // be 1.5, or a width of 267; the clamp keeps the bar at 178.
    scene->OnEnemySpawn(kind->mission_life_total); // pushed below 0: the bar shows full
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(clean->mission_rect->Size().x, 178);

    scene->MissionWin();
    auto* reward = dynamic_cast<GameRewardPanelController*>(scene->game_reward_panel);
    ASSERT_NE(reward, nullptr);
    // The rows are filled during MissionWin, well before the panel becomes visible at about four
    // seconds.
    EXPECT_EQ(reward->rows.size(), scene->reward_list.size());
    Seconds(4.1f);
    EXPECT_TRUE(Shown(reward));
    EXPECT_FALSE(Shown(scene->game_main_panel));
}

TEST_F(MissionOutcome, TheArenaRevivalPanelOffersThePrice) {
    Play(MissionType::Cleaner, MissionDayType::Side, 7);
    GameRebirthPanelController* offer = scene->game_main_panel->rebirth_panel;
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(Shown(offer));
    // This test uses the panel that comes with the arena, not one from AddRebirthPanel. Three
    // crystals cover the first price of 2.
    profile->total_crystal = GameDataInt(3);
    scene->OnKeyManDead(scene->player_controller);
    Seconds(1.1f);
    EXPECT_TRUE(Shown(offer));
    ASSERT_NE(offer->crystal_label, nullptr);
    EXPECT_EQ(offer->crystal_label->text, "x2");
}

TEST_F(MissionOutcome, WaveRowsAreTheFirstKeyNotBelowTheDay) {
    OrderedMap<int, std::shared_ptr<const EnemyWaveInfoList>> table;
    std::shared_ptr<const EnemyWaveInfoList> rows[3];
    int k = 0;
    // The assignment yields the pointer just stored, so the table and the array share one list.
    // All lists are empty and look alike, which is why the check below compares addresses and not
    // contents.
    for (int key : {1, 5, 10}) table.Set(key, rows[k++] = std::make_shared<const EnemyWaveInfoList>());
    const struct {
        int day, row;
    } cases[] = {{1, 0}, {2, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(MissionController::ChooseWaveList(table, c.day), rows[c.row].get());
    }
    EXPECT_EQ(MissionController::ChooseWaveList({}, 3), nullptr);
}

// Win -------------------------------------------------------------------------------------------------

TEST_F(MissionOutcome, AWinPaysAtOnceSetsWinAfterASecondAndFinishesAfterFour) {
    StatisticsRecorder stats;
    Play(MissionType::Cleaner, MissionDayType::Side, 7);
    UIPanelController* reward = scene->game_reward_panel;
    const int cash_before = profile->total_cash.GetIntVal();
    const int expected_cash = profile->GetMissionRewardCash(MissionType::Cleaner, MissionDayType::Side, 0);
    // With a reward of 0 the payment check below would pass even if nothing were paid.
    ASSERT_GT(expected_cash, 0);
    scene->mission_controller->mission_total_time = 61.7f;

    scene->MissionWin();
    EXPECT_EQ(profile->total_cash.GetIntVal(), cash_before + expected_cash);
    const int expected_voucher = profile->GetMissionRewardVoucher(MissionType::Cleaner, MissionDayType::Side, 0);
    ASSERT_EQ(scene->reward_list.size(), expected_voucher > 0 ? 2u : 1u);
    EXPECT_EQ(scene->reward_list[0].reward_frame, "jinbi");
    EXPECT_EQ(scene->reward_list[0].reward_count, expected_cash);
    if (expected_voucher > 0) {
        EXPECT_EQ(scene->reward_list[1].reward_frame, "daibi");
        EXPECT_EQ(scene->reward_list[1].reward_count, expected_voucher);
    }
    // Paid means saved: the day advance is on disk with the reward.
    EXPECT_EQ(profile->day_level, 8);
    EXPECT_EQ(SavedDayLevel(), 8);

    // Each step of the timeline is bracketed by 0.1 s on both sides: still Gaming at 0.9 s and Win
    // at 1.1 s, panel hidden at 3.9 s and shown at 4.1 s.
    Seconds(0.9f);
    EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Gaming);
    Seconds(0.2f);
    EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Win);
    Seconds(2.8f);
    EXPECT_FALSE(Shown(reward));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(reward));
    EXPECT_EQ(scene->music_name, "MusicWin");
    EXPECT_EQ(profile->day_level, 8) << "the day advances once";

    // Only the two closing events are kept, in the order sent: the day's result first, then the
    // clear. Level is 7, the day that was played, although the profile already stands at 8.
    std::vector<SeenEvent> end;
    for (const auto& e : stats.events)
        if (e.action == "Side_Day" || e.action == "Mission_Clear") end.push_back(e);
    ASSERT_EQ(end.size(), 2u);
    EXPECT_EQ(end[0].data, (nlohmann::json{{"Level", 7}, {"Result", 1}, {"Income", expected_cash}}));
    EXPECT_EQ(end[1].data["Time"], 65);
}

TEST_F(MissionOutcome, OnlyMainAndSideDaysAdvance) {
    // Every case starts on day 3 and must report Level 3 exactly once. Only the stored day differs
    // afterwards: 4 for main and side, still 3 for daily.
    const struct {
        MissionDayType day_type;
        int advance;
        const char* event;
    } cases[] = {{MissionDayType::Main, 1, "Main_Day"}, {MissionDayType::Side, 1, "Side_Day"},
                 {MissionDayType::Daily, 0, "Daily_Day"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        StatisticsRecorder stats;
        Play(MissionType::Cleaner, c.day_type, 3);
        scene->MissionWin();
        Seconds(4.1f);
        EXPECT_EQ(profile->day_level, 3 + c.advance);
        int sent = 0;
        for (const auto& e : stats.events)
            if (e.action == c.event) {
                ++sent;
                EXPECT_EQ(e.data["Level"], 3);
            }
        EXPECT_EQ(sent, 1);
    }
}

TEST_F(MissionOutcome, AMainWinUnlocksTheDaysWeaponAndOkShowsItBeforeTheShop) {
    testing_support::ExpectSceneLoad logged_error_5("Loading");
    // The main quest of the day that unlocks a weapon still locked in a new profile.
    int day = -1;
    std::string weapon;
    // Searching the real table keeps the test independent of which day unlocks which weapon. Days
    // without a weapon, or whose weapon the new profile already has, are passed over because they
    // could not show an unlock.
    for (const auto& [key, quest] : config->Main_Quest_Order) {
        if (!quest || quest->reward_weapon.empty()) continue;
        WeaponData* w = profile->GetWeaponData(quest->reward_weapon);
        if (w && w->exist_state == WeaponExistState::Locked) {
            day = key;
            weapon = quest->reward_weapon;
            break;
        }
    }
    ASSERT_GE(day, 0) << "no main day unlocks a locked weapon";
    Play(MissionType::Cleaner, MissionDayType::Main, day);
    scene->MissionWin();
    EXPECT_TRUE(scene->unlock_new_weapon);
    EXPECT_EQ(scene->unlock_new_weapon_name, weapon);
    EXPECT_EQ(profile->GetWeaponData(weapon)->exist_state, WeaponExistState::Unlocked);
    ASSERT_FALSE(profile->UnlockList.empty());
    EXPECT_EQ(profile->UnlockList.back().Name, weapon);
    // The OK button belongs to the reward panel, which appears about four seconds after the win.
    // The log capture starts after this wait and so covers only the unlock show.
    Seconds(4.1f);
    engine::LogCapture log;
    scene->OnRewardOkButton();
    EXPECT_TRUE(Shown(scene->unlock_panel));
    // The weapon stands on the panel's stage before its own camera, the lock over it.
    auto* unlock = dynamic_cast<GameUnlockPanelController*>(scene->unlock_panel);
    ASSERT_NE(unlock, nullptr);
    ASSERT_NE(unlock->model.Get(), nullptr);
    EXPECT_EQ(unlock->model->transform->Parent(), unlock->render_obj_pos.Get());
    ASSERT_NE(unlock->render_camera, nullptr);
    EXPECT_TRUE(unlock->render_camera->game_object->ActiveInHierarchy());
    ASSERT_NE(unlock->eff_obj.Get(), nullptr);
    engine::Transform* lock = unlock->eff_obj->transform->Find("suo");
    ASSERT_NE(lock, nullptr);
    Seconds(0.3f);
    EXPECT_TRUE(lock->GetComponent<engine::Animation>()->IsPlaying("suo")) << "the lock breaks open";
    Seconds(0.5f);
    EXPECT_LT(lock->LocalScale().x, 0.1f) << "and is gone";
    EXPECT_EQ(scene_test::UnexpectedErrors(log), "");
    // Counted from the OK button, 0.3 + 0.5 + 4.1 = 4.9 s have passed and the shop is not yet
    // requested; at 5.1 s it is.
    Seconds(4.1f);
    EXPECT_NE(profile->loading_to_scene, "UIShop");
    Seconds(0.2f);
    EXPECT_EQ(profile->loading_to_scene, "UIShop");
}

TEST_F(MissionOutcome, ADecidedWinStaysAWin) {
    StatisticsRecorder stats;
    Play(MissionType::Cleaner, MissionDayType::Side, 7);
    AddRebirthPanel();
    // A panel and plenty of crystals are provided, so a death that was wrongly counted could
    // really open the offer and show up in the checks.
    profile->total_crystal = GameDataInt(100);
    scene->MissionWin();
    scene->MissionWin();
    // The death comes half a second after the win, while the state is still Gaming. This pins down
    // that the outcome is fixed by the MissionWin call and not by the later switch to Win.
    Seconds(0.5f);
    scene->OnKeyManDead(scene->player_controller);
    Seconds(4);
    scene->MissionFinished();
    EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Win);
    EXPECT_FALSE(Shown(scene->game_failed_panel));
    EXPECT_FALSE(Shown(scene->game_main_panel->rebirth_panel));
    EXPECT_EQ(scene->player_death_count, 0);
    EXPECT_EQ(profile->total_crystal.GetIntVal(), 100);
    EXPECT_EQ(profile->day_level, 8);
    int day_events = 0;
    // The comparison adds 1 for each match and 0 otherwise.
    for (const auto& e : stats.events) day_events += e.action == "Side_Day";
    EXPECT_EQ(day_events, 1);
}

// Loss and revival ----------------------------------------------------------------------------------------

TEST_F(MissionOutcome, ALossOffersARevivalOnlyWhenTheCrystalsCoverTwoToTheDeaths) {
    testing_support::ExpectSceneLoad logged_error_3("Loading");
    // The death itself is counted before the price is set: with none before it the price is 2^1 =
    // 2, with two before it 2^3 = 8. Holding exactly the price is enough; 7 crystals against 8 are
    // not. The price is set even when no offer follows.
    const struct {
        int deaths_before, crystals;
        bool offered;
        int price;
    } cases[] = {{0, 1, false, 2}, {0, 2, true, 2}, {2, 10, true, 8}, {2, 7, false, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crystals);
        Play(MissionType::Cleaner, MissionDayType::Side, 7);
        GameRebirthPanelController* offer = AddRebirthPanel();
        profile->total_crystal = GameDataInt(c.crystals);
        // Must be set before the death, which raises this count and derives the price from it.
        scene->player_death_count = c.deaths_before;
        scene->OnKeyManDead(scene->player_controller);
        EXPECT_TRUE(scene->is_logic_paused);
        EXPECT_TRUE(scene->mission_controller->is_mission_paused);
        Seconds(1.1f);
        EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Lose);
        EXPECT_EQ(scene->cur_rebirth_cost, c.price);
        EXPECT_EQ(Shown(offer), c.offered);
        if (!c.offered) {
            // No offer: the failed panel 5 s after the death, the shop 5 s later.
            Seconds(3.8f);
            EXPECT_FALSE(Shown(scene->game_failed_panel));
            Seconds(0.2f);
            EXPECT_TRUE(Shown(scene->game_failed_panel));
            Seconds(4.8f);
            EXPECT_NE(profile->loading_to_scene, "UIShop");
            Seconds(0.3f);
            EXPECT_EQ(profile->loading_to_scene, "UIShop");
        }
    }
}

TEST_F(MissionOutcome, AnOfferDeclinedOrTimedOutEndsTheMissionOnce) {
    testing_support::ExpectSceneLoad logged_error("Loading");
    for (const bool decline : {true, false}) {
        SCOPED_TRACE(decline ? "declined" : "timed out");
        StatisticsRecorder stats;
        Play(MissionType::Cleaner, MissionDayType::Side, 7);
        GameRebirthPanelController* offer = AddRebirthPanel();
        profile->total_crystal = GameDataInt(5);
        scene->OnKeyManDead(scene->player_controller);
        Seconds(1.1f);
        ASSERT_TRUE(Shown(offer));
        if (decline) {
            // Declining brings up the failed panel at once, with no further frame needed.
            offer->CancelRebirth();
        } else {
            // The offer opens about 1 s after the death and stays 10 s. At 10.9 s it still holds
            // the failed panel back; at 11.2 s it has lapsed.
            Seconds(9.8f);
            EXPECT_FALSE(Shown(scene->game_failed_panel));
            Seconds(0.3f);
        }
        EXPECT_FALSE(Shown(offer));
        EXPECT_TRUE(Shown(scene->game_failed_panel));
        EXPECT_EQ(profile->total_crystal.GetIntVal(), 5);
        // In the declined round this runs to 12.1 s after the death, past the moment the offer
        // would have timed out, so a leftover timer would show as a second Side_Day event.
        Seconds(11);
        int ends = 0;
        for (const auto& e : stats.events) ends += e.action == "Side_Day";
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(profile->loading_to_scene, "UIShop");
    }
}

TEST_F(MissionOutcome, APaidRevivalSavesFirstRevivesAndDoublesTheNextPrice) {
    StatisticsRecorder stats;
    Play(MissionType::Cleaner, MissionDayType::Side, 7);
    GameRebirthPanelController* offer = AddRebirthPanel();
    profile->total_crystal = GameDataInt(10);
    scene->OnKeyManDead(scene->player_controller);
    Seconds(1.1f);
    scene->KeyManRebirth();
    // The first price of 2 is taken from 10. The revival also undoes everything the death had
    // stopped: the state, the logic pause, the mission's pause and the finished flag.
    EXPECT_EQ(profile->total_crystal.GetIntVal(), 8);
    EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Gaming);
    EXPECT_FALSE(scene->is_logic_paused);
    EXPECT_FALSE(scene->mission_check_finished);
    EXPECT_FALSE(scene->mission_controller->is_mission_paused);
    EXPECT_FALSE(Shown(offer));
    EXPECT_TRUE(Shown(scene->game_main_panel));
    ASSERT_FALSE(stats.events.empty());
    EXPECT_EQ(stats.events.back().action, "zCrystal_Revive");
    EXPECT_EQ(stats.events.back().data["zCrystalNum"], 2);
    // Saved before play goes on: a fresh profile from disk holds the 8 crystals.
    std::string text;
    ASSERT_TRUE(Utils::FileReadString(GameData::MainSavePath(), text));
    const auto plain = GameData::DataDecrypt(text);
    ASSERT_TRUE(plain);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*plain, m, std::regex("Crystal\\D*(\\d+)")));
    EXPECT_EQ(m[1], "8");

    scene->OnKeyManDead(scene->player_controller);
    Seconds(1.1f);
    // Second death, so 2^2 = 4; the remaining 8 crystals cover it and the offer opens again.
    EXPECT_EQ(scene->cur_rebirth_cost, 4);
    EXPECT_TRUE(Shown(offer));
}

TEST_F(MissionOutcome, ARevivalThatCanNoLongerBePaidCountsAsDeclined) {
    Play(MissionType::Cleaner, MissionDayType::Side, 7);
    GameRebirthPanelController* offer = AddRebirthPanel();
    profile->total_crystal = GameDataInt(2);
    scene->OnKeyManDead(scene->player_controller);
    Seconds(1.1f);
    ASSERT_TRUE(Shown(offer));
    profile->total_crystal = GameDataInt(1); // spent on ammunition meanwhile
    // The price of 2 is compared with the balance again at the moment of payment. The single
    // crystal stays untouched, the state remains Lose and the failed panel comes up as after a
    // refusal.
    scene->KeyManRebirth();
    EXPECT_EQ(profile->total_crystal.GetIntVal(), 1);
    EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Lose);
    EXPECT_FALSE(Shown(offer));
    EXPECT_TRUE(Shown(scene->game_failed_panel));
}

TEST_F(MissionOutcome, ATutorialLossStaysOnItsPanel) {
    testing_support::ExpectSceneLoad no_loading("Loading");
    Play(MissionType::Tutorial, MissionDayType::Tutorial, 1); // a new profile's first day
    // The tutorial's first pages stop game time: they are read and tapped away first.
    for (int i = 0; i < 120 && engine::Time::TimeScale() != 0; ++i) Tick();
    GuideController* guide = engine::GameObject::FindObjectOfType<GuideController>();
    ASSERT_NE(guide, nullptr);
    while (guide->currentGuide) guide->OnSkipEvent(ZUIEvent{nullptr, GuideController::kClick, 0, 0, {}});
    GameRebirthPanelController* offer = AddRebirthPanel();
    // Far more than the price of 2, so the missing offer is due to the tutorial and not to a lack
    // of crystals.
    profile->total_crystal = GameDataInt(100);
    scene->OnKeyManDead(scene->player_controller);
    Seconds(1.1f);
    EXPECT_FALSE(Shown(offer));
    Seconds(4);
    EXPECT_TRUE(Shown(scene->game_failed_panel));
    // Now 15.1 s after the death, well past the 10 s at which other losses leave for the shop.
    // Only RetryMission moves on, and it asks for the same arena again.
    Seconds(10);
    EXPECT_NE(profile->loading_to_scene, "UIShop");
    EXPECT_TRUE(Shown(scene->game_failed_panel));
    scene->RetryMission();
    EXPECT_EQ(profile->loading_to_scene, "Depot");
}

} // namespace
