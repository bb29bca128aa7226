/*
 * Builds the mission's effect pools from one table and files each under the field that belongs to
 * its name. FieldOf turns a name into a member pointer, which Create uses to store a pool and Find
 * uses to read one. Until Create has run, the fields it fills hold no pool for Find to return.
 */
#include "weapons/MissionEffectPools.h"

const std::vector<EffectPoolEntry>& MissionEffectPools::Entries() {
    // Built on the first call and then shared, so the returned reference stays valid for later
    // callers.
    static const std::vector<EffectPoolEntry> entries = {
        {"FireLinePool", "Prefabs/Effect/FireLine", 5, 1.0f},
        {"HitBloodPool", "Prefabs/Effect/HitBlood", 5, 0.6f},
        {"BoomBloodPool", "Prefabs/Effect/BoomBlood", 1, 1.5f},
        {"AssaultCartridgePool", "Prefabs/Effect/AssaultCartridge", 3, 1.0f},
        {"ShotgunCartridgePool", "Prefabs/Effect/ShotgunCartridge", 2, 1.0f},
        {"HpAddRingPool", "Prefabs/Effect/HpAddRing", 1, 3.0f},
        {"BoomLPool", "Prefabs/Effect/BoomL", 1, 3.0f},
        {"BoomMPool", "Prefabs/Effect/BoomM", 3, 3.0f},
        {"BoomSPool", "Prefabs/Effect/BoomS", 3, 3.0f},
        {"BoomIonPool", "Prefabs/Effect/BoomIon", 3, 3.0f},
        {"AddItemPool", "Prefabs/Effect/AddItem", 2, 1.0f},
        {"ComboGetPool1", "Prefabs/Effect/ComboGet1", 1, 2.0f},
        {"ComboGetPool2", "Prefabs/Effect/ComboGet2", 1, 2.0f},
        {"ComboGetPool3", "Prefabs/Effect/ComboGet3", 1, 2.0f},
    };
    return entries;
}

namespace {
using PoolField = engine::Handle<ObjectPool> MissionEffectPools::*;
PoolField FieldOf(const std::string& n) {
    static const std::pair<const char*, PoolField> fields[] = {
        {"FireLinePool", &MissionEffectPools::fire_line_pool},
        {"HitBloodPool", &MissionEffectPools::hit_blood_pool},
        {"BoomBloodPool", &MissionEffectPools::boom_blood_pool},
        {"AssaultCartridgePool", &MissionEffectPools::assault_cartridge_pool},
        {"ShotgunCartridgePool", &MissionEffectPools::shotgun_cartridge_pool},
        {"HpAddRingPool", &MissionEffectPools::hp_add_ring_pool},
        {"BoomLPool", &MissionEffectPools::boom_l_pool},
        {"BoomMPool", &MissionEffectPools::boom_m_pool},
        {"BoomSPool", &MissionEffectPools::boom_s_pool},
        {"BoomIonPool", &MissionEffectPools::boom_ion_pool},
        {"AddItemPool", &MissionEffectPools::add_item_pool},
        {"ComboGetPool1", &MissionEffectPools::combo_get_pool1},
        {"ComboGetPool2", &MissionEffectPools::combo_get_pool2},
        {"ComboGetPool3", &MissionEffectPools::combo_get_pool3},
    };
    // Names must match exactly, case included: "BoomMPool" gives boom_m_pool, while "boomMPool"
    // gives null.
    for (const auto& [name, field] : fields)
        if (n == name) return field;
    return nullptr;
}
} // namespace

void MissionEffectPools::Create() {
    // An entry whose name FieldOf does not know is passed over without a message, so a new pool
    // needs a field and a row in both tables.
    for (const EffectPoolEntry& s : Entries())
        if (PoolField f = FieldOf(s.name)) this->*f = ObjectPool::CreatePool(s.name, s.template_path, s.init_num, s.life);
}

ObjectPool* MissionEffectPools::Find(const std::string& pool_name) const {
    PoolField f = FieldOf(pool_name);
    return f ? (this->*f).Get() : nullptr;
}
