/*
 * Binds the grenade skill to its Swat and turns a cast into a change of fire state.
 */
#include "player/avatars/SkillGrenadeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "player/avatars/Avatars.h"

void SkillGrenadeController::Init(SkillData* data, ObjectController* owner) {
    SkillController::Init(data, owner);
    // The type test guards the unchecked cast; with another owner swat stays null and a cast
    // changes no state.
    swat = owner && owner->GetType().IsA(SwatController::StaticType()) ? static_cast<SwatController*>(owner) : nullptr;
    if (!swat) engine::Log::Error("SkillGrenadeController owner error.");
}

void SkillGrenadeController::OnSkillConjure() {
    SkillController::OnSkillConjure();
    if (swat) swat->SetFireState(swat->GRENADE_SKILL_STATE);
    engine::Log::Info("swat OnSkillConjure");
}
