// The cached world pose: every way of changing a transform reaches the subtree below it, and
// the has-changed flag and pose version tell readers what moved.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace engine;

namespace {

// The world matrix the slow way: the parent chain, every time.
Matrix4x4 ChainMatrix(const Transform* t) {
    Matrix4x4 m = TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    return t->Parent() ? ChainMatrix(t->Parent()) * m : m;
}

// The world rotation the same way: each step normalised, as the cache does.
Quaternion ChainRotation(const Transform* t) {
    return t->Parent() ? glm::normalize(ChainRotation(t->Parent()) * t->LocalRotation()) : t->LocalRotation();
}

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// root -> mid -> leaf, plus another root to re-parent under; every pose is read once first so
// that the caches are warm before the change.
struct Chain {
    World w;
    Transform* root = w.CreateObject("root")->transform;
    Transform* mid = w.CreateObject("mid")->transform;
    Transform* leaf = w.CreateObject("leaf")->transform;
    Transform* other = w.CreateObject("other")->transform;
    Chain() {
        mid->SetParent(root, false);
        leaf->SetParent(mid, false);
        root->SetLocalPosition({1, 2, 3});
        root->SetLocalRotation(Quat::Euler(0, 90, 0));
        mid->SetLocalPosition({0, 0, 2});
        mid->SetLocalScale({2, 2, 2});
        leaf->SetLocalPosition({1, 0, 0});
        other->SetLocalPosition({-5, 0, 0});
        other->SetLocalRotation(Quat::Euler(30, 0, 0));
        for (Transform* t : {root, mid, leaf, other}) {
            (void)t->Position();
            t->SetHasChanged(false);
        }
    }
};

} // namespace

TEST(TransformCacheTest, EveryKindOfChangeReachesTheSubtree) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
        bool leaf_moves; // false: a change elsewhere must not touch the leaf's pose
    };
    const Case cases[] = {
        {"set local position on the root", [](Chain& c) { c.root->SetLocalPosition({4, 0, 0}); }, true},
        {"set local rotation on the middle", [](Chain& c) { c.mid->SetLocalRotation(Quat::Euler(0, 0, 45)); }, true},
        {"scale the middle", [](Chain& c) { c.mid->SetLocalScale({3, 1, 1}); }, true},
        {"set world position on the leaf", [](Chain& c) { c.leaf->SetPosition({7, 8, 9}); }, true},
        {"set world rotation on the leaf", [](Chain& c) { c.leaf->SetRotation(Quat::Euler(10, 20, 30)); }, false},
        {"re-parent the middle keeping its world pose",
         [](Chain& c) { c.mid->SetParent(c.other, true); }, false},
        {"re-parent the middle keeping its local pose",
         [](Chain& c) { c.mid->SetParent(c.other, false); }, true},
        {"move the new parent after a re-parent",
         [](Chain& c) {
             c.mid->SetParent(c.other, true);
             (void)c.leaf->Position();
             c.other->SetLocalPosition({0, 10, 0});
         },
         true},
        {"un-parent the middle keeping its local pose", [](Chain& c) { c.mid->SetParent(nullptr, false); }, true},
        {"move an unrelated root", [](Chain& c) { c.other->SetLocalPosition({0, 0, 50}); }, false},
    };
    for (const Case& c : cases) {
        Chain chain;
        const Vector3 before = chain.leaf->Position();
        c.change(chain);
        for (Transform* t : {chain.root, chain.mid, chain.leaf, chain.other}) {
            const Matrix4x4 slow = ChainMatrix(t);
            ExpectNear(t->Position(), Vector3(slow[3]), c.what);
            ExpectNear(t->TransformPoint({1, 1, 1}), Vector3(slow * Vector4(1, 1, 1, 1)), c.what);
            ExpectNear(t->InverseTransformPoint(Vector3(slow * Vector4(1, 2, 3, 1))), {1, 2, 3}, c.what);
        }
        const bool moved = glm::length(chain.leaf->Position() - before) > 1e-4f;
        EXPECT_EQ(moved, c.leaf_moves) << c.what;
    }
}

TEST(TransformCacheTest, SettingAChildsWorldPoseUnderAScaledRotatedParent) {
    Chain c;
    c.leaf->SetPositionAndRotation({3, -1, 4}, Quat::Euler(0, 45, 0));
    ExpectNear(c.leaf->Position(), {3, -1, 4}, "position");
    const Quaternion r = c.leaf->Rotation(), want = Quat::Euler(0, 45, 0);
    EXPECT_NEAR(std::abs(glm::dot(r, want)), 1.0f, 1e-5f);
    ExpectNear(c.leaf->LossyScale(), {2, 2, 2}, "scale comes from the middle");
}

TEST(TransformCacheTest, HasChangedAndPoseVersionFollowWhatMoved) {
    Chain c;
    const uint32_t leaf_version = c.leaf->PoseVersion(), other_version = c.other->PoseVersion();
    c.root->Translate({1, 0, 0});
    EXPECT_TRUE(c.root->HasChanged());
    EXPECT_TRUE(c.leaf->HasChanged()) << "a child moves with its ancestor";
    EXPECT_FALSE(c.other->HasChanged());
    EXPECT_NE(c.leaf->PoseVersion(), leaf_version);
    EXPECT_EQ(c.other->PoseVersion(), other_version);

    // One reader clears the flag; another still tells the change from the version.
    c.leaf->SetHasChanged(false);
    const uint32_t seen = c.leaf->PoseVersion();
    EXPECT_FALSE(c.leaf->HasChanged());
    c.mid->SetLocalScale({1, 1, 1});
    EXPECT_TRUE(c.leaf->HasChanged()) << "a second change after a clear is seen again";
    EXPECT_NE(c.leaf->PoseVersion(), seen);
    // Reading does not count as a change.
    c.leaf->SetHasChanged(false);
    const uint32_t after = c.leaf->PoseVersion();
    (void)c.leaf->Position();
    (void)c.leaf->WorldToLocalMatrix();
    EXPECT_FALSE(c.leaf->HasChanged());
    EXPECT_EQ(c.leaf->PoseVersion(), after);
}

TEST(TransformCacheTest, TemplatesAndScenesStartWithTheirFilePose) {
    // A fresh object's cache is empty, so poses written while loading are read correctly.
    World w;
    Transform* a = w.CreateObject("a")->transform;
    Transform* b = w.CreateObject("b")->transform;
    b->SetParent(a, false);
    a->SetLocalScale({2, 2, 2});
    b->SetLocalPosition({1, 0, 0});
    ExpectNear(b->Position(), {2, 0, 0}, "first read");
}

// A read of the world rotation alone brings only the rotations up to date: later changes
// above or below must still reach every value, and versions move as after a full read.
TEST(TransformCacheTest, ReadingOnlyTheRotationLeavesNothingStale) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
    };
    const Case cases[] = {
        {"turn the root", [](Chain& c) { c.root->SetLocalRotation(Quat::Euler(0, 30, 10)); }},
        {"turn the middle", [](Chain& c) { c.mid->Rotate(Vector3(1, 0, 0), 25, Space::World); }},
        {"scale the middle", [](Chain& c) { c.mid->SetLocalScale({1, 3, 1}); }},
        {"turn the leaf in the world", [](Chain& c) { c.leaf->SetRotation(Quat::Euler(5, 6, 7)); }},
        {"re-parent the middle", [](Chain& c) { c.mid->SetParent(c.other, true); }},
    };
    auto chain_rotation = [](const Transform* t) {
        Quaternion q = t->LocalRotation();
        for (const Transform* p = t->Parent(); p; p = p->Parent()) q = p->LocalRotation() * q;
        return q;
    };
    for (const Case& c : cases) {
        for (bool full_read : {false, true}) {
            Chain chain;
            chain.root->SetLocalRotation(Quat::Euler(0, 45, 0)); // the whole chain is stale
            const uint32_t before = chain.leaf->PoseVersion();
            if (full_read) (void)chain.leaf->Position();
            else (void)chain.leaf->Rotation();
            c.change(chain);
            // Versions move as they would after a full read, whatever was read.
            EXPECT_EQ(chain.leaf->PoseVersion() - before, 1u) << c.what;
            for (Transform* t : {chain.root, chain.mid, chain.leaf}) {
                EXPECT_NEAR(std::abs(glm::dot(t->Rotation(), glm::normalize(chain_rotation(t)))), 1.0f, 1e-5f) << c.what;
                const Matrix4x4 slow = ChainMatrix(t);
                ExpectNear(t->Position(), Vector3(slow[3]), c.what);
                ExpectNear(t->LossyScale(), Vector3(glm::length(Vector3(slow[0])), glm::length(Vector3(slow[1])),
                                                    glm::length(Vector3(slow[2]))), c.what);
            }
        }
    }
}

// Marking skips children that nobody refreshed since their parent was last marked: rounds of
// changes anywhere in a branching tree, each followed by reads of some nodes (whole poses or
// rotations alone), must leave every node's world pose the one its chain makes, to the bit.
TEST(TransformCacheTest, PartlyReadTreesStayExactOverManyChanges) {
    World w;
    // root -> a, b, c; each of those -> two leaves; `spare` is a second root to re-parent under.
    std::vector<Transform*> nodes{w.CreateObject("root")->transform};
    for (int i = 0; i < 3; ++i) {
        Transform* mid = w.CreateObject("mid")->transform;
        mid->SetParent(nodes[0], false);
        nodes.push_back(mid);
    }
    for (int i = 1; i <= 3; ++i)
        for (int j = 0; j < 2; ++j) {
            Transform* leaf = w.CreateObject("leaf")->transform;
            leaf->SetParent(nodes[static_cast<size_t>(i)], false);
            nodes.push_back(leaf);
        }
    Transform* spare = w.CreateObject("spare")->transform;
    nodes.push_back(spare);
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->SetLocalPosition({static_cast<float>(i), 1, -static_cast<float>(i) * 0.5f});

    struct Reads {
        const char* what;
        std::vector<size_t> whole, rotation; // node indices
    };
    const Reads reads[] = {
        {"nothing", {}, {}},
        {"one leaf", {4}, {}},
        {"one leaf's rotation", {}, {6}},
        {"a middle node and a leaf of another", {2}, {8}},
        {"everything", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
    };
    const std::function<void(int)> changes[] = {
        [&](int r) { nodes[0]->SetLocalRotation(Quat::Euler(0, 10.0f * static_cast<float>(r), 0)); },
        [&](int r) { nodes[2]->SetLocalPosition({0, static_cast<float>(r), 1}); },
        [&](int r) { nodes[5]->SetLocalScale({1, 1 + 0.1f * static_cast<float>(r), 1}); },
        [&](int r) { nodes[3]->SetParent(r % 2 ? spare : nodes[0], r % 3 == 0); },
        [&](int r) { spare->Rotate(Vector3(1, 0, 0), 7.0f * static_cast<float>(r), Space::World); },
        [&](int r) { nodes[7]->SetRotation(Quat::Euler(static_cast<float>(r), 3, 0)); },
    };
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        const Reads& read = reads[static_cast<size_t>(round * 7 % 5)];
        changes[static_cast<size_t>(round % 6)](round);
        for (size_t i : read.whole) {
            const Vector3 p = nodes[i]->Position();
            const Vector3 slow(ChainMatrix(nodes[i])[3]);
            ASSERT_EQ(std::memcmp(&p, &slow, sizeof p), 0) << "round " << round << ", node " << i;
        }
        for (size_t i : read.rotation) {
            const Quaternion q = nodes[i]->Rotation();
            const Quaternion slow = ChainRotation(nodes[i]);
            ASSERT_EQ(std::memcmp(&q, &slow, sizeof q), 0) << "round " << round << ", node " << i;
        }
        // The whole tree now and then: in between, stale and fresh nodes mix over several rounds.
        if (round % 4 != 3) continue;
        for (size_t k = 0; k < nodes.size(); ++k) {
            Transform* t = nodes[(k + static_cast<size_t>(round)) % nodes.size()];
            const Matrix4x4 slow = ChainMatrix(t);
            const Matrix4x4& fast = t->LocalToWorldMatrix();
            ASSERT_EQ(std::memcmp(&slow, &fast, sizeof slow), 0)
                << "round " << round << " after reading " << read.what << ", node " << t->Path();
        }
    }
}
