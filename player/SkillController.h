#pragma once
// The avatar skill as the player sees it: made by name, initialised with its record, stepped
// every frame and cast from the HUD. The skill kinds register their makers by name.
#include <functional>
#include <memory>
#include <string>

class PlayerController;
class SkillData;

class SkillController {
public:
    virtual ~SkillController() = default;

    virtual void Init(SkillData* data, PlayerController* player) { skill_data = data; m_player = player; }
    virtual void DoLogic(float deltaTime) {}
    // True when the skill was cast.
    virtual bool ConjureSkill() { return false; }

    SkillData* skill_data = nullptr;
    PlayerController* m_player = nullptr;

    using Maker = std::function<std::unique_ptr<SkillController>()>;
    static void Register(const std::string& name, Maker maker);
    static void Unregister(const std::string& name);
    // None when no kind of that name is known.
    static std::unique_ptr<SkillController> CreateSkillController(const std::string& name);
};
