/*
 * Drives the pooled copies of weapon effects through the PoolItem hooks. Awake, where an item
 * overrides it, looks up the parts the item works on, the create hook brings a new copy to rest,
 * the active hook starts it and the deactive hook puts it back to rest. The overrides below run
 * the PoolItem version first and then touch their own parts. Parts are tested at use or passed on
 * as null handles, so a template may lack one. The tracer alone spreads its work over frames, with
 * two coroutines and a flag between them.
 */
#include "weapons/HitEffectItems.h"

#include "audio/AnimationUtil.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "ui/ZUIEffects.h"
#include "weapons/FireLineScript.h"

namespace {
// Null both when the child is absent and when it carries no particle system, so callers need a
// single test.
engine::ParticleSystem* ParticlesOfChild(engine::Transform* root, const char* child) {
    engine::Transform* t = root->Find(child);
    return t ? t->game_object->GetComponent<engine::ParticleSystem>() : nullptr;
}
} // namespace

// ParticleItem --------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(ParticleItem) { b.Field("particle", &ParticleItem::particle); }

void ParticleItem::OnItemCreate() {
    PoolItem::OnItemCreate();
    if (auto* p = particle.Get()) p->Stop();
}

void ParticleItem::OnItemActive() {
    PoolItem::OnItemActive();
    if (auto* p = particle.Get()) p->Play();
}

void ParticleItem::OnItemDeactive() {
    PoolItem::OnItemDeactive();
    if (auto* p = particle.Get()) {
        // Stop ends the emission and Clear drops the particles already out, so the next use of
        // this copy does not begin with remains of the last one.
        p->Stop();
        p->Clear();
    }
}

// Blood ---------------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(BloodItemBase) {}
ENGINE_DEFINE_COMPONENT(HitBloodItem) {}
ENGINE_DEFINE_COMPONENT(BoomBloodItem) {}

void BloodItemBase::FindBlood(const char* child) { blood = ParticlesOfChild(transform, child); }

void BloodItemBase::OnItemCreate() {
    PoolItem::OnItemCreate();
    if (auto* p = blood.Get()) {
        p->Clear();
        p->Stop();
    }
}

void BloodItemBase::OnItemActive() {
    PoolItem::OnItemActive();
    if (auto* p = blood.Get()) {
        // Emptied before Play, so the burst starts from nothing even if the copy still held
        // particles.
        p->Clear();
        p->Play();
    }
}

void BloodItemBase::OnItemDeactive() {
    PoolItem::OnItemDeactive();
    if (auto* p = blood.Get()) {
        p->Stop();
        p->Clear();
    }
}

// The lookup belongs in Awake: until FindBlood has run, blood is empty and the three hooks skip
// the particles.
void HitBloodItem::Awake() {
    PoolItem::Awake();
    FindBlood("blood");
}

void BoomBloodItem::Awake() {
    PoolItem::Awake();
    FindBlood("blood_bomb");
}

// BoomItem ------------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(BoomItem) {
    b.Field("boom", &BoomItem::boom);
    b.Field("eff_test", &BoomItem::eff_test);
}

void BoomItem::OnItemCreate() {
    PoolItem::OnItemCreate();
    if (auto* p = boom.Get()) p->Stop();
}

void BoomItem::OnItemActive() {
    PoolItem::OnItemActive();
    if (auto* p = boom.Get()) p->Play();
    // The light is optional; a template without a BoomFireLight on the same object just skips the
    // reset.
    if (auto* light = GetComponent<BoomFireLight>()) light->Reset();
    // The growing screen effect starts and joins the main camera's running effects, which keep
    // the camera's screen copy on until the last wave has grown.
    if (engine::GameObject* eff = eff_test.Get()) {
        if (auto* wave = eff->GetComponent<ImageScale>()) wave->StartEff();
        if (ImageSaveEffectManager* manager = ImageSaveEffectManager::OfMainCamera()) manager->Add(eff);
    }
}

void BoomItem::OnItemDeactive() {
    PoolItem::OnItemDeactive();
    if (auto* p = boom.Get()) p->Stop();
}

// Cartridge cases -----------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(CartridgeItemBase) {}
ENGINE_DEFINE_COMPONENT(AssaultCartridgeItem) {}
ENGINE_DEFINE_COMPONENT(ShotgunCartridgeItem) {}

// The child is resolved once here and kept; the hooks reuse the handle and do not search again.
void CartridgeItemBase::FindCartridge(const char* child) {
    engine::Transform* t = transform->Find(child);
    cartridge = t ? t->game_object : nullptr;
}

void CartridgeItemBase::OnItemCreate() {
    PoolItem::OnItemCreate();
    AnimationUtil::Stop(cartridge.Get());
}

void CartridgeItemBase::OnItemActive() {
    PoolItem::OnItemActive();
    static const char* const kClips[] = {"01", "02", "03"};
    // The remainder picks the clip and stays within 0 to 2: a draw of 0 gives "01", 97 gives "02"
    // and 50 gives "03".
    const int draw = engine::Random::Range(0, 100);
    AnimationUtil::PlayAnimate(cartridge.Get(), kClips[draw % 3], engine::WrapMode::Once);
}

void CartridgeItemBase::OnItemDeactive() {
    PoolItem::OnItemDeactive();
    AnimationUtil::Stop(cartridge.Get());
}

void AssaultCartridgeItem::Awake() {
    PoolItem::Awake();
    FindCartridge("Cartridge_case_02");
}

void ShotgunCartridgeItem::Awake() {
    PoolItem::Awake();
    FindCartridge("Cartridge_case_01");
}

// FireLineItem --------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(FireLineItem) {}

// The particles sit on the item's own object but the trail on a child, which lets the trail be
// switched off without switching off the item.
void FireLineItem::Awake() {
    PoolItem::Awake();
    fire_line = GetComponent<engine::ParticleSystem>();
    engine::Transform* t = transform->Find("bullet_02");
    trail_obj = t ? t->game_object : nullptr;
}

// Looked up afresh at each call and null when the child or its renderer is missing, so every use
// tests the result.
engine::TrailRenderer* FireLineItem::Trail() const {
    engine::GameObject* g = trail_obj.Get();
    return g ? g->GetComponent<engine::TrailRenderer>() : nullptr;
}

void FireLineItem::OnItemCreate() {
    PoolItem::OnItemCreate();
    if (auto* p = fire_line.Get()) p->Stop();
    CleanUpTrail();
}

void FireLineItem::OnItemActive() {
    PoolItem::OnItemActive();
    if (auto* p = fire_line.Get()) p->Play();
    StartCoroutine(TrailStart());
}

void FireLineItem::OnItemDeactive() {
    PoolItem::OnItemDeactive();
    if (auto* p = fire_line.Get()) p->Stop();
    CleanUpTrail();
}

// Puts the trail out in two steps: its time drops to 0 at once, and TrailCleanup switches the
// child off a frame later. The create and the deactive hook both come through here.
void FireLineItem::CleanUpTrail() {
    if (auto* trail = Trail()) trail->time = 0;
    // With one clean-up in flight, or the trail already off, a second one would change nothing.
    engine::GameObject* g = trail_obj.Get();
    if (cleanup_pending_ || !g || !g->ActiveSelf()) return;
    // Set before the coroutine starts, so a repeat of the hook in the same frame stops at the test
    // above. TrailCleanup clears it again, and so does OnDisable, so that a clean-up cut off by
    // disabling cannot block later ones.
    cleanup_pending_ = true;
    StartCoroutine(TrailCleanup());
}

// The time is 0 while the child comes on, so the jump from the copy's last place to the new muzzle
// draws no streak. After one frame it becomes kTrailTime, and from then on the movement leaves a
// line.
engine::Task FireLineItem::TrailStart() {
    if (auto* trail = Trail()) trail->time = 0;
    if (engine::GameObject* g = trail_obj.Get()) g->SetActive(true);
    co_await engine::NextFrame();
    if (auto* trail = Trail()) trail->time = kTrailTime;
}

engine::Task FireLineItem::TrailCleanup() {
    co_await engine::NextFrame();
    cleanup_pending_ = false;
    if (engine::GameObject* g = trail_obj.Get()) g->SetActive(false);
}

// Muzzle sparks -------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(RifleSparkItem) {}
ENGINE_DEFINE_COMPONENT(SunmachineSparkItem) {}
ENGINE_DEFINE_COMPONENT(HpAddItem) {}

void RifleSparkItem::OnItemCreate() {
    PoolItem::OnItemCreate();
    // The pose is local, so zero places the spark exactly on its parent, turned a quarter about x.
    transform->SetLocalPosition(engine::Vector3(0));
    transform->SetLocalEulerAngles(engine::Vector3(-90, 0, 0));
}

void SunmachineSparkItem::OnItemCreate() {
    PoolItem::OnItemCreate();
    transform->SetLocalPosition(engine::Vector3(0));
    // The quaternion takes w first, so this is no rotation: the spark keeps its parent's
    // direction.
    transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
}
