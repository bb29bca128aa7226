#pragma once
// The key of a player in the scene's damage table, and the table itself.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "data/AvatarData.h"
#include "data/GameEnums.h"
#include "data/OrderedMap.h"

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
    std::string ToString() const {
        return "name:" + name + " znet_id:" + std::to_string(id) + " avatar_type:" + std::to_string(static_cast<int>(type));
    }
};

template <> struct std::hash<PlayerID> {
    size_t operator()(const PlayerID& p) const noexcept {
        return std::hash<std::string>{}(p.name) ^ (static_cast<size_t>(p.id) * 31u) ^ static_cast<size_t>(p.type);
    }
};

// Damage by player in the order the players entered it: the local player first, the teammates in
// the order they were made. Entries are never removed one by one, so a player who left keeps its
// row.
class PlayerDamageTable {
public:
    using value_type = std::pair<PlayerID, float>;

    // The entry, appended with 0 when missing.
    float& operator[](const PlayerID& id) { return table_.GetOrAdd(id); }
    // Appends with the value; false (and nothing changed) when present.
    bool Add(const PlayerID& id, float value) { return table_.Add(id, value); }
    size_t count(const PlayerID& id) const { return table_.Contains(id) ? 1 : 0; }
    float at(const PlayerID& id) const {
        const float* v = table_.Find(id);
        if (!v) throw std::out_of_range("no damage entry for " + id.ToString());
        return *v;
    }
    size_t size() const { return table_.size(); }
    bool empty() const { return table_.empty(); }
    void clear() { table_.Clear(); }
    auto begin() { return table_.begin(); }
    auto end() { return table_.end(); }
    auto begin() const { return table_.begin(); }
    auto end() const { return table_.end(); }

private:
    OrderedMap<PlayerID, float> table_;
};
