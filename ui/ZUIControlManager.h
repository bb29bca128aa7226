#pragma once
// The top of a root's control tree, and the usual handler of its events, which calls a method
// named on the posting control by name.
#include <vector>

#include "ui/ZUIControl.h"

class ZUI;

class ZUIControlManager : public ZUIControl {
    ENGINE_COMPONENT(ZUIControlManager, ZUIControl)
public:
    // None drops the events. A handler that is a component is dropped when it dies.
    ZUIHandler* Handler() const;
    void SetHandler(ZUIHandler* handler);

    void Initialize(int layer);
    // Every descendant of `obj` on `layer`, depth first; `obj` keeps its own.
    static void SetControlsLayer(engine::GameObject* obj, int layer);

    // Events stop here.
    void HandleEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) override;

private:
    ZUIHandler* handler_ = nullptr;
    engine::Handle<engine::Component> handler_owner_;
    bool handler_is_component_ = false;
};

class ZUIEventHandler : public engine::Component, public ZUIHandler {
    ENGINE_COMPONENT(ZUIEventHandler, engine::Component)
public:
    std::vector<engine::Handle<ZUI>> targets;

    void Awake() override;
    void HandleEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) override;
};
