#include "enemies/EnemyController.h"

#include "audio/ZAudioController.h"
#include "data/GameConfig.h"
#include "engine/core/Random.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(EnemyController) {
    b.Field("is_boss", &EnemyController::is_boss);
}

namespace {
int next_enemy_id = 1;

const char* HitSound(const WeaponController* weapon) {
    if (!weapon) return nullptr;
    switch (weapon->GetWeaponType()) {
    case WeaponType::AssaultRifle:
    case WeaponType::ShotGun:
    case WeaponType::MachineGun:
    case WeaponType::Pistol: return "BulletHitBody01";
    case WeaponType::Baseball: return "BluntHitBody01";
    default: return nullptr;
    }
}
} // namespace

void EnemyController::Awake() { controller_type = ControllerType::Enemy; }

void EnemyController::Start() { Register(); }

void EnemyController::OnDestroy() { Unregister(); }

void EnemyController::Register() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || is_enchant) return;
    if (enemy_id == 0) enemy_id = next_enemy_id++;
    scene->Enemy_Set[enemy_id] = this;
}

void EnemyController::Unregister() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    auto it = scene->Enemy_Set.find(enemy_id);
    if (it != scene->Enemy_Set.end() && it->second == this) scene->Enemy_Set.erase(it);
}

void EnemyController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                            const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    if (dead_) return;
    last_hit_time = static_cast<float>(engine::Time::ScaledTime());
    if (controller) AddHateTarget(controller, damage);
    if (const char* sound = HitSound(weapon)) {
        auto* audio = GetComponent<ZAudioController>();
        if (!audio) audio = game_object->AddComponent<ZAudioController>();
        audio->PlayAudio(sound);
    }
    enemy_data.cur_hp -= damage;
    if (enemy_data.cur_hp <= 0) OnDead(damage, weapon, controller, hit_point, hit_normal);
}

void EnemyController::OnDead(float, WeaponController*, ObjectController*, const engine::Vector3&,
                             const engine::Vector3&) {
    dead_ = true;
    target_player = nullptr;
}

void EnemyController::AddHateTarget(ObjectController* actor, float hate) {
    if (!actor) return;
    // A new attacker starts at 1, so even a contact without damage makes it a target.
    auto [it, fresh] = hate_set.try_emplace(actor, 1.0f);
    it->second += hate;
    (void)fresh;
}

void EnemyController::RemoveTargetFromHateSet(ObjectController* actor) {
    if (target_player == actor) target_player = nullptr;
    hate_set.erase(actor);
}

void EnemyController::OnChaisawInjuredResease(ObjectController* player) {
    chaisaw_held_ = false;
    if (dead_ || enemy_data.cur_hp > 0) return;
    if (GameSceneController* scene = GameSceneController::Instance()) ++scene->enemy_death_info_set[enemy_data.enemy_type];
    OnDead(0, nullptr, player, centroid(), {0, 1, 0});
}

int EnemyController::ChaisawDraw() const { return engine::Random::Range(0, 100); }

bool EnemyController::OnChaisawSpecialHit(float damage, WeaponController*, ObjectController* player,
                                          const engine::Vector3&, const engine::Vector3&) {
    if (dead_ || is_boss || enemy_data.enemy_type == EnemyType::E_BOOMER_TIMER) return false;
    const GameConfig* config = GameConfig::Instance();
    const int percent = config ? config->chaisaw_skill_percent : 20;
    if (!ChaisawGrabAccepts(ChaisawDraw(), percent)) return false;
    if (player) AddHateTarget(player, damage);
    enemy_data.cur_hp -= damage;
    chaisaw_held_ = true;
    return true;
}
