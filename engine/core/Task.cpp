#include "engine/core/Task.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <exception>

namespace engine {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("task failed: ", e.what());
    } catch (...) {
        Log::Error("task failed");
    }
}

std::coroutine_handle<> Task::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    if (parent.promise().state) parent.promise().state->current = child;
    return child;
}

namespace {

TaskState& Prepare(std::coroutine_handle<Task::promise_type> h, WaitKind kind) {
    TaskState* s = h.promise().state;
    if (!s) {
        // A task that was never started by a component cannot wait; run it as a frame wait on
        // a detached state so the failure is visible rather than a crash.
        static TaskState orphan;
        Log::Error("task awaited outside a started task");
        return orphan;
    }
    s->current = h;
    s->wait = kind;
    s->started_frame = Time::FrameCount();
    s->started_fixed_step = World::Current() ? World::Current()->FixedStepCount() : 0;
    return *s;
}

} // namespace

void WaitFrames::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    Prepare(h, WaitKind::Frames).frame_due = Time::FrameCount() + static_cast<uint64_t>(frames < 1 ? 1 : frames);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    Prepare(h, WaitKind::ScaledSeconds).time_due = Time::ScaledTime() + seconds;
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    Prepare(h, WaitKind::RealSeconds).time_due = Time::RealTimeSinceStartup() + seconds;
}

void WaitFixedUpdate::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    Prepare(h, WaitKind::FixedStep);
}

void WaitComponentAdded::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    TaskState& s = Prepare(h, WaitKind::ComponentAdded);
    s.components_seen = s.owner && s.owner->game_object ? s.owner->game_object->ComponentsAdded() : 0;
}

void WaitUntil::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    Prepare(h, WaitKind::Until).until = condition;
}

} // namespace engine
