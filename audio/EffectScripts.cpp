/*
 * Binds the scripts' fields and methods to the names used in template files, and runs their
 * per-frame work. The material, light and clip scripts look up the component they drive on each
 * use, and do nothing to it when it is absent. Start captures what later frames measure against,
 * such as a creation time, a start height or the main camera, and Update then moves the value and
 * turns it round at its limits. Two scripts instead end by destroying their own object, one when
 * its clip has played and one by the clock.
 */
#include "audio/EffectScripts.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "audio/PoolItem.h"
#include "audio/ZAudioController.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "ui/ZUIMeshSprite.h"

namespace {

// Lists of resource paths read into loaded resources; a path that loads nothing is logged
// and left out.
template <class R>
bool ReadResourceList(const nlohmann::json& j, std::vector<std::shared_ptr<R>>& out, engine::LoadContext& ctx,
                      std::shared_ptr<R> (*load)(const std::string&)) {
    // Anything but an array is refused with the old list untouched. A non-string entry is refused
    // midway, when the entries before it have already replaced the old list.
    if (!j.is_array()) return false;
    out.clear();
    for (const auto& e : j) {
        if (!e.is_string()) return false;
        if (auto r = load(e.get<std::string>()))
            out.push_back(std::move(r));
        else
            engine::Log::Error(ctx.Source(), ": cannot load \"", e.get<std::string>(), "\"");
    }
    // Still a success when some paths failed to load, so the list can be shorter than the one in
    // the file and later entries move down an index.
    return true;
}

// The loader parameter is a plain function pointer whose return type must match exactly, so this
// wrapper turns the Texture2D result into a pointer to the base class.
std::shared_ptr<engine::Texture> LoadTexture(const std::string& path) { return engine::Texture2D::Load(path); }

// The pointer is borrowed, so callers use it within the same update and don't store it. Null means
// no renderer or no material.
engine::Material* MaterialOf(engine::Component& c) {
    auto* r = c.GetComponent<engine::Renderer>();
    return r ? r->GetMaterial().get() : nullptr;
}

} // namespace

// AlphaAnimationScript ------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(AlphaAnimationScript) {
    // These strings are the keys in template files, so renaming a member is harmless but renaming
    // a string breaks the files. The running sum deltaTime is left out because it is state, not a
    // setting.
    b.Field("maxAlpha", &AlphaAnimationScript::maxAlpha);
    b.Field("minAlpha", &AlphaAnimationScript::minAlpha);
    b.Field("animationSpeed", &AlphaAnimationScript::animationSpeed);
    b.Field("maxBright", &AlphaAnimationScript::maxBright);
    b.Field("minBright", &AlphaAnimationScript::minBright);
    b.Field("enableAlphaAnimation", &AlphaAnimationScript::enableAlphaAnimation);
    b.Field("enableBrightAnimation", &AlphaAnimationScript::enableBrightAnimation);
    b.Field("colorPropertyName", &AlphaAnimationScript::colorPropertyName);
    b.Field("increasing", &AlphaAnimationScript::increasing);
}

void AlphaAnimationScript::Update() {
    deltaTime += engine::Time::DeltaTime();
    if (deltaTime < kStep) return;
    engine::Material* material = MaterialOf(*this);
    const bool animated = enableAlphaAnimation || enableBrightAnimation;
    // With both animations off the colour starts as white and is written back as white below, so
    // an idle script still sets the tint at each step.
    engine::Color c = animated && material ? material->GetColor(colorPropertyName) : engine::Color::White();
    // Uses the summed time rather than kStep, which keeps the speed independent of the frame rate.
    // At speed 5.5 and a sum of 0.02 s the step is 0.11.
    const float step = animationSpeed * deltaTime;
    if (enableAlphaAnimation) {
        if (increasing) {
            // Clamp returns the limit itself once it is passed, which makes the exact comparison
            // below reliable. From 0 to 1 in steps of 0.11, the ninth step gives about 0.99 and
            // the tenth lands on 1 and turns round.
            c.a = engine::Mathf::Clamp(c.a + step, minAlpha, maxAlpha);
            if (c.a == maxAlpha) increasing = false;
        } else {
            c.a = engine::Mathf::Clamp(c.a - step, minAlpha, maxAlpha);
            if (c.a == minAlpha) increasing = true;
        }
    }
    // Shares the direction flag with the alpha branch, which may just have flipped it, so with
    // both on, whichever limit is met first turns both round.
    if (enableBrightAnimation) {
        if (increasing) {
            // The three channels move by the same amount and aren't clamped, so the differences
            // between them, and with them the hue's balance, are kept. The first channel to reach
            // a limit ends the climb.
            c.r += step, c.g += step, c.b += step;
            if (c.r >= maxBright || c.g >= maxBright || c.b >= maxBright) increasing = false;
        } else {
            c.r -= step, c.g -= step, c.b -= step;
            if (c.r <= minBright || c.g <= minBright || c.b <= minBright) increasing = true;
        }
    }
    if (material) material->SetColor(colorPropertyName, c);
    deltaTime = 0;
}

// Animation2DScript ---------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(Animation2DScript) {
    b.Field("frameRate", &Animation2DScript::frameRate);
    b.Field("currentIndex", &Animation2DScript::currentIndex);
    b.Field("texturePropertyName", &Animation2DScript::texturePropertyName);
    b.FieldCustom("textures", [](Animation2DScript& s, const nlohmann::json& j, engine::LoadContext& ctx) {
        return ReadResourceList<engine::Texture>(j, s.textures, ctx, &LoadTexture);
    });
}

void Animation2DScript::Update() {
    deltaTime += engine::Time::DeltaTime();
    // The sum must exceed the rate, not just equal it. The excess is dropped, so a long frame
    // advances one picture and skips none.
    if (deltaTime <= frameRate) return;
    deltaTime = 0;
    // Without pictures there is nothing to show (and no index to wrap).
    if (textures.empty()) return;
    // Advances before showing, so the first picture set is the one after the starting index: with
    // four textures and index 0 the order is 1, 2, 3, 0. The index moves on even when there is no
    // material.
    currentIndex = (currentIndex + 1) % static_cast<int>(textures.size());
    if (engine::Material* m = MaterialOf(*this))
        m->SetTexture(texturePropertyName, textures[static_cast<size_t>(currentIndex)]);
}

// UVAnimationScript ---------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(UVAnimationScript) {
    b.Field("u", &UVAnimationScript::u);
    b.Field("v", &UVAnimationScript::v);
    b.Field("scrollSpeed", &UVAnimationScript::scrollSpeed);
    b.Field("texturePropertyName", &UVAnimationScript::texturePropertyName);
}

void UVAnimationScript::Update() {
    // With both axes off the material is left alone, including any offset it already has.
    if (!u && !v) return;
    engine::Material* m = MaterialOf(*this);
    if (!m) return;
    // Taken from the clock instead of being summed up, so objects with the same speed scroll in
    // step. fmod keeps the value below one full repeat, where a float is still precise: 12.5 s at
    // speed 0.5 gives 6.25, hence an offset of 0.25.
    const float offset = static_cast<float>(std::fmod(engine::Time::ScaledTime() * scrollSpeed, 1.0));
    const std::string st = texturePropertyName + "_ST";
    // Only z and w are replaced, so the tiling in x and y survives. A material without the
    // property starts from a tiling of 1 and no offset.
    engine::Vector4 value = m->HasProperty(st) ? m->GetVector(st) : engine::Vector4(1, 1, 0, 0);
    // An axis that is switched off is set to 0, not left at its last offset.
    value.z = u ? offset : 0;
    value.w = v ? offset : 0;
    m->SetVector(st, value);
}

// Crazy_UVAnimation ---------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(Crazy_UVAnimation) {
    b.Field("animationname", &Crazy_UVAnimation::animationname);
    b.Field("speed", &Crazy_UVAnimation::speed);
    b.Method("OnUVAnimation", &Crazy_UVAnimation::OnUVAnimation);
    b.Method("Pause", &Crazy_UVAnimation::Pause);
    b.Method("Continue", &Crazy_UVAnimation::Continue);
    b.Method("SetTimeFactor", &Crazy_UVAnimation::SetTimeFactor);
}

namespace {
engine::AnimationState* ClipState(engine::Component& c, const std::string& name) {
    // Null covers both a missing animation component and a missing clip, so callers need one
    // check.
    auto* anim = c.GetComponent<engine::Animation>();
    return anim ? anim->GetState(name) : nullptr;
}
} // namespace

void Crazy_UVAnimation::OnUVAnimation() {
    if (auto* anim = GetComponent<engine::Animation>()) anim->Play(animationname);
}

void Crazy_UVAnimation::Pause() {
    if (auto* s = ClipState(*this, animationname)) {
        // The clip's present speed is saved in the same field that templates set, so Continue
        // restores what was really running, not the template's value.
        speed = s->speed;
        s->speed = 0;
    }
}

void Crazy_UVAnimation::Continue() {
    if (auto* s = ClipState(*this, animationname)) s->speed = speed;
}

void Crazy_UVAnimation::SetTimeFactor(float factor) {
    // Stored even when the clip is missing, so a later Continue applies it. On a paused clip the
    // new factor takes effect at once and ends the pause.
    speed = factor;
    if (auto* s = ClipState(*this, animationname)) s->speed = factor;
}

// AutoDestroyAnimation, SceneAnimation --------------------------------------------------------

ENGINE_DEFINE_COMPONENT(AutoDestroyAnimation) { b.Field("ani_name", &AutoDestroyAnimation::ani_name); }

void AutoDestroyAnimation::Start() {
    // ClampForever holds the clip at its end, so Update can still see that its full length has
    // been played.
    AnimationUtil::PlayAnimate(game_object, ani_name, engine::WrapMode::ClampForever);
}

void AutoDestroyAnimation::Update() {
    // Update may run again between the request and the actual removal; this avoids asking for a
    // second one.
    if (game_object->IsDestroyPending()) return;
    // A missing clip counts as played through, so an object without it is removed at the first
    // update instead of staying forever.
    if (AnimationUtil::IsAnimationPlayedPercentage(game_object, ani_name, 1.0f))
        game_object->GetWorld()->Destroy(game_object);
}

ENGINE_DEFINE_COMPONENT(SceneAnimation) {
    b.Field("ani_name", &SceneAnimation::ani_name);
    b.Field("mode", &SceneAnimation::mode);
}

void SceneAnimation::Start() {
    auto* anim = GetComponent<engine::Animation>();
    if (!anim) return;
    // The wrap mode is set before the clip starts, so the first pass already follows it.
    if (auto* s = anim->GetState(ani_name)) s->wrap_mode = mode;
    anim->Play(ani_name);
}

// RemoveTimerScript ---------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(RemoveTimerScript) { b.Field("life", &RemoveTimerScript::life); }

RemoveTimerScript* RemoveTimerScript::AddTo(engine::GameObject* object, float life) {
    // A null object gives a null timer, so the result of a failed creation can be passed straight
    // in.
    if (!object) return nullptr;
    auto* timer = object->AddComponent<RemoveTimerScript>();
    // Set after the component is added but before it is first read: Start notes only the time, and
    // Update compares with life.
    timer->life = life;
    return timer;
}

// The caller gets a plain pointer to an object that removes itself, so it mustn't be kept beyond
// the given life. The position is set before the event is played, so the sound starts at the right
// place.
engine::GameObject* CreateAudioOncePlayer(const std::string& event_name, float life, const engine::Vector3& position) {
    engine::GameObject* once = engine::GameObject::Create("AudioOnce");
    once->transform->SetPosition(position);
    once->AddComponent<ZAudioController>()->PlayAudio(event_name);
    RemoveTimerScript::AddTo(once, life);
    return once;
}

// The life is counted from here, not from AddTo, so time spent waiting for the first frame isn't
// charged.
void RemoveTimerScript::Start() { createdTime = engine::Time::ScaledTime(); }

void RemoveTimerScript::Update() {
    if (game_object->IsDestroyPending()) return;
    // The comparison is strict, so even a life of 0 lasts until the clock has moved on from Start.
    if (engine::Time::ScaledTime() - createdTime > life) game_object->GetWorld()->Destroy(game_object);
}

// SceneLightEff -------------------------------------------------------------------------------

std::function<bool()> SceneLightEff::high_effect_query;

// An empty query counts as yes, so lights animate before the game has installed its answer.
bool SceneLightEff::IsHighEffect() { return high_effect_query ? high_effect_query() : true; }

ENGINE_DEFINE_COMPONENT(SceneLightEff) {
    b.Field("max_val", &SceneLightEff::max_val);
    b.Field("mim_val", &SceneLightEff::mim_val);
    b.Field("speed", &SceneLightEff::speed);
    b.Field("is_bright", &SceneLightEff::is_bright);
}

void SceneLightEff::Start() {
    // With high effects off the light is switched off altogether, not left at a fixed intensity.
    if (IsHighEffect()) return;
    if (auto* light = GetComponent<engine::Light>()) light->SetEnabled(false);
}

void SceneLightEff::Update() {
    auto* light = GetComponent<engine::Light>();
    if (!light || !IsHighEffect()) return;
    const float step = speed * engine::Time::DeltaTime();
    if (is_bright) {
        light->intensity += step;
        if (light->intensity >= max_val) {
            // Setting the limit exactly stops the overshoot of a long frame from building up. With
            // the defaults, 0 to 3 at speed 1, each rise and each fall takes about three seconds.
            light->intensity = max_val;
            is_bright = false;
        }
    } else {
        light->intensity -= step;
        if (light->intensity <= mim_val) {
            light->intensity = mim_val;
            is_bright = true;
        }
    }
}

// SceneLightingEffScript ----------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(SceneLightingEffScript) {
    b.Field("lighting_bar_list", &SceneLightingEffScript::lighting_bar_list);
    b.Field("ani_rate", &SceneLightingEffScript::ani_rate);
}

void SceneLightingEffScript::Update() {
    cur_ani_time += engine::Time::DeltaTime();
    if (cur_ani_time < ani_rate) return;
    cur_ani_time = 0;
    // Each bar draws its own frame, so bars flicker independently and one may draw the same frame
    // twice running. Handles whose sprite is gone are skipped.
    for (auto& h : lighting_bar_list)
        if (ZUIMeshSprite* sprite = h.Get())
            sprite->SetTexture("1000" + std::to_string(engine::Random::Range(0, 100) % 4 + 1));
}

// ItemRotateScript ----------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(ItemRotateScript) {
    b.Field("rotationSpeed", &ItemRotateScript::rotationSpeed);
    b.Field("enableUpandDown", &ItemRotateScript::enableUpandDown);
    b.Field("moveSpeed", &ItemRotateScript::moveSpeed);
    b.Field("HighPos", &ItemRotateScript::HighPos);
    b.Field("LowPos", &ItemRotateScript::LowPos);
    b.Field("moveUp", &ItemRotateScript::moveUp);
}

// The bob limits are offsets from this height, so the object must be in place before its first
// frame; moving it vertically later doesn't move the range.
void ItemRotateScript::Start() { ori_y = transform->Position().y; }

void ItemRotateScript::Update() {
    deltaTime += engine::Time::DeltaTime();
    if (deltaTime < kStep) return;
    // Turns by the summed time, so the rate in degrees per second holds whatever the frame rate.
    transform->Rotate(rotationSpeed * deltaTime);
    if (enableUpandDown) {
        engine::Vector3 p = transform->Position();
        const float high = ori_y + HighPos, low = ori_y + LowPos;
        // MoveTowards stops at its target, so the checks below see the limit reached without
        // overshoot. With the defaults and a start height of 0, the first step rises towards 1,
        // finds itself still below that and switches to moving up; the model climbs to 1.2 and
        // then swings between 1.2 and 1, about a second each way.
        p.y = engine::Mathf::MoveTowards(p.y, moveUp ? high : low, moveSpeed * deltaTime);
        transform->SetPosition(p);
        if (moveUp) {
            if (p.y >= high) moveUp = false;
        } else if (p.y <= low) {
            moveUp = true;
        }
    }
    deltaTime = 0;
}

// LookAtCameraScript --------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(LookAtCameraScript) { b.Field("Flip_X", &LookAtCameraScript::Flip_X); }

void LookAtCameraScript::Start() {
    // The camera is picked once. If there is none at this moment the object never turns, and a
    // main camera chosen later isn't followed.
    if (engine::Camera* cam = engine::Camera::Main()) cameraTransform = cam->transform;
}

void LookAtCameraScript::Update() {
    engine::Transform* cam = cameraTransform.Get();
    if (!cam) return;
    transform->LookAt(cam->Position());
    // Overrides the LookAt result: the object takes the camera's own viewing direction instead of
    // facing the camera's position, so its tilt no longer depends on where it stands.
    if (Flip_X) transform->SetForward(cam->Forward());
}

// RenderToTextureSetting ----------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(RenderToTextureSetting) {
    b.Field("TextureSize", &RenderToTextureSetting::TextureSize);
    b.Method("StartRender", &RenderToTextureSetting::StartRender);
}

void RenderToTextureSetting::StartRender() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    // Stored before the check, so after a failed call the handle is empty rather than pointing at
    // an earlier camera.
    m_camera = cam;
    if (!cam) {
        engine::Log::Error("No Camera!");
        return;
    }
    // Our render textures have one colour format, the default.
    const int w = std::max(1, static_cast<int>(TextureSize.x));
    // Sizes are cut to whole pixels and kept at 1 or more, which also protects the division for
    // the aspect: 512.7 by 0 becomes 512 by 1.
    const int h = std::max(1, static_cast<int>(TextureSize.y));
    // Each call makes a new texture, so users of the earlier one must fetch rt again. The
    // component and the camera share ownership.
    rt = std::make_shared<engine::RenderTexture>(w, h, 24);
    cam->target_texture = rt;
    cam->SetAspect(static_cast<float>(w) / static_cast<float>(h));
}

// Holders -------------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(SingleTemplateReference) {
    b.Field("Instance", &SingleTemplateReference::Instance);
    b.Field("Accessory", &SingleTemplateReference::Accessory);
}

ENGINE_DEFINE_COMPONENT(MaterialTemplateReference) {
    b.FieldCustom("material_set", [](MaterialTemplateReference& s, const nlohmann::json& j, engine::LoadContext& ctx) {
        // Material::Load already has the signature the reader expects, so it needs no wrapper as
        // textures do.
        return ReadResourceList<engine::Material>(j, s.material_set, ctx, &engine::Material::Load);
    });
}

ENGINE_DEFINE_COMPONENT(PlayParticleEffect) {
    b.Field("m_time", &PlayParticleEffect::m_time);
    b.Field("m_play_time", &PlayParticleEffect::m_play_time);
    b.Field("m_emits", &PlayParticleEffect::m_emits);
}

ENGINE_DEFINE_COMPONENT(AnimationEventEditor) {
    b.Field("ori_clip", &AnimationEventEditor::ori_clip);
    b.Field("event_clip", &AnimationEventEditor::event_clip);
}

// A script added to this file needs its own line here before templates can rely on its name. The
// pool types are included because templates carry them too.
void RegisterEffectScriptTypes() {
    (void)ObjectPool::StaticType();
    (void)PoolItem::StaticType();
    (void)AlphaAnimationScript::StaticType();
    (void)Animation2DScript::StaticType();
    (void)UVAnimationScript::StaticType();
    (void)Crazy_UVAnimation::StaticType();
    (void)AutoDestroyAnimation::StaticType();
    (void)SceneAnimation::StaticType();
    (void)RemoveTimerScript::StaticType();
    (void)SceneLightEff::StaticType();
    (void)SceneLightingEffScript::StaticType();
    (void)ItemRotateScript::StaticType();
    (void)LookAtCameraScript::StaticType();
    (void)RenderToTextureSetting::StaticType();
    (void)SingleTemplateReference::StaticType();
    (void)MaterialTemplateReference::StaticType();
    (void)PlayParticleEffect::StaticType();
    (void)AnimationEventEditor::StaticType();
}
