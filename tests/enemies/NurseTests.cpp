// The nurse from its shipped template and table row: what the set-up finds, the choice between
// chasing, spitting and vomiting, the spit's arc to the point fixed at the clip's start and its
// reach, what the spit does on contact and the puddle it leaves, and the vomit skill's clips,
// loop and effect.
#include <cmath>
#include <deque>

#include "audio/AnimationUtil.h"
#include "enemies/NurseController.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {

// The nurse with its draws from a list (0 once it runs out).
class ScriptedNurse : public NurseController {
    // The component name is looked up again in SetUp, where both nurse types are pointed at this
    // class.
    ENGINE_COMPONENT(ScriptedNurse, NurseController)
public:
    // Mutable because Draw() is const yet removes the value it hands out.
    mutable std::deque<int> draws;
    // Values leave from the front, one per call, so a test must list them in the order the nurse
    // asks. With the list empty every draw is 0, which is even and lies in the spitting share of
    // the choice.
    int Draw() const override {
        if (draws.empty()) return 0;
        const int d = draws.front();
        draws.pop_front();
        return d;
    }
};

// Records the hits it takes in hits, where the tests read the damage, attacker and normal of the
// last one or check that there were none.
class SpatPlayer : public HitLog<PlayerController> {
    ENGINE_COMPONENT(SpatPlayer, PlayerController)
};

} // namespace enemies_test

// The definitions stand outside the namespace and name their classes in full, so both classes have
// to be complete by this point.
ENGINE_DEFINE_COMPONENT(enemies_test::ScriptedNurse) {}
ENGINE_DEFINE_COMPONENT(enemies_test::SpatPlayer) {}

namespace enemies_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Used both as the world's gravity and as the argument to LaunchVelocity, so the arithmetic test
// and the flight tests fall at the same rate.
constexpr float kG = -9.81f;

class NurseTest : public EnemyWorld {
protected:
    // Leaves the world ready for Spawn: enemy settings loaded, gravity fixed, both nurse types in
    // the map and their class name replaced. No nurse exists yet when a test body starts.
    void SetUp() override {
        EnemyWorld::SetUp();
        (void)ScriptedNurse::StaticType();
        (void)SpatPlayer::StaticType();
        testing_support::FreshSaveDir("nurse");
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_dps = 10;
        config->LoadEnemyConfig();
        engine::Physics::SetGravity({0, kG, 0});
        map = scene->game_object->GetComponent<EnemyMap>();
        // The scene's map is reused if there is one, so the object never carries two.
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        map->ResetEnemyMapInfo({EnemyType::E_NURSE, EnemyType::E_NURSE_E});
        // Has to come before the first Spawn, whose cast accepts nothing but a ScriptedNurse.
        for (EnemyType t : {EnemyType::E_NURSE, EnemyType::E_NURSE_E})
            EnemyFactory::SetKindClassName(t, ScriptedNurse::StaticType().name);
    }

    // Creates the nurse through the factory and runs one frame before handing it over. On failure
    // it records the error and returns null without ending the test, which is why callers follow
    // with ASSERT_TRUE.
    ScriptedNurse* Spawn(EnemyType type = EnemyType::E_NURSE, const Vector3& at = {0, 0, 0}) {
        // The rotation is the identity, with w first. The cast gives null both when the factory
        // makes nothing and when it makes another class.
        auto* n = dynamic_cast<ScriptedNurse*>(EnemyFactory::CreateEnemyGetEnemyController(type, at, Quaternion(1, 0, 0, 0)));
        if (!n) {
            ADD_FAILURE() << "no nurse for type " << int(type);
            return nullptr;
        }
        Frame();
        return n;
    }
    // A player-layer actor with a body, standing at a point.
    SpatPlayer* Target(const Vector3& at) {
        engine::GameObject* g = world->CreateObject("Target");
        g->SetLayer(PhysicsLayer::PLAYER);
        g->transform->SetPosition(at);
        // The capsule is 1.8 high and centred 0.9 above the object, so it spans y 0 to 1.8 and the
        // given point is where the feet stand.
        auto* c = g->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.8f);
        c->SetCenter({0, 0.9f, 0});
        return g->AddComponent<SpatPlayer>();
    }
    // The point is the middle of the box, not its base: a box of height 1 at y -0.5 has its top at
    // y 0, as the floors below rely on.
    engine::GameObject* Box(const Vector3& at, const Vector3& size, int layer, const Quaternion& turn = {1, 0, 0, 0}) {
        engine::GameObject* g = world->CreateObject("Box");
        g->SetLayer(layer);
        g->transform->SetPosition(at);
        g->transform->SetRotation(turn);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        return g;
    }
    // Searches the whole world, so a test that expects exactly one spit has to be rid of the
    // earlier ones first.
    std::vector<NurseProjectile*> Spits() const { return engine::GameObject::FindObjectsOfType<NurseProjectile>(); }
    // Puddles are recognised by the name of the instantiated template. Those already marked for
    // destruction are left out, so a count taken in the same frame as a Destroy is still right.
    std::vector<engine::GameObject*> Puddles() const {
        std::vector<engine::GameObject*> out;
        for (auto* t : engine::GameObject::FindObjectsOfType<engine::Transform>())
            if (t->game_object->name == "Nurse_Saliva_Area(Clone)" && !t->game_object->IsDestroyPending())
                out.push_back(t->game_object);
        return out;
    }

    EnemyMap* map = nullptr;
};

TEST_F(NurseTest, SetUpFindsItsPartsEffectsAndSpitOnBothKinds) {
    // Opened before the first spawn so that the check at the end covers the set-up of both kinds.
    engine::LogCapture log;
    for (EnemyType type : {EnemyType::E_NURSE, EnemyType::E_NURSE_E}) {
        SCOPED_TRACE(int(type));
        ScriptedNurse* n = Spawn(type);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->CurrentStateType(), EnemyStateType::Show);
        // An assertion, not an expectation, because the lines below go through these handles.
        ASSERT_TRUE(n->mouth_trans && n->nurse_hat && n->eff_vomit && n->neck_ori && n->head_broken);
        EXPECT_FALSE(n->neck_ori->ActiveSelf());
        EXPECT_FALSE(n->head_broken->ActiveSelf());
        EXPECT_FALSE(n->eff_vomit->ActiveSelf()) << "the vomit shows only in the skill";
        ASSERT_TRUE(n->Saliva_Eff);
        EXPECT_EQ(n->Saliva_Eff->transform->Parent(), n->mouth_trans.Get());
        // A squared length under 1e-8 means within 0.0001 units of the mouth.
        EXPECT_LT(engine::Vec::SqrMagnitude(n->Saliva_Eff->transform->LocalPosition()), 1e-8f);
        EXPECT_EQ(n->spit_template, "Prefabs/Effect/Nurse_Spit");
        EXPECT_EQ(n->body_eff_template, "Prefabs/Effect/Zombie_Broken_Body");
        EXPECT_EQ(n->head_broken_eff_template, "Prefabs/Effect/Zombie_Broken_Head02");
        // Either run clip is accepted, so the test does not depend on which one the set-up took.
        EXPECT_TRUE(n->ANI_RUN == "Forward01" || n->ANI_RUN == "Forward02");
        n->OnHeadFall();
        EXPECT_FALSE(n->nurse_hat->ActiveSelf()) << "the hat goes with the head";
    }
    for (const char* complaint : {"not found", "EnemyFactory", "no node"}) EXPECT_FALSE(log.Contains(complaint)) << complaint;
}

// The draws 79 and 80 sit on either side of the limit: 0 to 79 spits and 80 to 99 vomits. The last
// two cases draw 0, which would spit, so Catching there can come only from the wall or the
// distance.
TEST_F(NurseTest, ItAttacksOnlyWithAClearLineAndSpitsEightTimesInTen) {
    const struct {
        const char* what;
        Vector3 target;
        bool wall;
        int draw;
        EnemyStateType state;
    } cases[] = {
        {"in range, clear, 0", {0, 0, 4}, false, 0, EnemyStateType::Shoot},
        {"in range, clear, 79", {0, 0, 4}, false, 79, EnemyStateType::Shoot},
        {"in range, clear, 80", {0, 0, 4}, false, 80, EnemyStateType::NurseSkill},
        {"in range, clear, 99", {0, 0, 4}, false, 99, EnemyStateType::NurseSkill},
        {"in range, a wall between", {0, 0, 4}, true, 0, EnemyStateType::Catching},
        {"out of range", {0, 0, 60}, false, 0, EnemyStateType::Catching},
    };
    // One player for every case (the scene keeps it), moved to each case's spot.
    SpatPlayer* target = Target({0, 0, 100});
    for (const auto& c : cases) {
        ScriptedNurse* n = Spawn();
        ASSERT_TRUE(n);
        // A new nurse begins in Show, so time passes before the test puts her into a state by
        // hand.
        Run(1.7f);
        target->transform->SetPosition(c.target);
        // The wall stands at z 2, halfway to the target, and reaches from y -0.5 to 2.5 and x -2
        // to 2, across the straight line between them.
        engine::GameObject* wall = c.wall ? Box({0, 1, 2}, {4, 3, 0.3f}, PhysicsLayer::WALL) : nullptr;
        Frame();
        // If the table's range shrank below 4, the clear cases would fail for a reason that has
        // nothing to do with the draw, so this is checked first.
        ASSERT_LT(4.0f, n->enemy_data.attack_range) << "the shipped range reaches 4 units";
        n->target_player = target;
        // Set just before the choice, since anything that draws earlier would use the value up and
        // leave the choice with 0.
        n->draws = {c.draw};
        n->SetState(n->IDLE_STATE);
        // Called directly, so the choice is made now and not at some later frame.
        n->DetermineNormalState();
        EXPECT_EQ(n->CurrentStateType(), c.state) << c.what;
        n->SetState(n->IDLE_STATE);
        world->Destroy(n->game_object);
        if (wall) world->Destroy(wall);
        Frame();
    }
}

// Needs no world, as LaunchVelocity is static. First case: 12 units take 1 s, the added rise is
// 4.905, and the velocity is (0, 4.905, 12). After 1 s gravity has taken back the 4.905, so the
// end is (0, 1.6, 12).
TEST(NurseSpit, TheArcEndsAtTheAimPointAtTwelveUnitsASecond) {
    const struct {
        Vector3 from, to;
    } cases[] = {{{0, 1.6f, 0}, {0, 1.6f, 12}}, {{0, 1.6f, 0}, {5, 0.8f, 3}}, {{2, 2, 2}, {-10, 1, 20}}};
    for (const auto& c : cases) {
        const Vector3 v = NurseController::LaunchVelocity(c.from, c.to, kG);
        const Vector3 d = c.to - c.from;
        // Flight time follows from the straight distance, height difference included, not from the
        // length of the curved path.
        const float t = std::sqrt(engine::Vec::SqrMagnitude(d)) / 12;
        // Along D at 12 u/s, plus the rise that cancels the fall: -g t / 2, not divided by t again.
        const Vector3 along = v - Vector3(0, -0.5f * kG * t, 0);
        EXPECT_NEAR(std::sqrt(engine::Vec::SqrMagnitude(along)), 12, 1e-3f);
        // The closed form of motion under constant gravity, so the result does not depend on a
        // frame step.
        const Vector3 end = c.from + v * t + Vector3(0, 0.5f * kG * t * t, 0);
        EXPECT_LT(std::sqrt(engine::Vec::SqrMagnitude(end - c.to)), 1e-3f) << "lands on the aim point after t";
    }
    // With no distance there is no direction to normalise and no flight time, so the result must
    // be exactly zero, not NaN.
    EXPECT_EQ(NurseController::LaunchVelocity({1, 2, 3}, {1, 2, 3}, kG), Vector3(0)) << "a zero D launches nothing";
}

TEST_F(NurseTest, TheSpitFliesToWhereTheTargetWasWhenTheClipBegan) {
    ScriptedNurse* n = Spawn();
    ASSERT_TRUE(n);
    Run(1.7f);
    SpatPlayer* target = Target({0, 0, 9});
    n->target_player = target;
    n->draws = {1};
    // Entering the state picks the clip, raises is_firing and fixes fire_target; the checks below
    // run before any frame has passed.
    n->SetState(n->SHOOT_STATE);
    EXPECT_EQ(n->ANI_CUR_ATTACK, "Attack01") << "odd draw";
    EXPECT_TRUE(n->is_firing);
    // Read before the target moves, so it is the same point the nurse stored.
    const Vector3 aim = target->centroid();
    EXPECT_EQ(n->fire_target, aim);
    // The target steps aside before the spit leaves.
    target->transform->SetPosition({6, 0, 9});
    // Stands in for the clip's hit moment, so the test need not wait for the animation to get
    // there.
    n->CheckHit();
    ASSERT_EQ(Spits().size(), 1u);
    NurseProjectile* spit = Spits().front();
    EXPECT_EQ(spit->object_controller.Get(), n);
    EXPECT_FLOAT_EQ(spit->damage, n->enemy_data.damage_val);
    EXPECT_EQ(spit->game_object->Layer(), PhysicsLayer::ENEMY_PROJECTILE);
    const Vector3 from = n->mouth_trans->Position();
    // The target is about 9 units off, so the flight takes about 0.75 s: some 22 frames at 30 a
    // second, plus 3 to spare in the loop.
    const float flight = std::sqrt(engine::Vec::SqrMagnitude(aim - from)) / 12;
    // The handle turns false once the spit is destroyed, which ends the loop and keeps it from
    // reading a dead object.
    engine::Handle<engine::GameObject> alive(spit->game_object);
    float closest = 1e9f;
    for (int i = 0; i < int(flight * 30) + 3 && alive; ++i) {
        Frame();
        if (alive) closest = std::min(closest, std::sqrt(engine::Vec::SqrMagnitude(alive->transform->Position() - aim)));
    }
    // At 12 units a second a frame covers 0.4 units, so the spit can step over the exact point;
    // the margin is a little more than one step.
    EXPECT_LT(closest, 0.45f) << "through the old aim point";
    EXPECT_TRUE(target->hits.empty()) << "not where the target went";
    // The flag stays up from entering the state until this call.
    n->CheckHitAfter();
    EXPECT_FALSE(n->is_firing);
}

// The limit is 2 s of life at 12 units a second, 24 units. An aim point 20 away is reached after
// 1.67 s, while one 30 away would need 2.5 s.
TEST_F(NurseTest, ASpitAimedBeyondTwentyFourUnitsIsGoneBeforeItLands) {
    const struct {
        float distance;
        bool lands;
    } cases[] = {{20, true}, {30, false}};
    for (const auto& c : cases) {
        ScriptedNurse* n = Spawn();
        ASSERT_TRUE(n);
        Run(1.7f);
        // The aim is written by hand, without entering the shoot state, so the distance is exact.
        n->fire_target = n->mouth_trans->Position() + Vector3(0, 0, c.distance);
        n->CheckHit();
        ASSERT_EQ(Spits().size(), 1u);
        engine::Handle<engine::GameObject> alive(Spits().front()->game_object);
        float farthest = 0;
        const float start_z = alive->transform->Position().z;
        // 75 frames are 2.5 s, half a second more than the spit lives.
        for (int i = 0; i < 75 && alive; ++i) {
            Frame();
            // Written while the spit exists, so after the loop it holds the last distance seen.
            if (alive) farthest = alive->transform->Position().z - start_z;
        }
        EXPECT_FALSE(alive) << c.distance << ": gone after its 2 s";
        // Nothing stands in the way, so the nearer shot may fly on past its aim point; only a
        // lower bound is checked for it.
        if (c.lands) EXPECT_GT(farthest, c.distance - 0.5f) << c.distance;
        else EXPECT_LT(farthest, 24.5f) << c.distance << ": short of the aim point";
        world->Destroy(n->game_object);
        Frame();
    }
}

// Contacts are reported by calling OnProjectileCollideEnter directly, so the outcome depends on
// the object passed in and not on how the physics meets it.
TEST_F(NurseTest, TheSpitHitsActorsButNeverItsThrowerOrAnotherShotAndLeavesAPuddleBelow) {
    ScriptedNurse* n = Spawn();
    ASSERT_TRUE(n);
    Run(1.7f);
    // The top of the floor is at y 0, the height the puddle is measured against.
    Box({0, -0.5f, 0}, {40, 1, 40}, PhysicsLayer::FLOOR);
    SpatPlayer* player = Target({3, 0, 3});
    // It has no collider and no projectile component; its layer is what marks it as a shot.
    engine::GameObject* other_shot = world->CreateObject("OtherShot");
    other_shot->SetLayer(PhysicsLayer::ENEMY_PROJECTILE);
    engine::GameObject* wall = Box({-3, 1, 0}, {0.3f, 2, 2}, PhysicsLayer::WALL);
    Frame();
    const struct {
        const char* what;
        engine::GameObject* touched;
        bool reacts;
        bool hurts_player;
    } cases[] = {
        {"its thrower", n->game_object, false, false},
        {"another enemy shot", other_shot, false, false},
        {"the player", player->game_object, true, true},
        {"a wall", wall, true, false},
    };
    for (const auto& c : cases) {
        n->fire_target = n->mouth_trans->Position() + Vector3(0, 0, 5);
        n->CheckHit();
        ASSERT_EQ(Spits().size(), 1u) << c.what;
        NurseProjectile* spit = Spits().front();
        // Moved to a known point over the floor, away from player and wall, so the puddle's place
        // can be foretold.
        spit->transform->SetPosition({1, 1.2f, 1});
        // Hits and puddles pile up over the cases, so each case compares with the counts just
        // before its contact.
        const size_t hits = player->hits.size(), puddles = Puddles().size();
        const engine::Handle<engine::GameObject> alive(spit->game_object);
        spit->OnProjectileCollideEnter(c.touched);
        // Spent, it goes (at once outside a frame).
        const bool ended = !alive || spit->IsSpent();
        EXPECT_EQ(ended, c.reacts) << c.what;
        EXPECT_EQ(player->hits.size(), hits + (c.hurts_player ? 1 : 0)) << c.what;
        EXPECT_EQ(Puddles().size(), puddles + (c.reacts ? 1 : 0)) << c.what;
        if (c.hurts_player) {
            EXPECT_FLOAT_EQ(player->hits.back().damage, n->enemy_data.damage_val);
            // The hit is credited to the nurse, not to the spit.
            EXPECT_EQ(player->hits.back().attacker, n);
            EXPECT_EQ(player->hits.back().normal, Vector3(0));
        }
        if (c.reacts) {
            // Each puddle here comes from the same spit position, so the checks hold whichever one
            // the search lists last.
            engine::GameObject* puddle = Puddles().back();
            EXPECT_NEAR(puddle->transform->Position().y, 0.1f, 1e-3f) << c.what << ": on the floor";
            EXPECT_NEAR(puddle->transform->Position().x, 1, 1e-3f);
        }
        // A spit that ignored its contact is still flying and would spoil the next case's count of
        // one.
        if (alive) world->Destroy(alive.Get());
        Frame();
    }
}

TEST_F(NurseTest, ThePuddleLiesOnTheFloorsNormalOrOutOfPlayWithoutGround) {
    ScriptedNurse* n = Spawn();
    ASSERT_TRUE(n);
    Run(1.7f);
    const Quaternion tilt = engine::Quat::AngleAxis(20, Vector3(1, 0, 0));
    // The box is 6 wide and turned about its middle, so the first point below lies over the slope
    // and the second, at (30, 2, 30), far off its edge.
    Box({0, -0.5f, 0}, {6, 1, 6}, PhysicsLayer::FLOOR, tilt);
    Frame();
    for (const Vector3& at : {Vector3(0, 2, 0), Vector3(30, 2, 30)}) {
        n->fire_target = n->mouth_trans->Position() + Vector3(0, 0, 5);
        n->CheckHit();
        NurseProjectile* spit = Spits().front();
        spit->transform->SetPosition(at);
        // A bare object that is neither the thrower nor on the projectile layer is enough to make
        // the spit react.
        spit->OnProjectileCollideEnter(spit->game_object->GetWorld()->CreateObject("Something"));
        ASSERT_FALSE(Puddles().empty());
        engine::GameObject* puddle = Puddles().back();
        const Vector3 up = puddle->transform->Rotation() * Vector3(0, 1, 0);
        if (at.x == 0) {
            // For a 20 degree tilt this is about (0, 0.94, 0.34). The forward that is square to it
            // and nearest world forward is (0, -0.34, 0.94), which is why z must pass 0.9 and x
            // must be 0.
            const Vector3 normal = tilt * Vector3(0, 1, 0);
            EXPECT_GT(glm::dot(up, normal), 0.999f) << "up along the floor's normal";
            const Vector3 forward = puddle->transform->Rotation() * Vector3(0, 0, 1);
            EXPECT_NEAR(forward.x, 0, 1e-3f) << "forward as near world forward as it can";
            EXPECT_GT(forward.z, 0.9f);
        } else {
            // The same 0.1 lift as on the floor, here above a height of 10000.
            EXPECT_NEAR(puddle->transform->Position().y, 10000.1f, 0.01f) << "no ground: out of play";
            EXPECT_GT(up.y, 0.999f);
        }
        // Removed so that the last puddle found in the next pass is the new one.
        world->Destroy(puddle);
        Frame();
    }
}

TEST_F(NurseTest, TheVomitRunsItsThreeClipsWithAOneAndAHalfSecondLoop) {
    ScriptedNurse* n = Spawn();
    ASSERT_TRUE(n);
    Run(1.7f);
    SpatPlayer* target = Target({2, 0, 3});
    n->target_player = target;
    // Entered directly, so no draw is involved.
    n->SetState(n->NURSE_SKILL_STATE);
    auto* skill = dynamic_cast<NurseVomitState*>(n->NURSE_SKILL_STATE);
    ASSERT_NE(skill, nullptr);
    // Also holds for a nurse without a nav_pather, which has nothing to chase with.
    EXPECT_FALSE(n->nav_pather && n->nav_pather->GetCatchingState()) << "it stands";
    Frame();
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(n->game_object, "Attack02_01"));
    // Negative means the step has not been seen yet, so each time is taken once, on the first
    // frame in that step.
    double loop_start = -1, loop_end = -1;
    // The 150 frames are a limit of 5 s, so a skill that never ends fails the checks below and
    // does not hang the test.
    for (int i = 0; i < 150 && n->CurrentStateType() == EnemyStateType::NurseSkill; ++i) {
        Frame();
        if (loop_start < 0 && skill->skill_stpe == 1) {
            loop_start = engine::Time::ScaledTime();
            EXPECT_TRUE(n->eff_vomit->ActiveSelf()) << "the vomit shows in the loop";
        }
        if (loop_end < 0 && skill->skill_stpe == 2) {
            loop_end = engine::Time::ScaledTime();
            // The closing clip is looked for one frame after the step changes, as the opening clip
            // was after the state was entered.
            Frame();
            EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(n->game_object, "Attack02_03"));
        }
    }
    ASSERT_GE(loop_start, 0);
    ASSERT_GE(loop_end, 0);
    // The tolerance is 0.05 s, one and a half frames, because both ends are noticed on whole
    // frames.
    EXPECT_NEAR(loop_end - loop_start, 1.5, 1.5 / 30 + 1e-3);
    EXPECT_EQ(skill->skill_stpe, 3) << "it ended itself (to Idle, and on to its next choice)";
    EXPECT_NE(n->CurrentStateType(), EnemyStateType::NurseSkill);
    EXPECT_FALSE(n->eff_vomit->ActiveSelf());
    EXPECT_TRUE(target->hits.empty()) << "the vomit itself deals nothing";

    // Interrupted in its loop: the effect goes at once.
    n->SetState(n->NURSE_SKILL_STATE);
    // Up to 2 s of frames for the second run to get to the loop step; the assertion after it fails
    // if it never does.
    for (int i = 0; i < 60 && skill->skill_stpe != 1; ++i) Frame();
    ASSERT_TRUE(n->eff_vomit->ActiveSelf());
    n->SetState(n->INJURED_STATE);
    // No frame has run since the change of state, so leaving the skill itself must have hidden the
    // effect.
    EXPECT_FALSE(n->eff_vomit->ActiveSelf());
}

} // namespace
} // namespace enemies_test
