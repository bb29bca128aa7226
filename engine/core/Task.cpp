#include "engine/core/Task.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TASK_FRAME_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TASK_FRAME_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TASK_FRAME_POISON(p, n) ((void)(p), (void)(n))
#define TASK_FRAME_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

// Frames are kept by size class of 64 bytes; bigger ones go straight to the heap. A freed frame
// stays poisoned under the address sanitizer until it is handed out again.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

// Set once a thread's pool is gone: frames freed later (static owners at exit) go to the heap.
thread_local bool t_pool_gone = false;

struct FramePool {
    FreeFrame* heads[kFrameClasses] = {};
    ~FramePool() {
        t_pool_gone = true;
        for (std::size_t cls = 0; cls < kFrameClasses; ++cls)
            while (FreeFrame* f = heads[cls]) {
                TASK_FRAME_UNPOISON(f, cls * kFrameGrain);
                heads[cls] = f->next;
                ::operator delete(f);
            }
    }
};

FramePool* Frames() {
    if (t_pool_gone) return nullptr;
    thread_local FramePool pool;
    return &pool;
}

std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }

} // namespace

void* Task::promise_type::operator new(std::size_t size) {
    const std::size_t cls = FrameClass(size);
    FramePool* pool = cls < kFrameClasses ? Frames() : nullptr;
    if (!pool) return ::operator new(size);
    FreeFrame* f = pool->heads[cls];
    if (!f) return ::operator new(cls * kFrameGrain);
    TASK_FRAME_UNPOISON(f, cls * kFrameGrain);
    pool->heads[cls] = f->next;
    return f;
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t cls = FrameClass(size);
    FramePool* pool = cls < kFrameClasses ? Frames() : nullptr;
    if (!pool) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = pool->heads[cls];
    pool->heads[cls] = f;
    TASK_FRAME_POISON(f, cls * kFrameGrain);
}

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
