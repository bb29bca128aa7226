#include "services/MiscPlugin.h"

#include "engine/core/Time.h"

int MiscPlugin::GetIOSYear() { return engine::WallClock::LocalNow().year; }
int MiscPlugin::GetIOSMonth() { return engine::WallClock::LocalNow().month; }
int MiscPlugin::GetIOSDay() { return engine::WallClock::LocalNow().day; }
int MiscPlugin::GetIOSHour() { return engine::WallClock::LocalNow().hour; }
int MiscPlugin::GetIOSMin() { return engine::WallClock::LocalNow().minute; }
int MiscPlugin::GetIOSSec() { return engine::WallClock::LocalNow().second; }
