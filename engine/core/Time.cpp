#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <chrono>
#include <ctime>

namespace engine {

Time::State& Time::S() {
    if (World* w = World::Current()) return w->time_;
    // Outside any world the clock stands still at zero.
    static State none;
    none = State{};
    return none;
}

void     Time::SetTimeScale(float scale) { S().scale = scale < 0 ? 0 : scale; }
void     Time::SetFixedDeltaTime(float step) { if (step > 0) S().fixed = step; }
void     Time::SetMaximumDeltaTime(float cap) { if (cap > 0) S().max_delta = cap; }
void     Time::SetTargetFrameRate(int fps) { S().target_fps = fps; }
void     Time::Reset() { S() = State{}; }

namespace {
std::optional<int64_t>& Override() {
    static std::optional<int64_t> value;
    return value;
}
} // namespace

int64_t WallClock::NowSeconds() {
    if (Override()) return *Override();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

WallClock::Date WallClock::ToLocal(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

WallClock::Date WallClock::LocalNow() { return ToLocal(NowSeconds()); }
void WallClock::SetOverride(std::optional<int64_t> seconds) { Override() = seconds; }

bool WallClock::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int WallClock::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace engine
