#pragma once
// A touch area that reports begin, move and end. Only a begin inside is consumed: moves and ends
// of any finger are reported and passed on, so controls behind it see them too.
#include "ui/ZUIControl.h"

class ZUIEventRect : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIEventRect, ZUIControlImpl)
public:
    static constexpr int CommandBegin = 1;
    static constexpr int CommandMove = 2;
    static constexpr int CommandEnd = 3;

    float minX = 0, minY = 0;         // carried for the scene
    int   fingerId = -1;              // the finger of the last begin inside; -1 after an end
    engine::Vector2 position{0};      // the last input position, UI units
    OnInputHandle on_touch_event;

    bool HandleInput(const ZUIInput& input) override;
    // Large screens get a larger area (reads the screen size now).
    void Awake() override;

    // The grown size of an area of `size` on a w x h pixel screen.
    static engine::Vector2 GrownSize(engine::Vector2 size, float w, float h);

private:
    void Report(int command, float wparam, float lparam, const ZUIInput& input);
};
