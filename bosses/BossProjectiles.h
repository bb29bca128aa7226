#pragma once
// What the bosses' missiles and blades share on contact.
namespace engine {
class GameObject;
}
class ProjectileController;

namespace boss_projectiles {

// A boss projectile passes through its thrower and its thrower's parts, and through the other
// enemy projectiles in the air: no boss hurts itself and blades thrown together fly on.
bool PassesThrough(const ProjectileController& projectile, engine::GameObject* obj);
// The hit of a first contact: an actor on the player, friend or enemy layer takes the
// projectile's damage from its thrower; anything else is left alone.
void HitActorOnContact(ProjectileController& projectile, engine::GameObject* obj);

} // namespace boss_projectiles
