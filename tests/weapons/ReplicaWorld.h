#pragma once
// A mission-like world for the replicas over the shipped content: the shipped weapon table and
// a profile record of every weapon, the mission's effect pools wired into the scene driver, the
// local player at the origin and a teammate on the shipped Human model beside it, both facing +z.
// `Arm` puts a replica made by the factory from the shipped template in the teammate's hand.
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/Transform.h"
#include "tests/player/CameraTestSupport.h"
#include "tests/weapons/ReplicaTestSupport.h"
#include "weapons/MissionEffectPools.h"
#include "weapons/WeaponCoopController.h"
#include "weapons/WeaponFactory.h"
#include "weapons/WeaponTypes.h"

namespace replica_test {

// One shipped weapon of each replica kind.
struct KindName {
    WeaponType type;
    const char* name;
};
inline constexpr KindName kKinds[] = {
    {WeaponType::AssaultRifle, "AK47"}, {WeaponType::Gatling, "Gatling"},     {WeaponType::ShotGun, "Winchester1200"},
    {WeaponType::Laser, "Laser"},       {WeaponType::IceGun, "IceGun"},       {WeaponType::M32, "M32"},
    {WeaponType::RocketLauncher, "RPG"}, {WeaponType::IonCannon, "IonCannon"}, {WeaponType::PGM, "PGM"},
};

class ReplicaWorld : public player_test::CameraWorld {
public:
    explicit ReplicaWorld(const engine::Vector3& mate_at = {2, 0, 0}) {
        RegisterWeaponTypes();
        enemy_target::RegisterTypes();
        RegisterTypes();
        config->Init();
        config->Load_finished = true;
        for (const auto& [name, row] : config->WeaponConfig_Set)
            profile->WeaponData_Set.Set(name, WeaponData::CreateDefault(row));
        pools.Create();
        scene->fire_line_pool = pools.fire_line_pool->game_object;
        scene->assault_cartridge_pool = pools.assault_cartridge_pool->game_object;
        scene->shotgun_cartridge_pool = pools.shotgun_cartridge_pool->game_object;
        scene->blood_pool = pools.hit_blood_pool->game_object;
        scene->boom_m_pool = pools.boom_m_pool->game_object;
        scene->boom_l_pool = pools.boom_l_pool->game_object;
        scene->boom_ion_pool = pools.boom_ion_pool->game_object;
        scene->boom_s_pool = pools.boom_s_pool->game_object;
        mate = MakeTeammate(*world, "Prefabs/AvatarModel/Human", mate_at);
        mate->SetAvatarData(avatar);
        Tick();
    }

    WeaponData* Record(const std::string& name) const {
        auto* found = profile->WeaponData_Set.Find(name);
        return found ? found->get() : nullptr;
    }
    // The replica of `name` in the teammate's hand, set up.
    template <class T = WeaponCoopController>
    T* Arm(const std::string& name, StandInTeammate* who = nullptr) {
        StandInTeammate* m = who ? who : mate;
        WeaponController* w = WeaponFactory::CreateWeaponCoop(name);
        if (!w) return nullptr;
        m->Hold(w);
        Tick(2);
        return dynamic_cast<T*>(w);
    }
    EnemyController* Enemy(const engine::Vector3& at, float hp = 100) {
        EnemyController* e = enemy_target::Spawn(*world, at, hp);
        return e;
    }
    // Seen from the teammate: a point `forward` ahead and `right` to its right, at chest height.
    engine::Vector3 Ahead(float forward, float right = 0, float up = 0) const {
        return mate->transform->TransformPoint({right, up, forward});
    }

    MissionEffectPools pools;
    StandInTeammate* mate = nullptr;
};

} // namespace replica_test
