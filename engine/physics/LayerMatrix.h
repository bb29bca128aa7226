#pragma once
// Which physics layers touch each other, and the layer names, read from a data file:
//
//   { "layers": { "PLAYER": 9, "FLOOR": 10, ... },
//     "ignore": [ ["PLAYER", "PLAYER_PROJECTILE"], ["UI_OBJECT", "*"], ... ] }
//
// Every pair not listed under "ignore" touches; "*" stands for every layer; layers are named
// or given by number. A missing or broken file is logged and leaves every pair touching.
#include <cstdint>
#include <string>

namespace engine {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    // The game's matrix: "physics/layers.json" under the content root, read on first use.
    static LayerMatrix& Get();

    bool     Collides(int a, int b) const { return InRange(a) && InRange(b) && ((rows_[a] >> b) & 1u); }
    uint32_t Row(int layer) const { return InRange(layer) ? rows_[layer] : 0u; }
    void     Set(int a, int b, bool collide);
    // Bumped by every change, so the simulation can filter its pairs again.
    uint64_t Version() const { return version_; }

    int                NameToLayer(const std::string& name) const;
    const std::string& LayerToName(int layer) const;

    // Replaces the matrix with the file's; false (and every pair touching) when it is unusable.
    bool LoadFile(const std::string& path);
    bool LoadText(const std::string& text, const std::string& source);
    void Reset();

private:
    static bool InRange(int layer) { return layer >= 0 && layer < kLayers; }

    uint32_t    rows_[kLayers];
    std::string names_[kLayers];
    uint64_t    version_ = 1;
    bool        loaded_ = false;
};

} // namespace engine
