/*
 * Answers platform queries with constants and takes date and time parts from engine::WallClock.
 */
#include "services/MiscPlugin.h"

#include "engine/core/Time.h"

// Returns at once without reading the texts, so a caller never waits for a button.
int MiscPlugin::ShowMessageBox1(const std::string&, const std::string&, const std::string&) { return 0; }
int MiscPlugin::ShowMessageBox2(const std::string&, const std::string&, const std::string&, const std::string&) {
    return 0;
}
std::string MiscPlugin::GetMacAddr() { return "000000000000"; }
int MiscPlugin::GetAppAcctiveTimes() { return 0; }

// Every getter here reads the clock separately, so parts fetched one after another may fall on
// either side of a minute or of midnight.
int MiscPlugin::GetIOSYear() { return engine::WallClock::LocalNow().year; }
int MiscPlugin::GetIOSMonth() { return engine::WallClock::LocalNow().month; }
int MiscPlugin::GetIOSDay() { return engine::WallClock::LocalNow().day; }
int MiscPlugin::GetIOSHour() { return engine::WallClock::LocalNow().hour; }
int MiscPlugin::GetIOSMin() { return engine::WallClock::LocalNow().minute; }
int MiscPlugin::GetIOSSec() { return engine::WallClock::LocalNow().second; }
std::int64_t MiscPlugin::GetSystemSecond() { return engine::WallClock::NowSeconds(); }
