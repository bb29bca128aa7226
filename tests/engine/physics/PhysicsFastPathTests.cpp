// The simulation's shortcuts against Bullet's own general path: the same busy arena (walking
// kinematic bodies with moving bone colliders and bite triggers, traps, props, falling debris, a
// character, layers changing and objects coming and going) is played once each way, and every
// step must leave the same pairs in the same order, the same contact points to the bit, the same
// events, the same poses and the same ray hits.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace physics_test;

// Bullet counts the steps of a fast body that it sweeps.
extern int gNumClampedCcdMotions;

namespace {

constexpr int DYNAMIC_SCENE = 17, TRAP = 21, WOOD_BOX = 25, ENEMY_ATTACK = 27, ENEMY_PROJECTILE = 15;


std::string NameOf(const btCollisionObject* o) {
    auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
    return b ? b->owner->name : "?";
}

struct Walker {
    GameObject* root = nullptr;
    GameObject* bone = nullptr;
    GameObject* bite = nullptr;
    Recorder* bite_calls = nullptr;
};

class FastPathTest : public PhysicsTest {
protected:
    // Plays the arena and returns one line per step and per thing it compares.
    std::vector<std::string> Play(bool plain) {
        PhysicsScene::plain_bullet = plain;
        Physics::ReloadLayerMatrix();
        std::vector<std::string> trace;
        {
            World w;
            Build();
            for (int step = 0; step < 240; ++step) {
                Drive(step);
                Step();
                Record(step, trace);
            }
            walkers.clear();
            debris.clear();
            recorders.clear();
        }
        PhysicsScene::plain_bullet = false;
        return trace;
    }

    void Build() {
        Box("floor", {0, -0.5f, 0}, {40, 1, 40}, FLOOR);
        Box("wall_n", {0, 2, 12}, {24, 4, 1}, WALL);
        Box("wall_s", {0, 2, -12}, {24, 4, 1}, WALL);
        Box("wall_e", {12, 2, 0}, {1, 4, 24}, WALL);
        for (int i = 0; i < 6; ++i)
            Box("prop" + std::to_string(i), {-8.0f + 3.2f * i, 0.4f, 4.0f - (i % 3) * 3.0f}, {0.8f, 0.8f, 0.8f}, WOOD_BOX);
        // Traps sink into the floor; one also cuts into a wall.
        for (int i = 0; i < 3; ++i) {
            BoxCollider* trap = Box("trap" + std::to_string(i), {-6.0f + 6.0f * i, 0.4f, i == 2 ? 11.2f : 0.0f},
                                    {3, 1, 3}, TRAP, true);
            Listen(trap->game_object);
        }
        for (int i = 0; i < 12; ++i) {
            Walker wk;
            const std::string n = "walker" + std::to_string(i);
            wk.root = World::Current()->CreateObject(n);
            wk.root->SetLayer(ENEMY);
            wk.root->transform->SetPosition(WalkerAt(i, 0));
            auto* rb = wk.root->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
            auto* capsule = wk.root->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.4f);
            capsule->SetHeight(1.8f);
            capsule->SetCenter({0, 0.9f, 0});
            Listen(wk.root);
            wk.bone = World::Current()->CreateObject(n + "_bone");
            wk.bone->SetLayer(ENEMY);
            wk.bone->transform->SetParent(wk.root->transform, false);
            wk.bone->transform->SetLocalPosition({0, 1.5f, 0});
            wk.bone->AddComponent<BoxCollider>()->SetSize({0.22f, 0.2f, 0.24f});
            wk.bite = World::Current()->CreateObject(n + "_bite");
            wk.bite->SetLayer(ENEMY_ATTACK);
            wk.bite->transform->SetParent(wk.bone->transform, false);
            wk.bite->transform->SetLocalPosition({0, 0, 0.55f});
            auto* bite = wk.bite->AddComponent<SphereCollider>();
            bite->SetRadius(0.6f);
            bite->SetTrigger(true);
            wk.bite_calls = Listen(wk.bite);
            walkers.push_back(wk);
        }
        // A plank thrown back and forth across two traps: both pairs come at once.
        plank = Box("plank", {-3, 0.6f, 7}, {8, 0.3f, 1}, WOOD_BOX)->game_object;
        player = Make<CharacterController>("player", {-10, 1.1f, -2}, PLAYER);
        probe = Make<CharacterController>("probe", {0, 1, 0}, PLAYER);
        // Walks into a door away from the crowd and stays pressed against it, the same sweeps every
        // step, while the door thins in place, gives a little, opens and closes.
        idler = Make<CharacterController>("idler", {3.4f, 1.0f, -8}, PLAYER);
        door = Box("door", {4.3f, 1.0f, -8}, {0.4f, 2, 1.5f}, WALL);
        Listen(player->game_object);
        for (int i = 0; i < 4; ++i) Drop(i);
    }

    Recorder* Listen(GameObject* g) {
        auto* r = g->AddComponent<Recorder>();
        recorders.push_back(r);
        return r;
    }

    // Loose pieces thrown over the props and the crowd.
    void Drop(int i) {
        const std::string n = "debris" + std::to_string(i);
        GameObject* g = World::Current()->CreateObject(n);
        g->SetLayer(DYNAMIC_SCENE);
        g->transform->SetPosition({-7.0f + 1.9f * i, 2.5f + 0.3f * (i % 3), 3.5f - (i % 4) * 2.1f});
        g->transform->SetRotation(glm::angleAxis(0.3f * i, glm::normalize(Vector3(1, 2, 0.5f))));
        if (i % 2) g->AddComponent<SphereCollider>()->SetRadius(0.15f);
        else g->AddComponent<BoxCollider>()->SetSize({0.3f, 0.25f, 0.35f});
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetVelocity({1.5f - 0.5f * (i % 5), 0.5f, 0.8f * ((i % 3) - 1)});
        Listen(g);
        debris.push_back(g);
    }

    static Vector3 WalkerAt(int i, int step) {
        const float a = 0.4f * i + 0.03f * step * (i % 2 ? 1.0f : -1.0f);
        const float r = 3.0f + 0.6f * (i % 5);
        return {r * std::cos(a), 0, r * std::sin(a)};
    }

    void Drive(int step) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            Walker& wk = walkers[i];
            const int k = static_cast<int>(i);
            // Some stand still for a while: their boxes rest.
            if (!(k % 4 == 0 && step > 60 && step < 140)) {
                wk.root->transform->SetPosition(WalkerAt(k, step));
                wk.root->transform->SetRotation(glm::angleAxis(0.05f * step + k, Vector3(0, 1, 0)));
            }
            // The bone sways as an animation would move it.
            wk.bone->transform->SetLocalPosition({0.1f * std::sin(0.2f * step + k), 1.5f, 0.05f * std::cos(0.3f * step)});
            // A bite turns on while it strikes, and off again.
            if (k % 3 == 1) wk.bite->SetLayer((step / 20 + k) % 2 ? ENEMY_PROJECTILE : ENEMY_ATTACK);
        }
        if (step % 10 == 0) plank->transform->SetPosition({-3, 0.6f, step % 20 ? 7.0f : 0.2f * (step % 3)});
        else if (step % 20 < 10) plank->transform->SetPosition({-3 + 0.05f * (step % 10), 0.6f, 0});
        if (step == 90) walkers[5].root->SetActive(false);
        if (step == 130) walkers[5].root->SetActive(true);
        if (step == 100) Physics::IgnoreLayerCollision(TRAP, ENEMY, true);
        if (step == 170) Physics::IgnoreLayerCollision(TRAP, ENEMY, false);
        if (step % 30 == 15) Drop(4 + step / 30);
        // For a while nothing loose is left: the crowd, the traps and the bites go on alone.
        if (step == 196) {
            for (GameObject* g : debris) {
                std::erase_if(recorders, [&](Recorder* r) { return r->game_object == g; });
                World::Current()->Destroy(g);
            }
            debris.clear();
        }
        if (step == 150 && !debris.empty()) {
            std::erase_if(recorders, [&](Recorder* r) { return r->game_object == debris.front(); });
            World::Current()->Destroy(debris.front());
            debris.erase(debris.begin());
        }
        player->Move({0.1f, -0.05f, 0.02f * std::sin(0.1f * step)});
        if (step == 40) door->SetSize({0.2f, 2, 1.5f});
        if (step == 60) door->transform->SetPosition({4.32f, 1.0f, -8});
        if (step == 80) door->transform->SetPosition({4.4f, 5.0f, -8});
        if (step == 85) door->transform->SetPosition({4.4f, 1.0f, -8});
        idler->Move({0.05f, -0.05f, 0});
    }

    void Record(int step, std::vector<std::string>& trace) {
        PhysicsScene* scene = PhysicsScene::Current(false);
        ASSERT_NE(scene, nullptr);
        btDiscreteDynamicsWorld& dw = scene->DynamicsWorld();
        const std::string at = "step " + std::to_string(step) + ": ";
        std::string pairs = at + "pairs";
        btBroadphasePairArray& array = dw.getBroadphase()->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i)
            pairs += " " + NameOf(static_cast<btCollisionObject*>(array[i].m_pProxy0->m_clientObject)) + "|" +
                     NameOf(static_cast<btCollisionObject*>(array[i].m_pProxy1->m_clientObject));
        trace.push_back(pairs);
        btDispatcher* d = dw.getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i) {
            btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            std::string line = at + "manifold " + NameOf(m->getBody0()) + "|" + NameOf(m->getBody1());
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                line += " [" + Bits(p.getPositionWorldOnB()) + " " + Bits(p.m_normalWorldOnB) + " " +
                        Bits(p.getDistance()) + " " + std::to_string(p.m_index0) + "/" + std::to_string(p.m_index1) + "]";
            }
            trace.push_back(line);
        }
        for (GameObject* g : debris)
            trace.push_back(at + g->name + " at " + Bits(g->transform->Position()) + " " +
                            Bits(Vector3(g->transform->Rotation().x, g->transform->Rotation().y, g->transform->Rotation().z)));
        // The walkers' velocities as Bullet took them from their poses, also while they stand.
        for (const Walker& wk : walkers)
            if (auto* rb = wk.root->GetComponent<Rigidbody>(); rb && wk.root->ActiveInHierarchy())
                trace.push_back(at + wk.root->name + " moves " + Bits(rb->Velocity()) + " " + Bits(rb->AngularVelocity()));
        trace.push_back(at + "player at " + Bits(player->transform->Position()));
        trace.push_back(at + "idler at " + Bits(idler->transform->Position()) + " flags " +
                        std::to_string(idler->LastCollisionFlags()));
        // Short walks out of the crowd in every direction, as enemies and the player take them.
        for (int k = 0; k < 12; ++k) {
            const float a = 0.5236f * k + 0.02f * step;
            probe->transform->SetPosition({2.5f * std::cos(0.05f * step), 1.0f, 2.5f * std::sin(0.05f * step)});
            probe->Move({1.6f * std::cos(a), -0.3f, 1.6f * std::sin(a)});
            trace.push_back(at + "probe " + std::to_string(k) + " " + Bits(probe->transform->Position()));
        }
        // Casts through the crowd as the camera, the guns and the sight checks make them.
        const Vector3 origins[] = {player->transform->Position(), {0, 1.2f, -9}, {-11, 2.5f, 10}, {0, 6, 0}};
        const int masks[] = {Physics::kAllLayers, Mask({FLOOR, WALL, WOOD_BOX}), Mask({ENEMY, DYNAMIC_SCENE})};
        // Now and then a walker turns wall after the step's sync and back after the casts: the casts
        // must see it where its layer is now, not where the sync left it.
        GameObject* turncoat = step % 5 == 2 ? walkers[step % walkers.size()].root : nullptr;
        if (turncoat) turncoat->SetLayer(WALL);
        for (const Vector3& o : origins)
            for (int k = 0; k < 24; ++k) {
                const float yaw = 0.2618f * k + 0.01f * step, pitch = -0.6f + 0.05f * (k % 12);
                const Vector3 dir(std::cos(pitch) * std::cos(yaw), std::sin(pitch), std::cos(pitch) * std::sin(yaw));
                const int mask = masks[k % 3];
                const auto triggers = k % 2 ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
                RaycastHit hit;
                std::string line = at + "ray " + std::to_string(k) + " ";
                if (Physics::Raycast(o, dir, hit, k % 4 ? 100.0f : 30.0f, mask, triggers))
                    line += hit.collider->game_object->name + " " + Bits(hit.point) + " " + Bits(hit.normal) + " " +
                            Bits(hit.distance);
                auto all = Physics::RaycastAll(o, dir, 100.0f, mask, triggers);
                std::vector<std::string> names;
                // In the order they come: callers take the list as Bullet's walk gives it.
                for (const RaycastHit& h : all) names.push_back(h.collider->game_object->name + "@" + Bits(h.distance));
                for (const std::string& n : names) line += " " + n;
                trace.push_back(line);
            }
        if (turncoat) turncoat->SetLayer(ENEMY);
        for (Recorder* r : recorders) {
            for (const std::string& call : r->calls) trace.push_back(at + r->game_object->name + " " + call);
            for (const Collision& c : r->contacts)
                for (const ContactPoint& p : c.contacts)
                    trace.push_back(at + r->game_object->name + " contact " + Bits(p.point) + " " + Bits(p.normal));
            r->calls.clear();
            r->contacts.clear();
        }
    }

    std::vector<Walker> walkers;
    std::vector<GameObject*> debris;
    std::vector<Recorder*> recorders;
    CharacterController* player = nullptr;
    CharacterController* probe = nullptr;
    CharacterController* idler = nullptr;
    BoxCollider* door = nullptr;
    GameObject* plank = nullptr;
};

TEST_F(FastPathTest, TheBusyArenaPlaysAsOnBulletsOwnPath) {
    const std::vector<std::string> fast = Play(false);
    const std::vector<std::string> plain = Play(true);
    ASSERT_FALSE(plain.empty());
    size_t events = 0, contacts = 0;
    for (const std::string& line : plain) {
        events += line.find(" enter ") != std::string::npos || line.find(" exit ") != std::string::npos;
        contacts += line.find(" contact ") != std::string::npos;
    }
    // The arena really exercises what is compared.
    EXPECT_GT(events, 20u);
    EXPECT_GT(contacts, 20u);
    const size_t n = std::min(fast.size(), plain.size());
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(fast[i], plain[i]) << "first difference at line " << i;
    EXPECT_EQ(fast.size(), plain.size());
}

// A character pressed against a wall asks the same sweeps every step while a loose ball far off
// keeps the world changing: when the wall gives a little, is rebuilt in place, turns or comes
// back, the character must follow it as on Bullet's own path.
TEST_F(FastPathTest, APressedCharacterFollowsTheWallItLeansOn) {
    auto play = [&](bool plain) {
        PhysicsScene::plain_bullet = plain;
        std::vector<std::string> trace;
        {
            World w;
            Box("floor", {0, -0.5f, 0}, {40, 1, 40}, FLOOR);
            BoxCollider* wall = Box("wall", {1.0f, 1, 0}, {0.4f, 2, 2}, WALL);
            auto* ball = Ball("ball", {-10, 3, -10}, 0.2f, DYNAMIC_SCENE);
            ball->game_object->AddComponent<Rigidbody>()->SetVelocity({0.5f, 0, 0.3f});
            auto* leaner = Make<CharacterController>("leaner", {0, 1.0f, 0}, PLAYER);
            for (int step = 0; step < 80; ++step) {
                if (step == 20) wall->transform->SetPosition({1.02f, 1, 0});
                if (step == 30) wall->SetSize({0.36f, 2, 2});
                if (step == 40) wall->transform->SetRotation(glm::angleAxis(0.05f, Vector3(0, 1, 0)));
                if (step == 50) wall->transform->SetPosition({0.99f, 1, 0});
                if (step == 60) wall->transform->SetPosition({1.0f, 1, 0});
                leaner->Move({0.05f, -0.05f, 0});
                Step();
                trace.push_back("step " + std::to_string(step) + ": " + Bits(leaner->transform->Position()) + " " +
                                std::to_string(leaner->LastCollisionFlags()));
            }
        }
        PhysicsScene::plain_bullet = false;
        return trace;
    };
    const std::vector<std::string> fast = play(false);
    EXPECT_EQ(fast, play(true));
}

// A character dropped where several colliders cut into its capsule at once (a pit between walls,
// a prop and a kinematic walker, on a floor) is pushed out of them all: each push adds up the
// overlaps in the order the broadphase meets them, so it must come out as on Bullet's own path.
TEST_F(FastPathTest, AWedgedCharacterIsPushedOutAsOnBulletsOwnPath) {
    auto play = [&](bool plain) {
        PhysicsScene::plain_bullet = plain;
        std::vector<std::string> trace;
        {
            World w;
            Box("floor", {0, -0.5f, 0}, {20, 1, 20}, FLOOR);
            Box("wall_a", {0.62f, 1, 0}, {0.5f, 2, 3}, WALL);
            Box("wall_b", {-0.57f, 1, 0.1f}, {0.5f, 2, 3}, WALL);
            Box("wall_c", {0, 1, 0.6f}, {3, 2, 0.5f}, WALL);
            Box("prop", {0.1f, 0.15f, -0.45f}, {0.5f, 0.5f, 0.5f}, WOOD_BOX);
            Box("zone", {0, 1, 0}, {2, 2, 2}, TRAP, true);
            GameObject* walker = World::Current()->CreateObject("walker");
            walker->SetLayer(ENEMY);
            walker->transform->SetPosition({-0.3f, 0, -0.5f});
            auto* rb = walker->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
            walker->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
            auto* wedged = Make<CharacterController>("wedged", {0, 1, 0}, PLAYER);
            // Dropped again and again at spots around the pit, each cutting into a different few.
            for (int step = 0; step < 40; ++step) {
                const float a = 0.7f * step;
                wedged->transform->SetPosition({0.08f * std::cos(a), 0.95f + 0.01f * (step % 5), 0.08f * std::sin(a)});
                wedged->Move({0.01f * std::sin(a), -0.02f, 0.01f * std::cos(a)});
                trace.push_back("step " + std::to_string(step) + ": " + Bits(wedged->transform->Position()) + " " +
                                std::to_string(wedged->LastCollisionFlags()));
                Step();
            }
        }
        PhysicsScene::plain_bullet = false;
        return trace;
    };
    const std::vector<std::string> fast = play(false);
    EXPECT_EQ(fast, play(true));
}

// Heads knocked off fast enough that each step sweeps them: against the floor, walls, a prop,
// kinematic walkers, a trigger they pass through, a wall on a layer they ignore, one another and
// a second piece of their own object. Poses and contacts must come out as on Bullet's own path.
TEST_F(FastPathTest, FastPiecesSweepAsOnBulletsOwnPath) {
    int swept = 0;
    auto play = [&](bool plain) {
        PhysicsScene::plain_bullet = plain;
        std::vector<std::string> trace;
        const int before = gNumClampedCcdMotions;
        {
            World w;
            Box("floor", {0, -0.5f, 0}, {30, 1, 30}, FLOOR);
            Box("wall", {0, 2, 6}, {12, 4, 0.5f}, WALL);
            Box("prop", {2, 0.4f, 2}, {0.8f, 0.8f, 0.8f}, WOOD_BOX);
            Box("zone", {-2, 1, 2}, {2, 2, 2}, TRAP, true);
            Box("screen", {0, 2, -6}, {12, 4, 0.5f}, UI_OBJECT);
            std::vector<GameObject*> walkers, heads;
            for (int i = 0; i < 3; ++i) {
                GameObject* g = World::Current()->CreateObject("walker" + std::to_string(i));
                g->SetLayer(ENEMY);
                g->transform->SetPosition({-3.0f + 3 * i, 0, 3});
                auto* rb = g->AddComponent<Rigidbody>();
                rb->SetIsKinematic(true);
                rb->SetUseGravity(false);
                auto* capsule = g->AddComponent<CapsuleCollider>();
                capsule->SetRadius(0.35f);
                capsule->SetHeight(1.8f);
                capsule->SetCenter({0, 0.9f, 0});
                walkers.push_back(g);
            }
            for (int i = 0; i < 8; ++i) {
                GameObject* g = World::Current()->CreateObject("head" + std::to_string(i));
                g->SetLayer(DYNAMIC_SCENE);
                g->transform->SetPosition({-3.5f + i, 1.2f + 0.3f * (i % 3), 0});
                g->transform->SetRotation(glm::angleAxis(0.4f * i, glm::normalize(Vector3(1, 0.5f, 2))));
                g->AddComponent<BoxCollider>()->SetSize({0.22f, 0.2f, 0.24f});
                if (i == 5) {
                    // A second piece on the same object: its own sweep passes it by.
                    GameObject* jaw = World::Current()->CreateObject("jaw");
                    jaw->SetLayer(DYNAMIC_SCENE);
                    jaw->transform->SetParent(g->transform, false);
                    jaw->transform->SetLocalPosition({0, -0.15f, 0});
                    jaw->AddComponent<BoxCollider>()->SetSize({0.2f, 0.08f, 0.2f});
                }
                auto* rb = g->AddComponent<Rigidbody>();
                rb->SetMass(1);
                rb->SetDrag(1.5f);
                // Out towards the walls, the walkers and the floor, some straight at each other.
                const float a = 0.8f * i;
                rb->SetVelocity({9 * std::cos(a), -4.0f + 2.0f * (i % 4), 9 * std::sin(a) + (i % 2 ? 6.0f : -6.0f)});
                rb->SetAngularVelocity({3.0f, 1.0f * i, -2.0f});
                heads.push_back(g);
            }
            for (int step = 0; step < 120; ++step) {
                for (size_t i = 0; i < walkers.size(); ++i)
                    walkers[i]->transform->SetPosition({-3.0f + 3 * i + 0.5f * std::sin(0.1f * step + i), 0, 3});
                // Thrown again now and then, so the sweeps go on after the first bounces.
                if (step % 30 == 29)
                    for (size_t i = 0; i < heads.size(); ++i)
                        heads[i]->GetComponent<Rigidbody>()->SetVelocity(
                            {-8 * std::sin(0.7f * i + step), 3, 8 * std::cos(0.7f * i + step)});
                Step();
                std::string line = "step " + std::to_string(step) + ":";
                for (GameObject* g : heads)
                    line += " " + Bits(g->transform->Position()) + " " +
                            Bits(Vector3(g->transform->Rotation().x, g->transform->Rotation().y,
                                         g->transform->Rotation().z));
                trace.push_back(line);
                btDispatcher* d = PhysicsScene::Current(false)->DynamicsWorld().getDispatcher();
                for (int m = 0; m < d->getNumManifolds(); ++m) {
                    btPersistentManifold* man = d->getManifoldByIndexInternal(m);
                    std::string c = "  " + NameOf(man->getBody0()) + "|" + NameOf(man->getBody1());
                    for (int k = 0; k < man->getNumContacts(); ++k)
                        c += " " + Bits(man->getContactPoint(k).getPositionWorldOnB()) + " " +
                             Bits(man->getContactPoint(k).getDistance());
                    trace.push_back(c);
                }
            }
        }
        if (plain) swept = gNumClampedCcdMotions - before;
        PhysicsScene::plain_bullet = false;
        return trace;
    };
    const std::vector<std::string> fast = play(false);
    const std::vector<std::string> plain = play(true);
    // The pieces really are swept, many times over.
    EXPECT_GT(swept, 100);
    const size_t n = std::min(fast.size(), plain.size());
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(fast[i], plain[i]) << "first difference at line " << i;
    EXPECT_EQ(fast.size(), plain.size());
}

} // namespace
