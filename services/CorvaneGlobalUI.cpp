#include "services/CorvaneGlobalUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENGINE_DEFINE_COMPONENT(CorvaneGlobalUI) {
    b.Method("SetLimit", &CorvaneGlobalUI::SetLimit);
    b.Method("OnNoticeShown", &CorvaneGlobalUI::OnNoticeShown);
    b.Method("OnNoticeHidden", &CorvaneGlobalUI::OnNoticeHidden);
}

engine::Handle<CorvaneGlobalUI>& CorvaneGlobalUI::InstanceSlot() {
    static engine::Handle<CorvaneGlobalUI> instance;
    return instance;
}

CorvaneGlobalUI* CorvaneGlobalUI::Instance() {
    if (CorvaneGlobalUI* live = InstanceSlot().Get(); live && !live->IsDestroyPending()) return live;
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::Log::Error("CorvaneGlobalUI: no world to create the input limiter in");
        return nullptr;
    }
    engine::GameObject* object = world->CreateObject("CorvaneGlobalUI");
    world->DontDestroyOnLoad(object);
    return object->AddComponent<CorvaneGlobalUI>();
}

void CorvaneGlobalUI::Awake() { InstanceSlot() = this; }

void CorvaneGlobalUI::OnDestroy() {
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
}

void CorvaneGlobalUI::SetLimit(bool value) {
    is_limit_input_ = value;
    set_limit_delay_frame_ = -1;
}

void CorvaneGlobalUI::SetLimitDelayFrame(bool value, int frames) {
    if (frames <= 0) {
        SetLimit(value);
        return;
    }
    limit_value_ = value;
    set_limit_delay_frame_ = frames;
    // Called during a frame, that frame does not count: the change lands on the frames-th after.
    set_frame_ =
        engine::World::Current() && engine::World::Current()->InFrame() ? engine::Time::FrameCount() : UINT64_MAX;
}

void CorvaneGlobalUI::Update() {
    if (engine::Time::FrameCount() == set_frame_) return;
    if (set_limit_delay_frame_ > 0 && --set_limit_delay_frame_ == 0) {
        is_limit_input_ = limit_value_;
        set_limit_delay_frame_ = -1;
    }
}
