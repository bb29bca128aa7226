#pragma once
// The effect pools a mission scene makes when it starts, at the world origin: tracer lines,
// cartridge cases, blood, blasts, the healing ring, the pick-up and combo effects.
#include <string>
#include <vector>

#include "audio/ObjectPool.h"

struct EffectPoolEntry {
    std::string name;          // the pool's object name
    std::string template_path; // what it copies
    int   init_num;            // copies made at start
    float life;                // seconds a copy stays out
};

class MissionEffectPools {
public:
    // Every mission pool, in the order they are made.
    static const std::vector<EffectPoolEntry>& Entries();

    engine::Handle<ObjectPool> fire_line_pool, hit_blood_pool, boom_blood_pool;
    engine::Handle<ObjectPool> assault_cartridge_pool, shotgun_cartridge_pool;
    engine::Handle<ObjectPool> boom_s_pool, boom_m_pool, boom_l_pool, boom_ion_pool;
    engine::Handle<ObjectPool> hp_add_ring_pool, add_item_pool;
    engine::Handle<ObjectPool> combo_get_pool1, combo_get_pool2, combo_get_pool3;

    // Makes every pool of Entries() in the current world; a pool that cannot be made is logged
    // and stays none.
    void Create();
    // The pool of that name, none if there is none.
    ObjectPool* Find(const std::string& pool_name) const;
};
