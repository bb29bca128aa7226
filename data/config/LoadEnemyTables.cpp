// EnemyCfg, NpcCfg and the five enemy-wave files.
#include "data/GameConfig.h"
#include "data/config/ConfigXml.h"
#include "data/config/TableRules.h"

void GameConfig::LoadEnemyConfig() {
    LoadTable("EnemyCfg", [this](const ConfigXmlReader& r) {
        OrderedMap<EnemyType, ConfigRow<EnemyConfig>> enemies;
        for (pugi::xml_node row : r.Rows("Monster")) {
            auto e = std::make_shared<EnemyConfig>();
            e->enemy_name = r.Text(row, "name");
            e->enemy_type = GetEnemyTypeFromCfg(e->enemy_name);
            e->view_range = r.Float(row, "viewRange");
            e->attack_range = r.Float(row, "attackRange");
            e->speed_val = r.Float(row, "walkSpeed");
            e->missionWeight = r.Float(row, "missionWeight");
            e->attack_frequency = r.Float(row, "attackFrequency");
            e->hp_ratio = r.Float(row, "hpRatio");
            e->damage_ratio = r.Float(row, "damRatio");
            e->reward_ratio = r.Float(row, "rewardRatio");
            e->attack_priority = GetEnemyPriorityFromCfg(r.Text(row, "priority"));
            e->load_content = r.Text(row, "loadContent");
            if (pugi::xml_node ex = r.First(row, "Ex")) e->Ex_conf = GetEnemyExCfg(r, ex, e->enemy_type);
            auto key = e->enemy_type;
            enemies.Set(key, std::move(e));
        }

        OrderedMap<int, ConfigRow<StandaryEnemyCountInfo>> counts;
        for (pugi::xml_node row : r.Rows("StandardMonsterCount")) {
            auto info = std::make_shared<StandaryEnemyCountInfo>();
            int key = r.Int(row, "levelRange");
            info->base_val = r.Float(row, "base");
            info->para = r.Float(row, "para");
            counts.Set(key, std::move(info));
        }

        pugi::xml_node standard = r.RequireSingle("StandardMonster");
        StandaryEnemyInfo standard_info;
        standard_info.ParaA = r.Float(standard, "paraA");
        standard_info.ParaB = r.Float(standard, "paraB");
        standard_info.ParaC = r.Float(standard, "paraC");
        standard_info.ParaK = r.Float(standard, "paraK");

        pugi::xml_node enemy_reward = r.RequireSingle("MissionMonsterReward");
        MissionEnemyRewardInfo enemy_reward_info;
        enemy_reward_info.main_ratio = r.Float(enemy_reward, "ratioMain");
        enemy_reward_info.side_ratio = r.Float(enemy_reward, "ratioSide");
        enemy_reward_info.daily_ratio_a = r.Float(enemy_reward, "ratioDailyA");
        enemy_reward_info.daily_ratio_b = r.Float(enemy_reward, "ratioDailyB");

        pugi::xml_node finish = r.RequireSingle("MissionFinishReward");
        MissionFinishRewardInfo finish_info;
        finish_info.side_ratio = r.Float(finish, "ratioSide");
        finish_info.daily_ratio_a = r.Float(finish, "ratioDailyA");
        finish_info.daily_ratio_b = r.Float(finish, "ratioDailyB");
        finish_info.daily_ratio_voucher_a = r.Float(finish, "ratioDailyVoucherA");
        finish_info.daily_ratio_voucher_b = r.Float(finish, "ratioDailyVoucherB");
        finish_info.daily_ratio_voucher_base = r.Float(finish, "ratioDailyVoucherBase");

        float hatred = r.Float(r.RequireSingle("MonsterHatred"), "ratio");

        OrderedMap<int, std::string> loading;
        for (pugi::xml_node row : r.Rows("MonsterLoadShow")) {
            int key = r.Int(row, "index");
            loading.Set(key, r.Text(row, "monster"));
        }
        table_rules::RequireLevelRangeFromOne(r, counts, "StandardMonsterCount");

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
        OrderedMap<NpcType, ConfigRow<NpcConfig>> npcs;
        for (pugi::xml_node row : r.Rows("NPC")) {
            auto n = std::make_shared<NpcConfig>();
            n->npc_name = r.Text(row, "name");
            n->npc_type = GetNpcTypeFromCfg(n->npc_name);
            n->speed_val = r.Float(row, "walkSpeed");
            n->hp_ratio = r.Float(row, "hpRatio");
            auto key = n->npc_type;
            npcs.Set(key, std::move(n));
        }
        NpcConfig_Set = std::move(npcs);
    });
}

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

void GameConfig::LoadEnemyWaveDailyConfig() {
    LoadWaveTable("EnemyWaveDailyCfg", "DailyWave", EnemyWaveInfo_Daily_Set, EnemyWave_Interval_Daily);
}

void GameConfig::LoadEnemyWaveBossCoopConfig() {
    LoadWaveTable("EnemyWaveBossCoopCfg", "WaveBoss", EnemyWaveInfo_Boss_Coop_Set, EnemyWave_Interval_Boss_Coop);
}

void GameConfig::LoadWaveTable(const std::string& name, const char* row_tag,
                               OrderedMap<int, ConfigRow<EnemyWaveInfoList>>& table, EnemyWaveIntervalInfo& interval) {
    LoadTable(name, [&table, &interval, row_tag](const ConfigXmlReader& r) {
        // Waves of one level are appended in file order; levels keep the order of their first row.
        OrderedMap<int, EnemyWaveInfoList> waves;
        for (pugi::xml_node row : r.Rows(row_tag)) {
            int level = r.Int(row, "level");
            EnemyWaveInfo wave;
            for (pugi::xml_node enemy : r.Rows(row, "enemy")) {
                EnemySpawnInfo spawn;
                spawn.EType(GetEnemyTypeFromCfg(r.Text(enemy, "type")));
                spawn.Count(r.Int(enemy, "count"));
                spawn.From(GetSpawnTypeFromCfg(r.Text(enemy, "spawn")));
                wave.spawn_info_list.push_back(spawn);
            }
            waves.GetOrAdd(level).wave_info_list.push_back(std::move(wave));
        }
        pugi::xml_node node = r.RequireSingle("IntervalCfg");
        EnemyWaveIntervalInfo info;
        info.wave_interval = r.Float(node, "wave");
        info.line_interval = r.Float(node, "line");

        OrderedMap<int, ConfigRow<EnemyWaveInfoList>> shared;
        for (auto& [level, list] : waves) shared.Set(level, std::make_shared<const EnemyWaveInfoList>(std::move(list)));
        table = std::move(shared);
        interval = info;
    });
}
