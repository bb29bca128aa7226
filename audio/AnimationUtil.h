#pragma once
// How every character, weapon model and animated effect plays its clips: static operations on
// the animation component of the given object, looked up anew on every call. An object without
// the component, or a clip the object lacks, changes nothing.
//
// Queries about a clip the object lacks: not playing, and counted as ended / played through,
// so a state that waits for such a clip moves on instead of waiting forever.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AnimationUtil {
public:
    AnimationUtil() = delete;

    static void PlayAnimate(engine::GameObject* obj, const std::string& name, engine::WrapMode mode);
    // Over the component's default fade (0.3 s), or the given one.
    static void CrossAnimate(engine::GameObject* obj, const std::string& name, engine::WrapMode mode);
    static void CrossAnimate(engine::GameObject* obj, const std::string& name, engine::WrapMode mode, float fade);
    // Towards weight 1, leaving the other clips playing.
    static void BlendAnimate(engine::GameObject* obj, const std::string& name, engine::WrapMode mode, float fade);
    static void Stop(engine::GameObject* obj);
    static void Stop(engine::GameObject* obj, const std::string& name);

    static bool IsPlayingAnimation(engine::GameObject* obj, const std::string& name);
    // Time at least the length; always true for a Loop clip.
    static bool AnimationEnds(engine::GameObject* obj, const std::string& name);
    // Time at least length x fraction.
    static bool IsAnimationPlayedPercentage(engine::GameObject* obj, const std::string& name, float fraction);
    // One pass takes `duration` seconds.
    static void SetAnimationSpeedWithLength(engine::GameObject* obj, const std::string& name, float duration);

private:
    static engine::AnimationState* State(engine::GameObject* obj, const std::string& name, engine::Animation** anim);
};

// Switches effect objects on from a clip's frame ("PlayEffect" with the entry's index); they
// are switched off when the model is created.
class AnimCallBack : public engine::Component {
    ENGINE_COMPONENT(AnimCallBack, engine::Component)
public:
    std::vector<engine::Handle<engine::GameObject>> targetObj;

    void Awake() override;
    void PlayEffect(int index);

private:
    friend void BindAnimCallBack(engine::TypeBuilder<AnimCallBack>&);
    bool has_targets_ = false;
};

// The foot-contact event receiver; set up on templates, read by nothing.
class ActionCallBack : public engine::Component {
    ENGINE_COMPONENT(ActionCallBack, engine::Component)
public:
    engine::Handle<engine::GameObject> actor, leftFoot, rightFoot;
    engine::Vector3 position{0};
    engine::Vector3 rot{0};
    bool isSnowScene = false;

    void OnFootTouchFloor(int isLeft) {}
};

// Makes the two receivers known to template files.
void RegisterAnimationUtilTypes();
