// The avatar's motor: speed by angle from the facing, the velocity-change limit, gravity and
// grounding on a floor, jump take-off, and the desired direction's length limit.
#include "engine/core/Time.h"
#include "engine/physics/CharacterMotor.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <cmath>

using namespace physics_test;

namespace {

class MotorTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("floor", {0, -0.5f, 0}, {100, 1, 100}, FLOOR);
        cc = Make<CharacterController>("avatar", {0, 1.02f, 0}, PLAYER);
        motor = cc->game_object->AddComponent<SimpleCharacterMotor>();
        Step(); // starts the motor
    }
    // The player controller steps the motor once a frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            motor->DoLogic();
            Step();
        }
    }
    CharacterController* cc = nullptr;
    SimpleCharacterMotor* motor = nullptr;
};

TEST_F(MotorTest, SpeedByAngleFromTheFacing) {
    // An avatar whose move speed is 1.5.
    motor->maxForwardSpeed = 1.5f;
    motor->maxSidewaysSpeed = 1.2f;
    motor->maxBackwardsSpeed = 0.75f;
    struct Case {
        float degrees;
        float speed;
    };
    const Case cases[] = {{0, 1.5f}, {45, 1.35f}, {90, 1.2f}, {135, 0.975f}, {180, 0.75f}};
    for (float facing : {0.0f, 70.0f}) {
        cc->transform->SetRotation(Quat::Euler(0, facing, 0));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.degrees << " degrees, facing " << facing);
            // Either side of the facing gives the same speed.
            for (float side : {1.0f, -1.0f}) {
                Vector3 dir = Quat::Euler(0, facing + side * c.degrees, 0) * Vector3(0, 0, 1);
                motor->SetDesiredMovementDirection(dir);
                EXPECT_NEAR(motor->UpdateSpeedVal(), c.speed, 1e-3f);
                EXPECT_NEAR(glm::length(motor->desiredVelocity()), c.speed, 1e-3f);
            }
        }
    }
    motor->SetDesiredMovementDirection(Vector3(0));
    EXPECT_EQ(motor->desiredVelocity(), Vector3(0));
}

TEST_F(MotorTest, DesiredDirectionIsAtMostOneLong) {
    struct Case {
        Vector3 in, kept;
    };
    const Case cases[] = {
        {{0, 0, 0.5f}, {0, 0, 0.5f}}, {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{1, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        motor->SetDesiredMovementDirection(c.in);
        EXPECT_NEAR(glm::length(motor->DesiredMovementDirection() - c.kept), 0, 1e-5f);
    }
    EXPECT_EQ(CharacterMotor::ProjectOntoPlane({1, 2, 3}, {0, 1, 0}), Vector3(1, 0, 3));
}

TEST_F(MotorTest, WalksUpToSpeedInStepsOfTheVelocityChangeLimit) {
    motor->maxForwardSpeed = 1.5f;
    motor->SetDesiredMovementDirection({0, 0, 1});
    Frames(1); // the first step starts from rest and only finds the floor
    EXPECT_TRUE(motor->grounded);
    Frames(1);
    EXPECT_NEAR(cc->Velocity().z, 0.2f, 1e-3f);
    Frames(2);
    EXPECT_NEAR(cc->Velocity().z, 0.6f, 1e-3f);
    Frames(10);
    EXPECT_NEAR(cc->Velocity().z, 1.5f, 1e-3f);
    EXPECT_TRUE(motor->grounded);
    EXPECT_NEAR(cc->transform->Position().y, 1.02f, 2e-3f) << "stays on the floor";
    // Let go: it slows down by the same limit.
    motor->SetDesiredMovementDirection(Vector3(0));
    Frames(1);
    EXPECT_NEAR(cc->Velocity().z, 1.3f, 1e-3f);
}

TEST_F(MotorTest, FallsUnderItsGravityUntilGrounded) {
    cc->transform->SetPosition({0, 3, 0});
    Physics::SyncTransforms();
    Frames(1);
    EXPECT_FALSE(motor->grounded);
    Frames(60);
    EXPECT_TRUE(motor->grounded);
    EXPECT_NEAR(cc->transform->Position().y, 1.02f, 2e-3f);
}

TEST_F(MotorTest, JumpTakeOff) {
    Frames(2);
    ASSERT_TRUE(motor->grounded);
    motor->inputJump = true;
    Frames(1);
    EXPECT_TRUE(motor->jumping);
    EXPECT_FALSE(motor->grounded);
    // sqrt(2 x 1 x 10), less half a step of gravity.
    EXPECT_NEAR(cc->Velocity().y, std::sqrt(20.0f) - 10 * 0.02f / 2, 1e-3f);
    Frames(1);
    EXPECT_FALSE(motor->jumping);
    // Without leave to jump the button does nothing once it has landed.
    motor->canJump = false;
    Frames(40);
    EXPECT_TRUE(motor->grounded);
    EXPECT_FALSE(motor->jumping);
    EXPECT_NEAR(cc->Velocity().y, 0, 1e-3f);
}

TEST_F(MotorTest, StandsStillWhileTheGameIsPaused) {
    motor->SetDesiredMovementDirection({1, 0, 0});
    Time::SetTimeScale(0);
    Frames(5);
    Time::SetTimeScale(1);
    EXPECT_EQ(cc->transform->Position(), Vector3(0, 1.02f, 0));
    EXPECT_TRUE(motor->firstframe);
}

} // namespace
