/*
 * Looks up the build's addresses and ids anew on each call, keeping no copy, and extends one of
 * them into the support address.
 */
#include "data/GameDefine.h"

#include "engine/core/Settings.h"
#include "services/DevicePlugin.h"
#include "services/HttpRequest.h"

std::string GameDefine::account_url() { return engine::BuildSettings::Get("account_url"); }
std::string GameDefine::review_url() { return engine::BuildSettings::Get("review_url"); }
std::string GameDefine::cross_promotion_app_id() { return engine::BuildSettings::Get("cross_promotion_app_id"); }

std::string GameDefine::GetSupportUrl() {
    std::string url = engine::BuildSettings::Get("support_url");
    // The empty test must come first, since back() on an empty string is undefined. An address
    // ending in "help" becomes "help?&country=..."; "help?" gets no second mark.
    if (url.empty() || url.back() != '?') url.push_back('?');
    url += "&country=" + PercentEncode(DevicePlugin::GetCountryCode());
    url += "&device=" + PercentEncode(DevicePlugin::GetDeviceModelDetail());
    url += "&os=" + PercentEncode(DevicePlugin::GetSysVersion());
    url += "&game=Morbrik";
    url += "&gamever=2.1.8";
    // The address itself may hold blanks too.
    std::string out;
    for (char c : url) {
        if (c == ' ')
            out += "%20";
        else
            out.push_back(c);
    }
    return out;
}
