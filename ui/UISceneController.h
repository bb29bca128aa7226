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

    // The scene loaded last is the current one.
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Handle<UISceneController> instance_;
};
