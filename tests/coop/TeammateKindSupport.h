#pragma once
// What the teammate kind tests share.
#include "data/GameEnums.h"

namespace teammate_kind_test {

// The skill of each kind.
inline const char* SkillOf(AvatarType t) {
    switch (t) {
    case AvatarType::Human: return "Whirlwind";
    case AvatarType::Doctor: return "Enchant";
    case AvatarType::Swat: return "Grenade";
    case AvatarType::Mike: return "BaseballRobot";
    default: return "Scarecrow";
    }
}

} // namespace teammate_kind_test
