#pragma once
// A map that iterates in insertion order: the configuration tables keep the order of their rows,
// and the level-range rule walks the keys in that order.
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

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

    bool Contains(const K& key) const { return index_.count(key) != 0; }

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // Replaces an existing value in place (the key keeps its first position) or appends.
    V& Set(const K& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return entries_[it->second].second;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }

    // Appends; false (and nothing changed) when the key is already present.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        Set(key, std::move(value));
        return true;
    }

    // The value under the key, appended default-constructed when missing.
    V& GetOrAdd(const K& key) {
        if (V* v = Find(key)) return *v;
        return Set(key, V{});
    }

    // Room for `count` entries, so filling a table of known size does not regrow it.
    void Reserve(size_t count) {
        entries_.reserve(count);
        index_.reserve(count);
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, size_t> index_;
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
