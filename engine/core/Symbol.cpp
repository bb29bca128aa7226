#include "engine/core/Symbol.h"

#include <deque>
#include <ostream>
#include <vector>

namespace engine {
namespace {

uint64_t HashText(std::string_view s) {
    // FNV-1a: names are short, and this beats the general string hash on them.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Open addressing over a power-of-two table of (hash, id); the texts live in a deque so
// references to them stay valid.
struct SymbolTable {
    struct Slot {
        uint64_t hash = 0;
        uint32_t id = 0; // 0: empty
    };
    std::vector<Slot> slots = std::vector<Slot>(1024);
    std::deque<std::string> texts{std::string()}; // id 0 is none

    uint32_t Lookup(std::string_view text, uint64_t hash) const {
        const size_t mask = slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots[i];
            if (!s.id) return 0;
            if (s.hash == hash && texts[s.id] == text) return s.id;
        }
    }

    void Insert(uint64_t hash, uint32_t id) {
        const size_t mask = slots.size() - 1;
        size_t i = hash & mask;
        while (slots[i].id) i = (i + 1) & mask;
        slots[i] = {hash, id};
    }

    uint32_t Intern(std::string_view text) {
        const uint64_t hash = HashText(text);
        if (uint32_t id = Lookup(text, hash)) return id;
        // Keep the table at most half full.
        if ((texts.size() + 1) * 2 > slots.size()) {
            std::vector<Slot> old = std::move(slots);
            slots.assign(old.size() * 2, Slot{});
            for (const Slot& s : old)
                if (s.id) Insert(s.hash, s.id);
        }
        const uint32_t id = static_cast<uint32_t>(texts.size());
        texts.emplace_back(text);
        Insert(hash, id);
        return id;
    }
};

// Names are process-wide like the type registry they serve; they hold no world state.
SymbolTable& Table() {
    static SymbolTable table;
    return table;
}

} // namespace

Symbol::Symbol(std::string_view text) : id_(Table().Intern(text)) {}

Symbol Symbol::Find(std::string_view text) {
    Symbol s;
    s.id_ = Table().Lookup(text, HashText(text));
    return s;
}

const std::string& Symbol::Str() const { return Table().texts[id_]; }

Tag::Tag() {
    static const Symbol untagged("Untagged");
    symbol_ = untagged;
}

std::ostream& operator<<(std::ostream& out, const Tag& tag) { return out << tag.Str(); }

} // namespace engine
