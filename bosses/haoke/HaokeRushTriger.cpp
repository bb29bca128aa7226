/*
 * Passes a contact on to on_rushed when the trigger is armed, a callback is set and the object
 * touched carries an ObjectController on the player or NPC layer; other contacts are dropped
 * silently.
 */
#include "bosses/haoke/HaokeRushTriger.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "player/ObjectController.h"
#include "player/PhysicsLayer.h"

ENGINE_DEFINE_COMPONENT(HaokeRushTriger) { b.Field("enable_triger", &HaokeRushTriger::enable_triger); }

void HaokeRushTriger::OnTriggerEnter(engine::Collider& other) { Touch(other.game_object); }

void HaokeRushTriger::Touch(engine::GameObject* other) {
    if (!enable_triger || !other || !on_rushed) return;
    const int layer = other->Layer();
    if (layer != PhysicsLayer::PLAYER && layer != PhysicsLayer::NPC) return;
    if (auto* actor = other->GetComponent<ObjectController>()) on_rushed(actor);
}
