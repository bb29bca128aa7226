// The friendly characters on the shipped arena and templates: the factory's looks and roles, the
// hit rule of each role, the hp and its bar, healing and revival, fear on game time, the escort's
// trigger and arrival, and the worker's carry cycle up to the delivery.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/AnimationUtil.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/physics/Collider.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/missions/NPCResourcesMissionController.h"
#include "scene/npc/FollowerController.h"
#include "scene/npc/WorkerController.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/support/TestSupport.h"
#include "ui/SceneZUIMeshSprite.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIRect.h"

using engine::Vector3;
using State = NPCStateType;

// A resource kind without its start routine.
class CountingResourcesKind : public NPCResourcesMissionController {
    ENGINE_COMPONENT(CountingResourcesKind, NPCResourcesMissionController)
public:
    // The coroutine ends as soon as it runs, so no wave or win check starts from here. The
    // inherited count and wave flag still work, and the carry test reads both.
    engine::Task MissionStart() override { co_return; }
};
ENGINE_DEFINE_COMPONENT(CountingResourcesKind) {}

namespace {

// Thirty frames a second. Waits given in seconds are turned into frames with this step, so
// time-based expectations are exact only to one frame.
constexpr float kFrame = 1.0f / 30.0f;
const engine::Quaternion kNoTurn(1, 0, 0, 0);

// Builds a new world per test. A failed ASSERT in SetUp makes gtest skip the test body, so the
// tests may use the scene, the player and its avatar data without checking them again.
class NpcActor : public ::testing::Test {
protected:
    void SetUp() override {
        world = mission_test::OpenMissionWorld("npc_actor");
        // The quest goes into the profile before the scene loads, so it is already there for
        // whatever the scene reads from it while starting.
        ASSERT_TRUE(mission_test::QuestDepotSide(1));
        ASSERT_TRUE(world->LoadScene("Depot"));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        // Gives the scene up to 40 frames, about 1.3 seconds, to finish starting. The bound turns
        // a scene that stays uninitialised into a failed assertion instead of an endless loop.
        for (int i = 0; i < 40 && !scene->Inited(); ++i) Tick();
        ASSERT_TRUE(scene->Inited());
        ASSERT_NE(scene->player_controller, nullptr);
        ASSERT_NE(scene->player_controller->avatar_data, nullptr);
    }
    // Runs even after a failed assertion. It destroys the world and puts the time scale back to 1,
    // so a test that stops while game time stands still does not freeze the next one.
    void TearDown() override { mission_test::CloseMissionWorld(world); }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    // Rounds instead of truncating, so a quotient that float error leaves just under a whole
    // number does not lose a frame: 0.6 s gives 18 frames.
    void TickSeconds(float seconds) { Tick(static_cast<int>(std::lround(seconds / kFrame))); }

    // A character on the player's side of the arena, past its first frame.
    template <class Role> Role* Make(NpcType type, const Vector3& at = {3, 0, -20}, AvatarType look = AvatarType::None) {
        // The cast yields null when the factory makes nothing or a different class. The frame that
        // follows is the one in which the role reaches its first state, so callers see a character
        // that has already started.
        auto* npc = dynamic_cast<Role*>(NPCFactory::CreateNPC(type, at, kNoTurn, look));
        Tick();
        return npc;
    }
    // A new follower starts in Rescue, waiting to be freed. Tests that need it idle or afraid set
    // that state themselves.
    FollowerController* Follower(const Vector3& at = {3, 0, -20}) { return Make<FollowerController>(NpcType::N_FOLLOWER, at); }
    // A new worker starts in Idle and stays there until InitRescourceTrans gives it a pile and a
    // home, so it can serve as a still target for hits and healing.
    WorkerController* Worker(const Vector3& at = {3, 0, -20}) { return Make<WorkerController>(NpcType::N_WORKER, at); }

    // The role's next draw, then the draws put back, so the hit that follows makes the same one.
    static int NextDraw(uint32_t seed) {
        // Seeding twice makes the peek free of side effects on the sequence: the first draw after
        // the call equals the value returned. This holds only if the code under test asks for the
        // same range and nothing draws in between.
        engine::Random::InitState(seed);
        const int r = engine::Random::Range(0, 100);
        engine::Random::InitState(seed);
        return r;
    }
    // A seed whose next draw has the parity asked for.
    static uint32_t SeedWithParity(int parity) {
        // Tries seeds 1, 2, 3 and so on until one fits. The draw starts from 0, so the remainder
        // is 0 or 1 and parity must be one of those; another value would loop without end.
        for (uint32_t s = 1;; ++s)
            if (NextDraw(s) % 2 == parity) return s;
    }
    // Asks about the clip on the character's own object. A state change shows here only once a
    // frame has run, which is why the tests call Tick between the change and this check.
    static bool Playing(NPCController* npc, const std::string& clip) {
        return AnimationUtil::IsPlayingAnimation(npc->game_object, clip);
    }
    // The shipped HUD has no help flash yet: a bare sprite stands in, so the request shows.
    void WireHelpFlash() {
        GameMainPanelController* hud = scene->game_main_panel;
        ASSERT_NE(hud, nullptr);
        // A flash that the HUD already has is kept, so calling this again does not replace the
        // sprite.
        if (hud->help_eff) return;
        engine::GameObject* flash = world->CreateObject("HelpFlash");
        hud->help_eff = flash->AddComponent<ZUIMeshSprite>();
        // Starts hidden, so a flash seen later comes from a hit and not from the wiring.
        flash->SetActive(false);
    }
    // Also false when the HUD or the sprite is absent. A test that expects no flash must call
    // WireHelpFlash first, or the check would pass without proving anything.
    bool HelpFlashShown() const {
        GameMainPanelController* hud = scene->game_main_panel;
        return hud && hud->help_eff && hud->help_eff->game_object->ActiveSelf();
    }
    // The shipped info panels have no text yet: a bare label stands in, so the text can be read.
    void WireContent(UIPanelController* panel) {
        // Casting a null panel gives null, so a missing panel and one of the wrong class both fail
        // on the next line. That ASSERT leaves this helper, not the test that called it.
        auto* info = dynamic_cast<MissionInfoPanelController*>(panel);
        ASSERT_NE(info, nullptr);
        if (!info->mission_content) info->mission_content = world->CreateObject("Content")->AddComponent<ZUILabel>();
    }
    // The question mark stands for a missing panel or label, so a text comparison fails with a
    // readable value instead of dereferencing null.
    std::string PanelText(UIPanelController* panel) const {
        auto* info = dynamic_cast<MissionInfoPanelController*>(panel);
        return info && info->mission_content ? info->mission_content->Text() : "?";
    }

    // Owns the scene and the objects made in it. The raw pointers in the tests, scene included,
    // are good only until TearDown resets this.
    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
};

// Creation ------------------------------------------------------------------------------------------

TEST_F(NpcActor, TheFactoryMakesEachRoleOnItsShippedLook) {
    const GameConfig* cfg = GameConfig::Instance();
    const float player_capacity = scene->player_controller->avatar_data->hp_capacity;
    ASSERT_GT(player_capacity, 0);
    // The look decides the model and the role decides the first state: a Doctor and a Cowboy
    // follower both begin in Rescue, just like the one with no look.
    const struct {
        NpcType type;
        AvatarType look;
        const char* model;
        State first;
    } cases[] = {
        {NpcType::N_FOLLOWER, AvatarType::None, "Models/Enemy/NPC_Default", State::Rescue},
        {NpcType::N_WORKER, AvatarType::None, "Models/Enemy/NPC_Default", State::Idle},
        {NpcType::N_FOLLOWER, AvatarType::Doctor, "Models/Enemy/NPC_Doctor", State::Rescue},
        {NpcType::N_FOLLOWER, AvatarType::Cowboy, "Models/Enemy/NPC_Cowboy", State::Rescue},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The label takes the index before the increment and the position uses it after, so case 0
        // stands at x = 3 and case 3 at x = 12, clear of one another.
        const std::string what = std::to_string(n++);
        NPCController* npc = NPCFactory::CreateNPC(c.type, {3.0f * n, 0, -20}, kNoTurn, c.look);
        ASSERT_NE(npc, nullptr) << what;
        EXPECT_EQ(npc->game_object->name, "NPC_" + std::to_string(npc->npc_id)) << what;
        // The lookup by id throws if the character was not registered, which gtest reports as a
        // failure of this test.
        EXPECT_EQ(scene->NPC_Set.at(npc->npc_id), npc) << what;
        EXPECT_EQ(npc->game_object->Layer(), PhysicsLayer::NPC) << what;
        // Compares two truths instead of testing one, so a follower type must give a
        // FollowerController and any other type must not. The next line does the same for the
        // worker.
        EXPECT_EQ(c.type == NpcType::N_FOLLOWER, dynamic_cast<FollowerController*>(npc) != nullptr) << what;
        EXPECT_EQ(c.type == NpcType::N_WORKER, dynamic_cast<WorkerController*>(npc) != nullptr) << what;
        auto* model = npc->game_object->GetComponent<engine::Model>();
        ASSERT_NE(model, nullptr) << what;
        EXPECT_EQ(model->Path(), c.model) << what;
        const NpcConfig& row = **cfg->NpcConfig_Set.Find(c.type);
        // The hp is checked before the first frame, because creation itself has to set it. State,
        // path finder and bar are checked after the Tick below.
        EXPECT_FLOAT_EQ(npc->npc_data.hp_capacity, player_capacity * row.hp_ratio) << what;
        EXPECT_FLOAT_EQ(npc->npc_data.cur_hp, npc->npc_data.hp_capacity) << what;
        Tick();
        EXPECT_EQ(npc->StateType(), c.first) << what;
        ASSERT_NE(npc->nav_pather, nullptr) << what;
        EXPECT_FLOAT_EQ(npc->nav_pather->GetSpeed(), row.speed_val) << what;
        EXPECT_NE(npc->hp_bar, nullptr) << what << ": the Hp_Bar sprite is bound";
        ASSERT_NE(npc->hp_rect, nullptr) << what << ": and its clip rectangle";
        EXPECT_EQ(npc->controller_type, ObjectController::ControllerType::Npc) << what;
    }
    // A repeated id would replace an entry and leave fewer than four. The count also shows that
    // the Cleaner quest brought no friendly characters of its own.
    EXPECT_EQ(scene->NPC_Set.size(), 4u) << "each under its own id";
}

TEST_F(NpcActor, NoRowOrNoControllerMakesNoCharacter) {
    // The config table has no row for N_NONE, so creation logs the type's number and returns null
    // before anything is registered in NPC_Set.
    testing_support::ExpectLogError no_row("no NpcCfg row for npc type -1");
    EXPECT_EQ(NPCFactory::CreateNPC(NpcType::N_NONE, {0, 0, 0}, kNoTurn, AvatarType::None), nullptr);
    EXPECT_TRUE(scene->NPC_Set.empty());
    EXPECT_EQ(NPCFactory::GetNpcTypeControllerName(NpcType::N_FOLLOWER), "FollowerController");
    EXPECT_EQ(NPCFactory::GetNpcTypeControllerName(NpcType::N_WORKER), "WorkerController");
    // The name lookup does not depend on the table: a type without its own class falls back to the
    // base controller's name.
    EXPECT_EQ(NPCFactory::GetNpcTypeControllerName(NpcType::N_NONE), "NPCController");
}

TEST_F(NpcActor, AnUnknownStateTypeIsLoggedAndBehavesAsIdle) {
    testing_support::ExpectLogError bad("NPCState Create Error! Type:0");
    FollowerController* npc = Follower();
    // The test owns this state and does not set it on the character. It keeps reporting the type
    // that was asked for, None, although the object behind it is the idle state.
    std::unique_ptr<NPCState> state = NPCState::Create(State::None, npc);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetStateType(), State::None);
    EXPECT_NE(dynamic_cast<NPCIdleState*>(state.get()), nullptr);
}

TEST_F(NpcActor, TheCapacityIsThePlayersAtCreation) {
    // The avatar data is shared with the running scene, so the test keeps the old capacity and
    // writes it back at the end.
    AvatarData* avatar = scene->player_controller->avatar_data;
    const float before = avatar->hp_capacity;
    WorkerController* npc = Worker();
    avatar->hp_capacity = before * 3;
    // Made after the capacity was tripled. With a player capacity of 100 and a ratio of 0.5, the
    // first worker keeps 50 while this one gets 150.
    WorkerController* later = Worker({6, 0, -20});
    const float ratio = (**GameConfig::Instance()->NpcConfig_Set.Find(NpcType::N_WORKER)).hp_ratio;
    EXPECT_FLOAT_EQ(npc->npc_data.hp_capacity, before * ratio) << "an upgrade after creation does not rescale it";
    EXPECT_FLOAT_EQ(later->npc_data.hp_capacity, before * 3 * ratio);
    // The hit comes first so that the revival has hp to refill and really goes through its work.
    npc->OnHit(10, nullptr, nullptr, npc->centroid(), {0, 1, 0});
    npc->Rebirth();
    EXPECT_FLOAT_EQ(npc->npc_data.hp_capacity, before * ratio) << "nor does a revival";
    avatar->hp_capacity = before;
}

// Hits -------------------------------------------------------------------------------------------------

TEST_F(NpcActor, EachRoleReactsToAHitByItsOwnRule) {
    enum Role { Follow, Work };
    // Where before and after match, the damage still counts but no new reaction starts. The worker
    // rows all use parity 0, since the draw is the follower's rule.
    const struct {
        const char* what;
        Role role;
        State before;
        int parity;        // the follower's draw: odd frightens, even hurts
        bool carrying;     // the worker holds a box
        State after;
        const char* clip;  // the clip the hit leaves playing; none to skip
    } cases[] = {
        {"follower, odd draw", Follow, State::Idle, 1, false, State::Fear, "Fear01"},
        {"follower, even draw", Follow, State::Idle, 0, false, State::Injured, "Damage01"},
        {"follower waiting to be freed", Follow, State::Rescue, 0, false, State::Injured, "Damage01"},
        {"follower waiting, odd draw", Follow, State::Rescue, 1, false, State::Fear, nullptr},
        {"follower already hurt", Follow, State::Injured, 1, false, State::Injured, nullptr},
        {"follower already afraid", Follow, State::Fear, 0, false, State::Fear, nullptr},
        {"worker empty-handed", Work, State::Idle, 0, false, State::Injured, "Damage01"},
        {"worker carrying", Work, State::Run, 0, true, State::Injured, "Take_Damage01"},
        {"worker picking up", Work, State::TakeUp, 0, false, State::TakeUp, nullptr},
        {"worker putting down", Work, State::PutDown, 0, true, State::PutDown, nullptr},
        {"worker already hurt", Work, State::Injured, 0, false, State::Injured, nullptr},
    };
    float x = 0;
    for (const auto& c : cases) {
        NPCController* npc = nullptr;
        // Characters of earlier rows stay in the world, so each new one stands two units further
        // along.
        x += 2;
        if (c.role == Follow) {
            npc = Follower({x, 0, -20});
        } else {
            WorkerController* worker = Worker({x, 0, -20});
            // Just the flag is set and no box is made, which is enough to choose between the two
            // injury clips.
            worker->is_Res_taked = c.carrying;
            npc = worker;
        }
        ASSERT_NE(npc, nullptr) << c.what;
        NPCState* start = nullptr;
        // The states belong to the character they are taken from. The downcasts hold because the
        // table pairs Rescue with followers and TakeUp and PutDown with workers; a new row must
        // keep to that.
        switch (c.before) {
        case State::Idle: start = npc->IDLE_STATE; break;
        case State::Run: start = npc->RUN_STATE; break;
        case State::Injured: start = npc->INJURED_STATE; break;
        case State::Fear: start = npc->FEAR_STATE; break;
        case State::Rescue: start = static_cast<FollowerController*>(npc)->RESCUE_STATE; break;
        case State::TakeUp: start = static_cast<WorkerController*>(npc)->TAKEUP_STATE; break;
        case State::PutDown: start = static_cast<WorkerController*>(npc)->PUTDOWN_STATE; break;
        default: break;
        }
        // Followers already stand in Rescue and workers in Idle after their first frame, so those
        // rows need no change of state.
        if (npc->StateType() != c.before) npc->SetState(start);
        ASSERT_EQ(npc->StateType(), c.before) << c.what;
        const std::string clip_before = npc->ANI_INJURED;
        const float hp = npc->npc_data.cur_hp;
        // The returned number is dropped, as the reseeding is what matters. It comes last before
        // the hit, because a draw taken while entering the state would otherwise shift the one
        // that decides the reaction.
        NextDraw(SeedWithParity(c.parity));
        npc->OnHit(7, nullptr, nullptr, npc->centroid(), {0, 1, 0});
        EXPECT_FLOAT_EQ(npc->npc_data.cur_hp, hp - 7) << c.what << ": the full damage counts";
        EXPECT_EQ(npc->StateType(), c.after) << c.what;
        // The time of the last injury is taken from the scaled clock, and it moves even when the
        // state does not change.
        EXPECT_FLOAT_EQ(npc->LastInjuredTime(), static_cast<float>(engine::Time::ScaledTime())) << c.what;
        if (c.clip) {
            Tick();
            EXPECT_TRUE(Playing(npc, c.clip)) << c.what << ": " << c.clip;
        }
        // An unchanged clip name shows that the injury reaction was not set up a second time,
        // which the equal state alone would not reveal.
        if (c.before == c.after) {
            EXPECT_EQ(npc->ANI_INJURED, clip_before) << c.what << ": no new reaction";
        }
    }
}

TEST_F(NpcActor, ExactlyTheRemainingHpKillsAndTheBarSlidesToZeroInHalfASecond) {
    FollowerController* npc = Follower();
    npc->SetState(npc->IDLE_STATE);
    TickSeconds(0.6f); // the first frame's full bar has settled
    ASSERT_FLOAT_EQ(npc->hp_rect->Size().x, npc->hp_width);
    WireHelpFlash();
    // Damage equal to the hp tests the boundary. The subtraction gives exactly 0, so the next
    // check can compare without tolerance.
    npc->OnHit(npc->npc_data.cur_hp, nullptr, nullptr, npc->centroid(), {0, 1, 0});
    EXPECT_EQ(npc->npc_data.cur_hp, 0);
    EXPECT_EQ(npc->StateType(), State::Dead) << "hp 0 counts as dead";
    EXPECT_TRUE(HelpFlashShown()) << "the fatal hit flashes the help label too";
    TickSeconds(0.25f);
    // A quarter second is 7.5 frames, so the bar is half a frame off the middle. It loses a
    // fifteenth of its width per frame, about 6.7%, and the 8% allowance covers that.
    EXPECT_NEAR(npc->hp_rect->Size().x, npc->hp_width / 2, npc->hp_width * 0.08f) << "halfway after 0.25 s";
    EXPECT_TRUE(npc->is_hp_update);
    TickSeconds(0.26f);
    EXPECT_FLOAT_EQ(npc->hp_rect->Size().x, 0) << "at 0 after 0.5 s";
    EXPECT_FALSE(npc->is_hp_update);
    Tick();
    EXPECT_TRUE(Playing(npc, "Death01"));
    // The dead take no more hits.
    npc->OnHit(5, nullptr, nullptr, npc->centroid(), {0, 1, 0});
    EXPECT_EQ(npc->npc_data.cur_hp, 0);
    // The bar flag stays down too, so the hit was refused as a whole and not merely clamped at 0.
    EXPECT_FALSE(npc->is_hp_update);
}

TEST_F(NpcActor, HitsOutsidePlayOrDuringALogicPauseChangeNothing) {
    using Playing = GameSceneController::PlayingState;
    // In this test Playing names the scene's state enum and hides the fixture's clip check of the
    // same name.
    const struct {
        const char* what;
        Playing state;
        bool paused;
    } cases[] = {{"opening show", Playing::CG, false}, {"lost", Playing::Lose, false},
                 {"won", Playing::Win, false},         {"logic paused", Playing::Gaming, true}};
    WorkerController* npc = Worker();
    // The bar slides to full after creation. Waiting for it to settle makes is_hp_update false
    // before the first row, so a later true could only come from a hit.
    TickSeconds(0.6f);
    WireHelpFlash();
    for (const auto& c : cases) {
        // Clears the flash before each row, so one row cannot answer for another.
        scene->game_main_panel->HideHelpLabelEff();
        scene->GamePlayingState = c.state;
        scene->is_logic_paused = c.paused;
        const float hp = npc->npc_data.cur_hp, last = npc->LastInjuredTime();
        npc->OnHit(30, nullptr, nullptr, npc->centroid(), {0, 1, 0});
        EXPECT_EQ(npc->npc_data.cur_hp, hp) << c.what;
        EXPECT_EQ(npc->StateType(), State::Idle) << c.what;
        EXPECT_EQ(npc->LastInjuredTime(), last) << c.what;
        EXPECT_FALSE(npc->is_hp_update) << c.what << ": the bar stays";
        EXPECT_FALSE(HelpFlashShown()) << c.what;
    }
    scene->GamePlayingState = Playing::Gaming;
    scene->is_logic_paused = false;
}

TEST_F(NpcActor, RecoverHealsButOnlyRebirthRevives) {
    WorkerController* npc = Worker();
    const float full = npc->npc_data.hp_capacity;
    // With a capacity of 100, the hit leaves 25, the first healing brings 75 and the second would
    // bring 175 but stops at 100.
    npc->OnHit(full * 0.75f, nullptr, nullptr, npc->centroid(), {0, 1, 0});
    npc->Recover(full * 0.5f);
    EXPECT_FLOAT_EQ(npc->npc_data.cur_hp, full * 0.75f);
    npc->Recover(full);
    EXPECT_FLOAT_EQ(npc->npc_data.cur_hp, full) << "up to the capacity";

    npc->OnHit(full, nullptr, nullptr, npc->centroid(), {0, 1, 0});
    ASSERT_EQ(npc->StateType(), State::Dead);
    npc->Recover(full * 0.4f);
    EXPECT_FLOAT_EQ(npc->npc_data.cur_hp, full * 0.4f) << "the hp and bar rise";
    // Checks the width the bar is sliding towards, not the width on screen, so no frames have to
    // pass first.
    EXPECT_FLOAT_EQ(npc->hp_target_width, npc->hp_width * 0.4f);
    EXPECT_EQ(npc->StateType(), State::Dead) << "but it stays dead";
    npc->Rebirth();
    EXPECT_FLOAT_EQ(npc->npc_data.cur_hp, full) << "revival fills";
    EXPECT_FLOAT_EQ(npc->hp_target_width, npc->hp_width);
    EXPECT_EQ(npc->StateType(), State::Idle);
}

TEST_F(NpcActor, FearEndsAfterFiveSecondsOfGameTime) {
    FollowerController* npc = Follower();
    npc->SetState(npc->FEAR_STATE);
    // The waits add up to 75 and 72 frames, or 4.9 s, and then 6 more, or 5.1 s. They bracket the
    // five-second limit with a margin of three frames on either side.
    TickSeconds(2.5f);
    engine::Time::SetTimeScale(0);
    Tick(300); // ten seconds of frames while game time stands
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(npc->StateType(), State::Fear) << "stopped game time does not count";
    TickSeconds(2.4f);
    EXPECT_EQ(npc->StateType(), State::Fear) << "4.9 s";
    TickSeconds(0.2f);
    EXPECT_EQ(npc->StateType(), State::Idle) << "past 5 s";
}

TEST_F(NpcActor, SettingTheCurrentStateAgainEntersNothing) {
    WorkerController* npc = Worker();
    npc->SetState(npc->RUN_STATE);
    ASSERT_TRUE(npc->nav_pather->GetCatchingState()) << "running chases";
    // Clears the flag that entering Run sets, to use it as a marker. No frame runs between these
    // calls, so if the flag comes back, SetState entered the state again.
    npc->nav_pather->Catching(false);
    npc->SetState(npc->RUN_STATE);
    EXPECT_FALSE(npc->nav_pather->GetCatchingState()) << "Run again is not re-entered";
    npc->SetState(npc->IDLE_STATE);
    npc->SetState(npc->RUN_STATE);
    EXPECT_TRUE(npc->nav_pather->GetCatchingState());
}

// The escort's follower --------------------------------------------------------------------------------

TEST_F(NpcActor, OnlyThePlayersLayerFreesTheFollower) {
    FollowerController* npc = Follower({-6, 0, -20});
    engine::GameObject* home = world->CreateObject("Home");
    home->transform->SetPosition({-6, 0, -30});
    engine::GameObject* trig = world->Instantiate("Prefabs/NPC/NpcConvoyTriger", {-6, 0, -20}, kNoTurn);
    ASSERT_NE(trig, nullptr);
    // The handle empties when the object is destroyed, so the test can ask whether the trigger is
    // gone without touching a dead pointer.
    const engine::Handle<engine::GameObject> trig_handle(trig);
    auto* trigger = trig->GetComponent<NpcConvoyTriger>();
    ASSERT_NE(trigger, nullptr);
    // The trigger needs both links: whom to free and where to send it.
    trigger->target_trans = home->transform;
    trigger->npc_follower = npc;

    // An enemy-layer body walks in: nothing.
    engine::GameObject* stranger = world->Instantiate("Prefabs/EnemyModel/Zombie_Normal", {-6, 0, -24}, kNoTurn);
    ASSERT_NE(stranger, nullptr);
    for (int i = 0; i < 10; ++i) {
        // Sets the position before each frame, so the body follows this line whatever its own
        // behaviour does. Ten steps of 0.4 take it from z = -24 to -20.4, close to the trigger's
        // centre at -20.
        stranger->transform->SetPosition({-6, 0, -24 + 0.4f * i});
        Tick();
    }
    EXPECT_EQ(npc->StateType(), State::Rescue);
    EXPECT_FALSE(npc->target_trans.Get());
    ASSERT_TRUE(trig_handle.Get()) << "the trigger waits";

    // The player walks in: freed, and the trigger goes.
    PlayerController* player = scene->player_controller;
    // The walk stops as soon as the follower is freed. Thirty steps would carry the player from z
    // = -26 through the trigger to -14.4, so a missed trigger ends in the failed check below.
    for (int i = 0; i < 30 && npc->StateType() == State::Rescue; ++i) {
        player->transform->SetPosition({-6, 0.05f, -26 + 0.4f * i});
        Tick();
    }
    EXPECT_NE(npc->StateType(), State::Rescue);
    EXPECT_EQ(npc->target_trans.Get(), home->transform);
    // Both the trigger's removal and the start of the run are looked for one frame after the
    // freeing.
    Tick();
    EXPECT_FALSE(trig_handle.Get()) << "the trigger fires once";
    EXPECT_EQ(npc->StateType(), State::Run) << "it runs home at its next update";
}

TEST_F(NpcActor, TheFollowerCountsAsHomeWithinAboutOnePointFourOneUnits) {
    const struct {
        float distance;
        bool arrived;
    } cases[] = {{1.40f, true}, {1.42f, false}, {0.0f, true}, {3.0f, false}};
    for (const auto& c : cases) {
        FollowerController* npc = Follower({8, 0, -20});
        engine::GameObject* home = world->CreateObject("Home");
        home->transform->SetPosition({8 + c.distance, 0, -20});
        npc->target_trans = home->transform;
        EXPECT_EQ(npc->ArrivedTarget(), c.arrived) << c.distance;
        // Both objects go before the next row, and the frame lets the removal take effect, so the
        // next follower stands alone on the same spot.
        world->Destroy(npc->game_object);
        world->Destroy(home);
        Tick();
    }
    FollowerController* lone = Follower();
    // The distance measured is the one to target_trans. Without a target it reads 9999, far above
    // the limit of 2, so an unfreed follower does not count as arrived.
    EXPECT_FLOAT_EQ(lone->SqrDistanceFromPlayer(), 9999) << "no target yet";
}

TEST_F(NpcActor, FreeingAFrightenedFollowerEndsTheFearAndItStaysHomeOnceArrived) {
    FollowerController* npc = Follower({10, 0, -20});
    npc->SetState(npc->FEAR_STATE);
    engine::GameObject* home = world->CreateObject("Home");
    home->transform->SetPosition({10, 0, -17});
    npc->StartConvoyed(home->transform);
    // StartConvoyed changes the state itself, without a frame. The run begins on the next update,
    // when the idle follower finds that it has a target.
    EXPECT_EQ(npc->StateType(), State::Idle) << "the fear ends at once";
    Tick();
    EXPECT_EQ(npc->StateType(), State::Run);
    for (int i = 0; i < 150 && !npc->arrived_home; ++i) Tick();
    ASSERT_TRUE(npc->arrived_home) << "it walked the 3 units home";
    EXPECT_EQ(npc->StateType(), State::Finish);
    EXPECT_LT(npc->SqrDistanceFromPlayer(), 2.0f);
    // Hit at home: it reacts, then goes back to Finish.
    NextDraw(SeedWithParity(0));
    // The even draw gives an injury and not the five-second fear, so one second is enough for the
    // follower to recover.
    npc->OnHit(1, nullptr, nullptr, npc->centroid(), {0, 1, 0});
    EXPECT_EQ(npc->StateType(), State::Injured);
    TickSeconds(1);
    EXPECT_EQ(npc->StateType(), State::Finish);
}

// The worker's carry cycle -------------------------------------------------------------------------------

TEST_F(NpcActor, TheWorkerFetchesABoxAndDeliversItWithinReachOfHome) {
    WorkerController* npc = Worker({0, 0, -16});
    // Only the kind's count and its start of the waves are wanted, not its routine.
    auto* kind = scene->game_object->AddComponent<CountingResourcesKind>();
    kind->mission_type = MissionType::Npc_Resources;
    // The quest in the profile is still a Cleaner one, so the resource kind is put in place by
    // hand, on the scene here and on the worker below.
    scene->mission_controller = kind;
    WireContent(scene->game_main_panel->npc_res_panel);
    engine::GameObject* pile = world->CreateObject("Pile");
    // The pile lies four units to one side of the worker and home four units to the other, so the
    // loaded way back is a walk of its own.
    pile->transform->SetPosition({4, 0, -16});
    engine::GameObject* home = world->CreateObject("HomePad");
    home->transform->SetPosition({-4, 0, -16});
    npc->InitRescourceTrans(pile->transform, home->transform);
    npc->mission_controller = kind;
    // Read before the pick-up, to compare with the halved pace later.
    const float speed = npc->npc_data.move_speed;

    // One counter serves the waiting loops, so their limits of 200, 400, 1200 and 1400 are running
    // totals and not budgets per stage. Frames run by Tick between the loops are not counted.
    int frames = 0;
    while (npc->StateType() != State::TakeUp && frames++ < 200) Tick();
    ASSERT_EQ(npc->StateType(), State::TakeUp);
    EXPECT_LT(npc->SqrDistanceToRes(), 2.0f);
    // The box is in the hand from the start of the clip.
    ASSERT_TRUE(npc->res_box.Get());
    EXPECT_EQ(npc->res_box->transform->Parent(), npc->transform->Find(WorkerController::kPropBone));
    // The box hangs on the hand bone before the pick-up counts. The flag turns true when the
    // worker leaves TakeUp for Run, and pace, clip and target change with it.
    EXPECT_FALSE(npc->is_Res_taked);
    Tick();
    EXPECT_TRUE(Playing(npc, "TakeUp01"));

    while (!npc->is_Res_taked && frames++ < 400) Tick();
    ASSERT_TRUE(npc->is_Res_taked);
    EXPECT_EQ(npc->StateType(), State::Run);
    EXPECT_FLOAT_EQ(npc->nav_pather->GetSpeed(), speed * 0.5f) << "half speed with the box";
    EXPECT_EQ(npc->ANI_RUN, "Carry01");
    EXPECT_EQ(npc->nav_pather->target.Get(), home->transform);
    EXPECT_TRUE(kind->is_spawn_enemy) << "the pick-up lets the waves start";
    Tick();
    EXPECT_TRUE(Playing(npc, "Carry01"));

    // Hit on the way: the carrying clip, then on home at half speed.
    npc->OnHit(1, nullptr, nullptr, npc->centroid(), {0, 1, 0});
    // The clip name is chosen in the hit itself, so it can be read without a frame. The box is not
    // dropped: after the 18 frames below the worker runs on with the carrying clip.
    EXPECT_EQ(npc->ANI_INJURED, "Take_Damage01");
    TickSeconds(0.6f);
    EXPECT_EQ(npc->StateType(), State::Run);
    EXPECT_EQ(npc->ANI_RUN, "Carry01");

    while (npc->StateType() != State::PutDown && frames++ < 1200) Tick();
    ASSERT_EQ(npc->StateType(), State::PutDown);
    EXPECT_LT(npc->SqrDistanceToHome(), 2.0f) << "within about 1.41 units";
    while (npc->StateType() == State::PutDown && frames++ < 1400) Tick();
    // The panel's 1 / 1 shows a target of one box, so this delivery sends the worker to Finish and
    // not back to the pile.
    EXPECT_EQ(npc->StateType(), State::Finish) << "the target delivery ends its work";
    EXPECT_FALSE(npc->res_box.Get());
    EXPECT_FALSE(npc->is_Res_taked);
    EXPECT_EQ(kind->cur_res_count, 1);
    EXPECT_EQ(PanelText(scene->game_main_panel->npc_res_panel), "1 / 1");
}

TEST_F(NpcActor, TheWorkerStaysPutWithoutItsTargetsOrDuringTheOpeningShow) {
    WorkerController* npc = Worker({0, 0, -16});
    const Vector3 start = npc->transform->Position();
    TickSeconds(1);
    EXPECT_EQ(npc->StateType(), State::Idle) << "no targets";
    engine::GameObject* pile = world->CreateObject("Pile");
    pile->transform->SetPosition({8, 0, -16});
    // The worker's own transform serves as home. Both targets are then set, so the opening show is
    // the one thing left that holds it.
    npc->InitRescourceTrans(pile->transform, npc->transform);
    scene->GamePlayingState = GameSceneController::PlayingState::CG;
    TickSeconds(1);
    EXPECT_EQ(npc->StateType(), State::Idle) << "the show holds it";
    // The bound is squared: 0.01 allows a drift of 0.1 unit over the two seconds.
    EXPECT_LT(engine::Vec::SqrMagnitude(npc->transform->Position() - start), 0.01f);
    scene->GamePlayingState = GameSceneController::PlayingState::Gaming;
    Tick();
    EXPECT_EQ(npc->StateType(), State::Run);
}

} // namespace
