// The survival, resource and escort kinds in the shipped arena, short of a whole run: the survival
// clock and its panel text, held during the opening show and the revival offer; the outcome rows
// of the two friendly-character kinds; one key-man report per death; a revived worker carrying on;
// the follower's look on a Main quest; and scenes or tables that lack what a kind needs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/missions/NPCConvoyMissionController.h"
#include "scene/missions/NPCResourcesMissionController.h"
#include "scene/missions/TimeAliveMissionController.h"
#include "scene/npc/FollowerController.h"
#include "scene/npc/WorkerController.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/support/TestSupport.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

using State = GameSceneController::PlayingState;

namespace {

// One simulated frame at 30 per second. The durations below become whole counts of it: 0.1 s is 3
// ticks, 1.2 s is 36.
constexpr float kFrame = 1.0f / 30.0f;

// The tests fill this with brace lists, so the field order matters: type, day, camera roam,
// avatar. Fields left out keep their defaults, so {MissionType::Time_ALive} is a Side quest with
// the roam off and no avatar.
struct QuestSetup {
    MissionType type = MissionType::Time_ALive;
    MissionDayType day_type = MissionDayType::Side;
    bool camera_roam = false;
    AvatarType avatar = AvatarType::None;
};

class NpcMissionScene : public ::testing::Test {
protected:
    // The world opens before the two singletons are fetched. A fatal failure here keeps the test
    // body from running, which matters because the helpers use profile without a check of their
    // own.
    void SetUp() override {
        world = mission_test::OpenMissionWorld("npc_mission_scene");
        profile = GameData::Instance();
        config = GameConfig::Instance();
        ASSERT_NE(profile, nullptr);
        ASSERT_NE(config, nullptr);
    }
    void TearDown() override { mission_test::CloseMissionWorld(world); }

    // The quest is put in the profile before the scene loads, so it is already there for whatever
    // reads it while the scene comes up. The scene pointer is fetched again after each load,
    // because the table tests call this once per row and must not keep the previous row's
    // controller.
    void Load(const QuestSetup& q) {
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = "Depot";
        quest->mission_type = q.type;
        quest->mission_day_type = q.day_type;
        quest->camera_roam_enable = q.camera_roam;
        quest->avatar = q.avatar;
        profile->cur_quest_info = quest;
        profile->day_level = 1;
        ASSERT_TRUE(world->LoadScene("Depot"));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    // Rounds instead of truncating: a float division can land just under a whole number, and a
    // plain cast would then lose a frame. 0.3 s gives 9 ticks, 1.1 s gives 33.
    void TickSeconds(float seconds) { Tick(static_cast<int>(std::lround(seconds / kFrame))); }
    // Gives the scene at most 40 frames, about 1.3 s, to come up, so one that never does fails
    // here instead of looping forever.
    void StartUp() {
        for (int i = 0; i < 40 && !scene->Inited(); ++i) Tick();
        ASSERT_TRUE(scene->Inited());
    }
    // Null when the running mission is of another kind, so it serves both as a check and as a
    // branch on the kind.
    template <class Kind> Kind* KindOf() const { return dynamic_cast<Kind*>(scene->mission_controller); }
    // The shipped info panels have no text yet: a bare label stands in, so the text can be read.
    std::string PanelText(UIPanelController* panel) {
        // A null panel takes this path too, since the cast of null is null; the "?" matches no
        // expected text.
        auto* info = dynamic_cast<MissionInfoPanelController*>(panel);
        if (!info) return "?";
        // The label is made on the first call only and stays attached to the panel, so later calls
        // read what the mission has written to it since.
        if (!info->mission_content) info->mission_content = world->CreateObject("Content")->AddComponent<ZUILabel>();
        return info->mission_content->Text();
    }
    // Called for its side effect alone: the label has to be in place before the frames whose text
    // a test wants to read back.
    void WireContent(UIPanelController* panel) { (void)PanelText(panel); }
    // The revival offer is up once the loss has been decided.
    void DieAndWaitForTheOffer(ObjectController* who) {
        // The crystals go in before the death is reported, so the balance is there by the time the
        // offer comes up.
        profile->total_crystal = GameDataInt(50);
        scene->OnKeyManDead(who);
        TickSeconds(1.2f);
        // Lose is not final at this point: KeyManRebirth can still bring the state back to Gaming.
        ASSERT_EQ(scene->GamePlayingState, State::Lose);
    }

    // Owns the world. The three pointers below are only borrowed, and scene is valid just for the
    // latest Load.
    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;
    GameConfig* config = nullptr;
    GameSceneController* scene = nullptr;
};

// Survival ------------------------------------------------------------------------------------------

TEST(SurvivalClock, ThePanelShowsTheWholeSecondsLeftAsTwoDigitFields) {
    // The fraction is dropped, not rounded: 89.99 shows 01:29 and 59.7 shows 00:59, while exactly
    // 60 carries into the minutes as 01:00. A value below zero shows as 00:00, without a sign.
    const struct {
        float left;
        const char* text;
    } cases[] = {{90, "01:30"}, {89.99f, "01:29"}, {59.7f, "00:59"}, {60, "01:00"},
                 {9, "00:09"},  {0.4f, "00:00"},   {-0.2f, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(TimeAliveMissionController::FormatTimeLeft(c.left), c.text) << c.left;
}

TEST_F(NpcMissionScene, TheSurvivalClockWaitsForTheOpeningShowAndCountsGameTime) {
    // The third value turns the camera roam on, which is what holds the scene in the CG state
    // checked below.
    Load({MissionType::Time_ALive, MissionDayType::Side, true});
    StartUp();
    // Wired before any frame of play, so the very first refresh has a label to write to.
    WireContent(scene->game_main_panel->time_alive_panel);
    auto* kind = KindOf<TimeAliveMissionController>();
    ASSERT_NE(kind, nullptr);
    ASSERT_EQ(scene->GamePlayingState, State::CG);
    TickSeconds(3);
    EXPECT_FALSE(kind->mission_started);
    EXPECT_FLOAT_EQ(kind->mission_life_time, 90) << "held during the show";
    EXPECT_GT(kind->mission_total_time, 2.9f) << "the play time still grows";
    EXPECT_TRUE(kind->ShownTime().empty());

    // Stopping the roam is followed by ticks until the state has really left CG, so that the two
    // frames after the loop are both frames of play.
    scene->StopCameraRoam();
    while (scene->GamePlayingState == State::CG) Tick();
    Tick(2);
    ASSERT_TRUE(kind->mission_started);
    // Both frames count: 90 - 2/30 is about 89.93, and with the fraction dropped that reads 01:29.
    EXPECT_NEAR(kind->mission_life_time, 90 - 2 * kFrame, 1e-3f) << "it starts when play begins";
    EXPECT_EQ(kind->ShownTime(), "01:29") << "the first counted frame refreshes the panel";
    EXPECT_EQ(PanelText(scene->game_main_panel->time_alive_panel), "01:29");
    // The panel refreshes every 0.3 s, not every frame.
    kind->mission_life_time = 60.2f;
    // After these 3 frames 60.1 s are left, which a refresh would show as 01:00. The unchanged
    // 01:29 therefore proves that none took place.
    TickSeconds(0.1f);
    EXPECT_EQ(PanelText(scene->game_main_panel->time_alive_panel), "01:29");
    // Nine more frames span the next refresh. It comes after the clock has passed below 60 s, with
    // 59.8 left at the end, hence 00:59.
    TickSeconds(0.3f);
    EXPECT_EQ(PanelText(scene->game_main_panel->time_alive_panel), "00:59");
}

TEST_F(NpcMissionScene, ADeathHoldsTheClockAndAPaidRevivalResumesItWhereItStood) {
    Load({MissionType::Time_ALive});
    StartUp();
    auto* kind = KindOf<TimeAliveMissionController>();
    ASSERT_NE(kind, nullptr);
    while (!kind->mission_started) Tick();
    kind->mission_life_time = 10;
    DieAndWaitForTheOffer(scene->player_controller);
    // The clock was set to 10 before the death, so an exact 10 after these 5 s also covers the 36
    // frames of waiting for the offer: not one of them was counted.
    TickSeconds(5);
    EXPECT_FLOAT_EQ(kind->mission_life_time, 10) << "held during the offer";
    scene->KeyManRebirth();
    ASSERT_EQ(scene->GamePlayingState, State::Gaming);
    TickSeconds(1);
    // Thirty frames take 10 down to 9; the tolerance is a little over one frame of 0.033 s.
    EXPECT_NEAR(kind->mission_life_time, 9, 0.05f) << "resumed at 10 s";
    EXPECT_FALSE(scene->mission_won);

    // Run out: the kind finishes at 0 and the next check wins.
    kind->mission_life_time = 0.1f;
    // Noted while 0.1 s is still on the clock, so the comparison at the end also covers the last
    // frames before time runs out.
    const uint64_t ids = static_cast<uint64_t>(scene->GetCurEnemyIndex());
    // Six frames for a clock that needs about three, so float error in the sum cannot leave it
    // just above zero.
    TickSeconds(0.2f);
    EXPECT_TRUE(kind->is_mission_finished);
    EXPECT_TRUE(scene->IsMissionFinished());
    // The finished flags come first and the verdict later: mission_won is set by a check within
    // this wait, and the Win state is looked for only after 3 s more.
    TickSeconds(1.1f);
    EXPECT_TRUE(scene->mission_won);
    TickSeconds(3);
    EXPECT_EQ(scene->GamePlayingState, State::Win);
    EXPECT_EQ(static_cast<uint64_t>(scene->GetCurEnemyIndex()), ids) << "nothing spawns once the time is up";
}

TEST_F(NpcMissionScene, DecliningTheRevivalLosesASurvivalMissionBeforeItsClockRanOut) {
    Load({MissionType::Time_ALive});
    StartUp();
    auto* kind = KindOf<TimeAliveMissionController>();
    ASSERT_NE(kind, nullptr);
    while (!kind->mission_started) Tick();
    DieAndWaitForTheOffer(scene->player_controller);
    scene->OnCancelRebirth();
    TickSeconds(1.5f);
    // Both flags are needed: mission_won is also false while nothing has been decided, so
    // mission_finished_done is what shows a real loss.
    EXPECT_TRUE(scene->mission_finished_done);
    EXPECT_FALSE(scene->mission_won);
    // Time left on the clock shows that the refusal ended the mission, not the countdown.
    EXPECT_GT(kind->mission_life_time, 0);
}

// Outcome rows of the friendly-character kinds --------------------------------------------------------

TEST_F(NpcMissionScene, TheFriendlyKindsWinOnlyOnTheirGoal) {
    // Each kind appears once with its goal met and once without, so neither a kind that always
    // wins nor one that always loses can pass.
    const struct {
        MissionType type;
        bool goal;
        bool won;
    } cases[] = {{MissionType::Npc_Resources, true, true},
                 {MissionType::Npc_Resources, false, false},
                 {MissionType::Npc_Convoy, true, true},
                 {MissionType::Npc_Convoy, false, false}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.type)) + (c.goal ? " goal" : " no goal");
        Load({c.type});
        StartUp();
        scene->StopCameraRoam();
        while (scene->GamePlayingState == State::CG) Tick();
        // Two frames of play before the goal is touched, as the escort branch needs its follower
        // to exist by then.
        Tick(2);
        // Just one of these two branches runs per row, since the cast gives null for the other
        // kind. A count of 1 is enough to win and 0 is not.
        if (auto* res = KindOf<NPCResourcesMissionController>()) res->cur_res_count = c.goal ? 1 : 0;
        if (auto* convoy = KindOf<NPCConvoyMissionController>()) {
            ASSERT_TRUE(convoy->npc_follower.Get()) << what;
            convoy->npc_follower->arrived_home = c.goal;
        }
        // Ends the mission directly in both cases, so the goal set above is the only thing that
        // can tell a win from a loss.
        scene->MissionControllerFinished();
        TickSeconds(1.1f);
        EXPECT_EQ(scene->mission_won, c.won) << what;
        // Without this, a row expecting no win would also pass if the check had simply not run
        // yet.
        EXPECT_EQ(scene->mission_check_finished, true) << what << ": decided either way";
    }
}

// The worker's and the follower's deaths ------------------------------------------------------------------

TEST_F(NpcMissionScene, AWorkerDeathIsReportedOnceAndARevivedWorkerCarriesOn) {
    Load({MissionType::Npc_Resources});
    StartUp();
    scene->StopCameraRoam();
    while (scene->GamePlayingState == State::CG) Tick();
    auto* kind = KindOf<NPCResourcesMissionController>();
    ASSERT_NE(kind, nullptr);
    Tick(2);
    WorkerController* worker = kind->npc_worker.Get();
    ASSERT_NE(worker, nullptr);
    // Straight to carrying, half-way home.
    worker->is_Res_taked = true;
    // Carrying is more than the flag: the run animation and the halved speed are set along with
    // it, so the worker is in a consistent state when it dies.
    worker->ANI_RUN = worker->ani_carry;
    worker->nav_pather->SetSpeed(worker->npc_data.move_speed * 0.5f);
    Tick();
    // Damage equal to all the health it has left, so this single hit kills.
    worker->OnHit(worker->npc_data.cur_hp, nullptr, nullptr, worker->centroid(), {0, 1, 0});
    ASSERT_EQ(worker->StateType(), NPCStateType::Dead);
    profile->total_crystal = GameDataInt(50);
    // Ninety frames spent dead: a death reported on every frame, or reported again later, would
    // push the count past 1.
    TickSeconds(3);
    EXPECT_EQ(scene->hud.key_man_dead, 1) << "one report per death";
    EXPECT_EQ(scene->cur_rebirth_man, worker);
    EXPECT_TRUE(kind->is_mission_paused);
    ASSERT_EQ(scene->GamePlayingState, State::Lose);

    scene->KeyManRebirth();
    EXPECT_FLOAT_EQ(worker->npc_data.cur_hp, worker->npc_data.hp_capacity);
    // The revival itself leaves the worker idle; it runs again only once frames have passed, hence
    // the ticks before the next check.
    EXPECT_EQ(worker->StateType(), NPCStateType::Idle);
    Tick(2);
    EXPECT_EQ(worker->StateType(), NPCStateType::Run) << "it walks on";
    EXPECT_TRUE(worker->is_Res_taked) << "still carrying";
    // Compares the transforms themselves, so the worker must be heading for its home point and not
    // back to the resource.
    EXPECT_EQ(worker->nav_pather->target.Get(), worker->home_trans.Get()) << "home";
    EXPECT_EQ(worker->ANI_RUN, "Carry01");
    // Two more seconds alive again, to catch a second report that arrives late.
    TickSeconds(2);
    EXPECT_EQ(scene->hud.key_man_dead, 1);
}

TEST_F(NpcMissionScene, ARevivalFillsEveryCharacterAndRevivesTheOneThatDied) {
    Load({MissionType::Npc_Convoy});
    StartUp();
    auto* kind = KindOf<NPCConvoyMissionController>();
    ASSERT_NE(kind, nullptr);
    Tick(2);
    FollowerController* follower = kind->npc_follower.Get();
    ASSERT_NE(follower, nullptr);
    // Half its capacity wounds the follower without killing it. The player is the one who dies
    // next, so full health afterwards can only come from the revival reaching the living as well.
    follower->OnHit(follower->npc_data.hp_capacity / 2, nullptr, nullptr, follower->centroid(), {0, 1, 0});
    DieAndWaitForTheOffer(scene->player_controller);
    scene->KeyManRebirth();
    EXPECT_FLOAT_EQ(follower->npc_data.cur_hp, follower->npc_data.hp_capacity) << "the living character recovers";
    EXPECT_NE(follower->StateType(), NPCStateType::Dead);
    EXPECT_EQ(scene->GamePlayingState, State::Gaming);
}

// The follower's look ----------------------------------------------------------------------------------------

TEST_F(NpcMissionScene, OnlyAMainQuestNamingAnAvatarGivesTheFollowerItsLookAndPortrait) {
    // The look needs both a Main quest and a named avatar. Each of the last three rows lacks one
    // of the two and falls back to the default model and icon.
    const struct {
        MissionDayType day;
        AvatarType avatar;
        const char* model;
        const char* icon;
    } cases[] = {
        {MissionDayType::Main, AvatarType::Doctor, "Models/Enemy/NPC_Doctor", "Doctor_01_icon_s"},
        {MissionDayType::Main, AvatarType::None, "Models/Enemy/NPC_Default", "Npc_icon_s"},
        {MissionDayType::Side, AvatarType::Doctor, "Models/Enemy/NPC_Default", "Npc_icon_s"},
        {MissionDayType::Daily, AvatarType::Cowboy, "Models/Enemy/NPC_Default", "Npc_icon_s"},
    };
    for (const auto& c : cases) {
        const std::string what = c.icon + std::string(" ") + c.model;
        Load({MissionType::Npc_Convoy, c.day, false, c.avatar});
        // The shipped HUD has no portraits on these yet: bare sprites stand in.
        GameMainPanelController* hud = scene->game_main_panel;
        ASSERT_NE(hud, nullptr);
        auto* panel = dynamic_cast<MissionIconPanelController*>(hud->npc_convoy_panel);
        ASSERT_NE(panel, nullptr);
        // The sprites are added after the load and before StartUp, so they are in place when the
        // mission sets the portraits.
        if (!panel->npc_icon) panel->npc_icon = world->CreateObject("Portrait")->AddComponent<ZUIMeshSprite>();
        if (!hud->npc_hp_bar_icon) hud->npc_hp_bar_icon = world->CreateObject("BarIcon")->AddComponent<ZUIMeshSprite>();
        WireContent(hud->npc_convoy_panel);
        StartUp();
        Tick(2);
        auto* kind = KindOf<NPCConvoyMissionController>();
        ASSERT_NE(kind, nullptr) << what;
        FollowerController* follower = kind->npc_follower.Get();
        ASSERT_NE(follower, nullptr) << what;
        EXPECT_EQ(follower->game_object->GetComponent<engine::Model>()->Path(), c.model) << what;
        EXPECT_EQ(panel->npc_icon->texture(), c.icon) << what;
        EXPECT_EQ(hud->npc_hp_bar_icon->texture(), c.icon) << what;
        // The static lookup must agree with what was put on the panel and the hp bar for the same
        // avatar and day.
        EXPECT_EQ(NPCConvoyMissionController::FollowerIcon(c.avatar, c.day), c.icon) << what;
        EXPECT_EQ(PanelText(scene->game_main_panel->npc_convoy_panel), "0 / 1") << what;
    }
}

// What a kind cannot do without ------------------------------------------------------------------------------

TEST_F(NpcMissionScene, AFriendlyKindWithoutItsPointOrRowGoesBackToTheShop) {
    // Each row takes away a single thing: the scene point when missing_point is set, otherwise the
    // config row named by missing_row. N_NONE just fills the unused column.
    const struct {
        MissionType type;
        const char* missing_point; // none: the row is missing
        NpcType missing_row;
        const char* error;
    } cases[] = {
        {MissionType::Npc_Resources, "Scene_Config/NPC/NpcResResource", NpcType::N_NONE,
         "Resource mission: the scene has no Scene_Config/NPC/NpcResResource; back to the shop"},
        {MissionType::Npc_Resources, "Scene_Config/NPC/NpcResHome", NpcType::N_NONE,
         "Resource mission: the scene has no Scene_Config/NPC/NpcResHome; back to the shop"},
        {MissionType::Npc_Resources, "Scene_Config/NPC/NpcResSpawn", NpcType::N_NONE,
         "Resource mission: the scene has no Scene_Config/NPC/NpcResSpawn; back to the shop"},
        {MissionType::Npc_Resources, nullptr, NpcType::N_WORKER,
         "Resource mission: the NpcCfg table has no worker row; back to the shop"},
        {MissionType::Npc_Convoy, "Scene_Config/NPC/NpcConvoySpawn", NpcType::N_NONE,
         "Escort mission: the scene has no Scene_Config/NPC/NpcConvoySpawn; back to the shop"},
        {MissionType::Npc_Convoy, "Scene_Config/NPC/NpcConvoyHome", NpcType::N_NONE,
         "Escort mission: the scene has no Scene_Config/NPC/NpcConvoyHome; back to the shop"},
        {MissionType::Npc_Convoy, nullptr, NpcType::N_FOLLOWER,
         "Escort mission: the NpcCfg table has no follower row; back to the shop"},
    };
    for (const auto& c : cases) {
        // Both expectations are made before Load and live until the end of the loop body, so they
        // cover the whole start of the mission.
        testing_support::ExpectLogError named(c.error);
        testing_support::ExpectSceneLoad loading("Loading");
        Load({c.type});
        // Stays empty for the rows that remove a scene point, which is how the restore further
        // down knows whether it has anything to put back.
        ConfigRow<NpcConfig> kept;
        if (c.missing_point) {
            engine::GameObject* point = engine::GameObject::Find(c.missing_point);
            ASSERT_NE(point, nullptr) << c.missing_point;
            // Removed between the load and the first tick, so the point is already gone when the
            // mission starts up.
            world->DestroyImmediate(point);
        } else {
            // The row is copied out before its entry is cleared. The result of Find is
            // dereferenced at once, so the row has to be in the table at this point.
            kept = *config->NpcConfig_Set.Find(c.missing_row);
            config->NpcConfig_Set.Set(c.missing_row, nullptr);
        }
        StartUp();
        Tick(5);
        // The table belongs to the shared config, so it is restored before the next row runs. This
        // line is reached even if StartUp fails, because a fatal assertion there returns from
        // StartUp only.
        if (kept) config->NpcConfig_Set.Set(c.missing_row, kept);
        EXPECT_EQ(profile->loading_to_scene, SceneName::MAIN_SHOP) << c.error;
        // No friendly character may be left in the scene when the mission gives up.
        EXPECT_TRUE(scene->NPC_Set.empty()) << c.error;
        // Cleared so that the next row cannot pass on the shop name left by this one.
        profile->loading_to_scene.clear();
    }
}

} // namespace
