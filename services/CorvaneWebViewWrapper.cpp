#include "services/CorvaneWebViewWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/WebView.h"
#include "services/Utf8.h"

ENGINE_DEFINE_COMPONENT(CorvaneWebViewWrapper) {
    b.Method("OnFinishLoading", &CorvaneWebViewWrapper::OnFinishLoading);
    b.Method("OnFailLoading", &CorvaneWebViewWrapper::OnFailLoading);
    b.Method("OnJsCallback", &CorvaneWebViewWrapper::OnJsCallback);
}

namespace {
engine::Handle<CorvaneWebViewWrapper>& HolderSlot() {
    static engine::Handle<CorvaneWebViewWrapper> slot;
    return slot;
}
} // namespace

CorvaneWebViewWrapper* CorvaneWebViewWrapper::Instance() {
    if (CorvaneWebViewWrapper* live = HolderSlot().Get(); live && !live->IsDestroyPending()) return live;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::GameObject* object = world->CreateObject("CorvaneWebViewWrapper");
    world->DontDestroyOnLoad(object);
    return object->AddComponent<CorvaneWebViewWrapper>();
}

void CorvaneWebViewWrapper::Awake() {
    HolderSlot() = this;
    engine::WebView::SetReceiver(game_object->name);
}

void CorvaneWebViewWrapper::OnDestroy() {
    if (HolderSlot().Get() == this) HolderSlot().Reset();
}

void CorvaneWebViewWrapper::Load(const std::string& url) {
    engine::Log::Info("CorvaneWebViewWrapper:Load:", utf8::Printable(url));
    engine::WebView::Load(url);
}

void CorvaneWebViewWrapper::Show() {
    engine::Log::Info("CorvaneWebViewWrapper:Show");
    engine::WebView::Show();
}

void CorvaneWebViewWrapper::Hide() {
    engine::Log::Info("CorvaneWebViewWrapper:Hide");
    engine::WebView::Hide();
}

void CorvaneWebViewWrapper::Close() {
    engine::Log::Info("CorvaneWebViewWrapper:Close");
    engine::WebView::Close();
}

void CorvaneWebViewWrapper::OnFinishLoading(const std::string& url) {
    engine::Log::Info("CorvaneWebViewWrapper:OnFinishLoading:", utf8::Printable(url));
    EventFinishLoading.Invoke();
}

void CorvaneWebViewWrapper::OnFailLoading(const std::string& url) {
    engine::Log::Info("CorvaneWebViewWrapper:OnFailLoading:", utf8::Printable(url));
    EventFailLoading.Invoke();
}

void CorvaneWebViewWrapper::OnJsCallback(const std::string& command) {
    engine::Log::Info("CorvaneWebViewWrapper:OnJsCallback:", utf8::Printable(command));
    EventJsCallback.Invoke(command);
}

void CorvaneWebViewWrapper::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) Hide();
}
