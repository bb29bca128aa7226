// AvatarCfg, WeaponCfg, SkillCfg, StandardWeaponCfg and EditorModeCfg.
#include <cmath>

#include "data/GameConfig.h"
#include "data/config/ConfigXml.h"
#include "data/config/TableRules.h"

namespace {

AvatarUpPriceInfo ReadPriceCurve(const ConfigXmlReader& r, pugi::xml_node node) {
    AvatarUpPriceInfo info;
    info.ParaA = r.Float(node, "ParaA");
    info.ParaB = r.Float(node, "ParaB");
    info.ParaK = r.Float(node, "ParaK");
    return info;
}

// The level-range rows of StandardWeaponCfg: "base" and "para" under "levelRange".
template <class Info>
OrderedMap<int, ConfigRow<Info>> ReadStandardRows(const ConfigXmlReader& r, const char* tag) {
    OrderedMap<int, ConfigRow<Info>> rows;
    for (pugi::xml_node row : r.Rows(tag)) {
        auto info = std::make_shared<Info>();
        int key = r.Int(row, "levelRange");
        info->base_val = r.Float(row, "base");
        info->para_val = r.Float(row, "para");
        rows.Set(key, std::move(info));
    }
    return rows;
}

} // namespace

void GameConfig::LoadAvatarConfig() {
    LoadTable("AvatarCfg", [this](const ConfigXmlReader& r) {
        OrderedMap<AvatarType, ConfigRow<AvatarConfig>> avatars;
        for (pugi::xml_node row : r.Rows("Avatar")) {
            auto a = std::make_shared<AvatarConfig>();
            a->show_name = r.Text(row, "showName");
            a->avatar_name = r.Text(row, "avatar_name");
            a->avatar_type = GetAvatarTypeFromCfg(r.Text(row, "type"));
            a->is_voucher_avatar = r.Flag(row, "voucherAvatar");
            a->price = GameDataInt(r.Int(row, "price"));
            a->crystal_unlock_price = GameDataInt(r.Int(row, "CrystalUnlockPrice"));
            a->up_price_ratio = r.Int(row, "upPriceFactor");
            a->up_hp_price_ratio = r.Float(row, "upHpPriceFactor");
            a->up_damage_price_ratio = r.Float(row, "upDamagePriceFactor");
            a->up_armor_price_ratio = r.Float(row, "upArmorPriceFactor");
            a->max_level = r.Int(row, "maxLevel");
            a->reload_ratio = r.Float(row, "reloadRatio");
            a->fix_val = r.Float(row, "fixVal");
            a->hp_ratio = r.Float(row, "hpRatio");
            a->exist_state = static_cast<AvatarExistState>(r.Int(row, "existState"));
            a->secondary_equipment = r.Text(row, "secondaryWeapon");
            r.OptionalText(row, "firstSkill", a->first_skill);
            r.OptionalInt(row, "worth1", a->avatar_worth_1);
            r.OptionalInt(row, "worth2", a->avatar_worth_2);
            r.OptionalInt(row, "unlockDay", a->unlockDay);
            a->hp_conf = GetUpgradeCfg(r, r.RequireChild(row, "HP"));
            a->speed_conf = GetUpgradeCfg(r, r.RequireChild(row, "Speed"));
            a->damage_conf = GetUpgradeCfg(r, r.RequireChild(row, "Damage"));
            a->armor_conf = GetUpgradeCfg(r, r.RequireChild(row, "Armor"));
            a->extension_conf = GetUpgradeCfg(r, r.RequireChild(row, "Ex"));
            for (pugi::xml_node second : r.Rows(row, "SecondWeapon"))
                a->Second_Weapon_Cfg.Set(r.Int(second, "level"), r.Text(second, "weapon"));
            table_rules::RequireTopLevel(r, row, a->max_level);
            auto key = a->avatar_type;
            avatars.Set(key, std::move(a));
        }

        OrderedMap<int, ConfigRow<AvatarUpInfo>> exp;
        for (pugi::xml_node row : r.Rows("AvatarExp")) {
            auto info = std::make_shared<AvatarUpInfo>();
            int key = r.Int(row, "levelRange");
            info->ParaA = r.Float(row, "ParaA");
            info->ParaB = r.Float(row, "ParaB");
            exp.Set(key, std::move(info));
        }

        OrderedMap<int, ConfigRow<PlayerComboBuff>> combo;
        for (pugi::xml_node row : r.Rows("AvatarCombo")) {
            auto buff = std::make_shared<PlayerComboBuff>();
            int key = r.Int(row, "level");
            buff->damage_ratio = r.Float(row, "DmgRatio");
            buff->rate_ratio = r.Float(row, "RateRatio");
            combo.Set(key, std::move(buff));
        }

        pugi::xml_node money = r.RequireSingle("GameInitMoney");
        int cash = r.Int(money, "cash");
        int crystal = r.Int(money, "crystal");
        int voucher = r.Int(money, "voucher");
        float god_time = r.Float(r.RequireSingle("RebirthGod"), "time");
        pugi::xml_node hp = r.RequireSingle("AvatarHpCfg");
        AvatarHpUpInfo hp_info;
        hp_info.ParaA = r.Float(hp, "ParaA");
        hp_info.ParaB = r.Float(hp, "ParaB");
        hp_info.ParaC = r.Float(hp, "ParaC");
        AvatarUpPriceInfo up_price = ReadPriceCurve(r, r.RequireSingle("AvatarUpCfg"));
        AvatarUpPriceInfo hp_price = ReadPriceCurve(r, r.RequireSingle("AvatarHpUpPriceCfg"));
        AvatarUpPriceInfo damage_price = ReadPriceCurve(r, r.RequireSingle("AvatarDamagePriceCfg"));
        AvatarUpPriceInfo armor_price = ReadPriceCurve(r, r.RequireSingle("AvatarArmorPriceCfg"));
        pugi::xml_node exchange = r.RequireSingle("ExchgCurrcyCfg");
        float to_cash = r.Float(exchange, "toCash");
        float to_voucher = r.Float(exchange, "toVoucher");
        // The shop divides a shortfall by these rates.
        if (!(to_cash > 0) || !(to_voucher > 0)) r.Fail(exchange, "exchange rates must be above 0");

        OrderedMap<std::string, engine::Color32> colors;
        for (pugi::xml_node row : r.Rows("ChannelSceneColor")) {
            engine::Color32 c;
            std::string name = r.Text(row, "name");
            c.r = static_cast<uint8_t>(r.Int(row, "color_r") & 0xFF);
            c.g = static_cast<uint8_t>(r.Int(row, "color_g") & 0xFF);
            c.b = static_cast<uint8_t>(r.Int(row, "color_b") & 0xFF);
            c.a = static_cast<uint8_t>(r.Int(row, "color_a") & 0xFF);
            colors.Set(name, c);
        }
        table_rules::RequireLevelRangeFromOne(r, exp, "AvatarExp");

        AvatarConfig_Set = std::move(avatars);
        Avatar_Up_Info_Set = std::move(exp);
        Player_Combo_Buff_Info = std::move(combo);
        init_cash = cash;
        init_crystal = crystal;
        init_voucher = voucher;
        rebirth_god_time = god_time;
        Avatar_Hp_Up_Info = hp_info;
        Avatar_Up_Price_Info = up_price;
        Avatar_Up_Hp_Price_Info = hp_price;
        Avatar_Up_Damage_Price_Info = damage_price;
        Avatar_Up_Armor_Price_Info = armor_price;
        crystal_to_cash = to_cash;
        crystal_to_voucher = to_voucher;
        Channel_Scene_Color_Set = std::move(colors);
    });
}

void GameConfig::LoadWeaponConfig() {
    LoadTable("WeaponCfg", [this](const ConfigXmlReader& r) {
        OrderedMap<std::string, ConfigRow<WeaponConfig>> weapons;
        int chaisaw_percent = 20;
        for (pugi::xml_node row : r.Rows("Weapon")) {
            auto w = std::make_shared<WeaponConfig>();
            w->weapon_name = r.Text(row, "weapon_name");
            w->wType = GetWeaponTypeFromCfg(r.Text(row, "type"));
            w->show_name = r.Text(row, "showName");
            w->moveSpeedDrag = r.Float(row, "moveSpeedDrag");
            w->price = GameDataInt(r.Int(row, "price"));
            w->bulletShopPrice = GameDataInt(r.Int(row, "bulletShopPrice"));
            w->bulletBattletPrice = GameDataInt(r.Int(row, "bulletBalletPrice"));
            w->crystal_unlock_price = GameDataInt(r.Int(row, "CrystalUnlockPrice"));
            w->battle_buttle_count_ratio = r.Float(row, "battleButtleCountRatio");
            w->initBullet = r.Int(row, "initBullet");
            w->buy_bullet_count = r.Int(row, "buyBulletCount");
            w->afterFireTime = r.Float(row, "AfterFireTime");
            w->stretchRangeOffset = r.Float(row, "stretchRange");
            w->stretchRangeRunOffset = r.Float(row, "stretchRangeRun");
            w->is_auto_lock = r.Flag(row, "AutoLock");
            w->recoil = r.Float(row, "Recoil");
            w->is_infinity_ammo = r.Flag(row, "infinityAmmo");
            w->combo_base = r.Float(row, "ComboBase");
            w->damage_ratio = r.Float(row, "dmgRatio");
            w->up_price_ratio = r.Float(row, "upPriceRatio");
            w->up_damage_price_ratio = r.Float(row, "upDamagePriceRatio");
            w->up_frequency_price_ratio = r.Float(row, "upFrequencyPriceRatio");
            w->up_clip_price_ratio = r.Float(row, "upClipPriceRatio");
            w->up_stretch_price_ratio = r.Float(row, "upStretchPriceRatio");
            w->up_range_price_ratio = r.Float(row, "upRangePriceRatio");
            w->max_level = r.Int(row, "maxLevel");
            w->exist_state = static_cast<WeaponExistState>(r.Int(row, "existState"));
            w->is_secondary = r.Flag(row, "secondaryWeapon");
            w->owner = GetAvatarTypeFromCfg(r.Text(row, "owner"));
            w->comment = r.Text(row, "comment");
            r.OptionalInt(row, "combination", w->combination_count);
            r.OptionalInt(row, "unlockDay", w->unlock_day);
            if (ConfigXmlReader::Has(row, "sellPrice")) w->sell_price = GameDataInt(r.Int(row, "sellPrice"));
            w->BuyCurrencyType = GetCurrencyType(r.Text(row, "BuyCurrencyType"));
            w->UpgradeCurrencyType = GetCurrencyType(r.Text(row, "UpgradeCurrencyType"));
            w->BulletShopCurrencyType = GetCurrencyType(r.Text(row, "BulletShopCurrencyType"));
            w->BulletBattleCurrencyType = GetCurrencyType(r.Text(row, "BulletBattleCurrencyType"));
            w->frequency_conf = GetUpgradeCfg(r, r.RequireChild(row, "Frequency"));
            w->stretch_max = GetUpgradeCfg(r, r.RequireChild(row, "stretchMaxRange"));
            w->clip_conf = GetUpgradeCfg(r, r.RequireChild(row, "Clip"));
            w->range_conf = GetUpgradeCfg(r, r.RequireChild(row, "Range"));
            if (pugi::xml_node ex = r.First(row, "Ex")) w->Ex_conf = GetWeaponExCfg(r, ex, w->wType, chaisaw_percent);
            table_rules::RequireTopLevel(r, row, w->max_level);
            auto key = w->weapon_name;
            weapons.Set(key, std::move(w));
        }
        // "MP5" is the reference weapon: the standard tables are expanded up to its top level and
        // every weapon record looks its levels up there.
        const ConfigRow<WeaponConfig>* reference = weapons.Find("MP5");
        if (!reference) r.Fail(r.Root(), "no weapon row \"MP5\" for the reference levels");
        for (const auto& [name, weapon] : weapons)
            if (weapon->max_level > (*reference)->max_level)
                r.Fail(r.Root(), "weapon \"" + name + "\" has maxLevel " + std::to_string(weapon->max_level) +
                                     " above the reference weapon's " + std::to_string((*reference)->max_level));

        WeaponConfig_Set = std::move(weapons);
        chaisaw_skill_percent = chaisaw_percent;
    });
}

void GameConfig::LoadSkillConfig() {
    LoadTable("SkillCfg", [this](const ConfigXmlReader& r) {
        OrderedMap<std::string, ConfigRow<SkillConfig>> avatar_skills;
        OrderedMap<std::string, ConfigRow<SkillConfig>> monster_skills;
        for (pugi::xml_node row : r.Rows("Skill")) {
            auto s = std::make_shared<SkillConfig>();
            s->skill_name = r.Text(row, "name");
            s->show_name = r.Text(row, "showName");
            s->max_level = r.Int(row, "maxLevel");
            s->unlock_level = r.Int(row, "unlockLevel");
            s->unlock_price = r.Int(row, "unlockPrice");
            s->up_price_ratio = r.Float(row, "upPriceRatio");
            s->damage_para = r.Float(row, "damagePara");
            s->skill_content = r.Text(row, "content");
            s->exist_state = static_cast<SkillExistState>(r.Int(row, "existState"));
            s->cd_time_cfg = GetUpgradeCfg(r, r.RequireChild(row, "CDTime"));
            s->life_time_cfg = GetUpgradeCfg(r, r.RequireChild(row, "LifeTime"));
            s->hp_cfg = GetUpgradeCfg(r, r.RequireChild(row, "HP"));
            s->frequency_cfg = GetUpgradeCfg(r, r.RequireChild(row, "Frequency"));
            s->damage_cfg = GetUpgradeCfg(r, r.RequireChild(row, "Damage"));
            s->range_cfg = GetUpgradeCfg(r, r.RequireChild(row, "Range"));
            if (pugi::xml_node ex = r.First(row, "Ex")) s->Ex_conf = GetExCfg(r, ex);
            std::string owner_type = r.Text(row, "ownerType");
            if (owner_type == "Avatar") {
                s->owner_avatar = GetAvatarTypeFromCfg(r.Text(row, "owner"));
                // Only the avatars' skills are levelled by the player.
                table_rules::RequireTopLevel(r, row, s->max_level);
                std::string name = s->skill_name;
                avatar_skills.Set(name, std::move(s));
            } else if (owner_type == "Monster") {
                s->owner_enmey = GetEnemyTypeFromCfg(r.Text(row, "owner"));
                std::string name = s->skill_name;
                monster_skills.Set(name, std::move(s));
            }
        }
        AvatarUpPriceInfo price = ReadPriceCurve(r, r.RequireSingle("SkillUpPriceCfg"));

        Skill_Avatar_Set = std::move(avatar_skills);
        Skill_Monster_Set = std::move(monster_skills);
        Skill_Up_Price_Info = price;
    });
}

void GameConfig::LoadStandardWeaponConfig() {
    LoadTable("StandardWeaponCfg", [this](const ConfigXmlReader& r) {
        auto dps_rows = ReadStandardRows<StandardWeaponDpsInfo>(r, "StandardWeaponDps");
        auto price_rows = ReadStandardRows<StandardWeaponPriceInfo>(r, "StandardWeaponPrice");
        auto voucher_rows = ReadStandardRows<StandardWeaponPriceInfo>(r, "StandardWeaponVoucher");

        const ConfigRow<WeaponConfig>* reference = WeaponConfig_Set.Find("MP5");
        if (!reference) r.Fail(r.Root(), "no weapon row \"MP5\" for the reference levels");
        const int top = (*reference)->max_level;

        auto expand = [&r, top](const auto& rows, int first, const char* tag) {
            OrderedMap<int, float> levels;
            for (int level = first; level <= top; ++level) {
                auto key = FindLevelRangeKey(rows, level);
                if (!key) r.Fail(r.Root(), std::string("no \"") + tag + "\" row for level " + std::to_string(level));
                const auto& row = *rows.Find(*key);
                // Taken wide: a range key far below level 1 must not overflow.
                const auto steps = static_cast<float>(static_cast<long long>(level) - *key);
                levels.Set(level, row->base_val * std::pow(row->para_val, steps));
            }
            return levels;
        };
        OrderedMap<int, float> dps = expand(dps_rows, 1, "StandardWeaponDps");
        OrderedMap<int, float> price = expand(price_rows, 2, "StandardWeaponPrice");
        OrderedMap<int, float> voucher = expand(voucher_rows, 2, "StandardWeaponVoucher");

        Standard_Weapon_Dps_Set = std::move(dps_rows);
        Standard_Weapon_Price_Set = std::move(price_rows);
        Standard_Weapon_Price_Voucher_Set = std::move(voucher_rows);
        Standard_Weapon_Dps_Info = std::move(dps);
        Standard_Weapon_Price_Info = std::move(price);
        Standard_Weapon_Price_Voucher_Info = std::move(voucher);
    });
}

void GameConfig::LoadEditorConfig() {
    LoadTable("EditorModeCfg", [this](const ConfigXmlReader& r) {
        EditorMode mode;
        if (IsEditorMode()) {
            pugi::xml_node node = r.RequireSingle("EditorMode");
            mode.is_enable = r.Flag(node, "editorMode");
            mode.editor_mission_type = r.Int(node, "missionType");
            mode.editor_camera_roam = r.Flag(node, "cameraRoam");
        }
        editor_mode = mode;
    });
}
