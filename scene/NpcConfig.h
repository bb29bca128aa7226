#pragma once
// A friendly non-player character's row (NpcCfg "NPC").
#include <string>

#include "data/GameEnums.h"

struct NpcConfig {
    std::string npc_name;
    NpcType     npc_type = NpcType::N_NONE;
    float       speed_val = 0;
    float       hp_ratio = 0;
};
