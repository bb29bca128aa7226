// Scene casts meet boxes by their own slab test; a collider's own cast still goes through
// Bullet. The two must agree on every box: turned, offset, scaled, thin, and on rays that start
// inside or stop short. Bullet is exact to a fraction of a millimetre in depth, but rounds a
// box's edges by its collision margin (at most 0.04): there the scene cast may meet the sharp
// edge a little sooner, or graze one Bullet misses.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace physics_test;

struct BoxCase {
    const char* what;
    Vector3 position, euler, scale, size, center;
};

const BoxCase kBoxes[] = {
    {"unit box", {0, 0, 5}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
    {"turned", {1, 0.5f, 6}, {10, 35, -20}, {1, 1, 1}, {2, 1, 0.5f}, {0, 0, 0}},
    {"offset centre", {0, 0, 4}, {0, 60, 0}, {1, 1, 1}, {0.8f, 2, 0.8f}, {0, 1, 0}},
    {"scaled and turned", {-1, 0, 7}, {0, -25, 5}, {2, 0.5f, 1.5f}, {1, 1, 1}, {0.2f, 0, 0}},
    {"thin wall", {0, 1, 3}, {0, 5, 0}, {1, 1, 1}, {6, 3, 0.05f}, {0, 0, 0}},
};

// Within the margin of two faces at once.
bool NearEdge(const BoxCollider& box, const Vector3& point, const Vector3& scale) {
    const Vector3 local = box.transform->InverseTransformPoint(point) - box.Center();
    int close = 0;
    for (int i = 0; i < 3; ++i) close += std::fabs(local[i]) > box.Size()[i] * 0.5f - 0.06f / std::fabs(scale[i]);
    return close >= 2;
}

TEST_F(PhysicsTest, SceneCastsMeetBoxesWhereTheBoxesOwnCastDoes) {
    Random::InitState(5);
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject* g = w.CreateObject(c.what);
        g->transform->SetPosition(c.position);
        g->transform->SetEulerAngles(c.euler);
        g->transform->SetLocalScale(c.scale);
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(c.size);
        box->SetCenter(c.center);
        int hits = 0;
        for (int i = 0; i < 400; ++i) {
            // From around the origin towards points scattered over and around the box; some
            // rays start inside it, some are too short to reach it.
            const Vector3 origin(Random::Range(-2.0f, 2.0f), Random::Range(-1.0f, 2.0f), Random::Range(-1.0f, 1.0f));
            const Vector3 aim = c.position + Vector3(Random::Range(-1.2f, 1.2f), Random::Range(-1.2f, 1.2f),
                                                     Random::Range(-1.2f, 1.2f));
            const Vector3 from = i % 10 == 0 ? c.position + box->Center() * c.scale : origin;
            const float length = i % 7 == 0 ? 2.0f : 50.0f;
            RaycastHit scene_hit, own_hit;
            const bool scene = Physics::Raycast(from, aim - from, scene_hit, length);
            const bool own = box->Raycast(from, aim - from, own_hit, length);
            if (own) {
                ASSERT_TRUE(scene) << "ray " << i;
            }
            if (!scene) continue;
            const bool edge = NearEdge(*box, scene_hit.point, c.scale);
            if (!edge) {
                ASSERT_TRUE(own) << "ray " << i;
            }
            if (!own) continue;
            ++hits;
            EXPECT_EQ(scene_hit.collider, box);
            // A grazing ray turns a sliver of depth into a long stretch along itself.
            const float incidence = std::fabs(glm::dot(glm::normalize(aim - from), scene_hit.normal));
            const float tolerance = (edge ? 0.05f : 2e-3f) / std::max(incidence, 0.02f);
            EXPECT_NEAR(scene_hit.distance, own_hit.distance, tolerance) << "ray " << i;
            EXPECT_NEAR(Vec::Distance(scene_hit.point, own_hit.point), 0, tolerance) << "ray " << i;
            if (!edge) {
                EXPECT_GT(glm::dot(scene_hit.normal, own_hit.normal), 0.99f) << "ray " << i;
            }
            // Every-hit casts report the same single hit.
            const std::vector<RaycastHit> all = Physics::RaycastAll(from, aim - from, length);
            ASSERT_EQ(all.size(), 1u);
            EXPECT_NEAR(all[0].distance, scene_hit.distance, 1e-5f);
        }
        EXPECT_GT(hits, 40);
    }
}

} // namespace
