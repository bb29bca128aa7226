#pragma once
// The game's one message dialog: a text with OK and, on request, Cancel, each with an optional
// action. Made on demand from "ZUI/Message_Box" under the caller's UI root, so it goes away with
// that screen.
#include <functional>
#include <string>

#include "ui/UIPanelController.h"
#include "ui/ZUIControl.h"

class ZUIButtonClick;
class ZUILabel;

class GameMsgBoxController : public UIPanelController {
    ENGINE_COMPONENT(GameMsgBoxController, UIPanelController)
public:
    enum class MsgBoxType : int { SingleButton = 0, DoubleButton = 1 };

    ZUIButtonClick* cancel_button = nullptr;
    ZUIButtonClick* ok_button = nullptr;
    ZUILabel* msg_content = nullptr;
    std::function<void()> on_button_ok;
    std::function<void()> on_button_cancel;
    bool m_auto_hide = true;

    static GameMsgBoxController* Instance() { return instance_; }
    static void Instance(GameMsgBoxController* box) { instance_ = box; }
    static GameMsgBoxController* ShowMsgBox(MsgBoxType type, engine::GameObject* root_obj, const std::string& content,
                                            std::function<void()> on_ok, std::function<void()> on_cancel,
                                            bool auto_hide = true);
    static void DestroyMsgBox();

    void SetContent(const std::string& text);
    void OnOKButton(const ZUIEvent& e);
    void OnCancelButton(const ZUIEvent& e);
    void OnDestroy() override;

private:
    static inline GameMsgBoxController* instance_ = nullptr;
};
