#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
World*& CurrentSlot() {
    static World* current = nullptr;
    return current;
}
} // namespace

World::World() : previous_(CurrentSlot()) {
    CurrentSlot() = this;
    Time::Reset();
}

World::~World() {
    tearing_down_ = true;
    // Children go with their roots; destroy roots in reverse creation order.
    while (!objects_.empty()) {
        GameObject* root = nullptr;
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
            if (!(*it)->transform->Parent()) {
                root = it->get();
                break;
            }
        if (!root) root = objects_.back().get();
        DestroyNow(root);
    }
    for (auto& s : tasks_)
        if (s->root) s->root.destroy();
    tasks_.clear();
    CurrentSlot() = previous_;
}

World* World::Current() { return CurrentSlot(); }

GameObject* World::CreateObject(const std::string& name) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, name)));
    return objects_.back().get();
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroy_pending_) return;
    if (delay > 0) {
        timed_destroys_.push_back({Time::ScaledTime() + delay, Handle<GameObject>(object)});
        return;
    }
    if (!in_frame_) {
        DestroyNow(object);
        return;
    }
    // Mark the subtree so lookups skip it for the rest of the frame.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroy_pending_ = true;
        for (Transform* c : g->transform->Children()) stack.push_back(c->game_object);
    }
    pending_destroys_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroy_pending_) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("a transform cannot be destroyed alone: ", component->Name());
        return;
    }
    if (!in_frame_) {
        DestroyComponentNow(component);
        return;
    }
    component->destroy_pending_ = true;
    pending_component_destroys_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->transform->Root()->game_object->persistent_ = true;
}

void World::DisableForDestroy(Component& c) {
    if (!c.enable_called_) return;
    c.enable_called_ = false;
    c.OnDisable();
}

void World::Forget(Component& c) {
    StopTasks(c, nullptr);
    CancelScheduled(c, nullptr);
    pending_starts_.erase(std::remove(pending_starts_.begin(), pending_starts_.end(), &c), pending_starts_.end());
}

void World::DestroyComponentNow(Component* c) {
    DisableForDestroy(*c);
    if (c->awoken_) c->OnDestroy();
    Forget(*c);
    auto& list = c->game_object->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject* object) {
    // Children first, in reverse order, then the object itself: every OnDisable, then every
    // OnDestroy. Component 0 is the transform, which has no hooks.
    for (Transform* child : std::vector<Transform*>(object->transform->Children())) DestroyNow(child->game_object);
    auto& components = object->components_;
    for (size_t i = components.size(); i-- > 1;) DisableForDestroy(*components[i]);
    for (size_t i = components.size(); i-- > 1;)
        if (components[i]->awoken_) components[i]->OnDestroy();
    for (auto& c : components) Forget(*c);
    if (Transform* p = object->transform->Parent()) p->RemoveChild(object->transform);
    RemoveFromList(object);
}

void World::RemoveFromList(GameObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [object](auto& p) { return p.get() == object; });
    if (it == objects_.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    owned.reset();
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform->Parent()) out.push_back(o.get());
    return out;
}

int World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({next_hook_, phase, std::move(hook)});
    return next_hook_++;
}

void World::RemoveFrameHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](auto& h) { return h.id == id; }), hooks_.end());
}

void World::RunHooks(FramePhase phase) {
    auto hooks = hooks_;
    for (auto& h : hooks)
        if (h.phase == phase) h.fn();
}

void World::SetApplicationPaused(bool paused) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* g = objects_[i].get();
        for (size_t j = 0; j < g->components_.size(); ++j) g->components_[j]->OnApplicationPause(paused);
    }
}

void World::Tick(float real_delta) {
    if (real_delta < 0) real_delta = 0;
    Time::State& t = Time::S();
    t.frames += 1;
    t.unscaled_delta = real_delta;
    t.delta = std::min(real_delta, t.max_delta) * t.scale;
    t.scaled += t.delta;
    t.real += real_delta;
    in_frame_ = true;

    RunHooks(FramePhase::BeforeFrame);
    RunPendingStarts();
    RunPhysicsSteps();
    RunPendingStarts();

    ForEachRunning([](Component& c) { c.Update(); });

    RunScheduledCalls();
    RunTasks(false);

    ForEachRunning([](Component& c) { c.LateUpdate(); });
    RunHooks(FramePhase::AfterLateUpdate);

    for (auto& [due, handle] : timed_destroys_)
        if (due <= Time::ScaledTime() && handle) Destroy(handle.Get());
    timed_destroys_.erase(std::remove_if(timed_destroys_.begin(), timed_destroys_.end(),
                                         [](auto& e) { return e.first <= Time::ScaledTime() || !e.second; }),
                          timed_destroys_.end());
    FlushDestroys();
    in_frame_ = false;

    if (!pending_scene_.empty()) {
        std::string name = std::move(pending_scene_);
        pending_scene_.clear();
        LoadSceneNow(name);
    }
    RunHooks(FramePhase::EndOfFrame);
}

template <class Hook> void World::ForEachRunning(Hook hook) {
    // Objects created during the pass wait for the next one; a hook may deactivate its object.
    size_t count = objects_.size();
    for (size_t i = 0; i < count && i < objects_.size(); ++i) {
        GameObject* g = objects_[i].get();
        if (!g->active_in_hierarchy_ || g->destroy_pending_) continue;
        for (size_t j = 0; j < g->components_.size(); ++j) {
            Component* c = g->components_[j].get();
            if (c->started_ && c->enable_called_ && !c->destroy_pending_) hook(*c);
            if (!g->active_in_hierarchy_) break;
        }
    }
}

void World::RunPendingStarts() {
    // Starts may create objects whose starts also run now.
    while (!pending_starts_.empty()) {
        auto batch = std::move(pending_starts_);
        pending_starts_.clear();
        for (size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (c->started_ || c->destroy_pending_ || !c->enable_called_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunPhysicsSteps() {
    Time::State& t = Time::S();
    physics_accumulator_ += t.delta;
    int steps = 0;
    while (physics_accumulator_ >= t.fixed - 1e-9 && t.fixed > 0) {
        if (steps >= max_fixed_steps_) {
            physics_accumulator_ = 0; // a long frame does not owe steps to the next
            break;
        }
        physics_accumulator_ -= t.fixed;
        ++steps;
        ++fixed_steps_;
        t.in_fixed = true;
        ForEachRunning([](Component& c) { c.FixedUpdate(); });
        RunHooks(FramePhase::PhysicsStep);
        RunTasks(true);
        t.in_fixed = false;
    }
}

void World::FlushDestroys() {
    while (!pending_destroys_.empty() || !pending_component_destroys_.empty()) {
        auto comps = std::move(pending_component_destroys_);
        pending_component_destroys_.clear();
        for (Component* c : comps) {
            // Skip components whose object is going too; it takes them along.
            if (c->game_object->destroy_pending_) continue;
            DestroyComponentNow(c);
        }
        auto objs = std::move(pending_destroys_);
        pending_destroys_.clear();
        std::vector<Handle<GameObject>> handles(objs.begin(), objs.end());
        for (auto& h : handles)
            if (h) DestroyNow(h.Get());
    }
}

// Scheduled calls --------------------------------------------------------------------------

void World::Schedule(Component& target, const std::string& method, float delay, float repeat) {
    if (!target.GetType().FindMethod(method)) {
        Log::Warning("Invoke: no method ", method, " on ", target.GetType().name, " of ", target.Name());
        return;
    }
    scheduled_.push_back({target.SlotIndex(), target.SlotGeneration(), method,
                          Time::ScaledTime() + std::max(0.0f, delay), repeat, next_seq_++});
}

bool World::IsScheduled(const Component& target, const std::string* method) const {
    for (auto& s : scheduled_)
        if (!s.cancelled && !s.finished && s.index == target.SlotIndex() && s.generation == target.SlotGeneration() &&
            (!method || s.method == *method))
            return true;
    return false;
}

void World::CancelScheduled(const Component& target, const std::string* method) {
    for (auto& s : scheduled_)
        if (s.index == target.SlotIndex() && s.generation == target.SlotGeneration() && (!method || s.method == *method))
            s.cancelled = true;
}

void World::RunScheduledCalls() {
    double now = Time::ScaledTime();
    // Due calls run in due order, then in the order they were scheduled.
    std::vector<ScheduledCall> due;
    for (ScheduledCall& s : scheduled_) {
        if (s.cancelled || s.finished || s.due > now + 1e-9) continue;
        due.push_back(s);
        if (s.repeat < 0) s.finished = true;
        else s.due += s.repeat > 0 ? s.repeat : Time::FixedDeltaTime();
    }
    std::stable_sort(due.begin(), due.end(),
                     [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (const ScheduledCall& call : due) {
        // An earlier call of this batch may have cancelled this one.
        auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](auto& s) { return s.seq == call.seq; });
        if (it == scheduled_.end() || it->cancelled) continue;
        auto* c = static_cast<Component*>(Object::Resolve(call.index, call.generation));
        if (!c || c->destroy_pending_) continue;
        c->CallMethod(call.method);
    }
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                    [](auto& s) {
                                        return s.cancelled || s.finished || !Object::Resolve(s.index, s.generation);
                                    }),
                     scheduled_.end());
}

// Tasks ----------------------------------------------------------------------------------------

uint64_t World::StartTask(Component& owner, Task task, std::string name) {
    auto state = std::make_unique<TaskState>();
    state->id = next_task_++;
    state->name = std::move(name);
    state->root = task.Release();
    state->root.promise().state = state.get();
    state->current = state->root;
    state->owner_index = owner.SlotIndex();
    state->owner_generation = owner.SlotGeneration();
    TaskState* raw = state.get();
    tasks_.push_back(std::move(state));
    ResumeTask(*raw);
    return raw->id;
}

void World::ResumeTask(TaskState& state) {
    state.wait = WaitKind::None;
    state.until = nullptr;
    std::coroutine_handle<> h = state.current;
    h.resume();
}

void World::RunTasks(bool fixed_step) {
    uint64_t frame = Time::FrameCount();
    double scaled = Time::ScaledTime(), real = Time::RealTimeSinceStartup();
    size_t count = tasks_.size();
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        TaskState& s = *tasks_[i];
        if (s.done) continue;
        auto* owner = static_cast<Component*>(Object::Resolve(s.owner_index, s.owner_generation));
        if (!owner || !owner->game_object->ActiveInHierarchy()) {
            s.done = true;
            continue;
        }
        bool resume = false;
        if (fixed_step) {
            resume = s.wait == WaitKind::FixedStep && fixed_steps_ > s.started_fixed_step;
        } else if (frame > s.started_frame) {
            switch (s.wait) {
            case WaitKind::Frames: resume = frame >= s.frame_due; break;
            case WaitKind::ScaledSeconds: resume = scaled >= s.time_due - 1e-9; break;
            case WaitKind::RealSeconds: resume = real >= s.time_due - 1e-9; break;
            case WaitKind::Until: resume = !s.until || s.until(); break;
            case WaitKind::FixedStep:
            case WaitKind::None: break;
            }
        }
        if (resume) ResumeTask(s);
    }
    // Frames are destroyed outside the loop: a finished task may have started others.
    for (auto& s : tasks_)
        if (s->done && s->root) {
            s->root.destroy();
            s->root = {};
        }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](auto& s) { return s->done; }), tasks_.end());
}

void World::StopTask(const Component& owner, uint64_t id) {
    for (auto& s : tasks_)
        if (s->id == id && s->owner_index == owner.SlotIndex() && s->owner_generation == owner.SlotGeneration())
            s->done = true;
}

void World::StopTasks(const Component& owner, const std::string* name) {
    for (auto& s : tasks_)
        if (s->owner_index == owner.SlotIndex() && s->owner_generation == owner.SlotGeneration() &&
            (!name || s->name == *name))
            s->done = true;
}

void World::StopTasksOfObject(const GameObject& object) {
    for (auto& c : object.components_) StopTasks(*c, nullptr);
}

size_t World::LiveTaskCount() const {
    size_t n = 0;
    for (auto& s : tasks_) n += !s->done;
    return n;
}

} // namespace engine
