#pragma once
// Resumable tasks: C++20 coroutines owned by a component. A task runs at once until its first
// wait; the world resumes it when the wait ends. Tasks end with their object (deactivated or
// destroyed) or when stopped.
//
//   Task Blink() {
//       co_await WaitSeconds(0.5f);     // scaled time: stands still at time scale 0
//       co_await WaitFrames(2);
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherTask();           // runs the inner task to its end
//       co_await WaitComponentAdded();  // until a component is added to the owner's object
//   }
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Component;
struct TaskState;

class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskState* state = nullptr;
        std::coroutine_handle<> continuation;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a free list by size: tracers and sounds start a task each.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Task() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind { None, Frames, ScaledSeconds, RealSeconds, FixedStep, Until, ComponentAdded };

// One started task as the world's scheduler sees it. What the frame's pass reads of a waiting
// task comes first, so it costs one cache line.
struct TaskState {
    bool done = false;
    WaitKind wait = WaitKind::None;
    uint32_t components_seen = 0;            // the owner object's count when a ComponentAdded wait began
    uint64_t started_frame = 0;
    uint64_t frame_due = 0;
    double   time_due = 0;
    uint64_t started_fixed_step = 0;
    uint64_t id = 0;
    std::string name;                        // the method name when started by name
    Task::Handle root;
    std::coroutine_handle<> current;         // innermost suspended frame
    uint32_t owner_index = 0, owner_generation = 0;
    std::function<bool()> until;
    // The owner's list of tasks, so stopping them walks only its own.
    Component* owner = nullptr;
    TaskState* owner_prev = nullptr;
    TaskState* owner_next = nullptr;
};

struct WaitFrames {
    int frames = 1;
    explicit WaitFrames(int n = 1) : frames(n) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds = 0;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds = 0;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Resumes at the first task pass of a later frame by which a component has been added to the
// owner's object: the frame a loop polling GetComponent every frame would first see it, while
// the wait costs one comparison a frame instead of a resume.
struct WaitComponentAdded {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

inline WaitFrames NextFrame() { return WaitFrames{1}; }
inline WaitUntil  WaitWhile(std::function<bool()> condition) {
    return WaitUntil{[c = std::move(condition)] { return !c(); }};
}

} // namespace engine
