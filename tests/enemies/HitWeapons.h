#pragma once
// A plain rifle and an ice gun (no table row, two seconds of freeze) for the hit tests.
#include "data/WeaponData.h"
#include "engine/core/World.h"
#include "player/WeaponController.h"
#include "weapons/IceGunController.h"

namespace enemies_test {

struct HitWeapons {
    void MakeHitWeapons(engine::World& world) {
        rifle_data.weapon_type = WeaponType::AssaultRifle;
        rifle = world.CreateObject("Rifle")->AddComponent<WeaponController>();
        rifle->weapon_data = &rifle_data;
        engine::GameObject* gun = world.CreateObject("IceGun");
        world.CreateObject("fire_ori")->transform->SetParent(gun->transform, false); // its muzzle
        ice = gun->AddComponent<IceGunController>();
        ice->weapon_type = WeaponType::IceGun;
        ice->weapon_data = nullptr;
        ice->frozenTime = 2;
    }
    // The rifle points into this object: it lets go before the world goes.
    void ReleaseHitWeapons() {
        if (rifle) rifle->weapon_data = nullptr;
    }

    WeaponData rifle_data;
    WeaponController* rifle = nullptr;
    IceGunController* ice = nullptr;
};

} // namespace enemies_test
