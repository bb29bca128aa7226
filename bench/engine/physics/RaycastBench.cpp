// 1,000 ray casts against 100 colliders through our physics layer, and the same casts straight
// against a Bullet world holding the same shapes. The two must agree hit for hit; the ratio of
// their times is printed at the end (our layer should stay within 1.2x).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

constexpr int kColliders = 100, kRays = 1000;
constexpr int kLayers[] = {10, 11, 12, 25}; // floor, wall, enemy, wood box
constexpr int kMask = (1 << 11) | (1 << 12) | (1 << 25);

struct Placed {
    int kind; // 0 box, 1 sphere, 2 capsule
    Vector3 position, size;
    Quaternion rotation;
    int layer;
};

struct Ray3 {
    Vector3 origin, direction;
    float length;
};

// A yard of 100 colliders of every kind in a 60 x 60 area, and rays shot across it from
// head height, as weapons and line-of-sight tests do.
struct Yard {
    std::vector<Placed> placed;
    std::vector<Ray3> rays;

    World world;
    std::vector<Collider*> ours;

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> bullet;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    Yard() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-30, 30), size(0.5f, 3), angle(0, 360), unit(-1, 1);
        for (int i = 0; i < kColliders; ++i)
            placed.push_back({i % 3, {pos(rng), size(rng), pos(rng)}, {size(rng), size(rng), size(rng)},
                              Quat::Euler(0, angle(rng), 0), kLayers[i % 4]});
        for (int i = 0; i < kRays; ++i) {
            Vector3 d{unit(rng), unit(rng) * 0.1f, unit(rng)};
            rays.push_back({{pos(rng), 1.2f, pos(rng)}, glm::normalize(d), 80});
        }

        for (const Placed& p : placed) {
            GameObject* g = world.CreateObject("c");
            g->SetLayer(p.layer);
            g->transform->SetPositionAndRotation(p.position, p.rotation);
            Collider* c = nullptr;
            if (p.kind == 0) {
                auto* b = g->AddComponent<BoxCollider>();
                b->SetSize(p.size);
                c = b;
            } else if (p.kind == 1) {
                auto* s = g->AddComponent<SphereCollider>();
                s->SetRadius(p.size.x * 0.5f);
                c = s;
            } else {
                auto* cap = g->AddComponent<CapsuleCollider>();
                cap->SetRadius(p.size.x * 0.3f);
                cap->SetHeight(p.size.y + p.size.x * 0.6f);
                c = cap;
            }
            ours.push_back(c);
        }

        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        bullet = std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), config.get());
        for (size_t i = 0; i < placed.size(); ++i) {
            // The very shape our collider built, so both worlds hold the same geometry.
            ColliderShape built = ours[i]->BuildShape(Vector3(1));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(built.shape.get());
            // The pose as our transform holds it (normalised), so both worlds see the same numbers.
            Vector3 pos = ours[i]->transform->Position();
            Quaternion rot = ours[i]->transform->Rotation();
            o->setWorldTransform(btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w), btVector3(pos.x, pos.y, pos.z)));
            o->setUserIndex(static_cast<int>(i));
            bullet->addCollisionObject(o.get(), 1 << placed[i].layer, -1);
            shapes.push_back(std::move(built.shape));
            objects.push_back(std::move(o));
        }
        bullet->updateAabbs();
        // A balanced tree for the reference, so the ratio does not flatter our layer.
        broadphase->optimize();
    }

    // Index of the collider each ray hits first (-1 for none), and the distance.
    int Ours(const Ray3& r, float& distance) {
        RaycastHit hit;
        if (!Physics::Raycast(r.origin, r.direction, hit, r.length, kMask)) return -1;
        distance = hit.distance;
        for (size_t i = 0; i < ours.size(); ++i)
            if (ours[i] == hit.collider) return static_cast<int>(i);
        return -2;
    }
    int Bullet(const Ray3& r, float& distance) {
        btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        Vector3 e = r.origin + r.direction * r.length;
        btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterGroup = -1;
        cb.m_collisionFilterMask = kMask;
        cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        bullet->rayTest(from, to, cb);
        if (!cb.hasHit()) return -1;
        distance = cb.m_closestHitFraction * r.length;
        return cb.m_collisionObject->getUserIndex();
    }
};

Yard& TheYard() {
    static Yard yard;
    return yard;
}

void BM_RaycastsOurLayer(benchmark::State& state) {
    Yard& y = TheYard();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray3& r : y.rays) {
            float d = 0;
            hits += y.Ours(r, d) >= 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastsOurLayer)->Unit(benchmark::kMicrosecond);

void BM_RaycastsBullet(benchmark::State& state) {
    Yard& y = TheYard();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray3& r : y.rays) {
            float d = 0;
            hits += y.Bullet(r, d) >= 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastsBullet)->Unit(benchmark::kMicrosecond);

// Remembers each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int CrowdDisagreements(int frames); // CrowdBench.cpp

int main(int argc, char** argv) {
    Paths::SetContentRoot(GAME_ASSETS_DIR);
    Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    Yard& y = TheYard();
    // Bullet rounds a box's edges by its collision margin (at most 0.04); our slab test meets the
    // sharp edge, a little sooner, or grazes one Bullet misses.
    auto on_box_edge = [&y](int index, const Ray3& r, float distance) {
        if (index < 0 || y.placed[static_cast<size_t>(index)].kind != 0) return false;
        const Vector3 local = y.ours[static_cast<size_t>(index)]->transform->InverseTransformPoint(
            r.origin + r.direction * distance);
        int close = 0;
        for (int i = 0; i < 3; ++i) close += std::fabs(local[i]) > y.placed[static_cast<size_t>(index)].size[i] * 0.5f - 0.06f;
        return close >= 2;
    };
    int hits = 0, mismatches = 0, edges = 0;
    for (const Ray3& r : y.rays) {
        float a = 0, b = 0;
        int ours = y.Ours(r, a), theirs = y.Bullet(r, b);
        hits += ours >= 0;
        if (ours != theirs || (ours >= 0 && std::fabs(a - b) > 1e-3f)) {
            if (on_box_edge(ours, r, a) && (theirs < 0 || b > a - 1e-3f)) {
                ++edges;
                continue;
            }
            ++mismatches;
            std::printf("ray from (%.2f %.2f %.2f): ours %d at %.4f, Bullet %d at %.4f\n", r.origin.x, r.origin.y,
                        r.origin.z, ours, a, theirs, b);
        }
    }
    std::printf("%d rays, %d colliders: %d hits, %d on a box edge Bullet rounds, %d disagreements with Bullet\n", kRays,
                kColliders, hits, edges, mismatches);
    const int crowd = CrowdDisagreements(300);
    std::printf("crowd: %d of 300 frames differ between our physics path and Bullet's own\n", crowd);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.times.find("BM_RaycastsOurLayer"), theirs = reporter.times.find("BM_RaycastsBullet");
    if (ours != reporter.times.end() && theirs != reporter.times.end() && theirs->second > 0)
        std::printf("our layer / Bullet: %.3fx (target 1.2x)\n", ours->second / theirs->second);
    auto fast = reporter.times.find("BM_CrowdFrameOurPath"), plain = reporter.times.find("BM_CrowdFrameBullet");
    if (fast != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
        std::printf("crowd frame, our path / Bullet's: %.3fx\n", fast->second / plain->second);
    benchmark::Shutdown();
    // A disagreement fails the run; the timings above still show.
    return mismatches || crowd ? 1 : 0;
}
