/*
 * Plays animation clips on a tree of transforms and sends their events to the object. Update
 * passes the frame time to Advance, which moves fades and clip times, gathers events, calls
 * WritePose, stops finished clips and sends the events last, so a handler sees the new pose. Play,
 * CrossFade and Blend just set up states; the nodes move at the next Advance or Sample. The states
 * share slots_, one slot per node and property, where their weighted samples are summed. Bind ties
 * a clip's tracks to slots before its first pose, and clearing bound_ asks for that again.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// A looping clip fires at most this many passes in one step, so a huge step cannot stall.
constexpr int kMaxPassesPerStep = 64;

// Time and function are required. The argument is the first of "int", "float" and "string" that
// holds its own type: an "int" of 2.5 is passed over and "float" is tried next. With none of them
// the event is still accepted and keeps its default argument.
bool ReadEvent(const nlohmann::json& j, AnimationEvent& e) {
    if (!j.is_object() || !j.contains("time") || !j["time"].is_number() || !j.contains("function") ||
        !j["function"].is_string())
        return false;
    e.time = j["time"].get<float>();
    e.function = j["function"].get<std::string>();
    if (auto it = j.find("int"); it != j.end() && it->is_number_integer()) {
        e.argument = AnimationEvent::Argument::Int;
        e.int_parameter = it->get<int>();
    } else if (auto f = j.find("float"); f != j.end() && f->is_number()) {
        e.argument = AnimationEvent::Argument::Float;
        e.float_parameter = f->get<float>();
    } else if (auto s = j.find("string"); s != j.end() && s->is_string()) {
        e.argument = AnimationEvent::Argument::String;
        e.string_parameter = s->get<std::string>();
    }
    return true;
}

// A key that is left out keeps the ClipSetup default, but a key of the wrong type fails the whole
// entry, as does one bad event or mixing path. On failure c may be partly filled, so the caller
// must drop it.
bool ReadSetup(const nlohmann::json& j, Animation::ClipSetup& c) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) return false;
    c.name = j["name"].get<std::string>();
    if (auto it = j.find("wrap"); it != j.end()) {
        if (!it->is_number_integer()) return false;
        c.wrap_mode = static_cast<WrapMode>(it->get<int>());
        c.has_wrap = true;
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (!it->is_number_integer()) return false;
        c.layer = it->get<int>();
    }
    if (auto it = j.find("speed"); it != j.end()) {
        if (!it->is_number()) return false;
        c.speed = it->get<float>();
    }
    if (auto it = j.find("mixing"); it != j.end()) {
        if (!it->is_array()) return false;
        for (auto& m : *it) {
            if (!m.is_string()) return false;
            c.mixing.push_back(m.get<std::string>());
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) return false;
        for (auto& ev : *it) {
            AnimationEvent e;
            if (!ReadEvent(ev, e)) return false;
            c.events.push_back(std::move(e));
        }
    }
    return true;
}

std::any EventArgument(const AnimationEvent& e) {
    switch (e.argument) {
    case AnimationEvent::Argument::Int: return e.int_parameter;
    case AnimationEvent::Argument::Float: return e.float_parameter;
    case AnimationEvent::Argument::String: return e.string_parameter;
    case AnimationEvent::Argument::None: break;
    }
    return {};
}

// A rotation is packed as x, y, z, w; WriteSlot relies on this order when it turns the blended
// vector back into a quaternion.
Vector4 CurrentValue(const Transform& t, NodeTrack::Property p) {
    switch (p) {
    case NodeTrack::Property::Translation: return Vector4(t.LocalPosition(), 0);
    case NodeTrack::Property::Scale: return Vector4(t.LocalScale(), 0);
    case NodeTrack::Property::Rotation: {
        const Quaternion& q = t.LocalRotation();
        return Vector4(q.x, q.y, q.z, q.w);
    }
    }
    return Vector4(0);
}

} // namespace

ENGINE_DEFINE_COMPONENT(Animation) {
    b.Field("clip", &Animation::clip);
    b.Field("play_automatically", &Animation::play_automatically);
    b.Field("wrap_mode", &Animation::wrap_mode);
    b.FieldPrepared<std::vector<ClipSetup>>(
        "clips",
        [](Animation& a, const nlohmann::json& j, LoadContext& ctx) {
            if (!j.is_array()) return false;
            std::vector<ClipSetup> setups;
            for (auto& entry : j) {
                ClipSetup c;
                if (!ReadSetup(entry, c)) {
                    Log::Error(ctx.Source(), ": bad clip entry ", entry.dump());
                    // A bad entry costs only itself: the rest of the list is still applied.
                    continue;
                }
                setups.push_back(std::move(c));
            }
            a.SetClipSetups(std::move(setups));
            return true;
        },
        // Only a list whose every entry reads: a bad one is logged by each copy's own read.
        [](const nlohmann::json& j, std::vector<ClipSetup>& setups) {
            if (!j.is_array()) return false;
            for (auto& entry : j)
                if (!ReadSetup(entry, setups.emplace_back())) return false;
            return true;
        },
        [](Animation& a, const std::vector<ClipSetup>& setups) { a.SetClipSetups(setups); });
}

// AnimationState -------------------------------------------------------------------------------

void AnimationState::AddMixingTransform(Transform* node, bool recursive) {
    if (!node) return;
    for (auto& m : mixing_)
        if (m.node.Get() == node) {
            m.recursive = recursive;
            // Which tracks a state drives depends on its mixing nodes, so the next WritePose has
            // to bind it again.
            bound_ = false;
            return;
        }
    mixing_.push_back({node, recursive});
    bound_ = false;
}

void AnimationState::RemoveMixingTransform(Transform* node) {
    mixing_.erase(std::remove_if(mixing_.begin(), mixing_.end(), [&](const Mixing& m) { return m.node.Get() == node; }),
                  mixing_.end());
    bound_ = false;
}

void AnimationState::AddEvent(AnimationEvent e) {
    // Keeps the list sorted by time; upper_bound puts a new event after those of equal time, so
    // they fire in the order they were added.
    auto pos = std::upper_bound(events_.begin(), events_.end(), e.time,
                                [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(pos, std::move(e));
}

// Animation ------------------------------------------------------------------------------------

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> c, const std::string& name) {
    if (!c) return nullptr;
    std::string key = name.empty() ? c->name : name;
    // A name already in use returns its state unchanged, and the clip passed in is ignored.
    if (auto* existing = GetState(key)) return existing;
    auto s = std::make_unique<AnimationState>();
    s->name_ = key;
    s->clip_ = std::move(c);
    s->events_ = s->clip_->Events();
    s->order_ = next_order_++;
    // The clip's own mode wins, then the component's, then Once, so a state made here does not
    // start out with Default. A setup with a wrap mode may still replace it below.
    WrapMode w = s->clip_->wrap_mode != WrapMode::Default ? s->clip_->wrap_mode : wrap_mode;
    s->wrap_mode = w == WrapMode::Default ? WrapMode::Once : w;
    AnimationState* raw = s.get();
    states_.push_back(std::move(s));
    by_name_[key] = raw;
    // Setups may arrive before or after their clip: this covers a clip added later, SetClipSetups
    // the clips already here.
    for (const ClipSetup& setup : setups_)
        if (setup.name == key) ApplySetup(*raw, setup);
    return raw;
}

void Animation::RemoveClip(std::string_view name) {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return;
    AnimationState* s = it->second;
    // playing_, recent_ and by_name_ hold raw pointers to the state, so it must leave all three
    // before states_ destroys it.
    SetPlaying(*s, false);
    for (Recent& r : recent_) r = {};
    by_name_.erase(it);
    states_.erase(std::remove_if(states_.begin(), states_.end(), [&](auto& p) { return p.get() == s; }), states_.end());
}

void Animation::SetClipSetups(std::vector<ClipSetup> setups) {
    setups_ = std::move(setups);
    for (const ClipSetup& setup : setups_)
        if (AnimationState* s = GetState(setup.name)) ApplySetup(*s, setup);
}

void Animation::ApplySetup(AnimationState& s, const ClipSetup& setup) {
    // The wrap mode changes only when the entry named one. Layer and speed are always taken, so an
    // entry without them sets the ClipSetup defaults.
    if (setup.has_wrap) s.wrap_mode = setup.wrap_mode == WrapMode::Default ? WrapMode::Once : setup.wrap_mode;
    s.layer = setup.layer;
    s.speed = setup.speed;
    for (const std::string& path : setup.mixing) {
        Transform* node = path.empty() || path == "." ? transform : transform->Find(path);
        if (node) s.AddMixingTransform(node, true);
        else Log::Error("clip ", setup.name, " on ", game_object->name, ": no mixing node ", path);
    }
    for (const AnimationEvent& e : setup.events) s.AddEvent(e);
}

AnimationState* Animation::FindState(std::string_view name) const {
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return nullptr;
    // Remembers hits in a ring that overwrites its oldest entry. A miss is not recorded.
    recent_[next_recent_++ % kRecent] = {name.data(), name.size(), it->second};
    return it->second;
}

// Keeps playing_ equal to the set of enabled states, sorted by the order they were added. The
// early return prevents a double insert and makes sure that the erase below finds its entry, so
// enabled must not be changed without going through here.
void Animation::SetPlaying(AnimationState& s, bool playing) {
    if (s.enabled == playing) return;
    s.enabled = playing;
    if (playing) {
        auto at = std::upper_bound(playing_.begin(), playing_.end(), s.order_,
                                   [](uint64_t order, const AnimationState* x) { return order < x->order_; });
        playing_.insert(at, &s);
    } else {
        playing_.erase(std::find(playing_.begin(), playing_.end(), &s));
    }
}

void Animation::StopState(AnimationState& s) {
    SetPlaying(s, false);
    s.time = 0;
    s.weight = 0;
    s.fade_rate_ = 0;
    s.stop_when_faded_ = false;
}

bool Animation::Play(PlayMode mode) { return !clip.empty() && Play(clip, mode); }

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = GetState(name);
    if (!s) return false;
    // StopState erases from playing_, so the loop walks a copy.
    scratch_ = playing_;
    for (AnimationState* other : scratch_)
        if (other != s && (mode == PlayMode::StopAll || other->layer == s->layer)) StopState(*other);
    // A clip that is already playing keeps its time: playing it again does not restart it, it only
    // brings its weight to 1 and cancels any fade.
    if (!s->enabled) {
        SetPlaying(*s, true);
        s->time = 0;
    }
    s->weight = 1;
    s->target_weight_ = 1;
    s->fade_rate_ = 0;
    s->stop_when_faded_ = false;
    return true;
}

void Animation::CrossFade(std::string_view name, float fade, PlayMode mode) {
    AnimationState* s = GetState(name);
    if (!s) return;
    if (fade <= 0) {
        Play(name, mode);
        return;
    }
    // Fades run in weight per second: a fade of 0.25 s gives a rate of 4, so a state at weight 0.5
    // is gone after 0.125 s, not the full 0.25 s.
    const float rate = 1.0f / fade;
    // The others are only marked here and stay in playing_ until Advance has faded them out, so no
    // copy of the list is needed.
    for (AnimationState* other : playing_) {
        if (other == s) continue;
        if (mode != PlayMode::StopAll && other->layer != s->layer) continue;
        other->target_weight_ = 0;
        other->fade_rate_ = rate;
        other->stop_when_faded_ = true;
    }
    // A state still playing, perhaps on its way out, goes on from its present weight and time, so
    // a fade can be turned round without a jump.
    if (!s->enabled) {
        SetPlaying(*s, true);
        s->time = 0;
        s->weight = 0;
    }
    s->target_weight_ = 1;
    s->fade_rate_ = rate;
    s->stop_when_faded_ = false;
}

// Leaves the other states alone. Blending to 0 does not stop the state: stop_when_faded_ is off,
// so its time runs on and its events still fire while it adds nothing to the pose.
void Animation::Blend(std::string_view name, float target_weight, float fade) {
    AnimationState* s = GetState(name);
    if (!s) return;
    if (!s->enabled) {
        SetPlaying(*s, true);
        s->time = 0;
        s->weight = 0;
    }
    s->target_weight_ = target_weight;
    s->stop_when_faded_ = false;
    if (fade <= 0) {
        s->weight = target_weight;
        s->fade_rate_ = 0;
    } else {
        s->fade_rate_ = 1.0f / fade;
    }
}

void Animation::Stop() {
    // Walks states_ rather than playing_, which StopState shrinks; states that are not playing are
    // rewound as well.
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
    AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool Animation::IsPlaying() const { return !playing_.empty(); }

void Animation::Start() {
    if (play_automatically && !clip.empty() && !IsPlaying()) Play(clip);
}

void Animation::Update() { Advance(Time::DeltaTime()); }

// Driven nodes can outlive this component and would be left pointing at its counter. A node whose
// counter belongs to another Animation is left as it is.
Animation::~Animation() {
    for (Slot& slot : slots_)
        if (Transform* node = slot.node.Get(); node && node->outside_writes_ == &outside_writes_)
            node->outside_writes_ = nullptr;
}

float Animation::SampleTime(const AnimationState& s) {
    const float len = s.Length();
    if (len <= 0) return 0;
    switch (s.wrap_mode) {
    case WrapMode::Loop: {
        float t = std::fmod(s.time, len);
        return t < 0 ? t + len : t;
    }
    case WrapMode::PingPong: {
        float t = std::fmod(std::fabs(s.time), 2 * len);
        return t > len ? 2 * len - t : t;
    }
    default: return std::clamp(s.time, 0.0f, len);
    }
}

// Gathers the events in the span from `from` up to but not including `to`, so an event on the
// border of two steps fires once. Time that stands still or runs backwards fires none.
void Animation::CollectEvents(const AnimationState& s, float from, float to, std::vector<AnimationEvent>& out) const {
    if (s.events_.empty() || to <= from) return;
    const float len = s.Length();
    const bool loops = s.wrap_mode == WrapMode::Loop || s.wrap_mode == WrapMode::PingPong;
    if (loops && len > 0) {
        // Each pass k shifts the events by k lengths. With a length of 2 and an event at 0.5, a
        // step from 1.8 to 2.6 covers passes 0 and 1; 0.5 lies outside the step, 2.5 inside, so
        // the event fires once.
        double first = std::floor(from / len);
        double last = std::floor(to / len);
        int passes = 0;
        for (double k = first; k <= last && passes < kMaxPassesPerStep; k += 1, ++passes) {
            for (const AnimationEvent& e : s.events_) {
                double t = k * len + std::clamp(e.time, 0.0f, len);
                if (e.time >= len) continue; // the end of one pass is the start of the next
                if (t >= from && t < to) out.push_back(e);
            }
        }
        return;
    }
    for (const AnimationEvent& e : s.events_) {
        if (e.time < from) continue;
        // Events at the very end fire once, when the end is reached.
        bool fire = e.time < len ? e.time < to : (from < len && to >= len && e.time <= len);
        if (fire) out.push_back(e);
    }
}

// The order of the steps matters: events are gathered before the pose is written, while finished
// clips are still in playing_, and sent at the very end, when neither loop over playing_ is
// running and a handler may start or stop clips.
void Animation::Advance(float delta) {
    pending_events_.clear();
    // Stopping a clip takes only that clip out of playing_: the next one moves into its place.
    for (size_t i = 0; i < playing_.size();) {
        AnimationState& s = *playing_[i];
        if (s.fade_rate_ > 0) {
            float step = s.fade_rate_ * delta;
            // min and max stop the weight exactly on its target, which the equality test below
            // depends on.
            if (s.weight < s.target_weight_) s.weight = std::min(s.target_weight_, s.weight + step);
            else s.weight = std::max(s.target_weight_, s.weight - step);
            if (s.weight == s.target_weight_) {
                s.fade_rate_ = 0;
                // A state that has faded out leaves before its time moves, so it fires no events
                // in this step.
                if (s.stop_when_faded_ && s.weight <= 0) {
                    StopState(s);
                    continue;
                }
            }
        }
        const float from = s.time;
        s.time += delta * s.speed;
        CollectEvents(s, from, s.time, pending_events_);
        ++i;
    }
    WritePose();
    // Once clips that reached their end stop after their last pose was written.
    for (size_t i = 0; i < playing_.size();) {
        AnimationState& s = *playing_[i];
        // Only clips that play once end here. ClampForever stays enabled and goes on holding its
        // last pose, and a clip with negative speed is not stopped by this test.
        bool once = s.wrap_mode != WrapMode::Loop && s.wrap_mode != WrapMode::PingPong &&
                    s.wrap_mode != WrapMode::ClampForever;
        if (once && s.time >= s.Length() && s.speed >= 0) StopState(s);
        else ++i;
    }
    if (pending_events_.empty()) return;
    // Moved to a local list, since a handler that leads back into Advance would clear
    // pending_events_ during the loop.
    std::vector<AnimationEvent> events;
    events.swap(pending_events_);
    Handle<GameObject> self(game_object);
    for (const AnimationEvent& e : events) {
        // Checked before each event, because the handler before it may have destroyed or
        // deactivated the object. The handle comes first, so no member is read once the object is
        // gone.
        GameObject* g = self.Get();
        if (!g || IsDestroyPending() || !g->ActiveInHierarchy()) break;
        g->SendMessage(e.function, EventArgument(e));
    }
}

void Animation::Sample() { WritePose(); }

// Finds the slot of a node and property or appends one. Callers keep the index, not a pointer,
// since appending may move slots_. The value the node holds at this moment becomes its rest value,
// which fills in whatever weight the clips leave over.
int Animation::SlotFor(Transform* node, NodeTrack::Property property) {
    // Handles compare without resolving: a live node's handle equals no other's.
    const Handle<Transform> handle(node);
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].property == property && slots_[i].node == handle) return static_cast<int>(i);
    Slot slot{};
    slot.node = node;
    slot.live = node;
    node->driven_ = true;
    // The first Animation to drive a node lends it its counter of outside writes. A node that
    // already carries another's counter sets shared_nodes_, which turns off the skipping of held
    // tracks in WritePose.
    if (!node->outside_writes_) node->outside_writes_ = &outside_writes_;
    else if (node->outside_writes_ != &outside_writes_) shared_nodes_ = true;
    slot.property = property;
    slot.rest = CurrentValue(*node, property);
    slot.remaining = 1;
    slots_.push_back(slot);
    return static_cast<int>(slots_.size() - 1);
}

// Resolves the clip's tracks to nodes and slots, leaving out tracks whose path finds no node. It
// then notes what WritePose's shortcuts need: whether each slot occurs once, and which tracks are
// constant.
void Animation::Bind(AnimationState& s) {
    s.bindings_.clear();
    // A node's tracks sit side by side in a clip: look each path up once.
    const std::string* last_path = nullptr;
    Transform* last_node = nullptr;
    for (const NodeTrack& track : s.clip_->tracks) {
        if (!last_path || *last_path != track.path) {
            last_path = &track.path;
            last_node = track.path.empty() ? transform : transform->Find(track.path);
        }
        Transform* node = last_node;
        if (!node) continue;
        // With mixing nodes set, a track counts only if its node is one of them or lies below a
        // recursive one. If all the mixing nodes are gone, nothing is bound.
        if (!s.mixing_.empty()) {
            bool inside = false;
            for (auto& m : s.mixing_) {
                Transform* root = m.node.Get();
                if (!root) continue;
                if (node == root) inside = true;
                else if (m.recursive)
                    for (Transform* p = node->Parent(); p && !inside; p = p->Parent()) inside = p == root;
                if (inside) break;
            }
            if (!inside) continue;
        }
        const int slot = SlotFor(node, track.property);
        s.bindings_.push_back({&track, slots_[static_cast<size_t>(slot)].live, slot, 0});
    }
    s.unique_slots_ = true;
    std::vector<uint8_t>& seen = bind_seen_;
    seen.assign(slots_.size(), 0);
    for (const auto& b : s.bindings_) {
        uint8_t& mark = seen[static_cast<size_t>(b.slot)];
        if (mark) {
            s.unique_slots_ = false;
            break;
        }
        mark = 1;
    }
    // Splits the bindings into moving tracks and held ones, whose value is constant. The held
    // range is where all held tracks overlap: ranges 0 to 2 and 0.5 to 1.5 give 0.5 to 1.5.
    s.moving_.clear();
    s.held_count_ = 0;
    s.held_lo_ = -std::numeric_limits<float>::infinity();
    s.held_hi_ = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < s.bindings_.size(); ++i) {
        const NodeTrack& track = *s.bindings_[i].track;
        if (!track.constant_) {
            s.moving_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        ++s.held_count_;
        s.held_lo_ = std::max(s.held_lo_, track.start_);
        s.held_hi_ = std::min(s.held_hi_, track.end_);
    }
    s.held_pass_ = 0;
    s.bound_ = true;
}

// Refreshes the raw node pointers kept in slots and bindings, so that a pose need not resolve
// handles. A lost node leaves null, which the writers skip; bindings are not looked up again by
// path. Clearing held_pass_ withdraws the record that the held tracks are up to date.
void Animation::CheckNodes() {
    nodes_checked_ = Transform::DrivenNodesGone();
    for (Slot& slot : slots_) slot.live = slot.node.Get();
    for (auto& s : states_) {
        for (auto& b : s->bindings_) b.node = slots_[static_cast<size_t>(b.slot)].live;
        s->held_pass_ = 0;
    }
}

void Animation::WritePose() {
    // A node some animation drives went away somewhere: find which of ours still live.
    if (nodes_checked_ != Transform::DrivenNodesGone()) CheckNodes();
    // Counted even when no state is active, so a state that sat out a pass no longer passes the
    // held_pass_ + 1 test below.
    ++pass_;
    // Enabled states with weight, highest layer first, then in the order they were added.
    std::vector<AnimationState*>& active = active_;
    active.clear();
    for (AnimationState* sp : playing_)
        if (sp->weight > 0) active.push_back(sp);
    if (active.empty()) return;
    // A stable insertion sort: a handful of states, and no scratch buffer to allocate.
    for (size_t i = 1; i < active.size(); ++i) {
        AnimationState* s = active[i];
        size_t j = i;
        for (; j > 0 && active[j - 1]->layer < s->layer; --j) active[j] = active[j - 1];
        active[j] = s;
    }
    // All states are bound before any blending: SlotFor may grow slots_, and the code below holds
    // references into it.
    for (AnimationState* s : active)
        if (!s->bound_) Bind(*s);
    // Slots rest cleared between passes; only the ones this pass touches are visited again.
    std::vector<int>& touched = touched_slots_;
    touched.clear();
    std::vector<int>& layer_slots = layer_slots_;
    auto add = [&](Slot& slot, int index, AnimationState::Binding& b, float t, float w) {
        Vector4 v = b.track->Sample(t, b.cursor);
        // Quaternions of opposite sign are the same rotation; add them on one side.
        if (slot.property == NodeTrack::Property::Rotation && slot.touched && glm::dot(v, slot.sum) < 0) v = -v;
        slot.sum += v * w;
        slot.total += w;
        if (!slot.touched) {
            slot.touched = true;
            touched.push_back(index);
        }
    };
    // Each slot starts with a remaining weight of 1, which the layers use up from the top. An
    // upper layer of weight 0.25 adds 0.25 and leaves 0.75; a lower one of weight 0.5 then adds
    // 0.375, and WriteSlot fills the last 0.375 with the rest value.
    for (size_t begin = 0; begin < active.size();) {
        size_t end = begin;
        while (end < active.size() && active[end]->layer == active[begin]->layer) ++end;
        if (end == begin + 1 && active[begin]->unique_slots_) {
            // A state alone on its layer, each node once: its weight is the layer's on every
            // slot, so the three passes below fold into one with the same arithmetic.
            AnimationState& s = *active[begin];
            const float t = SampleTime(s);
            const float keep = 1 - std::min(s.weight, 1.0f);
            if (end == active.size()) {
                // The last layer: nothing blends into its slots after it, so a slot no higher
                // layer touched (its remaining weight still whole) is written at once, from the
                // sums the passes would have made.
                const float w = s.weight * 1.0f / std::max(s.weight, 1.0f);
                const bool first = begin == 0; // no higher layer ran: no slot is touched yet
                auto write = [&](AnimationState::Binding& b) {
                    Slot& slot = slots_[static_cast<size_t>(b.slot)];
                    if (!first && slot.touched) {
                        if (slot.remaining > 0) add(slot, b.slot, b, t, s.weight * slot.remaining / std::max(s.weight, 1.0f));
                        return; // the final pass writes it and resets its weights
                    }
                    if (!b.node) return;
                    const Vector4 v = b.track->Sample(t, b.cursor);
                    // Starts from zero just as the summing in add does, so both routes give the
                    // same bits, even for a negative zero, and WriteSlot's kept rotation still
                    // matches.
                    WriteSlot(slot, b.node, Vector4(0) + v * w, 0.0f + w);
                };
                // Held tracks sample their inner value strictly between their ends.
                const bool inside = first && s.held_count_ > 0 && t > s.held_lo_ && t < s.held_hi_;
                // Here the state is the only active one. Its held tracks can be skipped if they
                // were dealt with in the pass just before, nothing has been counted in
                // outside_writes_ since, no node is shared and the weight is the same to the bit;
                // then only the moving tracks are written.
                if (inside && !shared_nodes_ && s.held_pass_ + 1 == pass_ && s.held_outside_ == outside_writes_ &&
                    SameBits(s.held_weight_, w)) {
                    for (uint32_t i : s.moving_) write(s.bindings_[i]);
                } else {
                    for (auto& b : s.bindings_) write(b);
                }
                s.held_pass_ = inside ? pass_ : 0;
                s.held_weight_ = w;
                // Read after the writes, so anything counted during them does not look like an
                // outside change in the next pass.
                s.held_outside_ = outside_writes_;
                break;
            }
            for (auto& b : s.bindings_) {
                Slot& slot = slots_[static_cast<size_t>(b.slot)];
                if (slot.remaining > 0) add(slot, b.slot, b, t, s.weight * slot.remaining / std::max(s.weight, 1.0f));
                slot.remaining *= keep;
                if (slot.remaining < 0) slot.remaining = 0;
            }
            begin = end;
            continue;
        }
        // Several states share the layer: first their weights are summed per slot, then each adds
        // its share, then the slot's remaining weight shrinks. Two states of weight 1 get 0.5
        // each; two of 0.3 keep 0.3 each, as the divisor is never below 1, and leave 0.4 to the
        // layers below.
        layer_slots.clear();
        for (size_t i = begin; i < end; ++i)
            for (auto& b : active[i]->bindings_) {
                Slot& slot = slots_[static_cast<size_t>(b.slot)];
                // Active states have a weight above 0, so a sum of 0 means the slot has not been
                // seen in this layer and is listed once.
                if (slot.layer_weight == 0) layer_slots.push_back(b.slot);
                slot.layer_weight += active[i]->weight;
            }
        for (size_t i = begin; i < end; ++i) {
            AnimationState& s = *active[i];
            const float t = SampleTime(s);
            for (auto& b : s.bindings_) {
                Slot& slot = slots_[static_cast<size_t>(b.slot)];
                if (slot.remaining <= 0) continue;
                add(slot, b.slot, b, t, s.weight * slot.remaining / std::max(slot.layer_weight, 1.0f));
            }
        }
        // Done only after all states of the layer have added their share, as each share is taken
        // from the same remaining weight.
        for (int index : layer_slots) {
            Slot& slot = slots_[static_cast<size_t>(index)];
            slot.remaining *= 1 - std::min(slot.layer_weight, 1.0f);
            if (slot.remaining < 0) slot.remaining = 0;
            slot.layer_weight = 0;
        }
        begin = end;
    }
    // A slot whose remaining weight was lowered was also touched, so resetting the touched ones
    // restores them all. The reset runs for lost nodes too; only the write is skipped.
    for (int index : touched) {
        Slot& slot = slots_[static_cast<size_t>(index)];
        const Vector4 sum = slot.sum;
        const float total = slot.total;
        slot.sum = Vector4(0);
        slot.total = 0;
        slot.remaining = 1;
        slot.touched = false;
        if (slot.live) WriteSlot(slot, slot.live, sum, total);
    }
}

// Fills the weight the clips left over with the rest value: a sum of 4 at total 0.4 with a rest of
// 2 gives 4 + 2 * 0.6 = 5.2. At total 1 the rest value drops out.
void Animation::WriteSlot(Slot& slot, Transform* node, const Vector4& sum, float total) {
    // Another animation that drove the node first hears of this change as of any other.
    uint32_t* const other = node->outside_writes_ != &outside_writes_ ? node->outside_writes_ : nullptr;
    // A value the node already holds is not written: its subtree stays clean.
    if (slot.property != NodeTrack::Property::Rotation) {
        const Vector3 v(sum + slot.rest * (1 - total));
        if (slot.property == NodeTrack::Property::Translation) {
            if (v == node->LocalPosition()) return;
            node->SetAnimatedPosition(v);
        } else {
            if (v == node->LocalScale()) return;
            node->SetAnimatedScale(v);
        }
        if (other) ++*other;
        return;
    }
    // A held pose blends the same sums frame after frame: the rotation they make is kept.
    if (!slot.made || !SameBits(slot.made_sum, sum) || !SameBits(slot.made_total, total)) {
        Vector4 rest = slot.rest;
        // The rest rotation is put on the same side as the sum; otherwise the two could cancel out
        // instead of blending.
        if (glm::dot(rest, sum) < 0) rest = -rest;
        const Vector4 v = sum + rest * (1 - total);
        Quaternion q(v.w, v.x, v.y, v.z);
        slot.made = true;
        slot.made_sum = sum;
        slot.made_total = total;
        // A blend of nearly zero length cannot be normalised, so the node keeps the rotation it
        // has.
        slot.made_valid = glm::length(q) > 1e-6f;
        // The setter normalises what it is given once more: compare and store that copy.
        if (slot.made_valid) slot.made_rotation = glm::normalize(glm::normalize(q));
    }
    if (slot.made_valid && slot.made_rotation != node->LocalRotation()) {
        node->SetNormalizedLocalRotation(slot.made_rotation);
        if (other) ++*other;
    }
}

} // namespace engine
