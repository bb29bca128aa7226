#pragma once
// The cross-promotion layer: the advert configuration fetched at start (which kind of interstitial,
// which switches are on, whether rewards first ask for the maker's other applications), the house
// page in the web view, and the installed-applications query with its cache.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

class CorvaneAds : public engine::Component {
    ENGINE_COMPONENT(CorvaneAds, engine::Component)
public:
    static constexpr std::string_view kConfigPath = "/static/corvane/CorvaneAds.txt";
    static constexpr std::string_view kHousePagePath =
        "/static/corvane/KinShelf/main.html?lang={0}&packet={1}&screenW={2}&screenH={3}";

    struct CheckAppInfo {
        int China = 0, Global = 0, iOS = 0, Android = 0;
        std::string packNameEndString, checkAppName, checkPackName, downloadUrl;
    };
    // Absent members, and members of another JSON type, keep 0 or the empty text.
    struct Configure {
        std::string apple, google, taptap;
        int adsType = 0;
        int useRewardChinaiOS = 0, useRewardGlobaliOS = 0, useRewardChinaAndroid = 0, useRewardGlobalAndroid = 0;
        std::string admobTestDeviceIds;
        int enableAd = 0, enableRewardAd = 0, enableCheckApp = 0;
        std::vector<CheckAppInfo> checkAppDatas;

        // None, with the reason, for a text that is not a JSON object.
        static std::optional<Configure> Parse(std::string_view text, std::string* why = nullptr);
    };

    // The holder on its persistent object "CorvaneAds", made when missing; none without a world.
    static CorvaneAds* Instance();
    // The address of the configuration: the build setting "ads_config_url".
    static std::string ConfigUrl();
    // The build setting "ads_resource_url" + the house page's path, its four values filled in.
    static std::string HousePageUrl();
    // Chinese, Chinese Simplified or Chinese Traditional.
    static bool IsChineseDevice();

    const Configure* Config() const { return _config ? &*_config : nullptr; }
    void Initialize();
    bool IsConfigReady() const { return _config.has_value(); }
    bool IsUseCorvaneAds() const { return _config && _config->adsType == 0; }
    bool EnableAd() const { return _config && _config->enableAd == 1; }
    bool EnableRewardAd() const { return _config && _config->enableRewardAd == 1; }
    bool EnableCheckApp() const { return _config && _config->enableCheckApp == 1; }
    bool IsOpenRewardedAds() const;
    bool IsAdsReady() const { return _isReady && !_isError; }
    bool IsError() const { return _isError; }
    void Show();
    void Hide();
    // The first promoted application that applies here and is not installed.
    std::optional<CheckAppInfo> GetAppInfoNotInstalled() const;

    // The web view's answers.
    void OnFinishLoading();
    void OnFailLoading();
    void OnJsCallback(const std::string& command);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task InitializeTask();

    bool _isReady = false;
    bool _isError = false;
    std::optional<Configure> _config;
    bool subscribed_ = false;
};

// Whether another application is installed, asked of the package manager once per package and run.
class CheckAppInstalled {
public:
    static bool IsInstallApp(const std::string& android_package, const std::string& other_package);
};

// Starts the maker's other game when first enabled.
class CheckAppInstall : public engine::Component {
    ENGINE_COMPONENT(CheckAppInstall, engine::Component)
public:
    static constexpr const char* kPackage = "com.corvanegame.android.skylark3";
    static bool openPackage(const std::string& package);
    void OnEnable() override;

private:
    bool opened_ = false;
};
