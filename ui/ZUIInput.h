#pragma once
// One touch of the current frame as the UI kit sees it, and the once-per-frame snapshot of them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

enum class ZUIInputType : int { Began = 0, Moved = 1, Ended = 2, Stationary = 3, Canceled = 4 };

struct ZUIInput {
    int          fingerId = 0;
    ZUIInputType inputType = ZUIInputType::Began;
    // Screen pixels (origin bottom-left, y up) until a root converts it to UI units.
    engine::Vector2 position{0};

    // Ended or Canceled: the finger is gone.
    bool IsRelease() const { return inputType == ZUIInputType::Ended || inputType == ZUIInputType::Canceled; }
};

// A frame's records; replaced each frame, never changed in place, so holding it is safe.
using ZUIInputList = std::shared_ptr<const std::vector<ZUIInput>>;

// The touch variant: one record per platform touch, in the platform's order.
class ZUIInputManageriOS {
public:
    static void UpdateInput();
    static ZUIInputList GetInput();
    static ZUIInputList m_input;
};

// The mouse variant: one record per frame for finger 0 from the primary button.
class ZUIInputManagerWindows {
public:
    static void UpdateInput();
    static ZUIInputList GetInput();
    static ZUIInputList m_input;
    static bool m_buttonDown;
    static engine::Vector2 m_lastPosition;
};

class ZUIInputManager {
public:
    // The same list for every caller within one frame.
    static ZUIInputList GetInput();
    // The engine frame of the last snapshot; -1 before the first.
    static int64_t m_lastFrameCount;

    // Which variant the snapshot uses: the mouse one when a mouse is present (the desktop
    // window) unless set here; touches otherwise.
    enum class Source { Auto, Touch, Mouse };
    static void SetSource(Source source);
    // Forgets the snapshot and the mouse variant's state (a new world in tests).
    static void Reset();

private:
    static uint64_t last_generation_;
    static Source source_;
};
