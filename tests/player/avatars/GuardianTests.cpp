// The baseball robot and the scarecrow: summoned by their avatars, taking targets and hits,
// taunting, exploding and expiring; and the guardian state factory.
#include "tests/player/avatars/AvatarTestSupport.h"

#include "tests/support/TestSupport.h"
#include "weapons/BaseballProjectile.h"

using namespace avatar_test;

namespace {

TEST(GuardianStateTest, KnownTypesGetTheirClassAndOthersAnIdleThatReportsTheirType) {
    testing_support::ExpectLogError logged_error("Guardian state Create Error! Type");
    struct Case { GuardianStateType type; bool error; const char* name; };
    // Create returns a state even for types it has no class for. Those fall back to
    // GuardianIdleState but still report the requested type, and the error names it: "Run" for a
    // known value, "42" for a number outside the enum.
    const Case cases[] = {
        {GuardianStateType::Idle, false, "Idle"}, {GuardianStateType::Fire, false, "Fire"},
        {GuardianStateType::Run, true, "Run"},   {GuardianStateType::None, true, "None"},
        {static_cast<GuardianStateType>(42), true, "42"},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps an error logged by one type from satisfying the check of
        // the next.
        engine::LogCapture log;
        auto s = GuardianState::Create(c.type, nullptr, false);
        EXPECT_EQ(s->GetStateType(), c.type);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, std::string("Guardian state Create Error! Type:") + c.name), c.error);
        if (c.error) {
            EXPECT_NE(dynamic_cast<GuardianIdleState*>(s.get()), nullptr);
        }
    }
}

// Fixture with a Mike avatar whose robot skill can be tuned. The defaults give a cool-down of 30
// s, a life of 10 s, 50 damage in total and a throw every 1 s.
struct MikeWorld {
    explicit MikeWorld(SkillValues robot = {30, 10, 0, 50, 1, 8}) : w([robot] {
        AvatarOptions o;
        o.type = AvatarType::Mike;
        o.skills["BaseballRobot"] = robot;
        return o;
    }()) {
        mike = dynamic_cast<MikeController*>(w.player);
    }
    // Looks the robot up through the avatar's current guardian on each call, so after a second
    // summon it returns the new one. It is null once that guardian is gone.
    BaseballRobotController* Robot() const {
        return mike->cur_guardian_obj ? mike->cur_guardian_obj->GetComponent<BaseballRobotController>() : nullptr;
    }
    // Counts the balls now in the world. An entry of the object list can be empty, so it is tested
    // before its component is asked for.
    int Balls() const {
        int n = 0;
        for (auto& o : w.world->Objects())
            if (o && o->GetComponent<BaseballProjectile>()) ++n;
        return n;
    }
    AvatarWorld w;
    MikeController* mike = nullptr;
};

TEST(BaseballRobotTest, ThrowsAtMostOnceASecondForItsShareOfTheDamageAndLeavesTenSecondsAfterActivation) {
    MikeWorld m;
    m.w.player->ConjureSkill(0);
    EXPECT_EQ(m.w.player->FireStateType(), PlayerStateType::BaseballRobot);
    EXPECT_TRUE(m.w.player->is_limit_move);
    BaseballRobotController* robot = m.Robot();
    ASSERT_NE(robot, nullptr);
    // The total damage is spread over the throws of one life: 50 * 1 s / 10 s = 5 a ball.
    EXPECT_FLOAT_EQ(robot->damage_val, 5);
    EXPECT_EQ(robot->transform->Parent(), nullptr);
    m.w.Tick();
    EXPECT_EQ(m.w.scene->GuardianForce_Set.size(), 1u);
    EXPECT_EQ(robot->GetControllerType(), ObjectController::ControllerType::GuardianForce);
    // Inactive while Mike's clip plays: nothing thrown, no life counted.
    const Vector3 at = robot->transform->Position();
    // Four units ahead is within the robot's reach, and the huge health keeps the enemy alive
    // through all throws so that hits can be counted.
    RecordingEnemy* enemy = m.w.Enemy(at + robot->transform->Forward() * 4.0f, 100000);
    m.w.Run(0.5f);
    EXPECT_FALSE(robot->is_active);
    EXPECT_EQ(m.Balls(), 0);
    // Mike's clip ends at 85 %: the robot is activated and movement is free again.
    for (int i = 0; i < 60 && !robot->is_active; ++i) m.w.Tick();
    ASSERT_TRUE(robot->is_active);
    EXPECT_FALSE(m.w.player->is_limit_move);
    // Life is counted from activation, not from the summon, so the clock is read here.
    const double active_at = engine::Time::ScaledTime();
    m.w.Run(4.0f);
    // Throws at activation's first target check and then once a second; each ball flies 4 m
    // in about 0.13 s.
    EXPECT_GE(enemy->hits.size(), 3u);
    // Throws at 0, 1, 2, 3 and 4 s make five at most. The lower bound of three leaves room for a
    // late first check and a ball still in flight.
    EXPECT_LE(enemy->hits.size(), 5u);
    for (float h : enemy->hits) EXPECT_FLOAT_EQ(h, 5);
    while (!robot->is_life_over && engine::Time::ScaledTime() - active_at < 12) m.w.Tick();
    // The waiting loop gives up after 12 s, so a robot that never expires fails here instead of
    // hanging the test.
    EXPECT_NEAR(engine::Time::ScaledTime() - active_at, 10, 0.1);
    m.w.Tick(2);
    EXPECT_TRUE(m.w.scene->GuardianForce_Set.empty());
    // A robot that leaves must also be taken out of its enemies' hatred, which is keyed by
    // pointer.
    EXPECT_EQ(enemy->hate_set.count(robot), 0u);
    m.w.Run(0.2f);
    EXPECT_FALSE(m.mike->cur_guardian_obj);
}

TEST(BaseballRobotTest, TakesTheNearestVisibleEnemyWithTiesToTheFirstInTheRegistry) {
    struct Case { const char* what; std::vector<Vector3> enemies; bool wall_before_first; int chosen; };
    // chosen is an index into enemies, which are spawned in that order. In the tie both stand 3
    // units away and the first spawned wins. In the last case the wall at z 1.5 hides the enemy at
    // 3, so the one at distance 5 is taken.
    const Case cases[] = {
        {"nearest", {{0, 0, 6}, {0, 0, 3}, {5, 0, 5}}, false, 1},
        {"a tie", {{3, 0, 0}, {-3, 0, 0}}, false, 0},
        {"the nearest behind a wall", {{0, 0, 3}, {0, 0, -5}}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MikeWorld m;
        m.w.player->ConjureSkill(0);
        BaseballRobotController* robot = m.Robot();
        m.w.Tick();
        std::vector<RecordingEnemy*> enemies;
        const Vector3 at = robot->transform->Position();
        for (const Vector3& e : c.enemies) enemies.push_back(m.w.Enemy(at + e));
        if (c.wall_before_first) m.w.Wall(at + Vector3(0, 1, 1.5f), {3, 4, 0.2f});
        m.w.Tick();
        // Mike's clip is still playing and the robot inactive, so the search is called directly
        // instead of waiting for its own check.
        robot->FindTargetPlayerWithoutBlock();
        EXPECT_EQ(robot->target_player.Get(), enemies[static_cast<size_t>(c.chosen)]);
    }
}

TEST(BaseballRobotTest, ACharmedTargetIsDroppedAtTheNextCheckButAWalledOneIsKept) {
    MikeWorld m;
    m.w.player->ConjureSkill(0);
    BaseballRobotController* robot = m.Robot();
    // The robot is activated at 85 % of a 1.5 s clip, about 1.28 s after the summon, so 1.6 s is
    // enough.
    m.w.Run(1.6f);
    ASSERT_TRUE(robot->is_active);
    const Vector3 at = robot->transform->Position();
    RecordingEnemy* first = m.w.Enemy(at + Vector3(0, 0, 3), 100000);
    // Slightly more than the half second between target checks, so at least one check falls within
    // the wait.
    m.w.Run(0.6f);
    ASSERT_EQ(robot->target_player.Get(), first);
    // A wall now hides it and a nearer enemy appears: the robot keeps its target and idles.
    m.w.Wall(at + Vector3(0, 1, 1.5f), {3, 4, 0.2f});
    // At 2 units it is closer than the first at 3 and in plain view, so a robot that chose afresh
    // at each check would switch to it.
    RecordingEnemy* nearer = m.w.Enemy(at + Vector3(-2, 0, 0), 100000);
    m.w.Run(0.6f);
    EXPECT_EQ(robot->target_player.Get(), first);
    // The kept target can't be seen, so the robot doesn't throw at it.
    EXPECT_EQ(robot->StateType(), GuardianStateType::Idle);
    // Charmed: dropped within half a second, the next one taken.
    first->EnchantMonster();
    m.w.Run(0.6f);
    EXPECT_EQ(robot->target_player.Get(), nearer);
}

TEST(BaseballRobotTest, ASecondSummonRemovesTheFirstRobotAFrameLaterAndDestroysItSoonAfter) {
    // The cool-down is cut to 2 s so that the second cast at 2.5 s is accepted while the first
    // robot still has most of its 10 s to live.
    MikeWorld m({2, 10, 0, 50, 1, 8});
    m.w.player->ConjureSkill(0);
    m.w.Run(2.5f);
    BaseballRobotController* first = m.Robot();
    // The handle tells when the object has been destroyed. The raw pointer first is only compared
    // after the second summon, never followed.
    engine::Handle<engine::GameObject> first_obj = first->game_object;
    ASSERT_EQ(m.w.scene->GuardianForce_Set.size(), 1u);
    m.w.player->ConjureSkill(0);
    BaseballRobotController* second = m.Robot();
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->is_active);
    m.w.Tick(2);
    // The old robot must leave the registry as the new one enters it, so there is a single entry
    // and it belongs to the second.
    ASSERT_EQ(m.w.scene->GuardianForce_Set.size(), 1u);
    EXPECT_EQ(m.w.scene->GuardianForce_Set.begin()->second, second);
    m.w.Run(0.2f);
    EXPECT_FALSE(first_obj);
}

TEST(BaseballTest, ABallHurtsTheFirstEnemyItTouchesOnceAndAWallJustEndsIt) {
    struct Case { const char* what; bool wall; int hits; };
    const Case cases[] = {{"enemy", false, 1}, {"wall first", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AvatarOptions o;
        o.make_player = false;
        AvatarWorld w(o);
        RecordingEnemy* enemy = w.Enemy({0, 0, 5});
        if (c.wall) w.Wall({0, 1, 2.5f}, {3, 3, 1.2f}); // thicker than a frame's flight
        engine::GameObject* ball = w.world->Instantiate("Prefabs/Guardian/Baseball", {0, 1, 0}, engine::Quaternion(1, 0, 0, 0));
        ASSERT_NE(ball, nullptr);
        auto* p = ball->GetComponent<BaseballProjectile>();
        // The ball is launched by hand, with neither robot nor player in the world, so its flight
        // and damage depend on these fields alone.
        p->launch_dir = {0, 0, 1};
        p->fly_speed = 30;
        p->life = 3;
        p->damage = 7;
        engine::Handle<engine::GameObject> h = ball;
        // At 30 units a second the ball could fly 15 units here, well past the enemy at 5, and its
        // life of 3 s is far from over. If it is gone afterwards, a touch ended it.
        w.Run(0.5f);
        EXPECT_EQ(enemy->hits.size(), static_cast<size_t>(c.hits));
        if (c.hits) {
            EXPECT_FLOAT_EQ(enemy->hits[0], 7);
        }
        EXPECT_FALSE(h);
    }
}

// Fixture with a Cowboy avatar whose scarecrow skill can be tuned. The defaults give the scarecrow
// 100 hp, a blast of 80 damage, a taunt every 2 s and a taunt range of 6.
struct CowboyWorld {
    explicit CowboyWorld(SkillValues crow = {20, 0, 100, 80, 2, 6}) : w([crow] {
        AvatarOptions o;
        o.type = AvatarType::Cowboy;
        o.skills["Scarecrow"] = crow;
        return o;
    }()) {
        cowboy = dynamic_cast<CowboyController*>(w.player);
    }
    ScarecrowController* Crow() const {
        return cowboy->cur_guardian_obj ? cowboy->cur_guardian_obj->GetComponent<ScarecrowController>() : nullptr;
    }
    // Summons and waits until the placing clip has ended and the scarecrow stands alone.
    ScarecrowController* Place() {
        w.player->ConjureSkill(0);
        ScarecrowController* crow = Crow();
        w.Run(1.6f);
        return crow;
    }
    AvatarWorld w;
    CowboyController* cowboy = nullptr;
};

TEST(ScarecrowTest, StandsInTheCowboysPlaceAndIsReleasedWhenHisClipEnds) {
    CowboyWorld c;
    c.w.player->ConjureSkill(0);
    ScarecrowController* crow = c.Crow();
    ASSERT_NE(crow, nullptr);
    // While the placing clip runs the scarecrow is a child of the Cowboy. It must be detached at
    // the end, or it would follow him around.
    EXPECT_EQ(crow->transform->Parent(), c.w.player->transform);
    EXPECT_TRUE(c.w.player->is_limit_move);
    EXPECT_FLOAT_EQ(crow->hp, 100);
    c.w.Run(1.6f);
    EXPECT_EQ(crow->transform->Parent(), nullptr);
    EXPECT_FALSE(c.w.player->is_limit_move);
    EXPECT_EQ(crow->StateType(), GuardianStateType::Idle);
}

TEST(ScarecrowTest, EachTauntAddsAThousandToTheHatredOfEveryEnemyInRange) {
    CowboyWorld c;
    c.w.player->ConjureSkill(0);
    ScarecrowController* crow = c.Crow();
    c.w.Tick();
    const Vector3 at = c.w.player->transform->Position();
    // With a taunt range of 6, the enemy at 4 units is reached and the one at 7 is not.
    RecordingEnemy* near = c.w.Enemy(at + Vector3(4, 0, 0));
    RecordingEnemy* far = c.w.Enemy(at + Vector3(7, 0, 0));
    c.w.Tick();
    c.w.Run(1.6f); // placing clip ends: the first taunt
    // The entry is checked with count first, because reading hate_set with an index would create
    // it.
    ASSERT_EQ(near->hate_set.count(crow), 1u);
    const float first = near->hate_set[crow];
    EXPECT_NEAR(first, 1000, 1e-3); // a taunt creates the entry at 0
    // The first taunt comes about 1.28 s after the summon and the next two at about 3.28 and 5.28
    // s. The clock stops near 5.7 s, before a fourth.
    c.w.Run(4.05f); // two more taunts, one every 2 s
    EXPECT_NEAR(near->hate_set[crow], first + 2000, 1e-3);
    EXPECT_EQ(far->hate_set.count(crow), 0u);
}

TEST(ScarecrowTest, IgnoresHitsWhilePlacedDiesOnReachingZeroAndItsBlastReachesJustUnderThreeUnits) {
    CowboyWorld c;
    c.w.player->ConjureSkill(0);
    ScarecrowController* crow = c.Crow();
    c.w.Tick();
    crow->OnHit(60, nullptr, nullptr, {}, {0, 1, 0});
    EXPECT_FLOAT_EQ(crow->hp, 100); // placing clip: no damage
    c.w.Run(1.6f);
    const Vector3 at = crow->centroid();
    struct Spot { Vector3 offset; bool hit; };
    // Offsets are taken from the scarecrow's centroid, and y -1 brings the enemies down from that
    // height. The horizontal distances 2.9 and 3.0 bracket the limit, while the third enemy is
    // near enough but walled off.
    const Spot spots[] = {{{2.9f, -1, 0}, true}, {{0, -1, 3.0f}, false}, {{-2.9f, -1, 0}, false}};
    std::vector<RecordingEnemy*> enemies;
    for (const Spot& s : spots) enemies.push_back(c.w.Enemy(at + s.offset));
    c.w.Wall(at + Vector3(-1.5f, 0, 0), {0.2f, 3, 3}); // hides the third
    WoodBoxController* box = c.w.Box(at + Vector3(0, -1, -2));
    c.w.Tick();
    const float box_hp = box->cur_hp;
    // Clears whatever was recorded earlier, so that the counts below belong to the blast.
    for (auto* e : enemies) e->hits.clear();

    crow->OnHit(60, nullptr, nullptr, {}, {0, 1, 0});
    EXPECT_FLOAT_EQ(crow->hp, 40);
    EXPECT_EQ(crow->StateType(), GuardianStateType::Injured);
    // 100 - 60 leaves 40, so this hit lands exactly on zero, which already counts as dead.
    crow->OnHit(40, nullptr, nullptr, {}, {0, 1, 0});
    EXPECT_EQ(crow->StateType(), GuardianStateType::Dead);
    // A hit on a dead scarecrow is ignored: hp stays at 0 instead of going to -40, and the blast
    // isn't set off twice.
    crow->OnHit(40, nullptr, nullptr, {}, {0, 1, 0});
    EXPECT_FLOAT_EQ(crow->hp, 0);
    c.w.Run(0.1f);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->hits.size(), spots[i].hit ? 1u : 0u) << i;
        if (spots[i].hit) {
            EXPECT_FLOAT_EQ(enemies[i]->hits[0], 80);
        }
        // Applies to enemies the blast missed as well, since the scarecrow they would hate is
        // about to be destroyed.
        EXPECT_EQ(enemies[i]->hate_set.count(crow), 0u);
    }
    EXPECT_FLOAT_EQ(box->cur_hp, box_hp - 80);
    EXPECT_TRUE(c.w.scene->GuardianForce_Set.empty());
    bool broken = false;
    // The wreck is a separate object, recognized by its prefab name with the suffix that
    // instantiating adds.
    for (auto& o : c.w.world->Objects()) broken |= o && o->name == "ScarecrowBroken(Clone)";
    EXPECT_TRUE(broken);
    engine::Handle<engine::GameObject> h = crow->game_object;
    // The scarecrow leaves the registry at once, but its object stays for about three more seconds
    // before it is destroyed.
    c.w.Run(3.1f);
    EXPECT_FALSE(h);
}

} // namespace
