// The one main of the data benchmarks: the real content root, then every registered benchmark.
// Other files in this folder register benchmarks only.
#include "bench/ContentBenchMain.h"

int main(int argc, char** argv) { return bench::RunContentBenchmarks(argc, argv); }
