/*
 * Turns touches into begin, move and end events. Each goes up the control tree first and then to
 * the optional callback, with the whole input record as data. Awake enlarges the area once for the
 * screen, and HandleInput stores the last position so that a move can carry the step since then.
 */
#include "ui/ZUIEventRect.h"

#include "engine/core/Fields.h"
#include "engine/render/Screen.h"

#include <algorithm>

ENGINE_DEFINE_COMPONENT(ZUIEventRect) {
    b.Field("minX", &ZUIEventRect::minX);
    b.Field("minY", &ZUIEventRect::minY);
}

// A 2048 x 1536 screen counts as 1024 x 768, so the area grows by 32 and 64. At 960 x 640 nothing
// is added.
engine::Vector2 ZUIEventRect::GrownSize(engine::Vector2 size, float w, float h) {
    if (std::max(w, h) < 960) return size;
    if (w >= 2048 || h >= 2048) {
        w /= 2;
        h /= 2;
    }
    size.x += (w - 960) / 2;
    size.y += (h - 640) / 2;
    return size;
}

void ZUIEventRect::Awake() {
    size = GrownSize(size, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
}

void ZUIEventRect::Report(int command, float wparam, float lparam, const ZUIInput& input) {
    std::any data = input;
    PostEvent(this, command, wparam, lparam, data);
    if (on_touch_event) on_touch_event(this, command, wparam, lparam, data);
}

bool ZUIEventRect::HandleInput(const ZUIInput& input) {
    switch (input.inputType) {
    case ZUIInputType::Began:
        if (!PtInControl(input.position)) return false;
        // Sent before the fields below change, so a receiver finds the new finger and position in
        // the input record, not in this control.
        Report(CommandBegin, 0, 0, input);
        fingerId = input.fingerId;
        position = input.position;
        return true;
    case ZUIInputType::Ended:
    case ZUIInputType::Canceled:
        fingerId = -1;
        position = engine::Vector2(0);
        Report(CommandEnd, 0, 0, input);
        return false;
    case ZUIInputType::Moved:
    case ZUIInputType::Stationary: {
        engine::Vector2 delta = input.position - position;
        position = input.position;
        Report(CommandMove, delta.x, delta.y, input);
        return false;
    }
    }
    return false;
}
