/*
 * Answers which targets a blast touches and spawns its visual. Both list builders walk a scene
 * registry and filter it through Reaches; without a scene they return an empty list. They only
 * collect handles, so dealing the damage is left to the caller.
 */
#include "weapons/BlastReach.h"

#include "audio/ObjectPool.h"
#include "player/EnemyActor.h"
#include "scene/GameSceneController.h"

namespace blast_reach {

bool Reaches(const engine::Vector3& point, float radius, const engine::Vector3& target) {
    // Squared lengths avoid a root, and the sight test runs only for targets in range. With radius
    // 5, a target offset by (3,0,4) gives 25 < 25 and is not reached.
    return engine::Vec::SqrMagnitude(target - point) < radius * radius && !GameSceneController::CheckBlockBetween(point, target);
}

std::vector<engine::Handle<ObjectController>> Enemies(const engine::Vector3& point, float radius) {
    std::vector<engine::Handle<ObjectController>> out;
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return out;
    for (const auto& [id, enemy] : scene->Enemy_Set)
        if (enemy && Reaches(point, radius, enemy->centroid())) out.emplace_back(enemy);
    return out;
}

std::vector<engine::Handle<ObjectController>> WoodBoxes(const engine::Vector3& point, float radius) {
    std::vector<engine::Handle<ObjectController>> out;
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return out;
    for (const auto& entry : scene->wood_box_list) {
        engine::GameObject* obj = entry.Get();
        // The box class lives above the weapons; it is found by its registered name.
        auto* box = obj ? dynamic_cast<ObjectController*>(obj->GetComponent("WoodBoxController")) : nullptr;
        if (box && Reaches(point, radius, box->centroid())) out.emplace_back(box);
    }
    return out;
}

engine::GameObject* SpawnBlast(engine::GameObject* pool_object, const engine::Vector3& point) {
    auto* pool = pool_object ? pool_object->GetComponent<ObjectPool>() : nullptr;
    // The quaternion is written w first, so this is the identity.
    return pool ? pool->CreateObject(point, engine::Quaternion{1, 0, 0, 0}) : nullptr;
}

} // namespace blast_reach
