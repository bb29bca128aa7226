#pragma once
// A standing enemy that only takes hits: a box collider on the ENEMY layer and the enemy's damage
// intake. Tests, the benchmark and the shooting range use it where a real enemy would need its
// whole behaviour.
#include <string>

#include "engine/math/Math.h"

namespace engine {
class World;
}
class EnemyController;
class WoodBoxController;

namespace enemy_target {
// A target with its feet at `position`, 2 units tall.
EnemyController* Spawn(engine::World& world, const engine::Vector3& position, float hp = 100,
                       const std::string& name = "E_Target");
// A wood box of one unit resting at `position`, listed in the scene's box list when there is a scene.
WoodBoxController* SpawnWoodBox(engine::World& world, const engine::Vector3& position, float hp = 50);
void RegisterTypes();
} // namespace enemy_target
