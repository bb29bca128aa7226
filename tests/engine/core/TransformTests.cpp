// Transforms: poses, parents, conversions and lookups.
#include "engine/core/World.h"
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/TestSupport.h"
#include "tests/support/VectorExpect.h"

using namespace engine;

using testing_support::ExpectNear;

// Each expected forward is the target minus the position, scaled to unit length. (1, 0, 5) - (1,
// 0, 1) = (0, 0, 4) gives (0, 0, 1), and (-3, 0, 1) - (1, 0, 1) = (-4, 0, 0) gives (-1, 0, 0).
TEST(MathTest, LookRotationFacesTheTarget) {
    World w;
    GameObject* g = w.CreateObject("g");
    g->transform->SetPosition(Vector3(1, 0, 1));
    g->transform->LookAt(Vector3(1, 0, 5));
    ExpectNear(g->transform->Forward(), Vector3(0, 0, 1));
    g->transform->LookAt(Vector3(-3, 0, 1));
    ExpectNear(g->transform->Forward(), Vector3(-1, 0, 0));
    // Both targets lie level with the object, so the turn is a pure yaw and up must not tilt.
    ExpectNear(g->transform->Up(), Vector3(0, 1, 0));
}

TEST(TransformTest, PointAndDirectionConversionsBothWays) {
    World w;
    GameObject* parent = w.CreateObject("p");
    GameObject* child = w.CreateObject("c");
    parent->transform->SetPosition(Vector3(10, 0, 0));
    // A yaw of 90 degrees carries +Z onto +X; every expected value below rests on this.
    parent->transform->SetRotation(Quat::Euler(0, 90, 0));
    parent->transform->SetLocalScale(Vector3(2, 2, 2));
    child->transform->SetParent(parent->transform, false);
    child->transform->SetLocalPosition(Vector3(0, 0, 1));
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (12, 0, 0).
    ExpectNear(child->transform->Position(), Vector3(12, 0, 0));
    ExpectNear(parent->transform->InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1));
    // A direction is only rotated and keeps its length. The vector conversion below also takes the
    // scale of 2, so the same input gives (2, 0, 0) there.
    ExpectNear(parent->transform->TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0));
    ExpectNear(parent->transform->InverseTransformDirection(Vector3(1, 0, 0)), Vector3(0, 0, 1));
    ExpectNear(parent->transform->TransformVector(Vector3(0, 0, 1)), Vector3(2, 0, 0));
    ExpectNear(child->transform->LossyScale(), Vector3(2, 2, 2));
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseUnlessAsked) {
    // Declared before the world so that it is already in place when the refused SetParent below
    // logs its error.
    testing_support::ExpectLogError logged_error("cannot parent a under its own child");
    World w;
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b");
    a->transform->SetPosition(Vector3(5, 0, 0));
    b->transform->SetPosition(Vector3(1, 1, 1));
    // Without a second argument SetParent keeps the world pose, so the local position is worked
    // out anew: (1, 1, 1) - (5, 0, 0) = (-4, 1, 1).
    b->transform->SetParent(a->transform);
    ExpectNear(b->transform->Position(), Vector3(1, 1, 1));
    ExpectNear(b->transform->LocalPosition(), Vector3(-4, 1, 1));
    // With false the local pose stays as it is, so without a parent the local (-4, 1, 1) becomes
    // the world position.
    b->transform->SetParent(nullptr, false);
    ExpectNear(b->transform->Position(), Vector3(-4, 1, 1));
    // A loop is refused.
    b->transform->SetParent(a->transform);
    // b already hangs under a, so this would close a cycle. The call must log the error and leave
    // a as the root it was.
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
    // A path given to Transform::Find starts below the transform and leaves out its own name,
    // while GameObject::Find below takes the path from the root's name on.
    EXPECT_EQ(root->transform->Find("Bip01/Spine"), spine->transform);
    EXPECT_EQ(root->transform->Find("Bip01/Nope"), nullptr);
    // FindDeep takes a bare name and must reach past the direct children, since Spine sits two
    // levels down.
    EXPECT_EQ(root->transform->FindDeep("Spine"), spine->transform);
    EXPECT_EQ(GameObject::FindWithTag("Weapon"), spine);
    EXPECT_EQ(GameObject::Find("Player/Bip01/Spine"), spine);
    // The search starts at the object itself, so the root's own transform is found before any
    // child's.
    EXPECT_EQ(root->GetComponentInChildren<Transform>(), root->transform);
    EXPECT_EQ(spine->transform->GetSiblingIndex(), 0);
}

// Two world turns at once must land on the very bits two SetRotation calls give, on a root, under
// a turned parent, and under a turned and scaled chain whose poses are stale or freshly read.
TEST(TransformTest, TwoWorldTurnsAtOnceMatchTwoSetRotationsBitForBit) {
    struct Case {
        const char* what;
        int depth;          // parents above the turned transform
        bool read_first;    // the chain's world pose read before the turns
    };
    const Case cases[] = {{"root", 0, false}, {"under one parent", 1, false}, {"deep, stale", 3, false},
                          {"deep, read", 3, true}};
    const Quaternion first = Quat::AngleAxis(-23.5f, Vector3(0.6f, 0, 0.8f));
    const Quaternion second = Quat::AngleAxis(41, Vector3(0, 1, 0));
    for (const Case& c : cases) {
        Quaternion got[2];
        // Each way builds its own world from the same numbers, so neither can profit from poses
        // the other has already brought up to date.
        for (int way = 0; way < 2; ++way) {
            World w;
            Transform* parent = nullptr;
            for (int i = 0; i < c.depth; ++i) {
                Transform* p = w.CreateObject("p")->transform;
                // On the first step parent is still null, which makes that link a root; each later
                // link hangs under the one before.
                p->SetParent(parent, false);
                p->SetLocalPosition(Vector3(0.1f * static_cast<float>(i), 1, 0));
                p->SetLocalRotation(Quat::Euler(10.0f * static_cast<float>(i + 1), 33, -7));
                // The uneven scale must have no influence on the rotation that comes out.
                p->SetLocalScale(Vector3(1, 1.5f, 1));
                parent = p;
            }
            Transform* t = w.CreateObject("t")->transform;
            t->SetParent(parent, false);
            t->SetLocalRotation(Quat::Euler(5, -60, 12));
            // Reading the leaf's position brings the world poses above it up to date. Without it
            // RotateInWorld meets a chain whose local values were written but never read.
            if (c.read_first) (void)t->Position();
            if (way == 0) {
                // The second call reads the rotation back after the first has stored it, so the
                // rounding of that round trip is part of the result RotateInWorld has to
                // reproduce.
                t->SetRotation(first * t->Rotation());
                t->SetRotation(second * t->Rotation());
            } else {
                t->RotateInWorld(first, second);
            }
            got[way] = t->LocalRotation();
        }
        // Comparing bytes is stricter than comparing rotations: q and -q turn alike, and 0 and -0
        // compare equal, yet both pairs would fail here.
        EXPECT_EQ(std::memcmp(&got[0], &got[1], sizeof(Quaternion)), 0) << c.what;
    }
}

// A bend kept from the last frame must be the bend worked out afresh: twin chains, one bent by
// TurnInWorld and one by RotateInWorld with freshly made turns, through frames in which the
// angles, the axes, the bone's start rotation and its parent's rotation hold or change, and
// the bone loses and regains its parent.
TEST(TransformTest, KeptBendsMatchFreshTurnsBitForBit) {
    struct Frame {
        const char* what;
        float first, second;  // degrees
        Vector3 axis;         // the first turn's; the second's is always up
        float parent_yaw;     // the parent's turn
        float start_yaw;      // the bone's rotation before the bend
        bool parented;
    };
    const Vector3 right(0.6f, 0, 0.8f);
    // The order matters, because each frame is judged against what the bone kept from the one
    // before. Most rows change a single input, so a failure points at the input that was
    // overlooked. The signed zero row differs from its predecessor only in bits, as -0.0f == 0.
    const Frame frames[] = {
        {"first bend", -12, 0, right, 30, 0, true},
        {"the same bend again", -12, 0, right, 30, 0, true},
        {"the parent turns", -12, 0, right, 31, 0, true},
        {"the angle moves", -11.5f, 0, right, 31, 0, true},
        {"the axis moves", -11.5f, 0, Vector3(0.8f, 0, 0.6f), 31, 0, true},
        {"the start rotation moves", -11.5f, 0, Vector3(0.8f, 0, 0.6f), 31, 5, true},
        {"no turns", 0, 0, right, 31, 5, true},
        {"no turns, a signed zero", -0.0f, 0, right, 31, 5, true},
        {"as a root", -0.0f, 0, right, 31, 5, false},
        {"as a root again", -0.0f, 0, right, 31, 5, false},
        {"under the parent again", -0.0f, 0, right, 31, 5, true},
        {"both turns", 7, -20, right, 31, 5, true},
    };
    World w;
    struct Twin {
        Transform* parent;
        Transform* bone;
    };
    auto make = [&w]() {
        Twin t{w.CreateObject("parent")->transform, w.CreateObject("bone")->transform};
        t.parent->SetLocalScale({1, 1.5f, 1});
        t.bone->SetParent(t.parent, false);
        return t;
    };
    Twin kept = make(), fresh = make();
    // The twins live through all frames; making them anew for each frame would leave nothing kept
    // to test.
    for (const Frame& f : frames) {
        for (Twin* t : {&kept, &fresh}) {
            t->parent->SetLocalRotation(Quat::Euler(10, f.parent_yaw, -7));
            t->bone->SetParent(f.parented ? t->parent : nullptr, false);
            // The start rotation is written again every frame, so bends do not pile up: each one
            // starts from this pose and not from the last result.
            t->bone->SetLocalRotation(Quat::Euler(5, f.start_yaw, 12));
        }
        kept.bone->TurnInWorld(f.first, f.axis, f.second, Vector3(0, 1, 0));
        fresh.bone->RotateInWorld(Quat::AngleAxis(f.first, f.axis), Quat::AngleAxis(f.second, Vector3(0, 1, 0)));
        const Quaternion a = kept.bone->LocalRotation(), b = fresh.bone->LocalRotation();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(Quaternion)), 0) << f.what;
    }
}
