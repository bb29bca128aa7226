/*
 * Runs a world of scene objects frame by frame and keeps the lists that each frame walks: objects,
 * phase entries, pending starts, scheduled calls, tasks and destroys. Tick sets the order; many
 * other methods only queue work or set a flag that a later step of Tick picks up. Callbacks may
 * create or destroy things while a list is walked, so removal mostly leaves a hole or a mark, and
 * the list is closed up later. Objects and components store their own slot numbers, so code that
 * moves an entry must rewrite its slot.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>

namespace engine {
// The world and its clock switch together. With no world the clock points at kStopped rather than
// at null.
void World::SetCurrent(World* w) {
    current_ = w;
    Time::current_ = w ? &w->time_ : &Time::kStopped;
}

// The old pointer is read in the initialiser, before SetCurrent overwrites it. The destructor puts
// it back unchecked, so the saved world must outlive the scope.
World::CurrentScope::CurrentScope(World* w) : saved_(current_) { SetCurrent(w); }
World::CurrentScope::~CurrentScope() { SetCurrent(saved_); }

// The new world is linked right after the current one, not at the end of the chain: with A current
// in A-B, making C gives A-C-B.
World::World() : previous_(current_) {
    if (previous_) {
        next_ = previous_->next_;
        previous_->next_ = this;
        if (next_) next_->previous_ = this;
    }
    SetCurrent(this);
}

World::~World() {
    World* const saved = current_;
    SetCurrent(this); // destroy hooks see this world
    tearing_down_ = true;
    // Hooks may call Objects(); with the lock held it cannot close holes, so the index walked
    // below keeps its meaning.
    ++compact_lock_;
    // Children go with their roots; destroy roots in reverse creation order. Destroy hooks may
    // make objects, hence the outer loop.
    while (live_objects_ > 0) {
        // The size is read once per sweep. Objects made by hooks land past it and are taken by the
        // next sweep of the outer loop.
        for (size_t i = objects_.size(); i-- > 0;) {
            if (i >= objects_.size()) continue;
            GameObject* g = objects_[i].get();
            if (g && !g->transform->Parent()) DestroyNow(g);
        }
    }
    --compact_lock_;
    // Forget has only marked these tasks done. Their coroutine frames still exist and must be
    // destroyed by hand before the states go.
    for (auto& s : tasks_)
        if (s->root) s->root.destroy();
    tasks_.clear();
    // Unlink from the chain of live worlds; the one made before this becomes current again.
    if (previous_) previous_->next_ = next_;
    if (next_) next_->previous_ = previous_;
    // Destroying a world that was not current leaves the current one in place. Otherwise the
    // choice is the previous world, then the next, then null, which also puts the clock back to
    // kStopped.
    SetCurrent(saved != this ? saved : previous_ ? previous_ : next_);
}

void World::MakeCurrent() { SetCurrent(this); }

// Context asks once per type and keeps the answer in a static, so a type has the same index in
// each world, and a world's contexts_ may hold empty slots for types it has not used.
size_t World::NextContextIndex() {
    static size_t next = 0;
    return next++;
}

GameObject* World::CreateObject(const std::string& name) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, name)));
    GameObject* g = objects_.back().get();
    // The object knows its own slot, so RemoveFromList finds it without a search.
    g->world_index_ = static_cast<uint32_t>(objects_.size() - 1);
    ++live_objects_;
    return g;
}

GameObject* World::CreateChild(const std::string& name, Transform* parent) {
    GameObject* g = CreateObject(name);
    if (!parent) return g;
    Transform* t = g->transform;
    // SetParent on a new root refreshes its stale pose, then marks it stale again: one version on.
    t->parent_ = parent;
    parent->children_.push_back(t);
    ++t->pose_version_;
    if (!parent->game_object->ActiveInHierarchy()) g->SetActiveInHierarchy(false);
    return g;
}

// A read may compact, which is why the list is mutable. While the lock is held the list comes back
// with its holes, so callers must test each entry for null.
const std::vector<std::unique_ptr<GameObject>>& World::Objects() const {
    if (dead_objects_ && !compact_lock_) CompactObjects();
    return objects_;
}

// Live objects slide down in order and get their new slot number: from A, hole, B, the object B
// moves to slot 1 and the list shrinks to two.
void World::CompactObjects() const {
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (w != r) objects_[w] = std::move(objects_[r]);
        objects_[w]->world_index_ = static_cast<uint32_t>(w);
        ++w;
    }
    // The slots from w on were holes or have been moved from, so the resize frees no object.
    objects_.resize(w);
    dead_objects_ = 0;
}

// Three outcomes: a positive delay is only noted, a call outside a frame destroys at once, and a
// call inside a frame marks the subtree and queues it for FlushDestroys. The delay counts scaled
// time: at scaled time 10, a delay of 2 is due in the first frame that reaches 12.
void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroy_pending_) return;
    if (delay > 0) {
        const double due = time_.scaled + delay;
        // A handle, not a pointer, since the object may be destroyed in some other way before the
        // time comes.
        timed_destroys_.push_back({due, Handle<GameObject>(object)});
        timed_next_due_ = std::min(timed_next_due_, due);
        return;
    }
    if (!in_frame_) {
        DestroyNow(object);
        return;
    }
    // Mark the subtree, its components too, so lookups, phases, messages and scheduled calls
    // skip it for the rest of the frame.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroy_pending_ = true;
        for (auto& c : g->components_) {
            c->destroy_pending_ = true;
            RefreshPhaseFlags(*c);
        }
        for (Transform* c : g->transform->Children()) stack.push_back(c->game_object);
    }
    // Only the top object is queued, because DestroyNow takes its children along. A child queued
    // earlier on its own may thus be gone before its turn, so FlushDestroys works through handles.
    pending_destroys_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroy_pending_) return;
    // Component 0 of an object is its transform, and the code here follows object->transform
    // unchecked, so it may only go together with its object.
    if (component == component->transform) {
        Log::Error("a transform cannot be destroyed alone: ", component->Name());
        return;
    }
    if (!in_frame_) {
        DestroyComponentNow(component);
        return;
    }
    component->destroy_pending_ = true;
    RefreshPhaseFlags(*component);
    pending_component_destroys_.push_back(component);
}

// Does not wait for the end of the frame: hooks run and the memory goes inside this call, so the
// caller must not use the pointer afterwards.
void World::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the root, whichever object of the tree was passed.
    object->transform->Root()->game_object->persistent_ = true;
}

void World::DisableForDestroy(Component& c) {
    if (!c.enable_called_) return;
    // Cleared before the hook runs, so a nested destroy finds nothing left to disable and
    // OnDisable is not called twice.
    c.enable_called_ = false;
    if (World* w = c.game_object ? c.game_object->GetWorld() : nullptr) w->RefreshPhaseFlags(c);
    c.OnDisable();
}

// The tasks are only marked done, not destroyed, because one of them may be the coroutine that is
// running right now; RunTasks destroys the frames later. UnlinkTask moves first_task_ on, which
// ends the loop.
void World::Forget(Component& c) {
    while (TaskState* s = c.first_task_) {
        s->done = true;
        tasks_stopped_ = true;
        UnlinkTask(*s);
    }
    while (c.first_call_ != Component::kNoSlot) FreeCall(c.first_call_);
    if (c.pending_slot_ != Component::kNoSlot) {
        // The slot is emptied rather than erased, since RunPendingStarts may be walking the list
        // and other components remember their positions in it.
        pending_starts_[c.pending_slot_] = nullptr;
        c.pending_slot_ = Component::kNoSlot;
    }
    Delist(c);
}

// The order matters: OnDisable, OnDestroy if the component was awoken, then Forget, and only then
// the erase that frees it. The hooks may change the component list, so the position is looked up
// after them.
void World::DestroyComponentNow(Component* c) {
    DisableForDestroy(*c);
    if (c->awoken_) c->OnDestroy();
    Forget(*c);
    GameObject& g = *c->game_object;
    auto& list = g.components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // The type list runs parallel to the component list, so the same index leaves both. The
        // index must be taken before list.erase invalidates the iterator.
        g.component_types_.erase(g.component_types_.begin() + (it - list.begin()));
        list.erase(it);
    }
}

void World::DestroyNow(GameObject* object) {
    if (object->unlinking_) return; // already on its way out (a destroy hook destroying an ancestor)
    object->unlinking_ = true;
    ++compact_lock_;
    // Children first, in order, then the object itself: every OnDisable, then every OnDestroy.
    // Component 0 is the transform, which has no hooks. Children do not unlink themselves from
    // a dying parent one by one; the list goes at once.
    auto& kids = object->transform->children_;
    // A destroyed child stays listed, as its parent is unlinking, so the index normally moves on.
    // With three children, if a hook at i = 1 removes the first, the third slides into slot 1,
    // differs from k, and i stays to visit it.
    for (size_t i = 0; i < kids.size();) {
        Transform* k = kids[i];
        DestroyNow(k->game_object);
        // A hook may have taken an earlier sibling out of the list.
        if (i < kids.size() && kids[i] == k) ++i;
    }
    kids.clear();
    auto& components = object->components_;
    // The test comes before the decrement, so three components are visited as 2, then 1, and the
    // transform at 0 is left out.
    for (size_t i = components.size(); i-- > 1;) DisableForDestroy(*components[i]);
    for (size_t i = components.size(); i-- > 1;)
        if (components[i]->awoken_) components[i]->OnDestroy();
    // Runs after all the hooks, because OnDisable and OnDestroy may still schedule calls or start
    // tasks, and those must go too.
    for (auto& c : components) Forget(*c);
    if (Transform* p = object->transform->Parent(); p && !p->game_object->unlinking_) p->RemoveChild(object->transform);
    object->transform->parent_ = nullptr;
    // The object is freed in here, so nothing below may touch it.
    RemoveFromList(object);
    --compact_lock_;
}

void World::RemoveFromList(GameObject* object) {
    size_t i = object->world_index_;
    if (i >= objects_.size() || objects_[i].get() != object) return;
    // Ownership moves to a local first, so the slot is empty and the counts are right before the
    // destructor runs.
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    ++dead_objects_;
    --live_objects_;
    owned.reset();
}

// Reads the list directly and skips holes. Objects already marked for destruction are still
// included until they are flushed.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform->Parent()) out.push_back(o.get());
    return out;
}

// Frame hooks -------------------------------------------------------------------------------

int World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    // Ids start at 1, which leaves 0 to mark a removed hook.
    hooks_.push_back({next_hook_, phase, std::move(hook)});
    return next_hook_++;
}

void World::RemoveFrameHook(int id) {
    for (FrameHook& h : hooks_)
        if (h.id == id) {
            h.id = 0;
            hooks_removed_ = true;
        }
    // While hooks run, a removed one keeps its place with id 0: RunHooks walks by index, and the
    // function being removed may be the one executing. The count, rather than a flag, covers
    // nested runs.
    if (running_hooks_ == 0 && hooks_removed_) {
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](auto& h) { return h.id == 0; }), hooks_.end());
        hooks_removed_ = false;
    }
}

void World::RunHooks(FramePhase phase) {
    // Hooks added now wait for the next run; removed ones are skipped and erased afterwards.
    ++running_hooks_;
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i)
        if (hooks_[i].id && hooks_[i].phase == phase) hooks_[i].fn();
    // No live hook has id 0, so this call removes nothing new and only performs the erase that was
    // put off.
    if (--running_hooks_ == 0 && hooks_removed_) RemoveFrameHook(0);
}

void World::SetApplicationPaused(bool paused) {
    CurrentScope scope(this);
    // Handles are collected first, because a callback may destroy components still to be visited.
    // Inactive and disabled components are told as well.
    std::vector<Handle<Component>> all;
    for (auto& o : Objects())
        if (o)
            for (auto& c : o->components_) all.emplace_back(c.get());
    for (auto& h : all)
        if (Component* c = h.Get()) c->OnApplicationPause(paused);
}

// The frame ----------------------------------------------------------------------------------

void World::Tick(float real_delta) {
    CurrentScope scope(this);
    if (real_delta < 0) real_delta = 0;
    Time::State& t = time_;
    t.frames += 1;
    t.unscaled_delta = real_delta;
    // The cap applies before the scale. With max_delta 0.1 and scale 0.5, a real delta of 0.4
    // gives a delta of 0.05, while unscaled_delta and real still get the full 0.4.
    t.delta = std::min(real_delta, t.max_delta) * t.scale;
    t.scaled += t.delta;
    t.real += real_delta;
    in_frame_ = true;

    RunHooks(FramePhase::BeforeFrame);
    RunPendingStarts();
    RunPhysicsSteps();
    // Physics callbacks may have queued new starts. Without this second pass those components
    // would not count as started and would miss this frame's Update.
    RunPendingStarts();

    if (!update_wakes_.empty() && update_wakes_.front().due <= t.scaled) WakeDueUpdates();
    RunPhase(kPhaseUpdate);

    RunScheduledCalls();
    RunTasks(false);

    RunPhase(kPhaseLate);
    RunHooks(FramePhase::AfterLateUpdate);

    // Walked only once the earliest is due: most frames end no delayed destroy.
    if (timed_next_due_ <= t.scaled) {
        for (size_t i = 0; i < timed_destroys_.size(); ++i) {
            auto& [due, handle] = timed_destroys_[i];
            if (due <= t.scaled && handle) Destroy(handle.Get());
        }
        // Entries whose object has gone by other means are dropped here too, then the earliest due
        // time is worked out again from what remains.
        timed_destroys_.erase(std::remove_if(timed_destroys_.begin(), timed_destroys_.end(),
                                             [&](auto& e) { return e.first <= t.scaled || !e.second; }),
                              timed_destroys_.end());
        timed_next_due_ = std::numeric_limits<double>::infinity();
        for (const auto& e : timed_destroys_) timed_next_due_ = std::min(timed_next_due_, e.first);
    }
    // in_frame_ is still true here, so a destroy asked for by a hook is queued and taken by a
    // further round of the flush.
    FlushDestroys();
    in_frame_ = false;
    // Holes are closed once they outnumber the live objects, so a destroy costs O(1) amortised.
    if (dead_objects_ > 64 && dead_objects_ > live_objects_ && !compact_lock_) CompactObjects();

    if (!pending_scene_.empty()) {
        std::string name = std::move(pending_scene_);
        // A moved-from string has an unspecified value, so it is cleared explicitly. This happens
        // before the load, so a request made during it is not wiped.
        pending_scene_.clear();
        LoadSceneNow(name);
    }
    RunHooks(FramePhase::EndOfFrame);
}

TypeInfo::HookCall World::HookCallFor(const Component& c, int phase) {
    const TypeInfo& type = c.GetType();
    // The type's direct call is used only when the object is exactly of the described class. A
    // class derived from it may override the hook again, so it goes through the Component call.
    const bool exact = type.cpp_type && *type.cpp_type == typeid(c);
    switch (phase) {
    case kPhaseUpdate:
        return exact && type.update ? type.update : [](Component& k) { k.Update(); };
    case kPhaseFixed:
        return exact && type.fixed_update ? type.fixed_update : [](Component& k) { k.FixedUpdate(); };
    default:
        return exact && type.late_update ? type.late_update : [](Component& k) { k.LateUpdate(); };
    }
}

void World::Enlist(Component& c) {
    // The bits must stand in the order of the Phase enum, as p indexes both. A component with the
    // update and late bits gets entries in lists 0 and 2 and keeps kNoSlot for 1.
    static constexpr uint8_t kBits[kPhaseCount] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
    for (int p = 0; p < kPhaseCount; ++p) {
        if (!(c.hooks_ & kBits[p]) || c.phase_slot_[p] != Component::kNoSlot) continue;
        c.phase_slot_[p] = static_cast<uint32_t>(phase_lists_[p].size());
        phase_lists_[p].push_back({&c, HookCallFor(c, p)});
        phase_live_[p].push_back(LiveInPhase(c, p));
    }
}

void World::WakeUpdateAt(Component& c, double scaled_time) {
    update_wakes_.push_back({scaled_time, Handle<Component>(&c), c.idle_ticket_});
    std::push_heap(update_wakes_.begin(), update_wakes_.end());
}

void World::WakeDueUpdates() {
    while (!update_wakes_.empty() && update_wakes_.front().due <= time_.scaled) {
        // pop_heap moves the earliest entry to the back, where it is copied and dropped before the
        // component is touched. An entry with an old ticket is discarded here; it is not searched
        // for when idling changes.
        std::pop_heap(update_wakes_.begin(), update_wakes_.end());
        const TimedWake wake = update_wakes_.back();
        update_wakes_.pop_back();
        if (Component* c = wake.component.Get(); c && c->idle_ticket_ == wake.ticket) c->SetUpdateIdle(false);
    }
}

// Call this after the change, not before: the flags are recomputed from the component's present
// fields. A phase it is not listed in is skipped.
void World::RefreshPhaseFlags(const Component& c) {
    for (int p = 0; p < kPhaseCount; ++p)
        if (c.phase_slot_[p] != Component::kNoSlot) phase_live_[p][c.phase_slot_[p]] = LiveInPhase(c, p);
}

void World::Delist(Component& c) {
    for (int p = 0; p < kPhaseCount; ++p) {
        if (c.phase_slot_[p] == Component::kNoSlot) continue;
        // Erasing would shift the slots that other components remember, perhaps during a walk.
        // Component and flag are cleared together, so a set flag implies a component to call.
        phase_lists_[p][c.phase_slot_[p]].component = nullptr;
        phase_live_[p][c.phase_slot_[p]] = 0;
        c.phase_slot_[p] = Component::kNoSlot;
        ++phase_holes_[p];
    }
}

void World::RunPhase(Phase phase) {
    auto& list = phase_lists_[phase];
    auto& live = phase_live_[phase];
    const size_t count = list.size();
    constexpr size_t kAhead = 16; // components are read in list order: fetch the called ones early
    constexpr size_t kWord = sizeof(uint64_t);
    auto fetch_ahead = [&](size_t r) {
        if (r + kAhead < count && live[r + kAhead])
            if (const char* ahead = reinterpret_cast<const char*>(list[r + kAhead].component)) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
    };
    if (phase_holes_[phase] == 0) {
        // Nothing to close up: nothing moves, and runs of switched-off components (pooled copies
        // on the shelf, mostly) are passed eight at a time. Holes made now wait for the next pass.
        for (size_t r = 0; r < count;) {
            if (r + kWord <= count) {
                uint64_t word;
                // Copied with memcpy because r need not be a multiple of eight, so the bytes may
                // not be aligned for a 64-bit read.
                std::memcpy(&word, live.data() + r, kWord);
                if (word == 0) {
                    r += kWord;
                    continue;
                }
                // On a little-endian machine the lowest byte is the first entry. Flags 0,0,0,1 put
                // the lowest set bit at 24, and 24 / 8 skips three entries. Elsewhere dead entries
                // are stepped over one by one.
                if constexpr (std::endian::native == std::endian::little)
                    r += static_cast<size_t>(std::countr_zero(word)) / 8; // to the first live entry
            }
            fetch_ahead(r);
            assert((!list[r].component || live[r] == LiveInPhase(*list[r].component, phase)) &&
                   "a phase flag missed a change");
            if (live[r]) list[r].call(*list[r].component);
            ++r;
        }
        return;
    }
    // The list is compacted while it is walked: removals only leave a hole, so they cost O(1).
    // Holes made during this pass are counted afresh.
    phase_holes_[phase] = 0;
    size_t w = 0;
    for (size_t r = 0; r < count; ++r) {
        fetch_ahead(r);
        // Taken by value, since the hook called below may enlist a component and make the vector
        // reallocate.
        const PhaseEntry e = list[r];
        Component* c = e.component;
        if (!c) continue;
        if (w != r) {
            list[w] = e;
            live[w] = live[r];
            list[r].component = nullptr;
            live[r] = 0;
            c->phase_slot_[phase] = static_cast<uint32_t>(w);
        }
        // Enabled implies an active object, and a dying object marks its components.
        assert(live[w] == LiveInPhase(*c, phase) && "a phase flag missed a change");
        // w moves on before the call. If the hook delists its own component, slot w becomes a hole
        // left for the next pass.
        if (live[w++]) e.call(*c);
    }
    // Entries added during the pass are moved down behind the others without being called.
    for (size_t r = count; r < list.size(); ++r) {
        const PhaseEntry e = list[r];
        Component* c = e.component;
        if (!c) continue;
        list[w] = e;
        live[w] = live[r];
        c->phase_slot_[phase] = static_cast<uint32_t>(w);
        ++w;
    }
    list.resize(w);
    live.resize(w);
}

void World::QueueStart(Component& c) {
    if (c.pending_slot_ != Component::kNoSlot) return;
    c.pending_slot_ = static_cast<uint32_t>(pending_starts_.size());
    pending_starts_.push_back(&c);
}

void World::RunPendingStarts() {
    // Starts may create objects whose starts also run now.
    for (size_t i = 0; i < pending_starts_.size(); ++i) {
        Component* c = pending_starts_[i];
        if (!c) continue;
        pending_starts_[i] = nullptr;
        c->pending_slot_ = Component::kNoSlot;
        // A component disabled in the meantime loses its place here and has to be queued again to
        // get its Start.
        if (c->started_ || c->destroy_pending_ || !c->enable_called_) continue;
        // Set before the call, so if Start causes its own component to be queued again, the check
        // above stops a second run.
        c->started_ = true;
        RefreshPhaseFlags(*c);
        c->Start();
    }
    pending_starts_.clear();
}

void World::RunPhysicsSteps() {
    Time::State& t = time_;
    physics_accumulator_ += t.delta;
    int steps = 0;
    // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The
    // small tolerance keeps rounding from losing a step, and the test for a positive step keeps
    // the loop from spinning without progress.
    while (physics_accumulator_ >= t.fixed - 1e-9 && t.fixed > 0) {
        if (steps >= max_fixed_steps_) {
            physics_accumulator_ = 0; // a long frame does not owe steps to the next
            break;
        }
        physics_accumulator_ -= t.fixed;
        ++steps;
        ++fixed_steps_;
        t.in_fixed = true;
        RunPhase(kPhaseFixed);
        RunHooks(FramePhase::PhysicsStep);
        RunTasks(true);
        t.in_fixed = false;
    }
}

void World::FlushDestroys() {
    while (!pending_destroys_.empty() || !pending_component_destroys_.empty()) {
        // The queue is moved to a local, so destroys requested by hooks go into a fresh list and
        // the outer loop comes round for them.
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
    const Symbol name(method);
    if (!target.GetType().FindMethod(name)) {
        Log::Warning("Invoke: no method ", method, " on ", target.GetType().name, " of ", target.Name());
        return;
    }
    uint32_t slot;
    if (!free_calls_.empty()) {
        slot = free_calls_.back();
        free_calls_.pop_back();
    } else {
        slot = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    ScheduledCall& s = calls_[slot];
    // A negative delay counts as zero. The sequence number is unique to this call, so it tells
    // this use of the slot from a later one.
    s = ScheduledCall{&target, name, time_.scaled + std::max(0.0f, delay), repeat, next_seq_++};
    s.next = target.first_call_;
    if (s.next != Component::kNoSlot) calls_[s.next].prev = slot;
    target.first_call_ = slot;
    ++live_calls_;
}

// The slot must be in use, as its target is followed when the call is first in the list. The reset
// puts seq back to 0, which no scheduled call has, so a due entry still naming this slot no longer
// matches.
void World::FreeCall(uint32_t slot) {
    ScheduledCall& s = calls_[slot];
    if (s.prev != Component::kNoSlot) calls_[s.prev].next = s.next;
    else s.target->first_call_ = s.next;
    if (s.next != Component::kNoSlot) calls_[s.next].prev = s.prev;
    s = ScheduledCall{};
    free_calls_.push_back(slot);
    --live_calls_;
}

bool World::IsScheduled(const Component& target, const std::string* method) const {
    const Symbol name = method ? Symbol::Find(*method) : Symbol();
    if (method && !name) return false;
    for (uint32_t i = target.first_call_; i != Component::kNoSlot; i = calls_[i].next)
        if (!calls_[i].finished && (!method || calls_[i].method == name)) return true;
    // A one-time call is marked finished before it runs, so a method asking about itself from
    // inside that call gets false unless it was scheduled again.
    return false;
}

void World::CancelScheduled(const Component& target, const std::string* method) {
    const Symbol name = method ? Symbol::Find(*method) : Symbol();
    if (method && !name) return;
    for (uint32_t i = target.first_call_; i != Component::kNoSlot;) {
        // Read first, because FreeCall resets the links.
        uint32_t next = calls_[i].next;
        if (!method || calls_[i].method == name) FreeCall(i);
        i = next;
    }
}

void World::RunScheduledCalls() {
    if (live_calls_ == 0) return;
    const double now = time_.scaled;
    // Due calls run in due order, then in the order they were scheduled. The scratch list keeps
    // its capacity, so a steady frame allocates nothing.
    due_calls_.clear();
    for (uint32_t i = 0; i < calls_.size(); ++i) {
        ScheduledCall& s = calls_[i];
        if (!s.target || s.finished || s.due > now + 1e-9) continue;
        due_calls_.push_back({s.due, s.seq, i});
        // The period is added to the due time, not to now, so repeats do not drift. A late call
        // runs once per frame: due 1.0, every 0.1, at time 1.35 it runs once, moves to 1.1 and
        // runs again next frame. A repeat of zero uses the fixed step.
        if (s.repeat < 0) s.finished = true;
        else s.due += s.repeat > 0 ? s.repeat : time_.fixed;
    }
    std::sort(due_calls_.begin(), due_calls_.end(),
              [](const DueCall& a, const DueCall& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (size_t k = 0; k < due_calls_.size(); ++k) {
        const DueCall d = due_calls_[k];
        // An earlier call of this batch may have cancelled this one (its slot is free or reused).
        if (calls_[d.slot].seq != d.seq) continue;
        // Target and method are copied out because the call may schedule others and make calls_
        // reallocate.
        Component* c = calls_[d.slot].target;
        const Symbol method = calls_[d.slot].method;
        if (c->destroy_pending_) continue;
        c->CallMethod(method);
    }
    // One-time calls are freed only now, after the batch; the sequence check passes over slots
    // that were cancelled or reused meanwhile.
    for (const DueCall& d : due_calls_)
        if (calls_[d.slot].seq == d.seq && calls_[d.slot].finished) FreeCall(d.slot);
}

// Tasks ----------------------------------------------------------------------------------------

uint64_t World::StartTask(Component& owner, Task task, std::string name) {
    std::unique_ptr<TaskState> state;
    if (spare_tasks_.empty()) {
        state = std::make_unique<TaskState>();
    } else {
        state = std::move(spare_tasks_.back());
        spare_tasks_.pop_back();
    }
    state->id = next_task_++;
    state->name = std::move(name);
    state->root = task.Release();
    state->root.promise().state = state.get();
    state->current = state->root;
    state->owner_index = owner.SlotIndex();
    state->owner_generation = owner.SlotGeneration();
    state->owner = &owner;
    state->owner_next = owner.first_task_;
    if (state->owner_next) state->owner_next->owner_prev = state.get();
    owner.first_task_ = state.get();
    TaskState* raw = state.get();
    // Listed before the first resume, because the body runs at once, up to its first suspension,
    // and may itself start or stop tasks. The raw pointer stays good since the state lives on the
    // heap.
    tasks_.push_back(std::move(state));
    ResumeTask(*raw);
    if (raw->done) tasks_stopped_ = true;
    return raw->id;
}

void World::UnlinkTask(TaskState& s) {
    // Forget may have unlinked the task before the sweep in RunTasks does so again; a null owner
    // makes the second call do nothing.
    if (!s.owner) return;
    if (s.owner_prev) s.owner_prev->owner_next = s.owner_next;
    else s.owner->first_task_ = s.owner_next;
    if (s.owner_next) s.owner_next->owner_prev = s.owner_prev;
    s.owner = nullptr;
    s.owner_prev = s.owner_next = nullptr;
}

void World::ResumeTask(TaskState& state) {
    // The old wait is cleared before resuming, so whatever is found afterwards was set by this
    // run.
    state.wait = WaitKind::None;
    state.until = nullptr;
    std::coroutine_handle<> h = state.current;
    h.resume();
    if (state.wait == WaitKind::FixedStep) fixed_wait_pending_ = true;
}

void World::RunTasks(bool fixed_step) {
    if (tasks_.empty()) return;
    // A physics step resumes only tasks waiting for one; with none the pass has nothing to do
    // (stopped tasks are swept by the frame's pass).
    if (fixed_step) {
        if (!fixed_wait_pending_) return;
        // Cleared here and set again by each task that still waits for a step, so the flag is
        // false once none does.
        fixed_wait_pending_ = false;
    }
    const uint64_t frame = time_.frames;
    const double scaled = time_.scaled, real = time_.real;
    const size_t count = tasks_.size();
    bool any_done = false;
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        TaskState& s = *tasks_[i];
        if (s.done) {
            any_done = true;
            continue;
        }
        // A task ends with its owner: switching the object off or destroying it marks it done.
        assert(s.owner && s.owner->game_object->ActiveInHierarchy() && "a task outlived its owner");
        bool resume = false;
        if (fixed_step) {
            // A task whose started_fixed_step equals the current count waits for the next step;
            // RunPhysicsSteps raises the count before it gets here.
            resume = s.wait == WaitKind::FixedStep && fixed_steps_ > s.started_fixed_step;
            if (!resume && s.wait == WaitKind::FixedStep) fixed_wait_pending_ = true;
        } else if (frame > s.started_frame) {
            switch (s.wait) {
            case WaitKind::Frames: resume = frame >= s.frame_due; break;
            case WaitKind::ScaledSeconds: resume = scaled >= s.time_due - 1e-9; break;
            case WaitKind::RealSeconds: resume = real >= s.time_due - 1e-9; break;
            case WaitKind::Until: resume = !s.until || s.until(); break;
            case WaitKind::ComponentAdded: resume = s.owner->game_object->ComponentsAdded() != s.components_seen; break;
            case WaitKind::FixedStep:
            case WaitKind::None: break;
            }
        }
        if (resume) {
            ResumeTask(s);
            any_done |= s.done;
        }
    }
    // Tasks stopped from outside the loop are marked done too.
    if (!any_done && !tasks_stopped_) return;
    tasks_stopped_ = false;
    // Frames are destroyed outside the loop: a finished task may have started others.
    for (auto& s : tasks_)
        if (s->done) {
            UnlinkTask(*s);
            if (s->root) {
                s->root.destroy();
                s->root = {};
            }
        }
    // Finished states are kept for the next tasks, so a task started every frame allocates only its frame.
    size_t w = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i]->done) {
            // The remaining tasks keep their order, so they go on being resumed in the order they
            // were started.
            if (w != i) tasks_[w] = std::move(tasks_[i]);
            ++w;
            continue;
        }
        *tasks_[i] = TaskState{};
        spare_tasks_.push_back(std::move(tasks_[i]));
    }
    tasks_.resize(w);
}

// Only marks the task, so a task may stop itself while running. It stays in its owner's list until
// RunTasks destroys its frame and unlinks it.
void World::StopTask(const Component& owner, uint64_t id) {
    for (TaskState* s = owner.first_task_; s; s = s->owner_next)
        if (s->id == id) {
            s->done = true;
            tasks_stopped_ = true;
        }
}

void World::StopTasks(const Component& owner, const std::string* name) {
    for (TaskState* s = owner.first_task_; s; s = s->owner_next)
        if (!name || s->name == *name) {
            s->done = true;
            tasks_stopped_ = true;
        }
}

void World::StopTasksOfObject(const GameObject& object) {
    for (auto& c : object.components_) StopTasks(*c, nullptr);
}

size_t World::LiveTaskCount() const {
    size_t n = 0;
    // Tasks marked done but not yet swept are left out of the count.
    for (auto& s : tasks_) n += !s->done;
    return n;
}

} // namespace engine
