// The rules every table is read by: numbers, flags, currencies, rows, named numbers, level ranges
// and the name tables.
#include <bit>
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/GameConfig.h"
#include "data/OrderedMap.h"
#include "data/config/ConfigXml.h"
#include "data/config/RowSchema.h"

namespace {

// An empty expected value means the text must be refused, which keeps "not a number" apart from a
// parsed 0.
struct IntCase {
    const char* text;
    std::optional<int> expected;
};

// The empty and blank texts must be refused rather than read as 0, and a text that starts well,
// such as "12a" or "1.5", must not give its leading 12 or 1. A space is accepted only outside the
// number, so "- 1" fails while " 12\t" passes.
TEST(ConfigNumbers, IntegersAllowSignAndSurroundingSpaceOnly) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal and the minus sign is applied only afterwards. The text "2147483648" is one above
    // the largest int, so it must come back empty instead of wrapping to a negative number.
    const IntCase cases[] = {
        {"12", 12},       {" 12\t", 12}, {"+7", 7},          {"-3", -3},     {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"", std::nullopt}, {"  ", std::nullopt}, {"1.5", std::nullopt},
        {"12a", std::nullopt}, {"- 1", std::nullopt}, {"2147483648", std::nullopt}, {"0x10", std::nullopt},
    };
    // Comparing optionals checks both whether there is a value and which one. The quotes in the
    // message make blank and empty texts visible when a case fails.
    for (const auto& c : cases) EXPECT_EQ(ParseConfigInt(c.text), c.expected) << '"' << c.text << '"';
}

struct FloatCase {
    const char* text;
    std::optional<float> expected;
};

// std::from_chars on its own reads "nan" and "inf", so refusing them is a rule of the config
// parser, as is taking a leading plus. "+-1" makes sure that dropping the plus does not leave a
// valid "-1" behind.
TEST(ConfigNumbers, FloatsUseAPointAndMustBeFinite) {
    // The expected numbers are all exact in binary, so comparing with plain equality needs no
    // tolerance.
    const FloatCase cases[] = {
        {"1.5", 1.5f},  {" 2 ", 2.0f},  {"-0.25", -0.25f}, {"+3", 3.0f},        {".5", 0.5f},
        {"1e2", 100.0f}, {"1,5", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"+", std::nullopt}, {"1.5.2", std::nullopt},
        {"+-1", std::nullopt}, {"- 1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseConfigFloat(c.text), c.expected) << '"' << c.text << '"';
}

// Plain decimals take a short path; it must round exactly as the library does, bit for bit,
// including the edges of that path (seven digits, ten decimals, leading and trailing zeros).
TEST(ConfigNumbers, PlainDecimalsRoundExactlyAsTheLibraryDoes) {
    // No text here may carry a plus sign or a space: from_chars refuses both, and the loop below
    // needs it to consume the whole text before it can serve as the reference. 9999999 and
    // 10000000 sit on either side of the seven-digit edge.
    std::vector<std::string> texts = {"0", "-0", "0.0", "00012.50", "9999999", "10000000", "0.1234567",
                                      "0.12345678", "1.0000000001", "-.5", "5.", "3.4028235", "0.0000000001",
                                      "0000000000000000000001.5", "00000000000000000000", "-0000012.5",
                                      "1234567.", "0.0000001", "12345678901234567890"};
    // A spread of digit counts and point positions, from a fixed sequence.
    std::uint32_t x = 12345;
    // The sequence is unsigned arithmetic that wraps at 32 bits, so each run builds the same texts
    // and a failure can be repeated.
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        // The remainder has one to eight digits, so the texts fall on both sides of the
        // seven-digit edge.
        std::string digits = std::to_string(x % 100000000u);
        // The extra 1 lets the point land after the last digit as well as before the first: "123"
        // can become ".123", "1.23", "12.3" or "123.". The shift picks higher bits, which vary
        // better than the low ones in a sequence of this kind.
        const size_t point = (x >> 8) % (digits.size() + 1);
        std::string text = digits.substr(0, point) + "." + digits.substr(point);
        // Multiplier and increment are both odd, so the lowest bit flips at each step and every
        // second text is negative.
        if (x & 1) text = "-" + text;
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        float expected = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
        // The reference itself has to succeed and reach the end of the text; otherwise the
        // comparison below would measure against a partial number.
        ASSERT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
        const std::optional<float> parsed = ParseConfigFloat(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        // Comparing the bits tells -0 from 0, which compare equal as floats. "-0" must keep its
        // sign bit.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*parsed), std::bit_cast<std::uint32_t>(expected)) << text;
    }
}

// The order of the keys is part of the case, since they go into the table as listed. An empty
// expected value means that no range covers the level.
struct RangeCase {
    std::vector<int> keys;
    int level;
    std::optional<int> expected;
};

// The answer is the last key in table order that is not above the level. For keys 10, 5, 1 and
// level 7 the first key is too high, yet the walk goes on past it: 5 fits, then 1 fits and
// replaces it. Sorting the table or stopping at the first key above the level would change these
// answers.
TEST(ConfigLevelRange, WalksTheKeysInTableOrder) {
    const RangeCase cases[] = {
        {{1, 5, 10}, 0, std::nullopt}, {{1, 5, 10}, 4, 1},   {{1, 5, 10}, 5, 5},  {{1, 5, 10}, 99, 10},
        // Listed downwards, the last key not above the level is always the smallest.
        {{10, 5, 1}, 1, 1},            {{10, 5, 1}, 7, 1},   {{10, 5, 1}, 99, 1},
        // A row at 0 covers the levels below the first range.
        {{0, 5}, 3, 0},                {{5, 10}, 4, std::nullopt},
    };
    for (const auto& c : cases) {
        OrderedMap<int, int> table;
        // The stored value differs from its key, except at 0, so a lookup that returned the value
        // would be noticed: level 4 in 1, 5, 10 must give 1, not 100.
        for (int k : c.keys) table.Set(k, k * 100);
        EXPECT_EQ(FindLevelRangeKey(table, c.level), c.expected) << "level " << c.level;
    }
}

// Rows come out in the order their keys were first set, not sorted: "b" stays ahead of "a"
// although it is set again last. The refused Add must also leave the old value 2 in place, which
// the last check confirms.
TEST(ConfigOrderedMap, ReplaceKeepsTheFirstPositionAndAddRefusesDuplicates) {
    OrderedMap<std::string, int> map;
    map.Set("b", 1);
    map.Set("a", 2);
    map.Set("b", 3);
    EXPECT_FALSE(map.Add("a", 9));
    // A wrong size ends the test here, before begin() is dereferenced on a map that might be
    // empty.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, "b");
    EXPECT_EQ(map.begin()->second, 3);
    EXPECT_EQ(*map.Find("a"), 2);
}

// Past eight entries the map keeps an index: every key stays found, in its first place, as the
// index grows.
TEST(ConfigOrderedMap, KeysStayFoundAndInOrderAsTheIndexGrows) {
    // 8 and 9 lie on either side of the point where the index starts, and the larger counts check
    // that entries survive further growth. Two key types run side by side, so both integer and
    // string lookups are covered.
    for (int count : {1, 8, 9, 16, 17, 33, 200}) {
        OrderedMap<int, int> numbers;
        OrderedMap<std::string, int> names;
        for (int i = 0; i < count; ++i) {
            // Keys start at -50 and step by 7, so the larger tables hold negative and positive
            // keys, and the number just after a key is never a key itself.
            numbers.Set(i * 7 - 50, i);
            names.Set("row" + std::to_string(i), i);
        }
        // Replacing keeps the place; adding again is refused.
        numbers.Set(-50, -1);
        // The refused value 99 must not replace the 0 stored under "row0"; the lookup loop below
        // checks this at k = 0.
        EXPECT_FALSE(names.Add("row0", 99));
        ASSERT_EQ(numbers.size(), static_cast<size_t>(count));
        ASSERT_EQ(names.size(), static_cast<size_t>(count));
        int i = 0;
        for (const auto& [key, value] : numbers) {
            EXPECT_EQ(key, i * 7 - 50) << count;
            // Only the first entry was replaced, so it reads -1 while the others still hold their
            // insertion number.
            EXPECT_EQ(value, i == 0 ? -1 : i) << count;
            ++i;
        }
        for (int k = 0; k < count; ++k) {
            // This stops the test on a missing key, because the next line dereferences the result
            // of Find.
            ASSERT_TRUE(names.Find("row" + std::to_string(k))) << count << " row" << k;
            EXPECT_EQ(*names.Find("row" + std::to_string(k)), k);
            EXPECT_TRUE(numbers.Contains(k * 7 - 50));
            // One above a stored key is always absent, as keys are 7 apart. This checks that a
            // search for a missing key ends and does not settle on a neighbour.
            EXPECT_FALSE(numbers.Contains(k * 7 - 49));
        }
        EXPECT_FALSE(names.Contains("row" + std::to_string(count)));
        // A key that is not there yet is added with a zero value, so the size below grows by one.
        EXPECT_EQ(names.GetOrAdd("extra"), 0);
        EXPECT_EQ(names.size(), static_cast<size_t>(count + 1));
        OrderedMap<int, int> copy = numbers;
        copy.Set(100000, 5);
        EXPECT_FALSE(numbers.Contains(100000)); // a copy has an index of its own
        // count * 7 - 57 is the last key, (count - 1) * 7 - 50. With 8 entries it is -1 and holds
        // 7. With a single entry it is -50, the key whose value was replaced by -1.
        EXPECT_EQ(*copy.Find(count * 7 - 57), count == 1 ? -1 : count - 1);
        // Clearing has to empty the index along with the entries, or -50 would still be found. The
        // map must then take new keys as a fresh one does.
        numbers.Clear();
        EXPECT_FALSE(numbers.Contains(-50));
        numbers.Set(3, 3);
        EXPECT_EQ(*numbers.Find(3), 3);
    }
}

// The lists are written out by hand and the loops check only what they hold, so a name added to a
// lookup needs an entry here to be covered.
TEST(ConfigNameTables, EveryNameOfTheTablesIsFound) {
    const std::pair<const char*, EnemyType> enemies[] = {
        {"Zombie", EnemyType::E_ZOMBIE}, {"Zombie_E", EnemyType::E_ZOMBIE_E},
        {"Zombie_Commis", EnemyType::E_ZOMBIE_COMMIS}, {"Zombie_Commis_E", EnemyType::E_ZOMBIE_COMMIS_E},
        {"Nurse", EnemyType::E_NURSE}, {"Nurse_E", EnemyType::E_NURSE_E}, {"Boomer", EnemyType::E_BOOMER},
        {"Boomer_E", EnemyType::E_BOOMER_E}, {"BoomerTimer", EnemyType::E_BOOMER_TIMER}, {"Crow", EnemyType::E_CROW},
        {"Clown", EnemyType::E_CLOWN}, {"Clown_E", EnemyType::E_CLOWN_E}, {"FatCook", EnemyType::E_FATCOOK},
        {"Haoke_A", EnemyType::E_HAOKE_A}, {"Haoke_B", EnemyType::E_HAOKE_B}, {"Wrestler", EnemyType::E_WRESTLER},
        {"Halloween", EnemyType::E_HALLOWEEN}, {"HalloweenSub", EnemyType::E_HALLOWEEN_SUB}, {"Shark", EnemyType::E_SHARK},
    };
    for (const auto& [name, type] : enemies) EXPECT_EQ(GameConfig::GetEnemyTypeFromCfg(name), type) << name;
    // Several config names differ from their enumerators, such as "Rifle", "RPG", "Gatlin" and
    // "Mine". The spelling on the left is what the tables contain and must not be aligned with the
    // enum.
    const std::pair<const char*, WeaponType> weapons[] = {
        {"Rifle", WeaponType::AssaultRifle}, {"ShotGun", WeaponType::ShotGun}, {"Pistol", WeaponType::Pistol},
        {"RPG", WeaponType::RocketLauncher}, {"MachineGun", WeaponType::MachineGun}, {"Laser", WeaponType::Laser},
        {"PGM", WeaponType::PGM}, {"Gatlin", WeaponType::Gatling}, {"Saw", WeaponType::Saw},
        {"Baseball", WeaponType::Baseball}, {"Sword", WeaponType::Sword}, {"M32", WeaponType::M32},
        {"Flame", WeaponType::Flame}, {"Mine", WeaponType::Mines}, {"Medicine", WeaponType::Medicine},
        {"Shield", WeaponType::Shield}, {"IonCannon", WeaponType::IonCannon}, {"IceGun", WeaponType::IceGun},
    };
    for (const auto& [name, type] : weapons) EXPECT_EQ(GameConfig::GetWeaponTypeFromCfg(name), type) << name;
    const std::pair<const char*, AvatarType> avatars[] = {
        {"Human", AvatarType::Human}, {"Doctor", AvatarType::Doctor}, {"Swat", AvatarType::Swat},
        {"Mike", AvatarType::Mike},   {"Armer", AvatarType::Armer},   {"Cowboy", AvatarType::Cowboy},
        {"All", AvatarType::All},
    };
    for (const auto& [name, type] : avatars) EXPECT_EQ(GameConfig::GetAvatarTypeFromCfg(name), type) << name;
    // Near misses: same length and ends, or a prefix.
    for (const char* other : {"", "Zombie_X", "Zombi", "ZombieE", "zombie", "Zombie_E "})
        EXPECT_EQ(GameConfig::GetEnemyTypeFromCfg(other), EnemyType::E_NONE) << '"' << other << '"';
}

// The currency is matched as exact text, not parsed as a number: "01" and " 1" give None, although
// ParseConfigInt would accept the space in " 1".
TEST(ConfigNameTables, CurrencyTextsAndFallbacks) {
    EXPECT_EQ(GameConfig::GetCurrencyType("1"), GameCurrencyType::Cash);
    EXPECT_EQ(GameConfig::GetCurrencyType("2"), GameCurrencyType::Voucher);
    EXPECT_EQ(GameConfig::GetCurrencyType("3"), GameCurrencyType::Crystal);
    for (const char* other : {"4", "", "01", " 1", "Cash"})
        EXPECT_EQ(GameConfig::GetCurrencyType(other), GameCurrencyType::None) << '"' << other << '"';
}

// An unknown name raises no error; it takes the fallback of its own lookup.
TEST(ConfigNameTables, NamesAreCaseSensitiveWithFallbacks) {
    EXPECT_EQ(GameConfig::GetAvatarTypeFromCfg("Armer"), AvatarType::Armer);
    EXPECT_EQ(GameConfig::GetAvatarTypeFromCfg("All"), AvatarType::All);
    EXPECT_EQ(GameConfig::GetAvatarTypeFromCfg("human"), AvatarType::None);
    EXPECT_EQ(GameConfig::GetEnemyTypeFromCfg("HalloweenSub"), EnemyType::E_HALLOWEEN_SUB);
    EXPECT_EQ(GameConfig::GetEnemyTypeFromCfg("Ghost"), EnemyType::E_NONE);
    EXPECT_EQ(GameConfig::GetWeaponTypeFromCfg("Gatlin"), WeaponType::Gatling);
    EXPECT_EQ(GameConfig::GetWeaponTypeFromCfg("Mine"), WeaponType::Mines);
    // The weapon fallback is NoGun, so a name outside the weapon list reads as having no gun.
    EXPECT_EQ(GameConfig::GetWeaponTypeFromCfg("NurseSaliva"), WeaponType::NoGun);
    EXPECT_EQ(GameConfig::GetSpawnTypeFromCfg("nest"), SpawnFromType::Nest);
    // Here the lower-case spelling is the valid one, and the fallback is a real spawn kind. A
    // wrongly capitalised "Nest" therefore reads as Grave and cannot be told from a row that means
    // it.
    EXPECT_EQ(GameConfig::GetSpawnTypeFromCfg("Nest"), SpawnFromType::Grave);
    EXPECT_EQ(GameConfig::GetNpcTypeFromCfg("worker"), NpcType::N_WORKER);
    EXPECT_EQ(GameConfig::GetNpcTypeFromCfg("guard"), NpcType::N_NONE);
    EXPECT_EQ(GameConfig::GetEnemyPriorityFromCfg("Hostage"), EnemyAttackPriority::Hostage);
    // The priority lookup also falls back to a usable value, Player, but its valid spelling starts
    // with a capital.
    EXPECT_EQ(GameConfig::GetEnemyPriorityFromCfg("hostage"), EnemyAttackPriority::Player);
}

// The bosses are kept as plain numbers and cast at the call, so the list can hold 5 and -1, which
// must give E_NONE. The numbers 0 to 4 are fixed by this test: reordering the boss enum would
// break it.
TEST(ConfigNameTables, CoopBossesMapToTheirEnemyKinds) {
    const std::pair<int, EnemyType> cases[] = {
        {0, EnemyType::E_FATCOOK},   {1, EnemyType::E_HAOKE_A}, {2, EnemyType::E_WRESTLER},
        {3, EnemyType::E_HALLOWEEN}, {4, EnemyType::E_SHARK},   {5, EnemyType::E_NONE}, {-1, EnemyType::E_NONE},
    };
    for (const auto& [boss, enemy] : cases)
        EXPECT_EQ(GameConfig::GetEnemyTypeFromBossType(static_cast<CoopBossType>(boss)), enemy) << boss;
}

// The reader on a small document.
const char* kDoc = R"(<Root>
  <Group><Row id="1" flag="1"/><Other/></Group>
  <Row id="2" flag="2"><Row id="3" flag="0"/></Row>
  <Single v="first"/><Single v="second"/>
  <Ex good="1.5" bad="fast"/>
  <Ex2 a="1" b=" -2.5 "/>
</Root>)";

// Row 1 sits inside a Group and row 3 inside row 2, so the ids 1, 2, 3 show that nested rows are
// found and that a parent comes before its children.
TEST(ConfigReader, RowsAreFoundAtAnyDepthInDocumentOrder) {
    ConfigXmlReader r("TestCfg", kDoc);
    std::vector<int> ids;
    std::vector<bool> flags;
    for (ConfigNode row : r.Rows("Row")) {
        ids.push_back(r.Int(row, "id"));
        flags.push_back(r.Flag(row, "flag"));
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false})); // "2" is not true
    EXPECT_EQ(ConfigXmlReader::Text(r.Single("Single"), "v"), "first");
    // A missing attribute reads as empty text and a missing element as a node that tests false;
    // neither throws. The Require calls and the number readers are the strict ones.
    EXPECT_EQ(ConfigXmlReader::Text(r.Single("Single"), "missing"), "");
    EXPECT_FALSE(r.Single("Nowhere"));
}

// The value " -2.5 " shows that spaces around a number are accepted here too. Names are
// case-sensitive: "A" has no value although "a" does.
TEST(ConfigReader, NamedNumbersHoldEveryAttribute) {
    ConfigXmlReader r("TestCfg", kDoc);
    NamedNumbers ex = r.ReadNamedNumbers(r.Single("Ex2"));
    EXPECT_EQ(ex.size(), 2u);
    EXPECT_EQ(ex.Get("a"), 1.0f);
    EXPECT_EQ(ex.Get("b"), -2.5f);
    EXPECT_EQ(ex.Get("A"), std::nullopt);
}

// Short names are held in the row and the rest beside them: a lookup, an update and a repeated
// attribute answer the same wherever an entry is kept.
TEST(ConfigReader, NamedNumbersAnswerAlikeHeldInlineOrBeside) {
    struct Case {
        const char* what;
        int entries;
        size_t name_size;
    };
    // The cases step over both limits of the inline storage, eight entries and 23 characters. Nine
    // entries, or names of 24 characters, must be kept outside the row.
    const Case cases[] = {
        {"one short name", 1, 4}, {"as many as fit", 8, 10}, {"one past them", 9, 10},
        {"many", 20, 12}, {"names too long to hold inline", 3, 24}, {"the longest held inline", 2, 23},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        std::string xml = "<Root><Ex";
        for (int i = 0; i < c.entries; ++i) {
            // Each name is padding followed by two letters counted from i, so names of length 4
            // run "nnaa", "nnba" and so on. They differ only near the end, which a lookup
            // comparing just the length or the start would miss. The length must be at least 2, or
            // the subtraction wraps.
            std::string name = std::string(c.name_size - 2, 'n') + static_cast<char>('a' + i % 26) +
                               static_cast<char>('a' + i / 26);
            xml += " " + name + "=\"" + std::to_string(i) + ".5\"";
            names.push_back(std::move(name));
        }
        // The reader accepts a repeated attribute instead of refusing the document. The repeat
        // must neither overwrite the first value, 0.5, nor count as another entry in the size
        // check below.
        xml += " " + names.front() + "=\"99\"/></Root>"; // a repeat: the first value counts
        ConfigXmlReader r("TestCfg", xml);
        NamedNumbers ex = r.ReadNamedNumbers(r.Single("Ex"));
        EXPECT_EQ(ex.size(), names.size()) << c.what;
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ex.Get(names[i]), static_cast<float>(i) + 0.5f) << c.what;
        // This name lacks the first letter of a stored one, so it is a true ending of it but one
        // character shorter and must not match.
        EXPECT_FALSE(ex.Has(names.front().substr(1))) << c.what;

        // Changing the copy must leave the source alone, wherever its entries are kept. In the
        // case with eight entries, "added" is the ninth and pushes the copy past the inline limit.
        NamedNumbers copy = ex;
        copy.Set(names.back(), -1);
        copy.Set("added", 7);
        EXPECT_EQ(copy.size(), names.size() + 1) << c.what;
        EXPECT_EQ(copy.Get(names.back()), -1.0f) << c.what;
        EXPECT_EQ(copy.GetOr("added", 0), 7.0f) << c.what;
        // The source still holds the value from the document; for eight names that is 7.5, not the
        // -1 written to the copy.
        EXPECT_EQ(ex.Get(names.back()), static_cast<float>(names.size() - 1) + 0.5f) << c.what;
    }
}

// A row description reads each row by its own attribute names, whatever order the rows list them
// in and whatever else they carry; the cursor that remembers the previous row's order only saves
// lookups.
struct SchemaRow {
    // These starting values do not occur in the documents read below, so a field that was never
    // filled can be recognised.
    std::string name = "unset";
    int count = -1;
    float ratio = -1;
    UpgradeConfig hp;
};

// The four rows cover the described order, another order, unknown attributes mixed in, and a
// missing optional name.
TEST(ConfigRowSchema, RowsInAnyAttributeOrderReadTheSameFields) {
    ConfigXmlReader r("SchemaCfg", R"(<Root>
      <R name="a" count="1" ratio="0.5"><HP base="1" max="2"/></R>
      <R ratio="1.5" name="b" count="2"><HP base="3" max="4"/></R>
      <R extra="x" count="3" name="c" ratio="2.5" more="y"><Deep><HP base="5" max="6"/></Deep></R>
      <R count="4" ratio="3.5"><HP base="7" max="8"/><HP base="0" max="0"/></R>
    </Root>)");
    const RowSchema<SchemaRow> schema = RowSchema<SchemaRow>()
                                            .OptionalText("name", &SchemaRow::name)
                                            .Int("count", &SchemaRow::count)
                                            .Float("ratio", &SchemaRow::ratio)
                                            .Upgrade("HP", &SchemaRow::hp);
    // The table is keyed by the count just read from each row, so the counts have to be distinct
    // for all four rows to be there.
    auto rows = ReadRowsBy(r, "R", schema, &SchemaRow::count);
    struct Want { int count; const char* name; float ratio; float base; };
    // Row 3 keeps its HP one level deeper, under Deep, and it is still found. Row 4 has no name,
    // so the optional field keeps "unset", and it has two HP children, of which the first, with
    // base 7, counts.
    const Want wants[] = {{1, "a", 0.5f, 1}, {2, "b", 1.5f, 3}, {3, "c", 2.5f, 5}, {4, "unset", 3.5f, 7}};
    ASSERT_EQ(rows.size(), 4u);
    for (const Want& w : wants) {
        const auto* row = rows.Find(w.count);
        ASSERT_TRUE(row) << w.count;
        EXPECT_EQ((*row)->name, w.name) << w.count;
        EXPECT_EQ((*row)->ratio, w.ratio) << w.count;
        EXPECT_EQ((*row)->hp.base_data, w.base) << w.count; // the first HP below the row
    }
}

// Every kind of field, for comparing the two ways a row is read: kind by kind when all steps of
// their own come last, in the order of the description otherwise.
struct KindsRow {
    // Both rows being compared start from these same defaults, so a field skipped by both ways of
    // reading would still look equal. That is why the test below also checks some known answers.
    std::string text = "t", optional_text = "o";
    int number = -1, optional_number = -2;
    float real = -1;
    bool flag = false;
    GameDataInt amount{-1};
    // Left empty when the attribute is absent, so a missing amount differs from an amount of 0.
    std::optional<GameDataInt> optional_amount;
    WeaponExistState state = WeaponExistState::Locked, optional_state = WeaponExistState::Locked;
    AvatarType avatar = AvatarType::Swat, optional_avatar = AvatarType::Swat;
    // Filled by the Column callback, one entry per call, so it also shows how often the callback
    // ran.
    std::vector<std::string> columns;
    UpgradeConfig hp;
};

// Builds the same description twice over; the flag adds only a step that does nothing. Upgrade has
// to stay the last call, since a step of its own before other fields would make both schemas read
// in order and leave nothing to compare.
RowSchema<KindsRow> KindsSchema(bool in_order) {
    using K = KindsRow;
    RowSchema<K> schema;
    schema.Text("text", &K::text).OptionalText("otext", &K::optional_text).Int("number", &K::number);
    // A step of its own among the fields keeps the order of the description.
    if (in_order) schema.Then([](const ConfigXmlReader&, ConfigNode, K&) {});
    // "text" is described twice, as a field and as a column, and both must see it. The plus before
    // the column lambda turns it into a plain function pointer.
    schema.OptionalInt("onumber", &K::optional_number)
        .Float("real", &K::real)
        .Flag("flag", &K::flag)
        .Amount("amount", &K::amount)
        .OptionalAmount("oamount", &K::optional_amount)
        .Enum("state", &K::state)
        .OptionalEnum("ostate", &K::optional_state)
        .Named("avatar", &K::avatar, &GameConfig::GetAvatarTypeFromCfg)
        .OptionalNamed("oavatar", &K::optional_avatar, &GameConfig::GetAvatarTypeFromCfg)
        .Column("text", +[](const ConfigXmlReader&, ConfigNode, ConfigAttr a, K& k) { k.columns.emplace_back(a.value()); })
        .Upgrade("HP", &K::hp);
    return schema;
}

TEST(ConfigRowSchema, ReadingByKindEndsAsReadingInOrder) {
    // The second row lists the required attributes backwards and carries all the optional ones.
    // The third repeats attributes and puts its first HP a level deeper. The fourth has no text
    // and a negative amount.
    ConfigXmlReader r("KindsCfg", R"(<Root>
      <R text="a" number="1" real="0.5" flag="1" amount="10" state="2" avatar="Doctor"><HP base="1" max="2"/></R>
      <R avatar="Mike" state="1" amount="20" flag="0" real="1.5" number="2" text="b" otext="x" onumber="7"
         oamount="5" ostate="2" oavatar="Human"><HP base="3" max="4"/></R>
      <R text="c" text="dup" number="3" number="9" real="2" flag="1" amount="30" state="0" avatar="Nobody"
         extra="e"><X><HP base="5" max="6"/></X><HP base="0" max="0"/></R>
      <R number="4" real="3" flag="2" amount="-4" state="1" ostate="1"><HP base="7" max="8"/></R>
    </Root>)");
    const RowSchema<KindsRow> by_kind = KindsSchema(false), in_order = KindsSchema(true);
    // Each schema keeps its own cursor across the whole loop, so from the second row on it starts
    // with what a differently ordered row left behind.
    RowSchema<KindsRow>::Cursor kind_cursor, order_cursor;
    size_t n = 0;
    for (ConfigNode row : r.Rows("R")) {
        // Fresh rows each time, so an optional field missing from this row shows its default and
        // not the value of the row before.
        KindsRow a, b;
        by_kind.Read(r, row, a, &kind_cursor);
        in_order.Read(r, row, b, &order_cursor);
        EXPECT_EQ(a.text, b.text) << n;
        EXPECT_EQ(a.optional_text, b.optional_text) << n;
        EXPECT_EQ(a.number, b.number) << n;
        EXPECT_EQ(a.optional_number, b.optional_number) << n;
        EXPECT_EQ(a.real, b.real) << n;
        EXPECT_EQ(a.flag, b.flag) << n;
        EXPECT_EQ(a.amount.GetIntVal(), b.amount.GetIntVal()) << n;
        EXPECT_EQ(a.optional_amount.has_value(), b.optional_amount.has_value()) << n;
        // A failed EXPECT does not end the test, so this guard keeps an empty optional from being
        // dereferenced.
        if (a.optional_amount && b.optional_amount) {
            EXPECT_EQ(a.optional_amount->GetIntVal(), b.optional_amount->GetIntVal()) << n;
        }
        EXPECT_EQ(a.state, b.state) << n;
        EXPECT_EQ(a.optional_state, b.optional_state) << n;
        EXPECT_EQ(a.avatar, b.avatar) << n;
        EXPECT_EQ(a.optional_avatar, b.optional_avatar) << n;
        EXPECT_EQ(a.columns, b.columns) << n;
        EXPECT_EQ(a.hp.base_data, b.hp.base_data) << n;
        ++n;
    }
    // Proves that the loop really compared four rows, and that indexes 2 and 3 below exist.
    ASSERT_EQ(n, 4u);
    // The known answers of the third row: the first of repeated attributes and children counts,
    // an unknown name takes its fallback, and the missing text reads empty in the last row.
    KindsRow third, last;
    // Read here without a cursor, which is optional and must not change the result.
    by_kind.Read(r, r.Rows("R")[2], third);
    by_kind.Read(r, r.Rows("R")[3], last);
    EXPECT_EQ(third.text, "c");
    EXPECT_EQ(third.number, 3);
    EXPECT_EQ(third.avatar, AvatarType::None);
    // The HP inside X comes before the direct child in the document, so its base 5 wins over 0.
    EXPECT_EQ(third.hp.base_data, 5);
    EXPECT_EQ(third.columns, std::vector<std::string>{"c"});
    // A missing Text attribute overwrites the default "t" with an empty string, whereas a missing
    // OptionalText leaves its default.
    EXPECT_EQ(last.text, "");
    EXPECT_FALSE(last.flag);
    EXPECT_EQ(last.amount.GetIntVal(), -4);
    EXPECT_EQ(last.optional_state, WeaponExistState::Unlocked);
}

// In the first row both attributes are bad and ratio stands first in the XML, but count stands
// first in the description, so the error must name count. The second row has good numbers and
// fails only at the missing HP.
TEST(ConfigRowSchema, TheFirstBadFieldInDescriptionOrderIsReported) {
    ConfigXmlReader r("SchemaCfg", R"(<Root><R ratio="x" count="y"><HP base="1" max="2"/></R><R count="1" ratio="1"/></Root>)");
    const RowSchema<SchemaRow> schema =
        RowSchema<SchemaRow>().Int("count", &SchemaRow::count).Float("ratio", &SchemaRow::ratio).Upgrade("HP", &SchemaRow::hp);
    const auto& rows = r.Rows("R");
    struct Case { size_t row; const char* fragment; };
    for (const Case& c : {Case{0, "\"count\" is not an integer"}, Case{1, "missing child \"HP\""}}) {
        SchemaRow out;
        try {
            schema.Read(r, rows[c.row], out);
            // Reached only if the read did not throw; without it a row wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "row " << c.row << " was accepted";
        } catch (const ConfigLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(ConfigReader, ErrorsNameTheTableAndTheElement) {
    ConfigXmlReader r("TestCfg", kDoc);
    struct Case {
        const char* what;
        // The reads are stored and run later inside the try block. They capture the reader by
        // reference, so it has to be declared before the cases and outlive them.
        std::function<void()> read;
        const char* element;
        const char* fragment;
    };
    // The element named is the one that was being read: for a missing child that is the parent,
    // Group. A missing single has no element to point at, so the error carries the name that was
    // looked for, Price.
    const Case cases[] = {
        {"a non-numeric Ex attribute", [&] { r.ReadNamedNumbers(r.Single("Ex")); }, "Ex", "\"bad\" is not a number"},
        {"a missing number", [&] { r.Int(r.Single("Single"), "count"); }, "Single", "missing attribute \"count\""},
        {"a malformed number", [&] { r.Float(r.Single("Single"), "v"); }, "Single", "\"v\" is not a number"},
        {"a missing single", [&] { r.RequireSingle("Price"); }, "Price", "missing element \"Price\""},
        {"a missing child", [&] { r.RequireChild(r.Single("Group"), "HP"); }, "Group", "missing child \"HP\""},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const ConfigLoadError& e) {
            EXPECT_EQ(e.Table(), "TestCfg") << c.what;
            EXPECT_EQ(e.Element(), c.element) << c.what;
            // Only a fragment is compared, which leaves the rest of the wording free to change.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("TestCfg"), std::string::npos) << e.what();
        }
    }
}

// Errors name the element's line in the text as written, also where a name or value ends at a
// line break and where Windows line ends are used.
TEST(ConfigReader, ErrorsNameTheLineOfTheElement) {
    struct Case { const char* what; const char* text; const char* line; };
    const Case cases[] = {
        {"name ends the line", "<Root>\n<Row\nid=\"1\"/>\n<Row\nid=\"x\"/>\n</Root>", "at line 4"},
        {"value before a break", "<Root>\n<Row id=\"1\"\n/><Row id=\"x\"\n/>\n</Root>", "at line 3"},
        {"text between rows", "<Root>\r\n<Row id=\"1\">a\r\nb</Row>\r\n\r\n<Row id=\"x\"/>\r\n</Root>", "at line 5"},
    };
    for (const Case& c : cases) {
        ConfigXmlReader r("TestCfg", c.text);
        try {
            // The first row reads cleanly, so the error has to come from the second one and carry
            // its line.
            for (ConfigNode row : r.Rows("Row")) r.Int(row, "id");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ConfigLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << c.what << ": " << e.what();
        }
    }
    try {
        ConfigXmlReader r("BrokenCfg", "<Root>\n<Row\nid=\"1\"/>\n<Row id=\"2\">\n</Root>");
        ADD_FAILURE() << "unclosed row parsed";
    } catch (const ConfigLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("at line 5"), std::string::npos) << e.what();
    }
}

// An empty text, an unclosed root, plain words and a mismatched end tag must each throw
// ConfigLoadError from the constructor. Only the table name is checked, as the wording may differ
// from one to the next.
TEST(ConfigReader, TextThatIsNotXmlIsRefused) {
    for (const char* text : {"", "<Root>", "not xml at all", "<A></B>"}) {
        try {
            ConfigXmlReader r("BrokenCfg", text);
            ADD_FAILURE() << '"' << text << "\" parsed";
        } catch (const ConfigLoadError& e) {
            EXPECT_EQ(e.Table(), "BrokenCfg");
        }
    }
}

} // namespace
