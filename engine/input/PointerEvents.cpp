/*
 * Turns touches into handler calls on scene objects. The current world's context holds the
 * registered raycasters and one state per finger id, and its hook before each frame passes the
 * touches to Dispatch unless that frame was already served. Dispatch asks Pick for the object
 * under a touch, compares it with what the finger last hovered and pressed, and lets Send call the
 * handlers. A finger's state lasts until its touch ends or is cancelled.
 */
#include "engine/input/PointerEvents.h"

#include <algorithm>
#include <map>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// What is remembered of one finger between frames: pressed stays fixed from touch down to release,
// while hovered follows the finger.
struct PointerState {
    Handle<GameObject> hovered, pressed;
    Vector2 pressPosition{0};
    bool dragging = false;
};

struct PointerContext {
    std::vector<PointerRaycaster*> raycasters;
    std::map<int, PointerState> pointers;
    // Starts at the largest value, which no real frame count reaches, so the first frame is not
    // taken for one already dispatched.
    uint64_t dispatched_frame = ~uint64_t{0};
    explicit PointerContext(World& world) {
        // The input's own frame start must come first, so the touches read are this frame's.
        Input::Generation();
        world.AddFrameHook(FramePhase::BeforeFrame, [this] {
            if (raycasters.empty() || dispatched_frame == Time::FrameCount()) return;
            dispatched_frame = Time::FrameCount();
            PointerEvents::Dispatch(Input::Touches());
        });
    }
};

PointerContext* Context() {
    World* w = World::Current();
    return w ? &w->Context<PointerContext>() : nullptr;
}

// A null object is accepted, so Dispatch can pass empty hovers and presses unchecked. An inactive
// object hears nothing, not even the exit for a hover it had.
template <class Fn> void Send(GameObject* g, Fn fn) {
    if (!g || !g->ActiveInHierarchy()) return;
    std::vector<PointerHandler*> handlers;
    for (const auto& c : g->Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->IsActiveAndEnabled()) handlers.push_back(h);
    // Collected first: a handler may add or remove components.
    for (PointerHandler* h : handlers) fn(*h);
}

} // namespace

void PointerEvents::AddRaycaster(PointerRaycaster* r) {
    PointerContext* c = Context();
    if (c && std::find(c->raycasters.begin(), c->raycasters.end(), r) == c->raycasters.end()) c->raycasters.push_back(r);
}

void PointerEvents::RemoveRaycaster(PointerRaycaster* r) {
    World* w = World::Current();
    if (!w) return;
    auto& list = w->Context<PointerContext>().raycasters;
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
}

GameObject* PointerEvents::Pick(const Vector2& screen) {
    PointerContext* c = Context();
    if (!c) return nullptr;
    // Sorting a copy leaves the registration order intact, and the stable sort falls back on it
    // for ties: priorities 0, 5, 0 are asked second, first, third.
    std::vector<PointerRaycaster*> order = c->raycasters;
    std::stable_sort(order.begin(), order.end(),
                     [](const PointerRaycaster* a, const PointerRaycaster* b) { return a->Priority() > b->Priority(); });
    for (const PointerRaycaster* r : order)
        if (GameObject* g = r->Pick(screen)) return g;
    return nullptr;
}

void PointerEvents::Dispatch(const std::vector<Touch>& touches) {
    PointerContext* c = Context();
    if (!c) return;
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Stationary) continue;
        PointerState& s = c->pointers[t.finger_id];
        if (t.phase == TouchPhase::Began) s = PointerState{};
        GameObject* over = Pick(t.position);
        PointerEventData e;
        e.pointerId = t.finger_id;
        e.position = t.position;
        e.delta = t.deltaPosition;
        // Filled at the moment of each call, so a handler sees the press and drag state as it
        // stands then.
        auto record = [&] {
            e.pressPosition = s.pressPosition;
            e.dragging = s.dragging;
            e.pointerPress = s.pressed.Get();
            return e;
        };
        // Exit goes out before enter, and on a first touch enter comes before down.
        if (over != s.hovered.Get()) {
            GameObject* left = s.hovered.Get();
            s.hovered = over;
            Send(left, [&](PointerHandler& h) { h.OnPointerExit(record()); });
            Send(over, [&](PointerHandler& h) { h.OnPointerEnter(record()); });
        }
        switch (t.phase) {
        case TouchPhase::Began:
            s.pressPosition = t.position;
            s.pressed = over;
            Send(over, [&](PointerHandler& h) { h.OnPointerDown(record()); });
            break;
        case TouchPhase::Moved:
            if (GameObject* p = s.pressed.Get()) {
                // Measured from the press point, not the last position: pressed at (100, 100), a
                // move to (105, 105) is about 7 pixels and no drag, while (106, 108) is exactly 10
                // and starts one.
                if (!s.dragging && glm::length(t.position - s.pressPosition) >= kDragThreshold) {
                    s.dragging = true;
                    Send(p, [&](PointerHandler& h) { h.OnBeginDrag(record()); });
                }
                // The move that starts a drag sends both begin and drag. Drags go to the pressed
                // object, wherever the finger is now.
                if (s.dragging) Send(p, [&](PointerHandler& h) { h.OnDrag(record()); });
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            GameObject* p = s.pressed.Get();
            Send(p, [&](PointerHandler& h) { h.OnPointerUp(record()); });
            // A click is a release over the object pressed; a cancelled touch clicks nothing.
            if (t.phase == TouchPhase::Ended && p && p == over)
                Send(p, [&](PointerHandler& h) { h.OnPointerClick(record()); });
            if (s.dragging) Send(p, [&](PointerHandler& h) { h.OnEndDrag(record()); });
            // The finger leaves the screen, so it leaves what it was over.
            s.hovered.Reset();
            Send(over, [&](PointerHandler& h) { h.OnPointerExit(record()); });
            // This ends the life of s, so nothing after it may use the reference.
            c->pointers.erase(t.finger_id);
            break;
        }
        case TouchPhase::Stationary: break;
        }
    }
}

} // namespace engine
