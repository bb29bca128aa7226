#pragma once
// Our code and a reference doing the same work on the same bytes, timed alternately in one
// benchmark so both see the same machine state. Reports each side's time per run, their ratio
// and whether the ratio meets the target; the caller checks the outputs agree before timing.
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

template <class Ours, class Reference>
void SideBySide(benchmark::State& state, double target, Ours&& ours, Reference&& reference) {
    using Clock = std::chrono::steady_clock;
    Clock::duration ours_time{}, reference_time{};
    bool ours_first = true;
    for (auto _ : state) {
        // Alternate which side runs first so neither always finds the caches warmed by the other.
        auto t0 = Clock::now();
        if (ours_first) ours(); else reference();
        auto t1 = Clock::now();
        if (ours_first) reference(); else ours();
        auto t2 = Clock::now();
        ours_time += ours_first ? t1 - t0 : t2 - t1;
        reference_time += ours_first ? t2 - t1 : t1 - t0;
        ours_first = !ours_first;
    }
    const double runs = static_cast<double>(state.iterations());
    const double ours_us = std::chrono::duration<double, std::micro>(ours_time).count() / runs;
    const double reference_us = std::chrono::duration<double, std::micro>(reference_time).count() / runs;
    const double ratio = reference_us > 0 ? ours_us / reference_us : 0;
    state.counters["ours_us"] = ours_us;
    state.counters["reference_us"] = reference_us;
    state.counters["ratio"] = ratio;
    char label[64];
    std::snprintf(label, sizeof label, "ratio %.2fx, target %.2fx: %s", ratio, target,
                  ratio <= target ? "met" : "MISSED");
    state.SetLabel(label);
}
