// Nine-slice sprites: vertex counts with and without the centre, corner and edge cells in units
// and texture coordinates by density, zero borders, and rebuilds only on change.
#include "engine/render/Renderer.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIMeshSpriteSliced.h"

using namespace ui_test;
using engine::Vector2;
using engine::Vector3;

namespace {

// "p": 64 x 64 at (64, 128) on the 512 x 512 high-density image, 32 x 32 at (0, 0) on the 256 x 256
// standard one.
const char* kAtlas = R"(<OutputParam>
  <textureInfo><TextureInfo><textureFile>UIBase</textureFile><frames>
    <FrameInfo><frameName>p</frameName><x>0</x><y>0</y><width>32</width><height>32</height></FrameInfo>
  </frames></TextureInfo></textureInfo>
  <textureInfoHD><TextureInfo><textureFile>UIBase_HD</textureFile><frames>
    <FrameInfo><frameName>p</frameName><x>64</x><y>128</y><width>64</width><height>64</height></FrameInfo>
  </frames></TextureInfo></textureInfoHD>
</OutputParam>)";

// Bounds of one quad in the sprite's own units, with the origin at the sprite's centre and y
// pointing up.
struct Cell {
    float xMin, yMin, xMax, yMax;
};

// On the default 960 x 640 screen two pixels make one unit, so the pixel sizes given to Make come
// out halved in the mesh.
class Sliced : public UiTest {
protected:
    explicit Sliced(int w = 960, int h = 640) : UiTest(w, h) {}
    void SetUp() override {
        UiTest::SetUp();
        root = MakeRoot();
        root->GetModule<ZUITextureManager>("ZUITexture")->Initialize(std::string(kAtlas));
    }
    // Every field is written while the object is inactive, so activation starts from the final
    // values. The one tick then builds the mesh that the tests read straight after.
    ZUIMeshSpriteSliced* Make(int border, bool fill = true, bool retinaOnly = true) {
        engine::GameObject* g = Dormant("Panel", root->ControlManager()->transform);
        auto* s = g->AddComponent<ZUIMeshSpriteSliced>();
        s->m_texture = "p";
        s->size = {200, 100};
        s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = border;
        s->fillCenter = fill;
        s->onlyUseRetinaTexture = retinaOnly;
        g->SetActive(true);
        world.Tick(1.0f / 60);
        return s;
    }
    // The bounds of quad k as built: top-right, bottom-right, bottom-left, top-left.
    static Cell CellOf(const engine::Mesh& m, int k) {
        const auto& v = m.Vertices();
        // Vertex 4k + 2 is the bottom-left corner and 4k the top-right one, so two vertices give
        // all four bounds. For k = 1 they are vertices 6 and 4.
        return {v[4 * k + 2].x, v[4 * k + 2].y, v[4 * k].x, v[4 * k].y};
    }
    ZUI* root = nullptr;
};

void ExpectCell(const Cell& got, const Cell& want, const char* what) {
    EXPECT_FLOAT_EQ(got.xMin, want.xMin) << what;
    EXPECT_FLOAT_EQ(got.yMin, want.yMin) << what;
    EXPECT_FLOAT_EQ(got.xMax, want.xMax) << what;
    EXPECT_FLOAT_EQ(got.yMax, want.yMax) << what;
}

} // namespace

TEST_F(Sliced, NineCellsOfAHighDensityFrame) {
    // The 200 x 100 sprite reaches 50 and 25 units from its centre. The 16 pixel border takes 8
    // units, which puts the inner edges at 50 - 8 = 42 and 25 - 8 = 17.
    ZUIMeshSpriteSliced* s = Make(16);
    const engine::Mesh& m = *s->OwnMesh();
    ASSERT_EQ(m.Vertices().size(), 36u);
    EXPECT_EQ(m.Triangles().size(), 54u);
    EXPECT_EQ(m.Colors().size(), 36u);
    // Quads in order: TL corner, left edge, BL corner, bottom edge, BR corner, right edge,
    // TR corner, top edge, centre; the sprite covers 100 x 50 units.
    struct { const char* what; Cell cell; } cases[] = {
        {"top-left corner", {-50, 17, -42, 25}}, {"left edge", {-50, -17, -42, 17}},
        {"bottom-left corner", {-50, -25, -42, -17}}, {"bottom edge", {-42, -25, 42, -17}},
        {"bottom-right corner", {42, -25, 50, -17}}, {"right edge", {42, -17, 50, 17}},
        {"top-right corner", {42, 17, 50, 25}}, {"top edge", {-42, 17, 42, 25}},
        {"centre", {-42, -17, 42, 17}},
    };
    for (int k = 0; k < 9; ++k) ExpectCell(CellOf(m, k), cases[k].cell, cases[k].what);

    // The top-left corner maps the frame's top-left 16 x 16 pixels.
    const auto& uv = m.UV();
    // Texture y runs from the bottom of the image, hence the 1 - y. The frame starts at pixel (64,
    // 128) and the corner cell ends 16 pixels further on, at (80, 144).
    EXPECT_FLOAT_EQ(uv[3].x, 64.0f / 512);          // top-left
    EXPECT_FLOAT_EQ(uv[3].y, 1 - 128.0f / 512);
    EXPECT_FLOAT_EQ(uv[1].x, 80.0f / 512);          // bottom-right
    EXPECT_FLOAT_EQ(uv[1].y, 1 - 144.0f / 512);
    // Triangles of quad k are (4k, 4k+1, 4k+2) and (4k, 4k+2, 4k+3).
    const auto& t = m.Triangles();
    EXPECT_EQ(std::vector<int>(t.begin() + 6, t.begin() + 12), (std::vector<int>{4, 5, 6, 4, 6, 7}));
}

TEST_F(Sliced, WithoutCentreThereIsNoQuadOverIt) {
    ZUIMeshSpriteSliced* s = Make(16, false);
    const engine::Mesh& m = *s->OwnMesh();
    ASSERT_EQ(m.Vertices().size(), 32u);
    for (int k = 0; k < 8; ++k) {
        const Cell c = CellOf(m, k);
        // Edge cells share a side with the centre, so touching it is allowed. The bottom edge lies
        // within -42 to 42 in x but reaches down to -25, so it does not count as covering the
        // centre.
        EXPECT_FALSE(c.xMin >= -42 && c.xMax <= 42 && c.yMin >= -17 && c.yMax <= 17) << k;
    }
}

TEST_F(Sliced, ZeroBordersLeaveTheCentreCoveringEverything) {
    ZUIMeshSpriteSliced* s = Make(0);
    const engine::Mesh& m = *s->OwnMesh();
    ASSERT_EQ(m.Vertices().size(), 36u);
    for (int k = 0; k < 8; ++k) {
        const Cell c = CellOf(m, k);
        // The eight outer quads are still emitted but have no area. A corner shrinks to a point,
        // while an edge keeps its length on one axis, so one equal pair of bounds is enough.
        EXPECT_TRUE(c.xMin == c.xMax || c.yMin == c.yMax) << k;
    }
    ExpectCell(CellOf(m, 8), {-50, -25, 50, 25}, "centre");
}

TEST_F(Sliced, RebuildsOnlyWhenAValueChanges) {
    ZUIMeshSpriteSliced* s = Make(16);
    s->SetSize({200, 100});
    s->SetFillCenter(true);
    EXPECT_FALSE(s->m_bNeedUpdate);
    s->SetSize({100, 100});
    // The setter just marks the sprite, and the mesh follows on the next tick. At 100 x 100 pixels
    // the half size is 25 units, less 8 for the border, which gives 17 on both axes.
    EXPECT_TRUE(s->m_bNeedUpdate);
    world.Tick(1.0f / 60);
    ExpectCell(CellOf(*s->OwnMesh(), 8), {-17, -17, 17, 17}, "centre after resize");
    s->SetTexture("missing");
    world.Tick(1.0f / 60);
    EXPECT_TRUE(s->OwnMesh()->Vertices().empty()) << "no frame clears the mesh";
}

TEST(SlicedTexCoords, ConvertsPixelRectangles) {
    // The rectangle spans y 128 to 160 on an image 256 high. Mirrored, its lower edge becomes 1 -
    // 160 / 256 = 0.375 and its upper edge 1 - 128 / 256 = 0.5.
    const engine::Rect r = ZUIMeshSpriteSliced::ConvertToTexCoords(engine::Rect{64, 128, 64, 32}, 512, 256);
    EXPECT_FLOAT_EQ(r.XMin(), 0.125f);
    EXPECT_FLOAT_EQ(r.XMax(), 0.25f);
    EXPECT_FLOAT_EQ(r.YMin(), 1 - 160.0f / 256);
    EXPECT_FLOAT_EQ(r.YMax(), 0.5f);
    const engine::Rect same{1, 2, 3, 4};
    // With an image width of 0 there is nothing to divide by, so the rectangle comes back
    // unchanged.
    EXPECT_EQ(ZUIMeshSpriteSliced::ConvertToTexCoords(same, 0, 256), same);
}

namespace {
class SlicedLowDensity : public Sliced {
protected:
    SlicedLowDensity() : Sliced(480, 320) {}
};
} // namespace

TEST_F(SlicedLowDensity, StandardFrameIsDrawnAtItsPixelSize) {
    ZUIMeshSpriteSliced* s = Make(8, true, false);
    const engine::Mesh& m = *s->OwnMesh();
    ASSERT_EQ(m.Vertices().size(), 36u);
    // Here one pixel is one unit: the sprite reaches 100 and 50 from its centre, and the 8 pixel
    // border ends at -92 and 42.
    ExpectCell(CellOf(m, 0), {-100, 42, -92, 50}, "corner at its pixel size");
    EXPECT_FLOAT_EQ(m.UV()[1].x, 8.0f / 256);
}
