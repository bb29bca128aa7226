#pragma once
// Frame time of the current world: every world keeps its own clock, which its Tick advances;
// tests drive Tick with fixed deltas.
#include <cstdint>
#include <optional>

namespace engine {

class Time {
public:
    // Scaled; the fixed step inside a physics step.
    static float    DeltaTime() { return Now().in_fixed ? Now().fixed * Now().scale : Now().delta; }
    static float    UnscaledDeltaTime() { return Now().unscaled_delta; }
    static double   ScaledTime() { return Now().scaled; }           // scaled seconds since start
    static double   RealTimeSinceStartup() { return Now().real; }   // unscaled seconds since start
    static double   TimeSinceLevelLoad() { return Now().scaled - Now().level_load; }
    static float    TimeScale() { return Now().scale; }
    static void     SetTimeScale(float scale);
    static float    FixedDeltaTime() { return Now().fixed; }
    static void     SetFixedDeltaTime(float step);
    static float    MaximumDeltaTime() { return Now().max_delta; } // caps the scaled time one frame may add
    static void     SetMaximumDeltaTime(float cap);
    static uint64_t FrameCount() { return Now().frames; }
    static int      TargetFrameRate() { return Now().target_fps; }
    static void     SetTargetFrameRate(int fps);
    static bool     InFixedStep() { return Now().in_fixed; }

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
    // Outside any world the clock stands still at zero; the world keeps the pointer on its own
    // clock while it is current, so a read is one load.
    static const State kStopped;
    static const State* current_;
    static const State& Now() { return *current_; }
    static State& S();
};

inline const Time::State Time::kStopped{};
inline const Time::State* Time::current_ = &Time::kStopped;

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
