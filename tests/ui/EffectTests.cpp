// UI effects: the press bounce, capture waves and their list, level-up switches, the log overlay's
// line counting and the minimal driver.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIAnimation.h"
#include "ui/ZUIEffects.h"
#include "ui/ZUILabel.h"

using namespace ui_test;
using engine::Vector3;

namespace {
// The tests set components up by hand, drive them through direct calls, messages sent by name or
// fixed time steps, and then read the public state back. MainCamera builds the capture rig for
// both capture tests: a camera, an effect that starts switched off, and the manager that switches
// it while its list holds live waves. Waves join that list through Add and leave it when they
// finish. Changes driven by the manager are checked after a Frame, while the button and level-up
// tests expect the result of a message at once.
class Effects : public UiTest {
protected:
    // The main camera with its capture effect (off) and manager.
    ImageSaveEffectManager* MainCamera() {
        // Activation comes last, after the effect is switched off and its second camera assigned,
        // so nothing that runs on activation sees a half-built rig.
        engine::GameObject* g = Dormant("Main Camera");
        g->tag = "MainCamera";
        g->AddComponent<engine::Camera>();
        auto* eff = g->AddComponent<ImageSaveEffect>();
        eff->SetEnabled(false);
        effCamera = engine::GameObject::Create("EffCamera");
        effCamera->SetActive(false);
        eff->eff_camera = effCamera;
        auto* m = g->AddComponent<ImageSaveEffectManager>();
        g->SetActive(true);
        return m;
    }
    ImageScale* Wave() {
        auto* w = engine::GameObject::Create("Wave")->AddComponent<ImageScale>();
        return w;
    }
    void Frame(float dt = 0.1f) { world.Tick(dt); }
    engine::GameObject* effCamera = nullptr;
};
} // namespace

// The message that starts a new batch is not counted. Messages 1 to 10 bring the count to 10,
// message 11 clears the text and stands alone with count 0, messages 12 to 21 bring it back to 10,
// and 22 clears again. The first batch therefore holds ten lines and a later one eleven.
TEST_F(Effects, LogOverlayCountsLinesInBatches) {
    struct Case {
        int messages;
        int first, last; // the message numbers shown
        int count;
    };
    for (Case c : {Case{10, 1, 10, 10}, Case{11, 11, 11, 0}, Case{21, 11, 21, 10}, Case{22, 22, 22, 0},
                   Case{25, 22, 25, 3}}) {
        engine::GameObject* g = Dormant("Log");
        auto* ui = g->AddComponent<StaticObjUI>();
        g->SetActive(true);
        EXPECT_TRUE(g->IsPersistent()) << "survives scene loads";
        for (int i = 1; i <= c.messages; ++i) engine::Log::Info("m", i);
        std::string want;
        // Each message brings its own leading newline, so the expected text starts with one, as in
        // "\nm1\nm2".
        for (int i = c.first; i <= c.last; ++i) want += "\nm" + std::to_string(i);
        EXPECT_EQ(ui->Text(), want) << c.messages << " messages";
        EXPECT_EQ(ui->log_line_count, c.count) << c.messages << " messages";
        // Disabled, it is no longer the receiver.
        ui->SetEnabled(false);
        // Logged after the switch-off, so an overlay that was still listening would show an extra
        // line here.
        engine::Log::Info("after");
        EXPECT_EQ(ui->Text(), want);
        g->SetActive(false);
    }
}

TEST_F(Effects, LogOverlayShowsItsTextOnItsLabel) {
    engine::GameObject* g = Dormant("Log");
    auto* label = g->AddComponent<ZUILabel>();
    g->AddComponent<StaticObjUI>();
    g->SetActive(true);
    engine::Log::Warning("disk full");
    // The label is read only after a frame has run, and the text carries no mark of its warning
    // level.
    Frame(1.0f / 60);
    EXPECT_EQ(label->text, "\ndisk full");
}

TEST_F(Effects, CaptureStaysOnWhileAnyWaveIsLive) {
    ImageSaveEffectManager* m = MainCamera();
    Frame();
    ImageSaveEffect* eff = m->eff.Get();
    ASSERT_NE(eff, nullptr);
    ImageScale* a = Wave();
    ImageScale* b = Wave();
    b->speed = 4; // finishes first
    for (ImageScale* w : {a, b}) {
        // StartEff puts the scale at zero before any frame runs, which is checked below ahead of
        // the first Frame.
        w->StartEff();
        m->Add(w->game_object);
    }
    EXPECT_EQ(a->transform->LocalScale(), Vector3(0));
    Frame();
    EXPECT_TRUE(eff->IsEnabled());
    EXPECT_TRUE(effCamera->ActiveSelf());
    int frames = 0;
    // The frame limit turns a wave that never ends into a failed check instead of an endless loop.
    while (b->is_live && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(b->is_live);
    EXPECT_EQ(b->transform->LocalScale(), Vector3(0));
    // The test removes nothing itself: the finishing wave has taken its own entry out of the list,
    // and the entry of the other wave remains.
    EXPECT_EQ(m->eff_set.size(), 1u);
    Frame();
    EXPECT_TRUE(eff->IsEnabled()) << "the other wave is still live";
    // The counter runs on from the first loop, so 200 is the limit for both together. The single
    // Frame calls outside the loops are not counted. With steps of 0.1 s, the tolerance below
    // accepts 24 to 26 counted frames.
    while (a->is_live && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(m->eff_set.empty());
    // Wave growth: 2 units a second up to 5, 2.5 s.
    EXPECT_NEAR(frames * 0.1f, 2.5f, 0.15f);
    // The list empties during the last frame of the wave. One more frame gives the manager an
    // update with the empty list before the switches are read.
    Frame();
    EXPECT_FALSE(eff->IsEnabled());
    EXPECT_FALSE(effCamera->ActiveSelf());

    // A plain list: an object added twice is held twice, and each removal takes one.
    m->Add(a->game_object);
    m->Add(a->game_object);
    a->game_object->AddComponent<ImageSaveAniEvent>()->OnAniEnd();
    EXPECT_EQ(m->eff_set.size(), 1u);
}

TEST_F(Effects, CaptureCopiesThroughItsMaterialAndPublishesTheTexture) {
    engine::Screen::SetSize(1001, 641); // half by whole-number division
    ImageSaveEffectManager* m = MainCamera();
    auto* cam = m->GetComponent<engine::Camera>();
    ImageSaveEffect* eff = m->GetComponent<ImageSaveEffect>();
    eff->shader = "Corvane/ZUI/ZUIGrayStyle";
    // The global texture outlives a single test, so it is cleared first. Otherwise one left by an
    // earlier test would fail the null check below.
    engine::Graphics::SetGlobalTexture(ImageSaveEffect::globalTextureName, nullptr);
    // Each call builds a complete frame, so it is also called just to make the effect run. A
    // missing camera pass is reported as a failure, because the empty list returned then would
    // otherwise look like an effect that is off.
    auto blitsOfMain = [&] {
        for (const engine::CameraPass& p : engine::Graphics::BuildFrame())
            if (p.camera == cam) return p.blits;
        ADD_FAILURE() << "the main camera drew no pass";
        return std::vector<engine::BlitItem>{};
    };

    EXPECT_TRUE(blitsOfMain().empty()) << "off: no copies";
    EXPECT_EQ(eff->targetTexture, nullptr);
    EXPECT_EQ(engine::Graphics::GetGlobalTexture("_ScreenImage"), nullptr);

    eff->StartEff();
    auto blits = blitsOfMain();
    ASSERT_NE(eff->targetTexture, nullptr);
    // 1001 / 2 gives 500 and 641 / 2 gives 320. The odd screen size makes rounding up visible, as
    // that would give 501 and 321.
    EXPECT_EQ(eff->targetTexture->Width(), 500);
    EXPECT_EQ(eff->targetTexture->Height(), 320);
    EXPECT_EQ(eff->targetTexture->Depth(), 0);
    ASSERT_EQ(blits.size(), 2u);
    const engine::Material* mat = eff->EffectMaterial();
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->GetShader(), engine::Shader::Find("Corvane/ZUI/ZUIGrayStyle"));
    EXPECT_EQ(blits[0].target, eff->targetTexture.get()) << "first into the texture";
    EXPECT_EQ(blits[0].material, mat);
    EXPECT_EQ(blits[1].target, nullptr) << "then over the camera's output";
    EXPECT_EQ(blits[1].material, mat);
    EXPECT_EQ(engine::Graphics::GetGlobalTexture("_ScreenImage"), eff->targetTexture);
    // The count covers the whole frame, so the two copies above are the only ones made.
    EXPECT_EQ(engine::Graphics::LastFrameStats().blits, 2);

    // Made once, kept while off, reused when on again.
    auto* first = eff->targetTexture.get();
    blitsOfMain();
    eff->StopEff();
    EXPECT_TRUE(blitsOfMain().empty());
    EXPECT_EQ(eff->targetTexture.get(), first);
    // Switching off stops the copies but leaves the last texture published under its global name.
    EXPECT_EQ(engine::Graphics::GetGlobalTexture("_ScreenImage").get(), first);
    eff->StartEff();
    blitsOfMain();
    EXPECT_EQ(eff->targetTexture.get(), first);

    // Gone with its camera, the texture is no longer offered to shaders.
    world.DestroyImmediate(cam->game_object);
    EXPECT_EQ(engine::Graphics::GetGlobalTexture("_ScreenImage"), nullptr);
}

TEST_F(Effects, ButtonBounceJumpsToTheNewEnd) {
    engine::GameObject* g = Dormant("Button");
    auto* anim = g->AddComponent<ZUIScaleAnim>();
    anim->m_fBeginValue = 1;
    anim->m_fEndValue = 1;
    anim->m_fTimeLength = 0.2f;
    auto* fx = g->AddComponent<EffectButtonScale>();
    fx->downScale = 0.8f;
    fx->upScale = 1.0f;
    g->SetActive(true);
    Frame(1.0f / 60);
    g->SendMessage("OnDown");
    // No frame has run since the message, so a bounce that played over its 0.2 s could not be
    // finished yet.
    EXPECT_TRUE(anim->m_bFinished);
    EXPECT_NEAR(g->transform->LocalScale().x, anim->minValue + 0.8f, 1e-4);
    g->SendMessage("OnUp");
    EXPECT_NEAR(g->transform->LocalScale().x, anim->minValue + 1.0f, 1e-4);
}

TEST_F(Effects, LevelUpSwitches) {
    engine::GameObject* p1 = engine::GameObject::Create("P1");
    auto* r1 = p1->AddComponent<engine::MeshRenderer>();
    // Switched off beforehand, so that finding it on after activation proves the component did it.
    r1->SetEnabled(false);
    engine::GameObject* g = Dormant("LevelUp");
    auto* l = g->AddComponent<LevelUp3>();
    l->particle1 = r1;
    g->SetActive(true);
    EXPECT_TRUE(r1->IsEnabled());
    g->SendMessage("OnAnimationEvent");
    EXPECT_FALSE(r1->IsEnabled());

    auto* c = g->AddComponent<LevelUpEffControll>();
    engine::GameObject* m1 = engine::GameObject::Create("M1");
    m1->SetActive(false);
    c->mesh_eff1 = m1;
    g->SendMessage("OnMeshEffEnable");
    // Handlers are found by the text of their name, so these strings must stay spelled exactly
    // like the methods.
    EXPECT_TRUE(m1->ActiveSelf());
    g->SendMessage("OnMeshEffDisnable");
    EXPECT_FALSE(m1->ActiveSelf());
}
