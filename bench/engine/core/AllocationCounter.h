#pragma once
// Counts the heap allocations of this program between Start and Stop (benchmarks and the
// steady-frame tests link it; it replaces operator new for the whole program).
namespace bench {
void StartCountingAllocations();
long StopCountingAllocations(); // the allocations since Start
} // namespace bench
