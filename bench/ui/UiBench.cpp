// Input dispatch through a tree of 500 controls, and one UI frame of 500 quads: headless (mesh
// building, culling and sorting) and, when a display is present, drawn by OpenGL.
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "ui/ZUI.h"
#include "ui/ZUIBlock.h"
#include "ui/ZUIControlManager.h"
#include "ui/ZUIEventRect.h"
#include "ui/ZUIInputHandler.h"

#include <benchmark/benchmark.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using engine::Vector3;

// Each benchmark builds its own scene and throws it away at the end. GameObject::Create is given
// no world, so a World is constructed before the first object, and the objects then hang under the
// root's ControlManager. The two input benchmarks share MakeTree: one calls HandleInput on the
// root directly, the other sets touches and lets a world tick carry them through a
// ZUIInputHandler. The two drawing benchmarks share MakeQuads and RebuildQuads and differ in what
// is set up to render the frame.
ZUI* MakeRoot() {
    engine::GameObject* g = engine::GameObject::Create("UIRoot");
    return g->AddComponent<ZUI>();
}

// 25 groups of 20 touch areas, laid over the screen; the last one created is the target.
std::vector<ZUIEventRect*> MakeTree(ZUI* root) {
    std::vector<ZUIEventRect*> areas;
    for (int gi = 0; gi < 25; ++gi) {
        engine::GameObject* group = engine::GameObject::Create("Group");
        group->transform->SetParent(root->ControlManager()->transform, false);
        group->AddComponent<ZUIControl>();
        for (int i = 0; i < 20; ++i) {
            engine::GameObject* g = engine::GameObject::Create("Area");
            // The area stays inactive until its parent, position and size are set, so it is first
            // activated with its final values.
            g->SetActive(false);
            g->transform->SetParent(group->transform, false);
            // Columns are 18 apart and rows 12, wider than the 16 by 10 size, so areas do not
            // overlap. Depth cycles through 1 to 7, so it does not follow creation order: the last
            // area (gi 24, i 19) lands at (122, 138, 3), since 499 % 7 is 2.
            g->transform->SetLocalPosition(Vector3(-220 + 18 * i, -150 + 12 * gi, 1 + (gi * 20 + i) % 7));
            auto* a = g->AddComponent<ZUIEventRect>();
            a->size = {16, 10};
            g->SetActive(true);
            areas.push_back(a);
        }
    }
    return areas;
}

// Called by every benchmark, because a filter may run any one of them alone; repeating it sets the
// same values again.
void SetUpContent() {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::Log::SetMinimumStderrLevel(engine::LogLevel::Error);
}

void BM_DispatchThrough500Controls(benchmark::State& state) {
    SetUpContent();
    engine::Screen::SetSize(960, 640);
    engine::World world;
    ZUI* root = MakeRoot();
    auto areas = MakeTree(root);
    // Aim at the last area: every level of the tree is gathered, sorted and hit-tested.
    Vector3 target = areas.back()->transform->Position();
    // Turns a position around the screen's centre into pixels: 480 and 320 are half of the 960 by
    // 640 screen, at two pixels per unit. A target at (122, 138) is touched at (724, 596). If
    // SetSize above changes, these numbers must follow.
    ZUIInput began{0, ZUIInputType::Began, {480 + target.x * 2, 320 + target.y * 2}};
    ZUIInput moved{0, ZUIInputType::Moved, began.position};
    for (auto _ : state) {
        benchmark::DoNotOptimize(root->HandleInput(began));
        benchmark::DoNotOptimize(root->HandleInput(moved));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_DispatchThrough500Controls);

void BM_FrameWithTwoFingersOver500Controls(benchmark::State& state) {
    SetUpContent();
    engine::Screen::SetSize(960, 640);
    engine::World world;
    ZUI* root = MakeRoot();
    MakeTree(root);
    engine::GameObject* h = engine::GameObject::Create("InputHandler");
    h->SetActive(false);
    // The handler gets its root while still inactive, so it is already wired up when
    // SetActive(true) runs.
    h->AddComponent<ZUIInputHandler>()->handles = {{root, 0, false}};
    h->SetActive(true);
    // One untimed tick lets first-frame work happen before measuring starts.
    world.Tick(1.0f / 60);
    for (auto _ : state) {
        engine::Input::SetTouches({{1, {100, 100}, {0, 0}, engine::TouchPhase::Moved},
                                   {2, {800, 500}, {0, 0}, engine::TouchPhase::Stationary}});
        world.Tick(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    // The touches are set through static calls and do not belong to the local World, so they are
    // cleared here before another benchmark runs.
    engine::Input::Reset();
}
BENCHMARK(BM_FrameWithTwoFingersOver500Controls);

struct Quads {
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    // One material is shared by all the quads, while each has a mesh of its own, held both here
    // and by its MeshFilter.
    std::shared_ptr<engine::Material> material;
};

Quads MakeQuads(ZUI* root, int count) {
    Quads q;
    q.material = engine::Material::Load("UI/Materials/UIBase");
    for (int i = 0; i < count; ++i) {
        engine::GameObject* g = engine::GameObject::Create("Sprite");
        g->transform->SetParent(root->ControlManager()->transform, false);
        g->SetLayer(8);
        // The integer division i / 25 picks the row. Quad 499 is in column 24 of row 19, at (226,
        // 135, -1). The meshes are still empty here and get their contents from RebuildQuads.
        g->transform->SetLocalPosition(Vector3(-230 + (i % 25) * 19, -150 + (i / 25) * 15, (i % 13) - 6));
        auto mesh = std::make_shared<engine::Mesh>();
        g->AddComponent<engine::MeshFilter>()->mesh = mesh;
        g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(q.material);
        q.meshes.push_back(mesh);
    }
    return q;
}

// What a sprite rebuild writes: one quad with texture coordinates and colours.
void RebuildQuads(Quads& q, float t) {
    for (size_t i = 0; i < q.meshes.size(); ++i) {
        // Half the quad's height. With t at 1, quad 7 gets 6 + (2 + 1) * 0.1 = 6.3. Because t
        // rises with every frame, the vertices differ from those of the frame before.
        float h = 6 + (static_cast<float>(i % 5) + t) * 0.1f;
        auto& m = *q.meshes[i];
        m.Clear();
        m.SetVertices({{-8, h, 0}, {8, h, 0}, {8, -h, 0}, {-8, -h, 0}});
        m.SetUV({{0, 1}, {0.25f, 1}, {0.25f, 0.875f}, {0, 0.875f}});
        engine::Color c(1, 1, 1, 0.9f);
        m.SetColors({c, c, c, c});
        // Two triangles share the diagonal from corner 0 to corner 2; the corners run top left,
        // top right, bottom right, bottom left.
        m.SetTriangles({0, 1, 2, 0, 2, 3});
    }
}

void BM_UiFrame500QuadsHeadless(benchmark::State& state) {
    SetUpContent();
    engine::World world;
    auto backend = engine::headless::Install(960, 640);
    ZUI* root = MakeRoot();
    Quads q = MakeQuads(root, 500);
    float t = 0;
    for (auto _ : state) {
        RebuildQuads(q, t += 1);
        engine::Graphics::RenderFrame();
    }
    state.counters["draws"] = engine::Graphics::LastFrameStats().draws;
    // Detaches the backend from Graphics while the local variable still holds it.
    engine::Graphics::SetBackend(nullptr);
}
BENCHMARK(BM_UiFrame500QuadsHeadless);

void BM_UiFrame500QuadsOpenGL(benchmark::State& state) {
    SetUpContent();
    engine::World world;
    engine::sdl::SdlWindow::Options o;
    o.hidden = true;
    // Without this, a frame could be held back to the display's refresh and the timing would show
    // that wait.
    o.vsync = false;
    std::string error;
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps allocations for the life of the process.
    __lsan::ScopedDisabler driver_allocations;
#endif
    auto window = engine::sdl::SdlWindow::Open(o, &error);
    if (!window) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    engine::Screen::SetSize(960, 640);
    ZUI* root = MakeRoot();
    Quads q = MakeQuads(root, 500);
    float t = 0;
    for (auto _ : state) {
        RebuildQuads(q, t += 1);
        engine::Graphics::RenderFrame();
        // Finish is inside the timed loop, so its cost counts towards the frame.
        window->Renderer().Finish();
    }
    state.counters["draws"] = engine::Graphics::LastFrameStats().draws;
}
BENCHMARK(BM_UiFrame500QuadsOpenGL)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
