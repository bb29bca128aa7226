#pragma once
// A world for the shark and Halloween tests: the shipped enemy table and templates, a player
// and a friendly character that note every hit with its attacker, and walls that block sight.
#include <string>
#include <vector>

#include "bosses/BossTypes.h"
#include "engine/physics/Collider.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "scene/NPCController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace bosses_test {

struct NotedHit {
    float damage;
    ObjectController* attacker;
};

// A player that only notes its hits.
class NotingPlayer : public PlayerController {
    ENGINE_COMPONENT(NotingPlayer, PlayerController)
public:
    std::vector<NotedHit> hits;
    void OnHit(float d, WeaponController*, ObjectController* by, const engine::Vector3&, const engine::Vector3&) override {
        hits.push_back({d, by});
    }
};

// A friendly character that only notes its hits.
class NotingNpc : public NPCController {
    ENGINE_COMPONENT(NotingNpc, NPCController)
public:
    std::vector<NotedHit> hits;
    void OnHit(float d, WeaponController*, ObjectController* by, const engine::Vector3&, const engine::Vector3&) override {
        hits.push_back({d, by});
    }
};

class BossWorld : public enemies_test::EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        RegisterBossTypes();
        (void)NotingPlayer::StaticType();
        (void)NotingNpc::StaticType();
        testing_support::FreshSaveDir("bosses");
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_dps = 10;
        config->LoadEnemyConfig();
        map = scene->game_object->GetComponent<EnemyMap>();
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        map->ResetEnemyMapInfo({EnemyType::E_SHARK, EnemyType::E_HALLOWEEN, EnemyType::E_HALLOWEEN_SUB});
    }

    template <class T> T* Spawn(EnemyType type, const engine::Vector3& at = {0, 0, 0}) {
        auto* boss = dynamic_cast<T*>(
            EnemyFactory::CreateEnemyGetEnemyController(type, at, engine::Quaternion(1, 0, 0, 0)));
        if (!boss) ADD_FAILURE() << "no boss of type " << int(type);
        Frame();
        return boss;
    }
    // Out of the show, in Idle.
    template <class T> T* SpawnStanding(EnemyType type, const engine::Vector3& at = {0, 0, 0}) {
        T* boss = Spawn<T>(type, at);
        for (int i = 0; i < 200 && boss && boss->CurrentStateType() == EnemyStateType::Show; ++i) Frame();
        return boss;
    }
    NotingPlayer* Player(const engine::Vector3& at) {
        engine::GameObject* g = world->CreateObject("Player");
        g->SetLayer(PhysicsLayer::PLAYER);
        g->transform->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(0.6f, 1.8f, 0.6f));
        box->SetCenter(engine::Vector3(0, 0.9f, 0));
        auto* p = g->AddComponent<NotingPlayer>();
        // Under the key its own first frame enters it with.
        scene->Player_Set[ZNetUser(0, "")] = p;
        if (!scene->player_controller) scene->player_controller = p;
        return p;
    }
    NotingNpc* Npc(const engine::Vector3& at) {
        engine::GameObject* g = world->CreateObject("Npc");
        g->SetLayer(PhysicsLayer::NPC);
        g->transform->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(0.6f, 1.8f, 0.6f));
        box->SetCenter(engine::Vector3(0, 0.9f, 0));
        auto* n = g->AddComponent<NotingNpc>();
        scene->NPC_Set[int(scene->NPC_Set.size()) + 1] = n;
        return n;
    }
    // A wall box: it blocks the sight line between actors.
    engine::GameObject* Wall(const engine::Vector3& center, const engine::Vector3& size) {
        engine::GameObject* g = world->CreateObject("Wall");
        g->SetLayer(PhysicsLayer::WALL);
        g->transform->SetPosition(center);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        return g;
    }
    // Places an actor so that its centre lies `offset` from the boss's centre.
    static void CentreAt(ObjectController* actor, const ObjectController* boss, const engine::Vector3& offset) {
        const engine::Vector3 lift = actor->centroid() - actor->transform->Position();
        actor->transform->SetPosition(boss->centroid() + offset - lift);
    }
    template <class T> std::vector<T*> All() {
        std::vector<T*> out;
        for (T* t : engine::GameObject::FindObjectsOfType<T>())
            if (!t->game_object->IsDestroyPending()) out.push_back(t);
        return out;
    }

    EnemyMap* map = nullptr;
};

} // namespace bosses_test
