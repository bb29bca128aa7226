#pragma once
// A map that iterates in insertion order: the configuration tables keep the order of their rows,
// and the level-range rule walks the keys in that order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ordered_map_detail {

// Names of the tables run a few to twenty bytes: those are mixed from two words inline.
inline std::uint64_t HashText(std::string_view text) {
    const size_t n = text.size();
    if (n > 16) return std::hash<std::string_view>{}(text) * 0x9E3779B97F4A7C15ull;
    std::uint64_t a = 0, b = 0;
    if (n >= 8) {
        std::memcpy(&a, text.data(), 8);
        std::memcpy(&b, text.data() + n - 8, 8);
    } else if (n >= 4) {
        std::uint32_t a4, b4;
        std::memcpy(&a4, text.data(), 4);
        std::memcpy(&b4, text.data() + n - 4, 4);
        a = a4;
        b = b4;
    } else if (n > 0) {
        a = static_cast<unsigned char>(text[0]) | static_cast<std::uint64_t>(static_cast<unsigned char>(text[n / 2])) << 8 |
            static_cast<std::uint64_t>(static_cast<unsigned char>(text[n - 1])) << 16;
    }
    std::uint64_t h = (a ^ 0x243F6A8885A308D3ull) * 0x9E3779B97F4A7C15ull;
    h ^= (b + n) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return h * 0x94D049BB133111EBull;
}

// Keys spread over the index: integers and enumerations multiplied out, text hashed.
template <class K>
std::uint64_t Hash(const K& key) {
    if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(key)) * 0x9E3779B97F4A7C15ull;
    } else if constexpr (std::is_same_v<K, std::string>) {
        return HashText(key);
    } else {
        return std::hash<K>{}(key) * 0x9E3779B97F4A7C15ull;
    }
}

} // namespace ordered_map_detail

template <class K, class V>
class OrderedMap {
public:
    using value_type     = std::pair<K, V>;
    using iterator       = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    size_t size() const { return entries_.size(); }
    bool   empty() const { return entries_.empty(); }
    iterator       begin() { return entries_.begin(); }
    iterator       end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool Contains(const K& key) const { return Position(key) != kNone; }

    V* Find(const K& key) {
        const size_t at = Position(key);
        return at == kNone ? nullptr : &entries_[at].second;
    }
    const V* Find(const K& key) const {
        const size_t at = Position(key);
        return at == kNone ? nullptr : &entries_[at].second;
    }

    // Replaces an existing value in place (the key keeps its first position) or appends.
    V& Set(const K& key, V value) {
        const std::uint64_t h = HashOf(key);
        const size_t at = Position(key, h);
        if (at != kNone) {
            entries_[at].second = std::move(value);
            return entries_[at].second;
        }
        entries_.emplace_back(key, std::move(value));
        Indexed(entries_.size() - 1, h);
        return entries_.back().second;
    }

    // Appends; false (and nothing changed) when the key is already present.
    bool Add(const K& key, V value) {
        const std::uint64_t h = HashOf(key);
        if (Position(key, h) != kNone) return false;
        entries_.emplace_back(key, std::move(value));
        Indexed(entries_.size() - 1, h);
        return true;
    }

    // The value under the key, appended default-constructed when missing.
    V& GetOrAdd(const K& key) {
        const std::uint64_t h = HashOf(key);
        const size_t at = Position(key, h);
        if (at != kNone) return entries_[at].second;
        entries_.emplace_back(key, V{});
        Indexed(entries_.size() - 1, h);
        return entries_.back().second;
    }

    // Room for `count` entries, so filling a table of known size does not regrow it.
    void Reserve(size_t count) {
        entries_.reserve(count);
        if (count > kScanned && slots_.size() < SlotsFor(count)) Rebuild(SlotsFor(count));
    }

    void Clear() {
        entries_.clear();
        slots_.clear();
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Up to this many entries a scan of the keys beats hashing and needs no index at all.
    static constexpr size_t kScanned = 8;

    // Open addressing over positions + 1 (0 is a free slot), at most half full; entries are never
    // removed one by one, so no tombstones.
    static size_t SlotsFor(size_t count) {
        size_t n = 16;
        while (n < count * 2) n *= 2;
        return n;
    }

    // The hash of a key, computed only once the map keeps an index.
    std::uint64_t HashOf(const K& key) const {
        return slots_.empty() && entries_.size() < kScanned ? 0 : ordered_map_detail::Hash(key);
    }
    size_t Position(const K& key) const { return Position(key, HashOf(key)); }
    size_t Position(const K& key, std::uint64_t hash) const {
        if (slots_.empty()) {
            for (size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i].first == key) return i;
            return kNone;
        }
        const size_t mask = slots_.size() - 1;
        for (size_t s = static_cast<size_t>(hash >> 20) & mask;; s = (s + 1) & mask) {
            const std::uint32_t held = slots_[s];
            if (held == 0) return kNone;
            if (entries_[held - 1].first == key) return held - 1;
        }
    }

    void Place(size_t position, std::uint64_t hash) {
        const size_t mask = slots_.size() - 1;
        size_t s = static_cast<size_t>(hash >> 20) & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = static_cast<std::uint32_t>(position + 1);
    }

    void Rebuild(size_t slot_count) {
        slots_.assign(slot_count, 0);
        for (size_t i = 0; i < entries_.size(); ++i) Place(i, ordered_map_detail::Hash(entries_[i].first));
    }

    // Files the entry just appended at `position`, whose hash is `hash` if the map had an index.
    void Indexed(size_t position, std::uint64_t hash) {
        if (slots_.empty()) {
            if (entries_.size() > kScanned) Rebuild(SlotsFor(entries_.size()));
            return;
        }
        if (entries_.size() * 2 > slots_.size()) {
            Rebuild(slots_.size() * 2);
            return;
        }
        Place(position, hash);
    }

    std::vector<value_type> entries_;
    std::vector<std::uint32_t> slots_;
};

// The level-range rule: walk the keys in table order, starting from key 0, and keep the last key
// not above `level`. None when that key has no row (a level below every range with no row at 0).
template <class V>
std::optional<int> FindLevelRangeKey(const OrderedMap<int, V>& table, int level) {
    int key = 0;
    for (const auto& [k, v] : table)
        if (k <= level) key = k;
    if (!table.Contains(key)) return std::nullopt;
    return key;
}

template <class V>
const V* FindLevelRangeRow(const OrderedMap<int, V>& table, int level) {
    auto key = FindLevelRangeKey(table, level);
    return key ? table.Find(*key) : nullptr;
}
