#include "engine/physics/BulletPool.h"

#include "engine/core/Sanitizers.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace engine::bullet_pool {

namespace {

// Each block is preceded by 16 bytes: a tag, then its size class (or, for a large block, the
// start of the allocation it sits in).
constexpr size_t kHeader = 16, kGrain = 16, kClasses = 32; // pooled up to 512 bytes
constexpr size_t kSlab = 64 * 1024;
constexpr uint64_t kPooled = 0x506f6f6c426c6b31ull, kLarge = 0x4c617267426c6b31ull;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses] = {};
    char* slab = nullptr; // the slab blocks are cut from; its first word links the one before
    size_t left = 0;
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

struct Lock {
    explicit Lock(Pool& p) : pool(p) {
        while (pool.busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Lock() { pool.busy.clear(std::memory_order_release); }
    Pool& pool;
};

uint64_t* HeaderOf(void* block) { return reinterpret_cast<uint64_t*>(static_cast<char*>(block) - kHeader); }

// Bullet's default aligned block: the start of its allocation in the word before it.
void FreeForeign(void* block) { std::free(*(reinterpret_cast<void**>(block) - 1)); }

} // namespace

void* Allocate(size_t size, int alignment) {
    const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 1;
    void* out = nullptr;
    if (align <= kGrain && size <= kClasses * kGrain) {
        const size_t cls = size == 0 ? 0 : (size - 1) / kGrain;
        Pool& pool = ThePool();
        Lock lock(pool);
        if (FreeBlock* b = pool.free[cls]) {
            pool.free[cls] = b->next;
            out = b;
        } else {
            const size_t need = kHeader + (cls + 1) * kGrain;
            if (pool.left < need) {
                char* slab = static_cast<char*>(std::malloc(kSlab));
                if (!slab) return nullptr;
                std::memcpy(slab, &pool.slab, sizeof pool.slab);
                pool.slab = slab;
                pool.left = kSlab - kGrain;
            }
            char* at = pool.slab + (kSlab - pool.left);
            pool.left -= need;
            out = at + kHeader;
            HeaderOf(out)[0] = kPooled;
            HeaderOf(out)[1] = cls;
        }
    } else {
        char* real = static_cast<char*>(std::malloc(size + kHeader + align));
        if (!real) return nullptr;
        const uintptr_t start = reinterpret_cast<uintptr_t>(real) + kHeader;
        out = reinterpret_cast<void*>((start + align - 1) & ~(uintptr_t(align) - 1));
        HeaderOf(out)[0] = kLarge;
        HeaderOf(out)[1] = reinterpret_cast<uintptr_t>(real);
    }
    // Bullet's own allocator hands out cleared blocks.
    std::memset(out, 0, size);
    return out;
}

void Free(void* block) {
    if (!block) return;
    const uint64_t* header = HeaderOf(block);
    if (header[0] == kPooled) {
        Pool& pool = ThePool();
        Lock lock(pool);
        auto* b = static_cast<FreeBlock*>(block);
        b->next = pool.free[header[1]];
        pool.free[header[1]] = b;
    } else if (header[0] == kLarge) {
        std::free(reinterpret_cast<void*>(header[1]));
    } else {
        FreeForeign(block);
    }
}

void Install() {
    // Sanitizer builds keep Bullet on the plain heap too.
    if constexpr (kAddressSanitizer) return;
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(Allocate, Free);
        return true;
    }();
    (void)installed;
}

} // namespace engine::bullet_pool
