// EnemyCfg, NpcCfg and the five enemy-wave files.
#include "data/GameConfig.h"
#include "data/config/ConfigXml.h"
#include "data/config/RowSchema.h"
#include "data/config/TableRules.h"

namespace {

// Loads the enemy, NPC and enemy-wave tables into GameConfig. The enemy and NPC loaders read rows
// through static schemas into maps, collect single settings in locals and assign members at the
// end. The five wave loaders differ only in the table name, row tag and target members they give
// to LoadWaveTable. That function counts the spawn lines, reads them into one shared array, then
// groups the waves by level into a second shared array, with the map's lists referring to ranges
// of it.
const RowSchema<EnemyConfig>& EnemyRow() {
    using E = EnemyConfig;
    // The name attribute is read twice, once as text and once as the enemy type. The type serves
    // as the map key in LoadEnemyConfig and as an input for the Ex element.
    static const RowSchema<E> schema =
        RowSchema<E>()
            .Text("name", &E::enemy_name)
            .Named("name", &E::enemy_type, &GameConfig::GetEnemyTypeFromCfg)
            .Float("viewRange", &E::view_range)
            .Float("attackRange", &E::attack_range)
            .Float("walkSpeed", &E::speed_val)
            .Float("missionWeight", &E::missionWeight)
            .Float("attackFrequency", &E::attack_frequency)
            .Float("hpRatio", &E::hp_ratio)
            .Float("damRatio", &E::damage_ratio)
            .Float("rewardRatio", &E::reward_ratio)
            .Named("priority", &E::attack_priority, &GameConfig::GetEnemyPriorityFromCfg)
            .Text("loadContent", &E::load_content)
            .Child("Ex", [](const ConfigXmlReader& r, ConfigNode, ConfigNode ex, E& e) {
                // The enemy type is passed along to read Ex, so the name column must be done by
                // now. An enemy without an Ex child keeps the Ex_conf it was created with.
                if (ex) e.Ex_conf = GameConfig::GetEnemyExCfg(r, ex, e.enemy_type);
            });
    return schema;
}

const RowSchema<StandaryEnemyCountInfo>& EnemyCountRow() {
    // levelRange is the key that LoadEnemyConfig asks for, so it is not listed as a column.
    static const RowSchema<StandaryEnemyCountInfo> schema = RowSchema<StandaryEnemyCountInfo>()
                                                                .Float("base", &StandaryEnemyCountInfo::base_val)
                                                                .Float("para", &StandaryEnemyCountInfo::para);
    return schema;
}

const RowSchema<NpcConfig>& NpcRow() {
    // One attribute feeds two fields here as well: the text, and the type used as the map key.
    static const RowSchema<NpcConfig> schema = RowSchema<NpcConfig>()
                                                   .Text("name", &NpcConfig::npc_name)
                                                   .Named("name", &NpcConfig::npc_type, &GameConfig::GetNpcTypeFromCfg)
                                                   .Float("walkSpeed", &NpcConfig::speed_val)
                                                   .Float("hpRatio", &NpcConfig::hp_ratio);
    return schema;
}

const RowSchema<EnemySpawnInfo>& SpawnRow() {
    using S = EnemySpawnInfo;
    // EnemySpawnInfo takes these values through member functions, not plain fields, so each column
    // has its own small function. The leading plus turns each lambda into an ordinary function
    // pointer.
    static const RowSchema<S> schema =
        RowSchema<S>()
            .Column("type", +[](const ConfigXmlReader&, ConfigNode, ConfigAttr a, S& spawn) {
                spawn.EType(GameConfig::GetEnemyTypeFromCfg(a.value()));
            })
            .Column("count", +[](const ConfigXmlReader& r, ConfigNode n, ConfigAttr a, S& spawn) {
                // The attribute has already been found, so its name is passed only for the error
                // text. A missing or malformed count stops the load.
                spawn.Count(r.Int(n, a, "count"));
            })
            .Column("spawn", +[](const ConfigXmlReader&, ConfigNode, ConfigAttr a, S& spawn) {
                spawn.From(GameConfig::GetSpawnTypeFromCfg(a.value()));
            });
    return schema;
}

} // namespace

void GameConfig::LoadEnemyConfig() {
    LoadTable("EnemyCfg", [this](const ConfigXmlReader& r) {
        // Keyed by the type derived from the name, not by the name itself.
        auto enemies = ReadRowsBy(r, "Monster", EnemyRow(), &EnemyConfig::enemy_type);
        auto counts = ReadRowsByNumber(r, "StandardMonsterCount", "levelRange", EnemyCountRow());

        ConfigNode standard = r.RequireSingle("StandardMonster");
        // All four parameters are required; a missing one is an error and does not fall back to a
        // default.
        StandaryEnemyInfo standard_info;
        standard_info.ParaA = r.Float(standard, "paraA");
        standard_info.ParaB = r.Float(standard, "paraB");
        standard_info.ParaC = r.Float(standard, "paraC");
        standard_info.ParaK = r.Float(standard, "paraK");

        ConfigNode enemy_reward = r.RequireSingle("MissionMonsterReward");
        MissionEnemyRewardInfo enemy_reward_info;
        enemy_reward_info.main_ratio = r.Float(enemy_reward, "ratioMain");
        enemy_reward_info.side_ratio = r.Float(enemy_reward, "ratioSide");
        enemy_reward_info.daily_ratio_a = r.Float(enemy_reward, "ratioDailyA");
        enemy_reward_info.daily_ratio_b = r.Float(enemy_reward, "ratioDailyB");

        ConfigNode finish = r.RequireSingle("MissionFinishReward");
        MissionFinishRewardInfo finish_info;
        finish_info.side_ratio = r.Float(finish, "ratioSide");
        finish_info.daily_ratio_a = r.Float(finish, "ratioDailyA");
        finish_info.daily_ratio_b = r.Float(finish, "ratioDailyB");
        finish_info.daily_ratio_voucher_a = r.Float(finish, "ratioDailyVoucherA");
        finish_info.daily_ratio_voucher_b = r.Float(finish, "ratioDailyVoucherB");
        finish_info.daily_ratio_voucher_base = r.Float(finish, "ratioDailyVoucherBase");

        float hatred = r.Float(r.RequireSingle("MonsterHatred"), "ratio");

        // Maps the index attribute to the monster text. The index must be a valid integer, while a
        // missing monster attribute is stored as empty text.
        OrderedMap<int, std::string> loading;
        const auto& loading_rows = r.Rows("MonsterLoadShow");
        loading.Reserve(loading_rows.size());
        for (ConfigNode row : loading_rows) {
            int key = r.Int(row, "index");
            loading.Set(key, r.Text(row, "monster"));
        }
        // Checked while counts still owns the rows, ahead of the move below.
        table_rules::RequireLevelRangeFromOne(r, counts, "StandardMonsterCount");

        // All reads and checks lie above, so a load that stops early leaves this whole group of
        // members as it was.
        EnemyConfig_Set = std::move(enemies);
        Standary_Enemy_Count_Set = std::move(counts);
        Standary_Enemy_Info = standard_info;
        Mission_Enemy_Reward_Info = enemy_reward_info;
        Mission_Finish_Reward_Info = finish_info;
        monster_hatred_ratio = hatred;
        Enemy_Loading_Set = std::move(loading);
    });
}

void GameConfig::LoadNpcConfig() {
    LoadTable("NpcCfg", [this](const ConfigXmlReader& r) {
        auto npcs = ReadRowsBy(r, "NPC", NpcRow(), &NpcConfig::npc_type);
        // Reached only when every NPC row has been read, so the old map survives a faulty table.
        NpcConfig_Set = std::move(npcs);
    });
}

// Each call fills its own map and interval, and none reads what another has loaded.
void GameConfig::LoadEnemyWaveConfig() {
    LoadEnemyWaveBossConfig();
    LoadEnemyWaveNpcConfig();
    LoadEnemyWaveNormalConfig();
    LoadEnemyWaveDailyConfig();
    LoadEnemyWaveBossCoopConfig();
}

void GameConfig::LoadEnemyWaveBossConfig() {
    LoadWaveTable("EnemyWaveBossCfg", "WaveBoss", EnemyWaveInfo_Boss_Set, EnemyWave_Interval_Boss);
}

void GameConfig::LoadEnemyWaveNpcConfig() {
    LoadWaveTable("EnemyWaveNpcCfg", "WaveNpc", EnemyWaveInfo_Npc_Set, EnemyWave_Interval_Npc);
}

void GameConfig::LoadEnemyWaveNormalConfig() {
    LoadWaveTable("EnemyWaveNormalCfg", "WaveNormal", EnemyWaveInfo_Normal_Set, EnemyWave_Interval_Normal);
}

// The row tag here is "DailyWave", with the words the other way round from the other wave tables.
void GameConfig::LoadEnemyWaveDailyConfig() {
    LoadWaveTable("EnemyWaveDailyCfg", "DailyWave", EnemyWaveInfo_Daily_Set, EnemyWave_Interval_Daily);
}

// Uses the same row tag as the boss table; only the table name and the target members keep the two
// apart.
void GameConfig::LoadEnemyWaveBossCoopConfig() {
    LoadWaveTable("EnemyWaveBossCoopCfg", "WaveBoss", EnemyWaveInfo_Boss_Coop_Set, EnemyWave_Interval_Boss_Coop);
}

void GameConfig::LoadWaveTable(std::string_view name, const char* row_tag,
                               OrderedMap<int, ConfigRow<EnemyWaveInfoList>>& table, EnemyWaveIntervalInfo& interval) {
    // One pointer captured, so the step fits the function object without an allocation of its own.
    struct Target {
        // These are references to the caller's members, and target itself lives on this stack
        // frame. The step must therefore run before LoadTable returns and must not be kept for
        // later.
        OrderedMap<int, ConfigRow<EnemyWaveInfoList>>& table;
        EnemyWaveIntervalInfo& interval;
        const char* row_tag;
    } target{table, interval, row_tag};
    LoadTable(name, [t = &target](const ConfigXmlReader& r) {
        // Waves of one level are kept in file order; levels keep the order of their first row.
        // Rows are read in file order, so the first fault in the file is the one reported; the
        // waves are grouped by level afterwards, each level's in one run of one block.
        const auto rows = r.Rows(t->row_tag);
        // Counting first lets all spawn lines share a single array that never grows, so ranges
        // into it stay valid.
        size_t line_count = 0;
        // This pass must visit exactly the elements that the reading pass visits. If the tag or
        // the rows differed, next_line could run past the end of the array.
        for (ConfigNode row : rows) r.ForEach(row, "enemy", [&](ConfigNode) { ++line_count; });
        std::shared_ptr<EnemySpawnInfo[]> lines =
            line_count > 0 ? std::make_shared<EnemySpawnInfo[]>(line_count) : nullptr;
        // One entry per distinct level, with the number of its waves. Those counts later become
        // the start offsets.
        struct Level {
            int level;
            std::uint32_t waves;
        };
        // Holds indexes, not pointers, so the list of levels may still grow while waves are being
        // recorded.
        struct Wave {
            std::uint32_t level; // index in the levels
            std::uint32_t first_line;
            std::uint32_t lines;
        };
        // Scratch lists kept for the next wave table.
        thread_local std::vector<Level> levels;
        // Each thread has its own copy, so loads on different threads do not share scratch data.
        thread_local std::vector<Wave> waves;
        thread_local std::vector<std::uint32_t> starts, filled;
        // Needed even after a load that failed, since one that stopped midway leaves its entries
        // behind. Clearing keeps the capacity, which is the point of holding on to the lists.
        levels.clear();
        waves.clear();
        waves.reserve(rows.size());
        size_t next_line = 0;
        RowSchema<EnemySpawnInfo>::Cursor cursor;
        for (ConfigNode row : rows) {
            const int level = r.Int(row, "level");
            // A few levels a table, and rows of a level mostly together: a scan from the last.
            size_t at = levels.size();
            // The decrement inside the condition lets the unsigned index reach 0 without wrapping.
            // When nothing matches, at stays equal to the size, which the next test takes as a new
            // level.
            for (size_t i = levels.size(); i-- > 0;)
                if (levels[i].level == level) {
                    at = i;
                    break;
                }
            if (at == levels.size()) levels.push_back({level, 0});
            ++levels[at].waves;
            const size_t first = next_line;
            // next_line runs on across all rows. If the first row has 3 enemies and the second has
            // 2, the waves get the ranges starting at 0 with 3 lines and at 3 with 2 lines.
            r.ForEach(row, "enemy", [&](ConfigNode enemy) { SpawnRow().Read(r, enemy, lines[next_line++], &cursor); });
            waves.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(first),
                             static_cast<std::uint32_t>(next_line - first)});
        }
        // Each level's waves from its own start in one block, in file order.
        std::shared_ptr<EnemyWaveInfo[]> wave_block =
            waves.empty() ? nullptr : std::make_shared<EnemyWaveInfo[]>(waves.size());
        starts.assign(levels.size(), 0);
        // A running sum of the wave counts: levels with 2, 1 and 3 waves start at 0, 2 and 3. The
        // counts must be final, so this cannot move into the loop over the rows.
        for (size_t i = 1; i < levels.size(); ++i) starts[i] = starts[i - 1] + levels[i - 1].waves;
        filled.assign(levels.size(), 0);
        // filled counts the waves already placed for each level. For a level starting at 3, its
        // first wave goes to slot 3 and its second to slot 4, which keeps file order even when
        // rows of different levels are mixed.
        for (const Wave& w : waves)
            wave_block[starts[w.level] + filled[w.level]++].spawn_info_list = SpawnLines(lines, w.first_line, w.lines);
        RowBlock<EnemyWaveInfoList> lists(levels.size());
        OrderedMap<int, ConfigRow<EnemyWaveInfoList>> shared;
        shared.Reserve(levels.size());
        // Going through levels in the order they were found is what gives the map the order of
        // first appearance.
        for (size_t i = 0; i < levels.size(); ++i) {
            std::shared_ptr<EnemyWaveInfoList> list = lists.Take();
            // Each list covers only its own level's stretch of the common block, from its start
            // for as many waves as were counted.
            list->wave_info_list = SharedList<EnemyWaveInfo>(wave_block, starts[i], levels[i].waves);
            shared.Set(levels[i].level, std::move(list));
        }
        // Read after the rows, so a fault in a wave row is reported before one in the intervals.
        ConfigNode node = r.RequireSingle("IntervalCfg");
        EnemyWaveIntervalInfo info;
        info.wave_interval = r.Float(node, "wave");
        info.line_interval = r.Float(node, "line");

        // The caller's map and interval change only here, after everything has been read.
        t->table = std::move(shared);
        t->interval = info;
    });
}
