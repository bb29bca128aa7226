// The chainsaw: its alternating swings, the cut and the grab at the attack frame, the enemy's
// answer to the grab, and the finishing move with its camera and its release, however it ends.
#include "tests/weapons/beams/BeamsTestSupport.h"

#include <functional>

#include "audio/AnimationUtil.h"
#include "player/ShooterGameCamera.h"
#include "tests/support/TestSupport.h"
#include "weapons/ChaisawController.h"

using namespace beams_test;

namespace {

// Arms a fresh player with the saw for each test and hands the scene a game camera, which the
// finishing move takes over. Tests either call Swing() for a bare attack frame or drive the
// player's states through Tick().
class ChaisawTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* cam = w.world->CreateObject("MainCamera");
        cam->AddComponent<engine::Camera>();
        camera = cam->AddComponent<ShooterGameCamera>();
        w.scene->main_camera = camera;
        // The saw's hit volume reaches from the hand to 1.25 units ahead of the player.
        w.before_add = [](engine::GameObject* g) {
            // Along the weapon's own z the volume spans 0.25 - 0.75 = -0.5 to 0.25 + 0.75 = 1.0.
            auto* box = g->AddComponent<engine::BoxCollider>();
            box->SetTrigger(true);
            box->SetSize({1, 1, 1.5f});
            box->SetCenter({0, 0, 0.25f});
            // The blood child has to be in place before the weapon component is added, because Arm
            // runs this hook just ahead of AddComponent.
            engine::GameObject* blood = engine::World::Current()->CreateObject("ChainsawBlood");
            blood->transform->SetParent(g->transform, false);
        };
        // An interval far longer than a swing, so the swings keep their own speed.
        w.frequency = 5;
        // Arm copies the frequency into the weapon record, so it must be set before this call.
        saw = w.Arm<ChaisawController>("Chainsaw", WeaponType::Saw);
    }
    // An enemy the saw overlaps, `x` to the side.
    RecordingEnemy* Touching(float x, int draw) {
        // The box is 0.6 wide and deep, so the enemy fills z 0.9 to 1.5 and x - 0.3 to x + 0.3,
        // with its feet at y 0.
        RecordingEnemy* e = w.Enemy({x, 1, 1.2f});
        e->enemy_data.enemy_type = EnemyType::E_ZOMBIE; // the kill counts by type
        e->draw = draw;
        return e;
    }
    // Runs the attack frame directly, without a clip or a fire state. The transforms are synced
    // first so that the overlap test sees objects where they were last placed.
    void Swing() {
        engine::Physics::SyncTransforms();
        saw->CheckHit(w.player);
    }
    engine::Transform* View() { return w.player->ChaisawView(); }
    bool Bleeding() const { return saw->chaisaw_blood && saw->chaisaw_blood->ActiveSelf(); }

    BeamWorld w;
    ShooterGameCamera* camera = nullptr;
    ChaisawController* saw = nullptr;
};

// The first call starts Attack01, and the second finds that clip unfinished and must leave the
// names alone. Each later step ends the running clip first, which lets the other swing begin.
TEST_F(ChaisawTest, SwingsAlternateAndEachWaitsForThePreviousClip) {
    ASSERT_FALSE(Bleeding()) << "the blood is hidden from the start";
    w.player->SetFireState(w.player->SHOOT_STATE);
    auto* anim = w.player->game_object->GetComponent<engine::Animation>();
    struct Step { bool end_previous; const char* upper; const char* lower; };
    const Step steps[] = {
        {false, "Electric_saw_UpperBody_Attack01", "Electric_saw_LowerBody_Attack01"},
        {false, "Electric_saw_UpperBody_Attack01", "Electric_saw_LowerBody_Attack01"},
        {true, "Electric_saw_UpperBody_Attack02", "Electric_saw_LowerBody_Attack02"},
        {true, "Electric_saw_UpperBody_Attack01", "Electric_saw_LowerBody_Attack01"},
    };
    for (const Step& s : steps) {
        // Moving the clip's time to its length finishes the swing without ticking the world.
        // ANI_SHOOT still names the previous swing here, since FireUpdate has not yet chosen the
        // next.
        if (s.end_previous) anim->GetState(saw->ANI_SHOOT)->time = anim->GetState(saw->ANI_SHOOT)->Length();
        saw->FireUpdate(w.player, 0.02f);
        EXPECT_EQ(saw->ANI_SHOOT, s.upper);
        EXPECT_EQ(saw->ANI_SHOOT_DOWN, s.lower);
        EXPECT_EQ(w.player->ANI_MOVE_IDLE, s.lower);
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(w.player->game_object, s.upper));
    }
    // The last step left Attack01 selected and the clip is ended again, so a swing that did start
    // would change the name to Attack02.
    w.record.clip_bullet_count = 0;
    anim->GetState(saw->ANI_SHOOT)->time = anim->GetState(saw->ANI_SHOOT)->Length();
    saw->FireUpdate(w.player, 0.02f);
    EXPECT_EQ(saw->ANI_SHOOT, "Electric_saw_UpperBody_Attack01") << "an empty clip starts no swing";
}

TEST_F(ChaisawTest, TheGrabAcceptsDrawsAtOrBelowThePercentage) {
    struct Case { int percent; int accepted; };
    for (const Case c : {Case{20, 21}, Case{0, 1}, Case{100, 100}}) {
        int accepted = 0;
        // Each accepted draw adds 1. The bound is inclusive, so 20 percent accepts draws 0 to 20,
        // which is 21 of them, and 0 percent still accepts draw 0. At 100 percent the loop's 100
        // draws cap the count.
        for (int draw = 0; draw < 100; ++draw) accepted += EnemyActor::ChaisawGrabAccepts(draw, c.percent);
        EXPECT_EQ(accepted, c.accepted) << c.percent;
    }
}

TEST_F(ChaisawTest, AnEnemyAnswersTheGrabOffer) {
    // The last three rows use draw 0, which an ordinary zombie accepts, so their refusal can only
    // come from being a boss, a timed boomer or already dead.
    struct Case { const char* name; int draw; bool boss; EnemyType type; bool dead; bool accepts; };
    const Case cases[] = {
        {"draw 0", 0, false, EnemyType::E_ZOMBIE, false, true},
        {"draw 20", 20, false, EnemyType::E_ZOMBIE, false, true},
        {"draw 21", 21, false, EnemyType::E_ZOMBIE, false, false},
        {"boss", 0, true, EnemyType::E_ZOMBIE, false, false},
        {"timed boomer", 0, false, EnemyType::E_BOOMER_TIMER, false, false},
        {"dead", 0, false, EnemyType::E_ZOMBIE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEnemy* e = w.Enemy({5, 1, 5}, 300);
        e->draw = c.draw;
        e->is_boss = c.boss;
        e->enemy_data.enemy_type = c.type;
        // The enemy has to be dead before the offer is made. OnDead leaves its health at 300,
        // which is why the refused case below still expects the full value.
        if (c.dead) e->OnDead(0, nullptr, nullptr, {}, {});
        EXPECT_EQ(e->OnChaisawSpecialHit(300, saw, w.player, {}, {}), c.accepts);
        EXPECT_EQ(e->IsChaisawHeld(), c.accepts);
        EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, c.accepts ? 0.0f : 300.0f);
        // An accepted grab takes the health to 0 but leaves the enemy alive, because the death
        // belongs to the release. The row killed beforehand is exempt from this check.
        EXPECT_FALSE(e->IsDead() && !c.dead) << "the grab itself kills nothing";
        EXPECT_EQ(e->hate_set.count(w.player), c.accepts ? 1u : 0u);
        w.world->DestroyImmediate(e->game_object);
    }
}

// The third enemy would also accept with its draw of 0, so it is spared only because the second is
// already held. The result therefore depends on CheckHit reaching the three in the order first,
// second, third.
TEST_F(ChaisawTest, TheSecondOfThreeGrabsTheFirstIsCutAndTheThirdIsSpared) {
    RecordingEnemy* first = Touching(-0.3f, 99);
    RecordingEnemy* second = Touching(0, 0);
    RecordingEnemy* third = Touching(0.3f, 0);
    WoodBoxController* box = w.Box({0, 1.5f, 0.9f});
    w.Settle();
    const int clip = w.record.clip_bullet_count;
    const float combo = w.player->cur_combo_val;
    // Read before the swing, because the damage includes the combo ratio and the swing raises the
    // combo.
    const float damage = w.Damage(saw);
    Swing();
    EXPECT_EQ(first->hits, 1);
    EXPECT_FLOAT_EQ(first->enemy_data.cur_hp, 1000 - damage);
    EXPECT_EQ(second->hits, 0) << "the held enemy takes no cut";
    EXPECT_TRUE(second->IsChaisawHeld());
    EXPECT_LE(second->enemy_data.cur_hp, 0.0f);
    EXPECT_EQ(third->hits, 0);
    EXPECT_FALSE(third->IsChaisawHeld());
    EXPECT_FLOAT_EQ(third->enemy_data.cur_hp, 1000);
    EXPECT_FLOAT_EQ(box->cur_hp, 1000 - damage) << "boxes are still cut";
    // The swing costs one cartridge and adds combo_base once, however many targets it touched:
    // here one enemy cut, one held and one box cut.
    EXPECT_EQ(w.record.clip_bullet_count, clip - 1);
    EXPECT_FLOAT_EQ(w.player->cur_combo_val - combo, w.row->combo_base);
    EXPECT_EQ(w.player->chaisaw_target_enemy.Get(), second);
    EXPECT_EQ(w.Fire(), PlayerStateType::ChaisawSkill);
    EXPECT_TRUE(Bleeding());
    const Vector3 seat = w.player->ChaisawPos()->Position();
    // The held enemy takes x and z from the seat, but its height comes from the floor, so y is
    // checked against 0.1 and not against the seat.
    EXPECT_NEAR(second->transform->Position().x, seat.x, 1e-4f);
    EXPECT_NEAR(second->transform->Position().z, seat.z, 1e-4f);
    EXPECT_NEAR(second->transform->Position().y, 0.1f, 1e-3f) << "stood on the floor below the seat";
}

TEST_F(ChaisawTest, ABossIsAlwaysCutAndASwingIntoTheAirCostsNothing) {
    const int clip = w.record.clip_bullet_count;
    Swing();
    EXPECT_EQ(w.record.clip_bullet_count, clip);
    RecordingEnemy* boss = Touching(0, 0);
    // With draw 0 this enemy would accept the grab, so the boss flag alone turns the offer into a
    // cut.
    boss->is_boss = true;
    w.Settle();
    Swing();
    EXPECT_EQ(boss->hits, 1);
    EXPECT_FALSE(boss->IsChaisawHeld());
    EXPECT_EQ(w.record.clip_bullet_count, clip - 1);
    EXPECT_NE(w.Fire(), PlayerStateType::ChaisawSkill);
    EXPECT_EQ(w.player->chaisaw_target_enemy.Get(), nullptr);
}

TEST_F(ChaisawTest, TheFinishingMoveSeatsTheCameraReleasesAtItsFrameAndGivesTheCameraBack) {
    // Releasing the enemy logs this error in the test world, so it is declared as expected before
    // the move begins.
    testing_support::ExpectLogError logged_error("BodyBrokenCrash error!");
    RecordingEnemy* e = Touching(0, 0);
    w.Settle();
    Swing();
    ASSERT_EQ(w.Fire(), PlayerStateType::ChaisawSkill);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(camera->transform->Parent(), View());
    EXPECT_EQ(camera->transform->LocalPosition(), Vector3(0));
    EXPECT_TRUE(camera->camera_pause);
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(w.player->game_object, "Electric_saw_OT01"));
    bool released_in_move = false;
    // The loop ends when the player leaves the finishing move. The cap of 150 ticks keeps a move
    // that never ends from hanging the test.
    for (int i = 0; i < 150 && w.Fire() == PlayerStateType::ChaisawSkill; ++i) {
        w.Tick();
        // The state is checked again after the tick, so a death that happens on leaving the move
        // does not count as a release at the clip's frame.
        if (w.Fire() == PlayerStateType::ChaisawSkill && e->IsDead()) released_in_move = true;
    }
    EXPECT_TRUE(released_in_move) << "the clip's release frame comes before its end";
    EXPECT_EQ(w.Fire(), PlayerStateType::IdleShoot);
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(w.scene->enemy_death_info_set[EnemyType::E_ZOMBIE], 1) << "the kill is counted";
    EXPECT_FALSE(Bleeding());
    EXPECT_EQ(camera->transform->Parent(), nullptr);
    EXPECT_FALSE(camera->camera_pause);
    EXPECT_EQ(w.player->chaisaw_target_enemy.Get(), e) << "kept until the next attack frame";
}

TEST_F(ChaisawTest, LeavingTheFinishingMoveEarlyStillReleasesTheEnemy) {
    testing_support::ExpectLogError logged_error("BodyBrokenCrash error!");
    struct Case { const char* name; std::function<void(BeamWorld&)> leave; PlayerStateType after; };
    const Case cases[] = {
        {"the player is killed",
         [](BeamWorld& b) { b.player->OnHit(1e6f, nullptr, nullptr, {0, 1, 0}, {0, 1, 0}); },
         PlayerStateType::Dead},
        {"a boss show locks the player", [](BeamWorld& b) { b.player->SetIdleLockState(true); },
         PlayerStateType::IdleShootLock},
        {"a skill is cast",
         [](BeamWorld& b) {
             // A skill hands the upper body to its own state.
             static std::unique_ptr<PlayerState> skill;
             // SetFireState is given a raw pointer, so the state has to outlive this lambda. The
             // static owner keeps it alive while the player is in it.
             skill = PlayerState::Create(PlayerStateType::Grenade, b.player, false);
             b.player->SetFireState(skill.get());
         },
         PlayerStateType::Grenade},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeamWorld& b = w;
        // The fixture is shared by all the cases, so the lock, the health and a dead fire state
        // left by the one before are undone here. The death counts are cleared too, so that a
        // count of 1 below means this case's kill.
        b.player->SetIdleLockState(false);
        b.avatar->cur_hp = b.avatar->hp_capacity = 200;
        if (b.Fire() == PlayerStateType::Dead) b.player->SetFireState(b.player->IDLE_SHOOT_STATE);
        b.scene->enemy_death_info_set.clear();
        RecordingEnemy* e = Touching(0, 0);
        b.Settle();
        Swing();
        ASSERT_EQ(b.Fire(), PlayerStateType::ChaisawSkill);
        c.leave(b);
        EXPECT_EQ(b.Fire(), c.after);
        EXPECT_TRUE(e->IsDead()) << "no enemy stays held at no health";
        EXPECT_FALSE(e->IsChaisawHeld());
        EXPECT_EQ(b.scene->enemy_death_info_set[EnemyType::E_ZOMBIE], 1);
        EXPECT_FALSE(Bleeding());
        EXPECT_NE(camera->transform->Parent(), View());
        EXPECT_FALSE(camera->camera_pause);
        // The next case places its enemy on the same spot, so this one must be gone before that
        // swing.
        b.world->DestroyImmediate(e->game_object);
    }
}

} // namespace

namespace {

// The draw of 99 refuses the grab, so the enemy is cut and the swings go on. The weapon's interval
// of 5 s would allow a single swing in this time if it set the pace.
TEST_F(ChaisawTest, HoldingFireSwingsBackToBackPacedByTheClipsAlone) {
    RecordingEnemy* e = Touching(0, 99);
    w.Settle();
    const int clip = w.record.clip_bullet_count;
    w.HoldFire(true);
    std::vector<std::string> swings{saw->ANI_SHOOT}; // as bound
    for (int i = 0; i < 40; ++i) { // 1.33 s: two swings of 0.6 s and the start of a third
        w.Tick();
        // Neighbouring swings have different names, so recording changes catches each one. The
        // list opens with Attack02, the name bound before any swing, and then holds the three
        // swings started.
        if (swings.back() != saw->ANI_SHOOT) swings.push_back(saw->ANI_SHOOT);
    }
    w.HoldFire(false);
    const std::vector<std::string> expected = {"Electric_saw_UpperBody_Attack02", "Electric_saw_UpperBody_Attack01",
                                               "Electric_saw_UpperBody_Attack02", "Electric_saw_UpperBody_Attack01"};
    EXPECT_EQ(swings, expected);
    // The third swing starts at about 1.2 s and has not reached its attack frame by 1.33 s, so it
    // has neither cut nor spent a cartridge.
    EXPECT_EQ(e->hits, 2) << "each swing cuts at its attack frame";
    EXPECT_EQ(w.record.clip_bullet_count, clip - 2);
}

} // namespace
