#pragma once
// The tutorial's guide overlay: modal pages over the mission. Each page stops game time and the
// music, shows its text, marks the control it explains with the arrow or the framed area and
// waits for a tap on the overlay's button; the last page of a run gives time and music back.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class GuideController;
class ZUILabel;
struct ZUIEvent;

// One page of the overlay.
class IGuideEvent {
public:
    explicit IGuideEvent(GuideController* c) : controller(c) {}
    virtual ~IGuideEvent() = default;
    virtual std::string GuideText() const = 0;
    // Undoes this page's arrangement and returns the page that follows; none ends the run.
    virtual std::unique_ptr<IGuideEvent> Next() = 0;
    virtual void DoSomething() = 0;

protected:
    GuideController* controller; // not owned
};

class MoveGuide : public IGuideEvent {
public:
    using IGuideEvent::IGuideEvent;
    std::string GuideText() const override { return "Touch this area to move your avatar."; }
    std::unique_ptr<IGuideEvent> Next() override;
    void DoSomething() override;
};

class RotateGuide : public IGuideEvent {
public:
    using IGuideEvent::IGuideEvent;
    std::string GuideText() const override { return "Touch this area to rotate your avatar."; }
    std::unique_ptr<IGuideEvent> Next() override;
    void DoSomething() override;
};

class KillZombieGuide : public IGuideEvent {
public:
    KillZombieGuide(GuideController* c, const engine::Vector3& arrow) : IGuideEvent(c), arrowPosition(arrow) {}
    std::string GuideText() const override { return "Kill this zombie to gain power!"; }
    std::unique_ptr<IGuideEvent> Next() override;
    void DoSomething() override;
    engine::Vector3 arrowPosition{0};
};

// The fire and skill pages lift their HUD control over the overlay's mask, under the arrow, and
// keep it from firing until the page is dismissed.
class FireGuide : public IGuideEvent {
public:
    using IGuideEvent::IGuideEvent;
    std::string GuideText() const override { return "Touch the firestick to fire!"; }
    std::unique_ptr<IGuideEvent> Next() override;
    void DoSomething() override;
    engine::Handle<engine::Transform> fireStick;
    engine::Vector3 fireStickOriginPos{0};
};

class SkillUseGuide : public IGuideEvent {
public:
    using IGuideEvent::IGuideEvent;
    std::string GuideText() const override { return "Touch the skillstick to use skills!"; }
    std::unique_ptr<IGuideEvent> Next() override;
    void DoSomething() override;
    engine::Handle<engine::Transform> skillStick;
    engine::Vector3 skillStickOriginPos{0};
};

class DestroyBoxGuide : public IGuideEvent {
public:
    using IGuideEvent::IGuideEvent;
    std::string GuideText() const override {
        return "Now let's hunt treasures. Try to explore boxes in this scene and destroy them to get treasures.";
    }
    std::unique_ptr<IGuideEvent> Next() override { return nullptr; }
    void DoSomething() override {}
};

class InGameTutorialOverGuide : public IGuideEvent {
public:
    using IGuideEvent::IGuideEvent;
    std::string GuideText() const override {
        return "Congratulations, you've finished this tutorial! Now begin your journey to kill zombies.";
    }
    std::unique_ptr<IGuideEvent> Next() override;
    void DoSomething() override {}
};

class GuideController : public engine::Component {
    ENGINE_COMPONENT(GuideController, engine::Component)
public:
    // The name the overlay's template copy takes under the HUD's parent.
    static constexpr const char* kOverlayName = "GuideUI(Clone)";
    static constexpr const char* kTemplate = "Prefab/GuideUI";
    // The HUD controls the fire and skill pages lift: the fire stick and the first skill button.
    static constexpr const char* kFireStick = "FireArea/ShootJoy";
    static constexpr const char* kSkillStick = "SkillButton1";
    static constexpr int kClick = 3;

    ZUILabel* Content = nullptr;
    engine::Handle<engine::GameObject> Arrow;
    engine::Handle<engine::GameObject> Area;
    engine::Handle<engine::GameObject> Mask;
    engine::Handle<engine::GameObject> Event_button;
    std::unique_ptr<IGuideEvent> currentGuide;

    void Show(std::unique_ptr<IGuideEvent> page);
    void OnSkipEvent(const ZUIEvent& e);
    // Pick-ups call it with "Tutorial Over"; only the tutorial kind shows anything.
    static void TriggerGuide(const std::string& type);

    // The page helpers.
    void PlaceButton(const engine::Vector3& local);
    void PlaceArea(const engine::Vector3& local, bool left, bool right);
    void HideArea();
    // Which of the mask's clips the area cuts: +1 hides the mask under it, -1 shows only it, 0 none.
    void ClipMask(int mode);
    // A HUD control by its path below the HUD panel.
    static engine::Transform* HudChild(const char* path);
    // Lifts a HUD control over the mask under the arrow (its y raised by `arrow_rise`), disabling it;
    // returns its local position before.
    engine::Vector3 LiftUnderArrow(engine::Transform* stick, float arrow_rise);
    static void EnableControl(engine::Transform* stick, bool enable);
};
