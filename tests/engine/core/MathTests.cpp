// Transforms and the single-precision helpers.
#include "engine/core/World.h"
#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Compares each axis with an absolute tolerance, so a failure names the axis and all three are
// still checked. Exact equality would fail on the rounding that sines and cosines leave behind.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(MathTest, RoundHalfToEven) {
    struct Case { float in; float out; };
    // Ties go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. The last two
    // inputs are not ties and go to the nearest integer.
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{2.4f, 2}, Case{2.6f, 3}})
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(4.5f), 4);
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    // The factor is clamped to 1 first: 1.5 gives 10, where plain extrapolation would give 15.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    // The signed shortest turn is wanted: from 350 to 10 crosses 360, giving +20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Negative input wraps up into the range, unlike fmod, which would leave -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // The green channel is 0.5 * 255 = 127.5, which must round to 128; truncation would give 127.
    EXPECT_EQ(Color32::FromColor(Color(1, 0.5f, 0, 1)), (Color32{255, 128, 0, 255}));
}

TEST(MathTest, EulerAnglesRoundTripInDegrees) {
    // Several angle triples can describe one rotation, so these keep pitch below 90 and the other
    // angles within 0 to 360. A ToEuler that answered -160 for 200 would fail here.
    const Vector3 cases[] = {{0, 90, 0}, {30, 45, 60}, {10, 200, 300}, {80, 0, 0}, {0, 0, 270}};
    for (const Vector3& e : cases) {
        Quaternion q = Quat::Euler(e);
        ExpectNear(Quat::ToEuler(q), e, 1e-2f);
    }
    // Yaw turns forward towards +x (a left-handed, y-up frame).
    ExpectNear(Quat::Euler(0, 90, 0) * Vector3(0, 0, 1), Vector3(1, 0, 0));
    // Pitch down is positive x.
    ExpectNear(Quat::Euler(90, 0, 0) * Vector3(0, 0, 1), Vector3(0, -1, 0));
}

TEST(MathTest, LookRotationFacesTheTarget) {
    World w;
    GameObject* g = w.CreateObject("g");
    g->transform->SetPosition(Vector3(1, 0, 1));
    g->transform->LookAt(Vector3(1, 0, 5));
    ExpectNear(g->transform->Forward(), Vector3(0, 0, 1));
    // The offset from (1, 0, 1) is (-4, 0, 0), which normalises to -x.
    g->transform->LookAt(Vector3(-3, 0, 1));
    ExpectNear(g->transform->Forward(), Vector3(-1, 0, 0));
    ExpectNear(g->transform->Up(), Vector3(0, 1, 0));
}

TEST(TransformTest, PointAndDirectionConversionsBothWays) {
    World w;
    GameObject* parent = w.CreateObject("p");
    GameObject* child = w.CreateObject("c");
    parent->transform->SetPosition(Vector3(10, 0, 0));
    parent->transform->SetRotation(Quat::Euler(0, 90, 0));
    parent->transform->SetLocalScale(Vector3(2, 2, 2));
    child->transform->SetParent(parent->transform, false);
    child->transform->SetLocalPosition(Vector3(0, 0, 1));
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved by
    // 10 to (12, 0, 0).
    ExpectNear(child->transform->Position(), Vector3(12, 0, 0));
    ExpectNear(parent->transform->InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1));
    ExpectNear(parent->transform->TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0));
    ExpectNear(parent->transform->InverseTransformDirection(Vector3(1, 0, 0)), Vector3(0, 0, 1));
    // Unlike TransformDirection above, this applies the scale as well as the rotation, so the
    // length becomes 2.
    ExpectNear(parent->transform->TransformVector(Vector3(0, 0, 1)), Vector3(2, 0, 0));
    ExpectNear(child->transform->LossyScale(), Vector3(2, 2, 2));
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseUnlessAsked) {
    World w;
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b");
    a->transform->SetPosition(Vector3(5, 0, 0));
    b->transform->SetPosition(Vector3(1, 1, 1));
    b->transform->SetParent(a->transform);
    ExpectNear(b->transform->Position(), Vector3(1, 1, 1));
    // The world position is kept, so the local one becomes (1, 1, 1) - (5, 0, 0).
    ExpectNear(b->transform->LocalPosition(), Vector3(-4, 1, 1));
    // With false the local position is kept instead, and (-4, 1, 1) is now read as a world
    // position.
    b->transform->SetParent(nullptr, false);
    ExpectNear(b->transform->Position(), Vector3(-4, 1, 1));
    // A loop is refused.
    b->transform->SetParent(a->transform);
    a->transform->SetParent(b->transform);
    EXPECT_EQ(a->transform->Parent(), nullptr);
}

TEST(TransformTest, FindByPathTagAndType) {
    World w;
    GameObject* root = w.CreateObject("Player");
    GameObject* bip = w.CreateObject("Bip01");
    GameObject* spine = w.CreateObject("Spine");
    bip->transform->SetParent(root->transform);
    spine->transform->SetParent(bip->transform);
    spine->tag = "Weapon";
    // Transform::Find takes a path below the transform and leaves out its own name, while
    // GameObject::Find below starts with the root's name.
    EXPECT_EQ(root->transform->Find("Bip01/Spine"), spine->transform);
    EXPECT_EQ(root->transform->Find("Bip01/Nope"), nullptr);
    EXPECT_EQ(root->transform->FindDeep("Spine"), spine->transform);
    EXPECT_EQ(GameObject::FindWithTag("Weapon"), spine);
    EXPECT_EQ(GameObject::Find("Player/Bip01/Spine"), spine);
    // The search includes the object it starts from, so the root's own Transform is the answer.
    EXPECT_EQ(root->GetComponentInChildren<Transform>(), root->transform);
    EXPECT_EQ(spine->transform->GetSiblingIndex(), 0);
}
