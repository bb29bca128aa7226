#pragma once
// The main of the benchmarks that load game content: the real content root, quiet logs, then
// every registered benchmark.
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

namespace bench {

inline int RunContentBenchmarks(int argc, char** argv) {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
