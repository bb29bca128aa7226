/*
 * Builds simple targets in code: an object on its physics layer, a box collider and a controller
 * with the health asked for. The collider centres sit at half the height, so the given position is
 * the base of the target.
 */
#include "enemies/EnemyTarget.h"

#include "enemies/EnemyController.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/PhysicsLayer.h"
#include "scene/GameSceneController.h"

namespace enemy_target {

EnemyController* Spawn(engine::World& world, const engine::Vector3& position, float hp, const std::string& name) {
    engine::GameObject* g = world.CreateObject(name);
    g->SetLayer(PhysicsLayer::ENEMY);
    g->transform->SetPosition(position);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize({0.8f, 2.0f, 0.8f});
    box->SetCenter({0, 1.0f, 0});
    auto* enemy = g->AddComponent<EnemyController>();
    enemy->enemy_data.hp_capacity = hp;
    enemy->enemy_data.cur_hp = hp;
    return enemy;
}

namespace {

// A box that keeps a set health from its first frame on, so that tests and the range can
// measure what hits deal; the game's own boxes break at the first hit.
class SturdyWoodBox : public WoodBoxController {
    ENGINE_COMPONENT(SturdyWoodBox, WoodBoxController)
public:
    float sturdy_hp = 1;
    void Start() override {
        WoodBoxController::Start();
        // Set again after the base Start, so the given health stands whatever that call leaves in
        // cur_hp.
        cur_hp = sturdy_hp;
    }
};

} // namespace

ENGINE_DEFINE_COMPONENT(SturdyWoodBox) {}

WoodBoxController* AddWoodBox(engine::GameObject* g, float hp) {
    // Only exactly 1 gives the plain box; 0.5 or 50 gives the sturdy one.
    if (hp == 1) return g->AddComponent<WoodBoxController>();
    auto* box = g->AddComponent<SturdyWoodBox>();
    box->sturdy_hp = hp;
    // Covers hits that arrive before Start has run.
    box->cur_hp = hp;
    return box;
}

WoodBoxController* SpawnWoodBox(engine::World& world, const engine::Vector3& position, float hp) {
    engine::GameObject* g = world.CreateObject("WoodBox");
    g->SetLayer(PhysicsLayer::WOOD_BOX);
    g->transform->SetPosition(position);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetCenter({0, 0.5f, 0});
    return AddWoodBox(g, hp);
}

void RegisterTypes() {
    // SturdyWoodBox is local to this source, so its type can be requested only from here.
    EnemyController::StaticType();
    WoodBoxController::StaticType();
    SturdyWoodBox::StaticType();
}

} // namespace enemy_target
