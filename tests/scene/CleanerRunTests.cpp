// A whole Cleaner mission, headless, from the quest to the shop: a scripted player fights the
// waves in the Depot arena until the budget is spent and the last enemy is down; the win pays and
// saves, the result panel shows, and its OK button asks for the loading screen on the way to the
// shop. A player who never fires loses, is shown the failed panel and is sent to the shop. Two
// runs with one seed are the same frame by frame.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Camera.h"
#include "tests/data/StatisticsRecorder.h"
#include "tests/scene/CleanerRun.h"
#include "tests/scene/ServiceErrors.h"
#include "tests/support/TestSupport.h"
#include "ui/ZUICamera.h"

using cleaner_run::FrameRecord;
using cleaner_run::Options;
using cleaner_run::ScriptedCleanerRun;

namespace {

// The first frame at which two runs part, or -1.
int FirstDifference(const std::vector<FrameRecord>& a, const std::vector<FrameRecord>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (!(a[i] == b[i])) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(n);
}

std::string Describe(const std::vector<FrameRecord>& records, int frame) {
    if (frame < 0 || static_cast<size_t>(frame) >= records.size()) return "(run over)";
    return records[static_cast<size_t>(frame)].Describe();
}

const SeenEvent* Find(const StatisticsRecorder& stats, const std::string& action) {
    for (const SeenEvent& e : stats.events)
        if (e.action == action) return &e;
    return nullptr;
}

int Count(const StatisticsRecorder& stats, const std::string& action) {
    int n = 0;
    for (const SeenEvent& e : stats.events) n += e.action == action;
    return n;
}

// Without the front end the loading screen is held: asking for it leaves the mission on its
// result panel, with no error line.
void StaysOnItsPanel(ScriptedCleanerRun& run, UIPanelController* panel, const engine::LogCapture& log) {
    EXPECT_EQ(scene_test::UnexpectedErrors(log), "");
    for (int i = 0; i < 60; ++i) run.World()->Tick(cleaner_run::kFrame);
    EXPECT_EQ(GameSceneController::Instance(), run.Scene());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->game_object->ActiveInHierarchy());
    EXPECT_EQ(scene_test::UnexpectedErrors(log), "");
}

} // namespace

TEST(CleanerRun, AScriptedPlayerClearsTheArenaAndReachesTheShop) {
    engine::LogCapture log;
    testing_support::ExpectSceneLoad logged_error("Loading");
    StatisticsRecorder stats;
    ScriptedCleanerRun run(Options{.seed = 5, .day_type = MissionDayType::Side, .day_level = 1});
    ASSERT_TRUE(run.Loaded());
    std::set<int> spawned;
    int last_enemy_gone = -1;
    while (!run.AtShop() && !run.GaveUp()) {
        run.Frame();
        for (const auto& [id, enemy] : run.Scene()->Enemy_Set) spawned.insert(id);
        if (run.spawning_over_frame >= 0 && run.win_frame < 0 && run.Scene()->Enemy_Set.empty() && last_enemy_gone < 0)
            last_enemy_gone = run.Frames();
    }
    const auto& records = run.Records();
    ASSERT_FALSE(run.GaveUp()) << Describe(records, run.Frames() - 1) << "; result panel at " << run.result_frame
                               << ", OK at " << run.ok_frame;
    ASSERT_EQ(run.lose_frame, -1) << "the player lost: " << Describe(records, run.lose_frame) << " ammo bought " << run.ammo_bought << " spawned " << spawned.size();
    ASSERT_GE(run.win_frame, 0);

    // Waves came, the budget ran out, and the win came at a once-a-second check after the last
    // enemy had left the registry.
    EXPECT_GT(run.spawn_frame, 0);
    EXPECT_GE(spawned.size(), 10u);
    EXPECT_LE(records[static_cast<size_t>(run.spawning_over_frame) - 1].mission_life, 0.0f);
    ASSERT_GE(last_enemy_gone, 0);
    EXPECT_GE(run.win_frame, last_enemy_gone);
    EXPECT_LE(run.win_frame, last_enemy_gone + 31);
    // Every enemy made was shot down by the player.
    EXPECT_EQ(records.back().kills, static_cast<int>(spawned.size()));

    // Win state a second after the win, the result panel three seconds after that.
    const FrameRecord& won = records[static_cast<size_t>(run.win_frame) - 1];
    EXPECT_EQ(won.state, static_cast<int>(GameSceneController::PlayingState::Gaming));
    EXPECT_EQ(records[static_cast<size_t>(run.win_frame) + 31].state, static_cast<int>(GameSceneController::PlayingState::Win));
    EXPECT_NEAR(run.result_frame - run.win_frame, 120, 2);
    EXPECT_TRUE(records.back().finished);

    // Paid and saved at the win: loot and reward in the profile, the day advanced once.
    GameData* profile = run.Profile();
    EXPECT_GT(run.Scene()->mission_total_cash, 0);
    EXPECT_EQ(run.CashEarned(), run.Scene()->mission_total_cash);
    EXPECT_EQ(profile->day_level, 2);
    const SeenEvent* day = Find(stats, "Side_Day");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->data, (nlohmann::json{{"Level", 1}, {"Result", 1}, {"Income", run.Scene()->mission_total_cash}}));
    const SeenEvent* clear = Find(stats, "Mission_Clear");
    ASSERT_NE(clear, nullptr);
    EXPECT_NEAR(clear->data.at("Time").get<int>(), (run.result_frame - run.spawn_frame) / 30, 8);
    EXPECT_EQ(Count(stats, "Side_Day"), 1);

    // The OK button leads to the loading screen, bound for the shop.
    EXPECT_GE(run.ok_frame, run.result_frame);
    EXPECT_EQ(run.Scene()->requested_scene, SceneName::LOADING);
    EXPECT_EQ(run.ShopRequest(), SceneName::MAIN_SHOP);
    StaysOnItsPanel(run, run.Scene()->game_reward_panel, log);
}

TEST(CleanerRun, APlayerWhoNeverFiresLosesAndIsSentToTheShop) {
    engine::LogCapture log;
    testing_support::ExpectSceneLoad logged_error("Loading");
    StatisticsRecorder stats;
    ScriptedCleanerRun run(Options{.seed = 5, .day_level = 1, .crystals = 0});
    ASSERT_TRUE(run.Loaded());
    run.hold_fire = true;
    run.RunToShop();
    ASSERT_TRUE(run.AtShop()) << Describe(run.Records(), run.Frames() - 1);
    ASSERT_GE(run.lose_frame, 0);
    EXPECT_EQ(run.win_frame, -1);
    // A fresh profile cannot pay the first revival: the failed panel, then the shop 5 s on.
    const FrameRecord& last = run.Records().back();
    EXPECT_EQ(last.state, static_cast<int>(GameSceneController::PlayingState::Lose));
    EXPECT_TRUE(last.finished);
    EXPECT_TRUE(run.Scene()->game_failed_panel->game_object->ActiveSelf());
    EXPECT_EQ(run.Profile()->day_level, 1);
    const SeenEvent* day = Find(stats, "Side_Day");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->data.at("Result"), 0);
    EXPECT_EQ(run.ShopRequest(), SceneName::MAIN_SHOP);
    // The failed panel shows its own picture and title.
    for (const char* part : {"Picture", "Title", "Back"}) {
        engine::Transform* t = run.Scene()->game_failed_panel->transform->Find(part);
        ASSERT_NE(t, nullptr) << part;
        EXPECT_TRUE(t->game_object->ActiveInHierarchy()) << part;
    }
    StaysOnItsPanel(run, run.Scene()->game_failed_panel, log);
}

// Each case plays its mission twice to the shop with one seed and compares every frame; a third
// run with another seed must part from the first, or the records would not see the draws.
TEST(CleanerRun, TheSameSeedPlaysTheSameMissionFrameByFrame) {
    testing_support::ExpectSceneLoad logged_error("Loading");
    const struct {
        uint32_t seed;
        MissionDayType day_type;
        int day_level;
    } cases[] = {
        {11, MissionDayType::Side, 1},
        {3, MissionDayType::Main, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", day " << c.day_level);
        const Options options{.seed = c.seed, .day_type = c.day_type, .day_level = c.day_level};
        std::vector<FrameRecord> first;
        {
            ScriptedCleanerRun run(options);
            ASSERT_TRUE(run.Loaded());
            run.RunToShop();
            ASSERT_TRUE(run.AtShop());
            first = run.Records();
        }
        {
            ScriptedCleanerRun again(options);
            again.RunToShop();
            const int at = FirstDifference(first, again.Records());
            EXPECT_EQ(at, -1) << "first run:  " << Describe(first, at) << "\nsecond run: " << Describe(again.Records(), at);
        }
        Options other = options;
        other.seed = c.seed + 1;
        other.max_frames = static_cast<int>(first.size());
        ScriptedCleanerRun elsewhere(other);
        elsewhere.RunToShop();
        EXPECT_NE(FirstDifference(first, elsewhere.Records()), -1) << "another seed played the same mission";
    }
}

namespace {

// Where the UI camera shows a HUD object, in screen pixels.
engine::Vector2 ScreenOf(GameSceneController& scene, const char* path) {
    engine::GameObject* obj = engine::GameObject::Find(path);
    const engine::Camera* ui = scene.zui_camera ? scene.zui_camera->GetComponent<engine::Camera>() : nullptr;
    if (!obj || !ui) return {-1, -1};
    const engine::Vector3 s = ui->WorldToScreenPoint(obj->transform->Position());
    return {s.x, s.y};
}

// One finger down on a frame and up on the next.
void Tap(ScriptedCleanerRun& run, const engine::Vector2& at) {
    engine::Input::TouchDown(1, at);
    run.World()->Tick(cleaner_run::kFrame);
    engine::Input::TouchUp(1, at);
    run.World()->Tick(cleaner_run::kFrame);
}

} // namespace

// The HUD as a finger meets it: a touch on the fire stick fires, a tap on the pause button pauses
// and one on the pause panel's resume goes on, a tap on the result panel's OK goes on to the
// loading screen.
TEST(CleanerRun, TouchesReachTheFireStickAndTheHudsButtons) {
    testing_support::ExpectSceneLoad logged_error("Loading");
    ScriptedCleanerRun run(Options{.seed = 5});
    ASSERT_TRUE(run.Loaded());
    GameSceneController* scene = run.Scene();
    while (!scene->Inited() && run.Frames() < 120) run.Frame();
    ASSERT_TRUE(scene->Inited());
    for (int i = 0; i < 10; ++i) run.World()->Tick(cleaner_run::kFrame);

    const engine::Vector2 stick = ScreenOf(*scene, "ZUI/ZUIControls/GameMainPanel/FireArea/ShootJoy");
    ASSERT_GE(stick.x, 0);
    WeaponController* weapon = scene->player_controller->CurPrimaryWeapon();
    ASSERT_TRUE(weapon && weapon->weapon_data);
    const int bullets = weapon->weapon_data->total_bullet_count;
    // Held on the stick for half a second: the weapon fires.
    engine::Input::TouchDown(2, stick);
    for (int i = 0; i < 15; ++i) run.World()->Tick(cleaner_run::kFrame);
    EXPECT_TRUE(scene->input_controller->is_primary_fire_this_time);
    engine::Input::TouchUp(2, stick);
    run.World()->Tick(cleaner_run::kFrame);
    EXPECT_LT(weapon->weapon_data->total_bullet_count, bullets) << "the fire stick fires";
    const int after = weapon->weapon_data->total_bullet_count;
    for (int i = 0; i < 15; ++i) run.World()->Tick(cleaner_run::kFrame);
    EXPECT_EQ(weapon->weapon_data->total_bullet_count, after) << "and stops when let go";

    Tap(run, ScreenOf(*scene, "ZUI/ZUIControls/GameMainPanel/PauseButton"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the pause button pauses";
    EXPECT_TRUE(scene->game_pause_panel->game_object->ActiveSelf());
    Tap(run, ScreenOf(*scene, "ZUI/ZUIControls/PausePanel/Resume"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the pause panel's resume button goes on";
    EXPECT_FALSE(scene->game_pause_panel->game_object->ActiveSelf());

    // A won mission's reward panel, its OK tapped.
    scene->MissionWin();
    for (int i = 0; i < 5 * 30 && !scene->mission_finished_done; ++i) run.World()->Tick(cleaner_run::kFrame);
    ASSERT_TRUE(scene->game_reward_panel->game_object->ActiveSelf());
    Tap(run, ScreenOf(*scene, "ZUI/ZUIControls/RewardPanel/RewardOk"));
    EXPECT_EQ(scene->requested_scene, SceneName::LOADING);
    EXPECT_EQ(run.Profile()->loading_to_scene, SceneName::MAIN_SHOP);
}
