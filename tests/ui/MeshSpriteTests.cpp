// Mesh sprites: quads from atlas frames by density, flips, show and hide clips, rebuilds only
// when flagged, gray style, custom textures; the draw sprite's shader clipping.
#include "engine/render/Renderer.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

using namespace ui_test;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// "f": 40 x 20 at (32, 64) on the 256 x 256 standard image; 128 x 64 at (256, 0) on the 512 x 512
// high-density one, so the two densities differ in place and size.
const char* kAtlas = R"(<OutputParam>
  <textureInfo><TextureInfo><textureFile>UIBase</textureFile><frames>
    <FrameInfo><frameName>f</frameName><x>32</x><y>64</y><width>40</width><height>20</height></FrameInfo>
  </frames></TextureInfo></textureInfo>
  <textureInfoHD><TextureInfo><textureFile>UIBase_HD</textureFile><frames>
    <FrameInfo><frameName>f</frameName><x>256</x><y>0</y><width>128</width><height>64</height></FrameInfo>
    <FrameInfo><frameName>g</frameName><x>0</x><y>0</y><width>16</width><height>16</height></FrameInfo>
  </frames></TextureInfo></textureInfoHD>
</OutputParam>)";

// Edges in units and texture coordinates per edge. v grows upwards, so vT is larger than vB unless
// the quad is flipped; flips are written by swapping uL with uR or vT with vB.
struct Quad {
    float xMin, yMin, xMax, yMax;
    float uL, uR, vT, vB;
};

// Fixture whose root has the atlas above loaded. Sprite and Clip make objects under the same
// control manager, so their positions share one space.
class MeshSprite : public UiTest {
protected:
    // The size goes to the base constructor, so a derived fixture can choose another screen before
    // SetUp makes the root.
    explicit MeshSprite(int w = 960, int h = 640) : UiTest(w, h) {}
    void SetUp() override {
        UiTest::SetUp();
        root = MakeRoot();
        // Loaded before a sprite exists, because sprites look their frames up through the root
        // above them.
        root->GetModule<ZUITextureManager>("ZUITexture")->Initialize(std::string(kAtlas));
    }
    ZUIMeshSprite* Sprite(const std::string& frame, Vector3 pos = Vector3(0)) {
        engine::GameObject* g = Dormant("Sprite", root->ControlManager()->transform);
        g->transform->SetLocalPosition(pos);
        auto* s = g->AddComponent<ZUIMeshSprite>();
        s->m_texture = frame;
        g->SetActive(true);
        return s;
    }
    // pos is the centre of the clip: {16, 0, 0} with a width of 32 covers x from 0 to 32.
    ZUIRect* Clip(Vector3 pos, Vector2 size) {
        engine::GameObject* g = Dormant("Clip", root->ControlManager()->transform);
        g->transform->SetLocalPosition(pos);
        g->AddComponent<ZUIRect>()->size = size;
        g->SetActive(true);
        return g->GetComponent<ZUIRect>();
    }
    void Frame() { world.Tick(1.0f / 60); }

    static void ExpectQuad(const engine::Mesh& m, size_t first, const Quad& q, const char* what) {
        // Guards the indexing below. A fatal assertion returns from this helper alone, so the
        // calling test carries on.
        ASSERT_GE(m.Vertices().size(), first + 4) << what;
        // Corner order is top-left, top-right, bottom-right, bottom-left. Code that writes the
        // mesh has to keep it, because the index lists in the tests are built on it.
        const Vector3 want[4] = {{q.xMin, q.yMax, 0}, {q.xMax, q.yMax, 0}, {q.xMax, q.yMin, 0}, {q.xMin, q.yMin, 0}};
        const Vector2 uv[4] = {{q.uL, q.vT}, {q.uR, q.vT}, {q.uR, q.vB}, {q.uL, q.vB}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(m.Vertices()[first + i].x, want[i].x, 1e-4) << what << " vertex " << i;
            EXPECT_NEAR(m.Vertices()[first + i].y, want[i].y, 1e-4) << what << " vertex " << i;
            EXPECT_NEAR(m.UV()[first + i].x, uv[i].x, 1e-5) << what << " u " << i;
            EXPECT_NEAR(m.UV()[first + i].y, uv[i].y, 1e-5) << what << " v " << i;
        }
    }

    ZUI* root = nullptr;
};

class MeshSpriteSmallScreen : public MeshSprite {
protected:
    MeshSpriteSmallScreen() : MeshSprite(480, 320) {}
};

// The high-density frame on its 512 image: u 0.5..0.75, v 1..0.875.
constexpr float kU0 = 0.5f, kU1 = 0.75f, kV0 = 1.0f, kV1 = 0.875f;

} // namespace

TEST_F(MeshSprite, FramesFlipsAndShowClips) {
    struct Case {
        const char* what;
        bool flipX, flipY;
        bool rightHalfClip;
        Quad q;
    };
    // The 128 x 64 pixel frame is halved to 64 x 32 units around the origin. Cutting at x = 0
    // moves the left u to the middle of the frame, 0.5 + 0.25 / 2 = 0.625. In the mirrored case
    // the cut edge has the same 0.625, but u falls from there to 0.5 on the right.
    const Case cases[] = {
        {"high-density frame at half its pixels", false, false, false, {-32, -16, 32, 16, kU0, kU1, kV0, kV1}},
        {"flipX: top-left shows the frame's top-right", true, false, false, {-32, -16, 32, 16, kU1, kU0, kV0, kV1}},
        {"flipY", false, true, false, {-32, -16, 32, 16, kU0, kU1, kV1, kV0}},
        {"right-half show clip", false, false, true, {0, -16, 32, 16, 0.625f, kU1, kV0, kV1}},
        {"right-half show clip, mirrored", true, false, true, {0, -16, 32, 16, 0.625f, kU0, kV0, kV1}},
    };
    for (const Case& c : cases) {
        ZUIMeshSprite* s = Sprite("f");
        s->m_flipX = c.flipX;
        s->m_flipY = c.flipY;
        if (c.rightHalfClip) s->m_showClipObj = Clip({16, 0, 0}, {32, 100})->game_object;
        Frame();
        ASSERT_NE(s->OwnMesh(), nullptr);
        const engine::Mesh& m = *s->OwnMesh();
        ASSERT_EQ(m.Vertices().size(), 4u) << c.what;
        ExpectQuad(m, 0, c.q, c.what);
        // Two triangles that share the diagonal from vertex 0 to vertex 2.
        EXPECT_EQ(m.Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3})) << c.what;
        EXPECT_EQ(m.Colors(), std::vector<Color>(4, Color::White())) << c.what;
        EXPECT_EQ(s->GetComponent<engine::MeshRenderer>()->SharedMaterial(), s->texInfo()->material()) << c.what;
        EXPECT_FALSE(s->GetComponent<engine::MeshRenderer>()->cast_shadows);
        s->game_object->SetActive(false);
    }
}

TEST_F(MeshSpriteSmallScreen, StandardFrameAtItsOwnPixelSize) {
    ZUIMeshSprite* s = Sprite("f");
    // With the flag off, this small screen takes the frame from the standard list. x 32 to 72 of
    // 256 gives u 0.125 to 0.28125. Atlas y counts down from the top while v counts up, so y 64
    // becomes v 0.75.
    s->onlyUseRetinaTexture = false;
    ZUIMeshSprite* hd = Sprite("f");
    Frame();
    // 40 x 20 at (32, 64) on 256 x 256, not halved on a 480 x 320 screen.
    ExpectQuad(*s->OwnMesh(), 0, {-20, -10, 20, 10, 32 / 256.0f, 72 / 256.0f, 1 - 64 / 256.0f, 1 - 84 / 256.0f}, "standard");
    // The flag set looks in the high-density list on every screen.
    ExpectQuad(*hd->OwnMesh(), 0, {-32, -16, 32, 16, kU0, kU1, kV0, kV1}, "high density");
}

TEST_F(MeshSprite, ClipsThatCutEverythingOrNothing) {
    struct Case {
        const char* what;
        Vector3 showAt;
        Vector2 showSize;
        Vector3 otherAt;
        Vector2 otherSize;
        size_t vertices;
    };
    // The first clip covers x from 90 to 110 and the sprite ends at 32, so nothing is left and the
    // mesh has no vertices, but it still exists.
    const Case cases[] = {
        {"show clip beside the sprite", {100, 0, 0}, {20, 20}, {}, {}, 0},
        {"two show clips cut to both", {-16, 0, 0}, {64, 100}, {0, 8, 0}, {100, 16}, 4},
    };
    for (const Case& c : cases) {
        ZUIMeshSprite* s = Sprite("f");
        s->m_showClipObj = Clip(c.showAt, c.showSize)->game_object;
        // A zero width in the table means that the case has no second clip.
        if (c.otherSize.x > 0) s->otherClips.push_back(Clip(c.otherAt, c.otherSize));
        Frame();
        EXPECT_EQ(s->OwnMesh()->Vertices().size(), c.vertices) << c.what;
        s->game_object->SetActive(false);
    }
    // The second case: x from -32 to 16, y from 0 to 16.
    ZUIMeshSprite* s = Sprite("f");
    // Covers x from -48 to 16, so 48 of the sprite's 64 units remain and u ends at 0.5 + 0.25 * 48
    // / 64 = 0.6875. The second clip keeps the upper half, where v runs from 1 down to 0.9375.
    s->m_showClipObj = Clip({-16, 0, 0}, {64, 100})->game_object;
    s->otherClips.push_back(Clip({0, 8, 0}, {100, 16}));
    s->otherClips.push_back({}); // gone clips are skipped
    Frame();
    ExpectQuad(*s->OwnMesh(), 0, {-32, 0, 16, 16, kU0, kU0 + 0.1875f, kV0, 0.9375f}, "both clips");
}

TEST_F(MeshSprite, HideClips) {
    // The sprite spans -32..32 x -16..16.
    ZUIMeshSprite* s = Sprite("f");
    s->m_hideClipObj = Clip({0, 0, 0}, {32, 16})->game_object; // -16..16 x -8..8
    Frame();
    const engine::Mesh& m = *s->OwnMesh();
    // A hole in the middle leaves four quads. Left and right take the full height, while top and
    // bottom fill just the width between them, so no area is drawn twice.
    ASSERT_EQ(m.Vertices().size(), 16u);
    // Texture coordinates straight from the position, measured from the frame's centre at (0.625,
    // 0.9375): u(-16) = 0.625 - 0.0625 = 0.5625 and v(8) = 0.9375 + 0.03125 = 0.96875.
    auto u = [](float x) { return 0.625f + x * 0.25f / 64; };
    auto v = [](float y) { return 0.9375f + y * 0.125f / 32; };
    ExpectQuad(m, 0, {-32, -16, -16, 16, u(-32), u(-16), v(16), v(-16)}, "left");
    ExpectQuad(m, 4, {16, -16, 32, 16, u(16), u(32), v(16), v(-16)}, "right");
    ExpectQuad(m, 8, {-16, 8, 16, 16, u(-16), u(16), v(16), v(8)}, "top");
    ExpectQuad(m, 12, {-16, -16, 16, -8, u(-16), u(16), v(-8), v(-16)}, "bottom");
    // Each quad takes 6 indices, so the fourth starts at index 18 and refers to vertices from 12
    // on.
    EXPECT_EQ(std::vector<int>(m.Triangles().begin() + 18, m.Triangles().end()),
              (std::vector<int>{12, 13, 14, 12, 14, 15}));

    struct Case { const char* what; Vector3 at; Vector2 size; size_t vertices; };
    // A clip that meets an edge exactly must not leave a piece of zero width: hiding x from -32 to
    // 0 gives one quad, not several with some of them flat.
    const Case cases[] = {
        {"exactly the left half: only the right piece", {-16, 0, 0}, {32, 32}, 4},
        {"misses the sprite: the plain quad", {100, 0, 0}, {10, 10}, 4},
        {"covers it all: nothing", {0, 0, 0}, {200, 200}, 0},
    };
    for (const Case& c : cases) {
        ZUIMeshSprite* t = Sprite("f");
        t->m_hideClipObj = Clip(c.at, c.size)->game_object;
        Frame();
        EXPECT_EQ(t->OwnMesh()->Vertices().size(), c.vertices) << c.what;
        // The quad that is left is numbered from vertex 0 whichever piece it is; dropped pieces
        // leave no gap. The case with no vertices has no such list to compare.
        if (c.vertices == 4) {
            EXPECT_EQ(t->OwnMesh()->Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3})) << c.what;
        }
        t->game_object->SetActive(false);
    }
    // The table above only counts vertices; this checks that the remaining quad is the right half
    // and has the right half's texture coordinates.
    ZUIMeshSprite* right = Sprite("f");
    right->m_hideClipObj = Clip({-16, 0, 0}, {32, 32})->game_object;
    Frame();
    ExpectQuad(*right->OwnMesh(), 0, {0, -16, 32, 16, u(0), u(32), v(16), v(-16)}, "right piece");
}

TEST_F(MeshSprite, OnlyChangedValuesRebuild) {
    ZUIMeshSprite* s = Sprite("f");
    Frame();
    const engine::Mesh& m = *s->OwnMesh();
    struct Case { const char* what; std::function<void()> write; bool rebuilds; };
    // Run in order on one sprite, so "same" means equal to the default or to what an earlier case
    // left. Setters compare before they flag, while SetNeedUpdate(true) rebuilds with no value
    // changed. Gray style swaps the renderer's material and leaves the mesh alone.
    const Case cases[] = {
        {"nothing written", [] {}, false},
        {"same texture", [&] { s->SetTexture("f"); }, false},
        {"same colour", [&] { s->SetColor(Color::White()); }, false},
        {"same flip", [&] { s->SetFlipX(false); }, false},
        {"same alpha", [&] { s->SetAlpha(1); }, false},
        {"alpha 0.5", [&] { s->SetAlpha(0.5f); }, true},
        {"another flip", [&] { s->SetFlipY(true); }, true},
        {"game code flags it", [&] { s->SetNeedUpdate(true); }, true},
        {"gray style is applied at once, without a rebuild", [&] { s->SetGrayStyle(true); }, false},
    };
    for (const Case& c : cases) {
        const uint64_t before = m.Version();
        c.write();
        Frame();
        EXPECT_EQ(m.Version() != before, c.rebuilds) << c.what;
    }
    // SetAlpha changed the alpha and kept the white; the gray style does not show in the vertex
    // colours.
    EXPECT_EQ(m.Colors(), std::vector<Color>(4, Color(1, 1, 1, 0.5f)));
    // With this set, a frame rebuilds although nothing was written.
    s->updateForever = true;
    uint64_t before = m.Version();
    Frame();
    EXPECT_NE(m.Version(), before);
}

TEST_F(MeshSprite, MissingFramesLeaveAnEmptyMesh) {
    struct { const char* what; const char* frame; } cases[] = {{"unknown frame", "nope"}, {"no frame name", ""}};
    for (auto& c : cases) {
        ZUIMeshSprite* s = Sprite(c.frame);
        Frame();
        // A frame that is not found still leaves a mesh object, just an empty one, so it can be
        // read without a null check here.
        EXPECT_TRUE(s->OwnMesh()->Vertices().empty()) << c.what;
        EXPECT_EQ(s->texInfo(), nullptr) << c.what;
    }
    // Without a root at the top there is no frame either.
    engine::GameObject* loose = Dormant("Loose");
    auto* s = loose->AddComponent<ZUIMeshSprite>();
    s->m_texture = "f";
    loose->SetActive(true);
    Frame();
    EXPECT_TRUE(s->OwnMesh()->Vertices().empty());
    // The frame is resolved again at the next flag.
    ZUIMeshSprite* later = Sprite("nope");
    Frame();
    // Writing a different name flags the sprite, and the rebuild looks the frame up again; the
    // earlier failure is not kept.
    later->SetTexture("f");
    Frame();
    EXPECT_EQ(later->OwnMesh()->Vertices().size(), 4u);
}

TEST_F(MeshSprite, GrayStyleKeepsOneCopyPerSpriteAndReleasesIt) {
    ZUIMeshSprite* s = Sprite("f");
    s->SetGrayStyle(true); // before a material: nothing visible, the rebuild applies it
    Frame();
    auto* r = s->GetComponent<engine::MeshRenderer>();
    std::shared_ptr<engine::Material> gray = s->GrayMaterial();
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(r->SharedMaterial(), gray);
    EXPECT_EQ(gray->GetShader()->name, ZUIMeshSprite::grayShader);
    // The copy differs in its shader and shares the texture of the atlas material, which other
    // sprites may be using.
    EXPECT_EQ(gray->MainTexture(), s->sharedMat->MainTexture());
    EXPECT_NE(s->sharedMat->GetShader()->name, ZUIMeshSprite::grayShader); // the atlas material is untouched
    // The test goes on with a weak reference and drops its own strong one, since otherwise it
    // would keep the copy alive itself and the expiry checks below could not pass.
    std::weak_ptr<engine::Material> first = gray;
    gray.reset();
    for (int i = 0; i < 5; ++i) {
        s->SetNeedUpdate(true);
        Frame();
    }
    EXPECT_EQ(s->GrayMaterial(), first.lock()); // rebuilds reuse the one copy
    // Turning gray off puts the shared material back but keeps the copy, so turning it on again
    // finds the same one.
    s->SetGrayStyle(false);
    EXPECT_EQ(r->SharedMaterial(), s->sharedMat);
    s->SetGrayStyle(true);
    EXPECT_EQ(s->GrayMaterial(), first.lock());

    // A new material (custom mode) releases the old copy.
    auto tex = std::make_shared<engine::Texture2D>(8, 8);
    s->SetCustomizeTexture(tex);
    s->SetCustomizeRect({0, 0, 8, 8});
    // Custom mode brings another material, so the gray copy of the atlas material no longer fits.
    // The next rebuild releases it and makes one with the custom texture.
    s->SetUseCustomize(true);
    Frame();
    EXPECT_TRUE(first.expired());
    ASSERT_NE(s->GrayMaterial(), nullptr);
    EXPECT_EQ(s->GrayMaterial()->MainTexture(), tex);
    std::weak_ptr<engine::Material> second = s->GrayMaterial();
    // So does the end of the sprite, and its mesh goes with it.
    std::weak_ptr<engine::Mesh> mesh = s->OwnMesh();
    // Material and mesh are checked right after this call with no frame between, so destroying the
    // sprite has to release both at once.
    world.DestroyImmediate(s->game_object);
    EXPECT_TRUE(second.expired());
    EXPECT_TRUE(mesh.expired());
}

TEST_F(MeshSprite, CustomTextureRectangle) {
    ZUIMeshSprite* s = Sprite("");
    auto tex = std::make_shared<engine::Texture2D>(64, 32);
    s->useCustomize = true;
    // x, y, width and height in pixels on a 64 x 32 texture: u runs from 16 / 64 = 0.25 to 48 / 64
    // = 0.75, v from 1 - 8 / 32 = 0.75 down to 1 - 24 / 32 = 0.25. Halved, 32 x 16 pixels become
    // 16 x 8 units.
    s->customizeRect = {16, 8, 32, 16};
    Frame();
    EXPECT_TRUE(s->OwnMesh()->Vertices().empty()); // no texture yet
    s->SetCustomizeTexture(tex);
    Frame();
    // Custom rectangles are always halved.
    ExpectQuad(*s->OwnMesh(), 0, {-8, -4, 8, 4, 0.25f, 0.75f, 0.75f, 0.25f}, "custom");
    std::shared_ptr<engine::Material> own = s->customizeMaterial;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetShader()->name, "Corvane/Sprite");
    EXPECT_EQ(own->MainTexture(), tex);
    // Another texture of the same size goes into the material the sprite already has; no second
    // material is made.
    s->SetCustomizeTexture(std::make_shared<engine::Texture2D>(64, 32));
    Frame();
    EXPECT_EQ(s->customizeMaterial, own); // kept for the sprite's life
}

TEST_F(MeshSprite, DrawSpriteHardClipSetsTheViewRectangleEveryFrame) {
    // Covers x from -240 to 0 and the full height of the 480 x 320 view. In view coordinates from
    // -1 to 1 that is the rectangle (-1, -1, 0, 1) expected in _Rect, stored as left, bottom,
    // right, top.
    ZUIRect* leftHalf = Clip({-120, 0, 0}, {240, 320});
    engine::GameObject* g = Dormant("Text", root->ControlManager()->transform);
    auto* d = g->AddComponent<ZUIDrawSprite>();
    d->material = std::make_shared<engine::Material>(engine::Shader::Find("Corvane/Sprite"));
    d->clippingType = ZUIDrawSprite::Clipping::HardClip;
    d->clippingRect = leftHalf;
    g->SetActive(true);
    // Vertices, indices, texture coordinates and colours are handed over directly, without a
    // label; the clip material is then checked after the frame.
    d->Draw({{0, 0, 0}, {1, 0, 0}, {1, -1, 0}}, {0, 1, 2}, {{0, 0}, {1, 0}, {1, 1}}, std::vector<Color>(3, Color::Red()));
    Frame();
    auto* r = g->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(d->clipedMat, nullptr);
    EXPECT_EQ(r->SharedMaterial(), d->clipedMat);
    EXPECT_EQ(d->clipedMat->GetShader()->name, ZUIDrawSprite::clipShader);
    const engine::Vector4 rect = d->clipedMat->GetVector("_Rect");
    EXPECT_NEAR(rect.x, -1, 1e-5);
    EXPECT_NEAR(rect.y, -1, 1e-5);
    EXPECT_NEAR(rect.z, 0, 1e-5);
    EXPECT_NEAR(rect.w, 1, 1e-5);
    // A wrong value written from outside is replaced on the next frame although neither the clip
    // nor the sprite changed, which shows that the rectangle is written each frame.
    d->clipedMat->SetVector("_Rect", {9, 9, 9, 9});
    Frame();
    EXPECT_NEAR(d->clipedMat->GetVector("_Rect").z, 0, 1e-5);
    EXPECT_EQ(d->Bounds().Size(), Vector3(1, 1, 0));
    // Back to no clipping: the shared material again.
    d->clippingType = ZUIDrawSprite::Clipping::None;
    Frame();
    EXPECT_EQ(r->SharedMaterial(), d->material);
    // Switching the clipping off changes the material alone; the three drawn vertices keep their
    // colours.
    EXPECT_EQ(d->OwnMesh()->Colors().size(), 3u);
}
