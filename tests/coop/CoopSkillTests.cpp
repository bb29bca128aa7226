// A teammate's skills and guardians on this device: the replicas made by skill name, the robot
// and scarecrow replicas on their shipped templates, the grenade and the whirlwind. Whatever they
// do to enemies and boxes leaves their health as it was; the enemies still react and hate.
#include "tests/coop/TeammateTestSupport.h"

#include <optional>
#include <set>

#include "data/SkillData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "player/PhysicsLayer.h"
#include "player/avatars/GuardianCoopControllers.h"
#include "player/avatars/SkillCoopControllers.h"
#include "weapons/BaseballProjectile.h"
#include "weapons/ProjectileController.h"

using namespace teammate_test;

namespace {

constexpr const char* kRobot = "Prefabs/Guardian/BaseballRobotCoop";
constexpr const char* kScarecrow = "Prefabs/Guardian/ScarecrowCoop";
constexpr const char* kGrenade = "Prefabs/Weapon/Projectile/HandGrenade";

// A standing enemy that records every hit it is given.
class HitLogEnemy : public EnemyController {
    ENGINE_COMPONENT(HitLogEnemy, EnemyController)
public:
    struct Hit {
        float damage;
        ObjectController* attacker;
    };
    std::vector<Hit> hits;
    // The hit is logged before the base handles it, so the list also holds hits that the base
    // might ignore. The base still runs, because the tests check the hatred and health that follow
    // from a hit.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const Vector3& hit_point,
               const Vector3& hit_normal) override {
        hits.push_back({damage, controller});
        EnemyController::OnHit(damage, weapon, controller, hit_point, hit_normal);
    }
    // Charmed enemies leave the registry for the charmed one, as the game moves them.
    void Charm() {
        // The flag and the two registries change together under the same enemy_id. The object
        // itself stays alive, so a robot that already aims at this enemy must drop it through its
        // own target check and not because its pointer went empty.
        is_enchant = true;
        GameSceneController* scene = GameSceneController::Instance();
        scene->Enemy_Set.erase(enemy_id);
        scene->Enemy_Enchant_Set[enemy_id] = this;
    }
    // Gives -1 for someone who is not in the table, which keeps absence apart from an entry of 0.
    // Tests read a value below 0 as "not hated at all".
    float Hate(ObjectController* who) const {
        auto it = hate_set.find(who);
        return it == hate_set.end() ? -1 : it->second;
    }
};
ENGINE_DEFINE_COMPONENT(HitLogEnemy) {}

// A sturdy box that records every hit it is given.
class HitLogBox : public WoodBoxController {
    ENGINE_COMPONENT(HitLogBox, WoodBoxController)
public:
    std::vector<float> hits;
    // The base runs first so that its own starting health cannot overwrite the 500. The value
    // holds once Start has run, which is why tests tick the world before they look at a box.
    void Start() override {
        WoodBoxController::Start();
        cur_hp = 500;
    }
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const Vector3& hit_point,
               const Vector3& hit_normal) override {
        hits.push_back(damage);
        WoodBoxController::OnHit(damage, weapon, controller, hit_point, hit_normal);
    }
};
ENGINE_DEFINE_COMPONENT(HitLogBox) {}

// The world that the skill tests build on, one per test. The usual order is to set the record,
// make the teammate who carries the skill, summon or cast, and then tick so that new objects start
// and enter the scene's tables.
class SkillWorld : public TeammateWorld {
public:
    SkillWorld() { enemy_target::RegisterTypes(); }

    // This device's own record of a skill, set to the given values.
    SkillData* Record(const std::string& name, float range, float frequency, float life, float hp) {
        // The pointer leads to the profile's own record and not to a copy. The replicas are bound
        // to that same record, so a test can still change range_val through it after a guardian
        // has been summoned.
        auto* found = profile->Skill_Avatar_Set.Find(name);
        // A non-fatal check, since a fatal gtest assertion cannot be used in a function that
        // returns a value. A missing record is reported here and then comes back as null.
        EXPECT_NE(found, nullptr) << name;
        SkillData* r = found ? found->get() : nullptr;
        if (!r) return nullptr;
        r->range_val = range;
        r->frequency_val = frequency;
        r->life_time = life;
        r->hp_capcity = hp;
        return r;
    }
    // The skill is put into the avatar's variables before the teammate is made, as its replica is
    // made from that name. Teammates in the same world need different user numbers; tests with
    // several pass their own.
    PlayerCoopController* Mate(AvatarType type, const std::string& skill, int user = 2) {
        coop_message::AvatarVar v = Var(type);
        v.skill0 = skill;
        return Make(v, user);
    }
    // Looks the name up with find, because operator[] would add an empty entry for a skill the
    // teammate lacks. The teammate keeps ownership of the result.
    static SkillController* SkillOf(PlayerCoopController* mate, const std::string& name) {
        auto it = mate->skill_set.find(name);
        return it == mate->skill_set.end() ? nullptr : it->second.get();
    }
    // The position is that of the feet: the collider is 2 high with its centre 1 up, so it spans 0
    // to 2 above the point. The health is set before the first tick, and 1000 is the value the
    // tests expect to find unchanged.
    HitLogEnemy* Enemy(const Vector3& feet, float hp = 1000) {
        engine::GameObject* g = world->CreateObject("Enemy");
        g->SetLayer(PhysicsLayer::ENEMY);
        g->transform->SetPosition(feet);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize({0.8f, 2, 0.8f});
        box->SetCenter({0, 1, 0});
        auto* e = g->AddComponent<HitLogEnemy>();
        e->enemy_data.hp_capacity = e->enemy_data.cur_hp = hp;
        return e;
    }
    HitLogBox* Box(const Vector3& at) {
        engine::GameObject* g = world->CreateObject("WoodBox");
        g->SetLayer(PhysicsLayer::WOOD_BOX);
        g->transform->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetCenter({0, 0.5f, 0});
        return g->AddComponent<HitLogBox>();
    }
    // Takes the middle of the wall, unlike Enemy and Box, which take the point on the floor. A
    // centre at y = 1 with a height of 4 spans -1 to 3 and so covers the full height of an enemy
    // on the floor.
    engine::GameObject* Wall(const Vector3& center, const Vector3& size) {
        engine::GameObject* w = world->CreateObject("Wall");
        w->SetLayer(PhysicsLayer::WALL);
        w->transform->SetPosition(center);
        w->AddComponent<engine::BoxCollider>()->SetSize(size);
        return w;
    }
    // The world's list can hold empty slots, so an entry is checked before it reaches the
    // predicate.
    int Count(const std::function<bool(engine::GameObject&)>& match) const {
        int n = 0;
        for (auto& o : world->Objects())
            if (o && match(*o)) ++n;
        return n;
    }
};

// The heading in degrees, 0 along +Z and 90 along +X, in the range -180 to 180. The arguments are
// x before z because the angle is measured from the Z axis.
float Yaw(const engine::Transform* t) {
    const Vector3 f = t->Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

float AngleDiff(float a, float b) {
    // Wraps the difference into -180 to 180 before the sign is dropped. For 350 and 10: 340 + 540
    // = 880, the remainder by 360 is 160, less 180 is -20, so the result is 20. The 540 is 180
    // plus a full turn; fmod keeps the sign of its first argument, and the extra turn keeps that
    // argument from going negative for the headings compared here.
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

// Skill replicas -------------------------------------------------------------------------------

TEST(SkillReplicaTest, EachSkillNameGetsItsReplicaBoundToThisDevicesRecordAndAlwaysCasts) {
    SkillWorld w;
    struct Case {
        AvatarType type;
        const char* skill;
    };
    const Case cases[] = {{AvatarType::Human, "Whirlwind"},
                          {AvatarType::Doctor, "Enchant"},
                          {AvatarType::Swat, "Grenade"},
                          {AvatarType::Mike, "BaseballRobot"},
                          {AvatarType::Cowboy, "Scarecrow"}};
    int user = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        PlayerCoopController* mate = w.Mate(c.type, c.skill, user++);
        ASSERT_NE(mate, nullptr);
        // The cast proves that the teammate got the replica kind of the skill and not the one a
        // local player would use.
        auto* skill = dynamic_cast<SkillCoopController*>(SkillWorld::SkillOf(mate, c.skill));
        ASSERT_NE(skill, nullptr);
        EXPECT_STREQ(skill->Name(), c.skill);
        // Compared by address: the replica must share this device's record and not hold a copy
        // with equal values.
        EXPECT_EQ(skill->skill_data, w.profile->Skill_Avatar_Set.Find(c.skill)->get());
        EXPECT_EQ(skill->Owner(), mate);
        // No cool-down on a replica: every message casts, into the kind's skill state.
        PlayerState* state = mate->CoopSkillState(c.skill);
        ASSERT_NE(state, nullptr);
        // Two casts in a row with no time between them. A cool-down would refuse the second or
        // leave the state at something other than Ready.
        EXPECT_TRUE(skill->ConjureSkill());
        EXPECT_TRUE(skill->ConjureSkill());
        EXPECT_EQ(skill->skill_use_state, SkillUseState::Ready);
        EXPECT_EQ(mate->FireState(), state);
    }
}

TEST(SkillReplicaTest, ReplicasWithoutAnOwnerLogTheirErrorAndCastNothing) {
    SkillWorld w;
    struct Case {
        const char* skill;
        const char* error;
    };
    const Case cases[] = {{"Whirlwind", "SkillWhirlwinCoopController owner error."},
                          {"Grenade", "SkillGrenadeCoopController owner error."},
                          {"Enchant", "SkillEnchantCoopController owner error."},
                          {"Scarecrow", nullptr},
                          {"BaseballRobot", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        std::unique_ptr<SkillController> skill = SkillController::CreateSkillCoopController(c.skill);
        ASSERT_NE(skill, nullptr);
        // The capture begins before Init, so it also proves the opposite for the two skills
        // without an error text: they must log no "owner error" at all.
        engine::LogCapture log;
        {
            // The expectation lives just for the inner block around Init. It is optional because
            // two of the five skills accept a missing owner in silence, and expecting a message
            // from them would be wrong.
            std::optional<testing_support::ExpectLogError> expected;
            if (c.error) expected.emplace(c.error);
            skill->Init(w.profile->Skill_Avatar_Set.Find(c.skill)->get(), nullptr);
        }
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "owner error"), c.error != nullptr);
        EXPECT_TRUE(skill->ConjureSkill());
    }
}

// Whirlwind ------------------------------------------------------------------------------------

TEST(WhirlwindReplicaTest, HitsEveryFrequencyWithTimeCarriedOverAndLeavesHealthAsItWas) {
    SkillWorld w;
    w.Record("Whirlwind", 5, 0.5f, 5, 0);
    PlayerCoopController* human = w.Mate(AvatarType::Human, "Whirlwind");
    ASSERT_NE(human, nullptr);
    auto* whirl = dynamic_cast<SkillWhirlwinCoopController*>(SkillWorld::SkillOf(human, "Whirlwind"));
    ASSERT_NE(whirl, nullptr);
    EXPECT_EQ(whirl->damage_val, 0);
    const Vector3 at = human->transform->Position();
    // The enemies stand 3, 5 and 7 away against a range of 5: inside, exactly on the bound and
    // outside. The open box is about 2.8 away with nothing between, and the walled one is 3 away
    // behind a wall at 1.5, so distance alone would reach both boxes.
    HitLogEnemy* near = w.Enemy(at + Vector3(3, 0, 0));
    HitLogEnemy* at_bound = w.Enemy(at + Vector3(0, 0, 5));
    HitLogEnemy* far = w.Enemy(at + Vector3(-7, 0, 0));
    HitLogBox* open_box = w.Box(at + Vector3(2, 0, -2));
    HitLogBox* walled_box = w.Box(at + Vector3(-3, 0, 0));
    w.Wall(at + Vector3(-1.5f, 1, 0), {0.2f, 4, 2});
    w.Tick(2);

    // Time is handed in by the test and the world does not tick between these calls, so nobody
    // moves. With a frequency of 0.5, 0.3 s gives no hit and 0.6 s gives one. After that 0.4 s is
    // still too short, and 0.1 s more brings the second.
    whirl->OnSkilllogic(0.3f);
    EXPECT_TRUE(near->hits.empty());
    whirl->OnSkilllogic(0.3f);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].damage, 0);
    EXPECT_EQ(near->hits[0].attacker, human);
    // A hit of 0 damage still enters the teammate in the enemy's hatred, which is the effect a
    // replica is meant to have.
    EXPECT_GT(near->Hate(human), 0);
    EXPECT_TRUE(at_bound->hits.empty()) << "an enemy at exactly range_val is not reached";
    EXPECT_TRUE(far->hits.empty());
    EXPECT_EQ(open_box->hits, std::vector<float>{0});
    EXPECT_FLOAT_EQ(open_box->cur_hp, 500);
    EXPECT_TRUE(walled_box->hits.empty()) << "boxes behind walls are spared";
    EXPECT_FLOAT_EQ(near->enemy_data.cur_hp, 1000);
    // The time since the last tick carries into the next cast of the skill.
    whirl->OnSkilllogic(0.4f);
    EXPECT_EQ(near->hits.size(), 1u);
    whirl->OnSkilllogic(0.1f);
    EXPECT_EQ(near->hits.size(), 2u);
    EXPECT_FLOAT_EQ(near->enemy_data.cur_hp, 1000);
}

// Summons --------------------------------------------------------------------------------------

TEST(GuardianSummonTest, RobotStandsAheadTurnedThirtyAndTheScarecrowIsCarriedTurnedAround) {
    SkillWorld w;
    w.Record("BaseballRobot", 6, 1, 10, 0);
    w.Record("Scarecrow", 5, 1, 10, 100);
    // The second spawn point faces 30 degrees.
    PlayerCoopController* mike = w.Mate(AvatarType::Mike, "BaseballRobot", 2);
    PlayerCoopController* cowboy = w.Mate(AvatarType::Cowboy, "Scarecrow", 3);
    ASSERT_TRUE(mike && cowboy);
    mike->transform->SetEulerAngles({0, 30, 0});
    engine::GameObject* robot_obj = coop_skill::SummonRobot(*mike, kRobot, SkillWorld::SkillOf(mike, "BaseballRobot"));
    ASSERT_NE(robot_obj, nullptr);
    auto* robot = robot_obj->GetComponent<BaseballRobotCoopController>();
    ASSERT_NE(robot, nullptr);
    // The offset is taken in the teammate's own space, so it turns with him. At unit scale and a
    // heading of 30 degrees, (0.2, 0, 0.5) becomes about (0.42, 0, 0.33) in the world.
    const Vector3 expected = mike->transform->TransformPoint(Vector3(0.2f, 0, 0.5f));
    EXPECT_NEAR(glm::length(robot_obj->transform->Position() - expected), 0, 1e-4);
    // The robot adds 30 degrees to its owner's heading: 30 + 30 = 60.
    EXPECT_NEAR(AngleDiff(Yaw(robot_obj->transform), 60), 0, 0.01);
    EXPECT_EQ(robot_obj->transform->Parent(), nullptr);
    EXPECT_EQ(robot->owner_controller.Get(), mike);
    EXPECT_EQ(robot->damage_val, 0);
    EXPECT_EQ(robot->baseball_ref, "Prefabs/Guardian/Baseball");

    engine::GameObject* crow_obj =
        coop_skill::SummonScarecrow(*cowboy, kScarecrow, SkillWorld::SkillOf(cowboy, "Scarecrow"));
    ASSERT_NE(crow_obj, nullptr);
    auto* crow = crow_obj->GetComponent<ScarecrowCoopController>();
    ASSERT_NE(crow, nullptr);
    EXPECT_EQ(crow->broken_eff_ref, "Prefabs/Guardian/ScarecrowBroken");
    EXPECT_FLOAT_EQ(crow->hp, 100);
    // Unlike the robot, the scarecrow starts as a child of its owner, at his position and facing
    // backwards. It follows him until ReleaseGuardian is called.
    EXPECT_EQ(crow_obj->transform->Parent(), cowboy->transform);
    EXPECT_NEAR(glm::length(crow_obj->transform->Position() - cowboy->transform->Position()), 0, 1e-4);
    EXPECT_NEAR(AngleDiff(Yaw(crow_obj->transform), Yaw(cowboy->transform) + 180), 0, 0.01);
    // The scene's table is read after a tick, once both guardians have had the chance to start.
    w.Tick();
    // Both stand in this scene's guardian table as guardians, with the replica states.
    EXPECT_EQ(w.scene->GuardianForce_Set.size(), 2u);
    for (GuardianForceController* g :
         {static_cast<GuardianForceController*>(robot), static_cast<GuardianForceController*>(crow)}) {
        EXPECT_EQ(g->GetControllerType(), ObjectController::ControllerType::GuardianForce);
        EXPECT_EQ(w.scene->GuardianForce_Set[g->guardian_id], g);
        EXPECT_NE(dynamic_cast<GuardianShowCoopState*>(g->Guardian_State()), nullptr);
        EXPECT_NE(dynamic_cast<GuardianIdleCoopState*>(g->IDLE_STATE), nullptr);
    }
    EXPECT_EQ(robot->INJURED_STATE, nullptr) << "the robot has no Injured or Dead state";
    EXPECT_EQ(robot->DEAD_STATE, nullptr);
    EXPECT_NE(dynamic_cast<GuardianFireCoopState*>(robot->SHOOT_STATE), nullptr);
    // Carried while the clip plays, then left where it is.
    cowboy->transform->SetPosition(cowboy->transform->Position() + Vector3(1, 0, 0));
    EXPECT_NEAR(glm::length(crow_obj->transform->Position() - cowboy->transform->Position()), 0, 1e-4);
    coop_skill::ReleaseGuardian(*cowboy);
    // The place is noted after the release and before the owner walks on. If the scarecrow were
    // still a child, it would move the same 2 units and the last check would fail.
    const Vector3 left_at = crow_obj->transform->Position();
    cowboy->transform->SetPosition(cowboy->transform->Position() + Vector3(2, 0, 0));
    EXPECT_EQ(crow_obj->transform->Parent(), nullptr);
    EXPECT_NEAR(glm::length(crow_obj->transform->Position() - left_at), 0, 1e-4);
}

TEST(GuardianSummonTest, ASecondSummonRemovesTheFirstAfterATenthWithoutABlast) {
    SkillWorld w;
    w.Record("BaseballRobot", 6, 1, 10, 0);
    w.Record("Scarecrow", 5, 1, 10, 100);
    struct Case {
        AvatarType type;
        const char* skill;
        const char* templ;
    };
    const Case cases[] = {{AvatarType::Mike, "BaseballRobot", kRobot}, {AvatarType::Cowboy, "Scarecrow", kScarecrow}};
    int user = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        PlayerCoopController* mate = w.Mate(c.type, c.skill, user++);
        ASSERT_NE(mate, nullptr);
        SkillController* skill = SkillWorld::SkillOf(mate, c.skill);
        HitLogEnemy* enemy = w.Enemy(mate->transform->Position() + Vector3(0, 0, 2));
        w.Tick();
        // Held by a handle, which turns empty when the object is destroyed. A plain pointer could
        // not show that the first guardian has gone.
        engine::Handle<engine::GameObject> first =
            coop_skill::SummonGuardian(*mate, c.templ, skill, Vector3(0), 0, false);
        w.Tick();
        auto* g1 = first->GetComponent<GuardianForceController>();
        // The id is copied while the first guardian is surely alive, as it is needed later to look
        // for its entry in the table.
        const int first_id = g1->guardian_id;
        enemy->AddHateTarget(g1, 5);
        // Counted with the first guardian in it: 1 in the robot case and 2 in the scarecrow case,
        // where the robot from the case before still stands. Replacing one by another must leave
        // the number as it was.
        const size_t table = w.scene->GuardianForce_Set.size();
        engine::GameObject* second = coop_skill::SummonGuardian(*mate, c.templ, skill, Vector3(0), 0, false);
        EXPECT_EQ(mate->cur_guardian_obj.Get(), second);
        // Removal has two steps. Within these two ticks the old guardian leaves the scene's table
        // and the enemy's hatred, yet its object must still exist; it goes a tenth of a second
        // later.
        w.Tick(2);
        EXPECT_EQ(w.scene->GuardianForce_Set.count(first_id), 0u);
        EXPECT_EQ(w.scene->GuardianForce_Set.size(), table) << "the first left, the second came";
        EXPECT_LT(enemy->Hate(g1), 0);
        ASSERT_TRUE(first);
        w.Run(0.1f);
        EXPECT_FALSE(first);
        EXPECT_TRUE(enemy->hits.empty()) << "no blast";
        // Matches names that begin with the text, so anything added to the name of an instance
        // does not matter.
        EXPECT_EQ(w.Count([](engine::GameObject& o) { return o.name.rfind("ScarecrowBroken", 0) == 0; }), 0);
    }
}

// Robot ----------------------------------------------------------------------------------------

struct RobotWorld : SkillWorld {
    // Sets the record first, then makes the teammate and the robot. The robot is left inactive, so
    // a test can place enemies before it calls ActivateRobot, or call the robot's methods directly
    // without its own search getting in between.
    RobotWorld(float range = 6, float frequency = 1, float life = 10) {
        record = Record("BaseballRobot", range, frequency, life, 0);
        mike = Mate(AvatarType::Mike, "BaseballRobot");
        obj = coop_skill::SummonRobot(*mike, kRobot, SkillOf(mike, "BaseballRobot"));
        robot = obj->GetComponent<BaseballRobotCoopController>();
        Tick();
        // Square to the world at the origin's side, away from the teammates.
        robot->transform->SetPosition({20, 0, 20});
        robot->transform->SetEulerAngles({0, 0, 0});
    }
    SkillData* record = nullptr;
    PlayerCoopController* mike = nullptr;
    engine::GameObject* obj = nullptr;
    BaseballRobotCoopController* robot = nullptr;
};

TEST(RobotReplicaTest, WaitsForTheClipThenThrowsHarmlessBallsEveryFrequencyAndLeavesAfterItsLife) {
    RobotWorld w(6, 1, 3);
    const Vector3 at = w.robot->transform->Position();
    HitLogEnemy* enemy = w.Enemy(at + Vector3(0, 0, 4));
    std::set<BaseballProjectile*> balls;
    // Called after each tick to catch a ball soon after it appears. The set lets each ball be
    // checked and counted once, at a moment when its place is still close to where it was thrown.
    auto collect = [&] {
        for (auto& o : w.world->Objects())
            if (o)
                if (auto* b = o->GetComponent<BaseballProjectile>(); b && !balls.count(b)) {
                    balls.insert(b);
                    EXPECT_FLOAT_EQ(b->fly_speed, 30);
                    EXPECT_FLOAT_EQ(b->life, 3);
                    EXPECT_EQ(b->damage, 0);
                    EXPECT_EQ(b->object_controller.Get(), w.robot);
                    EXPECT_EQ(b->weapon_controller.Get(), nullptr);
                    // The direction is compared with the line from the ball's present place to the
                    // middle of the enemy. The tolerance of 0.05 leaves room for the ball having
                    // moved since the throw.
                    EXPECT_NEAR(
                        glm::length(b->launch_dir - glm::normalize(enemy->centroid() - b->transform->Position())), 0,
                        0.05);
                }
    };
    // Not active: no target, no life counted, nothing thrown, however long.
    for (int i = 0; i < 150; ++i) {
        w.Tick();
        collect();
    }
    EXPECT_FALSE(w.robot->is_active);
    EXPECT_EQ(w.robot->cur_life_time, 0);
    EXPECT_FALSE(w.robot->target_player);
    EXPECT_TRUE(balls.empty());
    coop_skill::ActivateRobot(*w.mike);
    ASSERT_TRUE(w.robot->is_active);
    engine::Handle<engine::GameObject> robot_obj = w.obj;
    const double active_at = engine::Time::ScaledTime();
    // The limit of 5 s lets a robot that never ends its life fail the checks below instead of
    // hanging the test. The handle is tested first because the robot pointer may not be read once
    // the object has gone.
    while (robot_obj && !w.robot->is_life_over && engine::Time::ScaledTime() - active_at < 5) {
        w.Tick();
        collect();
    }
    ASSERT_TRUE(robot_obj);
    EXPECT_NEAR(engine::Time::ScaledTime() - active_at, 3, 0.05);
    EXPECT_EQ(w.robot->target_player.Get(), enemy);
    // A throw at once, then one a second: 3 in three seconds.
    EXPECT_EQ(balls.size(), 3u);
    // A lower bound, as a ball needs some time to cover the 4 units to the enemy and the test does
    // not depend on when the last one lands.
    EXPECT_GE(enemy->hits.size(), 2u);
    for (const auto& h : enemy->hits) EXPECT_EQ(h.damage, 0);
    EXPECT_FLOAT_EQ(enemy->enemy_data.cur_hp, 1000);
    EXPECT_GT(enemy->Hate(w.robot), 0);
    // Life over: the tables after a frame, the object 0.1 s later.
    GuardianForceController* gone = w.robot;
    w.Tick(2);
    EXPECT_TRUE(w.scene->GuardianForce_Set.empty());
    EXPECT_EQ(enemy->hate_set.count(gone), 0u);
    EXPECT_TRUE(robot_obj);
    w.Run(0.15f);
    EXPECT_FALSE(robot_obj);
}

TEST(RobotReplicaTest, AttacksAtExactlyItsRangeAndNotBeyond) {
    struct Case {
        float distance;
        bool attacks;
    };
    // The positions are whole numbers, 20 and 26, so the distance of 6 is exact and the bound
    // itself is tested. The robot includes its bound, unlike the whirlwind and the scarecrow's
    // blast, which leave theirs out.
    for (const Case& c : {Case{6, true}, Case{6.01f, false}, Case{3, true}}) {
        SCOPED_TRACE(c.distance);
        RobotWorld w(6);
        HitLogEnemy* enemy = w.Enemy(w.robot->transform->Position() + Vector3(c.distance, 0, 0));
        w.Tick();
        // The target is set by hand on an inactive robot, so the range question is asked apart
        // from the search. The enemy stands to the robot's side, so the answer does not depend on
        // which way it faces.
        w.robot->target_player = enemy;
        EXPECT_EQ(w.robot->CouldEnterAttackState(), c.attacks);
    }
}

TEST(RobotReplicaTest, TakesTheNearestVisibleEnemyFirstOnTiesAndKeepsAValidTarget) {
    struct Case {
        const char* what;
        std::vector<Vector3> enemies;
        bool wall_before_first;
        int chosen;
    };
    // In the first case the distances are 6, 3 and about 7.1, so index 1 wins. In the tie both are
    // 3 away and the first one made is taken. Behind the wall the enemy at 3 loses to the one at
    // 5. An enemy at 10000 lies past the search limit, and -1 stands for no target.
    const Case cases[] = {
        {"nearest", {{0, 0, 6}, {0, 0, 3}, {5, 0, 5}}, false, 1},
        {"a tie", {{3, 0, 0}, {-3, 0, 0}}, false, 0},
        {"the nearest behind a wall", {{0, 0, 3}, {0, 0, -5}}, true, 1},
        {"all beyond 9999", {{0, 0, 10000}}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RobotWorld w;
        const Vector3 at = w.robot->transform->Position();
        std::vector<HitLogEnemy*> enemies;
        // Made in the order of the list, so that chosen can serve as an index and "first" in a tie
        // has a meaning.
        for (const Vector3& e : c.enemies) enemies.push_back(w.Enemy(at + e));
        if (c.wall_before_first) w.Wall(at + Vector3(0, 1, 1.5f), {3, 4, 0.2f});
        w.Tick();
        w.robot->FindTargetPlayerWithoutBlock();
        EXPECT_EQ(w.robot->target_player.Get(), c.chosen < 0 ? nullptr : enemies[static_cast<size_t>(c.chosen)]);
    }
    // A valid target stays even when another comes nearer or a wall comes between; the robot
    // then waits in Idle.
    RobotWorld w;
    const Vector3 at = w.robot->transform->Position();
    HitLogEnemy* first = w.Enemy(at + Vector3(0, 0, 4));
    w.Tick();
    coop_skill::ActivateRobot(*w.mike);
    // Longer than the half second between target checks, so the robot has had time to pick the
    // enemy and begin to fire.
    w.Run(0.6f);
    ASSERT_EQ(w.robot->target_player.Get(), first);
    EXPECT_EQ(w.robot->StateType(), GuardianStateType::Fire);
    w.Enemy(at + Vector3(1, 0, 0));
    w.Wall(at + Vector3(0, 1, 2), {3, 4, 0.2f});
    // Spans at least two further target checks. The new enemy is 1 away against 4 for the old one
    // and has a clear line, so a robot that searched afresh would switch to it.
    w.Run(1.1f);
    EXPECT_EQ(w.robot->target_player.Get(), first);
    EXPECT_EQ(w.robot->StateType(), GuardianStateType::Idle);
}

TEST(RobotReplicaTest, ChecksItsTargetEveryHalfSecondAndDropsACharmedOneAtTheNextCheck) {
    RobotWorld w;
    const Vector3 at = w.robot->transform->Position();
    HitLogEnemy* first = w.Enemy(at + Vector3(0, 0, 3));
    HitLogEnemy* second = w.Enemy(at + Vector3(0, 0, -5));
    w.Tick();
    coop_skill::ActivateRobot(*w.mike);
    w.Run(0.6f);
    ASSERT_EQ(w.robot->target_player.Get(), first);
    // The game time of the last check, not a countdown. The next check falls due at this value
    // plus 0.5.
    const float checked = w.robot->check_target_time;
    first->Charm();
    // Kept until half a second after the last check, then the next one searches again.
    while (engine::Time::ScaledTime() + kFrame < checked + 0.5f) {
        w.Tick();
        ASSERT_EQ(w.robot->target_player.Get(), first);
    }
    w.Tick(2);
    EXPECT_EQ(w.robot->target_player.Get(), second);
    // A check can happen only on a frame, so it may come up to one frame after the exact half
    // second.
    EXPECT_NEAR(w.robot->check_target_time - checked, 0.5f, kFrame + 1e-3);
}

// Scarecrow ------------------------------------------------------------------------------------

struct CrowWorld : SkillWorld {
    // The scarecrow is released before it is moved, so its place no longer hangs on the teammate.
    // No tick has run yet, so the tests see it from the start of its Show state.
    explicit CrowWorld(float hp = 100) {
        record = Record("Scarecrow", 5, 1, 10, hp);
        cowboy = Mate(AvatarType::Cowboy, "Scarecrow");
        obj = coop_skill::SummonScarecrow(*cowboy, kScarecrow, SkillOf(cowboy, "Scarecrow"));
        crow = obj->GetComponent<ScarecrowCoopController>();
        coop_skill::ReleaseGuardian(*cowboy);
        obj->transform->SetPosition({20, 0, 20});
    }
    SkillData* record = nullptr;
    PlayerCoopController* cowboy = nullptr;
    // A handle here, since several tests ask whether the scarecrow's object has gone.
    engine::Handle<engine::GameObject> obj;
    ScarecrowCoopController* crow = nullptr;
};

TEST(ScarecrowReplicaTest, TauntsWithinItsRangeWhenShowEndsAndEveryFrequency) {
    CrowWorld w;
    const Vector3 at = w.obj->transform->Position();
    HitLogEnemy* inside = w.Enemy(at + Vector3(2, 0, 0));
    HitLogEnemy* on_bound = w.Enemy(at + Vector3(0, 0, 4));
    HitLogEnemy* outside = w.Enemy(at + Vector3(-6, 0, 0));
    w.Tick();
    // The reach is the bound enemy's own distance, so it lies exactly on it.
    w.record->range_val = glm::length(on_bound->centroid() - w.crow->centroid());
    EXPECT_EQ(w.crow->StateType(), GuardianStateType::Show);
    EXPECT_LT(inside->Hate(w.crow), 0);
    // At most 60 ticks, so a scarecrow stuck in Show fails the next assertion instead of looping
    // for ever.
    for (int i = 0; i < 60 && w.crow->StateType() == GuardianStateType::Show; ++i) w.Tick();
    ASSERT_EQ(w.crow->StateType(), GuardianStateType::Idle);
    // One taunt adds 1000. The first comes as Show ends, and with a frequency of 1 the 1.05 s
    // below bring a second, which makes 2000.
    EXPECT_FLOAT_EQ(inside->Hate(w.crow), 1000);
    EXPECT_FLOAT_EQ(on_bound->Hate(w.crow), 1000) << "the bound is included";
    EXPECT_LT(outside->Hate(w.crow), 0);
    w.Run(1.05f);
    EXPECT_FLOAT_EQ(inside->Hate(w.crow), 2000);
    EXPECT_TRUE(inside->hits.empty());
    EXPECT_FLOAT_EQ(inside->enemy_data.cur_hp, 1000);
}

TEST(ScarecrowReplicaTest, HitsOnlyMakeItFlinchWhileTheRecordGivesHitPoints) {
    struct Case {
        float hp;
        GuardianStateType after_hit;
    };
    // The record's hit points decide the answer to a hit and are not used up by it: with 100 the
    // scarecrow flinches, with 0 it breaks at once. The 50 of damage is never subtracted.
    for (const Case& c : {Case{100, GuardianStateType::Injured}, Case{0, GuardianStateType::Dead}}) {
        SCOPED_TRACE(c.hp);
        CrowWorld w(c.hp);
        w.Tick();
        // Ignored while it shows itself.
        w.crow->OnHit(50, nullptr, nullptr, w.crow->centroid(), Vector3(0, 1, 0));
        EXPECT_EQ(w.crow->StateType(), GuardianStateType::Show);
        for (int i = 0; i < 60 && w.crow->StateType() == GuardianStateType::Show; ++i) w.Tick();
        w.crow->OnHit(50, nullptr, nullptr, w.crow->centroid(), Vector3(0, 1, 0));
        EXPECT_EQ(w.crow->StateType(), c.after_hit);
        EXPECT_FLOAT_EQ(w.crow->hp, c.hp) << "hits never lower it";
        // Long enough for both outcomes to finish: the flinch returns to Idle, and the broken
        // scarecrow is removed.
        w.Run(3.2f);
        EXPECT_EQ(static_cast<bool>(w.obj), c.hp > 0);
        // The crow pointer may be read just in the case where its object still exists.
        if (c.hp > 0) {
            EXPECT_EQ(w.crow->StateType(), GuardianStateType::Idle);
        }
    }
}

TEST(ScarecrowReplicaTest, TheTriggerBreaksItBlastsHarmlesslyWithinTheBoundAndRemovesIt) {
    CrowWorld w;
    const Vector3 at = w.obj->transform->Position();
    HitLogEnemy* inside = w.Enemy(at + Vector3(2, 0, 0));
    HitLogEnemy* on_bound = w.Enemy(at + Vector3(0, 0, 4));
    HitLogEnemy* walled = w.Enemy(at + Vector3(-3, 0, 0));
    HitLogBox* box = w.Box(at + Vector3(0, 0, -2));
    HitLogBox* walled_box = w.Box(at + Vector3(-2, 0, 2));
    // The wall stands at x = -1.2 and runs from z = -4 to 4. It cuts off the enemy at -3 and the
    // box at (-2, 2), while everything at x = 0 or beyond stays in the open.
    w.Wall(at + Vector3(-1.2f, 1, 0), {0.2f, 4, 8});
    w.Tick();
    // The same exact reach as in the taunt test, with the opposite result: the taunt takes in an
    // enemy on the bound, the blast does not.
    w.record->range_val = glm::length(on_bound->centroid() - w.crow->centroid());
    for (int i = 0; i < 60 && w.crow->StateType() == GuardianStateType::Show; ++i) w.Tick();
    ASSERT_FLOAT_EQ(inside->Hate(w.crow), 1000);
    // The id and the plain pointer are copied because both serve as keys in checks that come after
    // the scarecrow has left the tables, and the pointer even after its object has gone.
    const int id = w.crow->guardian_id;
    ScarecrowCoopController* crow = w.crow;
    crow->OnRemoteScarecrowTriger();
    EXPECT_EQ(crow->StateType(), GuardianStateType::Dead);
    // The broken effect appears within the call itself, before any tick, while the blast comes
    // later.
    EXPECT_EQ(w.Count([](engine::GameObject& o) { return o.name.rfind("ScarecrowBroken", 0) == 0; }), 1);
    // A second trigger does not blast again.
    crow->OnRemoteScarecrowTriger();
    EXPECT_EQ(w.Count([](engine::GameObject& o) { return o.name.rfind("ScarecrowBroken", 0) == 0; }), 1);
    EXPECT_TRUE(inside->hits.empty()) << "the blast waits 0.03 s";
    w.Tick(2);
    ASSERT_EQ(inside->hits.size(), 1u);
    EXPECT_EQ(inside->hits[0].damage, 0);
    EXPECT_EQ(inside->hits[0].attacker, crow);
    EXPECT_TRUE(on_bound->hits.empty()) << "the bound is excluded";
    EXPECT_TRUE(walled->hits.empty()) << "blocked enemies are spared";
    EXPECT_EQ(box->hits, std::vector<float>{0});
    EXPECT_FLOAT_EQ(box->cur_hp, 500);
    EXPECT_TRUE(walled_box->hits.empty());
    EXPECT_FLOAT_EQ(inside->enemy_data.cur_hp, 1000);
    EXPECT_EQ(w.scene->GuardianForce_Set.count(id), 0u);
    // Its own blast does not enter it in the hatred tables again.
    for (HitLogEnemy* e : {inside, on_bound, walled}) EXPECT_EQ(e->hate_set.count(crow), 0u);
    // The object outlives its table entry by about 3 s: it is still there after 2.8 s and gone 0.3
    // s later. The hatred is checked again at the end, as nothing in that time may put the
    // scarecrow back.
    w.Run(2.8f);
    EXPECT_TRUE(w.obj);
    w.Run(0.3f);
    EXPECT_FALSE(w.obj);
    for (HitLogEnemy* e : {inside, on_bound, walled}) EXPECT_EQ(e->hate_set.count(crow), 0u);
}

// Removal and owners ---------------------------------------------------------------------------

TEST(GuardianRemovalTest, RemovingLeavesBothTablesAndAnAbsentIdChangesNothing) {
    RobotWorld w;
    HitLogEnemy* enemy = w.Enemy(w.robot->transform->Position() + Vector3(0, 0, 3));
    // Made straight from the template, with no teammate or skill behind it. It is the bystander
    // whose entries must survive the robot's removal.
    engine::GameObject* other_obj = w.world->Instantiate(kScarecrow, Vector3(30, 0, 0), engine::Quaternion(1, 0, 0, 0));
    auto* other = other_obj->GetComponent<ScarecrowCoopController>();
    w.Tick();
    enemy->AddHateTarget(w.robot, 10);
    enemy->AddHateTarget(other, 20);
    enemy->target_player = w.robot;
    ASSERT_EQ(w.scene->GuardianForce_Set.size(), 2u);
    // Called directly, so the effect on the tables is seen at once, without waiting for the
    // robot's life to end.
    w.robot->OnGuardianRemove();
    EXPECT_EQ(w.scene->GuardianForce_Set.count(w.robot->guardian_id), 0u);
    EXPECT_EQ(enemy->hate_set.count(w.robot), 0u);
    EXPECT_FALSE(enemy->target_player) << "a target that leaves is cleared";
    // Full copies, taken after the first removal. The second call works with an id that is no
    // longer in the table, and comparing whole tables shows that it touched nobody else's entry.
    const auto table = w.scene->GuardianForce_Set;
    const auto hate = enemy->hate_set;
    w.robot->OnGuardianRemove();
    EXPECT_EQ(w.scene->GuardianForce_Set, table);
    EXPECT_EQ(enemy->hate_set, hate);
    EXPECT_FLOAT_EQ(enemy->Hate(other), 20);
}

TEST(GuardianRemovalTest, AGuardianGoingWithItsOwnerLeavesTheTablesAndAGoneOwnerReadsAsNone) {
    SkillWorld w;
    w.Record("Scarecrow", 5, 1, 10, 100);
    w.Record("BaseballRobot", 6, 1, 2, 0);
    PlayerCoopController* cowboy = w.Mate(AvatarType::Cowboy, "Scarecrow", 2);
    PlayerCoopController* mike = w.Mate(AvatarType::Mike, "BaseballRobot", 3);
    HitLogEnemy* enemy = w.Enemy(cowboy->transform->Position() + Vector3(0, 0, 2));
    // Still carried when its teammate goes.
    engine::Handle<engine::GameObject> crow_obj =
        coop_skill::SummonScarecrow(*cowboy, kScarecrow, SkillWorld::SkillOf(cowboy, "Scarecrow"));
    engine::Handle<engine::GameObject> robot_obj =
        coop_skill::SummonRobot(*mike, kRobot, SkillWorld::SkillOf(mike, "BaseballRobot"));
    w.Tick();
    auto* crow = crow_obj->GetComponent<ScarecrowCoopController>();
    auto* robot = robot_obj->GetComponent<BaseballRobotCoopController>();
    coop_skill::ActivateRobot(*mike);
    enemy->AddHateTarget(crow, 1000);
    enemy->AddHateTarget(robot, 5);
    ASSERT_EQ(w.scene->GuardianForce_Set.size(), 2u);
    // Read now, because the scarecrow is destroyed together with its owner and its fields cannot
    // be read afterwards.
    const int crow_id = crow->guardian_id;

    // The scarecrow is still a child of the cowboy and goes with him, without the usual steps of
    // breaking. The robot has no parent, so it outlives its owner.
    w.world->Destroy(cowboy->game_object);
    w.world->Destroy(mike->game_object);
    w.Tick();
    EXPECT_FALSE(crow_obj);
    EXPECT_EQ(w.scene->GuardianForce_Set.count(crow_id), 0u);
    EXPECT_EQ(enemy->hate_set.count(crow), 0u);
    // The robot stands on: its owner and skill read as none, its record still times its life.
    ASSERT_TRUE(robot_obj);
    EXPECT_FALSE(robot->owner_controller);
    EXPECT_EQ(robot->m_skill, nullptr);
    // The skill belonged to the teammate and is gone, whereas the record belongs to this device's
    // profile. Holding the record apart from the skill lets the robot still know how long it may
    // stand.
    EXPECT_NE(robot->skill_record, nullptr);
    // Covers the life of 2 s set above and the tenth of a second between leaving the tables and
    // the removal of the object.
    w.Run(2.3f);
    EXPECT_FALSE(robot_obj);
    EXPECT_TRUE(w.scene->GuardianForce_Set.empty());
    EXPECT_TRUE(enemy->hate_set.empty());
}

// Grenade --------------------------------------------------------------------------------------

TEST(GrenadeReplicaTest, FliesAlongTheAvatarsForwardWithTheRecordsRadiusAndNoDamage) {
    SkillWorld w;
    w.Record("Grenade", 4.5f, 1, 1, 0);
    PlayerCoopController* swat = w.Mate(AvatarType::Swat, "Grenade");
    ASSERT_NE(swat, nullptr);
    swat->transform->SetEulerAngles({0, 30, 0});
    // The member aimed elsewhere: a camera looking the other way changes nothing.
    engine::GameObject* cam = w.world->CreateObject("Main Camera");
    cam->AddComponent<engine::Camera>();
    // 210 is 30 + 180, the exact opposite of the avatar's heading. A throw aimed by the camera
    // would fly backwards and fail the check on the horizontal speed.
    cam->transform->SetEulerAngles({0, 210, 0});
    HitLogEnemy* enemy = w.Enemy(swat->transform->Position() + swat->transform->Forward() * 10.0f);
    w.Tick();
    engine::Transform* hand = swat->transform;
    engine::GameObject* g = coop_skill::ThrowGrenade(*swat, hand, kGrenade, SkillWorld::SkillOf(swat, "Grenade"));
    ASSERT_NE(g, nullptr);
    auto* p = g->GetComponent<ProjectileController>();
    ASSERT_NE(p, nullptr);
    const float gy = engine::Physics::Gravity().y;
    ASSERT_LT(gy, 0);
    // The flight time back to the height of the throw. At 12 units a second it covers 12 * 0.8333
    // = 10 units, which is where the enemy was placed.
    const float t = 0.8333333f;
    const Vector3 forward = swat->transform->Forward();
    // A body thrown up at -g * t / 2 is back at its starting height after t. With a gravity of
    // -9.81, for example, that is 9.81 * 0.8333 / 2, or about 4.09.
    EXPECT_NEAR(p->launch_speed.y, -gy * t / 2, 1e-4);
    EXPECT_NEAR(glm::length(Vector3(p->launch_speed.x, 0, p->launch_speed.z) - forward * 12.0f), 0, 1e-4);
    // The direction keeps the full length of the velocity and is not a unit vector; the object's
    // facing, checked below, is compared with the normalized one.
    EXPECT_EQ(p->launch_dir, p->launch_speed);
    EXPECT_FLOAT_EQ(p->explode_radius, 4.5f);
    EXPECT_EQ(p->damage, 0);
    EXPECT_EQ(p->object_controller.Get(), swat);
    EXPECT_NEAR(glm::length(g->transform->Forward() - glm::normalize(p->launch_speed)), 0, 1e-3);
    // It comes down ahead and bursts there, harmlessly.
    engine::Handle<engine::GameObject> flying = g;
    // Well beyond the flight of about 0.83 s, so the grenade has come down and burst. The handle
    // must then be empty and the enemy's health untouched.
    w.Run(2.5f);
    EXPECT_FALSE(flying);
    EXPECT_FLOAT_EQ(enemy->enemy_data.cur_hp, 1000);
}

} // namespace
