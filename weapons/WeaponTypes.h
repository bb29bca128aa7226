#pragma once
// Makes the weapon-side components (weapons, projectiles, pooled hit effects) known to template
// files.
void RegisterWeaponTypes();
