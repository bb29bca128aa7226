#pragma once
// Adverts. `AdverraEasy` is the one entry point the game uses: it starts the advert stack,
// keeps an interstitial request pending until one can be shown, and runs a rewarded advert
// with a yes/no result, by the switches of the advert configuration (CorvaneAds).
// `AdverraPlugin` chooses between the house page and the advert SDK; `AndroidAdmobPlugin` wraps
// the SDK: interstitials loaded per show and a queue of preloaded rewarded adverts.
//
// On a desktop the SDK has no advert to show, so a pack is paid only through the paths that need
// none (rewarded adverts closed for the region, or every promoted application installed).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/AdvertSdk.h"

class AdverraEasy : public engine::Component {
    ENGINE_COMPONENT(AdverraEasy, engine::Component)
public:
    using ResultCallback = std::function<void(bool earned)>;

    // The facade, or none when no scene holds one.
    static AdverraEasy* instance();

    void Init(const std::string& key);
    void Show();
    void Hide();
    void ShowRewardedAd(ResultCallback result);
    bool IsWaitingToShow() const { return m_wait_to_show; }

    bool auto_connect = false;
    bool auto_show = false;
    std::string AndroidAdmobAppId, AndroidAdmobAdId, AndroidAdmobRewardedAdId;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void DestroyDuplicate();

private:
    bool m_wait_to_show = false;
    bool duplicate_ = false;
    bool connected_ = false;
};

class AdverraPlugin {
public:
    enum class ENUM_REQUEST_TYPE {
        BANNER_BOTTOM = 0,
        INTERSTITIAL = 1,
        BANNER_TOP = 2,
        ICON_TOP_LEFT = 3,
        ICON_TOP_RIGHT = 4,
        ICON_BOTTOM_LEFT = 5,
        ICON_BOTTOM_RIGHT = 6,
    };
    static const char* TypeName(ENUM_REQUEST_TYPE type);

    static void Init(const std::string& key);
    static void Request(ENUM_REQUEST_TYPE type);
    static void Request();
    static void Show(ENUM_REQUEST_TYPE type);
    static bool IsAdReady();
    static void ShowRewardedAd(AdverraEasy::ResultCallback result);
    static void Hide();
    static bool IsVisible() { return false; }
    static bool Share();
};

class AndroidAdmobPlugin {
public:
    static constexpr const char* LogTag = "RewardAd";
    // A rewarded advert that fails to load or show is loaded again after this delay, doubled
    // after each failure up to the cap, back to the first after a load succeeds.
    static constexpr double kFirstRetrySeconds = 2.0;
    static constexpr double kMaxRetrySeconds = 120.0;

    static void Initialize(const std::string& app_id, const std::string& unit_id, const std::string& rewarded_unit_id);
    static void Show();
    static void CacheRewardedAd();
    static bool IsReady();
    static void ShowRewardedAd(AdverraEasy::ResultCallback result);

    static size_t QueuedCount();
    static double RetryDelay(); // the delay the next failure waits
    static bool IsRetryPending();
    static double RetryIn(); // seconds until the pending retry loads
    static double PendingWait(); // the whole wait of the pending retry
    static engine::AdvertSdk::Request BuildRequest();
};

// Demonstration scripts of the plug-in: two buttons (an interstitial, a rewarded advert whose
// result is logged) and the download dialog on the key 1.
class Adverra3to1Sample : public engine::Component {
    ENGINE_COMPONENT(Adverra3to1Sample, engine::Component)
public:
    void OnShowButton();
    void OnRewardedButton();
    void Update() override;
};

class Adverra3to1SampleUI : public engine::Component {
    ENGINE_COMPONENT(Adverra3to1SampleUI, engine::Component)
public:
    static Adverra3to1SampleUI* instance() { return instance_.Get(); }
    void Awake() override { instance_ = this; }

private:
    static inline engine::Handle<Adverra3to1SampleUI> instance_;
};
