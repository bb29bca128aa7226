// Sliders: the clip and thumb for a value, values from touches, clamping, events only on change,
// the stationary-touch difference, and vertical tracks.
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIScaleThumb.h"
#include "ui/ZUISlider.h"

using namespace ui_test;
using engine::Vector2;
using engine::Vector3;
using T = ZUIInputType;

namespace {

// Stands as the parent of the sliders and records the type and first number of each event that
// reaches it, in order of arrival.
class SliderSink : public ZUIControl {
    ENGINE_COMPONENT(SliderSink, ZUIControl)
public:
    std::vector<std::pair<int, float>> events;
    void HandleEvent(ZUIControl*, int type, float w, float, const std::any&) override { events.emplace_back(type, w); }
};

class Sliders : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sink = engine::GameObject::Create("Panel")->AddComponent<SliderSink>();
    }
    // Builds a slider under the sink, so that its events arrive there. Value, direction and thumb
    // are set before activation because the tests check what the slider makes of its starting
    // state. S selects a slider subclass.
    template <class S = ZUISlider>
    S* Make(float value, ZUISlider::Direction dir = ZUISlider::Direction::Horizontal, Vector2 size = {200, 20}) {
        engine::GameObject* g = Dormant("Slider", sink->transform);
        engine::GameObject* knob = Dormant("Thumb", g->transform);
        // The depth of -1 lets a test check that moving the thumb along the track leaves its z
        // alone.
        knob->transform->SetLocalPosition({0, 0, -1});
        knob->SetActive(true);
        auto* s = g->AddComponent<S>();
        s->size = size;
        s->direction = dir;
        s->rawValue = value;
        s->thumb = knob->transform;
        g->SetActive(true);
        world.Tick(1.0f / 60);
        return s;
    }
    static float ThumbX(ZUISlider* s) { return s->thumb->LocalPosition().x; }
    SliderSink* sink = nullptr;
};

} // namespace

ENGINE_DEFINE_COMPONENT(SliderSink) {}

TEST_F(Sliders, ClipAndThumbShowTheValue) {
    // The track runs from -100 to 100. The clip is centred on the start edge, so half of it lies
    // outside the track and its width is twice the filled length. For 0.25 the fill is 50, the
    // clip 100 wide and the thumb at -100 + 50 = -50. Values outside 0 to 1 show as the nearer
    // end.
    struct Case { float value, clipWidth, thumbX; } cases[] = {
        {0.25f, 100, -50}, {0, 0, -100}, {1, 400, 100}, {1.5f, 400, 100}, {-2, 0, -100},
    };
    for (const Case& c : cases) {
        ZUISlider* s = Make(c.value);
        ASSERT_TRUE(s->showClip);
        EXPECT_EQ(s->showClip->transform->LocalPosition(), Vector3(-100, 0, 0)) << "centred on the start edge";
        EXPECT_FLOAT_EQ(s->showClip->Size().x, c.clipWidth) << c.value;
        // The clip is twice as high as the slider too: 2 x 20.
        EXPECT_FLOAT_EQ(s->showClip->Size().y, 40);
        EXPECT_FLOAT_EQ(ThumbX(s), c.thumbX) << c.value;
        EXPECT_EQ(s->thumb->LocalPosition().z, -1);
        EXPECT_GE(s->sliderValue(), 0);
        EXPECT_LE(s->sliderValue(), 1);
        EXPECT_TRUE(sink->events.empty()) << "the start value posts nothing";
        // Removed before the next case, so that one slider at a time hangs under the sink.
        world.DestroyImmediate(s->game_object);
    }
}

TEST_F(Sliders, TouchesSetTheValueAndPostOnlyChanges) {
    ZUISlider* s = Make(1);
    EXPECT_FALSE(s->HandleInput(At(-30, 0))) << "a touch-down is not consumed";
    // The touch sets the value although it is not consumed: (-30 + 100) / 200 = 0.35. The slider
    // starts at 1 so that this is a real change.
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].first, ZUISlider::OnSliderChange);
    EXPECT_FLOAT_EQ(sink->events[0].second, 0.35f);
    EXPECT_FLOAT_EQ(s->showClip->Size().x, 140);
    EXPECT_FALSE(s->HandleInput(At(-30, 0, T::Ended)));
    // This second touch-down also starts the drag that the move below continues.
    EXPECT_FALSE(s->HandleInput(At(-30, 0)));
    EXPECT_EQ(sink->events.size(), 1u) << "same value: nothing posted";
    EXPECT_TRUE(s->HandleInput(At(500, 0, T::Moved))) << "a drag is consumed, even outside";
    EXPECT_FLOAT_EQ(sink->events.back().second, 1) << "clamped before it is posted";
    // The last argument is a different touch id from the one that began the drag, so the move is
    // refused and the value stays at 1.
    EXPECT_FALSE(s->HandleInput(At(0, 0, T::Moved, 3))) << "another finger";
    s->SetSliderValue(0.1f);
    EXPECT_EQ(sink->events.size(), 2u) << "writing the value posts nothing";
    EXPECT_FLOAT_EQ(s->sliderValue(), 0.1f);
}

TEST_F(Sliders, StationaryTouchEndsOnlyThePlainSlidersDrag) {
    // Both sliders go to 0.5 on the touch-down at the middle. For the plain one the stationary
    // touch ends the drag, so the move to 50 is ignored. The XX one keeps dragging and reaches (50
    // + 100) / 200 = 0.75.
    struct Case { const char* name; bool xx; float after; } cases[] = {{"plain", false, 0.5f}, {"XX", true, 0.75f}};
    for (const Case& c : cases) {
        ZUISlider* s = c.xx ? Make<ZUISliderXX>(0) : Make<ZUISlider>(0);
        s->HandleInput(At(0, 0));
        s->HandleInput(At(0, 0, T::Stationary));
        s->HandleInput(At(50, 0, T::Moved));
        EXPECT_FLOAT_EQ(s->sliderValue(), c.after) << c.name;
        world.DestroyImmediate(s->game_object);
    }
}

TEST_F(Sliders, VerticalTrackAndTransformedSlider) {
    // A vertical track starts at its bottom edge, y = -50. At 0.5 the fill is 50 long, so the clip
    // is 100 high and the thumb sits at -50 + 50 = 0.
    ZUISlider* s = Make(0.5f, ZUISlider::Direction::Vertical, {20, 100});
    EXPECT_EQ(s->showClip->transform->LocalPosition(), Vector3(0, -50, 0));
    EXPECT_FLOAT_EQ(s->showClip->Size().y, 100);
    EXPECT_FLOAT_EQ(s->thumb->LocalPosition().y, 0);
    // The touch is taken in the slider's own space.
    s->transform->SetLocalPosition({40, 10, 0});
    s->transform->SetLocalScale({2, 2, 1});
    // Undoing the position and the scale of 2 gives a local y of 25, and (25 + 50) / 100 = 0.75.
    // Without that conversion the touch at y = 60 would lie beyond the end of the track.
    s->HandleInput(At(40, 10 + 2 * 25));
    EXPECT_FLOAT_EQ(s->sliderValue(), 0.75f);
}

TEST_F(Sliders, FillSpriteIsCutByTheClip) {
    engine::GameObject* g = Dormant("Slider", sink->transform);
    engine::GameObject* fill = Dormant("Fill", g->transform);
    auto* sprite = fill->AddComponent<ZUIMeshSprite>();
    fill->SetActive(true);
    auto* s = g->AddComponent<ZUISlider>();
    s->size = {200, 20};
    s->foreground = fill->transform;
    s->updateForever = true;
    g->SetActive(true);
    // Activation alone links the clip to the sprite on the foreground object; no tick has run yet.
    // The flag updateForever is handed to the clip at the same time, and later through
    // SetUpdateForever.
    ASSERT_EQ(sprite->otherClips.size(), 1u);
    EXPECT_EQ(sprite->otherClips[0].Get(), s->showClip.Get());
    EXPECT_TRUE(s->showClip->updateForever);
    s->SetUpdateForever(false);
    EXPECT_FALSE(s->showClip->updateForever);
}

// Scale thumb ---------------------------------------------------------------------------------------

namespace {

struct ThumbParts {
    float left, middle, right; // lengths along the axis; 0: part absent
};

// A ZUISliderEx 200 x 20 whose thumb is built from the given parts (each 10 high).
class ScaleThumbs : public Sliders {
protected:
    // Links slider and thumb in both directions before either is active: the slider gets the
    // thumb's transform, and the thumb gets the slider as tNSlider, whose track length its shape
    // depends on. The tick lets both settle.
    ZUISliderEx* MakeEx(ThumbParts parts, float factor, float value, float gap = 0) {
        engine::GameObject* g = Dormant("SliderEx", sink->transform);
        engine::GameObject* t = Dormant("Thumb", g->transform);
        auto part = [&](const char* name, float length) -> engine::GameObject* {
            // A length of 0 leaves the part's handle empty, which is how a thumb without that cap
            // or middle is described.
            if (length <= 0) return nullptr;
            engine::GameObject* p = engine::GameObject::Create(name);
            p->transform->SetParent(t->transform, false);
            p->AddComponent<ZUIRect>()->size = {length, 10};
            return p;
        };
        auto* st = t->AddComponent<ZUIScaleThumb>();
        st->lThumb = part("L", parts.left);
        st->mThumb = part("M", parts.middle);
        st->rThumb = part("R", parts.right);
        st->factor = factor;
        st->space = gap;
        t->SetActive(true);
        auto* s = g->AddComponent<ZUISliderEx>();
        s->size = {200, 20};
        s->thumb = t->transform;
        s->rawValue = value;
        st->tNSlider = s;
        g->SetActive(true);
        world.Tick(1.0f / 60);
        // Drops whatever was posted during the build, so that the tests count events from here on.
        sink->events.clear();
        return s;
    }
    static ZUIScaleThumb* ThumbOf(ZUISliderEx* s) { return s->thumbRect.Get(); }
    static float PartX(const engine::Handle<engine::GameObject>& p) {
        return p->transform->LocalPosition().x;
    }
};

} // namespace

TEST_F(ScaleThumbs, ShapeForAFactor) {
    // The caps keep their length and the middle takes the factor's share of the rest of the track.
    // With caps of 10 and 10 at 0.5 the rest is 180, so the middle becomes 90 long, a scale of 90
    // / 20 = 4.5, and the whole thumb is 110 long.
    struct Case {
        const char* name;
        ThumbParts parts;
        float factor, scale, extent, outerLeft, outerRight;
    } cases[] = {
        {"equal caps", {10, 20, 10}, 0.5f, 4.5f, 110, -55, 55},
        {"unequal caps stay centred", {10, 20, 30}, 0.5f, 4, 120, -60, 60},
        {"factor 0 leaves the caps", {10, 20, 10}, 0, 0, 20, -10, 10},
        {"factor above 1 fills the track", {10, 20, 10}, 1.5f, 9, 200, -100, 100},
        {"start cap only", {10, 20, 0}, 0.5f, 4.75f, 105, -52.5f, 52.5f},
        {"end cap only", {0, 20, 10}, 0.5f, 4.75f, 105, -52.5f, 52.5f},
    };
    for (const Case& c : cases) {
        ZUISliderEx* s = MakeEx(c.parts, c.factor, 0);
        ZUIScaleThumb* t = ThumbOf(s);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_FLOAT_EQ(t->mscale.x, c.scale) << c.name;
        EXPECT_FLOAT_EQ(t->Size().x, c.extent) << c.name;
        EXPECT_FLOAT_EQ(t->Size().y, 10) << c.name;
        // The limit is written back to the field: the case that starts with 1.5 reads at most 1
        // afterwards.
        EXPECT_LE(t->factor, 1) << c.name;
        float lo = 1e9f, hi = -1e9f;
        // Finds the outer ends of the thumb from the parts themselves. Each part is placed by its
        // centre, so half its length lies on either side, and the middle counts with its scaled
        // length.
        for (auto [part, len] : {std::pair{&t->lThumb, c.parts.left}, {&t->mThumb, c.parts.middle * c.scale},
                                 {&t->rThumb, c.parts.right}}) {
            if (!*part) continue;
            lo = std::min(lo, PartX(*part) - len / 2);
            hi = std::max(hi, PartX(*part) + len / 2);
        }
        EXPECT_NEAR(lo, c.outerLeft, 1e-4f) << c.name;
        EXPECT_NEAR(hi, c.outerRight, 1e-4f) << c.name;
        world.DestroyImmediate(s->game_object);
    }
}

TEST_F(ScaleThumbs, CapsWithoutMiddleNeverChangeShape) {
    ZUISliderEx* s = MakeEx({10, 0, 10}, 0.5f, 0);
    // Without a middle there is nothing to stretch, so no size is worked out, neither at the start
    // nor after a new factor.
    EXPECT_EQ(ThumbOf(s)->Size(), Vector2(0, 0));
    ThumbOf(s)->factor = 0.9f;
    world.Tick(1.0f / 60);
    EXPECT_EQ(ThumbOf(s)->Size(), Vector2(0, 0));
}

TEST_F(ScaleThumbs, RebuildsStartFromTheSavedLayout) {
    ZUISliderEx* s = MakeEx({10, 20, 10}, 0.5f, 0);
    ZUIScaleThumb* t = ThumbOf(s);
    // At 0.25 the thumb is 20 + 45 = 65 long. Going back to 0.5 must give the first layout again,
    // 110 long with the cap centres at 55 - 5 = 50. Scaling from the previous result instead would
    // let the caps drift.
    t->factor = 0.25f;
    world.Tick(1.0f / 60);
    t->factor = 0.5f;
    world.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(PartX(t->lThumb), -50);
    EXPECT_FLOAT_EQ(PartX(t->rThumb), 50);
    EXPECT_TRUE(sink->events.empty()) << "re-applying the unchanged value posts nothing";
}

TEST_F(ScaleThumbs, SliderKeepsTheThumbInsideTheTrack) {
    // A middle 40 long at factor 0.2: a thumb exactly 40 long.
    struct Case { float value, clip, thumbX; } cases[] = {{0, 40, -80}, {1, 360, 80}, {0.5f, 200, 0}};
    // The thumb's centre can travel from -80 to 80, since half of its 40 must fit at each end. The
    // centre is at -80 + 160 x value, and the clip is twice its distance from the start edge: for
    // value 1 that is 2 x 180 = 360.
    for (const Case& c : cases) {
        ZUISliderEx* s = MakeEx({0, 40, 0}, 0.2f, c.value);
        ASSERT_FLOAT_EQ(ThumbOf(s)->Size().x, 40);
        EXPECT_FLOAT_EQ(s->showClip->Size().x, c.clip) << c.value;
        EXPECT_FLOAT_EQ(s->thumb->LocalPosition().x, c.thumbX) << c.value;
        world.DestroyImmediate(s->game_object);
    }
}

TEST_F(ScaleThumbs, ValueChangesArePostedOnTheNextFrame) {
    ZUISliderEx* s = MakeEx({0, 40, 0}, 0.2f, 0);
    // Unlike the plain slider, this one does report a value written by code, but not before the
    // next tick.
    s->SetSliderValue(0.5f);
    EXPECT_TRUE(sink->events.empty());
    world.Tick(1.0f / 60);
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_FLOAT_EQ(sink->events[0].second, 0.5f);
    // A drag posts at once, and again on the next frame.
    s->HandleInput(At(80, 0)); // the thumb centre's last position: value 1
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_FLOAT_EQ(sink->events[1].second, 1);
    world.Tick(1.0f / 60);
    EXPECT_EQ(sink->events.size(), 3u);
    // A further tick with no new change adds nothing, so the repeated post happens once per drag
    // step.
    world.Tick(1.0f / 60);
    EXPECT_EQ(sink->events.size(), 3u);
}

TEST_F(ScaleThumbs, PlainSliderExShowsTheWholeFillUntilTouched) {
    engine::GameObject* g = Dormant("SliderEx", sink->transform);
    auto* s = g->AddComponent<ZUISliderEx>();
    s->size = {200, 20};
    s->rawValue = 0.25f;
    g->SetActive(true);
    world.Tick(1.0f / 60);
    // Without a thumb the clip covers the whole track, although the raw value is 0.25. The first
    // touch brings it in line with the value, and that value is posted even though it equals the
    // raw one.
    EXPECT_FLOAT_EQ(s->showClip->Size().x, 400);
    s->HandleInput(At(-50, 0));
    EXPECT_FLOAT_EQ(s->showClip->Size().x, 100);
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_FLOAT_EQ(sink->events[0].second, 0.25f);
}

TEST_F(ScaleThumbs, DragValueDoesNotDependOnWhereTheSliderSits) {
    // The same touch on the track gives the same value wherever the slider is placed.
    for (float at : {0.0f, 50.0f, -120.0f}) {
        ZUISliderEx* s = MakeEx({0, 40, 0}, 0.2f, 0);
        s->transform->SetLocalPosition({at, 0, 0});
        // No tick runs between moving the slider and touching it, so the conversion has to use the
        // current position. Local x = 80 is the end of the thumb's travel, and local x = 0 its
        // middle.
        s->HandleInput(At(at + 80, 0));
        EXPECT_FLOAT_EQ(s->sliderValue(), 1) << at;
        s->HandleInput(At(at, 0, ZUIInputType::Moved));
        EXPECT_FLOAT_EQ(s->sliderValue(), 0.5f) << at;
        world.DestroyImmediate(s->game_object);
    }
}
