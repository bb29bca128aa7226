/*
 * Steps the states of an engine clip player by hand in real time. The static Play finds or adds
 * the component and starts a clip, Update advances it through Step, and Step switches the
 * component off when no clip is left running. ZUIActiveAnimationPlayer sits on top: it hears of
 * the end through a message sent by name and, if looping, starts the clip again in LateUpdate.
 */
#include "ui/ZUIActiveAnimation.h"

#include <cmath>

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(ZUIActiveAnimation) { b.Field("callWhenFinished", &ZUIActiveAnimation::callWhenFinished); }
ENGINE_DEFINE_COMPONENT(ZUIActiveAnimationPlayer) {
    b.Field("loop", &ZUIActiveAnimationPlayer::loop);
    b.Field("direction", &ZUIActiveAnimationPlayer::direction);
    b.Method(ZUIActiveAnimationPlayer::FinishedMethod, &ZUIActiveAnimationPlayer::OnActiveAnimationFinished);
}

namespace {
// Goes through the whole subtree, so children that had been switched off on their own come on too.
// Ancestors are left as they are.
void ActivateWithChildren(engine::GameObject* g) {
    g->SetActive(true);
    for (engine::Transform* child : g->transform->Children()) ActivateWithChildren(child->game_object);
}
} // namespace

ZUIActiveAnimation* ZUIActiveAnimation::Play(engine::Animation* anim, const std::string& clipName,
                                             ZUIDirection playDirection, ZUIEnableCondition enableBeforePlay,
                                             ZUIDisableCondition disableCondition) {
    if (!anim) return nullptr;
    engine::GameObject* g = anim->game_object;
    if (!g->ActiveInHierarchy()) {
        if (enableBeforePlay != ZUIEnableCondition::EnableThenPlay) return nullptr;
        ActivateWithChildren(g);
    }
    ZUIActiveAnimation* active = g->GetComponent<ZUIActiveAnimation>();
    if (active) active->SetEnabled(true);
    else active = g->AddComponent<ZUIActiveAnimation>();
    active->mAnim = anim;
    // The cast works because both enums use -1, 0 and 1: DisableAfterReverse equals Reverse, and
    // DoNotDisable equals Toggle.
    active->mDisableDirection = static_cast<ZUIDirection>(disableCondition);
    active->Play(clipName, playDirection);
    return active;
}

void ZUIActiveAnimation::Play(const std::string& clipName, ZUIDirection playDirection) {
    engine::Animation* anim = mAnim.Get();
    if (!anim) return;
    // Only this component advances the clips.
    anim->SetEnabled(false);
    // A first toggled play runs Forward, because mLastDirection starts as Toggle.
    if (playDirection == ZUIDirection::Toggle)
        playDirection = mLastDirection == ZUIDirection::Forward ? ZUIDirection::Reverse : ZUIDirection::Forward;
    if (clipName.empty()) {
        if (!anim->IsPlaying()) anim->Play();
    } else if (!anim->IsPlaying(clipName)) {
        anim->Play(clipName);
    }
    const float sign = static_cast<float>(playDirection);
    for (const auto& s : anim->States()) {
        if (!clipName.empty() && s->Name() != clipName) continue;
        // fabs drops the sign of the previous play, so two Reverse plays in a row both run at -1
        // instead of flipping back to 1.
        s->speed = sign * std::fabs(s->speed);
        // A clip resting at the far end is moved to its start, while one stopped midway goes on
        // from there. The exact comparison works because Step clamps to precisely 0 or Length().
        if (playDirection == ZUIDirection::Forward && s->time == s->Length()) s->time = 0;
        if (playDirection == ZUIDirection::Reverse && s->time == 0) s->time = s->Length();
    }
    mLastDirection = playDirection;
    mNotify = true;
}

void ZUIActiveAnimation::Update() { Step(UpdateRealTimeDelta()); }

void ZUIActiveAnimation::Step(float step) {
    engine::Animation* anim = mAnim.Get();
    if (anim) {
        bool playing = false;
        // Every state advances, not just the clip last named, so the finish waits for the slowest
        // one.
        for (const auto& s : anim->States()) {
            const float movement = step * s->speed;
            s->time += movement;
            if (movement < 0) {
                if (s->time > 0) playing = true;
                else s->time = 0;
            } else {
                if (s->time < s->Length()) playing = true;
                else s->time = s->Length();
            }
        }
        // Sampled before the finish is handled, so the clamped end pose is applied before a
        // listener runs or the object is deactivated.
        anim->Sample();
        if (playing) return;
        if (mNotify) {
            mNotify = false;
            if (!callWhenFinished.empty())
                SendMessage(callWhenFinished, {}, engine::SendMessageOptions::DontRequireReceiver);
            if (mDisableDirection != ZUIDirection::Toggle && mDisableDirection == mLastDirection)
                game_object->SetActive(false);
        }
    }
    SetEnabled(false);
}

void ZUIActiveAnimation::Reset() {
    engine::Animation* anim = mAnim.Get();
    if (!anim) return;
    for (const auto& s : anim->States()) {
        // Before the first play the direction is Toggle and the times stay untouched.
        if (mLastDirection == ZUIDirection::Reverse) s->time = s->Length();
        else if (mLastDirection == ZUIDirection::Forward) s->time = 0;
    }
}

// Player ----------------------------------------------------------------------------------------

void ZUIActiveAnimationPlayer::Play() {
    if (!anim) return;
    engine::Animation* a = GetComponent<engine::Animation>();
    if (!a) a = game_object->AddComponent<engine::Animation>();
    engine::AnimationState* s = a->GetState(anim->name);
    // Compared by address: a different clip under the same name replaces the old one, so `anim`
    // may be exchanged between plays.
    if (s && &s->Clip() != anim.get()) {
        a->RemoveClip(anim->name);
        s = nullptr;
    }
    if (!s) a->AddClip(anim, anim->name);
    animFinished = false;
    activeAnimation = ZUIActiveAnimation::Play(a, anim->name, direction, ZUIEnableCondition::DoNothing,
                                               ZUIDisableCondition::DoNotDisable);
}

void ZUIActiveAnimationPlayer::Start() {
    Play();
    // Set after Play, which is what finds or adds the component. The name stays on it, so later
    // rounds of a loop report as well.
    if (ZUIActiveAnimation* a = activeAnimation.Get()) a->callWhenFinished = FinishedMethod;
}

void ZUIActiveAnimationPlayer::LateUpdate() {
    // The replay waits for this point because Step disables the component after sending its
    // message; a play started inside the handler would be switched off again.
    if (!loop || !animFinished) return;
    if (ZUIActiveAnimation* a = activeAnimation.Get()) a->Reset();
    Play();
}
