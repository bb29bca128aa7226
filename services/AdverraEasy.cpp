/*
 * Serves the game's adverts in layers. AdverraEasy is the one live component the game talks to: it
 * remembers a wanted interstitial until it can be shown and decides whether a reward needs an
 * advert at all. AdverraPlugin routes interstitials to CorvaneAds or AndroidAdmobPlugin, and
 * rewarded adverts to the latter, which works on the current world's AdmobState: unit ids, a queue
 * of loaded rewarded adverts and the retry timing. Init has to come first, as it supplies the unit
 * ids. Adverts answer through callbacks, which fetch the state again instead of keeping a pointer
 * to it.
 */
#include "services/AdverraEasy.h"

#include <deque>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "services/CorvaneAds.h"
#include "services/CorvaneDialog.h"
#include "services/GameServiceRequests.h"

ENGINE_DEFINE_COMPONENT(AdverraEasy) {
    b.Field("auto_connect", &AdverraEasy::auto_connect);
    b.Field("auto_show", &AdverraEasy::auto_show);
    b.Field("AndroidAdmobAppId", &AdverraEasy::AndroidAdmobAppId);
    b.Field("AndroidAdmobAdId", &AdverraEasy::AndroidAdmobAdId);
    b.Field("AndroidAdmobRewardedAdId", &AdverraEasy::AndroidAdmobRewardedAdId);
    b.Method("Show", &AdverraEasy::Show);
    b.Method("Hide", &AdverraEasy::Hide);
    b.Method("DestroyDuplicate", &AdverraEasy::DestroyDuplicate);
}
ENGINE_DEFINE_COMPONENT(Adverra3to1Sample) {
    b.Method("OnShowButton", &Adverra3to1Sample::OnShowButton);
    b.Method("OnRewardedButton", &Adverra3to1Sample::OnRewardedButton);
}
ENGINE_DEFINE_COMPONENT(Adverra3to1SampleUI) {}

namespace {

using engine::AdvertSdk;
using Advert = std::shared_ptr<AdvertSdk::Advert>;

// One slot for the whole process, whereas AdmobState belongs to a world.
engine::Handle<AdverraEasy>& FacadeSlot() {
    static engine::Handle<AdverraEasy> slot;
    return slot;
}

// The SDK wrapper's state, one per run (world).
struct AdmobState {
    // The hook keeps a raw this, so the state must stay at one address for as long as the world
    // calls its hooks.
    explicit AdmobState(engine::World& world) {
        world.AddFrameHook(engine::FramePhase::BeforeFrame, [this] { RetryWhenDue(); });
    }
    std::string unit_id, rewarded_unit_id;
    Advert interstitial;
    // Loaded adverts, oldest first; one still loading is not in here.
    std::deque<Advert> rewarded_ads;
    // The wait for the next retry to be booked. pending_wait holds that of the retry already
    // booked, as this value has moved on by then.
    double retry_delay = AndroidAdmobPlugin::kFirstRetrySeconds;
    bool retry_pending = false;
    double retry_due = 0;
    double pending_wait = 0;

    // Never from inside the SDK's failure callback: the next frames take it up.
    void ScheduleRetry() {
        // Several failures during one wait share a single retry and raise the delay once.
        if (retry_pending) return;
        retry_pending = true;
        retry_due = engine::Time::RealTimeSinceStartup() + retry_delay;
        pending_wait = retry_delay;
        engine::Log::Info(AndroidAdmobPlugin::LogTag, " loading again in ", retry_delay, " s");
        // Doubled after the booking, so the waits run 1x, 2x, 4x the first delay and so on up to
        // the maximum, until a successful load resets them.
        retry_delay = std::min(retry_delay * 2, AndroidAdmobPlugin::kMaxRetrySeconds);
    }
    void RetryWhenDue() {
        if (!retry_pending || engine::Time::RealTimeSinceStartup() < retry_due) return;
        // Cleared before loading, because ScheduleRetry ignores calls while it is set and a failed
        // load could not book the next attempt.
        retry_pending = false;
        AndroidAdmobPlugin::CacheRewardedAd();
    }
};

AdmobState* Admob() {
    engine::World* world = engine::World::Current();
    return world ? &world->Context<AdmobState>() : nullptr;
}

// One result callback of one play: true when earned, then false once when the advert ends
// (closed or failed); nothing after that.
struct PlayResult {
    // An earned play reports true and then false, one closed early just false, so the final false
    // marks the end and not a lost reward.
    AdverraEasy::ResultCallback result;
    bool ended = false;
    void Earned() {
        if (!ended && result) result(true);
    }
    void End() {
        if (ended) return;
        ended = true;
        if (result) result(false);
    }
};

// A rewarded advert, loading; `ready` gets it when loaded, or none when loading fails.
Advert CreateRewarded(const std::string& unit, std::function<void(Advert)> ready) {
    engine::Log::Info(AndroidAdmobPlugin::LogTag, "广告视频开始缓存... ", unit);
    Advert advert = AdvertSdk::Create(AdvertSdk::Kind::Rewarded, unit);
    // A shared pointer captured here would make the advert own itself through its callback, and it
    // would not be freed.
    std::weak_ptr<AdvertSdk::Advert> weak = advert;
    advert->on_loaded = [weak, unit, ready] {
        engine::Log::Info(AndroidAdmobPlugin::LogTag, "广告视频加载成功 ", unit);
        if (AdmobState* state = Admob()) state->retry_delay = AndroidAdmobPlugin::kFirstRetrySeconds;
        // If the advert has gone meanwhile, lock gives null and ready handles it like a failed
        // load.
        ready(weak.lock());
    };
    // No fill is the normal answer of a desktop, so a failed load only warns.
    advert->on_failed_to_load = [ready](const std::string& message) {
        engine::Log::Warning(AndroidAdmobPlugin::LogTag, "广告视频加载失败 ", message);
        ready(nullptr);
    };
    advert->Load(AndroidAdmobPlugin::BuildRequest());
    return advert;
}

// Plays a loaded advert; `closing` runs once it has closed.
void Play(const Advert& advert, AdverraEasy::ResultCallback result, bool refill_after) {
    // Shared by the three callbacks, so that once one of them ends the play the others report
    // nothing more.
    auto play = std::make_shared<PlayResult>();
    play->result = std::move(result);
    advert->on_earned = [play] {
        play->Earned();
        engine::Log::Info(AndroidAdmobPlugin::LogTag, "视频奖励成功");
    };
    advert->on_closed = [play, refill_after] {
        engine::Log::Info(AndroidAdmobPlugin::LogTag, "广告视频关闭");
        play->End();
        // Requested for adverts taken from the queue, to replace the one used up. A failed show
        // books a delayed retry instead, whatever this flag says.
        if (refill_after) AndroidAdmobPlugin::CacheRewardedAd();
    };
    advert->on_failed_to_show = [play](const std::string& message) {
        engine::Log::Error(AndroidAdmobPlugin::LogTag, "广告视频显示失败 ", message);
        play->End();
        if (AdmobState* state = Admob()) state->ScheduleRetry();
    };
    advert->Show();
}

void ShowTip(CorvaneTextTip::MsgName name) {
    if (CorvaneTextTip* tip = CorvaneTextTip::Instance()) tip->Show(name);
}

} // namespace

// Facade ---------------------------------------------------------------------------------------

AdverraEasy* AdverraEasy::instance() {
    AdverraEasy* live = FacadeSlot().Get();
    // Passing over a facade marked for destruction lets a new one register in Awake while the old
    // one is still going away.
    return live && !live->IsDestroyPending() ? live : nullptr;
}

void AdverraEasy::Awake() {
    if (AdverraEasy* other = instance(); other && other != this) {
        engine::Log::Error("不允许同时存在多个AdverraEasy！");
        // Not from inside its own creation: the next frame removes it.
        duplicate_ = true;
        Invoke("DestroyDuplicate", 0.0f);
        // The duplicate leaves the slot alone, and duplicate_ keeps its OnEnable and Update idle
        // until it is removed.
        return;
    }
    FacadeSlot() = this;
    if (engine::World* world = game_object->GetWorld()) world->DontDestroyOnLoad(game_object);
}

void AdverraEasy::DestroyDuplicate() {
    if (engine::World* world = game_object->GetWorld()) world->Destroy(game_object);
}

void AdverraEasy::OnDestroy() {
    // A duplicate, or an old facade already replaced, must not clear the slot of the live one.
    if (FacadeSlot().Get() == this) FacadeSlot().Reset();
}

void AdverraEasy::OnEnable() {
    // connected_ makes this happen once, however often the component is switched off and on. Awake
    // must have filled the slot, or the last test stops it.
    if (duplicate_ || connected_ || !auto_connect || instance() != this) return;
    connected_ = true;
    // AdverraPlugin::Init splits this at the commas again, so the order counts: app, interstitial
    // unit, rewarded unit.
    Init(AndroidAdmobAppId + "," + AndroidAdmobAdId + "," + AndroidAdmobRewardedAdId);
}

void AdverraEasy::Init(const std::string& key) {
    AdverraPlugin::Init(key);
    AdverraPlugin::Request(AdverraPlugin::ENUM_REQUEST_TYPE::INTERSTITIAL);
    // Reset before Show, which may set it again when no advert can be shown yet.
    m_wait_to_show = false;
    if (auto_show) Show();
}

// A refusal by EnableAd also leaves the request waiting; Update then settles it, showing or
// dropping it once an advert and the configuration are ready.
void AdverraEasy::Show() {
    CorvaneAds* ads = CorvaneAds::Instance();
    if (AdverraPlugin::IsAdReady() && ads && ads->EnableAd()) {
        AdverraPlugin::Show(AdverraPlugin::ENUM_REQUEST_TYPE::INTERSTITIAL);
        m_wait_to_show = false;
    } else {
        m_wait_to_show = true;
    }
}

// Withdraws a waiting request; an interstitial already handed on is not touched.
void AdverraEasy::Hide() { m_wait_to_show = false; }

void AdverraEasy::Update() {
    if (duplicate_ || !m_wait_to_show || !AdverraPlugin::IsAdReady()) return;
    CorvaneAds* ads = CorvaneAds::Instance();
    if (!ads || !ads->IsConfigReady()) return;
    if (ads->EnableAd()) AdverraPlugin::Show(AdverraPlugin::ENUM_REQUEST_TYPE::INTERSTITIAL);
    m_wait_to_show = false;
}

// The order of the tests decides what a reward costs. App-check mode goes first and grants it when
// no app is reported missing. Otherwise rewards must be enabled and the network up; then an advert
// is played, or the reward is granted outright when IsOpenRewardedAds says no.
void AdverraEasy::ShowRewardedAd(ResultCallback result) {
    CorvaneAds* ads = CorvaneAds::Instance();
    // Holds result by reference, so it must not be used once result has been moved into the advert
    // call.
    auto answer = [&result](bool value) {
        if (result) result(value);
    };
    if (!ads || !ads->IsConfigReady()) return answer(false);
    if (ads->EnableCheckApp()) {
        std::optional<CorvaneAds::CheckAppInfo> missing = ads->GetAppInfoNotInstalled();
        if (!missing) return answer(true);
        if (CorvaneDialog* dialog = CorvaneDialog::Instance()) {
            // Copied, because the dialog's callback can run after missing has gone out of scope.
            std::string url = missing->downloadUrl;
            dialog->Show(
                CorvaneDialog::MsgName::GotoDownloadApp,
                [url] { engine::UrlOpener::Open(url, "CorvaneDialog download"); }, missing->checkAppName);
        }
        // Answered at once, without waiting for the dialog; a later request checks the apps
        // afresh.
        return answer(false);
    }
    if (!ads->EnableRewardAd()) return answer(false);
    if (!engine::Reachability::HasNetwork()) {
        ShowTip(CorvaneTextTip::MsgName::NotInternet);
        return answer(false);
    }
    if (ads->IsOpenRewardedAds()) return AdverraPlugin::ShowRewardedAd(std::move(result));
    answer(true);
}

// Dispatcher -----------------------------------------------------------------------------------

const char* AdverraPlugin::TypeName(ENUM_REQUEST_TYPE type) {
    switch (type) {
    case ENUM_REQUEST_TYPE::BANNER_BOTTOM: return "BANNER_BOTTOM";
    case ENUM_REQUEST_TYPE::INTERSTITIAL: return "INTERSTITIAL";
    case ENUM_REQUEST_TYPE::BANNER_TOP: return "BANNER_TOP";
    case ENUM_REQUEST_TYPE::ICON_TOP_LEFT: return "ICON_TOP_LEFT";
    case ENUM_REQUEST_TYPE::ICON_TOP_RIGHT: return "ICON_TOP_RIGHT";
    case ENUM_REQUEST_TYPE::ICON_BOTTOM_LEFT: return "ICON_BOTTOM_LEFT";
    case ENUM_REQUEST_TYPE::ICON_BOTTOM_RIGHT: return "ICON_BOTTOM_RIGHT";
    }
    return "UNKNOWN";
}

void AdverraPlugin::Init(const std::string& key) {
    engine::Log::Info("adverra init ", key);
    // The key "a,b" yields "a", "b" and an empty third part; "a,b,c,d" yields "c,d" as the third,
    // since the last part takes the rest.
    std::string parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t comma = i < 2 ? key.find(',', start) : std::string::npos;
        parts[i] =
            key.substr(std::min(start, key.size()), comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? key.size() : comma + 1;
    }
    AndroidAdmobPlugin::Initialize(parts[0], parts[1], parts[2]);
    if (CorvaneAds* ads = CorvaneAds::Instance()) ads->Initialize();
}

// Loads nothing: interstitials are loaded when shown, and rewarded adverts by CacheRewardedAd.
void AdverraPlugin::Request(ENUM_REQUEST_TYPE type) {
    engine::Log::Info("adverra request ", TypeName(type), " ", static_cast<int>(type));
}

void AdverraPlugin::Request() {
    // Covers the integer values 0 to 6, so a type numbered above that needs a new bound.
    for (int type = 0; type <= 6; ++type) Request(static_cast<ENUM_REQUEST_TYPE>(type));
}

void AdverraPlugin::Show(ENUM_REQUEST_TYPE type) {
    engine::Log::Info("adverra show ", TypeName(type), " ", static_cast<int>(type));
    CorvaneAds* ads = CorvaneAds::Instance();
    if (!ads || !ads->IsConfigReady()) return;
    if (ads->IsUseCorvaneAds())
        ads->Show();
    else
        AndroidAdmobPlugin::Show();
}

bool AdverraPlugin::IsAdReady() {
    CorvaneAds* ads = CorvaneAds::Instance();
    if (!ads || !ads->IsConfigReady()) return false;
    // The other source counts as ready because its Show loads an interstitial on demand and
    // displays it when loaded.
    return ads->IsUseCorvaneAds() ? ads->IsAdsReady() : true;
}

void AdverraPlugin::ShowRewardedAd(AdverraEasy::ResultCallback result) {
    if (!engine::Reachability::HasNetwork()) {
        ShowTip(CorvaneTextTip::MsgName::NotInternet);
        if (result) result(false);
        return;
    }
    // An empty queue is answered below with a tip and false rather than a wait, so the
    // load-and-play branch of AndroidAdmobPlugin::ShowRewardedAd is for direct callers.
    if (AndroidAdmobPlugin::IsReady()) return AndroidAdmobPlugin::ShowRewardedAd(std::move(result));
    ShowTip(CorvaneTextTip::MsgName::RewardedAdNotReady);
    if (result) result(false);
}

void AdverraPlugin::Hide() { engine::Log::Info("adverra hide"); }

bool AdverraPlugin::Share() {
    engine::Log::Info("adverra share");
    return false;
}

// SDK wrapper ----------------------------------------------------------------------------------

void AndroidAdmobPlugin::Initialize(const std::string& app_id, const std::string& unit_id,
                                    const std::string& rewarded_unit_id) {
    AdmobState* state = Admob();
    if (!state) return;
    AdvertSdk::Initialize(app_id);
    state->unit_id = unit_id;
    state->rewarded_unit_id = rewarded_unit_id;
    // The ids must be stored by now, as CacheRewardedAd reads the rewarded one.
    if (engine::Reachability::HasNetwork()) CacheRewardedAd();
}

void AndroidAdmobPlugin::Show() {
    AdmobState* state = Admob();
    if (!state) return;
    // One interstitial is held at a time, so the previous one is destroyed before its successor is
    // made.
    if (state->interstitial) state->interstitial->Destroy();
    engine::Log::Info(LogTag, "插入广告开始缓存... ", state->unit_id);
    Advert advert = AdvertSdk::Create(AdvertSdk::Kind::Interstitial, state->unit_id);
    std::weak_ptr<AdvertSdk::Advert> weak = advert;
    advert->on_loaded = [weak] {
        engine::Log::Info(LogTag, "显示插入广告视频");
        if (Advert shown = weak.lock()) shown->Show();
    };
    advert->on_failed_to_load = [](const std::string& message) {
        engine::Log::Warning(LogTag, "插入广告加载失败 ", message);
    };
    advert->Load(BuildRequest());
    state->interstitial = advert;
    advert->Load(BuildRequest());
}

void AndroidAdmobPlugin::CacheRewardedAd() {
    AdmobState* state = Admob();
    if (!state) return;
    CreateRewarded(state->rewarded_unit_id, [](Advert loaded) {
        // Fetched again rather than captured: the world may have ended or changed before the load
        // answers.
        AdmobState* state = Admob();
        if (!state) return;
        if (loaded)
            state->rewarded_ads.push_back(std::move(loaded));
        else
            state->ScheduleRetry();
    });
}

bool AndroidAdmobPlugin::IsReady() {
    AdmobState* state = Admob();
    return state && !state->rewarded_ads.empty();
}

// Plays the oldest queued advert and loads a replacement after it closes. With an empty queue it
// loads one just for this call and plays it without a refill; if that load fails, it answers false
// and books a retry.
void AndroidAdmobPlugin::ShowRewardedAd(AdverraEasy::ResultCallback result) {
    AdmobState* state = Admob();
    if (!state) {
        if (result) result(false);
        return;
    }
    if (state->rewarded_ads.empty()) {
        engine::Log::Info(LogTag, "显示广告视频");
        // The lambda's call operator is const; going through a shared pointer still allows the
        // callback to be moved out into Play.
        auto shared = std::make_shared<AdverraEasy::ResultCallback>(std::move(result));
        CreateRewarded(state->rewarded_unit_id, [shared](Advert loaded) {
            if (loaded) return Play(loaded, std::move(*shared), false);
            if (*shared) (*shared)(false);
            if (AdmobState* s = Admob()) s->ScheduleRetry();
        });
        return;
    }
    engine::Log::Info(LogTag, "显示缓存广告视频");
    Advert advert = std::move(state->rewarded_ads.front());
    // Taken out before playing, so a second request cannot pick the same advert.
    state->rewarded_ads.pop_front();
    Play(advert, std::move(result), true);
}

size_t AndroidAdmobPlugin::QueuedCount() { return Admob() ? Admob()->rewarded_ads.size() : 0; }
double AndroidAdmobPlugin::RetryDelay() { return Admob() ? Admob()->retry_delay : kFirstRetrySeconds; }
bool AndroidAdmobPlugin::IsRetryPending() { return Admob() && Admob()->retry_pending; }
double AndroidAdmobPlugin::PendingWait() { return IsRetryPending() ? Admob()->pending_wait : 0.0; }
// Due at 30 with the clock at 22.5 gives 7.5. The result can reach 0 or less between the due
// moment and the next frame hook.
double AndroidAdmobPlugin::RetryIn() {
    return IsRetryPending() ? Admob()->retry_due - engine::Time::RealTimeSinceStartup() : 0.0;
}

engine::AdvertSdk::Request AndroidAdmobPlugin::BuildRequest() {
    AdvertSdk::Request request;
    CorvaneAds* ads = CorvaneAds::Instance();
    const CorvaneAds::Configure* config = ads ? ads->Config() : nullptr;
    if (!config || config->admobTestDeviceIds.empty()) {
        engine::Log::Info("正式设备");
    } else {
        engine::Log::Info("测试设备 ", config->admobTestDeviceIds);
        const std::string& list = config->admobTestDeviceIds;
        // For "a,b" start takes 0 and 2 and two ids are added; the end of the list counts as a
        // final comma, which moves start to 4 and ends the loop.
        for (size_t start = 0; start <= list.size();) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            request.test_devices.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
    }
    engine::Log::Info("identifier = ", GameServiceRequests::kGameName);
    return request;
}

// Demonstration --------------------------------------------------------------------------------

void Adverra3to1Sample::OnShowButton() {
    if (AdverraEasy* ads = AdverraEasy::instance()) ads->Show();
}

void Adverra3to1Sample::OnRewardedButton() {
    // An advert that is earned and then closed logs True and then False.
    if (AdverraEasy* ads = AdverraEasy::instance())
        ads->ShowRewardedAd([](bool earned) { engine::Log::Info("视频奖励 ", earned ? "True" : "False"); });
}

void Adverra3to1Sample::Update() {
    // Opens the dialog directly with an empty app name, past the facade's checks, so it can be
    // tried without a missing app.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) return;
    if (CorvaneDialog* dialog = CorvaneDialog::Instance())
        dialog->Show(
            CorvaneDialog::MsgName::GotoDownloadApp, [] { engine::Log::Info("click confirm"); }, "");
}
