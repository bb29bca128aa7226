#pragma once
// The scene's input handler: once per frame it takes the frame's touches and offers each to the
// receivers (UI roots) from the highest priority down, until one consumes it, unless that one
// lets consumed records pass through.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/ZUIInput.h"

// Anything that takes input records; the UI root is one.
class ZUIInputHandleModel : public engine::Component {
    ENGINE_COMPONENT(ZUIInputHandleModel, engine::Component)
public:
    // True when the record was consumed.
    virtual bool HandleInput(const ZUIInput& input) = 0;
};

class ZUIInputHandler : public engine::Component {
    ENGINE_COMPONENT(ZUIInputHandler, engine::Component)
public:
    struct ZUIInputHandle {
        engine::Handle<ZUIInputHandleModel> zui;
        int  priority = 0;
        bool penetrate = false; // pass-through: a consumed record still goes on
    };

    std::vector<ZUIInputHandle> handles;  // as configured
    std::vector<ZUIInputHandle> mHandles; // working list: living receivers, highest priority first
    static bool _IsLimitInput;            // carried, not consulted

    void AddHandle(const ZUIInputHandle& handle);
    // Drops dead receivers and orders by priority; equal priorities keep their order.
    void Sort();

    void Awake() override;
    void Update() override;

    // Whether the global input limiter holds input this frame (the platform's notice dialog).
    static bool IsInputLimited();

private:
    void Offer(const ZUIInput& record);

    std::map<int, engine::Vector2> live_fingers_; // last position of each finger not yet released
    bool was_limited_ = false;
};
