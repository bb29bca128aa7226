#pragma once
// Row shapes shared by several configuration tables.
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
// A handful of entries each, so a flat list: one allocation per row instead of one per entry.
class NamedNumbers {
public:
    std::optional<float> Get(std::string_view name) const {
        for (const auto& [key, value] : values_)
            if (key == name) return value;
        return std::nullopt;
    }
    float GetOr(std::string_view name, float fallback) const { return Get(name).value_or(fallback); }
    bool  Has(std::string_view name) const { return Get(name).has_value(); }
    void  Set(std::string_view name, float value) {
        for (auto& [key, held] : values_)
            if (key == name) {
                held = value;
                return;
            }
        values_.emplace_back(std::string(name), value);
    }
    // Adds an entry for a name the caller knows is not there yet, without looking.
    void AddNew(std::string_view name, float value) { values_.emplace_back(std::string(name), value); }
    size_t size() const { return values_.size(); }
    void   Reserve(size_t count) { values_.reserve(count); }

private:
    std::vector<std::pair<std::string, float>> values_;
};

// None when the row has no "Ex" child.
using ExConfig = std::optional<NamedNumbers>;
