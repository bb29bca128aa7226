/*
 * Fetches the advert configuration, answers the switches read from it, and drives the house page
 * in the web view. Initialize starts a coroutine that downloads and parses the configuration; when
 * adsType is 0 it hooks the web view's events and loads the page. Those events set the flags that
 * Show checks, and links from the page go to the URL opener. Promoted applications are matched
 * against the device and the package manager, whose definite answers are cached for each world.
 */
#include "services/CorvaneAds.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "services/CorvaneWebViewWrapper.h"
#include "services/GameServiceRequests.h"
#include "services/HttpRequest.h"

ENGINE_DEFINE_COMPONENT(CorvaneAds) {}
ENGINE_DEFINE_COMPONENT(CheckAppInstall) {}

namespace {

using Json = nlohmann::json;

// A function static is built on first use, so the slot does not depend on the order in which
// source files initialise their globals.
engine::Handle<CorvaneAds>& HolderSlot() {
    static engine::Handle<CorvaneAds> slot;
    return slot;
}

// Leaves out unchanged when the member is absent or not a number. A float counts when it has a
// whole value: 1.0 is taken as 1, while 1.5 is ignored.
void TakeInt(const Json& object, const char* key, int& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return;
    if (it->is_number_integer() || it->is_number_unsigned())
        out = it->get<int>();
    else if (double d = it->get<double>(); d == static_cast<int>(d))
        out = static_cast<int>(d);
}

void TakeText(const Json& object, const char* key, std::string& out) {
    if (auto it = object.find(key); it != object.end() && it->is_string()) out = it->get<std::string>();
}

// The size test comes first because the unsigned subtraction would wrap for a tail longer than the
// text.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Answers per package for the rest of the run (this world).
struct InstalledCache {
    // A stored false is an answer too, so test for presence before reading the value.
    std::map<std::string, bool> IsInstallAppTable;
};

} // namespace

std::optional<CorvaneAds::Configure> CorvaneAds::Configure::Parse(std::string_view text, std::string* why) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next test as well.
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        if (why) *why = json.is_discarded() ? "the reply is not JSON" : "the reply is not a JSON object";
        return std::nullopt;
    }
    Configure c;
    TakeText(json, "apple", c.apple);
    TakeText(json, "google", c.google);
    TakeText(json, "taptap", c.taptap);
    TakeInt(json, "adsType", c.adsType);
    TakeInt(json, "useRewardChinaiOS", c.useRewardChinaiOS);
    TakeInt(json, "useRewardGlobaliOS", c.useRewardGlobaliOS);
    TakeInt(json, "useRewardChinaAndroid", c.useRewardChinaAndroid);
    TakeInt(json, "useRewardGlobalAndroid", c.useRewardGlobalAndroid);
    TakeText(json, "admobTestDeviceIds", c.admobTestDeviceIds);
    TakeInt(json, "enableAd", c.enableAd);
    TakeInt(json, "enableRewardAd", c.enableRewardAd);
    TakeInt(json, "enableCheckApp", c.enableCheckApp);
    if (auto it = json.find("checkAppDatas"); it != json.end() && it->is_array()) {
        for (const Json& record : *it) {
            // A bad record is dropped without failing the whole configuration. The others keep
            // their order, which decides the application GetAppInfoNotInstalled offers first.
            if (!record.is_object()) continue;
            CheckAppInfo info;
            TakeInt(record, "China", info.China);
            TakeInt(record, "Global", info.Global);
            TakeInt(record, "iOS", info.iOS);
            TakeInt(record, "Android", info.Android);
            TakeText(record, "packNameEndString", info.packNameEndString);
            TakeText(record, "checkAppName", info.checkAppName);
            TakeText(record, "checkPackName", info.checkPackName);
            TakeText(record, "downloadUrl", info.downloadUrl);
            c.checkAppDatas.push_back(std::move(info));
        }
    }
    return c;
}

CorvaneAds* CorvaneAds::Instance() {
    // A holder already marked for destruction is passed over, so callers get a fresh one instead
    // of one about to vanish.
    if (CorvaneAds* live = HolderSlot().Get(); live && !live->IsDestroyPending()) return live;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::GameObject* object = world->CreateObject("CorvaneAds");
    world->DontDestroyOnLoad(object);
    return object->AddComponent<CorvaneAds>();
}

void CorvaneAds::Awake() { HolderSlot() = this; }

void CorvaneAds::OnDestroy() {
    // A replacement may already have taken the slot by the time the old holder is destroyed;
    // clearing it without this test would lose the new one.
    if (HolderSlot().Get() == this) HolderSlot().Reset();
}

std::string CorvaneAds::ConfigUrl() {
    return engine::BuildSettings::Get("ads_config_url", "http://127.0.0.1:7600" + std::string(kConfigPath));
}

// Unlike the configuration setting, which replaces the whole address, this one supplies just the
// part before the path. Each mark is three characters long, which is the length replaced, and its
// first occurrence is filled.
std::string CorvaneAds::HousePageUrl() {
    std::string path(kHousePagePath);
    const std::pair<const char*, std::string> values[] = {
        {"{0}", PercentEncode(engine::SystemLanguage::Name())},
        {"{1}", std::string(GameServiceRequests::kGameName)},
        {"{2}", std::to_string(engine::Screen::Width())},
        {"{3}", std::to_string(engine::Screen::Height())},
    };
    for (const auto& [mark, value] : values)
        if (size_t at = path.find(mark); at != std::string::npos) path.replace(at, 3, value);
    return engine::BuildSettings::Get("ads_resource_url", "http://127.0.0.1:7600") + path;
}

bool CorvaneAds::IsChineseDevice() { return engine::SystemLanguage::IsChinese(engine::SystemLanguage::Name()); }

// Reads the Android pair of switches, choosing by device language: a Chinese device looks at
// useRewardChinaAndroid, others at useRewardGlobalAndroid. Without a configuration the answer is
// false.
bool CorvaneAds::IsOpenRewardedAds() const {
    if (!_config) return false;
    return IsChineseDevice() ? _config->useRewardChinaAndroid == 1 : _config->useRewardGlobalAndroid == 1;
}

void CorvaneAds::Initialize() {
    _isReady = false;
    StartCoroutine(InitializeTask());
}

engine::Task CorvaneAds::InitializeTask() {
    HttpRequest request = HttpRequest::Get(ConfigUrl());
    request.Send();
    // The request lives in the coroutine frame, so the reference captured here stays valid while
    // the task is suspended.
    co_await engine::WaitUntil{[&request] { return request.IsDone(); }};
    std::string why;
    std::optional<Configure> config;
    if (request.HasError()) {
        why = request.Error();
    } else {
        const std::string text(request.Body().begin(), request.Body().end());
        engine::Log::Info("CorvaneAds: configuration ", text);
        config = Configure::Parse(text, &why);
    }
    if (!config) {
        engine::Log::Error("CorvaneAds::GetConfigure::Error:", why);
        _isError = true;
        co_return;
    }
    // Assigned after a successful parse, so a failed fetch leaves an earlier configuration in
    // place.
    _config = std::move(config);
    engine::Log::Info("CorvaneAds::Type:", _config->adsType);
    if (_config->adsType != 0 || subscribed_) co_return;
    CorvaneWebViewWrapper* view = CorvaneWebViewWrapper::Instance();
    if (!view) co_return;
    // Set once a view exists, so a call that found none can be repeated, while a repeat after
    // success does not add the handlers twice.
    subscribed_ = true;
    // The handlers stay registered with the view and nothing here removes them, so they hold a
    // handle and check it rather than capture this. They are added before Load so that none of its
    // events is missed.
    engine::Handle<CorvaneAds> self(this);
    view->EventFinishLoading.Add([self] {
        if (CorvaneAds* ads = self.Get()) ads->OnFinishLoading();
    });
    view->EventFailLoading.Add([self] {
        if (CorvaneAds* ads = self.Get()) ads->OnFailLoading();
    });
    view->EventJsCallback.Add([self](const std::string& command) {
        if (CorvaneAds* ads = self.Get()) ads->OnJsCallback(command);
    });
    view->Load(HousePageUrl());
}

void CorvaneAds::Show() {
    if (!IsAdsReady()) return;
    if (CorvaneWebViewWrapper* view = CorvaneWebViewWrapper::Instance()) view->Show();
}

void CorvaneAds::Hide() {
    if (CorvaneWebViewWrapper* view = CorvaneWebViewWrapper::Instance()) view->Hide();
}

void CorvaneAds::OnFinishLoading() { _isReady = true; }

// IsAdsReady needs the ready flag set and the error flag clear, so a failure outweighs a finish
// event whichever comes first.
void CorvaneAds::OnFailLoading() {
    _isError = true;
    engine::Log::Error("CorvaneAds Load Error!");
}

void CorvaneAds::OnJsCallback(const std::string& command) {
    std::string url = command;
    // Removes every "objc:" and searches from the start each time, so one formed by joining the
    // remains goes too. Each pass shortens the text, so the loop ends.
    for (size_t at; (at = url.find("objc:")) != std::string::npos;) url.erase(at, 5);
    engine::UrlOpener::Open(url, "CorvaneAds go to url");
}

std::optional<CorvaneAds::CheckAppInfo> CorvaneAds::GetAppInfoNotInstalled() const {
    if (!_config) return std::nullopt;
    const bool chinese = IsChineseDevice();
    for (const CheckAppInfo& info : _config->checkAppDatas) {
        // The region flags restrict rather than allow: with both at 0 a record applies everywhere,
        // and China alone at 1 limits it to Chinese devices. Android, by contrast, must be 1.
        if (info.China == 1 && !chinese) continue;
        if (info.Global == 1 && chinese) continue;
        if (info.Android != 1) continue;
        if (!info.packNameEndString.empty() && !EndsWith(GameServiceRequests::kGameName, info.packNameEndString))
            continue;
        // An unreachable package manager also reads as not installed, so the record is then
        // returned.
        if (!CheckAppInstalled::IsInstallApp(info.checkPackName, info.checkPackName)) return info;
    }
    return std::nullopt;
}

bool CheckAppInstalled::IsInstallApp(const std::string& android_package, const std::string& other_package) {
    engine::World* world = engine::World::Current();
    static InstalledCache outside;
    InstalledCache& cache = world ? world->Context<InstalledCache>() : outside;
    auto& table = cache.IsInstallAppTable;
    // Either name being present ends the lookup, but the result comes from the entry of
    // android_package. GetAppInfoNotInstalled passes one name twice, so there both tests concern
    // the same entry.
    if (table.count(android_package) || table.count(other_package)) {
        auto it = table.find(android_package);
        return it != table.end() && it->second;
    }
    switch (engine::PackageManager::QueryLaunchIntent(android_package)) {
    case engine::PackageManager::Answer::Installed: return table[android_package] = true;
    case engine::PackageManager::Answer::NotInstalled: return table[android_package] = false;
    case engine::PackageManager::Answer::Unreachable: break;
    }
    // Nothing is stored here, so the next call asks the package manager again.
    engine::Log::Warning("CheckAppInstalled: the package manager could not be asked about ", android_package);
    return false;
}

bool CheckAppInstall::openPackage(const std::string& package) { return engine::PackageManager::Launch(package); }

void CheckAppInstall::OnEnable() {
    if (opened_) return;
    // Set before the launch and whatever its result, so disabling and enabling the component again
    // does not start the other game a second time.
    opened_ = true;
    openPackage(kPackage);
}
