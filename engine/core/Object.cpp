#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // index 0 is never used
    std::vector<uint32_t> free_list;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

} // namespace

Object::Object() {
    SlotTable& t = Table();
    if (!t.free_list.empty()) {
        slot_index_ = t.free_list.back();
        t.free_list.pop_back();
    } else {
        slot_index_ = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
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

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    SlotTable& t = Table();
    if (index == 0 || index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

} // namespace engine
