#pragma once
// The script of the first scene: makes sure the configuration and the player profile exist,
// re-arms the reminders and sends the player into the tutorial (through the loading screen) or
// to the cover. The paged update poster, whose play button branches the same way, lives here too.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "ui/ZUIControl.h"
#include "ui/ZUIScroller.h"

class GameInitUIController : public engine::Component {
    ENGINE_COMPONENT(GameInitUIController, engine::Component)
public:
    static constexpr const char* CoverScene = "GameCover";
    static constexpr const char* LoadingScene = "Loading";
    static constexpr const char* TutorialScene = "GameTutorial";

    // A pending tutorial goes through the loading screen; otherwise the cover loads directly.
    static void EnterTutorialOrCover();

    void Awake() override;
    void Start() override;

private:
    engine::Task StartUp();
};

class UpdatePosterScript : public engine::Component {
    ENGINE_COMPONENT(UpdatePosterScript, engine::Component)
public:
    enum class Resolution : int { Iphone4 = 480, Iphone5 = 568, Ipad = 512 };

    engine::Handle<ZUIScrollerEx> Scroller;
    std::vector<engine::Handle<engine::GameObject>> Pages;
    engine::Handle<engine::GameObject> TapToPlay;
    Resolution resolution = Resolution::Iphone4;
    float resolution_val = 0;

    void OnPlayGameEvent(const ZUIEvent& e);
    void OnScrollerEvent(const ZUIEvent& e);

    void Awake() override;
};
