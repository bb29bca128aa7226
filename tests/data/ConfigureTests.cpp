// Reading and writing the sectioned key-value text.
#include "data/Configure.h"

#include <cctype>
#include <gtest/gtest.h>

namespace {

// Checks how Configure turns sectioned text into single values, arrays and tables of rows, and how
// it writes them back in one fixed layout. The case list feeds a text to Load and compares both
// the result and the text from Save, which is then loaded again to show that the layout is stable.
// The later tests build documents by hand, covering lookups, adding, setting and rows joined by
// StringLine. Throughout, an entry's kind matters: asking for it as another kind gives the same
// empty answer as a missing one.
struct LoadCase {
    const char* what;
    std::string text;
    bool loads;
    std::string saved; // what Save gives for the document Load built
};

class ConfigureLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ConfigureLoadTest, LoadsAndRendersBack) {
    const LoadCase& c = GetParam();
    Configure doc;
    // A failed Load does not empty the document. What was read before the bad row stays, so Save
    // is checked for failing cases too.
    EXPECT_EQ(doc.Load(c.text), c.loads);
    EXPECT_EQ(doc.Save(), c.saved);
    // What Save wrote reads back to the same document.
    Configure back;
    // This must succeed even where the first Load failed, because Save writes only what was kept
    // and the malformed part is not in it.
    EXPECT_TRUE(back.Load(c.saved));
    EXPECT_EQ(back.Save(), c.saved);
}

// Save ends each section with two blank lines, hence the "\n\n\n". A malformed row drops its whole
// table, even the good rows before it, and nothing after it is read; the section stays. For a
// repeated key the first value wins: A stays 1 while the new key C joins. End comments are
// measured in UTF-16 units, not bytes: é takes two bytes but counts as one and is left out, while
// the emoji counts as two and is written.
const LoadCase kLoadCases[] = {
    {"empty", "", true, ""},
    {"trim around keys and values", "  [Save]  \n  Cash   =   120  \n", true, "[Save]\nCash = 120\n\n\n"},
    {"unicode blanks trim too", "[S]\nA =\xC2\xA0 x y\xE3\x80\x80\n", true, "[S]\nA = x y\n\n\n"},
    {"value keeps later =", "[S]\nurl = http://h/p?a=1&b=2\n", true, "[S]\nurl = http://h/p?a=1&b=2\n\n\n"},
    {"# cuts the value", "[S]\nName = Zed # the rest\n", true, "[S]\nName = Zed\t#the rest\n\n\n"},
    {"entry before any header", "Cash = 1\n[S]\nA = 2\n", true, "[S]\nA = 2\n\n\n"},
    {"line without =", "[S]\njunk\nA = 1\n", true, "[S]\nA = 1\n\n\n"},
    {"[] is no header", "[]\n[S]\nA = 1\n", true, "[S]\nA = 1\n\n\n"},
    {"array separators collapse", "[S]\nSeats = (  0\t1   \t 0 )\n", true, "[S]\nSeats = (0 1 0)\n\n\n"},
    {"() is a single value", "[S]\nE = ()\n", true, "[S]\nE = ()\n\n\n"},
    {"table", "[S]\nT = (\n\t(a b)\n  (c\t\td e)  # dropped\n) # dropped too\nN = 2\n", true,
     "[S]\nT = (\n\t(a b)\n\t(c d e)\n)\nN = 2\n\n\n"},
    {"malformed row stops the load", "[A]\nX = 1\n[S]\nT = (\n\t(a b)\n\tbad\n)\nN = 2\n", false,
     "[A]\nX = 1\n\n\n[S]\n\n\n"},
    {"row of two characters", "[S]\nA = 1\nT = (\n()\n)\nB = 2\n", false, "[S]\nA = 1\n\n\n"},
    {"empty array and empty row", "[S]\nA = ( )\nT = (\n( )\n(a)\n)\nB = 2\n", true,
     "[S]\nA = ( )\nT = (\n\t( )\n\t(a)\n)\nB = 2\n\n\n"},
    {"unclosed table takes the rest", "[S]\nT = (\n(a)\n(b c)\n", true, "[S]\nT = (\n\t(a)\n\t(b c)\n)\n\n\n"},
    {"duplicate header joins the first", "[S]\nA = 1\n[T]\nB = 2\n[S]\nA = 9\nC = 3\n", true,
     "[S]\nA = 1\nC = 3\n\n\n[T]\nB = 2\n\n\n"},
    {"last comment line wins", "#first\n#second\n\n[S]\n", true, "#second\n[S]\n\n\n"},
    {"an empty comment keeps the pending one", "#keep\n#\n   \n[S]\n", true, "#keep\n[S]\n\n\n"},
    {"entry comments", "[S]\n# about A \nA = 1\n", true, "[S]\n#about A\nA = 1\n\n\n"},
    {"one-character end comments are not written", "[S]\t# x\nA = 1\t#ab\nB = 2 #c\nC = 3 #\xC3\xA9\n", true,
     "[S]\nA = 1\t#ab\nB = 2\nC = 3\n\n\n"},
    {"a surrogate pair is two characters", "[S]\nA = 1 #\xF0\x9F\x98\x80\n", true,
     "[S]\nA = 1\t#\xF0\x9F\x98\x80\n\n\n"},
    {"CR LF and CR", "[S]\r\nA = 1\r\n\r\nT = (\r\n(a b)\r\n)\rB = 2\r", true, "[S]\nA = 1\nT = (\n\t(a b)\n)\nB = 2\n\n\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConfigureLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique within the suite. Two descriptions that
                             // differ only in punctuation would collide. The cast matters because
                             // isalnum is undefined for negative char values.
                             for (const char* p = info.param.what; *p; ++p)
                                 name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             return name;
                         });

TEST(ConfigureTest, KindsAndLookups) {
    Configure doc;
    ASSERT_TRUE(doc.Load("[S]\nE = ()\nA = (x y z)\nT = (\n(a b)\n(c)\n)\nV = 1\n"));

    EXPECT_EQ(doc.GetSingle("S", "E"), "()");
    // -1 means there is no array under this key, while 0 means an array without cells. "()" has
    // nothing between its brackets and is kept as a plain value, so it gives -1.
    EXPECT_EQ(doc.CountArray("S", "E"), -1);

    EXPECT_EQ(doc.CountArray("S", "A"), 3);
    EXPECT_EQ(doc.GetArray("S", "A", 2), "z");
    EXPECT_FALSE(doc.GetArray("S", "A", 3));
    EXPECT_FALSE(doc.GetArray("S", "A", -1));
    EXPECT_FALSE(doc.GetSingle("S", "A"));

    EXPECT_EQ(doc.CountArray2("S", "T"), 2);
    // With a row index the count is of that row's cells; without one it is of the rows. Rows may
    // differ in length, here two cells and one, so a column valid in one row can be missing in the
    // next.
    EXPECT_EQ(doc.CountArray2("S", "T", 0), 2);
    EXPECT_EQ(doc.CountArray2("S", "T", 1), 1);
    // The table has rows 0 and 1, so row 2 is out of range and gives -1, not an empty row's 0.
    EXPECT_EQ(doc.CountArray2("S", "T", 2), -1);
    EXPECT_EQ(doc.GetArray2("S", "T", 0, 1), "b");
    EXPECT_FALSE(doc.GetArray2("S", "T", 1, 1));
    EXPECT_EQ(doc.CountArray2("S", "A"), -1);

    EXPECT_FALSE(doc.GetSingle("S", "missing"));
    EXPECT_FALSE(doc.GetSingle("Nope", "V"));
    EXPECT_EQ(doc.GetSection("Nope"), nullptr);
    // Counts keys, not cells: E, A, T and V are one entry each, whatever their kind.
    EXPECT_EQ(doc.GetSection("S")->values.size(), 4u);
}

TEST(ConfigureTest, AddAndSetRefuseWhatIsMissingOrTakenOrOfAnotherKind) {
    Configure doc;
    EXPECT_FALSE(doc.AddValueSingle("S", "A", "1")); // no section yet
    EXPECT_TRUE(doc.AddSection("S"));
    EXPECT_FALSE(doc.AddSection("S"));
    EXPECT_TRUE(doc.AddValueSingle("S", "A", "1"));
    // A taken key is refused whatever the kind of the new value, and the old value stays as it
    // was.
    EXPECT_FALSE(doc.AddValueArray("S", "A", "2 3"));
    EXPECT_EQ(doc.GetSingle("S", "A"), "1");

    // The array comes as one string and is split at runs of blanks. Leading and trailing blanks
    // make no empty cells, so this gives exactly three.
    EXPECT_TRUE(doc.AddValueArray("S", "L", " a\t b  c "));
    EXPECT_EQ(doc.CountArray("S", "L"), 3);
    EXPECT_TRUE(doc.AddValueArray2("S", "T", {"a\tb", "c"}));

    // Setters never create an entry or change its kind. L is an array, A a single value and
    // "missing" does not exist, so all three calls are refused.
    EXPECT_FALSE(doc.SetSingle("S", "L", "x"));
    EXPECT_FALSE(doc.SetArray("S", "A", {"x"}));
    EXPECT_FALSE(doc.SetArray2("S", "missing", {}));
    EXPECT_TRUE(doc.SetSingle("S", "A", "7"));
    EXPECT_TRUE(doc.SetArray("S", "L", {"q"}));
    EXPECT_TRUE(doc.SetArray2("S", "T", {{"1", "2"}, {}}));
    // Nothing but blanks is still a valid array, one with no cells, so adding it succeeds.
    EXPECT_TRUE(doc.AddValueArray("S", "E", " \t "));
    EXPECT_EQ(doc.CountArray("S", "E"), 0);
    // Entries come out in the order they were added. Empty arrays and rows are written as "( )"
    // with a blank inside, because "()" would load as a single value and, as a table row, would
    // stop the load.
    EXPECT_EQ(doc.Save(), "[S]\nA = 7\nL = (q)\nT = (\n\t(1 2)\n\t( )\n)\nE = ( )\n\n\n");
    // The empty row and the empty array come back as they were, and nothing after them is lost.
    Configure back;
    ASSERT_TRUE(back.Load(doc.Save()));
    EXPECT_EQ(back.CountArray2("S", "T", 1), 0);
    EXPECT_EQ(back.CountArray("S", "E"), 0);
}

TEST(ConfigureTest, SingleValuesThatLookLikeAnotherKindReadBackAsThatKind) {
    Configure doc;
    doc.AddSection("Save");
    // Save writes single values as they are, without quotes or escapes, so the kind is lost once
    // the text is read again. Text typed by a player can be such a value.
    doc.AddValueSingle("Save", "NickName", "(Zed)");
    doc.AddValueSingle("Save", "Open", "(");
    doc.AddValueSingle("Save", "After", "1");
    const std::string text = doc.Save();
    EXPECT_EQ(text, "[Save]\nNickName = (Zed)\nOpen = (\nAfter = 1\n\n\n");

    Configure back;
    EXPECT_FALSE(back.Load(text)); // "After = 1" is read as a malformed row of the table "Open"
    // NickName was read before the load stopped, so it is still there, but as an array with the
    // one cell "Zed". The unfinished table "Open" is not kept at all.
    EXPECT_FALSE(back.GetSingle("Save", "NickName"));
    EXPECT_EQ(back.GetArray("Save", "NickName", 0), "Zed");
    EXPECT_EQ(back.GetValue("Save", "Open"), nullptr);
}

TEST(ConfigureTest, SaveOfALoadedDocumentGivesBackTheSameText) {
    Configure doc;
    doc.AddSection("Save", "profile", "main save");
    // The fourth argument is the comment above the entry, empty here, and the fifth the one at the
    // end of the line. An end comment needs at least two characters to be written, or the round
    // trip would lose it.
    doc.AddValueSingle("Save", "Cash", "120", "", "cash");
    doc.AddValueSingle("Save", "NickName", "Zo\xC3\xAB");
    StringLine row1, row2;
    row1.AddString("Chainsaw");
    row1.AddString("1");
    row2.AddString("44Magnum");
    row2.AddString("3");
    // Each row is handed over as one joined string, which Configure splits into cells again.
    doc.AddValueArray2("Save", "Weapons", {row1.Content(), row2.Content()}, "weapons", "name level");
    doc.AddValueSingle("Save", "WeaponsDataCount", "2");
    doc.AddValueArray("Save", "LotterySeatData", "0 1 0 0 1");
    doc.AddSection("Daily");
    doc.AddValueSingle("Daily", "Count", "0");
    const std::string text = doc.Save();

    Configure back;
    ASSERT_TRUE(back.Load(text));
    EXPECT_EQ(back.Save(), text);
    EXPECT_EQ(back.GetSection("Save")->comment1, "profile");
    // A table's end comment survives the round trip, although Load drops comments that follow a
    // row or the closing bracket.
    EXPECT_EQ(back.GetValue("Save", "Weapons")->comment2, "name level");
    EXPECT_EQ(back.GetArray2("Save", "Weapons", 1, 0), "44Magnum");
}

TEST(StringLineTest, CellsJoinWithTabsAndSplitBack) {
    struct Case { const char* what; std::vector<std::string> cells; std::vector<std::string> read; };
    // StringLine joins with TABs, but Configure splits at any blank and drops empty pieces. A cell
    // that is empty or holds a blank therefore shifts the cells after it: in {"a b", "c"} the "c"
    // moves from index 1 to index 2.
    const Case cases[] = {
        {"plain", {"a", "b", "c"}, {"a", "b", "c"}},
        {"empty first cell vanishes", {"", "b", "c"}, {"b", "c"}},
        {"a space splits a cell", {"a b", "c"}, {"a", "b", "c"}},
        {"a TAB splits a cell", {"a\tb"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        StringLine line;
        for (const auto& cell : c.cells) line.AddString(cell);
        Configure doc;
        doc.AddSection("S");
        doc.AddValueArray2("S", "T", {line.Content()});
        std::vector<std::string> read;
        // If the row were missing, the count would be -1 and the loop would not run, leaving an
        // empty list that fails the comparison below. Each index is below the count, so there is a
        // value to dereference.
        for (int i = 0; i < doc.CountArray2("S", "T", 0); ++i) read.push_back(*doc.GetArray2("S", "T", 0, i));
        EXPECT_EQ(read, c.read) << c.what;
    }
    StringLine line;
    // AddString returns the whole line so far, not just the cell added, and puts no TAB before the
    // first cell.
    EXPECT_EQ(line.AddString("x"), "x");
    EXPECT_EQ(line.AddString("y"), "x\ty");
}

} // namespace
