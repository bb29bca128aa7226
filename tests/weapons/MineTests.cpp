// Mines: the chain rule's two levels and its dependence on list order, walls keeping mines out,
// arming when the body sleeps, a thrown mine set off in the air, and the layer's throw.
#include "tests/weapons/ExplosivesTestSupport.h"

#include <map>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

using namespace explosives_test;

namespace {

// The mines are set off either by an enemy stepping on one or by calling ChainBoom with a point
// and a radius. The tests then read the outcome from the blast pool, the list of mines left and
// the logged hits.
class MineTest : public ExplosivesTest {
protected:
    // The mines' blasts in the order they went off, by the mine lying under each.
    std::vector<std::string> BlastOrder(const std::vector<std::pair<std::string, float>>& mines_at_x) const {
        // The names come out in the order of the pool's objects, which stands for the order of the
        // blasts only as long as the pool hands its objects out from front to back. Blasts are
        // matched by x alone, so the listed mines need different x values.
        std::vector<std::string> out;
        ObjectPool* pool = PoolOf(&GameSceneController::boom_m_pool);
        for (const auto& h : pool->objects) {
            if (!h || !h->ActiveInHierarchy()) continue;
            for (const auto& [name, x] : mines_at_x)
                if (std::abs(h->transform->Position().x - x) < 1e-3f) out.push_back(name);
        }
        return out;
    }
};

// The touched mine sets off those in its reach, and these set off those in theirs, but the chain
// stops there. With M1 touched, M2 goes as its neighbour and M3 as M2's neighbour, while M4 would
// be a third step and stays. The blasts follow the list and not the distance: listed M3, M1, M2,
// the far mine M3 goes first.
TEST_F(MineTest, ChainRuleGoesTwoLevelsDeepInListOrder) {
    // Where the line begins. The x values in the table and wall_x are offsets from here, so M2 at
    // 4 lies at 14.
    constexpr float kX = 10;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, float>> list; // name and x, in list order, 4 units apart
        std::string touched;
        float wall_x; // 0: none
        std::vector<std::string> exploded;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"a line of three all go, the touched one first", {{"M1", 0}, {"M2", 4}, {"M3", 8}}, "M1", 0,
         {"M1", "M2", "M3"}, {}},
        {"listed M3, M1, M2 they go in list order", {{"M3", 8}, {"M1", 0}, {"M2", 4}}, "M1", 0,
         {"M3", "M1", "M2"}, {}},
        {"a fourth, set off only as a neighbour's neighbour, stays", {{"M1", 0}, {"M2", 4}, {"M3", 8}, {"M4", 12}},
         "M1", 0, {"M1", "M2", "M3"}, {"M4"}},
        {"a wall keeps the rest out", {{"M1", 0}, {"M2", 4}, {"M3", 8}}, "M1", 2, {"M1"}, {"M2", "M3"}},
        {"touched at the end the line goes the other way", {{"M1", 0}, {"M2", 4}, {"M3", 8}, {"M4", 12}}, "M4", 0,
         {"M2", "M3", "M4"}, {"M1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        std::vector<std::pair<std::string, float>> at;
        // Handles, because most of these mines are destroyed during the test and are still asked
        // about afterwards.
        std::map<std::string, engine::Handle<MineProjectile>> mines;
        for (const auto& [name, x] : c.list) {
            mines[name] = ArmedMine(name, {kX + x, 0, 0});
            at.emplace_back(name, kX + x);
        }
        // A wall at 2 stands at x 12, halfway between M1 at 10 and M2 at 14, and cuts the chain at
        // its first step. Since 0 means none, no wall can be asked for at the start of the line.
        if (c.wall_x != 0) Wall({kX + c.wall_x, 1, 0}, {0.2f, 4, 4});
        Tick();
        float touched_x = 0;
        for (const auto& [name, x] : c.list)
            if (name == c.touched) touched_x = kX + x;
        Enemy("walker", {touched_x, 0, 0.3f}); // its box reaches the mine's trigger
        Tick();
        EXPECT_EQ(BlastOrder(at), c.exploded);
        EXPECT_EQ(MineNames(), c.left);
        for (const auto& [name, mine] : mines) {
            const bool stays = std::find(c.left.begin(), c.left.end(), name) != c.left.end();
            EXPECT_EQ(mine.IsAlive(), stays) << name;
            if (stays) {
                // A mine that stays must not only exist but also be unmarked, so that it can still
                // go off later.
                EXPECT_TRUE(mine->alive) << name;
            }
        }
    }
}

// Both enemies enter the trigger in the same step, so the mine gets two contacts. Each enemy has
// to be hurt by 40 once, not twice, and a single blast may show.
TEST_F(MineTest, TwoEnemiesSteppingOnItAtOnceSetItOffOnce) {
    ArmedMine("M1", {10, 0, 0}, 40);
    Tick();
    Enemy("left", {10, 0, 0.3f});
    Enemy("right", {10, 0, -0.3f});
    Tick();
    // A second frame, so that a late blast from the other contact would show up too.
    Tick();
    EXPECT_EQ(log.DamageTo("left"), std::vector<float>{40});
    EXPECT_EQ(log.DamageTo("right"), std::vector<float>{40});
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 1);
    EXPECT_TRUE(scene->mine_area.empty());
}

TEST_F(MineTest, ABlastThatReachesNoMineChangesNothing) {
    ArmedMine("M1", {10, 0, 0});
    ArmedMine("M2", {14, 0, 0});
    Tick();
    MineProjectile::ChainBoom({10, 0.5f, 5.0f}, 5); // exactly at the radius
    // The nearest mine, M2 at 14, is 16 units away from this point.
    MineProjectile::ChainBoom({30, 0.5f, 0}, 5);
    EXPECT_EQ(MineNames(), (std::vector<std::string>{"M1", "M2"}));
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 0);
}

TEST_F(MineTest, AMineBlastHurtsEnemiesOnlyAndGivesNoCombo) {
    ArmedMine("M1", {10, 0, 0}, 40);
    Enemy("near", {12, 0, 0});
    // At 5.5 units from the mine this enemy is just beyond the reach of 5, while the one named
    // near is 2 units away.
    Enemy("far", {15.5f, 0, 0}, 1000);
    WoodBoxController* box = Box({10, 0, 2});
    auto* npc = Touch("friend", {9, 0.5f, 0}, PhysicsLayer::NPC);
    npc->AddComponent<ProbeActor>()->log = &log;
    Tick();
    const float combo = player->cur_combo_val;
    // The point and radius only decide which mines go off. The damage of 40 comes from the mine
    // itself, so near is hit once and not a second time by this call.
    MineProjectile::ChainBoom({10, 0.5f, 0}, 5);
    EXPECT_EQ(log.DamageTo("near"), std::vector<float>{40});
    EXPECT_TRUE(log.DamageTo("far").empty());
    EXPECT_TRUE(log.DamageTo("friend").empty());
    EXPECT_FLOAT_EQ(box->cur_hp, 1000);
    EXPECT_NEAR(player->cur_combo_val, combo, 0.1f);
    // Holds for each logged hit: the player is credited although no one threw this mine in the
    // test, and the normal points straight up.
    for (const HitLog::Hit& h : log.hits) {
        EXPECT_EQ(h.attacker, player);
        EXPECT_EQ(h.normal, Vector3(0, 1, 0));
    }
}

// A mine lying with gravity on the floor: solid and hidden while it moves.
TEST_F(MineTest, ArmsInTheFrameItsBodyFallsAsleep) {
    engine::GameObject* g =
        world->Instantiate(content->ProjectileTemplate("MineProjectile", true), {10, 0.6f, 0}, engine::Quaternion{1, 0, 0, 0});
    auto* mine = g->GetComponent<MineProjectile>();
    auto* body = g->GetComponent<engine::Rigidbody>();
    auto* collider = g->GetComponent<engine::Collider>();
    auto* renderer = g->GetComponent<engine::Renderer>();
    Tick();
    bool armed = false;
    // The limit of 600 frames makes a mine that never falls asleep fail at the assertion below and
    // not hang the test. The two checks in the loop run before each frame, while the mine is known
    // to be unarmed.
    for (int i = 0; i < 600 && !armed; ++i) {
        EXPECT_FALSE(renderer->IsEnabled());
        EXPECT_FALSE(collider->IsTrigger());
        Tick();
        armed = mine->Armed();
        // Never a frame late: a body reported asleep has armed in that frame.
        if (!armed) {
            EXPECT_FALSE(body->IsSleeping());
        }
    }
    ASSERT_TRUE(armed);
    EXPECT_TRUE(renderer->IsEnabled());
    // Once armed the body is kinematic and without gravity, so it no longer falls or gets pushed
    // away from where it came to rest.
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(mine->alive);
}

// The shipped mine thrown onto the floor: it arms only once it has moved and turned slower than
// 0.01 units and radians per second long enough for its body to fall asleep, never while it
// still creeps or settles faster than that.
TEST_F(MineTest, ArmsOnlyOnceSlowerThanItsRestSpeed) {
    struct Case {
        const char* what;
        Vector3 velocity, spin;
    };
    const Case cases[] = {
        {"dropped", {0, 0, 0}, {0, 0, 0}},
        {"sliding", {1.5f, 0, 0}, {0, 0, 0}},
        {"tumbling", {0.5f, 0, 0.5f}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        engine::GameObject* g = world->Instantiate("Prefabs/Weapon/Projectile/Mine", {10, 0.4f, 0},
                                                   engine::Quaternion{1, 0, 0, 0});
        ASSERT_NE(g, nullptr);
        auto* mine = g->GetComponent<MineProjectile>();
        auto* body = g->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(mine && body);
        Tick();
        body->SetVelocity(c.velocity);
        body->SetAngularVelocity(c.spin);
        // It starts at the present moment, so a mine that never reaches the rest speed is still
        // measured from the beginning of its fall.
        double last_fast = engine::Time::TimeSinceLevelLoad(); // the last frame it moved at the rest speed or faster
        bool armed = false;
        for (int i = 0; i < 30 * 20 && !armed; ++i) {
            Tick();
            armed = mine->Armed();
            // Leaves before the speed is read, because an armed mine's body is kinematic and its
            // speed no longer tells how it came to rest.
            if (armed) break;
            // The larger of the two speeds counts, so a mine that spins on the spot is as much in
            // motion as one that slides.
            const float speed = std::max(engine::Vec::Magnitude(body->Velocity()),
                                         engine::Vec::Magnitude(body->AngularVelocity()));
            if (speed >= MineProjectile::kRestSpeed) last_fast = engine::Time::TimeSinceLevelLoad();
        }
        ASSERT_TRUE(armed) << "never came to rest";
        // The body has to stay below that speed for a while before it falls asleep.
        EXPECT_GT(engine::Time::TimeSinceLevelLoad() - last_fast, 1.5);
    }
}

class MineLayerTest : public MineTest {
protected:
    // The weapon hangs one unit along x from the player, which fixes the direction of the throw.
    // Both its object and the child Weapon_Mine have a renderer, and SetWeaponAni has to end up
    // with the child as render_obj.
    MinesController* Layer(int clip) {
        engine::GameObject* g = world->CreateObject("Mines");
        g->transform->SetPosition(player->transform->Position() + Vector3(1, 1.2f, 0));
        g->AddComponent<engine::MeshRenderer>();
        engine::GameObject* hand = world->CreateObject("Weapon_Mine");
        hand->transform->SetParent(g->transform, false);
        hand->AddComponent<engine::MeshRenderer>();
        auto* w = g->AddComponent<MinesController>();
        // The first number is the damage, which the laid mine takes over as 25. The clip is passed
        // both as capacity and as content, so the weapon starts full.
        w->weapon_data = Record(WeaponType::Mines, "Mines", 25, 1, 9, clip, clip);
        w->Accessory = std::make_shared<std::vector<std::string>>(
            std::vector<std::string>{content->ProjectileTemplate("MineProjectile", true)});
        w->SetWeaponAni(player->game_object, nullptr);
        return w;
    }
};

// A throw takes a Fire and then a CheckHit. Fire sets fireable if the clip holds a mine, and the
// release uses it up, so a second CheckHit lays nothing. With a clip of 1 the count drops to 0,
// the mine in the hand is hidden, and the next Fire is refused.
TEST_F(MineLayerTest, EachThrowLaysOneMineAndAnEmptyClipThrowsNothing) {
    MinesController* w = Layer(1);
    EXPECT_EQ(w->weapon_type, WeaponType::Mines);
    EXPECT_EQ(w->ANI_SHOOT, "Mines_UpperBody_Attack01");
    EXPECT_EQ(w->render_obj->name, "Weapon_Mine");
    Tick();
    w->CheckHit(player); // no throw started
    EXPECT_TRUE(scene->mine_area.empty());
    w->Fire(player, 0.03f);
    EXPECT_TRUE(w->fireable);
    EXPECT_TRUE(w->IsShown());
    w->CheckHit(player);
    w->CheckHit(player); // one throw, one mine
    ASSERT_EQ(scene->mine_area.size(), 1u);
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 0);
    MineProjectile* mine = scene->mine_area[0];
    EXPECT_EQ(mine->explode_radius, 5);
    EXPECT_EQ(mine->damage, 25);
    EXPECT_EQ(mine->object_controller.Get(), player);
    // The mine leaves from one unit above the player's position, not from where the weapon hangs.
    const Vector3 start = player->transform->Position() + Vector3(0, 1, 0);
    EXPECT_NEAR(engine::Vec::Magnitude(mine->transform->Position() - start), 0, 1e-4f);
    // Pushed flat towards where the weapon hangs: 3 units a second for a body of mass 1.
    const Vector3 v = mine->GetComponent<engine::Rigidbody>()->Velocity();
    // The weapon's offset is (1, 1.2, 0). Without its height this points along x, so the whole
    // speed of 3 is in x and none in z.
    EXPECT_NEAR(v.x, 3, 0.3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);

    w->Fire(player, 0.03f);
    EXPECT_FALSE(w->fireable);
    w->CheckHit(player);
    EXPECT_EQ(scene->mine_area.size(), 1u);
}

TEST_F(MineLayerTest, AThrownMineGoesOffInTheAir) {
    MinesController* w = Layer(3);
    Tick();
    w->Fire(player, 0.03f);
    w->CheckHit(player);
    ASSERT_EQ(scene->mine_area.size(), 1u);
    engine::Handle<MineProjectile> mine(scene->mine_area[0]);
    Tick();
    ASSERT_FALSE(mine->Armed());
    // Two units from the mine's centre and so well within the radius of 5. ChainBoom must not ask
    // whether the mine is armed, or one in flight would be passed over.
    MineProjectile::ChainBoom(mine->centroid() + Vector3(0, 0, 2), 5);
    // The mine has left the list and its blast shows as soon as the call returns, but the object
    // itself is only known to be gone after the next frame.
    EXPECT_TRUE(scene->mine_area.empty());
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 1);
    Tick();
    EXPECT_FALSE(mine.IsAlive());
}

} // namespace
