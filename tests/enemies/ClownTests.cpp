// The clown kinds from their shipped templates and rows: what the set-up finds, the choice
// between chasing, head-butt and throw, the throw that lands where the target's centre was, and
// the thrown object's contacts.
#include "enemies/ClownController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "player/PlayerController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {

// A player that keeps a record of the hits it takes, so a test can read the number of hits from
// hits.size() and the damage and attacker of each entry.
class ClownVictim : public HitLog<PlayerController> {
    ENGINE_COMPONENT(ClownVictim, PlayerController)
};

} // namespace enemies_test

ENGINE_DEFINE_COMPONENT(enemies_test::ClownVictim) {}

namespace enemies_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// The world, scene and config come from the base class. Each test starts from the loaded enemy
// table and an EnemyMap that knows both clown kinds, then adds its own clown and players.
class ClownTest : public EnemyWorld {
protected:
    void SetUp() override {
        // This has to run first, because the lines below already use the inherited scene, config
        // and world.
        EnemyWorld::SetUp();
        (void)ClownVictim::StaticType();
        testing_support::FreshSaveDir("clown");
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_dps = 10;
        config->LoadEnemyConfig();
        map = scene->game_object->GetComponent<EnemyMap>();
        // The scene object may already carry an EnemyMap. It is reused in that case, so that a
        // second one is never added beside it.
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        map->ResetEnemyMapInfo({EnemyType::E_CLOWN, EnemyType::E_CLOWN_E});
    }
    // Returns null, after recording a failure that does not stop the test, when the factory gives
    // nothing or gives another controller type. Callers that go on to read the clown's fields
    // therefore need their own ASSERT_TRUE. One frame is run before returning, so what a test
    // reads is the state after the clown's first frame.
    ClownController* Spawn(EnemyType type = EnemyType::E_CLOWN, const Vector3& at = {0, 0, 0}) {
        EnemyController* e = EnemyFactory::CreateEnemyGetEnemyController(type, at, Quaternion(1, 0, 0, 0));
        auto* clown = dynamic_cast<ClownController*>(e);
        if (!clown) ADD_FAILURE() << "no clown";
        Frame();
        return clown;
    }
    // Builds a body whose origin is at its feet: a height of 1.8 centred at 0.9 covers y from 0 to
    // 1.8 above the given point. The player is also entered in Player_Set.
    ClownVictim* Player(const Vector3& at) {
        engine::GameObject* g = world->CreateObject("Player");
        g->SetLayer(PhysicsLayer::PLAYER);
        g->transform->SetPosition(at);
        auto* c = g->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.8f);
        c->SetCenter({0, 0.9f, 0});
        auto* p = g->AddComponent<ClownVictim>();
        // The size is read before the new entry is inserted, so the first player gets id 1 and the
        // next one id 2, and no earlier entry is overwritten.
        scene->Player_Set[ZNetUser(int(scene->Player_Set.size()) + 1, "p")] = p;
        return p;
    }

    EnemyMap* map = nullptr;
};

TEST_F(ClownTest, SetUpFindsItsPartsAndTakesItsRangesFromTheRow) {
    struct Case { EnemyType type; float range, ratio; };
    // Opened before the first spawn, so that the capture covers the set-up of both kinds.
    engine::LogCapture log;
    for (const Case& c : {Case{EnemyType::E_CLOWN, 8, 1.5f}, Case{EnemyType::E_CLOWN_E, 10, 2}}) {
        SCOPED_TRACE(int(c.type));
        ClownController* clown = Spawn(c.type);
        ASSERT_TRUE(clown);
        EXPECT_FLOAT_EQ(clown->special_attack_range, c.range);
        EXPECT_FLOAT_EQ(clown->damageRatio, c.ratio);
        // One frame after spawning the clown is still in Show, which is why the tests about
        // attacks run 1.6 seconds before they do anything else.
        EXPECT_EQ(clown->CurrentStateType(), EnemyStateType::Show);
        ASSERT_TRUE(clown->attackCollider);
        EXPECT_TRUE(clown->attackCollider->IsTrigger());
        ASSERT_TRUE(clown->mouth_trans);
        ASSERT_TRUE(clown->neck_ori && clown->head_broken);
        EXPECT_FALSE(clown->neck_ori->ActiveSelf());
        EXPECT_FALSE(clown->head_broken->ActiveSelf());
        // Stops the test on a short list instead of letting the lines below index past its end.
        // The order of the entries matters: 0 is the thrown object, 1 the body effect and 2 the
        // broken head effect.
        ASSERT_GE(clown->Accessory().size(), 3u);
        EXPECT_EQ(clown->Accessory()[0], "Prefabs/Effect/ClownProjectile");
        EXPECT_EQ(clown->body_eff_template, clown->Accessory()[1]);
        EXPECT_EQ(clown->head_broken_eff_template, clown->Accessory()[2]);
        EXPECT_EQ(clown->ANI_IDLE, "Walk01");
        EXPECT_EQ(clown->ANI_RUN, "Forward01");
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(ClownTest, ARowWithoutItsValuesKeepsTheDefaultsAndSaysSo) {
    // Both expectations must exist before Spawn, since the messages are logged while the clown is
    // being set up.
    testing_support::ExpectLogError no_range("ClownController: no specailAttackRange in the enemy row of Clown");
    testing_support::ExpectLogError no_ratio("ClownController: no damageRatio in the enemy row of Clown");
    // A copy of the row is changed and put back in the table under the same type, so the row
    // object that was loaded keeps its Ex_conf. The swap has to come before Spawn for the clown to
    // see it.
    auto row = std::make_shared<EnemyConfig>(**config->EnemyConfig_Set.Find(EnemyType::E_CLOWN));
    row->Ex_conf.reset();
    config->EnemyConfig_Set.Set(EnemyType::E_CLOWN, row);
    ClownController* clown = Spawn();
    ASSERT_TRUE(clown);
    EXPECT_FLOAT_EQ(clown->special_attack_range, 5);
    EXPECT_FLOAT_EQ(clown->damageRatio, 1);
}

// The head-butt sets is_enter_special_attack, which permits throws until the target gets as far
// away as the throw range. The flag is carried from step to step, so the steps depend on their
// order.
TEST_F(ClownTest, ItThrowsOnlyAfterAHeadButtAndWhileTheTargetStaysInThrowRange) {
    ClownController* clown = Spawn();
    ClownVictim* player = Player({0, 0, 5});
    Run(1.6f); // out of the Show
    const float range = clown->special_attack_range, butt = clown->enemy_data.attack_range;
    // The field available is the expected value of is_enter_special_attack after the decision. A
    // null clip means that the step expects a chase and leaves the attack clip unchecked.
    struct Step { const char* what; float distance; EnemyStateType state; const char* clip; bool available; };
    // With the row's range of 8 the target stands at 7, then in butt range, at 7.99, in butt range
    // again, at 8 and at 7. The distance 7 comes first and last with the same result, because
    // reaching 8 takes away the permission that the butt gave. The limit itself is already outside
    // the range.
    const Step steps[] = {
        {"never butted: in throw range it chases", range - 1, EnemyStateType::Catching, nullptr, false},
        {"in head-butt range", butt, EnemyStateType::Shoot, "Attack02", true},
        {"stepped back, still in throw range", range - 0.01f, EnemyStateType::Shoot, "Attack01", true},
        {"back in head-butt range", butt - 0.5f, EnemyStateType::Shoot, "Attack02", true},
        {"at exactly the throw range it chases", range, EnemyStateType::Catching, nullptr, false},
        {"and must butt again before it throws", range - 1, EnemyStateType::Catching, nullptr, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        player->transform->SetPosition({0, 0, s.distance});
        // Every decision starts from idle, whatever the previous step chose. This leaves
        // is_enter_special_attack alone, as the third step relies on it.
        clown->SetState(clown->IDLE_STATE);
        clown->DetermineNormalState();
        EXPECT_EQ(clown->CurrentStateType(), s.state);
        EXPECT_EQ(clown->is_enter_special_attack, s.available);
        if (s.clip) {
            EXPECT_EQ(clown->ANI_CUR_ATTACK, s.clip);
        }
    }
}

TEST_F(ClownTest, AThrowLandsWhereTheTargetsCentreWasWhenTheAttackStarted) {
    struct Case { Vector3 from, to; };
    // The targets lie slightly below the hand, off to the side, and well above it at a short
    // distance.
    for (const Case& c : {Case{{0, 1.5f, 0}, {0, 1, 8}}, Case{{2, 1.2f, 1}, {-4, 0.5f, 9}}, Case{{0, 1, 0}, {0, 4, 3}}}) {
        const float g = -9.81f;
        Vector3 v = ClownController::ThrowVelocity(c.from, c.to, g);
        // The flight time comes from the straight-line distance, height included. In the third
        // case that is the square root of 18, about 4.24, and not the 3 units along the ground.
        const float t = glm::length(c.to - c.from) / ClownController::kThrowSpeed;
        Vector3 p = c.from;
        const int steps = 1000;
        for (int i = 0; i < steps; ++i) {
            // Speed is updated before position, so the summed fall is too long by g * t * t / (2 *
            // steps). With 1000 steps that is about 0.005 for a flight of one second, well within
            // the 0.05 allowed below.
            v.y += g * t / steps;
            p += v * (t / steps);
        }
        EXPECT_LT(glm::distance(p, c.to), 0.05f);
    }
    // A target at the hand gives no direction to normalise: the object just drops.
    EXPECT_EQ(ClownController::ThrowVelocity({1, 1, 1}, {1, 1, 1}, -9.81f), Vector3(0));

    // In play: the object leaves the hand towards the centre remembered at the attack's start.
    ClownController* clown = Spawn();
    ClownVictim* player = Player({0, 0, 6});
    Run(1.6f);
    // The attack is prepared by hand instead of through DetermineNormalState. The flag, the target
    // and the clip are in place before SetState, because entering the state is what fixes
    // fire_target.
    clown->is_enter_special_attack = true;
    clown->target_player = player;
    clown->ANI_ATTACK = clown->ani_attack02;
    clown->SetState(clown->SHOOT_STATE);
    const Vector3 aimed = clown->fire_target;
    EXPECT_GT(clown->mouth_trans->Position().y, 0.8f) << "throws start at the hand, above the ground";
    EXPECT_EQ(aimed, player->centroid());
    player->transform->SetPosition({5, 0, 6}); // moves before the object leaves the hand
    // Called directly, so the release does not depend on how far the attack clip has played.
    clown->CheckHit();
    const auto thrown = engine::GameObject::FindObjectsOfType<ClownProjectile>();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_FLOAT_EQ(thrown[0]->damage, clown->enemy_data.damage_val * clown->damageRatio);
    EXPECT_EQ(thrown[0]->object_controller.Get(), clown);
    // Height is left out of the comparison because the launch speed also has a vertical part that
    // makes up for gravity. A dot product within 0.001 of 1 allows about 2.5 degrees, while aiming
    // at the player's new place would give roughly 0.77.
    const Vector3 flat = thrown[0]->launch_speed * Vector3(1, 0, 1);
    EXPECT_NEAR(glm::dot(glm::normalize(flat), glm::normalize((aimed - clown->mouth_trans->Position()) * Vector3(1, 0, 1))), 1,
                1e-3f);
}

TEST_F(ClownTest, TheThrownObjectHurtsTheFirstActorItTouchesAndPassesItsThrower) {
    ClownController* clown = Spawn();
    Run(1.6f);
    // The field actor says whether the other object carries a ClownVictim, ends whether the
    // contact uses up the thrown object, and hurt whether the victim records a hit.
    struct Case { const char* what; int layer; bool actor; bool ends; bool hurt; };
    // A hit needs both an actor component and an actor's layer: the fourth row has the component
    // on the WALL layer, which ends the flight without damage.
    const Case cases[] = {
        {"a player", PhysicsLayer::PLAYER, true, true, true},
        {"an enemy", PhysicsLayer::ENEMY, true, true, true},
        {"a wall", PhysicsLayer::WALL, false, true, false},
        {"an actor off the actors' layers", PhysicsLayer::WALL, true, true, false},
        {"another enemy projectile", PhysicsLayer::ENEMY_PROJECTILE, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* g = world->Instantiate("Prefabs/Effect/ClownProjectile", Vector3(0, 1, 3), Quaternion(1, 0, 0, 0));
        ASSERT_NE(g, nullptr);
        auto* p = g->GetComponent<ClownProjectile>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(g->Layer(), PhysicsLayer::ENEMY_PROJECTILE);
        // The object is instantiated here and not thrown, so its damage and thrower are filled in
        // by hand before any contact.
        p->damage = 7;
        p->object_controller = clown;
        // The second row shows that other actors on the ENEMY layer do get hurt, so the thrower is
        // passed because it is the object_controller and not because it is an enemy.
        p->OnProjectileCollideEnter(clown->game_object);
        EXPECT_FALSE(p->IsSpent()) << "its thrower is passed";
        engine::GameObject* other = world->CreateObject("Other");
        other->SetLayer(c.layer);
        ClownVictim* victim = c.actor ? other->AddComponent<ClownVictim>() : nullptr;
        // Taken before the contact, which may destroy the object. From then on the test goes
        // through the handle and not through p.
        engine::Handle<ClownProjectile> alive(p);
        p->OnProjectileCollideEnter(other);
        // Outside a frame a spent object goes at once.
        EXPECT_EQ(!alive.IsAlive() || alive->IsSpent(), c.ends);
        if (victim) {
            ASSERT_EQ(victim->hits.size(), c.hurt ? 1u : 0u);
            if (c.hurt) {
                EXPECT_FLOAT_EQ(victim->hits[0].damage, 7);
                EXPECT_EQ(victim->hits[0].attacker, clown);
            }
        }
        // A contact that does not end the flight leaves the object in the world, and it must not
        // be there for the next case.
        if (alive.IsAlive()) world->Destroy(g);
        world->Destroy(other);
        Frame();
    }
}

} // namespace
} // namespace enemies_test
