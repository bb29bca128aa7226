#pragma once
// Pointer notifications: each frame the touches (the mouse is one) are matched to the scene
// object under them, found by the world's pointer raycasters, and components on that object
// that handle pointers hear of presses, releases, clicks, entering, leaving and drags.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {

// The record handed with every notification.
struct PointerEventData {
    int pointerId = 0;            // the touch's finger id
    Vector2 position{0};          // screen pixels, origin bottom-left
    Vector2 delta{0};             // since the last frame
    Vector2 pressPosition{0};     // where the touch went down
    bool dragging = false;
    GameObject* pointerPress = nullptr; // the object the touch went down on, if any
};

// Mixed into a component to hear the notifications on its object; all do nothing by default.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
};

// Finds what a screen point is over (a camera casting into colliders, say).
class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    // Raycasters of a higher priority are asked first; the first hit wins.
    virtual float Priority() const = 0;
    virtual GameObject* Pick(const Vector2& screen) const = 0;
};

class PointerEvents {
public:
    // A touch that moves this far from where it went down starts a drag.
    static constexpr float kDragThreshold = 10;

    // Raycasters of the current world; the world sends notifications from its first frame with
    // one registered, before any component's update.
    static void AddRaycaster(PointerRaycaster* raycaster);
    static void RemoveRaycaster(PointerRaycaster* raycaster);

    // The notifications for one frame's touches (the world does this itself every frame).
    static void Dispatch(const std::vector<Touch>& touches);
    // The object under a screen point; none when nothing is.
    static GameObject* Pick(const Vector2& screen);
};

} // namespace engine
