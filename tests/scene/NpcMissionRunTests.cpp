// Whole survival, resource and escort missions, headless, on the Depot arena with the scripted
// player of the Cleaner runs: each is played to its win and the shop. The player of the two
// friendly-character missions also walks: it keeps near the worker, or goes to free the follower
// and then keeps near it, moving only where nothing stands between.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/model/Model.h"
#include "scene/NPCController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/missions/NPCConvoyMissionController.h"
#include "scene/missions/NPCResourcesMissionController.h"
#include "scene/missions/TimeAliveMissionController.h"
#include "scene/npc/FollowerController.h"
#include "scene/npc/WorkerController.h"
#include "tests/scene/CleanerRun.h"
#include "tests/support/TestSupport.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

// Stands in for the crow's own class until it lands: it hovers where it was made for three
// seconds and leaves.
class StandInCrow : public EnemyController {
    ENGINE_COMPONENT(StandInCrow, EnemyController)
public:
    void Init() override {
        EnemyController::Init();
        SetState(IDLE_STATE);
        StartCoroutine(RemoveOnTime(3));
    }
    // Left empty, so no state is chosen for the crow and it stays in the idle state that Init
    // entered until the coroutine removes it.
    void DetermineState() override {}
};
ENGINE_DEFINE_COMPONENT(StandInCrow) {}

using cleaner_run::kFrame;
using cleaner_run::Options;
using cleaner_run::ScriptedCleanerRun;
using State = GameSceneController::PlayingState;
using engine::Vector3;

namespace {

// Lasts as long as the test body that declares it. It is declared before the run, and locals are
// destroyed in reverse order, so the class name is still set while the run exists.
struct CrowStandIn {
    CrowStandIn() {
        (void)StandInCrow::StaticType();
        EnemyFactory::SetKindClassName(EnemyType::E_CROW, StandInCrow::StaticType().name);
    }
    ~CrowStandIn() { EnemyFactory::SetKindClassName(EnemyType::E_CROW, ""); }
};

// Distance on the ground plane; height is left out, so a player slightly above the floor still
// comes within reach.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// One step of a walk at 4 units per second towards a point, taken only when nothing stands in
// the way; true once within reach.
bool WalkTowards(GameSceneController* scene, const Vector3& to, float reach) {
    PlayerController* player = scene->player_controller;
    // Outside play no step is taken and the answer is false, so callers may call this during the
    // opening show or after the win.
    if (!player || scene->GamePlayingState != State::Gaming) return false;
    Vector3 at = player->transform->Position();
    const float d = Flat(at, to);
    // The last step is cut to end at the reach itself. The 0.05 of slack keeps a rounding error
    // there from leaving the walk forever just short of it.
    if (d <= reach + 0.05f) return true;
    // A full step is 4/30, about 0.133 units. At distance 3.1 with reach 3 the step is 0.1
    // instead, so the walker does not come closer than asked. The distance is above 0.05 here, so
    // the division is sound.
    const Vector3 step = Vector3(to.x - at.x, 0, to.z - at.z) * (std::min(4.0f * kFrame, d - reach) / d);
    // Looks four steps ahead, up to about half a unit, at a height of 1. A blocked walker stands
    // still and finds no way round, so longer routes need waypoints.
    if (GameSceneController::CheckBlockBetween(at + Vector3(0, 1, 0), at + step * 4.0f + Vector3(0, 1, 0))) return false;
    player->transform->SetPosition(at + step);
    return false;
}

// The shipped info panels have no text yet: a bare label stands in, so the text can be read.
ZUILabel* WireContent(ScriptedCleanerRun& run, UIPanelController* panel) {
    // A null or different panel gives null back, which the callers assert on.
    auto* info = dynamic_cast<MissionInfoPanelController*>(panel);
    if (!info) return nullptr;
    if (!info->mission_content) info->mission_content = run.World()->CreateObject("Content")->AddComponent<ZUILabel>();
    return info->mission_content;
}

Options RunOptions(MissionType type, uint32_t seed) {
    Options o;
    o.seed = seed;
    o.mission_type = type;
    // Six minutes at thirty frames a second, or 10800 frames: ample room for a mission of ninety
    // seconds, yet a run that gets stuck still ends.
    o.max_frames = 6 * 60 * 30;
    return o;
}

TEST(NpcMissionRun, ASurvivalMissionIsWonWhenItsNinetySecondsRunOut) {
    CrowStandIn crows;
    testing_support::ExpectSceneLoad loading("Loading");
    ScriptedCleanerRun run(RunOptions(MissionType::Time_ALive, 4));
    ASSERT_TRUE(run.Loaded());
    GameSceneController* scene = run.Scene();
    // Here -1 means not seen yet. Each mark is written once, the first time its condition holds,
    // and the assertions after the loop reject marks still at -1.
    int started = -1, finished = -1, last_spawn_id = -1, ids_at_finish = -1;
    std::string first_text;
    while (!run.AtShop() && !run.GaveUp()) {
        run.Frame();
        // Looked up anew after each frame, because the controller may not exist yet or may be gone
        // by then.
        auto* kind = dynamic_cast<TimeAliveMissionController*>(scene->mission_controller);
        if (!kind) continue;
        // The start waits for the clock's text as well as the flag, so the first text and the
        // frame it belongs to are taken together.
        if (started < 0 && kind->mission_started && !kind->ShownTime().empty()) {
            started = run.Frames();
            first_text = kind->ShownTime();
        }
        if (finished < 0 && kind->is_mission_finished) {
            finished = run.Frames();
            ids_at_finish = scene->GetCurEnemyIndex();
        }
        last_spawn_id = scene->GetCurEnemyIndex();
    }
    ASSERT_TRUE(run.AtShop()) << "frame " << run.Frames();
    EXPECT_EQ(run.ShopRequest(), SceneName::MAIN_SHOP);
    ASSERT_GE(started, 0);
    ASSERT_GE(finished, 0);
    // Some time has already passed when the text is first read, and part seconds are dropped: 89.9
    // s left reads 01:29.
    EXPECT_EQ(first_text, "01:29");
    EXPECT_GT(run.spawn_frame, 0) << "waves came";
    EXPECT_EQ(run.lose_frame, -1) << "the player lived";
    EXPECT_NEAR((finished - started) * kFrame, 90, 0.1f) << "ninety seconds of play";
    ASSERT_GE(run.win_frame, 0);
    // The win follows at a check about a second apart; the extra 0.05 s is a frame and a half of
    // tolerance.
    EXPECT_LE((run.win_frame - finished) * kFrame, 1.05f) << "won at the next check";
    // The index grows as enemies are made, so equal values show that none came between the end of
    // the time and the last frame with a controller.
    EXPECT_EQ(last_spawn_id, ids_at_finish) << "no enemy after the time is up";
}

TEST(NpcMissionRun, AResourceMissionIsWonByTheFirstBoxDelivered) {
    CrowStandIn crows;
    testing_support::ExpectSceneLoad loading("Loading");
    ScriptedCleanerRun run(RunOptions(MissionType::Npc_Resources, 6));
    ASSERT_TRUE(run.Loaded());
    GameSceneController* scene = run.Scene();
    ZUILabel* content = WireContent(run, scene->game_main_panel ? scene->game_main_panel->npc_res_panel : nullptr);
    ASSERT_NE(content, nullptr);
    int shown = -1, took_up = -1, picked = -1, first_enemy = -1, put_down = -1, delivered = -1;
    float put_down_sq = -1, fastest_carry = 0, carry_speed = 0;
    Vector3 carry_from(0);
    int carry_mark = -1;
    WorkerController* worker = nullptr;
    while (!run.AtShop() && !run.GaveUp()) {
        if (worker) {
            // Uses the worker's place from the frame before and keeps within three units of it.
            // The result is not needed, as the player simply follows again next frame.
            WalkTowards(scene, worker->transform->Position(), 3);
        }
        run.Frame();
        auto* kind = dynamic_cast<NPCResourcesMissionController*>(scene->mission_controller);
        if (!kind) continue;
        if (!worker) worker = kind->npc_worker.Get();
        if (!worker) continue;
        if (shown < 0 && scene->GamePlayingState == State::Gaming) shown = run.Frames();
        const NPCStateType s = worker->StateType();
        if (took_up < 0 && s == NPCStateType::TakeUp) took_up = run.Frames();
        if (picked < 0 && worker->is_Res_taked) {
            picked = run.Frames();
            // Read in the frame the pick-up is first seen, before a later state can change the
            // pace.
            carry_speed = worker->nav_pather->GetSpeed();
        }
        if (first_enemy < 0 && !scene->Enemy_Set.empty()) first_enemy = run.Frames();
        // The carry's pace over whole seconds of running.
        if (worker->is_Res_taked && s == NPCStateType::Run) {
            // Measures the ground covered in windows of 30 frames, so the distance over one second
            // can be compared directly with a speed. A bend makes it shorter, so it serves as an
            // upper bound and not as the exact pace.
            if (carry_mark < 0) {
                carry_mark = run.Frames();
                carry_from = worker->transform->Position();
            } else if (run.Frames() - carry_mark >= 30) {
                fastest_carry = std::max(fastest_carry, Flat(worker->transform->Position(), carry_from));
                carry_mark = run.Frames();
                carry_from = worker->transform->Position();
            }
        } else {
            // A hit or any other stop drops the window, so no window spans time in which the
            // worker stood still.
            carry_mark = -1;
        }
        if (put_down < 0 && s == NPCStateType::PutDown) {
            put_down = run.Frames();
            put_down_sq = worker->SqrDistanceToHome();
        }
        if (delivered < 0 && kind->cur_res_count == 1) delivered = run.Frames();
    }
    ASSERT_TRUE(run.AtShop()) << "frame " << run.Frames();
    EXPECT_EQ(run.ShopRequest(), SceneName::MAIN_SHOP);
    ASSERT_GE(shown, 0) << "the opening show ended";
    ASSERT_GE(took_up, 0) << "the worker reached the pile";
    ASSERT_GE(picked, took_up);
    ASSERT_GE(first_enemy, 0);
    // No wave before the pick-up clip has ended; the first one a second (and the factory's few
    // frames) after it.
    EXPECT_GE((first_enemy - picked) * kFrame, 1.0f - kFrame);
    // The first enemy is due 30 frames after the pick-up; one frame early and eight late are
    // allowed, so 29 to 38 frames pass.
    EXPECT_LE((first_enemy - picked) * kFrame, 1.0f + 8 * kFrame);
    const float walk = worker->npc_data.move_speed;
    EXPECT_FLOAT_EQ(carry_speed, walk * 0.5f) << "half speed with the box";
    EXPECT_GT(fastest_carry, 0);
    EXPECT_LE(fastest_carry, walk * 0.5f + 0.05f);
    ASSERT_GE(put_down, 0);
    EXPECT_LT(put_down_sq, 2.0f) << "put down within about 1.41 units of home";
    ASSERT_GE(delivered, put_down);
    EXPECT_EQ(content->Text(), "1 / 1");
    EXPECT_EQ(run.lose_frame, -1);
    ASSERT_GE(run.win_frame, delivered);
    EXPECT_LE((run.win_frame - delivered) * kFrame, 1.05f) << "won at the next check";
    EXPECT_EQ(worker->StateType(), NPCStateType::Finish);
}

TEST(NpcMissionRun, AnEscortMissionIsWonWhenTheFollowerReachesHome) {
    CrowStandIn crows;
    testing_support::ExpectSceneLoad loading("Loading");
    Options o = RunOptions(MissionType::Npc_Convoy, 8);
    // The day type is Main because the follower takes its look and portrait from the quest's
    // avatar there, which the last checks rely on.
    o.day_type = MissionDayType::Main;
    ScriptedCleanerRun run(o);
    ASSERT_TRUE(run.Loaded());
    // Set after loading but before the first frame of the loop, so it is in place when the
    // follower gets its look.
    run.Profile()->cur_quest_info->avatar = AvatarType::Doctor;
    GameSceneController* scene = run.Scene();
    GameMainPanelController* hud = scene->game_main_panel;
    ASSERT_NE(hud, nullptr);
    ZUILabel* content = WireContent(run, hud->npc_convoy_panel);
    ASSERT_NE(content, nullptr);
    auto* panel = dynamic_cast<MissionIconPanelController*>(hud->npc_convoy_panel);
    ASSERT_NE(panel, nullptr);
    // The shipped HUD has no portraits on these yet: bare sprites stand in.
    if (!panel->npc_icon) panel->npc_icon = run.World()->CreateObject("Portrait")->AddComponent<ZUIMeshSprite>();
    if (!hud->npc_hp_bar_icon) hud->npc_hp_bar_icon = run.World()->CreateObject("BarIcon")->AddComponent<ZUIMeshSprite>();

    // Round the inner wall on its west side, then up to the follower.
    const Vector3 way[] = {{-11, 0, -18}, {-11, 0, 18}, {-22, 0, 21}};
    size_t leg = 0;
    int freed = -1, arrived = -1, finished = -1, waited = 0;
    bool moved_while_waiting = false, enemies_before_free = false;
    Vector3 spawn(0);
    FollowerController* follower = nullptr;
    while (!run.AtShop() && !run.GaveUp()) {
        // A leg counts as done within half a unit. Once the follower is freed the route is
        // dropped, wherever the player is on it, and the next line takes over.
        if (follower && freed < 0 && leg < std::size(way) && WalkTowards(scene, way[leg], 0.5f)) ++leg;
        if (follower && freed >= 0) WalkTowards(scene, follower->transform->Position(), 3);
        run.Frame();
        auto* kind = dynamic_cast<NPCConvoyMissionController*>(scene->mission_controller);
        if (!kind) continue;
        // The place is kept from the first frame in which the follower is seen, as the reference
        // for whether it moved.
        if (!follower && (follower = kind->npc_follower.Get())) spawn = follower->transform->Position();
        if (!follower) continue;
        if (freed < 0) {
            // The target is set by the freeing itself, so it marks the moment even if the state
            // has not changed to Run yet.
            if (follower->target_trans.Get()) {
                freed = run.Frames();
            } else if (run.Frames() > 3) {
                ++waited;
                // Both flags only ever gather: one frame of movement, or one enemy on the field
                // before the freeing, is enough to fail the checks at the end.
                moved_while_waiting |= Flat(follower->transform->Position(), spawn) > 0.01f;
                enemies_before_free |= !scene->Enemy_Set.empty();
            }
        }
        if (arrived < 0 && follower->arrived_home) arrived = run.Frames();
        if (finished < 0 && kind->is_mission_finished) finished = run.Frames();
    }
    ASSERT_NE(follower, nullptr);
    ASSERT_TRUE(run.AtShop()) << "frame " << run.Frames() << " leg " << leg << " freed " << freed << " arrived " << arrived
                              << " player at " << scene->player_controller->transform->Position().x << ","
                              << scene->player_controller->transform->Position().z << " follower at "
                              << follower->transform->Position().x << "," << follower->transform->Position().z
                              << " state " << int(follower->StateType()) << " lose " << run.lose_frame;
    EXPECT_EQ(run.ShopRequest(), SceneName::MAIN_SHOP);
    // More than five seconds of waiting frames, so the two checks that follow rest on a real span
    // and not on a handful of frames.
    EXPECT_GT(waited, 150) << "the walk to the follower takes a while";
    EXPECT_FALSE(moved_while_waiting) << "it waits where it stands until freed";
    EXPECT_FALSE(enemies_before_free) << "no waves before it is freed";
    ASSERT_GE(freed, 0) << "the player reached the trigger";
    ASSERT_GE(arrived, freed) << "it ran home";
    ASSERT_GE(finished, arrived);
    // Half a second between looks plus one frame for the order in which things update: 16 frames
    // at most.
    EXPECT_LE((finished - arrived) * kFrame, 0.5f + kFrame) << "the kind sees the arrival within 0.5 s";
    ASSERT_GE(run.win_frame, finished);
    EXPECT_LE((run.win_frame - finished) * kFrame, 1.05f);
    EXPECT_EQ(run.lose_frame, -1);
    EXPECT_EQ(content->Text(), "1 / 1");
    // A Main quest naming an avatar: the follower wears its look and portrait.
    EXPECT_EQ(follower->game_object->GetComponent<engine::Model>()->Path(), "Models/Enemy/NPC_Doctor");
    EXPECT_EQ(panel->npc_icon->texture(), "Doctor_01_icon_s");
    EXPECT_EQ(hud->npc_hp_bar_icon->texture(), "Doctor_01_icon_s");
}

} // namespace
