// The tables' own XML reader: what a well-formed document yields, what it refuses and the line it
// names, entity and white-space decoding in values, and subtrees as element ranges.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/ConfigDoc.h"
#include "data/config/ConfigXml.h"

namespace {

// Elements in document order as "name(attr=value,...)/descendants".
std::string Outline(const ConfigDocument& doc) {
    // Flattens the parsed document into one line so that a case can compare structure, order,
    // names and values with a single string.
    std::string out;
    for (const ConfigElement& e : doc.Elements()) {
        if (!out.empty()) out += ' ';
        out += e.name;
        out += '(';
        bool first = true;
        for (const ConfigAttrSpan& a : ConfigNode(&e).attributes()) {
            if (!first) out += ',';
            first = false;
            out += a.name;
            out += '=';
            out += a.value;
        }
        // The number counts everything below an element, not just its direct children. In "R()/4
        // A(x=1)/2 B()/0 C(y=2)/0 D()/0" the element A has index 1, so its subtree is indexes 2
        // and 3, and its next sibling D is at 1 + 2 + 1 = 4.
        out += ")/" + std::to_string(e.descendants);
    }
    return out;
}

TEST(ConfigDocument, WellFormedDocumentsYieldTheirElementsInOrder) {
    struct Case { const char* what; const char* text; const char* outline; };
    // Text, comments, CDATA and instructions leave no trace in the element list, even where they
    // contain something that looks like a tag. A repeated attribute is not an error here: both are
    // kept in the order written.
    const Case cases[] = {
        {"an empty root", "<R/>", "R()/0"},
        {"declaration, comments, doctype and instructions are skipped",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- top -->\n<!DOCTYPE R [<!ELEMENT R ANY>]>\n<R><?pi x?><!-- <A/> --><B/></R>\n<!-- end -->",
         "R()/1 B()/0"},
        {"nesting and siblings", "<R><A x=\"1\"><B/><C y='2'/></A><D/></R>", "R()/4 A(x=1)/2 B()/0 C(y=2)/0 D()/0"},
        {"text and character data are skipped", "<R>some text<![CDATA[<A/> & ]]>more<A/></R>", "R()/1 A()/0"},
        {"space around = and before the end", "<R a = \"1\"\tb='x y' ></R >", "R(a=1,b=x y)/0"},
        {"the other quote inside a value", "<R a=\"it's\" b='say \"hi\"'/>", "R(a=it's,b=say \"hi\")/0"},
        {"names with digits, dots, dashes and colons", "<x:R-1.a _b2=\"v\"/>", "x:R-1.a(_b2=v)/0"},
        {"an empty value", "<R a=\"\"/>", "R(a=)/0"},
        {"a repeated attribute keeps both", "<R a=\"1\" a=\"2\"/>", "R(a=1,a=2)/0"},
        {"long names and values", "<Row_with_a_long_name someVeryLongAttributeName=\"0123456789abcdefghij\"/>",
         "Row_with_a_long_name(someVeryLongAttributeName=0123456789abcdefghij)/0"},
    };
    for (const Case& c : cases) {
        // Parse decodes values inside the string it is given, so the literal is first copied into
        // a writable one.
        std::string text = c.text;
        ConfigDocument doc;
        try {
            doc.Parse(text);
        } catch (const ConfigXmlSyntaxError& e) {
            // Reports the line and message of the refusal, then skips the outline, since there is
            // no complete document to compare.
            ADD_FAILURE() << c.what << ": refused at line " << e.Line() << ": " << e.what();
            continue;
        }
        EXPECT_EQ(Outline(doc), c.outline) << c.what;
    }
}

TEST(ConfigDocument, ValuesDecodeEntitiesAndWhiteSpace) {
    struct Case { const char* value; const char* decoded; };
    // Number references become UTF-8: 65 and hex 42 are "A" and "B", and the third row needs two,
    // three and four bytes. A carriage return with its line feed counts as one break and gives one
    // space. Code 0, the surrogate D800 and 110000, one past the last Unicode code point, are not
    // characters and stay as text. "&amp;lt;" is decoded once only, to "&lt;" and not to "<".
    const Case cases[] = {
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"a&#65;&#x42;&#x63;", "aABc"},
        {"&#xE9;&#x20AC;&#x1F600;", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"tab\there", "tab here"},
        {"two\nlines", "two lines"},
        {"windows\r\nbreak", "windows break"},
        {"lone\rreturn", "lone return"},
        // What is not a known reference stays as written.
        {"&unknown; & alone &#; &#0; &#xD800; &#x110000; &#12a;", "&unknown; & alone &#; &#0; &#xD800; &#x110000; &#12a;"},
        {"&amp;lt;", "&lt;"},
    };
    for (const Case& c : cases) {
        // Most of the decoded values are shorter than the written ones. The second attribute shows
        // that shortening the first does not disturb what follows it.
        std::string text = std::string("<R v=\"") + c.value + "\" after=\"ok\"/>";
        ConfigDocument doc;
        doc.Parse(text);
        ConfigNode root = doc.Root();
        EXPECT_EQ(root.attribute("v").value(), c.decoded) << c.value;
        EXPECT_EQ(root.attribute("after").value(), "ok") << c.value;
    }
}

// Attributes of every shape read the same wherever they stand: far from the end of the text, where
// the reader takes its quick path for plain attributes, and in the last bytes, where it does not.
TEST(ConfigDocument, AttributesReadTheSameNearAndFarFromTheEnd) {
    struct Case { std::string attrs; std::vector<std::pair<std::string, std::string>> want; };
    // Lengths one below, at and one above 16 and 32, where code that reads names in fixed-size
    // pieces would most easily be off by one.
    const std::string n15(15, 'n'), n16(16, 'n'), n17(17, 'n'), n31(31, 'n'), n32(32, 'n'), n33(33, 'n');
    const std::string v15(15, 'v'), v16(16, 'v'), v17(17, 'v'), v40(40, 'v');
    const Case cases[] = {
        {" a=\"1\" bb=\"\" c=\"x y\"", {{"a", "1"}, {"bb", ""}, {"c", "x y"}}},
        {" " + n15 + "=\"1\" " + n16 + "=\"2\" " + n17 + "=\"3\"", {{n15, "1"}, {n16, "2"}, {n17, "3"}}},
        {" " + n31 + "=\"1\" " + n32 + "=\"2\" " + n33 + "=\"3\"", {{n31, "1"}, {n32, "2"}, {n33, "3"}}},
        {" a=\"" + v15 + "\" b=\"" + v16 + "\" c=\"" + v17 + "\" d=\"" + v40 + "\"",
         {{"a", v15}, {"b", v16}, {"c", v17}, {"d", v40}}},
        // Text the quick path leaves to the general one.
        {" a=\"it's\" b='say \"hi\"' c=\"t\tab\" d=\"&amp;\" e = \"spaced\"",
         {{"a", "it's"}, {"b", "say \"hi\""}, {"c", "t ab"}, {"d", "&"}, {"e", "spaced"}}},
        {"\ta=\"1\"\n  b=\"2\" c=\"a>b\" d=\"" + v17 + "&lt;\"", {{"a", "1"}, {"b", "2"}, {"c", "a>b"}, {"d", v17 + "<"}}},
        {" _x.y-z:1=\"1\" \xC3\xA9t\xC3\xA9=\"2\"", {{"_x.y-z:1", "1"}, {"\xC3\xA9t\xC3\xA9", "2"}}},
    };
    // More than 80 bytes placed after the tested element, which keeps its attributes well away
    // from the end of the text. Without it only "/></R>" follows them.
    const std::string padding = "<P pad=\"" + std::string(80, 'p') + "\"/>";
    for (const Case& c : cases) {
        for (bool far : {true, false}) {
            std::string text = "<R><E" + c.attrs + "/>" + (far ? padding : std::string()) + "</R>";
            ConfigDocument doc;
            doc.Parse(text);
            // Index 0 is the root R, so the tested element is at index 1.
            const ConfigElement& e = doc.Elements()[1];
            // Asserted, since the loop below indexes the attributes by the expected count.
            ASSERT_EQ(e.attr_count, c.want.size()) << c.attrs << (far ? " far" : " near");
            for (size_t i = 0; i < c.want.size(); ++i) {
                EXPECT_EQ(e.attrs[i].name, c.want[i].first) << c.attrs << (far ? " far" : " near");
                EXPECT_EQ(e.attrs[i].value, c.want[i].second) << c.attrs << (far ? " far" : " near");
            }
        }
    }
    // Faults stay faults with the quick path in reach.
    for (const char* bad : {" a=\"1\"b=\"2\"", " a=\"1", " 1a=\"1\"", " a=1", " a=\"x\" =\"y\""}) {
        // The padding is always present here, so the faulty attributes stand where the quick path
        // can be used and must still be refused by it or by the general one.
        std::string text = std::string("<R><E") + bad + "/>" + padding + "</R>";
        ConfigDocument doc;
        EXPECT_THROW(doc.Parse(text), ConfigXmlSyntaxError) << bad;
    }
}

TEST(ConfigDocument, MalformedDocumentsAreRefusedWithTheirLine) {
    struct Case { const char* what; const char* text; int line; const char* fragment; };
    const Case cases[] = {
        {"nothing", "", 1, "no document element"},
        {"only a declaration", "<?xml version=\"1.0\"?>\n", 2, "no document element"},
        {"plain text", "not xml", 1, "text outside"},
        {"an unclosed root", "<R>\n<A/>\n", 3, "\"R\" is not closed"},
        {"a mismatched end tag", "<R>\n<A>\n</B>\n</R>", 3, "does not match \"A\""},
        {"an end tag without a start", "<R/>\n</R>", 2, "without a start tag"},
        {"two roots", "<R/>\n<S/>", 2, "a second document element"},
        {"text after the root", "<R/>\nx", 2, "text outside"},
        {"an unquoted value", "<R\n a=1/>", 2, "is not quoted"},
        {"a value without its end quote", "<R>\n<A a=\"1/>\n</R>", 2, "unterminated value"},
        {"a missing =", "<R a \"1\"/>", 1, "expected \"=\""},
        {"no space between attributes", "<R a=\"1\"b=\"2\"/>", 1, "white space before an attribute"},
        {"a bad element name", "<R>\n< A/></R>", 2, "an element name"},
        {"a bad attribute name", "<R 1a=\"x\"/>", 1, "an attribute name"},
        {"a broken empty tag", "<R/ >", 1, "\"/>\""},
        {"an unterminated start tag", "<R a=\"1\"", 1, "unterminated start tag"},
        {"an unterminated comment", "<R/>\n<!-- x", 2, "unterminated comment"},
        {"an unterminated instruction", "<?xml\n", 1, "unterminated processing instruction"},
        {"character data outside the root", "<![CDATA[x]]><R/>", 1, "character data outside"},
        {"unknown markup", "<R><!ELEMENT x></R>", 1, "unknown markup"},
        {"a doctype inside", "<R><!DOCTYPE R></R>", 1, "doctype after"},
        {"a lone <", "<R><", 1, "unexpected end"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ConfigDocument doc;
        try {
            doc.Parse(text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ConfigXmlSyntaxError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.what << ": " << e.what();
            // Only a fragment of the message is compared, enough to tell one kind of fault from
            // another.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Decoding shortens values in place; lines of later elements still count the text as written.
TEST(ConfigDocument, LinesOfElementsAfterDecodedValuesAreAsWritten) {
    std::string text = "<R>\n<A v=\"&amp;&amp;\n&amp;\r\n\n\"/>\n\n<B/>\n</R>";
    ConfigDocument doc;
    doc.Parse(text);
    ASSERT_EQ(doc.Elements().size(), 3u);
    // Asking for an attribute that is not there gives an empty one, not an error.
    EXPECT_EQ(doc.Root().attribute("none").empty(), true);
    EXPECT_EQ(ConfigNode(&doc.Elements()[1]).attribute("v").value(), "&& &  ");
    EXPECT_EQ(doc.LineAt(text, doc.Elements()[1].offset), 2);
    // By now Parse has changed `text` itself, so counting the breaks left in it would not be
    // enough: those inside the value have become spaces.
    EXPECT_EQ(doc.LineAt(text, doc.Elements()[2].offset), 7);

    try {
        std::string broken = "<R>\n<A v=\"&amp;\n&amp;\n\"/>\n<B>\n</R>";
        ConfigXmlReader r("BrokenCfg", broken);
        ADD_FAILURE() << "accepted";
    } catch (const ConfigLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("at line 6"), std::string::npos) << e.what();
    }
    ConfigXmlReader r("LineCfg", "<R>\n<A v=\"&amp;\n&amp;\n\"/>\n<B n=\"x\"/>\n</R>");
    try {
        // This document parses well; the error comes later, from reading "x" as a number, and must
        // still name the element and its line as written.
        r.Int(r.Single("B"), "n");
        ADD_FAILURE() << "accepted";
    } catch (const ConfigLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"B\" at line 5"), std::string::npos) << e.what();
    }
}

// A subtree is the range of elements after its root, which the reader's searches rely on.
TEST(ConfigReader, SearchesStayInsideTheSubtree) {
    // X appears directly in the first A, one level deeper in B, and beside the A elements. The
    // second A is empty and comes last, so a search running past the end of a subtree would show
    // up.
    ConfigXmlReader r("TreeCfg", "<R><A><X id=\"1\"/><B><X id=\"2\"/></B></A><X id=\"3\"/><A/></R>");
    const auto& as = r.Rows("A");
    ASSERT_EQ(as.size(), 2u);
    std::vector<int> ids;
    r.ForEach(as[0], "X", [&](ConfigNode x) { ids.push_back(r.Int(x, "id")); });
    // The search goes to every depth in document order, and 3 is left out because that X follows
    // the first A's range.
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.Rows(as[1], "X").size(), 0u);
    // First gives a node that tests as false when nothing matches.
    EXPECT_FALSE(r.First(as[1], "X"));
    EXPECT_EQ(r.Int(r.First(r.Single("B"), "X"), "id"), 2);
    EXPECT_EQ(r.Rows("X").size(), 3u);
    EXPECT_EQ(r.Rows("R").size(), 0u); // the document element is not below itself
}

// A table's lists and text are handed to the next table read: lists handed out by a larger table
// after a smaller one must stay put while more tags are asked for, and a shorter text read into
// a longer one's buffer must read as itself alone.
TEST(ConfigReader, TablesReadOneAfterAnotherKeepTheirOwnRows) {
    // Builds a table with the given number of A, B and C rows, where A and B carry their index so
    // a row can be recognised.
    const auto table = [](int rows) {
        std::string text = "<T>";
        for (int i = 0; i < rows; ++i)
            text += "<A n=\"" + std::to_string(i) + "\"/><B n=\"" + std::to_string(i) + "\"/><C/>";
        return text + "</T>";
    };
    { ConfigXmlReader small("SmallCfg", table(1)); EXPECT_EQ(small.Rows("A").size(), 1u); }
    {
        // The braces end the smaller reader before this one starts, so its storage is free to be
        // taken over and has to grow from 1 row to 300 for each tag.
        ConfigXmlReader large("LargeCfg", table(300));
        // Fetched before B and C are asked for and read only afterwards, so a list that had moved
        // in between would be caught.
        const auto as = large.Rows("A");
        EXPECT_EQ(large.Rows("B").size(), 300u);
        EXPECT_EQ(large.Rows("C").size(), 300u);
        ASSERT_EQ(as.size(), 300u);
        EXPECT_EQ(large.Int(as[299], "n"), 299);
        EXPECT_EQ(as[0].name(), "A");
    }
    // The text is now far shorter than the one before. Leftover bytes or row lists from the larger
    // table would show as extra A rows, or as B rows that this text does not contain.
    ConfigXmlReader after("AfterCfg", "<T><A n=\"7\"/></T>");
    ASSERT_EQ(after.Rows("A").size(), 1u);
    EXPECT_EQ(after.Int(after.Rows("A")[0], "n"), 7);
    EXPECT_TRUE(after.Rows("B").empty());
}

// Names are compared a word at a time: every length and every byte position has to count.
TEST(ConfigReader, NameComparisonAgreesWithPlainEquality) {
    // Lengths 0 to 40 cover the empty name, names shorter than a machine word, whole words and
    // words with a remainder.
    for (size_t n = 0; n <= 40; ++n) {
        std::string a(n, 'x');
        // Steps of 7 through the alphabet do not repeat within 26 letters, so neighbouring
        // positions differ and comparing the wrong position would be noticed.
        for (size_t i = 0; i < n; ++i) a[i] = static_cast<char>('a' + (i * 7) % 26);
        std::string same = a;
        EXPECT_TRUE(ConfigSameName(a, same)) << n;
        for (size_t i = 0; i < n; ++i) {
            std::string other = a;
            // Flips one bit, which turns a lower-case letter into its capital: "a" (0x61) becomes
            // "A" (0x41). Names therefore have to differ by case as well.
            other[i] = static_cast<char>(other[i] ^ 0x20);
            EXPECT_FALSE(ConfigSameName(a, other)) << n << " differs at " << i;
        }
        // One name is the start of the other, so the length has to be compared and not just the
        // shared characters.
        EXPECT_FALSE(ConfigSameName(a, a + "x")) << n;
    }
}

// Tags alike in length and end letters, and hundreds of tags in one table: each tag still finds
// only its own rows, in document order.
TEST(ConfigReader, RowsOfAlikeTagsStayApart) {
    std::string text = "<T>";
    // The three tags take turns in the text, so the rows of one tag are never neighbours and must
    // be gathered from between the others.
    for (int i = 0; i < 3; ++i)
        for (const char* tag : {"AxB", "AyB", "AzB"}) text += std::string("<") + tag + " n=\"" + std::to_string(i) + "\"/>";
    // Enough different tags to make a lookup structure of a small fixed size fill up or collide.
    for (int i = 0; i < 300; ++i) text += "<Tag" + std::to_string(i) + "/>";
    text += "</T>";
    ConfigXmlReader r("PlacesCfg", text);
    for (const char* tag : {"AxB", "AyB", "AzB"}) {
        const auto rows = r.Rows(tag);
        ASSERT_EQ(rows.size(), 3u) << tag;
        // The name shows that no row of a similar tag got in, and the number shows that the
        // document order was kept.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows[static_cast<size_t>(i)].name(), tag);
            EXPECT_EQ(r.Int(rows[static_cast<size_t>(i)], "n"), i) << tag;
        }
    }
    // Has the same length and the same first and last letter as three tags that do exist, so a
    // lookup that stopped at those would return their rows.
    EXPECT_TRUE(r.Rows("AwB").empty());
    for (int i = 0; i < 300; ++i) {
        const std::string tag = "Tag" + std::to_string(i);
        ASSERT_EQ(r.Rows(tag).size(), 1u) << tag;
        EXPECT_EQ(r.Rows(tag)[0].name(), tag);
    }
    // One past the last tag written, and again close in shape to the existing ones.
    EXPECT_TRUE(r.Rows("Tag300").empty());
}

} // namespace
