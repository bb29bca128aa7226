#include "engine/core/Object.h"
#include "engine/core/Sanitizers.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace engine {

struct SlotTable {
    std::vector<Object::Slot> slots{Object::Slot{}}; // index 0 is never used
    std::vector<uint32_t> free_list;

    SlotTable() { Publish(); }
    ~SlotTable() {
        Object::slots_ = nullptr;
        Object::slot_count_ = 0;
    }
    void Publish() {
        Object::slots_ = slots.data();
        Object::slot_count_ = slots.size();
    }
};

namespace {

SlotTable& Table() {
    static SlotTable table;
    return table;
}

// Size classes of 16 bytes up to 1 KiB, each carved from slabs of its own; freed blocks go on the
// class's free list. Slabs stay for reuse. Sanitizer builds use the plain heap.
constexpr bool kPooled = !kAddressSanitizer;
constexpr std::size_t kGrain = 16, kLargest = 1024, kSlab = 64 * 1024, kHugeSlab = 2 * 1024 * 1024,
                      kClasses = kLargest / kGrain + 1;

struct FreeBlock {
    FreeBlock* next;
};

struct ObjectPool {
    // Objects are made and freed on one thread (the slot table beside it has no lock either): a
    // lock per object cost more than the rest of the pool's work. Another thread is refused loudly.
    std::thread::id owner;
    void CheckThread() {
        const std::thread::id self = std::this_thread::get_id();
        if (owner == self) [[likely]]
            return;
        if (owner == std::thread::id()) {
            owner = self;
            return;
        }
        std::fputs("engine: a scene object was made or freed off the thread that owns them\n", stderr);
        std::abort();
    }
    FreeBlock* free[kClasses] = {};
    char* cursor[kClasses] = {};
    char* end[kClasses] = {};
    std::size_t slab_size[kClasses] = {};

    void* Take(std::size_t size) {
        const std::size_t c = (size + kGrain - 1) / kGrain;
        CheckThread();
        if (FreeBlock* b = free[c]) {
            free[c] = b->next;
            return b;
        }
        const std::size_t block = c * kGrain;
        if (!cursor[c] || cursor[c] + block > end[c]) {
            // Slabs double up to 2 MiB, which may be backed by huge pages: a hundred thousand
            // objects then cost a few page-table entries instead of thousands.
            std::size_t bytes = slab_size[c] ? std::min(slab_size[c] * 2, kHugeSlab) : kSlab;
            slab_size[c] = bytes;
            if (bytes == kHugeSlab) {
                cursor[c] = static_cast<char*>(::operator new(bytes, std::align_val_t{kHugeSlab}));
                madvise(cursor[c], bytes, MADV_HUGEPAGE);
            } else {
                cursor[c] = static_cast<char*>(::operator new(bytes, std::align_val_t{kGrain}));
            }
            end[c] = cursor[c] + bytes - bytes % block;
        }
        void* p = cursor[c];
        cursor[c] += block;
        return p;
    }

    void Give(void* p, std::size_t size) {
        const std::size_t c = (size + kGrain - 1) / kGrain;
        CheckThread();
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free[c];
        free[c] = b;
    }
};

ObjectPool& Pool() {
    static ObjectPool* pool = new ObjectPool(); // outlives every object, even static ones
    return *pool;
}

} // namespace

void* Object::operator new(std::size_t size) {
    if (!kPooled || size > kLargest) return ::operator new(size);
    return Pool().Take(size);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size > kLargest) return ::operator delete(p);
    Pool().Give(p, size);
}

Object::Object() {
    SlotTable& t = Table();
    if (!t.free_list.empty()) {
        slot_index_ = t.free_list.back();
        t.free_list.pop_back();
    } else {
        slot_index_ = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        t.Publish();
    }
    Slot& s = t.slots[slot_index_];
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.object = this;
    slot_generation_ = s.generation;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[slot_index_];
    s.object = nullptr;
    t.free_list.push_back(slot_index_);
}

} // namespace engine
