#pragma once
// The enemy waves the configuration fills from the five wave files.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "data/GameEnums.h"

// One line of a wave: how many enemies of a kind, from the graves or the nests.
class EnemySpawnInfo {
public:
    EnemyType     EType() const { return e_type_; }
    void          EType(EnemyType value) { e_type_ = value; }
    int           Count() const { return count_; }
    void          Count(int value) { count_ = value; }
    SpawnFromType From() const { return from_; }
    void          From(SpawnFromType value) { from_ = value; }

private:
    EnemyType     e_type_ = EnemyType::E_ZOMBIE;
    int           count_ = 0;
    SpawnFromType from_ = SpawnFromType::Grave;
};

// The lines of one wave. A wave table's lines share one block, so a load does not allocate per
// wave; each wave keeps the block alive.
class SpawnLines {
public:
    SpawnLines() = default;
    // Lines of their own, for waves made outside a table load.
    SpawnLines(const std::vector<EnemySpawnInfo>& lines) { // implicit, so a wave reads like a list
        if (lines.empty()) return;
        auto block = std::make_shared<EnemySpawnInfo[]>(lines.size());
        std::copy(lines.begin(), lines.end(), block.get());
        *this = SpawnLines(std::move(block), 0, lines.size());
    }
    // `count` lines of a shared block from `first` on.
    SpawnLines(std::shared_ptr<const EnemySpawnInfo[]> block, size_t first, size_t count)
        : block_(std::move(block)), data_(block_.get() + first), size_(count) {}

    const EnemySpawnInfo* begin() const { return data_; }
    const EnemySpawnInfo* end() const { return data_ + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const EnemySpawnInfo& operator[](size_t i) const { return data_[i]; }

private:
    std::shared_ptr<const EnemySpawnInfo[]> block_;
    const EnemySpawnInfo* data_ = nullptr;
    size_t size_ = 0;
};

struct EnemyWaveInfo {
    SpawnLines spawn_info_list;
};

// All waves of one level; a mission picks one of them.
struct EnemyWaveInfoList {
    std::vector<EnemyWaveInfo> wave_info_list;
};

// The waits of one wave file, in seconds.
struct EnemyWaveIntervalInfo {
    float wave_interval = 0;
    float line_interval = 0;
};
