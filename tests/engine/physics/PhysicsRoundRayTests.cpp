// Scene casts skip Bullet's test of a sphere or capsule the ray passes clear of. Skipped or not,
// every cast must report what Bullet's own path does, to the bit: rays through the middle, rays
// grazing the surface on either side, rays starting inside, rays stopping short.
#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace physics_test;

// Casts the same 600 random rays at a round collider twice, first on Bullet's own path and then
// with the skipping one, and demands identical text for every ray. Each run builds its own World
// and seeds Random alike, so line i of both traces describes the same ray. Most rays are aimed
// close to the surface, where a wrong skip would show, and a Tally makes sure that hits and near
// misses both occur often enough. The plain_bullet flag is static, so it is set before each scene
// and cleared after it.
enum class Parts { Sphere, Capsule, TwoCapsules, CapsuleAndBone };

// One collider setup. A sphere reads neither height nor direction; for capsules, direction picks
// the long axis: 0 is x, 1 is y, 2 is z.
struct RoundCase {
    const char* what;
    Parts parts;
    Vector3 position, euler, scale, center;
    float radius, height;
    int direction;
    bool kinematic;
};

const RoundCase kRounds[] = {
    {"sphere", Parts::Sphere, {0, 1, 5}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0.6f, 0, 1, false},
    {"upright capsule", Parts::Capsule, {0.5f, 0, 6}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0.4f, 1.8f, 1, false},
    {"enemy: offset capsule on a kinematic body", Parts::Capsule, {-1, 0, 7}, {0, 40, 0}, {1, 1, 1}, {0, 0.9f, 0},
     0.4f, 1.8f, 1, true},
    {"turned, scaled capsule along x", Parts::Capsule, {1, 1, 5}, {15, 30, -10}, {1.5f, 1, 0.8f}, {0.2f, 0, 0}, 0.3f,
     2.0f, 0, false},
    {"capsule along z", Parts::Capsule, {0, 0.5f, 4}, {0, 0, 20}, {1, 1, 1}, {0, 0, 0}, 0.5f, 1.2f, 2, true},
    {"two capsules", Parts::TwoCapsules, {0, 0, 6}, {0, -20, 0}, {1, 1, 1}, {0, 0.9f, 0}, 0.35f, 1.6f, 1, true},
    {"capsule with a bone box", Parts::CapsuleAndBone, {0, 0, 5}, {0, 10, 0}, {1, 1, 1}, {0, 0.9f, 0}, 0.4f, 1.8f,
     1, true},
};

// Values are written as bits, so a difference in the last binary digit already fails the
// comparison.
std::string Line(const RaycastHit& h) {
    return (h.collider ? h.collider->game_object->name : "?") + " " + Bits(h.point) + " " + Bits(h.normal) + " " +
           Bits(h.distance);
}

struct Tally {
    // Only rays of the grazing kinds count as grazing misses; a ray aimed elsewhere that misses is
    // not counted at all.
    int hits = 0, grazing_misses = 0;
};

class RoundRayTest : public PhysicsTest {
protected:
    // One line per ray: the nearest hit and every hit.
    std::vector<std::string> Cast(const RoundCase& c, bool plain, Tally& tally) {
        PhysicsScene::plain_bullet = plain;
        Physics::ReloadLayerMatrix();
        std::vector<std::string> trace;
        {
            World w;
            GameObject* g = w.CreateObject(c.what);
            g->transform->SetPosition(c.position);
            g->transform->SetEulerAngles(c.euler);
            g->transform->SetLocalScale(c.scale);
            if (c.kinematic) {
                auto* rb = g->AddComponent<Rigidbody>();
                rb->SetIsKinematic(true);
                rb->SetUseGravity(false);
            }
            Collider* main = nullptr;
            if (c.parts == Parts::Sphere) {
                auto* s = g->AddComponent<SphereCollider>();
                s->SetRadius(c.radius);
                main = s;
            } else {
                auto* capsule = g->AddComponent<CapsuleCollider>();
                capsule->SetRadius(c.radius);
                capsule->SetHeight(c.height);
                capsule->SetDirection(c.direction);
                main = capsule;
            }
            main->SetCenter(c.center);
            // A second capsule at half size, lying along x and 0.7 above the first, gives the body
            // two round parts in different poses. A ray clear of one may still hit the other.
            if (c.parts == Parts::TwoCapsules) {
                auto* second = g->AddComponent<CapsuleCollider>();
                second->SetRadius(c.radius * 0.5f);
                second->SetHeight(c.height * 0.5f);
                second->SetDirection(0);
                second->SetCenter(c.center + Vector3(0, 0.7f, 0));
            }
            if (c.parts == Parts::CapsuleAndBone) {
                GameObject* bone = w.CreateObject("bone");
                bone->transform->SetParent(g->transform, false);
                bone->transform->SetLocalPosition({0, 1.5f, 0});
                // The box reaches from y 1.4 to 1.6 and lies wholly inside the capsule, so a ray
                // from outside meets the capsule first. Rays starting within the capsule can meet
                // the box.
                bone->AddComponent<BoxCollider>()->SetSize({0.22f, 0.2f, 0.24f});
            }
            Step();
            // Taken to world space, so the rays follow the collider's offset, turn and scale.
            const Vector3 centre = g->transform->TransformPoint(c.center);
            // Uses the largest scale on any axis: the scaled capsule gets 0.3 x 1.5 = 0.45.
            const float reach = c.radius * std::max({c.scale.x, c.scale.y, c.scale.z});
            // The same seed before each run makes both draw the same rays. Any extra draw made in
            // only one of the runs would shift all rays after it and break the comparison by
            // index.
            Random::InitState(11);
            for (int i = 0; i < 600; ++i) {
                const Vector3 origin(Random::Range(-3.0f, 3.0f), Random::Range(-1.0f, 3.0f), Random::Range(-1.0f, 1.0f));
                Vector3 from = origin, aim = centre;
                // Of every six rays, one starts inside, three graze and two aim loosely around the
                // centre: 100, 300 and 200 of the 600.
                const int kind = i % 6;
                if (kind == 0) {
                    // From inside, out any way.
                    from = centre + Vector3(Random::Range(-0.1f, 0.1f), Random::Range(-0.1f, 0.1f), 0);
                    aim = centre + Vector3(Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f));
                } else if (kind <= 3) {
                    // Past the side at about the radius: some just touch, some just miss.
                    const Vector3 dir = glm::normalize(centre - from);
                    // The cross product is at right angles to the ray, so moving the aim along it
                    // shifts the ray sideways, in a direction that varies from ray to ray.
                    Vector3 side = glm::cross(dir, Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 1));
                    side = glm::normalize(side);
                    // For the sphere of radius 0.6 the aim lands 0.54 to 0.69 off the centre. The
                    // second term spreads the aim along y, by up to 0.9 either way for a height of
                    // 1.8, and adds nothing for the sphere, whose height is 0.
                    aim = centre + side * reach * Random::Range(0.9f, 1.15f) +
                          Vector3(0, Random::Range(-c.height, c.height) * 0.5f, 0);
                } else {
                    aim = centre + Vector3(Random::Range(-1.5f, 1.5f), Random::Range(-1.5f, 2.0f), Random::Range(-1.0f, 1.0f));
                }
                // Every seventh ray ends between halfway and the centre, so some stop short of the
                // surface and some just past it. As 7 and 6 share no factor, the short rays fall
                // on all kinds in turn.
                const float length = i % 7 == 0 ? Vec::Distance(from, centre) * Random::Range(0.5f, 1.0f) : 50.0f;
                std::string line = std::to_string(i) + ":";
                RaycastHit hit;
                if (Physics::Raycast(from, aim - from, hit, length)) {
                    line += " nearest " + Line(hit);
                    ++tally.hits;
                } else if (kind >= 1 && kind <= 3) {
                    ++tally.grazing_misses;
                }
                // The hits are not sorted, so both paths must also report them in the same order.
                for (const RaycastHit& h : Physics::RaycastAll(from, aim - from, length)) line += " | " + Line(h);
                trace.push_back(line);
            }
        }
        PhysicsScene::plain_bullet = false;
        return trace;
    }
};

TEST_F(RoundRayTest, CastsPastSpheresAndCapsulesReportWhatBulletsOwnPathDoes) {
    for (const RoundCase& c : kRounds) {
        SCOPED_TRACE(c.what);
        Tally plain_tally, fast_tally;
        // Bullet's own path runs first and is the reference; its tally shows whether the rays are
        // a fair sample, whatever the fast path reports.
        const std::vector<std::string> plain = Cast(c, true, plain_tally);
        const std::vector<std::string> fast = Cast(c, false, fast_tally);
        ASSERT_EQ(fast.size(), plain.size());
        // Stops at the first differing ray, whose number opens the line, rather than listing
        // hundreds of failures with one cause.
        for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(fast[i], plain[i]);
        // The rays must really cover both sides of the surface.
        EXPECT_GT(plain_tally.hits, 150);
        EXPECT_GT(plain_tally.grazing_misses, 30);
    }
}

} // namespace
