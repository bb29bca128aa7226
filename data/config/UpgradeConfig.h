#pragma once
// Row shapes shared by several configuration tables.
#include <optional>
#include <string>
#include <unordered_map>

// One upgradable stat of a row: its value at the first and at the last level.
struct UpgradeConfig {
    float base_data = 0;
    float max_data = 0;
};

// The "Ex" child of weapons, enemies and skills: every attribute as a number, looked up by name.
class NamedNumbers {
public:
    std::optional<float> Get(const std::string& name) const {
        auto it = values_.find(name);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    float GetOr(const std::string& name, float fallback) const { return Get(name).value_or(fallback); }
    bool  Has(const std::string& name) const { return values_.count(name) != 0; }
    void  Set(const std::string& name, float value) { values_[name] = value; }
    size_t size() const { return values_.size(); }

private:
    std::unordered_map<std::string, float> values_;
};

// None when the row has no "Ex" child.
using ExConfig = std::optional<NamedNumbers>;
