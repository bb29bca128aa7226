#pragma once
// A read-only list over items someone shares: a block of its own, a run inside a larger block, or
// a list inside a shared asset. Copies point at the same items and keep their owner alive, so a
// loaded table or model hands out lists without copying them.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class SharedList {
public:
    SharedList() = default;
    // Items of their own, for lists made outside a load; implicit, so a list reads like a vector.
    SharedList(const std::vector<T>& items) {
        if (items.empty()) return;
        auto block = std::make_shared<T[]>(items.size());
        std::copy(items.begin(), items.end(), block.get());
        *this = SharedList(std::move(block), 0, items.size());
    }
    // `count` items of a shared block from `first` on.
    SharedList(std::shared_ptr<const T[]> block, size_t first, size_t count)
        : owner_(std::move(block)), data_(static_cast<const T*>(owner_.get()) + first), size_(count) {}
    // A list that lives inside a shared owner (e.g. a vector within a loaded asset).
    template <class Owner>
    SharedList(const std::shared_ptr<Owner>& owner, const std::vector<T>& items)
        : owner_(owner), data_(items.data()), size_(items.size()) {}

    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    const T* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t i) const { return data_[i]; }

private:
    std::shared_ptr<const void> owner_;
    const T* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace engine
