/*
 * Passes animation events on to the player. The events reach the handlers by the names registered
 * below, and a handler drops its event while player is null, so an avatar can animate without one.
 */
#include "player/PlayerAnimationEvent.h"

#include "engine/core/Fields.h"
#include "player/PlayerController.h"

ENGINE_DEFINE_COMPONENT(PlayerAnimationEvent) {
    b.Method("OnAttack", &PlayerAnimationEvent::OnAttack);
    b.Method("OnSpecialAttack", &PlayerAnimationEvent::OnSpecialAttack);
    b.Method("OnGrenadeThrow", &PlayerAnimationEvent::OnGrenadeThrow);
    b.Method("OnEnchantTriger", &PlayerAnimationEvent::OnEnchantTriger);
    b.Method("OnScarecrowBefore", &PlayerAnimationEvent::OnScarecrowBefore);
    b.Method("OnScarecrowPut", &PlayerAnimationEvent::OnScarecrowPut);
}

void PlayerAnimationEvent::OnAttack() {
    if (player) player->CheckHit();
}

// The special attack lets go of the held target through the player; the hit test belongs to
// OnAttack.
void PlayerAnimationEvent::OnSpecialAttack() {
    if (player) player->ReleaseChaisawTarget();
}

// The avatars that throw or enchant override these hooks; every other player ignores them.
void PlayerAnimationEvent::OnGrenadeThrow() {
    if (player) player->OnGrenadeThrowEvent();
}

void PlayerAnimationEvent::OnEnchantTriger() {
    if (player) player->OnEnchantTrigerEvent();
}
