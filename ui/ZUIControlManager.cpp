/*
 * Passes the events that climb a control tree to one replaceable handler at its top. The manager
 * keeps that handler as a plain pointer, with a handle beside it that shows whether a component
 * handler still exists. ZUIEventHandler installs itself on its targets in Awake and turns the
 * events it receives into calls by name.
 */
#include "ui/ZUIControlManager.h"

#include "engine/core/Fields.h"
#include "ui/ZUI.h"
#include "ui/ZUITool.h"

ENGINE_DEFINE_COMPONENT(ZUIControlManager) {}

ENGINE_DEFINE_COMPONENT(ZUIEventHandler) { b.Field("targets", &ZUIEventHandler::targets); }

ZUIHandler* ZUIControlManager::Handler() const {
    // A handler that is a component counts as none once that component has gone.
    if (handler_is_component_ && !handler_owner_) return nullptr;
    return handler_;
}

void ZUIControlManager::SetHandler(ZUIHandler* handler) {
    handler_ = handler;
    // A handler that is not a component is not tracked, so it has to be replaced or cleared before
    // it dies. A null handler gives a null owner and leaves the flag false.
    auto* owner = dynamic_cast<engine::Component*>(handler);
    handler_is_component_ = owner != nullptr;
    handler_owner_ = owner;
}

void ZUIControlManager::Initialize(int layer) {
    transform->SetLocalPosition(engine::Vector3(0));
    transform->SetLocalRotation(engine::Quat::Identity());
    transform->SetLocalScale(engine::Vector3(1));
    SetControlsLayer(game_object, layer);
}

void ZUIControlManager::SetControlsLayer(engine::GameObject* obj, int layer) {
    if (!obj) return;
    for (engine::Transform* child : obj->transform->Children()) {
        child->game_object->SetLayer(layer);
        SetControlsLayer(child->game_object, layer);
    }
}

void ZUIControlManager::HandleEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) {
    if (ZUIHandler* h = Handler()) h->HandleEvent(control, eventType, wparam, lparam, data);
}

void ZUIEventHandler::Awake() {
    for (const auto& target : targets)
        if (ZUI* root = target.Get()) root->ControlManager()->SetHandler(this);
}

void ZUIEventHandler::HandleEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) {
    if (!control || !control->invokeOnEvent) return;
    ZUITool::ZUIControlEventInvoke(control, ZUIEvent{control, eventType, wparam, lparam, data});
}
