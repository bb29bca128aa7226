// A frame of physics under a full house: 32 walking kinematic bodies with a swaying bone box and
// a bite trigger each, traps and props on the floor, loose pieces falling among them, a character
// walking through, two camera casts a frame. Played through the simulation's own shortcuts and,
// in the same process, on Bullet's general path (PhysicsScene::plain_bullet); both must leave
// the same pairs, contact points and hits every frame, and main prints the ratio of their times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

// Builds one crowd scene twice, on our physics path and on Bullet's, and drives both with motion
// that depends only on a frame counter. Frame advances a Crowd by one step and, when asked, writes
// down what physics left as text; CrowdDisagreements compares those texts, while RunCrowd times
// the same frames without recording. The path is chosen through a static flag that is raised only
// inside the Crowd constructor, and since several worlds can be alive, each Crowd makes its own
// world current before using it.
constexpr int kWalkers = 32;
constexpr int FLOOR = 10, WALL = 11, ENEMY = 12, PLAYER = 9, ENEMY_PROJECTILE = 15, DYNAMIC_SCENE = 17, TRAP = 21,
              WOOD_BOX = 25, ENEMY_ATTACK = 27;

std::string Bits(float f) {
    char buf[32];
    // Hexadecimal output keeps every bit of a finite float. With %f, 0.1f and the next float above
    // it would both print as 0.100000 and a small drift would go unseen.
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(f));
    return buf;
}

std::string NameOf(const btCollisionObject* o) {
    // The user pointer is a void*, so this cast is right only for objects whose pointer was set to
    // a PhysicsBody; one with no pointer shows as "?".
    auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
    return b ? b->owner->name : "?";
}

class Crowd {
public:
    explicit Crowd(bool plain) {
        // Put back to false at the end of the constructor, so a scene has to take up its path
        // while it is being built. By the first Frame the flag reads false for both crowds.
        PhysicsScene::plain_bullet = plain;
        world.MakeCurrent();
        // Centred at -0.5 and 1 thick, so the floor's top is at y = 0, which the heights below
        // count on: a 0.8 prop centred at 0.4 stands exactly on it.
        Box("floor", {0, -0.5f, 0}, {60, 1, 60}, FLOOR, false);
        Box("wall_n", {0, 2, 20}, {40, 4, 1}, WALL, false);
        Box("wall_s", {0, 2, -20}, {40, 4, 1}, WALL, false);
        Box("wall_e", {20, 2, 0}, {1, 4, 40}, WALL, false);
        Box("wall_w", {-20, 2, 0}, {1, 4, 40}, WALL, false);
        for (int i = 0; i < 6; ++i)
            Box("prop" + std::to_string(i), {-12.0f + 5 * i, 0.4f, 9.0f - (i % 3) * 6}, {0.8f, 0.8f, 0.8f}, WOOD_BOX, false);
        for (int i = 0; i < 3; ++i) Box("trap" + std::to_string(i), {-8.0f + 8 * i, 0.4f, -6}, {3, 1, 3}, TRAP, true);
        // Each walker is a chain of root, bone and bite, so the bite follows the bone's sway and
        // the bone follows the walk. Only the root gets a Rigidbody. The capsule is 1.8 high round
        // a centre at 0.9, which puts its foot at the root's own height.
        for (int i = 0; i < kWalkers; ++i) {
            const std::string n = "walker" + std::to_string(i);
            GameObject* root = world.CreateObject(n);
            root->SetLayer(ENEMY);
            root->transform->SetPosition(At(i, 0));
            auto* rb = root->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
            auto* capsule = root->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.4f);
            capsule->SetHeight(1.8f);
            capsule->SetCenter({0, 0.9f, 0});
            GameObject* bone = world.CreateObject(n + "_bone");
            bone->SetLayer(ENEMY);
            bone->transform->SetParent(root->transform, false);
            bone->transform->SetLocalPosition({0, 1.5f, 0});
            bone->AddComponent<BoxCollider>()->SetSize({0.22f, 0.2f, 0.24f});
            GameObject* bite = world.CreateObject(n + "_bite");
            bite->SetLayer(ENEMY_ATTACK);
            bite->transform->SetParent(bone->transform, false);
            bite->transform->SetLocalPosition({0, 0, 0.55f});
            auto* sphere = bite->AddComponent<SphereCollider>();
            sphere->SetRadius(0.6f);
            sphere->SetTrigger(true);
            walkers.push_back({root, bone, bite});
        }
        player = world.CreateObject("player");
        player->SetLayer(PLAYER);
        player->transform->SetPosition({-15, 1.1f, -3});
        controller = player->AddComponent<CharacterController>();
        PhysicsScene::plain_bullet = false;
    }

    // One frame: the crowd walks, the bones sway, some bites strike, pieces fall, the player
    // walks, the world ticks and the camera casts. Returns what the frame left, for comparison.
    std::string Frame(bool record) {
        // CrowdDisagreements steps two crowds in turn, so the other one's world may be current on
        // entry. The static Physics casts and PhysicsScene::Current below take no world of their
        // own.
        world.MakeCurrent();
        for (int i = 0; i < kWalkers; ++i) {
            Walker& w = walkers[static_cast<size_t>(i)];
            // A quarter of the crowd stands and bites, as around a player.
            if (i % 4 != 0) {
                w.root->transform->SetPosition(At(i, frame));
                w.root->transform->SetRotation(glm::angleAxis(0.05f * frame + i, Vector3(0, 1, 0)));
            }
            w.bone->transform->SetLocalPosition({0.1f * std::sin(0.2f * frame + i), 1.5f, 0.05f * std::cos(0.3f * frame)});
            // The layer flips every 15 frames. The biters' indices are multiples of 4 and so even,
            // which makes all eight flip together: ENEMY_ATTACK on frames 0 to 14,
            // ENEMY_PROJECTILE on 15 to 29.
            if (i % 4 == 0) w.bite->SetLayer((frame / 15 + i) % 2 ? ENEMY_PROJECTILE : ENEMY_ATTACK);
        }
        if (frame % 20 == 0) Drop();
        // The walkers' poses, the drop and this move all come before the tick, so the step and the
        // casts after it see the new positions.
        controller->Move({0.08f * std::cos(0.01f * frame), -0.1f, 0.08f * std::sin(0.013f * frame)});
        world.Tick(1.0f / 30.0f);
        std::string out;
        const Vector3 eye = player->transform->Position() + Vector3(0, 1.5f, 0);
        const Vector3 ahead(std::cos(0.02f * frame), -0.05f, std::sin(0.02f * frame));
        // The player's own layer is left out, as the casts start above the player; so are the
        // traps, the loose pieces and the bites.
        const int mask = (1 << FLOOR) | (1 << WALL) | (1 << WOOD_BOX) | (1 << ENEMY);
        RaycastHit hit;
        // The cast stands before the test of `record`, so a timed frame still pays for both casts
        // and skips only the text. `hit` is read only after a cast that returned true.
        if (Physics::Raycast(eye, -ahead, hit, 4.0f, mask) && record)
            out.append(hit.collider->game_object->name).append(Bits(hit.distance));
        if (Physics::Raycast(eye, ahead, hit, 100.0f, mask) && record)
            out.append(hit.collider->game_object->name).append(Bits(hit.distance));
        // Counted before the early return, so recorded and unrecorded frames move the scene on
        // alike.
        ++frame;
        if (!record) return out;
        btDiscreteDynamicsWorld& dw = PhysicsScene::Current(false)->DynamicsWorld();
        btBroadphasePairArray& pairs = dw.getBroadphase()->getOverlappingPairCache()->getOverlappingPairArray();
        // Pairs are written in the cache's own order, unsorted, so the two paths must agree on the
        // order as well as on the pairs. The contacts below are treated the same way.
        for (int i = 0; i < pairs.size(); ++i) {
            out.append(" ").append(NameOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)));
            out.append("|").append(NameOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)));
        }
        for (int i = 0; i < dw.getDispatcher()->getNumManifolds(); ++i) {
            btPersistentManifold* m = dw.getDispatcher()->getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                // Of each contact only the depth and the height of the point on B are kept.
                out.append(" ").append(Bits(p.getDistance())).append(Bits(p.getPositionWorldOnB().y()));
            }
        }
        // The player's place closes the text, which catches a character sweep that ended elsewhere
        // even when pairs and contacts match.
        out.append(" ").append(Bits(player->transform->Position().x)).append(Bits(player->transform->Position().z));
        return out;
    }

private:
    // Plain pointers to objects the Crowd's world created; nothing here deletes them.
    struct Walker {
        GameObject* root;
        GameObject* bone;
        GameObject* bite;
    };

    void Box(const std::string& name, const Vector3& at, const Vector3& size, int layer, bool trigger) {
        GameObject* g = world.CreateObject(name);
        g->SetLayer(layer);
        g->transform->SetPosition(at);
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
    }

    // Loose pieces land among the crowd and go after a few seconds.
    void Drop() {
        // The frame number makes the name unique, so a difference in the pair list can be traced
        // to one piece.
        GameObject* g = world.CreateObject("piece" + std::to_string(frame));
        g->SetLayer(DYNAMIC_SCENE);
        g->transform->SetPosition({-10.0f + (frame % 7) * 3, 2.5f, -8.0f + (frame % 5) * 4});
        g->AddComponent<BoxCollider>()->SetSize({0.3f, 0.25f, 0.35f});
        g->AddComponent<Rigidbody>()->SetVelocity({1, 0.5f, -0.5f});
        // Four seconds are 120 ticks of 1/30 s, and a piece falls every 20 frames, so about six
        // are present at a time once the scene has run that long.
        world.Destroy(g, 4.0f);
    }

    static Vector3 At(int i, int frame) {
        // Even walkers circle one way and odd ones the other, 0.02 radians a frame, so neighbours
        // keep crossing. Walker 10 starts at angle 2.0 on radius 1.2 + 0.35 * 1 = 1.55; the radii
        // run from 1.2 to 4.0.
        const float a = 0.2f * i + 0.02f * frame * (i % 2 ? 1.0f : -1.0f);
        const float r = 1.2f + 0.35f * (i % 9); // packed round the middle, as round a player
        return {r * std::cos(a), 0, r * std::sin(a)};
    }

    World world;
    std::vector<Walker> walkers;
    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
    // The only clock of the scene: every pose, drop and cast direction derives from it, so two
    // crowds at the same frame get the same input.
    int frame = 0;
};

void RunCrowd(benchmark::State& state, bool plain) {
    Crowd crowd(plain);
    // Sixty untimed frames, two seconds of play, let contacts form and the first three pieces
    // drop. The timed loop carries on from there, each iteration being the next frame and not a
    // repeat.
    for (int i = 0; i < 60; ++i) crowd.Frame(false);
    for (auto _ : state) benchmark::DoNotOptimize(crowd.Frame(false));
}

void BM_CrowdFrameOurPath(benchmark::State& state) { RunCrowd(state, false); }
void BM_CrowdFrameBullet(benchmark::State& state) { RunCrowd(state, true); }
// The main in RaycastBench.cpp looks both times up by these function names; after a rename there
// would be no crowd ratio printed.
BENCHMARK(BM_CrowdFrameOurPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdFrameBullet)->Unit(benchmark::kMicrosecond);

} // namespace

// Frames of the crowd on which the two paths left something different.
int CrowdDisagreements(int frames) {
    Crowd ours(false), bullet(true);
    int differ = 0;
    for (int i = 0; i < frames; ++i) {
        const std::string a = ours.Frame(true), b = bullet.Frame(true);
        // `differ` goes up only when the texts differ, and the print happens only at the first
        // such frame. Later differences may merely follow from that one, as each frame builds on
        // the last.
        if (a != b && differ++ == 0) std::printf("crowd frame %d differs:\n  ours:   %s\n  Bullet: %s\n", i, a.c_str(), b.c_str());
    }
    return differ;
}
