#pragma once
// A standing enemy that only takes hits: a box collider on the ENEMY layer and the enemy's damage
// intake. Tests, the benchmark and the shooting range use it where a real enemy would need its
// whole behaviour.
#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class World;
}
class EnemyController;
class WoodBoxController;

namespace enemy_target {
// A target with its feet at `position`, 2 units tall.
EnemyController* Spawn(engine::World& world, const engine::Vector3& position, float hp = 100,
                       const std::string& name = "E_Target");
// A wood box of one unit resting at `position`, listed in the scene's box list from its first
// frame when there is a scene. At `hp` 1 it is the game's box, which breaks at the first hit of
// 1 or more; any other `hp` makes a sturdy box that holds that health from its first frame on.
WoodBoxController* SpawnWoodBox(engine::World& world, const engine::Vector3& position, float hp = 1);
// The same box controller added to an object of the caller's.
WoodBoxController* AddWoodBox(engine::GameObject* object, float hp = 1);
void RegisterTypes();
} // namespace enemy_target
