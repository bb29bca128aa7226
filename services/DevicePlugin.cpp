#include "services/DevicePlugin.h"

DevicePlugin::Answers& DevicePlugin::Current() {
    static Answers answers;
    return answers;
}

std::string DevicePlugin::GetUUID() { return Current().uuid; }
std::string DevicePlugin::GetCountryCode() { return Current().country_code; }
std::string DevicePlugin::GetDeviceModelDetail() { return Current().device_model_detail; }
std::string DevicePlugin::GetSysVersion() { return Current().sys_version; }
void DevicePlugin::SetAnswers(Answers answers) { Current() = std::move(answers); }
