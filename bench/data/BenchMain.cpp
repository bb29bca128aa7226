// The one main of the data benchmarks: the real content root, then every registered benchmark.
// Other files in this folder register benchmarks only.
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
