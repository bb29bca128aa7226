#pragma once
// The "Grenade" skill: a cast puts its owner into the grenade throw state, which hides the
// weapon for the throw clip; the clip's throw frame releases the grenade (GrenadeProjectile::Throw).
#include <memory>

#include "player/PlayerState.h"
#include "player/SkillController.h"

class SkillGrenadeController : public SkillController {
public:
    static constexpr const char* kName = "Grenade";

    void Init(SkillData* data, PlayerController* player) override;
    // True when the throw started; a throw already under way is not started again.
    bool ConjureSkill() override;

    static void RegisterSkill();

private:
    // The owner's own throw state when its avatar made one, else the skill's.
    PlayerState* ThrowState();
    std::unique_ptr<PlayerState> own_state_;
};
