#pragma once
// The bases every front-end screen is built from: the scene controller (current instance, stack
// of side panels, fade, controls root, sound player, back button, currency display) and the
// side panel that stacks on it. The front-end screens derive their scenes and panels from these.
#include <string>
#include <vector>

#include "audio/ZAudioController.h"
#include "engine/core/GameObject.h"
#include "ui/ZUIButton.h"
#include "ui/ZUIFade.h"

class UIMoneyController;
class UISceneController;

// A stacked side panel of a front-end scene. Showing it hides (without popping) the one on top
// and lends it the scene's full-screen back button.
class UIShopPanelController : public engine::Component {
    ENGINE_COMPONENT(UIShopPanelController, engine::Component)
public:
    static constexpr const char* NoBackButton = "no full screen back button.";

    virtual void Show();
    virtual void Hide(bool isPopFromStack);

    // The frame of the back button's child sprite "Mask", which frames the panel it lies under.
    void ChangeMask(const std::string& maskName);
};

// A stacked panel that does not take the back button: it only shows and stacks, and on hiding
// puts the button away (the panel that is shown next takes it back).
class UISubPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UISubPanelController, UIShopPanelController)
public:
    void Show() override;
    void Hide(bool isPopFromStack) override;
};

class UISceneController : public engine::Component {
    ENGINE_COMPONENT(UISceneController, engine::Component)
public:
    static constexpr const char* ClickSound = "UI_click";
    static constexpr const char* BackSound = "UI_back";

    std::vector<engine::Handle<UIShopPanelController>> PanelStack; // back() is the top
    engine::Handle<ZUIFade> Fade;
    engine::Handle<engine::GameObject> ZUIControls;
    engine::Handle<ZAudioController> SceneAudio;
    engine::Handle<ZUIButtonClick> BackButton;
    engine::Handle<UIMoneyController> MoneyController;

    static UISceneController* Instance() { return instance_.Get(); }

    // The top panel; none when the stack is empty (dead panels are dropped first).
    UIShopPanelController* TopPanel();
    // A scene without sound player plays nothing.
    void PlaySound(const std::string& name) {
        if (ZAudioController* a = SceneAudio.Get()) a->PlayAudio(name);
    }

    // A screen's own button that side panels cover (the map's way back to the shop, the shop's
    // promotion button): put away whenever a stacked panel shows, back once the stack is empty.
    virtual void OnSidePanelShown() {}
    virtual void OnPanelStackEmpty() {}

    // The scene loaded last is the current one.
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Handle<UISceneController> instance_;
};
