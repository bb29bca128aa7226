/*
 * Holds enemies that walk in while the trigger is armed. OnTriggerEnter starts the railing of an
 * enemy that passes its checks and lists it; ReleaseRailEnemys disarms the trigger and ends the
 * railing of the whole list, while RemoveEnemy just takes one off the list.
 */
#include "enemies/navigation/EnemyRailController.h"

#include <algorithm>

#include "enemies/EnemyController.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "player/PhysicsLayer.h"

ENGINE_DEFINE_COMPONENT(EnemyRailController) { b.Field("rail_triger", &EnemyRailController::rail_triger); }

void EnemyRailController::ReleaseRailEnemys() {
    rail_triger = false;
    // Taken first: an enemy let go may change the list from its state change.
    std::vector<engine::Handle<EnemyController>> held;
    held.swap(rail_enemys);
    for (auto& h : held) {
        EnemyController* enemy = h.Get();
        if (!enemy) continue;
        // Cleared before EndRailing, so the state change it sets off no longer finds this rail on
        // the enemy.
        enemy->cur_rail = nullptr;
        enemy->EndRailing();
    }
}

void EnemyRailController::RemoveEnemy(EnemyController* enemy) {
    // The same sweep drops handles whose enemy no longer exists.
    rail_enemys.erase(std::remove_if(rail_enemys.begin(), rail_enemys.end(),
                                     [&](const auto& h) { return !h || h.Get() == enemy; }),
                      rail_enemys.end());
}

void EnemyRailController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* obj = other.game_object;
    if (!obj) return;
    engine::Log::Info("other:", obj->name);
    if (!rail_triger || obj->Layer() != PhysicsLayer::ENEMY) return;
    auto* enemy = obj->GetComponent<EnemyController>();
    if (!enemy || !enemy->RailEnable() || enemy->IsRail() || enemy->IsDead()) return;
    enemy->StartRailing();
    enemy->cur_rail = this;
    rail_enemys.emplace_back(enemy);
}
