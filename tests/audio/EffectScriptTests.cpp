// The effect scripts' own rules: timed removal, the bobbing item, the tint pulse, the flip-book,
// the scrolling texture, the breathing light, the billboard and the template holders.
#include "tests/audio/PoolTestSupport.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "ui/ZUIMeshSprite.h"

#include "tests/support/TestSupport.h"
#include <set>

using namespace pool_test;

namespace {

// The base class provides the world and the clock helpers. The objects made here belong to that
// world, so the pointers the builders return are good until the object is destroyed or the world
// is replaced.
class EffectScriptTest : public ContentRootTest {
protected:
    // The object is active at once, so a test has to set the script's fields before the next frame
    // for its first update to see them.
    template <class T> T* Make(const std::string& name = "Effect") {
        return world_->CreateObject(name)->AddComponent<T>();
    }
    // A renderer with its own material, tinted `tint` under `property`.
    engine::Material* Tinted(engine::GameObject* g, const std::string& property, engine::Color tint) {
        auto* r = g->AddComponent<engine::MeshRenderer>();
        // A new material for each call, so tinting one object can't show up on another.
        r->SetSharedMaterial(std::make_shared<engine::Material>());
        r->GetMaterial()->SetColor(property, tint);
        // A plain pointer that owns nothing: it relies on the renderer to keep the material alive.
        return r->GetMaterial().get();
    }
};

// Both steps are exact binary fractions, so the clock meets start + life without rounding. With a
// life of 3 the object is still there at exactly 3 s and gone at 3.25 s.
TEST_F(EffectScriptTest, RemoveTimerDestroysStrictlyAfterItsLife) {
    struct Case { float life; float step; };
    for (Case c : {Case{3, 0.25f}, Case{0.5f, 0.125f}}) {
        SCOPED_TRACE(c.life);
        // The old world is torn down before the new one is made, so the two never exist side by
        // side.
        world_.reset();
        world_ = std::make_unique<engine::World>();
        Frame(c.step);
        engine::GameObject* g = world_->CreateObject("Shot");
        RemoveTimerScript::AddTo(g, c.life);
        // The script destroys the object, so its life is followed through a handle and not through
        // the pointer.
        engine::Handle<engine::GameObject> h(g);
        Frame(c.step); // its first frame
        const double start = Now();
        RunTo(start + c.life, c.step);
        EXPECT_TRUE(h.IsAlive()) << "at " << Now();
        Frame(c.step);
        EXPECT_FALSE(h.IsAlive()) << "at " << Now();
    }
}

TEST_F(EffectScriptTest, ItemRotateBobsBetweenLowAndHighAboveItsStart) {
    auto* bob = Make<ItemRotateScript>();
    bob->transform->SetPosition({2, 5, 3});
    Frame(0.05f);
    bool reached_high = false;
    float lowest_after = 100, highest = 0;
    // 600 frames of 0.05 s are 30 s, time for the first climb and for many swings after it.
    for (int i = 0; i < 600; ++i) {
        Frame(0.05f);
        const float above = bob->transform->Position().y - 5;
        highest = std::max(highest, above);
        if (above >= 1.2f - 1e-4f) reached_high = true;
        // The climb from the start height passes through everything below the low bound, so the
        // minimum is taken only once the top has been reached.
        if (reached_high) lowest_after = std::min(lowest_after, above);
        EXPECT_FLOAT_EQ(bob->transform->Position().x, 2);
        EXPECT_FLOAT_EQ(bob->transform->Position().z, 3);
    }
    EXPECT_TRUE(reached_high);
    EXPECT_NEAR(highest, 1.2f, 1e-3);
    EXPECT_NEAR(lowest_after, 1.0f, 1e-2);
    // Stricter than the line above, which lets the low point miss by 0.01 either way: the item may
    // not dip below the bound by more than rounding.
    EXPECT_GE(lowest_after, 1.0f - 1e-4f);

    // Without the bob it only turns, 45 degrees a second about its own y.
    auto* spin = Make<ItemRotateScript>();
    spin->enableUpandDown = false;
    // 20 frames of 0.05 s make one second, so the angle can be read as the turning speed.
    for (int i = 0; i < 20; ++i) Frame(0.05f);
    EXPECT_FLOAT_EQ(spin->transform->Position().y, 0);
    EXPECT_NEAR(spin->transform->EulerAngles().y, 45, 0.1);
}

TEST_F(EffectScriptTest, ItemRotateActsOnlyOnceThirtyMillisecondsHaveSummed) {
    auto* spin = Make<ItemRotateScript>();
    spin->enableUpandDown = false;
    Frame(0.02f); // its first frame: 20 ms summed
    EXPECT_NEAR(spin->transform->EulerAngles().y, 0, 1e-4);
    Frame(0.02f); // 40 ms summed: turns by all of it
    // 45 degrees a second for 0.04 s is 1.8 degrees. Counting the last frame alone would give 0.9,
    // so this shows that the skipped 20 ms were kept.
    EXPECT_NEAR(spin->transform->EulerAngles().y, 45 * 0.04, 1e-3);
}

// After 10 ms the tint is still as set; at 20 ms summed the script acts and overwrites all four
// channels, alpha included, although neither animation is on.
TEST_F(EffectScriptTest, AlphaScriptWithBothAnimationsOffPaintsOpaqueWhite) {
    auto* script = Make<AlphaAnimationScript>();
    engine::Material* m = Tinted(script->game_object, "_TintColor", {0.2f, 0.3f, 0.4f, 0.5f});
    Frame(0.01f);
    EXPECT_EQ(m->GetColor("_TintColor"), engine::Color(0.2f, 0.3f, 0.4f, 0.5f));
    Frame(0.01f);
    EXPECT_EQ(m->GetColor("_TintColor"), engine::Color::White());
}

TEST_F(EffectScriptTest, AlphaPulseMovesByTheSummedTimeWhateverTheFrameRate) {
    // From alpha 0 rising at 5.5 a second, clamped at 1 and turning back down.
    struct Case { float step; int frames; float alpha; bool increasing; };
    // At 5.5 a second a step of 0.1 s adds 0.55. The second step would reach 1.1, is cut to 1 and
    // turns; the third takes 0.55 off again and leaves 0.45. Three steps of 7 ms act together as
    // 0.021 * 5.5 = 0.1155, while two, 14 ms, are still too few.
    const Case cases[] = {
        {0.1f, 1, 0.55f, true},
        {0.1f, 2, 1.0f, false},
        {0.1f, 3, 0.45f, false},
        {0.007f, 3, 0.1155f, true},  // acts on the third frame only, with all 21 ms
        {0.007f, 2, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " x" << c.frames);
        auto* script = Make<AlphaAnimationScript>();
        script->enableAlphaAnimation = true;
        engine::Material* m = Tinted(script->game_object, "_TintColor", {1, 1, 1, 0});
        for (int i = 0; i < c.frames; ++i) Frame(c.step);
        EXPECT_NEAR(m->GetColor("_TintColor").a, c.alpha, 1e-4);
        EXPECT_EQ(script->increasing, c.increasing);
        // Removed at once, so the script of this case no longer runs during the frames of the
        // next.
        world_->DestroyImmediate(script->game_object);
    }
}

TEST_F(EffectScriptTest, BrightPulseTurnsAtItsBoundsWithoutClamping) {
    auto* script = Make<AlphaAnimationScript>();
    script->enableBrightAnimation = true;
    engine::Material* m = Tinted(script->game_object, "_TintColor", {0.9f, 0.5f, 0.5f, 1});
    Frame(0.05f); // +0.275 takes red past 1
    EXPECT_NEAR(m->GetColor("_TintColor").r, 1.175f, 1e-4);
    EXPECT_FALSE(script->increasing);
    // The step down is as large as the step up, so green goes from 0.5 to 0.775 and back to 0.5.
    // Red was let past 1 for the same reason: cutting it off would shift the colours against each
    // other.
    Frame(0.05f);
    EXPECT_NEAR(m->GetColor("_TintColor").g, 0.5f, 1e-4);
}

TEST_F(EffectScriptTest, FlipBookAdvancesWhenTheSumExceedsTheRate) {
    auto a = std::make_shared<engine::Texture2D>(1, 1), b = std::make_shared<engine::Texture2D>(1, 1);
    struct Case { std::vector<std::shared_ptr<engine::Texture>> textures; std::vector<engine::Texture*> shown; };
    const Case cases[] = {
        {{a, b}, {b.get(), a.get(), b.get()}},  // the first picture shown is the second
        {{a}, {a.get(), a.get(), a.get()}},
    };
    for (const Case& c : cases) {
        auto* book = Make<Animation2DScript>();
        book->textures = c.textures;
        engine::Material* m = Tinted(book->game_object, "_Color", engine::Color::White());
        Frame(0.02f); // equal to the rate: not yet
        EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
        for (engine::Texture* expected : c.shown) {
            // Each of these frames is longer than the rate, so each one moves the book by exactly
            // one picture.
            Frame(0.025f);
            EXPECT_EQ(m->GetTexture("_MainTex").get(), expected);
        }
        world_->DestroyImmediate(book->game_object);
    }
    auto* empty = Make<Animation2DScript>();
    Tinted(empty->game_object, "_Color", engine::Color::White());
    Frame(0.05f);
    // The wait is over, but with no pictures there is nothing to step to, and the index has to
    // stay where it is.
    EXPECT_EQ(empty->currentIndex, 0);
}

TEST_F(EffectScriptTest, ScrollingTextureOffsetsOnTheAxesItIsGiven) {
    struct Case { bool u, v; bool touched; float x, y; };
    const Case cases[] = {
        {true, true, true, 0.25f, 0.25f},
        {true, false, true, 0.25f, 0},
        {false, true, true, 0, 0.25f},
        {false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        // RunTo takes a point on the world's clock, not a span, so each case needs a world that
        // starts again from zero.
        world_.reset();
        world_ = std::make_unique<engine::World>();
        auto* uv = Make<UVAnimationScript>();
        uv->u = c.u, uv->v = c.v, uv->scrollSpeed = 0.5f;
        engine::Material* m = Tinted(uv->game_object, "_Color", engine::Color::White());
        RunTo(2.5); // 1.25 modulo 1
        // With both axes off the property is never written, so the material does not even have it.
        EXPECT_EQ(m->HasProperty("_MainTex_ST"), c.touched);
        if (c.touched) {
            // The offset sits in z and w and the scale in x and y; the scale must stay 1 while the
            // texture scrolls.
            EXPECT_NEAR(m->GetVector("_MainTex_ST").z, c.x, 1e-5);
            EXPECT_NEAR(m->GetVector("_MainTex_ST").w, c.y, 1e-5);
            EXPECT_EQ(m->GetVector("_MainTex_ST").x, 1);
        }
    }
}

TEST_F(EffectScriptTest, BreathingLightSwingsBetweenItsBoundsOnlyWithHighEffects) {
    auto* breath = Make<SceneLightEff>();
    auto* light = breath->game_object->AddComponent<engine::Light>();
    light->intensity = 1;
    Frame(0.25f);      // start, then falls by a quarter
    // The light changes by 1 a second: from 1 it falls to 0.75 in the first frame and 0.5 in this
    // one, and two more bring it to 0.
    Frame(0.25f);
    EXPECT_NEAR(light->intensity, 0.5f, 1e-5);
    Frame(0.25f);
    Frame(0.25f);      // reaches 0: set to 0 and turns
    EXPECT_EQ(light->intensity, 0);
    EXPECT_TRUE(breath->is_bright);
    // Twelve quarter seconds raise it by 3, from 0 to the upper bound exactly, where it turns
    // again.
    for (int i = 0; i < 12; ++i) Frame(0.25f);
    EXPECT_EQ(light->intensity, 3);
    EXPECT_FALSE(breath->is_bright);

    // The hook is static and shared by all lights, so it is cleared at the end of the test; left
    // in place it would switch off lights in later tests.
    SceneLightEff::high_effect_query = [] { return false; };
    auto* low = Make<SceneLightEff>();
    auto* off = low->game_object->AddComponent<engine::Light>();
    Frame(0.25f);
    EXPECT_FALSE(off->IsEnabled());
    // The light is switched off as a whole, and its intensity is not touched.
    EXPECT_EQ(off->intensity, 1);
    SceneLightEff::high_effect_query = nullptr;
}

TEST_F(EffectScriptTest, BillboardFacesTheMainCamera) {
    Frame();
    auto* lonely = Make<LookAtCameraScript>();
    Frame();
    // No camera exists yet, so the billboard keeps its initial direction.
    EXPECT_NEAR(engine::Vec::Distance(lonely->transform->Forward(), engine::Vector3(0, 0, 1)), 0, 1e-5);

    engine::GameObject* cam = world_->CreateObject("Camera");
    // The billboards find their camera through this tag.
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->transform->SetPosition({0, 0, -10});
    // Turned by 30 degrees so that the camera's own direction differs from the direction towards
    // it; otherwise the two modes below would be harder to tell apart.
    cam->transform->SetEulerAngles({0, 30, 0});
    auto* face = Make<LookAtCameraScript>();
    auto* flat = Make<LookAtCameraScript>();
    // With this flag the billboard copies the camera's forward direction and its own position
    // plays no part. Without it, it points at the camera: from (5, 0, 0) to (0, 0, -10) is (-5, 0,
    // -10).
    flat->Flip_X = true;
    face->transform->SetPosition({5, 0, 0});
    Frame();
    const engine::Vector3 to_cam = engine::Vec::Normalized(engine::Vector3(-5, 0, -10));
    EXPECT_NEAR(engine::Vec::Distance(face->transform->Forward(), to_cam), 0, 1e-4);
    EXPECT_NEAR(engine::Vec::Distance(flat->transform->Forward(), cam->transform->Forward()), 0, 1e-4);
}

TEST_F(EffectScriptTest, RenderToTextureNeedsACamera) {
    testing_support::ExpectLogError logged_error("No Camera!");
    engine::LogCapture log;
    auto* none = Make<RenderToTextureSetting>();
    none->StartRender();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No Camera!"));
    EXPECT_EQ(none->rt, nullptr);

    auto* setting = Make<RenderToTextureSetting>();
    auto* cam = setting->game_object->AddComponent<engine::Camera>();
    // The fractions are cut off, not rounded: 320.7 by 160.2 gives a texture of 320 by 160. The
    // camera's aspect has to follow the whole numbers, 2.0, and not the 2.002 of the given size.
    setting->TextureSize = {320.7f, 160.2f};
    setting->StartRender();
    ASSERT_NE(setting->rt, nullptr);
    EXPECT_EQ(setting->rt->Width(), 320);
    EXPECT_EQ(setting->rt->Height(), 160);
    EXPECT_EQ(cam->target_texture, setting->rt);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
}

TEST_F(EffectScriptTest, TemplateHoldersReadTheirReferences) {
    Write("Test/Holder", R"({"root": {"name": "Holder", "components": [
        {"type": "SingleTemplateReference", "fields": {"Instance": "Test/Plain", "Accessory": ["A", "B/C"]}},
        {"type": "RemoveTimerScript", "fields": {"life": 1.5}}]}})");
    engine::GameObject* g = world_->Instantiate("Test/Holder");
    ASSERT_NE(g, nullptr);
    auto* ref = g->GetComponent<SingleTemplateReference>();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->Instance, "Test/Plain");
    EXPECT_EQ(ref->Accessory, (std::vector<std::string>{"A", "B/C"}));
    // The holder stores the template's path as text and creates nothing by itself; the path has to
    // be one that the world can load.
    EXPECT_NE(world_->Instantiate(ref->Instance), nullptr);
    EXPECT_EQ(g->GetComponent<RemoveTimerScript>()->life, 1.5f);
}

// A one-second clip named `name` on a new object's clip player.
engine::Animation* WithClip(engine::GameObject* g, const std::string& name) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = 1;
    auto* anim = g->AddComponent<engine::Animation>();
    // With automatic play off, a clip found playing was started by the script under test.
    anim->play_automatically = false;
    anim->AddClip(clip);
    return anim;
}

TEST_F(EffectScriptTest, ClipScriptsPlayTheirClip) {
    engine::GameObject* looping = world_->CreateObject("Fan");
    engine::Animation* fan = WithClip(looping, "Spin");
    auto* scene = looping->AddComponent<SceneAnimation>();
    scene->ani_name = "Spin";
    scene->mode = engine::WrapMode::Loop;
    // Half a second past the end of the one-second clip, so only a looping clip can still be
    // playing.
    RunTo(1.5);
    EXPECT_TRUE(fan->IsPlaying("Spin"));
    EXPECT_EQ(fan->GetState("Spin")->wrap_mode, engine::WrapMode::Loop);

    engine::GameObject* once = world_->CreateObject("Burst");
    engine::Animation* burst = WithClip(once, "Pop");
    once->AddComponent<AutoDestroyAnimation>()->ani_name = "Pop";
    // Taken before the frames run, because the script deletes the object that burst also lives on;
    // burst must not be used after that.
    engine::Handle<engine::GameObject> h(once);
    Frame(); // the clip starts and plays its first quarter second
    EXPECT_EQ(burst->GetState("Pop")->wrap_mode, engine::WrapMode::ClampForever);
    // The clip has now played 0.75 s of its second. The next quarter-second frame brings it to the
    // end, and the object goes in that same frame.
    RunTo(Now() + 0.5);
    EXPECT_TRUE(h.IsAlive());
    Frame();
    EXPECT_FALSE(h.IsAlive());

    engine::GameObject* uv = world_->CreateObject("Screen");
    engine::Animation* anim = WithClip(uv, "Scroll");
    auto* crazy = uv->AddComponent<Crazy_UVAnimation>();
    crazy->animationname = "Scroll";
    // Called by its name, as an outside trigger would do it; the result tells whether the method
    // was found.
    EXPECT_TRUE(crazy->CallMethod("OnUVAnimation"));
    EXPECT_TRUE(anim->IsPlaying("Scroll"));
    // A speed other than 1, so that Continue is seen to bring back the speed from before the pause
    // and not a fixed value.
    anim->GetState("Scroll")->speed = 0.5f;
    crazy->Pause();
    EXPECT_EQ(anim->GetState("Scroll")->speed, 0);
    crazy->Continue();
    EXPECT_EQ(anim->GetState("Scroll")->speed, 0.5f);
    crazy->SetTimeFactor(2);
    EXPECT_EQ(anim->GetState("Scroll")->speed, 2);
    // The factor is kept in the script's own field as well as given to the clip's state.
    EXPECT_EQ(crazy->speed, 2);
}

TEST_F(EffectScriptTest, LightBarsFlickerBetweenTheirFourFrames) {
    auto* bars = Make<SceneLightingEffScript>();
    std::vector<ZUIMeshSprite*> sprites;
    for (int i = 0; i < 4; ++i) {
        sprites.push_back(world_->CreateObject("Bar")->AddComponent<ZUIMeshSprite>());
        bars->lighting_bar_list.emplace_back(sprites.back());
    }
    Frame(0.05f);
    for (auto* s : sprites) EXPECT_EQ(s->texture(), "");
    std::set<std::string> seen;
    // 40 frames with four bars give 160 readings. Comparing the set shows that all four names turn
    // up and no other does; it says nothing about their order or which bar shows which.
    for (int i = 0; i < 40; ++i) {
        Frame(0.05f);
        for (auto* s : sprites) seen.insert(s->texture());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"10001", "10002", "10003", "10004"}));
}

TEST_F(EffectScriptTest, AutoDestroyAnimationGoesOnceItsClipHasPlayed) {
    // Without the clip there is nothing to wait for.
    auto* a = Make<AutoDestroyAnimation>();
    a->ani_name = "Missing";
    engine::Handle<engine::GameObject> h(a->game_object);
    // This object has no clip player at all, and two frames are enough for it to be gone.
    Frame();
    Frame();
    EXPECT_FALSE(h.IsAlive());
}

} // namespace
