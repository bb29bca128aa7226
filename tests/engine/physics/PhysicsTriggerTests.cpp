// Trigger enter / stay / exit in both directions, delivered after each physics step, for the
// layer pairs the matrix allows.
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace physics_test;

namespace {

using Calls = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
protected:
    // A box at the origin and a small ball that starts 3 units away and is moved by its transform.
    void Build(bool box_is_trigger, bool ball_is_trigger, int ball_layer = PLAYER) {
        box = Box("box", {0, 0, 0}, {1, 1, 1}, ENEMY, box_is_trigger);
        box_calls = box->game_object->AddComponent<Recorder>();
        ball = Ball("ball", {3, 0, 0}, 0.25f, ball_layer, ball_is_trigger);
        ball_calls = ball->game_object->AddComponent<Recorder>();
    }
    void MoveBall(float x) { ball->transform->SetPosition({x, 0, 0}); }
    void Clear() {
        box_calls->calls.clear();
        ball_calls->calls.clear();
    }

    BoxCollider* box = nullptr;
    SphereCollider* ball = nullptr;
    Recorder* box_calls = nullptr;
    Recorder* ball_calls = nullptr;
};

TEST_F(TriggerTest, EnterStayExitInBothDirections) {
    struct Case {
        const char* what;
        bool box_trigger, ball_trigger;
    };
    const Case cases[] = {
        {"a collider comes into a trigger", true, false},
        {"a trigger comes over a collider", false, true},
        {"two triggers", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Build(c.box_trigger, c.ball_trigger);
        Step();
        EXPECT_EQ(box_calls->calls, Calls{});
        MoveBall(0.6f);
        Step();
        EXPECT_EQ(box_calls->calls, Calls{"enter ball"});
        EXPECT_EQ(ball_calls->calls, Calls{"enter box"});
        Clear();
        Step(2);
        EXPECT_EQ(box_calls->calls, (Calls{"stay ball", "stay ball"}));
        EXPECT_EQ(ball_calls->calls, (Calls{"stay box", "stay box"}));
        Clear();
        MoveBall(0.8f); // just clear of the box
        Step();
        EXPECT_EQ(box_calls->calls, Calls{"exit ball"});
        EXPECT_EQ(ball_calls->calls, Calls{"exit box"});
        Clear();
        Step();
        EXPECT_EQ(box_calls->calls, Calls{});
    }
}

TEST_F(TriggerTest, EnterWhenAlreadyOverlappingAtCreationOrEnable) {
    box = Box("box", {0, 0, 0}, {1, 1, 1}, ENEMY, true);
    box_calls = box->game_object->AddComponent<Recorder>();
    Step();
    // Created inside the trigger: enter on the next step.
    GameObject* inside = world.CreateObject("inside");
    inside->transform->SetPosition({0.2f, 0, 0});
    inside->AddComponent<SphereCollider>()->SetRadius(0.1f);
    Step();
    EXPECT_EQ(box_calls->calls, Calls{"enter inside"});
    // Disabled, the pair goes without an exit; enabled again, it enters again.
    inside->SetActive(false);
    box_calls->calls.clear();
    Step();
    EXPECT_EQ(box_calls->calls, Calls{});
    inside->SetActive(true);
    Step();
    EXPECT_EQ(box_calls->calls, Calls{"enter inside"});
}

TEST_F(TriggerTest, OnlyLayerPairsTheMatrixAllows) {
    Build(true, false, UI_OBJECT); // the shipped matrix keeps UI objects out of everything
    MoveBall(0.5f);
    Step(2);
    EXPECT_EQ(box_calls->calls, Calls{});
    // Moved to a layer that touches, the ball enters at the next step.
    ball->game_object->SetLayer(PLAYER);
    Step();
    EXPECT_EQ(box_calls->calls, Calls{"enter ball"});
    // A pair the game switches off at run time ends.
    box_calls->calls.clear();
    Physics::IgnoreLayerCollision(PLAYER, ENEMY);
    Step();
    Physics::IgnoreLayerCollision(PLAYER, ENEMY, false);
    EXPECT_EQ(box_calls->calls, Calls{"exit ball"});
}

TEST_F(TriggerTest, CallbacksComeAfterThePhysicsStepUpdate) {
    // FixedUpdate of the step runs first, then the trigger calls of that step.
    struct Order : Component, CollisionListener {
        std::vector<std::string>* out = nullptr;
        void FixedUpdate() override { out->push_back("fixed"); }
        void OnTriggerEnter(Collider&) override { out->push_back("enter"); }
        void OnTriggerStay(Collider&) override { out->push_back("stay"); }
        void Update() override { out->push_back("update"); }
    };
    std::vector<std::string> order;
    Build(true, false);
    box->game_object->AddComponentInstance(std::make_unique<Order>());
    static_cast<Order*>(box->game_object->Components().back().get())->out = &order;
    MoveBall(0);
    Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "enter", "update", "fixed", "stay", "update"}));
}

TEST_F(TriggerTest, AReceiverMayDestroyThePairDuringTheCall) {
    struct Destroyer : Component, CollisionListener {
        void OnTriggerEnter(Collider& other) override { World::Current()->Destroy(other.game_object); }
    };
    Build(true, false);
    box->game_object->AddComponentInstance(std::make_unique<Destroyer>());
    MoveBall(0);
    Step();
    EXPECT_EQ(GameObject::Find("ball"), nullptr);
    Step(2);
    EXPECT_EQ(box_calls->calls, Calls{"enter ball"});
}

} // namespace
