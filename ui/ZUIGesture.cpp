#include "ui/ZUIGesture.h"

#include <cmath>

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(ZUIMove) {
    b.Field("minX", &ZUIMove::minX);
    b.Field("minY", &ZUIMove::minY);
}
ENGINE_DEFINE_COMPONENT(ZUIRotate) { b.Field("minRotate", &ZUIRotate::minRotate); }
ENGINE_DEFINE_COMPONENT(ZUIZoom) {}
ENGINE_DEFINE_COMPONENT(ZUIGesture) {
    b.Field("progress", &ZUIGesture::progress);
    b.Field("ended", &ZUIGesture::ended);
    b.Field("penetrate", &ZUIGesture::penetrate);
}

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 2 * kPi;
} // namespace

// Move ------------------------------------------------------------------------------------------

bool ZUIMove::HandleInput(const ZUIInput& input) {
    const bool tracked = fingerId != -1 && input.fingerId == fingerId;
    switch (input.inputType) {
    case ZUIInputType::Began:
        if (!PtInControl(input.position)) return false;
        if (move) {
            fingerId = -1;
            position = engine::Vector2(0);
            move = false;
            Post(CommandEnd);
        }
        fingerId = input.fingerId;
        position = input.position;
        move = false;
        return false;
    case ZUIInputType::Ended: {
        if (!tracked) return false;
        const bool was = move;
        fingerId = -1;
        position = engine::Vector2(0);
        move = false;
        if (!was) return false;
        Post(CommandEnd);
        return true;
    }
    case ZUIInputType::Moved: {
        if (!tracked || !PtInControl(input.position)) return false;
        const engine::Vector2 d = input.position - position;
        if (move) {
            position = input.position;
            Post(CommandMove, d.x, d.y);
        } else if (std::fabs(d.x) > minX || std::fabs(d.y) > minY) {
            position = input.position;
            move = true;
            Post(CommandBegin);
            Post(CommandMove, d.x, d.y);
        }
        return true;
    }
    default: return false;
    }
}

// Rotate ----------------------------------------------------------------------------------------

float ZUIRotate::AngleOf(const engine::Vector2& point) const {
    const engine::Vector3 c = transform->Position();
    const float dx = point.x - c.x, dy = point.y - c.y;
    float a = std::atan2(dy, dx);
    if (dy < 0) a += kTwoPi;
    return a;
}

bool ZUIRotate::HandleInput(const ZUIInput& input) {
    const bool inside = PtInControl(input.position);
    if (input.inputType == ZUIInputType::Began) {
        if (!inside) return false;
        fingerId = input.fingerId;
        direction = AngleOf(input.position);
        if (rotate) {
            rotate = false;
            Post(CommandEnd);
        }
        return false;
    }
    // A finger lifted outside leaves the turn active; the next touch inside ends it.
    if (fingerId == -1 || input.fingerId != fingerId || !inside) return false;
    switch (input.inputType) {
    case ZUIInputType::Ended: {
        const bool was = rotate;
        fingerId = -1;
        direction = 0;
        rotate = false;
        if (!was) return false;
        Post(CommandEnd);
        return true;
    }
    case ZUIInputType::Moved: {
        const float angle = AngleOf(input.position);
        float change = angle - direction;
        if (change < 0) change += kTwoPi;
        if (change > kPi) change -= kTwoPi;
        if (!rotate) {
            if (!(std::fabs(change) > minRotate)) return false;
            direction = angle;
            rotate = true;
            Post(CommandBegin);
            Post(CommandRotate, change);
            return true;
        }
        direction = angle;
        Post(CommandRotate, change);
        return true;
    }
    default: return false;
    }
}

// Zoom ------------------------------------------------------------------------------------------

void ZUIZoom::Reset() {
    ZUIControlImpl::Reset();
    touchInfo[0] = touchInfo[1] = TouchInfo{};
    fingerIndex = 0;
    distance = 0;
    zoom = false;
}

bool ZUIZoom::HandleInput(const ZUIInput& input) {
    switch (input.inputType) {
    case ZUIInputType::Began:
        if (!PtInControl(input.position)) return false;
        touchInfo[fingerIndex] = {input.fingerId, input.position};
        fingerIndex = fingerIndex == 0 ? 1 : 0;
        if (BothHeld()) {
            if (zoom) Post(CommandEnd);
            distance = glm::distance(touchInfo[0].position, touchInfo[1].position);
            zoom = true;
            Post(CommandBegin);
        }
        return false;
    case ZUIInputType::Ended: {
        for (int i = 0; i < 2; ++i) {
            if (touchInfo[i].fingerId != input.fingerId) continue;
            touchInfo[i].fingerId = -1;
            fingerIndex = i;
        }
        if (!zoom) return false;
        zoom = false;
        Post(CommandEnd);
        return true;
    }
    case ZUIInputType::Moved: {
        if (!BothHeld() || !PtInControl(input.position)) return false;
        int slot = touchInfo[0].fingerId == input.fingerId ? 0 : touchInfo[1].fingerId == input.fingerId ? 1 : -1;
        if (slot < 0) return false;
        touchInfo[slot].position = input.position;
        const float d = glm::distance(touchInfo[0].position, touchInfo[1].position);
        Post(CommandZoom, d - distance);
        distance = d;
        return true;
    }
    default: return false;
    }
}
