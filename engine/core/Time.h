#pragma once
// Frame time of the current world: every world keeps its own clock, which its Tick advances;
// tests drive Tick with fixed deltas.
#include <cstdint>
#include <optional>

namespace engine {

class Time {
public:
    static float    DeltaTime();            // scaled; the fixed step inside a physics step
    static float    UnscaledDeltaTime();
    static double   ScaledTime();           // scaled seconds since start
    static double   RealTimeSinceStartup(); // unscaled seconds since start
    static double   TimeSinceLevelLoad();
    static float    TimeScale();
    static void     SetTimeScale(float scale);
    static float    FixedDeltaTime();
    static void     SetFixedDeltaTime(float step);
    static float    MaximumDeltaTime();     // caps the scaled time one frame may add
    static void     SetMaximumDeltaTime(float cap);
    static uint64_t FrameCount();
    static int      TargetFrameRate();
    static void     SetTargetFrameRate(int fps);
    static bool     InFixedStep();

    // The current world's clock back to zero (a new world starts at zero).
    static void Reset();

private:
    friend class World;
    struct State {
        float delta = 0, unscaled_delta = 0, scale = 1, fixed = 0.02f, max_delta = 1.0f / 3.0f;
        double scaled = 0, real = 0, level_load = 0;
        uint64_t frames = 0;
        int target_fps = 60;
        bool in_fixed = false;
    };
    static State& S();
};

// Wall-clock date and time for rules that span sessions (absences, daily resets).
// Tests can pin it.
class WallClock {
public:
    struct Date { int year, month, day, hour, minute, second; };

    static int64_t NowSeconds();            // seconds since the Unix epoch
    static Date    LocalNow();
    static Date    ToLocal(int64_t seconds);
    static void    SetOverride(std::optional<int64_t> seconds);

    static bool IsLeapYear(int year);
    static int  DaysInMonth(int year, int month); // 0 outside months 1..12
};

} // namespace engine
