#pragma once
// Stand-ins for the teammates' skill replicas: each always casts and puts its owner, when the
// owner is of its kind, into the kind's skill state, as the real replicas do; they count the
// frames the whirlwind state drives them.
#include <functional>
#include <memory>

#include "data/GameEnums.h"
#include "player/SkillController.h"
#include "player/avatars/AvatarsCoop.h"

namespace teammate_kind_test {

// A replica that always casts and puts its owner, when it is of its kind, into the kind's state.
class StandInSkill : public SkillController {
public:
    std::function<PlayerState*(ObjectController*)> state_of;
    int logic_frames = 0;
    bool ConjureSkill() override {
        OnSkillConjure();
        return true;
    }
    void OnSkillConjure() override {
        if (PlayerState* s = state_of(owner_controller)) static_cast<PlayerController*>(owner_controller)->SetFireState(s);
    }
    void OnSkilllogic(float) override { ++logic_frames; }
};

template <class Kind> SkillController::Maker StandIn(PlayerState* Kind::*field) {
    return [field] {
        auto s = std::make_unique<StandInSkill>();
        s->state_of = [field](ObjectController* o) -> PlayerState* {
            auto* k = dynamic_cast<Kind*>(o);
            return k ? k->*field : nullptr;
        };
        return s;
    };
}

// The stand-ins for the five skills, for as long as a test runs.
struct StandInSkills {
    StandInSkills() {
        SkillController::RegisterCoop("Whirlwind", StandIn(&HumanCoopController::WHIRLWIND_SKILL_STATE));
        SkillController::RegisterCoop("Enchant", StandIn(&DoctorCoopController::ENCHANT_SKILL_STATE));
        SkillController::RegisterCoop("Grenade", StandIn(&SwatCoopController::GRENADE_SKILL_STATE));
        SkillController::RegisterCoop("BaseballRobot", StandIn(&MikeCoopController::BASEBALL_ROBOT_SKILL_STATE));
        SkillController::RegisterCoop("Scarecrow", StandIn(&CowboyCoopController::SCARECROW_SKILL_STATE));
    }
    ~StandInSkills() {
        for (const char* n : {"Whirlwind", "Enchant", "Grenade", "BaseballRobot", "Scarecrow"}) SkillController::UnregisterCoop(n);
    }
};

inline const char* SkillOf(AvatarType t) {
    switch (t) {
    case AvatarType::Human: return "Whirlwind";
    case AvatarType::Doctor: return "Enchant";
    case AvatarType::Swat: return "Grenade";
    case AvatarType::Mike: return "BaseballRobot";
    default: return "Scarecrow";
    }
}

} // namespace teammate_kind_test
