/*
 * Runs the tutorial overlay as a chain of pages. Show freezes the mission, takes ownership of a
 * page and lets it arrange the overlay; a tap reaches OnSkipEvent, which asks the page for its
 * successor and either shows that or ends the run. Pages change the scene only through
 * GuideController's helpers and the HUD, and undo in Next what they must not leave behind. The two
 * runs chained here are move, rotate and kill, fire, skill.
 */
#include "scene/hud/GuideController.h"

#include "audio/ZAudioManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "scene/GameSceneController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/missions/TutorialMissionController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUIControl.h"
#include "ui/ZUILabel.h"
#include "ui/ZUILayoutAdapters.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

ENGINE_DEFINE_COMPONENT(GuideController) {
    b.Field("Content", &GuideController::Content);
    b.Field("Arrow", &GuideController::Arrow);
    b.Field("Area", &GuideController::Area);
    b.Field("Mask", &GuideController::Mask);
    b.Field("Event_button", &GuideController::Event_button);
    b.Method("OnSkipEvent", &GuideController::OnSkipEvent);
}

namespace {

void SetMusicVolume(float volume) {
    if (ZAudioManager* audio = ZAudioManager::instance()) audio->musicVolume(volume);
}

GameMainPanelController* Hud() {
    GameSceneController* scene = GameSceneController::Instance();
    return scene ? scene->game_main_panel : nullptr;
}

} // namespace

// The overlay ---------------------------------------------------------------------------------------

void GuideController::Show(std::unique_ptr<IGuideEvent> page) {
    // A null page is ignored before time is stopped; otherwise the game would freeze with no page
    // to dismiss.
    if (!page) return;
    engine::Time::SetTimeScale(0);
    SetMusicVolume(0);
    // This destroys the previous page, so a page must return its successor from Next and not call
    // Show itself, which would delete it in the middle of its own method.
    currentGuide = std::move(page);
    game_object->SetActive(true);
    if (Content) Content->SetText(currentGuide->GuideText());
    currentGuide->DoSomething();
}

void GuideController::OnSkipEvent(const ZUIEvent& e) {
    // Taps without a current page are ignored, so a late click cannot end a run twice.
    if (e.eventType != kClick || !currentGuide) return;
    std::unique_ptr<IGuideEvent> next = currentGuide->Next();
    if (next) {
        Show(std::move(next));
        return;
    }
    // Reached on the last page only. Time scale and music volume are set to 1, whatever they were
    // before the run began.
    currentGuide.reset();
    engine::Time::SetTimeScale(1);
    SetMusicVolume(1);
    game_object->SetActive(false);
}

void GuideController::TriggerGuide(const std::string& type) {
    GameSceneController* scene = GameSceneController::Instance();
    // The cast also fails on a null mission controller, so this covers both no mission and any
    // other mission kind.
    if (!scene || !dynamic_cast<TutorialMissionController*>(scene->mission_controller)) return;
    if (type != "Tutorial Over") return;
    GameMainPanelController* hud = scene->game_main_panel;
    engine::Transform* parent = hud ? hud->transform->Parent() : nullptr;
    if (!parent) return;
    for (engine::Transform* child : parent->Children()) {
        // The overlay is a sibling of the HUD, found by name. A child with that name but no
        // GuideController is passed over and the search goes on.
        if (child->game_object->name != kOverlayName) continue;
        if (auto* guide = child->game_object->GetComponent<GuideController>()) {
            guide->Show(std::make_unique<InGameTutorialOverGuide>(guide));
            return;
        }
    }
    engine::Log::Error("Tutorial: no guide overlay under the HUD's parent");
}

void GuideController::PlaceButton(const engine::Vector3& local) {
    if (engine::GameObject* button = Event_button.Get()) button->transform->SetLocalPosition(local);
}

void GuideController::PlaceArea(const engine::Vector3& local, bool left, bool right) {
    engine::GameObject* area = Area.Get();
    if (!area) return;
    area->SetActive(true);
    area->transform->SetLocalPosition(local);
    if (auto* layout = area->GetComponent<GameUIAutoScaledLayout>()) layout->SetLocalPosition(local, left, right, false, false);
    // The clip rectangle keeps its last place until told it moved.
    if (auto* rect = area->GetComponent<ZUIRect>()) rect->UpdateRect();
}

void GuideController::HideArea() {
    if (engine::GameObject* area = Area.Get()) area->SetActive(false);
}

void GuideController::ClipMask(int mode) {
    engine::GameObject* mask = Mask.Get();
    auto* sprite = mask ? mask->GetComponent<ZUIMeshSprite>() : nullptr;
    if (!sprite) return;
    // Both clip fields are written on each call, so changing mode also clears the opposite clip.
    // Mode -1, for example, sets m_hideClipObj to null and m_showClipObj to the area.
    sprite->m_hideClipObj = mode > 0 ? Area.Get() : nullptr;
    sprite->m_showClipObj = mode < 0 ? Area.Get() : nullptr;
    sprite->ForceUpdate();
}

engine::Transform* GuideController::HudChild(const char* path) {
    GameMainPanelController* hud = Hud();
    engine::Transform* found = hud ? hud->transform->Find(path) : nullptr;
    if (!found) engine::Log::Error("Tutorial: the HUD has no ", path);
    return found;
}

engine::Vector3 GuideController::LiftUnderArrow(engine::Transform* stick, float arrow_rise) {
    // Saved before the move, and in local space, because the pages restore it with
    // SetLocalPosition while the lift below works in world space. The stick must not be null;
    // callers check it.
    const engine::Vector3 origin = stick->LocalPosition();
    engine::GameObject* arrow = Arrow.Get();
    if (arrow) {
        const engine::Vector3 at = stick->Position();
        // The arrow keeps its own depth: a stick at y 100 with a rise of 60 puts the arrow at y
        // 160, and an arrow at z -8 puts the stick at z -7.5.
        arrow->transform->SetPosition({at.x, at.y + arrow_rise, arrow->transform->Position().z});
        // In front of the mask, just behind the arrow.
        stick->SetPosition({at.x, at.y, arrow->transform->Position().z + 0.5f});
    }
    // Done even without an arrow, so the control stays inactive while its page is open.
    EnableControl(stick, false);
    return origin;
}

void GuideController::EnableControl(engine::Transform* stick, bool enable) {
    if (!stick) return;
    if (auto* button = stick->game_object->GetComponent<ZUIButton>()) {
        // Disable takes the opposite sense, hence the negation.
        button->Disable(!enable);
        return;
    }
    // The fire stick is a joystick, not a button: it is switched off as a control.
    if (auto* control = stick->game_object->GetComponent<ZUIControl>()) control->SetEnabled(enable);
}

// The pages ----------------------------------------------------------------------------------------

void MoveGuide::DoSomething() {
    controller->PlaceArea({-120, 0, -5}, true, false);
    // The mask is cut away under the left-hand area; RotateGuide mirrors the positions to the
    // right and uses the opposite clip mode.
    controller->ClipMask(+1);
    controller->PlaceButton({-240, 120, -6});
}

std::unique_ptr<IGuideEvent> MoveGuide::Next() {
    // Area and mask are reset here because the next page sets up its own, and a finished run must
    // leave neither behind.
    controller->HideArea();
    controller->ClipMask(0);
    return std::make_unique<RotateGuide>(controller);
}

void RotateGuide::DoSomething() {
    controller->PlaceArea({120, 0, -5}, false, true);
    controller->ClipMask(-1);
    controller->PlaceButton({240, 120, -6});
}

std::unique_ptr<IGuideEvent> RotateGuide::Next() {
    controller->HideArea();
    controller->ClipMask(0);
    return nullptr;
}

void KillZombieGuide::DoSomething() {
    if (engine::GameObject* arrow = controller->Arrow.Get()) {
        arrow->SetActive(true);
        arrow->transform->SetLocalPosition(arrowPosition);
    }
    controller->PlaceButton({0, 120, -6});
}

// The arrow is left active on purpose of the chain: the fire and skill pages move it but do not
// switch it on, and SkillUseGuide::Next hides it.
std::unique_ptr<IGuideEvent> KillZombieGuide::Next() { return std::make_unique<FireGuide>(controller); }

void FireGuide::DoSomething() {
    // The HUD panel is shown before its fire stick is looked up and lifted. The tap button is not
    // placed here, so it stays where the kill page put it.
    if (GameMainPanelController* hud = Hud()) hud->Show();
    engine::Transform* stick = GuideController::HudChild(GuideController::kFireStick);
    fireStick = stick;
    if (stick) fireStickOriginPos = controller->LiftUnderArrow(stick, 60);
}

std::unique_ptr<IGuideEvent> FireGuide::Next() {
    // The handle is empty if the stick was not found, so the origin is used only after a lift has
    // set it.
    if (engine::Transform* stick = fireStick.Get()) {
        stick->SetLocalPosition(fireStickOriginPos);
        GuideController::EnableControl(stick, true);
    }
    return std::make_unique<SkillUseGuide>(controller);
}

void SkillUseGuide::DoSomething() {
    engine::Transform* stick = GuideController::HudChild(GuideController::kSkillStick);
    skillStick = stick;
    if (stick) skillStickOriginPos = controller->LiftUnderArrow(stick, 40);
}

std::unique_ptr<IGuideEvent> SkillUseGuide::Next() {
    if (engine::GameObject* arrow = controller->Arrow.Get()) arrow->SetActive(false);
    if (engine::Transform* stick = skillStick.Get()) {
        stick->SetLocalPosition(skillStickOriginPos);
        GuideController::EnableControl(stick, true);
    }
    return nullptr;
}

std::unique_ptr<IGuideEvent> InGameTutorialOverGuide::Next() {
    // The flag is raised while time is still stopped, since OnSkipEvent calls Next before it
    // restores the time scale.
    if (GameSceneController* scene = GameSceneController::Instance()) scene->tutorial_ui_over = true;
    return nullptr;
}
