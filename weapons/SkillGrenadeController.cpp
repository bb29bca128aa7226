/*
 * Casts the grenade skill by switching its owner's fire state to a throw state. The state is
 * looked up first and compared with the current one, so a cast during a throw changes nothing.
 */
#include "weapons/SkillGrenadeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "player/PlayerController.h"

void SkillGrenadeController::Init(SkillData* data, PlayerController* player) {
    SkillController::Init(data, player);
    if (!player) engine::Log::Error("SkillGrenadeController: no owner");
}

PlayerState* SkillGrenadeController::ThrowState() {
    if (!m_player) return nullptr;
    auto it = m_player->player_state_set.find(PlayerStateType::Grenade);
    if (it != m_player->player_state_set.end() && it->second) return it->second;
    // Created on the first cast that needs it and reused, so the pointer comparison in
    // ConjureSkill recognises a throw already under way.
    if (!own_state_) own_state_ = PlayerState::Create(PlayerStateType::Grenade, m_player, false);
    return own_state_.get();
}

bool SkillGrenadeController::ConjureSkill() {
    PlayerState* state = ThrowState();
    if (!state || m_player->FireState() == state) return false;
    m_player->SetFireState(state);
    engine::Log::Info("swat OnSkillConjure");
    return true;
}

void SkillGrenadeController::RegisterSkill() {
    SkillController::Register(kName, [] { return std::make_unique<SkillGrenadeController>(); });
}
