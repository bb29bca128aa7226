// Re-printing a 200-character label (wrap, markup, layout, mesh), against a plain loop that only
// emits the same glyphs' quads from the already wrapped and stripped text, and one headless frame of 100 buttons with sprites and labels under a touch.
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "services/Utf8.h"
#include "ui/ZUI.h"
#include "ui/ZUIButton.h"
#include "ui/ZUIControlManager.h"
#include "ui/ZUIInputHandler.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUITool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using engine::Vector3;

// Called at the start of each benchmark, before fonts and atlases are loaded through the content
// root. The size matches the headless backend's and the centre used for the touches.
void Content() {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::Log::SetMinimumStderrLevel(engine::LogLevel::Error);
    engine::Screen::SetSize(960, 640);
}

// Create is given no world, so the caller must have made one first. The object stays inactive
// until the path and material are set, so that the font does not start up without them.
ZUIFont* LoadFont() {
    engine::GameObject* g = engine::GameObject::Create("UIFont");
    g->SetActive(false);
    auto* f = g->AddComponent<ZUIFont>();
    f->fontTxt.path = "UI/Fonts/UIFont";
    f->material = engine::Material::Load("UI/Materials/UIFont");
    g->SetActive(true);
    return f;
}

// Inactive until font, text and pivot are set, as in LoadFont. The draw sprite is added ahead of
// the label, and its mesh is where the reprint benchmark later counts the vertices.
ZUILabel* MakeLabel(engine::Transform* parent, ZUIFont* font, const std::string& text) {
    engine::GameObject* g = engine::GameObject::Create("Label");
    g->SetActive(false);
    g->SetLayer(8);
    g->transform->SetParent(parent, false);
    g->AddComponent<ZUIDrawSprite>();
    auto* l = g->AddComponent<ZUILabel>();
    l->fontHD = font;
    l->text = text;
    l->pivot = ZUILabel::ZUIPivot::Center;
    g->SetActive(true);
    return l;
}

// 200 characters: words, Latin-1 letters and one coloured span.
std::string Text200(char variant) {
    // The two escaped bytes are one letter and one UTF-16 unit, so the length is measured in
    // units, not bytes. The markup counts towards the 200 as well.
    std::string s = "Wave {color:FFD040FF}seven{color} begins: hold the gate, \xc3\xa9vitez the crowd and keep ";
    while (utf8::Utf16Length(s) < 200) s += std::string("zombies away ") + variant;
    // The excess is counted in units but cut in bytes, which agrees because the appended tail is
    // plain ASCII. The opening has 83 units and each piece 14, so nine pieces make 209 and 9 bytes
    // are cut, all from the last piece.
    return s.substr(0, s.size() - (utf8::Utf16Length(s) - 200));
}

// The plain reference: one quad per glyph with advance and kerning, no markup and no wrapping.
size_t PlainPrint(const GlyphTable& t, std::u16string_view text, std::vector<engine::Vector3>& verts) {
    // Clearing keeps the capacity, so after the first print the loop normally measures no
    // allocation.
    verts.clear();
    // The pen position stays in whole font pixels. A prev of 0 means there is no glyph before this
    // one, so the first gets no kerning.
    int x = 0, prev = 0;
    for (char16_t ch : text) {
        const Glyph* g = t.GetGlyph(ch);
        // A character the font lacks adds no quad and no advance, and the next glyph is kerned
        // against the last one drawn.
        if (!g) continue;
        if (prev) x += g->GetKerning(prev);
        // Font pixels are halved, and y grows upwards, so offsets go down from zero. With x = 20,
        // offsetX = 2 and width = 16 the quad spans 11 to 19; with offsetY = 4 and height = 20 it
        // spans -2 down to -12.
        const float l = 0.5f * static_cast<float>(x + g->offsetX), top = -0.5f * static_cast<float>(g->offsetY);
        const float r = l + 0.5f * static_cast<float>(g->width), b = top - 0.5f * static_cast<float>(g->height);
        verts.insert(verts.end(), {{r, top, 0}, {r, b, 0}, {l, b, 0}, {l, top, 0}});
        x += g->advance;
        prev = ch;
    }
    return verts.size();
}

void BM_Reprint200CharLabel(benchmark::State& state) {
    Content();
    engine::World world;
    ZUIFont* font = LoadFont();
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    ZUILabel* label = MakeLabel(holder->transform, font, "");
    label->maxLineWidth = 200;
    // One tick lets the font and the empty label start up outside the timed loop.
    world.Tick(1.0f / 60);
    const std::string texts[2] = {Text200('a'), Text200('b')};
    int i = 0;
    const auto labelStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The index flips between 0 and 1, so each call brings a text different from the last and
        // no reprint can be skipped as unchanged.
        label->SetText(texts[i ^= 1]);
        label->TryToDraw();
    }
    const double labelSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - labelStart).count();
    const size_t labelVerts = label->GetComponent<ZUIDrawSprite>()->OwnMesh()->Vertices().size();

    std::vector<engine::Vector3> verts;
    std::u16string units[2];
    for (int k = 0; k < 2; ++k) {
        label->SetText(texts[k]);
        label->TryToDraw();
        // The label's own wrapped text is taken and its markup removed here, untimed, so the plain
        // loop is left with nothing but glyphs.
        units[k] = ZUITool::StripSymbols(utf8::ToUtf16(label->ProcessedText()), true);
    }
    const auto start = std::chrono::steady_clock::now();
    // The same number of prints as the label loop, which lets the two total times be divided
    // directly.
    const int64_t n = state.iterations();
    size_t plainVerts = 0;
    for (int64_t k = 0; k < n; ++k) plainVerts = PlainPrint(font->bmFont(), units[k & 1], verts);
    const double plain = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Equal vertex counts show that both sides emitted the same number of quads; positions are not
    // compared. The two texts differ only in the letter ending each piece, so it does not matter
    // which was printed last.
    if (plainVerts != labelVerts) state.SkipWithError("the label and the plain print disagree on the glyphs");
    state.counters["plain_ns"] = benchmark::Counter(plain * 1e9 / static_cast<double>(n));
    state.counters["label_vs_plain"] = plain > 0 ? labelSeconds / plain : 0;
    state.counters["vertices"] = static_cast<double>(labelVerts);
}
BENCHMARK(BM_Reprint200CharLabel);

void BM_FrameWith100Buttons(benchmark::State& state) {
    Content();
    engine::World world;
    auto backend = engine::headless::Install(960, 640);
    engine::GameObject* rg = engine::GameObject::Create("UIRoot");
    rg->SetActive(false);
    auto* root = rg->AddComponent<ZUI>();
    root->textureXml.path = "UI/Atlas/UIBase";
    rg->SetActive(true);
    ZUIFont* font = LoadFont();
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* b = engine::GameObject::Create("Button");
        b->SetActive(false);
        b->SetLayer(8);
        b->transform->SetParent(root->ControlManager()->transform, false);
        // Ten columns 44 apart and ten rows 30 apart: button 37 sits at x = -200 + 7 * 44 = 108
        // and y = -135 + 3 * 30 = -45. At 40 by 24 the buttons leave gaps, so a touch at a centre
        // meets just one.
        b->transform->SetLocalPosition(Vector3(-200 + (i % 10) * 44, -135 + (i / 10) * 30, 0));
        auto* button = b->AddComponent<ZUIButtonClick>();
        button->size = {40, 24};
        // Pairs each look's member pointer with a frame name, which serves as both the object's
        // name and the sprite's texture.
        for (auto [slot, frame] : {std::pair{&ZUIButton::m_NormalObj, "button_normal"},
                                   {&ZUIButton::m_PressObj, "button_pressed"},
                                   {&ZUIButton::m_DisableObj, "button_disabled"}}) {
            engine::GameObject* s = engine::GameObject::Create(frame);
            s->SetLayer(8);
            // Parented to the inactive button before the sprite is added, so the texture is set
            // before the button wakes its children.
            s->transform->SetParent(b->transform, false);
            s->AddComponent<ZUIMeshSprite>()->m_texture = frame;
            button->*slot = s;
        }
        button->m_NormalLabelObj = MakeLabel(b->transform, font, "Go " + std::to_string(i))->game_object;
        b->SetActive(true);
    }
    engine::GameObject* h = engine::GameObject::Create("InputHandler");
    h->SetActive(false);
    h->AddComponent<ZUIInputHandler>()->handles = {{root, 0, false}};
    h->SetActive(true);
    world.Tick(1.0f / 60);
    // A finger taps one button after another: looks switch and the pressed sprites rebuild.
    int frame = 0;
    for (auto _ : state) {
        // Two frames per button, a press and then a release, so 200 frames visit all hundred
        // before starting over.
        const int target = (frame / 2) % 100;
        // Turns the grid position into screen pixels: the centre is (480, 320) and one UI unit is
        // two pixels. Button 37 at (108, -45) is touched at (696, 230). This must follow any
        // change to the layout above.
        const engine::Vector2 at(480 + 2 * (-200 + (target % 10) * 44.0f), 320 + 2 * (-135 + (target / 10) * 30.0f));
        engine::Input::SetTouches({{1, at, {0, 0}, frame % 2 ? engine::TouchPhase::Ended : engine::TouchPhase::Began}});
        world.Tick(1.0f / 60);
        engine::Graphics::RenderFrame();
        ++frame;
    }
    state.counters["draws"] = engine::Graphics::LastFrameStats().draws;
    // Input and graphics state outlives this function, so the last touch is cleared and the
    // backend detached before the local holding it leaves scope.
    engine::Input::Reset();
    engine::Graphics::SetBackend(nullptr);
}
BENCHMARK(BM_FrameWith100Buttons);

} // namespace
