// A whole FatCook boss mission, headless, on the Depot arena: the boss comes after its entrance
// show with four times its hp, the scripted player fights it down, the death show holds the camera
// on the boss (no skip button) until the kind ends, and the win leads to the shop. Around it: the
// boss that cannot be made, the summon of timed boomers, the rage's hold on the player and the
// wave loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bosses/BossRules.h"
#include "bosses/fatcook/FatCookController.h"
#include "enemies/EnemyFactory.h"
#include "engine/core/Log.h"
#include "player/PlayerState.h"
#include "scene/hud/GameCgPanelController.h"
#include "scene/missions/BossMissionController.h"
#include "tests/support/TestSupport.h"
#include "tests/scene/CleanerRun.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"

#include "engine/core/Fields.h"

// Stands in for the timed boomer's own class until it lands: an enemy of that type that dies and
// leaves like any other.
class StandInTimedBoomer : public EnemyController {
    ENGINE_COMPONENT(StandInTimedBoomer, EnemyController)
public:
    void Init() override {
        EnemyController::Init();
        SetState(IDLE_STATE);
    }
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override {
        if (dead_) return;
        EnemyController::OnDead(damage, weapon, controller, hit_point, hit_normal);
        StartCoroutine(RemoveOnTime(1));
    }
};
ENGINE_DEFINE_COMPONENT(StandInTimedBoomer) {}

using cleaner_run::Options;
using cleaner_run::ScriptedCleanerRun;
using State = GameSceneController::PlayingState;

namespace {

// The boss panel's count text, or "?" without one.
std::string BossCount(GameSceneController* scene) {
    auto* panel = scene->game_main_panel ? dynamic_cast<MissionInfoPanelController*>(scene->game_main_panel->boss_panel) : nullptr;
    return panel && panel->mission_content ? panel->mission_content->Text() : "?";
}

// The timed boomer's stand-in for the test's life.
struct TimedBoomerStandIn {
    TimedBoomerStandIn() {
        (void)StandInTimedBoomer::StaticType();
        EnemyFactory::SetKindClassName(EnemyType::E_BOOMER_TIMER, StandInTimedBoomer::StaticType().name);
    }
    ~TimedBoomerStandIn() { EnemyFactory::SetKindClassName(EnemyType::E_BOOMER_TIMER, ""); }
};

Options BossOptions(uint32_t seed = 3) {
    Options o;
    o.seed = seed;
    o.mission_type = MissionType::Boss;
    o.boss_type = EnemyType::E_FATCOOK;
    o.max_frames = 20 * 60 * 30;
    return o;
}

BossMissionController* Kind(ScriptedCleanerRun& run) {
    return dynamic_cast<BossMissionController*>(run.Scene()->mission_controller);
}

FatCookController* Boss(ScriptedCleanerRun& run) {
    BossMissionController* kind = Kind(run);
    return kind ? dynamic_cast<FatCookController*>(kind->MissionBoss()) : nullptr;
}

// Frames until the boss is in, at most a minute.
FatCookController* RunToBoss(ScriptedCleanerRun& run) {
    for (int i = 0; i < 60 * 30 && !Boss(run) && !run.AtShop(); ++i) run.Frame();
    return Boss(run);
}

int CountOfType(GameSceneController* scene, EnemyType type) {
    int n = 0;
    for (const auto& [id, enemy] : scene->Enemy_Set) n += enemy && enemy->GetEnemyType() == type;
    return n;
}

} // namespace

TEST(BossRun, AScriptedPlayerBeatsTheCookAndTheDeathShowEndsTheMission) {
    TimedBoomerStandIn stand_in;
    testing_support::ExpectSceneLoad no_loading("Loading");
    ScriptedCleanerRun run(BossOptions());
    ASSERT_TRUE(run.Loaded());
    GameSceneController* scene = run.Scene();
    // The arena's boss panel has no count label yet: the test gives it one to read.
    auto* boss_panel = scene->game_main_panel ? dynamic_cast<MissionInfoPanelController*>(scene->game_main_panel->boss_panel) : nullptr;
    ASSERT_NE(boss_panel, nullptr);
    if (!boss_panel->mission_content)
        boss_panel->mission_content = run.World()->CreateObject("BossCount")->AddComponent<ZUILabel>();
    bool saw_show = false;
    for (int i = 0; i < 60 && !saw_show; ++i) {
        run.Frame();
        saw_show = scene->GamePlayingState == State::CG && scene->mission_controller;
    }
    EXPECT_TRUE(saw_show) << "a boss quest opens with its show";
    EXPECT_FALSE(scene->enable_boss_spawn);

    FatCookController* boss = RunToBoss(run);
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(scene->enable_boss_spawn) << "the boss comes only once the show lets it";
    EXPECT_TRUE(boss->IsBoss());
    EXPECT_FLOAT_EQ(boss->enemy_data.cur_hp, 4 * boss->enemy_data.hp_capacity);
    EXPECT_EQ(scene->GetBossData(), &boss->enemy_data);
    EXPECT_EQ(BossCount(scene), "0 / 1");
    // It stands on a boss point.
    engine::GameObject* points = engine::GameObject::Find("Scene_Config/Boss");
    ASSERT_NE(points, nullptr);
    float nearest = 1e9f;
    for (int i = 0; i < points->transform->ChildCount(); ++i)
        nearest = std::min(nearest, glm::length(points->transform->GetChild(i)->Position() - boss->transform->Position()));
    EXPECT_LT(nearest, 0.01f);

    // The fight is about the mission's course, not the balance: the player can take the cook's
    // blows for as long as the fight lasts.
    ASSERT_NE(scene->player_controller, nullptr);
    if (AvatarData* avatar = scene->player_controller->avatar_data) avatar->hp_capacity = avatar->cur_hp = 1e7f;
    // The fight, until the boss enters its death.
    engine::Handle<FatCookController> held(boss);
    bool raged = false, held_in_rage = false;
    int death_frame = -1;
    while (!run.AtShop() && !run.GaveUp() && held && !held->IsDead()) {
        run.Frame();
        if (held && held->CurrentStateType() == EnemyStateType::HalfHp && !raged) {
            raged = true;
            held_in_rage = scene->is_play_cg;
        }
    }
    ASSERT_TRUE(held) << "the boss object went before it died";
    ASSERT_TRUE(held->IsDead()) << "the player never beat the boss; lost at " << run.lose_frame << ", boss hp "
                                << held->enemy_data.cur_hp << " of " << held->enemy_data.hp_capacity << " after " << run.Frames();
    death_frame = run.Frames();
    EXPECT_TRUE(raged) << "the boss rages on its way down";
    EXPECT_TRUE(held_in_rage) << "the rage is a cut-scene";

    // The death show: slow time, the camera under the boss's cg_view, no skip button.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);
    auto* cg = dynamic_cast<GameCgPanelController*>(scene->cg_panel);
    ASSERT_NE(cg, nullptr);
    ASSERT_NE(cg->skip_button, nullptr);
    EXPECT_TRUE(cg->game_object->ActiveSelf());
    EXPECT_FALSE(cg->skip_button->game_object->ActiveSelf());
    engine::Transform* view = held->transform->FindDeep("cg_view");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(scene->main_camera->transform->Parent(), view);
    EXPECT_TRUE(scene->is_boss_dead);
    EXPECT_EQ(BossCount(scene), "1 / 1");

    bool time_back = false;
    int finished_frame = -1, removed_frame = -1;
    while (!run.AtShop() && !run.GaveUp() && (finished_frame < 0 || removed_frame < 0)) {
        run.Frame();
        if (!time_back && engine::Time::TimeScale() == 1) time_back = true;
        if (finished_frame < 0 && scene->mission_controller_finished) {
            finished_frame = run.Frames();
            EXPECT_TRUE(time_back) << "time runs again at 30 % of the death clip, before its end";
        }
        if (removed_frame < 0 && !held) removed_frame = run.Frames();
    }
    ASSERT_GE(finished_frame, 0);
    ASSERT_GE(removed_frame, 0);
    EXPECT_GT(finished_frame, death_frame);
    // The camera left the boss before the boss went: the death shake holds it for 3 s.
    EXPECT_EQ(scene->main_camera->transform->Parent(), nullptr);

    run.RunToShop();
    ASSERT_TRUE(run.AtShop());
    EXPECT_GE(run.win_frame, 0);
    EXPECT_EQ(run.lose_frame, -1);
}

TEST(BossRun, WithoutABossPointTheMissionLogsAndGoesBackToTheShop) {
    testing_support::ExpectLogError no_point("no Scene_Config/Boss point");
    testing_support::ExpectSceneLoad no_loading("Loading");
    ScriptedCleanerRun run(BossOptions());
    ASSERT_TRUE(run.Loaded());
    engine::GameObject* points = engine::GameObject::Find("Scene_Config/Boss");
    ASSERT_NE(points, nullptr);
    // The kind collects its points at its first frame: they are gone by then.
    while (points->transform->ChildCount() > 0) {
        engine::GameObject* child = points->transform->GetChild(0)->game_object;
        child->transform->SetParent(nullptr, true);
        run.World()->Destroy(child);
    }
    for (int i = 0; i < 60 * 30 && !run.AtShop(); ++i) run.Frame();
    EXPECT_TRUE(run.AtShop());
    EXPECT_FALSE(run.Scene() && run.Scene()->mission_controller_finished) << "an absent boss never finishes the kind";
}

TEST(BossRun, TheSkipLetsTheBossInAtOnceAndTheSummonBringsFourTimedBoomersAtTheGraveNearestIt) {
    TimedBoomerStandIn stand_in;
    ScriptedCleanerRun run(BossOptions(9));
    ASSERT_TRUE(run.Loaded());
    GameSceneController* scene = run.Scene();
    for (int i = 0; i < 10; ++i) run.Frame();
    ASSERT_EQ(Boss(run), nullptr) << "not before the show lets it";
    // The shipped panel's skip button, pressed the way a finger presses it.
    auto* cg = dynamic_cast<GameCgPanelController*>(scene->cg_panel);
    ASSERT_NE(cg, nullptr);
    ASSERT_NE(cg->skip_button, nullptr);
    EXPECT_TRUE(cg->skip_button->game_object->ActiveInHierarchy()) << "the opening show can be skipped";
    cg->skip_button->PostEvent(cg->skip_button, ZUIButtonClick::CommandClick, 0, 0, {});
    EXPECT_TRUE(scene->is_skip_cg);
    run.Frame();
    run.Frame();
    FatCookController* boss = Boss(run);
    ASSERT_NE(boss, nullptr) << "the skip lets the boss in";

    BossMissionController* kind = Kind(run);
    ASSERT_NE(kind, nullptr);
    ASSERT_FALSE(kind->zombie_grave_array.empty());
    engine::GameObject* nearest = kind->FindClosedGrave(boss->transform->Position());
    ASSERT_NE(nearest, nullptr);
    if (scene->player_controller) {
        EXPECT_NE(kind->FindClosedGrave(scene->player_controller->transform->Position()), nearest)
            << "the arena's player and boss have different nearest graves, so the test tells them apart";
    }

    // Before the rage the summon event does nothing.
    const int before = CountOfType(scene, EnemyType::E_BOOMER_TIMER);
    boss->SummonTimerBoomer();
    for (int i = 0; i < 6; ++i) run.Frame();
    EXPECT_EQ(CountOfType(scene, EnemyType::E_BOOMER_TIMER), before);

    // After it: four, one frame apart, on the nearest grave's footprint.
    ASSERT_NE(boss_rules::RageOf(*boss), nullptr);
    boss_rules::RageOf(*boss)->IsPlayed = true;
    const uint64_t asked = engine::Time::FrameCount();
    boss->SummonTimerBoomer();
    std::vector<uint64_t> registered_at;
    for (int i = 0; i < 10; ++i) {
        run.Frame();
        const int n = CountOfType(scene, EnemyType::E_BOOMER_TIMER) - before;
        while (int(registered_at.size()) < n) registered_at.push_back(engine::Time::FrameCount() - asked);
    }
    ASSERT_EQ(registered_at.size(), 4u);
    for (size_t i = 1; i < registered_at.size(); ++i) EXPECT_EQ(registered_at[i] - registered_at[i - 1], 1u);
    const engine::Vector3 grave = nearest->transform->Position(), scale = nearest->transform->LocalScale();
    for (const auto& [id, enemy] : scene->Enemy_Set) {
        if (!enemy || enemy->GetEnemyType() != EnemyType::E_BOOMER_TIMER) continue;
        const engine::Vector3 at = enemy->transform->Position();
        EXPECT_LE(std::fabs(at.x - grave.x), scale.x * 0.5f + 0.01f);
        EXPECT_LE(std::fabs(at.z - grave.z), scale.z * 0.5f + 0.01f);
    }
}

TEST(BossRun, FatCookSummonOutsideABossMissionOnlyWarns) {
    engine::LogCapture log;
    Options o;
    o.seed = 2;
    ScriptedCleanerRun run(o);
    ASSERT_TRUE(run.Loaded());
    run.Frame();
    const size_t before = run.Scene()->Enemy_Set.size();
    run.Scene()->FatCookSummon();
    for (int i = 0; i < 5; ++i) run.Frame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "fatcook summon disenable."));
    EXPECT_EQ(CountOfType(run.Scene(), EnemyType::E_BOOMER_TIMER), 0);
    (void)before;
}

TEST(BossRun, ABossOfFiveThousandHpStartsAtTwentyThousandAndItsRageHoldsThePlayerAndTheWaves) {
    TimedBoomerStandIn stand_in;
    ScriptedCleanerRun run(BossOptions(11));
    ASSERT_TRUE(run.Loaded());
    run.hold_fire = true;
    GameSceneController* scene = run.Scene();
    for (int i = 0; i < 10; ++i) run.Frame();
    const GameConfig* cfg = GameConfig::Instance();
    ASSERT_NE(cfg, nullptr);
    const ConfigRow<EnemyConfig>* row = cfg->EnemyConfig_Set.Find(EnemyType::E_FATCOOK);
    ASSERT_TRUE(row && *row);
    // The day's standard hp that gives this row 5,000.
    scene->enemy_standard_hp = 5000 / (*row)->hp_ratio;
    scene->StopCameraRoam();
    FatCookController* boss = RunToBoss(run);
    ASSERT_NE(boss, nullptr);
    EXPECT_NEAR(boss->enemy_data.hp_capacity, 5000, 0.05f);
    EXPECT_NEAR(boss->enemy_data.cur_hp, 20000, 0.2f);

    // Waves come once the show is over; then the boss falls to half health and rages.
    for (int i = 0; i < 30 * 30 && CountOfType(scene, EnemyType::E_ZOMBIE) + CountOfType(scene, EnemyType::E_ZOMBIE_COMMIS) == 0; ++i)
        run.Frame();
    ASSERT_GT(scene->Enemy_Set.size(), 1u) << "the waves began";
    for (int i = 0; i < 30 * 30 && boss->CurrentStateType() == EnemyStateType::Show; ++i) run.Frame();
    boss->enemy_data.cur_hp = boss->enemy_data.hp_capacity * 0.5f;
    for (int i = 0; i < 5 * 30 && boss->CurrentStateType() != EnemyStateType::HalfHp; ++i) run.Frame();
    ASSERT_EQ(boss->CurrentStateType(), EnemyStateType::HalfHp);
    PlayerController* player = scene->player_controller;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->FireStateType(), PlayerStateType::IdleShootLock) << "the player can neither move nor fire";
    EXPECT_EQ(player->MoveStateType(), PlayerStateType::IdleLock);
    EXPECT_TRUE(player->is_limit_move);
    EXPECT_TRUE(scene->is_play_cg);
    EXPECT_TRUE(boss->rage_prop);
    // No wave spawns while the rage plays (one asked for before it may still arrive: a spawn
    // takes four frames).
    for (int i = 0; i < 4; ++i) run.Frame();
    const size_t during = scene->Enemy_Set.size();
    int held_frames = 0;
    for (; held_frames < 30 && scene->is_play_cg; ++held_frames) {
        run.Frame();
        EXPECT_LE(scene->Enemy_Set.size(), during);
    }
    EXPECT_GE(held_frames, 20) << "the rage's cut-scene lasts the camera clip";

    // Killed in the rage: the player is free at once.
    boss->OnMissionOverDead(player, boss->centroid(), {0, -1, 0});
    EXPECT_EQ(boss->CurrentStateType(), EnemyStateType::Dead);
    EXPECT_TRUE(boss_rules::RagePlayed(*boss));
    EXPECT_EQ(player->FireStateType(), PlayerStateType::IdleShoot);
    EXPECT_EQ(player->MoveStateType(), PlayerStateType::Idle);
}

TEST(BossRun, TheCutScenePanelHidesAndShowsItsSkipButton) {
    ScriptedCleanerRun run(BossOptions());
    ASSERT_TRUE(run.Loaded());
    auto* cg = dynamic_cast<GameCgPanelController*>(run.Scene()->cg_panel);
    ASSERT_NE(cg, nullptr);
    ASSERT_NE(cg->skip_button, nullptr);
    cg->HideSkipButton();
    EXPECT_FALSE(cg->skip_button->game_object->ActiveSelf());
    cg->ShowSkipButton();
    EXPECT_TRUE(cg->skip_button->game_object->ActiveSelf());
    // A panel without its button does nothing.
    cg->skip_button = nullptr;
    cg->HideSkipButton();
    cg->ShowSkipButton();
}
