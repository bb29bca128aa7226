#pragma once
// Counts the heap allocations of this program between Start and Stop.
namespace bench {
void StartCountingAllocations();
long StopCountingAllocations(); // the allocations since Start
} // namespace bench
