#pragma once
// Clip animations on UI objects played in real time, so page turns keep moving at time scale 0.
// The component takes the clips' stepping over from the engine's clip player (which it keeps
// disabled), notifies once per play when the clips are done and can deactivate the object.
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "ui/ZUIAnimation.h"

enum class ZUIDirection : int { Reverse = -1, Toggle = 0, Forward = 1 };
enum class ZUIEnableCondition : int { DoNothing = 0, EnableThenPlay = 1 };
enum class ZUIDisableCondition : int { DisableAfterReverse = -1, DoNotDisable = 0, DisableAfterForward = 1 };

class ZUIActiveAnimation : public ZUIIgnoreTimeScale {
    ENGINE_COMPONENT(ZUIActiveAnimation, ZUIIgnoreTimeScale)
public:
    std::string callWhenFinished;
    engine::Handle<engine::Animation> mAnim;
    ZUIDirection mLastDirection = ZUIDirection::Toggle;
    ZUIDirection mDisableDirection = ZUIDirection::Toggle; // the disable condition's value
    bool mNotify = false;

    // Plays on mAnim; an empty clip name plays the default clip.
    void Play(const std::string& clipName, ZUIDirection playDirection);
    // The shared entry point: enables (or adds) the component on the clip player's object. None
    // when that object is inactive and the condition does not activate it.
    static ZUIActiveAnimation* Play(engine::Animation* anim, const std::string& clipName, ZUIDirection playDirection,
                                    ZUIEnableCondition enableBeforePlay, ZUIDisableCondition disableCondition);
    static ZUIActiveAnimation* Play(engine::Animation* anim, const std::string& clipName, ZUIDirection playDirection) {
        return Play(anim, clipName, playDirection, ZUIEnableCondition::DoNothing, ZUIDisableCondition::DoNotDisable);
    }
    static ZUIActiveAnimation* Play(engine::Animation* anim, ZUIDirection playDirection) {
        return Play(anim, std::string(), playDirection);
    }
    // Rewinds the clips for the last direction.
    void Reset();

    // One real-time step of `step` seconds; Update runs it with the real frame time.
    void Step(float step);
    void Update() override;
};

// Plays one clip through the active animation when it starts, optionally in a loop.
class ZUIActiveAnimationPlayer : public engine::Component {
    ENGINE_COMPONENT(ZUIActiveAnimationPlayer, engine::Component)
public:
    static constexpr const char* FinishedMethod = "OnActiveAnimationFinished";

    bool loop = false;
    std::shared_ptr<const engine::AnimationClip> anim;
    ZUIDirection direction = ZUIDirection::Forward;
    engine::Handle<ZUIActiveAnimation> activeAnimation;
    bool animFinished = false;

    void Play();
    void OnActiveAnimationFinished() { animFinished = true; }

    void Start() override;
    void LateUpdate() override;
};
