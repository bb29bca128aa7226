#pragma once
// The enemy waves the configuration fills from the five wave files.
#include <cstddef>
#include <vector>

#include "data/GameEnums.h"
#include "engine/core/SharedList.h"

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

// A table's lists share a block per table, so a load does not allocate per list.
using engine::SharedList;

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
