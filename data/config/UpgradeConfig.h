#pragma once
// Row shapes shared by several configuration tables.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One upgradable stat of a row: its value at the first and at the last level.
struct UpgradeConfig {
    float base_data = 0;
    float max_data = 0;
};

// The "Ex" child of weapons, enemies and skills: every attribute as a number, looked up by name.
// A handful of short names each, so they are held in the row itself: a load of the tables
// allocates nothing for them. More entries, or longer names, go to a list beside them.
class NamedNumbers {
public:
    std::optional<float> Get(std::string_view name) const {
        for (size_t i = 0; i < count_; ++i)
            if (inline_[i].Name() == name) return inline_[i].value;
        for (const auto& [key, value] : more_)
            if (key == name) return value;
        return std::nullopt;
    }
    float GetOr(std::string_view name, float fallback) const { return Get(name).value_or(fallback); }
    bool  Has(std::string_view name) const { return Get(name).has_value(); }
    void  Set(std::string_view name, float value) {
        for (size_t i = 0; i < count_; ++i)
            if (inline_[i].Name() == name) {
                inline_[i].value = value;
                return;
            }
        for (auto& [key, held] : more_)
            if (key == name) {
                held = value;
                return;
            }
        AddNew(name, value);
    }
    // Adds an entry for a name the caller knows is not there yet, without looking.
    void AddNew(std::string_view name, float value) {
        if (count_ < kInline && name.size() <= Entry::kName) {
            Entry& e = inline_[count_++];
            std::memcpy(e.name, name.data(), name.size());
            e.size = static_cast<std::uint8_t>(name.size());
            e.value = value;
            return;
        }
        more_.emplace_back(std::string(name), value);
    }
    size_t size() const { return count_ + more_.size(); }
    // Room for `count` entries; only those past the ones held inline take an allocation.
    void Reserve(size_t count) {
        if (count > kInline) more_.reserve(count - kInline);
    }

private:
    struct Entry {
        static constexpr size_t kName = 23;
        char name[kName];
        std::uint8_t size;
        float value;
        std::string_view Name() const { return {name, size}; }
    };
    static constexpr size_t kInline = 8;
    std::array<Entry, kInline> inline_{}; // only the first count_ are set
    std::uint8_t count_ = 0;
    std::vector<std::pair<std::string, float>> more_;
};

// None when the row has no "Ex" child.
using ExConfig = std::optional<NamedNumbers>;
