#pragma once
// The fixed physics layers every ray cast, contact test and layer mask uses; scenes and
// templates put their objects on the same numbers. A mask is 1 shifted left by the layer.

class PhysicsLayer {
public:
    static constexpr int DEFAULT = 0;
    static constexpr int PLAYER = 9;
    static constexpr int FLOOR = 10;
    static constexpr int WALL = 11;
    static constexpr int ENEMY = 12;
    static constexpr int NPC = 13;
    static constexpr int TRANSPARENT_WALL = 14;
    static constexpr int ENEMY_PROJECTILE = 15;
    static constexpr int PLAYER_PROJECTILE = 16;
    static constexpr int DYNAMIC_SCENE = 17;
    static constexpr int ANIMATION_SCENE = 18;
    static constexpr int MINES = 19;
    static constexpr int NPC_CONVOY_TRIGER = 20;
    static constexpr int TRAP_TRIGER = 21;
    static constexpr int ENEMY_RAIL = 22;
    static constexpr int WALL_METAL = 23;
    static constexpr int WALL_WOOD = 24;
    static constexpr int WOOD_BOX = 25;
    static constexpr int GAME_ITEM = 26;
    // Attack reach shapes (a bite's sphere) that the attacker tests by bounds: they meet nothing.
    static constexpr int ENEMY_ATTACK = 27;
    static constexpr int UI_OBJECT = 30;

    // The mask of the given layers.
    template <class... Layers> static constexpr int Mask(Layers... layers) { return ((1 << layers) | ... | 0); }
};
