#pragma once
// Device-information queries. No native plug-in stands behind them on this platform: every answer
// is the empty text unless a test sets one.
#include <string>

class DevicePlugin {
public:
    static std::string GetUUID();
    static std::string GetCountryCode();
    static std::string GetDeviceModelDetail();
    static std::string GetSysVersion();
    // Nothing reads these; empty on this platform too.
    static std::string GetDeviceModel() { return {}; }
    static std::string GetLanguageCode() { return {}; }
    static std::string GetAppVersion() { return {}; }
    static std::string GetAppBundleId() { return {}; }

    // What the stand-in answers; tests set it to play a particular phone.
    struct Answers {
        std::string uuid;
        std::string country_code;
        std::string device_model_detail;
        std::string sys_version;
    };
    static void SetAnswers(Answers answers);
    static void ResetAnswers() { SetAnswers({}); }

private:
    static Answers& Current();
};
