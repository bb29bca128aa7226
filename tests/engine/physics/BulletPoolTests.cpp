// The allocator Bullet runs on: blocks of every size come back cleared, aligned as asked and
// apart from one another, freed blocks are handed out again, and blocks Bullet's own allocator
// made before it was installed are freed the way that allocator frees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "engine/physics/BulletPool.h"

namespace {

using namespace engine;

bool Cleared(const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (c[i]) return false;
    return true;
}

TEST(BulletPool, BlocksComeClearedAlignedAndApart) {
    struct Case {
        size_t size;
        int alignment;
    };
    // Empty, the smallest, class edges, a tree node, the largest pooled, just past it, large and
    // over-aligned.
    const Case cases[] = {{0, 16}, {1, 16}, {16, 16}, {17, 16}, {48, 16}, {512, 16}, {513, 16}, {5000, 16}, {64, 64}};
    for (const Case& c : cases) {
        std::vector<void*> blocks;
        for (int i = 0; i < 40; ++i) {
            void* p = bullet_pool::Allocate(c.size, c.alignment);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(c.alignment), 0u) << c.size;
            EXPECT_TRUE(Cleared(p, c.size)) << c.size;
            std::memset(p, 0xAB, c.size);
            blocks.push_back(p);
        }
        // Writing each block whole left the others as they were.
        for (void* p : blocks) {
            const auto* bytes = static_cast<const unsigned char*>(p);
            for (size_t k = 0; k < c.size; ++k) ASSERT_EQ(bytes[k], 0xAB) << c.size;
        }
        for (void* p : blocks) bullet_pool::Free(p);
        // A block handed out again is cleared again, though it was written all over.
        void* again = bullet_pool::Allocate(c.size, c.alignment);
        EXPECT_TRUE(Cleared(again, c.size)) << c.size;
        bullet_pool::Free(again);
    }
}

TEST(BulletPool, FreedBlocksAreHandedOutAgain) {
    std::set<void*> first;
    for (int i = 0; i < 10; ++i) first.insert(bullet_pool::Allocate(48, 16));
    for (void* p : first) bullet_pool::Free(p);
    for (int i = 0; i < 10; ++i) {
        void* p = bullet_pool::Allocate(40, 16);
        EXPECT_EQ(first.count(p), 1u);
    }
}

TEST(BulletPool, TakesBackABlockBulletsOwnAllocatorMade) {
    // Bullet's default: calloc'd with room to align, the allocation's start in the word before.
    const size_t size = 48;
    char* real = static_cast<char*>(std::calloc(1, size + sizeof(void*) + 15));
    auto* block = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(real) + sizeof(void*) + 15) & ~uintptr_t(15));
    std::memcpy(block - sizeof(void*), &real, sizeof real);
    // The sanitizer build reports a wrong free or a leak here.
    bullet_pool::Free(block);
    bullet_pool::Free(nullptr);
}

} // namespace
