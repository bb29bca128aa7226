/*
 * Builds skills by name from two separate tables and runs their cool-down. ConjureSkill moves a
 * skill from Ready to Saving, Dologic counts the time up and returns it to Ready, and the HUD
 * button, if set, is told at both changes. An unknown name yields a plain skill from the main
 * table but null from the co-op one, so callers of the latter must test the result.
 */
#include "player/SkillController.h"

#include <map>

#include "data/SkillData.h"
#include "engine/core/Log.h"
#include "player/SkillUIController.h"

namespace {
std::map<std::string, SkillController::Maker>& Makers() {
    // Built on first use, so a kind may register during static initialisation of another source
    // file.
    static std::map<std::string, SkillController::Maker> makers;
    return makers;
}
std::map<std::string, SkillController::Maker>& CoopMakers() {
    static std::map<std::string, SkillController::Maker> makers;
    return makers;
}

bool IsAvatarSkill(const std::string& name) {
    for (const char* known : {"Whirlwind", "Scarecrow", "Grenade", "BaseballRobot", "Enchant"})
        if (name == known) return true;
    return false;
}
} // namespace

void SkillController::RegisterCoop(const std::string& name, Maker maker) { CoopMakers()[name] = std::move(maker); }
void SkillController::UnregisterCoop(const std::string& name) { CoopMakers().erase(name); }

std::unique_ptr<SkillController> SkillController::CreateSkillCoopController(const std::string& name) {
    auto it = CoopMakers().find(name);
    // An empty maker would throw when called, so it is tested first; a maker that returns null
    // falls through to the log line.
    if (it != CoopMakers().end() && it->second)
        if (auto skill = it->second()) return skill;
    // An avatar's own skill whose replica is not in this build: the teammate goes without it.
    if (IsAvatarSkill(name)) engine::Log::Warning("SkillCoopController: no replica of ", name, " in this build");
    else engine::Log::Error("SkillCoopController create error, type:", name);
    return nullptr;
}

void SkillController::Register(const std::string& name, Maker maker) { Makers()[name] = std::move(maker); }
void SkillController::Unregister(const std::string& name) { Makers().erase(name); }

std::unique_ptr<SkillController> SkillController::CreateSkillController(const std::string& name) {
    auto it = Makers().find(name);
    if (it != Makers().end() && it->second)
        if (auto skill = it->second()) return skill;
    engine::Log::Error("SkillController create error, type:", name);
    return std::make_unique<SkillController>();
}

void SkillController::Init(SkillData* data, ObjectController* owner) {
    skill_data = data;
    owner_controller = owner;
    skill_use_state = SkillUseState::Ready;
    cur_cd_time = 0;
}

float SkillController::CdInterval() const { return skill_data ? skill_data->cd_interval : 0; }

const std::string& SkillController::SkillName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return skill_data ? skill_data->skill_name : none;
}

void SkillController::Dologic(float deltaTime) {
    if (skill_use_state != SkillUseState::Saving) return;
    cur_cd_time += deltaTime;
    if (cur_cd_time >= CdInterval()) {
        skill_use_state = SkillUseState::Ready;
        // Time beyond the interval is dropped. Zeroing here and in Init lets ConjureSkill start a
        // cool-down without touching the counter.
        cur_cd_time = 0;
        if (ui_controller) ui_controller->PlayReadyEff();
    }
}

bool SkillController::ConjureSkill() {
    if (skill_use_state == SkillUseState::Saving) return false;
    // Set before the hook, so an override of OnSkillConjure already sees Saving, and a second cast
    // from inside it is refused.
    skill_use_state = SkillUseState::Saving;
    OnSkillConjure();
    return true;
}

void SkillController::OnSkillConjure() {
    engine::Log::Info("OnSkillConjure skill name:", SkillName());
    if (ui_controller) ui_controller->StopReadyEff();
}

void SkillController::SetGameUIObj(SkillUIController* ui) {
    ui_controller = ui;
    if (ui) ui->PlayReadyEff();
}

float SkillController::SkillTimeForReady() const {
    // With an interval of 5 and 1.5 counted, 3.5 seconds remain.
    return skill_use_state == SkillUseState::Saving ? CdInterval() - cur_cd_time : 0;
}
