#pragma once
// Fixed-capacity ring between one producer thread and one consumer thread. One slot always stays
// free, so a ring of N holds N - 1 entries. The two indexes are the only shared state: an entry is
// stored before the write index passes it and taken before the read index passes it.
#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace ZNetSdk {

template <class T, size_t N> class CircleBuffer {
    static_assert(N >= 2, "a ring needs a free slot");

public:
    static constexpr size_t kCapacity = N;

    // Producer side. False, leaving the entry with the caller, when the ring is full.
    bool write(T& entry) {
        const size_t w = m_write_index.load(std::memory_order_relaxed);
        const size_t next = (w + 1) % N;
        if (next == m_read_index.load(std::memory_order_acquire)) return false;
        m_datas[w] = std::move(entry);
        m_write_index.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side. False when empty; else the oldest entry, its slot emptied.
    bool read(T& out) {
        const size_t r = m_read_index.load(std::memory_order_relaxed);
        if (r == m_write_index.load(std::memory_order_acquire)) return false;
        out = std::move(m_datas[r]);
        m_datas[r] = T{};
        m_read_index.store((r + 1) % N, std::memory_order_release);
        return true;
    }

    size_t Count() const {
        const size_t w = m_write_index.load(std::memory_order_acquire);
        const size_t r = m_read_index.load(std::memory_order_acquire);
        return (w + N - r) % N;
    }

    // Only while no producer runs.
    void Clear() {
        for (T& slot : m_datas) slot = T{};
        m_read_index.store(0);
        m_write_index.store(0);
    }

private:
    std::array<T, N> m_datas{};
    std::atomic<size_t> m_read_index{0};
    std::atomic<size_t> m_write_index{0};
};

} // namespace ZNetSdk
