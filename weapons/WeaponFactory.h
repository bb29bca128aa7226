#pragma once
// Turns a weapon's name into a ready weapon: copies its stored template "Prefabs/Weapon/<name>",
// adds the class of the weapon's type to a copy of the model the template names, and binds the
// profile's record. The local player and the remote teammates' replicas use two tables.
//
// A type whose class is in a table but not built yet gets the base class, with a logged note.
// A weapon that cannot be built (no template, no record, no class for its type) answers none
// with a logged error and leaves no copy behind.
#include <string>

#include "data/GameEnums.h"

namespace engine {
class GameObject;
}
class WeaponController;

class WeaponFactory {
public:
    WeaponFactory() = delete;

    static WeaponController* CreateWeapon(const std::string& weapon_name);
    static WeaponController* CreateWeaponCoop(const std::string& weapon_name);
    static WeaponController* AddControllerWithType(WeaponType type, engine::GameObject* obj);
    static WeaponController* AddCoopControllerWithType(WeaponType type, engine::GameObject* obj);
    // The class names of the two tables; "WeaponController" and "WeaponCoopController" for a
    // type without a class.
    static std::string GetWeaponTypeControllerName(WeaponType type);
    static std::string GetCoopWeaponTypeControllerName(WeaponType type);

private:
    static WeaponController* Create(const std::string& weapon_name, bool coop);
};
