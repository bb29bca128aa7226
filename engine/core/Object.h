#pragma once
// Base of everything that lives in a world (scene objects and components) and the handles that
// refer to them across frames. A handle is an index and a generation: once its object is gone
// (at the end of the frame it was destroyed in) the handle answers none.
#include <cstdint>
#include <cstddef>
#include <new>
#include <string>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return slot_index_; }
    uint32_t SlotGeneration() const { return slot_generation_; }
    // True between Destroy() and the end of that frame.
    bool IsDestroyPending() const { return destroy_pending_; }

    // Inline: handles resolve many times a frame.
    static Object* Resolve(uint32_t index, uint32_t generation) {
        if (index == 0 || index >= slot_count_) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }

    // Objects of one size come from the same slabs, so a phase walking thousands of components
    // of a type reads dense memory instead of chasing pointers over the whole heap.
    static void* operator new(std::size_t size);
    static void  operator delete(void* p, std::size_t size) noexcept;
    // Over-aligned types take the plain heap.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void  operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

protected:
    bool destroy_pending_ = false;
    friend class World;

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    friend struct SlotTable;
    // The table's storage, kept current by Object.cpp whenever the table grows.
    static inline const Slot* slots_ = nullptr;
    static inline size_t slot_count_ = 0;

    uint32_t slot_index_ = 0;
    uint32_t slot_generation_ = 0;
};

// Small lists that every scene object carries (its components) come from the same slabs.
template <class T>
struct SlabAllocator {
    using value_type = T;
    SlabAllocator() = default;
    template <class U> SlabAllocator(const SlabAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Object::operator new(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Object::operator delete(p, n * sizeof(T)); }
    template <class U> bool operator==(const SlabAllocator<U>&) const { return true; }
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object) {
            index_ = object->SlotIndex();
            generation_ = object->SlotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return generation_ ? static_cast<T*>(Object::Resolve(index_, generation_)) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { index_ = generation_ = 0; }

    bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace engine
