/*
 * Keeps one 32-bit row per layer, where bit b of row a says whether a and b touch, and fills the
 * rows from JSON. Loading starts from Reset, which lets everything touch, then reads the names and
 * clears the ignored pairs. Changes are written to both rows of a pair, so the matrix stays
 * symmetric.
 */
#include "engine/physics/LayerMatrix.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

LayerMatrix& LayerMatrix::Get() {
    static LayerMatrix matrix;
    if (!matrix.loaded_) {
        // Set before loading, so a failed load is not tried again on every call.
        matrix.loaded_ = true;
        matrix.LoadFile(Paths::ContentRoot() + "physics/layers.json");
    }
    return matrix;
}

// The rows have no initial values of their own and get them here. The version goes up rather than
// back to its start, so a reader comparing versions notices the reset.
void LayerMatrix::Reset() {
    for (int i = 0; i < kLayers; ++i) {
        rows_[i] = 0xFFFFFFFFu;
        names_[i].clear();
    }
    ++version_;
}

void LayerMatrix::Set(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) {
        Log::Warning("layer collision: layer out of range: ", a, ", ", b);
        return;
    }
    // Clearing 9 and 10 drops bit 10 of row 9 and bit 9 of row 10.
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
    ++version_;
}

int LayerMatrix::NameToLayer(const std::string& name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayers; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerMatrix::LayerToName(int layer) const {
    static const std::string none;
    return InRange(layer) ? names_[layer] : none;
}

bool LayerMatrix::LoadFile(const std::string& path) {
    std::string text;
    if (!Files::ReadAllText(path, text)) {
        Reset();
        Log::Error("physics layers: no file at ", path, "; every layer touches every other");
        return false;
    }
    return LoadText(text, path);
}

bool LayerMatrix::LoadText(const std::string& text, const std::string& source) {
    Reset();
    // With exceptions off, broken text yields a discarded value, which fails the object check
    // below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("physics layers: ", source, " is not a JSON object; every layer touches every other");
        return false;
    }
    bool clean = true;
    if (auto it = doc.find("layers"); it != doc.end() && it->is_object()) {
        for (auto& [name, value] : it->items()) {
            // "*" is refused as a name because the ignore list uses it for every layer.
            if (!value.is_number_integer() || !InRange(value.get<int>()) || name == "*") {
                Log::Error("physics layers: ", source, ": bad layer ", name);
                clean = false;
                continue;
            }
            names_[value.get<int>()] = name;
        }
    }
    // A layer by name or number; -2 for "*", -1 when unknown.
    auto layer_of = [&](const nlohmann::json& j) {
        if (j.is_number_integer()) return InRange(j.get<int>()) ? j.get<int>() : -1;
        if (!j.is_string()) return -1;
        if (j.get<std::string>() == "*") return -2;
        return NameToLayer(j.get<std::string>());
    };
    // Names in the pairs are looked up in names_, so the layers must have been read by now.
    if (auto it = doc.find("ignore"); it != doc.end()) {
        if (!it->is_array()) {
            Log::Error("physics layers: ", source, ": \"ignore\" is not a list");
            return false;
        }
        for (const auto& pair : *it) {
            int a = pair.is_array() && pair.size() == 2 ? layer_of(pair[0]) : -1;
            int b = pair.is_array() && pair.size() == 2 ? layer_of(pair[1]) : -1;
            // A bad pair is skipped and makes the result false, but the pairs after it still
            // apply.
            if (a == -1 || b == -1) {
                Log::Error("physics layers: ", source, ": bad pair ", pair.dump());
                clean = false;
                continue;
            }
            // A named pair matches one cell. With "*" on one side, as in layer 5 against "*", i
            // stays at 5 while k runs over all 32, clearing row 5 and bit 5 of every row.
            for (int i = 0; i < kLayers; ++i)
                for (int k = 0; k < kLayers; ++k)
                    if ((a == -2 || a == i) && (b == -2 || b == k)) {
                        rows_[i] &= ~(1u << k);
                        rows_[k] &= ~(1u << i);
                    }
        }
    }
    // Reset has already raised the version once; this covers the rows cleared since.
    ++version_;
    return clean;
}

} // namespace engine
