/*
 * Turns hits on a boss into hatred, lost health, flinches and death, and switches its effect
 * particles. OnHit leads: it filters the hit, reports it to the room, then either kills the boss
 * or adds the damage to injured_val_state, which can start a flinch. SetState clears that sum at
 * each change of state, so only damage taken since the last change counts.
 */
#include "bosses/FlinchingBoss.h"

#include "audio/AnimationUtil.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(FlinchingBoss) {}

engine::Vector3 FlinchingBoss::centroid() const { return transform->Position() + engine::Vector3(0, 1.6f, 0); }

int FlinchingBoss::HurtDraw() const { return engine::Random::Range(0, 100); }

void FlinchingBoss::OnHit(float damage, WeaponController*, ObjectController* controller, const engine::Vector3& hit_point,
                          const engine::Vector3& hit_normal) {
    const EnemyStateType state = CurrentStateType();
    // A hit refused here leaves no trace: no hatred, message, blood or flinch damage.
    if (dead_ || state == EnemyStateType::Show || state == EnemyStateType::Dead || ShrugsOffHits()) return;
    GameSceneController* scene = GameSceneController::Instance();
    injured_time = static_cast<float>(engine::Time::ScaledTime());
    HitHatred(controller, damage);
    if (damage > 0 && InRoom()) {
        NetDataArray data;
        data.AddShort(static_cast<int16_t>(enemy_id));
        data.AddFloat(damage);
        data.AddBool(false);
        data.AddFloat(0.0f);
        NetDataObject message;
        message.PutDataArray("enemyInjured", std::move(data));
        // The player's tally grows only when the message was sent, and by the full damage: a hit
        // of 50 on a boss with 10 health left adds 50.
        if (SendToRoom(std::move(message)) && scene && scene->player_controller)
            scene->Player_damage_Set[scene->player_controller->player_id] += damage;
    }
    bool died = false;
    if (damage > 0) {
        enemy_data.cur_hp -= damage;
        if (enemy_data.cur_hp <= 0) {
            died = true;
            if (scene) scene->UpdateEnemyDeathInfo(enemy_data.enemy_type, 1);
            OnDead(damage, nullptr, controller, hit_point, hit_normal);
            SetState(DEAD_STATE);
            SendEnemyDead(damage);
        }
    }
    if (!died) {
        injured_val_state += damage;
        const float capacity = enemy_data.hp_capacity;
        // With a capacity of 1000 and a threshold of 0.1, hits of 60 and 50 reach 0.11 and start a
        // flinch, but only while Catching.
        if (capacity > 0 && injured_val_state / capacity >= injured_val_percent &&
            CurrentStateType() == EnemyStateType::Catching) {
            // Chosen before PlayHurtClip, which plays whatever ANI_INJURED names.
            ANI_INJURED = HurtClip(HurtDraw());
            PlayHurtClip();
            SetState(INJURED_STATE);
        }
    }
    CreateInjuredBloodEff(hit_point, hit_normal);
    UpdateCurHpBar();
}

void FlinchingBoss::OnDead(float damage, WeaponController* weapon, ObjectController* controller,
                           const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    // Once dead_ is set, a repeated call neither drops the colliders nor starts the removal again.
    if (dead_) return;
    EnemyController::OnDead(damage, weapon, controller, hit_point, hit_normal);
    DropColliders();
    StartCoroutine(RemoveOnTime(kRemoveDelay));
    if (aura_stops_at_death) StopParticles(eff_angry_obj.Get());
}

void FlinchingBoss::PlayHurtClip() {
    AnimationUtil::Stop(game_object);
    AnimationUtil::CrossAnimate(game_object, ANI_INJURED, engine::WrapMode::ClampForever);
}

void FlinchingBoss::SetState(EnemyState* state) {
    // Asking for the current state's type does nothing, so that state is not restarted and the
    // flinch sum is kept.
    if (!enemyState || !state || enemyState->GetStateType() == state->GetStateType()) return;
    enemyState->OnExitState();
    // Switched before OnEnterState, so code run from there already sees the new state as current.
    enemyState = state;
    enemyState->OnEnterState();
    injured_val_state = 0;
}

void FlinchingBoss::PlayRoarAndAura() {
    PlayParticles(eff_bellow_obj.Get());
    PlayParticles(eff_angry_obj.Get());
}

void FlinchingBoss::StopRoar() { StopParticles(eff_bellow_obj.Get()); }

engine::GameObject* FlinchingBoss::Effect(const char* name) const {
    engine::Transform* t = transform->FindDeep(name);
    if (!t) engine::Log::Error(game_object->name, ": effect ", name, " not found");
    // A missing effect is logged and returned as null, which PlayParticles and StopParticles
    // accept.
    return t ? t->game_object : nullptr;
}

void FlinchingBoss::PlayParticles(engine::GameObject* g) {
    if (!g) return;
    g->SetActive(true);
    for (auto* p : g->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Stopping first restarts an effect that is still running.
        p->Stop();
        p->Play();
    }
}

void FlinchingBoss::StopParticles(engine::GameObject* g) {
    if (!g) return;
    for (auto* p : g->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Stop();
    // The object is switched off as well, which is why PlayParticles activates it before playing.
    g->SetActive(false);
}
