#pragma once
// One HUD skill button: the remaining cool-down on its label, the skill's frame on its two
// images and a particle effect while the skill is ready.
#include <string>

#include "engine/core/Component.h"
#include "player/SkillController.h"

class ZUILabel;
class ZUIMeshSprite;

class SkillUIController : public engine::Component {
    ENGINE_COMPONENT(SkillUIController, engine::Component)
public:
    SkillController* avatar_skill = nullptr;
    engine::Handle<ZUILabel> cd_label;
    bool is_inited = false;
    SkillUseState last_skill_state = SkillUseState::Ready;
    engine::Handle<ZUIMeshSprite> frame_n, frame_p;
    engine::Handle<engine::GameObject> ready_eff_obj;
    std::string str;

    void Start() override;
    void Update() override;
    void OnDestroy() override { avatar_skill = nullptr; }

    void Init(SkillController* skill);
    void ResetSkillFrame(const std::string& frame_name);
    void PlayReadyEff();
    void StopReadyEff();
    void UpdateCdLabel();
    // The label's text for a skill: empty while Ready, else the whole seconds left.
    static std::string CdText(const SkillController& skill);
};
