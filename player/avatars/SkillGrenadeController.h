#pragma once
// The Swat's "Grenade" skill: a cast puts the Swat into its grenade state, which hides the weapon
// for the throw clip; the clip's throw frame releases the grenade (SwatController::SpawnGrenade).
#include "player/SkillController.h"

class SwatController;

class SkillGrenadeController : public SkillController {
public:
    SwatController* swat = nullptr;

    void Init(SkillData* data, ObjectController* owner) override;
    void Dologic(float deltaTime) override { SkillController::Dologic(deltaTime); }
    void OnSkillConjure() override;
};
