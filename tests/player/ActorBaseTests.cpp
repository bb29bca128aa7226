// The actor base (kind, centroid, hits delivered as given), the state-host switch rules and
// the physics layer masks.
#include "engine/core/World.h"
#include "player/ObjectController.h"
#include "player/ObjectState.h"
#include "player/PhysicsLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector3;

namespace {

enum class Kind { Idle = 1, Run = 2, Shoot = 3 };

// Shared by every Recorded state and outliving a single test, so a test must clear it before it
// compares the whole list. Entries are in call order, which is what lets the switch test tell
// exit-then-enter from the reverse.
std::vector<std::string> g_log;

class Recorded : public ObjectState {
public:
    Recorded(Kind k, std::string n) : kind(k), name(std::move(n)) {}
    Kind GetStateType() const { return kind; }
    // Writes the step in whole tenths, cut to an int, so that the text compares exactly: 0.5
    // becomes "logic 5". A step finer than a tenth would lose its fraction here.
    void DoStateLogic(float dt) override { g_log.push_back(name + " logic " + std::to_string(static_cast<int>(dt * 10))); }
    void OnEnterState() override { g_log.push_back(name + " enter"); }
    void OnExitState() override { g_log.push_back(name + " exit"); }
    Kind kind;
    std::string name;
};

class Box : public ObjectController {
    ENGINE_COMPONENT(Box, ObjectController)
public:
    // A zero hit is stored like the others, so the length of `hits` counts the calls. `last_by` is
    // overwritten each time, also with null.
    void OnHit(float damage, WeaponController* weapon, ObjectController* by, const Vector3& point,
               const Vector3& normal) override {
        hits.push_back(damage);
        last_by = by;
    }
    std::vector<float> hits;
    ObjectController* last_by = nullptr;
};

} // namespace

ENGINE_DEFINE_COMPONENT(Box) {}

TEST(StateHostTest, SwitchRunsExitOfTheOldThenEnterOfTheNewUnlessTheTypeIsTheSame) {
    struct Step { Kind to; bool switched; std::vector<std::string> log; };
    // The rows run in order on one host, so each starts from the state the row before it left.
    // Inserting or moving a row changes the exits expected after it.
    const Step steps[] = {
        {Kind::Idle, true, {"idle enter"}},                // no current state: enter only
        {Kind::Idle, false, {}},                           // same type: nothing at all
        {Kind::Run, true, {"idle exit", "run enter"}},
        {Kind::Shoot, true, {"run exit", "shoot enter"}},
        {Kind::Shoot, false, {}},
        {Kind::Idle, true, {"shoot exit", "idle enter"}},
    };
    ObjectStateHost<Recorded, Kind> host;
    host.Add(Kind::Idle, std::make_unique<Recorded>(Kind::Idle, "idle"));
    host.Add(Kind::Run, std::make_unique<Recorded>(Kind::Run, "run"));
    host.Add(Kind::Shoot, std::make_unique<Recorded>(Kind::Shoot, "shoot"));
    Recorded* previous = nullptr;
    for (const Step& s : steps) {
        // Cleared per row, so an empty expected list proves that neither exit nor enter ran.
        g_log.clear();
        Recorded* before = host.Current();
        EXPECT_EQ(host.SwitchTo(s.to), s.switched);
        EXPECT_EQ(g_log, s.log);
        EXPECT_EQ(host.Current()->GetStateType(), s.to);
        // The first switch has no state to leave, so `previous` stays null and Last() is not
        // checked until Run replaces Idle. A refused switch must leave Last() alone: after the
        // second Shoot row it is still the run state, not shoot.
        if (s.switched && before) previous = before;
        if (previous) {
            EXPECT_EQ(host.Last(), previous);
        }
    }
    // The same object every time: states are made once.
    EXPECT_EQ(host.Get(Kind::Idle), host.Current());
}

TEST(StateHostTest, LogicRunsOnTheCurrentStateAndASwitchAskedInsideItTakesEffectAfter) {
    g_log.clear();
    ObjectStateHost<Recorded, Kind> host;
    EXPECT_FALSE(host.SwitchTo(Kind::Run)); // no such state: nothing
    host.DoStateLogic(0.1f);                // no current state: nothing
    host.Add(Kind::Idle, std::make_unique<Recorded>(Kind::Idle, "idle"));
    host.SwitchTo(Kind::Idle);
    host.DoStateLogic(0.5f);
    host.DoStateLogic(0);
    // One enter and two logic entries: the calls made before Add left no trace, and a step of 0
    // still runs the logic.
    EXPECT_EQ(g_log, (std::vector<std::string>{"idle enter", "idle logic 5", "idle logic 0"}));
}

TEST(PhysicsLayerTest, NumbersAndMasks) {
    struct Case { int layer; int want; };
    const Case cases[] = {
        {PhysicsLayer::DEFAULT, 0}, {PhysicsLayer::PLAYER, 9}, {PhysicsLayer::FLOOR, 10}, {PhysicsLayer::WALL, 11},
        {PhysicsLayer::ENEMY, 12}, {PhysicsLayer::NPC, 13}, {PhysicsLayer::TRANSPARENT_WALL, 14},
        {PhysicsLayer::ENEMY_PROJECTILE, 15}, {PhysicsLayer::PLAYER_PROJECTILE, 16}, {PhysicsLayer::DYNAMIC_SCENE, 17},
        {PhysicsLayer::ANIMATION_SCENE, 18}, {PhysicsLayer::MINES, 19}, {PhysicsLayer::NPC_CONVOY_TRIGER, 20},
        {PhysicsLayer::TRAP_TRIGER, 21}, {PhysicsLayer::ENEMY_RAIL, 22}, {PhysicsLayer::WALL_METAL, 23},
        {PhysicsLayer::WALL_WOOD, 24}, {PhysicsLayer::WOOD_BOX, 25}, {PhysicsLayer::GAME_ITEM, 26},
        {PhysicsLayer::UI_OBJECT, 30},
    };
    for (const Case& c : cases) EXPECT_EQ(c.layer, c.want);
    // Mask takes layer numbers, not bits: 1 << 9 is 512 and 1 << 12 is 4096, together 4608.
    EXPECT_EQ(PhysicsLayer::Mask(PhysicsLayer::PLAYER, PhysicsLayer::ENEMY), 4608);
    EXPECT_EQ((1 << PhysicsLayer::PLAYER) | (1 << PhysicsLayer::ENEMY), 4608);
    EXPECT_EQ(PhysicsLayer::Mask(PhysicsLayer::UI_OBJECT), 1 << 30);
    EXPECT_EQ(PhysicsLayer::Mask(), 0);
}

TEST(ObjectControllerTest, KindStartsNoneCentroidIsOneUpAndZeroDamageIsDelivered) {
    engine::World world;
    engine::GameObject* g = world.CreateObject("Wood_Box");
    g->transform->SetPosition({2, 3, 4});
    Box* box = g->AddComponent<Box>();
    // The calls below go through the base pointer, so the hits reach Box only by the virtual
    // OnHit.
    ObjectController* base = box;
    EXPECT_EQ(base->controller_type, ObjectController::ControllerType::None);
    // Position (2, 3, 4) gives (2, 4, 4): one unit up the y axis, with no collider or mesh on the
    // object.
    EXPECT_EQ(base->centroid(), Vector3(2, 4, 4));
    base->OnHit(0, nullptr, base, base->centroid(), Vector3(0, 1, 0));
    // The second hit passes no author, and the null expected in `last_by` shows that it replaced
    // the first hit's.
    base->OnHit(12.5f, nullptr, nullptr, base->centroid(), Vector3(0, 1, 0));
    EXPECT_EQ(box->hits, (std::vector<float>{0, 12.5f}));
    EXPECT_EQ(box->last_by, nullptr);
    // The numbers peers see.
    EXPECT_EQ(static_cast<int>(ObjectController::ControllerType::Player), 1);
    EXPECT_EQ(static_cast<int>(ObjectController::ControllerType::Npc), 2);
    EXPECT_EQ(static_cast<int>(ObjectController::ControllerType::Enemy), 3);
    EXPECT_EQ(static_cast<int>(ObjectController::ControllerType::GuardianForce), 4);
}
