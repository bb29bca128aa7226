#include "services/CorvaneDialog.h"

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "services/CorvaneAds.h"
#include "services/CorvaneGlobalUI.h"
#include "services/GameServiceRequests.h"
#include "services/HttpRequest.h"

namespace {

template <class Config> bool ReadTexts(Config& out, const nlohmann::json& j,
                                       std::initializer_list<std::pair<const char*, std::string Config::*>> keys) {
    if (!j.is_object()) return false;
    for (const auto& [key, member] : keys) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_string()) return false;
        out.*member = it->template get<std::string>();
    }
    return true;
}

bool ReadDialogTexts(CorvaneDialog::MsgConfig& out, const nlohmann::json& j) {
    return ReadTexts(out, j,
                     {{"ButtonText", &CorvaneDialog::MsgConfig::ButtonText},
                      {"GotoDownloadApp", &CorvaneDialog::MsgConfig::GotoDownloadApp}});
}

bool ReadTipTexts(CorvaneTextTip::MsgConfig& out, const nlohmann::json& j) {
    return ReadTexts(out, j,
                     {{"NotInternet", &CorvaneTextTip::MsgConfig::NotInternet},
                      {"RewardedAdNotReady", &CorvaneTextTip::MsgConfig::RewardedAdNotReady}});
}

class NoReferences : public engine::LoadContext {
public:
    engine::GameObject* FindByPath(const std::string&) override { return nullptr; }
};

// The one persistent copy of a notice template.
template <class T> T* MadeFromTemplate(engine::Handle<T>& slot, const char* path) {
    if (T* live = slot.Get(); live && !live->IsDestroyPending()) return live;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::GameObject* object = world->Instantiate(path);
    T* notice = object ? object->GetComponent<T>() : nullptr;
    if (!notice) {
        engine::Log::Error("cannot make the notice from its template \"", path, "\"");
        if (object) world->DestroyImmediate(object);
        return nullptr;
    }
    world->DontDestroyOnLoad(object);
    return notice;
}

engine::Handle<CorvaneDialog>& DialogSlot() {
    static engine::Handle<CorvaneDialog> slot;
    return slot;
}

engine::Handle<CorvaneTextTip>& TipSlot() {
    static engine::Handle<CorvaneTextTip> slot;
    return slot;
}

} // namespace

ENGINE_DEFINE_COMPONENT(CorvaneDialog) {
    b.FieldCustom("MsgConfigEn", [](CorvaneDialog& d, const nlohmann::json& j, engine::LoadContext&) {
        return ReadDialogTexts(d.MsgConfigEn, j);
    });
    b.FieldCustom("MsgConfigCn", [](CorvaneDialog& d, const nlohmann::json& j, engine::LoadContext&) {
        return ReadDialogTexts(d.MsgConfigCn, j);
    });
    b.Field("uiText", &CorvaneDialog::uiText);
    b.Field("uiButton", &CorvaneDialog::uiButton);
    b.Field("uiButtonText", &CorvaneDialog::uiButtonText);
    b.Field("button_rect", &CorvaneDialog::button_rect);
    b.Method("OnButtonClick", &CorvaneDialog::OnButtonClick);
    b.Method("Hide", &CorvaneDialog::Hide);
}

ENGINE_DEFINE_COMPONENT(CorvaneTextTip) {
    b.FieldCustom("MsgConfigEn", [](CorvaneTextTip& t, const nlohmann::json& j, engine::LoadContext&) {
        return ReadTipTexts(t.MsgConfigEn, j);
    });
    b.FieldCustom("MsgConfigCn", [](CorvaneTextTip& t, const nlohmann::json& j, engine::LoadContext&) {
        return ReadTipTexts(t.MsgConfigCn, j);
    });
    b.Field("uiText", &CorvaneTextTip::uiText);
    b.Field("show_seconds", &CorvaneTextTip::show_seconds);
    b.Method("Hide", &CorvaneTextTip::Hide);
}

ENGINE_DEFINE_COMPONENT(CorvaneAdButton) {
    b.Field("taptapKeyword", &CorvaneAdButton::taptapKeyword);
    b.Field("confUrl", &CorvaneAdButton::confUrl);
    b.Field("uiButton", &CorvaneAdButton::uiButton);
    b.Method("OnClick", &CorvaneAdButton::OnClick);
}

void SetTextOnObject(engine::GameObject* object, const std::string& text) {
    if (!object) return;
    NoReferences context;
    for (engine::Component* component : object->GetComponents<engine::Component>()) {
        if (const engine::FieldInfo* field = component->GetType().FindField("text")) {
            field->read(*component, nlohmann::json(text), context);
            return;
        }
    }
}

// Dialog ---------------------------------------------------------------------------------------

CorvaneDialog* CorvaneDialog::Instance() { return MadeFromTemplate(DialogSlot(), "CorvaneDialog"); }

void CorvaneDialog::Awake() {
    DialogSlot() = this;
    game_object->SetActive(false);
}

void CorvaneDialog::OnDestroy() {
    if (DialogSlot().Get() == this) DialogSlot().Reset();
}

std::string CorvaneDialog::ChosenText(MsgName name) const {
    const MsgConfig& texts = CorvaneAds::IsChineseDevice() ? MsgConfigCn : MsgConfigEn;
    switch (name) {
    case MsgName::ButtonText: return texts.ButtonText;
    case MsgName::GotoDownloadApp: return texts.GotoDownloadApp;
    }
    return {};
}

void CorvaneDialog::Show(MsgName name, std::function<void()> confirm, const std::string& argument) {
    message_ = ChosenText(name);
    if (size_t at = message_.find("{0}"); at != std::string::npos) message_.replace(at, 3, argument);
    button_label_ = ChosenText(MsgName::ButtonText);
    game_object->SetActive(true);
    SetTextOnObject(uiText.Get(), message_);
    SetTextOnObject(uiButtonText.Get(), button_label_);
    confirm_ = std::move(confirm);
    if (CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance()) limiter->SetLimit(true);
}

void CorvaneDialog::Hide() {
    game_object->SetActive(false);
    if (CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance())
        limiter->SetLimitDelayFrame(false, CorvaneGlobalUI::kReleaseDelayFrames);
}

void CorvaneDialog::OnButtonClick() {
    // The action may show the dialog again; it keeps its own copy.
    std::function<void()> confirm = std::move(confirm_);
    confirm_ = nullptr;
    if (confirm) confirm();
    Hide();
}

void CorvaneDialog::Update() {
    bool pressed = engine::Input::GetKeyUp(engine::KeyCode::Return);
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (touch.phase != engine::TouchPhase::Ended) continue;
        const float x = touch.position.x / float(engine::Screen::Width());
        const float y = touch.position.y / float(engine::Screen::Height());
        const engine::Rect& r = button_rect;
        pressed |= r.width > 0 && r.height > 0 && x >= r.XMin() && x <= r.XMax() && y >= r.YMin() && y <= r.YMax();
    }
    if (pressed) OnButtonClick();
}

// Text tip -------------------------------------------------------------------------------------

CorvaneTextTip* CorvaneTextTip::Instance() { return MadeFromTemplate(TipSlot(), "CorvaneTextTip"); }

void CorvaneTextTip::Awake() {
    TipSlot() = this;
    game_object->SetActive(false);
}

void CorvaneTextTip::OnDestroy() {
    if (TipSlot().Get() == this) TipSlot().Reset();
}

std::string CorvaneTextTip::ChosenText(MsgName name) const {
    const MsgConfig& texts = CorvaneAds::IsChineseDevice() ? MsgConfigCn : MsgConfigEn;
    switch (name) {
    case MsgName::NotInternet: return texts.NotInternet;
    case MsgName::RewardedAdNotReady: return texts.RewardedAdNotReady;
    }
    return {};
}

void CorvaneTextTip::Show(MsgName name) {
    text_ = ChosenText(name);
    SetTextOnObject(uiText.Get(), text_);
    game_object->SetActive(true);
    shown_for_ = 0.0f;
}

void CorvaneTextTip::Hide() { game_object->SetActive(false); }

void CorvaneTextTip::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) {
        Show(MsgName::NotInternet);
        return;
    }
    shown_for_ += engine::Time::UnscaledDeltaTime();
    if (shown_for_ >= show_seconds) Hide();
}

// House-promotion button -------------------------------------------------------------------------

void CorvaneAdButton::OnEnable() {
    if (started_) return;
    started_ = true;
    StartCoroutine(Connect());
}

engine::Task CorvaneAdButton::Connect() {
    engine::Log::Info("CorvaneAd准备连接 ", confUrl);
    if (engine::GameObject* button = uiButton.Get()) button->SetActive(false);
    if (confUrl.empty()) co_return;
    HttpRequest request = HttpRequest::Get(confUrl);
    request.Send();
    co_await engine::WaitUntil{[&request] { return request.IsDone(); }};
    if (request.HasError()) {
        engine::Log::Error("CorvaneAd连接失败 ", request.Error());
        co_return;
    }
    nlohmann::json json = nlohmann::json::parse(request.Body().begin(), request.Body().end(), nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error("CorvaneAd连接失败 ",
                           json.is_discarded() ? "the reply is not JSON" : "the reply is not a JSON object");
        co_return;
    }
    auto text = [&json](const char* key) {
        auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    _URLConfig = {text("apple"), text("google"), text("taptap")};
    connected_ = true;
    if (engine::GameObject* button = uiButton.Get()) button->SetActive(true);
    engine::Log::Info("CorvaneAd连接成功！！ ");
}

void CorvaneAdButton::OnClick() {
    if (!connected_) return;
    const std::string_view package = GameServiceRequests::kGameName;
    const bool taptap = !taptapKeyword.empty() && package.size() >= taptapKeyword.size() &&
        package.substr(package.size() - taptapKeyword.size()) == taptapKeyword;
    const std::string& link = taptap ? _URLConfig.taptap : _URLConfig.google;
    if (link.empty()) return;
    engine::UrlOpener::Open(link, "CorvaneAd go to url");
}
