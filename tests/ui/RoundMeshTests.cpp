// Circle and sector meshes and the polygon control: their geometry from frames, angles and
// factors, the clamps written back, flips, gray copies and the fan order.
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIMeshCircle.h"
#include "ui/ZUIPolygon.h"

using namespace ui_test;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// "sq": 128 x 128 at the top-left of the 512 x 512 high-density image, 64 x 64 units;
// u 0..0.25, v 1..0.75.
const char* kAtlas = R"(<OutputParam>
  <textureInfo><TextureInfo><textureFile>UIBase</textureFile><frames>
  </frames></TextureInfo></textureInfo>
  <textureInfoHD><TextureInfo><textureFile>UIBase_HD</textureFile><frames>
    <FrameInfo><frameName>sq</frameName><x>0</x><y>0</y><width>128</width><height>128</height></FrameInfo>
  </frames></TextureInfo></textureInfoHD>
</OutputParam>)";

class RoundMesh : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = MakeRoot();
        // The atlas is passed as XML text and not as a descriptor path, so the numbers expected
        // below come from kAtlas above.
        root->GetModule<ZUITextureManager>("ZUITexture")->Initialize(std::string(kAtlas));
    }
    // `setup` runs between the default frame name and activation: it can replace "sq", and the
    // next tick builds the mesh from values that are already final.
    template <class T> T* Make(const std::function<void(T&)>& setup) {
        engine::GameObject* g = Dormant("Mesh", root->ControlManager()->transform);
        T* c = g->AddComponent<T>();
        c->m_texture = "sq";
        setup(*c);
        g->SetActive(true);
        return c;
    }
    void Frame() { world.Tick(1.0f / 60); }
    ZUI* root = nullptr;
};

void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

} // namespace

TEST_F(RoundMesh, CircleShowsRimPointsUpToTheClampedCount) {
    struct Case {
        int sectors, show;
        // The count after clamping to 0..sectors, which the control writes back into its own
        // field: 20 of 15 becomes 15, and -1 becomes 0.
        int wantShow;
        size_t wantTriangles;
    };
    const Case cases[] = {
        {4, 4, 4, 4},    // the full count closes the disc: a diamond
        {4, 3, 3, 2},    // k rim points give k - 1 sectors
        {15, 20, 15, 15},
        {15, -1, 0, 0},  // only the centre remains
        {15, 1, 1, 0},
    };
    for (const Case& c : cases) {
        auto* m = Make<ZUIMeshCircle>([&](ZUIMeshCircle& x) {
            x.m_sectors = c.sectors;
            x.m_show_sectors = c.show;
            x.m_radius = 10;
        });
        Frame();
        const std::string what = std::to_string(c.sectors) + "/" + std::to_string(c.show);
        EXPECT_EQ(m->m_show_sectors, c.wantShow) << what;
        const engine::Mesh& mesh = *m->OwnMesh();
        ASSERT_EQ(mesh.Vertices().size(), static_cast<size_t>(c.wantShow + 1)) << what;
        EXPECT_EQ(mesh.Triangles().size(), c.wantTriangles * 3) << what;
        EXPECT_EQ(mesh.Colors().size(), mesh.Vertices().size()) << what;
        m->game_object->SetActive(false);
    }
}

TEST_F(RoundMesh, CircleDiamondPointsTrianglesAndInscribedEllipse) {
    auto* m = Make<ZUIMeshCircle>([](ZUIMeshCircle& x) {
        x.m_sectors = 4;
        x.m_show_sectors = 4;
        x.m_radius = 10;
    });
    Frame();
    const engine::Mesh& mesh = *m->OwnMesh();
    // The rim starts at the right and goes counterclockwise, a quarter turn per sector here.
    const Vector3 want[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}};
    for (int i = 0; i < 5; ++i) ExpectNear(mesh.Vertices()[i], want[i], "vertex " + std::to_string(i));
    // Each triangle is centre, next rim point, current one, which runs clockwise. The last, 0, 1,
    // 4, wraps round to the first rim point and closes the disc.
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4}));
    // Centre of the frame, then its right middle and its top middle.
    EXPECT_NEAR(mesh.UV()[0].x, 0.125f, 1e-5);
    EXPECT_NEAR(mesh.UV()[0].y, 0.875f, 1e-5);
    // The coordinates trace the ellipse that fits the frame and do not depend on the radius of 10:
    // centre 0.125 plus half the width, 0.125, is 0.25.
    EXPECT_NEAR(mesh.UV()[1].x, 0.25f, 1e-5);
    EXPECT_NEAR(mesh.UV()[2].y, 1.0f, 1e-5);
    EXPECT_EQ(m->GetComponent<engine::MeshRenderer>()->SharedMaterial(), m->texInfo()->material());
}

TEST_F(RoundMesh, CircleWithoutFrameIsEmpty) {
    auto* m = Make<ZUIMeshCircle>([](ZUIMeshCircle& x) { x.m_texture = "missing"; });
    Frame();
    EXPECT_TRUE(m->OwnMesh()->Vertices().empty());
}

TEST_F(RoundMesh, SectorRegionsByAngle) {
    // Points of the outline, as vertex indices: 1 top-left, 2 top-right, 3 bottom-right,
    // 4 bottom-left, 5 begin, 6 end.
    struct Case {
        const char* what;
        // Angles are in degrees, counterclockwise from the right. The end lies at begin - rotate,
        // and the region shown runs counterclockwise from begin to end, so rotate is the part
        // taken away clockwise from begin.
        float begin, rotate;
        std::vector<int> triangles;
        float wantBegin;
    };
    // Corners sit at 45, 135, 225 and 315. With begin 30 and rotate -40 the end is at 70, and the
    // way there passes only the top-right corner: two triangles. With 30 and 20 the end is at 10,
    // behind begin on the same edge, and the way passes all four: five triangles.
    const Case cases[] = {
        {"rotate 0: the whole rectangle in five", 0, 0, {0, 3, 6, 0, 4, 3, 0, 1, 4, 0, 2, 1, 0, 5, 2}, 0},
        {"begin 90, rotate 90: three quarters", 90, 90, {0, 3, 6, 0, 4, 3, 0, 1, 4, 0, 5, 1}, 90},
        {"right to top", 30, -40, {0, 2, 6, 0, 5, 2}, 30},
        {"rotate 360: one triangle of no area", 45.5f, 360, {0, 5, 6}, 45.5f},
        {"same edge, end ahead", 10, -20, {0, 5, 6}, 10},
        {"same edge, end behind: all the way about", 30, 20, {0, 3, 6, 0, 4, 3, 0, 1, 4, 0, 2, 1, 0, 5, 2}, 30},
        {"-30 wraps to 330", -30, 0, {0, 3, 6, 0, 4, 3, 0, 1, 4, 0, 2, 1, 0, 5, 2}, 330},
        {"725 wraps to 5", 725, 0, {0, 3, 6, 0, 4, 3, 0, 1, 4, 0, 2, 1, 0, 5, 2}, 5},
    };
    for (const Case& c : cases) {
        auto* s = Make<ZUIMeshSector>([&](ZUIMeshSector& x) {
            x.m_beginAngle = c.begin;
            x.m_rotateAngle = c.rotate;
        });
        Frame();
        EXPECT_FLOAT_EQ(s->m_beginAngle, c.wantBegin) << c.what;
        const engine::Mesh& m = *s->OwnMesh();
        ASSERT_EQ(m.Vertices().size(), 7u) << c.what;
        EXPECT_EQ(m.Triangles(), c.triangles) << c.what;
        s->game_object->SetActive(false);
    }
}

TEST_F(RoundMesh, SectorEdgePointsAndCoordinates) {
    auto* s = Make<ZUIMeshSector>([](ZUIMeshSector& x) {
        x.m_beginAngle = 90;
        x.m_rotateAngle = 90;
    });
    Frame();
    const engine::Mesh& m = *s->OwnMesh();
    // The 64-unit frame reaches 32 from its centre. Begin 90 meets the top edge in its middle, and
    // the end at 90 - 90 = 0 meets the right edge.
    const Vector3 corners[] = {{0, 0, 0}, {-32, 32, 0}, {32, 32, 0}, {32, -32, 0}, {-32, -32, 0}, {0, 32, 0}, {32, 0, 0}};
    for (int i = 0; i < 7; ++i) ExpectNear(m.Vertices()[i], corners[i], "vertex " + std::to_string(i));
    EXPECT_NEAR(m.UV()[5].x, 0.125f, 1e-5); // top middle
    EXPECT_NEAR(m.UV()[5].y, 1.0f, 1e-5);
    EXPECT_NEAR(m.UV()[6].x, 0.25f, 1e-5);  // right middle
    EXPECT_NEAR(m.UV()[6].y, 0.875f, 1e-5);

    // Mirrored: the image flips, the shown region does not.
    s->SetFlipX(true);
    // The flip shows after the next rebuild. `m` still refers to the mesh, which is refilled and
    // not replaced.
    Frame();
    EXPECT_EQ(m.Triangles(), (std::vector<int>{0, 3, 6, 0, 4, 3, 0, 1, 4, 0, 5, 1}));
    ExpectNear(m.Vertices()[6], {32, 0, 0}, "end after flip");
    // u is mirrored within the frame, 0.25 - 0.25 = 0, while the vertex stays at the right.
    EXPECT_NEAR(m.UV()[6].x, 0.0f, 1e-5);
    EXPECT_NEAR(m.UV()[1].x, 0.25f, 1e-5);
}

TEST_F(RoundMesh, SectorDrawsBothFacesAndGrayCopies) {
    auto* s = Make<ZUIMeshSector>([](ZUIMeshSector& x) { x.m_rotateAngle = 45; });
    // Not started yet: nothing happens until the rebuild applies the gray copy.
    s->SetGrayStyle(true);
    auto* r = s->GetComponent<engine::MeshRenderer>();
    Frame();
    r = s->GetComponent<engine::MeshRenderer>();
    // The sector's own two-sided material on the atlas texture. Gray copies go to the renderer and
    // leave this one as it is, so turning gray off can put it back.
    ASSERT_NE(s->sharedMat, nullptr);
    EXPECT_EQ(s->sharedMat->GetShader()->cull, engine::CullMode::Off);
    EXPECT_EQ(s->sharedMat->MainTexture(), s->texInfo()->material()->MainTexture());
    ASSERT_NE(r->SharedMaterial(), s->sharedMat);
    EXPECT_EQ(r->SharedMaterial()->GetShader(), engine::Shader::Find(ZUIMeshSector::grayShader));
    const auto firstGray = r->SharedMaterial();
    s->SetGray(true);
    EXPECT_NE(r->SharedMaterial(), firstGray) << "every gray call makes a new copy";
    s->SetGrayStyle(false);
    EXPECT_EQ(r->SharedMaterial(), s->sharedMat);
}

TEST_F(RoundMesh, SectorSettersFlagOnlyOnChange) {
    auto* s = Make<ZUIMeshSector>([](ZUIMeshSector&) {});
    Frame();
    EXPECT_FALSE(s->m_bNeedUpdate);
    s->SetBeginAngle(0);
    EXPECT_FALSE(s->m_bNeedUpdate);
    // A change only raises the flag; the next tick does the rebuild. The end then lies at 0 - 30,
    // or 330, on the right edge behind begin, hence five triangles or 15 indices.
    s->SetRotateAngle(30);
    EXPECT_TRUE(s->m_bNeedUpdate);
    Frame();
    EXPECT_EQ(s->OwnMesh()->Triangles().size(), 15u);
}

// Polygon ----------------------------------------------------------------------------------------

namespace {
class PolygonTest : public UiTest {
protected:
    ZUIPolygon* Make(std::vector<float> angles, bool around) {
        engine::GameObject* g = Dormant("Polygon");
        auto* p = g->AddComponent<ZUIPolygon>();
        p->around = around;
        for (float a : angles) p->vertices.push_back({a, 10, Color::Red()});
        g->SetActive(true);
        world.Tick(1.0f / 60);
        return p;
    }
    static const engine::Mesh& Mesh(ZUIPolygon* p) { return *p->drawSprite->OwnMesh(); }
};
} // namespace

TEST_F(PolygonTest, FanFollowsReducedAngles) {
    struct Case {
        const char* what;
        std::vector<float> angles;
        bool around;
        // Indices are the entry's position plus one, since 0 is the centre: entries keep their
        // vertex, and only the fan goes by angle.
        std::vector<int> triangles;
    };
    // 240, 0, 120 sorts to vertices 2, 3, 1, and `around` adds the closing triangle from the last
    // back to the first, 0, 1, 2.
    const Case cases[] = {
        {"0, 120, 240 around", {0, 120, 240}, true, {0, 1, 2, 0, 2, 3, 0, 3, 1}},
        {"0, 120, 240 open", {0, 120, 240}, false, {0, 1, 2, 0, 2, 3}},
        {"given as 240, 0, 120", {240, 0, 120}, true, {0, 2, 3, 0, 3, 1, 0, 1, 2}},
        {"-90 sorts as 270", {-90, 180, 0}, false, {0, 3, 2, 0, 2, 1}},
        {"no entries: the centre alone", {}, true, {}},
    };
    for (const Case& c : cases) {
        ZUIPolygon* p = Make(c.angles, c.around);
        EXPECT_EQ(Mesh(p).Triangles(), c.triangles) << c.what;
        EXPECT_EQ(Mesh(p).Vertices().size(), c.angles.size() + 1) << c.what;
        EXPECT_TRUE(Mesh(p).UV().empty()) << c.what;
        p->game_object->SetActive(false);
    }
}

TEST_F(PolygonTest, RimPointsTurnCounterclockwiseFromTheDatumLine) {
    // Degrees to points: x = -10 sin a, y = 10 cos a. This differs from the sector, whose angle 0
    // is at the right.
    ZUIPolygon* p = Make({0, 90, 180}, false);
    ExpectNear(Mesh(p).Vertices()[1], {0, 10, 0}, "angle 0 is up");
    ExpectNear(Mesh(p).Vertices()[2], {-10, 0, 0}, "angle 90 is left");
    ExpectNear(Mesh(p).Vertices()[3], {0, -10, 0}, "angle 180 is down");
    EXPECT_EQ(Mesh(p).Colors()[1], Color::Red());
    // The fan runs counterclockwise, the back side for the UI camera, so it would vanish with
    // culling on.
    EXPECT_EQ(p->drawSprite->material->GetShader()->cull, engine::CullMode::Off);
}

TEST_F(PolygonTest, LengthFactors) {
    ZUIPolygon* p = Make({0, 120, 240}, true);
    p->center = {5, 5, 0};
    p->Draw();
    ASSERT_TRUE(p->SetLength(1, 1.7f, true));
    // Factors are limited to 1. The pair holds whether the index exists, then the factor.
    EXPECT_FLOAT_EQ(p->GetLength(1).second, 1.0f);

    EXPECT_TRUE(p->SetLength(1, 0.5f, false));
    EXPECT_FLOAT_EQ(p->GetLength(1).second, 0.5f);
    const Vector3 before = Mesh(p).Vertices()[2];
    // Measured from the local origin and not from the centre at (5, 5): rim points do not move
    // with the centre. 10 * 0.5 gives the 5 below.
    EXPECT_NEAR(glm::length(before), 10, 1e-4) << "not redrawn without the flag";
    p->UpdateDraw(1);
    EXPECT_NEAR(glm::length(Mesh(p).Vertices()[2]), 5, 1e-4);

    // A factor of 0 puts the rim point at the local origin, not at the centre.
    p->SetLength(0, 0, true);
    ExpectNear(Mesh(p).Vertices()[1], {0, 0, 0}, "zero factor");
    ExpectNear(Mesh(p).Vertices()[0], {5, 5, 0}, "centre");

    EXPECT_FALSE(p->SetLength(5, 0.5f, true));
    // The zero alone says nothing, as entry 0 has a real factor of 0 by now; `first` tells the two
    // apart.
    EXPECT_EQ(p->GetLength(5), std::make_pair(false, 0.0f));
    EXPECT_EQ(p->GetLength(-1), std::make_pair(false, 0.0f));
    p->UpdateDraw(7); // ignored
}
