#include "engine/core/Symbol.h"

#include <deque>
#include <ostream>
#include <unordered_map>

namespace engine {
namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct SymbolTable {
    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> ids;
    std::deque<std::string> texts{std::string()}; // id 0 is none; a deque keeps references stable
};

// Names are process-wide like the type registry they serve; they hold no world state.
SymbolTable& Table() {
    static SymbolTable table;
    return table;
}

} // namespace

Symbol::Symbol(std::string_view text) {
    SymbolTable& t = Table();
    if (auto it = t.ids.find(text); it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<uint32_t>(t.texts.size());
    t.texts.emplace_back(text);
    t.ids.emplace(t.texts.back(), id_);
}

Symbol Symbol::Find(std::string_view text) {
    SymbolTable& t = Table();
    Symbol s;
    if (auto it = t.ids.find(text); it != t.ids.end()) s.id_ = it->second;
    return s;
}

const std::string& Symbol::Str() const { return Table().texts[id_]; }

Tag::Tag() {
    static const Symbol untagged("Untagged");
    symbol_ = untagged;
}

std::ostream& operator<<(std::ostream& out, const Tag& tag) { return out << tag.Str(); }

} // namespace engine
