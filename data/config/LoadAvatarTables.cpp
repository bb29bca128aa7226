// AvatarCfg, WeaponCfg, SkillCfg, StandardWeaponCfg and EditorModeCfg.
#include <cmath>

#include "data/GameConfig.h"
#include "data/config/ConfigXml.h"
#include "data/config/RowSchema.h"
#include "data/config/TableRules.h"

namespace {

// Loads the avatar, weapon, skill, standard weapon and editor mode tables into GameConfig.
// Function-local schemas pair attribute names with record fields, and the loaders pass them to the
// row readers together with the ConfigXmlReader. Each loader gathers its results in locals, checks
// them, and assigns the GameConfig members last, so a fault found on the way leaves the previous
// members untouched. LoadStandardWeaponConfig takes its top level from the weapon map, so
// LoadWeaponConfig has to come before it.
AvatarUpPriceInfo ReadPriceCurve(const ConfigXmlReader& r, ConfigNode node) {
    AvatarUpPriceInfo info;
    info.ParaA = r.Float(node, "ParaA");
    info.ParaB = r.Float(node, "ParaB");
    info.ParaK = r.Float(node, "ParaK");
    return info;
}

// The level-range rows of StandardWeaponCfg: "base" and "para" under "levelRange".
template <class Info>
const RowSchema<Info>& StandardRow() {
    // Built once per Info type, on the first call, and alive until the program ends, so callers
    // may hold the reference. The price and voucher tables use the same Info type and therefore
    // the same schema.
    static const RowSchema<Info> schema = RowSchema<Info>().Float("base", &Info::base_val).Float("para", &Info::para_val);
    return schema;
}

// Info appears only in the return type, so callers have to name it explicitly. The level range is
// the map key and is not a column of the schema.
template <class Info>
OrderedMap<int, ConfigRow<Info>> ReadStandardRows(const ConfigXmlReader& r, const char* tag) {
    return ReadRowsByNumber(r, tag, "levelRange", StandardRow<Info>());
}

const RowSchema<AvatarConfig>& AvatarRow() {
    using A = AvatarConfig;
    // The type column fills avatar_type, which LoadAvatarConfig then uses as the map key. The
    // closing step works on the record itself, for data that does not fit one attribute to one
    // field.
    static const RowSchema<A> schema =
        RowSchema<A>()
            .Text("showName", &A::show_name)
            .Text("avatar_name", &A::avatar_name)
            .Named("type", &A::avatar_type, &GameConfig::GetAvatarTypeFromCfg)
            .Flag("voucherAvatar", &A::is_voucher_avatar)
            .Amount("price", &A::price)
            .Amount("CrystalUnlockPrice", &A::crystal_unlock_price)
            .Int("upPriceFactor", &A::up_price_ratio)
            .Float("upHpPriceFactor", &A::up_hp_price_ratio)
            .Float("upDamagePriceFactor", &A::up_damage_price_ratio)
            .Float("upArmorPriceFactor", &A::up_armor_price_ratio)
            .Int("maxLevel", &A::max_level)
            .Float("reloadRatio", &A::reload_ratio)
            .Float("fixVal", &A::fix_val)
            .Float("hpRatio", &A::hp_ratio)
            .Enum("existState", &A::exist_state)
            .Text("secondaryWeapon", &A::secondary_equipment)
            .OptionalText("firstSkill", &A::first_skill)
            .OptionalInt("worth1", &A::avatar_worth_1)
            .OptionalInt("worth2", &A::avatar_worth_2)
            .OptionalInt("unlockDay", &A::unlockDay)
            .Upgrade("HP", &A::hp_conf)
            .Upgrade("Speed", &A::speed_conf)
            .Upgrade("Damage", &A::damage_conf)
            .Upgrade("Armor", &A::armor_conf)
            .Upgrade("Ex", &A::extension_conf)
            .Then([](const ConfigXmlReader& r, ConfigNode row, A& a) {
                // ForEach looks at every depth below the avatar row, so nested SecondWeapon
                // elements count too. A missing level stops the load, while a missing weapon reads
                // as empty text.
                r.ForEach(row, "SecondWeapon", [&](ConfigNode second) {
                    a.Second_Weapon_Cfg.Set(r.Int(second, "level"), r.Text(second, "weapon"));
                });
                // Depends on max_level already holding the row's maxLevel, so this belongs after
                // the columns.
                table_rules::RequireTopLevel(r, row, a.max_level);
            });
    return schema;
}

const RowSchema<AvatarUpInfo>& AvatarExpRow() {
    // levelRange is left out on purpose: LoadAvatarConfig names it as the key attribute when it
    // reads these rows.
    static const RowSchema<AvatarUpInfo> schema =
        RowSchema<AvatarUpInfo>().Float("ParaA", &AvatarUpInfo::ParaA).Float("ParaB", &AvatarUpInfo::ParaB);
    return schema;
}

const RowSchema<PlayerComboBuff>& ComboRow() {
    // As with the experience rows, the level is the key and is supplied by the caller, not by a
    // column.
    static const RowSchema<PlayerComboBuff> schema = RowSchema<PlayerComboBuff>()
                                                         .Float("DmgRatio", &PlayerComboBuff::damage_ratio)
                                                         .Float("RateRatio", &PlayerComboBuff::rate_ratio);
    return schema;
}

const RowSchema<WeaponConfig>& WeaponRow() {
    using W = WeaponConfig;
    // The Ex element and the top level check are handled in LoadWeaponConfig instead of here.
    // Reading Ex needs a percentage that belongs to the whole load, and this schema is static and
    // shared by all loads, so it has nowhere to keep one.
    static const RowSchema<W> schema =
        RowSchema<W>()
            .Text("weapon_name", &W::weapon_name)
            .Named("type", &W::wType, &GameConfig::GetWeaponTypeFromCfg)
            .Text("showName", &W::show_name)
            .Float("moveSpeedDrag", &W::moveSpeedDrag)
            .Amount("price", &W::price)
            .Amount("bulletShopPrice", &W::bulletShopPrice)
            .Amount("bulletBalletPrice", &W::bulletBattletPrice)
            .Amount("CrystalUnlockPrice", &W::crystal_unlock_price)
            .Float("battleButtleCountRatio", &W::battle_buttle_count_ratio)
            .Int("initBullet", &W::initBullet)
            .Int("buyBulletCount", &W::buy_bullet_count)
            .Float("AfterFireTime", &W::afterFireTime)
            .Float("stretchRange", &W::stretchRangeOffset)
            .Float("stretchRangeRun", &W::stretchRangeRunOffset)
            .Flag("AutoLock", &W::is_auto_lock)
            .Float("Recoil", &W::recoil)
            .Flag("infinityAmmo", &W::is_infinity_ammo)
            .Float("ComboBase", &W::combo_base)
            .Float("dmgRatio", &W::damage_ratio)
            .Float("upPriceRatio", &W::up_price_ratio)
            .Float("upDamagePriceRatio", &W::up_damage_price_ratio)
            .Float("upFrequencyPriceRatio", &W::up_frequency_price_ratio)
            .Float("upClipPriceRatio", &W::up_clip_price_ratio)
            .Float("upStretchPriceRatio", &W::up_stretch_price_ratio)
            .Float("upRangePriceRatio", &W::up_range_price_ratio)
            .Int("maxLevel", &W::max_level)
            .Enum("existState", &W::exist_state)
            .Flag("secondaryWeapon", &W::is_secondary)
            .Named("owner", &W::owner, &GameConfig::GetAvatarTypeFromCfg)
            .Text("comment", &W::comment)
            .OptionalInt("combination", &W::combination_count)
            .OptionalInt("unlockDay", &W::unlock_day)
            .OptionalAmount("sellPrice", &W::sell_price)
            .Named("BuyCurrencyType", &W::BuyCurrencyType, &GameConfig::GetCurrencyType)
            .Named("UpgradeCurrencyType", &W::UpgradeCurrencyType, &GameConfig::GetCurrencyType)
            .Named("BulletShopCurrencyType", &W::BulletShopCurrencyType, &GameConfig::GetCurrencyType)
            .Named("BulletBattleCurrencyType", &W::BulletBattleCurrencyType, &GameConfig::GetCurrencyType)
            .Upgrade("Frequency", &W::frequency_conf)
            .Upgrade("stretchMaxRange", &W::stretch_max)
            .Upgrade("Clip", &W::clip_conf)
            .Upgrade("Range", &W::range_conf);
    return schema;
}

const RowSchema<SkillConfig>& SkillRow() {
    using S = SkillConfig;
    // ownerType and owner are not columns, because the value of ownerType decides whether owner is
    // looked up as an avatar or as an enemy. LoadSkillConfig reads both after the record is
    // filled.
    static const RowSchema<S> schema = RowSchema<S>()
                                           .Text("name", &S::skill_name)
                                           .Text("showName", &S::show_name)
                                           .Int("maxLevel", &S::max_level)
                                           .Int("unlockLevel", &S::unlock_level)
                                           .Int("unlockPrice", &S::unlock_price)
                                           .Float("upPriceRatio", &S::up_price_ratio)
                                           .Float("damagePara", &S::damage_para)
                                           .Text("content", &S::skill_content)
                                           .Enum("existState", &S::exist_state)
                                           .Upgrade("CDTime", &S::cd_time_cfg)
                                           .Upgrade("LifeTime", &S::life_time_cfg)
                                           .Upgrade("HP", &S::hp_cfg)
                                           .Upgrade("Frequency", &S::frequency_cfg)
                                           .Upgrade("Damage", &S::damage_cfg)
                                           .Upgrade("Range", &S::range_cfg)
                                           .Child("Ex", [](const ConfigXmlReader& r, ConfigNode, ConfigNode ex, S& s) {
                                               // The node is empty for a skill without an Ex child;
                                               // Ex_conf then stays as the new record had it.
                                               if (ex) s.Ex_conf = GameConfig::GetExCfg(r, ex);
                                           });
    return schema;
}

} // namespace

// Reads three row tables and a group of single settings from one document. Everything goes into
// locals until the last check has passed.
void GameConfig::LoadAvatarConfig() {
    LoadTable("AvatarCfg", [this](const ConfigXmlReader& r) {
        // Keyed by the avatar type that the schema derived from the type attribute, not by the
        // attribute's text.
        auto avatars = ReadRowsBy(r, "Avatar", AvatarRow(), &AvatarConfig::avatar_type);
        auto exp = ReadRowsByNumber(r, "AvatarExp", "levelRange", AvatarExpRow());
        auto combo = ReadRowsByNumber(r, "AvatarCombo", "level", ComboRow());

        // A number that is missing, empty or malformed ends the load here. It never turns into 0,
        // so a zero amount has to be written out as "0".
        ConfigNode money = r.RequireSingle("GameInitMoney");
        int cash = r.Int(money, "cash");
        int crystal = r.Int(money, "crystal");
        int voucher = r.Int(money, "voucher");
        float god_time = r.Float(r.RequireSingle("RebirthGod"), "time");
        // This element has ParaC where the price curves have ParaK, so ReadPriceCurve does not fit
        // it.
        ConfigNode hp = r.RequireSingle("AvatarHpCfg");
        AvatarHpUpInfo hp_info;
        hp_info.ParaA = r.Float(hp, "ParaA");
        hp_info.ParaB = r.Float(hp, "ParaB");
        hp_info.ParaC = r.Float(hp, "ParaC");
        // Four elements with the same three attributes; only the tag and the member they end up in
        // differ.
        AvatarUpPriceInfo up_price = ReadPriceCurve(r, r.RequireSingle("AvatarUpCfg"));
        AvatarUpPriceInfo hp_price = ReadPriceCurve(r, r.RequireSingle("AvatarHpUpPriceCfg"));
        AvatarUpPriceInfo damage_price = ReadPriceCurve(r, r.RequireSingle("AvatarDamagePriceCfg"));
        AvatarUpPriceInfo armor_price = ReadPriceCurve(r, r.RequireSingle("AvatarArmorPriceCfg"));
        ConfigNode exchange = r.RequireSingle("ExchgCurrcyCfg");
        // The test on these rates is written as a negated "greater than" so that NaN is turned
        // away along with zero and negative values, since any ordered comparison with NaN is
        // false.
        float to_cash = r.Float(exchange, "toCash");
        float to_voucher = r.Float(exchange, "toVoucher");
        // The shop divides a shortfall by these rates.
        if (!(to_cash > 0) || !(to_voucher > 0)) r.Fail(exchange, "exchange rates must be above 0");

        OrderedMap<std::string, engine::Color32> colors;
        // Rows returns a small pair of pointers by value, and the const reference extends its life
        // to the end of the step. The nodes themselves stay in the reader's list.
        const auto& color_rows = r.Rows("ChannelSceneColor");
        colors.Reserve(color_rows.size());
        for (ConfigNode row : color_rows) {
            engine::Color32 c;
            std::string name = r.Text(row, "name");
            // The mask keeps the low eight bits, so 255 stays 255, 256 becomes 0 and -1 becomes
            // 255. A value outside 0 to 255 wraps and does not stop the load.
            c.r = static_cast<uint8_t>(r.Int(row, "color_r") & 0xFF);
            c.g = static_cast<uint8_t>(r.Int(row, "color_g") & 0xFF);
            c.b = static_cast<uint8_t>(r.Int(row, "color_b") & 0xFF);
            c.a = static_cast<uint8_t>(r.Int(row, "color_a") & 0xFF);
            colors.Set(name, c);
        }
        // Has to come before the moves below, after which exp no longer holds the rows.
        table_rules::RequireLevelRangeFromOne(r, exp, "AvatarExp");

        // From here on there are only assignments. Adding a read or a check below this line could
        // leave some members new and others old when it fails.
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

// Builds the weapon map row by row instead of through ReadRowsBy, because the Ex element needs
// both the finished weapon type and the percentage shared by the whole table.
void GameConfig::LoadWeaponConfig() {
    LoadTable("WeaponCfg", [this](const ConfigXmlReader& r) {
        OrderedMap<std::string, ConfigRow<WeaponConfig>> weapons;
        // One value for the table, not one per weapon: the same variable goes into each
        // GetWeaponExCfg call. Without any Ex element, chaisaw_skill_percent ends up as 20.
        int chaisaw_percent = 20;
        // Declared outside the loop so that it carries over from one row to the next.
        RowSchema<WeaponConfig>::Cursor cursor;
        const auto& rows = r.Rows("Weapon");
        weapons.Reserve(rows.size());
        // Sized for one record per row, which is what the loop takes from it; a second Make per
        // row would need a larger block.
        RowBlock<WeaponConfig> block(rows.size());
        for (ConfigNode row : rows) {
            auto w = block.Make(WeaponRow(), r, row, &cursor);
            // wType is an input here, so the schema must have filled the record first. First
            // returns the earliest Ex at any depth below the row, or an empty node, in which case
            // Ex_conf is not touched.
            if (ConfigNode ex = r.First(row, "Ex")) w->Ex_conf = GetWeaponExCfg(r, ex, w->wType, chaisaw_percent);
            table_rules::RequireTopLevel(r, row, w->max_level);
            const std::string& key = w->weapon_name; // moved into the map, the row stays where it is
            weapons.Set(key, std::move(w));
        }
        // "MP5" is the reference weapon: the standard tables are expanded up to its top level and
        // every weapon record looks its levels up there.
        const ConfigRow<WeaponConfig>* reference = weapons.Find("MP5");
        // The fault belongs to no single row, so the document element is named instead.
        if (!reference) r.Fail(r.Root(), "no weapon row \"MP5\" for the reference levels");
        // This needs a loop of its own because the reference row may stand anywhere in the file,
        // even after weapons that exceed it. An equal level passes: with a reference maxLevel of
        // 30, a weapon at 30 is accepted and one at 31 stops the load.
        for (const auto& [name, weapon] : weapons)
            if (weapon->max_level > (*reference)->max_level)
                r.Fail(r.Root(), "weapon \"" + name + "\" has maxLevel " + std::to_string(weapon->max_level) +
                                     " above the reference weapon's " + std::to_string((*reference)->max_level));

        // The reference pointer looked into the local map and must not be used past this move.
        // LoadStandardWeaponConfig later finds the same row through WeaponConfig_Set.
        WeaponConfig_Set = std::move(weapons);
        chaisaw_skill_percent = chaisaw_percent;
    });
}

// Splits one list of rows into avatar and monster skills by ownerType. The comparison is exact and
// case-sensitive, and a row with any other ownerType is parsed but enters neither map.
void GameConfig::LoadSkillConfig() {
    LoadTable("SkillCfg", [this](const ConfigXmlReader& r) {
        // With separate maps, an avatar skill and a monster skill may share a name without
        // colliding.
        OrderedMap<std::string, ConfigRow<SkillConfig>> avatar_skills;
        OrderedMap<std::string, ConfigRow<SkillConfig>> monster_skills;
        RowSchema<SkillConfig>::Cursor cursor;
        const auto& rows = r.Rows("Skill");
        // The split is unknown until each row is read, so both maps get room for the largest
        // possible case, all rows being of one kind.
        avatar_skills.Reserve(rows.size());
        monster_skills.Reserve(rows.size());
        RowBlock<SkillConfig> block(rows.size());
        for (ConfigNode row : rows) {
            // Parsed before ownerType is looked at, so a malformed required number stops the load
            // whatever the owner is.
            auto s = block.Make(SkillRow(), r, row, &cursor);
            std::string owner_type = r.Text(row, "ownerType");
            if (owner_type == "Avatar") {
                s->owner_avatar = GetAvatarTypeFromCfg(r.Text(row, "owner"));
                // Only the avatars' skills are levelled by the player.
                table_rules::RequireTopLevel(r, row, s->max_level);
                const std::string& name = s->skill_name; // moved into the map, the row stays where it is
                avatar_skills.Set(name, std::move(s));
            } else if (owner_type == "Monster") {
                // The same owner attribute is looked up among the enemy types here.
                s->owner_enmey = GetEnemyTypeFromCfg(r.Text(row, "owner"));
                const std::string& name = s->skill_name; // moved into the map, the row stays where it is
                monster_skills.Set(name, std::move(s));
            }
        }
        AvatarUpPriceInfo price = ReadPriceCurve(r, r.RequireSingle("SkillUpPriceCfg"));

        // Both maps and the price curve are replaced together, after the curve has been read
        // successfully.
        Skill_Avatar_Set = std::move(avatar_skills);
        Skill_Monster_Set = std::move(monster_skills);
        Skill_Up_Price_Info = price;
    });
}

// Expands rows given per level range into one value for each level, up to the reference weapon's
// maxLevel. The source rows are kept beside the expanded values.
void GameConfig::LoadStandardWeaponConfig() {
    LoadTable("StandardWeaponCfg", [this](const ConfigXmlReader& r) {
        auto dps_rows = ReadStandardRows<StandardWeaponDpsInfo>(r, "StandardWeaponDps");
        auto price_rows = ReadStandardRows<StandardWeaponPriceInfo>(r, "StandardWeaponPrice");
        auto voucher_rows = ReadStandardRows<StandardWeaponPriceInfo>(r, "StandardWeaponVoucher");

        // Looks in the member, not in this document. If the weapon table has not been loaded, the
        // map has no such row and the load stops below.
        const ConfigRow<WeaponConfig>* reference = WeaponConfig_Set.Find("MP5");
        if (!reference) r.Fail(r.Root(), "no weapon row \"MP5\" for the reference levels");
        const int top = (*reference)->max_level;

        // Generic over the rows because the damage and price maps have different types. A level's
        // value is base times para raised to the distance from the range key: with key 1, base 10
        // and para 2, level 4 gives 10 * 2^3 = 80.
        auto expand = [&r, top](const auto& rows, int first, const char* tag) {
            OrderedMap<int, float> levels;
            // Without the guard, a top level below the first would be a negative count turned into
            // a huge size_t. A top of 30 from level 2 reserves 29, and a top of 0 from level 2
            // reserves nothing.
            levels.Reserve(top >= first ? static_cast<size_t>(top - first + 1) : 0);
            for (int level = first; level <= top; ++level) {
                auto key = FindLevelRangeKey(rows, level);
                // A level with no matching range stops the load, so the expanded map has an entry
                // for each level from first to top.
                if (!key) r.Fail(r.Root(), std::string("no \"") + tag + "\" row for level " + std::to_string(level));
                const auto& row = *rows.Find(*key);
                // Taken wide: a range key far below level 1 must not overflow.
                const auto steps = static_cast<float>(static_cast<long long>(level) - *key);
                // At the range key itself the exponent is 0 and the value is exactly base, so each
                // range starts afresh from its own base.
                levels.Set(level, row->base_val * std::pow(row->para_val, steps));
            }
            return levels;
        };
        OrderedMap<int, float> dps = expand(dps_rows, 1, "StandardWeaponDps");
        // Prices start at level 2, unlike damage, so the price and voucher maps have no entry for
        // level 1.
        OrderedMap<int, float> price = expand(price_rows, 2, "StandardWeaponPrice");
        OrderedMap<int, float> voucher = expand(voucher_rows, 2, "StandardWeaponVoucher");

        // The rows can be given away only now, because the expansions above read them.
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
        // Outside editor mode the defaults of this fresh object are what gets stored, and the
        // EditorMode element need not exist.
        EditorMode mode;
        if (IsEditorMode()) {
            ConfigNode node = r.RequireSingle("EditorMode");
            // Only 1 switches a flag on; 0 or 2 reads as false, and a missing attribute is an
            // error.
            mode.is_enable = r.Flag(node, "editorMode");
            mode.editor_mission_type = r.Int(node, "missionType");
            mode.editor_camera_roam = r.Flag(node, "cameraRoam");
        }
        // Assigned in both cases, so settings from an earlier load do not linger.
        editor_mode = mode;
    });
}
