#pragma once
// One combo-buff tier of the player (AvatarCfg "AvatarCombo"); levels 1, 2 and 3 are the tiers
// Fast, Strong and SuperMan.

struct PlayerComboBuff {
    float damage_ratio = 0; // damage factor of the player's weapons
    float rate_ratio = 0;   // the shot interval is divided by it
};
