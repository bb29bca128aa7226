/*
 * Shows one skill's state on its HUD button. Init stores the skill and looks up the child objects;
 * from then on Update polls the skill for the label text, while the skill itself calls the effect
 * methods. Init must come before those calls, since they do nothing until the effect object is
 * found. The skill is a plain pointer that isn't owned here, so it must outlive its use by Update.
 */
#include "player/SkillUIController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

ENGINE_DEFINE_COMPONENT(SkillUIController) {}

namespace {
template <class T> T* ChildComponent(engine::Transform* t, const char* name) {
    engine::Transform* c = t->Find(name);
    return c ? c->GetComponent<T>() : nullptr;
}
} // namespace

void SkillUIController::Start() { cd_label = ChildComponent<ZUILabel>(transform, "Label_CD"); }

void SkillUIController::Init(SkillController* skill) {
    avatar_skill = skill;
    is_inited = true;
    // Init can run before Start, so the label is looked up here if Start hasn't done it.
    if (!cd_label) cd_label = ChildComponent<ZUILabel>(transform, "Label_CD");
    if (cd_label) cd_label->SetText("0");
    frame_n = ChildComponent<ZUIMeshSprite>(transform, "button_n");
    frame_p = ChildComponent<ZUIMeshSprite>(transform, "button_p");
    engine::Transform* eff = transform->Find("UI_01_pfb");
    ready_eff_obj = eff ? eff->game_object : nullptr;
}

void SkillUIController::ResetSkillFrame(const std::string& frame_name) {
    if (frame_n) frame_n->SetTexture(frame_name);
    if (frame_p) frame_p->SetTexture(frame_name);
}

void SkillUIController::PlayReadyEff() {
    if (!ready_eff_obj) return;
    if (auto* ps = ready_eff_obj->GetComponentInChildren<engine::ParticleSystem>(true)) ps->Play();
}

void SkillUIController::StopReadyEff() {
    if (!ready_eff_obj) return;
    if (auto* ps = ready_eff_obj->GetComponentInChildren<engine::ParticleSystem>(true)) ps->Stop();
}

std::string SkillUIController::CdText(const SkillController& skill) {
    if (skill.skill_use_state == SkillUseState::Ready) return {};
    // Rounds to the nearest second: 3.4 left shows 3, and 0.4 left shows 0 although the skill is
    // still cooling down.
    return std::to_string(engine::Mathf::RoundToInt(skill.CdInterval() - skill.cur_cd_time));
}

void SkillUIController::UpdateCdLabel() {
    if (!avatar_skill) return;
    str = CdText(*avatar_skill);
    // Runs every frame, so the text is set only when it differs.
    if (cd_label && cd_label->Text() != str) cd_label->SetText(str);
}

void SkillUIController::Update() {
    if (is_inited) UpdateCdLabel();
}
