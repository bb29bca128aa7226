#pragma once
// The clip player of an animated object: one state per clip (time, speed, weight, layer, wrap
// mode, mixing transforms), Play / CrossFade / Blend / Stop, and the clip events, which reach
// the object's components as messages by method name when a clip's time crosses them.
//
// Rules the game relies on:
// - Play stops the other clips of its layer; CrossFade fades them out over the fade time
//   (0.3 s unless given) and a clip fading out counts as playing until its weight reaches 0.
// - Play or CrossFade of a clip already playing does not rewind it.
// - Once stops at its end (time back to 0); Loop repeats; ClampForever holds its last frame
//   and stays playing.
// - Time advances by scaled frame time x speed. Events fire when the time crosses theirs, on
//   every pass of a looping clip.
// - Higher layers take weight first; a layer whose weights sum past 1 is normalised; what is
//   left blends with the pose the nodes had when first animated.
// - A clip the object lacks does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Animation;

class AnimationState {
public:
    const std::string& Name() const { return name_; }
    const AnimationClip& Clip() const { return *clip_; }
    float Length() const { return clip_->length; }

    float    time = 0;        // seconds; keeps counting past the end for Loop and ClampForever
    float    speed = 1;
    float    weight = 0;
    int      layer = 0;
    WrapMode wrap_mode = WrapMode::Once;
    bool     enabled = false; // playing; set through the Animation's Play, CrossFade, Blend and Stop

    float NormalizedTime() const { return Length() > 0 ? time / Length() : 0; }
    void  SetNormalizedTime(float t) { time = t * Length(); }

    // Limits the clip to the node and, when recursive, everything below it.
    void AddMixingTransform(Transform* node, bool recursive = true);
    void RemoveMixingTransform(Transform* node);

    // The clip's events and those the template adds, by time.
    const std::vector<AnimationEvent>& Events() const { return events_; }
    void AddEvent(AnimationEvent e);

private:
    friend class Animation;
    struct Mixing { Handle<Transform> node; bool recursive; };
    // The node rides beside the track: the pose pass reaches it without resolving a handle.
    struct Binding {
        const NodeTrack* track;
        Transform*       node;   // the slot's, kept current by the Animation
        int              slot;
        uint32_t         cursor; // the last key found
    };

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<AnimationEvent> events_;
    std::vector<Mixing> mixing_;
    std::vector<Binding> bindings_;
    // A clip alone on the only layer leaves its held tracks' nodes as the pass before left
    // them, when it samples them between the same ends with the same weight and nothing else
    // changed its nodes since: only the tracks that move are sampled.
    std::vector<uint32_t> moving_;  // the bindings whose tracks move
    size_t   held_count_ = 0;
    float    held_lo_ = 0, held_hi_ = 0; // the latest first key and the earliest last key of the held tracks
    uint64_t held_pass_ = 0;             // the pass that last left every held value on its node
    float    held_weight_ = 0;
    uint32_t held_outside_ = 0;
    bool  bound_ = false;
    bool  unique_slots_ = false; // no two tracks move the same value of one node
    float target_weight_ = 1;
    float fade_rate_ = 0;      // weight per second; 0: no fade running
    bool  stop_when_faded_ = false;
    uint64_t order_ = 0;
};

class Animation : public Component {
    ENGINE_COMPONENT(Animation, Component)
public:
    static constexpr float kDefaultFade = 0.3f;
    enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

    // What a template says of one clip beside the model: wrap mode, layer, speed, mixing roots
    // (paths below this object) and events.
    struct ClipSetup {
        std::string name;
        WrapMode    wrap_mode = WrapMode::Default;
        bool        has_wrap = false;
        int         layer = 0;
        float       speed = 1;
        std::vector<std::string> mixing;
        std::vector<AnimationEvent> events;
    };

    std::string clip;                 // the default clip
    bool play_automatically = true;
    WrapMode wrap_mode = WrapMode::Default;

    // Adds a state for the clip under `name` (the clip's own name when empty); a name already
    // there keeps its state. A template setup of that name applies at once.
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = {});
    void RemoveClip(std::string_view name);
    int  GetClipCount() const { return static_cast<int>(states_.size()); }
    void SetClipSetups(std::vector<ClipSetup> setups);
    const std::vector<ClipSetup>& ClipSetups() const { return setups_; }

    // None when the object has no clip of that name.
    AnimationState* GetState(std::string_view name) const {
        // Game code asks for the same clips by the same strings frame after frame: a text found
        // before at the same address answers from here, checked against the state's own name.
        for (const Recent& r : recent_)
            if (r.size == name.size() && r.text == name.data() && r.state->name_ == name) return r.state;
        return FindState(name);
    }
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    const std::vector<std::unique_ptr<AnimationState>>& States() const { return states_; }

    bool Play(PlayMode mode = PlayMode::StopSameLayer); // the default clip
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    void CrossFade(std::string_view name, float fade = kDefaultFade, PlayMode mode = PlayMode::StopSameLayer);
    void Blend(std::string_view name, float target_weight = 1, float fade = kDefaultFade);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const; // any clip

    // One step of `delta` seconds of game time: fades, times, the pose, then the events.
    void Advance(float delta);
    // Writes the pose of the current times and weights without advancing.
    void Sample();

    void Start() override;
    void Update() override;
    ~Animation() override;

private:
    struct Slot {
        Handle<Transform> node;
        Transform*        live;  // the node while it lives: checked when driven nodes go
        NodeTrack::Property property;
        Vector4 rest;
        // per frame
        Vector4 sum;
        float   total;
        float   remaining;
        float   layer_weight;
        bool    touched;
        // The rotation the last sums made (bit for bit the same sums make the same rotation).
        bool       made;
        bool       made_valid;
        float      made_total;
        Vector4    made_sum;
        Quaternion made_rotation;
    };
    struct PendingEvent { AnimationEvent event; };

    void Bind(AnimationState& s);
    int  SlotFor(Transform* node, NodeTrack::Property property);
    void StopState(AnimationState& s);
    // Keeps `playing_` (the enabled states, in the order they were added) with the flag.
    void SetPlaying(AnimationState& s, bool playing);
    void ApplySetup(AnimationState& s, const ClipSetup& setup);
    void WritePose();
    // Puts the blend of one slot's sums on its node (the slot's, alive).
    void WriteSlot(Slot& slot, Transform* node, const Vector4& sum, float total);
    void CollectEvents(const AnimationState& s, float from, float to, std::vector<AnimationEvent>& out) const;
    static float SampleTime(const AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states_;
    // Game code asks for clips by name many times a frame: hashed, looked up by string_view.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, AnimationState*, NameHash, std::equal_to<>> by_name_;
    // The last states found by name, with the address and length of the text that found them.
    struct Recent {
        const char*     text = nullptr;
        size_t          size = SIZE_MAX; // matches no text while empty
        AnimationState* state = nullptr;
    };
    static constexpr size_t kRecent = 8;
    AnimationState* FindState(std::string_view name) const;
    mutable Recent   recent_[kRecent];
    mutable uint32_t next_recent_ = 0;
    // Transform::DrivenNodesGone() when the slots' and bindings' node pointers were last checked.
    uint64_t nodes_checked_ = 0;
    void CheckNodes();
    uint64_t pass_ = 0;           // pose passes so far
    uint32_t outside_writes_ = 0; // changes to our nodes made by anything but this animation
    bool     shared_nodes_ = false; // another animation drove some of our nodes first
    std::vector<ClipSetup> setups_;
    std::vector<Slot> slots_;
    std::vector<AnimationEvent> pending_events_;
    std::vector<AnimationState*> active_;   // scratch lists of WritePose, kept to spare allocations
    std::vector<int> layer_slots_;
    std::vector<int> touched_slots_;
    std::vector<AnimationState*> playing_;  // the enabled states, in the order they were added
    std::vector<AnimationState*> scratch_;  // a copy of playing_ to walk while clips stop
    std::vector<uint8_t> bind_seen_;        // Bind's marks of the slots a state already moves
    uint64_t next_order_ = 1;
};

} // namespace engine
