/*
 * Helpers to play, stop, time and query animations by object and name, and the binding of two
 * components that animations and scenes use. The helpers look up their target anew on each call
 * and keep nothing, so a missing object, component or animation makes the playing ones do nothing.
 * AnimCallBack hides its targets in Awake, and PlayEffect later shows one of them by index.
 */
#include "audio/AnimationUtil.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using engine::Animation;
using engine::AnimationState;
using engine::GameObject;
using engine::WrapMode;

// `anim` is filled in even when the name is not found, so a non-null component does not mean that
// there is a state; callers test the returned state first.
AnimationState* AnimationUtil::State(GameObject* obj, const std::string& name, Animation** anim) {
    Animation* a = obj ? obj->GetComponent<Animation>() : nullptr;
    if (anim) *anim = a;
    return a ? a->GetState(name) : nullptr;
}

void AnimationUtil::PlayAnimate(GameObject* obj, const std::string& name, WrapMode mode) {
    Animation* a = nullptr;
    if (AnimationState* s = State(obj, name, &a)) {
        s->wrap_mode = mode;
        a->Play(name);
    }
}

void AnimationUtil::CrossAnimate(GameObject* obj, const std::string& name, WrapMode mode) {
    CrossAnimate(obj, name, mode, Animation::kDefaultFade);
}

void AnimationUtil::CrossAnimate(GameObject* obj, const std::string& name, WrapMode mode, float fade) {
    Animation* a = nullptr;
    if (AnimationState* s = State(obj, name, &a)) {
        s->wrap_mode = mode;
        a->CrossFade(name, fade);
    }
}

void AnimationUtil::BlendAnimate(GameObject* obj, const std::string& name, WrapMode mode, float fade) {
    Animation* a = nullptr;
    if (AnimationState* s = State(obj, name, &a)) {
        s->wrap_mode = mode;
        a->Blend(name, 1, fade);
    }
}

void AnimationUtil::Stop(GameObject* obj) {
    if (Animation* a = obj ? obj->GetComponent<Animation>() : nullptr) a->Stop();
}

void AnimationUtil::Stop(GameObject* obj, const std::string& name) {
    if (Animation* a = obj ? obj->GetComponent<Animation>() : nullptr) a->Stop(name);
}

bool AnimationUtil::IsPlayingAnimation(GameObject* obj, const std::string& name) {
    AnimationState* s = State(obj, name, nullptr);
    return s && s->enabled;
}

// A missing animation and a looping one both count as ended, so code that waits for the end is not
// held up forever. Otherwise a 2 s clip ends once its time reaches 2.
bool AnimationUtil::AnimationEnds(GameObject* obj, const std::string& name) {
    AnimationState* s = State(obj, name, nullptr);
    if (!s) return true;
    if (s->wrap_mode == WrapMode::Loop) return true;
    return s->time >= s->Length();
}

// Loops get no special case here: with fraction 0.5, a 2 s clip passes at 1 s.
bool AnimationUtil::IsAnimationPlayedPercentage(GameObject* obj, const std::string& name, float fraction) {
    AnimationState* s = State(obj, name, nullptr);
    if (!s) return true;
    return s->time >= s->Length() * fraction;
}

void AnimationUtil::SetAnimationSpeedWithLength(GameObject* obj, const std::string& name, float duration) {
    AnimationState* s = State(obj, name, nullptr);
    // A duration of zero or less leaves the speed as it was and avoids a division by zero. A 2 s
    // clip asked to last 0.5 s gets speed 4.
    if (!s || duration <= 0) return;
    s->speed = s->Length() / duration;
}

// AnimCallBack ---------------------------------------------------------------------------------

namespace {
void SetChildrenThenSelf(GameObject& g, bool active) {
    // Walks over a copy of the list, so the loop stays valid if switching a child changes the
    // parent's children.
    for (engine::Transform* child : std::vector<engine::Transform*>(g.transform->Children()))
        child->game_object->SetActive(active);
    g.SetActive(active);
}
} // namespace

void BindAnimCallBack(engine::TypeBuilder<AnimCallBack>& b) {
    b.FieldCustom("targetObj", [](AnimCallBack& c, const nlohmann::json& j, engine::LoadContext& ctx) {
        // A null leaves has_targets_ false, so Awake reports it, while an empty list counts as
        // given and passes without an error.
        if (j.is_null()) return true;
        if (!engine::FieldReader<std::vector<engine::Handle<GameObject>>>::Read(j, c.targetObj, ctx)) return false;
        c.has_targets_ = true;
        return true;
    });
    b.Method("PlayEffect", &AnimCallBack::PlayEffect);
}

ENGINE_DEFINE_COMPONENT(AnimCallBack) { BindAnimCallBack(b); }

void AnimCallBack::Awake() {
    if (!has_targets_ && targetObj.empty()) {
        engine::Log::Error("targetObj is null!!");
        return;
    }
    for (auto& h : targetObj)
        if (GameObject* g = h.Get()) SetChildrenThenSelf(*g, false);
}

void AnimCallBack::PlayEffect(int index) {
    GameObject* g = index >= 0 && static_cast<size_t>(index) < targetObj.size() ? targetObj[static_cast<size_t>(index)].Get() : nullptr;
    if (!g) {
        engine::Log::Error("targetObj[", index, "] is null!!");
        return;
    }
    SetChildrenThenSelf(*g, true);
}

// ActionCallBack -------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(ActionCallBack) {
    // The strings are the names by which the members are reached from outside, so they must stay
    // even if a C++ member is renamed.
    b.Field("actor", &ActionCallBack::actor);
    b.Field("leftFoot", &ActionCallBack::leftFoot);
    b.Field("rightFoot", &ActionCallBack::rightFoot);
    b.Field("position", &ActionCallBack::position);
    b.Field("rot", &ActionCallBack::rot);
    b.Field("isSnowScene", &ActionCallBack::isSnowScene);
    b.Method("OnFootTouchFloor", &ActionCallBack::OnFootTouchFloor);
}

void RegisterAnimationUtilTypes() {
    engine::Animation::StaticType();
    AnimCallBack::StaticType();
    ActionCallBack::StaticType();
}
