/*
 * Keeps a component's enabled state in step with its OnEnable and OnDisable hooks, and passes
 * messages, timed calls and tasks on to the object or world that owns it. The world holds the
 * schedules and tasks; the component is handed over as their owner. Without a world, scheduling
 * and stopping do nothing, and queries and task starts answer false or 0.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    // Built on first use and never freed, so references to it stay valid until the program ends.
    static TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = "Component";
        t->symbol = Symbol(t->name);
        // A subclass that skipped ENGINE_COMPONENT answers with this type: visit it in every phase.
        t->hooks = kAllHooks;
        return t;
    }();
    return *info;
}

Component::~Component() = default;

const std::string& Component::Name() const {
    // The result is a reference, so the ownerless case needs a string that outlives the call.
    static const std::string none;
    return game_object ? game_object->name : none;
}

bool Component::IsActiveAndEnabled() const { return enabled_ && game_object && game_object->ActiveInHierarchy(); }

// The flag is stored in every case, but hooks run only once the component is awoken and its object
// is active. enable_called_ keeps OnEnable and OnDisable in pairs.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!game_object || !game_object->ActiveInHierarchy() || !awoken_) return;
    if (enabled && !enable_called_) {
        // Set before the hook runs, so a SetEnabled(false) from inside OnEnable finds it true and
        // calls OnDisable.
        enable_called_ = true;
        if (World* w = game_object->GetWorld()) w->RefreshPhaseFlags(*this);
        OnEnable();
        // started_ keeps a component that is enabled again from having Start queued a second time.
        if (!started_ && game_object->GetWorld()) game_object->GetWorld()->QueueStart(*this);
    } else if (!enabled && enable_called_) {
        enable_called_ = false;
        if (World* w = game_object->GetWorld()) w->RefreshPhaseFlags(*this);
        OnDisable();
    }
}

void Component::SetUpdateIdle(bool idle) {
    // Counts even when the state stays the same. After SetUpdateIdleUntil(5) and then
    // SetUpdateIdleUntil(8) the component was idle all along, but the newer ticket makes the wake
    // for 5 out of date.
    ++idle_ticket_;
    if (update_idle_ == idle) return;
    update_idle_ = idle;
    if (World* w = game_object ? game_object->GetWorld() : nullptr) w->RefreshPhaseFlags(*this);
}

void Component::SetUpdateIdleUntil(double scaled_time) {
    // Must come before WakeUpdateAt, because it raises the ticket and would outdate a wake
    // registered earlier.
    SetUpdateIdle(true);
    if (World* w = game_object ? game_object->GetWorld() : nullptr) w->WakeUpdateAt(*this, scaled_time);
}

bool Component::CallMethod(std::string_view method, const std::any* arg) {
    Symbol s = Symbol::Find(method);
    return s && CallMethod(s, arg);
}

bool Component::CallMethod(Symbol method, const std::any* arg) {
    const MethodInfo* m = GetType().FindMethod(method);
    if (!m) return false;
    // An empty std::any counts as no argument. The mismatch is reported and the result is still
    // true, since the method exists although it was not invoked.
    if (m->arity == 1 && (!arg || !arg->has_value())) {
        ReportMethodArgumentMismatch(*this, m->name);
        return true;
    }
    m->invoke(*this, arg);
    return true;
}

void Component::SendMessage(std::string_view method, std::any arg, SendMessageOptions options) {
    game_object->SendMessage(method, std::move(arg), options);
}

void Component::SendMessage(Symbol method, std::any arg, SendMessageOptions options) {
    game_object->SendMessage(method, std::move(arg), options);
}

void Component::Invoke(const std::string& method, float delay) {
    // The rate of -1 marks a call that does not repeat.
    if (World* w = game_object ? game_object->GetWorld() : nullptr) w->Schedule(*this, method, delay, -1.0f);
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    // A negative rate is raised to 0, or it would be taken for the single call that Invoke
    // schedules.
    if (World* w = game_object ? game_object->GetWorld() : nullptr) w->Schedule(*this, method, delay, rate < 0 ? 0 : rate);
}

bool Component::IsInvoking(const std::string& method) const {
    World* w = game_object ? game_object->GetWorld() : nullptr;
    return w && w->IsScheduled(*this, &method);
}

bool Component::IsInvoking() const {
    World* w = game_object ? game_object->GetWorld() : nullptr;
    // A null name asks about any method; CancelInvoke and StopAllCoroutines use null in the same
    // way.
    return w && w->IsScheduled(*this, nullptr);
}

void Component::CancelInvoke(const std::string& method) {
    if (World* w = game_object ? game_object->GetWorld() : nullptr) w->CancelScheduled(*this, &method);
}

void Component::CancelInvoke() {
    if (World* w = game_object ? game_object->GetWorld() : nullptr) w->CancelScheduled(*this, nullptr);
}

// Returns 0 when nothing was started. Only the object's activity is checked, so a disabled
// component on an active object can still start tasks.
uint64_t Component::StartCoroutine(Task task) {
    World* w = game_object ? game_object->GetWorld() : nullptr;
    if (!w || !task.Valid()) return 0;
    if (!game_object->ActiveInHierarchy()) {
        Log::Warning("task not started: ", Name(), " is inactive");
        return 0;
    }
    return w->StartTask(*this, std::move(task));
}

uint64_t Component::StartCoroutine(const std::string& method, std::any arg) {
    const MethodInfo* m = GetType().FindMethod(method);
    if (!m || !m->is_task) {
        Log::Warning("no task method ", method, " on ", GetType().name);
        return 0;
    }
    World* w = game_object ? game_object->GetWorld() : nullptr;
    if (!w) return 0;
    // The method starts its task through StartCoroutine(Task); name it afterwards.
    const size_t before = w->tasks_.size();
    m->invoke(*this, arg.has_value() ? &arg : nullptr);
    uint64_t id = 0;
    for (size_t i = before; i < w->tasks_.size(); ++i) {
        w->tasks_[i]->name = method;
        id = w->tasks_[i]->id;
    }
    return id;
}

void Component::StopCoroutine(uint64_t id) {
    if (World* w = game_object ? game_object->GetWorld() : nullptr) w->StopTask(*this, id);
}

void Component::StopCoroutine(const std::string& method) {
    if (World* w = game_object ? game_object->GetWorld() : nullptr) w->StopTasks(*this, &method);
}

void Component::StopAllCoroutines() {
    if (World* w = game_object ? game_object->GetWorld() : nullptr) w->StopTasks(*this, nullptr);
}

} // namespace engine
