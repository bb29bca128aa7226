// Building a frame: which renderers each camera draws, in which order; meshes, textures and
// materials as the renderer sees them.
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Returns a new mesh on every call. FrameTest::Order tells renderers apart by their mesh, so a
// shared quad would mix up their names.
std::shared_ptr<Mesh> QuadMesh() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

// Builds frames on a headless back end, so tests can check what would be drawn, and in which
// order, without a window. The camera draws layer 8 alone.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = headless::Install(480, 320);
        sprite = std::make_shared<Material>(Shader::Find("Corvane/Sprite"));
        auto* c = GameObject::Create("Cam")->AddComponent<Camera>();
        c->orthographic = true;
        // A negative near plane lets this orthographic camera take in quads behind its own
        // position, such as those at z -5.
        c->near_clip_plane = -100;
        c->far_clip_plane = 100;
        c->culling_mask = 1 << 8;
        cam = c;
    }
    // The back end is static state, so it is taken out again before the next test.
    void TearDown() override { Graphics::SetBackend(nullptr); }
    // The default mesh is made anew for each call, which gives every renderer a mesh of its own.
    // Passing nullptr for the mesh or the material sets up an incomplete renderer.
    MeshRenderer* Make(const std::string& name, int layer, float z, std::shared_ptr<Material> mat,
                       std::shared_ptr<Mesh> mesh = QuadMesh()) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform->SetPosition({0, 0, z});
        g->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(mat));
        return r;
    }
    // Builds a frame and turns the camera's draws back into renderer names by comparing mesh
    // pointers. Two renderers with the same mesh would both be listed for each of its draws.
    // Building also refreshes the frame statistics that some tests read afterwards.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        auto passes = Graphics::BuildFrame();
        for (auto& p : passes)
            if (p.camera == cam)
                for (auto& d : p.draws)
                    for (Renderer* r : Renderer::AllRenderers())
                        if (r->DrawnMesh() == d.mesh) names.push_back(r->Name());
        return names;
    }
    World world;
    std::shared_ptr<headless::HeadlessBackend> backend;
    std::shared_ptr<Material> sprite;
    Camera* cam = nullptr;
};

TEST_F(FrameTest, TransparentFarToNearOpaqueNearToFarTiesInCreationOrder) {
    // A copy, so that changing the queue leaves the sprite material in its own, later queue.
    auto opaque = std::make_shared<Material>(*sprite);
    opaque->SetRenderQueue(2000);
    Make("t_near", 8, -5, sprite);
    Make("t_far", 8, 5, sprite);
    Make("t_mid_a", 8, 0, sprite);
    Make("t_mid_b", 8, 0, sprite);
    Make("o_far", 8, 5, opaque);
    Make("o_near", 8, -5, opaque);
    Make("other_layer", 9, 0, sprite);
    // The lower queue comes first, near to far: z -5, then 5. The sprites follow far to near: 5,
    // the two at 0 as created, then -5. The object on layer 9 is outside the camera's mask.
    EXPECT_EQ(Order(), (std::vector<std::string>{"o_near", "o_far", "t_far", "t_mid_a", "t_mid_b", "t_near"}));
    // At z 50 this is the farthest sprite, so distance alone would draw it before the other
    // sprites. The sorting order outranks distance and puts it last.
    MeshRenderer* top = Make("on_top", 8, 50, sprite);
    top->sorting_order = 1;
    EXPECT_EQ(Order().back(), "on_top");
}

TEST_F(FrameTest, RenderersWithoutWhatTheyNeedAreNotDrawn) {
    auto bad = std::make_shared<Mesh>();
    bad->SetVertices({{0, 0, 0}});
    // One vertex but indices up to 2, which makes the mesh invalid.
    bad->SetTriangles({0, 1, 2});
    Make("bad_mesh", 8, 0, sprite, bad);
    Make("no_material", 8, 0, nullptr);
    Make("no_mesh", 8, 0, sprite, nullptr);
    MeshRenderer* off = Make("disabled", 8, 0, sprite);
    off->SetEnabled(false);
    Make("good", 8, 0, sprite);
    EXPECT_EQ(Order(), (std::vector<std::string>{"good"}));
    // Four renderers are missing from the order but two are counted: being left out and being
    // counted as skipped are not the same.
    EXPECT_EQ(Graphics::LastFrameStats().skipped, 2);
    Graphics::RenderFrame();
    EXPECT_EQ(backend->Frames(), 1);
    EXPECT_EQ(backend->Draws(), 1);
    // The headless back end counts frames and draws but has no picture to hand out, so saving one
    // fails as well, with a single warning.
    EXPECT_EQ(Graphics::ReadPixels(), nullptr);
    LogCapture log;
    EXPECT_FALSE(Graphics::SaveFramePNG(testing_support::MakeTempDir("f") + "x.png"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(FrameTest, OwnMaterialIsACopyTheSharedOneIsNot) {
    MeshRenderer* a = Make("a", 8, 0, sprite);
    MeshRenderer* b = Make("b", 8, 0, sprite);
    // The first call makes the renderer's own copy and later calls return that same one. The red
    // colour therefore reaches neither b nor the sprite material they started from.
    auto own = a->GetMaterial();
    own->SetColor(Color::Red());
    EXPECT_EQ(a->GetMaterial(), own);
    EXPECT_EQ(b->SharedMaterial()->GetColor(), Color::White());
    EXPECT_EQ(sprite->GetColor(), Color::White());
}

TEST(Mesh, ValidityAndBounds) {
    Mesh m;
    m.SetVertices({{-1, 2, 0}, {3, -4, 1}, {0, 0, 0}});
    // An empty list is valid. The others fail for a count that is not a multiple of three, an
    // index past the last of the three vertices, and a negative index.
    struct { std::vector<int> tris; bool valid; } cases[] = {
        {{0, 1, 2}, true}, {{}, true}, {{0, 1}, false}, {{0, 1, 3}, false}, {{0, -1, 2}, false},
    };
    for (auto& c : cases) {
        m.SetTriangles(c.tris);
        EXPECT_EQ(m.IsValid(), c.valid);
    }
    uint64_t v = m.Version();
    // The last case leaves an invalid triangle list in place; the bounds come from the vertices
    // regardless. Each axis is taken separately, so the minimum (-1, -4, 0) is not one of the
    // vertices.
    m.RecalculateBounds();
    EXPECT_EQ(m.GetBounds().Min(), Vector3(-1, -4, 0));
    EXPECT_EQ(m.GetBounds().Max(), Vector3(3, 2, 1));
    m.Clear();
    // Asks only that the version has grown, not by how much.
    EXPECT_GT(m.Version(), v);
    EXPECT_EQ(m.VertexCount(), 0);
}

TEST(Texture, PngRoundTripKeepsTheBottomRowFirst) {
    // Width and height differ, and the two marked pixels sit in opposite corners, so a flip or a
    // swap of the axes would move them. The alpha of 128 checks that partial transparency survives
    // too.
    Texture2D t(3, 2, {0, 0, 0, 255});
    t.SetPixel(0, 0, Color32{255, 0, 0, 255});     // bottom-left
    t.SetPixel(2, 1, Color32{0, 255, 0, 128});     // top-right
    std::string png = t.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    auto back = Texture2D::Decode(png);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Pixels32(), t.Pixels32());
    // The file's first row is the picture's top.
    std::string path = testing_support::MakeTempDir("png") + "t.png";
    ASSERT_TRUE(t.SavePNG(path));
    auto loaded = Texture2D::LoadFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPixel32(2, 1), (Color32{0, 255, 0, 128}));
}

TEST(Texture, BadPicturesAreLoggedNotThrown) {
    // Declared ahead of the calls, so the expectation is in place when SetPixels32 below refuses
    // one pixel for a 2 x 2 texture.
    testing_support::ExpectLogError logged_error("texture : 1 pixels given for 2");
    std::string error;
    EXPECT_EQ(Texture2D::Decode("not a png", &error), nullptr);
    EXPECT_FALSE(error.empty());
    LogCapture log;
    EXPECT_EQ(Texture2D::Load("UI/Textures/NoSuchPicture"), nullptr);
    EXPECT_EQ(Texture2D::Load("../outside"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3); // the refused path is reported by the resource lookup too
    Texture2D t(2, 2);
    EXPECT_FALSE(t.SetPixels32({Color32{}}));
}

TEST(Material, LoadedMaterialsAreSharedWhileHeld) {
    auto a = Material::Load("UI/Materials/UIBase");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetShader(), Shader::Find("Corvane/Sprite"));
    ASSERT_NE(a->MainTexture(), nullptr);
    // Comes from the content file itself, so replacing that picture with another size means
    // changing this number.
    EXPECT_EQ(a->MainTexture()->Width(), 256);
    // Gives the same object because a still holds it.
    EXPECT_EQ(Material::Load("UI/Materials/UIBase"), a);
    EXPECT_EQ(a->GetColor(), Color::White()) << "the shader's default";
}

TEST(Material, BrokenMaterialsAndUnknownShaders) {
    testing_support::ExpectLogError logged_error("material Broken is not readable");
    LogCapture log;
    EXPECT_EQ(Material::Parse("{not json", "Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Readable JSON with bad values still gives a material, unlike the broken text above. The
    // unknown shader becomes null with a warning, the two missing colour channels are filled with
    // 1, and the text given for a float is dropped.
    auto m = Material::Parse(R"({"shader": "No/Such", "colors": {"_Tint": [1, 0]}, "floats": {"_Cut": "x"}})", "Odd");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetShader(), nullptr);
    EXPECT_EQ(m->GetColor("_Tint"), Color(1, 0, 1, 1));
    EXPECT_FALSE(m->HasProperty("_Cut"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "shader not found: No/Such"));
    EXPECT_EQ(Material::Load("UI/Materials/Nothing"), nullptr);
}

TEST(Shader, ValuesOfTheWrongKindKeepTheirDefaults) {
    const std::string root = testing_support::MakeTempDir("shaders");
    std::filesystem::create_directories(root + "shaders");
    // Five values of Test/Bad have the wrong kind: program, zwrite, ztest, queue and cull. Each
    // costs one warning and falls back to its default, while the valid blend is kept.
    ASSERT_TRUE(Files::WriteAllText(root + "shaders/shaders.json", R"({
        "Test/Bad": {"program": 5, "blend": "alpha", "zwrite": "yes", "ztest": 0, "queue": "late", "cull": []},
        "Test/Good": {"program": "sprite", "blend": "alpha"}})"));
    const std::string old_root = Paths::ContentRoot();
    Paths::SetContentRoot(root);
    LogCapture log;
    const Shader* bad = Shader::Find("Test/Bad");
    const Shader* good = Shader::Find("Test/Good");
    // Put back before the first ASSERT that follows, since a failing one leaves the test at once
    // and would keep the temporary root for later tests.
    Paths::SetContentRoot(old_root);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->vertex, "");
    EXPECT_EQ(bad->blend, BlendMode::Alpha);
    EXPECT_FALSE(bad->zwrite);
    EXPECT_TRUE(bad->ztest);
    EXPECT_EQ(bad->render_queue, 3000);
    EXPECT_EQ(bad->cull, CullMode::Back);
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->fragment, "sprite");
}

TEST(Material, ChangingTheShaderKeepsValuesAndAddsDefaults) {
    Material m(Shader::Find("Corvane/Sprite"));
    m.SetColor(Color::Red());
    // The colour was set by hand and survives the change. _Rect was never set here, so its value
    // is the new shader's default.
    m.SetShader(Shader::Find("Unlit/Transparent Colored TwoTexture Vertex Color(HardClip)"));
    EXPECT_EQ(m.GetColor(), Color::Red());
    EXPECT_EQ(m.GetVector("_Rect"), Vector4(-1, -1, 1, 1));
    Material copy(m);
    // Written to the copy to show that copied materials do not share their values.
    copy.SetVector("_Rect", Vector4(0));
    EXPECT_EQ(m.GetVector("_Rect"), Vector4(-1, -1, 1, 1));
}

} // namespace

TEST_F(FrameTest, GlobalTexturesFillWhatAMaterialLeavesUnset) {
    auto global = std::make_shared<Texture2D>(2, 2);
    auto own = std::make_shared<Texture2D>(1, 1);
    Material m(Shader::Find("Corvane/Sprite"));
    EXPECT_EQ(Graphics::TextureOf(m, "_Picture"), nullptr);
    Graphics::SetGlobalTexture("_Picture", global);
    EXPECT_EQ(Graphics::GetGlobalTexture("_Picture"), global);
    // The lookup asks the material first and falls back to the global texture of the same name.
    EXPECT_EQ(Graphics::TextureOf(m, "_Picture"), global);
    m.SetTexture("_Picture", own);
    EXPECT_EQ(Graphics::TextureOf(m, "_Picture"), own) << "the material's own wins";
    // Also clears up: global textures are static, and one left behind could show in later tests.
    Graphics::SetGlobalTexture("_Picture", nullptr);
    EXPECT_EQ(Graphics::GetGlobalTexture("_Picture"), nullptr);
    m.SetTexture("_Picture", nullptr);
    EXPECT_EQ(Graphics::TextureOf(m, "_Picture"), nullptr);
}

TEST_F(FrameTest, EnabledImageEffectsCopyTheirCamerasPictureAfterItsDraws) {
    Make("Quad", 8, 0, sprite);
    auto* effect = cam->game_object->AddComponent<ImageEffect>();
    // Builds a new frame on each call, so changes to the effect take hold and the statistics read
    // after it belong to that frame. A camera without a pass gives an empty list.
    auto blits = [&] {
        for (const CameraPass& p : Graphics::BuildFrame())
            if (p.camera == cam) return p.blits;
        return std::vector<BlitItem>{};
    };
    // No shader named: a plain copy over the output.
    auto b = blits();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].material, nullptr);
    EXPECT_EQ(b[0].target, nullptr);

    effect->shader = "Corvane/ZUI/ZUIGrayStyle";
    b = blits();
    ASSERT_EQ(b.size(), 1u);
    ASSERT_NE(b[0].material, nullptr);
    EXPECT_EQ(b[0].material->GetShader(), Shader::Find("Corvane/ZUI/ZUIGrayStyle"));
    // The effect hands out the same material as the frame used, so it is not made anew for each
    // frame.
    EXPECT_EQ(b[0].material, effect->EffectMaterial()) << "one material, kept";
    EXPECT_EQ(Graphics::LastFrameStats().blits, 1);
    // The quad is the one draw; the effect's copy is counted under blits and not here.
    EXPECT_EQ(Graphics::LastFrameStats().draws, 1);

    effect->SetEnabled(false);
    EXPECT_TRUE(blits().empty());
    EXPECT_EQ(Graphics::LastFrameStats().blits, 0);
    // Headless, rendering the frame keeps the same bookkeeping and draws nothing.
    effect->SetEnabled(true);
    Graphics::RenderFrame();
    EXPECT_EQ(Graphics::LastFrameStats().blits, 1);
    EXPECT_EQ(Graphics::ReadPixels(), nullptr);
}
