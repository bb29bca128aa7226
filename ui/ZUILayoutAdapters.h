#pragma once
// Components that adapt a screen laid out for 480 x 320 units to the device's screen, once, when
// their object starts. w and h are the screen's pixels at that moment; S is the half height in
// units that the root's UI camera shows.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Camera.h"

class ZUICamera;

// Pushes objects outwards in proportion to the extra visible area.
class ZUISelfAdaptiveAnchor : public engine::Component {
    ENGINE_COMPONENT(ZUISelfAdaptiveAnchor, engine::Component)
public:
    bool lock568x384 = true;

    void Anchor();
    // Multiplies the local x and y by the visible area over 480 x 320 (at least 1 each); every
    // call multiplies again.
    static void CastAnchor(ZUICamera* tCamera, engine::Transform* transform, bool lock568x384);
    void Start() override { Anchor(); }
};

class ZUISelfAdaptiveAnchorGroup : public engine::Component {
    ENGINE_COMPONENT(ZUISelfAdaptiveAnchorGroup, engine::Component)
public:
    bool lock568x384 = true;
    bool anchorWhenStart = true;
    std::vector<engine::Handle<engine::Transform>> trans;

    void Anchor();
    void Start() override;
};

// Gives the clip rectangle on the same object the engine camera of its root's UI camera.
class ZUISetZUIRectCamera : public engine::Component {
    ENGINE_COMPONENT(ZUISetZUIRectCamera, engine::Component)
public:
    void Awake() override;
};

// Shifts the object towards its anchored edge by half the extra visible area.
class GameUIAutoLayout : public engine::Component {
    ENGINE_COMPONENT(GameUIAutoLayout, engine::Component)
public:
    bool left = false, right = false, top = false, bottom = false;
    float ori_x = 0, ori_y = 0;

    void Reset();
    void Start() override;
};

// On screens of 960 pixels or more, scales the object up and shifts it towards its anchored edges.
class GameUIAutoScaledLayout : public engine::Component {
    ENGINE_COMPONENT(GameUIAutoScaledLayout, engine::Component)
public:
    bool left = false, right = false, top = false, bottom = false;
    engine::Vector2 OriginSize{0};
    float deltaX = 0, deltaY = 0;

    void UpdateLayout();
    void SetLocalPosition(const engine::Vector3& pos, bool mLeft, bool mRight, bool mTop, bool mBottom);
    void SetPositon(const engine::Vector3& pos, bool mLeft, bool mRight, bool mTop, bool mBottom);
    void Start() override;
};

// Stretches a background to fill a screen of another aspect than 3 : 2.
class GameUIAutoSize : public engine::Component {
    ENGINE_COMPONENT(GameUIAutoSize, engine::Component)
public:
    void Start() override;
};

using PointerEventData = engine::PointerEventData;

// Relays the engine's pointer notifications on its object to whichever callbacks are set.
class PointerEventListener : public engine::Component, public engine::PointerHandler {
    ENGINE_COMPONENT(PointerEventListener, engine::Component)
public:
    using Callback = std::function<void(const PointerEventData&)>;
    Callback on_pointer_click, on_pointer_down, on_pointer_up, on_pointer_enter, on_pointer_exit;
    Callback on_drag_begin, on_drag, on_drag_end;

    void OnPointerClick(const PointerEventData& e) override { Relay(on_pointer_click, e); }
    void OnPointerDown(const PointerEventData& e) override { Relay(on_pointer_down, e); }
    void OnPointerUp(const PointerEventData& e) override { Relay(on_pointer_up, e); }
    void OnPointerEnter(const PointerEventData& e) override { Relay(on_pointer_enter, e); }
    void OnPointerExit(const PointerEventData& e) override { Relay(on_pointer_exit, e); }
    void OnBeginDrag(const PointerEventData& e) override { Relay(on_drag_begin, e); }
    void OnEndDrag(const PointerEventData& e) override { Relay(on_drag_end, e); }
    void OnDrag(const PointerEventData& e) override { Relay(on_drag, e); }

    // The listener on `g`, added when it has none.
    static PointerEventListener* Get(engine::GameObject* g);

private:
    static void Relay(const Callback& c, const PointerEventData& e) {
        if (c) c(e);
    }
};
