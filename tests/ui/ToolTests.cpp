// The kit's shared helpers: colour markup, text formatting, colour and angle maths, the
// geometry buffer and control bounds.
#include "engine/core/Settings.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIGeometry.h"
#include "ui/ZUIMath.h"
#include "ui/ZUITool.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace ui_test;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
// A begin markup is 16 characters long, 7 for the opening, 8 digits and the brace, and an end
// markup is 7. The indexes and lengths in the tests below follow from these.
const std::string kRed = "{color:FF0000FF}";
const std::string kGreen = "{color:00ff00ff}";
const std::string kEnd = "{color}";

// Colours that have been through bytes are divided by 255, so they are compared with a small
// tolerance.
void ExpectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-6);
    EXPECT_NEAR(got.g, want.g, 1e-6);
    EXPECT_NEAR(got.b, want.b, 1e-6);
    EXPECT_NEAR(got.a, want.a, 1e-6);
}
} // namespace

TEST(ZUIToolMarkup, ParseSymbolAtEachPosition) {
    const Color halfWhite(1, 1, 1, 0.5f);
    struct Case {
        const char* what;
        std::string text;
        size_t index;
        int length;
        size_t stack_after; // the stack starts as {half white}
    };
    // The result is the number of characters to skip, and 0 means that the text at the index is
    // plain. In the second case the end markup starts at 16 + 3 = 19. It is skipped, but the base
    // colour stays, so the stack does not become empty.
    const Case cases[] = {
        {"begin markup", kRed + "abc" + kEnd, 0, 16, 2},
        {"end markup with only the base colour", kRed + "abc" + kEnd, 19, 7, 1},
        {"lower-case digits", kGreen + "x", 0, 16, 2},
        {"no closing brace", "{color:FF0000FFxabc", 0, 0, 1},
        {"cut short by the end of the text", "{color:FF0000FF", 0, 0, 1},
        {"exactly at the end is still inside", kRed + "a", 0, 16, 2},
        {"a brace that is no markup", "{colour}x", 0, 0, 1},
        {"too close to the end for an end markup", "ab{colo", 2, 0, 1},
        {"end markup as the last characters", "ab{color}", 2, 7, 1},
    };
    for (const Case& c : cases) {
        std::vector<Color> stack{halfWhite};
        EXPECT_EQ(ZUITool::ParseSymbol(c.text, c.index, &stack), c.length) << c.what;
        EXPECT_EQ(stack.size(), c.stack_after) << c.what;
        // Without a stack the markup is measured in the same way, so a caller that needs no
        // colours gets the same lengths.
        EXPECT_EQ(ZUITool::ParseSymbol(c.text, c.index, nullptr), c.length) << c.what << " without a stack";
    }
}

TEST(ZUIToolMarkup, BeginTakesTheColourAndKeepsTheAlphaInForce) {
    std::string text = kRed + "abc" + kEnd;
    std::vector<Color> stack{Color(1, 1, 1, 0.25f)};
    ASSERT_EQ(ZUITool::ParseSymbol(text, 0, &stack), 16);
    ExpectColor(stack.back(), Color(1, 0, 0, 0.25f)); // the AA digits are read, not applied
    // Two colours are on the stack here, so the end markup removes the top one and the base colour
    // is in force again.
    ASSERT_EQ(ZUITool::ParseSymbol(text, 19, &stack), 7);
    ASSERT_EQ(stack.size(), 1u);
    ExpectColor(stack.back(), Color(1, 1, 1, 0.25f));
    // Nested spans unwind one at a time.
    std::string nested = kRed + kGreen + kEnd;
    ZUITool::ParseSymbol(nested, 0, &stack);
    ZUITool::ParseSymbol(nested, 16, &stack);
    // Red starts at 0, green at 16 and the end markup at 32. It removes green alone, so red is
    // left on top, still with the alpha of the base colour.
    ZUITool::ParseSymbol(nested, 32, &stack);
    ExpectColor(stack.back(), Color(1, 0, 0, 0.25f));
    // Characters that are no hexadecimal digits count as 15.
    ExpectColor(ZUITool::ParseColor(std::string("zz00G0FF"), 0), Color(1, 0, 240.0f / 255, 1));
}

TEST(ZUIToolMarkup, StripSymbols) {
    // The first two inputs hold a backslash and an n as two characters, and these become a line
    // break whether or not markup is removed. In the input with two braces the first is no markup
    // and stays, and the search goes on at the next character.
    struct { std::string in; bool remove; std::string out; } cases[] = {
        {"a\\nb", false, "a\nb"},
        {"a\\nb", true, "a\nb"},
        {"x" + kGreen + "y" + kEnd + "z", true, "xyz"},
        {"x" + kGreen + "y" + kEnd + "z", false, "x" + kGreen + "y" + kEnd + "z"},
        {kRed + kGreen + "q" + kEnd + kEnd, true, "q"},
        {"{color:FF0000FF", true, "{color:FF0000FF"}, // incomplete: stays
        {"{{color}", true, "{"},
        {"", true, ""},
    };
    for (auto& c : cases) EXPECT_EQ(ZUITool::StripSymbols(c.in, c.remove), c.out) << c.in;
}

TEST(ZUIToolMarkup, WritersRoundTrip) {
    EXPECT_EQ(ZUITool::EncodeColor(Color(1, 0, 0, 1)), "FF0000FF");
    EXPECT_EQ(ZUITool::EncodeColor(Color(0, 0.5f, 1, 0)), "0080FF00"); // 127.5 to the even 128
    EXPECT_EQ(ZUITool::ColorString("hi", Color(0, 1, 0, 1)), "{color:00FF00FF}hi{color}");
    // The components are multiples of 1 / 255: 0.2 is 51, 0.4 is 102 and 0.6 is 153. Writing them
    // as bytes therefore loses nothing, and the parsed colour can be compared with the same
    // fractions.
    std::string written = ZUITool::ColorString("hi", Color(0.2f, 0.4f, 0.6f, 1));
    std::vector<Color> stack{Color::White()};
    ASSERT_EQ(ZUITool::ParseSymbol(written, 0, &stack), 16);
    ExpectColor(stack.back(), Color(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1));
}

TEST(ZUIToolFormat, ReplacesIndexesInOrder) {
    // Each argument is put into the text left by the one before. A place without an argument stays
    // as it is written, and a place that occurs twice is filled both times.
    struct { const char* fmt; std::vector<std::string> args; const char* out; } cases[] = {
        {"{0} of {1}", {"3", "5"}, "3 of 5"},
        {"{0}", {"{1}", "x"}, "x"}, // the first replacement is replaced again in the second step
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{0} and {2}", {"a"}, "a and {2}"},
        {"no places", {}, "no places"},
        {"{0}", {}, "{0}"},
    };
    for (auto& c : cases) EXPECT_EQ(ZUITool::StringFormat(c.fmt, c.args), c.out) << c.fmt;
}

TEST(ZUIMathColour, HexDigitsAndColourIntegers) {
    // A character that is no hexadecimal digit gives 15, the same as F, and not an error.
    struct { char ch; int value; } digits[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'f', 15}, {'c', 12}, {'g', 15}, {' ', 15}};
    for (auto& d : digits) EXPECT_EQ(ZUIMath::HexToDecimal(static_cast<char32_t>(d.ch)), d.value) << d.ch;
    // Red is in the highest byte and alpha in the lowest. A component of 0.5 becomes 127.5 and is
    // rounded to 128, hence the 80 in the next value.
    EXPECT_EQ(ZUIMath::ColorToInt(Color(1, 0, 0, 1)), 0xFF0000FFu);
    EXPECT_EQ(ZUIMath::ColorToInt(Color(0, 1, 0.5f, 0)), 0x00FF8000u);
    ExpectColor(ZUIMath::HexToColor(0x336699CCu), Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xCC / 255.0f));
    EXPECT_EQ(ZUIMath::ColorToInt(ZUIMath::IntToColor(0x12345678u)), 0x12345678u);
    EXPECT_EQ(ZUIMath::RoundToEven(2.5f), 2);
    EXPECT_EQ(ZUIMath::RoundToEven(3.5f), 4);
    // The digits come out lowest first. Zero still gives one digit and not an empty list.
    EXPECT_EQ(ZUITool::UintToNumberArray(1203), (std::vector<int>{3, 0, 2, 1}));
    EXPECT_EQ(ZUITool::UintToNumberArray(0), (std::vector<int>{0}));
}

TEST(ZUIMathAngles, WrapAndRotateTowards) {
    // Both ends of the range are kept as they are: 180 stays 180, and -540 stops at -180 after one
    // full turn is added.
    struct { float in, out; } wraps[] = {{190, -170}, {-190, 170}, {180, 180}, {720, 0}, {-540, -180}};
    for (auto& w : wraps) EXPECT_FLOAT_EQ(ZUIMath::WrapAngle(w.in), w.out) << w.in;
    // The plain difference is -340 degrees, which wraps to 20, so the step of 5 goes upwards to
    // 175.
    EXPECT_FLOAT_EQ(ZUIMath::RotateTowards(170, -170, 5), 175);  // the short way, across 180
    EXPECT_FLOAT_EQ(ZUIMath::RotateTowards(10, 20, 30), 20);     // within reach
    EXPECT_FLOAT_EQ(ZUIMath::RotateTowards(10, -80, 30), -20);
}

TEST(ZUIMathRects, TexCoordsPixelsAndConstraints) {
    engine::Rect tc = ZUIMath::ConvertToTexCoords({16, 32, 64, 32}, 256, 128);
    EXPECT_FLOAT_EQ(tc.XMin(), 16.0f / 256);
    EXPECT_FLOAT_EQ(tc.XMax(), 80.0f / 256);
    EXPECT_FLOAT_EQ(tc.YMin(), 1 - 64.0f / 128); // y mirrored: from the bottom
    EXPECT_FLOAT_EQ(tc.YMax(), 1 - 32.0f / 128);
    EXPECT_EQ(ZUIMath::ConvertToTexCoords({1, 2, 3, 4}, 0, 10), (engine::Rect{1, 2, 3, 4}));
    // Converting back undoes both the division and the mirrored y, so the original pixel rectangle
    // returns.
    engine::Rect px = ZUIMath::ConvertToPixels(tc, 256, 128, true);
    EXPECT_EQ(px, (engine::Rect{16, 32, 64, 32}));
    // The area runs from 0 to 50. A rectangle from -20 to 80 is 100 wide, 50 too many, so the area
    // becomes -50 to 100 and nothing has to move. From -60 to 40 it is still 10 too far left,
    // hence the offset of 10.
    struct { float minX, maxX; float offset; } constraints[] = {
        {20, 60, -10}, // sticks out on the right: moved left
        {-15, 30, 15}, // on the left: moved right
        {-20, 80, 0},  // wider than the area of 50: the area grows by 50 on both sides first
        {-60, 40, 10},
    };
    for (auto& c : constraints) {
        Vector2 off = ZUIMath::ConstrainRect({c.minX, 0}, {c.maxX, 20}, {0, 0}, {50, 50});
        EXPECT_FLOAT_EQ(off.x, c.offset) << c.minX << ".." << c.maxX;
        EXPECT_FLOAT_EQ(off.y, 0);
    }
    // Each edge is rounded by itself, so the size can change: the right edge is 0.4 + 2.2 = 2.6
    // and becomes 3, which makes a width of 2.2 into 3.
    EXPECT_EQ(ZUIMath::MakePixelPerfect(engine::Rect{0.4f, 1.6f, 2.2f, 3}), engine::Rect::MinMax(0, 2, 3, 5));
    // With an image size the edges are rounded in pixels and divided again. On 10 x 10 these are
    // already whole, 1 to 6 in x, so the rectangle stays the same.
    const engine::Rect snapped = ZUIMath::MakePixelPerfect(engine::Rect{0.1f, 0.2f, 0.5f, 0.5f}, 10, 10);
    EXPECT_FLOAT_EQ(snapped.XMin(), 0.1f);
    EXPECT_FLOAT_EQ(snapped.XMax(), 0.6f);
    // One step per millisecond, each 1/60 of the way at strength 0.
    EXPECT_FLOAT_EQ(ZUIMath::SpringLerp(0.0f, 1.0f, 0, 0.001f), 1.0f / 60);
    // The second step covers 1/60 of what the first one left, not of the whole way.
    EXPECT_FLOAT_EQ(ZUIMath::SpringLerp(0.0f, 1.0f, 0, 0.002f), 1.0f / 60 + (1 - 1.0f / 60) / 60);
    EXPECT_FLOAT_EQ(ZUIMath::SpringLerp(Vector2(0), Vector2(60, 0), 0, 0.001f).x, 1);
    Vector3 vel(100, 0, 0);
    // Two steps of one millisecond. Each moves by 0.06 of the current velocity, then takes off 1
    // percent at strength 10. The first moves 6 and leaves 99, the second moves 5.94. The velocity
    // passed in is changed too, so the caller can carry it into the next frame.
    Vector3 moved = ZUIMath::SpringDampen(vel, 10, 0.002f);
    EXPECT_NEAR(moved.x, 6 + 6 * 0.99f, 1e-4);
    EXPECT_NEAR(vel.x, 100 * 0.99f * 0.99f, 1e-3);
}

TEST(ZUIMathRects, HalfPixelOffsetOnlyInTheAuthoringBuild) {
    const Vector3 p(10, 20, 3);
    EXPECT_EQ(ZUIMath::ApplyHalfPixelOffset(p), p);
    // The override is shared by the process and is cleared at the end; otherwise later tests would
    // run with the editor setting.
    engine::BuildSettings::Override("platform", "editor");
    EXPECT_EQ(ZUIMath::ApplyHalfPixelOffset(p), Vector3(9.5f, 20.5f, 3));
    EXPECT_EQ(ZUIMath::ApplyHalfPixelOffset(p, {2, 3, 1}), Vector3(9.5f, 20, 3)); // only even scales
    // The scale is rounded before the even test: 4.2 counts as 4, so y moves by half a pixel while
    // x, with scale 1, does not.
    EXPECT_EQ(ZUIMath::ApplyHalfPixelOffset(p, {1, 4.2f, 1}), Vector3(10, 20.5f, 3));
    engine::BuildSettings::ClearOverrides();
}

TEST(ZUIGeometry, BuffersBoundsAndTransforms) {
    ZUIGeometry g;
    g.ReadIn({{3, 4, 0}}, {0}, {{0, 0}}, {Color::White()});
    g.RecalculateBounds();
    EXPECT_EQ(g.Bounds().center, Vector3(3, 4, 0));
    EXPECT_EQ(g.Bounds().extents, Vector3(0));
    g.ReadIn({{-1, 0, 2}}, {1}, {{1, 1}}, {Color::Red()});
    g.RecalculateBounds();
    // The two points span -1 to 3, 0 to 4 and 0 to 2, which gives the centre (1, 2, 1). Bounds
    // change when they are recalculated, not when vertices are read in.
    EXPECT_EQ(g.Bounds().center, Vector3(1, 2, 1));
    EXPECT_EQ(g.Bounds().Size(), Vector3(4, 4, 2));
    std::vector<Vector3> v;
    std::vector<int> t;
    std::vector<Vector2> u;
    // The list starts with one colour so that appending can be told from replacing: 1 + 2 = 3.
    std::vector<Color> c{Color::Blue()};
    g.WriteOut(v, t, u, c);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(c.size(), 3u); // appended, not replaced
    g.ReReadIn({{5, 5, 5}}, {0}, {{0, 0}}, {Color::White()});
    EXPECT_EQ(g.Vertices().size(), 1u);
    EXPECT_EQ(g.Bounds().center, Vector3(1, 2, 1)); // Clear leaves the bounds
    g.TRS(engine::Matrix4x4(1.0f));
    EXPECT_EQ(g.Bounds().center, Vector3(1, 2, 1)); // the identity does nothing at all
    g.TRS(glm::translate(engine::Matrix4x4(1.0f), Vector3(1, 0, 0)));
    EXPECT_EQ(g.Vertices()[0], Vector3(6, 5, 5));
    // A transform other than the identity brings the bounds up to date as well, so the old box
    // does not survive the move.
    EXPECT_EQ(g.Bounds().center, Vector3(6, 5, 5));
    g.Clear();
    // With no vertices the box falls back to the origin and does not keep the last position.
    g.RecalculateBounds();
    EXPECT_EQ(g.Bounds().center, Vector3(0));
}

class ControlBounds : public UiTest {};

TEST_F(ControlBounds, RelativeAndAbsoluteBoundsOfASubtree) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    // The root is moved off the origin so that bounds relative to it differ from bounds in world
    // space.
    root->transform->SetPosition({50, 50, 0});
    MakeControl<ZUIControlImpl>(root->transform, "Child", {10, 0, 0}, {100, 40});
    engine::Bounds b = ZUITool::CalculateRelativeControlBounds(*root->transform, *root->transform);
    EXPECT_EQ(b.center, Vector3(10, 0, 0));
    EXPECT_EQ(b.Size(), Vector3(100, 40, 0));
    // A scaled grandchild widens the box in the root's units; an inactive one does not count.
    ZUIControlImpl* child = root->transform->Find("Child")->game_object->GetComponent<ZUIControlImpl>();
    auto* grand = MakeControl<ZUIControlImpl>(child->transform, "Grand", {60, 0, 0}, {20, 20});
    // In the root's units the grandchild is centred at 10 + 60 = 70 and is 40 wide at scale 2, so
    // it reaches from 50 to 90. The child covers -40 to 60, which makes the joint box -40 to 90.
    // The hidden one would pull the left side to about -495.
    grand->transform->SetLocalScale({2, 2, 1});
    auto* hidden = MakeControl<ZUIControlImpl>(child->transform, "Hidden", {-500, 0, 0}, {10, 10});
    hidden->game_object->SetActive(false);
    b = ZUITool::CalculateRelativeControlBounds(*root->transform);
    EXPECT_EQ(b.Min(), Vector3(-40, -20, 0));
    EXPECT_EQ(b.Max(), Vector3(90, 20, 0));
    // The grandchild's world position is (50 + 10 + 60, 50) = (120, 50), and its scaled size is 40
    // x 40.
    engine::Bounds abs = ZUITool::CalculateAbsoluteControlBounds(*grand->transform);
    EXPECT_EQ(abs.Min(), Vector3(120, 10, 0)); // from the origin 40 right and 40 down, in world units
    EXPECT_EQ(abs.Max(), Vector3(160, 50, 0));
    engine::GameObject* empty = engine::GameObject::Create("Empty");
    empty->transform->SetPosition({7, 8, 0});
    // A subtree without controls still gives a usable box: at the origin for the relative form, at
    // the object's own position for the absolute one.
    EXPECT_EQ(ZUITool::CalculateRelativeControlBounds(*empty->transform).center, Vector3(0));
    EXPECT_EQ(ZUITool::CalculateAbsoluteControlBounds(*empty->transform).center, Vector3(7, 8, 0));
    EXPECT_EQ(ZUITool::GetHierarchy(*grand->game_object), "\"Root/Child/Grand\"");
    auto mat = ZUITool::CreateUITextureMaterial();
    ASSERT_NE(mat->GetShader(), nullptr);
    EXPECT_EQ(mat->GetShader()->name, "Corvane/Sprite");
    // Each call makes a new material, so changing one does not affect another caller's.
    EXPECT_NE(mat, ZUITool::CreateUITextureMaterial());
}
