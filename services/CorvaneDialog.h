#pragma once
// The cross-promotion's own notices: a one-button dialog (asking the player to install one of
// the maker's applications) and an animated text tip. They stand apart from the game's UI kit:
// while the dialog is up the input limiter holds the game's own controls, and the dialog reads
// its button itself (a touch released inside `button_rect`, in fractions of the screen, or Return).
// Texts come in English and Chinese from the templates, chosen by the device language.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

// Sets the text of the first component on the object that has a "text" field (the label).
void SetTextOnObject(engine::GameObject* object, const std::string& text);

class CorvaneDialog : public engine::Component {
    ENGINE_COMPONENT(CorvaneDialog, engine::Component)
public:
    enum class MsgName { ButtonText = 0, GotoDownloadApp = 1 };
    struct MsgConfig {
        std::string ButtonText;
        std::string GotoDownloadApp;
    };

    // Made from the template "CorvaneDialog" on first use; none when it cannot be made.
    static CorvaneDialog* Instance();

    void Show(MsgName name, std::function<void()> confirm, const std::string& argument);
    void Hide();
    // What the button does: the confirm action, then Hide.
    void OnButtonClick();
    std::string ChosenText(MsgName name) const;

    bool IsShown() const { return game_object->ActiveSelf(); }
    const std::string& MessageText() const { return message_; }
    const std::string& ButtonLabel() const { return button_label_; }

    MsgConfig MsgConfigEn, MsgConfigCn;
    engine::Handle<engine::GameObject> uiText, uiButton, uiButtonText;
    engine::Rect button_rect{0, 0, 0, 0};

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::function<void()> confirm_;
    std::string message_, button_label_;
};

class CorvaneTextTip : public engine::Component {
    ENGINE_COMPONENT(CorvaneTextTip, engine::Component)
public:
    enum class MsgName { NotInternet = 0, RewardedAdNotReady = 1 };
    struct MsgConfig {
        std::string NotInternet;
        std::string RewardedAdNotReady;
    };

    // Made from the template "CorvaneTextTip" on first use; none when it cannot be made.
    static CorvaneTextTip* Instance();

    // Sets the text and plays the show from its start; its end hides the tip.
    void Show(MsgName name);
    void Hide();
    std::string ChosenText(MsgName name) const;

    bool IsShown() const { return game_object->ActiveSelf(); }
    const std::string& Text() const { return text_; }

    MsgConfig MsgConfigEn, MsgConfigCn;
    engine::Handle<engine::GameObject> uiText;
    float show_seconds = 2.0f; // the length of the show animation

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::string text_;
    float shown_for_ = 0.0f;
};

// A stand-alone button that fetches the store links from `confUrl` and, pressed, opens one.
class CorvaneAdButton : public engine::Component {
    ENGINE_COMPONENT(CorvaneAdButton, engine::Component)
public:
    struct URLConfig {
        std::string apple, google, taptap;
    };

    std::string taptapKeyword;
    std::string confUrl;
    engine::Handle<engine::GameObject> uiButton;

    const URLConfig& Links() const { return _URLConfig; }
    bool IsConnected() const { return connected_; }
    // The button's click; the template's button calls it by name.
    void OnClick();

    void OnEnable() override;

private:
    engine::Task Connect();

    URLConfig _URLConfig;
    bool started_ = false;
    bool connected_ = false;
};
