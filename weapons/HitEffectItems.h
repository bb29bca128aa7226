#pragma once
// The pooled effects weapons and hits leave behind. Each template carries one of these items,
// which starts and stops the template's particles, trail or case clip as its pool hands the copy
// out and takes it back; how long a copy stays out is its pool's life.
#include "audio/PoolItem.h"
#include "engine/core/Task.h"
#include "engine/render/ParticleSystem.h"

class ParticleItem : public PoolItem {
    ENGINE_COMPONENT(ParticleItem, PoolItem)
public:
    engine::Handle<engine::ParticleSystem> particle; // set on the template

    void OnItemCreate() override;
    void OnItemActive() override;
    void OnItemDeactive() override;
};

// Blood whose particles sit on a named child ("blood" on hits, "blood_bomb" on blasts).
class BloodItemBase : public PoolItem {
    ENGINE_COMPONENT(BloodItemBase, PoolItem)
public:
    engine::Handle<engine::ParticleSystem> blood;

    void OnItemCreate() override;
    void OnItemActive() override;
    void OnItemDeactive() override;

protected:
    void FindBlood(const char* child);
};

class HitBloodItem : public BloodItemBase {
    ENGINE_COMPONENT(HitBloodItem, BloodItemBase)
public:
    void Awake() override;
};

class BoomBloodItem : public BloodItemBase {
    ENGINE_COMPONENT(BoomBloodItem, BloodItemBase)
public:
    void Awake() override;
};

class BoomItem : public PoolItem {
    ENGINE_COMPONENT(BoomItem, PoolItem)
public:
    engine::Handle<engine::ParticleSystem> boom;    // set on the template
    engine::Handle<engine::GameObject>     eff_test; // optional screen effect

    void OnItemCreate() override;
    void OnItemActive() override;
    void OnItemDeactive() override;
};

// A case thrown from the gun: one of the clips "01", "02", "03" of a named child, drawn at random.
class CartridgeItemBase : public PoolItem {
    ENGINE_COMPONENT(CartridgeItemBase, PoolItem)
public:
    engine::Handle<engine::GameObject> cartridge;

    void OnItemCreate() override;
    void OnItemActive() override;
    void OnItemDeactive() override;

protected:
    void FindCartridge(const char* child);
};

class AssaultCartridgeItem : public CartridgeItemBase {
    ENGINE_COMPONENT(AssaultCartridgeItem, CartridgeItemBase)
public:
    void Awake() override;
};

class ShotgunCartridgeItem : public CartridgeItemBase {
    ENGINE_COMPONENT(ShotgunCartridgeItem, CartridgeItemBase)
public:
    void Awake() override;
};

// A tracer line: its own particles and a trail on the child "bullet_02".
class FireLineItem : public PoolItem {
    ENGINE_COMPONENT(FireLineItem, PoolItem)
public:
    static constexpr float kTrailTime = 1.3f;
    engine::Handle<engine::ParticleSystem> fire_line;
    engine::Handle<engine::GameObject>     trail_obj;

    void Awake() override;
    void OnItemCreate() override;
    void OnItemActive() override;
    void OnItemDeactive() override;
    void OnDisable() override { cleanup_pending_ = false; }

private:
    engine::TrailRenderer* Trail() const;
    void CleanUpTrail();
    bool cleanup_pending_ = false; // a spent tracer hears its deactivate hook every frame
    engine::Task TrailStart();
    engine::Task TrailCleanup();
};

// Muzzle sparks: the copies made in advance sit at the muzzle point they are pooled under.
class RifleSparkItem : public PoolItem {
    ENGINE_COMPONENT(RifleSparkItem, PoolItem)
public:
    void OnItemCreate() override;
};

class SunmachineSparkItem : public PoolItem {
    ENGINE_COMPONENT(SunmachineSparkItem, PoolItem)
public:
    void OnItemCreate() override;
};

class HpAddItem : public PoolItem {
    ENGINE_COMPONENT(HpAddItem, PoolItem)
};
