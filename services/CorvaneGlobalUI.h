#pragma once
// The input limiter: while the platform plug-ins' notice dialog is up, and for 30 frames after it
// goes away, the game's own touch input dispatches nothing, so the tap that closed the notice
// does not land on a button behind it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

class CorvaneGlobalUI : public engine::Component {
    ENGINE_COMPONENT(CorvaneGlobalUI, engine::Component)
public:
    static constexpr int kReleaseDelayFrames = 30;

    // Created on first use with its persistent object "CorvaneGlobalUI". None without a world.
    static CorvaneGlobalUI* Instance();

    bool IsLimitInput() const { return is_limit_input_; }

    // Takes effect at once and drops any pending change.
    void SetLimit(bool value);
    // `value` takes effect on the frames-th frame from now.
    void SetLimitDelayFrame(bool value, int frames);

    // What the notice dialog calls when it appears and when it is closed.
    void OnNoticeShown() { SetLimit(true); }
    void OnNoticeHidden() { SetLimitDelayFrame(false, kReleaseDelayFrames); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Handle<CorvaneGlobalUI>& InstanceSlot();

    bool is_limit_input_ = false;
    int set_limit_delay_frame_ = -1; // -1: nothing pending
    bool limit_value_ = false;
    uint64_t set_frame_ = UINT64_MAX; // the frame SetLimitDelayFrame was called in
};
