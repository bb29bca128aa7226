// Transforms: poses, parents, conversions and lookups.
#include "engine/core/World.h"
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include "tests/support/VectorExpect.h"

using namespace engine;

using testing_support::ExpectNear;

TEST(MathTest, LookRotationFacesTheTarget) {
    World w;
    GameObject* g = w.CreateObject("g");
    g->transform->SetPosition(Vector3(1, 0, 1));
    g->transform->LookAt(Vector3(1, 0, 5));
    ExpectNear(g->transform->Forward(), Vector3(0, 0, 1));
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
    ExpectNear(child->transform->Position(), Vector3(12, 0, 0));
    ExpectNear(parent->transform->InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1));
    ExpectNear(parent->transform->TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0));
    ExpectNear(parent->transform->InverseTransformDirection(Vector3(1, 0, 0)), Vector3(0, 0, 1));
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
    ExpectNear(b->transform->LocalPosition(), Vector3(-4, 1, 1));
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
    EXPECT_EQ(root->transform->Find("Bip01/Spine"), spine->transform);
    EXPECT_EQ(root->transform->Find("Bip01/Nope"), nullptr);
    EXPECT_EQ(root->transform->FindDeep("Spine"), spine->transform);
    EXPECT_EQ(GameObject::FindWithTag("Weapon"), spine);
    EXPECT_EQ(GameObject::Find("Player/Bip01/Spine"), spine);
    EXPECT_EQ(root->GetComponentInChildren<Transform>(), root->transform);
    EXPECT_EQ(spine->transform->GetSiblingIndex(), 0);
}
