// The main save: one section "Save" of single values and tables, written whole on every save
// and read once while the profile is built.
#include <charconv>
#include <cstdio>
#include <system_error>
#include <type_traits>

#include "data/Configure.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "data/Utils.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "services/MD5Sample.h"

namespace {

// Turns the profile into text for the save and back again. SaveData builds the text, enciphers it
// and writes it; LoadData deciphers it, reads it all into a MainSave and applies that only if
// nothing was wrong, so a damaged save never leaves the profile half changed. A file that cannot
// be used is moved aside, and if even that fails, save_blocked_ keeps SaveData from writing over
// it. Cells are found by position, so the order of columns in BuildSaveText and the indexes in
// ReadMainSave must change together.
GameData::SaveObserver& SaveObserverSlot() {
    static GameData::SaveObserver observer;
    return observer;
}

constexpr const char* kSection = "Save";

std::string FormatFloat(float value) {
    char text[32];
    // Seven significant digits and always a point, whatever the locale: a third becomes 0.3333333
    // and 1.5 stays 1.5.
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    return std::string(text, result.ptr);
}

// The whole text as one number, a leading "+" allowed; `out` is untouched when it is not one.
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (first != last && *first == '+') ++first;
    Number value = 0;
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<Number>)
        result = std::from_chars(first, last, value, std::chars_format::general);
    else
        result = std::from_chars(first, last, value);
    // All of the text has to be used: "12a" stops early, an empty text has no digits, and a number
    // too large for the type reports an error. All three are refused.
    if (result.ec != std::errc() || result.ptr != last || first == last) return false;
    out = value;
    return true;
}

// The player types the nickname, so it may hold what the save's text would read as structure:
// a line break or control character would start a new entry, "#" would cut the value, a
// leading "(" would turn it into an array or a table, and blanks at either end are trimmed.
// Those characters, and "%" itself, are written as "%" and two hex digits.
std::string EscapeFreeText(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Taken as unsigned, so bytes of 0x80 and above, as in UTF-8 letters, do not compare as
        // negative and pass through unchanged.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // One blank at each end is enough. Once the outer one is written as %20, the blanks inside
        // it are no longer at the edge of the text.
        const bool edge_blank = (c == ' ') && (i == 0 || i + 1 == text.size());
        if (c < 0x20 || c == 0x7F || c == '#' || c == '%' || (c == '(' && i == 0) || edge_blank) {
            out.push_back('%');
            // The high half of the byte comes first: "#" is 0x23 and becomes %23, so " A#1" is
            // stored as "%20A%231".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// -1 marks a character that is not a hex digit, which lets the caller tell it from the digit 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A "%" not followed by two hex digits stays as it is (a save written before the escaping).
std::string UnescapeFreeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test comes first, so both digits exist before they are read; "100%" is left
        // alone.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            // Skips the two digits, so a decoded "%" is not decoded again. A typed "%41" is stored
            // as "%2541" and comes back as "%41".
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Reads the entries of section "Save", remembering the first thing that is missing or wrong.
class SaveReader {
public:
    // Only a reference is kept, so the document must outlive the reader.
    explicit SaveReader(const Configure& doc) : doc_(doc) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::optional<std::string> Text(const char* key) const { return doc_.GetSingle(kSection, key); }
    bool Has(const char* key) const { return Text(key).has_value(); }

    // A failed read gives 0 and records the error instead of stopping. Callers can therefore read
    // many entries in a row and check ok() once, but must not use the values before that.
    int Int(const char* key) {
        auto text = Text(key);
        int value = 0;
        if (!text) Fail(std::string("no \"") + key + "\"");
        else if (!ParseNumber(*text, value)) Fail(std::string("\"") + key + "\" is not a number");
        return value;
    }
    float Float(const char* key) {
        auto text = Text(key);
        float value = 0;
        if (!text) Fail(std::string("no \"") + key + "\"");
        else if (!ParseNumber(*text, value)) Fail(std::string("\"") + key + "\" is not a number");
        return value;
    }
    std::optional<int> OptionalInt(const char* key) {
        // Only a missing entry is optional. One that is present but is not a number still fails
        // the whole read.
        if (!Has(key)) return std::nullopt;
        return Int(key);
    }

    // Rows of a table, each as its cells; the count entry says how many there must be.
    int RowCount(const char* table, const char* count_key) {
        int count = Int(count_key);
        // After an earlier error the count is 0, so the loops over rows do not start.
        if (!ok()) return 0;
        if (count < 0) {
            Fail(std::string("\"") + count_key + "\" is negative");
            return 0;
        }
        // More rows than announced are accepted and the extra ones ignored; fewer mean that part
        // of the table is lost, which is an error.
        if (doc_.CountArray2(kSection, table) < count) {
            Fail(std::string("\"") + table + "\" has fewer rows than \"" + count_key + "\"");
            return 0;
        }
        return count;
    }
    int CellCount(const char* table, int row) const { return doc_.CountArray2(kSection, table, row); }
    std::string Cell(const char* table, int row, int column) {
        // A missing cell is an error and reads as empty text.
        auto cell = doc_.GetArray2(kSection, table, row, column);
        if (!cell) Fail(std::string("\"") + table + "\" row " + std::to_string(row) + " has no cell " +
                        std::to_string(column));
        return cell.value_or("");
    }
    int IntCell(const char* table, int row, int column) {
        std::string text = Cell(table, row, column);
        int value = 0;
        if (ok() && !ParseNumber(text, value))
            Fail(std::string("\"") + table + "\" row " + std::to_string(row) + " cell " + std::to_string(column) +
                 " is not a number");
        return value;
    }
    // The cell when the row has it, else the fallback.
    int IntCellOr(const char* table, int row, int column, int fallback) {
        // Columns count from 0, so column 5 needs a row of at least six cells. The fallback covers
        // only a missing cell; a present one that is not a number still fails.
        return CellCount(table, row) > column ? IntCell(table, row, column) : fallback;
    }
    // Levels count from 1; a damaged one below that is taken as 1, so the curves never step
    // out of the int range.
    int LevelCell(const char* table, int row, int column) {
        // A stored 0 or -3 becomes 1 with a warning, and the load goes on.
        return AtLeastOne(table, row, IntCell(table, row, column));
    }
    int LevelCellOr(const char* table, int row, int column, int fallback) {
        return CellCount(table, row) > column ? LevelCell(table, row, column) : fallback;
    }

    int ArrayCount(const char* key) const { return doc_.CountArray(kSection, key); }
    std::optional<std::string> ArrayElement(const char* key, int index) const {
        return doc_.GetArray(kSection, key, index);
    }

    void Fail(std::string why) {
        // The first reason is kept, since later errors often just follow from it.
        if (error_.empty()) error_ = std::move(why);
    }

private:
    int AtLeastOne(const char* table, int row, int level) const {
        // After an error the level may be the 0 of a failed read, so it is passed through without
        // a misleading warning.
        if (!ok() || level >= 1) return level;
        engine::Log::Warning("LoadData: \"", table, "\" row ", row, " holds level ", level, "; taken as 1");
        return 1;
    }

    const Configure& doc_;
    std::string error_;
};

} // namespace

// Everything the profile takes from the file, read before any of it is applied.
struct GameData::MainSave {
    // Plain fields are required entries. The optional ones stay empty when the save lacks them,
    // and ApplyMainSave decides for each what that means.
    int cash = 0, crystal = 0, voucher = 0;
    std::optional<int> tapjoy_points;
    int day_level = 0;
    int avatar_type = 0;
    float sensitivity_ratio = 0;
    bool enter_tutorial = true;
    std::optional<std::string> version;
    bool show_ui_tutorial = true, show_ui_tutorial_weapon = true;
    int enter_shop_count = 0;
    std::optional<std::string> timeserver_url, statistics_url, redeem_get_url, redeem_accept_url;
    std::optional<float> redeem_ratio;
    std::optional<std::string> nick_name;

    struct Weapon {
        std::string name;
        // The five property levels at the end fall back to level when the row is too short to hold
        // them.
        int level, total_bullets, exist_state, damage_level, frequency_level, clip_level, range_level, stretch_level;
    };
    std::vector<Weapon> weapons;

    struct Avatar {
        AvatarType type;
        int level, armor_level, cur_exp, exist_state;
        std::string primary_equipment;
        int hp_level, damage_level;
        // Empty when the row ends before the skills; the avatar then keeps the skills from its
        // defaults.
        std::optional<std::string> first_skill, second_skill;
    };
    std::vector<Avatar> avatars;

    struct Skill {
        std::string name;
        int level, exist_state;
    };
    std::optional<std::vector<Skill>> skills; // none in a save from before skills were saved

    struct Item {
        // Also used for enemies, where count holds the seen mark from Enemy_Loading_Set.
        std::string name;
        int count;
    };
    std::vector<Item> story_items, fragment_items, intensifier_items;
    std::vector<Item> enemies;
    std::optional<std::vector<std::string>> lottery_seats;
    std::vector<std::pair<std::string, std::string>> config_versions;
};

std::string GameData::FormatDateTime(const DateTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string GameData::MainSavePath() {
    // The file name is a digest of the constant, so changing GAME_SAVE_FILE makes existing saves
    // unreachable and LoadData reports a first start.
    return Utils::SavePath() + MD5Sample::GetMd5String(GameDefine::GAME_SAVE_FILE) + ".bytes";
}

std::string GameData::BuildSaveText() {
    Configure doc;
    doc.AddSection(kSection);
    auto single = [&](const char* key, const std::string& value) { doc.AddValueSingle(kSection, key, value); };
    // Writes the rows and their count as a pair. RowCount needs both and refuses a table with
    // fewer rows than its count.
    auto table = [&](const char* key, const char* count_key, const std::vector<std::string>& rows) {
        doc.AddValueArray2(kSection, key, rows);
        single(count_key, std::to_string(rows.size()));
    };
    auto row = [](std::initializer_list<std::string> cells) {
        StringLine line;
        for (const std::string& cell : cells) line.AddString(cell);
        return line.Content();
    };

    single("Cash", total_cash.ToString());
    single("Crystal", total_crystal.ToString());
    single("Voucher", total_voucher.ToString());
    single("TapjoyPoints", std::to_string(tapjoyPoints));
    single("DayLevel", std::to_string(day_level));
    single("AvatarType", std::to_string(ToInt(cur_avatar)));
    single("SensitivityRatio", FormatFloat(sensitivity_ratio));
    single("Version", game_version);
    single("EnterShopCount", std::to_string(enter_shop_count));
    single("TimeserverUrl", timeserver_url);
    single("StatisticsUrl", statistics_url);
    single("RedeemGetUrl", redeem_get_url);
    single("RedeemAcceptUrl", redeem_accept_url);
    single("RedeemAwardRatio", FormatFloat(redeem_change_ratio));
    // The only value escaped here, and ApplyMainSave reverses it. A further entry holding text
    // typed by the player needs the same treatment on both sides.
    single("NickName", EscapeFreeText(NickName));
    single("EnterTutorial", is_enter_tutorial ? "1" : "0");
    single("ShowUITutorial", show_ui_tutorial ? "1" : "0");
    single("ShowUITutorialWeapon", show_ui_tutorial_weapon ? "1" : "0");
    // This moves the time that OnApplicationPause measures from, and it happens even when SaveData
    // then decides not to write.
    finally_save_date = GetCurDateTime();
    single("SaveDate", FormatDateTime(finally_save_date));

    std::vector<std::string> rows;
    rows.reserve(WeaponData_Set.size());
    // Cell 0 is the name, 1 the type, 2 the level, 3 the bullets, 4 the state and 5 to 9 the
    // property levels. Rows from older saves end sooner, so a new cell belongs at the end.
    for (const auto& [name, w] : WeaponData_Set)
        rows.push_back(row({w->weapon_name, std::to_string(ToInt(w->weapon_type)), std::to_string(w->level),
                            std::to_string(w->total_bullet_count), std::to_string(ToInt(w->exist_state)),
                            std::to_string(w->damage_level), std::to_string(w->frequency_level),
                            std::to_string(w->clip_level), std::to_string(w->range_level),
                            std::to_string(w->stretch_level)}));
    table("WeaponsData", "WeaponsDataCount", rows);

    rows.clear();
    for (const auto& [type, a] : AvatarData_Set) {
        StringLine line;
        // The fixed "null" fills cell 2, which is not read back; without it each later cell would
        // move down by one and be read as the wrong value.
        for (const std::string& cell :
             {a->avatar_name, std::to_string(ToInt(a->avatar_type)), std::string("null"), std::to_string(a->level),
              std::to_string(a->armor_level), a->cur_exp.ToString(), std::to_string(ToInt(a->exist_state)),
              a->primary_equipment, std::to_string(a->hp_level), std::to_string(a->damage_level)})
            line.AddString(cell);
        // The skills start at cell 10. They come last because their number follows the list, while
        // the cells before them are fixed.
        for (const std::string& skill : a->skill_list) line.AddString(skill);
        rows.push_back(line.Content());
    }
    table("AvatarsData", "AvatarsDataCount", rows);

    rows.clear();
    for (const auto& [name, s] : Skill_Avatar_Set)
        rows.push_back(row({s->skill_name, std::to_string(s->level), std::to_string(ToInt(s->exist_state))}));
    table("SkillAvatarData", "SkillAvatarDataCount", rows);

    // The three item sets share one row form, the name and the number held. The configuration is
    // not stored; it is looked up again by name on loading.
    auto items = [&](const char* key, const char* count_key, const OrderedMap<std::string, GameProb>& set) {
        std::vector<std::string> item_rows;
        for (const auto& [name, prob] : set) item_rows.push_back(row({name, std::to_string(prob.count)}));
        table(key, count_key, item_rows);
    };
    items("StoryProbData", "StoryProbDataCount", GameStoryProbs_Set);
    items("FragmentProbData", "FragmentProbDataCount", WeaponFragmentProbs_Set);
    items("IntensifierProbData", "IntensifierProbDataCount", WeaponIntensifierProbs_Set);

    rows.clear();
    for (const auto& [name, seen] : Enemy_Loading_Set) rows.push_back(row({name, std::to_string(seen)}));
    table("EnemyLoadData", "EnemyLoadDataCount", rows);

    // The seats are a plain list rather than a table of rows, so they are read through ArrayCount
    // and ArrayElement.
    StringLine seats;
    for (const std::string& seat : lottery_seat_state) seats.AddString(seat);
    doc.AddValueArray(kSection, "LotterySeatData", seats.Content());
    single("LotterySeatCount", std::to_string(lottery_seat_state.size()));

    rows.clear();
    // These are the versions the configuration holds at this moment; ApplyMainSave hands them back
    // to it on the next load.
    if (const GameConfig* cfg = GameConfig::Instance())
        for (const auto& [name, version] : cfg->Config_Version_Set) rows.push_back(row({name, version}));
    table("ConfigVersion", "ConfigVersionCount", rows);

    return doc.Save();
}

void GameData::SaveData() {
    const std::string path = MainSavePath();
    std::string text = BuildSaveText();
    // Set when an unusable save could not be moved. Writing now would destroy the only copy of it.
    if (save_blocked_) {
        engine::Log::Error("SaveData: the unusable main save at ", path,
                           " could not be moved aside; not writing over it");
        return;
    }
    const GameConfig* cfg = GameConfig::Instance();
    // Checked at each save, not only when the profile is built, because OnGameDataVersionDifferent
    // loads the tables again just before saving.
    if (!cfg || !cfg->Load_finished) {
        // Records missing from partial tables would be missing from the save too.
        engine::Log::Error("SaveData: the tables are incomplete; the main save is not written");
        return;
    }
    Utils::FileWriteString(path, DataEncipher(text));
    // A refused save returns earlier, so the observer is not told of it.
    if (SaveObserverSlot()) SaveObserverSlot()();
}

void GameData::SetSaveObserver(SaveObserver observer) { SaveObserverSlot() = std::move(observer); }

bool GameData::ReadMainSave(const Configure& doc, MainSave& out, std::string& error) const {
    SaveReader r(doc);
    // Recorded before the entries are read, so the log names the missing section and not the first
    // missing key.
    if (!doc.GetSection(kSection)) r.Fail("no section \"Save\"");

    // Entries read through Int or Float are required, and a single missing one rejects the save.
    // Those read through Text or OptionalInt may be absent.
    out.cash = r.Int("Cash");
    out.crystal = r.Int("Crystal");
    out.voucher = r.Int("Voucher");
    out.tapjoy_points = r.OptionalInt("TapjoyPoints");
    out.day_level = r.Int("DayLevel");
    out.avatar_type = r.Int("AvatarType");
    out.sensitivity_ratio = r.Float("SensitivityRatio");
    // Any number other than 0 counts as true.
    out.enter_tutorial = r.Int("EnterTutorial") != 0;
    out.version = r.Text("Version");
    out.show_ui_tutorial = r.Int("ShowUITutorial") != 0;
    out.show_ui_tutorial_weapon = r.Int("ShowUITutorialWeapon") != 0;
    out.enter_shop_count = r.Int("EnterShopCount");
    out.timeserver_url = r.Text("TimeserverUrl");
    out.statistics_url = r.Text("StatisticsUrl");
    out.redeem_get_url = r.Text("RedeemGetUrl");
    out.redeem_accept_url = r.Text("RedeemAcceptUrl");
    // Has comes first because Float treats a missing entry as an error, while this one may be
    // absent.
    if (r.Has("RedeemAwardRatio")) out.redeem_ratio = r.Float("RedeemAwardRatio");
    out.nick_name = r.Text("NickName");

    // Rows are read only for records the profile has; the others are skipped.
    const char* kWeapons = "WeaponsData";
    // The count is taken once, and the loop ends at the first error, so the reason kept is the row
    // where reading went wrong.
    for (int i = 0, n = r.RowCount(kWeapons, "WeaponsDataCount"); i < n && r.ok(); ++i) {
        MainSave::Weapon w;
        w.name = r.Cell(kWeapons, i, 0);
        // A skipped row is also gone from the next save, because BuildSaveText writes only the
        // records in WeaponData_Set. After an error, continue leads to the loop's own ok() test
        // and ends it.
        if (!r.ok() || !WeaponData_Set.Contains(w.name)) continue;
        w.level = r.LevelCell(kWeapons, i, 2);
        w.total_bullets = r.IntCell(kWeapons, i, 3);
        w.exist_state = r.IntCell(kWeapons, i, 4);
        // An older save has no property levels: they equal the weapon's level.
        w.damage_level = r.LevelCellOr(kWeapons, i, 5, w.level);
        w.frequency_level = r.LevelCellOr(kWeapons, i, 6, w.level);
        w.clip_level = r.LevelCellOr(kWeapons, i, 7, w.level);
        w.range_level = r.LevelCellOr(kWeapons, i, 8, w.level);
        w.stretch_level = r.LevelCellOr(kWeapons, i, 9, w.level);
        out.weapons.push_back(std::move(w));
    }

    const char* kAvatars = "AvatarsData";
    for (int i = 0, n = r.RowCount(kAvatars, "AvatarsDataCount"); i < n && r.ok(); ++i) {
        MainSave::Avatar a;
        // The number may match no avatar type; the Contains test on the next line then drops the
        // row.
        a.type = static_cast<AvatarType>(r.IntCell(kAvatars, i, 1));
        if (!r.ok() || !AvatarData_Set.Contains(a.type)) continue;
        a.level = r.LevelCell(kAvatars, i, 3);
        a.armor_level = r.LevelCell(kAvatars, i, 4);
        a.cur_exp = r.IntCell(kAvatars, i, 5);
        a.exist_state = r.IntCell(kAvatars, i, 6);
        a.primary_equipment = r.Cell(kAvatars, i, 7);
        a.hp_level = r.LevelCellOr(kAvatars, i, 8, a.level);
        a.damage_level = r.LevelCellOr(kAvatars, i, 9, a.level);
        // Cell 10 exists only in a row of at least 11 cells. A row of exactly 10 has no skills,
        // and one of 11 has just the first.
        const int cells = r.CellCount(kAvatars, i);
        if (cells > 10) a.first_skill = r.Cell(kAvatars, i, 10);
        if (cells > 11) a.second_skill = r.Cell(kAvatars, i, 11);
        out.avatars.push_back(std::move(a));
    }

    if (r.Has("SkillAvatarDataCount")) {
        const char* kSkills = "SkillAvatarData";
        // Created before the rows are read, so a saved but empty table still counts as saved
        // skills and does not lead ApplyMainSave to the weapon levels.
        out.skills.emplace();
        for (int i = 0, n = r.RowCount(kSkills, "SkillAvatarDataCount"); i < n && r.ok(); ++i) {
            MainSave::Skill s;
            s.name = r.Cell(kSkills, i, 0);
            if (!r.ok() || !Skill_Avatar_Set.Contains(s.name)) continue;
            s.level = r.LevelCell(kSkills, i, 1);
            s.exist_state = r.IntCell(kSkills, i, 2);
            out.skills->push_back(std::move(s));
        }
    }

    const GameConfig* cfg = GameConfig::Instance();
    auto items = [&](const char* table, const char* count_key, std::vector<MainSave::Item>& into) {
        for (int i = 0, n = r.RowCount(table, count_key); i < n && r.ok(); ++i) {
            MainSave::Item item;
            item.name = r.Cell(table, i, 0);
            // Items the tables no longer describe are dropped, and without a configuration all of
            // them are, since a held item needs its description.
            if (!r.ok() || !cfg || !cfg->ProbsConfig_Set.Contains(item.name)) continue;
            item.count = r.IntCell(table, i, 1);
            into.push_back(std::move(item));
        }
    };
    items("StoryProbData", "StoryProbDataCount", out.story_items);
    items("FragmentProbData", "FragmentProbDataCount", out.fragment_items);
    items("IntensifierProbData", "IntensifierProbDataCount", out.intensifier_items);

    const char* kEnemies = "EnemyLoadData";
    for (int i = 0, n = r.RowCount(kEnemies, "EnemyLoadDataCount"); i < n && r.ok(); ++i) {
        MainSave::Item enemy;
        // Unlike the other tables, these names are not checked against the profile; ApplyMainSave
        // sets each of them in Enemy_Loading_Set.
        enemy.name = r.Cell(kEnemies, i, 0);
        enemy.count = r.IntCell(kEnemies, i, 1);
        out.enemies.push_back(std::move(enemy));
    }

    if (r.ok()) {
        std::optional<int> seat_count = r.OptionalInt("LotterySeatCount");
        // With no count, or a count of 0, the seats stay unset and the profile keeps the "null"
        // seats that Init gave it.
        if (seat_count && *seat_count > 0) {
            out.lottery_seats.emplace();
            const int available = r.ArrayCount("LotterySeatData");
            // A mismatch here only warns, where a table with too few rows would reject the save.
            if (available < *seat_count || *seat_count > GameDefine::LOTTERY_SEAT_COUNT)
                engine::Log::Warning("LoadData: ", *seat_count, " lottery seats announced, ", available < 0 ? 0 : available,
                                     " stored; the wheel keeps ", GameDefine::LOTTERY_SEAT_COUNT);
            // The smallest of the three limits wins: 10 seats announced and 8 stored restores at
            // most 8. Staying below the stored number is what allows each element to be taken
            // without a test.
            for (int i = 0; i < *seat_count && i < available && i < GameDefine::LOTTERY_SEAT_COUNT; ++i)
                out.lottery_seats->push_back(*r.ArrayElement("LotterySeatData", i));
        }
    }

    const char* kVersions = "ConfigVersion";
    for (int i = 0, n = r.RowCount(kVersions, "ConfigVersionCount"); i < n && r.ok(); ++i)
        out.config_versions.emplace_back(r.Cell(kVersions, i, 0), r.Cell(kVersions, i, 1));

    error = r.error();
    return r.ok();
}

// Nothing here can refuse the save any more. ReadMainSave has parsed it all, and the default
// records must still be the ones it checked the names against.
void GameData::ApplyMainSave(const MainSave& save) {
    total_cash = GameDataInt(save.cash);
    total_crystal = GameDataInt(save.crystal);
    total_voucher = GameDataInt(save.voucher);
    // With no entry the current value stays; the redeem entries and the nickname below work the
    // same way.
    if (save.tapjoy_points) tapjoyPoints = *save.tapjoy_points;
    day_level = save.day_level;
    cur_avatar = static_cast<AvatarType>(save.avatar_type);
    sensitivity_ratio = save.sensitivity_ratio;
    is_enter_tutorial = save.enter_tutorial;
    // A save without a version counts as another version.
    game_version = save.version.value_or("");
    show_ui_tutorial = save.show_ui_tutorial;
    show_ui_tutorial_weapon = save.show_ui_tutorial_weapon;
    enter_shop_count = save.enter_shop_count;
    // This address and the next become empty when the save lacks them, and an empty statistics
    // address makes UploadStatistics send nothing.
    timeserver_url = save.timeserver_url.value_or("");
    statistics_url = save.statistics_url.value_or("");
    if (save.redeem_get_url) redeem_get_url = *save.redeem_get_url;
    if (save.redeem_accept_url) redeem_accept_url = *save.redeem_accept_url;
    if (save.redeem_ratio) redeem_change_ratio = *save.redeem_ratio;
    if (save.nick_name) NickName = UnescapeFreeText(*save.nick_name);

    for (const auto& row : save.weapons) {
        // Not null: ReadMainSave kept only names that WeaponData_Set contains, and no record has
        // been removed since.
        WeaponData* w = GetWeaponData(row.name);
        w->level = row.level;
        w->total_bullet_count = row.total_bullets;
        // Only the stored values are set. Init calls ResetData on weapons and avatars afterwards,
        // once the day's unlocks are done.
        w->exist_state = static_cast<WeaponExistState>(row.exist_state);
        w->damage_level = row.damage_level;
        w->frequency_level = row.frequency_level;
        w->clip_level = row.clip_level;
        w->range_level = row.range_level;
        w->stretch_level = row.stretch_level;
    }

    for (const auto& row : save.avatars) {
        AvatarData* a = GetAvatarData(row.type);
        a->level = row.level;
        a->armor_level = row.armor_level;
        a->cur_exp = GameDataInt(row.cur_exp);
        a->exist_state = static_cast<AvatarExistState>(row.exist_state);
        a->primary_equipment = row.primary_equipment;
        a->hp_level = row.hp_level;
        a->damage_level = row.damage_level;
        // Both slots must exist before they are written by index.
        if (a->skill_list.size() < 2) a->skill_list.resize(2, "null");
        if (row.first_skill) a->skill_list[0] = *row.first_skill;
        if (row.second_skill) a->skill_list[1] = *row.second_skill;
    }

    if (save.skills) {
        for (const auto& row : *save.skills) {
            SkillData* s = GetSkillData(row.name);
            s->level = row.level;
            s->exist_state = static_cast<SkillExistState>(row.exist_state);
            // Skills are refreshed here, since Init does not go through them again after loading.
            s->ResetData();
        }
    } else {
        // Before skills were saved, five of them grew with a weapon record.
        static const std::pair<const char*, const char*> kSkillFromWeapon[] = {
            {"Whirlwind", "Chainsaw"}, {"Enchant", "Medicine"}, {"BaseballRobot", "Baseball"},
            {"Grenade", "Shield"},     {"Scarecrow", "44Magnum"},
        };
        // This has to follow the weapon loop above, because it copies the restored levels: a
        // Chainsaw at level 3 gives Whirlwind level 3. Whether the skill is available still comes
        // from the table.
        for (const auto& [skill_name, weapon_name] : kSkillFromWeapon) {
            SkillData* s = GetSkillData(skill_name);
            WeaponData* w = GetWeaponData(weapon_name);
            // The names are fixed in the code, so a table without one of them just skips that
            // pair.
            if (!s || !w) continue;
            s->level = w->level;
            s->ResetData();
        }
    }

    const GameConfig* cfg = GameConfig::Instance();
    auto items = [&](const std::vector<MainSave::Item>& rows, OrderedMap<std::string, GameProb>& into) {
        for (const auto& row : rows)
            if (const auto* described = cfg->ProbsConfig_Set.Find(row.name))
                into.Set(row.name, GameProb{*described, row.count});
    };
    // The lambda uses cfg without a test, so it must not run when there is no configuration.
    if (cfg) {
        items(save.story_items, GameStoryProbs_Set);
        items(save.fragment_items, WeaponFragmentProbs_Set);
        items(save.intensifier_items, WeaponIntensifierProbs_Set);
    }

    for (const auto& row : save.enemies) Enemy_Loading_Set.Set(row.name, row.count);

    if (save.lottery_seats) {
        // Only grows the list. When fewer seats were saved than the wheel has, the rest keep their
        // present state.
        if (lottery_seat_state.size() < save.lottery_seats->size()) lottery_seat_state.resize(save.lottery_seats->size());
        for (size_t i = 0; i < save.lottery_seats->size(); ++i) lottery_seat_state[i] = (*save.lottery_seats)[i];
    }

    // A table whose local copy was just replaced by the shipped one keeps the shipped version.
    if (GameConfig* config = GameConfig::Instance())
        for (const auto& [name, version] : save.config_versions)
            if (!config->versions_reset.count(name)) config->Config_Version_Set.Set(name, version);
}

// False means that there is no save or that it could not be used. In both cases nothing has been
// applied, and Init goes on to save the defaults as a new profile.
bool GameData::LoadData() {
    const std::string path = MainSavePath();
    std::string stored;
    if (!engine::Files::Exists(path)) {
        engine::Log::Info("first start: new profile");
        return false;
    }
    // The path exists but may be a directory or unreadable. It is moved aside like a damaged save,
    // so that it does not block the new one.
    if (!engine::Files::IsFile(path) || !engine::Files::ReadAllText(path, stored)) {
        SetAsideUnusableSave(path, "it cannot be read");
        return false;
    }
    std::string why;
    std::optional<std::string> text = DataDecrypt(stored, &why);
    if (!text) {
        SetAsideUnusableSave(path, "it cannot be deciphered: " + why);
        return false;
    }
    Configure doc;
    // Entries lost after such a row are noticed by ReadMainSave if they are required.
    // ConfigVersionCount, the last one BuildSaveText adds, is among those.
    doc.Load(*text); // after a malformed row, what came before it is still used
    MainSave save;
    std::string error;
    // The save is filled apart from the profile, so an error in its last row leaves the profile
    // with its defaults.
    if (!ReadMainSave(doc, save, error)) {
        SetAsideUnusableSave(path, error);
        return false;
    }
    ApplyMainSave(save);
    return true;
}

void GameData::SetAsideUnusableSave(const std::string& path, const std::string& reason) {
    const std::string base = path + ".corrupt-" + std::to_string(engine::WallClock::NowSeconds());
    std::string aside = base;
    // Tries the plain name first, then adds -1, -2 and so on until one is free, so a copy set
    // aside in the same second is not overwritten.
    for (int n = 1; engine::Files::Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    // Once moved, the path is free again, and the SaveData call in Init writes the new profile
    // there.
    if (engine::Files::Move(path, aside)) {
        engine::Log::Error("LoadData: the main save ", path, " is damaged (", reason, "); kept as ", aside,
                           " and a new profile begins");
        return;
    }
    // From here on SaveData returns before writing. The damaged file stays where it is, and
    // progress made in this profile does not reach the disk.
    save_blocked_ = true;
    engine::Log::Error("LoadData: the main save ", path, " is damaged (", reason, ") and could not be moved aside; ",
                       "the profile will not be saved over it");
}

void GameData::OnGameDataVersionDifferent() {
    engine::Log::Info("OnGameDataVersionDifferent...");
    if (GameConfig* cfg = GameConfig::Instance()) {
        // Must be set before Init, which loads the tables again.
        cfg->force_update_local = true;
        cfg->Init();
    }
    // Comes last, so the save records the table versions as they are after the reload. If the
    // reload leaves Load_finished false, SaveData writes nothing.
    SaveData();
}
