#pragma once
// The world: every live scene object, the frame loop, scheduled calls, tasks and scene loading.
// It also owns the per-world state of the engine (its clock, the input, the render and camera
// lists, the template cache): two worlds in one process share nothing but the current-world
// pointer, which a world sets while it ticks.
//
// Each phase visits only the components whose type overrides its hook, in the order the
// components were added. One frame (Tick):
//   BeforeFrame hooks (input) -> pending starts -> physics steps (FixedUpdate, PhysicsStep hooks,
//   tasks waiting for the step; as many fixed steps as the scaled time asks, capped) ->
//   pending starts -> Update -> due scheduled calls, then resumed tasks -> LateUpdate ->
//   AfterLateUpdate hooks (mesh rebuilds) -> deferred destroys -> a requested scene load ->
//   EndOfFrame hooks (rendering).
#include <any>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {

enum class FramePhase { BeforeFrame, PhysicsStep, AfterLateUpdate, EndOfFrame };

class World {
public:
    // A new world becomes the current one until it is destroyed.
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }
    // Makes this world the current one (Tick does so for its duration).
    void MakeCurrent();

    GameObject* CreateObject(const std::string& name = "GameObject");
    // The same object, in the same state, as CreateObject then transform->SetParent(parent,
    // false), without working out the pose of a new root that nobody reads.
    GameObject* CreateChild(const std::string& name, Transform* parent);
    // Deferred to the end of the frame (at once when no frame is running).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // One frame of `real_delta` seconds.
    void Tick(float real_delta);
    bool InFrame() const { return in_frame_; }
    uint64_t FixedStepCount() const { return fixed_steps_; }
    int MaxFixedStepsPerFrame() const { return max_fixed_steps_; }
    void SetMaxFixedStepsPerFrame(int n) { max_fixed_steps_ = n < 1 ? 1 : n; }

    // Scenes are "scenes/<name>.json" under the content root. Everything that does not survive
    // loads is destroyed. While a frame runs the load happens at the end of it.
    bool LoadScene(const std::string& name);
    // Test hook, process-wide: while set, a load of a scene the hook answers true for is taken
    // (LoadScene says true) but not performed, so a test of one screen can see which scene it
    // asks for without the next screen's types in its binary. None ends it.
    using SceneLoadHold = std::function<bool(const std::string& name)>;
    static void SetSceneLoadHold(SceneLoadHold hold);
    const std::string& ActiveSceneName() const { return scene_name_; }
    bool HasPendingSceneLoad() const { return !pending_scene_.empty(); }

    // Templates are "resources/<path>.json"; the copy is named "<template name>(Clone)".
    GameObject* Instantiate(const std::string& template_path, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& template_path, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);

    // Shared read-only assets (models...) the scene has used, held until the next scene has
    // loaded: an effect made and destroyed again and again reads its file once, not each time.
    void KeepForScene(std::shared_ptr<const void> asset);
    size_t SceneAssetCount() const { return scene_assets_.size(); }

    // Application pause and resume, passed to every component.
    void SetApplicationPaused(bool paused);

    int  AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    // Live objects in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const;
    size_t ObjectCount() const { return live_objects_; }
    std::vector<GameObject*> RootObjects() const;

    // Scheduled calls and tasks (used through Component).
    void Schedule(Component& target, const std::string& method, float delay, float repeat);
    bool IsScheduled(const Component& target, const std::string* method) const;
    void CancelScheduled(const Component& target, const std::string* method);
    uint64_t StartTask(Component& owner, Task task, std::string name = {});
    void StopTask(const Component& owner, uint64_t id);
    void StopTasks(const Component& owner, const std::string* name);
    size_t LiveTaskCount() const;

    // Per-world state of an engine subsystem above the core (input, render lists...), made on
    // first use and kept until the world goes. T is default-constructible or takes the World.
    template <class T> T& Context();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneFileLoader;
    friend class Time;
    struct ScheduledCall {
        Component* target = nullptr; // none: a free slot
        Symbol method;
        double due = 0;
        float repeat = -1; // < 0: once
        uint64_t seq = 0;
        uint32_t prev = Component::kNoSlot, next = Component::kNoSlot; // the target's other calls
        bool finished = false;
    };
    struct DueCall { double due; uint64_t seq; uint32_t slot; };
    // Makes a world current for a scope and puts the previous one back.
    class CurrentScope {
    public:
        explicit CurrentScope(World* w);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* saved_;
    };
    struct FrameHook { int id; FramePhase phase; std::function<void()> fn; };
    enum Phase { kPhaseUpdate, kPhaseFixed, kPhaseLate, kPhaseCount };

    void RunHooks(FramePhase phase);
    // Runs the phase's hook on every started, enabled component of an active object that
    // overrides it, in creation order. Components added during the pass wait for the next one.
    void RunPhase(Phase phase);
    static TypeInfo::HookCall HookCallFor(const Component& component, int phase);
    void Enlist(Component& component);
    void Delist(Component& component);
    // A phase visits a component while it is started, enabled and not dying (and, for Update,
    // not idle). The phases keep that answer beside each entry, rewritten wherever one of these
    // changes, so a pass reads one byte per entry and touches only the components it calls.
    static bool LiveInPhases(const Component& c) { return c.started_ && c.enable_called_ && !c.destroy_pending_; }
    static bool LiveInPhase(const Component& c, int phase) {
        return LiveInPhases(c) && !(phase == kPhaseUpdate && c.update_idle_);
    }
    void RefreshPhaseFlags(const Component& component);
    // Idle components woken at a scaled time (SetUpdateIdleUntil), earliest first. An entry of
    // a component whose idling changed since, or that is gone, wakes nothing.
    struct TimedWake {
        double due;
        Handle<Component> component;
        uint16_t ticket;
        bool operator<(const TimedWake& o) const { return due > o.due; } // a min-heap
    };
    void WakeUpdateAt(Component& component, double scaled_time);
    void WakeDueUpdates();
    std::vector<TimedWake> update_wakes_;
    void QueueStart(Component& component);
    void RunPendingStarts();
    void RunPhysicsSteps();
    void RunScheduledCalls();
    void FreeCall(uint32_t slot);
    void RunTasks(bool fixed_step);
    void ResumeTask(TaskState& state);
    void UnlinkTask(TaskState& state);
    void FlushDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void StopTasksOfObject(const GameObject& object);
    // Drops a dying component's tasks, scheduled calls, pending start and phase entries.
    void Forget(Component& component);
    static void DisableForDestroy(Component& component);
    void RemoveFromList(GameObject* object);
    void CompactObjects() const;
    void LoadSceneNow(const std::string& name);
    GameObject* InstantiateTemplate(const std::string& template_path, Transform* parent, const Vector3* position,
                                    const Quaternion* rotation);
    static size_t NextContextIndex();

    // Read on every clock and world lookup of a frame: kept where a call inlines to one load.
    static inline World* current_ = nullptr;
    static void SetCurrent(World* w);

    World* previous_ = nullptr; // the worlds made before and after this one, for the current pointer
    World* next_ = nullptr;
    Time::State time_;
    std::vector<std::shared_ptr<void>> contexts_;
    // Destroyed objects leave a hole that is closed when the list is next read whole.
    mutable std::vector<std::unique_ptr<GameObject>> objects_;
    mutable size_t dead_objects_ = 0;
    size_t live_objects_ = 0;
    int compact_lock_ = 0;
    // A phase entry: the component and the hook to call on it.
    struct PhaseEntry {
        Component* component;
        TypeInfo::HookCall call;
    };
    std::vector<PhaseEntry> phase_lists_[kPhaseCount];
    std::vector<uint8_t> phase_live_[kPhaseCount]; // LiveInPhase of each entry
    size_t phase_holes_[kPhaseCount] = {};          // entries delisted since the list was last closed up
    std::vector<Component*> pending_starts_;
    std::vector<GameObject*> pending_destroys_;
    std::vector<std::pair<double, Handle<GameObject>>> timed_destroys_;
    double timed_next_due_ = std::numeric_limits<double>::infinity();  // the earliest due time above
    std::vector<Component*> pending_component_destroys_;
    std::vector<ScheduledCall> calls_;
    std::vector<uint32_t> free_calls_;
    std::vector<DueCall> due_calls_;
    size_t live_calls_ = 0;
    std::vector<std::unique_ptr<TaskState>> tasks_;
    std::vector<std::unique_ptr<TaskState>> spare_tasks_;  // finished states, reused by StartTask
    bool tasks_stopped_ = false;      // a task was marked done outside RunTasks: sweep the list
    bool fixed_wait_pending_ = false; // some task may be waiting for a physics step
    // A deque: hooks added while hooks run do not move the running one.
    std::deque<FrameHook> hooks_;
    int running_hooks_ = 0;
    bool hooks_removed_ = false;
    int next_hook_ = 1;
    uint64_t next_seq_ = 1;
    uint64_t next_task_ = 1;
    uint64_t fixed_steps_ = 0;
    double physics_accumulator_ = 0;
    int max_fixed_steps_ = 8;
    bool in_frame_ = false;
    bool tearing_down_ = false;
    std::string scene_name_;
    std::string pending_scene_;
    std::unordered_map<const void*, std::shared_ptr<const void>> scene_assets_;
};

template <class T> T& World::Context() {
    static const size_t index = NextContextIndex();
    if (index >= contexts_.size()) contexts_.resize(index + 1);
    if (!contexts_[index]) {
        if constexpr (std::is_constructible_v<T, World&>) contexts_[index] = std::make_shared<T>(*this);
        else contexts_[index] = std::make_shared<T>();
    }
    return *static_cast<T*>(contexts_[index].get());
}

template <class T> T* GameObject::FindObjectOfType() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (auto& o : w->Objects())
        if (o && o->ActiveInHierarchy() && !o->IsDestroyPending())
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::FindObjectsOfType() {
    std::vector<T*> out;
    World* w = World::Current();
    if (!w) return out;
    for (auto& o : w->Objects())
        if (o && o->ActiveInHierarchy() && !o->IsDestroyPending())
            for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

} // namespace engine
