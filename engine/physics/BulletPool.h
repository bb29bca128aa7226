#pragma once
// The allocator every Bullet allocation goes through once physics is linked in: small blocks
// come from free lists by size instead of calloc. Bullet's trees make and drop a node each time
// a resting body moves between its two trees, several times a frame. Not in sanitizer builds.
// Internal to engine/physics.
#include <cstddef>

namespace engine::bullet_pool {

// As Bullet's own aligned allocator: the block cleared, `alignment` a power of two.
void* Allocate(size_t size, int alignment);
// Also takes blocks Bullet's own allocator made before this one was installed.
void Free(void* block);
// Installs the two as Bullet's aligned allocator; later calls do nothing.
void Install();

} // namespace engine::bullet_pool
