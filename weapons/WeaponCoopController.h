#pragma once
// The base of every weapon a remote teammate holds: it shows on this device what the member's own
// weapon shows on theirs, and nothing more. It has no HUD, never runs dry and deals no damage, so
// its hits only make the target react (the real damage arrives with the member's own messages).
// It binds this device's record of the weapon's name; it never spends that record's ammunition.
#include "player/WeaponController.h"

class AvatarData;

class WeaponCoopController : public WeaponController {
    ENGINE_COMPONENT(WeaponCoopController, WeaponController)
public:
    // The weapon button and the lock frame belong to the local player's weapon.
    void UpdateWeaponFrame(bool) override {}
    bool HaveBullets() const override { return true; }
    float GetDamageValWithAvatar(float, const AvatarData*) const override { return 0; }
};
