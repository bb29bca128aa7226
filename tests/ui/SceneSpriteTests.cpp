// World-space sprites: frames from the scene's "ZUI" root by density, a health bar filled by its
// show clip's size, and a material copy per sprite.
#include "engine/render/Shader.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/SceneZUIMeshSprite.h"

using namespace ui_test;
using engine::Vector2;
using engine::Vector3;

namespace {

// "bar": 128 x 16 at (0, 256) on the 512 x 512 high-density image, 64 x 8 at (0, 128) on the
// 256 x 256 standard one.
const char* kAtlas = R"(<OutputParam>
  <textureInfo><TextureInfo><textureFile>UIBase</textureFile><frames>
    <FrameInfo><frameName>bar</frameName><x>0</x><y>128</y><width>64</width><height>8</height></FrameInfo>
  </frames></TextureInfo></textureInfo>
  <textureInfoHD><TextureInfo><textureFile>UIBase_HD</textureFile><frames>
    <FrameInfo><frameName>bar</frameName><x>0</x><y>256</y><width>128</width><height>16</height></FrameInfo>
  </frames></TextureInfo></textureInfoHD>
</OutputParam>)";

// Bars here are built against a 960 x 640 view by default, which selects the high-density frame; a
// subclass passes a smaller view to get the standard one.
class SceneSprites : public UiTest {
protected:
    explicit SceneSprites(int w = 960, int h = 640) : UiTest(w, h) {}
    void SetUp() override {
        UiTest::SetUp();
        ZUI* root = MakeRoot("ZUI");
        // The atlas goes in before a bar exists, because a sprite takes its frame from this root
        // when it builds its mesh.
        root->GetModule<ZUITextureManager>("ZUITexture")->Initialize(std::string(kAtlas));
    }
    // A bar over an enemy, with a show clip of the given size on a separate object.
    SceneZUIMeshSprite* Bar(Vector2 clipSize, Vector3 at = {5, 2, 7}) {
        // The sprite's name and clip are set before activation, so the first build in the tick
        // below already uses them.
        engine::GameObject* g = Dormant("HealthBar");
        g->transform->SetPosition(at);
        auto* s = g->AddComponent<SceneZUIMeshSprite>();
        s->m_texture = "bar";
        engine::GameObject* c = Dormant("Fill", g->transform);
        c->transform->SetLocalPosition({100, 100, 0}); // its position does not matter
        c->AddComponent<ZUIRect>()->size = clipSize;
        c->SetActive(true);
        s->m_showClipObj = c;
        g->SetActive(true);
        // One frame lets the sprite start and build, so callers can read its mesh as soon as this
        // returns.
        world.Tick(1.0f / 60);
        return s;
    }
    // Vertex 0 is at the left edge and vertex 1 at the right. The mesh must not be empty.
    static std::pair<float, float> XSpan(const engine::Mesh& m) { return {m.Vertices()[0].x, m.Vertices()[1].x}; }
};

} // namespace

// The 128 x 16 pixel frame is drawn as 64 x 8 units around the centre, so x runs from -32 to 32. A
// clip 32 wide keeps half: the right edge falls at -32 + 32 = 0 and the right texture edge at 64
// of 512 pixels.
TEST_F(SceneSprites, ShowClipSizeFillsTheBarFromItsLeftEnd) {
    struct Case { Vector2 clip; bool empty; float xMax, uRight, height; } cases[] = {
        {{64, 8}, false, 32, 128.0f / 512, 8},
        {{32, 8}, false, 0, 64.0f / 512, 8},   // left half
        {{32, 50}, false, 0, 64.0f / 512, 8},  // a taller clip leaves the height
        {{0, 8}, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SceneZUIMeshSprite* s = Bar(c.clip);
        const engine::Mesh& m = *s->OwnMesh();
        // A zero-width clip leaves no vertices, so this case must end before the indexing below.
        if (c.empty) {
            EXPECT_TRUE(m.Vertices().empty());
            continue;
        }
        ASSERT_EQ(m.Vertices().size(), 4u) << c.clip.x;
        EXPECT_FLOAT_EQ(m.Vertices()[0].x, -32) << c.clip.x;
        EXPECT_FLOAT_EQ(m.Vertices()[1].x, c.xMax) << c.clip.x;
        // Vertex 0 is on the top edge and vertex 3 on the bottom, which makes the difference
        // positive.
        EXPECT_FLOAT_EQ(m.Vertices()[0].y - m.Vertices()[3].y, c.height) << c.clip.y;
        EXPECT_FLOAT_EQ(m.UV()[0].x, 0);
        EXPECT_FLOAT_EQ(m.UV()[1].x, c.uRight) << c.clip.x;
    }
}

TEST_F(SceneSprites, ClipSizeChangesTheBarAtTheNextRebuild) {
    SceneZUIMeshSprite* s = Bar({64, 8});
    ZUIRect* clip = s->m_showClipObj->GetComponent<ZUIRect>();
    clip->transform->SetLocalPosition({-400, 0, 0});
    s->SetNeedUpdate(true);
    world.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(XSpan(*s->OwnMesh()).second, 32) << "moving the clip changes nothing";
    clip->SetSize({16, 8});
    // The rebuild is requested by hand after each change. With the clip 16 wide, the right edge
    // moves to -32 + 16 = -16.
    s->SetNeedUpdate(true);
    world.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(XSpan(*s->OwnMesh()).second, -16);
}

TEST_F(SceneSprites, GrayStyleStaysOnItsOwnBar) {
    SceneZUIMeshSprite* a = Bar({64, 8});
    SceneZUIMeshSprite* b = Bar({64, 8});
    ASSERT_TRUE(a->OwnMaterial() && b->OwnMaterial());
    EXPECT_NE(a->OwnMaterial(), b->OwnMaterial());
    // The starting shader is read from the untouched bar, so it serves both to show that b keeps
    // it and that a returns to it.
    const std::string base = b->OwnMaterial()->GetShader()->name;
    a->SetGrayStyle(true);
    EXPECT_EQ(a->OwnMaterial()->GetShader()->name, SceneZUIMeshSprite::grayShader);
    EXPECT_EQ(b->OwnMaterial()->GetShader()->name, base);
    a->SetGrayStyle(false);
    EXPECT_EQ(a->OwnMaterial()->GetShader()->name, base);
}

TEST_F(SceneSprites, WithoutTheRootNothingIsShown) {
    // Renaming the root makes the sprite's lookup by name fail while the root itself stays alive.
    // It must happen before the bar is made.
    engine::GameObject::Find("ZUI")->name = "Elsewhere";
    SceneZUIMeshSprite* s = Bar({64, 8});
    EXPECT_FALSE(s->zui);
    EXPECT_TRUE(s->OwnMesh()->Vertices().empty());
}

namespace {
class SceneSpritesLowDensity : public SceneSprites {
protected:
    SceneSpritesLowDensity() : SceneSprites(480, 320) {}
};
} // namespace

// At this density one pixel is one unit: the 64-pixel frame again starts at -32, and a clip of 32
// ends it at 0. The texture edge is 32 / 256, the same fraction as 64 / 512 on the larger image.
TEST_F(SceneSpritesLowDensity, StandardFrameAtItsPixelSize) {
    SceneZUIMeshSprite* s = Bar({32, 8});
    const engine::Mesh& m = *s->OwnMesh();
    ASSERT_EQ(m.Vertices().size(), 4u);
    EXPECT_FLOAT_EQ(m.Vertices()[0].x, -32);
    EXPECT_FLOAT_EQ(m.Vertices()[1].x, 0);
    EXPECT_FLOAT_EQ(m.UV()[1].x, 32.0f / 256);
}
