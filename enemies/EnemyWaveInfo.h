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

// A read-only list of a table's rows. The lists of one table share a block, so a load does not
// allocate per list; each list keeps its block alive.
template <class T>
class SharedList {
public:
    SharedList() = default;
    // Items of their own, for lists made outside a table load.
    SharedList(const std::vector<T>& items) { // implicit, so a list reads like a vector
        if (items.empty()) return;
        auto block = std::make_shared<T[]>(items.size());
        std::copy(items.begin(), items.end(), block.get());
        *this = SharedList(std::move(block), 0, items.size());
    }
    // `count` items of a shared block from `first` on.
    SharedList(std::shared_ptr<const T[]> block, size_t first, size_t count)
        : block_(std::move(block)), data_(block_.get() + first), size_(count) {}

    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t i) const { return data_[i]; }

private:
    std::shared_ptr<const T[]> block_;
    const T* data_ = nullptr;
    size_t size_ = 0;
};

// The lines of one wave.
using SpawnLines = SharedList<EnemySpawnInfo>;

struct EnemyWaveInfo {
    SpawnLines spawn_info_list;
};

// All waves of one level; a mission picks one of them.
struct EnemyWaveInfoList {
    SharedList<EnemyWaveInfo> wave_info_list;
};

// The waits of one wave file, in seconds.
struct EnemyWaveIntervalInfo {
    float wave_interval = 0;
    float line_interval = 0;
};
