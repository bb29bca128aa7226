#pragma once
// The two prize dialogs: what was won (a picture and a count) and what a prize the player could
// not use was turned into (its picture, the currency picture and the amount). One of each at a
// time, made on first use from its template under the caller's UI root, in front of its controls.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "ui/UIPanelController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

class AwardGetPanel : public UIPanelController {
    ENGINE_COMPONENT(AwardGetPanel, UIPanelController)
public:
    static constexpr const char* TemplatePath = "ZUI/AwardGetPanel";
    static constexpr float DialogZ = -60;

    engine::Handle<ZUIButtonClick> ok_button;
    std::function<void()> on_button_ok;
    engine::Handle<ZUIMeshSprite> award_src;
    engine::Handle<ZUIMeshSprite> award_bk; // the fragment backing
    engine::Handle<ZUILabel> count_label;

    static AwardGetPanel* Instance() { return instance_.Get(); }
    // Shows `image` and, unless it is 1, `count`; none (logged) when the template cannot be made.
    static AwardGetPanel* ShowAwardGetPanel(engine::GameObject* root_obj, std::function<void()> OnButtonOk,
                                            const std::string& image, int count, bool show_bk);
    static void DestroyPanel();

    // Hides the dialog, then runs the stored action.
    void OnOKButton(const ZUIEvent& e);
    void OnDestroy() override;

private:
    static engine::Handle<AwardGetPanel> instance_;
};

class AwardChangePanel : public UIPanelController {
    ENGINE_COMPONENT(AwardChangePanel, UIPanelController)
public:
    static constexpr const char* TemplatePath = "ZUI/AwardChangePanel";
    static constexpr float DialogZ = -60;

    engine::Handle<ZUIButtonClick> ok_button;
    std::function<void()> on_button_ok;
    engine::Handle<ZUIMeshSprite> award_src; // the prize
    engine::Handle<ZUIMeshSprite> award_des; // what it turned into
    engine::Handle<ZUILabel> count_label;
    engine::Handle<ZUIMeshSprite> award_bk;

    static AwardChangePanel* Instance() { return instance_.Get(); }
    // Shows `src_image` turned into `count_des` of `des_img`; none (logged) when the template
    // cannot be made.
    static AwardChangePanel* ShowAwardChangePanel(engine::GameObject* root_obj, std::function<void()> OnButtonOk,
                                                  const std::string& src_image, const std::string& des_img,
                                                  int count_des, bool show_bk);
    static void DestroyPanel();

    void OnOKButton(const ZUIEvent& e);
    void OnDestroy() override;

private:
    static engine::Handle<AwardChangePanel> instance_;
};

void RegisterAwardPanelTypes();
