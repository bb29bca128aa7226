// Rigid bodies added at run time: impulses and velocity changes at a point, gravity, drag,
// kinematic switches, sleeping and contacts.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <cmath>

using namespace physics_test;

namespace {

// Each test builds a small scene, pushes or configures a body, steps the simulation and compares
// the outcome with numbers worked out by hand. Step() advances 0.02 s and Step(n) runs n such
// steps, so the expected speeds and distances rest on that length. Many tests start from
// FloatingBall, which turns off gravity and angular drag so that a test sees only its own input;
// the resting, contact and character tests build on Floor instead.
class BodyTest : public PhysicsTest {
protected:
    // A free ball with no gravity, so only what the test applies moves it.
    Rigidbody* FloatingBall(float mass) {
        auto* ball = Ball("ball", {0, 5, 0}, 0.5f);
        auto* rb = ball->game_object->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        return rb;
    }
    // Centred half a metre down and one metre thick, so its top is at y = 0 and a resting body's
    // centre sits at its own half height.
    void Floor() { Box("floor", {0, -0.5f, 0}, {20, 1, 20}, FLOOR); }
};

TEST_F(BodyTest, ImpulsesAndVelocityChangesAtAPoint) {
    struct Case {
        const char* what;
        ForceMode mode;
        Vector3 push;
        Vector3 at;          // relative to the ball's centre
        Vector3 velocity;    // expected right after
        float spin_z_sign;   // sign of the angular velocity about z (0: none)
    };
    const Case cases[] = {
        {"impulse at the centre", ForceMode::Impulse, {4, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0},
        {"velocity change ignores mass", ForceMode::VelocityChange, {4, 0, 0}, {0, 0, 0}, {4, 0, 0}, 0},
        {"impulse above the centre spins it forward", ForceMode::Impulse, {4, 0, 0}, {0, 0.5f, 0}, {2, 0, 0}, -1},
        {"impulse below the centre spins it back", ForceMode::Impulse, {4, 0, 0}, {0, -0.5f, 0}, {2, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // A mass other than 1 tells the modes apart: an impulse of 4 gives 4 / 2 = 2 m/s, a
        // velocity change of 4 gives 4 m/s.
        Rigidbody* rb = FloatingBall(2);
        rb->AddForceAtPosition(c.push, rb->transform->Position() + c.at, c.mode);
        // Read before any step, so the push has to act at once.
        EXPECT_NEAR(glm::length(rb->Velocity() - c.velocity), 0, 1e-4f);
        // The turn follows offset x push: (0, 0.5, 0) x (4, 0, 0) has z = -0.5 * 4 = -2, so a push
        // above the centre spins negatively about z and one below it positively.
        float spin = rb->AngularVelocity().z;
        // Multiplying by the expected sign makes a right turn positive either way; a turn the
        // wrong way comes out negative and fails.
        if (c.spin_z_sign == 0) EXPECT_NEAR(spin, 0, 1e-5f);
        else EXPECT_GT(spin * c.spin_z_sign, 0.1f);
        // One step moves it by velocity x step.
        Step();
        EXPECT_NEAR(rb->transform->Position().x, c.velocity.x * 0.02f, 1e-4f);
    }
}

TEST_F(BodyTest, ForcesSpreadOverTheNextStep) {
    Rigidbody* rb = FloatingBall(2);
    rb->AddForce({10, 0, 0});                        // 10 N on 2 kg for 0.02 s
    rb->AddForce({0, 0, 10}, ForceMode::Acceleration); // 10 m/s^2 whatever the mass
    Step();
    // 10 N / 2 kg * 0.02 s = 0.1 m/s, while the acceleration leaves mass out: 10 * 0.02 = 0.2 m/s.
    EXPECT_NEAR(rb->Velocity().x, 0.1f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().z, 0.2f, 1e-4f);
    Step();
    EXPECT_NEAR(rb->Velocity().x, 0.1f, 1e-4f) << "a force lasts one step";
}

TEST_F(BodyTest, GravitySwitchesAndTheWorldsGravity) {
    Rigidbody* rb = FloatingBall(1);
    Step(10);
    EXPECT_NEAR(rb->transform->Position().y, 5, 1e-5f);
    rb->SetUseGravity(true);
    Step(10);
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.2f, 1e-3f);
    // The body already exists and is falling, so a change of the world's gravity has to reach
    // bodies made earlier.
    Physics::SetGravity({0, 0, 0});
    EXPECT_EQ(Physics::Gravity(), Vector3(0));
    Vector3 v = rb->Velocity();
    Step(5);
    EXPECT_NEAR(glm::length(rb->Velocity() - v), 0, 1e-4f);
    Physics::SetGravity({0, -20, 0});
    Step(5);
    // Five steps are 0.1 s, so 20 m/s^2 adds 2 m/s downwards to the speed kept in v.
    EXPECT_NEAR(rb->Velocity().y, v.y - 20 * 0.1f, 1e-3f);
}

TEST_F(BodyTest, DragSlowsLinearAndAngularMotion) {
    Rigidbody* rb = FloatingBall(1);
    rb->SetDrag(2);
    rb->SetAngularDrag(2);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 5, 0});
    Step(50);
    // Each step keeps 1 / (1 + drag x dt) of the speed.
    float keep = std::pow(1.0f / (1.0f + 2 * 0.02f), 50.0f);
    // keep is about 0.1407, so 1.407 m/s is left. The continuous form exp(-2) would leave 1.353,
    // just outside the tolerance, so the per-step formula matters here.
    EXPECT_NEAR(rb->Velocity().x, 10 * keep, 0.05f);
    EXPECT_NEAR(rb->AngularVelocity().y, 5 * keep, 0.05f);
}

TEST_F(BodyTest, KinematicBodiesFollowTheirTransformAndIgnorePushes) {
    Rigidbody* rb = FloatingBall(1);
    rb->SetUseGravity(true);
    rb->SetIsKinematic(true);
    // Gravity is on as well; neither it nor this impulse may move a kinematic body, hence the
    // exact comparison of positions below.
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);
    Step(5);
    EXPECT_EQ(rb->transform->Position(), Vector3(0, 5, 0));
    EXPECT_FALSE(rb->IsSleeping());
    // Its velocity is how fast its transform moves it.
    for (float x : {0.02f, 0.04f, 0.06f}) {
        rb->transform->SetPosition({x, 5, 0});
        Step();
    }
    // 0.02 m in each 0.02 s step is 1 m/s.
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-3f);
    rb->transform->SetPosition({1, 5, 0});
    Step();
    RaycastHit hit;
    // Cast from above the new place, to show that the collider moved along with the transform.
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    // Back to dynamic, it falls from where it was put.
    rb->SetIsKinematic(false);
    Step(5);
    EXPECT_LT(rb->transform->Position().y, 5);
    // The jump from 0.06 to 1 in one step amounts to 47 m/s. Were that speed kept on turning
    // dynamic, five steps would carry the body 4.7 m sideways.
    EXPECT_NEAR(rb->transform->Position().x, 1, 1e-4f);
}

TEST_F(BodyTest, ARestingBodyFallsAsleepAndAnImpulseWakesIt) {
    Floor();
    auto* box = Box("crate", {0, 2, 0}, {1, 1, 1}, WALL);
    auto* rb = box->game_object->AddComponent<Rigidbody>();
    rb->SetSleepThreshold(0.005f);
    EXPECT_FALSE(rb->IsSleeping());
    Step(250); // five seconds: it lands, settles, then sleeps
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(rb->transform->Position().y, 0.5f, 0.03f);
    rb->AddForceAtPosition({0, 3, 0}, rb->transform->Position(), ForceMode::Impulse);
    // Checked before the next step, since the impulse itself must wake the body.
    EXPECT_FALSE(rb->IsSleeping());
    Step();
    EXPECT_GT(rb->transform->Position().y, 0.52f);
    // Put to sleep by hand it stays where it is.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Vector3 p = rb->transform->Position();
    // The crate was on its way up when put to sleep, so it hangs in the air here; awake, it would
    // move and the exact comparison would fail.
    Step(3);
    EXPECT_EQ(rb->transform->Position(), p);
}

TEST_F(BodyTest, AHighSleepThresholdLetsASlowBodySleep) {
    struct Case {
        float threshold;
        bool asleep;
    };
    for (Case c : {Case{0.005f, false}, Case{10.0f, true}}) {
        SCOPED_TRACE(c.threshold);
        World w;
        Rigidbody* rb = FloatingBall(1);
        rb->SetSleepThreshold(c.threshold);
        // That is 0.5 * 1 * 1, above the threshold 0.005 and below 10, so only the second case may
        // sleep.
        rb->SetVelocity({1, 0, 0}); // energy per unit mass 0.5
        Step(150);
        EXPECT_EQ(rb->IsSleeping(), c.asleep);
    }
}

TEST_F(BodyTest, ABodyAddedAtRunTimeFallsAndReportsItsContact) {
    Floor();
    auto* floor_calls = GameObject::Find("floor")->AddComponent<Recorder>();
    auto* ball = Ball("ball", {0, 1, 0}, 0.5f, ENEMY);
    auto* ball_calls = ball->game_object->AddComponent<Recorder>();
    Step(5);
    // A collider without a body is not moved by gravity, so the height is exactly the one it was
    // made at.
    EXPECT_EQ(ball->transform->Position().y, 1) << "no body yet";
    EXPECT_EQ(ball->AttachedRigidbody(), nullptr);
    auto* rb = ball->game_object->AddComponent<Rigidbody>();
    EXPECT_EQ(ball->AttachedRigidbody(), rb);
    // The ball's underside is 0.5 m up and lands after about 0.32 s; the rest of the 1.2 s lets it
    // settle.
    Step(60);
    EXPECT_NEAR(ball->transform->Position().y, 0.5f, 0.03f);
    ASSERT_FALSE(ball_calls->calls.empty());
    EXPECT_EQ(ball_calls->calls.front(), "hit floor");
    EXPECT_EQ(floor_calls->calls.front(), "hit ball");
    const Collision& first = ball_calls->contacts.front();
    EXPECT_EQ(first.collider->game_object->name, "floor");
    ASSERT_FALSE(first.contacts.empty());
    EXPECT_GT(first.contacts[0].normal.y, 0.9f) << "from the floor towards the ball";
    // Velocity of the other side minus the ball's own: 0 - (-3.1) is about +3.1 m/s after a fall
    // of 0.5 m.
    EXPECT_GT(first.relative_velocity.y, 0.5f) << "the floor comes up at the falling ball";
    EXPECT_EQ(ball_calls->calls.back(), "touch floor");
    // Lifted away, the contact ends.
    ball_calls->calls.clear();
    // Kinematic, so it stays where it is put and does not drop back to the floor.
    rb->SetIsKinematic(true);
    ball->transform->SetPosition({0, 3, 0});
    Step(2);
    ASSERT_FALSE(ball_calls->calls.empty());
    // The list was emptied, so the first entry shows that no further touch was reported once the
    // ball was lifted.
    EXPECT_EQ(ball_calls->calls.front(), "leave floor");
}

TEST_F(BodyTest, AFastSmallBodyDoesNotStepThroughAThinWall) {
    // The wall fills z = 2.9 to 3.1. At two metres a step the ball's centre would go 0, 2, 4 and
    // never be inside it, so only a check along the path can stop it.
    Box("wall", {0, 5, 3}, {4, 4, 0.2f}, WALL);
    Rigidbody* rb = FloatingBall(1);
    rb->transform->SetLocalScale(Vector3(0.2f)); // radius 0.1
    rb->SetVelocity({0, 0, 100});                 // two metres a step
    Step(10);
    EXPECT_LT(rb->transform->Position().z, 3);
}

TEST_F(BodyTest, DynamicBodiesLandOnCharacters) {
    Floor();
    Make<CharacterController>("player", {0, 1.05f, 0}, PLAYER);
    auto* ball = Ball("ball", {0, 4, 0}, 0.25f);
    ball->game_object->AddComponent<Rigidbody>();
    Step(60);
    // The character stands at 1.05 and its top is one metre higher, at 2.05; the ball's radius
    // comes on top of that.
    EXPECT_NEAR(ball->transform->Position().y, 2.05f + 0.25f, 0.05f) << "on the capsule's top";
}

} // namespace
