#pragma once
// The key of a player in the scene's damage table.
#include <string>
#include <tuple>

#include "data/AvatarData.h"
#include "data/GameEnums.h"

struct PlayerID {
    PlayerID() = default;
    PlayerID(AvatarType type, AvatarData::AvatarState state, std::string name, int id)
        : type(type), state(state), name(std::move(name)), id(id) {}
    AvatarType type = AvatarType::None;
    AvatarData::AvatarState state = AvatarData::AvatarState::Normal;
    std::string name;
    int id = 0;

    bool operator<(const PlayerID& o) const {
        return std::tie(id, name, type, state) < std::tie(o.id, o.name, o.type, o.state);
    }
    bool operator==(const PlayerID& o) const = default;
};
