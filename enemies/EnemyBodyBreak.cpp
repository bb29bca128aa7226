// The head and body breaks of a dying enemy: the head knocked off as a body of its own, the head
// or the body burst into an effect, with blood and a sound.
#include "audio/AnimationUtil.h"
#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "enemies/AdditionalGravity.h"
#include "enemies/EnemyController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "scene/GameSceneController.h"

namespace {

constexpr float kHeadImpulse = 25;
constexpr float kHeadExtraGravity = 100;
constexpr float kBoomerHeadLift = 0.3f;
constexpr float kBurstSoundLife = 1;
const engine::Quaternion kNoTurn(1, 0, 0, 0);

// Works on the Renderer of the object itself; renderers on its children stay as they are. A null
// object or one without a Renderer is passed over, so callers hand in handle contents unchecked.
void HideRenderer(engine::GameObject* g) {
    if (!g) return;
    if (auto* r = g->GetComponent<engine::Renderer>()) r->SetEnabled(false);
}

void TakeFromPool(const engine::Handle<engine::GameObject>& pool_obj, const engine::Vector3& at) {
    engine::GameObject* g = pool_obj.Get();
    if (auto* pool = g ? g->GetComponent<ObjectPool>() : nullptr) pool->CreateObject(at, kNoTurn);
}

// Strict comparison: with a threshold of 30 a draw of 31 succeeds and 30 fails. A higher
// head_broken_percent or body_broken_percent therefore makes the break rarer.
bool Succeeds(int draw, int threshold) { return draw > threshold; }

} // namespace

int EnemyController::BreakDraw() const { return engine::Random::Range(0, 100); }

// Makes up to two separate draws against the same threshold and returns what happened: 1 for a
// head knocked off, 2 for a head burst, 0 for neither. With head_broken_percent 60, draws of 40
// and then 75 give 2. BreakApartAndRemove switches on these numbers, so change both together.
int EnemyController::RandomHeadBrokenFall(const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    if (Succeeds(BreakDraw(), head_broken_percent)) {
        HeadBrokenFall(hit_point, hit_normal);
        return 1;
    }
    if (Succeeds(BreakDraw(), head_broken_percent)) {
        HeadBrokenCrash();
        return 2;
    }
    return 0;
}

bool EnemyController::RandomHeadBrokenCrash() {
    if (!Succeeds(BreakDraw(), head_broken_percent)) return false;
    HeadBrokenCrash();
    return true;
}

// The result tells BreakApartAndRemove whether the draw passed; whether there is a body_ori to
// burst is tested in BodyBrokenCrash.
bool EnemyController::RandomBodyBrokenCrash() {
    if (!Succeeds(BreakDraw(), body_broken_percent)) return false;
    BodyBrokenCrash();
    return true;
}

// head_broken is the loose head that flies and head_ori the one on the model, which is hidden in
// its place. Without a head_broken the model's head still vanishes and OnHeadFall still runs.
void EnemyController::HeadBrokenFall(const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    if (engine::GameObject* head = head_broken.Get()) {
        // Off the model before it wakes, so its collider never joins the enemy's body.
        head->transform->SetParent(nullptr, true);
        head->SetActive(true);
        if (engine::GameObject* neck = neck_ori.Get()) {
            neck->SetActive(true);
            neck->transform->SetParent(head->transform, true);
        }
        auto* body = head->GetComponent<engine::Rigidbody>();
        if (!body) body = head->AddComponent<engine::Rigidbody>();
        body->SetMass(1);
        body->SetDrag(1.5f);
        body->SetAngularDrag(0);
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
        // Against the surface normal and upward: a normal of (0, 0, 1) gives (0, 1, -1), which
        // normalizes to about (0, 0.71, -0.71) and is scaled by kHeadImpulse.
        engine::Vector3 push = -hit_normal + engine::Vector3(0, 1, 0);
        // A hit straight down leaves no direction of its own: the head goes up.
        push = glm::dot(push, push) > 1e-12f ? glm::normalize(push) : engine::Vector3(0, 1, 0);
        body->AddForceAtPosition(push * kHeadImpulse, hit_point, engine::ForceMode::Impulse);
        head->AddComponent<AdditionalGravity>()->force_val = kHeadExtraGravity;
    }
    HideRenderer(head_ori.Get());
    OnHeadFall();
}

// Needs head_ori; without it nothing is hidden and OnHeadCrash is not called. An empty effect
// template skips just the effect.
void EnemyController::HeadBrokenCrash() {
    engine::GameObject* head = head_ori.Get();
    if (!head) {
        engine::Log::Error("HeadBrokenCrash error!");
        return;
    }
    HideRenderer(head);
    engine::Vector3 at = transform->Position();
    const EnemyType type = enemy_data.enemy_type;
    if (type == EnemyType::E_BOOMER || type == EnemyType::E_BOOMER_E) at.y += kBoomerHeadLift;
    engine::World* world = game_object->GetWorld();
    if (world && !head_broken_eff_template.empty())
        head_broken_eff = world->Instantiate(head_broken_eff_template, at, transform->Rotation());
    const char* clip = BreakDraw() % 2 == 1 ? "Zombie_Broken_Head02_02" : "Zombie_Broken_Head02_01";
    if (engine::GameObject* eff = head_broken_eff.Get()) AnimationUtil::PlayAnimate(eff, clip, engine::WrapMode::Once);
    OnHeadCrash();
}

void EnemyController::BodyBrokenCrash() {
    engine::GameObject* body = body_ori.Get();
    if (!body) {
        engine::Log::Error("BodyBrokenCrash error!");
        return;
    }
    HideRenderer(body);
    engine::World* world = game_object->GetWorld();
    if (world && !body_eff_template.empty())
        body_eff = world->Instantiate(body_eff_template, transform->Position(), transform->Rotation());
    HideShadow();
    OnBodyCrashed();
}

void EnemyController::OnBodyCrashed() {
    GameSceneController* scene = GameSceneController::Instance();
    const engine::Vector3 at = transform->Position();
    if (scene) TakeFromPool(scene->boom_blood_pool, at);
    CreateAudioOncePlayer("BulletBustBody01", kBurstSoundLife, at);
    if (scene) TakeFromPool(scene->blood_ground, at);
}

void EnemyController::HideShadow() {
    if (engine::GameObject* shadow = Find("shadow")) HideRenderer(shadow);
}

void EnemyController::BreakApartAndRemove(const engine::Vector3& hit_point, const engine::Vector3& hit_normal,
                                          float remove_delay) {
    if (is_ice_dead) {
        // The frozen body shatters whole; its head never flies or bursts.
        OnIceBodyCrash();
    } else {
        // A burst head may take the body with it. A head knocked off leaves a neck behind, so
        // blood is shown there unless the body bursts too. When the head stays on, the body is not
        // tried.
        switch (RandomHeadBrokenFall(hit_point, hit_normal)) {
        case 2: RandomBodyBrokenCrash(); break;
        case 1:
            if (!RandomBodyBrokenCrash()) ShowNeckBloodEff();
            break;
        default: break;
        }
    }
    DropColliders();
    StartCoroutine(RemoveOnTime(remove_delay));
}

// Covers the colliders on the enemy's own object, not those of a head already detached. Each is
// disabled before Destroy so that it stops colliding at once, whenever the destruction itself
// takes place.
void EnemyController::DropColliders() {
    for (auto* collider : game_object->GetComponents<engine::Collider>()) {
        collider->SetEnabled(false);
        if (engine::World* world = game_object->GetWorld()) world->Destroy(collider);
    }
}

// A missing row, an empty Ex_conf or an absent key leaves field at the value it had, so the
// caller's default stands and the log names the key.
void EnemyController::ReadExValue(const char* who, const char* key, float& field) const {
    const EnemyConfig* row = enemy_data.config.get();
    std::optional<float> value = row && row->Ex_conf ? row->Ex_conf->Get(key) : std::nullopt;
    if (value) field = *value;
    else engine::Log::Error(who, ": no ", key, " in the enemy row of ", row ? row->enemy_name : "?");
}
