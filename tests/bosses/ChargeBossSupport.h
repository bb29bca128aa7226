#pragma once
// The rock thrower's and the wrestler's tests: both bosses from their shipped templates and table
// rows in the enemy test world, their clip draws scripted, and candidates of every table of the
// players' side that write their hits down.
#include <deque>
#include <string>
#include <type_traits>

#include "bosses/BossRules.h"
#include "bosses/BossTypes.h"
#include "bosses/haoke/HaokeController.h"
#include "bosses/wrestler/WrestlerController.h"
#include "engine/physics/Collider.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/avatars/GuardianForceController.h"
#include "scene/NPCController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace charge_boss_test {

// A boss whose flinch draws come from a list (0 once it runs out).
template <class Boss>
class ScriptedHurtDraws : public Boss {
public:
    mutable std::deque<int> clip_draws;

protected:
    int HurtDraw() const override {
        if (clip_draws.empty()) return 0;
        const int d = clip_draws.front();
        clip_draws.pop_front();
        return d;
    }
};

class ScriptedHaoke : public ScriptedHurtDraws<HaokeController> {
    ENGINE_COMPONENT(ScriptedHaoke, HaokeController)
};
class ScriptedWrestler : public ScriptedHurtDraws<WrestlerController> {
    ENGINE_COMPONENT(ScriptedWrestler, WrestlerController)
};

// Entered in the players' table by the test, not by its own start.
class TouchPlayer : public enemies_test::HitLog<PlayerController> {
    ENGINE_COMPONENT(TouchPlayer, PlayerController)
public:
    void Start() override {}
};
class TouchNpc : public enemies_test::HitLog<NPCController> {
    ENGINE_COMPONENT(TouchNpc, NPCController)
public:
    void Start() override {}
};
class TouchGuardian : public enemies_test::HitLog<GuardianForceController> {
    ENGINE_COMPONENT(TouchGuardian, GuardianForceController)
public:
    void Start() override {}
};
class TouchEnemy : public enemies_test::HitLog<enemies_test::ProbeEnemy> {
    ENGINE_COMPONENT(TouchEnemy, enemies_test::ProbeEnemy)
};

class ChargeBossWorld : public enemies_test::EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        RegisterBossTypes();
        (void)ScriptedHaoke::StaticType();
        (void)ScriptedWrestler::StaticType();
        (void)TouchPlayer::StaticType();
        (void)TouchNpc::StaticType();
        (void)TouchGuardian::StaticType();
        (void)TouchEnemy::StaticType();
        testing_support::FreshSaveDir("charge_boss");
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_dps = 10;
        config->LoadEnemyConfig();
        map = scene->game_object->GetComponent<EnemyMap>();
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        map->ResetEnemyMapInfo({EnemyType::E_HAOKE_A, EnemyType::E_HAOKE_B, EnemyType::E_WRESTLER});
        EnemyFactory::SetKindClassName(EnemyType::E_HAOKE_A, ScriptedHaoke::StaticType().name);
        EnemyFactory::SetKindClassName(EnemyType::E_HAOKE_B, ScriptedHaoke::StaticType().name);
        EnemyFactory::SetKindClassName(EnemyType::E_WRESTLER, ScriptedWrestler::StaticType().name);
    }

    // From the shipped holder through the factory, set up at the next frame.
    template <class T>
    T* Spawn(EnemyType type, const engine::Vector3& at = {0, 0, 0}) {
        auto* e = dynamic_cast<T*>(EnemyFactory::CreateEnemyGetEnemyController(type, at, engine::Quaternion(1, 0, 0, 0)));
        if (!e) ADD_FAILURE() << "no boss of type " << int(type);
        Frame();
        return e;
    }
    // Out of the show, in Idle.
    template <class T>
    T* SpawnStanding(EnemyType type, const engine::Vector3& at = {0, 0, 0}) {
        T* e = Spawn<T>(type, at);
        for (int i = 0; i < 300 && e && e->CurrentStateType() == EnemyStateType::Show; ++i) Frame();
        return e;
    }
    ScriptedHaoke* Haoke(const engine::Vector3& at = {0, 0, 0}) { return SpawnStanding<ScriptedHaoke>(EnemyType::E_HAOKE_A, at); }
    ScriptedWrestler* Wrestler(const engine::Vector3& at = {0, 0, 0}) {
        return SpawnStanding<ScriptedWrestler>(EnemyType::E_WRESTLER, at);
    }

    // A candidate with a capsule on its table's layer.
    template <class T>
    T* Candidate(const engine::Vector3& at) {
        engine::GameObject* g = world->CreateObject("Candidate");
        g->transform->SetPosition(at);
        auto* c = g->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.8f);
        c->SetCenter({0, 0.9f, 0});
        if constexpr (std::is_base_of_v<EnemyController, T>) enemies_test::AddClips(g);
        T* t = g->AddComponent<T>();
        if constexpr (std::is_base_of_v<PlayerController, T>) g->SetLayer(PhysicsLayer::PLAYER);
        if constexpr (std::is_base_of_v<NPCController, T>) g->SetLayer(PhysicsLayer::NPC);
        return t;
    }
    TouchPlayer* Player(const engine::Vector3& at, int user = 1) {
        TouchPlayer* p = Candidate<TouchPlayer>(at);
        scene->Player_Set[ZNetUser(user, "p" + std::to_string(user))] = p;
        if (!scene->player_controller) scene->player_controller = p;
        return p;
    }
    // A wall on the WALL layer, centred at `at`.
    engine::GameObject* Wall(const engine::Vector3& at, const engine::Vector3& size) {
        engine::GameObject* g = world->CreateObject("Wall");
        g->SetLayer(PhysicsLayer::WALL);
        g->transform->SetPosition(at);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        Frame();
        return g;
    }
    // The state the choice takes with the target `distance` ahead along +z.
    template <class T>
    EnemyStateType ChoiceAt(T* boss, ObjectController* target, float distance) {
        target->transform->SetPosition(boss->transform->Position() + engine::Vector3(0, 0, distance));
        boss->target_player = target;
        boss->SetState(boss->IDLE_STATE);
        boss->DetermineNormalState();
        return boss->CurrentStateType();
    }
    // Objects by their copy's name that are still there.
    int CountOf(const std::string& name) {
        int n = 0;
        for (auto& g : world->Objects()) n += g && !g->IsDestroyPending() && g->name == name + "(Clone)";
        return n;
    }

    // Copies by name that are out in the scene (a pool's spares wait inactive).
    int Shown(const std::string& name) {
        int n = 0;
        for (auto& g : world->Objects())
            n += g && !g->IsDestroyPending() && g->ActiveInHierarchy() && g->name == name + "(Clone)";
        return n;
    }

    EnemyMap* map = nullptr;
};

} // namespace charge_boss_test
