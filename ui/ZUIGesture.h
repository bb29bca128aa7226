#pragma once
// Gesture controls: a one-finger drag with a start threshold (ZUIMove), a one-finger turn about
// the control's centre (ZUIRotate) and a two-finger pinch (ZUIZoom). Each posts 1 when the
// gesture begins, 2 with the change since its last report, 3 when it ends; the active flag alone
// decides whether an end is posted. ZUIGesture is the base of the page-turn gestures.
#include "ui/ZUIControl.h"

class ZUIMove : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIMove, ZUIControlImpl)
public:
    static constexpr int CommandBegin = 1;
    static constexpr int CommandMove = 2;
    static constexpr int CommandEnd = 3;

    float minX = 0;
    float minY = 0;
    int   fingerId = -1;
    engine::Vector2 position{0};
    bool  move = false;

    bool HandleInput(const ZUIInput& input) override;

private:
    void Post(int id, float w = 0, float l = 0) { PostEvent(this, id, w, l, {}); }
};

class ZUIRotate : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIRotate, ZUIControlImpl)
public:
    static constexpr int CommandBegin = 1;
    static constexpr int CommandRotate = 2;
    static constexpr int CommandEnd = 3;

    float minRotate = 0; // radians
    int   fingerId = -1;
    float direction = 0; // 0 to 2pi
    bool  rotate = false;

    bool HandleInput(const ZUIInput& input) override;
    // The point's angle about the control's world position, 0 to 2pi.
    float AngleOf(const engine::Vector2& point) const;

private:
    void Post(int id, float w = 0) { PostEvent(this, id, w, 0, {}); }
};

class ZUIZoom : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIZoom, ZUIControlImpl)
public:
    static constexpr int CommandBegin = 1;
    static constexpr int CommandZoom = 2;
    static constexpr int CommandEnd = 3;

    struct TouchInfo {
        int fingerId = -1;
        engine::Vector2 position{0};
    };
    TouchInfo touchInfo[2];
    int   fingerIndex = 0;
    float distance = 0;
    bool  zoom = false;

    void Reset() override;
    bool HandleInput(const ZUIInput& input) override;

private:
    bool BothHeld() const { return touchInfo[0].fingerId != -1 && touchInfo[1].fingerId != -1; }
    void Post(int id, float w = 0) { PostEvent(this, id, w, 0, {}); }
};

// The page frame feeds its gesture the inputs and reads how far it has turned.
class ZUIGesture : public engine::Component {
    ENGINE_COMPONENT(ZUIGesture, engine::Component)
public:
    engine::Bounds area{};
    float progress = 0;
    bool  ended = true;
    bool  penetrate = true;

    float Progress() const { return progress; }
    bool  Ended() const { return ended; }
    bool  Penetrate() const { return penetrate; }

    virtual void Reset() { progress = 0; }
    virtual void HandleInput(const ZUIInput& input) = 0;
};
