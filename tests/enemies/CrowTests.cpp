// The crow from its shipped template and table row: what its set-up finds, the rush at first
// sight and its cool-down near the waypoints' height, the rush's end by time or lost sight, the
// flight round a wall along the waypoints, the double first bite and the fall after death.
#include "enemies/CrowController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "player/avatars/GuardianForceController.h"
#include "scene/NPCController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {

// Records its hits like the two types below. The three stand for the kinds of candidate that the
// bite test puts within the beak's reach.
class CrowVictim : public HitLog<PlayerController> {
    ENGINE_COMPONENT(CrowVictim, PlayerController)
};
class CrowVictimNpc : public HitLog<NPCController> {
    ENGINE_COMPONENT(CrowVictimNpc, NPCController)
};
// Exists to show that a guardian force touched by the beak is left out of the bite.
class CrowVictimGuardian : public HitLog<GuardianForceController> {
    ENGINE_COMPONENT(CrowVictimGuardian, GuardianForceController)
};

} // namespace enemies_test

ENGINE_DEFINE_COMPONENT(enemies_test::CrowVictim) {}
ENGINE_DEFINE_COMPONENT(enemies_test::CrowVictimNpc) {}
ENGINE_DEFINE_COMPONENT(enemies_test::CrowVictimGuardian) {}

namespace enemies_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Adds to the enemy world a floor, and helpers for waypoints, walls and victims. Waypoints must be
// made before Spawn, because the crow reads its chasing height and its path points while it is set
// up.
class CrowTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        (void)CrowVictim::StaticType();
        (void)CrowVictimNpc::StaticType();
        (void)CrowVictimGuardian::StaticType();
        testing_support::FreshSaveDir("crow");
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_dps = 10;
        config->LoadEnemyConfig();
        map = scene->game_object->GetComponent<EnemyMap>();
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        map->ResetEnemyMapInfo({EnemyType::E_CROW});
        // The box is 1 thick and centred at -0.5, so its top is at y = 0, the height at which the
        // players stand and the dead crow comes to rest.
        engine::GameObject* floor = world->CreateObject("Floor");
        floor->SetLayer(PhysicsLayer::FLOOR);
        floor->transform->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    }
    // The number in the name is the count before this waypoint is added, so the first one is
    // WayPoint0. The order of the calls matters, since the first waypoint decides the crow's
    // height.
    WayPointScript* WayPoint(const Vector3& at) {
        engine::GameObject* g = world->CreateObject("WayPoint" + std::to_string(scene->way_points.size()));
        g->transform->SetPosition(at);
        scene->way_points.emplace_back(g);
        return g->AddComponent<WayPointScript>();
    }
    // Each waypoint holds its own list of neighbours, so the link is entered on both sides and can
    // be followed in either direction.
    static void Link(WayPointScript* a, WayPointScript* b) {
        a->nodes.emplace_back(b);
        b->nodes.emplace_back(a);
    }
    // As with the clown, a wrong or missing controller is recorded as a failure and null is
    // returned, so the caller has to check before using it.
    CrowController* Spawn(const Vector3& at) {
        EnemyController* e = EnemyFactory::CreateEnemyGetEnemyController(EnemyType::E_CROW, at, Quaternion(1, 0, 0, 0));
        auto* crow = dynamic_cast<CrowController*>(e);
        if (!crow) ADD_FAILURE() << "no crow";
        Frame();
        return crow;
    }
    // Makes a standing body with its feet at the given point, but does not enter it in any of the
    // scene's sets. The caller does that, as Player does for Player_Set.
    template <class T> T* Candidate(const Vector3& at) {
        engine::GameObject* g = world->CreateObject("Candidate");
        g->transform->SetPosition(at);
        auto* c = g->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.8f);
        c->SetCenter({0, 0.9f, 0});
        return g->AddComponent<T>();
    }
    CrowVictim* Player(const Vector3& at) {
        CrowVictim* p = Candidate<CrowVictim>(at);
        scene->Player_Set[ZNetUser(int(scene->Player_Set.size()) + 1, "p")] = p;
        return p;
    }
    // The size is the full extent: a centre of {0, 4, 10} with a size of {20, 8, 1} fills x from
    // -10 to 10, y from 0 to 8 and z from 9.5 to 10.5.
    void Wall(const Vector3& centre, const Vector3& size) {
        engine::GameObject* g = world->CreateObject("Wall");
        g->SetLayer(PhysicsLayer::WALL);
        g->transform->SetPosition(centre);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
    // Frames until the crow is in `type`; the seconds it took, or -1.
    float RunUntil(CrowController* crow, EnemyStateType type, float limit) {
        const double start = engine::Time::ScaledTime();
        // The state is checked before each frame, so a crow already in it gives 0, which is why
        // callers test for >= 0. At 30 frames a second a limit of 3 makes 91 checks, the last of
        // them after 90 frames.
        for (int i = 0; i < int(limit * 30) + 1; ++i) {
            if (crow->CurrentStateType() == type) return float(engine::Time::ScaledTime() - start);
            Frame();
        }
        return -1;
    }

    EnemyMap* map = nullptr;
};

TEST_F(CrowTest, SetUpTakesItsRowItsBeakAndTheFirstWaypointsHeight) {
    WayPoint({-12, 4, -12});
    WayPoint({12, 5, -12});
    engine::LogCapture log;
    CrowController* crow = Spawn({-12, 4, -12});
    ASSERT_TRUE(crow);
    EXPECT_FLOAT_EQ(crow->rush_speed, 12);
    // The waypoints are at heights 4 and 5, so this tells the first one's height from the second's
    // or from an average.
    EXPECT_FLOAT_EQ(crow->catching_height, 4);
    EXPECT_TRUE(crow->could_rush);
    EXPECT_EQ(crow->CurrentStateType(), EnemyStateType::Idle);
    EXPECT_EQ(crow->ANI_RUN, "Fly01");
    EXPECT_EQ(crow->path_find.points.size(), 2u);
    ASSERT_TRUE(crow->attackCollider);
    EXPECT_TRUE(crow->attackCollider->IsTrigger());
    EXPECT_EQ(crow->attackCollider->game_object->Layer(), PhysicsLayer::ENEMY_ATTACK);
    // The beak reaches a body (0.4 thick) standing at the table's attack range in front.
    const engine::Bounds beak = crow->attackCollider->GetBounds();
    // The crow is spawned without rotation and faces +z, so the far edge of the beak's bounds on
    // that axis is its reach.
    EXPECT_GT(beak.Max().z - crow->transform->Position().z, crow->enemy_data.attack_range - 0.4f);
    auto* body = crow->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A living crow is held up without gravity. Its death switches gravity on, as the last test
    // checks.
    EXPECT_FALSE(body->UseGravity());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(CrowTest, WithoutWaypointOrRushSpeedItFliesAtItsOwnHeightAndNeverRushes) {
    testing_support::ExpectLogError no_waypoint("CrowController: no crow waypoint in the scene");
    testing_support::ExpectLogError no_speed("CrowController: no rushSpeed");
    // The changed row is a copy that replaces the loaded one, and it must be in the table before
    // the crow is spawned.
    auto row = std::make_shared<EnemyConfig>(**config->EnemyConfig_Set.Find(EnemyType::E_CROW));
    row->Ex_conf.reset();
    config->EnemyConfig_Set.Set(EnemyType::E_CROW, row);
    Player({0, 0, 15});
    CrowController* crow = Spawn({0, 6, 0});
    ASSERT_TRUE(crow);
    // With no waypoint to take a height from, the crow keeps the 6 at which it was spawned.
    EXPECT_FLOAT_EQ(crow->catching_height, 6);
    EXPECT_FLOAT_EQ(crow->rush_speed, 0);
    Run(2);
    EXPECT_EQ(crow->CurrentStateType(), EnemyStateType::Catching);
    EXPECT_GT(crow->transform->Position().z, 3) << "it still chases";
}

TEST_F(CrowTest, ItRushesAtFirstSightForTheStartingDistanceAtRushSpeed) {
    WayPoint({0, 4, 0});
    CrowController* crow = Spawn({0, 4, 0});
    CrowVictim* player = Player({0, 0, 20});
    // The crow is spawned ready to rush, so seeing the player is enough. A result of -1 means that
    // it did not start within 3 seconds.
    const float to_rush = RunUntil(crow, EnemyStateType::Crow_Rush, 3);
    ASSERT_GE(to_rush, 0);
    EXPECT_FALSE(crow->could_rush);
    const float d = glm::distance(crow->transform->Position(), player->transform->Position());
    // The distance is measured to the player's feet, height difference included. From the two
    // starting places it is the square root of 416, about 20.4, which at speed 12 gives 1.7
    // seconds. The tolerance covers movement during the frame in which the rush began.
    EXPECT_NEAR(crow->rush_time, d / 12, 0.05f);
    // The player walks off: the rush still ends at the time the starting distance needed.
    player->transform->SetPosition({15, 0, 20});
    const float rushed = RunUntil(crow, EnemyStateType::Catching, 3);
    EXPECT_NEAR(rushed, crow->rush_time, 0.05f);
    // Flying at rush speed towards the point above the target.
    EXPECT_LT(std::abs(crow->transform->Position().y - 1) , 3.5f);
}

TEST_F(CrowTest, ARushEndsWhenTheTargetStepsBehindAWall) {
    WayPoint({0, 4, 0});
    CrowController* crow = Spawn({0, 4, 0});
    CrowVictim* player = Player({0, 0, 24});
    ASSERT_GE(RunUntil(crow, EnemyStateType::Crow_Rush, 3), 0);
    player->transform->SetPosition({0, 0, 40});
    // The wall stands between the crow and the player's new place at z = 40, and is 8 high, so it
    // cuts the line of sight from the crow's height of 4.
    Wall({0, 2, 30}, {20, 8, 1});
    Frame();
    const float ended = RunUntil(crow, EnemyStateType::Catching, 1);
    ASSERT_GE(ended, 0);
    EXPECT_LE(ended, CrowController::kAimInterval + 0.05f) << "at its next aim update";
    // Shows that lost sight ended the rush and not its clock. A full rush over the starting
    // distance of about 24.3 would take about 2 seconds.
    EXPECT_LT(crow->rush_cur_time, crow->rush_time);
}

TEST_F(CrowTest, ItMayRushAgainAfterTwoSecondsNearTheWaypointsHeight) {
    WayPoint({0, 4, 0});
    CrowController* crow = Spawn({0, 4, 0});
    crow->enemy_data.move_speed = 0; // hovers where it is put
    struct Case { float height; float seconds; bool rush; };
    // The cool-down runs only at less than 3 units from the waypoint's height of 4: 6.9 and 1.2
    // count, while 7 is exactly 3 away and does not, however long the crow stays. The 2.05 seconds
    // leave one step of slack for the rounding of the summed 0.05 steps.
    const Case cases[] = {
        {4, 2.05f, true}, {6.9f, 2.05f, true}, {1.2f, 2.05f, true}, {4, 1.9f, false}, {7, 5, false}, {0.5f, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Both fields keep their values between cases, so each case starts with no rush available
        // and an empty cool-down.
        crow->could_rush = false;
        crow->rush_cd = 0;
        crow->transform->SetPosition({0, c.height, 0});
        // The step is passed in directly and no frame runs, so the cool-down advances by exactly
        // the time given here.
        for (float t = 0; t < c.seconds; t += 0.05f) crow->DoSpecialCatching(0.05f);
        EXPECT_EQ(crow->could_rush, c.rush);
    }
    // Time outside the band is neither counted nor lost.
    crow->could_rush = false;
    // Starting from 1.5, the second spent at height 9 must add nothing, and the half second at
    // height 4 then brings the sum to exactly 2, which is already enough.
    crow->rush_cd = 1.5f;
    crow->transform->SetPosition({0, 9, 0});
    crow->DoSpecialCatching(1);
    EXPECT_FLOAT_EQ(crow->rush_cd, 1.5f);
    crow->transform->SetPosition({0, 4, 0});
    crow->DoSpecialCatching(0.5f);
    EXPECT_TRUE(crow->could_rush);
}

TEST_F(CrowTest, BehindAWallItFliesAlongTheWaypointsAndReachesItsTarget) {
    // A wall between the crow and the player, with waypoints round its end.
    WayPointScript* a = WayPoint({0, 4, 0});
    WayPointScript* b = WayPoint({14, 4, 2});
    WayPointScript* c = WayPoint({14, 4, 18});
    WayPointScript* d = WayPoint({0, 4, 20});
    // The links form a single chain, so the way from a to d leads through b and c. Both lie at x =
    // 14, 4 units beyond the wall's end at x = 10.
    Link(a, b);
    Link(b, c);
    Link(c, d);
    Wall({0, 4, 10}, {20, 8, 1});
    CrowVictim* player = Player({0, 0, 20});
    CrowController* crow = Spawn({0, 4, 0});
    // The crow sets out without a rush to spend. The cool-down can still give one back during the
    // flight.
    crow->could_rush = false;
    float max_x = 0;
    bool bitten = false;
    // Allows up to 15 seconds at 30 frames a second, and stops at the first bite.
    for (int i = 0; i < 30 * 15 && !bitten; ++i) {
        Frame();
        max_x = std::max(max_x, crow->transform->Position().x);
        const Vector3 p = crow->transform->Position();
        // Tests the crow's centre against the wall's extent in x and z on each frame, so a short
        // cut is caught even if the crow reaches the player afterwards.
        EXPECT_FALSE(std::abs(p.z - 10) < 0.5f && std::abs(p.x) < 10) << "never through the wall";
        bitten = !player->hits.empty();
    }
    EXPECT_TRUE(bitten) << "the crow came round and bit";
    EXPECT_GT(max_x, 12) << "it flew round the wall's end";
    EXPECT_GT(crow->transform->Position().z, 12);
}

TEST_F(CrowTest, ItsFirstBiteHitsTwiceAndEveryPlayerAndFriendTheBeakTouches) {
    // A waypoint at height 1 keeps the crow level with bodies that reach from 0 to 1.8, so the
    // beak can touch them.
    WayPoint({0, 1, 0});
    CrowController* crow = Spawn({0, 1, 0});
    CrowVictim* near = Player({0, 0, 1});
    CrowVictim* near_too = Player({0.4f, 0, 1.1f});
    CrowVictim* far = Player({0, 0, 6});
    auto* npc = Candidate<CrowVictimNpc>({-0.3f, 0, 1});
    scene->NPC_Set[0] = npc;
    auto* guardian = Candidate<CrowVictimGuardian>({0.2f, 0, 0.9f});
    scene->GuardianForce_Set[0] = guardian;
    Frame();
    crow->target_player = near;
    // Entering the attack bites at once. After that the test drives FireUpdate itself with fixed
    // steps, so the number of bites depends only on the time passed in.
    crow->SetState(crow->SHOOT_STATE);
    EXPECT_EQ(near->hits.size(), 1u) << "a bite on entering the attack";
    crow->FireUpdate(1.0f / 30);
    EXPECT_EQ(near->hits.size(), 2u) << "and one the next frame";
    // Thirty steps make 1.0 second, short of the 1.2 between bites. The eight steps further down
    // bring the total to about 1.27, two steps past the mark, so rounding cannot delay the third
    // bite.
    for (int i = 0; i < 30; ++i) crow->FireUpdate(1.0f / 30);
    EXPECT_EQ(near->hits.size(), 2u) << "then one per attack frequency (1.2 s)";
    for (int i = 0; i < 8; ++i) crow->FireUpdate(1.0f / 30);
    EXPECT_EQ(near->hits.size(), 3u);
    // Each of the three bites reaches every player and NPC in the beak, not just the one set as
    // target_player.
    EXPECT_EQ(near_too->hits.size(), 3u);
    EXPECT_EQ(npc->hits.size(), 3u);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(guardian->hits.empty()) << "guardians are never bitten";
    const TakenHit& h = near->hits.front();
    EXPECT_FLOAT_EQ(h.damage, crow->enemy_data.damage_val);
    // A bite carries no weapon and a zero normal, so whatever handles the hit must accept both.
    EXPECT_EQ(h.weapon, nullptr);
    EXPECT_EQ(h.attacker, crow);
    EXPECT_EQ(h.normal, Vector3(0));
}

TEST_F(CrowTest, ShotDownItFallsToTheGroundAndGoesTwoSecondsLater) {
    WayPoint({0, 4, 0});
    CrowController* crow = Spawn({0, 4, 0});
    // The crow is destroyed during this test, so its end is observed through a handle and not
    // through the raw pointer.
    engine::Handle<CrowController> alive(crow);
    crow->OnHit(crow->enemy_data.cur_hp + 10, nullptr, nullptr, crow->transform->Position(), {0, 1, 0});
    EXPECT_TRUE(crow->IsDead());
    EXPECT_TRUE(crow->GetComponent<engine::Rigidbody>()->UseGravity());
    // Once dead, the collider has to be solid: a trigger would drop through the floor instead of
    // landing on it.
    EXPECT_FALSE(crow->GetComponent<engine::Collider>()->IsTrigger());
    // A free fall from height 4 takes about 0.9 seconds, so the crow has landed by now, and the 2
    // seconds until it goes are not yet over.
    Run(1.5f);
    ASSERT_TRUE(alive.IsAlive());
    EXPECT_LT(crow->transform->Position().y, 0.6f) << "lying on the floor";
    // The lower bound shows that the floor, whose top is at 0, stopped the fall.
    EXPECT_GT(crow->transform->Position().y, -0.1f);
    // Brings the time since death to 2.2 seconds, just past the 2 after which the crow is gone.
    Run(0.7f);
    EXPECT_FALSE(alive.IsAlive());
}

} // namespace
} // namespace enemies_test
