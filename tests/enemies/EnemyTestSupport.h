#pragma once
// A mission world for enemy tests: the scene driver, a configuration with hand-made enemy rows, a
// probe kind that counts its hooks, clips made in code, and a small arena navigation mesh.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "audio/AnimationUtil.h"
#include "audio/AudioTypes.h"
#include "audio/EffectScripts.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "player/PlayerTypes.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"

namespace enemies_test {

// A kind whose attack plays its clip, counting what the base asks of it.
class ProbeEnemy : public EnemyController {
    ENGINE_COMPONENT(ProbeEnemy, EnemyController)
public:
    int fires = 0, hits = 0, show_over = 0;
    // Every state entered, with the game time it was entered at.
    std::vector<std::pair<EnemyStateType, double>> entered;
    void SetState(EnemyState* state) override {
        EnemyState* before = enemyState;
        EnemyController::SetState(state);
        if (enemyState != before) entered.emplace_back(enemyState->GetStateType(), engine::Time::ScaledTime());
    }
    void Fire() override {
        ++fires;
        AnimationUtil::PlayAnimate(game_object, ANI_ATTACK, engine::WrapMode::Once);
    }
    void CheckHit() override { ++hits; }
    void OnShowOver() override { ++show_over; }
};

// Every clip the base states name, at the given lengths.
inline void AddClips(engine::GameObject* g, float attack_length = 1.0f) {
    auto* anim = g->GetComponent<engine::Animation>();
    if (!anim) anim = g->AddComponent<engine::Animation>();
    anim->play_automatically = false;
    auto add = [&](const char* name, float length, engine::WrapMode mode) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = name;
        clip->length = length;
        clip->wrap_mode = mode;
        anim->AddClip(clip);
    };
    add("Show01", 1.0f, engine::WrapMode::ClampForever);
    add("Idle01", 1.0f, engine::WrapMode::Loop);
    add("Run", 0.8f, engine::WrapMode::Loop);
    add("Attack01", attack_length, engine::WrapMode::Once);
    add("Damage01", 0.5f, engine::WrapMode::Once);
    add("Death01", 1.0f, engine::WrapMode::ClampForever);
    add("Damage_OT01", 1.0f, engine::WrapMode::Loop);
}

// A 16 x 16 floor with an inner wall along x = 0 from z = -4 to the far edge, so going from
// one side to the other means walking round its end near z = -5.
inline engine::NavGeometry ArenaWithInnerWall() {
    engine::NavGeometry g;
    g.AddQuad(engine::Vector3(0, 0, 0), 8, 8);
    g.AddBox(engine::Vector3(0, 1.5f, 2), engine::Vector3(0.3f, 1.5f, 6));
    return g;
}

// The driver with the spawn report recorded: the reward value, and how many enemies the table
// held then.
class RecordingScene : public GameSceneController {
public:
    struct Report {
        float exp;
        size_t registered;
        uint64_t frame;
    };
    std::vector<Report> reports;
    void OnEnemySpawn(float exp) override { reports.push_back({exp, Enemy_Set.size(), engine::Time::FrameCount()}); }
};

class EnemyWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        RegisterAudioTypes();
        RegisterEffectScriptTypes();
        RegisterPlayerTypes();
        RegisterSceneTypes();
        RegisterEnemyTypes();
        (void)ProbeEnemy::StaticType();
        engine::Physics::ReloadLayerMatrix();
        engine::Random::InitState(5);
        world = std::make_unique<engine::World>();
        config = world->CreateObject("GameConfig")->AddComponent<GameConfig>();
        // A bare profile, so the driver does not wake to build one from tables that are not loaded.
        GameData* profile = world->CreateObject("GameData")->AddComponent<GameData>();
        profile->statistics_url.clear();
        profile->cur_quest_info = std::make_shared<QuestInfo>(); // nor to look up the day's first quest
        scene = world->CreateObject("GameScene")->AddComponent<RecordingScene>();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::NavMesh::SetCurrent(nullptr);
        for (int t = 0; t < int(EnemyType::E_COUNT); ++t) EnemyFactory::SetKindClassName(EnemyType(t), "");
        world.reset();
        mesh.reset();
    }

    void Frame(float dt = 1.0f / 30) { world->Tick(dt); }
    void Run(float seconds, float dt = 1.0f / 30) {
        for (int i = 0; i < int(seconds / dt + 0.5f); ++i) Frame(dt);
    }

    void UseArena() {
        std::string error;
        mesh = engine::NavMesh::Build(ArenaWithInnerWall(), engine::NavBuildSettings{}, &error);
        ASSERT_TRUE(mesh) << error;
        engine::NavMesh::SetCurrent(mesh.get());
    }

    EnemyConfig& Row(EnemyType type, const std::string& name) {
        auto row = std::make_shared<EnemyConfig>();
        row->enemy_name = name;
        row->enemy_type = type;
        row->hp_ratio = row->damage_ratio = row->reward_ratio = 1;
        row->attack_range = 1.5f;
        row->speed_val = 3;
        EnemyConfig* raw = row.get();
        config->EnemyConfig_Set.Set(type, std::move(row));
        return *raw;
    }

    // A placeholder enemy made by hand: clips, optionally an agent and the navigation component.
    ProbeEnemy* MakeProbe(const engine::Vector3& at, bool with_nav, float attack_range = 1.5f) {
        engine::GameObject* g = world->CreateObject("Probe");
        g->transform->SetPosition(at);
        AddClips(g);
        if (with_nav) {
            auto* agent = g->AddComponent<engine::NavMeshAgent>();
            agent->acceleration = 1000;
            agent->stopping_distance = 0.5f;
            g->AddComponent<ControllerNavPath>();
        }
        auto* probe = g->AddComponent<ProbeEnemy>();
        probe->enemy_data.attack_range = attack_range;
        probe->enemy_data.move_speed = 4;
        return probe;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::NavMesh> mesh;
    GameConfig* config = nullptr;
    RecordingScene* scene = nullptr;
};

// An enemy kind whose draws come from lists (0 once a list runs out).
template <class Base>
class ScriptedDraws : public Base {
public:
    mutable std::deque<int> clip_draws, break_draws;
    int ClipDraw() const override { return Next(clip_draws); }
    int BreakDraw() const override { return Next(break_draws); }

private:
    static int Next(std::deque<int>& list) {
        if (list.empty()) return 0;
        int d = list.front();
        list.pop_front();
        return d;
    }
};

// One hit a candidate took, as its OnHit was called.
struct TakenHit {
    float damage;
    WeaponController* weapon;
    ObjectController* attacker;
    engine::Vector3 point, normal;
};

// A candidate of one of the scene's tables that only writes its hits down.
template <class Base>
class HitLog : public Base {
public:
    std::vector<TakenHit> hits;
    void OnHit(float d, WeaponController* w, ObjectController* c, const engine::Vector3& p, const engine::Vector3& n) override {
        hits.push_back({d, w, c, p, n});
    }
};

} // namespace enemies_test
