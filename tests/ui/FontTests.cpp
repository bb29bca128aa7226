// Bitmap fonts: the descriptor reader, printing with kerning, markup and alignment, measuring,
// wrapping, and the committed font the tool makes.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/ui/FontFixture.h"
#include "tests/ui/UiTestSupport.h"
#include "tools/font/FontBaker.h"
#include "ui/ZUIFont.h"

#include "tests/support/TestSupport.h"
#include <limits>
#include <sstream>

using namespace ui_test;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// The tests load a small hand-made descriptor into a font component, print or measure text with
// it, and compare the results with sums that can be done by hand. Print collects vertices,
// triangle indexes, texture coordinates and colours into one Printed, where each glyph owns four
// consecutive vertices. Left and Right rely on the corner order that QuadsOfOneGlyph pins down, so
// a change of that order breaks the position tests too. The last tests turn to the real font: they
// build it again in memory, compare it with the committed files, and feed the builder bad
// descriptions.
struct Printed {
    std::vector<Vector3> verts;
    std::vector<int> tris;
    std::vector<Vector2> uvs;
    std::vector<Color> cols;
    size_t Quads() const { return verts.size() / 4; }
    // Corners run right top, right bottom, left bottom, left top, so corner 2 gives the left edge
    // and corner 0 the right one.
    float Left(size_t quad) const { return verts[quad * 4 + 2].x; }
    float Right(size_t quad) const { return verts[quad * 4].x; }
};

class Font : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        font = engine::GameObject::Create("Fixture")->AddComponent<ZUIFont>();
        // The descriptor goes straight into the table, so these tests need no font files. A failed
        // load stops the test here, before its sums are compared with an empty table.
        ASSERT_TRUE(font->mFont.Load(FixtureDescriptor(), "Fixture"));
    }
    // A line width of 0 aligns within the widest printed line of the text itself.
    Printed Print(const std::string& text, float scale = 1, bool encoding = true,
                  ZUIFont::Alignment a = ZUIFont::Alignment::Left, int lineWidth = 0, Color c = Color::White()) {
        Printed p;
        font->Print(text, c, p.verts, p.tris, p.uvs, p.cols, scale, encoding, a, lineWidth);
        return p;
    }
    ZUIFont* font = nullptr;
};

} // namespace

TEST_F(Font, DescriptorFieldsAndLookups) {
    const GlyphTable& t = font->bmFont();
    EXPECT_EQ(t.lineHeight, 20);
    EXPECT_EQ(t.baseOffset, 16);
    EXPECT_EQ(t.texWidth, 256);
    EXPECT_EQ(t.textureName, "Fixture");
    ASSERT_NE(t.GetGlyph('B'), nullptr);
    // A pair is stored with its second character and looked up by the one before it: B holds the
    // -2 that applies after A.
    EXPECT_EQ(t.GetGlyph('B')->GetKerning('A'), -2);
    EXPECT_EQ(t.GetGlyph('B')->GetKerning('C'), 0);
    EXPECT_EQ(t.GetGlyph('~'), nullptr);
    EXPECT_EQ(t.GetGlyph(5000), nullptr);
    // The table is indexed by character code, so its size is the highest code plus one, not the
    // number of glyphs. The fixture ends at code 125, which gives 126 slots.
    EXPECT_EQ(t.glyphs.size(), 126u); // a lookup adds nothing
    EXPECT_EQ(font->size(), 20);
    EXPECT_EQ(font->texWidth(), 256);
}

TEST_F(Font, QuadsOfOneGlyph) {
    Printed p = Print("A", 2);
    ASSERT_EQ(p.Quads(), 1u);
    // left 2 x 1, right + 2 x 10, top -2 x 2, bottom - 2 x 20; (right, top) first, clockwise.
    EXPECT_EQ(p.verts, (std::vector<Vector3>{{22, -4, 0}, {22, -44, 0}, {2, -44, 0}, {2, -4, 0}}));
    EXPECT_EQ(p.tris, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    // Texture coordinates count upwards from the bottom of the page while the descriptor counts
    // down from the top, so a glyph at y 0 has its top edge at 1 and its bottom edge at 1 - 20 /
    // 128.
    EXPECT_EQ(p.uvs, (std::vector<Vector2>{{10 / 256.0f, 1}, {10 / 256.0f, 1 - 20 / 128.0f}, {0, 1 - 20 / 128.0f}, {0, 1}}));
    // A second print appends, its indexes counting on.
    font->Print("A", Color::White(), p.verts, p.tris, p.uvs, p.cols, 1, true, ZUIFont::Alignment::Left, 0);
    // Six indexes belong to the first quad. The seventh starts the second quad and must point past
    // the four vertices already in the list.
    EXPECT_EQ(p.tris[6], 4);
}

TEST_F(Font, KerningFollowsThePreviousPrintedCharacter) {
    struct Case { const char* what; std::string text; float scale; float bLeft; };
    // A character without a glyph is passed over as if it were absent, so B still kerns against A.
    // A tab also prints nothing, but it ends the pair, and B starts at the full advance of 12.
    const Case cases[] = {
        {"pair applies", "AB", 1, 10},                  // 12 - 2 + offset 0
        {"scaled", "AB", 2, 20},
        {"a character without a glyph between", "A~B", 1, 10},
        {"a tab between: nothing printed, no kerning", "A\tB", 1, 12},
        {"no pair", "CB", 1, 10},
    };
    for (const Case& c : cases) {
        Printed p = Print(c.text, c.scale);
        ASSERT_EQ(p.Quads(), 2u) << c.what;
        EXPECT_FLOAT_EQ(p.Left(1), c.bLeft) << c.what;
    }
    // The pen keeps the kerning: every later glyph moves too.
    Printed p = Print("ABC");
    EXPECT_FLOAT_EQ(p.Left(2), 12 - 2 + 11);
    // The spacing is added after each glyph. A moves the pen to 15, kerning takes it to 13, and B
    // with its advance of 11 and another 3 takes it to 27, where C starts.
    font->SetHorizontalSpacing(3);
    EXPECT_FLOAT_EQ(Print("ABC").Left(2), 12 + 3 - 2 + 11 + 3);
}

TEST_F(Font, ColourMarkup) {
    const Color red(1, 0, 0, 1);
    struct Case {
        const char* what;
        std::string text;
        bool encoding;
        std::vector<Color> perQuad;
    };
    // Markup that is not recognised prints as ordinary characters, which the quad counts show: the
    // cut-short start has 11 characters. In the last case the source text is a backslash followed
    // by n, so four glyphs appear on one line.
    const Case cases[] = {
        {"span: the 80 does not lower the alpha", "{color:FF000080}ab{color}c", true, {red, red, Color::White()}},
        {"unmatched end markup", "{color}ab", true, {Color::White(), Color::White()}},
        {"begin cut short is text", "{color:FF00", true, std::vector<Color>(11, Color::White())},
        {"markup off: all 26 characters", "{color:FF000080}ab{color}c", false, std::vector<Color>(26, Color::White())},
        {"escape is not turned into a break when printing", "a\\nb", true, std::vector<Color>(4, Color::White())},
    };
    for (const Case& c : cases) {
        Printed p = Print(c.text, 1, c.encoding);
        // The counts must agree before the loops below, which index both lists by quad.
        ASSERT_EQ(p.Quads(), c.perQuad.size()) << c.what;
        for (size_t q = 0; q < p.Quads(); ++q)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(p.cols[q * 4 + static_cast<size_t>(k)], c.perQuad[q]) << c.what << " quad " << q;
    }
    // The base colour's alpha carries into the span.
    Printed p = Print("{color:00FF00FF}a", 1, true, ZUIFont::Alignment::Left, 0, Color(1, 1, 1, 0.5f));
    // Red, green and blue come from the markup and alpha from the base colour, so the FF at the
    // end of the code does not raise 0.5 to 1.
    EXPECT_EQ(p.cols[0], Color(0, 1, 0, 0.5f));
}

TEST_F(Font, LinesRunDownAndAlign) {
    Printed p = Print("A\nA");
    ASSERT_EQ(p.Quads(), 2u);
    // Vertex 4 is the first corner of the second quad. The step down is the line height of 20, and
    // vertical spacing is added to it, giving 24 below.
    EXPECT_FLOAT_EQ(p.verts[4].y - p.verts[0].y, -20);
    font->SetVerticalSpacing(4);
    p = Print("A\nA");
    EXPECT_FLOAT_EQ(p.verts[4].y - p.verts[0].y, -24);
    font->SetVerticalSpacing(0);

    struct Case { ZUIFont::Alignment a; int lineWidth; float secondLineLeft; };
    // Each A advances 12, so the lines are 36 and 12 wide, and the leading 1 is the x offset of A.
    // Centring moves the second line by (36 - 12) / 2 = 12. A given width of 100 moves it by 100 -
    // 12 = 88, and a width of 10 would give -2, which is raised to 0.
    const Case cases[] = {
        {ZUIFont::Alignment::Left, 0, 1},
        {ZUIFont::Alignment::Right, 0, 1 + 24},   // W = printed width 36; 36 - 12
        {ZUIFont::Alignment::Center, 0, 1 + 12},
        {ZUIFont::Alignment::Right, 100, 1 + 88},
        {ZUIFont::Alignment::Right, 10, 1},       // an offset below 0 becomes 0
    };
    for (const Case& c : cases) {
        p = Print("AAA\nA", 1, true, c.a, c.lineWidth);
        ASSERT_EQ(p.Quads(), 4u);
        EXPECT_FLOAT_EQ(p.Left(3), c.secondLineLeft) << static_cast<int>(c.a) << " " << c.lineWidth;
    }
    // At half scale the right edges of both lines still meet.
    p = Print("AAA\nA", 0.5f, true, ZUIFont::Alignment::Right, 0);
    // The alignment offset has to shrink with the glyphs. The last A of the first line ends at (24
    // + 11) x 0.5 = 17.5, and the second line ends at 24 x 0.5 + 11 x 0.5, also 17.5.
    EXPECT_FLOAT_EQ(p.Right(2), p.Right(3));
}

TEST_F(Font, MeasuringDividesByTheScale) {
    struct Case { const char* what; std::string text; float scale; bool encoding; Vector2 size; };
    // AB measures 12 - 2 + 11 = 21, and at scale 0.5 the result is 21 / 0.5 = 42 by 20 / 0.5 = 40.
    // This is not the size of the printed quads, which shrink with the scale. Text whose glyphs
    // are all missing still takes one line height, while empty text takes none.
    const Case cases[] = {
        {"one line", "AB", 1, true, {21, 20}},
        {"half scale doubles", "AB", 0.5f, true, {42, 40}},
        {"trailing newline: two line heights", "A\n", 1, true, {12, 40}},
        {"widest line counts", "A\nAAA", 1, true, {36, 40}},
        {"markup has no width", "{color:FF0000FF}A{color}", 1, true, {12, 20}},
        {"markup off: it does", "{color}", 1, false, {70, 20}},
        {"escape is a line break", "A\\nA", 1, true, {12, 40}},
        {"missing glyphs add nothing", "~~", 1, true, {0, 20}},
        {"empty text", "", 1, true, {0, 0}},
    };
    for (const Case& c : cases) {
        Vector2 s = font->CalculatePrintedSize(c.text, c.scale, c.encoding);
        EXPECT_FLOAT_EQ(s.x, c.size.x) << c.what;
        EXPECT_FLOAT_EQ(s.y, c.size.y) << c.what;
    }
}

TEST_F(Font, Wrapping) {
    struct Case { const char* what; std::string text; float width; bool multiline; bool encoding; std::string out; };
    // In the first case hello takes 50, the space 5 and world 50, so 105 exceeds 80 and the line
    // breaks at the space. In the single-line case abc takes 30 of 35 and d would make 40, so the
    // rest is dropped. With markup off, the opening brace counts 10 like any other glyph, which
    // leaves room for just ab and that brace.
    const Case cases[] = {
        {"the space before the break becomes it", "hello world", 80, true, true, "hello\nworld"},
        {"a word wider than the line is cut; the next character opens the line", "abcdefghij", 35, true, true,
         "abc\ndefg\nhij"},
        {"single line: cut before what does not fit", "abcdefghij", 35, false, true, "abc"},
        {"single line: cut at the first newline", "ab\ncd", 100, false, true, "ab"},
        {"newlines stay", "ab\ncd", 100, true, true, "ab\ncd"},
        {"markup has no width and stays", "hello {color:FF0000FF}world", 80, true, true,
         "hello\n{color:FF0000FF}world"},
        {"markup off: it has width", "ab{color}", 35, false, false, "ab{"},
        {"escape becomes a newline with markup on", "a\\nb", 100, true, true, "a\nb"},
        {"escape stays with markup off", "a\\nb", 100, true, false, "a\\nb"},
        {"width below one: unwrapped", "hello world", 0.4f, true, true, "hello world"},
        {"fits whole", "hi", 100, true, true, "hi"},
    };
    for (const Case& c : cases) EXPECT_EQ(font->WrapText(c.text, c.width, c.multiline, c.encoding), c.out) << c.what;
    // A label of scale 0 asks for an infinite width: nothing to wrap, nothing undefined.
    EXPECT_EQ(font->WrapText("hello world", std::numeric_limits<float>::infinity(), true, true), "hello world");
}

TEST_F(Font, BrokenDescriptors) {
    // These objects name the errors the cases provoke on purpose and must live until the last case
    // has run, so they stand at the top of the test.
    testing_support::ExpectLogError logged_error("font Broken: no common line");
    testing_support::ExpectLogError logged_error_2("font Broken: no char lines");
    testing_support::ExpectLogError logged_error_3("font Broken line");
    struct Case { const char* what; std::string text; bool loads; int errors; size_t glyphs; };
    // The glyph column tells whether the old table survived. A refused load leaves the 126 slots
    // of the fixture, while an accepted one replaces them with 68, the highest code 67 plus one. A
    // single bad char line costs one error and is skipped without failing the load. The final line
    // ending in a carriage return and newline must still be read.
    const Case cases[] = {
        {"no common line", "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n", false, 1, 126},
        {"no char line", "common lineHeight=10 base=8 scaleW=64 scaleH=64\n", false, 1, 126},
        {"an empty page", "common lineHeight=10 base=8 scaleW=0 scaleH=64\n"
         "char id=67 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n", false, 2, 126},
        {"a bad number skips its line",
         "common lineHeight=10 base=8 scaleW=64 scaleH=64\nchar id=66 x=0 y=0 width=1x height=1 xoffset=0 yoffset=0 xadvance=1\n"
         "char id=67 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n", true, 1, 68},
        {"an id beyond one UTF-16 unit", "common lineHeight=10 base=8 scaleW=64 scaleH=64\n"
         "char id=70000 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"
         "char id=67 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\r\n", true, 1, 68},
    };
    for (const Case& c : cases) {
        // The fixture is loaded again for every case, because an accepted descriptor has replaced
        // it and the next refused one is expected to leave 126 slots.
        ASSERT_TRUE(font->mFont.Load(FixtureDescriptor(), "Fixture"));
        // Created after the fixture load and once per case, so its count covers the broken
        // descriptor alone.
        engine::LogCapture log;
        EXPECT_EQ(font->mFont.Load(c.text, "Broken"), c.loads) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors) << c.what;
        EXPECT_EQ(font->mFont.glyphs.size(), c.glyphs) << c.what;
    }
    // A table that is not valid prints and measures nothing.
    ZUIFont* empty = engine::GameObject::Create("Empty")->AddComponent<ZUIFont>();
    Printed p;
    empty->Print("AB", Color::White(), p.verts, p.tris, p.uvs, p.cols, 1, true, ZUIFont::Alignment::Left, 0);
    EXPECT_TRUE(p.verts.empty());
    EXPECT_EQ(empty->CalculatePrintedSize("AB", 1, true), Vector2(0));
    // The width of a font without a table is 1 rather than 0, so a division by it stays defined.
    EXPECT_EQ(empty->texWidth(), 1);
}

TEST_F(Font, ReloadFlagRebuildsOnTheNextFrame) {
    engine::GameObject* g = Dormant("UIFont");
    auto* f = g->AddComponent<ZUIFont>();
    // The path must be set before activation, which is when the descriptor is read.
    f->fontTxt.path = font::DescriptorPath("UIFont");
    g->SetActive(true); // a font made without a table reads its descriptor
    ASSERT_TRUE(f->bmFont().IsValid());
    // With the table emptied, a valid one after the tick can come only from the reload.
    f->mFont = GlyphTable{};
    f->m_reload = true;
    world.Tick(1.0f / 60);
    EXPECT_TRUE(f->bmFont().IsValid());
    // The flag is cleared by the reload, so one request causes one rebuild.
    EXPECT_FALSE(f->m_reload);
}

TEST_F(Font, CommittedFontIsWhatTheToolMakesAndCoversLatin1) {
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_SOURCE_DIR) + "/tools/font/UIFont.json", text));
    font::FontSource source;
    font::FontOutput out;
    std::string error;
    ASSERT_TRUE(font::ReadSource(text, source, error)) << error;
    // The build stays in memory here, so the test compares the committed files without overwriting
    // them.
    ASSERT_TRUE(font::Build(source, out, error)) << error;
    auto committed = engine::Resources::LoadText(font::DescriptorPath("UIFont"));
    ASSERT_TRUE(committed);
    EXPECT_EQ(*committed, out.descriptor) << "run the ui_font target after changing tools/font";
    auto page = engine::Texture2D::Load(font::TexturePath("UIFont"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Pixels32(), out.page->Pixels32()) << "run the ui_font target";

    GlyphTable t;
    ASSERT_TRUE(t.Load(*committed, "UIFont"));
    for (int c = 32; c <= 255; ++c) {
        // Codes 127 to 159 are control characters with nothing to draw, so the font need not cover
        // them.
        if (c >= 127 && c < 160) continue;
        EXPECT_NE(t.GetGlyph(c), nullptr) << "character " << c;
    }
    EXPECT_EQ(t.textureName, "UIFont");
    EXPECT_EQ(t.texWidth, out.page->Width());
    // Two font pixels per UI unit: 24 pixels high, a 12-unit line.
    EXPECT_EQ(t.lineHeight, 24);
    EXPECT_GT(t.GetGlyph('e')->advance, 0);
    // This asks for the pair A then V, since the glyph holds the kerning against the character
    // before it.
    EXPECT_NE(t.GetGlyph('V')->GetKerning('A'), 0); // the pairs of the TrueType font come along
    auto mat = engine::Material::Load(font::MaterialPath("UIFont"));
    ASSERT_NE(mat, nullptr);
    // The handles are compared, not the pixels, so the material must share the very page object
    // loaded above.
    EXPECT_EQ(mat->MainTexture(), page);
}

TEST(FontBaker, RefusesBadDescriptions) {
    // Each description is refused while it is being read, so the font files named here need not
    // exist.
    struct { const char* what; const char* json; } cases[] = {
        {"no name", R"({"ttf": "x.ttf", "ranges": [[32, 126]]})"},
        {"a path as the name", R"({"name": "../x", "ttf": "x.ttf", "ranges": [[32, 126]]})"},
        {"no ranges", R"({"name": "A", "ttf": "x.ttf"})"},
        {"a range below the printable characters", R"({"name": "A", "ttf": "x.ttf", "ranges": [[0, 126]]})"},
        {"a reversed range", R"({"name": "A", "ttf": "x.ttf", "ranges": [[90, 80]]})"},
        {"a silly height", R"({"name": "A", "ttf": "x.ttf", "pixel_height": 0, "ranges": [[32, 126]]})"},
    };
    for (auto& c : cases) {
        font::FontSource s;
        // A fresh string for each case, so a message can only come from the refusal being tested.
        std::string error;
        EXPECT_FALSE(font::ReadSource(c.json, s, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    font::FontSource s;
    font::FontOutput out;
    std::string error;
    // Reading does not open the font file, so a missing one passes here and fails only in Build.
    ASSERT_TRUE(font::ReadSource(R"({"name": "A", "ttf": "/no/such.ttf", "ranges": [[32, 126]]})", s, error));
    EXPECT_FALSE(font::Build(s, out, error));
    ASSERT_TRUE(font::ReadSource(R"({"name": "A", "ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "size": [32, 32], "ranges": [[32, 126]]})", s, error));
    EXPECT_FALSE(font::Build(s, out, error));
    // Build would also fail if the DejaVu font were not installed. Looking for "full" proves that
    // the cause is the 32 x 32 page, which has no room for the 95 characters from 32 to 126.
    EXPECT_NE(error.find("full"), std::string::npos);
}
