/*
 * Runs small effects on scene objects. When a capture wave ends, ImageScale or the clip event
 * takes its object out of the main camera's list, and ImageSaveEffectManager switches the capture
 * on or off in its Update by whether that list is empty. The log overlay collects lines in a log
 * hook under a mutex and copies them to a label in LateUpdate. ZUITest feeds input to a UI root,
 * and the rest switch renderers, objects or a scale animation when called.
 */
#include "ui/ZUIEffects.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "ui/ZUI.h"
#include "ui/ZUIAnimation.h"
#include "ui/ZUIInput.h"
#include "ui/ZUILabel.h"

ENGINE_DEFINE_COMPONENT(EffectButtonScale) {
    b.Field("upScale", &EffectButtonScale::upScale);
    b.Field("downScale", &EffectButtonScale::downScale);
    b.Method("OnDown", &EffectButtonScale::OnDown);
    b.Method("OnUp", &EffectButtonScale::OnUp);
}
ENGINE_DEFINE_COMPONENT(ImageScale) {
    b.Field("scale_to", &ImageScale::scale_to);
    b.Field("speed", &ImageScale::speed);
    b.Method("StartEff", &ImageScale::StartEff);
    b.Method("StopEff", &ImageScale::StopEff);
}
ENGINE_DEFINE_COMPONENT(ImageSaveEffect) {
    b.Field("eff_camera", &ImageSaveEffect::eff_camera);
    b.Method("StartEff", &ImageSaveEffect::StartEff);
    b.Method("StopEff", &ImageSaveEffect::StopEff);
}
ENGINE_DEFINE_COMPONENT(ImageSaveEffectManager) {}
ENGINE_DEFINE_COMPONENT(ImageSaveAniEvent) { b.Method("OnAniEnd", &ImageSaveAniEvent::OnAniEnd); }
ENGINE_DEFINE_COMPONENT(LevelUp3) {
    b.Field("particle1", &LevelUp3::particle1);
    b.Field("particle2", &LevelUp3::particle2);
    b.Method("OnAnimationEvent", &LevelUp3::OnAnimationEvent);
}
ENGINE_DEFINE_COMPONENT(LevelUpEffControll) {
    b.Field("mesh_eff1", &LevelUpEffControll::mesh_eff1);
    b.Field("mesh_eff2", &LevelUpEffControll::mesh_eff2);
    b.Method("OnMeshEffEnable", &LevelUpEffControll::OnMeshEffEnable);
    b.Method("OnMeshEffDisnable", &LevelUpEffControll::OnMeshEffDisnable);
}
ENGINE_DEFINE_COMPONENT(StaticObjUI) {}
ENGINE_DEFINE_COMPONENT(ZUITest) { b.Field("m_zui", &ZUITest::m_zui); }

// Button bounce ----------------------------------------------------------------------------------

void EffectButtonScale::Awake() { scaleAnim = GetComponent<ZUIScaleAnim>(); }

// Gives the animation a new end value and marks it unfinished again, as it may already have
// arrived at the previous one. Without an animation on the object, presses do nothing.
void EffectButtonScale::Retarget(float end) {
    ZUIScaleAnim* a = scaleAnim.Get();
    if (!a) return;
    a->m_fEndValue = end;
    a->m_bFinished = false;
    a->UpdateImmdietly();
}

// Capture wave -----------------------------------------------------------------------------------

void ImageScale::StartEff() {
    transform->SetLocalScale(engine::Vector3(0));
    is_live = true;
}

void ImageScale::StopEff() {
    transform->SetLocalScale(engine::Vector3(0));
    is_live = false;
    if (ImageSaveEffectManager* m = ImageSaveEffectManager::OfMainCamera()) m->Remove(game_object);
}

void ImageScale::Update() {
    if (!is_live) return;
    // With the default values the wave grows from 0 to 5 at 2 per second, so it lasts about 2.5
    // seconds. Testing x is enough, as StartEff sets all three axes to 0 and they grow alike.
    const float grow = speed * engine::Time::DeltaTime();
    transform->SetLocalScale(transform->LocalScale() + engine::Vector3(grow));
    if (scale_to <= transform->LocalScale().x) StopEff();
}

void ImageSaveEffect::StartEff() {
    if (engine::GameObject* g = eff_camera.Get()) g->SetActive(true);
    SetEnabled(true);
}

void ImageSaveEffect::StopEff() {
    if (engine::GameObject* g = eff_camera.Get()) g->SetActive(false);
    SetEnabled(false);
}

void ImageSaveEffect::OnRenderImage(engine::RenderImage& image) {
    if (!targetTexture) {
        // Made on the first rendered frame and then kept: a 1136 x 640 screen gives 568 x 320. The
        // lower bound of 1 keeps a tiny screen from asking for an empty texture.
        const int w = std::max(1, engine::Screen::Width() / 2), h = std::max(1, engine::Screen::Height() / 2);
        targetTexture = std::make_shared<engine::RenderTexture>(w, h, 0);
        targetTexture->name = globalTextureName;
    }
    const engine::Material* material = EffectMaterial();
    image.Blit(targetTexture.get(), material);
    image.Blit(nullptr, material);
    engine::Graphics::SetGlobalTexture(globalTextureName, targetTexture);
}

// Withdraws the global texture only while it is still this effect's own, so one published since by
// another effect stays in place.
void ImageSaveEffect::OnDestroy() {
    // Shaders must not go on sampling a texture nobody drives any more.
    if (targetTexture && engine::Graphics::GetGlobalTexture(globalTextureName) == targetTexture)
        engine::Graphics::SetGlobalTexture(globalTextureName, nullptr);
}

void ImageSaveEffectManager::Remove(engine::GameObject* g) {
    auto it = std::find_if(eff_set.begin(), eff_set.end(), [&](const auto& h) { return h.Get() == g; });
    if (it != eff_set.end()) eff_set.erase(it);
}

ImageSaveEffectManager* ImageSaveEffectManager::OfMainCamera() {
    engine::Camera* cam = engine::Camera::Main();
    return cam ? cam->GetComponent<ImageSaveEffectManager>() : nullptr;
}

void ImageSaveEffectManager::Start() { eff = GetComponent<ImageSaveEffect>(); }

void ImageSaveEffectManager::Update() {
    ImageSaveEffect* e = eff.Get();
    if (!e) return;
    // Acts only when the list and the capture disagree, so StartEff and StopEff run once per
    // change and not every frame.
    if (!eff_set.empty() && !e->IsEnabled()) e->StartEff();
    else if (eff_set.empty() && e->IsEnabled()) e->StopEff();
}

void ImageSaveAniEvent::OnAniEnd() {
    if (ImageSaveEffectManager* m = ImageSaveEffectManager::OfMainCamera()) m->Remove(game_object);
}

// Level-up switches ------------------------------------------------------------------------------

void LevelUp3::OnEnable() {
    // Turns back on what the animation event switched off, so the effect shows again each time the
    // object is enabled.
    for (auto* p : {particle1.Get(), particle2.Get()})
        if (p) p->SetEnabled(true);
}

void LevelUp3::OnAnimationEvent() {
    for (auto* p : {particle1.Get(), particle2.Get()})
        if (p) p->SetEnabled(false);
}

void LevelUpEffControll::OnMeshEffEnable() {
    for (auto* g : {mesh_eff1.Get(), mesh_eff2.Get()})
        if (g) g->SetActive(true);
}

void LevelUpEffControll::OnMeshEffDisnable() {
    for (auto* g : {mesh_eff1.Get(), mesh_eff2.Get()})
        if (g) g->SetActive(false);
}

// Log overlay ------------------------------------------------------------------------------------

void StaticObjUI::Awake() {
    if (engine::World* w = game_object->GetWorld()) w->DontDestroyOnLoad(game_object);
}

void StaticObjUI::OnEnable() {
    // The test keeps a repeated enable from adding a second hook, which would enter each line
    // twice.
    if (hook_ < 0) hook_ = engine::Log::AddHook([this](engine::LogLevel, const std::string& text) { HandleLog(text); });
}

void StaticObjUI::OnDisable() {
    if (hook_ >= 0) engine::Log::RemoveHook(hook_);
    hook_ = -1;
}

// The hook captures this object, so it must be gone before the object is. OnDisable may already
// have run; hook_ is then -1 and the second call does nothing.
void StaticObjUI::OnDestroy() { OnDisable(); }

void StaticObjUI::HandleLog(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (++log_line_count > 10) {
        log_line_count = 0;
        log_text.clear();
    }
    log_text += "\n" + message;
}

void StaticObjUI::LateUpdate() {
    if (ZUILabel* label = GetComponent<ZUILabel>()) {
        // Works on a copy, so the mutex is free again before the label is touched. A line logged
        // while the label updates can then enter HandleLog without a deadlock.
        const std::string text = Text();
        if (label->text != text) label->SetText(text);
    }
}

std::string StaticObjUI::Text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_text;
}

// Minimal driver ---------------------------------------------------------------------------------

void ZUITest::Start() {
    if (ZUI* z = m_zui.Get()) z->SetHandler(this);
}

void ZUITest::Update() {
    ZUI* z = m_zui.Get();
    if (!z) return;
    ZUIInputList inputs = ZUIInputManager::GetInput();
    if (!inputs) return;
    for (const ZUIInput& in : *inputs) z->HandleInput(in);
}
