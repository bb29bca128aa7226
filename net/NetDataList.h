#pragma once
// The element store of NetDataObject and NetDataArray: a vector whose block may come from the
// arena of the payload it was decoded from, so one decode makes a few allocations, not one per
// container. Every container in an arena holds a reference on it; the arena goes with the last.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <utility>

namespace ZNetSdk {

class NetDataArena {
public:
    // An arena with one reference, held by the caller: the thread's spent one when it is big
    // enough, else a new one.
    static NetDataArena* Create(size_t first_chunk);
    void Retain() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) Destroy();
    }
    void* Allocate(size_t bytes, size_t align) {
        uintptr_t at = (reinterpret_cast<uintptr_t>(next_) + (align - 1)) & ~uintptr_t(align - 1);
        if (next_ && at + bytes <= reinterpret_cast<uintptr_t>(end_)) [[likely]] {
            next_ = reinterpret_cast<char*>(at + bytes);
            return reinterpret_cast<void*>(at);
        }
        return AllocateInNewChunk(bytes, align);
    }

private:
    struct Chunk {
        Chunk* previous;
    };
    explicit NetDataArena(size_t first_chunk) : first_size_(first_chunk) {}
    void* AllocateInNewChunk(size_t bytes, size_t align);
    void Destroy();

    std::atomic<uint32_t> refs_{1};
    char* next_ = nullptr;
    char* end_ = nullptr;
    Chunk* chunks_ = nullptr;      // those after the first, which shares the arena's allocation
    size_t first_size_;
    size_t chunk_size_ = 0;        // of the next chunk
};

template <class T> class NetDataList {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    NetDataList() noexcept = default;
    // Plain items copied in one go, into the arena when one is given.
    NetDataList(const T* first, size_t n, NetDataArena* arena = nullptr) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (n) std::memcpy(fill(n, arena), first, n * sizeof(T));
    }
    template <class A> explicit NetDataList(const std::vector<T, A>& items) : NetDataList(items.data(), items.size()) {}
    // A copy lives on the heap, whatever the original's block.
    NetDataList(const NetDataList& other) {
        reserve(other.size_);
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (other.size_) std::memcpy(data_, other.data_, other.size_ * sizeof(T));
            size_ = other.size_;
        } else {
            for (const T& item : other) new (data_ + size_++) T(item);
        }
    }
    NetDataList(NetDataList&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)), arena_(std::exchange(other.arena_, nullptr)) {}
    NetDataList& operator=(const NetDataList& other) {
        if (this != &other) *this = NetDataList(other);
        return *this;
    }
    NetDataList& operator=(NetDataList&& other) noexcept {
        if (this != &other) {
            Drop();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
            arena_ = std::exchange(other.arena_, nullptr);
        }
        return *this;
    }
    ~NetDataList() { Drop(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (n > capacity_) MoveTo(static_cast<T*>(::operator new(n * sizeof(T))), n, nullptr);
    }
    // As reserve, with the block from the arena when the list holds nothing yet.
    void reserve(size_t n, NetDataArena* arena) {
        if (n <= capacity_) return;
        if (capacity_ != 0 || !arena) return reserve(n);
        data_ = static_cast<T*>(arena->Allocate(n * sizeof(T), alignof(T)));
        capacity_ = uint32_t(n);
        arena->Retain();
        arena_ = arena;
    }

    // An empty list made `n` plain items long, their values left for the caller to write.
    T* fill(size_t n, NetDataArena* arena) {
        static_assert(std::is_trivially_copyable_v<T>);
        reserve(n, arena);
        size_ = uint32_t(n);
        return data_;
    }

    template <class... A> T& emplace_back(A&&... args) {
        if (size_ == capacity_) [[unlikely]]
            reserve(capacity_ < 4 ? 4 : size_t(capacity_) * 2);
        T* at = new (data_ + size_) T(std::forward<A>(args)...);
        ++size_;
        return *at;
    }
    void push_back(T value) { emplace_back(std::move(value)); }

    void erase(const T* at) {
        T* p = data_ + (at - data_);
        std::move(p + 1, end(), p);
        data_[--size_].~T();
    }

    bool operator==(const NetDataList& other) const {
        if (size_ != other.size_) return false;
        for (size_t i = 0; i < size_; ++i)
            if (!(data_[i] == other.data_[i])) return false;
        return true;
    }

private:
    // Elements move to `to`; the old block goes back where it came from.
    void MoveTo(T* to, size_t capacity, NetDataArena* arena) {
        for (size_t i = 0; i < size_; ++i) {
            new (to + i) T(std::move(data_[i]));
            data_[i].~T();
        }
        FreeBlock();
        data_ = to;
        capacity_ = uint32_t(capacity);
        arena_ = arena;
    }
    void FreeBlock() {
        if (arena_) arena_->Release();
        else ::operator delete(data_);
    }
    void Drop() {
        for (size_t i = 0; i < size_; ++i) data_[i].~T();
        FreeBlock();
        data_ = nullptr;
        size_ = capacity_ = 0;
        arena_ = nullptr;
    }

    T* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
    NetDataArena* arena_ = nullptr;  // the block's owner; none for a heap block
};

// A UTF-8 text held like the typed arrays, so a decoded one sits in its payload's arena.
class NetDataText : public NetDataList<char> {
public:
    NetDataText() noexcept = default;
    NetDataText(std::string_view text, NetDataArena* arena) : NetDataList(text.data(), text.size(), arena) {}
    explicit NetDataText(std::string_view text) : NetDataText(text, nullptr) {}
    explicit NetDataText(const std::string& text) : NetDataText(std::string_view(text), nullptr) {}
    explicit NetDataText(const char* text) : NetDataText(std::string_view(text), nullptr) {}

    std::string_view View() const { return {data(), size()}; }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const { return View(); }
    bool operator==(const NetDataText& other) const { return View() == other.View(); }
    friend bool operator==(const NetDataText& text, std::string_view other) { return text.View() == other; }
};

} // namespace ZNetSdk
