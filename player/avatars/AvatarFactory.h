#pragma once
// Creates the local avatar when a mission starts and a teammate's replica when its record
// arrives, from the holder template named by the record.
#include <string>
#include <vector>

#include "data/AvatarData.h"
#include "data/GameEnums.h"

namespace engine {
class Transform;
}
class PlayerController;
class PlayerCoopController;

class AvatarFactory {
public:
    // "Prefabs/Avatar/<name>_<state>", or "Prefabs/AvatarCoop/..." for a replica.
    static std::string AvatarPath(const AvatarData& record, bool coop);
    // At the first spawn point, facing as it faces; the camera takes its yaw. None (logged)
    // when there is no spawn point, no record or no template.
    static PlayerController* CreateAvatar(AvatarType type, const std::vector<engine::Transform*>& player_spawn_array);
    // A bare model template (test rooms): the base player controller with the profile's current
    // record, at the first spawn point or the origin.
    static PlayerController* CreateFromModel(const std::string& path, const std::vector<engine::Transform*>& spawns);
    // A teammate's replica at the first spawn point, with the record set; none (logged) as above,
    // or when the model carries no teammate controller.
    static PlayerCoopController* CreateAvatarCoop(AvatarData* record, const std::vector<engine::Transform*>& player_spawn_array);
};

// Makes the avatar, skill and guardian types known by name; safe to call again.
void RegisterAvatarTypes();
