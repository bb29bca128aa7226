#include "player/SkillController.h"

#include <map>

namespace {
std::map<std::string, SkillController::Maker>& Makers() {
    static std::map<std::string, SkillController::Maker> makers;
    return makers;
}
} // namespace

void SkillController::Register(const std::string& name, Maker maker) { Makers()[name] = std::move(maker); }
void SkillController::Unregister(const std::string& name) { Makers().erase(name); }

std::unique_ptr<SkillController> SkillController::CreateSkillController(const std::string& name) {
    auto it = Makers().find(name);
    return it == Makers().end() ? nullptr : it->second();
}
