#pragma once
// How many times any object's layer has changed, process-wide: a reader that copied layers can
// tell, without looking at every object, that none has changed since.
#include <cstdint>

namespace engine {

uint64_t LayerChangeCount();

} // namespace engine
