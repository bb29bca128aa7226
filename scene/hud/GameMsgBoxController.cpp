/*
 * Keeps a single dialog in instance_ and reuses it. ShowMsgBox creates it when none is registered,
 * then overwrites its parent, text, actions, auto-hide flag and button layout, so nothing from the
 * previous message carries over. The button handlers hide it and run the stored action without
 * clearing instance_, so the next call finds the same object. DestroyMsgBox or the object's own
 * destruction ends that reuse and drops the actions.
 */
#include "scene/hud/GameMsgBoxController.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"

ENGINE_DEFINE_COMPONENT(GameMsgBoxController) {
    b.Field("cancel_button", &GameMsgBoxController::cancel_button);
    b.Field("ok_button", &GameMsgBoxController::ok_button);
    b.Field("msg_content", &GameMsgBoxController::msg_content);
    b.Field("m_auto_hide", &GameMsgBoxController::m_auto_hide);
    b.Method("OnOKButton", &GameMsgBoxController::OnOKButton);
    b.Method("OnCancelButton", &GameMsgBoxController::OnCancelButton);
}

GameMsgBoxController* GameMsgBoxController::ShowMsgBox(MsgBoxType type, engine::GameObject* root_obj,
                                                       const std::string& content, std::function<void()> on_ok,
                                                       std::function<void()> on_cancel, bool auto_hide) {
    if (!instance_) {
        engine::World* world = engine::World::Current();
        engine::GameObject* box = world ? world->Instantiate("ZUI/Message_Box") : nullptr;
        instance_ = box ? box->GetComponent<GameMsgBoxController>() : nullptr;
        if (!instance_) {
            engine::Log::Error("message box: no dialog in ZUI/Message_Box; message was: ", content);
            // A non-null box implies a non-null world here. The copy is removed because nothing
            // would refer to it once this returns.
            if (box) world->Destroy(box);
            return nullptr;
        }
    }
    GameMsgBoxController* box = instance_;
    box->transform->SetParent(root_obj ? root_obj->transform : nullptr, false);
    box->transform->SetLocalPosition({0, 0, -60});
    box->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    box->m_auto_hide = auto_hide;
    box->Show();
    box->SetContent(content);
    box->on_button_ok = std::move(on_ok);
    box->on_button_cancel = std::move(on_cancel);
    ZUIButtonClick* ok = box->ok_button;
    ZUIButtonClick* cancel = box->cancel_button;
    switch (type) {
    case MsgBoxType::DoubleButton:
        // Cancel takes OK's y and z so the two line up: OK at {0, -40, -1} gives {60, -40, -1} and
        // {-60, -40, -1}. Both are activated because an earlier single-button message leaves
        // Cancel inactive.
        if (ok && cancel) {
            const engine::Vector3 at = ok->transform->LocalPosition();
            ok->game_object->SetActive(true);
            cancel->game_object->SetActive(true);
            ok->transform->SetLocalPosition({60, at.y, at.z});
            cancel->transform->SetLocalPosition({-60, at.y, at.z});
        }
        break;
    case MsgBoxType::SingleButton:
        if (ok) {
            const engine::Vector3 at = ok->transform->LocalPosition();
            ok->game_object->SetActive(true);
            ok->transform->SetLocalPosition({0, at.y, at.z});
        }
        if (cancel) cancel->game_object->SetActive(false);
        break;
    }
    return box;
}

void GameMsgBoxController::DestroyMsgBox() {
    if (!instance_) return;
    GameMsgBoxController* box = instance_;
    box->on_button_ok = nullptr;
    box->on_button_cancel = nullptr;
    // Cleared before Destroy, so Instance() gives null from here on and the next ShowMsgBox builds
    // a new dialog.
    instance_ = nullptr;
    if (engine::World* world = engine::World::Current()) world->Destroy(box->game_object);
}

void GameMsgBoxController::OnDestroy() {
    on_button_ok = nullptr;
    on_button_cancel = nullptr;
    // The comparison keeps a newer dialog registered if this one is torn down after its
    // replacement was made.
    if (instance_ == this) instance_ = nullptr;
}

void GameMsgBoxController::SetContent(const std::string& text) {
    if (msg_content) msg_content->SetText(text);
}

void GameMsgBoxController::OnOKButton(const ZUIEvent& e) {
    if (e.eventType != 3) return;
    // Hiding comes first: done after the action, it would close a message the action had just
    // opened in this same dialog.
    if (m_auto_hide) Hide();
    // The action may show the dialog again with a new one, so run a copy.
    if (auto action = on_button_ok) action();
}

void GameMsgBoxController::OnCancelButton(const ZUIEvent& e) {
    if (e.eventType != 3) return;
    if (m_auto_hide) Hide();
    if (auto action = on_button_cancel) action();
}
