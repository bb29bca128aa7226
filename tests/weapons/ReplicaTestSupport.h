#pragma once
// A teammate for the replicas until the real remote avatar exists: a player actor on a shipped
// avatar model that is not this client's own (it neither registers as the local player nor reads
// the local input), holds one replica on its right hand and drives it through the fire states
// the way a teammate's Shoot, AfterShoot and Reload steps do.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "player/PlayerController.h"
#include "player/WeaponController.h"

namespace replica_test {

class StandInTeammate : public PlayerController {
    ENGINE_COMPONENT(StandInTeammate, PlayerController)
public:
    // While true the Shoot state runs the replica's fire step every frame.
    bool shooting = false;

    // The sounds it was asked to play ("+name") and stop ("-name"), in order.
    std::vector<std::string> sounds;

    void Start() override;
    void Update() override;
    void PlayPlayerAudio(const std::string& name) override { sounds.push_back("+" + name); }
    void StopPlayerAudio(const std::string& name) override { sounds.push_back("-" + name); }

    // Takes the replica in hand: clips on this model, attached to the right hand, shown.
    void Hold(WeaponController* replica);
    // Into Shoot (the state's enter step) or out of it through AfterShoot to IdleShoot.
    void BeginShoot();
    void EndShoot();
    void Reload();
    engine::Transform* Hand() const;
};

// A teammate on the avatar model at `path`, standing at `position` facing +z, listed in the
// scene's player table under `user_id`.
StandInTeammate* MakeTeammate(engine::World& world, const std::string& path = "Prefabs/AvatarModel/Human",
                              const engine::Vector3& position = engine::Vector3(0), int user_id = 7);
void RegisterTypes();

} // namespace replica_test
