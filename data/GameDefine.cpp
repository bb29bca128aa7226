#include "data/GameDefine.h"

#include "engine/core/Settings.h"
#include "services/DevicePlugin.h"

namespace {

// Keeps RFC 3986 unreserved characters; a device name cannot add parameters or break the link.
std::string PercentEncode(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

} // namespace

std::string GameDefine::account_url() { return engine::BuildSettings::Get("account_url"); }
std::string GameDefine::review_url() { return engine::BuildSettings::Get("review_url"); }
std::string GameDefine::cross_promotion_app_id() { return engine::BuildSettings::Get("cross_promotion_app_id"); }

std::string GameDefine::GetSupportUrl() {
    std::string url = engine::BuildSettings::Get("support_url");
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
