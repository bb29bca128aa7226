#pragma once
// Who a blast reaches: a target whose centre lies strictly inside the radius with no level
// geometry between. Mines, rockets and grenades all use the same test; the targets are picked
// before anyone is hit, so a hit that changes the registries cannot upset the walk.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "player/ObjectController.h"

namespace blast_reach {

bool Reaches(const engine::Vector3& point, float radius, const engine::Vector3& target);

// The scene's enemies inside the blast, in registry order.
std::vector<engine::Handle<ObjectController>> Enemies(const engine::Vector3& point, float radius);
// The scene's wood boxes inside the blast, in list order; entries without a box are skipped.
std::vector<engine::Handle<ObjectController>> WoodBoxes(const engine::Vector3& point, float radius);

// One copy from the pool object's pool at the point, unturned; nothing without a pool.
engine::GameObject* SpawnBlast(engine::GameObject* pool_object, const engine::Vector3& point);

} // namespace blast_reach
