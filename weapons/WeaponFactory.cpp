#include "weapons/WeaponFactory.h"

#include <map>
#include <memory>
#include <vector>

#include "audio/EffectScripts.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "player/WeaponController.h"
#include "weapons/WeaponCoopController.h"

namespace {

struct TypeRow {
    WeaponType type;
    const char* local;   // empty: no class for the local player
    const char* replica; // empty: no replica class
};

// There are two kinds of gap: an empty name makes Create refuse the type, while a name whose class
// is not registered gets a base class from AddClass. A type without a row counts as empty.
constexpr TypeRow kTypes[] = {
    {WeaponType::AssaultRifle, "AssaultRifleController", "AssaultRifleCoopController"},
    {WeaponType::ShotGun, "ShotGunController", "ShotGunCoopController"},
    {WeaponType::RocketLauncher, "RPGController", "RPGCoopController"},
    {WeaponType::MachineGun, "", ""},
    {WeaponType::Laser, "LasergunController", "LasergunCoopController"},
    {WeaponType::PGM, "PGMController", "PGMCoopController"},
    {WeaponType::Gatling, "GatlingController", "GatlingCoopController"},
    {WeaponType::Saw, "ChaisawController", ""},
    {WeaponType::Baseball, "BaseballController", ""},
    {WeaponType::M32, "M32Controller", "M32CoopController"},
    {WeaponType::NurseSaliva, "", ""},
    {WeaponType::Sword, "", ""},
    {WeaponType::Pistol, "PistolController", ""},
    {WeaponType::Mines, "MinesController", ""},
    {WeaponType::Flame, "FlameController", ""},
    {WeaponType::Medicine, "MedicineController", ""},
    {WeaponType::Shield, "ShieldController", ""},
    {WeaponType::IonCannon, "IonCannonController", "IonCannonCoopController"},
    {WeaponType::IceGun, "IceGunController", "IceGunCoopController"},
};

const char* ClassOf(WeaponType type, bool coop) {
    for (const TypeRow& row : kTypes)
        if (row.type == type) return coop ? row.replica : row.local;
    // Empty, never null, so Create can read the first character without a check.
    return "";
}

WeaponController* AddClass(WeaponType type, engine::GameObject* obj, bool coop) {
    const std::string name = ClassOf(type, coop);
    if (name.empty() || !obj) return nullptr;
    // The class must be registered, creatable and derived from WeaponController; the last is what
    // makes the static_cast below valid.
    const engine::TypeInfo* info = engine::TypeRegistry::Find(name);
    if (info && info->create && info->IsA(WeaponController::StaticType()))
        return static_cast<WeaponController*>(obj->AddComponent(name));
    // The kind is later work: the base keeps the fire cycle going meanwhile. A replica's stand-in
    // is the replica base, so it never answers with local damage or ammunition.
    engine::Log::Info("WeaponFactory: ", name, " is not built yet; ", obj->name, " gets the weapon base");
    if (coop) return obj->AddComponent<WeaponCoopController>();
    return obj->AddComponent<WeaponController>();
}

// The stored template's effect list, shared by every weapon made from it while any lives.
std::shared_ptr<std::vector<std::string>> SharedAccessory(const std::string& path, const std::vector<std::string>& list) {
    // The map holds weak pointers, so a list is freed with the last weapon using it, and the next
    // weapon of that path makes it anew.
    static std::map<std::string, std::weak_ptr<std::vector<std::string>>> lists;
    std::shared_ptr<std::vector<std::string>> shared = lists[path].lock();
    // A changed list replaces only the map's entry; weapons already holding the old one keep it.
    if (!shared || *shared != list) {
        shared = std::make_shared<std::vector<std::string>>(list);
        lists[path] = shared;
    }
    return shared;
}

} // namespace

WeaponController* WeaponFactory::AddControllerWithType(WeaponType type, engine::GameObject* obj) {
    return AddClass(type, obj, false);
}

WeaponController* WeaponFactory::AddCoopControllerWithType(WeaponType type, engine::GameObject* obj) {
    return AddClass(type, obj, true);
}

std::string WeaponFactory::GetWeaponTypeControllerName(WeaponType type) {
    const std::string name = ClassOf(type, false);
    // A name here does not mean Create will build the type: MachineGun answers WeaponController,
    // yet CreateWeapon gives null for such a weapon.
    return name.empty() ? "WeaponController" : name;
}

std::string WeaponFactory::GetCoopWeaponTypeControllerName(WeaponType type) {
    const std::string name = ClassOf(type, true);
    return name.empty() ? "WeaponCoopController" : name;
}

WeaponController* WeaponFactory::CreateWeapon(const std::string& weapon_name) { return Create(weapon_name, false); }

WeaponController* WeaponFactory::CreateWeaponCoop(const std::string& weapon_name) { return Create(weapon_name, true); }

WeaponController* WeaponFactory::Create(const std::string& weapon_name, bool coop) {
    engine::World* world = engine::World::Current();
    GameData* profile = GameData::Instance();
    WeaponData* record = nullptr;
    if (profile) {
        if (auto* found = profile->WeaponData_Set.Find(weapon_name)) record = found->get();
    }
    if (!record) {
        engine::Log::Error("WeaponFactory: no profile record for weapon ", weapon_name);
        return nullptr;
    }
    // Asked before anything is instantiated, so a type without a class leaves nothing to remove. A
    // Saw passes for the local player and is refused as a replica.
    if (ClassOf(record->weapon_type, coop)[0] == '\0') {
        engine::Log::Error("WeaponFactory: weapon ", weapon_name, " of type ", static_cast<int>(record->weapon_type),
                           " has no ", coop ? "replica class" : "class");
        return nullptr;
    }
    const std::string path = "Prefabs/Weapon/" + weapon_name;
    engine::GameObject* reference = world ? world->Instantiate(path) : nullptr;
    if (!reference) {
        engine::Log::Error("WeaponFactory: no template ", path);
        return nullptr;
    }
    auto* ref = reference->GetComponent<SingleTemplateReference>();
    // The first template is only a reference: its Instance names the model and its Accessory lists
    // the effects.
    engine::GameObject* model = ref && !ref->Instance.empty() ? world->Instantiate(ref->Instance) : nullptr;
    if (!model) {
        engine::Log::Error("WeaponFactory: template ", path, " names no model");
        world->DestroyImmediate(reference);
        return nullptr;
    }
    WeaponController* weapon = AddClass(record->weapon_type, model, coop);
    if (!weapon) {
        world->DestroyImmediate(model);
        world->DestroyImmediate(reference);
        return nullptr;
    }
    // Everything from here on is set after AddComponent, so code that runs while the controller is
    // created cannot count on its type, record or accessories.
    weapon->weapon_type = record->weapon_type;
    weapon->ori_pos = model->transform->Position();
    weapon->SetWeaponData(record);
    weapon->Accessory = SharedAccessory(path, ref->Accessory);
    // Comes last because `ref` lives on this object and its Accessory was read just above.
    world->DestroyImmediate(reference);
    return weapon;
}
