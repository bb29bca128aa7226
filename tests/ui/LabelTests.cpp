// Labels: pivots, rebuilds only on watched changes, table texts, wrapping, the flag rules and
// pixel snapping.
#include "tests/ui/FontFixture.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUILabel.h"
#include "ui/ZUITextManager.h"

using namespace ui_test;
using engine::Color;
using engine::Vector3;
using Pivot = ZUILabel::ZUIPivot;

namespace {

// Fixture for the label tests: SetUp gives each test its own root and font, Make puts labels under
// the root's control manager, and Frame runs one tick of the world, which is when a label builds
// its mesh.
class Label : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = MakeRoot();
        font = engine::GameObject::Create("Fixture")->AddComponent<ZUIFont>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // measure glyphs of a font that did not load.
        ASSERT_TRUE(font->mFont.Load(FixtureDescriptor(), "Fixture"));
        font->material = std::make_shared<engine::Material>(engine::Shader::Find("Corvane/Sprite"));
    }
    void TearDown() override {
        // The text manager is reached through Instance() and outlives a test, so entries written
        // to its table would otherwise still be there for the next one.
        ZUITextManager::Instance().m_enTextCenter.clear();
        UiTest::TearDown();
    }
    // Components, font and text are set while the object is dormant, and activation comes last.
    // Fields that a test writes after Make but before Frame, such as the pivot, therefore still
    // count for the first build.
    ZUILabel* Make(const std::string& text, Vector3 pos = Vector3(0)) {
        engine::GameObject* g = Dormant("Label", root->ControlManager()->transform);
        g->transform->SetLocalPosition(pos);
        g->AddComponent<ZUIDrawSprite>();
        auto* l = g->AddComponent<ZUILabel>();
        l->fontHD = font;
        l->text = text;
        g->SetActive(true);
        return l;
    }
    void Frame() { world.Tick(1.0f / 60); }
    // Dereferences OwnMesh() unchecked, so call it after a Frame that has drawn something; a label
    // that has not drawn yet can have a null mesh, as the test without a font shows.
    static const engine::Mesh& MeshOf(ZUILabel* l) { return *l->GetComponent<ZUIDrawSprite>()->OwnMesh(); }
    // Starts from an inverted box, so the first vertex replaces both corners. An empty mesh
    // returns that inverted box: min 1e9, max -1e9.
    static std::pair<Vector3, Vector3> Extent(const engine::Mesh& m) {
        Vector3 mn(1e9f), mx(-1e9f);
        for (const Vector3& v : m.Vertices()) {
            mn = glm::min(mn, v);
            mx = glm::max(mx, v);
        }
        return {mn, mx};
    }

    ZUI* root = nullptr;
    ZUIFont* font = nullptr;
};

} // namespace

TEST_F(Label, PivotPutsItsPointOfTheBoxOnTheOrigin) {
    // "A" is 10 x 20 font pixels: 5 x 10 units at scale 1.
    struct { Pivot pivot; float minX, minY; } cases[] = {
        {Pivot::TopLeft, 0, -10},    {Pivot::Top, -2.5f, -10},  {Pivot::TopRight, -5, -10},
        {Pivot::Left, 0, -5},        {Pivot::Center, -2.5f, -5}, {Pivot::Right, -5, -5},
        {Pivot::BottomLeft, 0, 0},   {Pivot::Bottom, -2.5f, 0}, {Pivot::BottomRight, -5, 0},
    };
    for (auto& c : cases) {
        ZUILabel* l = Make("A");
        l->SetPivot(c.pivot);
        Frame();
        auto [mn, mx] = Extent(MeshOf(l));
        EXPECT_FLOAT_EQ(mn.x, c.minX) << static_cast<int>(c.pivot);
        EXPECT_FLOAT_EQ(mn.y, c.minY) << static_cast<int>(c.pivot);
        EXPECT_FLOAT_EQ(mx.x - mn.x, 5);
        EXPECT_FLOAT_EQ(mx.y - mn.y, 10);
        EXPECT_EQ(l->Bounds().Size(), Vector3(5, 10, 0));
        l->game_object->SetActive(false);
    }
}

TEST_F(Label, OnlyWatchedChangesRebuild) {
    ZUILabel* l = Make("AB");
    Frame();
    // The reference is held through all the cases, so the test also relies on rebuilds writing
    // into this same mesh object and changing its version instead of replacing it.
    const engine::Mesh& m = MeshOf(l);
    // Each glyph is a quad of 4 vertices, so "AB" gives 8.
    ASSERT_EQ(m.Vertices().size(), 8u);
    EXPECT_EQ(l->GetComponent<engine::MeshRenderer>()->SharedMaterial(), font->material);
    const auto verts = m.Vertices();
    struct Case { const char* what; std::function<void()> write; bool rebuilds; };
    // The cases run in order on one label and each starts from what the previous ones left. "AB"
    // must be tried as the same text before "BA" replaces it.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"the same text", [&] { l->SetText("AB"); }, false},
        {"the same line width", [&] { l->SetLineWidth(0); }, false},
        {"the same scale", [&] { l->SetScale(1); }, false},
        {"a new colour", [&] { l->color = Color::Red(); }, true},
        {"only the second colour", [&] { l->colorBK = Color::Blue(); }, true},
        {"a new alignment", [&] { l->alignment = ZUIFont::Alignment::Center; }, true},
        {"a new text", [&] { l->SetText("BA"); }, true},
        {"a font assigned later is not a change", [&] { l->fontHD = font; }, false},
    };
    for (const Case& c : cases) {
        const uint64_t before = m.Version();
        c.write();
        Frame();
        EXPECT_EQ(m.Version() != before, c.rebuilds) << c.what;
    }
    // The first vertex still has the red set through color; the blue written to colorBK afterwards
    // did not replace it.
    EXPECT_EQ(m.Colors()[0], Color::Red());
}

TEST_F(Label, TableTextWinsOverWrittenText) {
    ZUITextManager::Instance().m_enTextCenter = {{"Title", "AAA"}, {"Score", "{0} of {1}"}};
    ZUILabel* l = Make("");
    l->SetTextID("Title");
    EXPECT_EQ(l->Text(), "AAA");
    Frame();
    // While the text ID is set, a written text is ignored both by Text() and by the mesh: 12
    // vertices are the three glyphs of "AAA", where "B" would give 4.
    l->SetText("B");
    Frame();
    EXPECT_EQ(l->Text(), "AAA");
    EXPECT_EQ(MeshOf(l).Vertices().size(), 12u);

    ZUILabel* f = Make("");
    // {0} and {1} are filled from the list in order. The ID stays empty, so a formatted text is
    // not bound to the table the way SetTextID binds it.
    f->SetFormatText("Score", {"3", "5"});
    EXPECT_EQ(f->Text(), "3 of 5");
    EXPECT_EQ(f->TextID(), "");
}

TEST_F(Label, WrappingAndLineBreaks) {
    struct Case {
        const char* what;
        std::string text;
        int maxLineWidth;
        bool multiline;
        bool encoding;
        std::string processed;
    };
    // Width is given in units and one unit is two font pixels, so a limit of 100 allows 200
    // pixels. A line holds 20 of the 10 pixel wide "c", and 25 of them split into 20 and 5.
    const Case cases[] = {
        {"no width: unwrapped, newlines still break", "cc\ncc", 0, false, true, "cc\ncc"},
        {"single line with a width: ends at the first newline", "cc\ncc", 100, false, true, "cc"},
        {"100 units wrap at 200 font pixels", std::string(25, 'c'), 100, true, true,
         std::string(20, 'c') + "\n" + std::string(5, 'c')},
        {"markup off: markup and escapes are characters", "{color}\\n", 0, true, false, "{color}\\n"},
        {"markup on: the escape breaks the line", "c\\nc", 100, true, true, "c\nc"},
    };
    for (const Case& c : cases) {
        ZUILabel* l = Make(c.text);
        l->maxLineWidth = c.maxLineWidth;
        l->multiline = c.multiline;
        l->encoding = c.encoding;
        Frame();
        EXPECT_EQ(l->ProcessedText(), c.processed) << c.what;
        l->game_object->SetActive(false);
    }
    ZUILabel* l = Make("{color}");
    l->encoding = false;
    Frame();
    // With markup off the 7 characters of "{color}" are drawn as glyphs, 7 x 4 = 28 vertices.
    EXPECT_EQ(MeshOf(l).Vertices().size(), 28u);
    ZUILabel* two = Make("cc\ncc");
    // Single-line without a width still breaks at the newline. One line is at most 20 pixels or 10
    // units high, so a height of 16 can come only from two lines.
    two->multiline = false;
    Frame();
    auto [mn, mx] = Extent(MeshOf(two));
    EXPECT_FLOAT_EQ(mx.y - mn.y, 16); // two lines of 20 pixels less the glyph offsets, halved
}

TEST_F(Label, PasswordAndMarkupFlags) {
    struct Case {
        const char* what;
        std::function<void(ZUILabel*)> write;
        bool encoding, multiline, password;
    };
    // Turning the password on clears markup and multi-line, and turning it off does not bring them
    // back. The last case writes the password field directly instead of calling the setter, which
    // is why multi-line is still true there.
    const Case cases[] = {
        {"password on", [](ZUILabel* l) { l->SetPassword(true); }, false, false, true},
        {"password on then off", [](ZUILabel* l) { l->SetPassword(true); l->SetPassword(false); }, false, false, false},
        {"markup back on clears the password",
         [](ZUILabel* l) { l->SetPassword(true); l->SetSupportEncoding(true); }, true, false, false},
        {"multi-line back on clears the password",
         [](ZUILabel* l) { l->SetPassword(true); l->SetMultiLine(true); }, false, true, false},
        {"turning markup off keeps the password flag",
         [](ZUILabel* l) { l->password = true; l->SetSupportEncoding(false); }, false, true, true},
    };
    for (const Case& c : cases) {
        ZUILabel* l = Make("A");
        // No frame runs between the write and the checks, so the flags and shouldBeProcessed are
        // seen exactly as the setters leave them.
        c.write(l);
        EXPECT_EQ(l->SupportEncoding(), c.encoding) << c.what;
        EXPECT_EQ(l->MultiLine(), c.multiline) << c.what;
        EXPECT_EQ(l->Password(), c.password) << c.what;
        EXPECT_TRUE(l->shouldBeProcessed) << c.what;
    }
}

TEST_F(Label, SnapsToWholeUnitsWithHalvesForOddCentredSizes) {
    // The half is added after rounding, so the result is not always the nearest half: with Top,
    // -3.2 rounds to -3 and becomes -2.5, although -3.5 is closer. Top centres x alone, so y gets
    // no half, and z passes through unchanged.
    struct { Pivot pivot; Vector3 at; Vector3 snapped; } cases[] = {
        {Pivot::Center, {10.3f, 4.2f, 1}, {10.5f, 4, 1}},    // 5 wide: odd; 10 high: even
        {Pivot::TopLeft, {10.3f, 4.7f, 1}, {10, 5, 1}},
        {Pivot::Top, {-3.2f, 0, 0}, {-2.5f, 0, 0}},
    };
    for (auto& c : cases) {
        ZUILabel* l = Make("A", c.at);
        l->SetPivot(c.pivot);
        Frame();
        l->MakePositionPerfect();
        EXPECT_EQ(l->transform->Position(), c.snapped) << static_cast<int>(c.pivot);
    }
}

TEST_F(Label, MeasuringWithoutDrawingAndNoFont) {
    ZUILabel* l = Make("A");
    Frame();
    const uint64_t version = MeshOf(l).Version();
    // Measures a text other than the label's own; the version check below proves that the drawn
    // mesh is left alone.
    engine::Bounds b = l->CalculateBounds("AAA\nA");
    EXPECT_FLOAT_EQ(b.Size().x, 17); // from the first glyph's left edge (1) to the third's right (35), halved
    EXPECT_FLOAT_EQ(b.Max().y, 0);      // laid out by the top-left pivot
    EXPECT_EQ(MeshOf(l).Version(), version);

    engine::GameObject* g = Dormant("NoFont", root->ControlManager()->transform);
    g->AddComponent<ZUIDrawSprite>();
    auto* bare = g->AddComponent<ZUILabel>();
    bare->text = "A";
    g->SetActive(true);
    Frame();
    EXPECT_FALSE(bare->HasChanged()); // the snapshot is taken all the same
    // The font field is not among the watched values, and the frame before has already taken its
    // snapshot, so this assignment alone does not lead to a build.
    bare->fontHD = font;
    Frame();
    EXPECT_EQ(bare->GetComponent<ZUIDrawSprite>()->OwnMesh(), nullptr); // no retry until a change
    // A changed text is what triggers the build, and by then the font is there: two glyphs, 8
    // vertices.
    bare->SetText("AB");
    Frame();
    ASSERT_NE(bare->GetComponent<ZUIDrawSprite>()->OwnMesh(), nullptr);
    EXPECT_EQ(bare->GetComponent<ZUIDrawSprite>()->OwnMesh()->Vertices().size(), 8u);
}
