#pragma once
// The avatar skill: a record, a cool-down and a cast. The kinds (made by name) switch their
// avatar's fire state to the skill's player state when cast; the HUD button shows the cool-down.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

class ObjectController;
class SkillData;
class SkillUIController;

// Ready can be cast; Saving cools down.
enum class SkillUseState : int { Ready = 0, Saving = 1 };

class SkillController {
public:
    virtual ~SkillController() = default;

    SkillData* skill_data = nullptr;
    SkillUseState skill_use_state = SkillUseState::Ready;
    float cur_cd_time = 0;
    ObjectController* owner_controller = nullptr;
    engine::Handle<engine::GameObject> skill_ui_obj;
    engine::Handle<SkillUIController> ui_controller;

    // Binds record and owner; Ready with nothing cooled down.
    virtual void Init(SkillData* data, ObjectController* owner);
    // The cool-down step, every frame.
    virtual void Dologic(float deltaTime);
    // Per-frame action while the skill acts.
    virtual void OnSkilllogic(float deltaTime) {}
    // Casts when Ready; false (and nothing changes) while cooling down.
    virtual bool ConjureSkill();
    // The cast's effect: the log line and the ready effect stopped; kinds switch the fire state.
    virtual void OnSkillConjure();

    void SetGameUIObj(SkillUIController* ui);
    // Seconds until Ready.
    float SkillTimeForReady() const;
    const std::string& SkillName() const;
    // The record's cool-down; 0 without a record.
    float CdInterval() const;

    using Maker = std::function<std::unique_ptr<SkillController>()>;
    // The kinds register by skill name; the libraries above the player's fill the table.
    static void Register(const std::string& name, Maker maker);
    static void Unregister(const std::string& name);
    // A name no kind has registered gives a plain skill and an error line.
    static std::unique_ptr<SkillController> CreateSkillController(const std::string& name);
    // A teammate's harmless replica of a skill, registered by name like the kinds; none (logged)
    // for a name without one.
    static void RegisterCoop(const std::string& name, Maker maker);
    static void UnregisterCoop(const std::string& name);
    static std::unique_ptr<SkillController> CreateSkillCoopController(const std::string& name);
};
